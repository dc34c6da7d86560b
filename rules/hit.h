#pragma once
// The hit chance of one weapon against a target, and the geometry every shot uses.
#include <cstdint>

#include "state/helpers.h"
#include "state/state.h"

// 1..99; 0 when the weapon cannot engage; -9 bad index or firer status, -8 target on the outer
// ring, -20 / -30 the weapon cannot fire at this range (HE / other ammunition).
int16_t computeHitChance(int16_t firer, int16_t weapon, int16_t target, int16_t range, int32_t slot);
// -4 bad weapon, -2 beyond range, -3 inside a guided weapon's minimum range, else 0..490.
int32_t weaponAccuracyAtRange(int16_t weapon, int16_t range);
int16_t targetSizeFactor(int16_t sizeClass, int16_t target);
int16_t scaleHitChance(int16_t chance);
// Inline: the spotting pass and the computer player's enemy scans measure millions of pairs a turn.
inline int16_t hexRange(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return hexDistance(x1, y1, x2, y2);
}
// The hex a unit's range is measured from: its carrier's when it is carried.
inline void measuredHex(int16_t u, int16_t& x, int16_t& y) {
    const int16_t c = gUnit[u].carriedBy;
    const LocRec& l = gLoc[c >= 0 && c < tqz::kMaxUnits ? c : u];
    x = l.x;
    y = l.y;
}
// rangeBetweenUnits(a, b) with a's measured hex worked out once by a caller that walks many b.
inline int16_t rangeFromHex(int16_t ax, int16_t ay, int16_t b) {
    int16_t bx, by;
    measuredHex(b, bx, by);
    if (ax == -1 && ay == -1 && bx == -1 && by == -1) return 100;
    return hexRange(ax, ay, bx, by);
}
// Hexes between two units (a passenger is where its carrier is); 100 when neither is on the map
// (both at -1, -1), 0 for a bad index.
inline int16_t rangeBetweenUnits(int16_t a, int16_t b) {
    if (a < 0 || b < 0 || a >= tqz::kMaxUnits || b >= tqz::kMaxUnits) return 0;
    int16_t ax, ay;
    measuredHex(a, ax, ay);
    return rangeFromHex(ax, ay, b);
}
// Aspect 0..3 or 4 (none, top); the level (0 hull, 1 turret, 2 top) goes to level.
int16_t chooseHitAspect(int16_t hitUnit, int16_t firer, int16_t& level, uint8_t indirect);
int16_t aspectAngleToUnit(int16_t hitUnit, int16_t firer, int16_t aspect, int16_t level);
int16_t effectiveArmourThickness(int16_t thickness, int16_t slope);
// The firer may fire indirect missions.
bool firesIndirect(int16_t unit);
