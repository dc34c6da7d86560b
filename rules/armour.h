#pragma once
// What one hit through the armour path does to the unit struck.
#include <cstdint>

// range 99 is a blast hit; hitRoll is the 0..99 roll of a direct hit, -1 for a blast hit.
void resolveArmourHit(int16_t target, int16_t weapon, int16_t range, int16_t ammo, int16_t firer,
                      int16_t hitRoll);
void rollCrewBailOut(int16_t vehicle, int16_t warhead);
int16_t hasHeightAdvantage(int16_t target, int16_t firer);
void ignoreHitEvent();
// "FRONT HULL" .. "NON-PENETRATING" (long) and "FRONT" .. (short), location 0..7.
const char* hitLocationName(int16_t location, bool longForm);
