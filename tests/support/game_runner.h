#pragma once
// The start of every headless runner program: the installed game folder (TQZ_RUNNER_GAME, else the
// build's own), one seed for everything that would seed from the clock, no display, the virtual
// clock, then the game's libraries as the program joins them. The runner's own main menu then
// takes the place of the game's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/install.h"
#include "platform/syslayer/sys_test.h"
#include "shell/entry.h"
#include "shell/hooks.h"

namespace runnerfix {

// False (with a message naming the runner) when the game folder is missing.
inline bool enterGame(const char* runner, const char* defaultFolder, long seed, bool closeAtScriptEnd) {
    const char* game = std::getenv("TQZ_RUNNER_GAME");
    const std::string folder = game && *game ? game : defaultFolder;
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

// Runs the game with the runner's own menu in place of the main menu.
inline void playGame(void (*menu)()) {
    gShellHooks.runMainMenu = menu;
    gameMain();
}

} // namespace runnerfix
