/*
 * Moves a unit by single hexes toward a goal and applies what follows from the step: mines, wire,
 * collapsing buildings, bogging, captured objectives, dust and spotting. moveUnitTowardHex tries
 * directions until one is accepted, places the unit, charges moveUsed and then runs the helpers in
 * a fixed order on the shared unit, location and map arrays. keepUndoState has to run before a
 * move for undoLastMove to restore it, and events such as launching a boat or taking an objective
 * set gUndoUnit to -1 to rule that out. Reversing uses the same step routine with the hex behind
 * the vehicle as its goal.
 */
#include "rules/move.h"

#include <algorithm>

#include "rules/destroy.h"
#include "rules/engineers.h"
#include "rules/fire_state.h"
#include "rules/hooks_move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "shell/pool.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// The unit whose saved move may be taken back. With -1, undoLastMove does nothing.
int16_t gUndoUnit = -1;
// Divides the bogging risk in rollStuck, so a larger value means fewer stuck vehicles. Zero or a
// negative value is replaced there by 60.
int16_t gBogDivisor = 70;
uint8_t gUnitMoving = 0;

namespace {
// There is one slot, so saving a second unit overwrites the first. Men, losses, move allowance and
// map changes are not kept, which is why events that alter them cancel the undo instead.
struct UndoState {
    int16_t x = -1, y = -1;
    uint8_t moveUsed = 0, status = 0, hexesMoved = 0;
    int16_t hullBearing = 0, turretBearing = 0, direction = 0;
} sUndo;

// Checks the index range only. Callers that need a live unit must test inUse as well.
bool validUnit(int u) {
    return u >= 0 && u < gUnitCount && u < tqz::kMaxUnits;
}
// Tests the scenario's extent and the array dimensions, so a hex that passes can be used with
// hexIndex.
bool insideMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
uint32_t flagsAt(int x, int y) {
    return insideMap(x, y) ? gBlock[hexIndex(x, y)].terrainFlags : 0;
}
// Terrain id 40 counts as water even where the water flag is not set.
bool waterAt(int x, int y) {
    return insideMap(x, y) &&
           ((gBlock[hexIndex(x, y)].terrainFlags & kTerWater) || gTerId[hexIndex(x, y)] == 40);
}
bool bridgeOrRoad(uint32_t f) {
    return (f & (kTerWoodBridge | kTerStoneBridge | kTerSecondaryRoad | kTerPavedRoad)) != 0;
}
// A value of 0 or 1 names the one side the computer plays, and 3 stands for both. A value of 2
// matches neither of those two sides.
bool computerPlays(int side) {
    return gSideControl == side || gSideControl == 3;
}
bool activeSideIsComputer() {
    return computerPlays(gMoveHooks.activeSide());
}
bool isAircraftUnit(const UnitRec& u) {
    return u.airUnit || classInSet(kSetAircraft, u.unitClass);
}
bool isMotorcycle(int cls) {
    return cls == 49 || cls == 187 || cls == 188;
}
// Multiplies before dividing so that small ratios are not lost, and drops the remainder: 1950 at
// 133/100 gives 2593.
int32_t scaled(int32_t v, int32_t num, int32_t den) {
    return v * num / den;
}

// The first wire object on a hex (strength above 1000), -1 none.
int32_t wireObjectAt(int16_t x, int16_t y) {
    return findWireObject(x, y);
}

// The chance comes from loadCost and the movement class. A loadCost of 40 gives 60 for most
// vehicles, 30 for all-terrain and 12 for wheeled ones, and the limits of 10 and 90 leave room for
// both outcomes. The undo is cancelled even if the roll fails.
void flattenWire(int16_t unit, int16_t x, int16_t y, int m) {
    UnitRec& u = gUnit[unit];
    gUndoUnit = -1;
    const int k = m == kMoveAllTerrain ? 2 : (m == kMoveWheeled ? 5 : 1);
    int32_t chance = u.loadCost * 3 / 2 / k;
    chance = std::clamp<int32_t>(chance, 10, 90);
    const int16_t roll = randomBelow(99);
    if (roll >= chance) return;
    const int32_t obj = wireObjectAt(x, y);
    if (obj < 0) return;
    // One strand goes for certain and each of two further rolls can add another, so a success
    // removes one to three.
    int strands = 1;
    const int16_t extra1 = randomBelow(99);
    if (extra1 < u.loadCost) ++strands;
    const int16_t extra2 = randomBelow(99);
    if (extra2 < u.loadCost) ++strands;
    gMoveHooks.askComputerBombardOnHex(x, y, static_cast<int16_t>(strands * 4 + 5), u.side);
    LocRec& w = gLoc[obj];
    w.turretDirection = static_cast<int16_t>(w.turretDirection - strands);
    // For a wire object turretDirection holds 1000 plus the strands left. Wire at 1003 that loses
    // three reaches 1000 and is taken off the map, and the path data is told because the hex has
    // changed.
    const bool removed = w.turretDirection <= 1000;
    if (removed) {
        pathTerrainChanged();
        gWire[hexIndex(x, y)] = 0;
        removeMapObject(obj);
    }
    if (computerPlays(u.side)) return;
    if (removed)
        moveMessage(false, "%.15s FLATTENS THE WIRE", u.name);
    else if (strands == 1)
        moveMessage(false, "%.15s FLATTENS 1 STRAND OF WIRE", u.name);
    else
        moveMessage(false, "%.15s FLATTENS %d STRAND OF WIRE", u.name, strands);
    waitMilliseconds(2000);
    gMoveHooks.pause();
}

// Turns the building hex into rough ground and may trap the vehicle that caused it. The caller
// passes the cost of the step, which serves as the odds of being caught.
void collapseStructure(int16_t unit, int16_t x, int16_t y, int16_t cost) {
    UnitRec& u = gUnit[unit];
    const int h = hexIndex(x, y);
    gMoveHooks.damageTerrain(x, y, 99);
    gRoad[h] = gPaved[h];
    pathTerrainChanged();
    // Without clearing the building flags, the next vehicle to enter would bring the same
    // structure down again.
    gBlock[h].terrainFlags &= ~(kTerStoneBuilding | kTerWoodBuilding);
    gBlock[h].terrainFlags |= kTerRough;
    gUndoUnit = -1;
    bool caught = false;
    // A cost of 5 traps the vehicle on 5 of 20 draws, and 20 or more traps it every time. With the
    // preference off nobody is caught and no number is drawn.
    if (gPref[PREF_BREAK] != 0) {
        const int16_t roll = randomBelow(20);
        caught = roll < cost;
    }
    if (!caught) {
        gMoveHooks.centreMapView(x, y);
        moveMessage(false, "**** Structure Collapses ****");
        gMoveHooks.playAnimation(1500, x, y);
        gMoveHooks.addSmokeToHex(x, y, 10);
        gMoveHooks.pause();
        return;
    }
    // With both speeds at zero the unit can move neither on land nor in water. The mover checks
    // moveAllowance before its bogging roll, so a trapped vehicle is not tested again in the same
    // step.
    u.moveAllowance = 0;
    u.swimSpeed = 0;
    u.moveUsed = 0;
    u.lossPoints = static_cast<int16_t>(u.lossPoints + 1);
    gLoc[unit].hidden = 0;
    gMoveRules.placeEffectMarker(unit, kMarkerImmobilised, 0);
    if (!activeSideIsComputer()) {
        gMoveHooks.centreMapView(x, y);
        moveMessage(false, "%.15s IMMOBILISED >>>> Structure Collapses <<<<<", u.name);
        gMoveHooks.playAnimation(1500, x, y);
        gMoveHooks.addSmokeToHex(x, y, 10);
        gMoveHooks.pause();
    }
}

// Vehicles bog down in soft or broken ground. The roll follows the order the risk is built in.
void rollStuck(int16_t unit, int16_t x, int16_t y, int16_t leftX, int16_t leftY, int m, int16_t reversing) {
    UnitRec& u = gUnit[unit];
    const int h = hexIndex(x, y);
    const uint32_t f = gBlock[h].terrainFlags;
    const int terId = gTerId[h];
    const bool paddy = terId >= 230 && terId <= 245;
    const bool water = (f & kTerWater) || terId == 40;
    const bool wire = gWire[h] != 0;
    // A road or bridge carries the vehicle over whatever ground the hex has, so no number is
    // drawn.
    if (gRoad[h] != -1 || (f & (kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge | kTerStoneBridge)))
        return;
    const bool soft = (f & (kTerSwamp | kTerStream | kTerMud | kTerTrench | kTerSnowdrifts | kTerSoftSand |
                            kTerHedgerow | kTerVolcanicSand)) ||
                      paddy || wire || (water && u.swimSpeed == 0);
    if (!soft) return;

    // The risk is held in hundredths so that the percentage steps below keep some precision.
    // Weight of size and hexes already moved this turn differs by movement class, with wheels
    // worst off.
    int32_t R;
    if (m == kMoveWheeled)
        R = (u.size + u.hexesMoved * 3 + 25) * 100;
    else if (m == kMoveAllTerrain)
        R = (u.size + u.hexesMoved * 2 + 12) * 100;
    else
        R = (u.size + u.hexesMoved + 7) * 100;
    // Experience is capped at 90 for this test, so even the best crew can fail it and carry half
    // as much risk again. Those who pass get a second draw, with at least 5 chances in 100 of
    // halving the risk.
    const int16_t skill = randomBelow(100);
    if (skill > std::min<int>(u.experience, 90)) {
        R = scaled(R, 3, 2);
    } else {
        const int16_t luck = randomBelow(100);
        if (luck < std::max<int>(u.experience / 10, 5)) R /= 2;
    }
    if (u.status == kStatusPinned)
        R = scaled(R, 12, 10);
    else if (u.status == kStatusRouted)
        R = scaled(R, 175, 100);
    // The percentages are given in the order all-terrain, wheeled, other.
    auto byClass = [m](int32_t v, int a2, int a1, int other) {
        return scaled(v, m == kMoveAllTerrain ? a2 : (m == kMoveWheeled ? a1 : other), 100);
    };
    // Only the first matching kind of ground scales the risk, so mud on a hex with snowdrifts adds
    // nothing. Figures below 100 make the ground easier than the base risk.
    if (f & (kTerSnowdrifts | kTerSoftSand)) {
        R = byClass(R, 35, 55, 20);
        if ((f & kTerSnowdrifts) && u.unitClass == 167) R = scaled(R, 5, 100);
    } else if (f & (kTerMud | kTerTrench)) {
        R = byClass(R, 140, 155, 130);
        if (f & kTerMud) R = scaled(R, 133, 100);
        if ((f & kTerTrench) && (f & kTerHole)) R = scaled(R, 75, 100);
    } else if (f & kTerVolcanicSand) {
        R = byClass(R, 110, 140, 80);
    } else if (f & kTerHedgerow) {
        R = byClass(R, 145, 175, 125);
        if (f & kTerHole) R = scaled(R, 50, 100);
    }
    if ((f & kTerStream) && gBlock[h].height == -1) R = scaled(R, 3, 100);
    if (u.status == kStatusReady && activeSideIsComputer()) R = scaled(R, 15, 100);
    if (wire) R += (m == kMoveAllTerrain ? 5 : (m == kMoveWheeled ? 10 : 3)) + (u.unitClass == 24 ? 3 : 0);
    if (reversing) R = scaled(R, 3, 2);
    const int16_t divisor = gBogDivisor > 0 ? gBogDivisor : 60;
    // A tracked vehicle of size 5 with 3 hexes moved starts at 1500. Mud takes that to 1950 and
    // then 2593, and a divisor of 70 makes it 37, so rolls of 1 to 36 stick. The limits keep the
    // result between 2 and 90.
    int32_t P = std::clamp<int32_t>(R / divisor, 2, 90);
    int32_t roll = randomOneTo(100);
    // A computer unit about to stick escapes on 80 of 100 draws. Otherwise it sticks only if its
    // first roll was 1, because the limit is now 2.
    if (roll < P && activeSideIsComputer()) {
        P = 2;
        const int16_t spare = randomBelow(100);
        if (spare < 80) roll = 99;
    }
    if (paddy && u.swimSpeed > 0) P = std::min<int32_t>(P, 10);
    const bool frozen = gScenario.season == 2 && gScenario.climateClass != 3 &&
                        (gScenario.month == 1 || gScenario.month == 2);
    // On a frozen stream the roll becomes 200, which no limit can reach since the highest is 90,
    // so the vehicle gets across.
    if (frozen) {
        if ((f & kTerStream) || (insideMap(leftX, leftY) && gTerId[hexIndex(leftX, leftY)] == 431))
            roll = 200;
        if ((f & kTerSwamp) && roll < 199) roll = scaled(roll, 3, 10);
    }
    if (roll >= P) return;

    // The vehicle stays where it is for good, so the move can't be taken back. The computer's turn
    // ends here without a message.
    gUndoUnit = -1;
    u.moveAllowance = 0;
    u.swimSpeed = 0;
    u.moveUsed = 0;
    if (activeSideIsComputer()) return;
    const char* line = ">>> Stuck in the mud <<<";
    // The first match names the cause, so a hex with both swamp and mud reports the swamp.
    if (f & kTerSwamp)
        line = ">>> Stuck in swamp <<<";
    else if (f & kTerStream)
        line = ">>> Stuck in river <<<";
    else if (f & kTerMud)
        line = ">>> Stuck in the mud <<<";
    else if (f & kTerTrench)
        line = ">>> Stuck in ditch <<<";
    else if (f & kTerSnowdrifts)
        line = ">>> Stuck in snowdrift <<<";
    else if (f & kTerSoftSand)
        line = ">>> Stuck in soft sand <<<";
    else if (f & kTerHedgerow)
        line = ">>> Stuck in hedgerow <<<";
    else if (water)
        line = ">>> Stuck in deep water <<<";
    else if (f & kTerVolcanicSand)
        line = ">>> Stuck in volcanic sand <<<";
    else if (paddy)
        line = ">>> Stuck in Paddy Field <<<";
    else if (wire)
        line = ">>> Stuck in Barbed Wire <<<";
    gMoveHooks.centreMapView(x, y);
    moveMessage(false, "%.15s IMMOBILISED %s", u.name, line);
    waitMilliseconds(2000);
    gMoveHooks.pause();
}

// Works on the hex being left. Wet ground or visibility of 60 or less gives no dust. In climate
// class 0 a secondary road gives 20 + 10 + 4 = 34, while other climates need certain months,
// better visibility or a road.
void raiseDust(int16_t unit, int16_t x, int16_t y) {
    const UnitRec& u = gUnit[unit];
    const uint32_t f = flagsAt(x, y);
    if (f & (kTerStream | kTerWater | kTerSwamp)) return;
    const int vis = gScenario.visibility;
    if (vis <= 60) return;
    const bool road = (f & kTerSecondaryRoad) != 0;
    const int month = gScenario.month;
    int amount = 0;
    if (gScenario.climateClass == 0) {
        amount = 20 + (road ? 10 : 0) + (vis > 54 ? 4 : 0);
    } else if (gScenario.climateClass == 2 && month >= 6 && month <= 8) {
        if (vis > 70) amount = 16 + (road ? 9 : 0) + (vis > 64 ? 4 : 0);
    } else if ((gScenario.climateClass == 2 && month >= 4 && month <= 10 && vis > 80) ||
               (gScenario.climateClass == 3 && vis > 80)) {
        if (road) amount = 16;
    }
    if (amount <= 0) return;
    gMoveHooks.addSmokeToHex(x, y, static_cast<int16_t>(amount));
    gMoveHooks.askComputerBombardOnHex(x, y, static_cast<int16_t>(u.hexesMoved + 5), u.side);
}

// Objectives owned by another side on the unit's hex change hands; returns how many did.
int captureObjectives(int16_t unit) {
    if (!validUnit(unit)) return 0;
    const UnitRec& u = gUnit[unit];
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    int taken = 0;
    for (int k = 0; k < tqz::kObjectives; ++k) {
        const uint8_t owner = gScenario.objectiveOwner[k];
        // Objectives with owner 222 are passed over and can't be taken by moving onto them.
        if (owner == 222 || owner == u.side) continue;
        if (gScenario.objectiveX[k] != x || gScenario.objectiveY[k] != y) continue;
        gScenario.objectiveOwner[k] = u.side;
        placeObjectiveFlag(static_cast<int16_t>(k));
        ++taken;
    }
    return taken;
}

// A new unit of the side from an order-of-battle index, or -1 when none can be made.
int16_t makeUnitFromOob(int16_t side, int16_t oobIndex) {
    // A slot whose creation fails is released again, so the caller can give up on -1 without
    // cleaning up. The new unit has no hex yet and has to be placed by the caller.
    const int16_t nu = allocateUnit(side);
    if (nu < 0) return -1;
    if (!gMoveHooks.createUnitFromOob(nu, oobIndex, side, 1)) {
        gUnit[nu].inUse = 0;
        return -1;
    }
    gUnit[nu].inUse = 1;
    countUnits(-1);
    return nu;
}

// Takes its formation, facing and concealment from the unit that launches it. The place in the
// formation is raised by 50 and held at 255 because it is stored in a byte. The boat starts with 3
// movement points spent.
void placeNewBoat(int16_t boat, int16_t from, int16_t x, int16_t y) {
    UnitRec& b = gUnit[boat];
    const UnitRec& f = gUnit[from];
    b.formation = f.formation;
    b.formPlace = static_cast<uint8_t>(std::min(255, f.formPlace + 50));
    b.status = kStatusReady;
    b.moveUsed = 3;
    b.nextPassenger = -1;
    b.carriedBy = -1;
    b.hullBearing = f.hullBearing;
    b.turretBearing = f.hullBearing;
    gLoc[boat].hullDirection = gLoc[from].hullDirection;
    gLoc[boat].turretDirection = gLoc[from].hullDirection;
    gLoc[boat].hidden = gLoc[from].hidden;
    gLoc[boat].owner = b.side;
    placeMapObject(boat, x, y);
}
} // namespace

