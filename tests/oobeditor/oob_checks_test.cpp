/*
 * Checks the marks shown beside the editor's input boxes and the rules that decide whether a unit
 * or formation may be committed. The mark functions work only from the strings and numbers passed
 * in, returning colours and texts. The slot, weapon and formation checks also look records up in
 * an OobFile that makeSmallOob fills for nation 5. Each test using that file builds its own, so
 * records changed in one do not reach another. The commit rules return a verdict and report their
 * reasons through a message vector, which the tests empty or recreate between calls whose messages
 * they inspect.
 */
#include <gtest/gtest.h>

#include <memory>

#include "oobeditor/lib/oob_checks.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using C = OobColour;

TEST(OobChecks, UnitFieldMarks) {
    EXPECT_EQ(EraMark("11").edit, C::Blue);
    EXPECT_EQ(EraMark("10").edit, C::WindowText);
    // Neighbouring values pin the switch: 39 keeps the plain caption, while 40 changes both its
    // text and its colour.
    EXPECT_EQ(VisionMark("39").captionText, "Vision");
    EXPECT_EQ(VisionMark("40").captionText, "TI/GSR");
    EXPECT_EQ(VisionMark("40").caption, C::Blue);
    EXPECT_EQ(SurvivabilityMark("7").edit, C::Maroon);
    EXPECT_EQ(FireControlMark("99").captionText, "Fire control");
    EXPECT_EQ(FireControlMark("100").captionText, "AA Radar 1");
    // Text that is no number draws no mark.
    EXPECT_EQ(FireControlMark("x").edit, C::WindowText);

    // The first argument is the unit class, the second the discharger count. The same count of 2
    // passes for class 13 and is marked for 44 and 1; the last line shows that a count of 0 lifts
    // the mark for class 1.
    EXPECT_EQ(SmokeDischargerMark("13", "2").edit, C::WindowText); // a ground vehicle
    EXPECT_EQ(SmokeDischargerMark("44", "2").edit, C::Red);        // an aircraft
    EXPECT_EQ(SmokeDischargerMark("1", "2").caption, C::Red);      // infantry
    EXPECT_EQ(SmokeDischargerMark("1", "0").edit, C::WindowText);

    // The weapon boxes decide whether the value 1 is marked. Weapon 5 alone turns it red, four
    // empty boxes do not, and a single unreadable box withholds the mark even though weapon 5 is
    // still in the first.
    EXPECT_EQ(RateOfFireMark({"5", "0", "0", "0"}, "1").edit, C::Red);
    EXPECT_EQ(RateOfFireMark({"0", "0", "0", "0"}, "1").edit, C::WindowText);
    EXPECT_EQ(RateOfFireMark({"5", "?", "0", "0"}, "1").edit, C::WindowText);
}

TEST(OobChecks, EwMark) {
    // The EW value selects the system and its shots for class 13: 3 gives VIRSS with one shot, 2
    // gives ARENA with two, and 5 shows no extra text.
    OobEwMark virss = EwMark("13", "3");
    EXPECT_TRUE(virss.extraVisible);
    EXPECT_EQ(virss.extraText, "VIRSS - 1 Shots");
    EXPECT_EQ(virss.edit, C::Blue);
    EXPECT_EQ(EwMark("13", "2").extraText, "ARENA - 2 Shots");
    EXPECT_FALSE(EwMark("13", "5").extraVisible);
    EXPECT_FALSE(EwMark("44", "3").extraVisible); // air classes are exempt
    OobEwMark inf = EwMark("1", "1");
    EXPECT_EQ(inf.extraText, "EW should be 0!");
    EXPECT_EQ(inf.extra, C::Red);
    EXPECT_EQ(inf.caption, C::Red);
    for (const char* cls : {"8", "16", "29"})
        EXPECT_FALSE(EwMark(cls, "4").extraVisible) << cls;
    EXPECT_FALSE(EwMark("300", "7").extraVisible); // above 255 counts as a vehicle family
}

