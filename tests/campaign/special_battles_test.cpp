// The special-battle rolls that need no notice: the easy levels, the pause after a special battle,
// a failed roll and a kind that shows nothing.
#include <gtest/gtest.h>

#include "campaign/special_battles.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Adds nothing to the shared state fixture; it gives these tests their own suite name.
class SpecialBattles : public statefix::StateTest {};

// The comparison is strict, so each draw sits exactly on its limit: at Hard, 2 + 10 = 12 and a
// draw of 12 fails.
TEST_F(SpecialBattles, RollsThatYieldNoSpecialBattle) {
    struct Case {
        const char* what;
        int8_t difficulty;
        int16_t before;
        std::initializer_list<int32_t> draws;
    } cases[] = {
        {"Normal never rolls", 0, 2, {}},
        {"Easiest never rolls", -3, 0, {}},
        {"just after a special battle: no roll", 3, 1, {}},
        {"Hard: 12 is not below 2 + 10", 1, 0, {12}},
        {"Harder: 15 is not below 5 + 10", 2, 0, {15}},
        {"Hardest: 10 is not below 10", 3, 0, {10}},
    };
    for (const Case& c : cases) {
        gScenario.campDifficulty = c.difficulty;
        // Starting at 1 or 2 shows that the marker is cleared even when no roll is made, so the
        // pause lasts for one call.
        gSpecialBattle = c.before;
        // Two distinct missions, so a swap or an overwrite by a failed roll would be seen.
        gScenario.mission[0] = 0;
        gScenario.mission[1] = 3;
        statefix::ScopedScript s;
        s.script.raw(c.draws);
        EXPECT_EQ(rollSpecialBattle(), 0) << c.what;
        EXPECT_EQ(gSpecialBattle, 0) << c.what;
        EXPECT_EQ(s.script.left(), 0u) << c.what;
        EXPECT_EQ(gScenario.mission[0], 0) << c.what;
        EXPECT_EQ(gScenario.mission[1], 3) << c.what;
    }
}

TEST_F(SpecialBattles, AKindWithoutANoticeShowsNothing) {
    for (int16_t kind : {0, 10, 98, -1}) {
        // Both start nonzero, so the zeros below prove they were cleared; the call still returns
        // 1.
        gSpecialBattle = 2;
        gSpecialBattleNotice = 1;
        EXPECT_EQ(showSpecialBattle(kind), 1) << kind;
        EXPECT_EQ(gSpecialBattle, 0) << kind;
        EXPECT_EQ(gSpecialBattleNotice, 0) << kind;
    }
}

} // namespace