// Makes at most one step per call and returns 1 once a step has been accepted, even if mines or
// wire then stop the unit before it leaves its hex. Launching or landing a boat changes the map
// but returns 0.
int16_t moveUnitTowardHex(int16_t goalX, int16_t goalY, int16_t unit, int16_t tries, int16_t spot,
                          int16_t insist, int16_t reversing) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return 0;
    UnitRec& u = gUnit[unit];
    // When exactly one side is named in gSideControl as 1, or it holds 2, the hold-position flag
    // no longer stops the move.
    if (gSideControl == 1 || gSideControl == 2) insist = 1;
    if (u.holdPosition && insist != 1) return 0;
    const int cls = u.unitClass;
    // Moving drops three order codes along with their target, spotter and ranging. Other orders
    // survive only on a unit with a stabiliser, and the four classes listed keep theirs in either
    // case.
    if (!(cls == 44 || cls == 214 || cls == 215 || cls == 223)) {
        if (u.order == 1001 || u.order == 1002 || u.order == 1006) {
            u.targetX = u.targetY = 0;
            u.spotterUnit = -1;
            u.rangingCount = 0;
            u.order = -1;
        } else if (u.stabiliser == 0) {
            u.order = -1;
        }
    }
    if (fireOffMapOrBorder(gLoc[unit].x, gLoc[unit].y)) return 0;

    // Set after the last early return, so each path from here on reaches the line that clears it.
    gUnitMoving = 1;
    countUnitsPerHex(gLoc[unit].owner);
    const int m = unitMovementClass(unit);
    const bool air = isAircraftUnit(u);
    int M = u.moveAllowance;
    {
        const int16_t x0 = gLoc[unit].x, y0 = gLoc[unit].y;
        const uint32_t f0 = flagsAt(x0, y0);
        const bool onTer40 = gTerId[hexIndex(x0, y0)] == 40;
        // Swimming speed replaces the land allowance on terrain 40, or in water or swamp when the
        // unit has no land allowance. A bridge on the hex keeps the land figure, except for boats.
        if ((((f0 & (kTerWater | kTerSwamp)) && M == 0) || onTer40) && !air) {
            if (m == kMoveBoat || m == kMoveAssaultBoat)
                M = u.swimSpeed;
            else if (!(f0 & (kTerWoodBridge | kTerStoneBridge)))
                M = u.swimSpeed;
        }
    }
    const bool startedOnWater = waterAt(gLoc[unit].x, gLoc[unit].y);
    const bool ableToMove = M > 0;
    const int16_t d0 = hexDirectionToward(gLoc[unit].x, gLoc[unit].y, goalX, goalY);
    int16_t d = d0;
    int16_t other = d0;
    // The counter sets how costly a hex may be: up to 2 it accepts costs below 2, up to 5 below 4,
    // and after that below 10. One try starts it at 3, while suppressed foot units start at 0 and
    // look for the cheapest ground first.
    int tryCounter = tries * 3;
    if (m == kMoveFoot && u.suppression > 0) tryCounter = 0;
    int refusals = 0;
    int16_t result = 0;

    const bool pinnedFoot = m == kMoveFoot && u.status == kStatusPinned;
    while (!pinnedFoot && d >= 0 && d <= 5 && M > 0 && u.status <= kStatusRouted) {
        const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
        int16_t nx, ny;
        stepHex(d, 1, ux, uy, &nx, &ny);
        int32_t c = hexMoveCost(nx, ny, unit, 1);
        // The tripled cost is used both for deciding on the step and for charging it, so a hex of
        // cost 3 uses 9 points in reverse.
        if (reversing) c *= 3;
        if (insideMap(nx, ny)) {
            const int16_t first = gMoveHooks.findUnitAtHex(nx, ny);
            if (first >= 0 && first < tqz::kMaxUnits) gLosList[unit * tqz::kMaxUnits + first] = 1;
        }
        const uint32_t nf = flagsAt(nx, ny);
        const bool nWater = waterAt(nx, ny);
        const bool isGoal = nx == goalX && ny == goalY;

        // B. A barge carrier reaching the water launches its barge.
        if (cls == 48 && u.riverBoats && u.status <= kStatusPinned && u.men > 2 && nWater &&
            !(nf & (kTerWoodBridge | kTerStoneBridge)) && insideMap(nx, ny)) {
            // The barge is created before anything else changes, so a failure leaves the carrier
            // and its passengers as they were. The carrier stays on its own hex and is emptied.
            const int16_t barge = makeUnitFromOob(u.side, kBargeOobIndex);
            if (barge < 0) break;
            unloadPassengers(unit, 0, 0, 0, -1);
            u.riverBoats = 0;
            placeNewBoat(barge, unit, nx, ny);
            gUndoUnit = -1;
            break;
        }
        // C. A foot unit with boats takes to the water in a crossing boat.
        if (m == kMoveFoot && u.riverBoats && u.status <= kStatusPinned && nWater && !bridgeOrRoad(nf) &&
            insideMap(nx, ny)) {
            // The foot unit ends up as a passenger of the new boat. The boat takes over the first
            // weapon of kind 1 it finds in the unit's slots, with 40 rounds, and has none set here
            // if there is no such weapon.
            const int16_t boat = makeUnitFromOob(u.side, kCrossingBoatOobIndex);
            if (boat < 0) break;
            u.riverBoats = 0;
            placeNewBoat(boat, unit, nx, ny);
            UnitRec& b = gUnit[boat];
            b.men = 3;
            for (int s = 0; s < 4; ++s) {
                const int16_t w = u.weaponSlot[s];
                if (w >= 0 && w < tqz::kWeaponSlots && gWeapon[w].kind == 1) {
                    b.weaponSlot[0] = w;
                    b.rounds[0][0] = 40;
                    break;
                }
            }
            loadPassenger(boat, unit);
            gUndoUnit = -1;
            break;
        }
        // D, E. Boats reaching the shore put their passengers ashore.
        if ((m == kMoveAssaultBoat || m == kMoveBoat) && !nWater && !fireOffMapOrBorder(nx, ny)) {
            // The boat is put on the shore hex first so that its passengers come off there. An
            // ordinary boat then goes back to its water hex, while an assault boat stays ashore.
            placeMapObject(unit, nx, ny);
            unloadPassengers(unit, 0, 0, 0, -1);
            if (m == kMoveBoat && u.status < kStatusDestroyed) placeMapObject(unit, ux, uy);
            gUndoUnit = -1;
            break;
        }
        // F.
        if (u.moveUsed >= M) break;
        // G. Refusals.
        bool refused = false;
        // The tests run from absolute bars to questions of cost. A step straight back, such as
        // direction 4 after direction 1, is refused unless it reaches the goal. The last test lets
        // a unit that has not moved yet enter a hex beyond its allowance if the cost is below 80.
        if (fireOffMapOrBorder(nx, ny))
            refused = true;
        else if (m == kMoveBoat && !nWater && !(startedOnWater && ableToMove))
            refused = true;
        else if (m == kMoveAssaultBoat && !nWater && !(nf & (kTerStream | kTerSwamp)) && !startedOnWater)
            refused = true;
        else if (m != kMoveFoot && !air && gDragon[hexIndex(nx, ny)])
            refused = true;
        else if (u.lastStepDirection <= 5 &&
                 d == wrapDirection(static_cast<int16_t>(u.lastStepDirection + 3)) && !isGoal)
            refused = true;
        else if (!isGoal && ((c >= 2 && tryCounter <= 2) || (c >= 4 && tryCounter <= 5) || c >= 10))
            refused = true;
        else if (c >= kImpassable || (c + u.moveUsed > M && !(u.moveUsed == 0 && c < 80)))
            refused = true;

        // Starting at 3, the counter tries straight ahead, then one side picked at random (4), the
        // other side (5), ahead again with a looser cost limit (6) and both sides once more (7 and
        // 8). At 9 the unit gives up.
        if (refused) {
            ++tryCounter;
            ++refusals;
            if (tryCounter > 8) break;
            if (tryCounter == 1 || tryCounter == 4 || tryCounter == 7) {
                const int16_t pick = randomBelow(2);
                const int16_t plus = wrapDirection(static_cast<int16_t>(d0 + 1));
                const int16_t minus = wrapDirection(static_cast<int16_t>(d0 - 1));
                d = pick == 0 ? plus : minus;
                other = pick == 0 ? minus : plus;
            } else if (tryCounter == 2 || tryCounter == 5 || tryCounter == 8) {
                d = other;
            } else {
                d = d0;
            }
            // After five refusals the hex just refused becomes the goal. Goal hexes are exempt
            // from the cost limits that depend on the counter, so a vessel in a tight channel can
            // still get through.
            if ((m == kMoveBoat || m == kMoveAssaultBoat || m == kMoveAmphibious) && refusals >= 5) {
                goalX = nx;
                goalY = ny;
            }
            continue;
        }

        // H. The step is made.
        result = 1;
        bool stopped = false;
        // Mines and wire on the hex being left act before the unit moves, so a unit stopped by
        // them stays where it was.
        if (!air && insideMap(ux, uy) && gMine[hexIndex(ux, uy)]) {
            enterMinefield(ux, uy, unit);
            if (u.moveAllowance == 0 || u.men == 0 || !u.inUse) stopped = true;
        }
        if (!stopped && !air && (gWire[hexIndex(ux, uy)] || gWire[hexIndex(nx, ny)]) && m == kMoveFoot) {
            crossWire(12, unit);
            if (u.moveAllowance == 0 || u.men == 0 || !u.inUse) stopped = true;
        }
        if (!stopped) {
            if (!reversing) {
                gLoc[unit].hullDirection = d;
                u.hullBearing = hexDirectionBearing(d);
            }
            if (gPref[PREF_ANIMATION] == 1 && !(activeSideIsComputer() && gLoc[unit].hidden))
                gMoveHooks.placeUnitAndWait(unit, nx, ny);
            else
                placeMapObject(unit, nx, ny);
            const int nh = hexIndex(nx, ny);
            if (!air && gMine[nh]) {
                enterMinefield(nx, ny, unit);
                if (u.moveAllowance == 0 || u.men == 0) placeMapObject(tqz::kLocEffectBase + unit, nx, ny);
            } else if (gDragon[nh]) {
                c += 1;
            }
            if (u.inUse && u.status < kStatusDestroyed) {
                // The cost has to be charged before the helpers below, because collapseStructure
                // and rollStuck reset moveUsed to 0 for an immobilised unit. It is capped at 255
                // to fit its byte.
                u.moveUsed = static_cast<uint8_t>(std::min<int32_t>(255, u.moveUsed + c));
                if (u.hexesMoved < 255) ++u.hexesMoved;
                // Reversing leaves the last direction alone, so the next forward step is not
                // mistaken for a turn back.
                if (!reversing) u.lastStepDirection = static_cast<uint8_t>(d);
                const bool vehicle = m != kMoveFoot && m != kMoveAircraft;
                // Runs before the wire and bogging checks since it rewrites the terrain flags and
                // road entry that rollStuck reads.
                if (vehicle &&
                    !(cls == 49 || cls == 109 || cls == 172 || cls == 179 || cls == 187 || cls == 188) &&
                    (gBlock[nh].terrainFlags & (kTerStoneBuilding | kTerWoodBuilding)) && gRoad[nh] == -1)
                    collapseStructure(unit, nx, ny, static_cast<int16_t>(std::min<int32_t>(c, 32767)));
                if (m != kMoveFoot && !air && gWire[nh]) flattenWire(unit, nx, ny, m);
                if (gPref[PREF_BREAK] != 0 && vehicle && !isMotorcycle(cls) && u.moveAllowance > 0)
                    rollStuck(unit, nx, ny, ux, uy, m, reversing);
                if (u.status <= kStatusPinned && !air && captureObjectives(unit) > 0) {
                    gUndoUnit = -1;
                    gMoveHooks.askComputerBombardOnHex(ux, uy, 66, u.side);
                }
                // hexesMoved already includes this step, so dust starts with the fourth hex of the
                // turn.
                if (m != kMoveFoot && !air && u.hexesMoved > 3) raiseDust(unit, ux, uy);
                if (spot) gMoveRules.updateUnitSpotting(unit, 1, 0);
            }
        }
        // 13. Dug in only when the step ends in a trench.
        const int16_t hx = gLoc[unit].x, hy = gLoc[unit].y;
        u.dugIn = (insideMap(hx, hy) && (gBlock[hexIndex(hx, hy)].terrainFlags & kTerTrench) && !air &&
                   !(u.ddState >= 1 && u.ddState <= 3))
                      ? 1
                      : 0;
        break;
    }

    if (poolExists()) checkPool();
    updateSwimmingTanks();
    gUnitMoving = 0;
    return result;
}

