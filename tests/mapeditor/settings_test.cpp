// The editor's reading of the game settings file: its defaults and limits, and the arrow keys of
// its window procedure.
#include <gtest/gtest.h>

#include <string>

#include "mapeditor/editor_shell.h"
#include "platform/syslayer/syslayer.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/settings.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using EditorSettings = statefix::StateTest;

// Each call builds the folder and writes the ini text before readEditorSettings runs, because
// setGameFolder decides where the settings are read from. gSettings is put back to its defaults
// first, so a value from the previous case cannot pass for the result of this one.
void readWith(const std::string& ini) {
    const std::string folder = shellfix::makeGameFolder("editor-settings");
    shellfix::writeText(folder + "/game data/ZIDEDAVI.INI", ini);
    setGameFolder(folder.c_str());
    gSettings = GameSettings{};
    readEditorSettings();
}

TEST_F(EditorSettings, DefaultsAndLimits) {
    // The pointer to member lets one table check different int32_t fields. A width of 800 comes
    // back as 1024, while 1280 is kept.
    struct Case {
        const char* ini;
        int32_t GameSettings::*field;
        int32_t expected;
    } ints[] = {
        {"", &GameSettings::screenWidth, 1024},
        {"[screen]\nScreenWidth=800\n", &GameSettings::screenWidth, 1024},
        {"[screen]\nScreenWidth=1280\n", &GameSettings::screenWidth, 1280},
        {"", &GameSettings::scrollSensitivity, 10},
        {"", &GameSettings::battleSoundsLevel, -500},
        // The launcher's key name is not the editor's: its scroll delay stays at 100.
        {"[game]\nScrollSpeed=700\n", &GameSettings::scrollSpeed, 100},
        {"[game]\ngScrollSpeed=70\n", &GameSettings::scrollSpeed, 70},
    };
    for (const auto& c : ints) {
        readWith(c.ini);
        EXPECT_EQ(gSettings.*c.field, c.expected) << c.ini;
    }
    // These values are checked after limiting. 65540 is 65536 + 4, so 16 bits keep 4, which is
    // then raised to the minimum of 5. Year 30 becomes 49 and 200 becomes 120; month 0 becomes 1
    // and 15 becomes 12.
    struct Small {
        const char* ini;
        int moveDelay, month, year;
    } small[] = {
        {"", 50, 5, 70},
        {"[graphics]\nUnitMoveDelay=3\n", 5, 5, 70},
        {"[graphics]\nUnitMoveDelay=65540\n", 5, 5, 70}, // 4 in 16 bits
        {"[game]\nTQTScenarioYear=30\nTQTScenarioMonth=0\n", 50, 1, 49},
        {"[game]\nTQTScenarioYear=200\nTQTScenarioMonth=15\n", 50, 12, 120},
    };
    for (const Small& c : small) {
        readWith(c.ini);
        EXPECT_EQ(gSettings.unitMoveDelay, c.moveDelay) << c.ini;
        EXPECT_EQ(gScenario.month, c.month) << c.ini;
        EXPECT_EQ(gScenario.year, c.year) << c.ini;
    }
    // The nation is kept in one byte, so 300 is stored as 44.
    readWith("[game]\nTQTPlayer0=3\nTQTPlayer1=300\n");
    EXPECT_EQ(gScenario.nation[0], 3);
    EXPECT_EQ(gScenario.nation[1], 300 & 0xFF);
}

TEST_F(EditorSettings, AHeldArrowKeyQueuesOneStep) {
    gScrollKeys[0] = gScrollKeys[1] = gScrollKeys[2] = gScrollKeys[3] = 0;
    for (int k = 0; k < 20; ++k)
        editorWindowProc(nullptr, SYS_WM_KEYDOWN, SYS_VK_LEFT, 0);
    EXPECT_EQ(gScrollKeys[1], 1);
    // A key press sets the counter instead of adding to it: -3 becomes 1, not -2.
    gScrollKeys[2] = -3;
    editorWindowProc(nullptr, SYS_WM_KEYDOWN, SYS_VK_UP, 0);
    EXPECT_EQ(gScrollKeys[2], 1);
    EXPECT_EQ(gScrollKeys[0], 0);
    flushKeys();
}

} // namespace
