/*
 * Links carriers and foot units in pairs and plays the actions of a linked unit during the
 * manoeuvre cycles. pairCarriersWithInfantry writes pairedUnit on both records, and
 * runCarrierTactics reads it through partnerOf, so pairing has to run first in the turn. One
 * tactics call ends in at most one action: unloading, heading for an objective, waiting, closing
 * up or boarding. Movement is closed off through holdPosition, which the turn code tests before
 * calling the tactics. Scouts use the same objective lookup but need no partner.
 */
#include "ai/carriers.h"

#include <cstdio>

#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "ai/movement.h"
#include "ai/queries.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/move.h"
#include "rules/transport.h"
#include "state/helpers.h"
#include "state/in_list.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

bool isMotorcycleClass(int cls) {
    return inList(cls, {49, 187, 188});
}

bool isSelfPropelledSupportClass(int cls) {
    return inList(cls, {21, 22, 38, 128, 130, 133, 137, 181, 245});
}

bool isNeverBoardedClass(int cls) {
    return isMotorcycleClass(cls) || inList(cls, {3, 45, 63, 143, 147, 150, 164, 229, 235, 242, 243, 249});
}

// The family a unit pairs under: carriers (2) and infantry (4) take part, nothing else.
int pairingKind(int16_t u) {
    const UnitRec& r = gUnit[u];
    const int fam = gClassFamily[r.unitClass];
    // On a wide river a carrier without river boats drops out of pairing, as does anything that
    // flies. Other families are returned as they are, and the callers compare against the two they
    // accept.
    if (fam == kFamilyCarrier && gWideRiver && r.riverBoats == 0) return 0;
    if (gClassMovement[r.unitClass] == kMoveAircraft) return 0;
    return fam;
}

// A partner is named both ways; a one-sided or stale link (an old record's 0) names nobody.
int16_t partnerOf(int16_t u) {
    const int16_t p = gUnit[u].pairedUnit;
    // Because both records must agree, clearing pairedUnit on one unit dissolves the pair; the
    // other unit's leftover link then reads as no partner.
    if (!isUnitIndex(p) || p == u || !gUnit[p].inUse || gUnit[p].pairedUnit != u) return -1;
    return p;
}

int16_t rangeToOrderTarget(int16_t u) {
    const int16_t t = gUnit[u].order;
    // The order field may hold something other than a unit index. 999 then counts as far away, so
    // the tests for a target nearer than 9 hexes fail as they should.
    if (!isUnitIndex(t) || !gUnit[t].inUse) return 999;
    return rangeBetweenUnits(t, u);
}

bool objectiveHex(int16_t o, int16_t& x, int16_t& y) {
    // On false x and y stay unset, so the result must be tested before they are used.
    if (o < 0 || o >= tqz::kObjectives) return false;
    x = gScenario.objectiveX[o];
    y = gScenario.objectiveY[o];
    return true;
}

void announcePair(int16_t shownAt, const char* format, int16_t a, int16_t b) {
    if (gSideControl != 3) return;
    char text[64];
    std::snprintf(text, sizeof text, format, gUnit[a].name, gUnit[b].name);
    announceComputerAction(shownAt, 16, 12, text);
}

// Heads for the nearest objective, or along the row toward the enemy side, then holds.
void headForObjective(int16_t u) {
    int16_t x, y;
    if (!objectiveHex(nearestObjective(u), x, y)) {
        const int side = gLoc[u].owner == 1 ? 1 : 0;
        // Without an objective the goal is column 3 or 97 on the scale of a 100-column map, in the
        // unit's present row.
        x = static_cast<int16_t>(scaledGoalColumn(gScenario.mapEdge[side] == 1 ? 3 : 97));
        y = gLoc[u].y;
    }
    moveUnitWhileItMoves(x, y, u, 0);
    gUnit[u].holdPosition = 1;
}

} // namespace

bool isBoardingCarrierClass(int cls) {
    return inList(cls,
                  {23,  24,  25,  26,  27,  28,  32,  33,  34,  41,  42,  47,  53,  60,  120, 121, 122, 123,
                   124, 125, 126, 127, 136, 138, 167, 183, 204, 205, 217, 219, 220, 237, 238, 239, 245, 251});
}

