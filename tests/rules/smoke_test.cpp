// Smoke on the map, scatter, terrain damage, collapsing buildings and bridges, minelet fields.
#include <vector>

#include <gtest/gtest.h>

#include "rules/engineers.h"
#include "rules/indirect_util.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::block;
using statefix::ScopedScript;

namespace {

class SmokeTest : public IndirectTest {};

// A draw of -1 means that no picture may be drawn. The frame is the start of its band plus the
// draw: 15 + 2 = 17 at level 20, 5 + 4 = 9 at level 40. The band 0..4 depends on the amount added
// and not on the level reached: adding 30 to 90 gives level 100 but still frame 5 + 1 = 6.
TEST_F(SmokeTest, SmokeBuildsUpWithPictureByLevel) {
    struct Case {
        int start, amount, draw;
        int level, picture;
    } cases[] = {
        {0, 10, -1, 10, -1},                     // thin: level kept, no picture
        {10, 10, 2, 20, kSmokePictureBase + 17}, // 15..29: frames 15..19
        {20, 20, 4, 40, kSmokePictureBase + 9},  // 30 and more: frames 5..14
        {0, 75, 3, 75, kSmokePictureBase + 3},   // a strong source: frames 0..4
        {90, 30, 1, 100, kSmokePictureBase + 6}, // capped at 100
        {101, 50, -1, 101, -1},                  // a burning hex is left alone
    };
    for (const Case& c : cases) {
        ScopedScript s;
        if (c.draw >= 0) s.script.raw({c.draw});
        // Every case uses the same hex, so both its level and its picture are set again first.
        block(10, 10).smoke = static_cast<uint8_t>(c.start);
        gSmoke[hexIndex(10, 10)] = -1;
        addSmokeToHex(10, 10, static_cast<int16_t>(c.amount));
        EXPECT_EQ(+block(10, 10).smoke, c.level) << c.start << "+" << c.amount;
        EXPECT_EQ(gSmoke[hexIndex(10, 10)], c.picture) << c.start << "+" << c.amount;
        EXPECT_EQ(s.script.left(), 0u);
    }
}

// The ring is column and row 0 and the last ones, mx - 1 and my - 1. The two accepted cases are
// the opposite inner corners, 1,1 and mx - 2,my - 2. The casts are needed because the subtraction
// yields int, which braces refuse to narrow to int16_t.
TEST_F(SmokeTest, NeverLaidOnTheBorderRing) {
    const int16_t mx = static_cast<int16_t>(gMaxX), my = static_cast<int16_t>(gMaxY);
    struct Case {
        int16_t x, y;
        bool takes;
    } cases[] = {
        {0, 10, false}, {int16_t(mx - 1), 10, false},
        {10, 0, false}, {10, int16_t(my - 1), false},
        {5, -1, false}, {mx, 10, false},
        {1, 1, true},   {int16_t(mx - 2), int16_t(my - 2), true},
    };
    for (const Case& c : cases) {
        ScopedScript s; // a thin amount draws no picture
        addSmokeToHex(c.x, c.y, 10);
        // blockAt gives null for a hex off the map. There the test can only check that the call
        // returned and took no draw.
        const BlockRec* b = indirect::blockAt(c.x, c.y);
        if (b) {
            EXPECT_EQ(+b->smoke, c.takes ? 10 : 0) << c.x << "," << c.y;
        }
        EXPECT_EQ(s.script.drawsTaken(), 0u);
    }
}

// Decay keeps seven tenths: 20 becomes 14. That is one below 15, where pictures begin, so the
// picture goes without a new draw and the only draw left is the drift roll.
TEST_F(SmokeTest, DecayToFourteenDropsPictureButKeepsLevel) {
    ScopedScript s;
    s.script.raw({3, 99}); // the picture of the first hex, then no drift
    addSmokeToHex(10, 10, 20);
    ASSERT_NE(gSmoke[hexIndex(10, 10)], -1);
    gScenario.currentTurn = 3;
    decaySmoke();
    EXPECT_EQ(+block(10, 10).smoke, 14);
    EXPECT_EQ(gSmoke[hexIndex(10, 10)], -1);
    EXPECT_EQ(s.script.left(), 0u);
}

// The same level of 20 would fall to 14 on turn 3, as the test above shows.
TEST_F(SmokeTest, NoDecayBeforeTheThirdTurn) {
    ScopedScript s;
    s.script.raw({99});
    block(10, 10).smoke = 20;
    gScenario.currentTurn = 2;
    decaySmoke();
    EXPECT_EQ(+block(10, 10).smoke, 20);
}

// Level 101 marks a burning hex and lies just above the cap of 100 for ordinary smoke. It feeds
// its neighbours even on turn 2, before decay begins. With wind direction 0 the hex straight
// downwind gets 10 and those on either side, directions 5 and 1, get 5 each.
TEST_F(SmokeTest, BurningHexKeepsBurningAndSmokesDownwind) {
    ScopedScript s;
    s.script.raw({99, 99, 99, 99, 99, 99}); // the smoked neighbours do not drift
    gScenario.windDirection = 0;
    gScenario.currentTurn = 2;
    block(10, 10).smoke = 101;
    decaySmoke();
    EXPECT_EQ(+block(10, 10).smoke, 101);
    int16_t x = 0, y = 0;
    stepHex(0, 1, 10, 10, &x, &y);
    EXPECT_EQ(+block(x, y).smoke, 10);
    stepHex(5, 1, 10, 10, &x, &y);
    EXPECT_EQ(+block(x, y).smoke, 5);
    stepHex(1, 1, 10, 10, &x, &y);
    EXPECT_EQ(+block(x, y).smoke, 5);
}

TEST_F(SmokeTest, DriftingSmokeKeepsTheRemainderInPlaceOfTheDecay) {
    ScopedScript s;
    // The decay picture of 70 -> 49 (one draw), the drift roll, then the pictures of the shares
    // (levels 7, 5, 5: none) and the remainder 70-7-5-5 = 53 (one draw), then no more drift.
    s.script.raw({1, 10, 2, 99, 99, 99});
    gScenario.windDirection = 0;
    gScenario.currentTurn = 4;
    block(10, 10).smoke = 70;
    decaySmoke();
    // The shares are taken from the level before decay: 70 - 17 = 53. Taking them from the decayed
    // 49 would leave 32.
    EXPECT_EQ(+block(10, 10).smoke, 53);
}

// An aim on or beyond the ring is moved inside, each coordinate by itself, and the step count of 5
// is then ignored. An aim inside takes one draw per step. Two steps in direction 5 from 10,1 reach
// row -1 and shift x by one column, because alternate rows are offset by half a hex; only y is
// then brought back, giving 11,1.
TEST_F(SmokeTest, ScatterStepsAndStaysInsideTheBorderRing) {
    const int16_t mx = static_cast<int16_t>(gMaxX), my = static_cast<int16_t>(gMaxY);
    struct Case {
        int16_t n, x, y;
        std::vector<int32_t> draws; // 0 is +x, 3 is -x, 1 is +y, 5 is -y
        int16_t outX, outY;
    } cases[] = {
        {2, 10, 10, {0, 0}, 12, 10},
        {2, 1, 10, {3, 3}, 1, 10},                          // column -1 comes back to column 1
        {2, 10, 1, {5, 5}, 11, 1},                          // row -1 comes back to row 1
        {1, int16_t(mx - 2), 10, {0}, int16_t(mx - 2), 10}, // not onto the last column
        {1, 10, int16_t(my - 2), {1}, 10, int16_t(my - 2)}, // nor the last row
        {5, 0, 10, {}, 1, 10},                              // a border aim: no draws, moved inside
        {5, int16_t(mx + 5), -3, {}, int16_t(mx - 2), 1},   // an aim off the map likewise
    };
    for (const Case& c : cases) {
        ScopedScript s;
        for (int32_t d : c.draws)
            s.script.raw({d});
        // The -9 lies outside every expected result, so an output left unwritten fails the check.
        int16_t x = -9, y = -9;
        scatterHex(c.n, c.x, c.y, &x, &y);
        EXPECT_EQ(x, c.outX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.outY) << c.x << "," << c.y;
        EXPECT_EQ(s.script.left(), 0u) << c.x << "," << c.y;
        EXPECT_EQ(s.script.drawsTaken(), c.draws.size()) << c.x << "," << c.y;
    }
}

TEST_F(SmokeTest, CratersGrowOnOpenGround) {
    ScopedScript s;
    s.script.raw({1, 0}); // kind 3 (big blast in the open), level 0 stays 0
    damageTerrain(10, 10, 50);
    // This is a reference, so the later checks see the same object change. turretDirection holds
    // the kind of damage, and owner the level the next hit will show: 1 after the first hit, then
    // 2, where it stays.
    const LocRec& k = gLoc[tqz::kLocOtherBase];
    EXPECT_EQ(+k.x, 10);
    EXPECT_EQ(+k.y, 10);
    EXPECT_EQ(+k.turretDirection, 3);
    EXPECT_EQ(+k.frame, terrainDamagePicture(3, 0));
    EXPECT_EQ(+k.owner, 1);
    EXPECT_TRUE(block(10, 10).terrainFlags & kTerHole);
    damageTerrain(10, 10, 50); // the same object: level 1, then 2 stays 2
    EXPECT_EQ(+k.frame, terrainDamagePicture(3, 1));
    damageTerrain(10, 10, 50);
    EXPECT_EQ(+k.frame, terrainDamagePicture(3, 2));
    EXPECT_EQ(+k.owner, 2);
    // The next object is still free, which shows that the later hits grew the first crater instead
    // of taking another object.
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase + 1].x, -1);
    damageTerrain(10, 10, 5); // too small to mark anything
    EXPECT_EQ(+k.owner, 2);
}

