#pragma once
// The blast of a landing round on the units around its impact hex, and the blast of an exploding
// ammunition carrier.
#include <cstdint>

// target: the unit aimed at, -1 for area fire, 1004 for direct fire at a hex.
void applyBlastToHex(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t ammo);
// source: the exploding carrier.
void blastUnitsAroundHex(int16_t x, int16_t y, int16_t source);
// The radius of a round's blast before the firer's own hex is kept out of it (0 none); exposed for
// the tests and for the display of blast circles.
int16_t blastRadius(int16_t firer, int16_t weapon, int16_t ammo, int16_t x, int16_t y, int16_t target,
                    int16_t* kill, int16_t* warhead);
