/*
 * Checks what readGameIni makes of ZIDEDAVI.INI by comparing the globals it fills with expected
 * values. Each case writes an INI into its own folder, makes that the game folder, reads it and
 * looks at gSettings and its neighbours. Those globals outlive a test, so a read has to overwrite
 * whatever the one before left.
 */
#include "shell/datafile.h"
#include "shell/hooks.h"
#include "shell/settings.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// An empty ini writes no file at all, which is how the missing-file case is made. The old folder
// is removed first so that an INI from an earlier run cannot be read.
std::string folderWithIni(const std::string& name, const std::string& ini) {
    std::string dir = (std::filesystem::current_path() / ("settings_" + name)).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/game data");
    if (!ini.empty()) shellfix::writeText(dir + "/game data/ZIDEDAVI.INI", ini);
    setGameFolder(dir.c_str());
    return dir;
}

uint8_t gDefaults[4];
void captureDefaults(uint8_t a, uint8_t b, uint8_t m, uint8_t y) {
    gDefaults[0] = a;
    gDefaults[1] = b;
    gDefaults[2] = m;
    gDefaults[3] = y;
}

TEST(Settings, MissingFileGivesTheDefaults) {
    folderWithIni("missing", "");
    resetShellHooks();
    gShellHooks.applyBattleDefaults = captureDefaults;
    gSettings = GameSettings{};
    // A deliberately wrong width: the later 640 can then only come from readGameIni.
    gSettings.screenWidth = 1;
    readGameIni();
    EXPECT_EQ(gSettings.unitMoveDelay, 50);
    EXPECT_EQ(gSettings.battleSoundsLevel, -600);
    EXPECT_EQ(gSettings.screenWidth, 640);
    EXPECT_EQ(gSettings.launchInFullScreen, 0);
    EXPECT_EQ(gSettings.showIntro, 0);
    EXPECT_EQ(gScrollMargin, 12);
    EXPECT_EQ(gScrollDelay, 500);
    EXPECT_EQ(gSettings.interfaceClick, 1);
    EXPECT_EQ(gDefaults[0], 7);
    EXPECT_EQ(gDefaults[1], 11);
    // The last two values, 5 and 70, equal the default month and year expected below.
    EXPECT_EQ(gDefaults[2], 5);
    EXPECT_EQ(gDefaults[3], 70);
    resetShellHooks();
}

TEST(Settings, ClampsAndFlags) {
    // Limits shown: delay 3 becomes 5, month 0 becomes 1 and 13 becomes 12, year 45 becomes 49 and
    // 130 becomes 120. A full-screen value of 2 counts as off, and section and key names match in
    // either case. Nothing is reset between cases, so absent keys must return to their defaults.
    struct Case {
        const char* ini;
        int moveDelay, month, year, fullScreen;
    } cases[] = {
        {"[graphics]\nUnitMoveDelay=3\n", 5, 5, 70, 0},
        {"[graphics]\nUnitMoveDelay=0\n", 5, 5, 70, 0},
        {"[game]\nTQTScenarioYear=45\nTQTScenarioMonth=0\n", 50, 1, 49, 0},
        {"[game]\nTQTScenarioYear=130\nTQTScenarioMonth=13\n", 50, 12, 120, 0},
        {"[screen]\nLaunchInFullScreen=2\n", 50, 5, 70, 0},
        {"[SCREEN]\nlaunchinfullscreen=1\n", 50, 5, 70, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        folderWithIni("clamp" + std::to_string(i++), c.ini);
        readGameIni();
        EXPECT_EQ(gSettings.unitMoveDelay, c.moveDelay) << c.ini;
        EXPECT_EQ(gSettings.scenarioMonth, c.month) << c.ini;
        EXPECT_EQ(gSettings.scenarioYear, c.year) << c.ini;
        EXPECT_EQ(gSettings.launchInFullScreen, c.fullScreen) << c.ini;
    }
}

TEST(Settings, CheatAndDebugSwitchesOnlyOnOne) {
    folderWithIni("debug", "[debug]\nFLAGCheatOn=1\nFLAGBuildAllTer=2\nFLAGDebugFileOn=abc\n");
    readGameIni();
    EXPECT_EQ(gCheatMode, 1);
    EXPECT_EQ(gSettings.buildAllTer, 0);
    EXPECT_EQ(gSettings.debugFileOn, 0);
    // Not part of gSettings, so it is put back by hand for later tests.
    gCheatMode = 0;
}

} // namespace
