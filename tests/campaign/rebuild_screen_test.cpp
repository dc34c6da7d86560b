// The rebuild screen, the special-battle notice and the support purchase on the default battle's
// units, driven headless. Screenshots go to <build>/shots/.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/core_reset.h"
#include "campaign/rebuild.h"
#include "campaign/special_battles.h"
#include "frontend/purchase_helpers.h"
#include "frontend/purchase_screen.h"
#include "shell/datafile.h"
#include "platform/syslayer/syslayer.h"
#include "shell/sysglue.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "tests/battleui/screens_fixture.h"

namespace {

class RebuildScreen : public screensfix::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Without a started game the units may not exist, so nothing below may index them.
        if (!started) return;
        // The default battle's side 0 becomes a campaign core between two battles.
        core = allocateFormation(0);
        gForm[core].inUse = 1;
        gForm[core].side = 0;
        gForm[core].purchaseCounter = 1;
        gForm[core].leadUnit = units.tank;
        // The tank gets place 0 and the section place 1, which is why moreSections() carries on
        // from place 2.
        int place = 0;
        for (int16_t u : {units.tank, units.section}) {
            gUnit[u].coreUnit = 1;
            gUnit[u].formation = core;
            gUnit[u].formPlace = static_cast<uint8_t>(place++);
        }
        gCampNum = 1;
        gScenario.campaignBattle = 1;
        gScenario.currentTurn = 0;
        gScenario.battleResult = 2;
        gScenario.battlesFought = 1;
        gScenario.campDifficulty = 0;
        // With no money left over, the points seen in the menu come from the rebuild step alone.
        gMoney = 0;
    }
    // `n` more rifle sections of the core formation, named "Sec 2".. .
    std::vector<int16_t> moreSections(int n) {
        std::vector<int16_t> out;
        for (int i = 0; i < n; ++i) {
            const int16_t u = allocateUnit(0);
            // Copying the whole record brings the side, the core flag and the formation along. The
            // place and the name must be set after it, or the copy would overwrite them.
            gUnit[u] = gUnit[units.section];
            gUnit[u].formPlace = static_cast<uint8_t>(2 + i);
            std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "Sec %d", i + 2);
            // The count has to reach past the new index so that loops up to gUnitCount include the
            // unit.
            if (gUnitCount <= u) gUnitCount = static_cast<int16_t>(u + 1);
            out.push_back(u);
        }
        return out;
    }
    int16_t core = -1;
};

// The system's own arrow and hourglass in slots 0 and 2 (a cursor file that cannot be read gives
// them), so that the two can be told apart.
void standardCursors(const std::filesystem::path& folder) {
    const std::string junk = (folder / "junk.cur").string();
    shellfix::writeFile(junk, std::vector<uint8_t>(40, 7));
    shellLoadCursorFile(0, junk.c_str());
    shellLoadCursorFile(2, junk.c_str());
}

// The cursor that a slot shows (0 the arrow, 2 the hourglass).
SysCursor cursorOfSlot(int slot) {
    // Selecting a slot changes the real cursor, so the current one is saved and put back; asking
    // must not disturb what a test is about to check.
    const SysCursor was = sysCurrentCursor();
    shellSelectCursor(slot);
    const SysCursor c = sysCurrentCursor();
    sysSetCursor(was);
    return c;
}

