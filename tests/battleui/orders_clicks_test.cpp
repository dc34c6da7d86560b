// The orders the map takes during the orders phase: moves of the current unit (the rules' step is
// steered where the test needs to see the goal of each step), a left click on an enemy that targets
// and fires, and a right click that looks at one.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/hit.h"
#include "rules/hooks_turn.h"
#include "rules/move_cost.h"
#include "tests/battleui/orders_fixture.h"

namespace {

using namespace ordersfix;

struct Step {
    int16_t x, y, unit;
};
std::vector<Step> sStepsTaken;
int16_t recordStep(int16_t x, int16_t y, int16_t u, int16_t, int16_t, int16_t, int16_t) {
    sStepsTaken.push_back({x, y, u});
    return 0; // the step fails: the order ends there
}

TEST_F(OrdersPhaseTest, MoveOrdersOfTheCurrentUnit) {
    const int16_t tank = units.tank;
    // Dragon's teeth east of the tank: no path of a vehicle leads onto them.
    for (int x = 2; x <= 3; ++x)
        gDragon[hexIndex(x, 9)] = 1;
    struct Case {
        const char* what;
        uint8_t moveUsed;
        int16_t gx, gy;
        bool stepped;
    } cases[] = {
        {"a goal next door is stepped to without a path", 0, 2, 9, true},
        {"a goal two hexes off without a path is ignored", 0, 3, 9, false},
        {"200 movement points used: no move", 200, 1, 10, false},
        {"an open goal", 0, 1, 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sStepsTaken.clear();
        gTurnRules.moveUnitTowardHex = recordStep;
        gUnit[tank].moveUsed = c.moveUsed;
        OrdersPass pass;
        pass.unit = tank;
        moveUnitToHex(pass, c.gx, c.gy);
        EXPECT_EQ(!sStepsTaken.empty(), c.stepped);
        if (c.stepped && c.gx == 2) {
            EXPECT_EQ(sStepsTaken[0].x, 2); // straight at the goal
            EXPECT_EQ(sStepsTaken[0].y, 9);
        }
    }
}

TEST_F(OrdersPhaseTest, APinnedTankMovesOnALeftClick) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    gUnit[units.tank].status = kStatusPinned;
    EXPECT_TRUE(playSteps(*driver, {[&] {
        click(4, 9);
        driver->queue("idle 300");
        key("q");
        key("y");
    }}));
    EXPECT_EQ(gLoc[units.tank].x, 4);
    EXPECT_EQ(gLoc[units.tank].y, 9);
}

TEST_F(OrdersPhaseTest, LeftClickOnAnEnemyTargetsItThenFiresAgain) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    UnitRec& t = gUnit[units.tank];
    t.order = -1;
    t.fireRange = 1;
    const int16_t range = rangeBetweenUnits(units.tank, units.squad);
    int16_t firstOrder = -2;
    int firstShots = 0;
    EXPECT_TRUE(playSteps(*driver, {[&] {
                                        click(15, 4);
                                        driver->queue("idle 1000");
                                        key("e");
                                    },
                                    [&] {
                                        firstOrder = t.order;
                                        firstShots = t.shotsFired;
                                        click(15, 4);
                                        driver->queue("idle 1000");
                                        key("q");
                                        key("y");
                                    }}));
    EXPECT_EQ(firstOrder, units.squad);
    EXPECT_EQ(t.fireRange, range + 1);
    EXPECT_GT(firstShots, 0);
    EXPECT_GT(t.shotsFired, firstShots) << "the second click fires again";
}

TEST_F(OrdersPhaseTest, RightClickOnASeenEnemyTurnsTheTurretAndShowsRangeAndChance) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    const int16_t bearing = gUnit[units.tank].hullBearing;
    EXPECT_TRUE(playSteps(*driver, {[&] {
        click(15, 4, true);
        driver->queue("idle 30");
        key("SPACE"); // the enemy's brief box waits for a key
        key("q");
        key("y");
    }}));
    const int16_t toward = hexDirectionToward(gLoc[units.tank].x, gLoc[units.tank].y, 15, 4);
    EXPECT_EQ(gLoc[units.tank].turretDirection, toward);
    EXPECT_EQ(gLoc[units.tank].hullDirection, toward);
    EXPECT_EQ(gUnit[units.tank].hullBearing, bearing) << "a vehicle's hull bearing stays";
    char range[32];
    std::snprintf(range, sizeof range, "RANGE: %d", rangeBetweenUnits(units.tank, units.squad));
    EXPECT_TRUE(logged(range));
    EXPECT_TRUE(logged("HIT CHANCE: "));
}

} // namespace
