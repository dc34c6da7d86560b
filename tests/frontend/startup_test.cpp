// The start-up's rules of its own: the preferred map size, the settings file's battle defaults and
// the debug log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/install.h"
#include "battleui/mission_plan.h"
#include "frontend/battle_driver.h"
#include "frontend/startup.h"
#include "mapgen/location_table.h"
#include "mapview/mapview.h"
#include "rules/battle_services.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class StartUp : public statefix::StateTest {};

TEST_F(StartUp, PreferredMapSizeOutsideItsRangeTakesTheLargest) {
    struct Case {
        int16_t width, height;
        int32_t x, y;
    } cases[] = {
        {10, 300, 160, 200}, {20, 20, 20, 20}, {160, 200, 160, 200}, {161, 19, 160, 200}, {100, 80, 100, 80},
    };
    for (const Case& c : cases) {
        gPref[PREF_MAP_WIDTH] = c.width;
        gPref[PREF_MAP_HEIGHT] = c.height;
        takePreferredMapSize(true);
        EXPECT_EQ(gMaxX, c.x) << c.width;
        EXPECT_EQ(gMaxY, c.y) << c.height;
    }
    // The second taking sets the width alone.
    gMaxY = 55;
    gPref[PREF_MAP_WIDTH] = 5;
    takePreferredMapSize(false);
    EXPECT_EQ(gMaxX, 160);
    EXPECT_EQ(gMaxY, 55);
}

TEST_F(StartUp, SettingsNationsOutsideTheTablesAreNotTaken) {
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 44;
    applyBattleDefaults(7, 11, 5, 70);
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gScenario.nation[1], 11);
    EXPECT_EQ(gScenario.month, 5);
    EXPECT_EQ(gScenario.year, 70);
    applyBattleDefaults(100, 250, 6, 71);
    EXPECT_EQ(gScenario.nation[0], 7);
    EXPECT_EQ(gScenario.nation[1], 11);
    EXPECT_EQ(gScenario.month, 6);
}

// With the debug switch on an old "debug.txt" is emptied at start; with it off it is left alone.
TEST_F(StartUp, DebugLogEmptiedOnlyWithTheSwitch) {
    for (int on : {1, 0}) {
        initMapLibrary();
        installBattleServices();
        installFrontEndScreens();
        const std::string folder = shellfix::makeGameFolder("debuglog" + std::to_string(on));
        shellfix::writeText(folder + "/game data/ZIDEDAVI.INI",
                            "[debug]\nFLAGDebugFileOn=" + std::to_string(on) + "\n");
        shellfix::writeText(folder + "/debug.txt", "an old turn\n");
        shellfix::startGame(folder);
        EXPECT_EQ(std::filesystem::file_size(folder + "/debug.txt"), on ? 0u : 12u) << on;
        EXPECT_EQ(gScenario.nation[0], 7); // the settings file's defaults, not the start values
        EXPECT_EQ(gScenario.nation[1], 11);
        EXPECT_EQ(gScenario.season, 1);
        // Start values of the battle set-up.
        EXPECT_EQ(gLightLevel, 5);
        EXPECT_EQ(gUrbanDensity, 0);
        EXPECT_EQ(gSetupUrban, -1);
        EXPECT_EQ(gPlannedEntryTurn, 1);
        shellfix::stopShell();
    }
}

} // namespace
