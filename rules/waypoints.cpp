/*
 * Gathers, in one pass over gUnit and gLoc, how far a formation's units of the active side stand
 * from its first way-point, and moves the route in gWay up one entry once they are near enough.
 */
#include "rules/waypoints.h"

#include "mapview/mapview.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/unit_classes.h"

void advanceFormationWaypoints(int16_t formation) {
    if (formation < 0 || formation >= tqz::kMaxForms) return;
    WayPoint* route = gWay[formation];
    const int16_t wx = route[0].x, wy = route[0].y;
    if (wx <= 0 || wy <= 0) return;

    int16_t sum = 4, far = 0, onField = 0;
    for (int k = 0; k < gUnitCount && k < tqz::kMaxUnits; ++k) {
        const UnitRec& u = gUnit[k];
        if (!u.inUse || u.side != gActiveSide || u.formation != formation) continue;
        const LocRec& loc = gLoc[k];
        // Foot units count until destroyed, vehicles until they burn; a passenger off the map
        // never counts.
        int limit = gClassMovement[u.unitClass] == 0 ? kStatusDestroyed : kStatusBurning;
        if (loc.x == -1 && u.carriedBy >= 0) limit = 0;
        if (u.status >= limit || u.moveAllowance <= 5) continue;
        const int16_t d = hexDistance(wx, wy, loc.x, loc.y);
        if (d < 5) sum += 4;
        if (loc.x >= 0 && loc.y >= 0 && loc.x < gMaxX && loc.y < gMaxY &&
            (gBlock[hexIndex(loc.x, loc.y)].terrainFlags & kTerField))
            ++onField;
        if (d > far) far = d;
    }
    // Each counted unit within 4 hexes adds 4 to the allowed distance: three of them give 4 + 12 =
    // 16, so a straggler 17 hexes away holds the route unless a unit is on a field. With no
    // counted units far is 0 and the entry drops.
    if (far > sum && onField == 0) return;
    for (int i = 0; i + 1 < tqz::kWayPoints; ++i)
        route[i] = route[i + 1];
    route[tqz::kWayPoints - 1] = WayPoint{-1, -1};
}