// The second draw picks the picture: 1460 + 2 = 1462. The damage kind stored for it is 5.
TEST_F(SmokeTest, StoneBuildingBurnsOutAtTopLevel) {
    ScopedScript s;
    s.script.raw({1, 2}); // burnt-out variant (1 < 3), picture 2 of 1460..1463
    block(10, 10).terrainFlags = kTerStoneBuilding;
    damageTerrain(10, 10, 99);
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].frame, 1462);
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].turretDirection, 5);
}

// The fall clears the bridge and railway flags together and leaves the stream. The road picture
// moves on by 6, from 6039 to 6045. The unit on the hex is taken off the map and destroyed exactly
// once.
TEST_F(SmokeTest, WoodenBridgeFallsAndTakesUnitsWithIt) {
    const int16_t u = unit(0, 1, 10, 10);
    block(10, 10).terrainFlags = kTerWoodBridge | kTerStream | kTerRailway;
    gRoad[hexIndex(10, 10)] = static_cast<int16_t>(6000 + 975 - 936);
    ScopedScript s;
    s.script.raw({3}); // below 4: the bridge falls
    damageTerrain(10, 10, 20);
    EXPECT_EQ(+block(10, 10).terrainFlags, static_cast<uint32_t>(kTerStream));
    EXPECT_EQ(gRoad[hexIndex(10, 10)], 6000 + 975 - 936 + 6);
    EXPECT_EQ(+gLoc[u].x, -1);
    EXPECT_EQ(count("destroy " + std::to_string(u)), 1);
    EXPECT_TRUE(logHas("Destroyed ****"));
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].x, -1); // no crater on a stream
}

