#pragma once
// Clocks of the programs. Under TQZ_FAST they read a virtual clock that only winSleep and
// winAdvanceVirtualClock move, so waits return at once and timers still fire in order.
#include <cstdint>

uint32_t winTimeGetTime();                // multimedia clock, milliseconds
int64_t winQueryPerformanceCounter();     // ticks
int64_t winQueryPerformanceFrequency();   // ticks per second
void winSleep(uint32_t ms);               // real sleep, or advances the virtual clock
bool winVirtualClock();                   // true under TQZ_FAST
void winAdvanceVirtualClock(uint32_t ms); // no-op on the real clock
// Runs this process on the virtual clock whatever TQZ_FAST says: for build tools that reuse the
// game's timed code and must not wait.
void winUseVirtualClock();
