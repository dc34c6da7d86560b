/*
 * Carries out the editor's commands that reach beyond one field, on the records in memory; writing
 * the file is a separate step. Renumber, Reclassify and ResetAllIcons sweep all numbered slots,
 * and FindNext only reads. The three moves share one path: page texts go into a transfer record,
 * from there to a destination page, through the checks where there are any, and then into copies
 * of both slots. The file's records are assigned last, so a move that is refused leaves them as
 * they were.
 */
#include "oobeditor/lib/oob_ops.h"

#include <algorithm>
#include <memory>

#include "oobeditor/lib/oob_vocab.h"

using namespace oobl;

std::optional<RenumberResult> Renumber(OobFile& f, const std::string& fromText, const std::string& toText) {
    std::optional<int> from = ClampToRange(0, 99, fromText), to = ClampToRange(0, 99, toText);
    // Both texts are parsed before the first record is touched, so a bad second text cannot leave
    // the file half renumbered.
    if (!from || !to) return std::nullopt;
    RenumberResult r;
    // Starts at 1 because entry 0 must stay empty; the formation loop does the same.
    for (int i = 1; i <= kMaxUnit; ++i)
        if (f.units[i].nation == *from) {
            f.units[i].nation = static_cast<uint8_t>(*to);
            ++r.units;
        }
    for (int i = 1; i <= kMaxFormation; ++i)
        if (f.formations[i].country == *from) {
            f.formations[i].country = static_cast<uint8_t>(*to);
            ++r.formations;
        }
    r.text =
        "Processed : " + std::to_string(r.units) + " Units, " + std::to_string(r.formations) + " Formations";
    return r;
}

std::string RenumberHeading(int nation) {
    return std::string("Current Kob : ") + (nation < 10 ? "0" : "") + std::to_string(nation) + " - " +
           NationName(nation);
}

std::optional<ReclassifyResult> Reclassify(OobFile& f, const std::string& fromText,
                                           const std::string& toText) {
    // The range is that of the 8-bit classId, so the cast below loses nothing.
    std::optional<int> from = ClampToRange(0, 255, fromText), to = ClampToRange(0, 255, toText);
    if (!from || !to) return std::nullopt;
    ReclassifyResult r;
    for (int i = 1; i <= kMaxUnit; ++i)
        if (f.units[i].classId == *from) {
            f.units[i].classId = static_cast<uint8_t>(*to);
            ++r.units;
        }
    // The count line appears with the first unit changed; with none the start text stays.
    r.text = r.units ? "Reclassified : " + std::to_string(r.units) + " Units" : "Reclassified : 0";
    return r;
}

void ResetAllIcons(OobFile& f) {
    // Index 0 is left alone. Seasonal numbers that differed from the summer icon are lost.
    for (int i = 1; i <= kMaxUnit; ++i)
        f.units[i].winterIcon = f.units[i].desertIcon = f.units[i].icon;
}

