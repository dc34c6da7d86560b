// Counter-battery fire, air strikes and air missions.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/air.h"
#include "rules/counterbattery.h"
#include "rules/fire.h"
#include "rules/indirect.h"
#include "rules/terrain_damage.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::block;
using statefix::ScopedScript;

namespace {

class AirTest : public IndirectTest {
  protected:
    int16_t offMapBattery(int side, uint8_t cls, uint8_t range) {
        const int16_t b = unit(side, cls, -1, -1);
        gLoc[b].owner = static_cast<int16_t>(side);
        gUnit[b].offMap = 1;
        gUnit[b].offMapUnit = 1;
        gUnit[b].weaponSlot[0] = addWeapon(static_cast<int16_t>(side + 1), 1, side + 1, 2, range, 10);
        gWeapon[side + 1].heKill = 30;
        gUnit[b].rounds[0][0] = 10;
        return b;
    }
};

TEST_F(AirTest, CounterBatteryFindsOnlyBatteriesThatFiredWithinReach) {
    struct Case {
        int nation, year, enemyShots, enemyRange;
        bool fires;
        int draws; // taken by the whole pass, -1 not looked at
    } cases[] = {
        {14, 30, 3, 20, false, -1}, // a rating of 0 in the era
        {1, 85, 0, 20, false, 0},   // the enemy did not fire: no find roll
        {1, 85, 3, 40, false, 1},   // the enemy outranges the searcher: the find roll comes first
        {1, 85, 3, 20, true, -1},
    };
    for (const Case& c : cases) {
        resetGameState();
        setDefaultPreferences();
        statefix::MapBuilder(40, 40);
        gRec.calls.clear();
        gScenario.nation[0] = static_cast<uint8_t>(c.nation);
        gScenario.year = static_cast<uint8_t>(c.year);
        gScenario.currentTurn = 3;
        const int16_t b = offMapBattery(0, 10, 30);
        const int16_t t = offMapBattery(1, 10, static_cast<uint8_t>(c.enemyRange));
        gUnit[t].shotsThisTurn[0] = static_cast<uint8_t>(c.enemyShots);
        gUnit[b].weaponSlot[0] = 1;
        gUnit[t].weaponSlot[0] = 2;
        gWeapon[1].range = 30;
        gWeapon[2].range = static_cast<uint8_t>(c.enemyRange);
        ScopedScript s;
        s.script.raw({0, 200, 1}); // found at once; no experience roll: no damage
        counterBatteryFire(0);
        EXPECT_EQ(+gUnit[b].rounds[0][0] < 10, c.fires)
            << c.nation << "/" << c.enemyShots << "/" << c.enemyRange;
        if (c.draws >= 0) {
            EXPECT_EQ(s.script.drawsTaken(), static_cast<size_t>(c.draws));
        }
    }
}

TEST_F(AirTest, RocketBatteryScoresAndDestroysTheLastMan) {
    gScenario.nation[0] = 1;
    gScenario.year = 85;
    const int16_t b = offMapBattery(0, 31, 30);
    const int16_t t = offMapBattery(1, 10, 20);
    gUnit[t].shotsThisTurn[0] = 2;
    gUnit[t].men = 1;
    gUnit[t].cost = 10;
    ScopedScript s;
    s.script.raw({5,   10,  4,                               // found; experience roll; 5 damage points
                  0,   199, 0, 199, 0,  199, 0, 199, 0, 199, // no hits from the points
                  0,                                         // the rocket battery's own hits: 1
                  160, 180, 0, 0,   10, 0,   0});            // the man is lost
    counterBatteryFire(0);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(+gUnit[b].rounds[0][0], 6);
    EXPECT_TRUE(logHas("takes 1 hit"));
    EXPECT_TRUE(logHas(">>>> BATTERY DESTROYED !!"));
    EXPECT_EQ(count("destroy " + std::to_string(t) + " by " + std::to_string(b)), 1);
    EXPECT_EQ(+gUnit[t].order, kOrderNone);
}

// A heavy hit on the enemy battery knocks out slot 2 and then slot 0, whichever hold rounds, up to
// one or two of them, and marks the slots it hit.
TEST_F(AirTest, HeavyHitKnocksOutTheSlotsThatHeldRounds) {
    struct Case {
        int slot2Rounds, kDraw; // kDraw 1: two slots, else one
        uint8_t off0, off2;
        int menLeft;
    } cases[] = {
        {5, 0, 0, 1, 15}, // slot 2 first
        {0, 0, 1, 0, 15}, // an empty slot 2 is passed over
        {5, 1, 1, 1, 11}, // two slots
    };
    for (const Case& c : cases) {
        resetGameState();
        setDefaultPreferences();
        statefix::MapBuilder(40, 40);
        gScenario.nation[0] = 1;
        gScenario.year = 85;
        gScenario.currentTurn = 3;
        offMapBattery(0, 31, 30);
        const int16_t t = offMapBattery(1, 10, 20);
        UnitRec& e = gUnit[t];
        e.shotsThisTurn[0] = 2;
        e.men = 20;
        e.cost = 500;
        e.lossPoints = 50;
        e.rounds[2][0] = static_cast<uint8_t>(c.slot2Rounds);
        ScopedScript s;
        s.script.raw({5,   10,  4, // found; experience roll; 5 damage points
                      0,   199, 0,      199, 0, 199, 0, 199, 0, 199, // no hits from the points
                      0,                                             // the rocket battery's own hit
                      160, 0,   0,      60,  0,                      // a man lost, damage 56: heavy
                      0,                                             // suppression
                      0,   150, c.kDraw});                           // suppression, weapons knocked out
        for (int i = 0; i < (c.kDraw == 1 ? 2 : 1); ++i)
            s.script.raw({0, 0}); // damage + 30, 4 men
        counterBatteryFire(0);
        EXPECT_EQ(s.script.left(), 0u) << c.slot2Rounds << "/" << c.kDraw;
        EXPECT_EQ(+e.weaponOff[0], c.off0) << c.slot2Rounds << "/" << c.kDraw;
        EXPECT_EQ(+e.weaponOff[2], c.off2) << c.slot2Rounds << "/" << c.kDraw;
        EXPECT_EQ(+e.weaponOff[1], 0);
        EXPECT_EQ(e.rounds[0][0] == 0, c.off0 == 1) << c.slot2Rounds << "/" << c.kDraw;
        EXPECT_EQ(+e.rounds[2][0], 0);
        EXPECT_EQ(+e.men, c.menLeft) << c.slot2Rounds << "/" << c.kDraw;
        EXPECT_EQ(+e.lossPoints, 56 + 30 * (c.off0 + c.off2));
    }
}

TEST_F(AirTest, HumanEntryCodesGiveTableDirections) {
    EXPECT_EQ(gAirEntryDirection[3], 1);
    EXPECT_EQ(gAirEntryDirection[7], 4);
    EXPECT_EQ(gAirEntryDirection[0], 4);
}

TEST_F(AirTest, BomberDropsAStickUntilItsBombsAreGone) {
    const int16_t bomber = unit(0, 62, -1, -1);
    gUnit[bomber].offMap = 1;
    gUnit[bomber].offMapUnit = 1;
    gUnit[bomber].armour[0][0] = 5;
    gUnit[bomber].moveAllowance = 10;
    gUnit[bomber].weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
    gUnit[bomber].weaponSlot[1] = addWeapon(2, 1, 2, 11, 1, 20);
    gUnit[bomber].rounds[0][0] = 1;
    gUnit[bomber].rounds[1][0] = 1;
    gUnit[bomber].targetX = 20;
    gUnit[bomber].targetY = 20;
    gRec.fire = [](int16_t u, int16_t) -> int16_t {
        for (auto& r : gUnit[u].rounds)
            if (r[0] > 0) {
                --r[0];
                break;
            }
        return kFireHex;
    };
    flyBombingRun(bomber);
    EXPECT_EQ(count("fire " + std::to_string(bomber)), 2);
    EXPECT_TRUE(logHas("begins bomb run for target hex"));
    EXPECT_TRUE(logHas("returns to base "));
    EXPECT_EQ(+gLoc[bomber].x, -1);
    EXPECT_EQ(+gUnit[bomber].offMap, 1);
    EXPECT_EQ(+gUnit[bomber].order, kOrderNone);
    EXPECT_GE(+gUnit[bomber].lossPoints, 1);
}

TEST_F(AirTest, GliderOnWaterCrashesAndLeavesTheMap) {
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            block(x, y).terrainFlags = kTerWater;
    const int16_t glider = unit(0, 47, -1, -1);
    gUnit[glider].armour[0][0] = 5;
    gUnit[glider].moveAllowance = 10;
    gUnit[glider].targetX = 20;
    gUnit[glider].targetY = 20;
    gUnit[glider].airEntryZone = 2;
    gUnit[glider].airExitZone = 2;
    const int16_t inf = unit(0, 1, -1, -1);
    gUnit[glider].nextPassenger = inf;
    flyGliderLanding(glider);
    EXPECT_TRUE(logHas("crash lands!"));
    EXPECT_EQ(count("destroy " + std::to_string(glider)), 1);
    EXPECT_EQ(+gLoc[glider].x, -1);
    EXPECT_EQ(count("unload"), 0);
}

// A glider over trees (landing risk 5 + 70 = 75) with a scripted skill roll and landing roll.
TEST_F(AirTest, GliderLandings) {
    struct Case {
        const char* text;
        int32_t skill, roll;        // raw draws: the pilot's roll, then the landing roll - 1
        std::vector<int32_t> after; // the passengers' draws
        int marker;                 // 0: none
        const char* unload;
        bool wrecked;
    } cases[] = {
        {"lands OK", 99, 74, {}, 0, " 0 2", false},                    // 75 is not below 75
        {"makes a heavy landing!", 99, 50, {3}, 1483, " 18 8", false}, // 75 - 51 below 25
        {"crash lands!", 99, 49, {0, 2}, 1467, " 32 10", true},        // survivors get out
        {"lands OK", 0, 55, {}, 0, " 0 2", false},                     // a skilled pilot: 56
    };
    for (const Case& c : cases) {
        resetGameState();
        setDefaultPreferences();
        statefix::MapBuilder(40, 40);
        clearIndirectMessageLog();
        gRec.calls.clear();
        gScenario.visibility = 30;
        block(20, 20).terrainFlags = kTerTrees;
        const int16_t glider = unit(0, 47, -1, -1);
        gUnit[glider].armour[0][0] = 5;
        gUnit[glider].moveAllowance = 10;
        gUnit[glider].targetX = 20;
        gUnit[glider].targetY = 20;
        gUnit[glider].airEntryZone = 2;
        gUnit[glider].airExitZone = 2;
        gUnit[glider].nextPassenger = unit(0, 1, -1, -1);
        ScopedScript s;
        s.script.raw({79, c.skill, c.roll}); // the landing zone is not scattered (80 is not below 70)
        for (int32_t d : c.after)
            s.script.raw({d});
        flyGliderLanding(glider);
        EXPECT_EQ(s.script.left(), 0u) << c.text;
        EXPECT_TRUE(logHas(c.text)) << c.text;
        const std::string g = std::to_string(glider);
        EXPECT_EQ(count("marker " + g), c.marker ? 1 : 0) << c.text;
        if (c.marker) {
            EXPECT_EQ(count("marker " + g + " " + std::to_string(c.marker)), 1) << c.text;
        }
        EXPECT_EQ(count("unload " + g + c.unload), 1) << c.text;
        EXPECT_EQ(count("destroy " + g), c.wrecked ? 1 : 0) << c.text;
        EXPECT_EQ(+gUnit[glider].status, kStatusDestroyed) << c.text; // a landed glider is spent
        EXPECT_EQ(+gLoc[glider].x, 20) << c.text;
    }
}

// Casualties on landing add to what the unit had already lost.
TEST_F(AirTest, LandingCasualtiesAddToTheDamageTally) {
    block(10, 10).terrainFlags = kTerTrees;
    const int16_t para = unit(0, 96, 10, 10);
    gUnit[para].men = 9;
    gUnit[para].lossPoints = 4;
    gUnit[para].ddState = 1;
    gUnit[para].airUnit = 1;
    ScopedScript s;
    // risk 5 + 70 = 75: no skill bonus; roll 10 is 65 below it: 2 + 1 casualties
    s.script.raw({99, 9, 1, 1});
    applyLandingCasualties(0);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(+gUnit[para].men, 6);
    EXPECT_EQ(+gUnit[para].lossPoints, 7);
    EXPECT_TRUE(logHas("takes 3 casualties on landing"));
}

// A drop zone near the edge is replaced by one scattered both ways around the centre of the map.
TEST_F(AirTest, FallbackDropZoneScattersAroundTheCentre) {
    struct Case {
        int32_t a, b, c, d; // x = 20 - a + b, y = 20 + c - d
        const char* zone;
    } cases[] = {
        {3, 5, 0, 7, "DZ 22:13"},
        {11, 0, 7, 2, "DZ 9:25"},
    };
    for (const Case& c : cases) {
        resetGameState();
        setDefaultPreferences();
        statefix::MapBuilder(40, 40);
        clearIndirectMessageLog();
        gScenario.visibility = 30;
        const int16_t plane = unit(0, 60, -1, -1);
        gUnit[plane].armour[0][0] = 5;
        gUnit[plane].moveAllowance = 10;
        gUnit[plane].targetX = 1;
        gUnit[plane].targetY = 20;
        gUnit[plane].airEntryZone = 2;
        gUnit[plane].airExitZone = 2;
        ScopedScript s;
        s.script.raw({79, c.a, c.b, c.c, c.d}); // no scatter; column 1 is too near the edge
        for (int i = 0; i < 400; ++i)
            s.script.raw({0}); // the abort roll of each hex flown: never
        flyParachuteDrop(plane);
        EXPECT_TRUE(logHas(c.zone)) << c.zone;
        EXPECT_TRUE(logHas("returns to base")) << c.zone;
    }
}

TEST_F(AirTest, ParatroopersLand) {
    block(10, 10).terrainFlags = kTerWater;
    const int16_t wet = unit(0, 96, 10, 10);
    const int16_t edge = unit(0, 96, 0, 20);
    const int16_t carrier = unit(0, 56, 20, 20);
    gUnit[carrier].men = 1;
    gUnit[carrier].isVehicle = 1;
    for (int16_t u : {wet, edge, carrier}) {
        gUnit[u].ddState = 1;
        gUnit[u].airUnit = 1;
    }
    applyLandingCasualties(0);
    EXPECT_EQ(+gUnit[wet].men, 0);
    EXPECT_EQ(count("destroy " + std::to_string(wet)), 1);
    EXPECT_EQ(+gLoc[edge].x, -1);
    EXPECT_EQ(+gUnit[edge].ddState, 1);
    EXPECT_EQ(+gUnit[carrier].men, 1);
    EXPECT_EQ(+gUnit[carrier].ddState, 0);
    EXPECT_EQ(+gUnit[carrier].airUnit, 0);
    EXPECT_TRUE(logHas("lands "));
}

TEST_F(AirTest, ParatrooperJumpsFromTheChain) {
    const int16_t plane = unit(0, 60, 20, 20);
    const int16_t a = unit(0, 96, -1, -1);
    const int16_t b = unit(0, 96, -1, -1);
    gUnit[plane].nextPassenger = a;
    gUnit[a].carriedBy = plane;
    gUnit[a].nextPassenger = b;
    gUnit[b].carriedBy = a;
    gLoc[plane].hullDirection = 0;
    EXPECT_TRUE(dropParatrooper(plane, 400));
    EXPECT_EQ(+gUnit[plane].nextPassenger, b);
    EXPECT_EQ(+gUnit[b].carriedBy, plane);
    EXPECT_EQ(+gUnit[a].ddState, 1);
    EXPECT_EQ(+gLoc[a].x, 19); // one hex behind the plane
    EXPECT_GE(+gLoc[a].frame, 2129);
    EXPECT_LE(+gLoc[a].frame, 2131);
    gUnit[plane].nextPassenger = 1000 - 1; // an index that is not a unit
    EXPECT_FALSE(dropParatrooper(plane, 400));
    EXPECT_FALSE(dropParatrooper(-1, 400));
}

TEST_F(AirTest, AttackRunFliesAndResolves) {
    const int16_t fb = unit(0, 44, -1, -1);
    gUnit[fb].offMap = 1;
    gUnit[fb].armour[0][0] = 10;
    gUnit[fb].moveAllowance = 12;
    gUnit[fb].weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
    gUnit[fb].rounds[0][0] = 2;
    gUnit[fb].targetX = 20;
    gUnit[fb].targetY = 20;
    gUnit[fb].experience = 90;
    const int16_t tank = unit(1, 13, 20, 20);
    gUnit[tank].armour[1][1] = 10;
    gRec.fire = [](int16_t u, int16_t) -> int16_t {
        if (gUnit[u].rounds[0][0] > 0) --gUnit[u].rounds[0][0];
        return kFireHex;
    };
    gUnit[fb].order = kOrderBombard;
    landBombardments(0);
    EXPECT_GE(count("fire " + std::to_string(fb)), 1);
    EXPECT_TRUE(logHas("diving in to attack"));
    EXPECT_EQ(+gLoc[fb].x, -1);
    EXPECT_EQ(+gUnit[fb].offMap, 1);
    EXPECT_EQ(+gUnit[fb].order, kOrderNone);
    EXPECT_EQ(gAirAttackActive, 0);
}

// A fighter-bomber's run at a tank, flown through the real fire routine with scripted draws: it
// keeps its target, holds its bomb until it is over the tank and releases there.
TEST_F(AirTest, AttackRunReleasesOverItsTargetThroughTheFireRules) {
    gIndirectRules.fireAtTarget = fireAtTarget;
    const int16_t fb = unit(0, 44, -1, -1);
    UnitRec& a = gUnit[fb];
    a.offMap = 1;
    a.armour[0][0] = 10;
    a.moveAllowance = 12;
    a.experience = 50;
    a.weaponSlot[0] = addWeapon(1, 1, 1, 11, 1, 20);
    gWeapon[1].heKill = 20;
    a.weaponReady[0] = 1;
    a.rounds[0][0] = 1;
    a.targetX = 20;
    a.targetY = 20;
    a.airEntryZone = 2;
    a.airExitZone = 2;
    const int16_t tank = unit(1, 13, 20, 20);
    gUnit[tank].armour[1][1] = 10;
    gUnit[tank].isVehicle = 1;
    gUnit[tank].size = 0; // too small to be picked out from the air before the last hexes
    ScopedScript s;
    s.script.raw({
        0,  0,   0, // the tank stays the target; altitude 500; still the target after the entry
        0,  0,      // five hexes out: no early release
        0,  0,   0, // four hexes out: the pilot does not overshoot
        0,  0,      // three,
        0,  0,      // two
        0,  0,      // and one hex out: no release
        99,         // over the tank: release
        0,  0,   0, // the bomb: its ranging rolls hold; the occupied hex is a priority target
        0,  0,      // the area-fire roll; no unmasking roll of 20
        0,  2,      // smoke of the bomb, its picture
        1,  0,      // a crater of kind 3 at level 0
        0,          // blast radius 2
        0,  9,      // the tank: suppressed by 1, hit (10)
        1,  0,   5, // suppressed by 5 and 4, struck (5 below 30)
        0,  119,    // suppressed by 1, and by 6 when its morale fails
    });
    flyAttackRun(fb);
    EXPECT_EQ(s.script.left(), 0u);
    for (const char* text : {"diving in to attack", "BOMBING AREA", "attacking hex", "climbing away"})
        EXPECT_TRUE(logHas(text)) << text;
    EXPECT_EQ(count("armour " + std::to_string(tank) + " w1 r99 a0 f" + std::to_string(fb) + " 33"), 1);
    EXPECT_EQ(+gUnit[tank].suppression, 17);
    EXPECT_EQ(+block(20, 20).smoke, 20);
    EXPECT_EQ(gSmoke[hexIndex(20, 20)], kSmokePictureBase + 17);
    EXPECT_TRUE(block(20, 20).terrainFlags & kTerHole);
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].frame, terrainDamagePicture(3, 0));
    EXPECT_EQ(+a.rounds[0][0], 0);
    EXPECT_EQ(+gLoc[fb].x, -1);
    EXPECT_EQ(+a.offMap, 1);
    EXPECT_EQ(+a.order, kOrderNone);
}

