// Direct fire: hit chance, weapon and ammunition choice, the fire routine's result codes,
// penetration, reactive armour, casualties, loss suppression, retreat direction, destruction, and
// two small fights resolved with fixed draws.
#include <algorithm>
#include <cstdlib>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/armour.h"
#include "rules/damage.h"
#include "rules/destroy.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/losses.h"
#include "rules/shot.h"
#include "rules/weapon_choice.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"
#include "tests/rules/fire_fixture.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using namespace firefix;

// ---- Hit chance and geometry ----

TEST_F(FireTest, AccuracyCurveFollowsRange) {
    int16_t w = weapon(1, 6, 20, 3, 10);
    struct Case {
        int16_t range;
        int32_t value;
    } cases[] = {{10, 250}, {20, 10}, {1, 466}, {0, 490}, {21, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(weaponAccuracyAtRange(w, c.range), c.value) << "range " << c.range;
    EXPECT_EQ(weaponAccuracyAtRange(500, 1), -4);
    gWeapon[2] = gWeapon[1];
    gWeapon[2].kind = 13;
    gWeapon[2].sabotRange = 3; // a guided weapon's minimum range
    EXPECT_EQ(weaponAccuracyAtRange(2, 2), -3);
    EXPECT_EQ(weaponAccuracyAtRange(2, 4), 25); // inside twice the minimum range: a quarter
    EXPECT_EQ(weaponAccuracyAtRange(2, 8), 50);
}

// Anti-radiation (16) and air-to-surface (17) missiles are guided: accuracy 10 over 20 hexes,
// minimum range 3. Outside an attack run: below 3 refused, below 6 a quarter (100 / 4), else half.
// In an attack run the range counts as the full 20 with no minimum and the accuracy + 15:
// 115 / 2 = 57, where the unguided curve would give its far end of 10.
TEST_F(FireTest, MissileKindsTakeTheGuidedCurve) {
    for (uint8_t kind : {16, 17}) {
        SCOPED_TRACE(kind);
        int16_t w = weapon(1, kind, 20, 3, 10);
        gWeapon[w].sabotRange = 3;
        gAirAttackActive = 0;
        EXPECT_EQ(weaponAccuracyAtRange(w, 2), -3);
        EXPECT_EQ(weaponAccuracyAtRange(w, 5), 25);
        EXPECT_EQ(weaponAccuracyAtRange(w, 6), 50);
        gAirAttackActive = 1;
        EXPECT_EQ(weaponAccuracyAtRange(w, 2), 57);
        gAirAttackActive = 0;
    }
}

TEST_F(FireTest, HitChanceRefusalsAndGuidedMinimumRange) {
    int16_t w = weapon(1, 13, 30, 4, 60);
    gWeapon[1].sabotRange = 5;
    int16_t f = unit(0, 13, 10, 10, w, 5, 5);
    int16_t t = unit(1, 13, 12, 10, w, 5, 5);
    gUnit[f].order = t;
    gShotAmmo = kAmmoHE;
    EXPECT_EQ(computeHitChance(f, w, t, 2, 0), -20);
    gShotAmmo = kAmmoHEAT;
    EXPECT_EQ(computeHitChance(f, w, t, 2, 0), -30);
    EXPECT_EQ(computeHitChance(f, 500, t, 2, 0), -9);
    gUnit[f].status = kStatusRetreating;
    EXPECT_EQ(computeHitChance(f, w, t, 2, 0), -9);
    gUnit[f].status = kStatusReady;
    placeMapObject(t, 0, 10); // the outer ring
    EXPECT_EQ(computeHitChance(f, w, t, 2, 0), -8);
}

TEST_F(FireTest, DisplayChanceIsRepeatableAndWithinRange) {
    int16_t w = weapon(1, 6, 30, 4, 40);
    int16_t f = unit(0, 13, 10, 10, w, 5, 5);
    int16_t t = unit(1, 13, 15, 10, w, 5, 5);
    gUnit[f].order = t;
    gChanceForDisplay = 1;
    int16_t first = computeHitChance(f, w, t, 5, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(computeHitChance(f, w, t, 5, 0), first);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 99);
}

// Chances worked through the steps by hand (display mode: no draws, the unit leader's rating).
//  Rifle squad (accuracy 30, experience 70, no leader) at a squad of size 2 in the open, 4 hexes:
//   curve (300 - 40) * 240 / 300 + 250 = 458, + D 1 = 459; V = 70 * 45900 / 65 = 49430;
//   size 2: 125 %; acquisition: 33, a rifle within 5 hexes 50; V = 49430 * 125 / 100 * 50 / 100
//   = 30893; no leader; a steady firer + 5000 = 35893: 35. Visibility 6: 35 * 0.75 = 26.
//  Tank gun (accuracy 40, warhead 4; fire control 5, range finder 4, experience 60, armour
//   command 50) firing AP at a tank of size 2, 5 hexes: curve 460, + D 6 = 466; V = 60 * 46600 / 65
//   = 43015; 125 %; acquisition 33 + 5 (range finder) + 10 (fire control) = 48: V = 25808; leader:
//   far but within 1.5 range finders + 50 * 15000 / 65 = 11538, fire control + 3846 and
//   + 50 * 6 * 1000 / 65 = 4615: 45807; + 5000 = 50807: 50.
TEST_F(FireTest, HitChanceWorkedValues) {
    struct Case {
        const char* name;
        bool tank;
        int16_t visibility;
        int16_t chance;
    } cases[] = {
        {"rifle at a squad", false, 40, 35},
        {"rifle at a squad in poor visibility", false, 6, 26},
        {"tank gun at a tank", true, 40, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        gScenario.visibility = c.visibility;
        gChanceForDisplay = 1;
        int16_t w, f, t;
        if (c.tank) {
            w = weapon(1, 6, 30, 4, 40);
            gWeapon[w].apPen = 20;
            f = unit(0, 13, 10, 10, w, 0, 10);
            t = unit(1, 13, 15, 10, -1, 0);
            gUnit[f].fireControl = 5;
            gUnit[f].rangeFinder = 4;
            gUnit[f].stabiliser = 2;
            gUnit[f].experience = 60;
            gUnit[f].leader = 0;
            gLeader[0].armourCommand = 50;
            gShotAmmo = kAmmoAP;
        } else {
            w = weapon(1, 1, 10, 1, 30);
            f = unit(0, 1, 10, 10, w, 10);
            t = unit(1, 1, 14, 10, -1, 0);
            gShotAmmo = kAmmoHE;
        }
        gUnit[t].size = 2;
        gUnit[f].order = t;
        const int16_t range = rangeBetweenUnits(f, t);
        EXPECT_EQ(computeHitChance(f, w, t, range, 0), c.chance);
    }
}

TEST_F(FireTest, RangeBetweenUnits) {
    int16_t a = unit(0, 80, 5, 5, -1, 0);
    int16_t b = unit(1, 80, 9, 5, -1, 0);
    EXPECT_EQ(rangeBetweenUnits(a, b), 4);
    int16_t p = unit(1, 80, -1, -1, -1, 0);
    gUnit[p].carriedBy = b; // a passenger is measured from its carrier
    EXPECT_EQ(rangeBetweenUnits(a, p), 4);
    removeMapObject(a);
    removeMapObject(b);
    gUnit[p].carriedBy = -1;
    EXPECT_EQ(rangeBetweenUnits(a, p), 100);
    EXPECT_EQ(rangeBetweenUnits(a, 1000), 0);
}

TEST_F(FireTest, ArmourThicknessAndSizeFactor) {
    EXPECT_EQ(effectiveArmourThickness(100, 60), 200);
    EXPECT_EQ(effectiveArmourThickness(50, 0), 50);
    EXPECT_EQ(effectiveArmourThickness(50, -60), 100);
    int16_t v = unit(0, 13, 5, 5, -1, 0);
    int16_t i = unit(0, 80, 6, 5, -1, 0);
    const int16_t sizes[] = {-9, -7, -6, -5, -4, -3, -2, -1, 0, 2, 3, 5};
    const int16_t factors[] = {3, 3, 4, 5, 6, 10, 15, 25, 50, 125, 180, 240};
    for (size_t k = 0; k < std::size(sizes); ++k)
        EXPECT_EQ(targetSizeFactor(sizes[k], i), factors[k]);
    EXPECT_EQ(targetSizeFactor(1, v), 100);
    EXPECT_EQ(targetSizeFactor(1, i), 75);
}

TEST_F(FireTest, TopHitsHaveNoAspect) {
    int16_t h = unit(0, 13, 5, 5, -1, 0);
    int16_t f = unit(1, 13, 8, 5, -1, 0);
    int16_t level = -1;
    // A top hit needs p above 99: the indirect bonus of a mission-capable firer (99 + 30).
    gUnit[f].offMapSupport = 1;
    statefix::ScopedScript s2;
    s2.script.raw({0, 99});
    EXPECT_EQ(chooseHitAspect(h, f, level, 1), 4);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(aspectAngleToUnit(h, f, 4, 2), 70);
    gUnit[f].unitClass = 44;
    EXPECT_EQ(aspectAngleToUnit(h, f, 4, 2), 30);
}

// ---- Weapons and ammunition ----

TEST_F(FireTest, SoftTargetsAndEngagement) {
    int16_t rifle = weapon(1, 1, 10, 1, 30);
    int16_t sam = weapon(2, 12, 250, 4, 60);
    int16_t flak = weapon(3, 4, 150, 2, 40);
    int16_t inf = unit(0, 80, 5, 5, rifle, 10);
    int16_t tank = unit(1, 13, 8, 5, -1, 0);
    EXPECT_TRUE(isSoftTarget(inf));
    EXPECT_TRUE(isSoftTarget(1004));
    gUnit[tank].armour[1][1] = 5;
    EXPECT_FALSE(isSoftTarget(tank));
    gUnit[tank].armour[1][1] = 0;
    EXPECT_TRUE(isSoftTarget(tank));

    int16_t heli = unit(1, 53, 9, 5, -1, 0);
    gUnit[heli].airUnit = 1;
    gUnit[heli].altitude = 0;
    EXPECT_TRUE(canWeaponEngage(inf, heli, 0)); // a helicopter on the ground
    gUnit[inf].carriedBy = tank;
    EXPECT_FALSE(canWeaponEngage(inf, tank, 0)); // passengers engage nothing
    gUnit[inf].carriedBy = -1;

    int16_t bomber = unit(1, 62, 10, 5, -1, 0);
    gUnit[bomber].airUnit = 1;
    gUnit[bomber].altitude = 2;
    gScenario.year = 75;
    int16_t aa = unit(0, 22, 6, 6, flak, 10);
    gUnit[aa].weaponSlot[1] = sam;
    EXPECT_FALSE(canWeaponEngage(aa, bomber, 0));
    EXPECT_TRUE(canWeaponEngage(aa, bomber, 1));
    gWeapon[sam].range = 199;
    EXPECT_FALSE(canWeaponEngage(aa, bomber, 1));
}

TEST_F(FireTest, ShotsAvailableAndRounds) {
    int16_t flak = weapon(1, 4, 20, 1, 40);
    int16_t mines = weapon(2, 15, 20, 3, 40);
    int16_t u = unit(0, 8, 5, 5, flak, 10);
    gUnit[u].rateOfFire = 6;
    EXPECT_GT(weaponShotsAvailable(u, 0, 1), 0);
    gUnit[u].status = kStatusPinned;
    EXPECT_EQ(weaponShotsAvailable(u, 0, 1), 0); // a Pinned unit's light AA gun
    gUnit[u].status = kStatusReady;
    gUnit[u].weaponSlot[1] = mines;
    gUnit[u].rounds[1][0] = 3;
    EXPECT_EQ(weaponShotsAvailable(u, 1, 1), 1);
    gUnit[u].shotsFired = 1;
    EXPECT_EQ(weaponShotsAvailable(u, 1, 1), 0);

    gPref[PREF_AMMO] = 0;
    spendRound(u, 0, 0);
    EXPECT_EQ(gUnit[u].rounds[0][0], 10);
    gPref[PREF_AMMO] = 1;
    spendRound(u, 0, 0);
    EXPECT_EQ(gUnit[u].rounds[0][0], 9);
    EXPECT_EQ(roundsLeft(u, 0, -1), 9);
}

TEST_F(FireTest, AmmunitionChoice) {
    int16_t gun = weapon(1, 6, 30, 4, 40);
    gWeapon[gun].hePen = 5;
    gWeapon[gun].apPen = 20;
    int16_t f = unit(0, 13, 5, 5, gun, 5, 5);
    int16_t inf = unit(1, 80, 8, 5, -1, 0);
    EXPECT_EQ(chooseAmmoType(f, 0, inf), kAmmoHE);
    EXPECT_EQ(chooseAmmoType(f, 0, 1004), kAmmoHE);
    int16_t tank = unit(1, 13, 9, 5, -1, 0);
    gUnit[tank].vehicleOrGun = 1;
    for (auto& a : gUnit[tank].armour)
        a[0] = a[1] = a[2] = a[3] = 8;
    bool good = false;
    EXPECT_EQ(chooseAmmoType(f, 0, tank, &good, 0), kAmmoAP); // AP outscores HE on armour
    gUnit[f].rounds[0][1] = 0;
    gUnit[f].rounds[0][0] = 0;
    EXPECT_EQ(chooseAmmoType(f, 0, tank), kAmmoNone);
}

// ---- The fire routine's refusals ----

TEST_F(FireTest, FireResultCodes) {
    int16_t rifle = weapon(1, 1, 10, 1, 30);
    int16_t a = unit(0, 80, 10, 10, rifle, 20);
    int16_t b = unit(1, 80, 13, 10, rifle, 20);
    int16_t friendB = unit(0, 80, 11, 10, rifle, 20);
    gUnit[a].rateOfFire = 4;

    EXPECT_EQ(fireAtTarget(999, -1), kFireBadFirer);
    gUnit[a].order = -1;
    gUnit[a].targetX = 0;
    gUnit[a].targetY = 0;
    EXPECT_EQ(fireAtTarget(a, -1), kFireBadHex);
    gUnit[a].targetX = 12;
    gUnit[a].targetY = 12;
    EXPECT_EQ(fireAtTarget(a, -1), kFireNoOrder);

    gUnit[a].order = friendB; // a friend is never a target, whatever the firer's record
    EXPECT_EQ(fireAtTarget(a, -1), kFireFriendly);
    gUnit[friendB].order = a;
    EXPECT_EQ(fireAtTarget(friendB, -1), kFireFriendly);

    gUnit[a].order = b;
    gUnit[a].status = kStatusRetreating;
    EXPECT_EQ(fireAtTarget(a, -1), kFireNotSteady);
    gUnit[a].status = kStatusReady;
    gUnit[a].reinforceTurn = 3;
    EXPECT_EQ(fireAtTarget(a, -1), kFireNotArrived);
    gUnit[a].reinforceTurn = 0;

    gUnit[a].rounds[0][0] = 0; // nothing to fire at infantry
    EXPECT_EQ(fireAtTarget(a, -1), kFireNoAmmo);
    EXPECT_EQ(int(gUnit[a].order), -1);
    EXPECT_EQ(gFiringUnit, -1);

    gUnit[a].rounds[0][0] = 20;
    gUnit[a].order = b;
    placeMapObject(b, 30, 10); // beyond the rifle's reach: no weapon with rounds for it either
    EXPECT_EQ(fireAtTarget(a, -1), kFireNoAmmo);
    EXPECT_EQ(int(gUnit[a].order), -1);

    gUnit[a].order = 950; // no such record
    EXPECT_EQ(fireAtTarget(a, -1), kFireNoOrder);
}

// A support team that has moved cannot fire its heavy weapon: the test is on the weapon's range
// (10 hexes), so it holds at an adjacent target too; a team that has not moved fires.
TEST_F(FireTest, MovedSupportTeamHoldsItsHeavyWeaponAtAnyRange) {
    int16_t mg = weapon(1, 1, 10, 1, 30);
    gWeapon[mg].weaponSize = 2;
    int16_t team = unit(0, 2, 10, 10, mg, 20);
    int16_t b = unit(1, 80, 11, 10, -1, 0);
    gUnit[team].rateOfFire = 4;
    gUnit[team].order = b;
    gUnit[team].moveUsed = 1;
    EXPECT_EQ(fireAtTarget(team, -1), kFireTeamMoved);
    gUnit[team].moveUsed = 0;
    gUnit[team].order = b;
    EXPECT_EQ(fireAtTarget(team, -1), kFireAimed);
}

TEST_F(FireTest, TurretlessFortificationMustFaceTheTarget) {
    int16_t gun = weapon(1, 6, 20, 4, 40);
    int16_t fort = unit(0, 0, 10, 10, gun, 10, 10);
    int16_t t = unit(1, 80, 14, 10, -1, 0);
    gUnit[fort].order = t;
    gUnit[fort].hullBearing = normaliseBearing(bearingBetweenHexes(10, 10, 14, 10) + 180);
    gUnit[fort].rateOfFire = 4;
    EXPECT_EQ(fireAtTarget(fort, -1), kFireFortArc);
}

// ---- Penetration ----

TEST_F(FireTest, PenetrationRolls) {
    int16_t gun = weapon(1, 6, 30, 4, 40);
    gWeapon[gun].apPen = 20;
    gWeapon[gun].sabotPen = 30;
    gWeapon[gun].heatPen = 25;
    gWeapon[gun].sabotRange = 0;
    EXPECT_EQ(rollPenetration(gun, 5, kAmmoSabot), 0); // no sabot range
    EXPECT_EQ(averagePenetration(gun, 1, kAmmoHEAT), 25);
    EXPECT_EQ(averagePenetration(gun, 29, kAmmoHEAT), 25);
    EXPECT_EQ(averagePenetration(gun, 0, kAmmoAP), (20 + 30 * 20 * 2 / 30) / 3);
    EXPECT_EQ(rollPenetration(500, 1, 0), 0);
    // HE with penetration 6: (0 + 1 + 1) / 3 = 0, then a six on the die: 0 - 1, kept at 0.
    gWeapon[gun].hePen = 6;
    statefix::ScopedScript s;
    s.script.raw({0, 0, 0, 5});
    EXPECT_EQ(rollPenetration(gun, 3, kAmmoHE), 0);
    // AP at range 5, warhead 4: m = (20 + 25 * 40 / 30) / 3 = 17 is taken; a roll of 0 (< 67)
    // gives 18; then 18 > 17 and a roll above 10 cuts it back.
    s.script.raw({0, 50});
    EXPECT_EQ(rollPenetration(gun, 5, kAmmoAP), 17);
    // At range 3 the full 20 stays (3 is not beyond a tenth of the range).
    s.script.raw({0, 50});
    EXPECT_EQ(rollPenetration(gun, 3, kAmmoAP), 20);
}

// ---- Armour hits ----

TEST_F(FireTest, ReactiveCellsAreSpentAndNeverGoBelowZero) {
    int16_t gun = weapon(1, 6, 30, 4, 40);
    gWeapon[gun].apPen = 1;
    for (uint8_t start : {uint8_t(1), uint8_t(11)}) {
        for (int seed = 1; seed < 8; ++seed) {
            seedRandom(seed);
            int16_t f = unit(0, 13, 10, 10, gun, 5, 5);
            int16_t t = unit(1, 13, 14, 10, -1, 0);
            gUnit[t].vehicleOrGun = 1;
            gUnit[t].survivability = 9;
            for (auto& a : gUnit[t].armour)
                a[0] = a[1] = a[2] = a[3] = 90;
            std::memset(gUnit[t].reactiveArmour, start, 9);
            resolveArmourHit(t, gun, 4, kAmmoAP, f, 50);
            int spent = 0;
            for (uint8_t v : gUnit[t].reactiveArmour) {
                EXPECT_TRUE(v == 0 || v == start);
                spent += v == 0;
            }
            EXPECT_LE(spent, 1) << "seed " << seed;
        }
    }
}

TEST_F(FireTest, PenetratedAbandonedVehicleGoesThroughDestroyUnit) {
    int16_t gun = weapon(1, 6, 30, 8, 40);
    gWeapon[gun].apPen = 200;
    int16_t f = unit(0, 13, 10, 10, gun, 5, 5);
    int16_t t = unit(1, 13, 13, 10, -1, 0);
    gUnit[t].status = kStatusAbandoned;
    gUnit[t].men = 0;
    gUnit[t].cost = 120;
    ConstantRandom zero(0);
    setRandomSource(&zero);
    resolveArmourHit(t, gun, 3, kAmmoAP, f, 10);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[t].status, kStatusDestroyed);
    EXPECT_EQ(int(gUnit[t].lossPoints), 120); // the point cost is the damage tally of a loss
}

// A hit on the top (the attack aircraft's dive, every draw 0) that meets armour 0 with
// penetration 0 goes to the damage by location; the first roll immobilises the tank. The damage
// tally counts the immobilisation and, as after every located hit, the hit itself: 2. No crew
// loss and no weapon damage come with it.
TEST_F(FireTest, LocatedImmobilisationCountsTheHitInTheTally) {
    int16_t gun = weapon(1, 6, 30, 2, 40);
    gWeapon[gun].apPen = 0;
    int16_t f = unit(0, 44, 10, 10, gun, 5, 5);
    gUnit[f].airUnit = 0;
    int16_t t = unit(1, 13, 14, 10, -1, 0);
    gUnit[t].vehicleOrGun = 1;
    gUnit[t].survivability = 9;
    gUnit[t].moveAllowance = 6;
    for (auto& a : gUnit[t].armour)
        a[0] = a[1] = a[2] = a[3] = 8;
    gUnit[t].armour[8][kAmmoAP] = 0;
    ConstantRandom zero(0);
    setRandomSource(&zero);
    resolveArmourHit(t, gun, 4, kAmmoAP, f, 10);
    setRandomSource(nullptr);
    EXPECT_TRUE(sawText("IMMOBILISED"));
    EXPECT_EQ(+gUnit[t].moveAllowance, 0);
    EXPECT_EQ(+gUnit[t].men, 10);
    EXPECT_EQ(+gUnit[t].weaponOff[0], 0);
    EXPECT_EQ(+gUnit[t].lossPoints, 2);
}

// ---- Soft targets ----

TEST_F(FireTest, CertainCasualties) {
    int16_t t = unit(1, 1, 10, 10, -1, 0);
    gUnit[t].men = 8;
    gPref[PREF_INF_TOUGH1] = 100;
    // kill 0 leaves only the certain part; saves need two certain casualties and spare the first.
    EXPECT_EQ(rollInfantryCasualties(t, 1, 0, 99), 0);
    EXPECT_EQ(rollInfantryCasualties(t, 1, 0, 150), 1);
    {
        statefix::ScopedScript s;
        s.script.raw({99, 99, 99}); // three save rolls, none below 70
        EXPECT_EQ(rollInfantryCasualties(t, 1, 0, 450), 4);
        s.script.raw({0, 0, 0}); // three saves
        EXPECT_EQ(rollInfantryCasualties(t, 1, 0, 450), 1);
    }
    // In trees, not moved, a warhead of 4: the still value is 0, so only the certain part kills.
    gBlock[hexIndex(10, 10)].terrainFlags = kTerTrees;
    EXPECT_EQ(rollInfantryCasualties(t, 4, 200, 50), 0);
    EXPECT_EQ(rollInfantryCasualties(999, 1, 10, 500), 0);
}

// Melee in one hex: a nation with its own bonus roll that fails it still has the 1-in-8 roll
// every nation gets. One certain casualty (chance 100, kill 0) and no other draws but the
// target's steadiness; then the nation's roll and the final roll.
TEST_F(FireTest, MeleeBonusFallsThroughToTheCommonRoll) {
    struct Case {
        int nation;
        std::vector<int32_t> draws;
        bool bonus;
    } cases[] = {
        {5, {0, 1, 0}, true},  // 1 in 4 fails (2), 1 in 8 holds (1)
        {5, {0, 0}, true},     // 1 in 4 holds
        {5, {0, 1, 1}, false}, // both fail
        {12, {0, 1, 0}, true}, // 1 in 10 fails, 1 in 8 holds
        {3, {0, 0}, true},     // no roll of its own: 1 in 8 holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nation);
        freshBattle();
        gScenario.nation[0] = static_cast<uint8_t>(c.nation);
        int16_t f = unit(0, 1, 10, 10, -1, 0);
        int16_t t = unit(1, 1, 10, 10, -1, 0);
        ListThenZero draws(c.draws);
        setRandomSource(&draws);
        applySoftTargetHit(t, 0, 1, 100, f);
        setRandomSource(nullptr);
        EXPECT_EQ(sawText("cause 1 casualties"), c.bonus);
    }
}

TEST_F(FireTest, LossSuppressionSpreadsToFriendsNearby) {
    int16_t lost = unit(0, 13, 10, 10, -1, 0);
    int16_t near = unit(0, 1, 11, 10, -1, 0);
    int16_t far = unit(0, 1, 20, 10, -1, 0);
    int16_t enemy = unit(1, 1, 10, 11, -1, 0);
    gUnit[near].experience = gUnit[near].morale = 0;
    gUnit[far].experience = gUnit[far].morale = 0;
    // lost: steady (0); near: fails (299 > 0) and takes randomBelow(3) = 2, + 5; later draws 0.
    ListThenZero draws({0, 299, 2});
    setRandomSource(&draws);
    spreadLossSuppression(lost);
    setRandomSource(nullptr);
    EXPECT_GE(gUnit[near].suppression, 7);
    EXPECT_EQ(gUnit[far].suppression, 0);
    EXPECT_EQ(gUnit[enemy].suppression, 0);
}

TEST_F(FireTest, RetreatDirection) {
    gScenario.mapEdge[0] = 0; // home is column 0
    int16_t u = unit(0, 80, 20, 20, -1, 0);
    int16_t firer = unit(1, 80, 23, 20, -1, 0);
    gFiringUnit = firer;
    for (int16_t d = 0; d < 6; ++d)
        EXPECT_EQ(scoreRetreatDirection(u, d), -2); // engaged from 3 hexes
    gFiringUnit = -1;
    EXPECT_EQ(scoreRetreatDirection(u, 3), 21); // straight home
    EXPECT_EQ(scoreRetreatDirection(u, 0), 12);
    // Enemies in good order all around: no way out.
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x, y;
        stepHex(d, 1, 20, 20, &x, &y);
        unit(1, 80, x, y, -1, 0);
    }
    EXPECT_EQ(chooseRetreatDirection(u), 99);
}

// The crowding of a retreat: 30 (5 for a vehicle) for every enemy in good order on a neighbouring
// hex inside the playing area, 2 for every such friend of a unit on foot, units on and off the
// map, on the border and in every state: the six hexes asked one by one, as the rule reads.
TEST_F(FireTest, RetreatCrowdingIsEveryUnitInGoodOrderNextToTheUnit) {
    std::mt19937 rng(52);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 200; ++layout) {
        resetGameState();
        MapBuilder(12, 12);
        const int16_t u = unit(static_cast<int16_t>(pick(0, 1)), 80, static_cast<int16_t>(pick(0, 11)),
                               static_cast<int16_t>(pick(0, 11)), -1, 0);
        gUnit[u].isVehicle = static_cast<uint8_t>(pick(0, 1));
        gUnit[u].airUnit = static_cast<uint8_t>(pick(0, 9) == 0);
        const int16_t ux = gLoc[u].x, uy = gLoc[u].y;
        const int count = pick(0, 40);
        for (int i = 0; i < count; ++i) {
            const bool away = pick(0, 9) == 0;
            const int16_t v =
                unit(static_cast<int16_t>(pick(0, 1)), 80,
                     static_cast<int16_t>(away ? -1 : std::clamp(ux + pick(-2, 2), 0, 11)),
                     static_cast<int16_t>(away ? -1 : std::clamp(uy + pick(-2, 2), 0, 11)), -1, 0);
            gUnit[v].status = static_cast<uint8_t>(pick(0, 5));
            gUnit[v].inUse = static_cast<uint8_t>(pick(0, 7) != 0);
        }
        gFiringUnit = -1;
        int32_t crowding = 0;
        if (!gUnit[u].airUnit)
            for (int16_t d = 0; d < 6; ++d) {
                int16_t ax, ay;
                stepHex(d, 1, ux, uy, &ax, &ay);
                if (ax < 0 || ay < 0 || ax >= gMaxX || ay >= gMaxY || fireOffMapOrBorder(ax, ay)) continue;
                for (int16_t v = 0; v < gUnitCount; ++v) {
                    const UnitRec& r = gUnit[v];
                    if (gLoc[v].x != ax || gLoc[v].y != ay || !r.inUse || r.status > kStatusPinned) continue;
                    if (r.side != gUnit[u].side)
                        crowding += gUnit[u].isVehicle ? 5 : 30;
                    else if (!gUnit[u].isVehicle)
                        crowding += 2;
                }
            }
        for (int16_t d = 0; d < 6; ++d) {
            const int16_t got = scoreRetreatDirection(u, d);
            // The same direction with every other unit gone.
            std::vector<uint8_t> inUse(static_cast<size_t>(gUnitCount));
            for (int16_t v = 0; v < gUnitCount; ++v) {
                inUse[static_cast<size_t>(v)] = gUnit[v].inUse;
                if (v != u) gUnit[v].inUse = 0;
            }
            const int16_t alone = scoreRetreatDirection(u, d);
            for (int16_t v = 0; v < gUnitCount; ++v)
                gUnit[v].inUse = inUse[static_cast<size_t>(v)];
            const int32_t want = alone < 0 ? alone : alone - crowding >= 0 ? alone - crowding : -2;
            ASSERT_EQ(got, want) << "layout " << layout << " direction " << d << " crowding " << crowding;
        }
    }
}

