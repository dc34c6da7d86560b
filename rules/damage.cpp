/*
 * Resolves a hit on a soft target. applySoftTargetHit has rollInfantryCasualties count the losses,
 * adjusts them for range, snipers and melee, and then either destroys the unit or takes the men
 * off. A survivor may be made to pull back, disperse or surrender, lose its mobility, or go to
 * ground and hide. Each stage works on the unit record the earlier ones have changed, so their
 * order matters. gStopFiring and gMoveInterrupted are set when the target's reaction should end
 * the fire or movement in progress.
 */
#include "rules/damage.h"
#include "rules/rule_math.h"

#include <cmath>

#include "rules/armour.h"
#include "rules/destroy.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/reaction.h"
#include "rules/retreat.h"
#include "rules/smoke.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "rules/weapon_choice.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

bool isSniper(int c) {
    return inList(c, {45, 143, 147, 164, 235, 242, 249});
}
// A firer of these classes keeps its casualties beyond 6 hexes and adds suppression there, while
// others may lose one.
bool isLongRangeMg(int c) {
    return inList(c, {4, 7, 45, 143, 144, 147, 149, 176, 177, 193, 194, 235, 242, 249, 254});
}
bool isMeleeTrained(int c) {
    return inList(c, {75,  79,  83,  84,  85,  86,  87,  88,  96,  98,  99,  100,
                      101, 111, 117, 141, 142, 145, 146, 229, 244, 246, 247, 250});
}
bool isMotorcycle(int c) {
    return c == 49 || c == 187 || c == 188;
}

// Terrain that adds 5 to a unit's chance of hiding at the end of applySoftTargetHit.
constexpr uint32_t kDeckCover = kTerHole | kTerTrees | kTerField | kTerStoneBuilding | kTerRough |
                                kTerImpassable | kTerHedgerow | kTerTrench | kTerSnowdrifts | kTerSoftSand |
                                kTerSwamp | kTerWoodBuilding | kTerVolcanicSand;

// Clamps to 0..255, since the 8-bit tally would otherwise wrap.
void addTally(uint8_t& tally, int n) {
    int v = tally + n;
    tally = static_cast<uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
}

// std::lround takes halves away from zero, so 7.5 becomes 8.
int16_t roundHalf(double v) {
    return static_cast<int16_t>(std::lround(v));
}

void casualtyLine(int16_t u, int16_t tally) {
    if (u == 1)
        fireMsgAt(300, 24, " %d CASUALTY  (%d)    ", u, tally);
    else
        fireMsgAt(300, 24, " %d men are CASUALTIES  (%d)   ", u, tally);
    fireMsgShow();
}

} // namespace

