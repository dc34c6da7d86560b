// One movement decision of a computer unit: the way-point march, engineers at obstacles, hidden
// HQs, barges, crews, helicopters and the long-path way-points of a lead unit.
#include <gtest/gtest.h>

#include "ai/movement.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "state/state.h"
#include "tests/support/ai/computer_move_fixture.h"

using namespace aifix;
using statefix::block;
using statefix::ScopedScript;

namespace {

class ComputerMove : public ComputerMoveTest {};

TEST_F(ComputerMove, WayPointMarchAimsOneStepAheadOnEvenTurnsAndTwoOnOdd) {
    struct Case {
        int turn;
        int16_t firstX, secondX, tries;
    } cases[] = {{8, 11, 12, 1}, {9, 12, 13, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        SetUp();
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        const int16_t t = unit(0, 13, 10, 20);
        const int16_t f = formationOf(t);
        gWay[f][0] = WayPoint{30, 20};
        sBudget = 3;
        ScopedScript rnd; // the march itself draws nothing
        EXPECT_EQ(moveComputerUnit(t), 1);
        ASSERT_EQ(sCalls.size(), 4u); // three steps, then the refused fourth ends the march
        EXPECT_EQ(sCalls[0].x, c.firstX);
        EXPECT_EQ(sCalls[1].x, c.secondX);
        EXPECT_EQ(sCalls[0].y, 20);
        EXPECT_EQ(sCalls[0].tries, c.tries);
        EXPECT_EQ(sCalls[0].spot, 1);
        EXPECT_EQ(sCalls[0].insist, 0);
        EXPECT_EQ(gLoc[t].x, 13);
        TearDown();
    }
}

TEST_F(ComputerMove, AWayPointCloseByIsDroppedOnlyWhenASecondOneFollows) {
    const int16_t t = unit(0, 13, 10, 20);
    const int16_t f = formationOf(t);
    gWay[f][0] = WayPoint{13, 20};
    ScopedScript rnd;
    EXPECT_EQ(moveComputerUnit(t), 0);
    EXPECT_EQ(gWay[f][0].x, 13); // the only way-point stays
    gWay[f][1] = WayPoint{13, 30};
    EXPECT_EQ(moveComputerUnit(t), 0);
    EXPECT_EQ(gWay[f][0].x, 13);
    EXPECT_EQ(gWay[f][0].y, 30);
    EXPECT_EQ(gLoc[t].hullDirection, hexDirectionToward(10, 20, 13, 30)); // turned toward the next
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(ComputerMove, AWayPointWithoutPathIsMarchedToStraight) {
    // The way-point sits inside impassable ground: the search fails and the unit heads straight for
    // it, never reading a step before the first.
    const int16_t t = unit(0, 13, 10, 20);
    const int16_t f = formationOf(t);
    gWay[f][0] = WayPoint{30, 20};
    for (int x = 27; x <= 33; ++x)
        for (int y = 17; y <= 23; ++y)
            block(x, y).terrainFlags = kTerImpassable;
    sBudget = 2;
    ScopedScript rnd;
    EXPECT_EQ(moveComputerUnit(t), 1);
    ASSERT_FALSE(sCalls.empty());
    for (const StepCall& c : sCalls) {
        EXPECT_EQ(c.x, 30);
        EXPECT_EQ(c.y, 20);
    }
}
} // namespace
