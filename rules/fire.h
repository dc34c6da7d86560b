#pragma once
// The fire routine: one fire action of one unit at the target named by its order.
#include <cstdint>

#include "rules/fire_state.h"

// shots below 0: each weapon's available shots; 0 or more: every weapon gets that many.
int16_t fireAtTarget(int16_t unit, int16_t shots);
// True while a fire action runs (anything started now runs inside it).
bool fireActionUnderWay();
// The firing sound of a weapon when the unit's own is not available (firer class, order).
int16_t fallbackFiringSound(int16_t unit, int16_t weapon);
