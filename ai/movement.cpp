/*
 * Decides where one unit of the computer player goes and moves it there. moveComputerUnit gathers
 * what it measures in a MoveDecision, lets the hold and fire rules end the decision, then runs
 * destination steps until one gives a goal or a result; pathAndMove turns a goal into a step.
 * Holding, way-points and barge choices go into global records and so reach later calls. Path
 * searches leave their steps in the shared gPathSteps, which is read right after the search.
 * Landing goals for loaded helicopters are kept per side in gAiGoal.
 */
#include "ai/movement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ai/fire_support.h"
#include "ai/queries.h"
#include "battleui/battle_state.h"
#include "mapview/mapview.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hardtarget.h"
#include "rules/hit.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/shot.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "rules/waypoints.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/in_list.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

AiGoal gAiGoal;
int16_t (*gComputerMoveStep)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                             int16_t) = moveUnitTowardHex;

// Coordinates below 1 mean no goal yet; flyTransportToGoal then calls chooseGoalHex, and later
// flights of the side share the result.
void resetAiGoals() {
    gAiGoal = AiGoal{{-1, -1}, {-1, -1}};
}

int32_t scaledGoalColumn(int32_t column100) {
    return column100 * gMaxX / 100;
}

// Keeps goals off the border ring: 80 columns allow 1 to 78. The inner max stops the upper bound
// falling below 1 on a tiny map, as std::clamp needs its bounds in order.
void clampGoalIntoMap(int16_t& x, int16_t& y) {
    x = static_cast<int16_t>(std::clamp<int32_t>(x, 1, std::max<int32_t>(1, gMaxX - 2)));
    y = static_cast<int16_t>(std::clamp<int32_t>(y, 1, std::max<int32_t>(1, gMaxY - 2)));
}

int16_t moveUnitWhileItMoves(int16_t x, int16_t y, int16_t unit, int16_t insist) {
    clampGoalIntoMap(x, y);
    int16_t moves = 0;
    // The movement points end every run; the cap only guards against a rule that never refuses.
    while (moves < kMaxMovesPerCall && gComputerMoveStep(x, y, unit, 1, 1, insist, 0))
        ++moves;
    return moves;
}

void announceComputerAction(int16_t unit, int16_t px, int16_t py, const char* text) {
    if (!isUnitIndex(unit)) return;
    centreMapView(gLoc[unit].x, gLoc[unit].y, true, gDisplaySide);
    clearMessagePane();
    printTextAt(px, py, "%s", text);
    updateScreen();
    pauseAfterMessage();
}

