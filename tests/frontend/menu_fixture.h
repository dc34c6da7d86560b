#pragma once
// The front end's screens on the built game data, in a folder of the test's own (its slots), with
// the steps machinery running from the frame hook.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "frontend/campaign_hooks.h"
#include "frontend/purchase.h"
#include "platform/win/clock_test.h"
#include "shell/entry.h"
#include "tests/support/paths.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/shell_fixtures.h"

class MenuScreenTest : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        winForceVirtualClockForTest(1);
        resetBattleScreenState();
        resetBattleUiHooks();
        resetCampaignHooks();
        // A folder of the test's own for the slots it writes, sharing the built game data.
        folder = std::filesystem::current_path() /
                 (std::string("menu-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "scenarios");
        std::filesystem::create_directories(folder / "saved games");
        std::filesystem::create_directory_symlink(std::filesystem::path(testGameDir()) / "game data",
                                                  folder / "game data");
        driver->setWindowProc(mainWindowProc);
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(folder.string(), 640), 0);
        resetMapLibrary();
        initMapLibrary();
        installBattleServices();
        installBattleScreens();
        installFrontEndPurchase();
        shellfix::startSteps();
    }
    void TearDown() override {
        shellfix::startSteps(false);
        winForceVirtualClockForTest(-1);
        resetBattleUiHooks();
        resetCampaignHooks();
        DefaultDataBattle::TearDown();
    }
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::filesystem::path folder;
};