// One visit to the menu fixes the tank, rebuilds the destroyed section and opens a unit's data
// sheet. The opening points stay on the floor of 1000 for a core costing up to 2733: (2733 + 600)
// / 2 is 1666, times 3 / 10 is 499, plus 500 is 999.
TEST_F(RebuildScreen, EarnsPointsFixesAndRebuildsTheCoreAndReviewsAUnit) {
    UnitRec& tank = gUnit[units.tank];
    UnitRec& section = gUnit[units.section];
    tank.lossPoints = 5; // shown 3, charged 2
    tank.moveAllowance = 0;
    section.men = 0; // destroyed: rebuilt from its order-of-battle row with a new leader
    section.status = kStatusDestroyed;
    section.lossPoints = 4;
    char oldLeader[16];
    // The rebuild replaces the leader in place, so the old name has to be copied out first.
    std::memcpy(oldLeader, gLeader[units.section].name, 16);
    // A core this small earns less than the floor: the points open at 1000.
    ASSERT_LT((sumSideUnitCost(0, 0) + 600) / 2 * 3 / 10 + 500, 1000);
    gPref[PREF_AIR0] = 7;
    // The steps only record what they see while the screens run; the checks follow once the menu
    // has closed.
    bool fixShown = false, reviewed = false, arrow = false;
    standardCursors(gameFolder);
    const SysCursor arrowCursor = cursorOfSlot(0);
    // If both slots showed the same cursor, the arrow check would pass even with the hourglass
    // left on.
    ASSERT_NE(arrowCursor, cursorOfSlot(2));
    ASSERT_TRUE(play([] { runRebuildMenu(); }, {
                                                   [&] {
                                                       arrow = sysCurrentCursor() == arrowCursor;
                                                       shot("rebuild-menu.png");
                                                       // Two core units give rows 1 and 2. Button 300,
                                                       // which turns to the next page, must be hidden with
                                                       // so short a list.
                                                       fixShown = shellfix::buttonShown(1) &&
                                                                  shellfix::buttonShown(2) &&
                                                                  shellfix::buttonShown(205) &&
                                                                  !shellfix::buttonShown(300);
                                                       // The same row buttons do different things by mode.
                                                       // Here 1 fixes the tank and 2 rebuilds the section;
                                                       // after 202, button 1 opens the tank's data sheet
                                                       // instead. 9999 leaves that sheet and 102 leaves the
                                                       // menu.
                                                       press(1);
                                                   },
                                                   [&] { press(2); },
                                                   [&] { press(202); },
                                                   [&] { press(1); },
                                                   [&] {
                                                       shot("rebuild-unit-data.png");
                                                       reviewed = logged("Unit Class: ");
                                                       press(9999);
                                                   },
                                                   [&] {
                                                       shot("rebuild-menu-after.png");
                                                       press(102);
                                                   },
                                               }));
    EXPECT_TRUE(fixShown);
    EXPECT_TRUE(reviewed);
    EXPECT_TRUE(arrow) << "the menu shows the arrow";
    EXPECT_TRUE(logged("SELECT UNIT TO REBUILD     Points: 1000"));
    EXPECT_TRUE(logged("Timeline: "));
    EXPECT_TRUE(logged("Fix Cost   3"));
    // Each charge is half the loss points, rounded down: 5 / 2 is 2 for the tank and 4 / 2 is 2
    // for the section, which leaves 996.
    EXPECT_EQ(gMoney, 1000 - 2 - 2);
    EXPECT_EQ(gSpent, 4);
    EXPECT_EQ(tank.lossPoints, 0);
    EXPECT_GT(tank.moveAllowance, 0);
    EXPECT_GT(section.men, 0);
    EXPECT_EQ(section.status, kStatusReady);
    EXPECT_TRUE(section.inUse);
    EXPECT_EQ(section.coreUnit, 1);
    // Just the first 15 bytes are compared, with their length given, so the check does not rely on
    // a terminator.
    EXPECT_NE(std::string(gLeader[units.section].name, 15), std::string(oldLeader, 15)) << "a new leader";
    EXPECT_EQ(tank.carriedCore, 1) << "the core is marked as established";
    // The squad is not in the core, so it must stay unmarked.
    EXPECT_EQ(gUnit[units.squad].carriedCore, 0);
    // The menu replaces the 7 set above with -1, the value a campaign plays with.
    EXPECT_EQ(gPref[PREF_AIR0], -1);
}