namespace {

bool isCloseSupportClass(int cls) {
    return inList(cls, {4,   29,  45,  48,  54,  55,  56,  57,  63,  109, 143, 144, 147,
                        149, 164, 176, 177, 193, 194, 229, 235, 242, 243, 249, 254});
}

bool isRecceClass(int cls) {
    return inList(cls, {19, 32, 58, 80, 81, 82, 94, 101, 168, 203, 221, 222, 228, 234, 241, 248});
}

bool isTransportHelicopterClass(int cls) {
    return cls == 53 || cls == 204 || cls == 205;
}

int sideOf(int16_t unit) {
    return gLoc[unit].owner == 1 ? 1 : 0;
}

bool onMap(int16_t x, int16_t y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY;
}

bool hasWater(int16_t x, int16_t y) {
    return (hexFlags(x, y) & kTerWater) != 0;
}

// Off-map hexes count as clear, so neighbours from stepHex can be passed in unchecked.
bool knownObstacleAt(int16_t x, int16_t y) {
    if (!onMap(x, y)) return false;
    const int i = hexIndex(x, y);
    return gMineDetect[i] || gWire[i] || gDragon[i];
}

bool carriesPassengers(int16_t unit) {
    return gUnit[unit].nextPassenger >= 0;
}

// A way-point counts only inside the border ring, as the editor stores them.
bool isWayPoint(const WayPoint& w) {
    return w.x > 0 && w.y > 0 && w.x < gMaxX - 1 && w.y < gMaxY - 1;
}

// Turns the unit's picture, hull and turret toward a hex; infantry keep their second picture.
void turnUnitToward(int16_t unit, int16_t x, int16_t y) {
    LocRec& l = gLoc[unit];
    const int16_t dir = hexDirectionToward(l.x, l.y, x, y);
    const int16_t bearing = bearingBetweenHexes(l.x, l.y, x, y);
    l.hullDirection = dir;
    if (gClassFamily[gUnit[unit].unitClass] != kFamilyInfantry) l.turretDirection = dir;
    gUnit[unit].hullBearing = bearing;
    gUnit[unit].turretBearing = bearing;
}

int16_t turnLimitOr30() {
    return gScenario.turnLimit == 0 ? 30 : gScenario.turnLimit;
}

// The hex the unit stands on, or its carrier's when it is carried.
void unitOrCarrierHex(int16_t unit, int16_t& x, int16_t& y) {
    int16_t k = unit;
    if (isUnitIndex(gUnit[unit].carriedBy)) k = gUnit[unit].carriedBy;
    x = gLoc[k].x;
    y = gLoc[k].y;
}

// gFirerObserves is global, so it is cleared after the shot; otherwise later shots would run with
// it set.
void fireFromPlace(int16_t unit) {
    gFirerObserves = 1;
    fireAtTarget(unit, -1);
    gFirerObserves = 0;
}

// The way-point march: one hex per step along the path, aiming two steps ahead on odd turns.
int16_t marchToWayPoint(int16_t unit, const WayPoint& goal) {
    const LocRec& l = gLoc[unit];
    int16_t n = findPath(unit, 9999, l.x, l.y, goal.x, goal.y);
    if (n == 0) return 0;
    const int cls = gUnit[unit].unitClass;
    const bool oddTurn = gScenario.currentTurn % 2 != 0;
    // The loop reads this flag after a step, so one left over from an earlier move would end the
    // march after a single hex.
    gMoveInterrupted = 0;
    int16_t moved = 0;
    bool stepped;
    int16_t d;
    do {
        // Without a path, or once its steps are used up, the unit heads straight for the way-point.
        int16_t gx = goal.x, gy = goal.y, tries = 1;
        if (oddTurn && n >= 2) {
            gx = gPathSteps[n - 2].x;
            gy = gPathSteps[n - 2].y;
            tries = 2;
        } else if (n >= 1) {
            gx = gPathSteps[n - 1].x;
            gy = gPathSteps[n - 1].y;
        }
        stepped = gComputerMoveStep(gx, gy, unit, tries, 1, 0, 0) != 0;
        if (n > 0) --n;
        d = hexDistance(l.x, l.y, goal.x, goal.y);
        if (stepped) ++moved;
        if (gMoveInterrupted) break;
    } while (stepped && d > 1 && cls != 48 && cls != 41 && cls != 42 && moved < kMaxMovesPerCall);
    return moved > 0 ? 1 : 0;
}

// The first step of the path toward the goal, the second when a unit of the side stands on the
// first; the goal itself when there is no path. Returns false when the unit is already there.
bool stepOfPath(int16_t unit, int16_t n, int16_t& dx, int16_t& dy) {
    if (n == 0) return false;
    if (n >= 2) {
        dx = gPathSteps[n - 1].x;
        dy = gPathSteps[n - 1].y;
        const int16_t k = firstUnitOnMapHex(dx, dy);
        if (isUnitIndex(k) && gUnit[k].side == gUnit[unit].side) {
            dx = gPathSteps[n - 2].x;
            dy = gPathSteps[n - 2].y;
        }
    }
    return true;
}

// What one movement decision knows of its unit: worked out once by the bookkeeping steps, then read
// by the steps that choose where the unit goes.
struct MoveDecision {
    explicit MoveDecision(int16_t index) : unit(index), u(gUnit[index]), l(gLoc[index]) {}
    int16_t unit;
    UnitRec& u;
    LocRec& l;
    int16_t turn = gScenario.currentTurn;
    bool onWater = false;
    int side = 0, edge = 0, cls = 0, mc = 0, fam = 0;
    bool crew = false, rowClear = false;
    int16_t formation = -1;
    bool formOk = false;
    int16_t lead = -1;
    bool leadOk = false;
    int16_t dLead = 999;
    int16_t target = -1, maxShots = 0;
    bool targetOk = false;
    int16_t targetShots = 0;
    int16_t near = 0, seen = 0, nearSeen = -1, visible = 0;
    int16_t tRange = 222;
    int16_t dx = 0, dy = 0; // the destination
};

// How a destination step leaves the decision: on to the next step, straight to the path with the
// destination set, or ended with its result.
struct StepOutcome {
    enum How { goOn, toPath, ended } how;
    int16_t result = 0;
};
constexpr StepOutcome kGoOn{StepOutcome::goOn};
constexpr StepOutcome kToPath{StepOutcome::toPath};
constexpr StepOutcome endWith(int16_t result) {
    return StepOutcome{StepOutcome::ended, result};
}

// Before the turn mark of the lead-unit and target rules (a turn limit of 0 counts as 30).
bool earlyInBattle(int16_t turn) {
    return turn * 100 < turnLimitOr30() * 65;
}

// Runs before cannotMove, so the advance hex lapses for immobile units too. headForFarSide takes a
// zero advanceX as no hex.
void lapseAdvanceHex(MoveDecision& d) {
    if (d.u.advanceUntil <= d.turn) {
        d.u.advanceUntil = 0;
        d.u.advanceX = 0;
    }
}

// The map test must come before the terrain is read. onWater is set here for later steps; a unit
// with swim speed but no move allowance goes on only while it stands in water.
bool cannotMove(MoveDecision& d) {
    if (d.u.moveAllowance == 0 && d.u.swimSpeed == 0) return true;
    if (d.u.order > 1000) return true;
    if (!onMap(d.l.x, d.l.y)) return true;
    d.onWater = hasWater(d.l.x, d.l.y);
    return d.u.moveAllowance == 0 && !d.onWater;
}

void doBookkeeping(MoveDecision& d) {
    UnitRec& u = d.u;
    d.side = sideOf(d.unit);
    d.edge = gScenario.mapEdge[d.side];
    d.cls = u.unitClass;
    d.mc = gClassMovement[d.cls];
    d.fam = gClassFamily[d.cls];
    d.crew = u.oobIndex == kCrewOobIndex;
    d.rowClear = isRowClearToObjective(d.unit);
    d.formation = u.formation;
    d.formOk = d.formation >= 0 && d.formation < tqz::kMaxForms;
    d.lead = d.formOk ? gForm[d.formation].leadUnit : -1;
    d.leadOk = isUnitIndex(d.lead) && gUnit[d.lead].inUse;
    if (d.leadOk) {
        // A carried lead is measured by its carrier, whose hex followLeadOrObjective also heads
        // for.
        const int16_t leadCarrier = gUnit[d.lead].carriedBy;
        d.dLead = rangeBetweenUnits(d.unit, isUnitIndex(leadCarrier) ? leadCarrier : d.lead);
    }
    d.target = u.order;
    for (int16_t k = 0; k < 4; ++k)
        d.maxShots = std::max(d.maxShots, weaponShotsAvailable(d.unit, k, 0));
    // An order aimed at the unit's own side is dropped from the record too, so later calls do not
    // take it for a target.
    if (isUnitIndex(d.target) && gUnit[d.target].side == d.side) {
        d.target = -1;
        u.order = -1;
    }
    d.targetOk = isUnitIndex(d.target) && gUnit[d.target].inUse;
    d.targetShots = d.targetOk ? weaponShotsAvailable(d.target, 0, 0) : 0;
}

void measureEnemyRanges(MoveDecision& d) {
    // Both ranges from one walk; the seen count reads nothing they write, and the nearest seen
    // enemy is cleared after it as the visible range's own walk would.
    uint16_t visible = 0;
    nearestEnemyRanges(d.unit, d.near, visible);
    d.seen = countSeenEnemies(d.unit);
    d.nearSeen = gNearestSeenEnemy;
    gNearestSeenEnemy = -1;
    d.visible = static_cast<int16_t>(visible);
    // The extra one can lift a hidden unit over a limit in holdByClass: 3 becomes 4 and is no
    // longer below 4.
    if (d.l.hidden && d.near < 4) ++d.visible;
}

// Sets holdPosition without clearing it; within this file pathAndMove is where it is read. The
// class branches exclude one another, so close support that escapes its own roll is not tested
// again. With a limit of 20, close support holds through turn 16 (160 <= 160), and the last branch
// applies through turn 11 (110 < 120).
void holdByClass(MoveDecision& d) {
    UnitRec& u = d.u;
    const int16_t storedLimit = gScenario.turnLimit;
    if (d.maxShots < 2 && d.visible < 3) {
        const int16_t r = randomBelow(99);
        if (r < 80) u.holdPosition = 1;
    }
    if (isCloseSupportClass(d.cls) && d.visible < 6) {
        if (d.turn * 10 <= storedLimit * 8) {
            u.holdPosition = 1;
        } else {
            const int16_t r = randomBelow(100);
            if (r <= 50) u.holdPosition = 1;
        }
    } else if (isRecceClass(d.cls) && d.visible < 6) {
        bool hold = false;
        if (d.visible < 2) {
            const int16_t r = randomBelow(100);
            hold = r > 20;
        }
        if (hold || d.seen != 0) u.holdPosition = 1;
    } else if (d.visible < 4 && d.turn * 10 < storedLimit * 6) {
        const int16_t r = randomBelow(100);
        if (r > 40) u.holdPosition = 1;
    }
}

// True when the engineer holds at an obstacle it knows of, here or next to it.
bool engineerStopsAtObstacle(MoveDecision& d) {
    if (!isEngineerClass(d.cls)) return false;
    if (knownObstacleAt(d.l.x, d.l.y)) {
        d.u.holdPosition = 1;
        return true;
    }
    for (int16_t dir = 0; dir < 6; ++dir) {
        int16_t nx, ny;
        stepHex(dir, 1, d.l.x, d.l.y, &nx, &ny);
        if (!knownObstacleAt(nx, ny)) continue;
        turnUnitToward(d.unit, nx, ny);
        const int16_t r = randomBelow(99);
        if (r < 91) {
            d.u.holdPosition = 1;
            return true;
        }
        break;
    }
    return false;
}

bool hiddenHqKeepsHidden(MoveDecision& d) {
    if (d.cls == 55 && d.near < 21 && d.l.hidden) {
        d.u.holdPosition = 1;
        return true;
    }
    return false;
}

// Sets the target range; true when the unit fired and the decision ends there.
bool fireInsteadOfMoving(MoveDecision& d) {
    UnitRec& u = d.u;
    const LocRec& l = d.l;
    const int cls = d.cls;
    if (!d.targetOk || d.maxShots < 1 || d.onWater || cls == 60 || cls == 42 || cls == 48 || cls == 41)
        return false;
    const int16_t target = d.target;
    d.tRange = rangeBetweenUnits(d.unit, target);
    const int16_t tRange = d.tRange;
    const int tcls = gUnit[target].unitClass;
    const int tfam = gClassFamily[tcls];
    const LocRec& tl = gLoc[target];
    // The range limit grows with fire control: a value of 4 gives 4 * 3 + 10 = 22, so the target
    // must be at 21 or nearer.
    if (tfam == kFamilyArmour && tcls != 44 && tcls != 223 && tcls != 214 && d.mc > 0 &&
        tRange < u.fireControl * 3 + 10) {
        if (tRange > 9) callSmokeOnHex(d.unit, (l.x + tl.x) / 2, (l.y + tl.y) / 2);
        const int16_t w = bestWeaponForTarget(d.unit, tRange, target);
        const int16_t ap = (tfam < 2 && u.rounds[0][1] > 0) ? 1 : 0;
        const int16_t pen = rollPenetration(w, tRange, ap);
        const int16_t from = directionsTowardHex(nullptr, tl.x, tl.y, l.x, l.y);
        const int16_t diff = static_cast<int16_t>(std::abs(from - tl.hullDirection));
        // Picks the armour face by comparing the target's hull direction with the direction back
        // to this unit: equal is the front, 3 apart the rear, the rest the side. A difference of 5
        // is a neighbouring direction across the wrap, so it is a side too.
        const int aspect = diff == 0 ? 0 : (diff == 3 ? 2 : 1);
        const int16_t r = randomBelow(5);
        // The roll adds 0 to 4: against armour 12, a penetration of 10 needs a 3 or 4.
        if (gUnit[target].armour[aspect][ap] < r + pen) {
            fireFromPlace(d.unit);
            u.holdPosition = 1;
            updateUnitSpotting(d.unit, 2, 0);
            if (u.hexesMoved != 0) return true;
        }
    } else if ((d.fam == kFamilyInfantry && tRange <= 3 && tfam > 2) ||
               (d.fam != kFamilyInfantry && tRange <= 3 && tfam >= 4)) {
        fireFromPlace(d.unit);
        if (gShotFired) updateUnitSpotting(d.unit, 2, 0);
        // targetShots was read before the shot, suppression after it. If the nearest seen enemy is
        // spent, the unit goes on to move; otherwise firing ends its decision.
        const bool spent = d.targetShots == 0 || gUnit[target].suppression >= 10;
        if (!(target == d.nearSeen && spent)) return true;
    }
    return false;
}

// A crew without an abandoned vehicle to return to takes 99 suppression and stays. Otherwise the
// vehicle's hex comes ahead of way-points, targets and objectives.
StepOutcome crewReturnsToVehicle(MoveDecision& d) {
    if (!d.crew) return kGoOn;
    const int16_t v = d.u.crewLink;
    if (!isUnitIndex(v) || gUnit[v].status != kStatusAbandoned) {
        addSuppression(d.unit, 99);
        return endWith(0);
    }
    d.dx = gLoc[v].x;
    d.dy = gLoc[v].y;
    return kToPath;
}

// A loaded helicopter flies here and the decision still goes on, with later steps reading its new
// hex through d.l. An empty unarmed one heads for its own edge on a random row; an empty armed one
// follows the later rules.
StepOutcome transportHelicopterFlies(MoveDecision& d) {
    if (!isTransportHelicopterClass(d.cls)) return kGoOn;
    if (carriesPassengers(d.unit)) {
        flyTransportToGoal(d.unit);
    } else if (!isArmedHelicopter(d.unit)) {
        d.dx = static_cast<int16_t>(d.edge == 0 ? 5 : gMaxX - 5);
        const int16_t r = randomBelow(static_cast<int16_t>(gMaxY - 10));
        d.dy = static_cast<int16_t>(5 + r);
        return kToPath;
    }
    return kGoOn;
}

// Edge 0 is the low-column side: craft advance toward higher columns and empty boats return toward
// lower ones, on their own row. On a beach map 60 columns wide, class 46 then returns to column 21
// and other boats to 6. The beach test comes first, so its columns win over the wide-river ones.
StepOutcome moveRiverAndBeachCraft(MoveDecision& d) {
    const UnitRec& u = d.u;
    const LocRec& l = d.l;
    if (gWideRiver && d.cls == 48 && u.riverBoats == 1) {
        const int16_t stepX = d.turn % 3 == 0 ? 6 : 1;
        int16_t cx = static_cast<int16_t>(d.edge == 0 ? l.x + stepX : l.x - stepX), cy = l.y;
        clampGoalIntoMap(cx, cy);
        return endWith(gComputerMoveStep(cx, cy, d.unit, 1, 1, 1, 0));
    }
    if (gBeach && d.mc == kMoveBoat && !carriesPassengers(d.unit)) {
        const int col = d.edge == 0 ? (d.cls == 46 ? 35 : 10) : (d.cls == 46 ? 65 : 90);
        d.dx = static_cast<int16_t>(scaledGoalColumn(col));
        return kToPath;
    }
    if (gWideRiver &&
        ((d.mc == kMoveBoat && !carriesPassengers(d.unit)) || (d.cls == 48 && u.riverBoats == 0))) {
        d.dx = static_cast<int16_t>(scaledGoalColumn(d.edge == 0 ? 10 : 90));
        return kToPath;
    }
    return kGoOn;
}

// A target within 3 hexes or an enemy within 5 sets way-points aside. Otherwise the decision ends
// here, by marching or, within 4 hexes of the point, by staying.
StepOutcome followWayPoints(MoveDecision& d) {
    if (!d.formOk) return kGoOn;
    const WayPoint w0 = gWay[d.formation][0];
    if (!isWayPoint(w0) || d.tRange <= 3 || d.onWater || d.crew || d.near <= 5) return kGoOn;
    const int16_t dist = hexDistance(d.l.x, d.l.y, w0.x, w0.y);
    if (dist < 5) {
        // The list belongs to the formation, so one unit's arrival moves it on for the others too.
        // The next point is copied and faced before the list advances.
        const WayPoint w1 = gWay[d.formation][1];
        if (isWayPoint(w1) && d.cls != 0) {
            turnUnitToward(d.unit, w1.x, w1.y);
            advanceFormationWaypoints(d.formation);
        }
        return endWith(0);
    }
    return endWith(marchToWayPoint(d.unit, w0));
}

// A vehicle without boats on a wide river heads for a landing barge, or along toward the objective.
int16_t crossByBarge(MoveDecision& d) {
    const LocRec& l = d.l;
    const int16_t b = chooseLandingBarge(d.unit);
    if (d.u.carriedBy >= 0) return 0;
    const bool fullCarrier = isUnitIndex(b) && gUnit[b].unitClass == 48 && carriesPassengers(b);
    if (b > 0 && isUnitIndex(b) && !fullCarrier) {
        if (gUnit[b].unitClass == 41 && !carriesPassengers(b)) {
            int16_t bx = gLoc[b].x, by = gLoc[b].y;
            clampGoalIntoMap(bx, by);
            return gComputerMoveStep(bx, by, d.unit, 1, 1, 0, 0);
        }
        return 0;
    }
    const int16_t o = nearestObjective(d.unit);
    if (o > 98 || o < 0 || o >= tqz::kObjectives) return 0;
    const int16_t ox = gScenario.objectiveX[o];
    // Goes 3 columns at a time, on the objective's row: from column 20 toward an objective at 35,
    // the goal is column 23.
    int16_t cx = static_cast<int16_t>(ox < l.x ? l.x - 3 : (ox > l.x ? l.x + 3 : l.x));
    int16_t cy = gScenario.objectiveY[o];
    clampGoalIntoMap(cx, cy);
    return gComputerMoveStep(cx, cy, d.unit, 1, 1, 0, 0);
}

// Swimmers in water and loaded boats head for the far shore on their own row. Barges are for
// vehicles with neither swim speed nor boats whose row is not clear; isRowClearToObjective answers
// false for tracked units on a wide river, so those qualify.
StepOutcome crossWater(MoveDecision& d) {
    const UnitRec& u = d.u;
    const LocRec& l = d.l;
    const int16_t farShore = static_cast<int16_t>(scaledGoalColumn(d.edge == 1 ? 1 : 99));
    if (gWideRiver && d.cls == 42 && carriesPassengers(d.unit)) {
        if (d.lead == d.unit) {
            const int16_t sx = static_cast<int16_t>(farShore < l.x ? l.x - 20 : l.x + 20);
            callSmokeOnHex(d.unit, sx, l.y);
        }
        d.dx = farShore;
        return kToPath;
    }
    if ((d.onWater && u.swimSpeed) || (d.mc == kMoveBoat && carriesPassengers(d.unit))) {
        d.dx = farShore;
        return kToPath;
    }
    if (gWideRiver && gScenario.mission[d.side] <= 1 && (d.mc == kMoveAllTerrain || d.mc == kMoveTracked) &&
        u.swimSpeed == 0 && u.riverBoats == 0 && !d.rowClear)
        return endWith(crossByBarge(d));
    return kGoOn;
}

StepOutcome closeOnTarget(MoveDecision& d) {
    const int16_t target = d.target;
    if (d.tRange < 10 && d.targetOk && d.u.commandLink != 0 && d.maxShots > 0 && d.mc != kMoveBoat &&
        d.mc != kMoveAssaultBoat && earlyInBattle(d.turn) && gUnit[target].bombardMarks == 0 &&
        gUnit[target].status <= kStatusRouted) {
        const int16_t r = randomOneTo(6);
        if (r > 3 && !d.crew) {
            d.dx = gLoc[target].x;
            d.dy = gLoc[target].y;
            return kToPath;
        }
    }
    return kGoOn;
}

// With no objective left, the far side of the map, or the advance hex; a long way is cut in half,
// onto dry ground.
void headForFarSide(MoveDecision& d, int16_t o) {
    const UnitRec& u = d.u;
    const LocRec& l = d.l;
    d.dx = static_cast<int16_t>(scaledGoalColumn(d.edge == 1 ? 3 : 97));
    d.dy = l.y;
    if (o == kFlyToAdvanceHex && u.advanceX) {
        d.dx = u.advanceX;
        d.dy = u.advanceY;
    }
    if (o == kNoObjectiveNow && u.advanceY) d.dy = u.advanceY;
    if (std::abs(d.dx - l.x) > 10) {
        d.dx = static_cast<int16_t>((d.dx + l.x) / 2);
        d.dy = l.y;
        // The search moves away from the unit, so avoiding water lengthens the move and does not
        // turn it back.
        const int16_t away = d.dx < l.x ? -1 : 1;
        while (onMap(d.dx, d.dy) && hasWater(d.dx, d.dy) && d.dx >= 3 && d.dx != gMaxX - 2)
            d.dx = static_cast<int16_t>(d.dx + away);
    }
}

// As the last step it returns toPath whatever it finds; if nothing was chosen, the goal is still
// the unit's own hex. Following starts at turn 7 and ends at the 65 percent mark, so a set limit
// of 10 or less rules it out (700 is not below 650).
StepOutcome followLeadOrObjective(MoveDecision& d) {
    const UnitRec& u = d.u;
    const LocRec& l = d.l;
    const int16_t lead = d.lead;
    const bool common = d.leadOk && d.near >= 6 && lead != d.unit && gUnit[lead].status <= kStatusPinned &&
                        gUnit[lead].moveAllowance != 0 && u.moveAllowance != 0 && u.riverBoats < 2 &&
                        !d.crew && !gWideRiver && d.turn >= 7 && earlyInBattle(d.turn) && d.mc != kMoveBoat &&
                        d.mc != kMoveAssaultBoat;
    const bool follow =
        common && d.dLead <= 98 &&
        ((d.dLead >= 5 && u.hexesMoved == 0 && u.radio == 0) || (d.dLead >= 10 && u.hexesMoved < 3));
    if (follow) {
        unitOrCarrierHex(lead, d.dx, d.dy);
        if (d.dx < 0 || d.dy < 0) {
            d.dx = l.x;
            d.dy = l.y;
        }
    } else if (!d.crew && u.moveAllowance != 0 && u.status <= kStatusPinned) {
        const int16_t o = nearestObjective(d.unit);
        if (o >= 0 && o < tqz::kObjectives) {
            d.dx = gScenario.objectiveX[o];
            d.dy = gScenario.objectiveY[o];
        } else {
            headForFarSide(d, o);
        }
    }
    return kToPath;
}

// holdPosition is tested after the path work, so a holding lead still lays way-points for its
// formation. A clear row, water and boats skip the path search, as do units on a wide river other
// than armour without boats; these aim straight at the goal.
int16_t pathAndMove(MoveDecision& d) {
    const UnitRec& u = d.u;
    const LocRec& l = d.l;
    clampGoalIntoMap(d.dx, d.dy);
    if (!d.rowClear && !d.onWater && d.mc != kMoveBoat && d.mc != kMoveAssaultBoat && d.cls != 48 &&
        (!gWideRiver || (d.fam == kFamilyArmour && u.riverBoats == 0))) {
        const int16_t n = findPath(d.unit, 9999, l.x, l.y, d.dx, d.dy);
        // Index n - 15 is the 15th hex on the way, so a path of 40 gives indexes 25, 15 and 5. On
        // turns 3 and 5 the lead lays the way-points without moving; on other turns it steps
        // toward the far goal, as stepOfPath is skipped.
        if (n >= 16 && d.unit == d.lead && d.formOk) {
            // The formation follows the lead unit's long path in later calls.
            WayPoint* way = gWay[d.formation];
            way[0] = WayPoint{gPathSteps[n - 15].x, gPathSteps[n - 15].y};
            if (n > 25) way[1] = WayPoint{gPathSteps[n - 25].x, gPathSteps[n - 25].y};
            if (n > 35) way[2] = WayPoint{gPathSteps[n - 35].x, gPathSteps[n - 35].y};
            if (d.turn == 3 || d.turn == 5) return 0;
        } else if (!stepOfPath(d.unit, n, d.dx, d.dy)) {
            return 0;
        }
    }
    if ((d.dx == l.x && d.dy == l.y) || u.holdPosition) return 0;
    return gComputerMoveStep(d.dx, d.dy, d.unit, 1, 1, 0, 0);
}

// The steps that choose the destination, in their order.
constexpr StepOutcome (*kDestinationSteps[])(MoveDecision&) = {
    crewReturnsToVehicle, transportHelicopterFlies, moveRiverAndBeachCraft, followWayPoints, crossWater,
    closeOnTarget,        followLeadOrObjective,
};

} // namespace