void pairCarriersWithInfantry(int16_t side) {
    if (side < 0 || side > 1 || gScenario.mission[side] > 1 || !computerPlaysSide(side)) return;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side) continue;
        const int kind = pairingKind(i);
        const bool vehicle = gClassMovement[u.unitClass] > 0;
        const int wanted = vehicle ? kFamilyInfantry : kFamilyCarrier;
        // The vehicle of a pair may be pinned, but the foot unit must be ready. partnerFit below
        // applies the same rule from the other side.
        const bool selfFit = vehicle ? u.status <= kStatusPinned : u.status == kStatusReady;
        const auto partnerFit = [vehicle](const UnitRec& p) {
            return vehicle ? p.status == kStatusReady : p.status <= kStatusPinned;
        };
        // A unit that may not pair loses its link here, and through partnerOf its former partner
        // becomes free too. One that already carries somebody is also refused.
        if ((kind != kFamilyCarrier && kind != kFamilyInfantry) || isMotorcycleClass(u.unitClass) ||
            !selfFit || u.nextPassenger >= 0 || isSelfPropelledSupportClass(u.unitClass)) {
            u.pairedUnit = -1;
            continue;
        }
        const int16_t old = partnerOf(i);
        // A sound pair is kept even if a nearer partner has turned up, so pairs do not change from
        // turn to turn while both stay fit and the partner can move.
        if (old >= 0 && partnerFit(gUnit[old]) && gUnit[old].moveAllowance != 0) continue;

        u.pairedUnit = -1;
        int16_t best = -1, bestRange = 999;
        for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
            const UnitRec& c = gUnit[j];
            // A carrier already carrying someone is not taken either, whatever its index.
            if (j == i || !c.inUse || c.side != side || pairingKind(j) != wanted || !partnerFit(c) ||
                isMotorcycleClass(c.unitClass) || partnerOf(j) >= 0 || c.nextPassenger >= 0 ||
                isSelfPropelledSupportClass(c.unitClass))
                continue;
            const int16_t r = rangeBetweenUnits(i, j);
            // Units choose in index order and keep what they get: if unit 3 takes carrier 9 at two
            // hexes, unit 5 must look elsewhere even when it stands next to 9. On equal ranges the
            // lower index wins.
            if (r < bestRange) {
                best = j;
                bestRange = r;
            }
        }
        if (best >= 0) {
            u.pairedUnit = best;
            gUnit[best].pairedUnit = i;
        }
    }
}

