// End-of-turn recovery of suppression: time, leaders, cover, command, fire and friends nearby.
#include "rules/endturn.h"
#include "rules/hooks_turn.h"
#include "rules/morale.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
constexpr int kCrewOobIndex = 249;

// Units that are carried or off-map support count as on the map for recovery.
bool takesPartInRecovery(int16_t j) {
    const UnitRec& u = gUnit[j];
    return isOnMap(j) || u.carriedBy >= 0 || u.offMap;
}

// Follows the carrier's nextPassenger links. The walk stops after 32 links, so a chain that loops
// back on itself still ends with false.
bool isPassengerOf(int16_t passenger, int16_t carrier) {
    int16_t p = gUnit[carrier].nextPassenger;
    for (int i = 0; i < 32 && p >= 0 && p < tqz::kMaxUnits; ++i) {
        if (p == passenger) return true;
        p = gUnit[p].nextPassenger;
    }
    return false;
}

// Works on the local copy s and stores it once near the end. Integer division truncates at each
// step, so moving a percentage cut before or after a flat addition changes the result.
void recoverUnit(int16_t unit) {
    UnitRec& u = gUnit[unit];
    const int turn = gScenario.currentTurn;
    // An abandoned vehicle skips recovery altogether. Its crew is put back only if the two units
    // name each other in crewLink, which guards against a slot since reused by another unit.
    if (u.status == kStatusAbandoned) {
        const int16_t c = u.crewLink;
        if (c >= 0 && c < tqz::kMaxUnits && gUnit[c].crewLink == unit && gUnit[c].oobIndex == kCrewOobIndex)
            gTurnRules.remanVehicle(unit, c, 1);
        return;
    }
    int s = u.suppression;
    const int old = s;
    const bool carried = u.carriedBy >= 0;
    const int mv = gClassMovement[u.unitClass];
    const int fam = gClassFamily[u.unitClass];
    const bool hidden = gLoc[unit].hidden != 0;
    int16_t hx = -1, hy = -1;
    const bool hasHex = unitHexOf(unit, &hx, &hy);
    const uint32_t flags = hasHex ? gBlock[hexIndex(hx, hy)].terrainFlags : 0;
    const uint8_t smoke = hasHex ? gBlock[hexIndex(hx, hy)].smoke : 0;

    // Suppression 50 falls to 18 here, and on turn 3, 6, 9 and so on it falls further to 16.
    if (u.unitClass == 0) {
        s = s * 36 / 100;
        if (turn >= 1 && turn % 3 == 0 && s > 5) s = s * 9 / 10;
    }
    if (gForceBroken[u.side & 1])
        s += 9;
    else if (turn < 15 && s > 0)
        s -= 1;
    // The number is drawn even for a unit without a leader. Its range grows with the turn, so the
    // same rally value helps less often later in the game.
    const int16_t calm = randomBelow(static_cast<int16_t>(turn + 100));
    const int rally = (u.leader >= 0 && u.leader < tqz::kMaxUnits) ? gLeader[u.leader].rally : 0;
    if (calm < rally && s > 0) s -= 1;

    // Only the first matching branch counts, so a trench hides the effect of trees on the same
    // hex. Suppression 60 in a trench becomes 33, or 19 if the unit is also hidden or carried.
    if (u.dugIn || (flags & kTerTrench))
        s = (carried || hidden) ? s * 33 / 100 : s * 55 / 100;
    else if (carried || (flags & (kTerStoneBuilding | kTerRough | kTerImpassable)))
        s = (carried || hidden) ? s / 2 : s * 66 / 100;
    else if (flags & (kTerTrees | kTerWoodBuilding))
        s = hidden ? s * 75 / 100 : s * 9 / 10;
    else if (hidden)
        s -= 6;

    if (u.commandLink == 0 && !u.airUnit && !u.offMap) s += 5;
    // The 15 points go on before the burn roll and so raise its odds: suppression 20 becomes 35,
    // and a draw from 0 to 34 out of 200 costs a man.
    if (smoke >= 101 && !carried && !u.airUnit) {
        s += 15;
        if (mv == kMoveFoot && u.men > 0) {
            const int16_t burn = randomBelow(200);
            if (burn < s) {
                u.men = static_cast<uint8_t>(u.men - 1);
                u.lossPoints = static_cast<int16_t>(u.lossPoints + 1);
                u.casualtyTally = static_cast<uint8_t>(u.casualtyTally + 1);
            }
        }
    }
    if (u.moveAllowance == 0 && u.swimSpeed == 0 && (fam == 1 || fam == 2 || fam == 6)) s += 3;

    bool companion = false;
    if (carried) {
        companion = true;
        s -= 10;
    } else {
        // Since s changes inside this loop, later units are judged against the new value. A foot
        // unit of 10 men gains from Ready friends only while s is above 4. With s at 12, a draw of
        // 0 to 6 removes two points and a higher one removes one.
        for (int16_t j = 0; j < gUnitCount; ++j) {
            if (j == unit) continue;
            const UnitRec& o = gUnit[j];
            if (!o.inUse || o.side != u.side || !takesPartInRecovery(j)) continue;
            if (o.carriedBy < 0) {
                const int r = gTurnRules.rangeBetweenUnits(unit, j);
                const int st = o.status;
                if (r < 7 && st == kStatusReady) companion = true;
                const bool vehicleSeesRoutedFoot =
                    mv >= 2 && st == kStatusRouted && gClassMovement[o.unitClass] == kMoveFoot;
                if (vehicleSeesRoutedFoot) continue;
                if (r < 7 && st >= kStatusRouted) {
                    s += 1;
                } else if (s > 14 - u.men || mv != kMoveFoot) {
                    if (r < 7 && st == kStatusReady) {
                        const int16_t steady = randomBelow(10);
                        if (steady + 5 < s)
                            s -= 2;
                        else if (s > 0)
                            s -= 1;
                    }
                }
            } else if (isPassengerOf(j, unit)) {
                companion = true;
                s -= 1;
            }
        }
    }
    if (!companion) s += 1;
    // The order of these limits matters: a unit that started with suppression keeps at least 1,
    // and 99 is the ceiling before the value goes into a byte.
    if (s < 0) s = 0;
    if (fam == kFamilyInfantry && u.men < u.lossPoints && s < 10) s = 10;
    if (old > 0 && s == 0) s = 1;
    if (s > 99) s = 99;
    u.suppression = static_cast<uint8_t>(s);
    // Adding nothing still refreshes the status from the stored suppression. The aircraft rule and
    // the bail-out tests below read that status, so they must come after it.
    addSuppression(unit, 0);
    if (mv == kMoveAircraft && u.lossPoints > 0 && u.status < kStatusAbandoned) u.status = kStatusRetreating;

    if (hasHex && gTerId[hexIndex(hx, hy)] != 40 &&
        (u.status == kStatusRetreating || u.status == kStatusRouted)) {
        if (u.unitClass == 0 && u.status == kStatusRouted) {
            const int16_t bail = randomOneTo(6);
            if (bail == 1) gTurnRules.bailOutCrew(unit, 0, 0);
        } else if ((u.moveAllowance == 0 && u.swimSpeed == 0) ||
                   (u.status == kStatusRouted && (fam == 3 || fam == 5))) {
            gTurnRules.bailOutCrew(unit, 0, 0);
        }
    }
}
} // namespace

void recoverSuppression(int16_t side) {
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (u.inUse && u.side == side && u.reinforceTurn != 0) u.suppression = 0;
    }
    // Units recover in index order, so a later unit sees the statuses its earlier friends have
    // just been given.
    for (int16_t j = 0; j < gUnitCount; ++j) {
        const UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0 || u.status >= kStatusDestroyed) continue;
        if (!takesPartInRecovery(j)) continue;
        recoverUnit(j);
    }
}
