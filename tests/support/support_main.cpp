// Helpers every suite may use: where the fixtures and the built installation folder are.
#include "tests/support/paths.h"

#include <cstdlib>

std::string testSourceDir() {
    const char* s = std::getenv("TQZ_SOURCE_DIR");
    return s ? s : ".";
}

std::string testGameDir() {
    const char* s = std::getenv("TQZ_GAME_DIR");
    return s ? s : "game";
}