// The goal is the hex opposite the hull, so a vehicle facing direction 1 backs into direction 4.
// The call insists on the move, which overrides hold-position, and the hull keeps its facing.
void reverseVehicle(int16_t unit, int16_t side) {
    if (!validUnit(unit) || !gUnit[unit].inUse) return;
    const UnitRec& u = gUnit[unit];
    const int fam = gClassFamily[u.unitClass];
    if (isAircraftUnit(u) || unitMovementClass(unit) == kMoveFoot || u.status >= kStatusRetreating ||
        u.moveAllowance == 0 || fam == kFamilyGun || fam == kFamilyInfantry || fam == kFamilySupport ||
        fam == kFamilyOffMap || u.reservedF)
        return;
    countUnitsPerHex(side);
    int16_t tx, ty;
    stepHex(wrapDirection(static_cast<int16_t>(gLoc[unit].hullDirection + 3)), 1, gLoc[unit].x, gLoc[unit].y,
            &tx, &ty);
    if (fireOffMapOrBorder(tx, ty)) return;
    moveMessage(true, "%.15s reversing...\n", u.name);
    const int16_t moved = moveUnitTowardHex(tx, ty, unit, 1, 1, 1, 1);
    gMoveHooks.centreMapView(tx, ty);
    gMoveHooks.pause();
    if (!moved) {
        moveMessage(true, "%.15s could not reverse! \n", u.name);
        gMoveHooks.pause();
    }
}

