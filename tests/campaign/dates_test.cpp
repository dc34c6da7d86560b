// Campaign dates: the four nations' common window, which campaigns a window covers, the set-up
// screen's clamps and steps, and the date moving on between battles.
#include <gtest/gtest.h>

#include "campaign/generated.h"
#include "campaign/nation_window.h"
#include "campaign/setup_screen.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class CampaignDates : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetCampaignSetup(setup);
    }
    void nations(int16_t a, int16_t b, int16_t c, int16_t d) {
        gCampaignNations[0] = a;
        gCampaignNations[1] = b;
        gCampaignNations[2] = c;
        gCampaignNations[3] = d;
    }
    CampaignSetup setup;
};

TEST_F(CampaignDates, CommonWindowOfFourNations) {
    struct Case {
        int16_t n[4];
        DateWindow want;
    };
    const Case cases[] = {
        {{12, 7, 11, 30}, {1, 46, 12, 120}}, // all full windows
        {{86, 75, 12, 7}, {5, 80, 4, 80}},   // Rhodesia and Zimbabwe: empty, May 1980 .. April 1980
        {{36, 24, 12, 7}, {10, 49, 4, 75}},  // East Germany's start, South Vietnam's end
        {{44, 36, 4, 12}, {10, 49, 9, 90}},  // same first year 1949: the later month wins
        {{91, 0, 12, 7}, {1, 46, 12, 120}},  // nation 91 and nation 0 have the full window
    };
    for (const Case& c : cases) {
        const DateWindow w = commonDateWindow(c.n);
        EXPECT_EQ(w.firstMonth, c.want.firstMonth) << c.n[0] << "," << c.n[1];
        EXPECT_EQ(w.firstYear, c.want.firstYear) << c.n[0] << "," << c.n[1];
        EXPECT_EQ(w.lastMonth, c.want.lastMonth) << c.n[0] << "," << c.n[1];
        EXPECT_EQ(w.lastYear, c.want.lastYear) << c.n[0] << "," << c.n[1];
    }
}

