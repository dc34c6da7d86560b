// The computer's fire plans over a whole side: bombardments near the objectives, mortar smoke
// screens, shifting or calling off running bombardments, and smoke toward a threat.
#include <algorithm>

#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "rules/indirect.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool onMapHex(int16_t u) {
    return gLoc[u].x >= 0 && gLoc[u].y >= 0 && !gUnit[u].offMap;
}
bool steady(const UnitRec& u) {
    return u.status <= kStatusPinned;
}
// Held to 0..255 because missionState is stored as a single byte: a response time of 300 becomes
// 255 and a negative one 0, where a plain cast would wrap.
uint8_t delayFor(int16_t firer, int16_t caller) {
    return static_cast<uint8_t>(std::clamp<int16_t>(artilleryResponseTime(firer, caller, 0), 0, 255));
}
// With gMaxX 60 a column of 70 becomes 58 and -3 becomes 1. The inner max keeps the upper bound
// from falling below 1, since std::clamp is undefined when its bounds cross.
uint8_t playableColumn(int32_t x) {
    return static_cast<uint8_t>(std::clamp<int32_t>(x, 1, std::max<int32_t>(1, gMaxX - 2)));
}
uint8_t playableRow(int32_t y) {
    return static_cast<uint8_t>(std::clamp<int32_t>(y, 1, std::max<int32_t>(1, gMaxY - 2)));
}
bool onRoadOrBridge(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY || x >= tqz::kMapCols || y >= tqz::kMapRows) return false;
    return gBlock[hexIndex(x, y)].terrainFlags &
           (kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge | kTerStoneBridge);
}
bool onBridge(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY || x >= tqz::kMapCols || y >= tqz::kMapRows) return false;
    return gBlock[hexIndex(x, y)].terrainFlags & (kTerWoodBridge | kTerStoneBridge);
}
} // namespace

bool isNearValuableObjective(int16_t side, int16_t unit, int16_t radius) {
    if (!isUnitIndex(unit) || gLoc[unit].owner == side || gLoc[unit].hidden) return false;
    for (int i = 0; i < 21; ++i) {
        if (gScenario.objectiveValue[i] < 50) continue;
        if (hexDistance(gLoc[unit].x, gLoc[unit].y, gScenario.objectiveX[i], gScenario.objectiveY[i]) <=
            radius)
            return true;
    }
    return false;
}

bool isNearForeignObjective(int16_t x, int16_t y, int16_t side) {
    for (int i = 0; i < 21; ++i) {
        const uint8_t owner = gScenario.objectiveOwner[i];
        if (owner == side || owner == 222) continue;
        if (hexDistance(x, y, gScenario.objectiveX[i], gScenario.objectiveY[i]) <= 5) return true;
    }
    return false;
}

// Picks one target for the whole side, then gives every eligible gun the same hex. Guns already
// bombarding or smoking keep their missions, so a repeated call adds only guns that have become
// free.
bool bombardEnemyNearObjectives(int16_t side) {
    if (!computerPlaysSide(side) || gScenario.currentTurn < 3) return false;
    int16_t target = -1;
    // Widening the radius outside the unit loop ranks enemies by closeness to an objective before
    // index: a unit 2 hexes away with index 40 beats one 3 hexes away with index 5. Equal
    // distances go to the lower index.
    for (int16_t r = 1; r <= 4 && target < 0; ++r) {
        for (int16_t b = 0; b < gUnitCount && b < tqz::kMaxUnits; ++b) {
            if (gUnit[b].inUse && isNearValuableObjective(side, b, r)) {
                target = b;
                break;
            }
        }
    }
    if (target < 0) return false;
    const int16_t tx = gLoc[target].x, ty = gLoc[target].y;
    bool given = false;
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
        if (!isSupportMortarClass(u.unitClass) && !isOnMapGunClass(u.unitClass)) continue;
        const WeaponRec* w = slotWeapon(j, 0);
        if (!w || u.rounds[0][0] == 0 || u.order == kOrderBombard || u.order == kOrderSmoke) continue;
        if (!steady(u) || !onMapHex(j) || w->range < hexDistance(gLoc[j].x, gLoc[j].y, tx, ty)) continue;
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(tx);
        u.targetY = static_cast<uint8_t>(ty);
        u.spotterUnit = j;
        u.missionState = delayFor(j, j);
        given = true;
    }
    return given;
}

