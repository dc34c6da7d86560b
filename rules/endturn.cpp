/*
 * Carries out what happens when one side ends its turn, with endSideTurn as the fixed sequence
 * that calls the other steps. The steps share the global unit, location, formation and map tables,
 * so each sees what the earlier ones changed. Some steps serve the side that is finishing, while
 * others settle the opponent's missions and ready its units for the turn to come. Movement counts
 * are read by resupply and mine search before they are cleared for the finishing side, which
 * happens only when the opponent ends its own turn.
 */
#include "rules/endturn.h"

#include "rules/hooks_turn.h"
#include "rules/morale.h"
#include "rules/path.h"
#include "rules/retreat.h"
#include "rules/spotting.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

uint8_t gForceBroken[2] = {0, 0};
uint8_t gAirDeliveryActive = 0;

namespace {
bool validSide(int16_t side) {
    return side == 0 || side == 1;
}

bool hexInArrays(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < tqz::kMapCols && y < tqz::kMapRows;
}

// Gives 0, no terrain bits at all, for a unit without a hex inside the arrays, so callers can test
// flags without a check of their own.
uint32_t unitHexFlags(int16_t unit) {
    int16_t x, y;
    if (!unitHexOf(unit, &x, &y) || !hexInArrays(x, y)) return 0;
    return gBlock[hexIndex(x, y)].terrainFlags;
}

void placeMarker(int16_t unit, int16_t frame) {
    LocRec& m = gLoc[tqz::kLocEffectBase + unit];
    m.frame = frame;
    m.frame2 = 1483;
    m.hullDirection = 5;
    m.turretDirection = 5;
    m.hidden = 0;
    // Owner 2 is neither of the two sides, 0 and 1.
    m.owner = 2;
    placeMapObject(tqz::kLocEffectBase + unit, gLoc[unit].x, gLoc[unit].y);
}

// The command rating of the HQ unit's leader for a unit of the given family.
int16_t commandRating(int16_t hqUnit, int fam) {
    if (hqUnit < 0 || hqUnit >= tqz::kMaxUnits) return 0;
    const int16_t l = gUnit[hqUnit].leader;
    if (l < 0 || l >= tqz::kMaxUnits) return 0;
    const LeaderRec& r = gLeader[l];
    if (fam == 1 || fam == 2 || fam == 6) return r.armourCommand;
    if (fam == 3 || fam == 7) return r.artilleryCommand;
    return r.infantryCommand;
}

// Returns 2 for a full link, 1 for one relayed by radio and 0 for none. Distance below 6, or the
// command preference switched off, gives 2 without a roll. Otherwise both units need a radio and
// the roll must exceed 5: a rating of 10 rolls 0 to 9 and succeeds on 6 to 9, four times in ten,
// while a rating of 6 or less cannot succeed.
uint8_t linkState(int16_t a, int16_t hq, int16_t rating) {
    if (a == hq) return 2;
    if (gTurnRules.rangeBetweenUnits(a, hq) < 6 || gPref[PREF_COMMAND] == 0) return 2;
    if (gUnit[a].radio > 0 && gUnit[hq].radio > 0) {
        const int16_t relay = randomBelow(rating);
        if (relay > 5) return 1;
    }
    return 0;
}
} // namespace

void resolveAirDeliveries(int16_t side) {
    gTurnHooks.clearShotAnimation();
    gTurnHooks.layoutScreen();
    gTurnHooks.fillScreenPane(0);
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side) continue;
        if (u.unitClass != 47 && u.unitClass != 60 && u.unitClass != 61) continue;
        // For these classes the bombard order stands for a delivery. A mission state of 6 or more
        // means it is still waiting, and it is passed over.
        if (u.order != kOrderBombard || u.missionState >= 6) continue;
        u.missionState = 0;
        if (gScenario.currentTurn == 0) {
            // Nothing flies before the first turn; the new-turn reset takes the 6 back.
            u.missionState = 6;
            return;
        }
        // Raised only around the flight call and lowered after each one, so code reached from it
        // can tell that a delivery is under way.
        gAirDeliveryActive = 1;
        if (u.unitClass == 47)
            gTurnRules.flyGliderLanding(j);
        else
            gTurnRules.flyParachuteDrop(j);
        gAirDeliveryActive = 0;
    }
}

// Brings the markers into line with the present status. Class 0 wrecks roll 1448 or 1449 afresh on
// each pass, so their picture can change. Abandoned guns, and destroyed units that are neither
// class 0 nor guns, match no branch and keep the marker they have.
void updateWreckMarkers() {
    for (int16_t j = 0; j < gUnitCount; ++j) {
        const UnitRec& u = gUnit[j];
        if (!u.inUse) continue;
        const int fam = gClassFamily[u.unitClass];
        if (u.unitClass == 0 && u.status >= kStatusDestroyed) {
            const int16_t pick = randomBelow(2);
            placeMarker(j, static_cast<int16_t>(1448 + pick));
        } else if (u.status < kStatusAbandoned && (u.unitClass == 0 || fam == kFamilyGun)) {
            removeMapObject(tqz::kLocEffectBase + j);
        } else if ((u.status == kStatusAbandoned && fam != kFamilyGun) ||
                   (u.status > kStatusAbandoned && fam == kFamilyGun)) {
            placeMarker(j, 1483);
        }
    }
}

