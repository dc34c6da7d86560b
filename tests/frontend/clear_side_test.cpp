// Clearing one side's units and formations before a new battle.
#include <gtest/gtest.h>

#include "frontend/clear_side.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Each test fills the global tables, runs a removal for one side and reads the tables back: units
// and formations are filtered by side, foxhole markers are not.
class ClearSide : public statefix::StateTest {};

// Foxhole markers share gLoc with the unit positions, offset by a fixed base; the reference lets a
// test write one in place.
LocRec& foxhole(int16_t unit) {
    return gLoc[tqz::kLocFoxholeBase + unit];
}

TEST_F(ClearSide, OnlyTheGivenSidesUnitsGoAndEveryFoxholeMarker) {
    const int16_t a0 = statefix::makeUnit(0, 100, 3, 3);
    const int16_t b1 = statefix::makeUnit(1, 100, 5, 5);
    const int16_t a1 = statefix::makeUnit(0, 100, 4, 4);
    // Markers start at 7,8, so a -1 read later must come from the removal.
    for (int16_t u : {a0, b1, a1}) {
        foxhole(u).x = 7;
        foxhole(u).y = 8;
    }
    // A slot no longer in use keeps its side value; it is not deleted again.
    const int16_t stale = statefix::makeUnit(1, 100, 6, 6);
    gUnit[stale].inUse = 0;
    gLoc[stale].x = 6;

    removeSideUnits(1);
    EXPECT_FALSE(gUnit[b1].inUse);
    EXPECT_EQ(gLoc[b1].x, -1);
    EXPECT_EQ(foxhole(b1).x, -1);
    EXPECT_EQ(foxhole(b1).y, -1);
    EXPECT_EQ(gLoc[stale].x, 6);
    for (int16_t u : {a0, a1}) {
        EXPECT_TRUE(gUnit[u].inUse);
        EXPECT_EQ(gLoc[u].x, u == a0 ? 3 : 4);
        EXPECT_EQ(foxhole(u).x, -1) << "side 0's foxhole marker goes too";
        EXPECT_EQ(foxhole(u).y, -1);
    }
}

TEST_F(ClearSide, NothingBeyondTheUnitCount) {
    const int16_t u = statefix::makeUnit(0, 100, 3, 3);
    foxhole(u).x = 2;
    // The count bounds the removal: at zero, even a unit still in use keeps its slot and marker.
    gUnitCount = 0;
    removeSideUnits(0);
    EXPECT_TRUE(gUnit[u].inUse);
    EXPECT_EQ(foxhole(u).x, 2);
}

TEST_F(ClearSide, FormationsOfTheSideAreFreed) {
    for (int16_t f : {0, 1, 2}) {
        gForm[f].inUse = 1;
        // Side 1 gets only formation 1, so the removal must pass a kept record to reach formation
        // 2.
        gForm[f].side = f == 1 ? 1 : 0;
        gForm[f].commander = 5;
    }
    removeSideFormations(0);
    EXPECT_FALSE(gForm[0].inUse);
    EXPECT_FALSE(gForm[2].inUse);
    EXPECT_EQ(gForm[0].commander, -1);
    EXPECT_TRUE(gForm[1].inUse);
    EXPECT_EQ(gForm[1].commander, 5);
}

} // namespace