TEST_F(RebuildScreen, TwentySixUnitsPageAtTwentyFive) {
    // The new sections are named "Sec 2" to "Sec 25", so finding "Sec 25" in the log shows that
    // the last of them was drawn.
    const std::vector<int16_t> more = moreSections(24); // 26 listed with the tank and the section
    bool firstPage = false, secondPage = false;
    ASSERT_TRUE(play([] { runRebuildMenu(); },
                     {
                         [&] {
                             // A full first page has rows 1 to 25 and a way forward (300) but none
                             // back (301).
                             firstPage = shellfix::buttonShown(25) && !shellfix::buttonShown(26) &&
                                         shellfix::buttonShown(300) && !shellfix::buttonShown(301);
                             press(300);
                         },
                         [&] {
                             shot("rebuild-menu-page2.png");
                             // Row buttons start again at 1 on each page, so the 26th unit is
                             // button 1 here, with the way back shown and the way forward hidden.
                             secondPage = shellfix::buttonShown(1) && !shellfix::buttonShown(2) &&
                                          shellfix::buttonShown(301) && !shellfix::buttonShown(300);
                             press(102);
                         },
                     }));
    EXPECT_TRUE(firstPage);
    EXPECT_TRUE(secondPage);
    EXPECT_TRUE(logged("Sec 25"));
}

TEST_F(RebuildScreen, ACrewIsNeverARow) {
    // Order-of-battle row 249 makes the section a crew. It stays in the core formation but gets no
    // button, so the tank's row is the only one.
    gUnit[units.section].oobIndex = 249;
    bool rows = false;
    ASSERT_TRUE(play([] { runRebuildMenu(); }, {[&] {
                         rows = shellfix::buttonShown(1) && !shellfix::buttonShown(2);
                         press(102);
                     }}));
    EXPECT_TRUE(rows);
}

// Button 205 opens the purchase screen for the core. The flags that steer it are globals, so they
// must be set while it is open and cleared again on return, or a later purchase would still act as
// a core expansion.
TEST_F(RebuildScreen, ExpandCoreOffersTheRebuildPointsWithoutAnExit) {
    bool noExit = false, points = false, arrow = false;
    int16_t campInside = -1;
    standardCursors(gameFolder);
    const SysCursor arrowCursor = cursorOfSlot(0);
    ASSERT_TRUE(play([] { runRebuildMenu(); }, {
                                                   [&] { press(205); },
                                                   [&] {
                                                       shot("rebuild-expand-core.png");
                                                       // The usual exit, 9999, is hidden, so 999 is the
                                                       // button that leads back to the menu.
                                                       noExit = !shellfix::buttonShown(9999) &&
                                                                shellfix::buttonShown(999);
                                                       points = logged("POINTS 1000");
                                                       // gCamp must be read while the purchase is open,
                                                       // because it is 0 again once the menu has returned.
                                                       campInside = gCamp;
                                                       press(999);
                                                   },
                                                   [&] {
                                                       arrow = sysCurrentCursor() == arrowCursor;
                                                       press(102);
                                                   },
                                               }));
    EXPECT_TRUE(arrow) << "back from the purchase with the arrow";
    EXPECT_TRUE(noExit);
    EXPECT_TRUE(points) << "the core counts as spent: only the rebuild points are free";
    EXPECT_EQ(campInside, 1) << "units bought now join the core";
    EXPECT_EQ(gCamp, 0);
    EXPECT_EQ(gReinforcePurchase, 0);
    EXPECT_EQ(gPurchaseNoExit, 0);
    EXPECT_EQ(gMoney, 1000) << "nothing bought, nothing spent";
}

