// The built installation folder as a player gets it: the game starts on the default data and ends.
#include <gtest/gtest.h>

#include "tests/support/paths.h"
#include "tests/support/private_game.h"

#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs a program of the installation folder in a copy of that folder of the test's own (its saves
// and e-mail report stay out of the installation, which the suites alongside read); its exit code,
// or -1 when it could not be started or did not end normally.
int runInGameFolder(const std::string& program, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path installed = testGameDir();
    const fs::path exe = installed / program;
    if (!fs::exists(exe)) return -1;
    const fs::path game = fs::current_path() / "private-game";
    if (!gamefolderfix::makePrivateGameFolder(installed, game)) return -1;
    setenv("TQZ_INPUT", script.c_str(), 1);
    std::string old = fs::current_path().string();
    fs::current_path(game);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    int rc = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    fs::current_path(old);
    unsetenv("TQZ_INPUT");
    int status = 0;
    const bool ended = rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    std::error_code ec;
    fs::remove_all(game, ec);
    return ended ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(InstalledGame, StartsOnTheDefaultDataAndEndsWithZero) {
    // Builds of a few folders only have no game to run.
    if (!std::filesystem::exists(std::filesystem::path(testGameDir()) / "game data" / "fonts"))
        GTEST_SKIP() << "no installation folder with game data in this build";
    std::string script = (std::filesystem::current_path() / "quit.txt").string();
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("idle 3\nquit\n", f);
    std::fclose(f);
    EXPECT_EQ(runInGameFolder("winTQZEV", script), 0);
}

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// Runs the game on a script of input lines and answers its text log.
std::string playScript(const std::string& name, const std::string& lines, int* exitCode) {
    namespace fs = std::filesystem;
    const fs::path script = fs::current_path() / (name + ".txt");
    const fs::path log = fs::current_path() / (name + ".log");
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs(lines.c_str(), f);
        std::fclose(f);
    }
    fs::remove(log);
    setenv("TQZ_TEXTLOG", log.c_str(), 1);
    setenv("TQZ_FAST", "1", 1);
    *exitCode = runInGameFolder("winTQZEV", script.string());
    unsetenv("TQZ_TEXTLOG");
    unsetenv("TQZ_FAST");
    return readFile(log);
}

} // namespace

TEST(InstalledGame, MainMenuOpensTheEncyclopaediaAndExits) {
    if (!std::filesystem::exists(std::filesystem::path(testGameDir()) / "game data" / "fonts"))
        GTEST_SKIP() << "no installation folder with game data in this build";
    // Screen positions of a 640-pixel window: the menu's ENCYCLOPAEDIA and EXIT, the
    // encyclopaedia's EXIT.
    const std::string script = "idle 5\n"
                               "move 384 395\nidle 3\nclick 384 395\nidle 10\n"
                               "move 569 451\nidle 3\nclick 569 451\nidle 10\n"
                               "move 514 425\nidle 3\nclick 514 425\nidle 20\n";
    int rc = -1;
    const std::string log = playScript("menu_encyclopaedia", script, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(log.find("WinTQZEV "), std::string::npos);
    EXPECT_NE(log.find("SORT"), std::string::npos) << "the encyclopaedia was shown";
    EXPECT_NE(log.find("Closing Down ...."), std::string::npos) << "the menu's EXIT ends on the exit screen";
}

TEST(InstalledGame, PlaysAGeneratedBattleToItsReportByScript) {
    if (!std::filesystem::exists(std::filesystem::path(testGameDir()) / "game data" / "fonts"))
        GTEST_SKIP() << "no installation folder with game data in this build";
    // Screen positions of a 640-pixel window. The menu's BATTLE; on the set-up screen player 1's
    // control, purchase and deployment switched to the computer, then CONTINUE. The battle plays
    // itself; the script then keeps offering the report's Continue, the result page's Go On and the
    // menu's EXIT (each harmless where it lands before its screen is up) until the game ends.
    std::string script = "idle 5\n"
                         "move 120 395\nidle 3\nclick 120 395\nidle 10\n"
                         "move 75 298\nidle 3\nclick 75 298\nidle 5\n"
                         "move 75 358\nidle 3\nclick 75 358\nidle 5\n"
                         "move 75 418\nidle 3\nclick 75 418\nidle 5\n"
                         "move 450 457\nidle 3\nclick 450 457\n";
    for (int i = 0; i < 400; ++i)
        script += "idle 5000\n"
                  "move 107 411\nidle 3\nclick 107 411\nidle 50\n"
                  "move 170 431\nidle 3\nclick 170 431\nidle 50\n"
                  "move 514 425\nidle 3\nclick 514 425\n";
    setenv("TQZ_SEED", "7", 1);
    int rc = -1;
    const std::string log = playScript("battle", script, &rc);
    unsetenv("TQZ_SEED");
    EXPECT_EQ(rc, 0);
    EXPECT_NE(log.find("BATTLE REPORT"), std::string::npos) << "the battle was played to its report";
    EXPECT_NE(log.find("Closing Down ...."), std::string::npos) << "and the game left from its menu";
}