// With the wooden bridge test above, the limits are draws below 4 for wood and below 2 for stone.
// Stone needs a blast of at least 8 before it rolls at all.
TEST_F(SmokeTest, BridgeTable) {
    struct Case {
        uint32_t flags;
        int blast, draw;
        bool falls;
    } cases[] = {
        {kTerWoodBridge, 20, 4, false},  {kTerWoodBridge, 20, 0, true},
        {kTerStoneBridge, 7, -1, false}, // too weak to roll
        {kTerStoneBridge, 8, 1, true},   {kTerStoneBridge, 8, 2, false},
    };
    for (const Case& c : cases) {
        // The flags are written again in each pass because a fallen bridge has lost its own. The
        // stream flag keeps the hex free of craters.
        block(10, 10).terrainFlags = c.flags | kTerStream;
        ScopedScript s;
        if (c.draw >= 0) s.script.raw({c.draw});
        damageTerrain(10, 10, static_cast<int16_t>(c.blast));
        const bool fell = (block(10, 10).terrainFlags & (kTerWoodBridge | kTerStoneBridge)) == 0;
        EXPECT_EQ(fell, c.falls) << c.flags << " " << c.blast;
    }
}

TEST_F(SmokeTest, WoodenBuildingCollapsesOntoItsInfantry) {
    const int16_t inf = unit(1, 1, 10, 10);
    gUnit[inf].men = 4;
    block(10, 10).terrainFlags = kTerWoodBuilding;
    // The value 7777 is only a marker: the collapse has to carry it over from gPaved to gRoad.
    gPaved[hexIndex(10, 10)] = 7777;
    const int16_t w = addWeapon(3, 1, 3, 2, 20, 10);
    ScopedScript s;
    // no fire (100 of 150), collapse (5 of 90), smoke picture, no burnt-out picture, 2 men lost
    s.script.raw({100, 5, 1, 3, 2});
    impactShellOnHex(10, 10, w, 0);
    EXPECT_EQ(s.script.left(), 0u);
    const uint32_t f = block(10, 10).terrainFlags;
    EXPECT_FALSE(f & kTerWoodBuilding);
    EXPECT_TRUE(f & kTerRough);
    EXPECT_EQ(gRoad[hexIndex(10, 10)], 7777);
    EXPECT_EQ(+block(10, 10).smoke, 20);
    EXPECT_EQ(+gUnit[inf].men, 2);
    EXPECT_EQ(+gUnit[inf].casualtyTally, 2);
    EXPECT_EQ(+gLoc[tqz::kLocOtherBase].frame, terrainDamagePicture(4, 5));
}