namespace {

// Changes ASCII letters only; bytes above 0x7f stay as they are, so accented letters match only in
// the same case.
std::string asciiCase(std::string s, bool upper) {
    for (char& c : s) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

} // namespace

FindResult FindNext(const OobFile& f, OobPage page, int current, const std::string& text,
                    std::vector<std::string>* history) {
    FindResult res;
    res.record = current;
    // The lower-case form serves the empty test and the history; the comparison uses an upper-case
    // one.
    std::string low = oobTrim(asciiCase(text, false));
    if (low.empty()) return res;
    // Runs before the page is looked at, so a text entered on a page without records is still
    // remembered. A known text keeps its place in the list.
    if (history) {
        bool known = std::any_of(history->begin(), history->end(),
                                 [&](const std::string& h) { return oobTrim(h) == low; });
        if (!known) history->insert(history->begin(), low);
    }
    int last = 0;
    const char* what = "";
    switch (page) {
    case OobPage::Weapons:
        last = kMaxWeapon;
        what = "Could not find a weapon name containing ";
        break;
    case OobPage::Units:
        last = kMaxUnit;
        what = "Could not find a unit name containing ";
        break;
    case OobPage::Formations:
        last = kMaxFormation;
        what = "Could not find a formation name containing ";
        break;
    default:
        return res;
    }
    res.searched = true;
    std::string needle = oobTrim(asciiCase(text, true));
    // The spelled-out return type matters: without it the lambda would return a copy of the name
    // for each record tried.
    auto nameOf = [&](int i) -> const std::string& {
        return page == OobPage::Weapons ? f.weapons[i].name
               : page == OobPage::Units ? f.units[i].name
                                        : f.formations[i].name;
    };
    auto matches = [&](int i) {
        return oobTrim(asciiCase(nameOf(i), true)).find(needle) != std::string::npos;
    };
    // The search begins after the current record, so repeated calls step through the matches. A
    // negative current is raised to start at 1, which keeps entry 0 out.
    for (int i = std::max(current + 1, 1); i <= last; ++i)
        if (matches(i)) {
            res.record = i;
            res.found = true;
            return res;
        }
    // Wraps round to the start. From unit 10 the order is 11 to the last, then 1 to 10, so the
    // current record comes last and can be found again.
    if (current >= 2)
        for (int i = 1; i <= std::min(current, last); ++i)
            if (matches(i)) {
                res.record = i;
                res.found = true;
                return res;
            }
    res.message = what + needle;
    return res;
}

namespace {
// Entry 0 is refused as well, since a 0 elsewhere in the file means "none" and has to find an
// empty record.
bool validIndex(int i, int top) {
    return i >= 1 && i <= top;
}
} // namespace

MoveResult MoveWeapon(OobFile& f, int from, int to, const WeaponPageTexts& page, std::string* error) {
    if (!validIndex(from, kMaxWeapon) || !validIndex(to, kMaxWeapon) || to == from)
        return MoveResult::Nothing;
    std::optional<XferWeapon> x = FillXferBufferWpn(page, f.nation, error);
    if (!x) return MoveResult::BadText;
    // Both saves work on copies and the slots are assigned only after both succeed. Writing the
    // destination directly could leave the weapon in two places if the second save failed.
    OobWeapon dest = f.weapons[to], src = f.weapons[from];
    if (!SaveWeaponTexts(PasteToWeapon(*x), dest, error) || !SaveWeaponTexts(EraseWeaponTexts(), src, error))
        return MoveResult::BadText;
    f.weapons[to] = std::move(dest);
    f.weapons[from] = std::move(src);
    return MoveResult::Moved;
}

MoveResult MoveUnit(OobFile& f, int from, int to, const UnitPageTexts& page,
                    std::vector<OobMessage>* messages, std::string* error) {
    if (!validIndex(from, kMaxUnit) || !validIndex(to, kMaxUnit) || to == from) return MoveResult::Nothing;
    std::optional<XferUnit> x = FillXferBufferUnit(page, f.units[from], f.nation, error);
    if (!x) return MoveResult::BadText;
    // The number texts pass through two ranges here. The transfer keeps the low 16 bits and the
    // commit caps at 65535, so a picture text of 70000 arrives as 4464.
    UnitPageTexts destPage = PasteToUnit(*x, ShowUnitTexts(f.units[to]), false, false, f.nation);
    if (!CheckUnitWeapons(f, destPage.classId, destPage.weapon, messages)) return MoveResult::Refused;
    // dest starts as the old occupant, and SaveUnitTexts leaves reservedA and reservedB alone.
    // They must therefore be copied from the transfer record, or the moved unit would keep the
    // occupant's bytes.
    OobUnit dest = f.units[to], src = f.units[from];
    if (!SaveUnitTexts(destPage, dest, error) || !SaveUnitTexts(EraseUnitTexts(page), src, error))
        return MoveResult::BadText;
    // The record moves whole, its undecoded bytes included.
    dest.reservedA = x->record.reservedA;
    dest.reservedB = x->record.reservedB;
    f.units[to] = std::move(dest);
    f.units[from] = std::move(src);
    return MoveResult::Moved;
}

MoveResult MoveFormation(OobFile& f, int from, int to, const FormationPageTexts& page,
                         std::vector<OobMessage>* messages, std::string* error) {
    if (!validIndex(from, kMaxFormation) || !validIndex(to, kMaxFormation) || to == from)
        return MoveResult::Nothing;
    std::optional<XferFormation> x = FillXferBufferFormation(page, f.nation, error);
    if (!x) return MoveResult::BadText;
    FormationPageTexts destPage = PasteToFormation(*x);
    // Tested on the page about to be committed and before any slot changes. The closing warning is
    // added after whatever the check itself reported.
    if (!CheckFormationRules(f, destPage.formationType, destPage.slot, messages)) {
        if (messages) messages->push_back({OobMessage::Warning, kFormationNotSavedText});
        return MoveResult::Refused;
    }
    OobFormation dest = f.formations[to], src = f.formations[from];
    if (!SaveFormationTexts(destPage, dest, error) || !SaveFormationTexts(EraseFormationTexts(), src, error))
        return MoveResult::BadText;
    f.formations[to] = std::move(dest);
    f.formations[from] = std::move(src);
    std::string msg;
    // The rule edits the stored record, so it has to follow the assignment. A type 5 formation
    // moved to slot 7 ends as type 2 with a message, and the result is still Moved.
    if (ApplyBnHqRule(f, to, &msg) && messages) messages->push_back({OobMessage::Error, msg});
    return MoveResult::Moved;
}

// Pads to two digits, while ObatFileNameOf uses three: nation 5 shows \obat05 for obat005.obf. The
// text is for display and does not serve as a path.
std::string SavedStatusText(const std::string& folder, int nation) {
    return "Saved " + folder + (nation < 10 ? "\\obat0" : "\\obat") + std::to_string(nation);
}
