// The spotting pass settles the pairs that need no contest from what it holds of its own unit; what
// it holds must be read again after every call-out.
#include <gtest/gtest.h>

#include <string>

#include "rules/spotting.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;

namespace {

class QuietPairsTest : public TurnTest {};

// The near enemy's reaction fire changes the mover; the far enemy after it in the list (25 hexes off,
// beyond every sight at visibility 20 before the fire) must be weighed with the mover as it is now:
// moved to one hex from it (each sees the other, and the far one fires too), or given sight of 30
// hexes (it sees the far one over the open ground; the far one, of sight 20, still not it).
TEST_F(QuietPairsTest, ReactionFireThatChangesTheMoverReachesTheLaterPairs) {
    static void (*change)(int16_t);
    const struct {
        const char* what;
        void (*change)(int16_t);
        int farSeesMover, moverSeesFar;
    } cases[] = {
        {"moved beside the far enemy", [](int16_t m) { gLoc[m].x = 34; }, 1, 1},
        {"given long sight", [](int16_t m) { gUnit[m].vision = 30; }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const int16_t mover = unit(0, kInfantry, 10, 10);
        const int16_t near = unit(1, kInfantry, 12, 10);
        const int16_t far = unit(1, kInfantry, 35, 10);
        change = c.change;
        gTurnRules.triggerReactionFire = [](int32_t r, int32_t t) -> int16_t {
            note("react(" + std::to_string(r) + "," + std::to_string(t) + ")");
            if (r == 1) change(static_cast<int16_t>(t));
            return 0;
        };
        updateUnitSpotting(mover, kSpotAfterMove, 0);
        EXPECT_TRUE(called("react(1,0)"));
        EXPECT_EQ(called("react(2,0)"), c.farSeesMover == 1);
        EXPECT_EQ(gLosList[near * 1000 + mover], 1) << "the near one saw it before the fire";
        EXPECT_EQ(gLosList[far * 1000 + mover], c.farSeesMover);
        EXPECT_EQ(gLosList[mover * 1000 + far], c.moverSeesFar);
    }
}

} // namespace
