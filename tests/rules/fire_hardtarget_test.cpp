// Shots through the armour path and the aimed-shot path: a refused hit chance stays refused,
// active defences against missiles, countermeasures against anti-aircraft missiles, evasion of
// guided missiles, aircraft damage, and aircraft that are shot down. Draws are scripted from the
// shot's status line on, so each case controls exactly the draws of the steps it is about.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/fire_state.h"
#include "rules/hardtarget.h"
#include "rules/hit.h"
#include "rules/shot.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "tests/rules/fire_fixture.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using namespace firefix;

// The shot's status line ("firing <weapon> ::::..." or "using <weapon> ::::...").
constexpr const char* kStatusLine = ":::::::::::::::::::::::::";

class HardTargetTest : public FireTest {
  protected:
    // The missile shot shown on the map (unit to unit, this weapon), or null.
    static const ShotShown* missileShot(int16_t weapon) {
        const ShotShown* found = nullptr;
        for (const ShotShown& s : gShots)
            if (s.weapon == weapon && (s.x0 <= 0 || s.y0 < 0)) found = &s;
        return found;
    }
    // The number after `prefix` in the last printed text that has it, or -1.
    static int numberAfter(const std::string& prefix) {
        int v = -1;
        for (const std::string& t : gTexts) {
            size_t p = t.find(prefix);
            if (p != std::string::npos) v = std::atoi(t.c_str() + p + prefix.size());
        }
        return v;
    }
    static void armoured(int16_t u, uint8_t thickness) {
        gUnit[u].vehicleOrGun = 1;
        gUnit[u].moveAllowance = 8;
        gUnit[u].survivability = 3;
        gUnit[u].men = 4;
        gUnit[u].cost = 200;
        for (auto& a : gUnit[u].armour)
            a[0] = a[1] = a[2] = a[3] = thickness;
        gLoc[u].frame2 = 100; // a turret
    }
    // A missile vehicle with HEAT rounds only, facing a tank 8 hexes east.
    struct Duel {
        int16_t gun, firer, target;
    };
    static Duel missileDuel(uint8_t kind, uint8_t targetClass) {
        Duel d;
        d.gun = weapon(1, kind, 40, 4, 60);
        gWeapon[d.gun].heatPen = 60;
        std::strcpy(gWeapon[d.gun].name, "Missile");
        d.firer = unit(0, 13, 10, 10, d.gun, 0, 0);
        gUnit[d.firer].rounds[0][3] = 5;
        armoured(d.firer, 5);
        d.target = unit(1, targetClass, 18, 10, -1, 0);
        armoured(d.target, 5);
        std::strcpy(gUnit[d.target].name, "Target Tank");
        gUnit[d.firer].order = d.target;
        gUnit[d.firer].hullBearing = bearingBetweenHexes(10, 10, 18, 10);
        gUnit[d.target].hullBearing = bearingBetweenHexes(18, 10, 10, 10);
        gUnit[d.target].turretBearing = gUnit[d.target].hullBearing;
        return d;
    }
};

// ---- A refused chance refuses the shot ----

