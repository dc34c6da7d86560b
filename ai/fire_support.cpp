/*
 * Turns a request for fire into missions written straight into the unit records: order, target
 * hex, spotter and missionState. Each request walks gUnit in index order, filters by such things
 * as class, ammunition and current order, and uses random draws to thin out who answers. A
 * bombardment of a hex also pulls in the firing unit's formation mates and gives aircraft their
 * entry and exit zones. Both of those steps read the target hex from the record, so it must be
 * stored before they run.
 */
#include "ai/fire_support.h"

#include <algorithm>
#include <array>

#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_turn.h"
#include "rules/indirect.h"
#include "rules/rule_math.h"
#include "rules/path.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
bool isOnMapHex(int16_t unit) {
    return gLoc[unit].x >= 0 && gLoc[unit].y >= 0 && !gUnit[unit].offMap;
}
} // namespace

bool isSupportMortarClass(int c) {
    return inList(c, {5, 38, 133, 152, 200, 201, 202});
}
bool isOnMapGunClass(int c) {
    return inList(c, {9, 21, 130, 137, 139, 154, 184});
}
bool isOffMapArtilleryClass(int c) {
    return inList(c, {10, 151, 155, 156});
}
bool isStrikeAircraftClass(int c) {
    return inList(c, {44, 214, 215, 223});
}

bool unitHasMineletWeapon(int16_t unit) {
    if (!isUnitIndex(unit)) return false;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, s);
        if (w && w->kind == 15) return true;
    }
    return false;
}

int16_t bombLoad(int16_t unit) {
    if (!isUnitIndex(unit)) return 0;
    int32_t n = 0;
    for (int16_t s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, s);
        if (!w) continue;
        const int he = gUnit[unit].rounds[s][0];
        // A weapon of kind 14 or 15 with a range below 2 passes both tests and counts three times:
        // 4 rounds give 8 + 4 = 12.
        if (w->kind == 14 || w->kind == 15) n += 2 * he;
        if (w->range < 2) n += he;
    }
    return static_cast<int16_t>(std::min<int32_t>(n, 32767));
}

bool computerPlaysSide(int side) {
    return gSideControl == side || gSideControl == 3;
}

// The request has to pass one roll as a whole before the single guns roll. The guns come from the
// side opposite to the one passed in.
void callComputerBombardOnHex(int16_t x, int16_t y, int16_t chance, uint8_t side) {
    const int responder = side == 1 ? 0 : 1;
    if (!computerPlaysSide(responder) || gScenario.currentTurn < 1 || chance <= 0) return;
    if (x < 1 || x > gMaxX - 2 || y < 1 || y > gMaxY - 2) return;
    const int16_t answer = randomBelow(100);
    if (answer > chance) return;
    if (chance < 33) {
        const int16_t raise = randomBelow(99);
        if (raise > 50) chance = 33;
    }
    int given = 0;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != responder || u.reinforceTurn != 0) continue;
        const WeaponRec* w = slotWeapon(i, 0);
        const bool he = w && u.rounds[0][0] > 0;
        const bool steady = u.status <= kStatusPinned;
        bool fires = false;
        if (isSupportMortarClass(u.unitClass) || isOnMapGunClass(u.unitClass)) {
            if (he && u.order < kOrderBombard && steady && isOnMapHex(i)) {
                // Drawn before the range check, so a gun out of range still costs a draw. A hex at
                // exactly the weapon's range is refused here.
                const int16_t roll = randomBelow(100);
                fires = roll <= chance && hexDistance(gLoc[i].x, gLoc[i].y, x, y) < w->range;
            }
        } else if (isOffMapArtilleryClass(u.unitClass)) {
            // Off-map guns have no hex to measure from, so neither position nor range is tested.
            if (he && u.order <= 1000 && steady) {
                const int16_t roll = randomBelow(100);
                fires = roll <= chance;
            }
        }
        if (!fires) continue;
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.spotterUnit = i;
        u.missionState = static_cast<uint8_t>(std::clamp<int16_t>(artilleryResponseTime(i, i, 0), 0, 255));
        chance = static_cast<int16_t>(chance - 10);
        // Only a draw of 0 lets a further gun answer once the chance has run down to 0.
        if (chance < 0) chance = 1;
        // From the fourth mission on the chance is held to 20: a start of 90 runs 80, 70, 60, then
        // 50 cut to 20, then 10, 0 and 1.
        if (++given >= 4) chance = std::min<int16_t>(chance, 20);
    }
}

