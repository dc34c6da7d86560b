// The opening bombardment plan and the advance hexes it gives.
#include <gtest/gtest.h>

#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class OpeningPlan : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        gSideControl = 1;
        gScenario.turnLimit = 20;
        gScenario.mission[0] = 3;
        gScenario.mission[1] = 3; // both defend: mortar smoke (even turn: nothing), then the plan
        gScenario.mapEdge[1] = 1;
    }
};

TEST_F(OpeningPlan, LoadedScenarioGetsNoPlanAndNoAdvanceHexes) {
    const int16_t u = makeUnit(1, 1, 50, 30);
    gUnit[u].advanceX = 40;
    gUnit[u].advanceUntil = 3;
    gScenario.scenarioBattle = 1;
    gScenario.recordingSide = 0;
    ScopedScript s; // no draw
    planComputerOpeningBombardment(1);
    EXPECT_EQ(gUnit[u].advanceX, 0);
    EXPECT_EQ(gUnit[u].advanceUntil, 0);
    EXPECT_EQ(gScenario.recordingSide, -1);
}

TEST_F(OpeningPlan, AdvanceHexTowardTheEnemyEdge) {
    const int16_t u = makeUnit(1, 1, 50, 30);
    gLoc[u].owner = 1;
    // Until: subtracted 2 first, then 1: 1 + 12 - 2. Row 30 + 2 - 0. Column 15 - 4 on edge 1.
    // Then r1(2) = 1 for a defender: only the strikes on the enemy centre, which find no enemy.
    ScopedScript s;
    s.script.raw({2, 1, 2, 0, 4, 0});
    planComputerOpeningBombardment(1);
    EXPECT_EQ(gUnit[u].advanceUntil, 11);
    EXPECT_EQ(gUnit[u].advanceY, 32);
    EXPECT_EQ(gUnit[u].advanceX, 11);
    EXPECT_EQ(s.script.left(), 0u);
}
} // namespace
