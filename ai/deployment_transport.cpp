// The computer deployment's transports, boats, forward outpost and the formation type query.
#include <algorithm>

#include "ai/deployment.h"
#include "ai/deployment_detail.h"
#include "mapview/mapview.h"
#include "rules/hit.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"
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
} // namespace

int16_t formationTypeOf(int16_t formation) {
    if (formation < 0 || formation >= tqz::kMaxForms) return 1;
    const int16_t oob = gForm[formation].oobFormation;
    // Entry 0 and numbers past the table count as no type, so the buffer is read only at entries
    // that exist.
    if (oob < 1 || oob >= oobl::kFormationEntries) return 1;
    return gOobBuffer[oobl::kFormType + oob];
}

// The side's row band must be drawn first: while gDeployRowMax is still 0 the row loop is empty
// and the boat stays where it was, as it does when no free water turns up.
void placeBoat(int16_t unit) {
    if (!validUnit(unit)) return;
    const int s = sideIndex(gUnit[unit].side);
    const bool east = gScenario.mapEdge[s] == 1;
    const int16_t rowFirst = std::max<int16_t>(0, gDeployRowMin[s]);
    const int16_t rowEnd = std::min<int16_t>(gMaxY, gDeployRowMax[s]);
    for (int16_t x = 1; x <= gMaxX - 2; ++x) {
        // Comparing products avoids losing a fraction to integer division. On a map 100 columns
        // wide the east side searches 76 to 91 and the west side 9 to 24.
        const bool inside = east ? (x * 100 > 75 * gMaxX && x < gMaxX - 8) : (x > 8 && x * 100 < 25 * gMaxX);
        if (!inside) continue;
        for (int16_t y = rowFirst; y < rowEnd; ++y) {
            if (gTerId[hexIndex(x, y)] != 40 || firstUnitOnMapHex(x, y) >= 0) continue;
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
    // n is 9 to 17. With 30 steps and n at 12, entries 18 to 28 are tried, and the first one
    // inside the side's own two fifths of the map becomes the post.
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
        // The lead unit's number is checked before its class is read, and that class alone decides
        // whether the formation counts as infantry.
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
                if (firstUnitOnMapHex(x, y) >= 0 || gMine[hexIndex(x, y)] == 1) continue;
                // The cost is asked for this very unit, and 2 to 19 is accepted. The block has
                // nine hexes at most, so a unit that finds none keeps its place.
                const int16_t cost = hexMoveCost(x, y, u, 0);
                if (cost < 2 || cost > 19) continue;
                placeMapObject(u, x, y);
                // The count is raised by hand for the one hex, where placeBoat recounts the whole
                // side.
                ++gUnitCountMap[hexIndex(x, y)];
                // Direction 0 points east and 3 west, so the unit faces away from its own edge.
                gLoc[u].hullDirection = static_cast<int16_t>(3 * (east ? 1 : 0));
                gLoc[u].hidden = 1;
                placed = true;
            }
        }
    }
}