// ---- Destruction ----

TEST_F(FireTest, DestroyUnitTakesPassengersAndCountsOnce) {
    int16_t carrier = unit(0, 56, 10, 10, -1, 0); // an ammunition carrier
    int16_t p1 = unit(0, 80, -1, -1, -1, 0);
    int16_t p2 = unit(0, 80, -1, -1, -1, 0);
    gUnit[carrier].vehicleOrGun = 1;
    gUnit[carrier].nextPassenger = p1;
    gUnit[p1].carriedBy = carrier;
    gUnit[p1].nextPassenger = p2;
    gUnit[p2].carriedBy = p1;
    gUnit[carrier].cost = 50;
    destroyUnit(carrier, 1, -1);
    EXPECT_GE(gExplosions, 1);
    EXPECT_EQ(gUnit[carrier].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[p1].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[p2].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[p1].men, 0);
    EXPECT_EQ(gUnit[p1].casualtyTally, 10);
    EXPECT_EQ(int(gUnit[carrier].lossPoints), 50);

    const int blasts = gExplosions;
    gUnit[carrier].order = 5;
    destroyUnit(carrier, 1, -1); // a second call changes only the orders
    EXPECT_EQ(gExplosions, blasts);
    EXPECT_EQ(int(gUnit[carrier].order), -1);
    EXPECT_EQ(gUnit[carrier].casualtyTally, 10);

    int16_t abandoned = unit(0, 56, 12, 12, -1, 0);
    gUnit[abandoned].status = kStatusAbandoned;
    destroyUnit(abandoned, 1, -1);
    EXPECT_EQ(gExplosions, blasts);
    destroyUnit(-1, 1, -1);
    destroyUnit(5000, 1, -1);
}

