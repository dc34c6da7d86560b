/*
 * Judges the texts of the unit and formation pages without touching the page or the file. The mark
 * functions turn a text into colours and labels, and mostly leave the default look when it is no
 * number. The commit checks read bad text as 0, look up the referenced weapon or formation in the
 * file, and return false to refuse. Their messages go to an optional list, so passing null gives
 * the verdict alone.
 */
#include "oobeditor/lib/oob_checks.h"

#include <algorithm>

#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/lib/oob_reports.h"
#include "oobeditor/lib/oob_vocab.h"
#include "state/in_list.h"

namespace {

bool isVehicleFamily(int classId) {
    int fam = ClassIconFamily(classId);
    return fam == 1 || fam == 2 || fam == 6;
}

// Vehicle classes that EwMark leaves unmarked whatever their EW value.
bool ewExempt(int c) {
    return IsAircraftClass(c) || inList(c, {16, 22, 30, 128, 181, 216});
}

// Joins with CR LF between the parts and none after the last; an empty part therefore shows as a
// blank line in the message.
std::string lines(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) out += "\r\n";
        out += p;
        first = false;
    }
    return out;
}

// A number from an edit, with "0" for empty or non-number text (the repair most checks make).
int readOrZero(const std::string& text) {
    return oobParseInt(text).value_or(0);
}

// The types that may hold other formations. Type 3 is one of them, but is further limited to
// sub-formations of type 0.
bool companyKind(int type) {
    return type == 2 || type == 3 || type == 5;
}

// The type of formation code - 1000, or -1 when the code names no formation of the file.
int subFormationType(const OobFile& f, int code) {
    int n = code - 1000;
    // -1 matches no real type, so a caller that compares with 0 or with the company types gets no
    // match for a missing formation.
    if (n < 0 || n > oobl::kMaxFormation) return -1;
    return f.formations[n].formationType;
}

} // namespace

OobMark EraMark(const std::string& text) {
    OobMark m;
    if (auto v = oobParseInt(text); v && *v > 10) m.edit = OobColour::Blue;
    return m;
}

OobMark VisionMark(const std::string& text) {
    OobMark m;
    m.captionText = "Vision";
    if (auto v = oobParseInt(text); v && *v >= 40) {
        m.edit = m.caption = OobColour::Blue;
        m.captionText = "TI/GSR";
    }
    return m;
}

OobMark SurvivabilityMark(const std::string& text) {
    OobMark m;
    if (auto v = oobParseInt(text); v && *v > 6) m.edit = OobColour::Maroon;
    return m;
}

OobMark FireControlMark(const std::string& text) {
    OobMark m;
    m.captionText = "Fire control";
    // The radar number counts from 1 at value 100: 100 gives "AA Radar 1" and 102 gives "AA Radar
    // 3".
    if (auto v = oobParseInt(text); v && *v >= 100) {
        m.edit = m.caption = OobColour::Blue;
        m.captionText = "AA Radar " + std::to_string(*v - 99);
    }
    return m;
}

OobMark SmokeDischargerMark(const std::string& classText, const std::string& countText) {
    OobMark m;
    auto cls = oobParseInt(classText);
    if (!cls) return m;
    auto count = oobParseInt(countText);
    if (!count) return m;
    // Red when dischargers are entered for a class that is no vehicle or is an aircraft. The
    // aircraft test is separate because the icon family alone does not settle it.
    if (*count > 0 && (!isVehicleFamily(*cls) || IsAircraftClass(*cls))) m.edit = m.caption = OobColour::Red;
    return m;
}

OobMark RateOfFireMark(const std::array<std::string, 4>& weaponTexts, const std::string& rofText) {
    OobMark m;
    bool anyWeapon = false;
    for (const std::string& t : weaponTexts) {
        auto v = oobParseInt(t);
        // One unreadable weapon text ends the check with the default look, since it is then
        // unknown whether the unit is armed.
        if (!v) return m;
        anyWeapon = anyWeapon || *v > 0;
    }
    auto rof = oobParseInt(rofText);
    if (!rof) return m;
    // Weapons 5, 0, 0, 0 with a rate of 1 turn red; a rate of 2 does not, nor does a rate of 0
    // when the four weapons are 0.
    if (anyWeapon && *rof <= 1) m.edit = m.caption = OobColour::Red;
    return m;
}

