/*
 * Moves shaken units back toward their side's home edge and removes units that give up or scatter.
 * retreatOne works out a holding score from morale, cover and enemy range, and only a retreating
 * or routed unit that fails to hold goes on to fallBack, which steps it hex by hex. Surrender and
 * dispersal both end in eliminate. The two reaction functions answer a shot by turning the unit
 * toward the firer, and one of them may also fire smoke. Most outcomes rest on random rolls, and
 * the results are written straight into gUnit and gLoc.
 */
#include "rules/retreat.h"

#include "rules/endturn.h"
#include "rules/hooks_turn.h"
#include "rules/morale.h"
#include "rules/spotting.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

uint8_t gRetreatMovesActive = 0;

namespace {
constexpr int16_t kNoDirection = 99;

// Clears the flag on every way out of the scope. It resets to 0, not to the earlier value, so
// nested use on one flag would clear it too early.
struct ScopedFlag {
    explicit ScopedFlag(uint8_t& f) : flag(f) { flag = 1; }
    ~ScopedFlag() { flag = 0; }
    uint8_t& flag;
};

bool hexInArrays(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < tqz::kMapCols && y < tqz::kMapRows;
}

const BlockRec* blockOf(int16_t unit) {
    int16_t x, y;
    if (!unitHexOf(unit, &x, &y) || !hexInArrays(x, y)) return nullptr;
    return &gBlock[hexIndex(x, y)];
}

bool isUnitShown(int16_t unit) {
    return gLoc[unit].hidden == 0;
}

bool isBoatOrAircraftMover(int mv) {
    return mv == kMoveBoat || mv == kMoveAssaultBoat || mv == kMoveAircraft;
}

void takeOffMap(int16_t unit) {
    removeMapObject(unit);
    gUnit[unit].offMap = 1;
}

void eliminate(int16_t unit, int16_t killer) {
    gTurnRules.destroyUnit(unit, 1, killer);
    gUnit[unit].men = 0;
    gLoc[unit].frame2 = -1;
    gTurnRules.spreadLossSuppression(unit);
}

// Units fall back toward the row of a superior unit of their side if it is on the map and no worse
// than retreating; otherwise toward the middle row.
int16_t goalRow(int16_t side) {
    const int16_t f = nextFormationOfSide(-1, side);
    if (f >= 0 && f < tqz::kMaxForms) {
        const int16_t top = gForm[f].superiorUnit;
        if (top >= 0 && top < tqz::kMaxUnits && gUnit[top].status <= kStatusRetreating && isOnMap(top))
            return gLoc[top].y;
    }
    return static_cast<int16_t>(gMaxY / 2);
}

// Falls back one hex at a time toward the home edge; false when the unit left the map.
bool fallBack(int16_t unit, int16_t side, int16_t goalX, int16_t goalY, bool* moved) {
    UnitRec& u = gUnit[unit];
    const int mv = gClassMovement[u.unitClass];
    if (!isBoatOrAircraftMover(mv) && isUnitShown(unit)) turnMessage(false, "%.15s RETREATING\n", u.name);
    if (gClassFamily[u.unitClass] == kFamilyInfantry && u.status == kStatusRetreating && isUnitShown(unit) &&
        u.smokeRounds > 0) {
        // Shown infantry with smoke left aims at its own hex before moving. Order 1003 serves this
        // one call, as the loop below resets the order.
        u.targetX = static_cast<uint8_t>(gLoc[unit].x);
        u.targetY = static_cast<uint8_t>(gLoc[unit].y);
        u.order = 1003;
        u.missionState = 0;
        gTurnRules.fireAtTarget(unit, -1);
        u.missionState = 222;
    }
    bool excluded[6] = {false, false, false, false, false, false};
    for (int guard = 0; guard < 400; ++guard) {
        u.order = -1;
        int16_t d = u.moveUsed < u.moveAllowance ? gTurnRules.chooseRetreatDirection(unit) : kNoDirection;
        if (d >= 0 && d < 6 && excluded[d]) d = kNoDirection;
        bool stepped = false;
        if (d >= 0 && d < 6) {
            int16_t nx, ny;
            stepHex(d, 1, gLoc[unit].x, gLoc[unit].y, &nx, &ny);
            stepped = gTurnRules.moveUnitTowardHex(nx, ny, unit, 1, 1, 1, 0) != 0;
            if (stepped) *moved = true;
            // Bars the opposite direction and its two neighbours, so a unit can't shuttle back and
            // forth. After a step in direction 0, directions 2, 3 and 4 are barred; a later step
            // in direction 1 adds 5, leaving 0 and 1.
            for (int k : {3, 2, 4})
                excluded[wrapDirection(static_cast<int16_t>(d + k))] = true;
            gTurnHooks.setCursorHex(gLoc[unit].x, gLoc[unit].y);
            gTurnHooks.drawMiniMap();
            if (gSideControl != side && gSideControl != 3 && mv != kMoveBoat && mv != kMoveAssaultBoat)
                gTurnHooks.keepHexInsideView(gLoc[unit].x, gLoc[unit].y);
        }
        if (!isOnMap(unit)) return false;
        const int16_t x = gLoc[unit].x;
        if ((x < 1 || x >= gMaxX - 1) && u.men > 0) {
            if (isUnitShown(unit)) turnMessage(true, "%.15s Exits Map\n", u.name);
            takeOffMap(unit);
            return false;
        }
        if (!stepped || (gLoc[unit].x == goalX && gLoc[unit].y == goalY)) break;
    }
    return true;
}

bool holdsGround(int16_t unit, int t, int r) {
    const UnitRec& u = gUnit[unit];
    if (u.airUnit) return false;
    const BlockRec* b = blockOf(unit);
    const uint32_t f = b ? b->terrainFlags : 0;
    if (!u.dugIn && !(f & (kTerStoneBuilding | kTerWoodBuilding | kTerTrench))) {
        if (u.unitClass == 54) return false;
        const uint32_t rough = kTerHole | kTerTrees | kTerStoneBuilding | kTerRough | kTerImpassable |
                               kTerHedgerow | kTerTrench | kTerWoodBuilding;
        if (!(f & rough)) {
            // In the open the score counts against 200, so the top score of 60 holds about 30
            // percent of the time.
            const int16_t roll = randomBelow(200);
            return roll < t;
        }
        // Rough ground holds outright on 81 to 98, about 18 percent; after that the score matters
        // only when the enemy is more than 6 hexes away.
        const int16_t luck = randomBelow(99);
        if (luck > 80) return true;
        if (r > 6) {
            const int16_t roll = randomBelow(99);
            return roll < t;
        }
        return false;
    }
    const int16_t luck = randomBelow(99);
    const int16_t roll = randomBelow(100);
    // Dug in or in a building or trench, luck alone holds about two times in three. With t at 40
    // the second roll lifts that to about 79 percent, and the extra roll beyond range 3 to about
    // 88.
    if (luck > 33 || roll < t) return true;
    if (r > 3) {
        const int16_t again = randomBelow(99);
        return again < t;
    }
    return false;
}

void retreatOne(int16_t unit, int16_t side, bool single, int16_t goalX, int16_t goalY) {
    UnitRec& u = gUnit[unit];
    const int16_t r = gTurnHooks.enemyRangeOf(unit);
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    if ((x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2) && u.carriedBy < 0) {
        if (u.men == 0)
            gTurnRules.destroyUnit(unit, 1, -1);
        else
            takeOffMap(unit);
        return;
    }
    const BlockRec* b = blockOf(unit);
    const uint32_t f = b ? b->terrainFlags : 0;
    const bool falling = u.status == kStatusRetreating || u.status == kStatusRouted;
    // Half of morale is the starting score. A retreating dug-in unit with morale 80 and an enemy
    // at range 1 goes 40, 36, 27; if hidden it doubles to 54, under the cap of 60.
    int t = u.morale / 2;
    if (falling) {
        if (u.dugIn || (f & kTerTrench) || u.unitClass == 0) {
            t = t * 9 / 10;
            if (r < 2) t = t * 75 / 100;
        } else if (u.status == kStatusRouted) {
            t /= 3;
        }
    }
    if (!isUnitShown(unit)) t *= 2;
    if (t > 60) t = 60;

    bool hold = holdsGround(unit, t, r);
    // The overrides from here on run in order and the last one wins. Class 0 ignores the roll
    // above and holds about 89 percent of the time, but not with an enemy within 1 hex.
    if (u.unitClass == 0) {
        hold = false;
        if (r > 1) {
            const int16_t roll = randomBelow(99);
            hold = roll > 10;
        }
    }
    const bool broken = gForceBroken[side & 1] != 0;
    if (broken) hold = false;
    // Placed after the broken-force test, so class 47 holds even then, though the smoke and
    // single-unit rules below can still move it.
    if (u.unitClass == 47) hold = true;
    // Smoke of 101 or more drives out a unit whose loss points have reached its number of men, and
    // adds 33 to 65 suppression.
    if (!u.isVehicle && !u.airUnit && u.carriedBy < 0 && b && b->smoke >= 101 && u.men <= u.lossPoints) {
        const int16_t heat = randomBelow(33);
        addSuppression(unit, static_cast<int16_t>(33 + heat));
        hold = false;
    }
    if (single) hold = false;

    if (hold) {
        const int16_t calm = randomBelow(100);
        if (calm <= t) {
            const int16_t spread = randomBelow(10);
            // Recovery needs an enemy range of at least 10 to 19, depending on the roll, and an
            // unbroken force; suppression 50 drops to 40.
            if (r >= 10 + spread && !broken) {
                u.suppression = static_cast<uint8_t>(u.suppression * 8 / 10);
                addSuppression(unit, 0);
            }
        }
        return;
    }
    // The status is read again here rather than taken from falling, so a change made by
    // addSuppression above counts. Units in any other state stay where they are.
    if (u.status != kStatusRetreating && u.status != kStatusRouted) return;
    bool moved = false;
    const bool stillOn = fallBack(unit, side, goalX, goalY, &moved);
    if (single && stillOn && moved && isUnitShown(unit)) updateUnitSpotting(unit, kSpotAfterMove, 1);
}
} // namespace

