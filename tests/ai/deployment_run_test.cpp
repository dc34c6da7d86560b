// The computer deploying both sides of the default-data battle: whatever the draws, nobody ends on
// deep water, on the outer ring or past the side's limit column.
#include <gtest/gtest.h>

#include "ai/deployment.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {
using battlefix::DefaultDataBattle;

class DeploymentRun : public DefaultDataBattle {};

TEST_F(DeploymentRun, DefaultBattleDeploysInsideTheLimits) {
    for (int seed : {3, 17, 101}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        restart();
        battlefix::DefaultBattleUnits units;
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        seedRandom(seed);
        // A pond on side 0's half and one on side 1's.
        for (int x = 2; x <= 4; ++x)
            for (int y = 4; y <= 6; ++y)
                battlefix::ground(x, y, 40, 0, kTerWater);
        for (int x = 14; x <= 15; ++x)
            for (int y = 8; y <= 10; ++y)
                battlefix::ground(x, y, 40, 0, kTerWater);
        gSideControl = 3;
        gScenario.currentTurn = 0;
        gScenario.mission[0] = 0; // Assault: limit 10 - 4 = 6 on the west edge
        gScenario.mission[1] = 3; // Defend: limit 10 on the east edge
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        const int16_t leads[3] = {units.section, units.tank, units.squad};
        for (int f = 0; f < 3; ++f) {
            const int16_t u = leads[f];
            gForm[f].inUse = 1;
            gForm[f].side = gUnit[u].side;
            gForm[f].leadUnit = u;
            gUnit[u].formation = static_cast<int16_t>(f);
        }
        deployComputerSide(1);
        deployComputerSide(0);
        const int limit[2] = {6, 10};
        for (int16_t u = 0; u < gUnitCount; ++u) {
            const UnitRec& r = gUnit[u];
            const LocRec& l = gLoc[u];
            if (!r.inUse || r.offMap || r.offMapUnit || l.x < 0 || l.y < 0) continue;
            SCOPED_TRACE(testing::Message() << "unit " << u << " at " << l.x << "," << l.y);
            EXPECT_FALSE(statefix::block(l.x, l.y).terrainFlags & kTerWater) << "on deep water";
            EXPECT_TRUE(l.x > 0 && l.y > 0 && l.x < gMaxX - 1 && l.y < gMaxY - 1) << "on the outer ring";
            if (r.side == 0)
                EXPECT_LT(l.x, limit[0]) << "past the west side's limit";
            else
                EXPECT_GT(l.x, limit[1]) << "past the east side's limit";
        }
        EXPECT_GE(gDeployRowMin[0], 1);
        EXPECT_LE(gDeployRowMax[0], gMaxY - 1);
    }
}
} // namespace
