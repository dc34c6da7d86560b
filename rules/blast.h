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

// The places a blast can reach: lo..lo + span in either axis, inside the battle area.
struct BlastBox {
    int16_t loX, loY;
    int16_t spanX, spanY; // 0 or more
};
// The first unit from `from` below `stop` whose map object stands in the box, else stop; exposed for
// the tests.
int firstUnitInBox(int from, int stop, const BlastBox& box);
