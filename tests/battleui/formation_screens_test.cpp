// The HQ menu, the company structure and the cross-attachment on the default battle: the unit
// column's pages, control toggles, picks, the condition codes, and a platoon put under another
// company. Screenshots go to <build>/shots/hq-*.png.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "battleui/formation_screens.h"
#include "battleui/hooks.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/unit_classes.h"
#include "tests/battleui/screens_fixture.h"
#include "tests/support/shell/drawn_text.h"

namespace {

// Checks what the HQ screens display and change, from the two-letter condition codes up to a
// platoon changing its company. The screen tests first build a chain of command in the global
// tables, then run a screen through play, whose steps press buttons by number or note which
// buttons are visible. What is visible can only be sampled while the screen is up, so steps store
// it in locals and the expectations follow once the screen has returned. The last step must
// therefore press a button that leaves the screen: 7 for the HQ menu, 900 for the company
// structure.
TEST(UnitStatusCodes, AbandonedDestroyedImmobileAndDamage) {
    resetGameState();
    gUnitCount = 1;
    UnitRec& u = gUnit[0];
    u.inUse = 1;
    int tracked = 0;
    // The class is searched for by its movement type, so the test depends on no class number; the
    // search relies on the table holding a tracked class.
    while (gClassMovement[tracked] != kMoveTracked)
        ++tracked;
    u.unitClass = static_cast<uint8_t>(tracked);
    u.moveAllowance = 30;
    struct Case {
        int status, loss, allowance;
        const char* code;
    } cases[] = {
        {0, 5, 30, "-5"}, {0, 12, 30, "12"}, {0, 0, 30, "--"},
        {4, 3, 30, "AB"}, {5, 0, 30, "KO"},  {0, 3, 0, "IM"},
    };
    for (const Case& c : cases) {
        u.status = static_cast<uint8_t>(c.status);
        u.lossPoints = static_cast<int16_t>(c.loss);
        u.moveAllowance = static_cast<uint8_t>(c.allowance);
        EXPECT_STREQ(unitStatusCode(0), c.code) << "status " << c.status << " loss " << c.loss;
    }
    u.unitClass = 1; // foot: no movement is no breakdown
    u.moveAllowance = 0;
    u.status = 0;
    // The last case left a loss of 3, which has to be cleared for the "--" below.
    u.lossPoints = 0;
    EXPECT_STREQ(unitStatusCode(0), "--");
}

class HqScreens : public screensfix::ScreensTest {
  protected:
    // Sets up a formation of side 0 and makes its leader a member at place 0. The superior is
    // given as a unit number, the leader of the higher formation, and not as a formation number;
    // -1 stands for none.
    int16_t formation(int16_t lead, uint8_t level, int16_t superior, const char* name) {
        const int16_t f = allocateFormation(0);
        EXPECT_GE(f, 0);
        FormRec& r = gForm[f];
        r.inUse = 1;
        r.side = 0;
        r.leadUnit = lead;
        r.commander = lead;
        r.commandLevel = level;
        r.superiorUnit = superior;
        std::snprintf(r.name, sizeof r.name, "%s", name);
        gUnit[lead].formation = f;
        gUnit[lead].formPlace = 0;
        return f;
    }
    // Copies the model's whole record and map location, so the new unit starts on the model's hex
    // and in its formation and place. Callers that want it elsewhere must set those fields
    // afterwards. The name is written after the copy, which would otherwise overwrite it.
    int16_t unitLike(int16_t model, const char* name) {
        const int16_t u = allocateUnit(0);
        EXPECT_GE(u, 0);
        gUnit[u] = gUnit[model];
        gLoc[u] = gLoc[model];
        // The unit count must reach past the new slot, or loops up to the count would miss the
        // unit.
        if (gUnitCount <= u) gUnitCount = static_cast<int16_t>(u + 1);
        std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s", name);
        return u;
    }
};

TEST_F(HqScreens, FormationAboveTheTableReturnsTheFirstUnitsFormation) {
    gUnit[units.tank].formation = 7;
    // No button is pressed here: a number above the table makes the menu return at once, with the
    // first unit picked.
    EXPECT_EQ(runHqMenu(400), 7);
    EXPECT_EQ(gRosterUnit, units.tank);
}

TEST_F(HqScreens, UnitColumnPagesAtTwentyFormationsAndTogglesControl) {
    std::vector<int16_t> f;
    f.push_back(formation(units.tank, 3, -1, "Battle Group"));
    f.push_back(formation(units.section, 0, units.tank, "First"));
    // Together with the two formations above this makes 25, enough for a second page after the
    // first 20.
    for (int i = 2; i < 25; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "Plt %d", i + 1);
        f.push_back(formation(unitLike(units.section, n), 0, units.tank, n));
    }
    // The list counts from 0, so index 19 is the 20th formation, the last on the first page, and
    // index 20 opens the second.
    const int16_t u21 = gForm[f[20]].leadUnit, u20 = gForm[f[19]].leadUnit;
    bool cut = false, nextPage = false, back = false, toggled = false;
    int16_t back2 = -1;
    shellfix::DrawnTextRecorder recorder;
    ASSERT_TRUE(play([&] { back2 = runHqMenu(f[0]); },
                     {
                         [&] {
                             shot("hq-menu.png");
                             // Unit buttons are numbered 5000 plus the unit. The first page must
                             // offer Next, 8001, but not the way back, 8000.
                             cut = shellfix::buttonShown(5000 + u20) && !shellfix::buttonShown(5000 + u21) &&
                                   shellfix::buttonShown(8001) && !shellfix::buttonShown(8000);
                             press(8001);
                         },
                         [&] {
                             nextPage = shellfix::buttonShown(5000 + u21) &&
                                        !shellfix::buttonShown(5000 + u20) && shellfix::buttonShown(8000);
                             press(8000);
                         },
                         [&] {
                             back = shellfix::buttonShown(5000 + u20);
                             press(2000 + f[1]);
                         },
                         [&] {
                             // Control buttons come in pairs numbered by formation: pressing the
                             // one at 2000 replaces it with the one at 3000 and sets the
                             // formation's control flag to 1.
                             toggled =
                                 shellfix::buttonShown(3000 + f[1]) && !shellfix::buttonShown(2000 + f[1]);
                             press(5000 + units.section);
                         },
                         [&] { press(7); },
                     }));
    EXPECT_TRUE(cut) << "20 formations on the first page";
    EXPECT_TRUE(nextPage) << "Next continues with the 21st";
    EXPECT_TRUE(back);
    EXPECT_TRUE(toggled);
    EXPECT_EQ(gFormCon[f[1]], 1);
    EXPECT_EQ(gRosterUnit, units.section);
    // The menu was opened on the battle group, so getting the second formation back shows that
    // picking a unit also changes the current formation.
    EXPECT_EQ(back2, f[1]) << "the picked unit's formation is current";
    EXPECT_TRUE(logged("FORMATION "));
    // The battle group's heading ends before the unit column's level letters at x 455.
    int headings = 0;
    for (const shellfix::DrawnText& t : recorder.drawn())
        if (t.text.rfind("FORMATION ", 0) == 0 && t.text.find("Battle Group HQ") != std::string::npos) {
            ++headings;
            EXPECT_LT(shellfix::textBox(t).x1, 455) << t.text;
        }
    // Without this count the width check would pass unnoticed if no heading had matched.
    EXPECT_GT(headings, 0);
    EXPECT_TRUE(logged("(Battle Group HQ)"));
    EXPECT_TRUE(logged("Commands:"));
}