TEST_F(CampaignDates, WindowCoversOnlyCampaignsInside) {
    struct Case {
        int16_t sm, sy, em, ey;
        bool covered;
    };
    // South Vietnam: January 1948 .. April 1975.
    const Case cases[] = {
        {3, 75, 5, 75, false}, {1, 75, 4, 75, true},  {12, 47, 4, 60, false},
        {1, 48, 1, 48, true},  {6, 60, 5, 76, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nationCoversCampaignDates(1, 48, 4, 75, c.sm, c.sy, c.em, c.ey), c.covered)
            << c.sm << "/" << c.sy << ".." << c.em << "/" << c.ey;
    const int16_t four[4] = {24, 12, 7, 11};
    EXPECT_TRUE(isCampaignDateChangeAllowed(four, 1, 100, 1, 110, 1, 1)); // the e-mail set-up's call
    EXPECT_FALSE(isCampaignDateChangeAllowed(four, 1, 100, 1, 110, 0, 0));
}

TEST_F(CampaignDates, ClampKeepsDatesInsideTheWindow) {
    struct Case {
        int16_t n[4];
        int16_t in[4], out[4]; // sm, sy, em, ey
    };
    const Case cases[] = {
        {{36, 12, 7, 11}, {4, 46, 9, 95}, {10, 49, 9, 90}},  // both ends pulled in
        {{36, 12, 7, 11}, {1, 49, 3, 60}, {10, 49, 3, 60}},  // start month raised in the first year
        {{12, 7, 11, 30}, {4, 80, 9, 76}, {9, 76, 9, 76}},   // start after the end year: to the end
        {{36, 12, 7, 11}, {11, 90, 12, 90}, {9, 90, 9, 90}}, // one year, the last: both months lowered
        {{51, 12, 7, 11}, {4, 93, 9, 93}, {4, 93, 9, 93}},   // inside: unchanged
    };
    for (const Case& c : cases) {
        nations(c.n[0], c.n[1], c.n[2], c.n[3]);
        int16_t sm = c.in[0], sy = c.in[1], em = c.in[2], ey = c.in[3];
        clampCampaignDates(sm, sy, em, ey);
        EXPECT_EQ(sm, c.out[0]) << c.n[0] << " " << c.in[0] << "/" << c.in[1];
        EXPECT_EQ(sy, c.out[1]) << c.n[0] << " " << c.in[0] << "/" << c.in[1];
        EXPECT_EQ(em, c.out[2]) << c.n[0] << " " << c.in[0] << "/" << c.in[1];
        EXPECT_EQ(ey, c.out[3]) << c.n[0] << " " << c.in[0] << "/" << c.in[1];
    }
}

TEST_F(CampaignDates, DateButtonsStepAndStopAtTheWindow) {
    // Rhodesia for player 3, then Next Decade on the end date: it stops at April 1980.
    applyCampaignSetupCommand(setup, 1002);
    applyCampaignSetupCommand(setup, 86 + 1); // Rhodesia's grid button
    EXPECT_EQ(gCampaignNations[2], 86);
    applyCampaignSetupCommand(setup, 238);
    EXPECT_EQ(setup.endYear, 80);
    EXPECT_EQ(setup.endMonth, 4);
    applyCampaignSetupCommand(setup, 238);
    EXPECT_EQ(setup.endYear, 80);
    // Month steps wrap without touching the year.
    applyCampaignSetupCommand(setup, 211); // April -> March
    applyCampaignSetupCommand(setup, 211);
    applyCampaignSetupCommand(setup, 211);
    applyCampaignSetupCommand(setup, 211); // -> December
    EXPECT_EQ(setup.startMonth, 12);
    EXPECT_EQ(setup.startYear, 76);
    applyCampaignSetupCommand(setup, 212);
    EXPECT_EQ(setup.startMonth, 1);
    EXPECT_EQ(setup.startYear, 76);
    // Previous Decade twice on the start: stops at the window's first year, January 1948.
    applyCampaignSetupCommand(setup, 227);
    applyCampaignSetupCommand(setup, 227);
    applyCampaignSetupCommand(setup, 227);
    EXPECT_EQ(setup.startYear, 48);
    EXPECT_EQ(setup.startMonth, 1);
}

TEST_F(CampaignDates, ChoosingANationDoesNotClamp) {
    // East Germany's button hides once the end date passes September 1990...
    setup.endYear = 95;
    EXPECT_FALSE(campaignGridShowsNation(36, setup));
    EXPECT_TRUE(campaignGridShowsNation(12, setup));
    // ... but a player may still pick it; the next date button clamps.
    applyCampaignSetupCommand(setup, 36 + 2);
    EXPECT_EQ(gCampaignNations[0], 36);
    EXPECT_EQ(setup.endYear, 95);
    applyCampaignSetupCommand(setup, 202);
    EXPECT_EQ(setup.endYear, 90);
    EXPECT_EQ(setup.endMonth, 9);
    // The grid gives Croatia its own window from June 1991.
    setup.startMonth = 5;
    setup.startYear = 91;
    setup.endMonth = 9;
    setup.endYear = 91;
    EXPECT_FALSE(campaignGridShowsNation(60, setup));
    setup.startMonth = 6;
    EXPECT_TRUE(campaignGridShowsNation(60, setup));
}

TEST_F(CampaignDates, CountersStopAtTheirLimits) {
    for (int i = 0; i < 6; ++i)
        applyCampaignSetupCommand(setup, 2000);
    EXPECT_EQ(gScenario.campTerrain, 999); // six presses: back to DEFAULT MAP
    applyCampaignSetupCommand(setup, 2000);
    EXPECT_EQ(gScenario.campTerrain, 0);
    for (int i = 0; i < 5; ++i)
        applyCampaignSetupCommand(setup, 400);
    EXPECT_EQ(setup.difficulty, 3);
    EXPECT_STREQ(campaignDifficultyText(setup.difficulty), "Hardest (repair -20%)");
    for (int i = 0; i < 9; ++i)
        applyCampaignSetupCommand(setup, 401);
    EXPECT_EQ(setup.difficulty, -3);
    EXPECT_STREQ(campaignDifficultyText(setup.difficulty), "Easiest (repair +20%)");
    for (int i = 0; i < 9; ++i)
        applyCampaignSetupCommand(setup, 301);
    EXPECT_EQ(setup.battles, 5);
    setup.battles = 199;
    applyCampaignSetupCommand(setup, 300);
    applyCampaignSetupCommand(setup, 300);
    EXPECT_EQ(setup.battles, 200);
}

TEST_F(CampaignDates, ContinueWritesTheCampaignFields) {
    writeCampaignFields(setup);
    EXPECT_EQ(gScenario.campBattleCount, 10);
    EXPECT_EQ(gScenario.campStartMonth, 4);
    EXPECT_EQ(gScenario.campStartYear, 76);
    EXPECT_EQ(gScenario.campEndMonth, 9);
    EXPECT_EQ(gScenario.campEndYear, 76);
    EXPECT_EQ(gScenario.campDateStep, 50); // 5 months x 100 / 10
    EXPECT_EQ(gScenario.campDateAccum, 0);
    EXPECT_EQ(gScenario.month, 4);
    EXPECT_EQ(gScenario.year, 76);
    EXPECT_EQ(gScenario.campNations[0], 11);
    EXPECT_EQ(gScenario.campNations[3], 30);
    struct Case {
        int16_t battles, sm, sy, em, ey, step;
    };
    const Case steps[] = {
        {200, 4, 76, 5, 76, 0},     // 100 / 200 rounds down
        {10, 9, 76, 4, 76, 0},      // an end before the start within the year
        {5, 1, 46, 12, 120, 17980}, // 899 months: past 16 bits before the division
        {200, 1, 46, 12, 120, 449},
    };
    for (const Case& c : steps)
        EXPECT_EQ(campaignDateStep(c.battles, c.sm, c.sy, c.em, c.ey), c.step) << c.battles << " " << c.sy;
}

TEST_F(CampaignDates, DateMovesOnBetweenBattles) {
    struct Case {
        int16_t step, accum, month, year, endMonth, endYear, fought, count;
        int16_t wantAccum, wantMonth, wantYear;
    };
    const Case cases[] = {
        {50, 0, 4, 76, 9, 76, 1, 10, 50, 4, 76},      // half a month: no move yet
        {50, 50, 4, 76, 9, 76, 2, 10, 0, 5, 76},      // the second half moves it
        {0, 0, 4, 76, 4, 76, 3, 10, 0, 4, 76},        // a step of 0 never moves
        {0, 0, 4, 76, 4, 76, 10, 10, 0, 4, 121},      // ... and the count ends it
        {250, 20, 11, 76, 6, 90, 1, 10, 70, 1, 77},   // over the new year
        {100, 0, 12, 120, 12, 120, 1, 10, 0, 1, 121}, // past December 2020
        {100, 0, 9, 76, 9, 76, 1, 10, 0, 10, 121},    // past the end month
        {300, 0, 11, 76, 12, 76, 1, 10, 0, 2, 121},   // steps on past the end stay over
    };
    for (const Case& c : cases) {
        gScenario.campDateStep = c.step;
        gScenario.campDateAccum = c.accum;
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        gScenario.campEndMonth = c.endMonth;
        gScenario.campEndYear = c.endYear;
        gScenario.battlesFought = uint16_t(c.fought);
        gScenario.campBattleCount = c.count;
        advanceCampaignDate();
        EXPECT_EQ(gScenario.campDateAccum, c.wantAccum) << c.step << " " << c.month << "/" << c.year;
        EXPECT_EQ(gScenario.month, c.wantMonth) << c.step << " " << c.month << "/" << c.year;
        EXPECT_EQ(gScenario.year, c.wantYear) << c.step << " " << c.month << "/" << c.year;
    }
}

} // namespace
