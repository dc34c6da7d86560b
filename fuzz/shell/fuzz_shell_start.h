#pragma once
// Starts the shell once, headless, on a generated game folder inside the fuzz scratch folder, for the
// targets that draw through the screens' own text and page code.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz/shell/fuzz_folder.h"
#include "platform/syslayer/sys_test.h"
#include "shell/layout.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

namespace fuzzdir {

inline std::string startShellOnce() {
    static const std::string game = [] {
        setenv("TQZ_HEADLESS", "1", 1);
        setenv("TQZ_FAST", "1", 1);
        static SysScreenDriver* driver = new SysScreenDriver();
        if (!driver->started()) std::abort();
        // The fixture makes its folder in the working folder; the fuzzer's own paths (corpus,
        // artifacts) may be relative to it, so it is changed only for that one call.
        std::error_code ec;
        const std::filesystem::path back = std::filesystem::current_path(ec);
        if (ec || chdir(folder().c_str()) != 0) std::abort();
        const std::string f = shellfix::makeGameFolder("fuzz");
        if (chdir(back.c_str()) != 0) std::abort();
        std::filesystem::create_directories(f + "/game data/text");
        if (shellfix::startShell(f) != 0) std::abort();
        sysSetTextLogCapture(false); // the driver keeps every string drawn; millions of runs draw a lot
        return f;
    }();
    return game;
}

} // namespace fuzzdir
