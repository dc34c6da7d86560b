/*
 * Checks the clock in both its modes, virtual and real, and the environment switch that picks
 * between them. Most tests force a mode for their own scope, then compare differences from a
 * starting reading, so the clock's absolute value does not matter.
 */
#include "platform/win/clock.h"
#include "platform/win/clock_test.h"
#include "platform/win/env.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Holds a forced mode for one scope: 1 is virtual, 0 is real. The destructor passes -1 even when
// an assertion leaves the test early, so the mode does not leak into the next test.
struct ForcedClock {
    explicit ForcedClock(int mode) { winForceVirtualClockForTest(mode); }
    ~ForcedClock() { winForceVirtualClockForTest(-1); }
};

TEST(Clock, FollowsTheFastSwitch) {
    const char* fast = std::getenv("TQZ_FAST");
    // Unset, empty and "0" mean off; other text means on.
    bool on = fast && *fast && std::string(fast) != "0";
    EXPECT_EQ(envFast(), on);
    EXPECT_EQ(winVirtualClock(), on);
}

TEST(Clock, VirtualClockMovesOnlyBySleepAndAdvance) {
    ForcedClock forced(1);
    uint32_t t0 = winTimeGetTime();
    int64_t q0 = winQueryPerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(winTimeGetTime(), t0);
    winSleep(250);
    EXPECT_EQ(winTimeGetTime(), t0 + 250);
    winAdvanceVirtualClock(1000);
    EXPECT_EQ(winTimeGetTime(), t0 + 1250);
    EXPECT_EQ(winQueryPerformanceCounter() - q0, 1250 * winQueryPerformanceFrequency() / 1000);
}

TEST(Clock, VirtualClockIsThreadSafe) {
    ForcedClock forced(1);
    uint32_t t0 = winTimeGetTime();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            for (int k = 0; k < 1000; ++k)
                winSleep(1);
        });
    for (std::thread& t : threads)
        t.join();
    // Eight threads sleep 1000 times for 1 ms each; a lost update would leave the sum short of
    // 8000.
    EXPECT_EQ(winTimeGetTime(), t0 + 8000);
}

TEST(Clock, RealClockRunsAndAdvanceIsANoOp) {
    ForcedClock forced(0);
    EXPECT_FALSE(winVirtualClock());
    uint32_t t0 = winTimeGetTime();
    int64_t q0 = winQueryPerformanceCounter();
    winAdvanceVirtualClock(100000);
    winSleep(20);
    uint32_t dt = winTimeGetTime() - t0;
    EXPECT_GE(dt, 20u);
    // The upper bound shows that the advance of 100000 was ignored.
    EXPECT_LT(dt, 100000u);
    EXPECT_GE(winQueryPerformanceCounter() - q0, 20 * winQueryPerformanceFrequency() / 1000);
}

} // namespace
