// The built installation folder as a player gets it: the game starts on the default data and ends.
#include <gtest/gtest.h>

#include "tests/support/paths.h"

#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs a program of the installation folder with that folder as the working folder; its exit code,
// or -1 when it could not be started or did not end normally.
int runInGameFolder(const std::string& program, const std::string& script) {
    namespace fs = std::filesystem;
    const fs::path game = testGameDir();
    const fs::path exe = game / program;
    if (!fs::exists(exe)) return -1;
    setenv("TQZ_INPUT", script.c_str(), 1);
    std::string old = fs::current_path().string();
    fs::current_path(game);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    int rc = posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ);
    fs::current_path(old);
    unsetenv("TQZ_INPUT");
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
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
