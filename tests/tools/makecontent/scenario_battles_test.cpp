// Each prepared scenario played for three turns by the computer on both sides, through the battle
// driver from the phase the scenario was saved in: the forces the scenario holds fight without a
// fault, the turns run in order and the battle ends with its score.
#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "frontend/battle_driver.h"
#include "rules/reinforce.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/tools/makecontent/prepared_fixture.h"
#include "tools/makecontent/content.h"

namespace {

int gHalfTurns = 0;
int gScored = 0;
void countHalfTurn(int16_t) {
    ++gHalfTurns;
}
void noteScore() {
    ++gScored;
}

class PreparedBattles : public PreparedGame {
  protected:
    void TearDown() override {
        resetBattleDriverCalls();
        PreparedGame::TearDown();
    }
};

TEST_F(PreparedBattles, EveryScenarioPlaysThreeTurnsComputerAgainstComputer) {
    if (!started) return;
    for (const content::ScenarioDef& def : content::scenarios()) {
        SCOPED_TRACE(def.title);
        ASSERT_TRUE(loadScenarioSlot(def.slot)) << lastSaveError();
        ScenarioRec& s = gScenario;
        // What the player-control screen leaves for two computer players on the scenario's forces.
        gSideControl = 3;
        gPlayerIsComputer[0] = gPlayerIsComputer[1] = 1;
        gPresetForces = 1;
        gInterruptRequest = 0;
        s.scenarioBattle = 1;
        // The end test closes a battle in the side-0 half of its last turn: a limit of 4 plays
        // three whole turns.
        s.turnLimit = 4;
        holdReinforcementsOffMap();
        gWaitsEnabled = 0;
        gScreenOutputOn = 0;
        seedRandom(static_cast<uint32_t>(900 + def.slot));
        gHalfTurns = gScored = 0;
        gBattleDriverCalls.afterHalfTurn = countHalfTurn;
        gBattleDriverCalls.scoreBattle = noteScore;
        const int before[2] = {countUnits(0), countUnits(1)};
        runBattle();
        gScreenOutputOn = 1;
        EXPECT_EQ(s.battlePhase, kPhaseOver);
        EXPECT_EQ(gScored, 1);
        EXPECT_GE(gHalfTurns, 6);
        EXPECT_LE(gHalfTurns, 8);
        for (int side = 0; side < 2; ++side)
            EXPECT_GT(countUnits(side), 0) << "side " << side;
        for (int u = 0; u < tqz::kMaxUnits; ++u) {
            if (!gUnit[u].inUse || gLoc[u].x < 0) continue;
            EXPECT_LT(gLoc[u].x, gMaxX) << "unit " << u;
            EXPECT_LT(gLoc[u].y, gMaxY) << "unit " << u;
        }
        std::printf("%s: %d half turns, turn %u, units %d/%d -> %d/%d\n", def.title, gHalfTurns,
                    s.currentTurn, before[0], before[1], countUnits(0), countUnits(1));
        resetBattleDriverCalls();
    }
}

} // namespace
