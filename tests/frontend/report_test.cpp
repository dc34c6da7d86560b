// The battle report and briefing on the default game data, driven headless: scoring the fixture
// battle shows the report with both sides' losses and scores, its buttons open the roster and the
// map review and come back, and the result text follows; the briefing panel and the notices shown
// between campaign battles. Screenshots go to <build>/shots/frontend-*.png.
#include <string>
#include <vector>

#include <map>
#include <set>
#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/install.h"
#include "battleui/panels.h"
#include "battleui/roster.h"
#include "frontend/install.h"
#include "frontend/report.h"
#include "shell/text.h"
#include "platform/gfx/gfx.h"
#include "frontend/scoring.h"
#include "rules/hooks_turn.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "state/hooks.h"
#include "state/formations.h"
#include "state/pbem.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/drawn_text.h"

namespace {

class Report : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        driver->setWindowProc(mainWindowProc);
        resetBattleScreenState();
        installBattleScreens();
        installFrontEndScreens();
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        gPref[PREF_ANIMATION] = 0;
        gSideControl = 1; // the human plays side 0
        for (int i = 0; i < 21; ++i)
            gScenario.objectiveOwner[i] = 222;
        gScenario.objectiveX[0] = 4;
        gScenario.objectiveY[0] = 8;
        gScenario.objectiveOwner[0] = 0;
        gScenario.objectiveValue[0] = 150;
        gScenario.objectiveX[1] = 15;
        gScenario.objectiveY[1] = 4;
        gScenario.objectiveOwner[1] = 1;
        gScenario.objectiveValue[1] = 45;
        std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", "Fulda Gap");
        gScenario.location = 12;
    }
    void TearDown() override {
        resetBattleScreenState();
        resetShellHooks();
        DefaultDataBattle::TearDown();
    }
    std::string shot(const char* name) const { return "shot " + (shotsDir() / name).string(); }
    battlefix::DefaultBattleUnits units;
};

// What lies behind each loss-table label as it is drawn: its backing colour, else the glass just
// left of it.
std::map<std::string, int> gLabelBehind;
void noteLabelBehind(const GfxPane* pane, int x, int y, const TextColourTable*, const char* text) {
    static const std::set<std::string> labels = {"Men",  "Artillery",           "Soft Vehicles", "APCs",
                                                 "AFVs", "Air Transports/Helos", "Aircraft"};
    if (labels.count(text)) gLabelBehind[text] = gTextBackground != -1 ? gTextBackground : gfxReadPixel(pane, x - 3, y + 3);
}
// Side 1's squad on the hill is destroyed and the Chieftain damaged: side 0 holds 150 and scores
// the squad's cost, side 1 holds 45 and scores the damage (30). The report shows the figures; the
// Player 1 button opens the roster, View Map the map review, Continue the result text.
TEST_F(Report, ScoringTheFixtureBattleShowsTheReport) {
    UnitRec& squad = gUnit[units.squad];
    squad.status = kStatusDestroyed;
    squad.casualtyTally = squad.men;
    const int menLost = squad.men;
    squad.men = 0;
    gUnit[units.tank].lossPoints = 30;
    const uint32_t squadCost = static_cast<uint16_t>(squad.cost);
    ASSERT_GT(squadCost, 0u);
    // Player 1's units in a formation of their own, as bought units are: the roster lists them.
    const int16_t f = allocateFormation(0);
    ASSERT_GE(f, 0);
    gForm[f].inUse = 1;
    gForm[f].side = 0;
    gForm[f].leadUnit = units.tank;
    gUnit[units.tank].formation = gUnit[units.section].formation = f;
    gUnit[units.section].formPlace = 1;
    // The play area lies at (192, 144) of the 1024 x 768 screen.
    driver->queue({"idle 20", shot("frontend-report.png"), "click 382 554", "idle 60",
                   shot("frontend-roster-player1.png"), "key ESC", "idle 60", "click 662 554", "idle 60",
                   "key q", "idle 60", "key ESC", "idle 60", shot("frontend-result.png"), "click 347 570",
                   "idle 5"});
    gLabelBehind.clear();
    setTextDrawHook(noteLabelBehind);
    EXPECT_EQ(driver->run([] { scoreBattle(); }), SysScreenDriver::Outcome::Returned);
    setTextDrawHook(nullptr);

    ASSERT_EQ(gRosterLineCount, 2);
    EXPECT_EQ(gRosterLines[0].unit, units.tank);
    EXPECT_EQ(gRosterLines[1].unit, units.section);
    EXPECT_TRUE(logged("Chieftain Mk5"));
    EXPECT_EQ(gScenario.battleScore[0], 150 + squadCost);
    EXPECT_EQ(gScenario.battleScore[1], 45u + 30u);
    const int16_t expected = battleResultForScores(150 + squadCost, 75);
    EXPECT_EQ(gScenario.battleResult, expected);
    EXPECT_GE(expected, 1) << "at least twice the enemy's score";
    EXPECT_EQ(gScenario.lossesBattle[1][4], 1) << "an infantry squad";
    EXPECT_EQ(gScenario.menLostBattle[1], menLost);

    EXPECT_TRUE(logged("BATTLE REPORT"));
    EXPECT_TRUE(logged("  Player 1 Losses   Player 2 Losses"));
    char nations[64];
    std::snprintf(nations, sizeof nations, "   %-15.15s   %-15.15s", "GB", "Russia");
    EXPECT_TRUE(logged(nations)) << nations;
    char men[64];
    std::snprintf(men, sizeof men, "%5d : %5d     %5d : %5d", 0, 0, menLost, menLost);
    EXPECT_TRUE(logged(men)) << men;
    // Row labels keep their own inks; the figures take the heading's ink 13, readable in every row.
    const std::vector<shellfix::DrawnText> drawn = shellfix::parseTextLog(driver->textLog());
    const shellfix::DrawnText* menLabel = shellfix::findDrawn(drawn, "Men");
    const shellfix::DrawnText* menFigures = shellfix::findDrawn(drawn, men);
    ASSERT_NE(menLabel, nullptr);
    ASSERT_NE(menFigures, nullptr);
    EXPECT_EQ(menLabel->ink, 16);
    EXPECT_EQ(menFigures->ink, 13);
    // Every label reads on what is behind it (a contrast of 3 at least), the dim inks of Men and
    // AFVs too.
    ASSERT_EQ(gLabelBehind.size(), 7u);
    for (const auto& [label, behind] : gLabelBehind) {
        const shellfix::DrawnText* d = shellfix::findDrawn(drawn, label);
        ASSERT_NE(d, nullptr) << label;
        EXPECT_GE(inkContrast(d->ink, behind), 3.0) << label << " in ink " << d->ink << " on " << behind;
    }
    EXPECT_TRUE(logged("Air Transports/Helos"));
    char score[64];
    std::snprintf(score, sizeof score, "%-20s %6u ", "GB", static_cast<unsigned>(150 + squadCost));
    EXPECT_TRUE(logged(score)) << score;
    EXPECT_TRUE(logged("Continue"));
    EXPECT_TRUE(logged("View Map"));
    std::printf("screenshot: %s\nscreenshot: %s\n", (shotsDir() / "frontend-report.png").c_str(),
                (shotsDir() / "frontend-result.png").c_str());
}