// Compares units of both sides, so it does not matter whose turn is ending. Any ready unit sharing
// a hex with an abandoned enemy destroys it. The status is set directly rather than through
// destroyUnit, so there is no carrier explosion, casualty tally or kill credit.
void destroyAbandonedEnemyVehicles() {
    for (int16_t a = 0; a < gUnitCount; ++a) {
        const UnitRec& au = gUnit[a];
        if (!au.inUse || au.status != kStatusReady) continue;
        const int16_t x = gLoc[a].x, y = gLoc[a].y;
        if (fireOffMapOrBorder(x, y)) continue;
        for (int16_t b = 0; b < gUnitCount; ++b) {
            UnitRec& bu = gUnit[b];
            if (!bu.inUse || bu.side == au.side || bu.status != kStatusAbandoned) continue;
            if (gLoc[b].x != x || gLoc[b].y != y) continue;
            bu.status = kStatusDestroyed;
            gLoc[b].hidden = 0;
            gTurnRules.placeEffectMarker(b, 1467, 3);
        }
    }
}

void detectEnemyMines(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    const UnitRec& u = gUnit[unit];
    if (u.status != kStatusReady) return;
    int radius, chance;
    if (isEngineerClass(u.unitClass)) {
        radius = 4;
        chance = 75;
    } else {
        // Other units must pass three rolls before they search. Suppression of 20 or more always
        // fails the first, nine men or more always pass the second, and experience is the
        // percentage for the third, give or take one.
        const int16_t nerve = randomBelow(20);
        if (nerve < u.suppression) return;
        const int16_t few = randomBelow(10);
        if (u.men < few) return;
        const int16_t skill = randomBelow(100);
        if (u.experience < skill) return;
        radius = 2;
        chance = 25;
    }
    // Engineers that stayed put reach 100 and others 50. After more than two hexes engineers fall
    // to radius 2 and chance 25, others to radius 1 and chance 8.
    if (u.hexesMoved == 0) chance += 25;
    if (u.hexesMoved > 2 || u.status != kStatusReady) {
        radius /= 2;
        chance /= 3;
    }
    if (chance == 0) chance = 1;
    int16_t ux, uy;
    if (!unitHexOf(unit, &ux, &uy)) return;
    for (int k = tqz::kLocObstacleBase; k < tqz::kLocOtherBase; ++k) {
        LocRec& m = gLoc[k];
        if (m.x <= 0 || m.y <= 0 || !hexInArrays(m.x, m.y) || m.x >= gMaxX || m.y >= gMaxY) continue;
        if (m.owner == u.side) continue;
        // The radius itself is excluded: 4 reaches three hexes away, and 1 covers only the unit's
        // own hex.
        if (hexDistance(ux, uy, m.x, m.y) >= radius) continue;
        const int h = hexIndex(m.x, m.y);
        if (gWire[h]) continue;
        const int16_t find = randomBelow(100);
        if (find < chance && gMineDetect[h] == 0) {
            // A found mine changes what routes may take into account, so the path code is told on
            // each discovery.
            pathTerrainChanged();
            gMineDetect[h] = 1;
            m.hidden = 0;
        }
    }
}

// Works in two passes: formation headquarters to their superior unit, then units to the lead unit
// of their formation. A lead unit that belongs to its own formation is linked to itself and so
// gets 2.
void updateCommandLinks(int16_t side) {
    for (int f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& fr = gForm[f];
        if (!fr.inUse || fr.side != side || fr.leadUnit < 0 || fr.leadUnit >= tqz::kMaxUnits) continue;
        const int16_t hq = fr.leadUnit, top = fr.superiorUnit;
        if (top < 0 || top >= tqz::kMaxUnits) {
            fr.linkState = 2; // nothing above it to link to
            continue;
        }
        // The infantry family is passed for links between headquarters, whatever the units are;
        // the second pass uses the unit's own family.
        fr.linkState = linkState(hq, top, commandRating(top, kFamilyInfantry));
    }
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side) continue;
        const int16_t f = u.formation;
        const int16_t hq = (f >= 0 && f < tqz::kMaxForms) ? gForm[f].leadUnit : -1;
        if (hq < 0 || hq >= tqz::kMaxUnits) {
            // No HQ unit to be in command of.
            u.commandLink = gPref[PREF_COMMAND] == 0 ? 2 : 0;
            continue;
        }
        u.commandLink = linkState(j, hq, commandRating(hq, gClassFamily[u.unitClass]));
    }
}

