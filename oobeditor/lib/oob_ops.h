#pragma once
// Whole-file operations of the editor: renumbering nations, reclassifying units, resetting the
// seasonal icons, finding records by name and moving a record to another slot.
#include <optional>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_pages.h"

// ---- renumber (renationalise) ----
struct RenumberResult {
    int units = 0;
    int formations = 0;
    std::string text; // "Processed : N Units, M Formations"
};
// Replaces nation `from` by `to` (each ClampTextToRange 0..99) in every unit's nation and every
// formation's country, empty slots included. nullopt when a text is no number.
std::optional<RenumberResult> Renumber(OobFile& f, const std::string& fromText, const std::string& toText);
// The dialog's heading for the loaded nation: "Current Kob : " + two-digit n + " - " + its name.
std::string RenumberHeading(int nation);

// ---- reclassify ----
struct ReclassifyResult {
    int units = 0;
    std::string text; // "Reclassified : N Units"
};
std::optional<ReclassifyResult> Reclassify(OobFile& f, const std::string& fromText,
                                           const std::string& toText);
inline constexpr const char* kReclassifyStartDesc = "Fort";

// Winter and desert icons of units 1..999 set to the summer icon.
void ResetAllIcons(OobFile& f);

// ---- find next ----
enum class OobPage { Weapons = 1, Units = 2, Formations = 3, LoadSave = 4, Info = 5 };
struct FindResult {
    bool searched = false; // false: empty text or a page without records
    int record = 0;        // the record to show (the current one when nothing was found)
    bool found = false;
    std::string message; // information box text when nothing was found
};
// history: newest first, lower-case and trimmed; a new text goes to the top.
FindResult FindNext(const OobFile& f, OobPage page, int current, const std::string& text,
                    std::vector<std::string>* history);

// ---- move ----
enum class MoveResult {
    Nothing, // no destination (cancelled, line 0, barred line) or the current slot
    Moved,
    Refused, // the destination's commit rules refused the record; nothing changed
    BadText, // an edit holds no number; nothing changed
};
// Moves the page's values (committed or not) to slot `to` and erases slot `from`. The destination is
// committed first; the source is erased only after that succeeded. Messages of the commit checks (and
// of the Bn HQ rule for formations) go to `messages`.
MoveResult MoveWeapon(OobFile& f, int from, int to, const WeaponPageTexts& page,
                      std::string* error = nullptr);
MoveResult MoveUnit(OobFile& f, int from, int to, const UnitPageTexts& page,
                    std::vector<OobMessage>* messages, std::string* error = nullptr);
MoveResult MoveFormation(OobFile& f, int from, int to, const FormationPageTexts& page,
                         std::vector<OobMessage>* messages, std::string* error = nullptr);

// Status line after "Save Current File": "Saved " + folder + "\obat0" + n (below 10) or "\obat" + n.
std::string SavedStatusText(const std::string& folder, int nation);