TEST_F(RebuildScreen, ThePreferencesFileKeepsThePlayersAirStrikes) {
    // The test's game folder gets a preferences file of its own, so the installation's stays.
    std::string error;
    ASSERT_TRUE(gamefolderfix::ownGamePart(gameFolder, "game data/Game Preferences.ini", &error)) << error;
    // A search from the end limited to position 0 matches only at the start, so this checks that
    // the path begins with the test's folder. It has to hold before the write below, which would
    // otherwise overwrite another preferences file.
    ASSERT_EQ(preferencesFilePath().rfind(gameFolder.string(), 0), 0u);
    gPref[PREF_AIR0] = 7;
    gPref[PREF_AIR1] = 3;
    ASSERT_TRUE(writePreferencesFile());
    // Memory and file now differ: the file holds 7 and 3, while memory has -1 for the first value.
    // Going through button 206 and back must not carry the -1 into the file.
    gPref[PREF_AIR0] = -1; // as a campaign step left it
    ASSERT_TRUE(play([] { runRebuildMenu(); }, {
                                                   [&] { press(206); },
                                                   [&] { press(9999); },
                                                   [&] { press(102); },
                                               }));
    EXPECT_EQ(gPref[PREF_AIR0], -1) << "the campaign plays with computed air strikes";
    EXPECT_EQ(gPref[PREF_AIR1], -1);
    // Reading replaces the campaign's -1 values in memory, so what is compared next comes from the
    // file.
    readPreferencesFile();
    EXPECT_EQ(gPref[PREF_AIR0], 7);
    EXPECT_EQ(gPref[PREF_AIR1], 3);
}

// Button 200 asks the helicopter to land. The same unit is tried twice, first off the map and then
// on a wooded hex, and the return value tells whether the sheet changed the unit.
TEST_F(RebuildScreen, AHelicopterOffTheMapMayLandButNotInTrees) {
    UnitRec& heli = gUnit[units.tank];
    heli.unitClass = 53;
    heli.airUnit = 1;
    heli.altitude = 1;
    // Coordinates of -1 mean off the map; using them to look up a hex would index outside the map.
    gLoc[units.tank].x = gLoc[units.tank].y = -1;
    uint8_t changed = 0;
    ASSERT_TRUE(play([&] { changed = showRebuildUnitData(units.tank); }, {
                                                                             [&] { press(200); },
                                                                             [&] { press(9999); },
                                                                         }));
    EXPECT_EQ(heli.altitude, 0) << "off the map no hex is read, and it lands";
    EXPECT_EQ(changed, 1);
    // The first visit landed the helicopter, so it is put back in the air before the second
    // attempt.
    heli.altitude = 1;
    gLoc[units.tank].x = 7;
    gLoc[units.tank].y = 5;
    // The flag is added to the hex's other terrain flags, so trees alone are enough to refuse the
    // landing.
    gBlock[hexIndex(7, 5)].terrainFlags |= kTerTrees;
    ASSERT_TRUE(play([&] { changed = showRebuildUnitData(units.tank); }, {
                                                                             [&] { press(200); },
                                                                             [&] { press(9999); },
                                                                         }));
    EXPECT_EQ(heli.altitude, 1);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(logged("<<<YOU CANNOT LAND HERE>>>"));
}

TEST_F(RebuildScreen, AircraftShowOnlyTheirStatsPanel) {
    gUnit[units.tank].unitClass = 44;
    gActiveSide = 0;
    // 9 is neither answer the sheet gives in these tests, so a 0 afterwards must have come from
    // the call.
    uint8_t changed = 9;
    // The panel is closed with a key rather than a button, so the input is queued on the driver
    // directly instead of going through play().
    driver->queue({"idle 5", "key SPACE"});
    driver->run([&] { changed = showRebuildUnitData(units.tank); });
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(logged("Durability ")) << "the stats panel";
    EXPECT_FALSE(logged("Unit Class: ")) << "not the unit sheet";
}

class SpecialBattleNotice : public RebuildScreen {
  protected:
    // Plays one roll at difficulty 1 with the given draws and answers the notice with button `id`,
    // or with Escape when `id` is 9999. Missions 3 and 0 are set before each roll, so a test can
    // tell a changed mission from an untouched one.
    uint8_t roll(std::vector<int32_t> draws, int id) {
        statefix::ListThenZero r(std::move(draws));
        setRandomSource(&r);
        gScenario.campDifficulty = 1;
        gScenario.mission[0] = 3;
        gScenario.mission[1] = 0;
        uint8_t result = 9;
        // An ASSERT cannot be used in a function that returns a value. EXPECT also lets a failed
        // run go on to the reset of the random source.
        EXPECT_TRUE(play([&] { result = rollSpecialBattle(); }, {[&] {
                             if (id == 9999)
                                 driver->queue("key ESC");
                             else
                                 press(id);
                         }}));
        // The source is a local object, so the global pointer to it must be dropped before this
        // function returns.
        setRandomSource(nullptr);
        return result;
    }
};

