#pragma once
// Map pictures of infantry, support teams and gun crews by the men left and the side's uniform.
#include <cstdint>

extern uint8_t gSideIconSet[2];     // infantry icon set 0..4 of each side
extern uint8_t gNationIconSet[100]; // the infantry icon set 0..4 of each nation

// Gives each side its set from the two nations and the season: the sides never share a set, and a
// nation of set 1 wears set 3 in the desert unless the other side already does.
void assignSideIconSets();

// Recomputes the unit's two picture codes; the result is not meaningful to callers (0).
int16_t updateUnitIcon(int16_t unit);
