// The computer side's purchase on the default data, through the front end's formation purchase:
// for each mission it buys a force within its points and its unit limit, headquarters first.
#include <gtest/gtest.h>

#include "ai/deployment.h"
#include "ai/purchase.h"
#include "battleui/install.h"
#include "frontend/clear_side.h"
#include "frontend/install.h"
#include "frontend/purchase.h"
#include "mapgen/generator.h"
#include "mapgen/genstate.h"
#include "mapgen/objectives.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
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

        // The purchases stay within the points; the pass that ends the purchase may add its one
        // point beyond them.
        EXPECT_LE(gSpent, gAllowed + 1) << mission;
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

// Both sides bought and deployed by the computer on a generated farmland map, once for each
// mission of side 0: nobody on water, on the outer ring or in the enemy's half.
TEST_F(ComputerPurchaseOnDefaults, BuysAndDeploysBothSidesOnAGeneratedMap) {
    if (!started) return;
    const char* names[4] = {"assault", "advance", "delay", "defend"};
    for (int mission = 0; mission < 4; ++mission) {
        SCOPED_TRACE(names[mission]);
        for (int16_t side = 0; side < 2; ++side) {
            removeSideUnits(side);
            removeSideFormations(side);
        }
        resetGeneratorState();
        resetMapGeneratorInputs();
        gMaxX = 44;
        gMaxY = 30;
        gScenario.location = 62;
        gScenario.month = 6;
        gScenario.season = 0;
        gScenario.year = 85;
        gWideRiver = gBeach = 0;
        seedRandom(70 + mission);
        generateMapForLocation(false);
        gScenario.nation[0] = gHomeNation[0] = 7;
        gScenario.nation[1] = gHomeNation[1] = 11;
        gScenario.mission[0] = static_cast<uint8_t>(mission);
        gScenario.mission[1] = static_cast<uint8_t>(3 - mission); // the other side of the same battle
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        gScenario.turnLimit = 20;
        gScenario.currentTurn = 0;
        placeObjectiveHexes();
        gSideControl = 3;
        gAirControl[0] = gAirControl[1] = 0;
        for (int16_t side = 0; side < 2; ++side) {
            gAllowed = 1500;
            gSpent = 0;
            gMineBuy = 0;
            buyComputerForce(side, gScenario.nation[side]);
        }
        deployComputerSide(1);
        deployComputerSide(0);
        int placed[2] = {0, 0};
        for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
            const UnitRec& r = gUnit[u];
            const LocRec& l = gLoc[u];
            if (!r.inUse || r.offMap || r.offMapUnit || l.x < 0 || l.y < 0) continue;
            SCOPED_TRACE(testing::Message() << "unit " << u << " at " << l.x << "," << l.y);
            EXPECT_FALSE(hexFlags(l.x, l.y) & kTerWater);
            EXPECT_TRUE(l.x > 0 && l.y > 0 && l.x < gMaxX - 1 && l.y < gMaxY - 1);
            if (r.side == 0)
                EXPECT_LE(l.x, gMaxX / 2);
            else
                EXPECT_GE(l.x, gMaxX / 2);
            ++placed[r.side == 1 ? 1 : 0];
        }
        EXPECT_GT(placed[0], 5);
        EXPECT_GT(placed[1], 5);
        // Both deployments shown, as an umpire would see them.
        for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
            if (gUnit[u].inUse && gLoc[u].x >= 0) {
                gLoc[u].hidden = 0;
                setUnitMapIcons(gUnit[u].side, u);
            }
        // Near enough to tell the units apart: the middle of the map, where the two lines meet.
        setZoom(2);
        gViewX = gViewY = 0;
        gHideHexCursor = 1;
        centreMapView(static_cast<int16_t>(gMaxX / 2), static_cast<int16_t>(gMaxY / 2), false, 0);
        redrawMap(false, 0);
        char file[64];
        std::snprintf(file, sizeof file, "ai-deploy-%s.png", names[mission]);
        EXPECT_TRUE(writeShot(file));
    }
}

} // namespace
