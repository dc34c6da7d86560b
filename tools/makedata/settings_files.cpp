// Settings and preference files with their defaults, the order-of-battle editor's settings with
// the nation and class names, leader names and rank titles.
#include "tools/makedata/makedata.h"
#include "tools/makedata/canvas.h"
#include "state/class_names.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace makedata {
namespace {

// The name pointer is not owned; here it points at string literals. Values may be negative and go
// out as plain decimals, such as -600.
struct Key {
    const char* name;
    int value;
};

// Keeps the keys in the order given and ends with an empty line, so sections can be joined by
// plain concatenation. "debug" with FLAGCheatOn 0 becomes [debug], FLAGCheatOn=0 and a blank line,
// each ended by CR LF.
std::string section(const char* name, const std::vector<Key>& keys) {
    std::string s = std::string("[") + name + "]\r\n";
    for (const Key& k : keys)
        s += std::string(k.name) + "=" + std::to_string(k.value) + "\r\n";
    return s + "\r\n";
}

// The game's settings file, at the values the game uses when a key is missing.
bool buildGameSettings(const Ctx& ctx) {
    std::string text;
    text += section("graphics", {{"UnitMoveDelay", 50},
                                 {"Graphdelay", 20},
                                 {"ShellExpDelay", 25},
                                 {"ShellExpDelayMulti", 3},
                                 {"Defaultspeed", 30},
                                 {"DefaultshotDelay", 5},
                                 {"MissilesSpeed", 7},
                                 {"MGspeed", 45},
                                 {"MGshotDelay", 2},
                                 {"BattleSoundsLevel", -600},
                                 {"UseWindowsCrossHairIcon", 0}});
    text += section(
        "screen", {{"ScreenWidth", 640}, {"UseDXInWindows", 0}, {"LaunchInFullScreen", 0}, {"ShowIntro", 0}});
    text += section("debug", {{"FLAGBuildAllTer", 0}, {"FLAGDebugFileOn", 0}, {"FLAGCheatOn", 0}});
    text += section("game", {{"ShowBlastCircles", 0},
                             {"ScrollSensitivity", 12},
                             {"ScrollSpeed", 500},
                             {"TQTShotgunpercent", 50},
                             {"TQTShowIDNos", 0},
                             {"TQTInterfaceClick", 1},
                             {"DelayAdjust", 0},
                             {"TQTRangeCode", 0},
                             {"TQTPlayer0", 7},
                             {"TQTPlayer1", 11},
                             {"TQTScenarioMonth", 5},
                             {"TQTScenarioYear", 70}});
    return ctx.writeText(std::string(kGameDataDir) + "/ZIDEDAVI.INI", text);
}
MAKEDATA_BUILDER("game-settings", buildGameSettings);

// The preferences, in the order the game writes them.
bool buildPreferences(const Ctx& ctx) {
    // The array order is the file order, since section() keeps it.
    static const Key prefs[] = {
        {"PREF_HIDDEN_FIRE", 1},   {"PREF_MUSIC", 1},        {"PREF_OBJ_FLAGS", 1},
        {"PREF_SOUND", 1},         {"PREF_ID_TAG", 0},       {"PREF_HEX_SIDE", 0},
        {"PREF_AUTO_RALLY", 1},    {"PREF_ANIMATION", 1},    {"PREF_MOVE_RADIUS", 1},
        {"PREF_USER_PREF", 1},     {"PREF_BREAK", 0},        {"PREF_AMMO", 1},
        {"PREF_COMMAND", 1},       {"PREF_MORALE", 1},       {"PREF_SPOTTER", 1},
        {"PREF_MOVE_SHOOT", 1},    {"PREF_MINES", 1},        {"PREF_COUNTRY_EXP", 1},
        {"PREF_SOUND_VOL", 2},     {"PREF_ANIM_LEVEL", 4},   {"PREF_DELAY", 0},
        {"PREF_SPOT0", 100},       {"PREF_SPOT1", 100},      {"PREF_HIT0", 100},
        {"PREF_HIT1", 100},        {"PREF_ROUT0", 100},      {"PREF_ROUT1", 100},
        {"PREF_TROOP_QUAL0", 70},  {"PREF_TROOP_QUAL1", 70}, {"PREF_TANK_TOUGH0", 100},
        {"PREF_TANK_TOUGH1", 100}, {"PREF_INF_TOUGH0", 100}, {"PREF_INF_TOUGH1", 100},
        {"PREF_ARTY_EFFECT", 100}, {"PREF_MAP_WIDTH", 100},  {"PREF_FAST_ART", 0},
        {"PREF_POINT0", 10000},    {"PREF_POINT1", 0},       {"PREF_AIR0", -1},
        {"PREF_AIR1", -1},         {"PREF_AITKHVY", 0},      {"PREF_MAP_HEIGHT", 80},
    };
    return ctx.writeText(std::string(kGameDataDir) + "/Game Preferences.ini",
                         section("PREFERENCES", std::vector<Key>(std::begin(prefs), std::end(prefs))));
}
MAKEDATA_BUILDER("preferences", buildPreferences);

// Splits a source file into lines, dropping those whose first character is '#'. Blank lines stay
// as empty strings, so a caller can detect them. ok is only ever set to false here, so the caller
// must start it at true.
std::vector<std::string> sourceLines(const Ctx& ctx, const char* rel, bool* ok) {
    std::string text;
    std::vector<std::string> lines;
    if (!ctx.readSource(rel, &text)) {
        *ok = false;
        return lines;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The CR of a CR LF file has to go first: left in place, it would make a blank line look
        // non-empty and end up inside the written names.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

// The order-of-battle editor's settings: its own options, the nation names and the class names.
bool buildEditorSettings(const Ctx& ctx) {
    bool ok = true;
    std::vector<std::string> nations = sourceLines(ctx, "tables/nations.txt", &ok);
    if (!ok) return false;
    // One name for each nation 1..92, in order: a line missing or left over would name every
    // nation after it wrongly.
    constexpr size_t kNations = 92;
    // The count alone is not enough: 91 names and one blank line also make 92 entries, and a
    // nation would get an empty name.
    if (nations.size() != kNations ||
        std::any_of(nations.begin(), nations.end(), [](const std::string& n) { return n.empty(); })) {
        ctx.error("tables/nations.txt: " + std::to_string(kNations) + " names expected, one a line");
        return false;
    }
    std::string text =
        "[Gelvorn]\r\nTransparentColour=240\r\nHints=1\r\nHintDelay=1\r\n\r\n[NationNames]\r\n";
    // Line n of the table names obat n, so obat92 takes the last one; obat93 to obat99 have no
    // line and are written as Unused.
    for (int n = 1; n <= 99; ++n) {
        std::string name = n <= int(nations.size()) ? nations[n - 1] : "Unused";
        text += "obat" + std::to_string(n) + "=" + name + "\r\n";
    }
    text += "\r\n[UnitClassNames]\r\n";
    // Reads gUnitClassName at 0 to 255, so that table must hold at least 256 entries; the position
    // in it is the class number.
    for (int n = 0; n < 256; ++n)
        text += "UnitClass" + std::to_string(n) + "=" + gUnitClassName[n] + "\r\n";
    return ctx.writeText("gelvorn/RUROD.ini", text);
}
MAKEDATA_BUILDER("editor-settings", buildEditorSettings);

// Leader names: 100 a nation, made from syllables so every nation has its own sound.
bool buildLeaderNames(const Ctx& ctx) {
    // The lengths of these four tables (21, 24, 12 and 20) are repeated as plain numbers in the
    // modulos below. Change both together, or entries are never picked or an index runs past the
    // end.
    static const char* const first[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                                        "L", "M", "N", "O", "P", "R", "S", "T", "V", "W"};
    static const char* const onset[] = {"B", "D", "F",  "G",  "H",  "K",  "L",  "M",  "N",   "P",  "R", "S",
                                        "T", "V", "Br", "Dr", "Gr", "Kr", "St", "Tr", "Sch", "Ch", "Z", "W"};
    static const char* const vowel[] = {"a", "e", "i", "o", "u", "ai", "ei", "ou", "ia", "ar", "er", "or"};
    static const char* const coda[] = {"n",  "r",  "l",  "s",  "k",  "v",  "ns",  "rt", "ld",  "sk",
                                       "ov", "en", "ic", "ez", "an", "ek", "ard", "ot", "ing", "is"};
    bool ok = true;
    for (int nation = 0; nation < 100; ++nation) {
        std::string text;
        for (int k = 0; k < 100; ++k) {
            // One hash of nation and leader number drives the whole name; different shifts of it
            // choose the separate parts.
            uint32_t h = hash32(uint32_t(nation), uint32_t(k), 0x1EADu);
            std::string surname = std::string(onset[h % 24]) + vowel[(h >> 5) % 12];
            // About one surname in three gets a further consonant and vowel in the middle.
            if ((h >> 9) % 3 == 0) surname += std::string(1, "lmnrt"[(h >> 11) % 5]) + vowel[(h >> 14) % 12];
            // Adding the nation rotates the endings: where h >> 18 is 19, nation 0 gets "is" and
            // nation 1 wraps round to "n".
            surname += coda[((h >> 18) + uint32_t(nation)) % 20];
            std::string name = std::string(first[(h >> 23) % 21]) + "." + surname;
            // Caps the name at 15 characters, line ending not counted. The present tables reach 13
            // at most: 2 for the initial and dot, then 3 + 2 + 1 + 2 + 3.
            if (name.size() > 15) name.resize(15);
            text += name + "\r\n";
        }
        char rel[64];
        // Pads to two digits, so nation 7 gives ldr07.dat.
        std::snprintf(rel, sizeof rel, "%s/ldr%2.2d.dat", kNamesDir, nation);
        // The write stands before "&& ok" so that one failed file does not keep the others from
        // being written, while the failure still reaches the result.
        ok = ctx.writeText(rel, text) && ok;
    }
    return ok;
}
MAKEDATA_BUILDER("leader-names", buildLeaderNames);

// Builds one text of eleven titles, lowest rank first, and writes the same text for nations 0 to
// 98 as rnk00.dat to rnk98.dat.
bool buildRankTitles(const Ctx& ctx) {
    static const char* const ranks[11] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt",
                                          "Cpt", "Maj", "LtC", "Col", "Gen"};
    std::string text;
    for (const char* r : ranks)
        text += std::string(r) + "\r\n";
    bool ok = true;
    for (int nation = 0; nation < 99; ++nation) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "%s/rnk%2.2d.dat", kRanksDir, nation);
        ok = ctx.writeText(rel, text) && ok;
    }
    return ok;
}
MAKEDATA_BUILDER("rank-titles", buildRankTitles);

} // namespace
} // namespace makedata