TEST_F(FireTest, HiddenLossesAreNotAnnounced) {
    int16_t carrier = unit(1, 56, 10, 10, -1, 0);
    gLoc[carrier].hidden = 1;
    destroyUnit(carrier, 1, -1);
    EXPECT_FALSE(sawText("Ammo Explosion"));
    EXPECT_EQ(gExplosions >= 1, true); // the blast still happens
    int16_t seen = unit(1, 56, 20, 20, -1, 0);
    destroyUnit(seen, 1, -1);
    EXPECT_TRUE(sawText("Ammo Explosion at 20,20!"));
}

TEST_F(FireTest, BurningWreckOnWaterSinks) {
    int16_t u = unit(1, 13, 10, 10, -1, 0);
    gBlock[hexIndex(10, 10)].terrainFlags = kTerWater;
    placeEffectMarker(u, kMarkerBurning, 3);
    EXPECT_EQ(int(gLoc[u].x), -1);
    int16_t v = unit(1, 13, 12, 12, -1, 0);
    placeEffectMarker(v, kMarkerBurning, 0);
    EXPECT_EQ(int(gLoc[tqz::kLocEffectBase + v].frame), kMarkerBurning);
    EXPECT_EQ(gBlock[hexIndex(12, 12)].smoke, 102);
    placeEffectMarker(-1, kMarkerBurning, 0);
    placeEffectMarker(999, kMarkerBurning, 0);
}

