// The suites' main: every test runs headless, on the virtual clock, with the Qt offscreen platform,
// unless the caller's environment says otherwise. Each test process works in a folder of its own
// (also its temporary folder), because ctest runs the cases of one suite as parallel processes and
// fixtures write files. Also where the fixtures and the built installation folder are.
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

std::string testSourceDir() {
    const char* s = std::getenv("TQZ_SOURCE_DIR");
    return s ? s : TQZ_SOURCE_DIR_DEFAULT;
}

std::string testGameDir() {
    const char* s = std::getenv("TQZ_GAME_DIR");
    return s ? s : TQZ_GAME_DIR_DEFAULT;
}

int main(int argc, char** argv) {
    setenv("TQZ_HEADLESS", "1", 0);
    setenv("TQZ_FAST", "1", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("TQZ_GAME_DIR", TQZ_GAME_DIR_DEFAULT, 0);
    setenv("TQZ_SOURCE_DIR", TQZ_SOURCE_DIR_DEFAULT, 0);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path run = fs::current_path(ec) / "run" / std::to_string(::getpid());
    fs::remove_all(run, ec);
    fs::create_directories(run, ec);
    if (!ec) {
        setenv("TEST_TMPDIR", run.c_str(), 1);
        setenv("TMPDIR", run.c_str(), 1);
        fs::current_path(run, ec);
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (result == 0) {
        fs::current_path(run.parent_path(), ec);
        fs::remove_all(run, ec);
    }
    return result;
}