// The order matters: cannotMove sets onWater, doBookkeeping finds the shots and target that the
// hold and fire rules need, and fireInsteadOfMoving sets the range the destination steps test. A
// result of 0 covers holding, firing and a refused move alike.
int16_t moveComputerUnit(int16_t unit) {
    if (!isUnitIndex(unit) || !gUnit[unit].inUse) return 0;
    MoveDecision d(unit);
    lapseAdvanceHex(d);
    if (cannotMove(d)) return 0;
    doBookkeeping(d);
    measureEnemyRanges(d);
    holdByClass(d);
    if (engineerStopsAtObstacle(d) || hiddenHqKeepsHidden(d) || fireInsteadOfMoving(d)) return 0;
    // Starting from the unit's own hex lets steps that set only dx keep the row.
    d.dx = d.l.x;
    d.dy = d.l.y;
    // The table order is the priority: the first step to give a goal or result wins, so way-points
    // come before closing on a target and the general objective rule must stay last.
    for (const auto step : kDestinationSteps) {
        const StepOutcome next = step(d);
        if (next.how == StepOutcome::ended) return next.result;
        if (next.how == StepOutcome::toPath) break;
    }
    return pathAndMove(d);
}

// Walks the unit's own row from the lower column to the higher, whichever end the unit is on. The
// cost allowed starts at 3 and grows by one per column up to 8, so the low end is judged most
// strictly. True lets pathAndMove skip the path search.
bool isRowClearToObjective(int16_t unit) {
    if (!isUnitIndex(unit)) return false;
    const int mc = gClassMovement[gUnit[unit].unitClass];
    if (mc == kMoveBoat || mc == kMoveAssaultBoat) return true;
    if (mc == kMoveTracked && gWideRiver) return false;
    const int16_t o = nearestObjective(unit);
    if (o < 0 || o >= tqz::kObjectives) return false;
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    const int16_t ox = gScenario.objectiveX[o];
    const int16_t lo = std::min(x, ox), hi = std::max(x, ox);
    if (hi - lo < 5) return false;
    int16_t counter = 0;
    for (int16_t c = lo; c < hi; ++c) {
        if (hexMoveCost(c, y, unit, 1) > counter + 3) return false;
        if (counter < 5) ++counter;
    }
    return true;
}

