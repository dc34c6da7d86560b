#pragma once
// One shell, rocket, bomb or bomblet impact of a mission on every unit standing on one hex.
#include <cstdint>

// slot is not used; ammoColumn 1 for cluster orders (1006); noSight 1 for direct fire at a hex that
// the firer cannot see.
void hitUnitsInHex(int16_t firer, int16_t slot, int16_t x, int16_t y, int16_t kill, int16_t weapon,
                   int16_t warhead, int16_t kind, uint8_t noSight, int16_t firerClass, int16_t ammoColumn);