void planMortarSmokeScreens(int16_t side) {
    if (gScenario.scenarioBattle == 1 || !computerPlaysSide(side)) return;
    const int T = gScenario.currentTurn;
    // Tested before the odd-turn and turn 9 limits, so from turn 5 the bombardment is tried on
    // even and late turns too. A single mission given is enough to skip the smoke.
    if (T >= 5 && bombardEnemyNearObjectives(side)) return;
    if (T % 2 == 0 || T > 9) return;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0 || !isSupportMortarClass(u.unitClass))
            continue;
        // Each mortar that gets this far costs one draw, even if it then drops out, so moving this
        // below the tests would shift the draws that follow.
        const int16_t keen = randomBelow(99);
        if (keen <= 50 || u.smokeRounds == 0 || u.order == kOrderBombard || u.order == kOrderSmoke) continue;
        if (!steady(u) || !onMapHex(i)) continue;
        const int16_t a = randomBelow(9);
        const int16_t b = randomBelow(9);
        // Adding one draw and subtracting another scatters the column around the map's middle:
        // gMaxX 60 with draws 7 and 2 gives 35. Separate statements fix the order of the draws,
        // which a single expression would leave open.
        int32_t x = a + gMaxX / 2 - b;
        const int16_t c = randomBelow(6);
        const int16_t d = randomBelow(6);
        int32_t y = gLoc[i].y + c - d;
        const int16_t nearObjective = randomBelow(99);
        if (nearObjective >= 51) {
            const int16_t o = randomBelow(21);
            const int16_t e = randomBelow(6);
            const int16_t f = randomBelow(6);
            x = e + gScenario.objectiveX[o] - f;
            const int16_t g = randomBelow(6);
            const int16_t h = randomBelow(6);
            y = g + gScenario.objectiveY[o] - h;
        }
        u.order = kOrderSmoke;
        // The scatter can run past the map edge, so the hex is clamped before it is narrowed to
        // bytes.
        u.targetX = playableColumn(x);
        u.targetY = playableRow(y);
        u.spotterUnit = i;
        u.missionState = T == 0 ? 0 : delayFor(i, i);
    }
}

