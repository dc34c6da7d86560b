// The five-turn fixture battle of the rules, played for ten turns by the computer on both sides.
#include <gtest/gtest.h>

#include "ai/computer_turn.h"
#include "ai/install.h"
#include "ai/movement.h"
#include "battleui/hooks.h"
#include "shell/hints.h"
#include "rules/hooks_indirect.h"
#include "rules/path.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

class ComputerBattle : public battlefix::FiveTurnBattle {
  protected:
    void SetUp() override {
        FiveTurnBattle::SetUp();
        installComputerPlayer();
    }
    void TearDown() override {
        resetBattleUiHooks();
        resetAiGoals();
        FiveTurnBattle::TearDown();
    }
    struct Outcome {
        int moved[2] = {0, 0}, fired[2] = {0, 0}, menLost = 0;
        int objectivesTaken[2] = {0, 0};
        int bombardments[2] = {0, 0}; // half-turns after which a mortar had a hex mission
        std::string state;
    };
    // Both sides attack two objectives in the middle; each half-turn is the computer's turn of the
    // side and then the end of that side's turn.
    static Outcome play(int seed) {
        resetAiGoals();
        setUpBattle(seed);
        installRules();
        installComputerPlayer();
        gScenario.turnLimit = 10;
        // A mortar behind each side's line, in the side's formation, for the fire-support calls.
        const int16_t tube = statefix::addWeapon(3, 1, 3, 1, 20, 3);
        std::snprintf(gWeapon[tube].name, sizeof gWeapon[tube].name, "Mortar");
        int16_t mortars[2];
        for (int side = 0; side < 2; ++side) {
            mortars[side] = squad(side, 5, side == 0 ? 4 : 19, 8, tube, side == 0 ? "A Mortar" : "B Mortar");
            gUnit[mortars[side]].moveAllowance = 0;
            gUnit[mortars[side]].offMapSupport = 1;
            sMen[mortars[side]] = gUnit[mortars[side]].men;
        }
        countUnitsPerHex(0);
        countUnitsPerHex(1);
        gScenario.mission[0] = 1;
        gScenario.mission[1] = 0;
        const int objectives[2][2] = {{11, 4}, {12, 11}};
        for (int i = 0; i < 2; ++i) {
            gScenario.objectiveX[i] = static_cast<uint8_t>(objectives[i][0]);
            gScenario.objectiveY[i] = static_cast<uint8_t>(objectives[i][1]);
            gScenario.objectiveValue[i] = 50;
            gScenario.objectiveOwner[i] = 2;
        }
        Outcome out;
        int16_t startX[tqz::kMaxUnits], startY[tqz::kMaxUnits];
        for (int16_t u = 0; u < gUnitCount; ++u) {
            startX[u] = gLoc[u].x;
            startY[u] = gLoc[u].y;
        }
        for (int turn = 1; turn <= 10; ++turn) {
            gScenario.currentTurn = static_cast<uint8_t>(turn);
            for (int16_t side = 0; side < 2; ++side) {
                runComputerTurn(side);
                EXPECT_EQ(gActionUnderWay, 0);
                if (gUnit[mortars[side]].order > 1000) ++out.bombardments[side];
                endSideTurn(side);
                expectConsistentTallies();
            }
        }
        for (int16_t u = 0; u < gUnitCount; ++u) {
            const int side = gUnit[u].side;
            if (gLoc[u].x != startX[u] || gLoc[u].y != startY[u]) ++out.moved[side];
            if (gUnit[u].casualtyTally > 0) out.menLost += gUnit[u].casualtyTally;
            for (int k = 0; k < 4; ++k)
                out.fired[side] += gUnit[u].rounds[k][0] < 40 && gUnit[u].weaponSlot[k] >= 0 ? 1 : 0;
        }
        for (int i = 0; i < 2; ++i)
            if (gScenario.objectiveOwner[i] < 2) ++out.objectivesTaken[gScenario.objectiveOwner[i]];
        out.state = stateBlock();
        return out;
    }
};

TEST_F(ComputerBattle, TenTurnsRepeatFromTheSeed) {
    const Outcome first = play(7);
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(first.moved[side], 1) << "units of side " << side << " move";
        EXPECT_GT(first.fired[side], 1) << "units of side " << side << " spend rounds";
        EXPECT_GT(first.bombardments[side], 0) << "side " << side << " calls its mortar";
    }
    EXPECT_GT(first.menLost, 0);
    EXPECT_GT(first.objectivesTaken[0] + first.objectivesTaken[1], 0) << "an objective changes hands";
    const Outcome again = play(7);
    EXPECT_EQ(first.menLost, again.menLost);
    EXPECT_TRUE(first.state == again.state) << "the same seed plays the same battle";
    std::printf("moved %d/%d, weapons fired %d/%d, bombardments %d/%d, men lost %d, objectives %d/%d\n",
                first.moved[0], first.moved[1], first.fired[0], first.fired[1], first.bombardments[0],
                first.bombardments[1], first.menLost, first.objectivesTaken[0], first.objectivesTaken[1]);
}

// The turn measures a unit's nearest enemy range only where a step reads it, not where the step
// notes it; in between, fire, movement, unloading and rallies may change what it measures unless the
// step measured it first. Measured both ways, every read gives the range of the noting point.
TEST_F(ComputerBattle, NearestEnemyRangesReadLateAreTheRangesWhereTheyWereNoted) {
    for (int seed = 1; seed <= 40; ++seed) {
        gNotedRangeCheck = NotedRangeCheck{};
        gNotedRangeCheck.on = true;
        play(seed);
        const NotedRangeCheck check = gNotedRangeCheck;
        gNotedRangeCheck = NotedRangeCheck{};
        EXPECT_EQ(check.differ, 0) << "seed " << seed << ": " << check.read << " read";
        EXPECT_GT(check.read, 0) << "seed " << seed;
        EXPECT_LT(check.read, check.noted) << "seed " << seed << ": some steps never read the range";
    }
}

// The computer's bombardment target searches score every target from one list of the units near
// scores count, built at the search's start; checked against the full walk at every answer, the
// list is never stale in the searches the battle runs.
TEST_F(ComputerBattle, NearScoresFromTheTargetSearchListsAreTheFullWalks) {
    for (int seed = 1; seed <= 40; ++seed) {
        gNearBatchCheck.on = true;
        gNearBatchCheck.answers = gNearBatchCheck.misses = 0;
        play(seed);
        gNearBatchCheck.on = false;
        EXPECT_EQ(gNearBatchCheck.misses, 0) << "seed " << seed << ": " << gNearBatchCheck.answers << " answers";
        EXPECT_GT(gNearBatchCheck.answers, 0) << "seed " << seed;
    }
}

} // namespace