// ---- Two small fights with fixed draws ----

TEST_F(FireTest, InfantryFirefightMessages) {
    int16_t rifle = weapon(1, 1, 10, 1, 30);
    gWeapon[rifle].heKill = 8;
    std::strcpy(gWeapon[rifle].name, "Rifle");
    int16_t a = unit(0, 80, 10, 10, rifle, 20);
    int16_t b = unit(1, 80, 14, 10, -1, 0);
    std::strcpy(gUnit[a].name, "Alpha Squad");
    std::strcpy(gUnit[b].name, "Bravo Squad");
    gUnit[a].rateOfFire = 4;
    gUnit[a].order = b;
    gUnit[a].hullBearing = bearingBetweenHexes(10, 10, 14, 10);
    ConstantRandom zero(0);
    setRandomSource(&zero);
    const int16_t result = fireAtTarget(a, -1);
    setRandomSource(nullptr);
    EXPECT_EQ(result, kFireAimed);
    EXPECT_TRUE(sawText("Alpha Squad firing"));
    EXPECT_TRUE(sawText(" at Bravo Squad"));
    EXPECT_TRUE(sawText("range 200 yards"));
    EXPECT_TRUE(sawText("firing Rifle :::::::::::::::::::::::::"));
    EXPECT_TRUE(sawText("Hit Chance "));
    EXPECT_EQ(gUnit[a].rounds[0][0], 19); // one round for the whole action
    EXPECT_EQ(gUnit[a].rangingCount, 1);
    EXPECT_EQ(gFireActionCounted, 1);
    EXPECT_EQ(gShotFired, 1); // the orders phase and the computer player look at it after a shot
    EXPECT_GE(gUnit[b].suppression, 1);
    gUnit[a].order = -1;
    EXPECT_EQ(fireAtTarget(a, -1), kFireBadHex); // no order and no target hex
    EXPECT_EQ(gShotFired, 0) << "every fire action starts without a shot";
}

