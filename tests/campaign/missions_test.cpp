// The missions of a campaign battle: the roll's shift by nations, date and core, the battle-type
// rows, and the special battle and wide river draws of each row.
#include <gtest/gtest.h>

#include "campaign/missions.h"
#include "campaign/special_battles.h"
#include "mapgen/location_table.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class CampaignMissions : public statefix::StateTest {};

// Neighbouring cases probe the edges of a rule. 7 v 45 earns 55 in May 1982 and nothing in May
// 1983, and 12 v 14 loses 10 in October 1950 but nothing in September. The order of the nations
// counts too: 45 v 7 in May 1982 gives -50 instead of 55.
TEST_F(CampaignMissions, ModifierByWhoFightsWhomAndWhen) {
    struct Case {
        int16_t a, b, month, year, want;
    };
    const Case cases[] = {
        {11, 70, 6, 95, 55},  {11, 22, 6, 85, 55},  {7, 45, 5, 82, 55},    {7, 45, 5, 83, 0},
        {6, 50, 1, 58, 55},   {12, 72, 1, 68, 55},  {15, 58, 1, 70, 55},   {13, 23, 1, 68, 45},
        {45, 7, 5, 82, -50},  {45, 7, 5, 83, 0},    {23, 12, 1, 68, -30},  {26, 11, 1, 85, -30},
        {72, 12, 1, 68, -40}, {56, 52, 1, 80, -40}, {52, 56, 1, 80, 35},   {86, 75, 1, 79, 35},
        {7, 53, 1, 80, 20},   {11, 26, 1, 80, 20},  {12, 14, 10, 50, -10}, {12, 14, 9, 50, 0},
        {7, 11, 6, 85, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(campaignMissionModifier(c.a, c.b, c.month, c.year), c.want)
            << c.a << " v " << c.b << " " << c.year;
}

TEST_F(CampaignMissions, IraqInNinetyOneNineTimesInTen) {
    statefix::ScopedScript s;
    s.script.raw({5, 0});
    EXPECT_EQ(campaignMissionModifier(7, 17, 1, 91), 45);
    // A draw of 1 goes on with the later rules: U.S. Army against Iraq has none.
    EXPECT_EQ(campaignMissionModifier(12, 17, 1, 91), 0);
    // An empty script shows that the two calls together used both draws, one each.
    EXPECT_EQ(s.script.left(), 0u);
}

TEST_F(CampaignMissions, CoreBonusAndBattleTypeRows) {
    const struct {
        int32_t value;
        int16_t bonus;
    } bonuses[] = {{34999, 0}, {35000, 10}, {40000, 10}, {40001, 20}, {50000, 20}, {50001, 30}};
    for (const auto& b : bonuses)
        EXPECT_EQ(coreValueBonus(b.value), b.bonus) << b.value;
    // The list holds both edges of the inner rows. It also goes past 0..99, because the roll is
    // shifted by nations and core before the row is chosen.
    const struct {
        int16_t roll, row;
    } rows[] = {{140, 0}, {86, 0}, {85, 1}, {66, 1}, {65, 2}, {31, 2}, {30, 3}, {16, 3}, {15, 4}, {-40, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(missionRow(r.roll), r.row) << r.roll;
}

struct Roll {
    const char* what;
    int16_t a, b;
    uint16_t fought;
    uint8_t campNum;
    int16_t specialBefore;
    std::initializer_list<int32_t>
        draws; // raw values: randomBelow(100) is the value, randomOneTo(100) one more
    uint8_t mission0, mission1;
    int16_t special;
    uint8_t notice, river;
};

TEST_F(CampaignMissions, RollsPickMissionsSpecialBattlesAndRivers) {
    // 7 v 11 in June 1985 has a modifier of 0, so the first raw value is the roll itself. In the
    // second case 86 picks row 0 (missions 0 and 3), raw 50 is a 51 that draws no special battle,
    // and raw 8 is a 9 that sets the river.
    const Roll rolls[] = {
        {"insurgent's first battle is a meeting", 72, 12, 0, 1, 0, {50, 99, 99}, 1, 1, 0, 0, 0},
        {"86 assaults, river on the second draw", 7, 11, 1, 1, 0, {86, 50, 8}, 0, 3, 0, 0, 1},
        {"river only without a special battle", 7, 11, 1, 1, 0, {90, 29}, 0, 3, 2, 0, 0},
        {"river drawn but not set outside these campaigns", 7, 11, 1, 3, 0, {90, 50, 3}, 0, 3, 0, 0, 0},
        {"85 advances against a delay", 7, 11, 1, 1, 0, {85, 19}, 1, 2, 2, 0, 0},
        {"meeting: kind 2 fails, kind 1 takes", 7, 11, 1, 1, 0, {40, 10, 9}, 1, 1, 1, 1, 0},
        {"30 delays", 7, 11, 1, 1, 0, {30, 99}, 2, 1, 0, 0, 0},
        {"15 defends, kind 1 shows its notice", 7, 11, 1, 1, 0, {15, 19}, 3, 0, 1, 1, 0},
        {"no special draw while one is set", 7, 11, 1, 1, 2, {40}, 1, 1, 2, 0, 0},
    };
    for (const Roll& r : rolls) {
        statefix::ScopedScript s;
        s.script.raw(r.draws);
        gScenario.nation[0] = uint8_t(r.a);
        gScenario.nation[1] = uint8_t(r.b);
        gScenario.month = 6;
        gScenario.year = 85;
        gScenario.battlesFought = r.fought;
        gCampNum = r.campNum;
        gSpecialBattle = r.specialBefore;
        // The notice and both river flags start at 1, so a 0 afterwards proves that the call
        // cleared them and did not just leave them alone.
        gSpecialBattleNotice = 1;
        gWideRiver = 1;
        gWideRiverRandom = 1;
        chooseCampaignMissions();
        EXPECT_EQ(gScenario.mission[0], r.mission0) << r.what;
        EXPECT_EQ(gScenario.mission[1], r.mission1) << r.what;
        EXPECT_EQ(gSpecialBattle, r.special) << r.what;
        EXPECT_EQ(gSpecialBattleNotice, r.notice) << r.what;
        EXPECT_EQ(gWideRiver, r.river) << r.what;
        if (r.river) {
            EXPECT_EQ(gWideRiverRandom, 0) << r.what;
        }
        // Leftover values would mean a skipped draw. The last case depends on this: with a special
        // battle already set, only the roll itself is taken.
        EXPECT_EQ(s.script.left(), 0u) << r.what;
    }
}

} // namespace
