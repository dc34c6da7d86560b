/*
 * Supplies the names behind the numeric codes, the rules that turn typed text into numbers, and
 * the pick lists. Nation and unit class names are read from one shared set of tables, while the
 * other names are fixed here or come from weaponKindName. Typed text passes through DigitsOnly and
 * oobParseInt before ClampToRange holds it to its limits, and a text that is still no number comes
 * back as nullopt. FillPickList builds numbered lines and bare texts side by side, and PickResult
 * later reads those texts to judge the chosen line.
 */
#include "oobeditor/lib/oob_vocab.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <limits>

#include "oobeditor/lib/oob_file.h"
#include "state/class_names.h"

// Every entry starts with the same placeholder text, so a lookup made before the tables are filled
// still returns something to show.
OobNameTables::OobNameTables() {
    nation.fill(kNoIniText);
    unitClass.fill(kNoIniText);
}

// The tables are built on the first call and live until the program ends. The reference is
// writable, so a name changed through it shows in every later lookup.
OobNameTables& oobNames() {
    static OobNameTables tables;
    return tables;
}

std::string WeaponClassName(int code) {
    return weaponKindName(code);
}

// Codes 1, 5, 6, 8 and 9 have no name, yet the pick list runs through 9 and shows them as
// "UNKNOWN".
std::string MoveClassName(int code) {
    switch (code) {
    case 0:
        return "Default";
    case 2:
        return "Wheel";
    case 3:
        return "A/T Wheel";
    case 4:
        return "Track";
    case 7:
        return "Ship";
    default:
        return "UNKNOWN";
    }
}

std::string BuyPageName(int code) {
    switch (code) {
    case 0:
        return "Default";
    case 1:
        return "Armour";
    case 2:
        return "Artillery";
    case 3:
        return "Infantry";
    case 4:
        return "Misc.";
    case 5:
        return "Air Transport + Troops";
    case 10:
        return "Battalion HQ.";
    default:
        return "Unknown";
    }
}

// The pick list offers types 0..4 only, but type 5 needs its name here because records can hold it
// and reports print it.
std::string FormationTypeName(int code) {
    switch (code) {
    case 0:
        return "Section";
    case 1:
        return "Platoon";
    case 2:
        return "Company";
    case 3:
        return "2nd Rate Co";
    case 4:
        return "Naval";
    case 5:
        return "Bn HQ";
    default:
        return "Unknown";
    }
}

// Nation 0 falls outside the range, so the first line of the nation pick list reads "00 -
// Unknown".
std::string NationName(int number) {
    if (number >= 1 && number <= 99) return oobNames().nation[number];
    return "Unknown";
}

// A code out of range gives an empty text here, not "Unknown" as the other names do.
std::string UnitClassName(int code) {
    if (code >= 0 && code <= 255) return oobNames().unitClass[code];
    return "";
}

// "1,250 m" becomes "1250", and a text without digits becomes "0", so an empty edit counts as
// zero. A minus is kept wherever it stands, so "5-3" stays as it is and is later refused by
// oobParseInt.
std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-') out.push_back(c);
    return out.empty() ? "0" : out;
}