void keepUndoState(int16_t unit) {
    if (!validUnit(unit)) return;
    const UnitRec& u = gUnit[unit];
    gUndoUnit = unit;
    sUndo.x = gLoc[unit].x;
    sUndo.y = gLoc[unit].y;
    sUndo.moveUsed = u.moveUsed;
    sUndo.status = u.status;
    sUndo.hexesMoved = u.hexesMoved;
    sUndo.hullBearing = u.hullBearing;
    sUndo.turretBearing = u.turretBearing;
    sUndo.direction = gLoc[unit].hullDirection;
    gMoveRules.updateUnitSpotting(unit, 3, 0);
}

// gUndoUnit is not cleared, so a repeated call restores the same saved state. The move radius is
// worked out after moveUsed is back, since it would otherwise reflect the spent points.
void undoLastMove() {
    if (!validUnit(gUndoUnit) || !gUnit[gUndoUnit].inUse) return;
    const int16_t unit = gUndoUnit;
    UnitRec& u = gUnit[unit];
    placeMapObject(unit, sUndo.x, sUndo.y);
    u.status = sUndo.status;
    u.moveUsed = sUndo.moveUsed;
    u.hexesMoved = sUndo.hexesMoved;
    u.hullBearing = sUndo.hullBearing;
    u.turretBearing = sUndo.turretBearing;
    gLoc[unit].hullDirection = sUndo.direction;
    gMoveHooks.setCursorHex(sUndo.x, sUndo.y);
    computeMoveRadius(unit);
    gMoveHooks.centreMapView(sUndo.x, sUndo.y);
}

