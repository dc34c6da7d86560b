#pragma once
// The orders suites' battle on the standard 640 x 480 screen, for the information, mission and
// formation screens, whose scripts cannot step through the orders phase's encyclopaedia key: each
// step runs when the input queued by the one before has been used up and a button list is up,
// reads the screen as it is then and queues the player's next input.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "tests/battleui/orders_fixture.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/shell_fixtures.h"

namespace screensfix {

class ScreensTest : public ordersfix::OrdersPhaseTest {
  protected:
    void TearDown() override {
        resetBattleScreenState();
        OrdersPhaseTest::TearDown();
    }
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

    size_t stepsRun = 0;
};

} // namespace screensfix
