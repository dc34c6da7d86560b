// The computer playing both sides of the battle on the default data, drawn as the game draws it.
#include <gtest/gtest.h>

#include "ai/computer_turn.h"
#include "ai/install.h"
#include "ai/movement.h"
#include "battleui/hooks.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {
using battlefix::DefaultDataBattle;

class ComputerBattleScreen : public DefaultDataBattle {
  protected:
    // Hooks and computer goals are global and would carry over into the next test, so they are
    // reset here before the base fixture is torn down.
    void TearDown() override {
        resetBattleUiHooks();
        resetAiGoals();
        DefaultDataBattle::TearDown();
    }
};

// Side 0 advances with two tanks and four sections, side 1 defends the hill and the woods; the
// computer plays ten turns of both with the display on (mission panel, pop-ups, mini-map follow).
TEST_F(ComputerBattleScreen, TenTurnsOnTheDefaultData) {
    restart();
    installComputerPlayer();
    resetAiGoals();
    battlefix::DefaultBattleUnits units;
    ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
    const int16_t extra[] = {
        battlefix::oobUnit(0, battlefix::kChieftainMk5, 1, 5, 90),
        battlefix::oobUnit(0, battlefix::kRifleSection, 3, 11, 90),
        battlefix::oobUnit(0, battlefix::kRifleSection, 2, 3, 90),
        battlefix::oobUnit(1, battlefix::kRifleSquad, 13, 8, 270),
        battlefix::oobUnit(1, battlefix::kRifleSquad, 16, 11, 270),
        battlefix::oobUnit(1, battlefix::kT72A, 17, 6, 270),
    };
    // Later loops find units by inUse alone, so a unit that could not be placed would go unnoticed
    // without this check.
    for (int16_t u : extra)
        ASSERT_GE(u, 0);
    for (int f = 0; f < 2; ++f) {
        gForm[f].inUse = 1;
        gForm[f].side = static_cast<int16_t>(f);
        gForm[f].leadUnit = gForm[f].superiorUnit = f == 0 ? units.tank : units.squad;
    }
    // Formations 0 and 1 were given to sides 0 and 1 above, so the side number serves as the
    // formation number. This has to follow the placing of the extra units, or they would be left
    // out.
    for (int16_t u = 0; u < gUnitCount; ++u)
        if (gUnit[u].inUse) gUnit[u].formation = gUnit[u].side;
    gSideControl = 3;
    // Lies beyond turn 12, the last one played below.
    gScenario.turnLimit = 14;
    gScenario.mission[0] = 1;
    gScenario.mission[1] = 3;
    gScenario.mapEdge[0] = 0;
    gScenario.mapEdge[1] = 1;
    const int objectives[2][2] = {{10, 7}, {15, 4}};
    for (int i = 0; i < 2; ++i) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(objectives[i][0]);
        gScenario.objectiveY[i] = static_cast<uint8_t>(objectives[i][1]);
        gScenario.objectiveValue[i] = 50;
        // Both objectives start in the hands of side 1, so side 0 has to take them.
        gScenario.objectiveOwner[i] = 1;
    }
    int16_t startX[tqz::kMaxUnits];
    for (int16_t u = 0; u < gUnitCount; ++u)
        startX[u] = gLoc[u].x;
    // Each side's turn is closed once before the computer first moves; the loop then starts at
    // turn 3 and keeps the same order, side 0 before side 1.
    endSideTurn(0);
    endSideTurn(1);
    for (int turn = 3; turn <= 12; ++turn) {
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        for (int16_t side = 0; side < 2; ++side) {
            runComputerTurn(side);
            endSideTurn(side);
        }
    }
    int moved = 0;
    // Only columns are compared, so a unit that changed just its row is not counted.
    for (int16_t u = 0; u < gUnitCount; ++u)
        if (gUnit[u].inUse && gUnit[u].side == 0 && gLoc[u].x != startX[u]) ++moved;
    EXPECT_GT(moved, 0) << "the advancing side moves";
    // Checked before the direct drawMissionPanel call below, so that the text can only come from
    // what was drawn earlier.
    EXPECT_TRUE(logged("MISSION")) << "the mission panel is drawn during the turns";
    EXPECT_TRUE(logged("Advance"));
    showWholeMap();
    drawMissionPanel(1, gScenario.mission[1]);
    EXPECT_TRUE(writeShot("computer_turn_last.png"));
}
} // namespace