// bargeChoice has two uses: on a passenger it is the index of the chosen barge, on a barge the
// count of choices made for it. A result of 0 means no barge, or that loading was tried here.
int16_t chooseLandingBarge(int16_t unit) {
    if (!isUnitIndex(unit)) return 0;
    UnitRec& u = gUnit[unit];
    const int16_t mine = u.bargeChoice;
    const bool keep = mine > 0 && isUnitIndex(mine) && gUnit[mine].inUse && gUnit[mine].unitClass == 41 &&
                      gUnit[mine].status <= kStatusPinned &&
                      (gUnit[mine].swimSpeed || gUnit[mine].moveAllowance) && !carriesPassengers(mine);
    if (!keep) u.bargeChoice = 0;

    int16_t best = 0;
    int32_t bestScore = 0;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        const UnitRec& b = gUnit[i];
        if (i == unit || !b.inUse || b.side != u.side || b.status >= 3) continue;
        if (!(b.unitClass == 41 || (b.unitClass == 48 && b.riverBoats == 1))) continue;
        int32_t s = rangeBetweenUnits(unit, i);
        // Favours the remembered barge without making it close enough to load: at range 12 with
        // one claim it scores 3 and beats an unclaimed one at range 8.
        if (i == u.bargeChoice) s = std::min<int32_t>(s, 2);
        // Besides making class 48 a poorer choice, the 25 keeps it out of the loading test below.
        if (b.unitClass == 48) s += 25;
        if (!carriesPassengers(i) && s < 2) {
            if (loadPassenger(i, unit) >= 0) {
                u.riverBoats = 2;
                if (gSideControl == 3) {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.15s loads onto BARGE !!!", u.name);
                    clearMessagePane();
                    printTextAt(8, 8, "%s", text);
                    pauseAfterMessage();
                }
            }
            return 0;
        }
        // Claims add to the distance and spread units over the barges: one 6 away with 3 claims
        // scores 9 and loses to an unclaimed one 8 away.
        const int32_t value = s + b.bargeChoice;
        if (best == 0 || value < bestScore) {
            best = i;
            bestScore = value;
        }
    }
    // The choice is kept in a byte: a barge beyond it is still headed for, only not remembered.
    if (best > 0 && best != u.bargeChoice && best <= 255) {
        UnitRec& b = gUnit[best];
        // The count stops at 255, since wrapping to 0 would make a crowded barge look unclaimed.
        if (b.bargeChoice < 255) ++b.bargeChoice;
        u.bargeChoice = static_cast<uint8_t>(best);
    }
    return best;
}

