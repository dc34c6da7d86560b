/*
 * Places units for the start of a battle: whole sides in a column near their map edge, or one
 * formation around the cursor. The two line-up routines share the helpers for rows, facing, boats,
 * digging in and water. A unit gets its hex first and is moved off water last, because that step
 * reads the position just set. Both routines end by clearing the way-points. Formation deployment
 * then works on units already on the map and copies the leading unit's facing, so it belongs after
 * a line-up.
 */
#include "battleui/lineup.h"

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/orders_helpers.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "rules/unit_icons.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/map_edges.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

constexpr uint8_t kLightAircraft = 50;

int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}

// Only the one-side line-up goes by this list; the line-up of both sides tests the unit's
// offMapUnit flag and the light aircraft class instead.
bool isOffMapClassForSide(uint8_t c) {
    switch (c) {
    case 10:
    case 16:
    case 31:
    case 155:
    case 156:
    case 44:
    case 223:
        return true;
    default:
        return false;
    }
}

bool neverGetsBoats(uint8_t c) {
    switch (c) {
    case 3:
    case 150:
    case 182:
    case 49:
    case 187:
    case 188:
        return true;
    default:
        return false;
    }
}

// Missions 0 and 1 attack; 2 and above defend.
bool attacking(int side) {
    return gScenario.mission[side] < 2;
}

// A hex outside the map array counts as dry, which also keeps the index into gBlock in range.
bool hasWater(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= tqz::kMapCols || y >= tqz::kMapRows) return false;
    return (gBlock[hexIndex(x, y)].terrainFlags & kTerWater) != 0;
}

// Each side fills its column from row 1 downward, wrapping after row gMaxY - 2.
class Column {
  public:
    explicit Column(int16_t x) : x_(x) {}
    int16_t x() const { return x_; }
    // With gMaxY 20 the rows run 1 to 18 and then start at 1 again, so a side with more than 18
    // units in its column reuses rows.
    int16_t nextRow() {
        if (row_ > gMaxY - 2) row_ = 1;
        return row_++;
    }

  private:
    int16_t x_;
    int16_t row_ = 1;
};

// Direction in the map object and bearing in the unit record describe the same facing, so both are
// written together, for hull and turret alike.
void takeStartFacing(int16_t u, int16_t side) {
    const int16_t d = startFacing(side);
    gLoc[u].hullDirection = gLoc[u].turretDirection = d;
    gUnit[u].hullBearing = gUnit[u].turretBearing = hexDirectionBearing(d);
}

void giveRiverBoats(UnitRec& r) {
    if (gWideRiver == 1 && r.vehicleOrGun == 0 && attacking(r.side) && r.airUnit == 0 &&
        !neverGetsBoats(r.unitClass))
        r.riverBoats = 1;
}

// The mission that decides whether lined-up units start dug in (an Assault counts as a Defend).
bool digsInForMission(int mission, const UnitRec& r) {
    // Missions 0 and 3 therefore qualify and 1 and 2 do not; the unit's class movement must also
    // be 4 or less.
    if (mission == 0) mission = 3;
    return mission == 3 && gClassMovement[r.unitClass] <= 4;
}

// A ground unit that cannot swim is not left standing on water: it moves down its column to the
// first dry hex.
void moveOffWater(int16_t u) {
    UnitRec& r = gUnit[u];
    LocRec& l = gLoc[u];
    if (l.x < 0 || l.y < 0 || r.reinforceTurn != 0 || r.swimSpeed != 0 || r.carriedBy >= 0 || r.airUnit)
        return;
    if (!hasWater(l.x, l.y)) return;
    // The search starts at row 1, not at the unit's own row, so it may also move the unit up. If
    // the whole column is wet, the unit stays where it is.
    for (int16_t y = 1; y <= gMaxY - 2; ++y)
        if (!hasWater(l.x, y)) {
            placeMapObject(u, l.x, y);
            return;
        }
}

