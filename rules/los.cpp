/*
 * Turns a sight line into a range in stages: the reach settles what needs no trace, then the
 * line's eye heights and budget go to the trace, which decides between the range and 999. A
 * separate facing test ignores terrain, and the visible-area display combines both.
 */
#include "rules/los.h"

#include "rules/hooks_turn.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/unit_classes.h"

int16_t lineOfSightRange(int16_t o, int16_t t, int16_t ty) {
    return lineOfSightRangeFrom(sightReach(o, t, ty), o, t);
}

int16_t lineOfSightRangeFrom(const SightReach& s, int16_t o, int16_t t) {
    return lineOfSightRangeBy(s, o, t, sightLineBlocked);
}

bool sightLineBlocked(const SightLine& l) {
    return traceLineBothWays(l.ox, l.oy, l.tx, l.ty, l.e1, l.e2, l.points, l.smokeMode) < 0;
}

bool isHexInFieldOfView(int16_t unit, int16_t x, int16_t y) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return false;
    const UnitRec& u = gUnit[unit];
    const LocRec& l = gLoc[unit];
    if (l.x == x && l.y == y) return true;
    int16_t facing = u.hullBearing;
    if (gClassArmoured[u.unitClass] && l.frame2 != -1) facing = u.turretBearing;
    const int16_t b = bearingBetweenHexes(l.x, l.y, x, y);
    return angleBetween(b, facing) <= 45;
}

void markVisibleArea(int16_t unit) {
    gTurnHooks.setBusyCursor(true);
    // Negated coordinates below mark the target as a hex, so x starts at 1: a zero column would
    // name unit 0.
    for (int16_t x = 1; x <= gMaxX - 2 && x < tqz::kMapCols; ++x)
        for (int16_t y = 0; y < gMaxY && y < tqz::kMapRows; ++y) {
            const bool seen =
                isHexInFieldOfView(unit, x, y) &&
                lineOfSightRange(unit, static_cast<int16_t>(-x), static_cast<int16_t>(-y)) < 999;
            gBlock[hexIndex(x, y)].overlay = seen ? 0 : 1;
        }
    gTurnHooks.setBusyCursor(false);
}