void captureObjectiveAtUnit(int16_t unit) {
    captureObjectives(unit);
}

// An owner above 1 returns early and leaves the flag record as it was. If both sides have the same
// nation, side 1 uses nation 100 so that the two flags can be told apart. The cursor is left on
// the objective's hex.
void placeObjectiveFlag(int16_t k) {
    if (k < 0 || k >= tqz::kObjectives) return;
    const uint8_t owner = gScenario.objectiveOwner[k];
    if (owner > 1) return;
    int16_t nation = gScenario.nation[owner];
    if (gScenario.nation[0] == gScenario.nation[1] && owner == 1) nation = 100;
    LocRec& flag = gLoc[tqz::kLocFlagBase + k];
    flag.frame = static_cast<int16_t>(9500 + gMoveHooks.nationPictureFrame(nation));
    flag.frame2 = -1;
    flag.hullDirection = 5;
    flag.turretDirection = 0;
    flag.owner = 2;
    flag.hidden = 0;
    const int16_t x = gScenario.objectiveX[k], y = gScenario.objectiveY[k];
    gMoveHooks.setCursorHex(x, y);
    placeMapObject(tqz::kLocFlagBase + k, x, y);
    gMoveHooks.keepCursorHexInView();
}

// The first pass switches off weapons of kind 15 on units in use wherever they stand, except for
// two classes. The second destroys those caught in deep water.
void sinkUnitsInDeepWater() {
    for (int i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.unitClass == 210 || u.unitClass == 211) continue;
        for (int s = 0; s < 4; ++s) {
            const int16_t w = u.weaponSlot[s];
            if (w >= 0 && w < tqz::kWeaponSlots && gWeapon[w].kind == 15) u.weaponOff[s] = 1;
        }
    }
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.swimSpeed > 0 || u.carriedBy != -1 || u.offMapUnit || u.reinforceTurn ||
            isAircraftUnit(u) || u.status >= kStatusDestroyed)
            continue;
        const int16_t x = gLoc[i].x, y = gLoc[i].y;
        if (!insideMap(x, y)) continue;
        const BlockRec& b = gBlock[hexIndex(x, y)];
        // Deep means water with a height below -1, so a water hex at exactly -1 spares the unit.
        // Bridges, streams and swamps spare it at any depth.
        if (!(b.terrainFlags & kTerWater) || b.height >= -1) continue;
        if (b.terrainFlags & (kTerWoodBridge | kTerStoneBridge | kTerStream | kTerSwamp)) continue;
        gMoveRules.destroyUnit(i, 1, -1);
        removeMapObject(i);
    }
}