// A loaded helicopter flies until a step is refused and unloads only within 2 hexes of its landing
// hex; farther off it keeps its passengers for a later call. An empty one returns to its own edge
// on a random row.
void flyTransportToGoal(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    UnitRec& u = gUnit[unit];
    const int side = sideOf(unit);
    if (!computerPlaysSide(side)) return;
    if (gAiGoal.x[side] < 1 || gAiGoal.y[side] < 1) chooseGoalHex(static_cast<int16_t>(side));
    const bool loaded = carriesPassengers(unit);
    int16_t dx, dy;
    if (!loaded) {
        dx = static_cast<int16_t>(gScenario.mapEdge[side] != 0 ? gMaxX - 5 : 5);
        const int16_t r = randomBelow(static_cast<int16_t>(gMaxY - 10));
        dy = static_cast<int16_t>(5 + r);
    } else {
        const int32_t hiX = std::max<int32_t>(5, gMaxX - 5), hiY = std::max<int32_t>(5, gMaxY - 5);
        dx = gAiGoal.x[side];
        dy = gAiGoal.y[side];
        // The difference of two draws spreads landings up to 5 hexes either way, mostly near the
        // goal: column 30 with draws 4 and 1 gives 33. If 50 tries find no open ground, the last
        // hex is used anyway.
        for (int tryNo = 0; tryNo < 50; ++tryNo) {
            const int16_t ax = randomBelow(6);
            const int16_t bx = randomBelow(6);
            dx = static_cast<int16_t>(std::clamp<int32_t>(gAiGoal.x[side] + ax - bx, 5, hiX));
            const int16_t ay = randomBelow(6);
            const int16_t by = randomBelow(6);
            dy = static_cast<int16_t>(std::clamp<int32_t>(gAiGoal.y[side] + ay - by, 5, hiY));
            constexpr uint32_t kNoLanding =
                kTerTrees | kTerStream | kTerWater | kTerStoneBuilding | kTerWoodBuilding;
            if (!(hexFlags(dx, dy) & kNoLanding)) break;
        }
    }
    clampGoalIntoMap(dx, dy);
    moveUnitWhileItMoves(dx, dy, unit, 1);
    if (!loaded || hexDistance(gLoc[unit].x, gLoc[unit].y, dx, dy) > 2) return;
    if (unloadPassengers(unit, 1, 0, 0, 0) == kUnloadHelicopterHere || carriesPassengers(unit)) return;
    if (u.lossPoints == 0 && !isArmedHelicopter(unit)) u.lossPoints = 1;
    takeEvasiveAction(unit);
}