// For each of the three directions that the side's mapEdge allows, adds up the units on the 3
// hexes on the approach side of the target and on the bomb run beyond it. The target hex is left
// out, as it would add the same to every direction.
int16_t bestAirStrikeDirection(int16_t unit) {
    if (!isUnitIndex(unit)) return -1;
    const UnitRec& u = gUnit[unit];
    const int side = u.side;
    const int16_t tx = u.targetX, ty = u.targetY;
    static constexpr int16_t kFromLow[3] = {2, 3, 4};
    static constexpr int16_t kFromHigh[3] = {0, 1, 5};
    const int16_t* allowed = gScenario.mapEdge[side == 1 ? 1 : 0] == 0 ? kFromLow : kFromHigh;
    countUnitsPerHex(static_cast<int16_t>(side));
    // A load of 12 stretches the run to 13 hexes; with no bombs it still covers one.
    const int16_t run = static_cast<int16_t>(bombLoad(unit) + 1);
    auto weigh = [&](int16_t dir, int16_t steps) {
        int32_t score = 0;
        for (int16_t k = 1; k <= steps; ++k) {
            int16_t hx = 0, hy = 0;
            stepHex(dir, k, tx, ty, &hx, &hy);
            if (hx < 0 || hy < 0 || hx >= gMaxX || hy >= gMaxY || hx >= tqz::kMapCols || hy >= tqz::kMapRows)
                continue;
            const int16_t f = firstUnitOnMapHex(hx, hy);
            if (f < 0) continue;
            const int n = gUnitCountMap[hexIndex(hx, hy)];
            // The first unit found on the hex decides the sign for its whole count.
            score += gUnit[f].side == side ? -n : n;
        }
        return score;
    };
    int16_t best = -1;
    int32_t bestScore = 0;
    for (int a = 0; a < 3; ++a) {
        const int16_t d = allowed[a];
        // The run continues opposite to the approach, wrapped into 0..5: approach 4 runs on toward
        // 1.
        const int32_t s = weigh(d, 3) + weigh(wrapDirection(static_cast<int16_t>(d + 3)), run);
        // Starting from 0 with a strict test means a direction wins only with more enemy than own
        // weight. Ties go to the earlier direction, and -1 is returned when none gains.
        if (s > bestScore) {
            best = d;
            bestScore = s;
        }
    }
    return best;
}

void chooseAirEntryExit(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    UnitRec& u = gUnit[unit];
    if (u.movementClass != kMoveAircraft) return;
    const int32_t y = u.targetY;
    const bool nearTopOrBottom = y < 15 || y > gMaxY - 15;
    const int16_t d = bestAirStrikeDirection(unit);
    int entry = 0, exit = 0;
    if (d < 0) {
        const bool high = gScenario.mapEdge[u.side == 1 ? 1 : 0] != 0;
        // One coin settles both ends, so the aircraft enters by one flank and leaves by the other.
        // Near the top or bottom rows the fixed choice below replaces it.
        const int16_t coin = randomBelow(1000);
        if (high) {
            entry = coin < 500 ? 5 : 1;
            exit = coin < 500 ? 1 : 5;
            if (nearTopOrBottom) {
                entry = 0;
                exit = y < 11 ? 4 : 2;
            }
        } else {
            entry = coin < 500 ? 4 : 2;
            exit = coin < 500 ? 2 : 4;
            if (nearTopOrBottom) {
                entry = 3;
                exit = y < 11 ? 5 : 1;
            }
        }
    } else {
        entry = d;
        // Approaches 1 and 5 leave by each other's direction, as do 2 and 4. Approaches 0 and 3
        // leave by the opposite direction in mid-map but turn off near the top or bottom: with
        // gMaxY 60 and target row 50, approach 0 leaves by 2.
        switch (d) {
        case 0:
            exit = y < 15 ? 4 : (y > gMaxY - 15 ? 2 : 3);
            break;
        case 3:
            exit = y < 15 ? 5 : (y > gMaxY - 15 ? 1 : 0);
            break;
        case 1:
            exit = 5;
            break;
        case 2:
            exit = 4;
            break;
        case 4:
            exit = 2;
            break;
        default:
            exit = 1;
            break;
        }
    }
    u.airEntryZone = static_cast<uint8_t>(entry);
    u.airExitZone = static_cast<uint8_t>(exit);
}

