// The campaign editor and the e-mail campaign menu driven headless on the built game data.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "campaign/battle_steps.h"
#include "campaign/generated.h"
#include "campaign/long_campaign.h"
#include "campaign/pbem_menu.h"
#include "campaign/user_campaign.h"
#include "platform/syslayer/sys_test.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/titles.h"
#include "tests/frontend/menu_fixture.h"
#include "tests/support/private_game.h"
#include "tests/support/shell/drawn_text.h"

namespace {
namespace fs = std::filesystem;

bool shown(int id) {
    return shellfix::buttonShown(id);
}
bool onEditor() {
    return shown(10) && shown(65);
}
bool onLinkMode() {
    return shown(49) && shown(500);
}
bool onPbemMenu() {
    return shown(103) && shown(500);
}
bool onPbemInfo() {
    return shown(kEscId) && !shown(103) && !shown(199);
}
bool onPbemSetup() {
    return shown(199) && shown(1001);
}

class UserCampaignScreens : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (!started) return;
        installUserCampaignRecord();
        fs::create_directories(shotsDir());
    }
    void shot(const std::string& name, std::function<bool()> when) {
        shellfix::shot((shotsDir() / name).string(), when);
    }
};

TEST_F(UserCampaignScreens, AGameResumedAfterItsBattleRunsThePassesUntilTheTestEndsThem) {
    ASSERT_TRUE(started);
    // A campaign whose node 0 is done and whose result chose node 999 (the end): resumed between
    // the battles, it plays no half turn, but the turn steps on until the end test stops it.
    fs::create_directories(folder / "campaigns");
    std::string record(kUserCampaignSize, '\0');
    record.replace(1, 4, "Four"); // the name; a whole record, since a file cut short is refused
    writeText("campaigns/ucamp004.dat", record);
    static int tests, halfTurns;
    tests = halfTurns = 0;
    resetCampaignBattleSteps();
    gCampaignBattleSteps.isBattleContinuing = [] {
        ++tests;
        return tests < 3;
    };
    gCampaignBattleSteps.runComputerTurn = [](int16_t) { ++halfTurns; };
    gCampaignBattleSteps.showTurnStartMenu = nullptr;
    gScenario.campaignBattle = 1;
    gScenario.battlePhase = 5;
    gScenario.userCampaignNode = 999;
    gScenario.currentTurn = 5;
    gScenario.turnLimit = 20;
    gScenario.battlesFought = 2;
    shellfix::press(1); // the final summary
    runUserCampaign(4);
    resetCampaignBattleSteps();
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(halfTurns, 0);
    EXPECT_EQ(gScenario.currentTurn, 8);
    EXPECT_EQ(gScenario.battlesFought, 3); // the last node counted, the campaign over
}

TEST_F(UserCampaignScreens, TheEditorLinksAScenarioSetsLinksAndSaves) {
    ASSERT_TRUE(started);
    // One stored scenario in slot 0 with its title.
    gScenario.nation[1] = 14;
    gScenario.turnLimit = 18;
    gScenario.month = 7;
    gScenario.year = 82;
    gScenario.mission[0] = 1;
    ASSERT_TRUE(writeSaveFile(kSaveScenario, 0, 0, nullptr)) << lastSaveError();
    std::snprintf(gScenarioTitle, kTitleSize, "%s",
                  "Crossing at the old mill, a scenario title of more than 31");
    ASSERT_TRUE(writeScenarioTitle(0));

    shot("user_campaign_editor.png", onEditor);
    shellfix::press(200, onEditor); // node 0 has no scenario: link mode
    shot("user_campaign_editor_link.png", onLinkMode);
    shellfix::press(500, onLinkMode);
    shellfix::check([] { EXPECT_EQ(gUserCampaign.nodeLinked[0], 1); }, onEditor);
    shellfix::press(65, onEditor);       // FIXED core
    shellfix::press(1000 + 2, onEditor); // select node 2
    shellfix::press(300, onEditor);      // node 0's decisive-loss link := 2
    shellfix::press(900, onEditor);      // node 0's decisive-victory link := 2
    shot("user_campaign_editor_changed.png", onEditor);
    shellfix::press(10, onEditor);
    shellfix::press(kEscId, onEditor);
    EXPECT_EQ(driver->run([] { editUserCampaign(7); }, 40000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);

    const fs::path file = folder / "campaigns" / "ucamp007.dat";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 140905u);
    EXPECT_TRUE(fs::exists(folder / "campaigns" / "C007s000.dat"));
    ASSERT_TRUE(readUserCampaignFile(7));
    const UserCampaignRec& r = gUserCampaign;
    EXPECT_STREQ(r.campaignName, "A Campaign With No Name");
    EXPECT_EQ(r.coreType, 1);
    EXPECT_EQ(r.nodeLinked[0], 1);
    EXPECT_STREQ(r.nodeName[0], "Crossing at the old mill, a sce");
    EXPECT_EQ(r.nodeOpponent[0], 14);
    EXPECT_EQ(r.nodeTurnLimit[0], 18);
    EXPECT_EQ(r.nodeMonth[0], 7);
    EXPECT_EQ(r.nodeYear[0], 82);
    EXPECT_EQ(r.nodeMissions[0][0], 1);
    EXPECT_EQ(r.nodeNext[0][0], 2);
    EXPECT_EQ(r.nodeNext[0][4], 2);
    EXPECT_EQ(r.linkedNodeCount, 1);
    EXPECT_TRUE(logged("Linked Scenario Array for Campaign #0007"));
    EXPECT_TRUE(logged("Scenario saved as : C007s000.dat"));
}