TEST_F(SmokeTest, FlameSetsTheHexBurningAndRoadsStopSmallRounds) {
    const int16_t flame = addWeapon(4, 1, 4, 8, 2, 3);
    ScopedScript s;
    // A burning hex draws from frames that start at 20: 20 + 7 = 27.
    s.script.raw({7});
    impactShellOnHex(10, 10, flame, 0);
    EXPECT_EQ(+block(10, 10).smoke, 101);
    EXPECT_EQ(gSmoke[hexIndex(10, 10)], kSmokePictureBase + 27);

    const int16_t gun = addWeapon(5, 1, 5, 2, 20, 20);
    // Trees are set as well, and the paved road still decides. The script is used up by now.
    block(12, 10).terrainFlags = kTerPavedRoad | kTerTrees;
    impactShellOnHex(12, 10, gun, 0); // no draws: the road hex is left alone
    EXPECT_EQ(+block(12, 10).smoke, 0);
}

TEST_F(SmokeTest, FootUnitsKeepOneMan) {
    const int16_t inf = unit(0, 1, 10, 10);
    gUnit[inf].men = 2;
    ScopedScript s;
    // The loss of 3 is more than the 2 men present, so it is cut down to leave one man.
    s.script.raw({3});
    killFootUnitsInHex(10, 10, 3);
    EXPECT_EQ(+gUnit[inf].men, 1);
}

TEST_F(SmokeTest, MineletFieldsThicken) {
    ScopedScript s;
    // With a draw of 6 each laying adds 10 to the density kept in turretDirection, so the field
    // goes from 10 to 20 and its picture moves up by one.
    s.script.raw({6, 6});
    layMineletField(10, 10);
    const int32_t k = findMinefieldObject(10, 10);
    // The index is asserted before use, since a failed search must not index gLoc. The second
    // laying has to thicken this same object.
    ASSERT_GE(k, tqz::kLocObstacleBase);
    EXPECT_EQ(+gLoc[k].turretDirection, 10);
    EXPECT_EQ(+gLoc[k].frame, kPictureMinefield);
    layMineletField(10, 10);
    EXPECT_EQ(+gLoc[k].turretDirection, 20);
    EXPECT_EQ(+gLoc[k].frame, kPictureMinefield + 1);
    // gMine is still 1 after two layings, so it records that there is a field and not how dense it
    // is.
    EXPECT_EQ(gMine[hexIndex(10, 10)], 1);
    gWire[hexIndex(12, 12)] = 1;
    layMineletField(12, 12); // wire: nothing, no draw
    EXPECT_EQ(gMine[hexIndex(12, 12)], 0);
}

TEST_F(SmokeTest, DischargersSmokeThreeHexesAhead) {
    const int16_t tank = unit(0, 13, 10, 10);
    gUnit[tank].smokeDischargers = 2;
    gLoc[tank].hullDirection = 0;
    ScopedScript s;
    // Each of the three hexes takes 75 at once, a strong source with one picture draw. They are
    // the tank's neighbours straight ahead and on either side of that, directions 0, 1 and 5 for a
    // hull facing 0. One discharger of the two is used for all three.
    s.script.raw({0, 0, 0});
    fireSmokeDischargers(tank);
    EXPECT_EQ(+gUnit[tank].smokeDischargers, 1);
    int16_t x = 0, y = 0;
    for (int16_t d : {0, 1, 5}) {
        stepHex(d, 1, 10, 10, &x, &y);
        EXPECT_EQ(+block(x, y).smoke, 75) << d;
    }
}

} // namespace