namespace {
bool isSmokeCapableClass(int c) {
    return inList(c, {5,   9,   10,  21,  38,  130, 133, 137, 151, 152, 153, 154, 155,
                      156, 184, 196, 200, 201, 202, 210, 211, 236, 245, 252, 255});
}
// As a table: the bombardment search asks it of every unit in use.
constexpr std::array<bool, 256> kBombardCapable = [] {
    std::array<bool, 256> set{};
    for (int c : {5,   9,   10,  21,  31,  38,  43,  44,  130, 133, 137, 151, 152, 153, 154, 155,
                  156, 184, 196, 200, 201, 202, 210, 211, 214, 215, 223, 236, 245, 252, 255})
        set[static_cast<size_t>(c)] = true;
    return set;
}();
bool isBombardCapableClass(int c) {
    return c >= 0 && c < 256 && kBombardCapable[static_cast<size_t>(c)];
}
// The classes allowed to fire at 20 hexes or less; bombardHex and callSmokeOnHex turn down other
// guns on the map at that distance.
bool isCloseRangeArtilleryClass(int c) {
    return inList(c, {5, 38, 43, 133, 152, 153, 200, 201, 202, 255});
}
// Narrower than kBombardCapable: classes 10, 31, 155, 156, 210, 211 and 215 can be given a
// bombardment themselves but are not pulled into a mate's.
bool isFormationMateClass(int c) {
    return inList(c, {5,   9,   21,  38,  43,  44,  130, 133, 137, 151, 152, 153,
                      154, 184, 196, 200, 201, 202, 214, 223, 236, 245, 252, 255});
}
bool isBombingAircraftClass(int c) {
    return c == 44 || c == 214 || c == 223;
}
bool isHexMission(int16_t order) {
    return order == kOrderBombard || order == kOrderSmoke || order == kOrderCluster;
}
// A mission whose hex lies off the map lapses when its unit is next looked at.
void dropMissionOffMap(UnitRec& u) {
    if (u.order > 1000 && (u.targetX >= gMaxX || u.targetY >= gMaxY)) u.order = kOrderNone;
}
// A unit without a place on the map gets 99, which clears the 20-hex minimum but then demands a
// weapon range of at least 99.
int16_t distanceToHex(int16_t unit, int16_t x, int16_t y) {
    if (!isOnMapHex(unit)) return 99;
    return hexDistance(gLoc[unit].x, gLoc[unit].y, x, y);
}
bool movedThisTurn(int16_t unit) {
    return isOnMapHex(unit) && gUnit[unit].hexesMoved > 0;
}
uint8_t responseTime(int16_t firer, int16_t caller, int32_t adjust) {
    return static_cast<uint8_t>(std::clamp<int16_t>(artilleryResponseTime(firer, caller, adjust), 0, 255));
}
} // namespace

bool formationUnderComputer(int16_t formation) {
    if (formation < 0 || formation >= tqz::kMaxForms) return false;
    return computerPlaysSide(gForm[formation].side) || gFormCon[formation] == 1;
}

void callSmokeOnHex(int16_t caller, int16_t x, int16_t y) {
    if (!isUnitIndex(caller)) return;
    gUnit[caller].targetX = static_cast<uint8_t>(x);
    gUnit[caller].targetY = static_cast<uint8_t>(y);
    const int side = gLoc[caller].owner;
    const int mission = gScenario.mission[side == 1 ? 1 : 0];
    const int turn = gScenario.currentTurn;
    for (int16_t r = 0; r < gUnitCount && r < tqz::kMaxUnits; ++r) {
        UnitRec& u = gUnit[r];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
        // A third of the guns pass outright; with mission 0, up to turn 7, half of the others do
        // too, making two thirds. With gBeach set, mission 0 lets every gun through up to turn 4.
        const int16_t pick = randomOneTo(3);
        if (pick != 1 && !(gBeach && mission == 0 && turn <= 4)) {
            bool keep = false;
            if (mission == 0 && turn <= 7) {
                const int16_t coin = randomOneTo(2);
                keep = coin == 1;
            }
            if (!keep) continue;
        }
        // Comes before the order test, so a gun whose old mission points off the map counts as
        // free again.
        dropMissionOffMap(u);
        const WeaponRec* w = slotWeapon(r, 0);
        if (!w) continue;
        const int16_t d = distanceToHex(r, x, y);
        if (!isSmokeCapableClass(u.unitClass) || gLoc[r].owner != side || u.carriedBy != -1 ||
            !formationUnderComputer(u.formation) || w->range < d)
            continue;
        if (d <= 20 && !isCloseRangeArtilleryClass(u.unitClass) && !u.offMap) continue;
        if (movedThisTurn(r) || u.smokeRounds == 0 || u.order == kOrderSmoke || u.order == kOrderBombard)
            continue;
        // Compared before the target is overwritten. It also holds when the caller itself is the
        // gun, as its target was set above.
        const bool sameHex = u.targetX == x && u.targetY == y;
        u.order = kOrderSmoke;
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.spotterUnit = caller;
        u.missionState = responseTime(r, caller, sameHex ? 1 : 0);
        // A human side's formation handed to the computer: its player is told what was ordered.
        const int16_t current = gIndirectHooks.activeSide();
        if (!computerPlaysSide(current) && gSideControl != 3) {
            gIndirectHooks.centreMapView(x, y, 1, current);
            turnMessage(true, "%.15s \nassigned to FIRE SMOKE", u.name);
        }
        return;
    }
}

