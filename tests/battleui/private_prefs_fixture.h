#pragma once
// The default battle in a game folder of its own: every part of the built "game data" is linked
// in, except the preferences file, which is a private copy. The screens that write the
// preferences file then leave the shared game folder (read by suites running alongside) alone.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "state/oob_tables.h"
#include "state/prefs.h"
#include "tests/battleui/orders_fixture.h"
#include "tests/support/shell/shell_fixtures.h"

namespace deployfix {

class PrivatePrefsBattle : public ordersfix::OrdersPhaseTest {
  protected:
    void SetUp() override {
        OrdersPhaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        namespace fs = std::filesystem;
        const fs::path shared = fs::path(testGameDir()) / "game data";
        folder =
            fs::temp_directory_path() / ("tqz-prefs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "game data");
        for (const fs::directory_entry& e : fs::directory_iterator(shared)) {
            const fs::path to = folder / "game data" / e.path().filename();
            if (e.path().filename() == "Game Preferences.ini")
                fs::copy_file(e.path(), to);
            else
                fs::create_symlink(e.path(), to);
        }
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(folder.string(), 640), 0);
        setGameFolder(folder.string()); // the game state's own copy of the folder
        restart();
        resetMapLibrary();
        initMapLibrary();
        initMiniMap();
        installBattleServices();
        resetBattleScreenState();
        resetBattleUiHooks();
        installBattleScreens();
        units = {};
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        showWholeMap();
    }
    void TearDown() override {
        OrdersPhaseTest::TearDown();
        setGameFolder(gameFolder.string());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
};

} // namespace deployfix
