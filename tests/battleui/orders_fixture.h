#pragma once
// The orders-phase suites' fixture: the battle of the default data on the standard 640 x 480 screen,
// driven by input scripts on the virtual clock, with the battle screens installed.
#include <cstdlib>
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
#include "mapview/mapview.h"
#include "rules/weapon_choice.h"
#include "rules/spotting.h"
#include "rules/fire_state.h"
#include "rules/endturn.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "state/pbem.h"
#include "state/titles.h"
#include "tests/support/rules/battle_fixtures.h"

namespace ordersfix {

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
        ASSERT_EQ(shellfix::startShell(gameFolder.string(), 640), 0);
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
        gCheatMode = 0;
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
inline std::vector<std::function<void()>> sSteps;
inline size_t sStep = 0;
inline void nextStep() {
    if (sStep < sSteps.size()) sSteps[sStep++]();
}

// Runs the side's orders phase to its end with the steps given (each ends with the next 'e').
inline bool playSteps(SysScreenDriver& driver, std::vector<std::function<void()>> steps, int startIdle = 30) {
    sStep = 0;
    sSteps = std::move(steps);
    driver.queue({"move 300 200", "idle " + std::to_string(startIdle), "key e", "idle 2"});
    return driver.run([] { runOrdersPhase(0); }) == SysScreenDriver::Outcome::Returned &&
           sStep == sSteps.size();
}

} // namespace ordersfix
