// The build steps, the build zone, and digging in.
#include "battleui/build_menu.h"

#include <gtest/gtest.h>

#include "mapgen/line_draw.h"
#include "tests/battleui/deploy_state_fixture.h"

namespace {

using deployfix::kInfantry;
using deployfix::kMediumTank;

// Gives side 0 ten build points and a fixed random source, so each test can read the price of a
// step straight from the remaining points.
class BuildTest : public deployfix::DeployStateTest {
  protected:
    void SetUp() override {
        DeployStateTest::SetUp();
        setRandomSource(&zeros);
        setSideBuildPoints(0, 10);
    }
    // A member rather than a local of SetUp, because the random source is installed by address and
    // has to stay alive through the test body.
    statefix::ListThenZero zeros{{}};
    static int16_t pts() { return sideBuildPoints(0); }
    static const LocRec& obj(int32_t k) { return gLoc[k]; }
    // The obstacle object on the hex in the range, -1 none.
    static int32_t objectOn(int32_t lo, int32_t hi, int x, int y) {
        // Both ends of the range count. If two objects shared the hex, the lowest slot would be
        // returned.
        for (int32_t k = lo; k <= hi; ++k)
            if (gLoc[k].x == x && gLoc[k].y == y) return k;
        return -1;
    }
    // Barbed wire takes its objects from this same slot range, so the wire tests use this lookup
    // too.
    static int32_t mineObject(int x, int y) { return objectOn(5221, 6220, x, y); }
};

TEST_F(BuildTest, TheZoneIsTheSideHalfWithTheLineColumn) {
    gMaxX = 160;
    gMaxY = 200;
    struct Z {
        int side, x;
        bool in;
    };
    // With 160 columns the middle is column 80, and it belongs to both sides: side 0 builds in 1
    // to 80, side 1 in 80 to 158. The edge columns 0 and 159 are in neither zone.
    for (Z z : {Z{0, 1, true}, Z{0, 80, true}, Z{0, 81, false}, Z{1, 79, false}, Z{1, 80, true},
                Z{1, 158, true}, Z{1, 159, false}, Z{0, 0, false}})
        EXPECT_EQ(insideBuildZone(static_cast<int16_t>(z.side), static_cast<int16_t>(z.x), 10), z.in)
            << z.side << " " << z.x;
    // The editor lifts the side limit, so side 1 may build in column 1, but the map's edge column
    // stays closed.
    gEditorMode = 1;
    EXPECT_TRUE(insideBuildZone(1, 1, 10));
    EXPECT_FALSE(insideBuildZone(1, 159, 10));
    gEditorMode = 0;
    gCampNum = 3; // a campaign line replaces the middle, kept within 5..gMaxX - 5
    // A line of 0 is not raised to 5 as 2 is; it counts as no line set and gives the middle, 160 /
    // 2 = 80.
    for (auto [line, want] : {std::pair{40, 40}, std::pair{2, 5}, std::pair{300, 155}, std::pair{0, 80}}) {
        gScenario.deployLine[0] = static_cast<int16_t>(line);
        EXPECT_EQ(buildLine(0), want) << line;
    }
}

TEST_F(BuildTest, MinefieldsGrowInFourStepsAndShrinkBack) {
    // Every further call on the hex reworks the object already there: the slot stays 6220 while
    // the frame goes up by one.
    for (int16_t frame : {1426, 1427, 1428, 1429}) {
        EXPECT_TRUE(addMinefield(0, 5, 5));
        const int32_t k = mineObject(5, 5);
        ASSERT_EQ(k, 6220); // the highest free slot
        EXPECT_EQ(obj(k).frame, frame);
        EXPECT_EQ(obj(k).hidden, 1);
        EXPECT_EQ(obj(k).owner, 0);
        EXPECT_EQ(obj(k).hullDirection, 5);
    }
    EXPECT_EQ(obj(6220).turretDirection, 40);
    EXPECT_EQ(pts(), 6);
    EXPECT_FALSE(addMinefield(0, 5, 5)); // at 40: nothing, no cost
    EXPECT_EQ(pts(), 6);
    EXPECT_EQ(gMine[hexIndex(5, 5)], 1);
    EXPECT_TRUE(subtractMinefield(0, 5, 5));
    EXPECT_EQ(obj(6220).frame, 1428);
    // One step came off above, so these three remove the rest. The object then leaves the hex, the
    // mine mark is cleared, and the four refunds bring 6 points back to 10.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(subtractMinefield(0, 5, 5));
    EXPECT_EQ(mineObject(5, 5), -1);
    EXPECT_EQ(gMine[hexIndex(5, 5)], 0);
    EXPECT_EQ(pts(), 10);
    EXPECT_FALSE(subtractMinefield(0, 5, 5));
}

TEST_F(BuildTest, WithoutPointsNothingIsAddedButRemovalsRefund) {
    EXPECT_TRUE(addMinefield(0, 5, 5));
    EXPECT_TRUE(addDragonTeeth(0, 6, 5));
    EXPECT_TRUE(addBarbedWire(0, 7, 5));
    // The obstacles are laid while there are points; emptying the budget afterwards shows that
    // removal needs none. The three refunds then make 3.
    setSideBuildPoints(0, 0);
    EXPECT_FALSE(addMinefield(0, 8, 5));
    EXPECT_FALSE(addDragonTeeth(0, 8, 5));
    EXPECT_FALSE(addBarbedWire(0, 8, 5));
    EXPECT_TRUE(subtractMinefield(0, 5, 5));
    EXPECT_TRUE(subtractDragonTeeth(0, 6, 5));
    EXPECT_TRUE(removeBarbedWire(0, 7, 5));
    EXPECT_EQ(pts(), 3);
    EXPECT_EQ(gWire[hexIndex(7, 5)], 0);
    // The minefield took slot 6220, so the wire got the next one down, 6219. A frame of -1 shows
    // that its object was cleared.
    EXPECT_EQ(obj(6219).frame, -1);
}

TEST_F(BuildTest, DragonsTeethStopAtTwentyAndFlattenBuildings) {
    const int i = hexIndex(4, 4);
    statefix::block(4, 4).terrainFlags = kTerStoneBuilding;
    // An arbitrary value, there only to show that the teeth reset the paving to -1.
    gPaved[i] = 77;
    EXPECT_TRUE(addDragonTeeth(0, 4, 4));
    const int32_t k = objectOn(2021, 2220, 4, 4);
    ASSERT_EQ(k, 2220);
    EXPECT_EQ(obj(k).frame, 1421);
    EXPECT_EQ(obj(k).frame2, -1);
    EXPECT_EQ(obj(k).hidden, 0);
    EXPECT_EQ(gPaved[i], -1);
    EXPECT_EQ(statefix::block(4, 4).terrainFlags, kTerSlope);
    EXPECT_TRUE(addDragonTeeth(0, 4, 4));
    // The second step skips a frame, from 1421 to 1423, unlike the minefield's steps of one.
    EXPECT_EQ(obj(k).frame, 1423);
    EXPECT_EQ(obj(k).turretDirection, 20);
    EXPECT_FALSE(addDragonTeeth(0, 4, 4));
    // Two steps were paid for, 10 - 2 = 8; the refused third cost nothing.
    EXPECT_EQ(pts(), 8);
    EXPECT_EQ(gDragon[i], 1);
    statefix::block(5, 4).terrainFlags = kTerTrench;
    EXPECT_FALSE(addDragonTeeth(0, 5, 4));
}

TEST_F(BuildTest, WireNeedsAClearHex) {
    EXPECT_TRUE(addMinefield(0, 3, 3));
    EXPECT_FALSE(addBarbedWire(0, 3, 3)); // mines
    EXPECT_TRUE(addBarbedWire(0, 4, 3));
    const int32_t w = mineObject(4, 3);
    EXPECT_EQ(obj(w).frame, 1491);
    EXPECT_EQ(obj(w).turretDirection, 1004);
    EXPECT_EQ(obj(w).hidden, 0);
    EXPECT_FALSE(addBarbedWire(0, 4, 3)); // wire already
    EXPECT_FALSE(addMinefield(0, 4, 3));  // no minefield on wire
    // The wire's object lies in the minefield slot range, yet it must not be taken for a minefield
    // and thinned out.
    EXPECT_FALSE(subtractMinefield(0, 4, 3));
    statefix::block(5, 3).terrainFlags = kTerTrench;
    EXPECT_FALSE(addBarbedWire(0, 5, 3));
    statefix::block(6, 3).terrainFlags = kTerWoodBuilding;
    EXPECT_FALSE(addBarbedWire(0, 6, 3));
    statefix::block(7, 3).terrainFlags = kTerWater;
    EXPECT_FALSE(addBarbedWire(0, 7, 3));
    // A minefield object left on a hex whose mine byte was cleared still bars wire.
    EXPECT_TRUE(addMinefield(0, 8, 3));
    gMine[hexIndex(8, 3)] = 0;
    EXPECT_FALSE(addBarbedWire(0, 8, 3));
    statefix::ScriptedRandom s;
    // A draw of 81 gives 1005 where the zero draw above gave 1004, so the value stored in
    // turretDirection depends on the random source.
    s.raw({81});
    setRandomSource(&s);
    EXPECT_TRUE(addBarbedWire(0, 9, 3));
    EXPECT_EQ(obj(mineObject(9, 3)).turretDirection, 1005);
    // The scripted source is a local of this test, so the fixture's source goes back in before it
    // is destroyed.
    setRandomSource(&zeros);
}

class EntrenchTest : public deployfix::DeployStateTest {
  protected:
    void SetUp() override {
        DeployStateTest::SetUp();
        setRandomSource(&zeros);
    }
    statefix::ListThenZero zeros{{}};
};

TEST_F(EntrenchTest, FitUnitsDigInBeforeTheFirstTurn) {
    // The infantry and the tank may dig. Each of the others has one thing against it: a building,
    // the edge column, moves made last turn, or no hex given.
    const int16_t inf = unit(0, kInfantry, 3, 3), tank = unit(0, kMediumTank, 4, 3);
    const int16_t house = unit(0, kInfantry, 5, 3), edge = unit(0, kInfantry, 0, 3),
                  moved = unit(0, kInfantry, 6, 3);
    const int16_t off = unit(0, kInfantry);
    statefix::block(5, 3).terrainFlags = kTerWoodBuilding;
    // Set beforehand, here and for the unit without a hex, so that the zeros below prove the call
    // clears the mark and does not merely skip the unit.
    gUnit[house].dugIn = 1;
    gUnit[moved].lastTurnMoves = 2;
    gUnit[off].dugIn = 1;
    entrenchSide(0);
    EXPECT_EQ(gUnit[inf].dugIn, 1);
    // Each unit has its own position object at 2221 plus its index, so unit 3 would use slot 2224.
    EXPECT_EQ(gLoc[2221 + inf].frame, 1464);
    EXPECT_EQ(gLoc[2221 + inf].hidden, 1);
    EXPECT_EQ(gLoc[2221 + inf].owner, 0);
    EXPECT_NE(statefix::block(3, 3).terrainFlags & kTerFoxhole, 0u);
    EXPECT_EQ(gUnit[tank].dugIn, 1);
    EXPECT_EQ(gLoc[2221 + tank].frame, 1430);
    EXPECT_NE(statefix::block(4, 3).terrainFlags & kTerVehiclePosition, 0u);
    EXPECT_EQ(gUnit[house].dugIn, 0);
    EXPECT_EQ(gUnit[edge].dugIn, 0);
    EXPECT_EQ(gUnit[moved].dugIn, 0);
    EXPECT_EQ(gUnit[off].dugIn, 0);
}

TEST_F(EntrenchTest, MissionsAndTurnsDecideWhoDigs) {
    const int16_t inf = unit(1, kInfantry, 3, 3), tank = unit(1, kMediumTank, 4, 3);
    gScenario.mission[1] = 1; // Advance
    entrenchSide(1);
    EXPECT_EQ(gUnit[inf].dugIn, 0);
    gScenario.mission[1] = 0; // Assault: tanks keep out of holes
    // Starts dug in, so an Assault has to take the tank out of its hole, not just leave it alone.
    gUnit[tank].dugIn = 1;
    entrenchSide(1);
    EXPECT_EQ(gUnit[inf].dugIn, 1);
    EXPECT_EQ(gUnit[tank].dugIn, 0);
    gScenario.currentTurn = 1;
    // Cleared by hand: if it is still 0 after the call, nobody digs in once the first turn has
    // begun.
    gUnit[inf].dugIn = 0;
    entrenchSide(1);
    EXPECT_EQ(gUnit[inf].dugIn, 0);
}

TEST_F(EntrenchTest, StaleFoxholeFlagsGo) {
    statefix::block(2, 2).terrainFlags = kTerFoxhole;
    statefix::block(3, 2).terrainFlags = kTerFoxhole;
    // No object is placed on this hex, so its foxhole flag must go while the vehicle position flag
    // beside it stays.
    statefix::block(4, 2).terrainFlags = kTerFoxhole | kTerVehiclePosition;
    gLoc[2230].owner = 1;
    placeMapObject(2230, 2, 2);
    gLoc[2231].owner = -1; // an object without an owner does not back its hex
    placeMapObject(2231, 3, 2);
    clearStaleFoxholeFlags();
    EXPECT_EQ(statefix::block(2, 2).terrainFlags, kTerFoxhole);
    EXPECT_EQ(statefix::block(3, 2).terrainFlags, 0u);
    EXPECT_EQ(statefix::block(4, 2).terrainFlags, kTerVehiclePosition);
}

} // namespace
