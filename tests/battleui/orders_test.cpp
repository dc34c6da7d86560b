// The orders phase driven headless on the battle of the default data: one scripted turn (select,
// move along a path, fire through the TARGET menu, end the turn with 'y') checked through the
// button lists, the text log and the state; the exits and refusals of the command table.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "battleui/orders.h"
#include "battleui/review.h"
#include "battleui/target_menus.h"
#include "rules/endturn.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/map/mapview.h"
#include "shell/settings.h"
#include "state/pbem.h"
#include "state/titles.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

using battlefix::DefaultBattleUnits;

class OrdersPhaseTest : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        // Pauses and animations run on the virtual clock: the script meets the screen at the same
        // point on every run.
        winForceVirtualClockForTest(1);
        resetBattleScreenState();
        resetBattleUiHooks();
        installBattleScreens();
        driver->setWindowProc(mainWindowProc);
        std::filesystem::create_directories(shotsDir());
        // The standard 640 x 480 screen of the battle screens.
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(testGameDir(), 640), 0);
        resetMapLibrary();
        initMapLibrary();
        initMiniMap();
        installBattleServices();
        installBattleScreens();
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        showWholeMap();
        gOrdersDone = 0;
    }
    void TearDown() override {
        winForceVirtualClockForTest(-1);
        resetBattleUiHooks();
        DefaultDataBattle::TearDown();
    }
    // The screen position of a hex's centre while the whole map is in view.
    static std::string hexAt(int x, int y) {
        int px = 0, py = 0;
        hexToViewCentre(x - gViewX, y - gViewY, &px, &py);
        return std::to_string(gPaneRects[kPaneMap][0] + px) + " " +
               std::to_string(gPaneRects[kPaneMap][1] + py);
    }
    void click(int x, int y, bool right = false) {
        // The pick reads the mouse where it is when the screen takes the click: stay there a while.
        driver->queue(
            {"move " + hexAt(x, y), "idle 2", "click " + hexAt(x, y) + (right ? " right" : ""), "idle 5"});
    }
    // The mouse away from the edges, so the map does not scroll under the script.
    void park() { driver->queue({"move 300 200", "idle 30"}); }
    // A key typed while the screen redraws is dropped (the button list reopens): give it time first.
    void key(const std::string& k) { driver->queue({"idle 20", "key " + k, "idle 2"}); }
    SysScreenDriver::Outcome runOrders(int16_t side = 0) {
        return driver->run([side] { runOrdersPhase(side); });
    }

    DefaultBattleUnits units;
};

// The player's script is given in steps: the encyclopaedia key ('e', a hook of this suite) runs the
// next step, which reads the screen as it is then (button lists, the view) and queues its input.
std::vector<std::function<void()>> sSteps;
size_t sStep = 0;
void nextStep() {
    if (sStep < sSteps.size()) sSteps[sStep++]();
}