TEST(OobChecks, NationAndPageMarks) {
    EXPECT_EQ(UnitNationMark("5", "Tank", "13", 5).label, C::Navy);
    EXPECT_EQ(UnitNationMark("6", "Tank", "13", 5).label, C::Maroon);
    // The blank box becomes 0, which differs from nation 5, yet the label stays navy: this record
    // with no name and class 0 is not reported as a mismatch.
    OobNationMark blank = UnitNationMark("", "", "0", 5);
    EXPECT_EQ(blank.text, "0");
    EXPECT_EQ(blank.label, C::Navy);
    // Unreadable text is replaced by 0 and then compared, so here the mismatch with nation 5 is
    // marked.
    EXPECT_EQ(FormNationMark("x", 5).text, "0");
    EXPECT_EQ(FormNationMark("x", 5).edit, C::Maroon);
    // Leading zeros are normalised, and the changed flag reports that the box text was rewritten.
    OobPageMark p = PurchasePageMark("007");
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(p.text, "7");
    EXPECT_EQ(p.label, "Unknown");
    EXPECT_EQ(PurchasePageMark("").text, "0");
    EXPECT_FALSE(PurchasePageMark("-3").changed);
}

TEST(OobChecks, FormationKindAndSlotLabels) {
    auto f = std::make_unique<OobFile>();
    oobfix::makeSmallOob(*f, 5);
    // The first argument is the formation type. The second is the formation's number, which is why
    // type 2 with number 1 gets the special text for the first formation.
    EXPECT_EQ(ShowFormationKindLabel(1, 2).label, "Platoon type formation (may only contain units)");
    EXPECT_TRUE(ShowFormationKindLabel(5, 1).takesFormations);
    EXPECT_EQ(ShowFormationKindLabel(2, 1).label,
              "First Formation (Battle Group HQ) - allowed sub-formations BUT NOT RECOMMENDED!");
    EXPECT_EQ(ShowFormationKindLabel(3, 4).label,
              "Second Rate Company (is allowed sub-formations of sections only)");
    EXPECT_TRUE(ShowFormationKindLabel(3, 4).sectionsOnly);
    EXPECT_EQ(FormTypeEditExit("").text, "0");
    EXPECT_EQ(FormTypeEditExit("9").label, "Unknown");

    // Arguments are the slot, its text and the type of the formation being edited. A code above
    // 1000 names a formation, so 1002 is formation 2, while 2 is unit 2. The first slot accepts
    // the unit and rejects the formation.
    OobSlotLabels s1 = CheckFormationSlot(*f, 1, "1002", 2);
    EXPECT_EQ(s1.date, "ERROR - form in slot 1!");
    EXPECT_EQ(s1.dateColour, C::Maroon);
    EXPECT_EQ(CheckFormationSlot(*f, 1, "2", 2).name, "Leopard 1");
    EXPECT_EQ(CheckFormationSlot(*f, 3, "1002", 1).type, "ERROR - form in plt!");
    OobSlotLabels sub = CheckFormationSlot(*f, 3, "1002", 2);
    EXPECT_EQ(sub.name, "Tank Plt");
    EXPECT_EQ(sub.type, "Platoon");
    // Dates print as month/year, first to last, with the years as stored.
    EXPECT_EQ(sub.date, "1/60 to 12/120");
    EXPECT_EQ(CheckFormationSlot(*f, 3, "1004", 2).type, "ERROR - Co in a Co!");
    // Formation 2 is a platoon: type 2 accepted it above, but type 3 takes sections only.
    EXPECT_EQ(CheckFormationSlot(*f, 3, "1002", 3).type, "ERROR - Not a section!");
    EXPECT_EQ(CheckFormationSlot(*f, 3, "abc", 2).text, "0");
    // Values naming no record are never looked up.
    EXPECT_EQ(CheckFormationSlot(*f, 3, "9999", 2).name, "");
    EXPECT_EQ(CheckFormationSlot(*f, 3, "-5", 2).name, "");
}