TEST_F(HqScreens, OffMapHeadquartersTakeNoOrdersAndTheWayPointEditorIsReached) {
    const int16_t bg = formation(units.tank, 3, -1, "Battle Group");
    const int16_t arty = formation(unitLike(units.section, "Arty"), 0, units.tank, "Guns");
    gUnit[gForm[arty].leadUnit].unitClass = 10; // off-map artillery
    static int16_t sWaypoints = -1;
    // The replacement editor captures nothing and reports through a static, which keeps its value
    // between runs and so is reset here.
    sWaypoints = -1;
    gBattleUiHooks.runWaypointEditor = [](int16_t f) { sWaypoints = f; };
    ASSERT_TRUE(play([&] { runHqMenu(bg); }, {
                                                 [&] { press(2000 + arty); },
                                                 [&] { press(1000 + arty); },
                                                 [&] { press(1000 + bg); },
                                                 [&] { press(7); },
                                             }));
    EXPECT_EQ(gFormCon[arty], 0);
    EXPECT_EQ(sWaypoints, bg) << "only the battle group's way-points were edited";
}

TEST_F(HqScreens, PlatoonCrossAttachedToAnotherCompanyBeforeTheBattle) {
    gScenario.currentTurn = 0;
    const int16_t bg = formation(units.tank, 3, -1, "Battle Group");
    const int16_t coA = formation(units.section, 1, units.tank, "A Company");
    const int16_t coB = formation(unitLike(units.section, "B HQ"), 1, units.tank, "B Company");
    // The platoon belongs to A Company because its superior is the section, A Company's leader;
    // cross-attaching replaces just this link.
    const int16_t plt = formation(unitLike(units.section, "Plt Lead"), 0, units.section, "Rifles");
    bool structure = false, offers = false;
    ASSERT_TRUE(play([&] { runHqMenu(plt); },
                     {
                         [&] {
                             shot("hq-platoon.png");
                             press(10);
                         },
                         [&] {
                             structure = shellfix::buttonShown(903) && shellfix::buttonShown(100);
                             shot("hq-company.png");
                             press(903);
                         },
                         [&] {
                             shot("hq-cross-attach.png");
                             // Offered: the battle group and B Company, not its own A Company.
                             offers = shellfix::buttonShown(100) && shellfix::buttonShown(101) &&
                                      !shellfix::buttonShown(102);
                             press(101);
                         },
                         [&] { press(903); },
                         [&] { press(900); },
                         [&] { press(7); },
                     },
                     40000));
    EXPECT_TRUE(structure);
    EXPECT_TRUE(offers);
    EXPECT_TRUE(logged("STRUCTURE OF "));
    EXPECT_TRUE(logged("Cross Attaching Support Platoon "));
    // The link holds the new company's leading unit, so it is compared with that unit and not with
    // the formation number.
    EXPECT_EQ(gForm[plt].superiorUnit, gForm[coB].leadUnit);
    EXPECT_TRUE(logged("Platoon Assigned To "));
    (void)bg;
    // Its details now name the new company.
    driver->clearTextLog();
    // The log was emptied first because the menu may already have written the old company's name,
    // which the last check must not find. The pane is chosen by hand as the details are drawn
    // outside the menu.
    gCurrentPane = kPaneScreen;
    drawFormationInfo(plt, -1);
    EXPECT_TRUE(logged(std::string("Commanded by ") + formationLetterCode(coB) + " Company"));
    EXPECT_FALSE(logged(std::string("Commanded by ") + formationLetterCode(coA) + " Company"));
}