// A negative code from the hit chance (out of reach, target on the map's edge, firer falling back)
// ends the shot: no bonus or clamp afterwards turns it into a chance. With every draw 0 the hit roll
// would hit any chance of 1 or more, as the rows without a refusal show.
TEST_F(HardTargetTest, RefusedChanceNeverHitsThroughEitherShotPath) {
    enum Refusal { kNone, kOutOfReach, kOnMapEdge, kFirerFalling };
    for (bool armourPath : {false, true}) {
        for (Refusal why : {kNone, kOutOfReach, kOnMapEdge, kFirerFalling}) {
            SCOPED_TRACE(std::string(armourPath ? "armour path" : "aimed shot") + ", case " +
                         std::to_string(why));
            freshBattle();
            const int16_t gun = weapon(1, 6, why == kOutOfReach ? 3 : 20, 3, 40);
            gWeapon[gun].apPen = 40;
            gWeapon[gun].heKill = 10;
            gWeapon[gun].apKill = 10;
            const int16_t firer = unit(0, 13, 4, 10, gun, 10, 10);
            armoured(firer, 5);
            const int16_t tx = why == kOnMapEdge ? 0 : 9;
            const int16_t target = armourPath ? unit(1, 13, tx, 10, -1, 0) : unit(1, 1, tx, 10, -1, 0);
            if (armourPath) armoured(target, 5);
            gUnit[firer].order = target;
            if (why == kFirerFalling) gUnit[firer].status = kStatusRetreating;
            const int men = gUnit[target].men;
            const bool refused = why != kNone;
            EXPECT_EQ(computeHitChance(firer, gun, target, static_cast<int16_t>(tx == 0 ? 4 : 5), 0) < 0,
                      refused);

            ConstantRandom zero(0);
            setRandomSource(&zero);
            if (armourPath)
                resolveArmourShot(firer, 0, target);
            else
                resolveShot(firer, 0, target);
            setRandomSource(nullptr);

            // The shot got as far as its round either way.
            EXPECT_EQ(gUnit[firer].rounds[0][0] + gUnit[firer].rounds[0][1], 19);
            EXPECT_EQ(sawText("Hit Chance"), !refused);
            EXPECT_EQ(gShots.empty(), refused);
            if (armourPath) {
                EXPECT_EQ(sawText(" hit by "), !refused);
            } else if (refused) {
                EXPECT_EQ(gUnit[target].men, men);
            }
        }
    }
}

// ---- Active defences ----

