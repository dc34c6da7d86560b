#pragma once
// The start of every headless runner program: a private copy of the installed game folder
// (TQZ_RUNNER_GAME, else the build's own; see private_game.h), one seed for everything that would seed from
// the clock, no display, the virtual clock, then the game's libraries as the program joins them. The runner's
// own main menu then takes the place of the game's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/battle_driver.h"
#include "frontend/battle_setup.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/scoring.h"
#include "frontend/unit_list.h"
#include "game/install.h"
#include "mapgen/location_table.h"
#include "platform/syslayer/sys_test.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/private_game.h"

namespace runnerfix {

inline std::filesystem::path& privateFolder() {
    static std::filesystem::path p;
    return p;
}

inline void removePrivateFolder() {
    std::error_code ec;
    if (!privateFolder().empty()) std::filesystem::remove_all(privateFolder(), ec);
}

// False (with a message naming the runner) when the game folder is missing.
inline bool enterGame(const char* runner, const char* defaultFolder, long seed, bool closeAtScriptEnd) {
    const char* game = std::getenv("TQZ_RUNNER_GAME");
    const std::string installed = game && *game ? game : defaultFolder;
    if (!std::filesystem::is_directory(installed)) {
        std::fprintf(stderr, "%s: no game folder at %s\n", runner, installed.c_str());
        return false;
    }
    // Runners play side by side (and beside the test suites): each saves into a folder of its own.
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(ec) / (std::string(runner) + "-" + std::to_string(::getpid()));
    std::string error;
    if (ec || !gamefolderfix::makePrivateGameFolder(installed, folder, &error)) {
        std::fprintf(stderr, "%s: cannot make a game folder of its own: %s\n", runner,
                     ec ? ec.message().c_str() : error.c_str());
        return false;
    }
    privateFolder() = folder;
    std::atexit(removePrivateFolder);
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: no game folder at %s\n", runner, folder.c_str());
        return false;
    }
    const std::string seedText = std::to_string(seed);
    setenv("TQZ_SEED", seedText.c_str(), 1);
    setenv("TQZ_HEADLESS", "1", 1);
    setenv("TQZ_FAST", "1", 1);
    if (!closeAtScriptEnd) sysSetCloseAtScriptEnd(false);
    installGameLibraries();
    return true;
}

// What the set-up screen would leave for a battle of two computer players on a generated map.
inline void setUpComputerBattle(int width, int height, int nation0, int nation1, int month, int year,
                                const MissionChoice& mission) {
    ScenarioRec& s = gScenario;
    gMaxX = static_cast<int16_t>(width);
    gMaxY = static_cast<int16_t>(height);
    s.visibility = drawSetupVisibility();
    s.nation[0] = static_cast<uint8_t>(nation0);
    s.nation[1] = static_cast<uint8_t>(nation1);
    s.month = static_cast<uint8_t>(month);
    s.year = static_cast<uint8_t>(year);
    s.mission[0] = mission.mission0;
    s.mission[1] = mission.mission1;
    clampBattleDateToNations(0);
    gPlayerIsComputer[0] = gPlayerIsComputer[1] = 1;
    gSideControl = 3;
    gCompBuy[0] = gCompBuy[1] = 1;
    gCompDeploy[0] = gCompDeploy[1] = 1;
    gPurchaseMode = 1;
    gCustomMap = 0;
    gWaterSetting = 0;
    gWideRiverRandom = 0;
    gSetupUrban = -1;
    gUrbanDensity = 0;
    gLightLevel = 5;
    gEmail.sideControl = gSideControl;
    gEmail.playerIsComputer[0] = gEmail.playerIsComputer[1] = 1;
    gEmail.controlChosen = 1;
    gHomeNation[0] = s.nation[0];
    gHomeNation[1] = s.nation[1];
    gCapturedMode = 0;
}

// The player's part on the purchase screens: two formations bought on each (BUY once on the
// formation screen, then back), then EXIT. step() is true while those screens are up.
struct PurchaseSteps {
    int boughtOnScreen = 0;
    bool onFormationScreen = false;
    bool step() {
        if (gFormationBuyOpen) {
            shellfix::queueButtonPress(onFormationScreen ? 4 : 2);
            if (onFormationScreen) ++boughtOnScreen;
            onFormationScreen = !onFormationScreen;
            return true;
        }
        onFormationScreen = false;
        if (!gPurchaseScreenActive) return false;
        if (boughtOnScreen < 2 && shellfix::queueButtonPress(2 + boughtOnScreen)) return true;
        if (shellfix::queueButtonPress(999)) boughtOnScreen = 0;
        return true;
    }
};

// An autopilot plays one input at a time, once the screen has served a few passes with nothing
// left to play: true when that moment has come.
inline bool screenAwaitsInput() {
    static int quiet = 0;
    if (sysPendingInputLines() > 0) {
        quiet = 0;
        return false;
    }
    if (++quiet < 4) return false;
    quiet = 0;
    return true;
}

// The campaign set-up takes its defaults with five battles (five presses of "fewer battles", then
// CONTINUE); every other screen goes on by the first of its usual buttons. False when none is up.
inline bool campaignScreenStep(int& setupPresses) {
    if (shellfix::buttonShown(2000)) {
        shellfix::queueButtonPress(setupPresses++ < 5 ? 301 : 199);
        return true;
    }
    for (int id : {102, 9999, 3, 1})
        if (shellfix::queueButtonPress(id)) return true;
    return false;
}

// Runs the game with the runner's own menu in place of the main menu.
// The scoring of a battle of two computer players: the battle report closes with its Continue (ESC),
// the result text after it with its Go On.
inline void scoreAndLeaveReport() {
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    const std::string goOn = "click " + std::to_string(ox + 160) + " " + std::to_string(oy + 427);
    for (int i = 0; i < 4; ++i) {
        sysQueueInputLine("idle 2");
        sysQueueInputLine("key ESC");
        sysQueueInputLine("idle 2");
        sysQueueInputLine(goOn);
    }
    scoreBattle();
}

inline void playGame(void (*menu)()) {
    gShellHooks.runMainMenu = menu;
    gameMain();
}

} // namespace runnerfix