// Class 205 is a transport helicopter but does not count as armed. Warhead size must exceed 1 in
// either case; the weapon kind or a heKill above 12 does the rest.
bool isArmedHelicopter(int16_t unit) {
    if (!isUnitIndex(unit)) return false;
    const int cls = gUnit[unit].unitClass;
    if (cls != 53 && cls != 204) return false;
    for (int16_t k = 0; k < 4; ++k) {
        const WeaponRec* w = slotWeapon(unit, k);
        if (!w) continue;
        const bool atgm = w->kind == 13 || w->kind == 20 || w->kind == 21;
        if ((atgm || w->heKill > 12) && w->warheadSize > 1) return true;
    }
    return false;
}

// Features add up: a paved road through a field is worth 150, the same road among trees 0.
// chooseGoalHex wants at least 50, so a bare field just passes.
int16_t landingZoneValue(int16_t x, int16_t y) {
    const uint32_t f = hexFlags(x, y);
    int16_t v = 0;
    if (f & kTerStoneBuilding) v -= 10;
    if (f & kTerTrees) v -= 100;
    if (f & kTerWoodBuilding) v -= 10;
    if (f == kTerWater) v -= 200;
    if (f & kTerSecondaryRoad) v += 100;
    if (f & kTerPavedRoad) v += 100;
    if (f & kTerWoodBridge) v -= 100;
    if (f & kTerStoneBridge) v -= 100;
    if (f & kTerRough) v -= 50;
    if (f & kTerField) v += 50;
    if (f & kTerStream) v -= 50;
    if (f & kTerSwamp) v -= 50;
    return v;
}

