#pragma once
// One aimed direct-fire shot, and the penetration rolls of a weapon.
#include <cstdint>

void resolveShot(int16_t firer, int16_t slot, int16_t target);
int16_t rollPenetration(int16_t weapon, int16_t range, int16_t type);
int16_t averagePenetration(int16_t weapon, int16_t range, int16_t type);
// The aircraft-gun variant used by the armour rules.
int16_t rollHitPenetration(int16_t weapon, int16_t range, int16_t type);
