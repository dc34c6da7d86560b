#pragma once
// The built installation with the whole game joined, as the game starts it: the prepared files are
// read by the game's own screens and played by its driver.
#include <filesystem>

#include "ai/install.h"
#include "battleui/install.h"
#include "frontend/install.h"
#include "shell/entry.h"
#include "tests/support/paths.h"
#include "tests/support/rules/battle_fixtures.h"

class PreparedGame : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        installBattleScreens();
        installComputerPlayer();
        installFrontEndScreens();
        driver->setWindowProc(mainWindowProc);
        game = gameFolder;
    }
    std::filesystem::path game;
};