// Clears the whole table, so lining up one side also drops the other side's way-points.
void clearAllWaypoints() {
    for (auto& form : gWay)
        for (WayPoint& w : form)
            w.x = w.y = -1;
}

} // namespace

void assignMapEdgesByNations() {
    chooseMapEdges();
}

// With gMaxX 40 the columns are 1 and 38, one hex in from the first and last.
int16_t lineUpColumn(int16_t edge) {
    return static_cast<int16_t>(edge == 0 ? 1 : gMaxX - 2);
}

// The two sides get opposite directions: the side at column 1 faces 0, the side at the far column
// faces 3. With mapEdge[0] set, side 0 gets 3 and side 1 gets 0.
int16_t startFacing(int16_t side) {
    const int edge0 = gScenario.mapEdge[0] ? 1 : 0;
    return static_cast<int16_t>(side == 0 ? 3 * edge0 : 3 * (1 - edge0));
}

// The side argument matters only in the editor, where it limits the landing craft offer to that
// side; the units of both sides are lined up either way. Side 1's column is derived from side 0's
// edge, so the two can't share one.
void lineUpBothSidesAtEdges(int16_t side) {
    if (gScenario.mission[1] == 0 && gBeach == 1 && (!gEditorMode || side == 1))
        gBattleUiHooks.offerLandingCraft(1);
    if (gScenario.mission[0] == 0 && gBeach == 1 && (!gEditorMode || side == 0))
        gBattleUiHooks.offerLandingCraft(0);
    const int16_t edge0 = gScenario.mapEdge[0] ? 1 : 0;
    Column cols[2] = {Column(lineUpColumn(edge0)), Column(lineUpColumn(static_cast<int16_t>(1 - edge0)))};
    const bool keepScenarioFacing = gScenario.scenarioBattle && !gEditorMode;
    for (int16_t u = 0; u < unitLimit(); ++u) {
        UnitRec& r = gUnit[u];
        if (!r.inUse || r.men == 0 || r.carriedBy >= 0 || r.status >= kStatusAbandoned) continue;
        r.commandLink = 2;
        if (r.offMapUnit || r.unitClass == kLightAircraft) {
            r.offMap = 1;
            if (r.unitClass == kLightAircraft) r.offMapSupport = 1;
            // The icons are set with the owner as it stood before the next line overwrites it.
            if (r.unitClass == 44 || r.unitClass == 223) setUnitMapIcons(gLoc[u].owner, u);
            gLoc[u].owner = r.side;
        } else {
            const int s = r.side == 1 ? 1 : 0;
            // Only a unit without a position takes a row. One already placed keeps its hex, and a
            // reinforcement stays unplaced until its turn.
            if (gLoc[u].x == -1 && r.reinforceTurn == 0) {
                Column& c = cols[s];
                const int16_t y = c.nextRow();
                placeMapObject(u, c.x(), y);
            }
            if (!keepScenarioFacing) takeStartFacing(u, static_cast<int16_t>(s));
            setUnitMapIcons(s, u);
            updateUnitIcon(u);
            if (r.reinforceTurn == 0) r.offMap = 0;
            r.status = kStatusReady;
            giveRiverBoats(r);
            if (s == 1 && digsInForMission(gScenario.mission[0], r)) r.dugIn = 1;
        }
        gLoc[u].hidden = 1;
        moveOffWater(u);
    }
    refreshUnitFlagMarkers();
    renumberFormationUnits();
    clearAllWaypoints();
}

