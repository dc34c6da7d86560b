/*
 * Pins the memory layout that the save files depend on, and the state that a reset leaves behind.
 * Saved chunks are raw copies of these globals, so a changed record size would shift what an
 * existing file means.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

using statefix::StateTest;

class RecordsTest : public StateTest {};

TEST_F(RecordsTest, SavedRecordSizes) {
    // Odd sizes such as 261 hold only while the records are packed without padding.
    EXPECT_EQ(sizeof(UnitRec), 261u);
    EXPECT_EQ(sizeof(LocRec), 19u);
    EXPECT_EQ(sizeof(BlockRec), 15u);
    EXPECT_EQ(sizeof(EdgeRec), 13u);
    EXPECT_EQ(sizeof(FormRec), 60u);
    EXPECT_EQ(sizeof(LeaderRec), 40u);
    EXPECT_EQ(sizeof(ScenarioRec), 594u);
    EXPECT_EQ(sizeof(PbemPasswords), 27u);
    EXPECT_EQ(sizeof(UnitTypeRec), 101u);
    EXPECT_EQ(sizeof(WeaponRec), 36u);
    // Chunk sizes that saved files rely on.
    EXPECT_EQ(sizeof(gLeadExp), 8000u);
    EXPECT_EQ(sizeof(gUnitExp), 2000u);
    EXPECT_EQ(sizeof(gWay), 400u * 125u * 4u);
    EXPECT_EQ(sizeof(gPri), 120u);
    EXPECT_EQ(sizeof(gPref), 200u);
    EXPECT_EQ(sizeof(gMapText), 6400u);
    EXPECT_EQ(sizeof(gCompBuy), 2u);
    EXPECT_EQ(sizeof(gAirControl), 2u);
}

TEST_F(RecordsTest, ResetClearsTheBlockAndTakesEveryObjectOffTheMap) {
    // Dirties a few globals first, so that the reset has something to undo.
    gUnit[5].inUse = 1;
    gForm[3].inUse = 1;
    gMaxX = 40;
    gPref[7] = 9;
    gWaitsEnabled = 0;
    resetGameState();
    EXPECT_EQ(gUnit[5].inUse, 0);
    EXPECT_EQ(gForm[3].inUse, 0);
    EXPECT_EQ(gMaxX, 160);
    EXPECT_EQ(gMaxY, 200);
    EXPECT_EQ(gPref[7], 0);
    EXPECT_EQ(gWaitsEnabled, 1);
    for (int k : {0, 999, 4221, 31999}) {
        EXPECT_EQ(gLoc[k].x, -1);
        EXPECT_EQ(gLoc[k].y, -1);
        EXPECT_EQ(gLoc[k].stackCount, 0xFF);
    }
}

TEST_F(RecordsTest, HexIndexIsColumnMajor) {
    EXPECT_EQ(hexIndex(0, 0), 0);
    EXPECT_EQ(hexIndex(0, 199), 199);
    EXPECT_EQ(hexIndex(1, 0), 200);
    // 159 * 200 + 199 = 31999: a column is 200 hexes long, and stepping one row adds 1.
    EXPECT_EQ(hexIndex(159, 199), 31999);
}
