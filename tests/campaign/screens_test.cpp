// The campaign screens on the default data, driven headless as a player would: the set-up screen,
// the summary, the long campaign list and a page of scenario slots.
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/install.h"
#include "campaign/long_campaign.h"
#include "campaign/setup_screen.h"
#include "campaign/slot_page.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "campaign/summary.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/drawn_text.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// Steps taken as the screens redraw: each returns true once it has queued its input; a chained
// step runs on the same redraw as the one before it.
struct Step {
    std::function<bool()> fn;
    bool chained;
};
std::deque<Step> gSteps;

void runSteps(int) {
    if (sysPendingInputLines() > 0) return;
    bool first = true;
    while (!gSteps.empty() && (first || gSteps.front().chained)) {
        if (!gSteps.front().fn()) return;
        gSteps.pop_front();
        first = false;
    }
}

void press(int id, bool chained = false) {
    gSteps.push_back({[id] { return shellfix::queueButtonPress(id); }, chained});
}
void check(std::function<void()> fn) {
    gSteps.push_back({[fn] {
                          fn();
                          return true;
                      },
                      true});
}

class CampaignScreens : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        winForceVirtualClockForTest(1);
        resetBattleScreenState();
        driver->setWindowProc(mainWindowProc);
        shellfix::stopShell();
        ASSERT_EQ(shellfix::startShell(gameFolder.string(), 640), 0);
        installBattleScreens();
        std::filesystem::create_directories(shotsDir());
        gSteps.clear();
        setFrameHook(runSteps);
    }
    void TearDown() override {
        setFrameHook(nullptr);
        gSteps.clear();
        winForceVirtualClockForTest(-1);
        DefaultDataBattle::TearDown();
    }
    // A screenshot of the screen as it stands, taken before the next step's input is played.
    void shot(const std::string& name, bool chained = false) {
        const std::string path = (shotsDir() / name).string();
        gSteps.push_back({[path] {
                              sysQueueInputLine("idle 3");
                              sysQueueInputLine("shot " + path);
                              return true;
                          },
                          chained});
    }
    static bool shown(int id) { return shellfix::buttonShown(id); }
};

// The grid's hints are set for every id whether its flag shows or not; they spell a few nations
// apart from the nation name table (some padded with blanks), and every other one as it does.
TEST(CampaignSetUpGrid, HintsSpellTheFlagsNames) {
    clearButtonHints();
    const int16_t buttons = gBattleButtons.count;
    CampaignSetup before1946;
    before1946.startYear = before1946.endYear = 40; // no flag shows: only the hints are set
    addCampaignSetupGrid(before1946);
    const std::map<int, std::string> spelt = {
        {3, "Egypt            "},
        {5, "Syria            "},
        {6, "Israel           "},
        {9, "Great Britain"},
        {10, "PLO              "},
        {11, "Jordan           "},
        {12, "Iran             "},
        {13, "Soviet Union"},
        {14, "USA"},
        {15, "USMC"},
        {19, "Iraq             "},
        {21, "North Korea"},
        {22, "South Korea"},
        {23, "Taiwan           "},
        {24, "Mujadeen         "},
        {25, "North Vietnam    "},
        {26, "South Vietnam    "},
        {27, "Pakistan         "},
        {28, "Afghanistan      "},
        {58, "Bosnia-Herzogovina"},
        {81, "United Nations 5"},
    };
    for (int id = 2; id <= 93; ++id) {
        const char* hint = buttonHint(id);
        const auto it = spelt.find(id);
        const std::string expected =
            it != spelt.end() ? it->second : nationShortName(pickerNationOfButton(id));
        EXPECT_EQ(hint ? hint : "", expected) << "id " << id;
    }
    EXPECT_EQ(gBattleButtons.count, buttons);
    clearButtonHints();
}