TEST_F(AirTest, SeadEndsAfterItsArmWhileAFighterBomberDivesOn) {
    struct Case {
        uint8_t cls;
        bool endsEarly;
    } cases[] = {{214, true}, {44, false}};
    for (const Case& c : cases) {
        resetGameState();
        setDefaultPreferences();
        statefix::MapBuilder(40, 40);
        clearIndirectMessageLog();
        const int16_t ac = unit(0, c.cls, -1, -1);
        gUnit[ac].armour[0][0] = 10;
        gUnit[ac].moveAllowance = 12;
        gUnit[ac].weaponSlot[0] = addWeapon(1, 1, 1, 16, 30, 5);
        gUnit[ac].rounds[0][0] = 1;
        gUnit[ac].targetX = 20;
        gUnit[ac].targetY = 20;
        const int16_t radar = unit(1, 22, 20, 20);
        gUnit[radar].fireControl = 120;
        gRec.fire = [](int16_t, int16_t) -> int16_t {
            gFireActionCounted = 1;
            return 2;
        };
        flyAttackRun(ac);
        EXPECT_TRUE(logHas("firing ARM at")) << int(c.cls);
        EXPECT_EQ(logHas("Completes Stand-Off Attack"), c.endsEarly) << int(c.cls);
        EXPECT_EQ(+gLoc[ac].x, -1);
    }
}

} // namespace
