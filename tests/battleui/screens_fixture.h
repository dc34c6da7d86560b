#pragma once
// The battle on the default data on the standard 640 x 480 screen, for the information, mission
// and formation screens: the script is given in steps; each step runs when the input queued by the
// one before has been used up, reads the screen as it is then (button lists, the view) and queues
// the player's next input.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/map/mapview.h"
#include "shell/map/minimap.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/shell_fixtures.h"

namespace screensfix {

class ScreensTest : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        winForceVirtualClockForTest(1);
        resetBattleScreenState();
        resetBattleUiHooks();
        driver->setWindowProc(mainWindowProc);
        std::filesystem::create_directories(shotsDir());
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(testGameDir(), 640), 0);
        resetMapLibrary();
        initMapLibrary();
        initMiniMap();
        installBattleServices();
        installBattleScreens();
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        showWholeMap();
    }
    void TearDown() override {
        winForceVirtualClockForTest(-1);
        resetBattleUiHooks();
        resetBattleScreenState();
        DefaultDataBattle::TearDown();
    }
    static std::string hexAt(int x, int y) {
        int px = 0, py = 0;
        hexToViewCentre(x - gViewX, y - gViewY, &px, &py);
        return std::to_string(gPaneRects[kPaneMap][0] + px) + " " +
               std::to_string(gPaneRects[kPaneMap][1] + py);
    }
    void click(int x, int y) {
        driver->queue({"move " + hexAt(x, y), "idle 2", "click " + hexAt(x, y), "idle 5"});
    }
    void park() { driver->queue({"move 300 200", "idle 30"}); }
    void key(const std::string& k) { driver->queue({"idle 20", "key " + k, "idle 2"}); }
    void press(int id) {
        driver->queue("idle 20");
        EXPECT_TRUE(shellfix::queueButtonPress(id)) << "button " << id << " is not shown";
        driver->queue("idle 5");
    }
    void shot(const std::string& name) {
        driver->queue({"idle 5", "shot " + (shotsDir() / name).string()});
        std::printf("screenshot: %s\n", (shotsDir() / name).string().c_str());
    }
    // Runs the screen; each step runs once the input before it has been used up. True when the
    // screen returned by itself after the last step.
    bool play(const std::function<void()>& screen, std::vector<std::function<void()>> steps,
              uint64_t cap = 20000) {
        size_t next = 0;
        bool waited = false;
        const auto out = driver->run([&] {
            const uint64_t start = sysServiceCount();
            sysSetServiceObserver([&, start] {
                if (sysServiceCount() - start > cap) throw SysDriverExit{SysDriverExit::ServiceCap};
                // A step reads the screen's buttons: it waits while no list is up (a redraw).
                if (sysPendingInputLines() != 0 || next >= steps.size() || !gActiveLists) return;
                if (!waited) {
                    driver->queue("idle 30"); // the screen draws before the step reads it
                    waited = true;
                    return;
                }
                waited = false;
                steps[next++]();
            });
            screen();
        });
        stepsRun = next;
        return out == SysScreenDriver::Outcome::Returned && next == steps.size();
    }

    battlefix::DefaultBattleUnits units;
    size_t stepsRun = 0;
};

} // namespace screensfix