// The close-range bonus of an infantry weapon (+ 4 where + 2 is the rule) looks at the kill byte
// of the ammunition column, not at the working kill a rocket launcher has raised 2.5 times: with
// kill byte 2 (5 after the launcher's raise) the shot gets + 2, with kill byte 3 + 4. Every draw is
// 0, so both shots take the same steps.
TEST_F(FireTest, CloseRangeBonusReadsTheColumnsKillByte) {
    int chance[2] = {};
    for (int k = 0; k < 2; ++k) {
        freshBattle();
        int16_t w = weapon(1, 1, 4, 1, 10);
        gWeapon[w].heKill = static_cast<uint8_t>(2 + k);
        int16_t f = unit(0, 137, 10, 10, w, 20);
        int16_t t = unit(1, 80, 12, 10, -1, 0);
        gUnit[f].order = t;
        ConstantRandom zero(0);
        setRandomSource(&zero);
        resolveShot(f, 0, t);
        setRandomSource(nullptr);
        for (const std::string& text : gTexts)
            if (text.rfind("Hit Chance ", 0) == 0) chance[k] = std::atoi(text.c_str() + 11);
    }
    EXPECT_GT(chance[0], 0);
    EXPECT_LT(chance[1], 90);
    EXPECT_EQ(chance[1] - chance[0], 2);
}