// Casualties come in two parts: certain ones, one for each full 100 of chance, and rolled ones
// whose odds depend on cover and movement. The call can also change the target, stopping its
// movement or clearing its fired flag.
int16_t rollInfantryCasualties(int16_t T, int16_t warhead, int16_t kill, int16_t chance) {
    if (T < 0 || T >= gUnitCount) return 0;
    UnitRec& t = gUnit[T];
    const int32_t certain = chance / 100;
    int32_t tough = gPref[t.side ? PREF_INF_TOUGH1 : PREF_INF_TOUGH0];
    if (tough < 1) tough = 1;
    int32_t saves = 0;
    // Saves are rolled for all but one of the certain casualties, so at least one always stands: a
    // chance of 350 gives 3, of which at most 2 can be saved. Toughness 100 and experience 70 give
    // a save on a draw below 70.
    if ((warhead < 3 || (t.hexesMoved == 0 && !t.isVehicle) || t.dugIn) && certain > 1) {
        int32_t p = (tough / 100) * t.experience;
        if (p < 0) p = 0;
        if (p > 90) p = 90;
        for (int32_t i = 0; i < certain - 1; ++i) {
            int16_t r = randomBelow(100);
            if (r < p) ++saves;
        }
    }
    // Toughness scales the weapon down: kill 20 against toughness 200 gives 10. The floor of 1
    // above keeps this division valid.
    const int32_t strength = kill * 100 / tough;
    int32_t lost = certain - saves;

    const int16_t x = gLoc[T].x, y = gLoc[T].y;
    const uint32_t f = hexFlags(x, y);
    int32_t cover = 0;
    if (t.dugIn || (f & (kTerStoneBuilding | kTerRough))) {
        cover = 80;
    } else {
        // A vehicle of the same side in the hex gives cover. The search does not leave T out, so a
        // vehicle target can satisfy it by itself.
        bool vehicleHere = false;
        for (int16_t v = 0; v < gUnitCount && !vehicleHere; ++v)
            vehicleHere = gUnit[v].inUse && gUnit[v].isVehicle && gUnit[v].side == t.side && gLoc[v].x == x &&
                          gLoc[v].y == y;
        if ((f & (kTerTrees | kTerWoodBuilding | kTerStream)) || vehicleHere) cover = 40;
    }
    // Halving comes before the trench bonus, which therefore counts in full. Trees give 40, having
    // fired makes it 20, a trench raises it to 40, and a warhead of 4 takes off 10, leaving 30.
    if (t.firedFlag) cover /= 2;
    if (f & kTerTrench) cover += 20;
    cover -= warhead * (warhead + 1) / 2;
    if (cover < 0) cover = 0;

    // Odds out of 1200 for a man in a unit that stood still, moved one hex or moved further.
    // Strength 10 with cover 20 gives 12, 240 and 360. Cover of 30 or more brings the standing
    // value to 0; cover cannot pass 100, so the other two never go negative.
    int32_t still = strength * (30 - cover) * 25 / 200;
    if (still < 0) still = 0;
    int32_t oneHex = strength * (100 - cover) * 60 / 200;
    int32_t more = strength * (100 - cover) * 90 / 200;
    auto cap = [](int32_t& v, int32_t m) {
        if (v > m) v = m;
    };
    cap(still, 750);
    if (t.dugIn || (f & (kTerRough | kTerImpassable | kTerTrench))) cap(still, 500);
    if (t.experience > 85) cap(still, 625);
    if (f & kTerStoneBuilding) cap(still, 200);
    cap(oneHex, 800);
    cap(more, 900);

    if (t.experience > 80) {
        int16_t r = randomBelow(100);
        // A seasoned unit may stop and drop its fired flag before the rolls: at experience 90, on
        // a draw below 30. The cover above is already worked out, so for this hit only the lower
        // standing odds help.
        if (r < t.experience - 60 && !t.vehicleOrGun) {
            t.hexesMoved = 0;
            t.firedFlag = 0;
        }
    }
    int32_t n = t.men - lost;
    // Strength also limits how many men can be hit: strength 10 allows five rolls, however large
    // the unit.
    if (strength / 2 < n) n = strength / 2;
    const bool foot = !t.isVehicle;
    for (int32_t i = 0; i < n; ++i) {
        int32_t value = t.hexesMoved == 0 ? still : (t.hexesMoved == 1 ? oneHex : more);
        int16_t r = randomBelow(1200);
        if (r < value) {
            ++lost;
            if (foot && warhead < 3) {
                int16_t g = randomBelow(100);
                // Once a man falls to a light warhead, the rest may go to ground, and the
                // remaining rolls use the standing odds.
                if (g < t.experience / 2) t.hexesMoved = 0;
            }
        }
    }
    if (lost > t.men) lost = t.men;
    return static_cast<int16_t>(lost < 0 ? 0 : lost);
}

