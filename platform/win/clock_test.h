#pragma once
// Test hook of the clocks: mode 1 forces the virtual clock, 0 the real one, -1 follows TQZ_FAST.
void winForceVirtualClockForTest(int mode);