// With every draw 0 the hit roll always hits and a frontal hull hit on a tank that can move strikes
// its running gear (0 < base + 5), where a roll of 0 does nothing; a tank that cannot move takes
// the hit on its front armour, is penetrated (55 against 5) and is destroyed (randomBelow(15) = 0
// is below the warhead 8).
TEST_F(FireTest, TankDuel) {
    for (uint8_t allowance : {uint8_t(8), uint8_t(0)}) {
        resetGameState();
        setDefaultPreferences();
        gScenario.visibility = 40;
        gScenario.year = 85;
        MapBuilder(40, 40);
        gTexts.clear();
        int16_t gun = weapon(1, 6, 30, 8, 60);
        gWeapon[gun].apPen = 60;
        gWeapon[gun].apKill = 20;
        std::strcpy(gWeapon[gun].name, "120mm");
        int16_t a = unit(0, 13, 10, 10, gun, 0, 10);
        int16_t b = unit(1, 13, 14, 10, -1, 0);
        std::strcpy(gUnit[b].name, "Enemy Tank");
        for (int16_t u : {a, b}) {
            gUnit[u].vehicleOrGun = 1;
            gUnit[u].moveAllowance = 8;
            gUnit[u].rateOfFire = 4;
            gUnit[u].survivability = 3;
            gUnit[u].men = 4;
            gUnit[u].cost = 200;
            for (auto& arm : gUnit[u].armour)
                arm[0] = arm[1] = arm[2] = arm[3] = 5;
            gLoc[u].frame2 = 100; // turret picture
        }
        gUnit[b].moveAllowance = allowance;
        gUnit[a].order = b;
        gUnit[a].hullBearing = bearingBetweenHexes(10, 10, 14, 10);
        gUnit[b].hullBearing = bearingBetweenHexes(14, 10, 10, 10); // facing the firer
        gUnit[b].turretBearing = gUnit[b].hullBearing;
        ConstantRandom zero(0);
        setRandomSource(&zero);
        const int16_t result = fireAtTarget(a, -1);
        setRandomSource(nullptr);
        EXPECT_EQ(result, kFireArmour);
        EXPECT_TRUE(sawText("Unit 0 firing"));
        EXPECT_TRUE(sawText(" using AP ammo "));
        EXPECT_EQ(gUnit[a].rounds[0][1], 9);
        if (allowance) {
            EXPECT_TRUE(sawText("NON-PENETRATING hit by 120mm"));
            EXPECT_TRUE(sawText("No Effect"));
            EXPECT_EQ(gUnit[b].status, kStatusReady);
        } else {
            EXPECT_TRUE(sawText("FRONT HULL hit by 120mm"));
            EXPECT_TRUE(sawText("Pen 55 Arm 5 @ 0 degrees"));
            EXPECT_TRUE(sawText("Enemy Tank DESTROYED "));
            EXPECT_EQ(gUnit[b].status, kStatusDestroyed);
            EXPECT_EQ(int(gUnit[b].lossPoints), 200);
            EXPECT_EQ(gUnit[b].men, 0);
        }
    }
}

} // namespace