void moveRetreatingUnits(int16_t side, int16_t unit) {
    if (side != 0 && side != 1) return;
    ScopedFlag active(gRetreatMovesActive);
    // The goal column is the home edge's playable column: 1, or the last one of this map's width.
    const bool farEdge = gScenario.mapEdge[side] != 0;
    const int16_t goalX = static_cast<int16_t>(farEdge ? gMaxX - 2 : 1);
    const int16_t goalY = goalRow(side);
    const bool single = unit >= 0;
    const int16_t first = single ? unit : 0;
    const int16_t last = single ? static_cast<int16_t>(unit + 1) : gUnitCount;
    for (int16_t j = first; j < last; ++j) {
        gTurnHooks.serviceTurnHotkeys();
        if (!isUnitIndex(j)) continue;
        const UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || !isOnMap(j) || u.status >= kStatusAbandoned) continue;
        retreatOne(j, side, single, goalX, goalY);
    }
}

// Both rolls must pass: mood at 50 or less, then a roll no higher than chance. With chance 18 that
// is about 10 percent before the remaining conditions are checked.
bool surrenderToEnemy(int16_t unit, int16_t enemy, int16_t chance) {
    if (!isUnitIndex(unit) || !isUnitIndex(enemy)) return false;
    UnitRec& u = gUnit[unit];
    const UnitRec& e = gUnit[enemy];
    if (e.airUnit) return false;
    const int16_t mood = randomBelow(100);
    if (mood > 50) return false;
    const int16_t roll = randomBelow(100);
    if (chance < roll) return false;
    if (u.airUnit || !e.inUse || e.side == u.side || gTurnRules.rangeBetweenUnits(unit, enemy) >= 2 ||
        e.status != kStatusReady)
        return false;
    showUnitObject(unit, true);
    gTurnHooks.centreMapView(gLoc[unit].x, gLoc[unit].y);
    turnMessage(true, "%.15s SURRENDERS TO %.15s!!!", u.name, e.name);
    waitMilliseconds(1000);
    eliminate(unit, enemy);
    return true;
}

