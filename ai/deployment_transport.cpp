// The computer deployment's transports, boats, forward outpost and the formation type query.
#include <algorithm>

#include "ai/deployment.h"
#include "ai/deployment_detail.h"
#include "rules/hit.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"
#include "shell/map/mapview.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

using namespace deploy_detail;

namespace {
bool validUnit(int32_t u) {
    return u >= 0 && u < tqz::kMaxUnits;
}
bool isTransportClass(int c) {
    return (c >= 23 && c <= 28) || (c >= 120 && c <= 127) || (c >= 237 && c <= 239) ||
           inList(c, {32, 33, 34, 41, 42, 47, 53, 60, 136, 138, 167, 183, 204, 205, 217, 219, 220, 245, 251});
}
// The classes that may still carry on a beach map without swimming.
bool isBeachCarrier(int c) {
    return inList(c, {60, 47, 53, 204, 205});
}
// The classes that may still carry on a wide-river map without swimming.
bool isRiverCarrier(int c) {
    return inList(c, {60, 47, 53, 42, 41, 34, 33, 204, 205});
}
// Observers, HQ and snipers never ride (a para sniper only when it was bought to ride).
bool neverRides(const UnitRec& r) {
    const int c = r.unitClass;
    if (c == 143) return r.buyGroup != 1;
    return inList(c, {55, 63, 229, 243, 45, 235, 242, 249, 164, 147});
}
int liftMen(const UnitRec& t) {
    return t.liftCapacity % 100;
}
} // namespace

int16_t formationTypeOf(int16_t formation) {
    if (formation < 0 || formation >= tqz::kMaxForms) return 1;
    const int16_t oob = gForm[formation].oobFormation;
    if (oob < 1 || oob >= oobl::kFormationEntries) return 1;
    return gOobBuffer[oobl::kFormType + oob];
}

void pairTransportWithPassengers(int16_t transport, int16_t side) {
    if (!validUnit(transport) || !gUnit[transport].inUse) return;
    UnitRec& t = gUnit[transport];
    // The side is the one whose map object the transport is.
    side = gLoc[transport].owner;
    const int c = t.unitClass;
    if (gBeach == 1 && t.swimSpeed == 0 && !isBeachCarrier(c)) return;
    if (!isTransportClass(c)) return;
    if (gWideRiver == 1 && t.swimSpeed == 0 && !isRiverCarrier(c)) return;

    const bool setUp = gScenario.currentTurn == 0;
    const int count = std::clamp<int>(gUnitCount, 0, tqz::kMaxUnits);
    int16_t best = -1;
    int32_t bestScore = 999;
    bool done = false;
    for (int pass = 0; pass < 6 && !done; ++pass) {
        for (int16_t u = 0; u < count; ++u) {
            const UnitRec& p = gUnit[u];
            if (u == transport || !p.inUse || p.side != side) continue;
            if (p.status != kStatusReady && p.status != kStatusPinned) continue;
            if (p.pairedUnit >= 0 || p.carriedBy != -1 || p.men > liftMen(t)) continue;
            const int fam = gClassFamily[p.unitClass];
            if (fam != 4 && fam != 5) continue;
            int32_t score = setUp ? 1 : rangeBetweenUnits(transport, u);
            if (neverRides(p)) score = 9999;
            if (pass < 2 && p.formation != t.formation) score = 9999;
            if (score < bestScore) {
                bestScore = score;
                best = u;
            }
            if (setUp && pass == 0 && fam == 4 && score < 9999) {
                done = true;
                break;
            }
        }
    }
    if (best < 0) return;
    t.pairedUnit = best;
    gUnit[best].pairedUnit = transport;
    if (!setUp && bestScore != 1) return;
    if (gUnit[best].buyGroup == 1) return;
    int16_t next = best;
    while (loadPassenger(transport, next) >= 0 && gScenario.currentTurn == 0) {
        ++next;
        if (!validUnit(next)) break;
        const UnitRec& n = gUnit[next];
        const int fam = gClassFamily[n.unitClass];
        if (!n.inUse || (fam != 4 && fam != 5) || n.formation != t.formation || n.men > liftMen(t)) break;
    }
}

void placeBoat(int16_t unit) {
    if (!validUnit(unit)) return;
    const int s = sideIndex(gUnit[unit].side);
    const bool east = gScenario.mapEdge[s] == 1;
    const int16_t rowFirst = std::max<int16_t>(0, gDeployRowMin[s]);
    const int16_t rowEnd = std::min<int16_t>(gMaxY, gDeployRowMax[s]);
    for (int16_t x = 1; x <= gMaxX - 2; ++x) {
        const bool inside = east ? (x * 100 > 75 * gMaxX && x < gMaxX - 8) : (x > 8 && x * 100 < 25 * gMaxX);
        if (!inside) continue;
        for (int16_t y = rowFirst; y < rowEnd; ++y) {
            if (gTerId[hexIndex(x, y)] != 40 || findUnitAtHex(x, y) >= 0) continue;
            placeMapObject(unit, x, y);
            countUnitsPerHex(gUnit[unit].side);
            return;
        }
    }
}

void placeForwardOutpost() {
    const int16_t side = gActiveSide;
    const int s = sideIndex(side);
    const bool east = gScenario.mapEdge[s] == 1;
    const int16_t ox = gScenario.objectiveX[0], oy = gScenario.objectiveY[0];
    const int16_t goal = east ? 2 : static_cast<int16_t>(gMaxX - 2);
    const int16_t steps = findPath(static_cast<int16_t>(side * 100 + 1), 9999, ox, oy, goal, oy);
    if (steps < 0) return;
    const int16_t n = static_cast<int16_t>(randomBelow(9) + 9);
    int16_t px = -1, py = -1;
    // Only entries that exist: a short path has fewer than n steps.
    for (int i = steps - n; i <= steps - 2; ++i) {
        if (i < 0 || i >= kPathStepMax) continue;
        const PathStep& p = gPathSteps[i];
        const bool behind = east ? p.x * 10 >= 6 * gMaxX : p.x * 10 <= 4 * gMaxX;
        if (behind) {
            px = p.x;
            py = p.y;
            break;
        }
    }
    if (px < 0) return;
    const int16_t firstForm = nextFormationOfSide(-1, side);
    int16_t outpost = -1;
    for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
        const FormRec& fr = gForm[f];
        if (!fr.inUse || fr.side != side || f == firstForm || !validUnit(fr.leadUnit)) continue;
        if (gClassFamily[gUnit[fr.leadUnit].unitClass] == 4) {
            outpost = f;
            break;
        }
    }
    if (outpost < 0) return;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.formation != outpost || gClassFamily[r.unitClass] != 4) continue;
        bool placed = false;
        for (int16_t x = px - 1; x <= px + 1 && !placed; ++x) {
            for (int16_t y = py - 1; y <= py + 1 && !placed; ++y) {
                if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) continue;
                if (findUnitAtHex(x, y) >= 0 || gMine[hexIndex(x, y)] == 1) continue;
                const int16_t cost = hexMoveCost(x, y, u, 0);
                if (cost < 2 || cost > 19) continue;
                placeMapObject(u, x, y);
                ++gUnitCountMap[hexIndex(x, y)];
                gLoc[u].hullDirection = static_cast<int16_t>(3 * (east ? 1 : 0));
                gLoc[u].hidden = 1;
                placed = true;
            }
        }
    }
}