void bombardHex(int16_t caller, int16_t x, int16_t y) {
    if (!isUnitIndex(caller)) return;
    x = static_cast<int16_t>(std::clamp<int32_t>(x, 2, std::max<int32_t>(2, gMaxX * 98 / 100)));
    y = static_cast<int16_t>(std::clamp<int32_t>(y, 2, std::max<int32_t>(2, gMaxY - 2)));
    gUnit[caller].targetX = static_cast<uint8_t>(x);
    gUnit[caller].targetY = static_cast<uint8_t>(y);
    const int16_t c = firstUnitOnMapHex(x, y);
    const bool radar = c >= 0 && gUnit[c].fireControl > 99;
    // A first draw above 80 leaves 99, in effect all suitable guns. Otherwise one gun is wanted,
    // or in about half of those cases 1 to 4.
    int16_t wanted = 99;
    const int16_t few = randomBelow(99);
    if (few <= 80) {
        wanted = 1;
        const int16_t more = randomBelow(99);
        if (more > 50) {
            const int16_t n = randomBelow(4);
            wanted = static_cast<int16_t>(n + 1);
        }
    }
    const int side = gLoc[caller].owner;
    const int turn = gScenario.currentTurn;
    int16_t given = 0;
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse) continue;
        dropMissionOffMap(u);
        const WeaponRec* w = slotWeapon(j, 0);
        if (!w) continue;
        const int cls = u.unitClass;
        if (!isBombardCapableClass(cls)) continue;
        if ((cls == 137 || cls == 31 || cls == 151) && turn < 3) continue;
        if (cls == 236 && turn < 2) continue;
        if (u.carriedBy != -1 || !formationUnderComputer(u.formation) || u.side != side ||
            u.reinforceTurn != 0)
            continue;
        const bool arm = gIndirectHooks.unitHasArmWeapon(j);
        if (arm && !radar) continue;
        const bool aircraft = isBombingAircraftClass(cls);
        const int16_t d = distanceToHex(j, x, y);
        // Aircraft skip the range, minimum distance and ammunition tests but must have no losses
        // at all.
        if (d > w->range && !aircraft) continue;
        if (aircraft && u.lossPoints != 0) continue;
        if (!aircraft && d <= 20 && !isCloseRangeArtilleryClass(cls)) continue;
        if (movedThisTurn(j)) continue;
        if (!aircraft && u.rounds[0][0] == 0 && u.rounds[0][1] == 0) continue;
        if (isHexMission(u.order)) continue;
        // Must be worked out before the target is overwritten: a unit already aimed at this hex
        // gets 1 instead of the full response time.
        u.missionState = (u.targetX == x && u.targetY == y) ? 1 : responseTime(j, caller, 0);
        if (c >= 0 && gUnit[c].bombardMarks < 255) ++gUnit[c].bombardMarks;
        u.order = (u.offMapSupport && u.rounds[0][1] > 0 && !isStrikeAircraftClass(cls)) ? kOrderCluster
                                                                                        : kOrderBombard;
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        u.spotterUnit = caller;
        // Copies the target, spotter and state stored above, so it cannot move up. Mates are not
        // counted in given, and the order they receive makes this loop pass over those still to
        // come.
        joinFormationBombardment(j);
        chooseAirEntryExit(j);
        if (++given >= wanted) return;
    }
}

void joinFormationBombardment(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    const UnitRec& u = gUnit[unit];
    if (u.formation < 0) return;
    for (int16_t m = 0; m < gUnitCount && m < tqz::kMaxUnits; ++m) {
        UnitRec& v = gUnit[m];
        if (m == unit || !v.inUse || v.formation != u.formation || !isFormationMateClass(v.unitClass))
            continue;
        // A damaged strike aircraft keeps the rest of the formation back too.
        if (isBombingAircraftClass(v.unitClass) && v.lossPoints != 0) return;
        int16_t hx = 0, hy = 0;
        // formPlace serves as a direction, so the mates ring the target: place 2 aims at the
        // neighbour in direction 2, and place 7 wraps to direction 1.
        stepHex(wrapDirection(v.formPlace), 1, u.targetX, u.targetY, &hx, &hy);
        v.order = kOrderBombard;
        // The step off the target may leave the map; keep it on the playable part.
        v.targetX = static_cast<uint8_t>(std::clamp<int32_t>(hx, 1, std::max<int32_t>(1, gMaxX - 2)));
        v.targetY = static_cast<uint8_t>(std::clamp<int32_t>(hy, 1, std::max<int32_t>(1, gMaxY - 2)));
        v.spotterUnit = u.spotterUnit;
        // Taken from the leader instead of being worked out for the mate, so the whole formation
        // shares one delay.
        v.missionState = u.missionState;
        chooseAirEntryExit(m);
    }
}
