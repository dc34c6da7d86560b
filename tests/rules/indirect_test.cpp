// Fire missions: response times, the bombardment pass, one mission shot and cluster deliveries.
#include <gtest/gtest.h>

#include "rules/indirect.h"
#include "rules/terrain_damage.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::block;
using statefix::ScopedScript;

namespace {

class IndirectFireTest : public IndirectTest {
  protected:
    // An off-map battery of side 0 on a bombard order at (10, 10).
    int16_t battery(int rate = 4, int delay = 0) {
        const int16_t b = unit(0, 10, -1, -1);
        gLoc[b].hidden = 0;
        gUnit[b].offMap = 1;
        gUnit[b].rateOfFire = static_cast<uint8_t>(rate);
        gUnit[b].weaponSlot[0] = addWeapon(1, 1, 1, 2, 30, 10);
        gWeapon[1].heKill = 20;
        gUnit[b].rounds[0][0] = 10;
        gUnit[b].order = kOrderBombard;
        gUnit[b].targetX = 10;
        gUnit[b].targetY = 10;
        gUnit[b].missionState = static_cast<uint8_t>(delay);
        return b;
    }
};

TEST_F(IndirectFireTest, ResponseTimes) {
    const int16_t gun = unit(0, 10, -1, -1);
    gUnit[gun].offMap = 1;
    gUnit[gun].weaponSlot[0] = addWeapon(1, 1, 1, 2, 30, 10);
    const int16_t fo = unit(0, 63, 5, 5);
    const int16_t squad = unit(0, 1, 6, 6);
    const int16_t filler = unit(0, 1, 7, 7); // keeps the squad from being the side's first unit
    (void)filler;
    gPri[0][0] = {1, 0, 10, 10};
    for (int16_t s : {fo, squad}) {
        gUnit[s].targetX = 10;
        gUnit[s].targetY = 10;
    }
    gScenario.year = 95;
    EXPECT_EQ(artilleryResponseTime(gun, fo, 0), 3);
    EXPECT_EQ(artilleryResponseTime(gun, squad, 0), 4);
    gScenario.year = 30;
    EXPECT_EQ(artilleryResponseTime(gun, squad, 0), 14);

    // The firer observing for itself in 1985: (10 + 6 + 1 off map) x 0.8 x 0.9 = 11; on the map 10.
    gPri[0][0].active = 0;
    gScenario.year = 85;
    gUnit[gun].experience = 70;
    gUnit[gun].targetX = 20;
    gUnit[gun].targetY = 20;
    gLeader[gun].artilleryCommand = 90; // skill (70 + 90) / 2 = 80; with experience 150
    gForm[0].commander = gun;
    gUnit[gun].formation = 0;
    EXPECT_EQ(artilleryResponseTime(gun, gun, 0), 11);
    gUnit[gun].offMap = 0;
    placeMapObject(gun, 3, 3);
    EXPECT_EQ(artilleryResponseTime(gun, gun, 0), 10);

    // Moving a mission to a new hex: 8 + 1 (no observer) - 1 (on the map); on its own hex 1 + 1 - 1.
    EXPECT_EQ(artilleryResponseTime(gun, squad, 1), 8);
    gUnit[squad].targetX = 20;
    gUnit[squad].targetY = 20;
    EXPECT_EQ(artilleryResponseTime(gun, squad, 1), 1);
    EXPECT_EQ(artilleryResponseTime(gun, -1, 0), 0);
    EXPECT_EQ(artilleryResponseTime(gun, 1000, 0), 0);
}

TEST_F(IndirectFireTest, FirstPassLosesTheShotsOfTheDelay) {
    struct Case {
        int delay, fires;
    } cases[] = {{0, 4}, {3, 1}, {5, 1}, {6, 0}};
    for (const Case& c : cases) {
        resetGameState();
        statefix::MapBuilder(40, 40);
        gRec.calls.clear();
        const int16_t b = battery(4, c.delay);
        landBombardments(0);
        EXPECT_EQ(count("fire " + std::to_string(b) + " 4"), c.fires) << "delay " << c.delay;
        EXPECT_EQ(+gUnit[b].order, kOrderBombard);
    }
}

TEST_F(IndirectFireTest, ClusterOrderWithoutClusterRoundsIsCleared) {
    const int16_t b = battery();
    gUnit[b].order = kOrderCluster;
    landBombardments(0);
    EXPECT_EQ(+gUnit[b].order, kOrderNone);
    EXPECT_EQ(count("fire"), 0);
}

// The pass looks at every unit of the side: one without rounds other than rifle rounds loses its
// order and shot count even when the order is a target unit; one with gun rounds keeps its target
// (it is not a mission, so nothing fires). Light aircraft are left to their own flights.
TEST_F(IndirectFireTest, EveryUnitWithoutRoundsLosesItsOrder) {
    const int16_t plane = battery();
    gUnit[plane].unitClass = 50;
    const int16_t dry = unit(0, 13, 5, 5);
    gUnit[dry].order = 7;
    gUnit[dry].rangingCount = 3;
    const int16_t armed = unit(0, 13, 6, 5);
    gUnit[armed].weaponSlot[0] = 1;
    gUnit[armed].rounds[0][0] = 5;
    gUnit[armed].order = 7;
    gUnit[armed].rangingCount = 3;
    landBombardments(0);
    EXPECT_EQ(count("fire"), 0);
    EXPECT_EQ(+gUnit[plane].order, kOrderBombard);
    EXPECT_EQ(+gUnit[dry].order, kOrderNone);
    EXPECT_EQ(+gUnit[dry].rangingCount, 0);
    EXPECT_EQ(+gUnit[armed].order, 7);
    EXPECT_EQ(+gUnit[armed].rangingCount, 3);
}

TEST_F(IndirectFireTest, OrderAimedOffTheMapIsCleared) {
    const int16_t b = battery();
    gUnit[b].weaponSlot[0] = -1; // nothing fires; the order would stay
    gUnit[b].weaponSlot[1] = 1;
    gUnit[b].rounds[1][0] = 5;
    gUnit[b].targetX = 45;
    landBombardments(0);
    EXPECT_EQ(+gUnit[b].order, kOrderNone);
}

TEST_F(IndirectFireTest, MissionWithoutSpotterAnnouncesAndMovesItsTarget) {
    struct Case {
        bool withSpotter;
        const char* text;
        std::initializer_list<int32_t> draws;
    } cases[] = {
        // experience beaten: scatter 6 toward +x; the fresh shot, its smoke, crater and blast
        {false, "has no spotter", {99, 0, 0, 0, 0, 0, 0, 0, 4, 2, 0, 0, 0}},
        // the observer learns first (two draws), then both experiences are beaten
        {true, "spotter has no LOS", {98, 79, 99, 99, 0, 0, 0, 0, 0, 0, 0, 4, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        resetGameState();
        statefix::MapBuilder(40, 40);
        clearIndirectMessageLog();
        gFireActionCounted = 0;
        gLastImpactX = gLastImpactY = -1;
        const int16_t b = battery();
        gUnit[b].rangingCount = 0;
        if (c.withSpotter) gUnit[b].spotterUnit = unit(0, 63, 5, 30);
        gRec.sight = 999;
        ScopedScript s;
        s.script.raw(c.draws);
        resolveIndirectFireMission(b, 0, 10, 10);
        EXPECT_EQ(s.script.left(), 0u) << c.text;
        EXPECT_TRUE(logHas(c.text)) << c.text;
        EXPECT_EQ(+gUnit[b].targetX, 16) << c.text;
        EXPECT_EQ(+gUnit[b].targetY, 10) << c.text;
    }
}

TEST_F(IndirectFireTest, ScatterIsClampedInsideTheMapEdges) {
    const int16_t b = battery();
    gRec.sight = 999;
    ScopedScript s;
    s.script.raw({99, 3, 3, 3, 3, 3, 3, 3, 4, 2, 0, 0, 0});
    resolveIndirectFireMission(b, 0, 3, 10);
    EXPECT_EQ(+gUnit[b].targetX, 1);
    EXPECT_EQ(gLastImpactX, 1);
}

TEST_F(IndirectFireTest, ClusterBombHitsTheSixHexesAround) {
    const int16_t mortar = unit(0, 5, 10, 9);
    gUnit[mortar].weaponSlot[0] = addWeapon(1, 1, 1, 14, 30, 6);
    gWeapon[1].heKill = 10;
    gUnit[mortar].rounds[0][0] = 5;
    gUnit[mortar].order = kOrderBombard;
    gUnit[mortar].targetX = 10;
    gUnit[mortar].targetY = 10;
    gUnit[mortar].spotterUnit = mortar;
    gRec.sight = 1;
    const int16_t centre = unit(1, 1, 10, 10);
    const int16_t side = unit(1, 1, 11, 10);
    fireMinelets(mortar, 0, 10, 10);
    EXPECT_EQ(gLastImpactX, 10);
    EXPECT_EQ(gLastImpactY, 10);
    EXPECT_EQ(count("soft " + std::to_string(centre)), 0);
    EXPECT_GE(count("soft " + std::to_string(side)), 1);
    EXPECT_EQ(gMineletMode, 0);
}

TEST_F(IndirectFireTest, FastArtilleryListKeepsItsLastEntry) {
    gFastArtImpactCount = 0;
    const int16_t b = battery();
    gPref[PREF_FAST_ART] = 1;
    gRec.sight = 5;
    for (int i = 0; i < 60; ++i) {
        gFireActionCounted = 1; // later shots of one volley
        resolveIndirectFireMission(b, 0, 10, 10);
    }
    EXPECT_EQ(gFastArtImpactCount, kFastArtImpactSlots);
    EXPECT_EQ(count("shot"), 0); // ground batteries are shown together afterwards
}

// A bombardment of an off-map battery with an observer that sees the hex, resolved shot by shot
// with scripted draws.
TEST_F(IndirectFireTest, FixtureBombardmentLandsWithScriptedOutcomes) {
    const int16_t b = battery(1, 0);
    const int16_t fo = unit(0, 63, 10, 20);
    gUnit[b].spotterUnit = fo;
    const int16_t inf = unit(1, 1, 10, 10);
    gUnit[inf].size = 2;
    const int16_t tank = unit(1, 13, 11, 10);
    gUnit[tank].armour[1][1] = 10;
    gUnit[tank].size = 3;
    gUnit[tank].isVehicle = 1;
    gRec.sight = 8;
    gRec.fire = [](int16_t u, int16_t) -> int16_t {
        resolveIndirectFireMission(u, 0, gUnit[u].targetX, gUnit[u].targetY);
        return kFireHex;
    };
    ScopedScript s;
    s.script.raw({
        98, 79,      // the observer learns; its leader gains a point of artillery command
        199,         // a crowded hex is no priority target
        0, 3, 0, 3,  // scatter 4 steps that come back to the aim
        0,           // smoke of the shell
        0, 0,        // crater kind 1, level 0
        0,           // blast radius 2 (warhead 10)
        90, 5, 2, 4, // the tank next door: hit, kept, kept, armour hit
        1, 0, 50,    // the squad on the hex: suppression, morale holds, no warhead bonus
    });
    landBombardments(0);
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(gLastImpactX, 10);
    EXPECT_EQ(gLastImpactY, 10);
    EXPECT_EQ(gLeader[fo].artilleryCommand, 1);
    EXPECT_EQ(+gUnit[b].rounds[0][0], 9);
    EXPECT_EQ(+gUnit[b].rangingCount, 1);
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].frame, terrainDamagePicture(1, 0));
    EXPECT_TRUE(block(10, 10).terrainFlags & kTerHole);
    EXPECT_EQ(count("armour " + std::to_string(tank) + " w1 r99 a0 f" + std::to_string(b) + " -1"), 1);
    // (2 x 2 + 20 + 0 + 5 + 20) + 5 = 54, x 0.6 in the shell's own fresh crater = 32
    EXPECT_EQ(count("soft " + std::to_string(inf) + " k20 w10 c32 f" + std::to_string(b)), 1);
    EXPECT_TRUE(logHas("bombardment >>>>>>"));
    EXPECT_TRUE(logHas("firing BOMBARDMENT"));
    EXPECT_EQ(count("sound 71"), 1);
}

} // namespace
