#pragma once
// The editor's vocabularies (weapon and movement classes, purchase pages, formation types, nation and
// unit class names), the numeric text helpers every edit commits through, and the pick-list lines.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OobFile;

// ---- name tables (filled from the editor's settings file) ----
inline constexpr const char* kNoIniText = "*NO INI FILE!*";
// NationNameTable 1..99 (index 0 unused) and UnitClassNameTable 0..255; every entry starts as
// kNoIniText, the text the settings reader puts where a key is missing.
struct OobNameTables {
    std::array<std::string, 100> nation;
    std::array<std::string, 256> unitClass;
    OobNameTables();
};
OobNameTables& oobNames();
// Fills the tables from a lookup of the settings file's sections [NationNames] (keys obat1..obat99)
// and [UnitClassNames] (keys UnitClass0..UnitClass255); `get` returns nullopt for a missing key.
template <class Get> void oobFillNameTables(Get get) {
    OobNameTables& t = oobNames();
    for (int i = 1; i <= 99; ++i) {
        std::optional<std::string> v = get("NationNames", "obat" + std::to_string(i));
        t.nation[i] = v ? *v : kNoIniText;
    }
    for (int i = 0; i <= 255; ++i) {
        std::optional<std::string> v = get("UnitClassNames", "UnitClass" + std::to_string(i));
        t.unitClass[i] = v ? *v : kNoIniText;
    }
}

std::string WeaponClassName(int code);   // default "Unknown Class"
std::string MoveClassName(int code);     // default "UNKNOWN"
std::string BuyPageName(int code);       // default "Unknown"
std::string FormationTypeName(int code); // default "Unknown"
std::string NationName(int number);      // table entry 1..99, "Unknown" otherwise
std::string UnitClassName(int code);     // table entry 0..255, "" outside

// ---- numeric text helpers ----
// The digits and minus signs of the text in order; "0" when none.
std::string DigitsOnly(std::string_view text);
// DigitsOnly, converted, then held to lo..hi. nullopt when the kept characters are no integer (a lone
// "-", a minus after a digit, a number beyond 32 bits): the caller's commit stops at that field.
std::optional<int> ClampToRange(int lo, int hi, std::string_view text);
std::optional<std::string> ClampTextToRange(int lo, int hi, std::string_view text);
// The message shown when the conversion fails.
std::string oobConversionErrorText(std::string_view text);
// Strict decimal integer (trimmed; optional sign): the checks' "read a number from an edit".
std::optional<int> oobParseInt(std::string_view text);

// ---- pick lists ----
enum PickKind : int {
    PickUnit = 0,
    PickFormation = 1,
    PickMoveClass = 2,
    PickFormationType = 3,
    PickNation = 4,
    PickUnitClass = 5,
    PickUnitWeapon = 6,
    PickWeaponClass = 7,
    PickBuyPage = 8,
};
inline constexpr const char* InvalidChoiceText = "XX INVALID CHOICE XX";

struct PickList {
    std::string caption;
    std::vector<std::string> lines; // line k is number k
    std::vector<std::string> texts; // the text part of each line (InvalidChoiceText for a barred line)
};
// FillPickList: the caption and lines of a kind. currentFormationType is the type of the formation
// open on the Formations page (it bars non-sections from a "2nd Rate Co").
PickList FillPickList(PickKind kind, const OobFile& f, int currentFormationType);
// The same written over *list, whose strings keep their room (a caller filling lists again and again).
void FillPickList(PickKind kind, const OobFile& f, int currentFormationType, PickList* list);
// The number PickFromList returns for a closed dialog: -2 when cancelled, 0 when the selected line is
// an invalid choice (cancelled or not), otherwise the selected line's number.
int PickResult(const PickList& list, int selectedLine, bool cancelled);
// "%.3d - text" or "%.2d - text".
std::string PickLine(PickKind kind, int number, const std::string& text);
