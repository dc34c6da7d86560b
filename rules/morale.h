#pragma once
// Suppression, the morale state that follows from it, recovery at the end of a turn and rallies.
#include <cstdint>

// Adds n (may be 0 or negative) to the unit's suppression and sets its status from it.
void addSuppression(int16_t unit, int16_t n);
// addSuppression only for a Ready unit.
void suppressReadyUnit(int16_t unit, int16_t n);
// The status suppression s gives a unit of morale m (Ready..Routed), before the glider and
// preference rules.
uint8_t moraleStatusFor(int16_t morale, int16_t suppression);
// End-of-turn recovery of every unit of the side.
void recoverSuppression(int16_t side);
// A leader tries to rally the unit; report prints the messages (human orders phase).
bool attemptRally(int16_t unit, bool report);