// Chooses an area, then the best landing hex in it. With an objective open, the far edge is still
// chosen one time in three; equal missions add a second such roll, which makes it 5 in 9.
void chooseGoalHex(int16_t side) {
    if (side < 0 || side > 1) return;
    const auto objectiveOpen = [side](int i) {
        return gScenario.objectiveX[i] != 0 && gScenario.objectiveY[i] != 0 &&
               gScenario.objectiveOwner[i] != side;
    };
    bool edgeMode = true;
    for (int i = 0; i < tqz::kObjectives; ++i)
        if (objectiveOpen(i)) edgeMode = false;
    if (!edgeMode) {
        if (gScenario.mission[0] == gScenario.mission[1]) {
            const int16_t r = randomOneTo(3);
            if (r == 1) edgeMode = true;
        }
        const int16_t r = randomOneTo(3);
        if (r == 1) edgeMode = true;
    }
    int32_t sx = 0, sy = 0;
    if (!edgeMode) {
        // Edge mode stands until a draw hits an open objective, so 120 misses fall back to the
        // edge.
        edgeMode = true;
        for (int draw = 0; draw < 120; ++draw) {
            const int16_t i = randomBelow(21);
            if (objectiveOpen(i)) {
                sx = gScenario.objectiveX[i];
                sy = gScenario.objectiveY[i];
                edgeMode = false;
                break;
            }
        }
    }
    if (edgeMode) {
        // Edge 0 aims at 85 percent of the width, the far side of the map for it. On a beach map
        // with a nonzero mission, the first placed objective's column replaces this.
        sx = static_cast<int32_t>(gMaxX * (gScenario.mapEdge[side] != 0 ? 0.15 : 0.85));
        if (gBeach && gScenario.mission[side] != 0) {
            for (int i = 0; i < tqz::kObjectives; ++i) {
                if (gScenario.objectiveX[i] != 0 && gScenario.objectiveY[i] != 0) {
                    sx = gScenario.objectiveX[i];
                    break;
                }
            }
        }
        const int16_t up = randomBelow(8);
        const int16_t down = randomBelow(8);
        sy = gMaxY / 2 + up - down;
    }
    sx = std::clamp<int32_t>(sx, 7, std::max<int32_t>(7, gMaxX - 7));
    sy = std::clamp<int32_t>(sy, 7, std::max<int32_t>(7, gMaxY - 7));

    // Searches 12 by 12 hexes; if none qualifies, the middle of the map becomes the goal.
    int32_t best = -29999;
    int32_t bx = gMaxX / 2, by = gMaxY / 2;
    for (int32_t x = sx - 6; x <= sx + 5; ++x) {
        for (int32_t y = sy - 6; y <= sy + 5; ++y) {
            // This margin keeps the six neighbours scored below on the map, as landingZoneValue
            // checks no bounds.
            if (x <= 3 || y <= 3 || x >= gMaxX - 4 || y >= gMaxY - 4) continue;
            const int16_t hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
            int32_t s = landingZoneValue(hx, hy);
            if (s <= 49) continue;
            for (int16_t dir = 0; dir < 6; ++dir) {
                int16_t nx, ny;
                stepHex(dir, 1, hx, hy, &nx, &ny);
                s += landingZoneValue(nx, ny);
            }
            for (int16_t k = 0; k < gUnitCount && k < tqz::kMaxUnits; ++k) {
                const UnitRec& e = gUnit[k];
                if (!e.inUse || e.side == side || gLoc[k].x < 0 || gLoc[k].y < 0) continue;
                const int16_t d = hexDistance(hx, hy, gLoc[k].x, gLoc[k].y);
                if (d > 19) continue;
                // Near and costly enemies weigh most: one 5 hexes away with a cost of 10 takes off
                // 25, and a listed class another 100.
                s += d - 20 - e.cost;
                if (inList(e.unitClass, {8, 16, 22, 29, 30, 128, 181})) s -= 100;
            }
            if (s > best) {
                best = s;
                bx = x;
                by = y;
            }
        }
    }
    gAiGoal.x[side] = static_cast<int16_t>(bx);
    gAiGoal.y[side] = static_cast<int16_t>(by);
}
