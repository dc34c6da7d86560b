// A new battle's map edges through the battle screens' forwarder, and the editor's map-sides hold.
#include <gtest/gtest.h>

#include "battleui/lineup.h"
#include "frontend/map_sides.h"
#include "state/map_edges.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class MapSides : public statefix::StateTest {
  protected:
    // Years count from 1900, which lets them fit in a byte: 91 is 1991 and 103 is 2003.
    void battle(int a, int b, int year = 85) {
        gScenario.nation[0] = static_cast<uint8_t>(a);
        gScenario.nation[1] = static_cast<uint8_t>(b);
        gScenario.year = static_cast<uint8_t>(year);
    }
    void expectEdges(int e0, int e1, const char* what) {
        EXPECT_EQ(gScenario.mapEdge[0], e0) << what;
        EXPECT_EQ(gScenario.mapEdge[1], e1) << what;
    }
    void TearDown() override {
        // The exchange test ends with the lock on; left set, it would stop later tests from
        // getting their nations' edges.
        gMapSidesLocked = 0;
        StateTest::TearDown();
    }
};

TEST_F(MapSides, ANewBattleTakesTheNationsEdges) {
    struct Case {
        const char* what;
        int a, b, year, want0, want1;
    };
    const Case cases[] = {
        {"Iraq against U.S.Army in 1991: the U.S. rule", 17, 12, 91, 1, 0},
        {"Iraq against U.S.Army in 2003: the Iraq rule", 17, 12, 103, 1, 0},
        {"U.S.Army against Iraq in 2003", 12, 17, 103, 0, 1},
        {"Japan against Poland", 5, 2, 85, 1, 0},
        {"Egypt against Syria: side 0 keeps the west", 1, 3, 85, 0, 1},
    };
    for (const Case& c : cases) {
        gMapSidesLocked = 0;
        // Each case starts with side 0 on the west edge, 0, so a result of 1, 0 shows a real swap
        // and not a leftover from the case before.
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        battle(c.a, c.b, c.year);
        assignMapEdgesByNations();
        expectEdges(c.want0, c.want1, c.what);
    }
}

TEST_F(MapSides, ExchangedSidesHoldUntilUnlocked) {
    battle(44, 11);
    assignMapEdgesByNations();
    expectEdges(0, 1, "West Germany west against Russia");
    // Exchanging also sets the lock; without it the next assignment would put the nations' own
    // edges back.
    exchangeMapSides();
    expectEdges(1, 0, "exchanged");
    EXPECT_EQ(gMapSidesLocked, 1);
    assignMapEdgesByNations();
    expectEdges(1, 0, "a new battle keeps the exchanged edges");
    toggleMapSidesLock();
    EXPECT_EQ(gMapSidesLocked, 0);
    assignMapEdgesByNations();
    expectEdges(0, 1, "unlocked: the nations decide again");
    toggleMapSidesLock();
    EXPECT_EQ(gMapSidesLocked, 1);
    // With the nations reversed, an unlocked assignment would put 44 in the west again and give 1,
    // 0. Edges still at 0, 1 therefore prove that the lock held.
    battle(11, 44);
    assignMapEdgesByNations();
    expectEdges(0, 1, "locked: other nations change nothing");
}

} // namespace
