// The campaign score, the result texts and the date line of the summary.
#include <cstring>

#include <gtest/gtest.h>

#include "campaign/summary.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Checks the campaign score, the verdict drawn from it and the summary's texts against worked
// values. The fixture writes the result counts straight into the global scenario and
// campaignScore() takes no arguments, so a test must set the counts, and gMoney and gCampNum where
// money matters, before it calls.
class CampaignSummaryValues : public statefix::StateTest {
  protected:
    void TearDown() override {
        // The pointer may still aim at a record on the finished test's stack, so it is cleared
        // before another test can read through it.
        gUserCampaignScoring = nullptr;
        StateTest::TearDown();
    }
    // Decisive defeats, marginal defeats, draws, marginal victories, decisive victories.
    static void tallies(int16_t dd, int16_t md, int16_t d, int16_t mv, int16_t dv) {
        // The counts go into the even slots 0 to 8; zeroing everything first keeps an earlier case
        // out of the sum.
        std::memset(gScenario.campaignTallies, 0, sizeof gScenario.campaignTallies);
        gScenario.campaignTallies[0] = dd;
        gScenario.campaignTallies[2] = md;
        gScenario.campaignTallies[4] = d;
        gScenario.campaignTallies[6] = mv;
        gScenario.campaignTallies[8] = dv;
    }
};

// A decisive victory weighs 3, a marginal one 2, a draw 1: the first row is 2 * 3 + 1 * 2 + 3 * 1
// = 11.
TEST_F(CampaignSummaryValues, ScoreCountsVictoriesAndDraws) {
    const struct {
        int16_t t[5];
        int16_t score;
    } cases[] = {
        {{0, 0, 3, 1, 2}, 11}, // 2 decisive, 1 marginal, 3 draws
        {{7, 4, 0, 0, 0}, 0},  // defeats count nothing
        {{0, 0, 0, 0, 200}, 600},
        {{0, 0, 32000, 0, 32000}, 32767}, // held to 16 bits
    };
    for (const auto& c : cases) {
        tallies(c.t[0], c.t[1], c.t[2], c.t[3], c.t[4]);
        EXPECT_EQ(campaignScore(), c.score) << c.t[4] << " " << c.t[3] << " " << c.t[2];
    }
}

TEST_F(CampaignSummaryValues, UserCampaignAddsMoneyByItsDivisor) {
    UserCampaignScoring record{{5, 10, 15, 20}, 0};
    gUserCampaignScoring = &record;
    gCampNum = 3;
    gMoney = 50000;
    tallies(0, 0, 1, 1, 1);        // 6
    EXPECT_EQ(campaignScore(), 6); // divisor 0: no money
    record.moneyDivisor = 20000;
    // The divisor is held to 9999 and the division drops the remainder: 50000 / 9999 = 5, so the
    // score is 11.
    EXPECT_EQ(campaignScore(), 6 + 50000 / 9999);
    EXPECT_EQ(record.moneyDivisor, 9999); // stored back in the record
    gCampNum = 1;
    EXPECT_EQ(campaignScore(), 6); // a generated campaign has no money term
    // Each level is the lowest score of the next better verdict: with levels 10 and 15, 14 is
    // still a draw.
    const struct {
        int16_t score;
        const char* verdict;
    } verdicts[] = {{4, "- Decisively beaten"},
                    {5, "- Marginally beaten"},
                    {14, "- A draw"},
                    {19, "- Marginal win"},
                    {20, "- Decisive victory"}};
    for (const auto& v : verdicts)
        EXPECT_STREQ(userCampaignVerdict(v.score, record.victoryLevel), v.verdict) << v.score;
}

TEST_F(CampaignSummaryValues, ResultTextsAndDateLine) {
    EXPECT_STREQ(campaignResultText(-2), "decisive defeat");
    EXPECT_STREQ(campaignResultText(0), "draw");
    EXPECT_STREQ(campaignResultText(2), "decisive victory");
    EXPECT_STREQ(campaignResultText(3), "");
    char line[40];
    // Years count from 1900, so 105 prints as 2005.
    formatSummaryDate(line, sizeof line, 1, 105);
    EXPECT_STREQ(line, "Date: 1/2005\n");
    formatSummaryDate(line, sizeof line, 6, 85);
    EXPECT_STREQ(line, "Date: 6/1985\n");
    formatSummaryDate(line, sizeof line, 3, 100);
    EXPECT_STREQ(line, "Date: 3/2000\n");
}

} // namespace
