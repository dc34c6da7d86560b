// The whole game as the program wires it, driven from the main menu by button ids: a generated
// battle against the computer played to its report, then back to the menu and out.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "frontend/battle_driver.h"
#include "frontend/main_menu.h"
#include "saveui/save_screens.h"
#include "state/prefs.h"
#include "tests/support/paths.h"
#include "game/install.h"
#include "platform/syslayer/sys_test.h"
#include "shell/buttons.h"
#include "state/state.h"
#include "tests/frontend/menu_fixture.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// The set-up seeds the battle from the clock unless TQZ_SEED fixes it, and the switch is read once,
// before any test runs: fixed here, every run plays the same battle, so its length (and the service
// budget below) does not vary from run to run.
const bool kSeedFixed = setenv("TQZ_SEED", "11", 0) == 0;

using shellfix::check;
using shellfix::press;

bool shown(int id) {
    return shellfix::buttonShown(id);
}
bool onMenu() {
    return shown(204) && shown(998) && shown(101);
}
bool onSetup() {
    return shown(199) && shown(180) && shown(182);
}

// The battle's recorder takes the frame hook; the turn-start menu and the report hand it back to
// the steps, and the player leaves the report at once.
void (*gRealScoring)() = nullptr;
uint8_t (*gRealTurnMenu)(uint8_t side) = nullptr;
int gReports = 0, gReportPhase = -1, gReportTurn = -1;
void scoringWithSteps() {
    ++gReports;
    gReportPhase = gScenario.battlePhase; // 5 once the battle is over
    gReportTurn = gScenario.currentTurn;
    shellfix::resumeSteps();
    sysQueueInputLine("idle 20");
    if (gReports == 1)
        sysQueueInputLine(
            "shot " +
            (std::filesystem::path(testGameDir()).parent_path() / "shots" / "battle_report.png").string());
    sysQueueInputLine("key ESC");
    gRealScoring(); // the scoring shows the report
}
int gTurnMenus = 0; // turn-start menus opened
uint8_t turnMenuWithSteps(uint8_t side) {
    ++gTurnMenus;
    shellfix::resumeSteps();
    return gRealTurnMenu(side);
}

std::string shownIds() {
    std::string ids;
    for (ButtonListRec* l = gActiveLists; l; l = l->next)
        for (ButtonRec* b = l->first; b; b = b->next)
            ids += std::to_string(b->id) + " ";
    return ids;
}
void trace(const char* what) {
    if (std::getenv("FLOW_DEBUG"))
        std::fprintf(stderr, "%s: phase %d turn %d ids %s\n", what, gScenario.battlePhase,
                     gScenario.currentTurn, shownIds().c_str());
}

// START TURN, SAVE GAME, QUIT ORDERS and EXIT GAME, and nothing of the map screens or lists.
bool onTurnMenu() {
    return shown(2) && shown(3) && shown(4) && shown(5) && !shown(26) && !shown(101);
}
// The save list's 25 rows (ids 2..26) and its NEXT.
bool onSaveList() {
    return shown(2) && shown(26) && shown(101);
}

// Each turn of the human side without orders: QUIT ORDERS at a turn-start menu, END TURN (26) on
// the orders screen, until the battle's report was shown `reports` times and the main menu is back.
// One press for each menu or turn: a screen may redraw before the press reaches it.
void endTurnsUntilReport(int reports) {
    auto menus = std::make_shared<int>(gTurnMenus);
    auto turn = std::make_shared<int>(-1);
    shellfix::step([reports, menus, turn] {
        if (gReports >= reports && onMenu()) return true;
        if (onTurnMenu() && gTurnMenus > *menus) {
            *menus = gTurnMenus;
            trace("quit orders");
            sysQueueInputLine("idle 20");
            shellfix::queueButtonPress(4);
        } else if (shown(910) && shown(26) && !onSaveList() && gScenario.currentTurn > *turn) {
            *turn = gScenario.currentTurn;
            trace("end turn");
            sysQueueInputLine("idle 20");
            shellfix::queueButtonPress(26);
            sysQueueInputLine("idle 5");
            sysQueueInputLine("key y"); // "Do you want to end your turn now? Y/N"
        }
        return false;
    });
}

class GameFlow : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (!started) return;
        installGameLibraries();
        resetBattleDriverCalls();
        gRealScoring = gBattleDriverCalls.scoreBattle;
        gBattleDriverCalls.scoreBattle = scoringWithSteps;
        gRealTurnMenu = gBattleDriverCalls.showTurnStartMenu;
        gBattleDriverCalls.showTurnStartMenu = turnMenuWithSteps;
        gReports = 0;
        // A small map keeps the battle short.
        gPref[33] = 30;
        gPref[41] = 30;
    }
    void TearDown() override {
        resetBattleDriverCalls();
        MenuScreenTest::TearDown();
    }
};

TEST_F(GameFlow, BattleAgainstTheComputerSavedReloadedAndPlayedToItsReport) {
    press(4, onMenu);
    // Player 1 is human; the computer buys and deploys for both sides.
    press(380, onSetup);
    press(480, onSetup);
    press(199, onSetup);
    // At the first turn-start menu the player saves the game to a slot of the list (slot 0 takes the
    // orders phase's auto-saves) under its offered title; the list notes the slot it wrote.
    press(3, onTurnMenu);
    shellfix::step([] {
        if (!onSaveList()) return false;
        trace("save");
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(7);
        sysQueueInputLine("idle 5");
        sysQueueInputLine("key ENTER");
        return true;
    });
    static int savedTurn = -1, savedSlot = -1;
    check(
        [&] {
            savedTurn = gScenario.currentTurn;
            savedSlot = gEmailSlot;
            EXPECT_GT(savedSlot, 0);
            EXPECT_TRUE(std::filesystem::exists(folder / "saved games" /
                                                ("TqSv00" + std::to_string(savedSlot) + ".dat")));
        },
        onTurnMenu);
    endTurnsUntilReport(1);
    check(
        [] {
            EXPECT_EQ(gReportPhase, 5) << "the battle ended";
            EXPECT_GT(gReportTurn, 0);
        },
        onMenu);
    // The saved game from the menu's saved-game list: who plays, then the battle goes on.
    press(200, onMenu);
    // Selecting a saved game draws no new frame: START follows the row's click at once.
    shellfix::step([] {
        if (!onMenu() || !shown(8)) return false;
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(500 + savedSlot);
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(101);
        return true;
    });
    check([] { EXPECT_EQ(gScenario.currentTurn, savedTurn) << "the game resumes where it was saved"; },
          [] { return shown(199) && !onMenu(); });
    press(199, [] { return shown(199) && !onMenu(); });
    endTurnsUntilReport(2);
    press(999, onMenu);

    // Seed 11's two battles take some 328000 services, the same count in every build.
    EXPECT_EQ(driver->run([] { runMainMenu(); }, 400000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    trace("end");
    EXPECT_EQ(gReports, 2);
    EXPECT_GE(savedTurn, 1);
    EXPECT_EQ(gReportPhase, 5);
    EXPECT_TRUE(driver->textLogHas("BATTLE REPORT"));
    EXPECT_TRUE(driver->textLogHas("Closing Down ...."));
}

} // namespace
