// Which side holds which map edge: the first rule whose nation takes part decides; a few pairs flip
// a coin.
#include <gtest/gtest.h>

#include "state/map_edges.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class MapEdgesTest : public statefix::StateTest {
  protected:
    // Sets up two nations on opposite edges, where 0 is west and 1 is east. Years count from 1900,
    // so 103 is 2003. The lock is cleared here, so a test that wants it must set it after this
    // call.
    void battle(int a, int b, int year = 85, int edge0 = 0) {
        gScenario.nation[0] = static_cast<uint8_t>(a);
        gScenario.nation[1] = static_cast<uint8_t>(b);
        gScenario.year = static_cast<uint8_t>(year);
        gScenario.mapEdge[0] = static_cast<uint8_t>(edge0);
        gScenario.mapEdge[1] = static_cast<uint8_t>(1 - edge0);
        gMapSidesLocked = 0;
    }
    void TearDown() override {
        gMapSidesLocked = 0;
        StateTest::TearDown();
    }
};

struct EdgeCase {
    const char* what;
    int a, b, year, edge0;
    int want0, want1;
};

TEST_F(MapEdgesTest, TheFirstRuleOfANationTakingPartDecides) {
    // Rules are tried in a fixed order and go by nation, not by side, so swapping the sides swaps
    // the edges. Most rows start from the opposite of what they expect, so doing nothing would
    // fail them. With no matching rule the starting edges stay, which is why both starts are
    // tried.
    const EdgeCase cases[] = {
        {"West Germany west against Russia", 44, 11, 85, 1, 0, 1},
        {"the same nations on the other sides", 11, 44, 85, 0, 1, 0},
        {"Russia takes the west against China", 11, 14, 85, 1, 0, 1},
        {"Iraq 1991: the U.S. rule puts Iraq east", 17, 12, 91, 0, 1, 0},
        {"Iraq 1991 against Russia: Russia east", 17, 11, 91, 1, 0, 1},
        {"Iraq 2003 against Russia: Iraq east first", 17, 11, 103, 0, 1, 0},
        {"U.S.M.C. is in its own list: east", 12, 13, 85, 0, 0, 1},
        {"Poland precedes Japan: Poland west", 5, 2, 85, 0, 1, 0},
        {"East Germany east against GB? GB first: GB west", 36, 7, 85, 0, 1, 0},
        {"Sweden west against Finland", 66, 65, 85, 1, 0, 1},
        {"Sweden east against a nation no rule knows", 3, 66, 85, 1, 0, 1},
        {"no rule: side 0 keeps the west", 1, 3, 85, 0, 0, 1},
        {"no rule: side 0 keeps the east", 1, 3, 85, 1, 1, 0},
    };
    for (const EdgeCase& c : cases) {
        battle(c.a, c.b, c.year, c.edge0);
        chooseMapEdges();
        EXPECT_EQ(gScenario.mapEdge[0], c.want0) << c.what;
        EXPECT_EQ(gScenario.mapEdge[1], c.want1) << c.what;
    }
}

// R(100) > 50 sends the western nation east; 50 keeps it west. One draw, only for the listed
// opponents.
TEST_F(MapEdgesTest, InsurgentOpponentsFlipACoin) {
    struct Coin {
        int a, b;
        int32_t raw;
        int want0;
    };
    for (const Coin& c : {Coin{12, 26, 51, 1}, Coin{12, 26, 50, 0}, Coin{4, 8, 99, 1}, Coin{4, 8, 0, 0},
                          Coin{7, 72, 51, 1}, Coin{6, 88, 50, 0}}) {
        statefix::ScopedScript s;
        // Fixes the draw: 51 is above 50 and sends side 0 east, while 50 is not and keeps it west.
        s.script.raw({c.raw});
        battle(c.a, c.b);
        chooseMapEdges();
        EXPECT_EQ(gScenario.mapEdge[0], c.want0) << c.a << " against " << c.b;
        EXPECT_EQ(gScenario.mapEdge[1], 1 - c.want0);
        // Nothing left over shows that the scripted draw was really used.
        EXPECT_EQ(s.script.left(), 0u);
    }
    statefix::ScopedScript none; // a listed exception decides without a draw
    // Side 0 starts west, so ending east shows that a rule was applied and not just that no draw
    // was made.
    battle(12, 7);
    chooseMapEdges();
    EXPECT_EQ(gScenario.mapEdge[0], 1);
    EXPECT_EQ(none.script.drawsTaken(), 0u);
}

TEST_F(MapEdgesTest, LockedSidesKeepTheirEdges) {
    battle(44, 11, 85, 1);
    // Without the lock this pairing gives side 0 the west, as the first row of the table above
    // shows; keeping 1 and 0 proves the lock holds.
    gMapSidesLocked = 1;
    chooseMapEdges();
    EXPECT_EQ(gScenario.mapEdge[0], 1);
    EXPECT_EQ(gScenario.mapEdge[1], 0);
}

} // namespace