TEST_F(OrdersPhaseTest, ScriptedTurnSelectsMovesFiresAndEnds) {
    const int16_t tank = units.tank, section = units.section, squad = units.squad;
    bool endTurnShown = false, unloadShown = false, cheatShown = false;
    sStep = 0;
    sSteps = {
        [&] {
            endTurnShown = shellfix::buttonShown(kCmdEndTurn) && shellfix::buttonShown(kCmdPreferences);
            unloadShown = shellfix::buttonShown(kCmdUnloadOrBailOut);
            cheatShown = shellfix::buttonShown(kCmdCheatResult1);
            // Select the section and send it three hexes east.
            click(4, 8);
            driver->queue("idle 5");
            key("e");
        },
        [&] {
            EXPECT_EQ(gCurrentUnit, section);
            click(7, 9);
            driver->queue("idle 150"); // keys typed while the unit moves are the animation's
            key("e");
        },
        [&] {
            // Back to the tank; it targets the squad on the hill through the TARGET menu and fires.
            click(1, 9);
            park();
            key("t");
            driver->queue({"idle 10", "shot " + (shotsDir() / "orders-target-menu.png").string()});
            key("f");
            driver->queue("idle 1000"); // the shot's animation and messages
            key("q");
            key("y");
        },
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    park();
    driver->queue("shot " + (shotsDir() / "orders-start.png").string());
    key("e");
    EXPECT_EQ(runOrders(), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(sStep, sSteps.size());

    // The panel's buttons and the key-only unload were there; no debug buttons without the setting.
    EXPECT_TRUE(endTurnShown);
    EXPECT_TRUE(unloadShown);
    EXPECT_FALSE(cheatShown);
    // The section walked its path to the goal and paid for it.
    EXPECT_EQ(gLoc[section].x, 7);
    EXPECT_EQ(gLoc[section].y, 9);
    EXPECT_GT(gUnit[section].moveUsed, 0);
    // The tank took the squad as its target in the TARGET menu and fired at it.
    EXPECT_TRUE(logged("   TARGET   "));
    EXPECT_TRUE(logged("Range to Target "));
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    EXPECT_TRUE(logged(" at Rifle Squad"));
    EXPECT_GT(gUnit[tank].shotsFired, 0);
    EXPECT_GT(gUnit[squad].suppression, 0);
    EXPECT_TRUE(logged("Do you want to end your turn now? Y/N"));
    // Ended with 'y': the turn is over and the auto-save stands in slot 0.
    EXPECT_EQ(gTurnEnded, 1);
    EXPECT_EQ(gOrdersDone, 1);
    EXPECT_EQ(gCurrentUnit, tank);
    readSaveTitle(0, false);
    EXPECT_STREQ(gSaveTitle, kAutoSaveTitle);
}

// Two turns of the default battle through the orders phase by script, both sides human: side 0
// selects, moves along a path and fires through the TARGET menu, side 1 picks its pinned squad
// (which a move click does not move), the map is reviewed, and in the next turn the tank drives down the
// road. Screenshots of the orders screen, the TARGET menu, the status line over a unit and the REVIEW screen
// go to <build>/shots/.
TEST_F(OrdersPhaseTest, TwoTurnsOfTheDefaultBattleByScript) {
    const int16_t tank = units.tank, section = units.section, squad = units.squad;
    auto shot = [&](const char* name) { driver->queue("shot " + (shotsDir() / name).string()); };
    auto endTurn = [&] {
        park();
        key("q");
        key("y");
    };
    auto play = [&](int16_t side, std::vector<std::function<void()>> steps) {
        sStep = 0;
        sSteps = std::move(steps);
        park();
        key("e");
        gTurnEnded = gOrdersDone = 0;
        EXPECT_EQ(runOrders(side), SysScreenDriver::Outcome::Returned) << "side " << side;
        EXPECT_EQ(sStep, sSteps.size()) << "side " << side;
        EXPECT_EQ(gTurnEnded, 1) << "side " << side;
        endSideTurn(side);
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;

    // Turn 3.
    play(0, {
                [&] {
                    shot("orders-screen.png");
                    click(4, 8);
                    key("e");
                },
                [&] {
                    click(7, 9);
                    driver->queue("idle 150");
                    key("e");
                },
                [&] {
                    click(1, 9);
                    park();
                    key("t");
                    driver->queue("idle 10");
                    shot("orders-target-menu.png");
                    key("f");
                    driver->queue("idle 1000");
                    key("e");
                },
                [&] {
                    // The mouse rests on the squad on the hill: the status line describes it.
                    driver->queue({"move " + hexAt(15, 4), "idle 20"});
                    shot("orders-status-line.png");
                    endTurn();
                },
            });
    EXPECT_EQ(gLoc[section].x, 7);
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    play(1, {
                [&] {
                    // The T-72 waiting off the map is the side's first unit; the squad is picked.
                    EXPECT_EQ(gCurrentUnit, units.t72);
                    // Pinned by the tank's fire: a left click on a hex is no move order for infantry.
                    EXPECT_EQ(gUnit[squad].status, kStatusPinned);
                    click(15, 4);
                    click(14, 5);
                    driver->queue("idle 150");
                    endTurn();
                },
            });
    EXPECT_EQ(gCurrentUnit, squad);
    EXPECT_EQ(gLoc[squad].x, 15);
    EXPECT_EQ(gLoc[squad].y, 4);

    // The battlefield reviewed between the turns.
    gScenario.currentTurn = 4;
    park();
    shot("review.png");
    key("n");
    key("q");
    EXPECT_EQ(driver->run([] { runMapReview(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("REVIEW"));

    // Turn 4: the tank drives four hexes down the road; side 1 ends its turn at once.
    const int16_t tankX = gLoc[tank].x;
    play(0, {
                [&] {
                    click(gLoc[tank].x, gLoc[tank].y);
                    click(tankX + 4, 9);
                    driver->queue("idle 300");
                    endTurn();
                },
            });
    EXPECT_EQ(gLoc[tank].x, tankX + 4);
    EXPECT_EQ(gLoc[tank].y, 9);
    play(1, {[&] { endTurn(); }});
    readSaveTitle(0, false);
    EXPECT_STREQ(gSaveTitle, kAutoSaveTitle);
}

} // namespace
