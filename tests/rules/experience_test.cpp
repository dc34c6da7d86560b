// Experience awards and the updates between battles.
#include <gtest/gtest.h>

#include "rules/experience.h"
#include "state/hooks.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;
using statefix::ScopedScript;

namespace {

class ExperienceTest : public TurnTest {};

TEST_F(ExperienceTest, KillAwardsDrawBelowTheirPoints) {
    statefix::addUnitType(1, 1, 10, kMediumTank);
    gUnitType[1].cost = 50;
    int16_t u = unit(0, kInfantry, 10, 10, 70, 40); // green: factor 20, p = 10 x 20
    int16_t t = unit(1, kMediumTank, 11, 10);
    gUnit[t].unitTypeSlot = 1;
    gForm[2].inUse = 1;
    gForm[2].commander = t; // any leader record in use
    gUnit[u].formation = 2;
    // Points from earlier awards: the new draws are added to them; a full counter stays full.
    const int16_t before[4] = {1000, 10, 20, 32700};
    for (int k = 0; k < 4; ++k)
        gLeadExp[u][k] = before[k];
    gLeadExp[t][0] = 5;
    gLeadExp[t][2] = 7;
    gUnitExp[u] = 2;
    ScopedScript s;
    // leader award (400 mod 256 = 144): total, three branches; unit: two draws below 200;
    // commander award (100): total, three branches.
    s.script.raw({143, 143, 143, 143, 199, 199, 99, 99, 99, 99});
    awardKillExperience(u, t);
    EXPECT_EQ(gLeadExp[u][0], 1143);
    EXPECT_EQ(gLeadExp[u][1], 153) << "infantry branch in full";
    EXPECT_EQ(gLeadExp[u][2], 91) << "other branches half";
    EXPECT_EQ(gLeadExp[u][3], 32767) << "kept within the counter";
    EXPECT_EQ(gUnitExp[u], 400);
    EXPECT_EQ(gLeadExp[t][0], 104);
    EXPECT_EQ(gLeadExp[t][1], 99);
    EXPECT_EQ(gLeadExp[t][2], 56);
    EXPECT_EQ(int(gLeader[u].kills), 1);
    EXPECT_EQ(s.script.left(), 0u);
}

TEST_F(ExperienceTest, NoLeaderMeansNoAward) {
    int16_t u = unit(0, kInfantry, 10, 10, 70, 100);
    gUnit[u].leader = -1;
    gLeadExp[u][0] = 7;
    awardShotExperience(u);
    EXPECT_EQ(gUnitExp[u], 0) << "an elite unit earns nothing for shots";
    awardHitExperience(u);
    EXPECT_EQ(gUnitExp[u], 1);
    EXPECT_EQ(gLeadExp[u][0], 7);
    awardLeaderExperience(-1, 50, u); // must not touch anything
    awardLeaderExperience(1000, 50, u);
}

TEST_F(ExperienceTest, BetweenBattlesExperienceStopsAfterItsSteps) {
    int16_t u = unit(0, kInfantry, 10, 10, 70, 70);
    gUnit[u].coreUnit = 1;
    gUnitExp[u] = 2000;
    gLeader[u].inUse = 0;
    gTurnHooks.reportExperienceGain = [](int16_t v) {
        note("gain(" + std::to_string(gUnit[v].experience) + ")");
    };
    updateUnitsBetweenBattles();
    EXPECT_EQ(gUnit[u].experience, 79);
    EXPECT_EQ(gUnitExp[u], 0);
    EXPECT_GE(gUnit[u].morale, 49);
    EXPECT_LE(gUnit[u].morale, 90);
    // A draw counts in the third pair of tallies.
    EXPECT_EQ(int(gScenario.campaignTallies[4]), 1);
    EXPECT_EQ(int(gScenario.campaignTallies[2]), 0);
}

TEST_F(ExperienceTest, CommandersArePromotedOrReplaced) {
    gStateHooks.announceLeaderChange = [](int16_t l, int16_t f, int16_t, int16_t kind) {
        note("sheet(" + std::to_string(l) + "," + std::to_string(f) + "," + std::to_string(kind) + ")");
    };
    int16_t a = unit(0, kInfantry, 10, 10);
    int16_t b = unit(0, kInfantry, 11, 10);
    int16_t c = unit(0, kInfantry, 12, 10);
    gForm[0] = {};
    for (int f : {0, 1, 2}) {
        gForm[f].inUse = 1;
        gForm[f].side = 0;
    }
    gForm[0].commander = a;
    gForm[1].commander = b;
    gForm[2].commander = c;
    gLeader[a].rank = 4; // the first formation: replaced below rank 5
    gLeader[b].rank = 3; // always promoted
    gLeader[c].rank = 2; // replaced
    for (int16_t l : {a, b, c})
        gLeader[l].inUse = 0; // skip the rating updates
    updateUnitsBetweenBattles();
    EXPECT_EQ(gLeader[a].rank, 6);
    EXPECT_EQ(gLeader[b].rank, 4);
    EXPECT_EQ(gLeader[c].rank, 6);
    EXPECT_TRUE(called("sheet(0,0,2)"));
    EXPECT_TRUE(called("sheet(1,1,1)"));
    EXPECT_TRUE(called("sheet(2,2,2)"));
}

// Skill points are kept within 0..110, not left alone outside it: 95 after a major win (result
// 2) with a roll of 9 is 113, kept at 110, enough for the promotion roll (99 + 99 > 25 x 6); a
// drawn battle at 2 points with a roll of 0 is -4, kept at 0.
TEST_F(ExperienceTest, SkillPointsAreKeptWithinTheirRange) {
    struct Case {
        int result, before, roll, skill, rank;
    } cases[] = {{2, 95, 9, 10, 7}, {0, 2, 0, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        resetGameState();
        gStateHooks.announceLeaderChange = [](int16_t, int16_t, int16_t, int16_t) {};
        gScenario.battleResult = static_cast<int16_t>(c.result);
        int16_t a = unit(0, kInfantry, 10, 10);
        gForm[0] = {};
        gForm[0].inUse = 1;
        gForm[0].side = 0;
        gForm[0].commander = a;
        gLeader[a] = {};
        gLeader[a].inUse = 1;
        gLeader[a].rank = 6;
        gLeader[a].skillPoints = static_cast<uint8_t>(c.before);
        ScopedScript s;
        // rally, three branches, the skill roll, the kills roll; then the promotion roll
        s.script.raw({0, 0, 0, 0, 0, 0, 0, 0, c.roll, 0, 99, 99});
        updateUnitsBetweenBattles();
        EXPECT_EQ(+gLeader[a].skillPoints, c.skill);
        EXPECT_EQ(+gLeader[a].rank, c.rank);
    }
}

} // namespace
