// The suites' main: every test runs headless, on the virtual clock, with the Qt offscreen platform,
// unless the caller's environment says otherwise. Also where the fixtures and the built
// installation folder are.
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