void checkSurrenders(int16_t side) {
    gTurnHooks.setRecorderHooks(1);
    for (int16_t j = 0; j < gUnitCount; ++j) {
        const UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.status != kStatusRouted || !isOnMap(j) || u.airUnit) continue;
        if (gTurnHooks.enemyRangeOf(j) >= 2) continue;
        // Example: an unbroken side, a failed nerve test and 4 loss points give 3 + 10 + 8 = 21,
        // halved to 10 if dug in. Each enemy within 1 hex that fails to take the unit adds 5 for
        // the next.
        int chance = gForceBroken[side & 1] ? 18 : 3;
        const int16_t doubt = randomBelow(300);
        if (u.experience + u.morale < doubt) chance += 10;
        chance += 2 * u.lossPoints;
        if (u.dugIn) chance /= 2;
        for (int16_t e = 0; e < gUnitCount; ++e) {
            const UnitRec& eu = gUnit[e];
            if (!eu.inUse || eu.side == side || eu.status != kStatusReady || !isOnMap(e) || eu.airUnit)
                continue;
            if (gTurnRules.rangeBetweenUnits(j, e) >= 2) continue;
            if (surrenderToEnemy(j, e, static_cast<int16_t>(chance > 32767 ? 32767 : chance))) break;
            chance += 5;
        }
    }
    gTurnHooks.setRecorderHooks(0);
}