void lineUpSideAtEdge(int16_t side) {
    const int n = unitLimit();
    for (int16_t u = 0; u < n; ++u) {
        UnitRec& r = gUnit[u];
        // Runs before the landing craft offers, so the side's units already count as on the map
        // when those hooks are called.
        if (r.inUse && r.side == side && r.offMapUnit == 0 && r.reinforceTurn == 0) r.offMap = 0;
    }
    if (gCampNum != 3 && gBeach == 1) {
        if (attacking(1)) gBattleUiHooks.offerLandingCraft(1);
        if (attacking(0)) gBattleUiHooks.offerLandingCraft(0);
    }
    // Campaign kind 3 decides digging in by side 1's mission, the other kinds by side 0's,
    // whichever side is being lined up.
    const int mission = gCampNum == 3 ? gScenario.mission[1] : gScenario.mission[0];
    Column col(lineUpColumn(gScenario.mapEdge[side == 1 ? 1 : 0] ? 1 : 0));
    for (int16_t u = 0; u < n; ++u) {
        UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side) continue;
        if (r.coreUnit && r.status > kStatusAbandoned) {
            r.offMap = 1;
            continue;
        }
        if (r.lossPoints >= r.cost || r.carriedBy >= 0 || r.status > kStatusRouted) continue;
        r.commandLink = 2;
        if (isOffMapClassForSide(r.unitClass)) {
            r.offMap = 1;
            if (r.unitClass == 44 || r.unitClass == 223) setUnitMapIcons(gLoc[u].owner, u);
            gLoc[u].owner = r.side;
            continue;
        }
        // Such a unit goes to its stored arrival hex, uses up no row of the column and keeps its
        // facing.
        if (side == 0 && r.auxStatus == 2) {
            placeMapObject(u, r.arrivalX, r.arrivalY);
        } else {
            const int16_t y = col.nextRow();
            placeMapObject(u, col.x(), y);
            takeStartFacing(u, side);
        }
        setUnitMapIcons(side, u);
        updateUnitIcon(u);
        r.offMap = 0;
        // A unit that digs in keeps its status; the others become Ready. Only side 0 loses an
        // earlier dugIn here.
        if (digsInForMission(mission, r)) {
            r.dugIn = 1;
        } else {
            r.status = kStatusReady;
            if (side == 0) r.dugIn = 0;
        }
        giveRiverBoats(r);
        gLoc[u].hidden = 1;
        moveOffWater(u);
    }
    refreshUnitFlagMarkers();
    clearAllWaypoints();
}

void restoreAuxiliaryPositions(uint8_t show) {
    for (int16_t u = 0; u < unitLimit(); ++u) {
        const UnitRec& r = gUnit[u];
        if (r.auxStatus == 0 || r.reinforceTurn != 0) continue;
        if (r.auxStatus == 1 || r.carriedBy < 0) {
            removeMapObject(u);
        } else {
            // Only 1 reveals the unit; other values hide it.
            gLoc[u].hidden = show == 1 ? 0 : 1;
            placeMapObject(u, r.arrivalX, r.arrivalY);
        }
    }
}

namespace {

// Keeps two hexes free at each edge: with gMaxX 40, x stays within 2 to 37.
void clampInside(int16_t* x, int16_t* y) {
    if (*x < 2) *x = 2;
    if (*y < 2) *y = 2;
    if (*x > gMaxX - 3) *x = static_cast<int16_t>(gMaxX - 3);
    if (*y > gMaxY - 3) *y = static_cast<int16_t>(gMaxY - 3);
}

// Vehicle here means class movement above 0; the vehicleOrGun field plays no part.
bool isVehicleClass(const UnitRec& r) {
    return gClassMovement[r.unitClass] > 0;
}

// Ground that a unit could not stand on even when forced there: deep water for a ground unit that
// cannot swim, an impassable hex for a vehicle.
bool cannotStandOn(const UnitRec& r, int16_t x, int16_t y) {
    const BlockRec& b = gBlock[hexIndex(x, y)];
    // Water at height -1 is shallow enough to stand in; -2 and below is deep.
    if ((b.terrainFlags & kTerWater) && b.height < -1 && gClassMovement[r.unitClass] <= 3 && r.swimSpeed == 0)
        return true;
    return isVehicleClass(r) && (b.terrainFlags & kTerImpassable);
}

// Stricter than cannotStandOn: buildings, swamp, mud and mines also count against a hex. A swimmer
// is kept out of deep water too when its side's mission is 2 or above.
bool unfitForFormation(const UnitRec& r, int16_t x, int16_t y) {
    const int i = hexIndex(x, y);
    const BlockRec& b = gBlock[i];
    const bool vehicle = isVehicleClass(r);
    if (vehicle && (b.terrainFlags & (kTerStoneBuilding | kTerWoodBuilding))) return true;
    if ((b.terrainFlags & kTerWater) && b.height < -1 && gClassMovement[r.unitClass] <= 3 &&
        (r.swimSpeed == 0 || gScenario.mission[r.side == 1 ? 1 : 0] >= 2))
        return true;
    if (vehicle && (b.terrainFlags & (kTerSwamp | kTerMud | kTerImpassable))) return true;
    if (r.status > kStatusRouted) return true;
    return gMine[i] == 1;
}

} // namespace