// The target's EW byte is its defence: 1-2 hard-kill charges, 3-4 soft-kill (EW - 2 charges).
// The defence engages on a draw below 70, or 90 against a firer in sight; it defeats the missile on
// a second draw below 60, or 80 against a firer in sight or, for a soft-kill defence, a firer that
// sees 39 hexes or less. A defeated missile misses for certain, though every later draw is 0 (the
// hit roll of 0 would hit any other shot).
TEST_F(HardTargetTest, ActiveDefenceAgainstMissiles) {
    struct Case {
        const char* name;
        uint8_t ew, cls, kind;
        bool firerHidden;
        uint8_t firerVision;
        std::vector<int32_t> draws; // engage, defeat
        const char* message;        // null: nothing shown
        uint8_t ewAfter;
        bool hits;
    } cases[] = {
        {"hard kill, firer seen",
         2,
         13,
         13,
         false,
         40,
         {89, 79},
         "ARENA Defence System defeats Missile",
         1,
         false},
        {"hard kill, firer seen, fails",
         2,
         13,
         13,
         false,
         40,
         {89, 80},
         "ARENA Defence System fails to defeat Missile",
         1,
         true},
        {"hard kill, firer hidden, not engaged", 2, 13, 13, true, 40, {70}, nullptr, 2, true},
        {"hard kill, firer hidden, fails",
         1,
         13,
         13,
         true,
         40,
         {69, 60},
         "ARENA Defence System fails to defeat Missile",
         0,
         true},
        {"hard kill, firer hidden, last charge",
         1,
         13,
         20,
         true,
         40,
         {69, 59},
         "ARENA Defence System defeats Missile",
         0,
         false},
        {"soft kill, short-sighted hidden firer",
         4,
         13,
         21,
         true,
         39,
         {0, 79},
         "VIRSS defeats Missile",
         3,
         false},
        {"soft kill, hidden firer", 4, 13, 13, true, 40, {0, 60}, "VIRSS fails to defeat Missile", 3, true},
        {"soft kill, last charge", 3, 13, 17, false, 40, {0, 0}, "VIRSS defeats Missile", 0, false},
        {"air-defence vehicle has none", 2, 16, 13, false, 40, {}, nullptr, 2, true},
        {"guns are not engaged", 2, 13, 6, false, 40, {}, nullptr, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        Duel d = missileDuel(c.kind, c.cls);
        if (c.kind == 6) gWeapon[d.gun].range = 20;
        gLoc[d.firer].hidden = c.firerHidden ? 1 : 0;
        gUnit[d.firer].vision = c.firerVision;
        gUnit[d.target].ew = c.ew;
        gUnit[d.target].dugIn = 1; // no evasion: the defence is the only step with draws here
        ScopedDrawsAfterText script(kStatusLine, c.draws);
        resolveArmourShot(d.firer, 0, d.target);
        EXPECT_TRUE(script.draws.allTaken());
        for (const char* m :
             {"ARENA Defence System defeats Missile", "ARENA Defence System fails to defeat Missile",
              "VIRSS defeats Missile", "VIRSS fails to defeat Missile"})
            EXPECT_EQ(sawText(m), c.message && std::strcmp(m, c.message) == 0) << m;
        EXPECT_EQ(gUnit[d.target].ew, c.ewAfter);
        EXPECT_EQ(gUnit[d.firer].rounds[0][3], 4); // a defeated missile still spends its round
        const ShotShown* shot = missileShot(d.gun);
        ASSERT_NE(shot, nullptr); // and is still shown
        EXPECT_EQ(shot->exact, c.hits ? 1 : 0);
        EXPECT_EQ(sawText(" hit by "), c.hits);
        if (!c.hits) {
            EXPECT_TRUE(sawText("Hit Chance 0%"));
        }
    }
}

// ---- Countermeasures against anti-aircraft missiles ----

// An anti-aircraft missile at a fighter-bomber flying high: the chance is 80 (the missile's cap).
// The ECM works on a draw up to 85: e = draw(EW + 1) + EW - draw(firer EW + 1) - firer EW; a
// positive e takes 3 e off a chance above 5, then halves it above 8 or takes two thirds above 5,
// never below 5. The draws after the ECM keep the missile off the target: no evasion (299), two
// missed hit rolls.
TEST_F(HardTargetTest, CountermeasuresLowerMissileChance) {
    struct Case {
        const char* name;
        uint8_t firerSuppression;
        std::vector<int32_t> ecm; // switch-on draw, then the two EW draws
        int chance;               // the chance shown
        bool message;
    } cases[] = {
        {"not switched on", 0, {86}, 80, false},
        {"e = 3", 0, {85, 3, 0}, 71, true},
        {"e = 6: two thirds", 0, {0, 6, 0}, 41, true},
        {"e = 9: halved", 0, {0, 9, 0}, 26, true},
        {"outmatched: e = 0", 0, {0, 4, 4}, 80, false},
        {"never below 5", 40, {0, 9, 0}, 5, true},
        {"a chance of 5 is not lowered", 49, {0, 9, 0}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        const int16_t sam = weapon(1, 12, 120, 2, 60);
        gWeapon[sam].heKill = 10;
        std::strcpy(gWeapon[sam].name, "SAM");
        const int16_t firer = unit(0, 30, 10, 10, sam, 4);
        gUnit[firer].fireControl = 150; // radar
        gUnit[firer].ew = 9;
        gUnit[firer].suppression = c.firerSuppression;
        const int16_t jet = unit(1, 44, 35, 10, -1, 0);
        std::strcpy(gUnit[jet].name, "Jet");
        gUnit[jet].airUnit = 1;
        gUnit[jet].altitude = 2;
        gUnit[jet].moveAllowance = 8;
        gUnit[jet].size = 3;
        gUnit[jet].experience = 0;
        gUnit[jet].ew = 9;
        gUnit[jet].armour[0][0] = 20; // not yet shot down
        gUnit[firer].order = jet;
        std::vector<int32_t> draws = {19}; // the launch does not give the firer away
        draws.insert(draws.end(), c.ecm.begin(), c.ecm.end());
        draws.insert(draws.end(), {0, 299, 99, 99}); // no odd draw, no evasion, two missed rolls
        ScopedDrawsAfterText script(kStatusLine, draws);
        resolveArmourShot(firer, 0, jet);
        EXPECT_TRUE(script.draws.allTaken());
        EXPECT_EQ(numberAfter("Hit Chance "), c.chance);
        EXPECT_EQ(sawText("Targets defensive ECM lowers accuracy to " + std::to_string(c.chance) + "%"),
                  c.message);
        EXPECT_FALSE(sawText("evading missile"));
        EXPECT_EQ(int(gUnit[jet].lossPoints), 0);
    }
}

// ---- Evasion of guided missiles ----

// A missile at a moving tank 10 hexes off, from a hidden firer; the tank has experience 40. The
// evasion value is draw(1..20) + range + 20, x 1.5 against a firer in sight, x 0.4 when Pinned,
// x 0.75 in the open, x 0.666 within 20 hexes; an odd draw of 23 makes it 5. The tank evades when
// a draw below 300 is below it: the chance drops to three quarters, and by half again when a draw
// below 150 is under its experience.
TEST_F(HardTargetTest, EvasionOfGuidedMissiles) {
    struct Case {
        const char* name;
        bool pinned, firerSeen, trees;
        int32_t odd;                // raw draw of randomOneTo(50)
        std::vector<int32_t> after; // the evasion roll, then the halving draw when it evades
        bool evades;
        bool halved;
    } cases[] = {
        // 10 + 10 + 20 = 40, x 0.75 = 30, x 0.666 = 19.
        {"open ground: 19 does not", false, false, false, 0, {19}, false, false},
        {"open ground: 18 evades", false, false, false, 0, {18, 149}, true, false},
        {"experienced crew halves it", false, false, false, 0, {18, 39}, true, true},
        {"not quite experienced enough", false, false, false, 0, {18, 40}, true, false},
        // 40 x 0.4 = 16, x 0.75 = 12, x 0.666 = 7.
        {"pinned: 6 evades", true, false, false, 0, {6, 149}, true, false},
        {"pinned: 7 does not", true, false, false, 0, {7}, false, false},
        // 40 x 1.5 = 60, x 0.75 = 45, x 0.666 = 29.
        {"firer in sight: 28 evades", false, true, false, 0, {28, 149}, true, false},
        {"firer in sight: 29 does not", false, true, false, 0, {29}, false, false},
        // Trees keep the whole value: 40 x 0.666 = 26.
        {"in trees: 25 evades", false, false, true, 0, {25, 149}, true, false},
        {"in trees: 26 does not", false, false, true, 0, {26}, false, false},
        // The odd draw: 5.
        {"odd draw: 4 evades", false, false, false, 22, {4, 149}, true, false},
        {"odd draw: 5 does not", false, false, false, 22, {5}, false, false},
    };
    int plainChance = -1; // the chance without evasion, open ground (the first case)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        Duel d = missileDuel(13, 13);
        placeMapObject(d.target, 20, 10);
        gLoc[d.firer].hidden = c.firerSeen ? 0 : 1;
        gUnit[d.target].experience = 40;
        if (c.pinned) gUnit[d.target].status = kStatusPinned;
        if (c.trees) statefix::block(20, 10).terrainFlags = kTerTrees;
        std::vector<int32_t> draws = {9, c.odd}; // draw(1..20) = 10
        draws.insert(draws.end(), c.after.begin(), c.after.end());
        draws.insert(draws.end(), {99, 99}); // two missed hit rolls
        ScopedDrawsAfterText script(kStatusLine, draws);
        resolveArmourShot(d.firer, 0, d.target);
        EXPECT_TRUE(script.draws.allTaken());
        EXPECT_EQ(sawText("Target Tank evading missile"), c.evades);
        const int shown = numberAfter("Hit Chance ");
        ASSERT_GT(shown, 0);
        if (!c.evades && !c.pinned && !c.firerSeen && !c.trees && c.odd == 0) plainChance = shown;
        if (c.evades) {
            EXPECT_EQ(numberAfter("Defensive manoeuvre lowers missile accuracy to "), shown);
            ASSERT_GT(plainChance, 0);
            if (!c.trees) {
                int expect = static_cast<int>(plainChance * 0.75 + 0.5);
                if (c.halved) expect /= 2;
                EXPECT_EQ(shown, expect < 1 ? 1 : expect);
            }
        }
    }
}

// A dug-in target, or one that cannot move, takes no evasion draws at all.
TEST_F(HardTargetTest, DugInOrImmobileTargetsDoNotEvade) {
    for (bool dugIn : {true, false}) {
        freshBattle();
        Duel d = missileDuel(13, 13);
        if (dugIn)
            gUnit[d.target].dugIn = 1;
        else
            gUnit[d.target].moveAllowance = 0;
        ScopedDrawsAfterText script(kStatusLine, dugIn ? std::vector<int32_t>{99, 99}
                                                       : std::vector<int32_t>{9, 0, 0, 99, 99});
        resolveArmourShot(d.firer, 0, d.target);
        EXPECT_TRUE(script.draws.allTaken());
        EXPECT_FALSE(sawText("evading missile"));
    }
}

// ---- Aircraft damage ----

// applyAircraftHit with each draw scripted: e = draw(warhead) + draw(HE kill) + 1 for HE (+ 2 for
// an anti-aircraft gun class's missile), draw(6 warhead) + 4 otherwise; multiplied by 2..4 when a
// draw below 45 is at most the warhead; + 1 when a die of 5 shows the warhead; + 3 for HEAT; small
// arms count a die of the firer's men instead. Armour (hull side, HE) takes draw(a) + 1, and a more
// against HE when a draw up to the warhead is below a. A quarter of the misses still graze (1), a
// quarter of the bigger hits are cut to 1..3.
TEST_F(HardTargetTest, AircraftDamageRolls) {
    struct Case {
        const char* name;
        uint8_t firerClass, kind, warhead, heKill, armour;
        int16_t ammo;
        std::vector<int32_t> draws, draws31;
        int damage;
    } cases[] = {
        {"armour takes its share", 8, 4, 2, 10, 3, kAmmoHE, {9, 44, 1, 0, 2, 2, 50}, {1}, 6},
        {"a big hit", 8, 4, 2, 10, 0, kAmmoHE, {9, 2, 2, 0, 0, 25}, {0}, 40},
        {"a big hit cut down", 8, 4, 2, 10, 0, kAmmoHE, {9, 2, 2, 0, 0, 24, 1}, {0}, 2},
        {"stopped, but grazed", 8, 4, 2, 10, 9, kAmmoHE, {0, 44, 0, 0, 8, 0, 24}, {0}, 1},
        {"stopped", 8, 4, 2, 10, 9, kAmmoHE, {0, 44, 0, 0, 8, 0, 25}, {0}, 0},
        {"HEAT", 8, 4, 2, 10, 0, kAmmoHEAT, {11, 44, 0, 0, 99}, {}, 18},
        {"missile from an anti-aircraft class", 22, 12, 2, 10, 0, kAmmoHE, {9, 44, 0, 0, 99}, {1}, 13},
        {"missile from another class", 30, 12, 2, 10, 0, kAmmoHE, {9, 44, 0, 0, 99}, {1}, 11},
        {"small arms", 1, 1, 1, 5, 0, kAmmoHE, {4, 44, 0, 2, 0, 99}, {0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        const int16_t w = weapon(1, c.kind, 20, c.warhead, 40);
        gWeapon[w].heKill = c.heKill;
        const int16_t firer = unit(0, c.firerClass, 10, 10, w, 10);
        gUnit[firer].men = 7;
        if (c.firerClass != 1) gUnit[firer].vehicleOrGun = 1;
        const int16_t jet = unit(1, 44, 14, 10, -1, 0);
        std::strcpy(gUnit[jet].name, "Jet");
        gUnit[jet].airUnit = 1;
        gUnit[jet].altitude = 1;
        gUnit[jet].armour[1][0] = c.armour;
        gUnit[jet].armour[0][0] = 99;
        statefix::ScopedScript script;
        for (int32_t v : c.draws)
            script.script.raw({v});
        for (int32_t v : c.draws31)
            script.script.raw31({v});
        applyAircraftHit(jet, w, firer, 0, c.ammo);
        EXPECT_EQ(script.script.left(), 0u);
        EXPECT_EQ(int(gUnit[jet].lossPoints), c.damage);
        EXPECT_TRUE(sawText("Jet hit by Unit 0"));
        EXPECT_EQ(sawText("Jet damaged (" + std::to_string(c.damage) + ")"), c.damage > 0);
    }
}

// A hit that brings the damage tally to the hull-front armour shoots the aircraft down: a
// helicopter explodes on its hex and is destroyed; a fixed-wing aircraft is left in the air for the
// air-mission rules, and is not fired at again.
TEST_F(HardTargetTest, ShotDownAircraft) {
    for (uint8_t cls : {uint8_t(53), uint8_t(44)}) {
        SCOPED_TRACE(cls == 53 ? "helicopter" : "fighter-bomber");
        freshBattle();
        const int16_t flak = weapon(1, 4, 20, 2, 60);
        gWeapon[flak].heKill = 10;
        const int16_t firer = unit(0, 22, 10, 10, flak, 10);
        armoured(firer, 5);
        const int16_t air = unit(1, cls, 14, 10, -1, 0);
        gUnit[air].airUnit = 1;
        gUnit[air].altitude = 1;
        gUnit[air].armour[0][0] = 2; // every draw 0 does 2 points: (0 + 0 + 1) x 2
        gUnit[firer].order = air;
        ConstantRandom zero(0);
        setRandomSource(&zero);
        resolveArmourShot(firer, 0, air);
        if (cls == 53) {
            EXPECT_EQ(gUnit[air].status, kStatusDestroyed);
            EXPECT_GE(gExplosions, 1);
            EXPECT_EQ(int(gUnit[air].order), -1);
        } else {
            EXPECT_EQ(int(gUnit[air].lossPoints), 2);
            EXPECT_NE(gUnit[air].status, kStatusDestroyed);
            EXPECT_EQ(gExplosions, 0);
            gRoundSpent = 0;
            gMoveInterrupted = 0;
            const size_t shots = gShots.size();
            resolveArmourShot(firer, 0, air);
            EXPECT_EQ(gMoveInterrupted, 1);
            EXPECT_EQ(gShots.size(), shots);
            EXPECT_EQ(gUnit[firer].rounds[0][0], 9); // only the first shot spent a round
        }
        setRandomSource(nullptr);
    }
}

// Against a fixed-wing aircraft every weapon but a guided missile fires HE, whatever it holds.
TEST_F(HardTargetTest, FixedWingTargetsTakeHe) {
    const int16_t gun = weapon(1, 6, 20, 3, 40);
    gWeapon[gun].apPen = 30;
    const int16_t firer = unit(0, 22, 10, 10, gun, 10, 10);
    armoured(firer, 5);
    const int16_t jet = unit(1, 44, 14, 10, -1, 0);
    gUnit[jet].airUnit = 1;
    gUnit[jet].altitude = 1;
    gUnit[jet].armour[0][0] = 50;
    gShotAmmo = kAmmoAP;
    ConstantRandom zero(0);
    setRandomSource(&zero);
    resolveArmourShot(firer, 0, jet); // not the ordered target: the ammunition of the action
    setRandomSource(nullptr);
    EXPECT_EQ(gShotAmmo, kAmmoHE);
    EXPECT_EQ(gUnit[firer].rounds[0][0], 9);
    EXPECT_EQ(gUnit[firer].rounds[0][1], 10);
}

// ---- Evasive action ----

TEST_F(HardTargetTest, HelicopterTakesEvasiveAction) {
    gScenario.mapEdge[0] = 0; // home is column 0: the helicopter heads for column 5
    const int16_t heli = unit(0, 53, 20, 20, -1, 0);
    std::strcpy(gUnit[heli].name, "Huey");
    gUnit[heli].airUnit = 1;
    gUnit[heli].altitude = 1;
    gUnit[heli].moveAllowance = 20;
    gUnit[heli].moveUsed = 4;
    gUnit[heli].status = kStatusPinned;
    gUnit[heli].suppression = 30;
    gPref[PREF_ANIMATION] = 2;
    ConstantRandom zero(0);
    setRandomSource(&zero);
    takeEvasiveAction(heli);
    setRandomSource(nullptr);
    EXPECT_TRUE(sawText("Huey TAKES EVASIVE ACTION !!!"));
    EXPECT_EQ(gUnit[heli].status, kStatusReady);
    EXPECT_LE(gUnit[heli].suppression, 2);
    EXPECT_EQ(gUnit[heli].moveUsed, 7);
    EXPECT_EQ(gPref[PREF_ANIMATION], 2);
    EXPECT_EQ(gEvading, 0);
    EXPECT_LT(gLoc[heli].x, 20);

    // A fixed-wing aircraft, and any unit during a missile's flight, does nothing.
    const int16_t jet = unit(0, 44, 30, 30, -1, 0);
    gUnit[jet].moveUsed = 4;
    takeEvasiveAction(jet);
    gMissileFlightSpotting = 1;
    takeEvasiveAction(heli);
    EXPECT_EQ(gUnit[jet].moveUsed, 4);
    EXPECT_EQ(gUnit[heli].moveUsed, 7);
}

} // namespace
