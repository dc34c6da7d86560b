#include "ai/queries.h"

#include <algorithm>
#include <cstdlib>

#include "rules/fire_state.h"
#include "rules/hit.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

int16_t gNearestSeenEnemy = -1;

namespace {
bool isObjectiveHelicopter(int cls) {
    return cls == 203 || cls == 221 || cls == 222 || cls == 204;
}
// A column given for a 100-column map, scaled to this map's width.
int32_t scaledColumn(int32_t column100) {
    return column100 * gMaxX / 100;
}
} // namespace

namespace {
// The least range to a fit enemy, hidden or not (all), and with withVisible to one not hidden
// (visible, else left 999), in one walk. gNearestSeenEnemy is left to the callers. The bests are
// kept in locals and withVisible is fixed for the walk: the walk runs a hundred thousand times a
// battle over every unit, and the compiler otherwise reloads both through the references.
template <bool withVisible> void nearestFitEnemyRangesOf(int16_t unit, int16_t& all, int16_t& visible) {
    all = visible = 999;
    if (!isUnitIndex(unit)) return;
    const int16_t own = gLoc[unit].owner;
    int16_t ux, uy;
    measuredHex(unit, ux, uy);
    const bool unitOffMap = ux == -1 && uy == -1;
    int16_t bestAll = 999, bestVisible = 999;
    const int16_t n = std::min<int16_t>(gUnitCount, tqz::kMaxUnits);
    for (int16_t b = 0; b < n; ++b) {
        const UnitRec& t = gUnit[b];
        if (!t.inUse || t.side == own) continue;
        // The larger of the bests this unit may change: a hidden one changes only all, and all is
        // never above visible.
        const bool shown = withVisible && !gLoc[b].hidden;
        const int16_t bound = shown ? bestVisible : bestAll;
        // The range is the hex distance between the hexes it measures (more only for two units
        // off the map): a unit no nearer than the bound cannot change a best, fit or not, and
        // this test reads less of the unit than the ones below.
        int16_t bx, by;
        measuredHex(b, bx, by);
        // No hex distance is below the rows between the hexes: that much is cheaper to find.
        if (std::abs(by - uy) >= bound) continue;
        const int16_t d = hexDistance(ux, uy, bx, by);
        if (d >= bound) continue;
        // Aircraft and off-map fire support are not on the ground; a reinforcement still to come
        // has no hex to measure from.
        if (t.offMapUnit || t.reinforceTurn != 0 || t.status > kStatusPinned) continue;
        const int16_t r = unitOffMap && bx == -1 && by == -1 ? 100 : d;
        if (r < bestAll) bestAll = r;
        if (shown && r < bestVisible) bestVisible = r;
        // No range is below 0.
        if ((withVisible ? bestVisible : bestAll) == 0) break;
    }
    all = bestAll;
    visible = bestVisible;
}

void nearestFitEnemyRanges(int16_t unit, bool withVisible, int16_t& all, int16_t& visible) {
    if (withVisible)
        nearestFitEnemyRangesOf<true>(unit, all, visible);
    else
        nearestFitEnemyRangesOf<false>(unit, all, visible);
}
} // namespace

int16_t countSeenEnemies(int16_t unit) {
    if (!isUnitIndex(unit)) return 0;
    const int16_t own = gLoc[unit].owner;
    int16_t ux, uy;
    measuredHex(unit, ux, uy);
    const uint8_t* const seen = &gLosList[unit * tqz::kMaxUnits];
    int16_t n = 0;
    int16_t best = -1;
    int16_t bestRange = 0;
    const int16_t count = std::min<int16_t>(gUnitCount, tqz::kMaxUnits);
    forEachSeen(seen, count, [&](int b) {
        const UnitRec& t = gUnit[b];
        if (t.offMap || t.status > kStatusRouted || t.side == own) return;
        ++n;
        const int16_t r = rangeFromHex(ux, uy, static_cast<int16_t>(b));
        if (best < 0 || r < bestRange) {
            best = static_cast<int16_t>(b);
            bestRange = r;
        }
    });
    if (best >= 0) gNearestSeenEnemy = best;
    return n;
}

int16_t nearestEnemyRangeLeavingSeen(int16_t unit) {
    int16_t all, visible;
    nearestFitEnemyRanges(unit, false, all, visible);
    return all;
}

int16_t nearestEnemyRange(int16_t unit) {
    gNearestSeenEnemy = -1;
    return nearestEnemyRangeLeavingSeen(unit);
}

uint16_t nearestVisibleEnemyRange(int16_t unit) {
    gNearestSeenEnemy = -1;
    int16_t all, visible;
    nearestFitEnemyRanges(unit, true, all, visible);
    return static_cast<uint16_t>(visible);
}

void nearestEnemyRanges(int16_t unit, int16_t& near, uint16_t& visible) {
    gNearestSeenEnemy = -1;
    int16_t v;
    nearestFitEnemyRanges(unit, true, near, v);
    visible = static_cast<uint16_t>(v);
}

int16_t nearestObjective(int16_t unit) {
    if (!isUnitIndex(unit)) return kNoObjectiveNow;
    UnitRec& u = gUnit[unit];
    const LocRec& l = gLoc[unit];
    const int16_t own = l.owner;
    const int side = own == 1 ? 1 : 0;

    int16_t cand = kNoObjectiveNow;
    int16_t candDist = 0;
    for (int16_t i = 0; i < 21; ++i) {
        if (gScenario.objectiveOwner[i] == own || gScenario.objectiveValue[i] <= 19) continue;
        const int16_t d = hexDistance(l.x, l.y, gScenario.objectiveX[i], gScenario.objectiveY[i]);
        if (cand == kNoObjectiveNow || d < candDist) {
            cand = i;
            candDist = d;
        }
    }
    if (cand == kNoObjectiveNow) return kNoObjectiveNow;

    const bool loaded = gScenario.scenarioBattle == 1;
    if (u.advanceX != 0 && u.advanceY != 0 && u.advanceUntil != 0 && !loaded && gCamp != 3) {
        const bool edge = gScenario.mapEdge[side] != 0;
        const bool passed = edge ? (l.x <= scaledColumn(5) || l.x <= u.advanceX)
                                 : (l.x >= scaledColumn(96) || l.x >= u.advanceX);
        if (passed || gScenario.currentTurn >= u.advanceUntil) {
            u.advanceX = u.advanceY = u.advanceUntil = 0;
            return cand;
        }
        if (candDist > 20) return kNoObjectiveNow;
    }

    if (!isObjectiveHelicopter(u.unitClass)) {
        if (loaded || gScenario.mission[side] >= 2) return cand;
        if (u.movementClass == kMoveAircraft) {
            const int16_t early = randomBelow(2);
            if (gScenario.currentTurn < early + 1) return kNoObjectiveNow;
        }
        const int16_t opening = randomBelow(4);
        if (gScenario.currentTurn < opening + 6) return kNoObjectiveNow;
        return cand;
    }

    const int16_t dx1 = randomBelow(4);
    const int16_t dx2 = randomBelow(4);
    const int32_t x = std::clamp<int32_t>(u.advanceX + dx1 - dx2, 2, std::max<int32_t>(2, gMaxX - 2));
    const int16_t dy1 = randomBelow(4);
    const int16_t dy2 = randomBelow(4);
    const int32_t y = std::clamp<int32_t>(u.advanceY + dy1 - dy2, 6, std::max<int32_t>(6, gMaxY - 7));
    u.advanceX = static_cast<uint8_t>(x);
    u.advanceY = static_cast<uint8_t>(y);
    return kFlyToAdvanceHex;
}

void traceCheckpoint(int16_t) {}