// The class decides how the EW number is read. For the vehicle families, 1 to 4 name a system and
// its shots; for other classes outside a short exempt list, a number above 0 is marked as an
// error.
OobEwMark EwMark(const std::string& classText, const std::string& ewText) {
    OobEwMark m;
    auto cls = oobParseInt(classText);
    if (!cls) return m;
    if (isVehicleFamily(*cls)) {
        if (ewExempt(*cls)) return m;
        auto ew = oobParseInt(ewText);
        if (!ew) return m;
        // Values 3 and 4 stand for 1 and 2 shots, hence the minus 2: EW 4 gives "VIRSS - 2 Shots",
        // while EW 2 gives "ARENA - 2 Shots".
        if (*ew == 3 || *ew == 4) {
            m.edit = m.caption = OobColour::Blue;
            m.extraVisible = true;
            m.extraText = "VIRSS - " + std::to_string(*ew - 2) + " Shots";
        } else if (*ew == 1 || *ew == 2) {
            m.edit = m.caption = OobColour::Blue;
            m.extraVisible = true;
            m.extraText = "ARENA - " + std::to_string(*ew) + " Shots";
        }
        return m;
    }
    if (inList(*cls, {8, 16, 29})) return m;
    auto ew = oobParseInt(ewText);
    if (!ew) return m;
    if (*ew > 0) {
        m.edit = m.caption = m.extra = OobColour::Red;
        m.extraVisible = true;
        m.extraText = "EW should be 0!";
    }
    return m;
}

OobNationMark UnitNationMark(const std::string& nationText, const std::string& nameText,
                             const std::string& classText, int currentNation) {
    OobNationMark m;
    m.text = nationText;
    auto v = oobParseInt(nationText);
    if (!v) m.text = "0";
    int n = v.value_or(0);
    if (n == currentNation) return m;
    // An empty record carries nation 0, which would differ from the current nation, so it is
    // exempt from the maroon mark. The repaired text is compared, so an empty nation edit counts
    // as "0" here.
    bool blank = oobTrim(nameText).empty() && oobTrim(m.text) == "0" && oobTrim(classText) == "0";
    if (!blank) m.label = m.edit = OobColour::Maroon;
    return m;
}

// Unlike UnitNationMark, this has no exemption for blank records: with current nation 12, an empty
// text is repaired to "0" and marked maroon.
OobNationMark FormNationMark(const std::string& nationText, int currentNation) {
    OobNationMark m;
    m.text = nationText;
    auto v = oobParseInt(nationText);
    if (!v) m.text = "0";
    if (v.value_or(0) != currentNation) m.label = m.edit = OobColour::Maroon;
    return m;
}

OobPageMark PurchasePageMark(const std::string& text) {
    OobPageMark m;
    int v = readOrZero(text);
    // A negative number leaves changed false and the texts empty. Text that is no number has
    // become 0 by now, so it is repaired to page 0.
    if (v < 0) return m;
    m.changed = true;
    m.text = std::to_string(v);
    m.label = BuyPageName(v);
    return m;
}

OobFormationKind ShowFormationKindLabel(int formationType, int currentFormation) {
    OobFormationKind k;
    k.takesFormations = companyKind(formationType);
    k.sectionsOnly = formationType == 3;
    // The order matters: type 3 is also a company kind, so it has to be caught first, even for
    // formation 1.
    if (k.sectionsOnly)
        k.label = "Second Rate Company (is allowed sub-formations of sections only)";
    else if (k.takesFormations && currentFormation == 1)
        k.label = "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!";
    else if (k.takesFormations)
        k.label = "Company type formation (is allowed sub-formations of platoons or sections)";
    else
        k.label = "Platoon type formation (may only contain units)";
    return k;
}

