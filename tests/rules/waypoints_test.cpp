// The reach test of a formation's route: when the first way-point is dropped and how the route
// shifts.
#include <gtest/gtest.h>

#include "mapview/mapview.h"
#include "rules/waypoints.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class WayPoints : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(40, 40);
        gActiveSide = 0;
        for (auto& w : gWay[3])
            w = WayPoint{-1, -1};
        gWay[3][0] = WayPoint{20, 20};
        gWay[3][1] = WayPoint{30, 20};
    }
    // A tank (vehicle) of formation 3 that counts: movement allowance above 5.
    static int16_t member(int16_t x, int16_t y, int16_t side = 0, uint8_t cls = 13) {
        const int16_t u = makeUnit(side, cls, x, y);
        gUnit[u].formation = 3;
        gUnit[u].moveAllowance = 20;
        return u;
    }
    static bool dropped() { return gWay[3][0].x == 30; }
};

TEST_F(WayPoints, ReachedWhenEveryCountingUnitIsCloseEnough) {
    // Two units 4 hexes off: sum 4 + 4 + 4 = 12, far 4.
    member(16, 20);
    member(24, 20);
    advanceFormationWaypoints(3);
    EXPECT_TRUE(dropped());
    EXPECT_EQ(gWay[3][1].x, -1);
    EXPECT_EQ(gWay[3][124].x, -1);
    EXPECT_EQ(gWay[3][124].y, -1);
}

TEST_F(WayPoints, KeptWhileTheOnlyUnitIsSixHexesOff) {
    member(14, 20); // sum 4, far 6
    advanceFormationWaypoints(3);
    EXPECT_EQ(gWay[3][0].x, 20);
    // A unit on a field reaches it wherever the others stand.
    block(14, 20).terrainFlags = kTerField;
    advanceFormationWaypoints(3);
    EXPECT_TRUE(dropped());
}

TEST_F(WayPoints, UnitsThatDoNotCountLeaveTheWayPointReachable) {
    // Far off, but: of the other side, too slow, destroyed foot, aboard a carrier off the map.
    member(2, 2, 1);
    gUnit[member(2, 2)].moveAllowance = 5;
    const int16_t foot = member(2, 2, 0, 1);
    gUnit[foot].status = kStatusDestroyed;
    const int16_t passenger = member(-1, -1);
    gUnit[passenger].carriedBy = 0;
    advanceFormationWaypoints(3); // far 0 <= sum 4
    EXPECT_TRUE(dropped());
}

TEST_F(WayPoints, AWreckedVehicleStillCountsAndHoldsTheWayPoint) {
    gUnit[member(2, 2)].status = kStatusDestroyed; // vehicles count until they burn
    advanceFormationWaypoints(3);
    EXPECT_EQ(gWay[3][0].x, 20);
}

TEST_F(WayPoints, NothingWithoutAFirstWayPointOrABadFormation) {
    gWay[3][0] = WayPoint{0, 5};
    advanceFormationWaypoints(3);
    EXPECT_EQ(gWay[3][1].x, 30);
    advanceFormationWaypoints(-1);
    advanceFormationWaypoints(400);
}

TEST_F(WayPoints, ARouteOfOneBecomesEmpty) {
    gWay[3][1] = WayPoint{-1, -1};
    advanceFormationWaypoints(3);
    for (const WayPoint& w : gWay[3])
        EXPECT_EQ(w.x, -1);
}
} // namespace
