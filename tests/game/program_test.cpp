/*
 * Runs the built game executable as a child process and judges it by its exit code and by what it
 * prints. Each test has makeGameFolder lay out a folder, may leave out or overwrite files in it,
 * and then calls runGameIn, which writes the input script and blocks until the process ends. The
 * output lands in run.log in that same folder, so logOf has something to read only after the run.
 */
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

// Every run gets an input script: the game waits at its main menu, and the script's end closes
// the window.
int runGameIn(const std::string& folder, const std::string& script = "idle 3\n") {
    shellfix::writeText(folder + "/input.txt", script);
    std::string cmd = "cd '" + folder +
                      "' && TQZ_HEADLESS=1 TQZ_FAST=1 TQZ_INPUT=input.txt TQZ_TEXTLOG=text.log "
                      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(TQZ_GAME_EXE) + "' > run.log 2>&1";
    int status = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code, so it has to be unpacked. A shell that
    // did not exit normally gives -1, while a game killed by a signal can show up as the shell's
    // 128 plus the signal number; neither equals the 0, 3 or 5 expected here.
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

std::string logOf(const std::string& folder) {
    std::ifstream in(folder + "/run.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Program, DamagedFontExitsWithThreeAndNamesTheFile) {
    const std::string folder = shellfix::makeGameFolder("cutfont");
    // The folder starts complete and this one font is overwritten. Exit code 3 is the same as for
    // a missing font, so the log text is what tells the two cases apart.
    shellfix::writeFile(folder + "/game data/fonts/spfont6.dat",
                        shellfix::damagedVersions(shellfix::makeFont())[0].bytes);
    EXPECT_EQ(runGameIn(folder), 3);
    EXPECT_NE(logOf(folder).find("Font spfont6.dat damaged: "), std::string::npos) << logOf(folder);
}

TEST(Program, DamagedCursorIconAndCycleFileAreLoggedAndTheGameRuns) {
    const std::string folder = shellfix::makeGameFolder("damagedpics");
    const std::string pics = folder + "/game data/pictures/interface/";
    const auto cursor = shellfix::damagedVersions(shellfix::makeCursorFile());
    const auto icon = shellfix::damagedVersions(shellfix::makeCursorFile(true));
    shellfix::writeFile(pics + "Gunsight.cur", cursor[0].bytes);
    shellfix::writeFile(pics + "arrow.cur", cursor[2].bytes);
    shellfix::writeFile(pics + "hourglass.cur", shellfix::makeCursorFile());
    shellfix::writeFile(pics + "small.ico", icon[2].bytes);
    shellfix::writeText(folder + "/game data/cycle.dat", "240 243 4 0\n244 2");
    // The small folder has no order of battle files: the start-up says so and waits for a key.
    EXPECT_EQ(runGameIn(folder, "idle 3\nkey SPACE\nidle 3\n"), 0);
    const std::string log = logOf(folder);
    for (const char* said : {"Gunsight.cur damaged: ", "arrow.cur damaged: ", "small.ico damaged: ",
                             "game data\\cycle.dat line 2: not four numbers ignored"})
        EXPECT_NE(log.find(said), std::string::npos) << said << " in " << log;
    // The intact cursor is the control: its name must not turn up in the log at all.
    EXPECT_EQ(log.find("hourglass.cur"), std::string::npos) << log;
}

} // namespace