void deployFormationAroundCursor(int16_t formation) {
    if (formation < 0 || formation >= tqz::kMaxForms) return;
    int16_t ax = gCursorX, ay = gCursorY;
    clampInside(&ax, &ay);
    const int16_t hq = gForm[formation].leadUnit;
    if (hq < 0 || hq >= tqz::kMaxUnits) return;
    const int side = gUnit[hq].side == 1 ? 1 : 0;
    const int edge = gScenario.mapEdge[side] ? 1 : 0;
    // Read once before anything moves, so the whole formation ends with the same facing.
    const int16_t facing = gLoc[hq].hullDirection;
    const int16_t bearing = gUnit[hq].hullBearing;
    for (int16_t u = 0; u < unitLimit(); ++u) {
        UnitRec& r = gUnit[u];
        if (r.formation != formation || !r.inUse || r.reinforceTurn != 0 || r.men == 0 || r.auxStatus == 2 ||
            r.carriedBy >= 0 || r.offMapUnit != 0 || r.offMap != 0)
            continue;
        // The offset table is used by the last digit of the place: place 13 takes entry 3.
        const int place = r.formPlace % 10;
        int16_t x = static_cast<int16_t>(ax + kFormationOffset[edge][place][0]);
        int16_t y = static_cast<int16_t>(ay + kFormationOffset[edge][place][1]);
        const int16_t scatter = randomBelow(3);
        if (scatter == 1) {
            // A scattered unit ignores its formation offset and lands near the cursor. With draws
            // of 0 to 3 and 0 to 5 it is at most 3 columns and 5 rows away, more often close than
            // far. Each draw has its own statement because C++ leaves the order of calls within
            // one expression open, and the order decides which draw is subtracted.
            const int16_t dx1 = randomBelow(4);
            const int16_t dx2 = randomBelow(4);
            const int16_t dy1 = randomBelow(6);
            const int16_t dy2 = randomBelow(6);
            x = static_cast<int16_t>(ax + dx1 - dx2);
            y = static_cast<int16_t>(ay + dy1 - dy2);
        }
        clampInside(&x, &y);
        // Each retry steps on from the last rejected hex, not from the first choice, so the unit
        // can wander away from its place. Clamping every step keeps the next lookup inside the
        // map.
        for (int retry = 0; unfitForFormation(r, x, y) && retry < 50; ++retry) {
            const int16_t dy1 = randomBelow(2);
            const int16_t dy2 = randomBelow(2);
            const int16_t dx1 = randomBelow(3);
            const int16_t dx2 = randomBelow(3);
            y = static_cast<int16_t>(y + dy1 - dy2);
            x = static_cast<int16_t>(x + dx1 - dx2);
            clampInside(&x, &y);
        }
        // After the retries the unit takes the last hex, unless it could not stand there at all: then
        // it keeps its place on the line.
        if (cannotStandOn(r, x, y)) continue;
        placeMapObject(u, x, y);
        gLoc[u].hullDirection = facing;
        // Class family 4 keeps the turret direction it had.
        if (gClassFamily[r.unitClass] != 4) gLoc[u].turretDirection = facing;
        r.hullBearing = r.turretBearing = bearing;
    }
}
