#pragma once
// Line of sight between units and hexes, and the sight helpers the fire and spotting rules share.
#include <cstdint>

#include "state/helpers.h"
#include "state/state.h"

// Range in hexes when the observer sees the target, 999 when not, 0 on one hex. target 0..999 is
// a unit; a negative target is the hex (-target, -ty).
int16_t lineOfSightRange(int16_t observer, int16_t target, int16_t ty);
// max(visibility, the unit's vision).
inline int16_t effectiveVision(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return gScenario.visibility;
    const int v = gUnit[unit].vision;
    return static_cast<int16_t>(v > gScenario.visibility ? v : gScenario.visibility);
}
// min(max(visibility + 1, vision), 30): the budget of a sight line.
inline int16_t sightPoints(int16_t unit) {
    int p = gScenario.visibility + 1;
    if (unit >= 0 && unit < tqz::kMaxUnits && gUnit[unit].vision > p) p = gUnit[unit].vision;
    return static_cast<int16_t>(p < 30 ? p : 30);
}
// Optics that see through smoke (vision 40+), or radar fire control (100+) against an air target.
// A negative target is a hex: only the vision test applies. Inline with the two above: the spotting
// contest asks them for every pair of enemies in sight.
// The target's part of seesOverObstacles: an observer with radar sees an aircraft over obstacles.
inline bool radarSeesOver(bool radar, int16_t target) {
    return radar && target >= 0 && target < tqz::kMaxUnits && gUnit[target].airUnit;
}
inline bool seesOverObstacles(int16_t observer, int16_t target) {
    if (observer < 0 || observer >= tqz::kMaxUnits) return false;
    const UnitRec& o = gUnit[observer];
    if (o.vision >= 40) return true;
    return radarSeesOver(o.fireControl >= 100, target);
}
// What the rules settle about a sight line before any trace: its two hexes, its range and whether
// radar sees through (an aircraft in the air beyond sight), or that there is no line (off the map,
// or beyond sight without that radar). Inline: the spotting pass asks it of every pair of enemies,
// and most are out of sight; where it rules the line out, lineOfSightRange(o, t, 0) is 999 whatever
// the ground between.
inline bool sightHexOnMap(int32_t x, int32_t y) {
    // Within the per-hex arrays (one unsigned compare: below 0 wraps past the bound) and below the
    // map's size; no clamp of the size to the arrays is needed then.
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(tqz::kMapCols) && x < gMaxX &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(tqz::kMapRows) && y < gMaxY;
}
// Height of a unit's eye: ground height code + 3, or the aircraft's elevation; 0 for a bad index.
inline int16_t unitElevation(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return 0;
    const LocRec& l = gLoc[unit];
    if (gUnit[unit].airUnit) return l.elevation;
    if (!sightHexOnMap(l.x, l.y)) return 0;
    return static_cast<int16_t>(gBlock[hexIndex(l.x, l.y)].height + 3);
}
struct SightReach {
    bool ruledOut, radar;
    int16_t range, ox, oy, tx, ty;
};
// The range sightReach measures between two units: their own hexes, whichever looks. For valid
// unit indexes.
inline int16_t sightRange(int16_t o, int16_t t) {
    return hexDistance(gLoc[o].x, gLoc[o].y, gLoc[t].x, gLoc[t].y);
}
// sightReach of hex (tx, ty) or of the unit t standing there (t < 0 a hex), at range d from the
// valid observer o.
// Range d lies beyond the valid observer's sight.
inline bool beyondSight(int16_t o, int16_t d) {
    return d > 0 && d > effectiveVision(o);
}
// Beyond sight (beyond) without radar on an aircraft (t < 0 a hex): no line, wherever the two stand.
// The spotting pass tests it first: most of its pairs fail here.
inline bool beyondReach(int16_t o, int16_t t, bool beyond) {
    return beyond && (t < 0 || !gUnit[t].inUse || !gUnit[t].airUnit || gUnit[o].fireControl < 100);
}
// The reach's last step, where nothing has ruled the line out.
inline __attribute__((always_inline)) SightReach sightReachOpen(SightReach s, int16_t t, int16_t d, bool beyond) {
    if (beyond) s.radar = unitElevation(t) > 0;
    s.ruledOut = false;
    s.range = d;
    return s;
}
inline __attribute__((always_inline)) SightReach sightReachAt(int16_t o, int16_t t, int16_t tx, int16_t ty,
                                                              int16_t d) {
    SightReach s{true, false, 999, gLoc[o].x, gLoc[o].y, tx, ty};
    const bool beyond = beyondSight(o, d);
    if (beyondReach(o, t, beyond)) return s;
    if (!sightHexOnMap(s.ox, s.oy) || !sightHexOnMap(s.tx, s.ty)) return s;
    return sightReachOpen(s, t, d, beyond);
}
// sightReach(o, t, 0) of two valid units at d = sightRange(o, t): the spotting pass measures each
// pair once for both ways. Always inlined: the pass builds one for most pairs, and the call with its
// returned record cost as much as the tests.
inline __attribute__((always_inline)) SightReach unitSightReach(int16_t o, int16_t t, int16_t d) {
    return sightReachAt(o, t, gLoc[t].x, gLoc[t].y, d);
}
// unitSightReach where the caller has tested both units' hexes already (onMap: sightHexOnMap of
// each): the spotting pass tests its own unit's once, and each other unit's once for both ways.
inline __attribute__((always_inline)) SightReach unitSightReachOnMap(int16_t o, int16_t t, int16_t d, bool onMap) {
    const SightReach s{true, false, 999, gLoc[o].x, gLoc[o].y, gLoc[t].x, gLoc[t].y};
    const bool beyond = beyondSight(o, d);
    if (beyondReach(o, t, beyond) || !onMap) return s;
    return sightReachOpen(s, t, d, beyond);
}
inline SightReach sightReach(int16_t o, int16_t t, int16_t ty) {
    if (static_cast<uint16_t>(o) >= tqz::kMaxUnits || t >= tqz::kMaxUnits)
        return SightReach{true, false, 999, 0, 0, 0, 0};
    if (t >= 0) return unitSightReach(o, t, sightRange(o, t));
    const int16_t tx = static_cast<int16_t>(-t), hy = static_cast<int16_t>(ty < 0 ? -ty : ty);
    return sightReachAt(o, t, tx, hy, hexDistance(gLoc[o].x, gLoc[o].y, tx, hy));
}
// lineOfSightRange(o, t, ty) from sightReach(o, t, ty) already worked out (the spotting pass has it
// from its reach test; nothing the reach reads may have changed since).
int16_t lineOfSightRangeFrom(const SightReach& s, int16_t o, int16_t t);
// The trace lineOfSightRangeFrom runs where the reach is not ruled out and its range is above 0: the
// two hexes with their eye heights, the budget and the smoke mode of traceLineBothWays.
struct SightLine {
    int16_t ox, oy, tx, ty, e1, e2, points, smokeMode;
};
// Always inlined: the spotting pass builds one for every won contest, and a returned record costs
// about as much as its reads.
inline __attribute__((always_inline)) SightLine sightLineOf(const SightReach& s, int16_t o, int16_t t) {
    const int16_t e1 = unitElevation(o);
    const int16_t e2 =
        t < 0 ? static_cast<int16_t>(gBlock[hexIndex(s.tx, s.ty)].height + 3) : unitElevation(t);
    // Radar sees an aircraft in the air whatever the obstruction.
    const int16_t points = s.radar ? 999 : sightPoints(o);
    return SightLine{s.ox, s.oy, s.tx, s.ty, e1, e2, points, static_cast<int16_t>(seesOverObstacles(o, t) ? 1 : 0)};
}
// The trace of the line finds it blocked (lineOfSightRangeFrom is then 999).
bool sightLineBlocked(const SightLine& l);
// lineOfSightRangeFrom with the line's trace asked of blocked(SightLine): the spotting pass answers
// from the lines it has traced already.
template <class Blocked>
inline __attribute__((always_inline)) int16_t lineOfSightRangeBy(const SightReach& s, int16_t o, int16_t t,
                                                                 Blocked blocked) {
    if (s.ruledOut) return 999;
    if (s.range == 0) return 0;
    return blocked(sightLineOf(s, o, t)) ? 999 : s.range;
}
// The hex lies within 45 degrees of the unit's facing (the turret's for a turreted armoured unit).
bool isHexInFieldOfView(int16_t unit, int16_t x, int16_t y);
// Overlay byte of every hex for the visible-area display: 0 seen, 1 dark.
void markVisibleArea(int16_t unit);