namespace {
// withCoin adds class 214. reactToIncomingFire passes false, so such a firer can still draw a
// reaction there but not in the other two callers.
bool isStrikeAircraft(int cls, bool withCoin) {
    return cls == 44 || cls == 62 || (withCoin && cls == 214) || cls == 215 || cls == 223 || cls == 253;
}

void turnToward(int16_t unit, int16_t firer) {
    UnitRec& u = gUnit[unit];
    const int16_t b = bearingBetweenHexes(gLoc[unit].x, gLoc[unit].y, gLoc[firer].x, gLoc[firer].y);
    const int16_t dir =
        directionsTowardHex(nullptr, gLoc[unit].x, gLoc[unit].y, gLoc[firer].x, gLoc[firer].y);
    u.turretBearing = b;
    gLoc[unit].turretDirection = dir;
    if (u.moveAllowance != 0) {
        u.hullBearing = b;
        gLoc[unit].hullDirection = dir;
    }
}
} // namespace

bool checkDisperseOrSurrender(int16_t unit, int16_t attacker, bool allowSurrender) {
    if (!isUnitIndex(unit)) return false;
    UnitRec& u = gUnit[unit];
    if (isUnitIndex(attacker) && gUnit[attacker].airUnit) {
        if (isStrikeAircraft(gUnit[attacker].unitClass, true)) return false;
        const int16_t luck = randomOneTo(99);
        if (luck > 50) return false;
    }
    const int16_t nerve = randomBelow(100);
    if (nerve > (u.morale < 95 ? u.morale : 95)) return false;
    if (u.vehicleOrGun || u.airUnit) return false;
    bool gone = false;
    // Three men disperse at 9 loss points or more.
    if (u.lossPoints >= 3 * u.men) {
        gone = true;
    } else if (u.unitClass == 54 && u.men == 1 && u.status == kStatusRouted) {
        const int16_t roll = randomBelow(99);
        gone = roll > 60;
    }
    if (gone) {
        if (isUnitShown(unit)) turnMessage(false, "%.15s Survivors disperse !!!", u.name);
        waitMilliseconds(90);
    } else if (allowSurrender && u.men * 100 <= 66 * u.lossPoints) {
        for (int16_t e = 0; e < gUnitCount && !gone; ++e) {
            const UnitRec& eu = gUnit[e];
            if (!eu.inUse || eu.side == u.side || eu.status > kStatusPinned) continue;
            if (gTurnRules.rangeBetweenUnits(unit, e) >= 2) continue;
            gone = true;
        }
        if (gone) {
            if (isUnitShown(unit)) turnMessage(false, "%.15s SURRENDERS !!!", u.name);
            waitMilliseconds(90);
        }
    }
    if (!gone) return false;
    eliminate(unit, attacker);
    return true;
}

