// The turns a generated battle adds to its limit, worked by hand from the map height, the missions,
// water and winter.
#include <gtest/gtest.h>

#include <utility>

#include "frontend/turn_limit.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class TurnLimit : public statefix::StateTest {};

TEST_F(TurnLimit, SizeMissionsWaterAndTheSeventyTurnCap) {
    struct Case {
        int rows;
        uint8_t mission0, mission1;
        uint8_t season, wideRiver, climate;
        int limit;
        std::initializer_list<int32_t> draws; // raw draws, each below its bound: the draw itself
        int16_t added;
    } cases[] = {
        {40, 1, 1, 1, 0, 2, 15, {}, -2},      // small map, meeting engagement, summer
        {60, 0, 1, 1, 0, 2, 15, {}, -1},      //
        {80, 1, 1, 1, 0, 2, 15, {}, 0},       //
        {100, 0, 3, 1, 0, 2, 15, {2}, 10},    // defence: (1..3 -> 3) + S 1 + 5, then + S
        {200, 2, 1, 1, 0, 2, 15, {0, 1}, 12}, // delay: 1 + 2 + S 6 / 2, then + S
        {181, 2, 0, 1, 0, 2, 15, {1, 1}, 13}, // S 6: 2 + 2 + 3 + 6
        {70, 1, 1, 2, 0, 2, 15, {3}, 8},      // winter: (1..4 -> 4) + 4
        {70, 1, 1, 1, 0, 3, 15, {0}, 5},      // tropical climate
        {200, 3, 0, 1, 1, 2, 21, {2, 3}, 28}, // 3 + 6 + 5 + 6 + 8 stays under 70 from 21
        {200, 3, 0, 1, 1, 2, 65, {2, 3}, 5},  // ... but from 65 the total is held at 70
        {121, 0, 1, 1, 0, 2, 70, {}, 0},      // S 3 at the cap already
    };
    for (const Case& c : cases) {
        gMaxY = c.rows;
        gScenario.mission[0] = c.mission0;
        gScenario.mission[1] = c.mission1;
        gScenario.season = c.season;
        gScenario.climateClass = c.climate;
        gWideRiver = c.wideRiver;
        gBeach = 0;
        gScenario.turnLimit = static_cast<uint8_t>(c.limit);
        statefix::ScopedScript s;
        s.script.raw(c.draws);
        EXPECT_EQ(computeTurnLimit(0), c.added) << c.rows << " rows, limit " << c.limit;
        EXPECT_EQ(s.script.left(), 0u);
    }
}

TEST_F(TurnLimit, ABeachBattleTakesTheWaterTurns) {
    gMaxY = 70;
    gScenario.mission[0] = gScenario.mission[1] = 1;
    gScenario.season = 1;
    gScenario.climateClass = 2;
    gBeach = 1;
    gScenario.turnLimit = 15;
    statefix::ScopedScript s;
    s.script.raw({0});
    EXPECT_EQ(computeTurnLimit(12), 5);
}

// The location's own extra turns come from its row of the location table: on a 40-row map with two
// advancing sides in summer without water the answer is -2 plus them (row 202 has 7, row 0 none).
TEST_F(TurnLimit, TheLocationAddsItsOwnExtraTurns) {
    for (const auto& [location, added] : {std::pair{202, 5}, std::pair{0, -2}, std::pair{999, -2}}) {
        gMaxY = 40;
        gScenario.mission[0] = gScenario.mission[1] = 1;
        gScenario.season = 1;
        gScenario.climateClass = 2;
        gWideRiver = 0;
        gBeach = 0;
        gScenario.turnLimit = 15;
        statefix::ScopedScript s;
        EXPECT_EQ(computeTurnLimit(static_cast<int16_t>(location)), added) << location;
        EXPECT_EQ(s.script.left(), 0u);
    }
}

} // namespace