// Text that is no number becomes type 0. CheckFormationRules uses the same reading, so the page
// and the commit agree on the type.
OobTypeExit FormTypeEditExit(const std::string& typeText) {
    OobTypeExit t;
    t.type = readOrZero(typeText);
    t.text = std::to_string(t.type);
    t.label = FormationTypeName(t.type);
    return t;
}

// Codes up to 999 name units, and from 1000 up a formation numbered code - 1000. The results go
// out as separate labels, with errors put in the type label, or in the date label for slot 1.
OobSlotLabels CheckFormationSlot(const OobFile& f, int slot, const std::string& slotText, int formationType) {
    OobSlotLabels l;
    auto parsed = oobParseInt(slotText);
    l.text = parsed ? slotText : "0";
    int v = parsed.value_or(0);
    auto unitName = [&](int code) {
        // The bounds test keeps a negative code from indexing the array; the name then stays
        // empty.
        return code >= 0 && code <= oobl::kMaxUnit ? f.units[code].name : std::string();
    };
    if (slot == 1) {
        if (v > 999) {
            l.date = "ERROR - form in slot 1!";
            l.dateColour = OobColour::Maroon;
        } else {
            l.name = unitName(v);
            l.type = "unit";
        }
        return l;
    }
    if (v <= 999) {
        l.name = unitName(v);
        l.type = "unit";
        return l;
    }
    // Code 1005 means formation 5. The name is filled in ahead of the type checks, so an error
    // label still appears beside the formation it concerns.
    int n = v - 1000;
    bool exists = n >= 1 && n <= oobl::kMaxFormation;
    if (exists) l.name = f.formations[n].name;
    // Tested before existence, so a platoon type reports a formation in the wrong place even when
    // the code leads nowhere.
    if (!companyKind(formationType)) {
        l.type = "ERROR - form in plt!";
        l.typeColour = OobColour::Maroon;
        return l;
    }
    if (!exists) {
        // A code no formation of the file answers to (only a file or a half-typed value holds one).
        l.type = "ERROR - no such formation!";
        l.typeColour = OobColour::Maroon;
        return l;
    }
    const OobFormation& sub = f.formations[n];
    l.type = FormationTypeName(sub.formationType);
    if (inList(sub.formationType, {2, 3, 5})) {
        l.type = "ERROR - Co in a Co!";
        // A type 3 parent takes only type 0 below it: a sub-formation of type 1 is an error there,
        // but under type 2 or 5 it gets its date range.
        l.typeColour = OobColour::Maroon;
    } else if (sub.formationType != 0 && formationType == 3) {
        l.type = "ERROR - Not a section!";
        l.typeColour = OobColour::Maroon;
    } else {
        l.date = std::to_string(sub.fromMonth) + "/" + std::to_string(sub.fromYear) + " to " +
                 std::to_string(sub.toMonth) + "/" + std::to_string(sub.toYear);
    }
    return l;
}