TEST_F(UserCampaignScreens, TheEmailCampaignMenuPagesShowsASlotAndSetsUp) {
    ASSERT_TRUE(started);
    gPbemPage = 0;
    shot("pbem_campaigns.png", onPbemMenu);
    shellfix::check(
        [] {
            EXPECT_FALSE(shown(600));
            EXPECT_TRUE(shown(601));
            EXPECT_FALSE(shown(102));
        },
        onPbemMenu);
    shellfix::press(500, onPbemMenu);
    shellfix::press(102, [] { return onPbemMenu() && shown(102); });
    shot("pbem_campaign_info.png", onPbemInfo);
    shellfix::press(kEscId, onPbemInfo);
    shellfix::press(601, [] { return onPbemMenu() && shown(102); });
    shellfix::check(
        [] {
            EXPECT_TRUE(shown(600));
            EXPECT_TRUE(shown(601));
            EXPECT_FALSE(shown(102)); // the page turn cleared the selection
        },
        [] { return onPbemMenu() && !shown(102); });
    shellfix::press(601, [] { return onPbemMenu() && shown(600); });
    shellfix::check([] { EXPECT_FALSE(shown(601)); }, [] { return onPbemMenu() && !shown(601); });
    shellfix::press(103, onPbemMenu);
    shellfix::press(201, onPbemSetup); // end date June -> May 1974
    shellfix::press(201, onPbemSetup); // stays at May: the start's month
    shellfix::press(1001, onPbemSetup);
    shellfix::press(91 + 2, onPbemSetup); // any grid nation for player 2
    shot("pbem_campaign_setup.png", onPbemSetup);
    // The generated campaign's screen in its two-player form: its hints, its terrain button, its
    // arrows 11 pixels apart; ESC does not leave it.
    shellfix::input("key ESC", onPbemSetup);
    shellfix::check(
        [] {
            const char* usmc = buttonHint(15);
            EXPECT_STREQ(usmc ? usmc : "", "USMC");
            const char* terrain = buttonHint(2000);
            EXPECT_STREQ(terrain ? terrain : "", "Battle location is : Default Map");
            const ButtonRec* up = findButton(&gBattleButtons, 202);
            const ButtonRec* down = findButton(&gBattleButtons, 201);
            ASSERT_TRUE(up && down);
            EXPECT_EQ(down->y0 - up->y0, 11);
            EXPECT_STREQ(up->label, "");
        },
        onPbemSetup);
    shellfix::press(199, onPbemSetup);
    shellfix::press(kEscId, onPbemMenu);
    EXPECT_EQ(driver->run([] { showPbemCampaignMenu(); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);

    EXPECT_TRUE(logged("PBEM Campaigns"));
    EXPECT_TRUE(logged("PBEM Campaign - 001 (empty)"));
    EXPECT_TRUE(logged("PBEM Campaign - 090 (empty)"));
    EXPECT_TRUE(logged("No item selected"));
    EXPECT_TRUE(logged("Info for game slot number 0"));
    EXPECT_TRUE(logged("The Game Text for Game 01"));
    EXPECT_TRUE(logged("EMPTY GAME"));
    EXPECT_EQ(gPbemPage, 2); // kept for the next visit
    EXPECT_EQ(gScenario.campEndMonth, 5);
    EXPECT_EQ(gScenario.campEndYear, 74);
    EXPECT_EQ(gScenario.campStartMonth, 5);
    EXPECT_EQ(gScenario.campNations[0], 7);
    EXPECT_EQ(gEmail.controlChosen, 1) << "the side control goes into the e-mail record on leaving";
    EXPECT_EQ(gEmail.sideControl, 1);
    EXPECT_TRUE(fs::exists(folder / "PBEM GAMES" / "PBEMRegistry.dat") ||
                fs::exists(folder / "PBEM Games" / "PBEMRegistry.dat"));
    gPbemPage = 0;
}

TEST_F(UserCampaignScreens, CampaignTextsGoOnOrLeaveAndFallBack) {
    ASSERT_TRUE(started);
    fs::create_directories(folder / "campaigns");
    fs::create_directories(folder / "scenarios");
    writeText("campaigns/U007i003.txt", "THE BRIDGE AT DAWN\nHold the crossing until relieved.\n");
    writeText("scenarios/scendv.txt", "FALLBACK VICTORY\n");
    const auto onText = [] { return shown(3); };
    struct Case {
        int16_t textIndex;
        uint8_t withExit;
        int button; // 3 go on, 9999 Exit, -1 the ESC key
        uint8_t answer;
        const char* shows;
    } const cases[] = {
        {5, 1, 3, 1, "THE BRIDGE AT DAWN"},  {5, 1, 9999, 0, "THE BRIDGE AT DAWN"},
        {4, 0, 3, 1, "FALLBACK VICTORY"},    // the result's own file is missing
        {5, 1, -1, 0, "THE BRIDGE AT DAWN"}, // ESC leaves where Exit is offered
        {4, 0, -1, 1, "FALLBACK VICTORY"},   // and goes on where it is not
    };
    for (const Case& c : cases) {
        driver->clearTextLog();
        shellfix::startSteps();
        if (c.button < 0)
            shellfix::input("key ESC", onText);
        else
            shellfix::press(c.button, onText);
        uint8_t answer = 9;
        EXPECT_EQ(driver->run([&] { answer = showUserCampaignText(7, 3, c.textIndex, "Start", c.withExit); },
                              20000),
                  SysScreenDriver::Outcome::Returned);
        EXPECT_EQ(answer, c.answer) << c.textIndex << " " << c.button;
        EXPECT_TRUE(logged(c.shows)) << c.shows;
        EXPECT_EQ(logged("Exit"), c.withExit == 1);
    }
    // No text and no fall-back: nothing is shown and the answer is go on.
    EXPECT_EQ(showUserCampaignText(7, 4, 5, "Start", 1), 1);
}

TEST_F(UserCampaignScreens, ALongTextShowsAtMostThirtyPages) {
    ASSERT_TRUE(started);
    fs::create_directories(folder / "campaigns");
    std::string text;
    for (int k = 0; k < 9000; ++k)
        text += "LINE " + std::to_string(10000 + k) + "\n";
    writeText("campaigns/U007b004.txt", text); // node 4's marginal defeat
    const auto highestLine = [&] {
        int best = -1;
        for (int k = 0; k < 9000; ++k)
            if (logged("LINE " + std::to_string(10000 + k))) best = k;
        return best;
    };
    const auto onText = [] { return shown(3); };
    // One page only: its lines give the page length.
    driver->clearTextLog();
    shellfix::startSteps();
    shellfix::press(3, onText);
    EXPECT_EQ(driver->run([] { showUserCampaignText(7, 4, 1, "Go On", 0); }, 20000),
              SysScreenDriver::Outcome::Returned);
    const int perPage = highestLine() + 1;
    ASSERT_GT(perPage, 5);
    ASSERT_LT(perPage * 30, 9000); // the text is longer than thirty pages
    // Forty presses of the next-page button stop on the thirtieth page.
    driver->clearTextLog();
    shellfix::startSteps();
    for (int k = 0; k < 40; ++k)
        shellfix::press(2, onText);
    shellfix::press(3, onText);
    EXPECT_EQ(driver->run([] { showUserCampaignText(7, 4, 1, "Go On", 0); }, 200000),
              SysScreenDriver::Outcome::Returned);
    // The text flows, so pages differ by a few entries: the last shown lies on the thirtieth page.
    const int last = highestLine();
    EXPECT_GT(last, perPage * 29);
    EXPECT_LT(last, perPage * 31);
}

TEST(PbemSetupButtons, DatesWrapAndNationsGoToTheSelectedPlayer) {
    PbemSetup s;
    s.startYear = 50;
    s.choose(227);
    EXPECT_EQ(s.startYear, 120);
    s.endYear = 120;
    s.choose(240);
    EXPECT_EQ(s.endYear, 46);
    s.choose(212);
    s.choose(212);
    s.choose(212);
    EXPECT_EQ(s.startMonth, 8);
    for (int k = 0; k < 5; ++k)
        s.choose(212);
    EXPECT_EQ(s.startMonth, 1); // past December back to January, the year unchanged
    EXPECT_EQ(s.startYear, 120);
    s.choose(1001);
    s.choose(91 + 2);
    s.choose(92 + 1);
    EXPECT_EQ(s.nations[0], 7);
    EXPECT_NE(s.nations[1], 11);
    EXPECT_EQ(s.nations[2], 11);
    EXPECT_EQ(s.nations[3], 11);
}

} // namespace

namespace {
// The campaign's error line on a file name as long as the line takes starts and ends inside the
// screen: the strip widens about its middle.
TEST_F(UserCampaignScreens, TheErrorLineIsDrawnInsideTheScreen) {
    ASSERT_TRUE(started);
    shellfix::DrawnTextRecorder recorder;
    const char* line = "Error loading campaigns/ucamp012.dat [enter]!";
    driver->queue({"key ENTER"});
    driver->run([line] { showUserCampaignPopup(line, true); });
    const shellfix::DrawnText* t = shellfix::findDrawn(recorder.drawn(), line);
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->x, 0); // inside its strip, which lies inside the play area

    EXPECT_LE(t->x + t->width, 640);
}
// Every campaign's next battle, when player 2's order-of-battle file is there but refused: the file
// and the side are named, no battle step runs, and the driver returns with the campaign (its file
// and its place between the battles) as it was.
TEST_F(UserCampaignScreens, ACampaignBattleWithARefusedOrderOfBattleDoesNotStart) {
    ASSERT_TRUE(started);
    const char* oob = "game data/oobs/obat011.obf";
    std::string error;
    ASSERT_TRUE(gamefolderfix::ownGamePart(folder, oob, &error)) << error;
    const std::string whole = [&] {
        std::ifstream in(folder / oob, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_GT(whole.size(), 1000u);
    writeText(oob, whole.substr(0, 1000));
    fs::create_directories(folder / "campaigns");
    UserCampaignRec rec{};
    std::strcpy(rec.campaignName, "Four");
    rec.playerNation = 7;
    rec.nodeOpponent[0] = 11;
    const std::string record(reinterpret_cast<const char*>(&rec), sizeof rec);
    writeText("campaigns/ucamp004.dat", record);
    const std::string before = ::gameFolder();
    setGameFolder(folder.string()); // the order-of-battle reader's folder too
    resetOobBuffer();
    ASSERT_TRUE(nationOobRefused(11));

    static std::string said;
    static int steps;
    const auto saved = gStateHooks.showMessage;
    gStateHooks.showMessage = [](const char* text) { said += text; };
    resetCampaignBattleSteps();
    gCampaignBattleSteps.allocateAirStrikes = [] { ++steps; };
    gCampaignBattleSteps.showDeployMenu = [](int16_t) { ++steps; };
    gCampaignBattleSteps.runComputerTurn = [](int16_t) { ++steps; };
    const struct {
        const char* name;
        void (*run)();
    } cases[] = {
        {"generated", runGeneratedCampaign},
        {"long", runLongCampaign},
        {"user", [] { runUserCampaign(4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        said.clear();
        steps = 0;
        resetOobBuffer();
        gScenario.campaignBattle = 1;
        gScenario.battlePhase = 0;
        gScenario.battlesFought = 0;
        gScenario.userCampaignNode = 0;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        c.run();
        EXPECT_NE(said.find("Order of battle file game data/oobs/obat011.obf refused: size 1000 bytes"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("so player 2 would have no units"), std::string::npos) << said;
        EXPECT_EQ(steps, 0) << "no step of the battle ran";
        EXPECT_EQ(gScenario.battlePhase, 0);
        EXPECT_EQ(gScenario.campaignBattle, 1) << "the campaign goes on from here once the file is mended";
    }
    gStateHooks.showMessage = saved;
    resetCampaignBattleSteps();
    setGameFolder(before);
    std::ifstream in(folder / "campaigns/ucamp004.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record);
    EXPECT_TRUE(fs::is_empty(folder / "saved games"));
}

} // namespace