// A campaign battle left for the main menu shows nothing and keeps the last result.
TEST_F(Report, BattleLeftForTheMainMenuShowsNoReport) {
    gQuitToMainMenu = 1;
    gScenario.battleResult = -1;
    gScenario.battleScore[0] = 900;
    EXPECT_EQ(driver->run([] { showBattleReport(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gScenario.battleResult, -1);
    EXPECT_FALSE(logged("BATTLE REPORT"));
    gQuitToMainMenu = 0;
}

TEST_F(Report, BriefingPanel) {
    showWholeMap();
    gScenario.month = 6;
    gScenario.year = 105;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    EXPECT_EQ(driver->run([] { showBattleBriefing(1); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(writeShot("frontend-briefing.png"));
    EXPECT_TRUE(logged("Russia vs GB\\n")) << "told from side 1";
    EXPECT_TRUE(logged("Date: 6/2005\\n"));
    EXPECT_TRUE(logged("Battle Location: 12"));
    EXPECT_TRUE(logged("Fulda Gap "));
    EXPECT_TRUE(logged("Defend"));
}

// The notices the rules and the formations show between campaign battles, through their hooks.
TEST_F(Report, ExperienceAndPromotionNotices) {
    showWholeMap();
    gUnit[units.tank].experience = 85;
    gTurnHooks.reportExperienceGain(units.tank);
    EXPECT_TRUE(logged("Chieftain Mk5 improves\\n\\n"));
    EXPECT_TRUE(logged("and is veteran unit\\n"));
    EXPECT_TRUE(logged("\\nExperience : 85\\n\\n"));
    EXPECT_TRUE(writeShot("frontend-experience.png"));

    // A formation leader's sheet (unit 222) whatever record 222 holds.
    showWholeMap();
    driver->clearTextLog();
    gUnit[222].inUse = 0;
    LeaderRec& l = gLeader[units.tank];
    std::snprintf(l.name, sizeof l.name, "%s", "J. Harland");
    l.rankNation = 7;
    l.rank = 3;
    l.rally = 55;
    l.infantryCommand = 40;
    l.artilleryCommand = 30;
    l.armourCommand = 60;
    l.kills = 3;
    gStateHooks.announceLeaderChange(units.tank, gUnit[units.tank].formation, 222, 1);
    EXPECT_TRUE(logged("LEADER PROMOTED\\n"));
    EXPECT_TRUE(logged("Inf Command"));
    EXPECT_TRUE(logged(" 60\\n")) << "armour command";
    EXPECT_TRUE(logged(" 3\\n\\n"));
    EXPECT_TRUE(logged("Formation "));
    EXPECT_TRUE(writeShot("frontend-promotion.png"));

    // Replacements, units not in use and e-mail games show no sheet.
    driver->clearTextLog();
    gStateHooks.announceLeaderChange(units.tank, 0, 222, 2);
    gStateHooks.announceLeaderChange(units.tank, 0, 150, 1); // record 150 not in use
    ASSERT_TRUE(setPbemPassword(1, "secret"));
    gStateHooks.announceLeaderChange(units.tank, 0, 222, 1);
    clearPbemPassword(1);
    EXPECT_FALSE(logged("Leader "));
}

} // namespace
