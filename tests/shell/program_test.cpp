/*
 * Runs the built game as a separate process in a fixture folder and checks its exit code, so the
 * whole way from launch to end is tested.
 */
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

// The dummy drivers need no screen or sound device, and output goes to run.log in the folder. The
// result is -1 if the command shell does not exit normally.
int runGameIn(const std::string& folder) {
    std::string cmd = "cd '" + folder +
                      "' && TQZ_HEADLESS=1 TQZ_FAST=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(TQZ_GAME_EXE) + "' > run.log 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, StartsLoadsAndEndsWithZero) {
    std::string folder = shellfix::makeGameFolder("program");
    shellfix::writeText(folder + "/game data/ZIDEDAVI.INI", "[screen]\nScreenWidth=800\nShowIntro=1\n");
    EXPECT_EQ(runGameIn(folder), 0);
}

TEST(Program, MissingPaletteExitsWithFive) {
    EXPECT_EQ(runGameIn(shellfix::makeGameFolder("nopalette", {.palette = false})), 5);
}

TEST(Program, MissingFontExitsWithThree) {
    EXPECT_EQ(runGameIn(shellfix::makeGameFolder("nofont", {.fonts = false})), 3);
}

} // namespace