TEST_F(CampaignScreens, SetUpScreenChoosesAndContinues) {
    shot("campaign_setup.png");
    check([this] {
        // The defaults of 1976: East Germany shows, the unborn successor states do not.
        EXPECT_TRUE(shown(36 + 2));
        EXPECT_FALSE(shown(51 + 1)); // Slovakia
        EXPECT_TRUE(shown(1000));
        // The end date, a long month, ends before its arrows at x 418 (the dates' ink is 242).
        EXPECT_TRUE(driver->textLogHas("September 1976"));
        int w = 0, h = 0;
        const std::vector<uint8_t> back = SysScreenDriver::surface(gBackSurface, &w, &h);
        int32_t ox = 0, oy = 0;
        getScreenOrigin(&ox, &oy);
        int under = 0;
        for (int y = oy + 388; y < oy + 406 && y < h; ++y)
            for (int x = ox + 417; x < ox + 450 && x < w; ++x)
                under += back[static_cast<size_t>(y) * w + x] == 242;
        EXPECT_EQ(under, 0) << "the end date runs under its arrows";
    });
    press(1001, true);
    press(86 + 1); // Rhodesia for player 2
    press(238);    // end date: next decade stops at April 1980
    press(400);    // Hard
    press(2000);   // Plains
    press(301);    // 9 battles
    shot("campaign_setup_changed.png");
    press(199, true);
    ASSERT_TRUE(showCampaignSetupScreen());
    EXPECT_EQ(gScenario.campNations[0], 11);
    EXPECT_EQ(gScenario.campNations[1], 86);
    EXPECT_EQ(gScenario.campEndYear, 80);
    EXPECT_EQ(gScenario.campEndMonth, 4);
    EXPECT_EQ(gScenario.campBattleCount, 9);
    EXPECT_EQ(gScenario.campDifficulty, 1);
    EXPECT_EQ(gScenario.campTerrain, 0);
    EXPECT_EQ(gScenario.campDateStep, 48 * 100 / 9);
    EXPECT_EQ(gEmail.sideControl, 1);
    EXPECT_EQ(gEmail.playerIsComputer[1], 1);
    EXPECT_EQ(gEmail.controlChosen, 1);
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(CampaignScreens, SetUpExitWritesNothing) {
    gScenario.campBattleCount = 0;
    press(300);
    press(198);
    EXPECT_FALSE(showCampaignSetupScreen());
    EXPECT_EQ(gScenario.campBattleCount, 0);
}

TEST_F(CampaignScreens, SummaryBetweenBattlesAndAtTheEnd) {
    std::memset(gScenario.campaignTallies, 0, sizeof gScenario.campaignTallies);
    gScenario.campaignTallies[4] = 3;
    gScenario.campaignTallies[6] = 1;
    gScenario.campaignTallies[8] = 2;
    gScenario.battlesFought = 6;
    gScenario.battleResult = 1;
    gScenario.month = 1;
    gScenario.year = 105;
    shot("campaign_summary.png");
    press(1, true);
    {
        shellfix::DrawnTextRecorder recorder;
        showCampaignSummary(false);
        // The last result stands between the picture columns (to x 210 and from x 430).
        const shellfix::DrawnText* last =
            shellfix::findDrawn(recorder.drawn(), "Last Result: marginal victory");
        ASSERT_NE(last, nullptr);
        EXPECT_GT(last->x, 210);
        EXPECT_LT(shellfix::textBox(*last).x1, 430);
    }
    EXPECT_TRUE(logged("CAMPAIGN SUMMARY"));
    EXPECT_TRUE(logged("Date: 1/2005"));
    EXPECT_TRUE(logged("marginal victory"));
    shot("campaign_summary_final.png");
    press(1, true);
    showCampaignSummary(true);
    EXPECT_TRUE(logged("THE CAMPAIGN IS FINISHED !!"));
    EXPECT_TRUE(logged("Here is your final score:"));
    EXPECT_FALSE(logged("Campaign Result")); // only a user campaign has a verdict
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(CampaignScreens, LongCampaignListLeavesOnlyByExit) {
    press(1);
    shot("long_campaign_setup.png");
    gSteps.push_back({[] {
                          sysQueueInputLine("key ESC"); // ESC is ignored
                          return true;
                      },
                      true});
    press(198, true);
    shellfix::DrawnTextRecorder recorder;
    EXPECT_EQ(showLongCampaignChoice(), -1);
    EXPECT_TRUE(logged("LONG CAMPAIGN SETUP - First Persian Gulf War (Iran-Iraq)"));
    // The notice stays on the glass, which ends at x 616.
    const shellfix::DrawnText* notice = shellfix::findDrawn(
        recorder.drawn(),
        "(NB - Long Campaigns are NOT IMPLEMENTED in V1 - the list is for demo purposes ONLY!)");
    ASSERT_NE(notice, nullptr);
    EXPECT_LE(shellfix::textBox(*notice).x1, 616);
    EXPECT_STREQ(longCampaignTitle(9), "LONG CAMPAIGN SETUP - None chosen");
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(CampaignScreens, SlotPagesAndTheirArrows) {
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    showSlotListPage(1, 0);
    EXPECT_FALSE(shown(600));
    EXPECT_TRUE(shown(601));
    closeButtonList(&gBattleButtons);
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    showSlotListPage(1, 975);
    EXPECT_TRUE(shown(600));
    EXPECT_FALSE(shown(601));
    EXPECT_TRUE(shown(524));
    // The installation's prepared scenarios hold the first slots; the last page is empty.
    ButtonRec* row = findButton(&gBattleButtons, 500);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->label, "-- Empty Scenario --");
    closeButtonList(&gBattleButtons);
}

} // namespace
