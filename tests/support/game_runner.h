#pragma once
// The start of every headless runner program: a private copy of the installed game folder
// (TQZ_RUNNER_GAME, else the build's own; see private_game.h), one seed for everything that would seed from the clock, no display, the virtual
// clock, then the game's libraries as the program joins them. The runner's own main menu then
// takes the place of the game's.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/install.h"
#include "platform/syslayer/sys_test.h"
#include "shell/entry.h"
#include "shell/hooks.h"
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
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                         (std::string(runner) + "-" + std::to_string(::getpid()));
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

// Runs the game with the runner's own menu in place of the main menu.
inline void playGame(void (*menu)()) {
    gShellHooks.runMainMenu = menu;
    gameMain();
}

} // namespace runnerfix
