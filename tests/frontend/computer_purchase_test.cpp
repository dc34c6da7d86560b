// The computer side's purchase on the default data, through the front end's formation purchase:
// for each mission it buys a force within its points and its unit limit, headquarters first.
#include <gtest/gtest.h>

#include "ai/purchase.h"
#include "battleui/install.h"
#include "frontend/clear_side.h"
#include "frontend/install.h"
#include "frontend/purchase.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

class ComputerPurchaseOnDefaults : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        installBattleScreens();
        installFrontEndScreens();
    }
};

TEST_F(ComputerPurchaseOnDefaults, BuysAForceWithinItsPointsForEachMission) {
    if (!started) return;
    for (int mission = 0; mission < 4; ++mission) {
        for (int16_t side = 0; side < 2; ++side) {
            removeSideUnits(side);
            removeSideFormations(side);
        }
        gScenario.nation[0] = gHomeNation[0] = 7;
        gScenario.nation[1] = gHomeNation[1] = 11;
        gScenario.year = 85;
        gScenario.month = 6;
        gScenario.mission[0] = static_cast<uint8_t>(mission);
        gScenario.mission[1] = static_cast<uint8_t>(mission == 3 ? 0 : 3);
        gAllowed = 4000;
        gSpent = 0;
        gMineBuy = 0;
        gAirControl[0] = 2;
        seedRandom(40 + mission);
        buyComputerForce(0, 7);

        EXPECT_LE(gSpent, gAllowed) << mission;
        EXPECT_EQ(gBuyGroupFlag, 0) << mission;
        const int units = countUnits(0);
        EXPECT_GT(units, 5) << mission;
        EXPECT_LE(units, 500) << mission;
        EXPECT_EQ(countUnits(1), 0) << mission;
        // The headquarters came first: the side's first unit leads the battalion headquarters.
        const int16_t first = firstUnitOfSide(0);
        ASSERT_GE(first, 0) << mission;
        const int16_t hq = gUnit[first].formation;
        ASSERT_GE(hq, 0) << mission;
        EXPECT_EQ(gForm[hq].oobFormation, 1) << mission;
        // Everything but the headquarters was paid for out of the points.
        int32_t paid = 0;
        for (int u = 0; u < tqz::kMaxUnits; ++u)
            if (gUnit[u].inUse && gUnit[u].side == 0 && gUnit[u].formation != hq) paid += gUnit[u].cost;
        EXPECT_LE(paid, int32_t(gSpent)) << mission;
        EXPECT_GT(paid, 0) << mission;
        if (mission == 3) {
            EXPECT_GT(gMineBuy, 0);
        }
    }
}

} // namespace
