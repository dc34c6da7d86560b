// Real clocks on the monotonic clock; under TQZ_FAST one virtual millisecond counter that only
// sleeping and explicit advancing move, so scripted runs are quick and repeatable.
#include "platform/win/clock.h"
#include "platform/win/clock_test.h"
#include "platform/win/env.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000; // 100 ns ticks, as the counter usually runs
// The virtual clock starts well away from 0 so that code treating 0 as "never" still works.
constexpr uint64_t kVirtualStartMs = 100'000;

std::atomic<uint64_t> gVirtualMs{kVirtualStartMs};
// -1: follow TQZ_FAST; 0/1: forced by a test.
std::atomic<int> gVirtualOverride{-1};

int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool winVirtualClock() {
    int o = gVirtualOverride.load(std::memory_order_relaxed);
    return o >= 0 ? o == 1 : envFast();
}

uint32_t winTimeGetTime() {
    if (winVirtualClock()) return static_cast<uint32_t>(gVirtualMs.load());
    return static_cast<uint32_t>(monotonicNs() / 1'000'000);
}

int64_t winQueryPerformanceCounter() {
    if (winVirtualClock()) return static_cast<int64_t>(gVirtualMs.load()) * (kTicksPerSecond / 1000);
    return monotonicNs() / (1'000'000'000 / kTicksPerSecond);
}

int64_t winQueryPerformanceFrequency() {
    return kTicksPerSecond;
}

void winSleep(uint32_t ms) {
    if (winVirtualClock()) {
        // Only the counter moves: no thread waits on the virtual clock (the silent sound back end ends
        // its sounds at once on it, and its timer thread waits on the real clock), so a yield here
        // would only cost a system call at every step of every wait.
        gVirtualMs.fetch_add(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void winUseVirtualClock() {
    gVirtualOverride.store(1, std::memory_order_relaxed);
}

void winAdvanceVirtualClock(uint32_t ms) {
    if (winVirtualClock()) gVirtualMs.fetch_add(ms);
}

void winForceVirtualClockForTest(int mode) {
    gVirtualOverride.store(mode < 0 ? -1 : (mode ? 1 : 0));
}