void reactToIncomingFire(int16_t unit, int16_t firer) {
    if (!isUnitIndex(unit) || !isUnitIndex(firer)) return;
    UnitRec& u = gUnit[unit];
    const int fam = gClassFamily[u.unitClass];
    if ((fam != 1 && fam != 2) || u.unitClass == 0 || u.airUnit || u.ddState == 4 || u.ddState == 5) return;
    if (u.status >= kStatusRouted || isStrikeAircraft(gUnit[firer].unitClass, false)) return;
    const bool firerHidden = gLoc[firer].hidden != 0;
    // Losses shorten the distance the unit acts on: 12 hexes with 3 loss points count as 9. At 0
    // the unit doesn't react at all.
    int d = hexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[firer].x, gLoc[firer].y) - u.lossPoints;
    if (d < 0) d = 0;
    if (firerHidden && d > 1) {
        const int16_t halve = randomOneTo(8);
        if (halve == 1) d /= 2;
    }
    const int16_t notice = randomOneTo(static_cast<int16_t>(d / 2 + 120));
    // With d at 9 and experience 80, notice runs from 1 to 124 and must be under 40, about 31
    // percent.
    const int keen = u.experience / 2 < 60 ? u.experience / 2 : 60;
    if (!(notice < keen && u.status <= kStatusPinned && d > 0)) return;
    turnToward(unit, firer);
    if (u.smokeDischargers == 0 || d <= 1 || u.smokeHold != 0) return;
    bool pop = false;
    // The tests run until one succeeds. Four loss points make the second certain, since b is at
    // most 3, and an armour value of 5 or more rules out the third.
    const int16_t a = randomOneTo(10);
    pop = a > 7;
    if (!pop) {
        const int16_t b = randomOneTo(3);
        pop = b < u.lossPoints;
    }
    if (!pop) {
        const int16_t c = randomOneTo(5);
        pop = c > u.armour[0][1];
    }
    if (!pop && u.status == kStatusPinned) {
        const int16_t e = randomOneTo(10);
        pop = e > 4;
    }
    if (!pop && firerHidden) {
        const int16_t h = randomOneTo(3);
        pop = h > 1;
    }
    if (!pop) return;
    const int16_t spread = randomBelow(15);
    // Smoke is held back beyond 40 to 54 hexes, the limit being rolled, or when the firer's vision
    // is 40 or more.
    if (d > 40 + spread || gUnit[firer].vision >= 40) return;
    gTurnRules.fireSmokeDischargers(unit);
    u.holdPosition = 1;
    gTurnHooks.requestOrdersRedraw();
}

void faceUnseenFirer(int16_t unit, int16_t firer) {
    if (!isUnitIndex(unit) || !isUnitIndex(firer)) return;
    const UnitRec& u = gUnit[unit];
    if (u.isVehicle || u.unitClass == 0 || u.airUnit || u.ddState == 4 || u.ddState == 5) return;
    if (u.status >= kStatusRouted || isStrikeAircraft(gUnit[firer].unitClass, true)) return;
    if (u.status == kStatusRetreating) {
        const int16_t rally = randomBelow(99);
        if (rally >= 11) return;
    }
    const int16_t look = randomBelow(99);
    // Only a hidden firer counts here. This roll and the one further down together let about a
    // quarter of cases through to the notice roll.
    if (look >= 51 || gLoc[firer].hidden == 0) return;
    int d = hexDistance(gLoc[unit].x, gLoc[unit].y, gLoc[firer].x, gLoc[firer].y);
    if (d < 0) d = 0;
    if (d <= 1) return;
    const int16_t turn = randomBelow(99);
    if (turn <= 50) return;
    const int16_t notice = randomOneTo(static_cast<int16_t>(d / 2 + 120));
    const int keen = u.experience / 2 < 60 ? u.experience / 2 : 60;
    if (notice < keen && u.status <= kStatusPinned && d > 0) turnToward(unit, firer);
}