// Each ready carrier that moved less than three hexes hands out a fresh stock of points. Units are
// served in index order and weapon by weapon until the points run out, so low indexes come first
// when the stock is short.
void resupplyFromAmmoCarriers(int16_t side) {
    for (int16_t c = 0; c < gUnitCount; ++c) {
        const UnitRec& cu = gUnit[c];
        if (!cu.inUse || cu.side != side || cu.unitClass != 56 || cu.status != kStatusReady) continue;
        if (cu.hexesMoved >= 3 || !isOnMap(c)) continue;
        if (cu.unitTypeSlot < 0 || cu.unitTypeSlot >= tqz::kUnitTypeSlots) continue;
        const UnitTypeRec& ct = gUnitType[cu.unitTypeSlot];
        enum { kOrdinary, kSmall, kLarge } kind = kOrdinary;
        if (ct.crew == 1 && ct.speed == 0 && cu.loadCost == 1)
            kind = kSmall;
        else if (ct.crew >= 6 && ct.speed == 0 && cu.loadCost >= 50)
            kind = kLarge;
        const int reach = kind == kLarge ? 2 : 1;
        int points = kind == kSmall ? 20 : kind == kLarge ? 60 : 40;
        for (int16_t j = 0; j < gUnitCount && points > 0; ++j) {
            UnitRec& u = gUnit[j];
            if (!u.inUse || u.side != side || u.status != kStatusReady || u.hexesMoved >= 3 ||
                u.altitude >= 1)
                continue;
            if (!isOnMap(j) || u.unitTypeSlot < 0 || u.unitTypeSlot >= tqz::kUnitTypeSlots) continue;
            const int dist = hexDistance(gLoc[c].x, gLoc[c].y, gLoc[j].x, gLoc[j].y);
            if (dist > reach) continue;
            const UnitTypeRec& t = gUnitType[u.unitTypeSlot];
            for (int k = 0; k < 4; ++k) {
                const int16_t slot = u.weaponSlot[k];
                if (u.weaponOff[k] || slot < 0 || slot >= tqz::kWeaponSlots) continue;
                for (int a = 0; a < 4; ++a) {
                    // The third and fourth ammunition kinds exist only for the first weapon;
                    // elsewhere full stays 0 and the kind is skipped.
                    int full = 0;
                    if (a < 2)
                        full = t.rounds[k][a];
                    else if (k == 0)
                        full = a == 2 ? t.w1SabotRounds : t.w1HeatRounds;
                    const int cur = u.rounds[k][a];
                    if (full <= 0 || cur >= full || points <= 0) continue;
                    const int w = gWeapon[slot].warheadSize;
                    // Rounds are divided by nine tenths of the warhead size but charged at full
                    // size. With 40 points and size 10, v is 9, four rounds are given and the
                    // stock is used up. With size 50, v is 45, yet a carrier that is not small
                    // still gives one round.
                    int v = w * 9 / 10;
                    if (v < 1) v = 1;
                    int g = 0;
                    if (points >= v)
                        g = points / v;
                    else if (kind != kSmall)
                        g = 1;
                    // A small carrier therefore serves warhead sizes up to 4 only, as size 5
                    // already gives a v of 4.
                    if (kind == kSmall && v > 3) g = 0;
                    if (kind != kSmall && v < 5) ++g;
                    // At two hexes a large carrier gives half: 60 points at size 10 make 6 rounds,
                    // cut to 3, and a single round becomes none.
                    if (dist > 1 && reach == 2) g = g < 2 ? 0 : g / 2;
                    if (g <= 0) continue;
                    if (g > full - cur) g = full - cur;
                    u.rounds[k][a] = static_cast<uint8_t>(cur + g);
                    // Every round costs its warhead size, and at least one point.
                    points -= g * (w > 0 ? w : 1);
                    if (points < 0) points = 0;
                }
            }
        }
    }
}

// Limits leftover shots to half of what the weapon could fire; it lowers them but never raises
// them. With 8 available, 6 left become 4. If those 4 are unspent when the opponent ends its turn,
// halveCarriedShots leaves 2. Units on a bombard order are passed over, their fired marks
// included.
void capCarriedShots(int16_t side) {
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.order == kOrderBombard) continue;
        for (int16_t k = 0; k < 4; ++k) {
            int n = gTurnRules.weaponShotsAvailable(j, k, 1) / 2;
            if (n < 0) n = 0;
            if (u.shotsThisTurn[k] > n) u.shotsThisTurn[k] = static_cast<uint8_t>(n);
        }
        u.shotsFired = 0;
        u.firedFlag = 0;
    }
}