TEST(OobChecks, UnitWeaponCommitRules) {
    auto f = std::make_unique<OobFile>();
    oobfix::makeSmallOob(*f, 5);
    f->weapons[6].name = "ARM";
    f->weapons[6].weaponClass = 16;
    f->weapons[7].name = "Minelets";
    f->weapons[7].weaponClass = 15;
    f->weapons[8].name = "Rockets";
    // Weapons 8 and 9 share class 11 and differ in range, so the cases below can show that range
    // decides: 2 is refused on the level bomber, 0 on the gunship.
    f->weapons[8].weaponClass = 11;
    f->weapons[8].range = 2;
    f->weapons[9].name = "Gun pod";
    f->weapons[9].weaponClass = 11;
    f->weapons[9].range = 0;
    f->weapons[10].name = "ASM";
    f->weapons[10].weaponClass = 17;

    // Errors and warnings are counted apart because only errors block a commit: weapon 5 on class
    // 13 yields one warning and still returns true.
    struct Case {
        const char* cls;
        std::array<std::string, 4> weapons;
        bool ok;
        int errors, warnings;
    };
    // The row with weapon 6 on class 13 also holds an empty box and the number 300. It expects
    // exactly one error, so boxes that name no weapon must add no message.
    const Case cases[] = {
        {"47", {"0", "0", "0", "0"}, true, 0, 0},   // a glider without weapons commits
        {"47", {"1", "0", "3", "0"}, false, 2, 0},  // one box a slot
        {"62", {"5", "0", "0", "0"}, true, 0, 0},   // level bomber with a bomb
        {"62", {"8", "0", "0", "0"}, false, 1, 0},  // ... with range 2
        {"215", {"9", "0", "0", "0"}, false, 1, 0}, // gunship with range 0
        {"13", {"5", "0", "0", "0"}, true, 0, 1},   // class 11 on a tank: advisory only
        {"13", {"6", "", "0", "300"}, false, 1, 0}, // anti radiation missile off a wild weasel
        {"214", {"6", "0", "0", "0"}, true, 0, 0},  {"13", {"7", "0", "0", "0"}, false, 1, 0},
        {"210", {"7", "0", "0", "0"}, true, 0, 0},  {"62", {"10", "0", "0", "0"}, false, 1, 0},
    };
    for (const Case& c : cases) {
        // A fresh vector for each case keeps earlier messages out of its counts.
        std::vector<OobMessage> msgs;
        EXPECT_EQ(CheckUnitWeapons(*f, c.cls, c.weapons, &msgs), c.ok) << c.cls << " " << c.weapons[0];
        int errors = 0, warnings = 0;
        for (const OobMessage& m : msgs)
            (m.kind == OobMessage::Error ? errors : warnings)++;
        EXPECT_EQ(errors, c.errors) << c.cls << " " << c.weapons[0];
        EXPECT_EQ(warnings, c.warnings) << c.cls << " " << c.weapons[0];
    }
    std::vector<OobMessage> msgs;
    // Checks a single box directly; the slot number passed in is the one quoted in the message.
    CheckUnitWeapon(*f, "13", "6", 2, &msgs);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text,
              "The weapon in slot 2 is ANTI RADIATION MISSILE type\r\nhowever the unit is NOT a Wild "
              "Weasel aircraft\r\n\r\n Unit data not saved!");
}

TEST(OobChecks, FormationCommitRules) {
    auto f = std::make_unique<OobFile>();
    oobfix::makeSmallOob(*f, 5);
    // Builds the ten slot texts from the leading ones given and leaves the rest at "0", meaning
    // empty. The index is not checked, so pass at most ten.
    auto slots = [](std::initializer_list<const char*> v) {
        std::array<std::string, 10> a;
        a.fill("0");
        int i = 0;
        for (const char* s : v)
            a[i++] = s;
        return a;
    };
    std::vector<OobMessage> msgs;
    // The empty second slot is skipped but still counted, so formation 5 is reported in slot 3.
    EXPECT_FALSE(CheckFormationRules(*f, "1", slots({"1", "0", "1005"}), &msgs));
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Error(s) in formation data\r\n\r\nThe item in slot 3 is not a UNIT\r\n");
    msgs.clear();
    EXPECT_FALSE(CheckFormationRules(*f, "2", slots({"1", "1004"}), &msgs));
    EXPECT_NE(msgs[0].text.find("The Formation In slot 2 cannot be a COMPANY"), std::string::npos);
    msgs.clear();
    EXPECT_FALSE(CheckFormationRules(*f, "3", slots({"1", "1002"}), &msgs));
    EXPECT_NE(msgs[0].text.find("The formation in slot 2 is not a SECTION"), std::string::npos);
    msgs.clear();
    // Type 2 may hold formations, but not in its first slot, which needs a unit.
    EXPECT_FALSE(CheckFormationRules(*f, "2", slots({"1001"}), &msgs));
    EXPECT_EQ(msgs[0].text, "The item in slot 1 must be a UNIT and not a FORMATION");
    // A company may hold platoons, sections and naval formations, even itself is not checked.
    f->formations[6].name = "Boats";
    f->formations[6].formationType = 4;
    // A null message vector is allowed when only the verdict matters.
    EXPECT_TRUE(CheckFormationRules(*f, "2", slots({"1", "1002", "1006", "1005"}), nullptr));
    // Empty and unreadable slots count as unused and do not fail the formation.
    EXPECT_TRUE(CheckFormationRules(*f, "1", slots({"1", "2", "", "x"}), nullptr));
}