// For each running mission, one pass over the units counts foes and own troops within 3 hexes of
// the target and finds the best-scoring enemy hex within 9. The mission then moves there, stays as
// it is, or is cancelled.
void shiftBombardments(int16_t side) {
    if (!computerPlaysSide(side)) return;
    const bool holding = gScenario.mission[side == 1 ? 1 : 0] >= 2;
    // The loop writes only the plan fields of its own unit (target hex, mission state, order, shots),
    // none of which a near score reads, so one list of the units those count serves the whole call.
    const NearUnitsBatch nearList;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side || !steady(u) || gLoc[i].owner != side) continue;
        if (u.order != kOrderBombard && u.order != kOrderCluster) continue;
        const int16_t hx = u.targetX, hy = u.targetY;
        const bool arm = gIndirectHooks.unitHasArmWeapon(i);
        int32_t best = -99;
        int own = 0, foes = 0;
        int16_t nx = hx, ny = hy;
        for (int16_t k = 0; k < gUnitCount && k < tqz::kMaxUnits; ++k) {
            const UnitRec& v = gUnit[k];
            if (!v.inUse || v.status > kStatusRouted || gLoc[k].hidden || gLoc[k].x < 0) continue;
            const int16_t kx = gLoc[k].x, ky = gLoc[k].y;
            const int16_t e = hexDistance(hx, hy, kx, ky);
            // With such a weapon the nearby counts are skipped: own stays 0 and best stays -99, so
            // the mission is neither moved nor called off below.
            if (arm) {
                if (v.fireControl > 99) ++foes;
                continue;
            }
            if (e < 10 && gLoc[k].owner != side) {
                if (e < 4) ++foes;
                int16_t ownNear = 0, foesNear = 0;
                gIndirectHooks.scoreOwnAndFoesNearUnit(i, k, &ownNear, &foesNear);
                // A foe score of 6 against an own score of 4 nets 2. On a road or bridge, when the
                // side's mission is 2 or more, it becomes 12 - 4 = 8.
                int32_t enemy = foesNear;
                if (holding && onRoadOrBridge(kx, ky)) enemy *= 2;
                const int32_t s = enemy - ownNear;
                if (s > best && kx >= 2 && kx <= gMaxX - 3 && ky >= 2 && ky <= gMaxY - 3) {
                    nx = kx;
                    ny = ky;
                    best = s;
                }
            } else if (e < 4 && gLoc[k].owner == side && v.lossPoints < v.men) {
                ++own;
            }
        }
        // Setting best to 0 rules out a move, and the 10 extra foes mean that more than 20 own
        // units must be near before the bridge strike is called off.
        if ((u.unitClass == 44 || u.unitClass == 223) && !arm && onBridge(hx, hy)) {
            foes += 10;
            best = 0;
        }
        const int16_t D = hexDistance(hx, hy, nx, ny);
        if (best > 0 && !arm && D > 0 && D < 10) {
            // Moving adds half the distance to the delay, rounded down: 5 hexes at state 3 gives
            // 5, and 1 hex adds nothing. A better hex 6 to 9 away leaves the mission untouched,
            // since the call-off is the else branch.
            if (D < 6 && u.missionState < 5) {
                u.targetX = static_cast<uint8_t>(nx);
                u.targetY = static_cast<uint8_t>(ny);
                u.missionState = static_cast<uint8_t>(u.missionState + D / 2);
            }
        } else if (own > foes * 2 && u.missionState < 6) {
            // Own troops must outnumber foes by more than two to one: 3 against 1 cancels, 2
            // against 1 does not. The counters are cleared with the order so that none carries
            // into the next mission.
            u.order = kOrderNone;
            u.shotsFired = 0;
            for (uint8_t& n : u.shotsThisTurn)
                n = 0;
            u.rangingCount = 0;
            u.firedFlag = 0;
        }
    }
}

void assignSmokeFire(int16_t caller) {
    if (!isUnitIndex(caller)) return;
    const int16_t side = gLoc[caller].owner;
    if (gScenario.mission[side == 1 ? 1 : 0] > 1) return;
    const UnitRec& c = gUnit[caller];
    const bool soft = c.movementClass == kMoveFoot || c.movementClass == kMoveWheeled;
    int32_t best = 1;
    int16_t winner = -1;
    for (int16_t b = 0; b < gUnitCount && b < tqz::kMaxUnits; ++b) {
        const UnitRec& t = gUnit[b];
        if (!t.inUse || gLoc[b].owner == side || !onMapHex(b) || !gLosList[caller * tqz::kMaxUnits + b])
            continue;
        const WeaponRec* w = slotWeapon(b, 0);
        // Enemies within 9 hexes score -1 and are never chosen. For a foot or wheeled caller HE
        // weighs most, so heKill 3 and cost 40 give 340; for other callers apPen takes the factor
        // of 100.
        int32_t score = 0;
        if (!w)
            score = 0;
        else if (hexDistance(gLoc[caller].x, gLoc[caller].y, gLoc[b].x, gLoc[b].y) <= 9)
            score = -1;
        else if (soft)
            score = w->heKill > 0 ? w->heKill * 100 + t.cost : t.cost;
        else
            score = t.cost + w->heKill + w->apPen * 100;
        if (score > best) {
            best = score;
            winner = b;
        }
    }
    if (winner < 0 || best < 8) return;
    // Halving twice puts the smoke three quarters of the way to the enemy: from column 10 to 30,
    // mx is 20 and the smoke column 25.
    const int16_t mx = static_cast<int16_t>((gLoc[caller].x + gLoc[winner].x) / 2);
    const int16_t my = static_cast<int16_t>((gLoc[caller].y + gLoc[winner].y) / 2);
    callSmokeOnHex(caller, static_cast<int16_t>((mx + gLoc[winner].x) / 2),
                   static_cast<int16_t>((my + gLoc[winner].y) / 2));
}