void halveCarriedShots(int16_t side) {
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side) continue;
        for (int16_t k = 0; k < 4; ++k) {
            int n = gTurnRules.weaponShotsAvailable(j, k, 1);
            if (n < 0) n = 0;
            if (u.order == kOrderBombard)
                u.shotsThisTurn[k] = 0;
            else
                u.shotsThisTurn[k] =
                    static_cast<uint8_t>((u.shotsThisTurn[k] < n ? u.shotsThisTurn[k] : n) / 2);
        }
        u.shotsFired = 0;
        u.firedFlag = 0;
    }
    // This clears the penalty of leaders on both sides, not just those of the given side.
    for (int l = 0; l < tqz::kMaxUnits; ++l)
        gLeader[l].rallyPenalty = 0;
}

void resetUnitsForNewTurn(int16_t side) {
    for (int16_t j = 0; j < gUnitCount; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side) continue;
        u.bombardMarks = static_cast<uint8_t>(u.bombardMarks / 2);
        const int fam = gClassFamily[u.unitClass];
        if (fam == kFamilyInfantry) {
            // Experienced infantry may count as not having moved: at experience 80 a roll of 0 to
            // 29 does it, at 50 or less no roll can. This also lets it dig in below.
            const int16_t rested = randomBelow(100);
            u.lastTurnMoves = rested < u.experience - 50 ? 0 : u.hexesMoved;
        } else {
            u.lastTurnMoves = u.hexesMoved;
        }
        const uint32_t flags = unitHexFlags(j);
        const bool carried = u.carriedBy >= 0;
        const bool still = u.lastTurnMoves == 0;
        const bool foot = fam == kFamilyInfantry || fam == kFamilySupport;
        // Foot units need a foxhole, others a vehicle position, and a trench serves both. The flag
        // is only set here, so failing the test does not clear an earlier one.
        if ((!carried && (flags & kTerFoxhole) && still && foot) ||
            (!foot && (flags & kTerVehiclePosition) && still && !u.airUnit) ||
            (!carried && (flags & kTerTrench) && still))
            u.dugIn = 1;
        u.moveChargedToFire = 0;
        u.moveUsed = 0;
        u.holdPosition = 0;
        // Cleared only now, because lastTurnMoves and the digging in above depend on the old
        // count.
        u.hexesMoved = 0;
        u.lastStepDirection = 9;
        // Waiting missions come down by 6, so 8 becomes 2 and 6 becomes 0; lower states go
        // straight to 0. An off-map retreating unit is ready again once it reaches 0.
        u.missionState = u.missionState >= 6 ? static_cast<uint8_t>(u.missionState - 6) : 0;
        if (u.offMap && u.status == kStatusRetreating && u.missionState == 0) u.status = kStatusReady;
        if (u.unloadedThisTurn == 1) u.unloadedThisTurn = 0;
    }
}

namespace {
// True only while endSideTurn lands the opponent's bombardments; other code asks through
// otherSidesMissionsLanding.
bool sMissionsLanding = false;
}

bool otherSidesMissionsLanding() {
    return sMissionsLanding;
}

void endSideTurn(int16_t side) {
    if (!validSide(side)) return;
    const int16_t other = static_cast<int16_t>(1 - side);
    gTurnHooks.layoutScreen();
    resolveAirDeliveries(side);
    gTurnRules.applyLandingCasualties(side);
    gTurnHooks.setHexCursorHidden(true);
    recoverSuppression(side);
    // Runs before the marker pass, which then sees the new wrecks.
    destroyAbandonedEnemyVehicles();
    updateWreckMarkers();
    gTurnRules.sinkUnitsInDeepWater();
    if (gScenario.currentTurn > 2) gTurnRules.decaySmoke();
    sMissionsLanding = true;
    gTurnRules.landBombardments(other);
    sMissionsLanding = false;
    gTurnRules.counterBatteryFire(side);
    // Surrenders and retreats follow the bombardments, so they act on the state those leave
    // behind.
    checkSurrenders(side);
    moveRetreatingUnits(side, -1);
    gTurnRules.clearMines(side);
    gTurnRules.clearDragonTeeth(side);
    gTurnRules.clearWire(side);
    updateCommandLinks(side);
    resupplyFromAmmoCarriers(side);
    capCarriedShots(side);
    halveCarriedShots(other);
    resetUnitsForNewTurn(other);
    // Both sides look round here. The opponent's movement was just cleared, so its units search
    // for mines as if they had stayed put, while the finishing side is still judged by its moves.
    for (int16_t j = 0; j < gUnitCount; ++j) {
        const UnitRec& u = gUnit[j];
        if (!u.inUse || u.men == 0 || !isOnMap(j) || u.status > kStatusPinned) continue;
        updateUnitSpotting(j, kSpotLookRound, 1);
        detectEnemyMines(j);
    }
    gTurnHooks.setHexCursorHidden(false);
}
