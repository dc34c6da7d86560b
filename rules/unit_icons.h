#pragma once
// Map pictures of infantry, support teams and gun crews by the men left and the side's uniform.
#include <cstdint>

extern uint8_t gSideIconSet[2]; // infantry icon set 0..4 of each side

// Recomputes the unit's two picture codes; the result is not meaningful to callers (0).
int16_t updateUnitIcon(int16_t unit);
