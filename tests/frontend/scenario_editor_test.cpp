/*
 * Tests the scenario editor twice over: its stepping rules by direct calls with small tables, then
 * the whole screen in one scripted session. For the session, the test first queues presses and
 * checks, each with a condition that holds it back until the right screen is up, and only then
 * runs showScenarioEditor, which works through them. The steps share gScenario and the map globals
 * and build on what earlier steps left, so their order matters. What the editor saved and reset is
 * checked after it returns.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "frontend/battle_setup.h"
#include "frontend/location.h"
#include "frontend/scenario_editor.h"
#include "mapgen/location_table.h"
#include "platform/syslayer/sys_test.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "state/map_edges.h"
#include "state/state.h"
#include "state/titles.h"
#include "tests/frontend/menu_fixture.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

using shellfix::check;
using shellfix::press;

TEST(ScenarioEditorRules, YearsWrapAndSeasonsCycle) {
    // Years run from 46 to 120, and a step past either end lands on the opposite end whatever its
    // size: 115 + 10 gives 46, not 50, and 46 - 10 gives 120.
    struct YearCase {
        int16_t year, delta, want;
    } years[] = {
        {120, 1, 46}, {46, -10, 120}, {46, -1, 120}, {115, 10, 46}, {119, 1, 120}, {47, -1, 46}, {85, 10, 95},
    };
    for (const YearCase& c : years)
        EXPECT_EQ(editorYearStep(c.year, c.delta), c.want) << c.year << " " << c.delta;

    // Summer, desert, winter, then summer again: three presses come back to the first season.
    uint8_t season = 1;
    // The season numbers do not follow the cycle: from 1 it goes to 0, then 2, then back to 1.
    const uint8_t seen[3] = {0, 2, 1};
    for (uint8_t want : seen) {
        season = editorNextSeason(season);
        EXPECT_EQ(season, want);
    }

    // Visibility stops at its limits, 1 and 90, where years wrap.
    EXPECT_EQ(editorVisibilityStep(90, 1), 90);
    EXPECT_EQ(editorVisibilityStep(89, 1), 90);
    EXPECT_EQ(editorVisibilityStep(1, -1), 1);

    // The mission buttons 170..174: the two missions, and no assault from the water for an advance
    // or a meeting.
    struct MissionCase {
        int choice;
        uint8_t m0, m1, water;
    } missions[] = {{0, 3, 0, 2}, {1, 2, 1, 0}, {2, 1, 1, 0}, {3, 1, 2, 0}, {4, 0, 3, 2}};
    for (const MissionCase& c : missions) {
        // Set again for each case, since choices 1 to 3 clear it and choice 4 expects to find the
        // 2 still there.
        gWaterSetting = 2;
        chooseBattleMissions(c.choice);
        EXPECT_EQ(gScenario.mission[0], c.m0) << c.choice;
        EXPECT_EQ(gScenario.mission[1], c.m1) << c.choice;
        EXPECT_EQ(gWaterSetting, c.water) << c.choice;
        // The way back: the pair of missions must yield the choice that set it.
        EXPECT_EQ(editorMissionChoice(c.m0, c.m1), c.choice);
    }
    gWaterSetting = 0;
}

bool onEditor() {
    return shellfix::buttonShown(1400) && shellfix::buttonShown(198) && shellfix::buttonShown(1902);
}
bool shown(int id) {
    return shellfix::buttonShown(id);
}

using ScenarioEditorScreen = MenuScreenTest;

TEST_F(ScenarioEditorScreen, SidesSeasonsRandomMapAndTheBackupOnExit) {
    // Written by the first check and compared by a later one. Both hold it by reference and run
    // inside driver->run below, while this local is still alive.
    int edge0 = -1;
    shellfix::shot((shotsDir() / "scenario_editor.png").string(), onEditor);
    check(
        [&] {
            EXPECT_EQ(gMapSidesLocked, 0);
            EXPECT_TRUE(shown(1903)); // Swap while the sides are free
            EXPECT_FALSE(shown(1906));
            EXPECT_TRUE(shown(1601)); // summer
            EXPECT_GE(gMaxX, 20);
            EXPECT_LE(gMaxX, 160);
            EXPECT_GE(gMaxY, 20);
            EXPECT_LE(gMaxY, 200);
            edge0 = gScenario.mapEdge[0];
        },
        onEditor);
    press(1903, onEditor);
    check(
        [&] {
            EXPECT_EQ(gMapSidesLocked, 1);
            EXPECT_NE(gScenario.mapEdge[0], edge0);
            EXPECT_TRUE(shown(1906)); // Locked offers Tourney instead of Swap
            EXPECT_FALSE(shown(1903));
        },
        [] { return onEditor() && shown(1906); });
    press(1902, [] { return onEditor() && shown(1906); });
    check([] { EXPECT_EQ(gMapSidesLocked, 0); }, [] { return onEditor() && shown(1903); });
    // The season buttons are 1600 plus the season, and each press waits for the button the
    // previous one brought up: 1601, 1600, 1602, then season 1 again.
    press(1601, onEditor);
    press(1600, [] { return onEditor() && shown(1600); });
    press(1602, [] { return onEditor() && shown(1602); });
    check([] { EXPECT_EQ(gScenario.season, 1); }, [] { return onEditor() && shown(1601); });
    press(1302, [] { return onEditor() && shown(1601); }); // nobody bought yet
    press(1400, onEditor);
    check(
        [] {
            for (int n = 0; n < 21; ++n) {
                EXPECT_EQ(gScenario.objectiveX[n], 222) << n;
                EXPECT_EQ(gScenario.objectiveY[n], 222) << n;
                EXPECT_EQ(gScenario.objectiveOwner[n], 2) << n;
            }
            // Not named yet: the location is the place the map was made for.
            EXPECT_GT(std::strlen(gScenario.locationName), 0u);
            EXPECT_STREQ(gScenario.locationName, locationName(gScenario.location));
        },
        onEditor);
    // EDIT opens the map edit screen, whose status line names the location; ESC there comes back
    // to the set-up.
    press(1402, onEditor);
    // Returning false leaves the step waiting. The keys are queued only once the map edit screen
    // is up, so ESC closes that screen and not the editor.
    shellfix::step([this] {
        if (onEditor() || !shown(111)) return false;
        EXPECT_TRUE(driver->textLogHas(std::string("Location: ") + gScenario.locationName));
        sysQueueInputLine("idle 20");
        sysQueueInputLine("key ESC");
        sysQueueInputLine("idle 5");
        return true;
    });
    // The line editor reads the keys itself: they follow the click at once.
    shellfix::step([] {
        if (!onEditor()) return false;
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(199);
        sysQueueInputLine("idle 5");
        sysQueueInputLine("text Hill 112");
        sysQueueInputLine("key ENTER");
        return true;
    });
    // Character 24 of the hint is the first after "(= ", here the H of Hill; with an empty name it
    // would be the closing bracket.
    check(
        [] {
            EXPECT_STREQ(gScenario.locationName, "Hill 112");
            EXPECT_STREQ(buttonHint(199), "Name battle location (= Hill 112)\n");
        },
        [] { return onEditor() && gScenario.locationName[0] != 0 && buttonHint(199)[24] != ')'; });
    press(198, onEditor);

    gEditorMode = 1; // as the main menu's EDITOR sets it
    EXPECT_EQ(driver->run([] { showScenarioEditor(); }, 200000), SysScreenDriver::Outcome::Returned);
    gEditorMode = 0;
    // Without this, checks that never got their turn would pass unnoticed.
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    EXPECT_TRUE(driver->textLogHas("You cannot deploy this player until you buy him some troops!"));
    EXPECT_TRUE(std::filesystem::exists(folder / "scenarios" / "tqscn999.dat"));
    readScenarioTitle(999);
    EXPECT_STREQ(gScenarioTitle, "AUTOSAVED SCENARIO");
    EXPECT_EQ(gMapSidesLocked, 0);
    EXPECT_EQ(gScenario.scenarioBattle, 0);
    EXPECT_EQ(gMaxY, 200);
}

} // namespace