void runCarrierTactics(int16_t unit) {
    if (!isUnitIndex(unit) || !gUnit[unit].inUse) return;
    const uint8_t shownSide = static_cast<uint8_t>(gLoc[unit].owner == 1 ? 1 : 0);
    const int16_t p = partnerOf(unit);
    // Without a partner the tactics end below whatever the obstacles; their test only decides whether
    // the display side is set. Where that changes nothing, the objective is still looked up (its draws
    // and its advance hex) but the thousand obstacle places are not measured.
    if (p < 0 && (gSideControl != 3 || gDisplaySide == shownSide)) {
        nearestObjective(unit);
        return;
    }
    // An obstacle nearer than 6 toward the objective ends the tactics; unitStep uses the same
    // distance to unload loaded vehicles before it calls here.
    if (nearestObstacleTowardObjective(unit) < 6) return;
    if (gSideControl == 3) gDisplaySide = shownSide;

    UnitRec& U = gUnit[unit];
    if (p < 0) return;
    UnitRec& P = gUnit[p];
    const int fam = gClassFamily[U.unitClass];
    const int pfam = gClassFamily[P.unitClass];
    const auto unfit = [](int16_t k) {
        const UnitRec& r = gUnit[k];
        return gClassMovement[r.unitClass] == kMoveAircraft || gLoc[k].x < 1 || gLoc[k].y < 1 ||
               r.moveAllowance == 0 || r.suppression > 5 || r.status > kStatusPinned;
    };
    if (unfit(unit) || unfit(p) || (fam == kFamilyCarrier && gWideRiver)) return;

    const int16_t near = nearestEnemyRange(unit);
    const int16_t h = rangeBetweenUnits(p, unit);
    const int16_t seen = countSeenEnemies(unit);
    const int16_t o = rangeToOrderTarget(unit);
    const int16_t t = randomBelow(9);

    // Passengers get out before the enemy is on top of them.
    if (near < t + 4 && U.nextPassenger >= 0) {
        // The passenger is noted and the message composed before unloading, because afterwards
        // nextPassenger need not name it any longer.
        const int16_t first = U.nextPassenger;
        char text[64] = "";
        if (gSideControl == 3 && isUnitIndex(first))
            std::snprintf(text, sizeof text, "%.15s unloads %.15s", U.name, gUnit[first].name);
        unloadPassengers(unit, 0, 0, 0, 0);
        if (gSideControl == 3) announceComputerAction(unit, 16, 12, text);
        if (U.moveUsed < 255) ++U.moveUsed;
        return;
    }
    const int16_t turn = gScenario.currentTurn;
    if (fam == kFamilyCarrier && near > 12 && U.nextPassenger >= 0 && turn > 2) {
        headForObjective(unit);
        return;
    }
    if (U.unitClass == 11 || U.unitClass == 12 || U.unitClass == 32 || (U.unitClass == 108 && seen == 0)) {
        headForObjective(unit);
        return;
    }

    countSeenEnemies(p);
    const int16_t w = rangeToOrderTarget(p);
    // Boarding needs both units on one hex, no enemy within 15, no order target within 8 of
    // either, and no movement spent by either. If one of these fails, the pair closes up or waits
    // instead.
    if (h != 0 || near < 16 || w < 9 || o < 9 || U.moveUsed > 0 || P.moveUsed > 0) {
        int16_t ox, oy;
        if (!objectiveHex(nearestObjective(pfam == kFamilyInfantry ? p : unit), ox, oy)) return;
        const int16_t E = hexDistance(gLoc[p].x, gLoc[p].y, ox, oy);
        const int16_t G = hexDistance(gLoc[unit].x, gLoc[unit].y, ox, oy);
        const int16_t limit = gScenario.turnLimit == 0 ? 30 : gScenario.turnLimit;
        // G is this unit's distance to the objective and E the partner's. In the first half of the
        // battle a vehicle that is level or ahead waits for its partner.
        if ((fam == kFamilyArmour || fam == kFamilyCarrier) && G <= E && turn * 2 < limit &&
            U.unitClass != 60) {
            // A foot unit must trail by more than one hex to move: with E 8 it sets out at G 10
            // but not at G 9. The partner is held so that it does not drive off meanwhile.
            U.holdPosition = 1;
        } else if ((fam == kFamilyInfantry && G > E + 1 && U.moveUsed == 0) || U.unitClass == 60) {
            P.holdPosition = 1;
            announcePair(unit, "%.15s moving towards %.15s", unit, p);
            moveUnitWhileItMoves(gLoc[p].x, gLoc[p].y, unit, 0);
        }
        return;
    }
    if (pfam == kFamilyInfantry && !isNeverBoardedClass(P.unitClass) && P.buyGroup == 0 &&
        isBoardingCarrierClass(U.unitClass)) {
        // A negative result means nobody was loaded, so nothing is announced.
        if (loadPassenger(unit, p) >= 0) announcePair(unit, "%.15s loads onto %.15s", p, unit);
    }
}

void scoutTowardTarget(int16_t unit) {
    if (!isUnitIndex(unit) || !gUnit[unit].inUse) return;
    UnitRec& u = gUnit[unit];
    if (u.status != kStatusReady || u.holdPosition) return;
    int16_t x, y;
    const int16_t t = u.order;
    // A target off the map (carried, or gone) is no place to head for.
    const bool toTarget =
        isUnitIndex(t) && gUnit[t].inUse && gUnit[t].side != u.side && gLoc[t].x >= 0 && gLoc[t].y >= 0;
    if (toTarget) {
        x = gLoc[t].x;
        y = gLoc[t].y;
        if (gSideControl == 3) {
            char text[64];
            std::snprintf(text, sizeof text, "%.15s moving towards TARGET", u.name);
            announceComputerAction(unit, 16, 12, text);
        }
    } else if (!objectiveHex(nearestObjective(unit), x, y)) {
        return;
    }
    clampGoalIntoMap(x, y);
    // A refused step ends the move early, and the unit is held afterwards even if it never left
    // its hex. That keeps the later movement rules from moving it again.
    for (int moves = 0; moves < 3; ++moves)
        if (!gComputerMoveStep(x, y, unit, 1, 1, 1, 0)) break;
    u.holdPosition = 1;
}
