// Parser of input-script lines. Scripts are test input: a bad line is refused with a message and
// the script goes on.
#include "platform/syslayer/input_script.h"

#include <SDL_keycode.h>

#include <cctype>
#include <charconv>
#include <cstring>

namespace {

// Turns one line of a test script into a command whose keys are already resolved to SDL codes.
// sysParseScriptLine isolates the first word and reads the remainder as separate words or as raw
// text, depending on the command. Key names go through sysKeyForName, which passes single
// characters to sysKeyForChar; the text command calls sysKeyForChar for each character. The result
// is built in a local and handed over only on success, so a skipped or bad line leaves the
// caller's command untouched.
std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a]))
        ++a;
    while (b > a && isSpace(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i]))
            ++i;
        size_t j = i;
        while (j < s.size() && !isSpace(s[j]))
            ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole string must be a number: "12x", "+5" and values too large for int are refused, and
// *out is written only on success.
bool number(const std::string& s, int lo, int hi, int* out) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

SysScriptParse bad(std::string* error, const std::string& text) {
    if (error) *error = text;
    return SysScriptParse::Bad;
}

} // namespace

bool sysKeyForChar(char c, SysScriptKey* out) {
    // The two strings run in parallel: '!' is at position 1 in kShifted, and kBase has '1' there.
    // strchr also finds the terminating zero, which is why c is tested against 0 before each
    // search.
    static const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    static const char kBase[] = "`1234567890-=[]\\;',./";
    SysScriptKey k;
    k.text = c;
    if (c >= 'a' && c <= 'z') {
        k.keycode = SDLK_a + (c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
        // Both cases give the lower-case key code, as SDL names keys and not characters; only the
        // modifier and text tell 'A' from 'a'.
        k.keycode = SDLK_a + (c - 'A');
        k.mod = KMOD_LSHIFT;
    } else if (c >= '0' && c <= '9') {
        k.keycode = SDLK_0 + (c - '0');
    } else if (c == ' ') {
        k.keycode = SDLK_SPACE;
    } else if (c != 0 && std::strchr(kBase, c)) {
        k.keycode = static_cast<unsigned char>(c); // these keys' codes are their characters
    } else if (const char* p = c != 0 ? std::strchr(kShifted, c) : nullptr) {
        k.keycode = static_cast<unsigned char>(kBase[p - kShifted]);
        k.mod = KMOD_LSHIFT;
    } else {
        return false;
    }
    *out = k;
    return true;
}

bool sysKeyForName(const std::string& name, SysScriptKey* out) {
    // Single characters are handled before upper-casing, so "a" and "A" stay different keys, and
    // "F" is the letter. Longer names ignore case.
    if (name.size() == 1) return sysKeyForChar(name[0], out);
    struct Named {
        const char* name;
        int32_t code;
        char text;
    };
    static const Named kNames[] = {
        {"ESC", SDLK_ESCAPE, 0},    {"ESCAPE", SDLK_ESCAPE, 0}, {"ENTER", SDLK_RETURN, 0},
        {"RETURN", SDLK_RETURN, 0}, {"SPACE", SDLK_SPACE, ' '}, {"BACKSPACE", SDLK_BACKSPACE, 0},
        {"TAB", SDLK_TAB, 0},       {"UP", SDLK_UP, 0},         {"DOWN", SDLK_DOWN, 0},
        {"LEFT", SDLK_LEFT, 0},     {"RIGHT", SDLK_RIGHT, 0},   {"HOME", SDLK_HOME, 0},
        {"END", SDLK_END, 0},       {"PGUP", SDLK_PAGEUP, 0},   {"PGDN", SDLK_PAGEDOWN, 0},
        {"INSERT", SDLK_INSERT, 0}, {"DELETE", SDLK_DELETE, 0}, {"DEL", SDLK_DELETE, 0},
    };
    std::string u = upper(name);
    for (const Named& n : kNames)
        if (u == n.name) {
            *out = SysScriptKey{n.code, 0, n.text};
            return true;
        }
    int f = 0;
    // F1 to F12 have consecutive codes, so "F5" gives SDLK_F1 + 4. "F13" fails the range check and
    // falls through to false.
    if (u.size() >= 2 && u[0] == 'F' && number(u.substr(1), 1, 12, &f)) {
        *out = SysScriptKey{SDLK_F1 + (f - 1), 0, 0};
        return true;
    }
    return false;
}

SysScriptParse sysParseScriptLine(const std::string& raw, SysScriptCommand* out, std::string* error) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    size_t start = 0;
    while (start < line.size() && isSpace(line[start]))
        ++start;
    if (start == line.size() || line[start] == '#') return SysScriptParse::Skip;
    size_t cmdEnd = start;
    while (cmdEnd < line.size() && !isSpace(line[cmdEnd]))
        ++cmdEnd;
    // Only the command word is upper-cased; the remainder keeps its case for typed text and file
    // names.
    std::string cmd = upper(line.substr(start, cmdEnd - start));
    // The argument text: everything after the one separator that follows the command.
    std::string rest = cmdEnd < line.size() ? line.substr(cmdEnd + 1) : "";
    // Splitting loses the spacing, so commands that need the exact text use rest instead.
    std::vector<std::string> args = words(rest);
    SysScriptCommand c;
    if (cmd == "KEY") {
        // Trimming leaves nothing of a bare space, so the space bar has to be written as SPACE.
        std::string name = trim(rest);
        if (name.empty()) return bad(error, "key: no key given");
        SysScriptKey k;
        if (!sysKeyForName(name, &k)) return bad(error, "key: unknown key \"" + name + "\"");
        c.kind = SysScriptCommand::Key;
        c.keys.push_back(k);
    } else if (cmd == "TEXT") {
        // The text is not trimmed: with two spaces after the command, the second one is typed. A
        // tab in the text is refused, since sysKeyForChar has no key for it.
        if (rest.empty()) return bad(error, "text: no text given");
        c.kind = SysScriptCommand::Text;
        for (char ch : rest) {
            SysScriptKey k;
            if (!sysKeyForChar(ch, &k)) return bad(error, "text: a character that cannot be typed");
            c.keys.push_back(k);
        }
    } else if (cmd == "MOVE" || cmd == "CLICK") {
        bool click = cmd == "CLICK";
        // With the limit at 2 for a move, the button check below can be reached only by a click.
        size_t maxArgs = click ? 3 : 2;
        if (args.size() < 2 || args.size() > maxArgs)
            return bad(error, click ? "click: expected <x> <y> [right]" : "move: expected <x> <y>");
        if (!number(args[0], 0, 32767, &c.x) || !number(args[1], 0, 32767, &c.y))
            return bad(error, "coordinates must be numbers 0..32767");
        if (args.size() == 3) {
            std::string b = upper(args[2]);
            if (b == "RIGHT")
                c.right = true;
            else if (b != "LEFT")
                return bad(error, "click: the button is \"right\" or \"left\"");
        }
        c.kind = click ? SysScriptCommand::Click : SysScriptCommand::Move;
    } else if (cmd == "IDLE") {
        if (args.size() != 1 || !number(args[0], 0, 10000000, &c.count))
            return bad(error, "idle: expected a count 0..10000000");
        c.kind = SysScriptCommand::Idle;
    } else if (cmd == "SHOT") {
        // The whole remainder is the name, so spaces inside it are kept.
        c.file = trim(rest);
        if (c.file.empty()) return bad(error, "shot: no file name");
        c.kind = SysScriptCommand::Shot;
    } else if (cmd == "QUIT") {
        if (!args.empty()) return bad(error, "quit takes nothing");
        c.kind = SysScriptCommand::Quit;
    } else {
        // The message quotes the word as it was written, not its upper-case form.
        return bad(error, "unknown command \"" + line.substr(start, cmdEnd - start) + "\"");
    }
    *out = std::move(c);
    return SysScriptParse::Command;
}