bool CheckUnitWeapon(const OobFile& f, const std::string& classText, const std::string& weaponText, int slot,
                     std::vector<OobMessage>* messages) {
    if (oobTrim(weaponText).empty()) return true;
    int cls = readOrZero(classText);
    int w = readOrZero(weaponText);
    // No weapon in the slot means nothing to check, and this test also guards the array index. It
    // comes before the class rules, so a class that may carry no weapons passes with 0.
    if (w < 1 || w > oobl::kMaxWeapon) return true;
    const int wc = f.weapons[w].weaponClass;
    const int range = f.weapons[w].range;
    const std::string n = std::to_string(slot);
    const std::string notSaved = " Unit data not saved!";
    // Gives back false even without a message list, so callers can return or assign the result
    // directly.
    auto fail = [&](const std::string& text) {
        if (messages) messages->push_back({OobMessage::Error, text});
        return false;
    };
    if (inList(cls, {47, 50, 60, 61}))
        return fail("Gliders, Transports and spotter planes do not use weapons! \r\n" + notSaved);
    bool ok = true;
    if (wc == 16) {
        if (cls != 214)
            ok = fail(lines({"The weapon in slot " + n + " is ANTI RADIATION MISSILE type",
                             "however the unit is NOT a Wild Weasel aircraft", "", notSaved}));
    } else if (wc == 15) {
        if (cls != 210 && cls != 211)
            ok = fail(lines({"The weapon in slot " + n + " is CLUSTER MINE type",
                             "however the unit is NOT a rocket or tube minelet battery type", "", notSaved}));
    } else if (wc == 11) {
        // Only a warning: ok stays true and the unit may still be stored. Classes 62 and 215 are
        // in the list, so a refusal below does not come on top of this warning.
        if (!inList(cls, {44, 53, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253}) && messages)
            messages->push_back(
                {OobMessage::Warning,
                 lines({"The weapon in slot " + n + " is air weapon class 11",
                        "however the unit is NOT a Level Bomber, Gunship, helicopter or Wild Weasel aircraft",
                        "", " ADVISORY - non air units do not use class 11 weapons!"})});
        // Class 62 accepts class 11 weapons of range 0 or 1, and class 215 only those with a range
        // other than 0.
        if (cls == 62 && range > 1)
            ok = fail(lines({"The weapon in slot " + n + " is air weapon class 11",
                             "however the weapon is not a bomb ( range of 1)", "",
                             "Level Bomber will only drop CBU, bombs or napalm!", "", notSaved}));
        else if (cls == 215 && range == 0)
            ok = fail("The weapon in slot is invalid for circling gunship class aircraft\r\n" + notSaved);
    }
    if (wc == 17 && (cls == 62 || cls == 215))
        ok = fail(lines({"The weapon in slot " + n + " is air ASM weapon class 17",
                         "and is invalid for this unit class", "", notSaved}));
    return ok;
}

bool CheckUnitWeapons(const OobFile& f, const std::string& classText,
                      const std::array<std::string, 4>& weaponTexts, std::vector<OobMessage>* messages) {
    bool ok = true;
    // The call stands left of && so that it runs for each slot even after a failure; the other way
    // round, later slots would report nothing.
    for (int i = 0; i < 4; ++i)
        ok = CheckUnitWeapon(f, classText, weaponTexts[i], i + 1, messages) && ok;
    return ok;
}

bool SlotFitsFormationType(const OobFile& f, const std::string& slotText, int formationType) {
    // Judge the value the commit would store (held to 0..1999), so no code reads outside the file.
    int v = std::clamp(readOrZero(slotText), 0, 1999);
    // Units fit in any formation type, and so does 0, the value read from empty text.
    if (v < 1000) return true;
    if (!companyKind(formationType)) return false;
    int sub = subFormationType(f, v);
    // A missing formation has type -1 and so is refused here.
    if (formationType == 3) return sub == 0;
    return !inList(sub, {2, 3, 5});
}

bool CheckFormationRules(const OobFile& f, const std::string& typeText,
                         const std::array<std::string, 10>& slotTexts, std::vector<OobMessage>* messages) {
    int type = FormTypeEditExit(typeText).type;
    // slotTexts[0] is slot 1. A formation there ends the check at once, and the other slots are
    // not reported.
    if (readOrZero(slotTexts[0]) > 999) {
        if (messages)
            messages->push_back({OobMessage::Error, "The item in slot 1 must be a UNIT and not a FORMATION"});
        return false;
    }
    // Gathers one line per bad slot, so the user gets a single message box instead of up to nine.
    std::string found;
    for (int s = 2; s <= 10; ++s) {
        if (SlotFitsFormationType(f, slotTexts[s - 1], type)) continue;
        std::string n = std::to_string(s);
        // The wording follows the same split by type as SlotFitsFormationType, so a change to the
        // rules there needs a matching change here. With type 3 and slot 4 holding a formation of
        // type 1, the line reads "The formation in slot 4 is not a SECTION".
        if (!companyKind(type))
            found += "The item in slot " + n + " is not a UNIT";
        else if (type == 3)
            found += "The formation in slot " + n + " is not a SECTION";
        else
            found += "The Formation In slot " + n + " cannot be a COMPANY";
        found += "\r\n";
    }
    if (found.empty()) return true;
    if (messages) messages->push_back({OobMessage::Error, "Error(s) in formation data\r\n\r\n" + found});
    return false;
}
