#include "oobeditor/lib/oob_vocab.h"

#include <cstdio>
#include <utility>
#include <limits>

#include "oobeditor/lib/oob_file.h"

OobNameTables::OobNameTables() {
    nation.fill(kNoIniText);
    unitClass.fill(kNoIniText);
}

OobNameTables& oobNames() {
    static OobNameTables tables;
    return tables;
}

std::string WeaponClassName(int code) {
    static const char* const names[] = {
        nullptr,
        "Primary Inf Weapon (Rifles, SMGs etc)",
        "Secondary Inf Weapon (LMGs, LAWs etc)",
        "Team Weapon (MMGs, Mortars, etc)",
        "FLAK, AA capable MG/Autocannon",
        "Light Gun, autocannon, CMG, BMG",
        "Medium guns < c. 101mm",
        "Guns,Howitzers > c. 101mm",
        "Infantry Flame",
        "Vehicle flame",
        "Naval Artillery",
        "off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets",
        "Surface to Air Missile",
        "Anti Tank Guided Missile",
        "Aircraft Cluster Bomb, MLRS",
        "Cluster minelets, FASCAM etc",
        "Anti Radiation Missile",
        "Air to Surface Missile, LGB",
        "Napalm",
        "Auto Cannon",
        "Top Attack ATGM",
        "Multi-Charge ATGM",
    };
    if (code >= 1 && code <= 21) return names[code];
    return "Unknown Class";
}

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

std::string NationName(int number) {
    if (number >= 1 && number <= 99) return oobNames().nation[number];
    return "Unknown";
}

std::string UnitClassName(int code) {
    if (code >= 0 && code <= 255) return oobNames().unitClass[code];
    return "";
}

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '-') out.push_back(c);
    return out.empty() ? "0" : out;
}

std::optional<int> oobParseInt(std::string_view text) {
    size_t b = 0, e = text.size();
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
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> ClampToRange(int lo, int hi, std::string_view text) {
    std::optional<int> v = oobParseInt(DigitsOnly(text));
    if (!v) return std::nullopt;
    if (*v > hi) return hi;
    if (*v < lo) return lo;
    return v;
}

std::optional<std::string> ClampTextToRange(int lo, int hi, std::string_view text) {
    std::optional<int> v = ClampToRange(lo, hi, text);
    if (!v) return std::nullopt;
    return std::to_string(*v);
}

std::string oobConversionErrorText(std::string_view text) {
    return "'" + DigitsOnly(text) + "' is not a valid integer value";
}

std::string PickLine(PickKind kind, int number, const std::string& text) {
    char buf[16];
    const int n = kind == PickUnit || kind == PickFormation || kind == PickUnitWeapon
                      ? std::snprintf(buf, sizeof buf, "%.3d", number)
                      : std::snprintf(buf, sizeof buf, "%.2d", number);
    // Built in one piece: a list fills a thousand lines.
    std::string line;
    line.reserve(static_cast<size_t>(n) + 3 + text.size());
    line.append(buf, static_cast<size_t>(n)).append(" - ").append(text);
    return line;
}

PickList FillPickList(PickKind kind, const OobFile& f, int currentFormationType) {
    PickList p;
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
    p.lines.reserve(static_cast<size_t>(top) + 1);
    p.texts.reserve(static_cast<size_t>(top) + 1);
    for (int n = 0; n <= top; ++n) {
        std::string t;
        switch (kind) {
        case PickUnit:
            t = n == 0 ? "NO UNIT" : f.units[n].name;
            break;
        case PickFormation:
            if (n == 0) {
                t = "NO UNIT";
            } else {
                const OobFormation& r = f.formations[n];
                bool barred = r.formationType > 1 || (currentFormationType == 3 && r.formationType > 0);
                t = barred ? InvalidChoiceText : r.name;
            }
            break;
        case PickMoveClass:
            t = MoveClassName(n);
            break;
        case PickFormationType:
            t = FormationTypeName(n);
            break;
        case PickNation:
            t = NationName(n);
            break;
        case PickUnitClass:
            t = UnitClassName(n);
            break;
        case PickUnitWeapon:
            t = n == 0 ? "NO WEAPON IN SLOT" : f.weapons[n].name;
            break;
        case PickWeaponClass:
            t = WeaponClassName(n);
            break;
        case PickBuyPage:
            t = BuyPageName(n);
            break;
        }
        p.lines.push_back(PickLine(kind, n, t));
        p.texts.push_back(std::move(t));
    }
    return p;
}

int PickResult(const PickList& list, int selectedLine, bool cancelled) {
    int result = cancelled ? -2 : selectedLine;
    if (selectedLine >= 0 && selectedLine < static_cast<int>(list.texts.size()) &&
        list.texts[selectedLine] == InvalidChoiceText)
        result = 0;
    return result;
}