std::optional<int> oobParseInt(std::string_view text) {
    size_t b = 0, e = text.size();
    // The cast keeps bytes above 0x7F from being taken for blanks where char is signed, since they
    // would then compare as negative.
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
        --e;
    text = text.substr(b, e - b);
    if (text.empty()) return std::nullopt;
    bool neg = false;
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        neg = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // The limit is one above the largest int so that the digits of -2147483648 get through;
        // the final range test refuses the same digits without the minus. Checking after each
        // digit keeps v far from overflowing, however long the text.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// With a range of 1..12, "15" gives 12 and an empty text gives 1, because it is read as 0 first. A
// number too large for an int gives nullopt, not hi.
std::optional<int> ClampToRange(int lo, int hi, std::string_view text) {
    std::optional<int> v = oobParseInt(DigitsOnly(text));
    if (!v) return std::nullopt;
    if (*v > hi) return hi;
    if (*v < lo) return lo;
    return v;
}

// Also brings the text into plain form: "007" within 0..99 comes back as "7".
std::optional<std::string> ClampTextToRange(int lo, int hi, std::string_view text) {
    std::optional<int> v = ClampToRange(lo, hi, text);
    if (!v) return std::nullopt;
    return std::to_string(*v);
}

// Quotes the text after filtering, as that is what failed to convert: "5-3x" is shown as '5-3'.
std::string oobConversionErrorText(std::string_view text) {
    return "'" + DigitsOnly(text) + "' is not a valid integer value";
}

namespace {

// "%.3d" or "%.2d" of the kind's numbers onto line, then " - " and the text.
void appendPickLine(std::string& line, PickKind kind, int number, std::string_view text) {
    const size_t width = kind == PickUnit || kind == PickFormation || kind == PickUnitWeapon ? 3 : 2;
    char buf[16];
    size_t n;
    if (number >= 0) {
        // The lists' numbers are never negative; a thousand lines are not worth a printf each.
        char digits[12];
        const auto r = std::to_chars(digits, digits + sizeof digits, number);
        const size_t len = static_cast<size_t>(r.ptr - digits);
        // Unit 7 has len 1 and width 3, so two zeros go in front and the line starts with "007". A
        // number wider than the width gets no padding and is not cut.
        const size_t pad = len < width ? width - len : 0;
        std::fill_n(buf, pad, '0');
        std::copy(digits, r.ptr, buf + pad);
        n = pad + len;
    } else {
        n = static_cast<size_t>(std::snprintf(buf, sizeof buf, "%.*d", static_cast<int>(width), number));
    }
    line.append(buf, n).append(" - ").append(text);
}

} // namespace

std::string PickLine(PickKind kind, int number, const std::string& text) {
    // Built in one piece: a list fills a thousand lines.
    std::string line;
    // Six is three digits plus " - "; a longer number only makes the string grow.
    line.reserve(6 + text.size());
    appendPickLine(line, kind, number, text);
    return line;
}

PickList FillPickList(PickKind kind, const OobFile& f, int currentFormationType) {
    PickList p;
    FillPickList(kind, f, currentFormationType, &p);
    return p;
}

// Overwrites a list the caller owns, which must not be null, so refilling the same list can reuse
// its memory. Line n always stands for code n, because each kind starts at 0 and runs through top.
void FillPickList(PickKind kind, const OobFile& f, int currentFormationType, PickList* list) {
    PickList& p = *list;
    int top = 0;
    switch (kind) {
    case PickUnit:
        p.caption = "Pick List : Unit";
        top = 999;
        break;
    case PickFormation:
        p.caption = "Pick List : Formation";
        top = 999;
        break;
    case PickMoveClass:
        p.caption = "Pick List : Movement Class";
        top = 9;
        break;
    case PickFormationType:
        p.caption = "Pick List : Formation Type";
        top = 4;
        break;
    case PickNation:
        p.caption = "Pick List : Nationality";
        top = 99;
        break;
    case PickUnitClass:
        p.caption = "Pick List : Unit Class";
        top = 255;
        break;
    case PickUnitWeapon:
        p.caption = "Pick List : Unit Weapon";
        top = 249;
        break;
    case PickWeaponClass:
        p.caption = "Pick List : Weapon Class";
        top = 21;
        break;
    case PickBuyPage:
        p.caption = "Pick List : Purchase Page";
        top = 10;
        break;
    }
    // Lines are written over the list's own strings, which keep their room.
    p.lines.resize(static_cast<size_t>(top) + 1);
    p.texts.resize(static_cast<size_t>(top) + 1);
    std::string named; // a table's text
    for (int n = 0; n <= top; ++n) {
        std::string_view t;
        switch (kind) {
        case PickUnit:
            t = n == 0 ? std::string_view("NO UNIT") : std::string_view(f.units[n].name);
            break;
        case PickFormation:
            if (n == 0) {
                t = "NO UNIT";
            } else {
                const OobFormation& r = f.formations[n];
                // Only types 0 and 1 can be chosen as sub-formations, and only type 0 when the
                // current formation is of type 3. A barred formation keeps its line so that the
                // numbering holds.
                bool barred = r.formationType > 1 || (currentFormationType == 3 && r.formationType > 0);
                t = barred ? std::string_view(InvalidChoiceText) : std::string_view(r.name);
            }
            break;
        case PickMoveClass:
            // The name is stored in named before t views it, since a view of the returned
            // temporary would dangle after this statement.
            t = named = MoveClassName(n);
            break;
        case PickFormationType:
            t = named = FormationTypeName(n);
            break;
        case PickNation:
            t = named = NationName(n);
            break;
        case PickUnitClass:
            t = named = UnitClassName(n);
            break;
        case PickUnitWeapon:
            t = n == 0 ? std::string_view("NO WEAPON IN SLOT") : std::string_view(f.weapons[n].name);
            break;
        case PickWeaponClass:
            t = named = WeaponClassName(n);
            break;
        case PickBuyPage:
            t = named = BuyPageName(n);
            break;
        }
        std::string& line = p.lines[static_cast<size_t>(n)];
        line.clear();
        appendPickLine(line, kind, n, t);
        // The bare text is kept without its number so that PickResult can compare it with
        // InvalidChoiceText.
        p.texts[static_cast<size_t>(n)].assign(t);
    }
}

// A barred line gives 0, the same as choosing "NO UNIT", and this test comes last, so it overrides
// the value set before it. A selection outside the list is not looked up and passes through
// unchanged unless cancelled.
int PickResult(const PickList& list, int selectedLine, bool cancelled) {
    int result = cancelled ? -2 : selectedLine;
    if (selectedLine >= 0 && selectedLine < static_cast<int>(list.texts.size()) &&
        list.texts[selectedLine] == InvalidChoiceText)
        result = 0;
    return result;
}
