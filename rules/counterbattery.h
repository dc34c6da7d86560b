#pragma once
// Counter-battery fire of a side's idle off-map batteries at enemy batteries that fired this turn.
#include <cstdint>

// Counter-battery rating 0..6 of each nation by era (0 makes counter-battery fire impossible).
extern const int16_t (&gCounterBatteryRating)[100][8];
int16_t counterBatteryEra(int16_t year); // battle year after 1900 -> era 0..7
void counterBatteryFire(int16_t side);