// The selected platoon's rows carry the identity, its mark and the name in one text: a core unit
// "A0 > name", an auxiliary unit "A1x> name", any other unit "A2s> name".
TEST_F(HqScreens, TheSelectedPlatoonShowsItsUnitsWithTheirNamesInLine) {
    formation(units.tank, 3, -1, "Battle Group");
    const int16_t coA = formation(units.section, 1, units.tank, "A Company");
    const int16_t lead = unitLike(units.section, "Plt Lead");
    const int16_t plt = formation(lead, 0, units.section, "Rifles");
    const int16_t aux = unitLike(units.section, "Rifle Two");
    const int16_t other = unitLike(units.section, "Rifle Three");
    const struct {
        int16_t unit;
        // The core flag gives a blank mark, auxiliary status 1 gives "x", and neither gives "s".
        uint8_t core, auxStatus;
    } rows[] = {{lead, 1, 0}, {aux, 0, 1}, {other, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        UnitRec& r = gUnit[rows[i].unit];
        // The copied units carry A Company's formation and place 0 from the section, so both
        // fields are set anew. The place is also the digit in the identity: the second row, place
        // 1, reads as the platoon's code followed by "1x>".
        r.formation = plt;
        r.formPlace = static_cast<uint8_t>(i);
        r.coreUnit = rows[i].core;
        r.auxStatus = rows[i].auxStatus;
    }
    ASSERT_TRUE(play([&] { runCompanyStructureScreen(coA, 0); }, {[&] {
                         shot("hq-company-selected.png");
                         press(900);
                     }}));
    const std::string code = formationLetterCode(plt);
    EXPECT_TRUE(logged(code + "0 > Plt Lead"));
    EXPECT_TRUE(logged(code + "1x> Rifle Two"));
    EXPECT_TRUE(logged(code + "2s> Rifle Three"));
}

TEST_F(HqScreens, NoCrossAttachmentAfterTheFirstTurn) {
    // The cross-attachment test above finds button 903 at turn 0; the same kind of platoon at turn
    // 2 must not get it.
    gScenario.currentTurn = 2;
    formation(units.tank, 3, -1, "Battle Group");
    const int16_t coA = formation(units.section, 1, units.tank, "A Company");
    formation(unitLike(units.section, "Plt Lead"), 0, units.section, "Rifles");
    // Starts as true so that the test fails if the step that samples the button never runs.
    bool offered = true;
    ASSERT_TRUE(play([&] { runCompanyStructureScreen(coA, 0); }, {[&] {
                         offered = shellfix::buttonShown(903);
                         press(900);
                     }}));
    EXPECT_FALSE(offered);
}

} // namespace
