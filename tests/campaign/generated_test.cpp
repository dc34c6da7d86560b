// The draws of a generated campaign's battles, its first purchase points, and the battle points
// preferences it clears for itself without touching the player's preferences file.
#include <filesystem>

#include <gtest/gtest.h>

#include "campaign/generated.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class GeneratedCampaign : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        const int16_t n[4] = {7, 14, 11, 19};
        for (int i = 0; i < 4; ++i)
            gScenario.campNations[i] = n[i];
    }
};

TEST_F(GeneratedCampaign, OpponentIsPlayerTwoToFour) {
    struct Case {
        int32_t raw; // randomOneTo(3) is raw + 1
        uint8_t month, year;
        bool koreaRule;
        int16_t want;
    };
    const Case cases[] = {
        {0, 6, 50, true, 19},  // China in June 1950 gives way to North Korea
        {0, 10, 50, true, 19}, // ... up to October
        {0, 11, 50, true, 14}, // November: China
        {0, 5, 50, true, 14},  // May: China
        {0, 6, 50, false, 14}, // the later battles keep China
        {1, 6, 50, true, 11},  // player 3
        {2, 6, 50, true, 19},  // player 4
    };
    for (const Case& c : cases) {
        statefix::ScopedScript s;
        s.script.raw({c.raw});
        gScenario.month = c.month;
        gScenario.year = c.year;
        EXPECT_EQ(drawCampaignOpponent(c.koreaRule), c.want)
            << c.raw << " " << int(c.month) << "/" << int(c.year);
    }
    // Without North Korea among the players China stays.
    gScenario.campNations[3] = 12;
    statefix::ScopedScript s;
    s.script.raw({0});
    gScenario.month = 7;
    gScenario.year = 50;
    EXPECT_EQ(drawCampaignOpponent(true), 14);
}

TEST_F(GeneratedCampaign, VisibilityAndFirstPurchasePoints) {
    {
        statefix::ScopedScript s;
        s.script.raw({1, 4, 2});
        EXPECT_EQ(drawCampaignVisibility(), 4);
    }
    struct Case {
        int16_t startYear, pref;
        int32_t raw;
        uint16_t want;
    };
    const Case cases[] = {
        {46, 0, 0, 450}, {46, 0, 249, 699}, {120, 0, 249, 4399}, {76, 0, 100, 2050}, {76, 3000, 100, 3000},
    };
    for (const Case& c : cases) {
        statefix::ScopedScript s;
        s.script.raw({c.raw});
        gScenario.campStartYear = c.startYear;
        gPref[PREF_POINT0] = c.pref;
        EXPECT_EQ(firstCampaignPurchasePoints(), c.want) << c.startYear << " " << c.pref;
    }
}

TEST_F(GeneratedCampaign, HeldPreferencesStayOutOfThePlayersFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute("campaign-prefs-game");
    fs::remove_all(folder);
    fs::create_directories(folder / "game data");
    const std::string before = gameFolder();
    setGameFolder(folder.string());
    gPref[PREF_POINT0] = 2500;
    gPref[PREF_POINT1] = 1800;
    ASSERT_TRUE(writePreferencesFile());
    holdPreferenceForCampaign(PREF_POINT0, 0);
    holdPreferenceForCampaign(PREF_POINT1, 0);
    holdPreferenceForCampaign(PREF_POINT0, 0); // a second hold keeps the player's value
    EXPECT_EQ(gPref[PREF_POINT0], 0);
    ASSERT_TRUE(writePreferencesFile());
    releaseCampaignPreferences();
    EXPECT_EQ(gPref[PREF_POINT0], 2500);
    EXPECT_EQ(gPref[PREF_POINT1], 1800);
    gPref[PREF_POINT0] = gPref[PREF_POINT1] = 7;
    readPreferencesFile();
    EXPECT_EQ(gPref[PREF_POINT0], 2500);
    EXPECT_EQ(gPref[PREF_POINT1], 1800);
    // Reading the file while held gives the player's values back and ends the hold.
    holdPreferenceForCampaign(PREF_POINT0, 0);
    readPreferencesFile();
    EXPECT_EQ(gPref[PREF_POINT0], 2500);
    gPref[PREF_POINT0] = 900; // the player's own change on the preferences screen
    ASSERT_TRUE(writePreferencesFile());
    releaseCampaignPreferences();
    EXPECT_EQ(gPref[PREF_POINT0], 900);
    setGameFolder(before);
    fs::remove_all(folder);
}

} // namespace