// Takes one hit from start to finish. An F outside the unit table is allowed and means no firer;
// chance feeds the certain casualties and, from 100 on, can also destroy a gun or vehicle
// outright.
void applySoftTargetHit(int16_t T, int16_t kill, int16_t warhead, int16_t chance, int16_t F) {
    if (T < 0 || T > 999) return;
    UnitRec& t = gUnit[T];
    const bool haveFirer = F >= 0 && F < tqz::kMaxUnits;
    // Without a firer (passengers caught in a bail-out) the hit counts as from afar and not aimed.
    const int32_t dist = haveFirer ? integerDistance(gLoc[T].x, gLoc[T].y, gLoc[F].x, gLoc[F].y) : 99;
    const bool indirect = !haveFirer || gUnit[F].order == kOrderBombard;
    const int firerClass = haveFirer ? gUnit[F].unitClass : -1;
    const int firerFamily = haveFirer ? gClassFamily[gUnit[F].unitClass] : 0;
    // Kept so that the end of the method can tell how much this hit raised the suppression.
    const uint8_t supp0 = t.suppression;

    const uint32_t tf = hexFlags(gLoc[T].x, gLoc[T].y);
    // Passengers are put out first, and the casualties that follow fall on the carrier alone. On
    // water, in aircraft and with apcCarrier set they stay aboard.
    if (t.nextPassenger >= 0 && !(tf & kTerWater) && t.apcCarrier == 0 && !t.airUnit)
        unloadPassengers(T, 0, kill, static_cast<int16_t>(2 * warhead), F);
    if (t.men == 0) return;
    // A target that is not soft can only be suppressed here, twice if the firer is within 2 hexes.
    if (!isSoftTarget(T)) {
        if (t.suppression == 0 || t.status == kStatusReady) suppressReadyUnit(T, 10);
        if (dist <= 2) suppressReadyUnit(T, 10);
        return;
    }
    addSuppression(T, 1);
    int32_t u = rollInfantryCasualties(T, warhead, kill, chance);
    const int family = gClassFamily[t.unitClass];
    const bool visible = !gLoc[T].hidden;

    if (!indirect && u > 0 && family != kFamilyGun && family != kFamilySupport) {
        // Beyond 3 hexes each casualty has one chance in three of being cancelled. The bound
        // shrinks with u: starting from 3, a cancel on the first pass leaves 2, and the loop ends
        // after the second pass.
        if (dist > 3) {
            int32_t w = 0;
            do {
                int16_t r = randomOneTo(3);
                if (r == 1) u -= 1;
                w += 1;
            } while (w < u);
        }
        if (dist > 6 && u > 1) {
            if (isLongRangeMg(firerClass)) {
                int16_t s = randomOneTo(2);
                addSuppression(T, s);
            } else {
                int16_t r = randomOneTo(2);
                if (r == 1) u -= 1;
            }
        }
        bool meleeApplies = true;
        if (isSniper(t.unitClass)) {
            int16_t r = randomOneTo(3);
            // In two cases out of three a sniper target escapes the melee bonus. A firer that is
            // no sniper then causes no casualties at all, while a sniper keeps them and adds
            // suppression.
            if (r != 1) {
                meleeApplies = false;
                if (isSniper(firerClass)) {
                    int16_t s = randomOneTo(8);
                    addSuppression(T, static_cast<int16_t>(s + 4));
                } else {
                    u = 0;
                }
            }
        }
        if (meleeApplies && dist < 1 && firerFamily == kFamilyInfantry) {
            const int32_t before = u;
            if (isMeleeTrained(firerClass)) {
                u += 1;
            } else if (firerClass == 118) {
                int16_t r = randomOneTo(3);
                if (r == 1) u += 1;
            }
            const int nation = gScenario.nation[gUnit[F].side & 1];
            bool extra = false;
            // The nation rolls run one after another until one succeeds. Nation 5 has one chance
            // in four and then the general one in eight, together 11 in 32. However many rolls
            // apply, the bonus is one casualty.
            if (nation == 5 || nation == 15) {
                int16_t r = randomOneTo(4);
                extra = r == 1;
            }
            if (!extra && (nation == 12 || nation == 34)) {
                int16_t r = randomOneTo(10);
                extra = r == 1;
            }
            if (!extra && inList(nation, {7, 11, 13, 18, 30, 44, 65})) {
                int16_t r = randomOneTo(6);
                extra = r == 1;
            }
            // A listed nation whose own roll fails still has the roll every nation gets.
            if (!extra) {
                int16_t r = randomOneTo(8);
                extra = r == 1;
            }
            if (extra) u += 1;
            if (u > before && visible) {
                fireMsgClear();
                fireMsgAt(18, 4, "%.15s cause %d casualties to %.15s in melee", gUnit[F].name,
                          static_cast<int>(u - before), t.name);
                fireUpdate();
                fireInkReset();
                fireWait(1000);
            }
        }
        if (u < 0) u = 0;
    }
    if (u > 0 && (family == kFamilyGun || family == kFamilySupport)) {
        int16_t r = randomOneTo(3);
        // Crews of guns and support weapons suffer in clusters: one time in three a casualty is
        // added, and then two separate rolls may each add another, three at most.
        if (r == 1) {
            u += 1;
            int16_t r2 = randomOneTo(3);
            if (r2 == 1) u += 1;
            int16_t r3 = randomOneTo(3);
            if (r3 == 1) u += 1;
        }
    }
    // The steps add up: 3 casualties from a neighbouring hex give 6 + 6 + 3 = 15.
    addSuppression(T, static_cast<int16_t>(2 * u));
    if (u > 1) addSuppression(T, static_cast<int16_t>(2 * u));
    if (dist < 2) addSuppression(T, static_cast<int16_t>(u));

    bool destroyed = u >= t.men;
    // A crewed weapon can be lost with men still alive: a warhead of 5 destroys it on a draw below
    // 40.
    if (!destroyed && t.vehicleOrGun && chance > 99) {
        int16_t r = randomBelow(100);
        destroyed = r < 8 * warhead;
    }
    if (destroyed) {
        // The crew's bail-out is rolled while the unit still exists, so it has to stay ahead of
        // destroyUnit.
        rollCrewBailOut(T, 50);
        if (visible) {
            fireMsgAt(300, 22, " %.15s DESTROYED    ", t.name);
            fireMsgShow();
        }
        const int moveClass = gClassMovement[t.unitClass];
        if (moveClass != kMoveFoot && moveClass != kMoveAssaultBoat && !isMotorcycle(t.unitClass)) {
            placeEffectMarker(T, kMarkerBurning, 3);
            if (visible) {
                gFireHooks.keepCursorHexInView();
                fireSound(4);
                fireWait(500);
            }
        } else {
            gLoc[T].frame2 = -1;
        }
        destroyUnit(T, 1, F);
        // Foot units, support teams, assault boats and motorcycles are taken off the map; other
        // losses keep their map object here, with the burning marker set above.
        if (family == kFamilyInfantry || family == kFamilySupport || moveClass == kMoveAssaultBoat ||
            isMotorcycle(t.unitClass))
            removeMapObject(T);
        spreadLossSuppression(T);
        return;
    }

    bool pulledBack = false;
    // Heavy suppression alone, above 75, is enough to test a unit's nerve without a single
    // casualty.
    if (u > 0 || t.suppression > 75) {
        if (u > 0) {
            t.men = static_cast<uint8_t>(t.men - u);
            t.lossPoints = static_cast<int16_t>(t.lossPoints + u);
            addTally(t.casualtyTally, u);
            countShotsFired(T, 4, static_cast<uint8_t>(u / 2), 0);
            t.rangingCount = 0;
            if (t.ddState != 1) updateUnitIcon(T);
            if (visible) {
                gFireHooks.keepCursorHexInView();
                casualtyLine(static_cast<int16_t>(u), t.lossPoints);
            }
        }
        // 99 means there is no direction to retreat in. Guns are never able to pull back.
        const int16_t dir = chooseRetreatDirection(T);
        bool noRetreat = dir == 99 || family == kFamilyGun;
        if (gClassMovement[t.unitClass] == kMoveAircraft || t.ddState == 1) {
            if (checkDisperseOrSurrender(T, F, noRetreat)) return;
        } else {
            bool holds = true;
            // The unit breaks if it has casualties, its loss points have reached the men left and
            // suppression is above a fifth of morale; or if this hit cost at least as many men as
            // remain and suppression is above a sixth. With morale 70 the limits are 14 and 11.
            // Later tests are skipped, with their draws, once one has failed.
            if (!((u < 1 || t.lossPoints < t.men || t.suppression <= t.morale / 5) &&
                  (u < 1 || u < t.men || t.suppression <= t.morale / 6)))
                holds = false;
            if (holds && t.suppression > 74) {
                int16_t r = randomBelow(110);
                if (r > (t.morale > 100 ? t.morale : 100)) holds = false;
            }
            if (holds) {
                int16_t r = randomBelow(12);
                // More casualties make this harder to pass: 2 need a draw of 8 or more, or a firer
                // at least 25 hexes away. With 3 no draw out of 12 is enough, and only a distance
                // of 35 or more helps.
                if (!(r >= 4 * u || dist >= 10 * u + 5)) holds = false;
            }
            if (holds && !(u < 1 || t.hexesMoved == 0)) {
                int16_t r = randomBelow(99);
                if (!(r > 19 || dist > 98)) holds = false;
            }
            if (holds && !(t.lossPoints < 3 || u < 2 || t.suppression < 33)) {
                int16_t r = randomBelow(99);
                if (!(r > 65)) holds = false;
            }
            if (holds) {
                int16_t r = randomBelow(12);
                // Even a unit that passed everything else breaks one time in twelve.
                if (r == 1) holds = false;
            }
            // A dug-in unit stays put unless the firer is on its hex or next to it.
            if (!holds && !(t.dugIn && dist > 1)) {
                pulledBack = true;
                countShotsFired(T, 4, 1, 0);
                const bool firerFlies =
                    isUnitIndex(gFiringUnit) && gClassMovement[gUnit[gFiringUnit].unitClass] == kMoveAircraft;
                if (!noRetreat && !firerFlies && !indirect &&
                    (family == kFamilyInfantry || family == kFamilySupport)) {
                    // The old hex is remembered, as the smoke further down is laid there after the
                    // unit has left it.
                    const int16_t fromX = gLoc[T].x, fromY = gLoc[T].y;
                    int16_t gx, gy;
                    stepHex(dir, 1, fromX, fromY, &gx, &gy);
                    gLoc[T].hullDirection = dir;
                    t.hullBearing = hexDirectionBearing(dir);
                    t.moveUsed = 0;
                    if (t.status == kStatusReady || t.status == kStatusPinned) {
                        int16_t r = randomBelow(100);
                        // Each casualty lowers the threshold by 8: morale 80 with 2 casualties
                        // turns the unit to retreat on a draw above 64. A second roll may make it
                        // a rout with 99 suppression.
                        if (r > t.morale - 8 * u) {
                            t.status = kStatusRetreating;
                            int16_t s = randomBelow(6);
                            addSuppression(T, static_cast<int16_t>(s + 6 * u + 2));
                            int16_t rout = randomBelow(99);
                            if (rout > 80) {
                                t.status = kStatusRouted;
                                addSuppression(T, 99);
                            }
                        }
                    }
                    if (!moveUnitTowardHex(gx, gy, T, 1, 0, 1, 0)) {
                        // A blocked move counts as having no way out in the check for dispersal or
                        // surrender below.
                        noRetreat = true;
                    } else {
                        const bool seen = !gLoc[T].hidden;
                        if (family == kFamilyInfantry && t.status <= kStatusRetreating && seen &&
                            t.smokeRounds > 0) {
                            int16_t r = randomBelow(150);
                            if (r < t.experience) {
                                t.smokeRounds -= 1;
                                gImpactSound = 21;
                                gFireHooks.animateShot(gLoc[T].x, gLoc[T].y, fromX, fromY, 1, 1500, -1);
                                addSmokeToHex(fromX, fromY, 25);
                            }
                        }
                        gMoveInterrupted = 1;
                        if (seen) gFireHooks.keepCursorHexInView();
                        // Pulling back does not count as movement, so a further hit uses the
                        // standing odds in rollInfantryCasualties.
                        t.hexesMoved = 0;
                        t.lastStepDirection = static_cast<uint8_t>(dir);
                        gStopFiring = 1;
                        if (seen) fireMessage(18, 4, "%.15s PULLING BACK !!!", t.name);
                    }
                }
                if (checkDisperseOrSurrender(T, F, noRetreat)) return;
            }
        }
    }

    // A soft vehicle may lose its mobility.
    if (t.isVehicle && t.moveAllowance > 0 && !t.airUnit && t.inUse && t.men > 0) {
        // The chance grows with this hit and with earlier damage: 2 casualties give 13, or 23 once
        // loss points are above 2. With neither it is 3, and the second roll below may still spare
        // the vehicle.
        const int32_t c = t.lossPoints > 2 ? 5 * u + 13 : 5 * u + 3;
        int16_t r = randomBelow(100);
        const uint32_t f = hexFlags(gLoc[T].x, gLoc[T].y);
        if (r < c && gClassMovement[t.unitClass] != kMoveBoat && f != kTerWater && !t.dugIn) {
            bool spared = false;
            if (c < 5) {
                int16_t r2 = randomBelow(99);
                spared = r2 > 66;
            }
            if (!spared) {
                t.moveAllowance = 0;
                t.swimSpeed = 0;
                suppressReadyUnit(T, 25);
                // A unit already worse off than pinned keeps its status and its crew may bail out
                // instead.
                if (t.status > kStatusPinned)
                    rollCrewBailOut(T, 20);
                else
                    t.status = kStatusPinned;
                placeEffectMarker(T, kMarkerImmobilised, 0);
                if (!gLoc[T].hidden) {
                    gFireHooks.keepCursorHexInView();
                    fireMsgClear();
                    fireMsgAt(18, 14, "%.15s IMMOBILISED", t.name);
                    fireUpdate();
                    fireInkReset();
                    fireWait(500);
                }
            }
        }
    }

    // Foot units under fire go to ground.
    if (t.suppression - supp0 <= 5 && u <= 0 && t.hexesMoved == 0) return;
    if ((family != kFamilyInfantry && family != kFamilySupport) || t.men == 0) return;
    if (t.ddState == 1 || t.ddState == 2 || t.ddState == 3 || t.status >= kStatusRouted) return;
    if (inList(t.unitClass, {0, 3, 49, 182, 187, 188})) return;
    int16_t deck = randomOneTo(5);
    // Two draws in five go on. A hit without a firer has distance 99 and always ends here.
    if (!(deck > 3 && dist < 30)) return;
    // Experience 70 gives a limit of 42; the cap of 50 takes over from about 84.
    int32_t lim = static_cast<int32_t>(0.6 * t.experience);
    if (lim > 50) lim = 50;
    int16_t r1 = randomBelow(120);
    if (r1 >= lim) return;
    if (!gLoc[T].hidden) fireMessage(18, 4, "%.15s hits the deck", t.name);
    addTally(t.moveUsed, 2);
    t.hexesMoved = 0;
    bool flat = false;
    int16_t coin = randomOneTo(2);
    // Half of the units drop at once, the others have to pass one more roll against the experience
    // limit.
    if (coin == 1) {
        flat = true;
    } else {
        int16_t r2 = randomBelow(120);
        flat = r2 < lim;
    }
    if (flat && !indirect) {
        gStopFiring = 1;
        gMoveInterrupted = 1;
        if (t.suppression > 3 && dist < 99) {
            int16_t r = randomBelow(99);
            if (r < 33) {
                int16_t less = randomBelow(3);
                int v = t.suppression - (less + 1);
                t.suppression = static_cast<uint8_t>(v < 0 ? 0 : v);
                addSuppression(T, 0);
            }
        }
    }
    if (!pulledBack || indirect) {
        if (!indirect) {
            int16_t r = randomBelow(200);
            if (r < t.morale / 2) {
                t.suppression = static_cast<uint8_t>(roundHalf(0.9 * t.suppression));
                addSuppression(T, 0);
            }
        }
    } else {
        // A unit that pulled back may have landed among enemies. Every ready or pinned ground unit
        // of the other side in the hex, class 54 apart, gets reaction fire; if there is none, the
        // unit may shed a fifth of its suppression.
        bool anyone = false;
        for (int16_t v = 0; v < gUnitCount; ++v) {
            const UnitRec& r = gUnit[v];
            if (v == T || !r.inUse || gLoc[v].x != gLoc[T].x || gLoc[v].y != gLoc[T].y) continue;
            if ((r.status != kStatusReady && r.status != kStatusPinned) || r.side == t.side || r.airUnit ||
                r.unitClass == 54)
                continue;
            anyone = true;
            triggerReactionFire(v, T);
        }
        if (!anyone) {
            int16_t r = randomBelow(200);
            if (r < t.morale / 4) {
                t.suppression = static_cast<uint8_t>(roundHalf(0.8 * t.suppression));
                addSuppression(T, 0);
            }
        }
    }
    int32_t w = 0;
    if (hexFlags(gLoc[T].x, gLoc[T].y) & kDeckCover) {
        w = 5;
        if (haveFirer && firerFamily != kFamilyInfantry && gUnit[F].status != kStatusReady) w += 5;
    }
    if (isSniper(t.unitClass) && !indirect) {
        int16_t r = randomOneTo(3);
        if (r != 1) w += 25;
    }
    int16_t hide = randomOneTo(200);
    // Experience 80 on covering terrain gives 45, so the unit hides on a draw below that out of
    // 200. A sniper under direct fire adds 25 two times in three.
    if (hide < t.experience / 2 + w && !gLoc[T].hidden) {
        fireMessage(18, 5, "%.15s takes cover", t.name);
        gLoc[T].hidden = 1;
        if (!indirect) {
            gStopFiring = 1;
            gMoveInterrupted = 1;
            t.suppression = static_cast<uint8_t>(roundHalf(0.75 * t.suppression));
            addSuppression(T, 0);
        }
        for (int16_t v = 0; v < gUnitCount; ++v)
            if (gUnit[v].inUse && gUnit[v].order == T) {
                gUnit[v].order = kOrderNone;
                gUnit[v].rangingCount = 0;
            }
    }
}