TEST_F(SpecialBattleNotice, RefusingAnAttackLeavesTheMissions) {
    // 0 is below 2 + 10 at Hard; 50 is not below 40: kind 2.
    EXPECT_EQ(roll({0, 50}, 2), 0);
    EXPECT_EQ(gSpecialBattle, 0);
    EXPECT_EQ(gScenario.reserved472, 0);
    EXPECT_EQ(gScenario.mission[0], 3);
    EXPECT_EQ(gScenario.mission[1], 0);
    EXPECT_TRUE(logged("SPECIAL BATTLE"));
}

TEST_F(SpecialBattleNotice, AttackingOrEscapeTakesTheBattle) {
    // Escape counts as accepting, the same as button 1; only button 2 refuses.
    for (int id : {1, 9999}) {
        // The first pass leaves kind 2 set, so it is cleared to make the second pass prove its own
        // result.
        gSpecialBattle = 0;
        EXPECT_EQ(roll({0, 50}, id), 1) << id;
        EXPECT_EQ(gSpecialBattle, 2) << id;
        EXPECT_EQ(gScenario.reserved472, 2) << id;
        EXPECT_EQ(gScenario.mission[0], 1) << "the player advances";
        EXPECT_EQ(gScenario.mission[1], 2) << "against a delay";
    }
}

TEST_F(SpecialBattleNotice, KindOneHoldsAgainstAnAdvance) {
    // The second draw picks the kind: 39 is below 40 and gives kind 1, where 50 gave kind 2. The
    // player then delays (2) against an advance (1), the reverse of kind 2.
    EXPECT_EQ(roll({0, 39}, 1), 1);
    EXPECT_EQ(gSpecialBattle, 1);
    EXPECT_EQ(gScenario.mission[0], 2);
    EXPECT_EQ(gScenario.mission[1], 1);
    EXPECT_TRUE(logged("ENEMY OFFENSIVE"));
}

TEST_F(SpecialBattleNotice, TheLostCommandNoticeHasOneContinue) {
    bool single = false;
    int16_t id = 0;
    ASSERT_TRUE(play([&] { id = showSpecialBattle(99); }, {[&] {
                         shot("special-battle-99.png");
                         // Kind 99 offers no choice, so button 2 must be hidden and the answer can
                         // only be 1.
                         single = shellfix::buttonShown(1) && !shellfix::buttonShown(2);
                         press(1);
                     }}));
    EXPECT_TRUE(single);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(logged("COMMAND LOST"));
}

TEST_F(SpecialBattleNotice, TheAttackChoiceIsShown) {
    int16_t id = 0;
    // The notice itself just returns the button pressed. Turning a 2 into a refusal is left to
    // rollSpecialBattle().
    ASSERT_TRUE(play([&] { id = showSpecialBattle(2); }, {[&] {
                         shot("special-battle-2.png");
                         press(2);
                     }}));
    EXPECT_EQ(id, 2);
}

TEST_F(RebuildScreen, LeavingTheSupportPurchaseBuysTheComputerNothing) {
    // The lambda below captures nothing, so the counter has to be static; it is set to 0
    // separately because a static is initialised only once, even if the test is repeated.
    static int bought;
    bought = 0;
    gBuyComputerForce = [](int16_t, int16_t) { ++bought; };
    uint8_t result = 9;
    ASSERT_TRUE(play([&] { result = campaignBattlePoints(0); }, {[&] { press(9999); }}));
    // The hook is a global, so it is removed here to keep later tests from calling this counter.
    gBuyComputerForce = nullptr;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(bought, 0);
    // Leaving early still clears side 1, and since no force is bought for it afterwards, no unit
    // of that side may remain in use.
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        EXPECT_FALSE(gUnit[u].inUse && gUnit[u].side == 1) << "side 1 was cleared first: " << u;
}

} // namespace
