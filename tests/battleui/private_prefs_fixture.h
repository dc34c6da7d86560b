#pragma once
// The default battle in its game folder of its own, with a private copy of the preferences file in
// place of the link to the installation's: the screens that write the preferences file then leave
// the shared game folder (read by suites running alongside) alone.
#include <filesystem>
#include <string>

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
        std::string error;
        ASSERT_TRUE(gamefolderfix::ownGamePart(gameFolder, "game data/Game Preferences.ini", &error))
            << error;
        // The shell reads the preferences again from the copy.
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(gameFolder.string(), 640), 0);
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
};

} // namespace deployfix
