// The battle set-up screen's commands and opening visibility, the player control codes, and the
// security menu driven headless (password set or not, basic or full security, player 2's refusal).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battleui/battle_state.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_menus.h"
#include "frontend/battle_setup.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "frontend/security.h"
#include "saveui/pbem_screens.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"
#include "frontend/nations.h"
#include "tests/frontend/menu_fixture.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/drawn_text.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using statefix::ScopedScript;

class BattleSetup : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        gScenario.nation[0] = 12;
        gScenario.nation[1] = 11;
        gScenario.month = 6;
        gScenario.year = 85;
        gScenario.visibility = 40;
        gWaterSetting = 0;
    }
    int choice = 2, grid = 0, bits = 2;
    void press(std::initializer_list<int> ids) {
        for (int id : ids)
            applySetupCommand(id, &choice, &grid, &bits);
    }
};

TEST_F(BattleSetup, ControlCodes) {
    const int16_t want[4] = {2, 0, 1, 3};
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(sideControlCode(b), want[b]) << b;
        EXPECT_EQ(sideControlBits(want[b]), b) << b;
    }
    EXPECT_EQ(sideControlBits(7), 2); // an unknown value starts as player 2 computer
    press({180});                     // player 2 was the computer already
    EXPECT_EQ(sideControlCode(bits), 3);
    EXPECT_EQ(gPlayerIsComputer[0], 1);
    press({182});
    EXPECT_EQ(sideControlCode(bits), 0) << "player 1 computer only";
}

TEST_F(BattleSetup, NationGridFollowsTheDate) {
    gScenario.year = 48;
    // Slovakia (51, button 52), Croatia (60, button 61) and East Germany (36, button 38) do not exist yet.
    for (int id : {52, 61, 38}) {
        const int16_t nation = pickerNationOfButton(id);
        EXPECT_FALSE(pickerNationShown(nation)) << id;
        press({id});
        EXPECT_EQ(gScenario.nation[0], 12) << id;
    }
    press({1001, 9}); // the grid sets player 2 now: GB
    EXPECT_EQ(gScenario.nation[1], 7);
    EXPECT_EQ(gScenario.nation[0], 12);
    press({2}); // West Germany only from May 1949
    EXPECT_EQ(gScenario.nation[1], 7);

    // A later date puts Slovakia on the grid; stepping back a decade keeps the date where both
    // chosen nations exist.
    gScenario.year = 95;
    press({1000, 52});
    EXPECT_EQ(gScenario.nation[0], 51);
    press({237});
    EXPECT_TRUE(isNationAvailableAt(51, gScenario.month, gScenario.year)) << int(gScenario.year);
    EXPECT_TRUE(isNationAvailableAt(7, gScenario.month, gScenario.year));
}

TEST_F(BattleSetup, MissionsWaterVisibilityAndDateStayInRange) {
    press({174, 1902, 1902});
    EXPECT_EQ(gScenario.mission[0], 0);
    EXPECT_EQ(gScenario.mission[1], 3);
    EXPECT_EQ(gWaterSetting, 2) << "BEACH";
    press({172});
    EXPECT_EQ(gWaterSetting, 0) << "a meeting engagement has no water";
    EXPECT_EQ(gScenario.mission[0], 1);
    EXPECT_EQ(gScenario.mission[1], 1);
    press({170, 1902, 1902, 1902, 1902});
    EXPECT_EQ(gWaterSetting, 3);
    press({1903, 1903, 1903, 1903});
    EXPECT_EQ(gWaterSetting, 0);

    gScenario.visibility = 99;
    press({1900});
    EXPECT_EQ(gScenario.visibility, 99);
    gScenario.visibility = 1;
    press({1901});
    EXPECT_EQ(gScenario.visibility, 1);

    gScenario.month = 12;
    press({202});
    EXPECT_EQ(gScenario.month, 1);
    press({201});
    EXPECT_EQ(gScenario.month, 12);
    gScenario.year = 118;
    press({238});
    EXPECT_EQ(gScenario.year, 120);
    gScenario.year = 50;
    press({237});
    EXPECT_EQ(gScenario.year, 46);
    press({380, 482, 151});
    EXPECT_EQ(gCompBuy[0], 1);
    EXPECT_EQ(gCompDeploy[1], 1);
    EXPECT_EQ(gCustomMap, 1);
}

TEST_F(BattleSetup, OpeningVisibility) {
    struct Case {
        std::initializer_list<int32_t> raw;
        int expected;
    } cases[] = {
        // 3 + 5 + 2 + 10 = 20; the second five-draw adds 7, the first two-draw adds 3: 30;
        // below 55 and the six-draw is 1: 5 + 9 + 70.
        {{3, 5, 2, 0, 4, 6, 0, 2, 1, 0, 4, 9}, 84},
        {{3, 5, 2, 0, 4, 6, 0, 2, 1, 3}, 30},
        // Everything high: 9 + 19 + 9 + 10, + 10 + 10, + 10 + 10 = 87, no replacement drawn.
        {{9, 19, 9, 4, 9, 4, 9, 0, 9, 0, 9}, 87},
    };
    for (const Case& c : cases) {
        ScopedScript s;
        s.script.raw(c.raw);
        EXPECT_EQ(drawSetupVisibility(), c.expected);
        EXPECT_EQ(s.script.left(), 0u);
    }
}

// ---- The security menu on the screen ----

class SecurityMenu : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        ASSERT_TRUE(driver.started());
        folder = shellfix::makeGameFolder("securitymenu");
        shellfix::writeFile(folder + "/game data/Graphics/BATTLE.SHP", shellfix::makeShape(300, 40, 12));
        shellfix::writeFile(folder + "/game data/Graphics/BIGLCD2.Shp", shellfix::makeShape(1, 40, 12));
        ASSERT_EQ(shellfix::startShell(folder), 0);
        driver.setWindowProc(mainWindowProc);
        driver.clearTextLog();
        resetPbemSecurity();
        gScenario.nation[0] = 12;
        gScenario.nation[1] = 11;
        gSideControl = 2;
        gPBEMMode = 0;
    }
    void TearDown() override {
        clearPbemPassword(0);
        clearPbemPassword(1);
        shellfix::stopShell();
        std::filesystem::remove_all(folder);
        StateTest::TearDown();
    }
    void run(int16_t side, std::initializer_list<std::string> script) {
        driver.queue(script);
        EXPECT_EQ(driver.run([side] { showSecurityMenu(side); }), SysScreenDriver::Outcome::Returned);
    }
    bool drawn(const std::string& piece) const { return driver.textLogHas(piece); }

    SysScreenDriver driver;
    std::string folder;
};

// The 40 x 12 fixture buttons: Password at (270, 178), the security mode at (270, 220), Continue
// at (270, 288).
const char* kPassword = "click 280 183";
const char* kMode = "click 280 225";
const char* kContinue = "click 280 293";
const char* kSettle = "idle 300";

TEST_F(SecurityMenu, AgainstTheComputerNothingShowsButThePasswordIsEmptied) {
    setPbemPassword(0, "old");
    gSideControl = 1;
    run(0, {});
    EXPECT_FALSE(pbemPasswordSet(0));
    EXPECT_FALSE(drawn("SECURITY MENU"));
}

TEST_F(SecurityMenu, PlayerOneSetsAPasswordAndChoosesBasicSecurity) {
    run(0, {"idle 5", kContinue, kSettle});
    EXPECT_TRUE(drawn("SECURITY MENU"));
    EXPECT_FALSE(drawn("Full Security")) << "no mode choice without a password";
    EXPECT_FALSE(pbemPasswordSet(0));

    driver.clearTextLog();
    run(0,
        {"idle 5", kPassword, kSettle, "text abc", "key ENTER", kSettle, kMode, kSettle, kContinue, kSettle});
    EXPECT_TRUE(pbemPasswordSet(0));
    EXPECT_TRUE(pbemPasswordMatches(0, "ABC"));
    EXPECT_TRUE(drawn("Full Security"));
    EXPECT_TRUE(drawn("Basic Security"));
    EXPECT_EQ(gPBEMMode, 333);
    EXPECT_TRUE(drawn("PASSWORD: *"));
    for (const std::string& line : driver.textLog())
        EXPECT_EQ(line.find("abc"), std::string::npos) << line;
}

TEST_F(SecurityMenu, PlayerTwoOfAnEmailGameCannotLeaveWithoutAPassword) {
    setPbemPassword(0, "one");
    gPBEMMode = 333;
    // Continue is refused every time; the menu stays, so the password typed after it is kept.
    run(1, {"idle 5", kContinue, kSettle, kContinue, kSettle, kContinue, kSettle, kPassword, kSettle,
            "text two", "key ENTER", kSettle, kContinue, kSettle});
    int refusals = 0;
    for (const std::string& line : driver.textLog())
        if (line.find("A Password is Required!") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, 3);
    EXPECT_TRUE(drawn("Basic PBEM Security"));
    EXPECT_TRUE(pbemPasswordSet(1));
    EXPECT_TRUE(pbemPasswordMatches(1, "TWO"));

    driver.clearTextLog();
    run(1, {"idle 5", kPassword, kSettle, "text two", "key ENTER", kSettle, kContinue, kSettle});
    EXPECT_TRUE(pbemPasswordSet(1));
    EXPECT_FALSE(drawn("A Password is Required!"));
}

// With pictures taller than the name's old place (y + 48), each nation's name moves under both.
TEST_F(SecurityMenu, NationNamesStandUnderTheirPictures) {
    shellfix::stopShell();
    shellfix::writeFile(folder + "/game data/Graphics/BATTLE.SHP", shellfix::makeShape(300, 50, 40));
    ASSERT_EQ(shellfix::startShell(folder), 0);
    driver.setWindowProc(mainWindowProc);
    std::memset(&gEmail, 0, sizeof gEmail);
    shellfix::DrawnTextRecorder recorder;
    driver.queue({"idle 5", "click 457 401", kSettle});
    EXPECT_EQ(driver.run([] { showPlayerControlScreen(-1); }), SysScreenDriver::Outcome::Returned);
    const int pictureTop[2] = {186, 286};
    for (int p = 0; p < 2; ++p) {
        const shellfix::DrawnText* name =
            shellfix::findDrawn(recorder.drawn(), nationShortName(gScenario.nation[p]));
        ASSERT_NE(name, nullptr) << p;
        EXPECT_GE(name->y, pictureTop[p] + 40) << p;
    }
}

TEST_F(SecurityMenu, PlayerControlScreenOffersTheLastChoiceAgain) {
    auto control = [&](int16_t origin, std::initializer_list<std::string> script) {
        driver.queue(script);
        EXPECT_EQ(driver.run([origin] { showPlayerControlScreen(origin); }),
                  SysScreenDriver::Outcome::Returned);
    };
    const char* player1 = "click 160 200";
    const char* player2 = "click 160 300";
    const char* next = "click 457 401";
    std::memset(&gEmail, 0, sizeof gEmail);
    gScenario.currentTurn = 5;
    control(-1, {"idle 5", player1, kSettle, next, kSettle});
    EXPECT_TRUE(drawn("SET PLAYER CONTROL"));
    EXPECT_EQ(gSideControl, 3);
    EXPECT_EQ(gEmail.sideControl, 3);
    EXPECT_EQ(gEmail.controlChosen, 1);
    EXPECT_EQ(gEmail.playerIsComputer[0], 1);
    EXPECT_EQ(gEmail.playerIsComputer[1], 1);

    // Loaded again: the same choice stands; in a campaign battle player 2 stays as it is.
    gSideControl = 2;
    gCamp = 1;
    control(-1, {"idle 5", player2, kSettle, next, kSettle});
    EXPECT_EQ(gSideControl, 3);
    gCamp = 0;

    // Two humans at a battle's start: side 1's points and purchase come next.
    gScenario.currentTurn = 0;
    gPresetForces = 1;
    control(-1, {"idle 5", player1, kSettle, player2, kSettle, next, kSettle});
    EXPECT_EQ(gSideControl, 2);
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide1Buys);
    EXPECT_EQ(gPresetForces, 0);
}

// ---- The turn-start and deploy menus ----

class BattleMenus : public SecurityMenu {
  protected:
    uint8_t turnMenu(int16_t side, std::initializer_list<std::string> script) {
        driver.queue(script);
        uint8_t result = 9;
        EXPECT_EQ(driver.run([&] { result = showTurnStartMenu(static_cast<uint8_t>(side)); }),
                  SysScreenDriver::Outcome::Returned);
        return result;
    }
    void deployMenu(int16_t side, std::initializer_list<std::string> script) {
        driver.queue(script);
        EXPECT_EQ(driver.run([&] { showDeployMenu(side); }), SysScreenDriver::Outcome::Returned);
    }
};

// The 40 x 12 fixture buttons of the menus at x 250: rows from y 120, 40 apart.
std::string row(int i) {
    return "click 260 " + std::to_string(125 + 40 * i);
}

TEST_F(BattleMenus, TurnStartMenuQuitOrdersAndExitGame) {
    gScenario.currentTurn = 1;
    EXPECT_EQ(turnMenu(0, {"idle 5", row(2), kSettle}), 1) << "QUIT ORDERS";
    EXPECT_EQ(gScenario.currentTurn, 1);
    EXPECT_TRUE(drawn("SAVE GAME"));
    EXPECT_TRUE(drawn("U.S.Army Player"));

    // EXIT GAME answered with any other key: back in the menu; then 'Y' leaves the game.
    EXPECT_EQ(turnMenu(0, {"idle 5", row(3), kSettle, "key n", kSettle, row(3), kSettle, "key Y", kSettle}),
              1);
    EXPECT_TRUE(drawn("DO YOU REALLY WANT TO END THE GAME?  Y/N "));
    EXPECT_EQ(gScenario.currentTurn, 99);
    EXPECT_EQ(gBattleAbandoned, 1);
}

TEST_F(BattleMenus, EmailGamesAskThePasswordAndOfferOnlyStartTurn) {
    setPbemPassword(0, "one");
    gScenario.currentTurn = 3;
    // Three wrong answers close the menu.
    EXPECT_EQ(turnMenu(0, {"idle 5", "text xx", "key ENTER", kSettle, "text yy", "key ENTER", kSettle,
                           "text zz", "key ENTER", kSettle}),
              0);
    EXPECT_FALSE(drawn("START TURN"));

    driver.clearTextLog();
    deployMenu(0, {"idle 5", "text one", "key ENTER", kSettle, row(2), kSettle});
    EXPECT_TRUE(drawn("AUTO DEPLOY"));
    EXPECT_TRUE(drawn("HUMAN DEPLOY"));
    EXPECT_TRUE(drawn("QUIT DEPLOY"));
    EXPECT_TRUE(drawn("EXIT GAME"));
    EXPECT_TRUE(drawn("Mission"));
    EXPECT_FALSE(drawn("SAVE GAME"));
    EXPECT_TRUE(drawn("PASSWORD: *"));
    EXPECT_EQ(gScenario.currentTurn, 3);
}

// The fonts each label of the menus was drawn in, whatever font the screen before left selected.
std::vector<std::pair<std::string, const void*>> gLabelFonts;
void noteLabelFont(const GfxPane*, int, int, const TextColourTable*, const char* text) {
    gLabelFonts.emplace_back(text, gCurrentFont.data);
}

TEST_F(BattleMenus, MenuLabelsKeepTheSmallFontAfterAScreenThatLeftTheDefaultFont) {
    gScenario.currentTurn = 1;
    for (const GfxFont& before : {gFonts[kFont1], gDefaultFont}) {
        selectFont(before); // the map screens end in the default font
        gLabelFonts.clear();
        setTextDrawHook(noteLabelFont);
        deployMenu(0, {"idle 5", row(2), kSettle});
        turnMenu(0, {"idle 5", row(2), kSettle});
        setTextDrawHook(nullptr);
        int labels = 0;
        for (const auto& [text, font] : gLabelFonts) {
            if (text != "AUTO DEPLOY" && text != "QUIT DEPLOY" && text != "START TURN" &&
                text != "QUIT ORDERS" && text != "Mission")
                continue;
            ++labels;
            EXPECT_EQ(font, gFonts[kFont1].data) << text;
        }
        EXPECT_GE(labels, 5);
    }
}

TEST_F(BattleMenus, DeployMenuInAUserCampaignHasNoAutoDeploy) {
    gCampNum = 3;
    gScenario.currentTurn = 0;
    // HUMAN DEPLOY is the first row now, QUIT DEPLOY the second, EXIT GAME the fourth.
    deployMenu(1, {"idle 5", row(3), kSettle, "key y", kSettle});
    EXPECT_FALSE(drawn("AUTO DEPLOY"));
    EXPECT_TRUE(drawn("DO YOU REALLY WANT TO END THE GAME ? Y/N "));
    EXPECT_EQ(gScenario.currentTurn, 99);
    gCampNum = 0;
}

} // namespace

// ---- the set-up screen on the default data ----

namespace {

using BattleSetupScreen = MenuScreenTest;

// The back buffer's pixels in the labels' places: the players' and the mission's captions with the
// mission arrows, and the MAP TYPE and VISIBILITY labels (no button lies there to be hovered).
std::vector<uint8_t> labelPixels() {
    int w = 0, h = 0;
    const std::vector<uint8_t> all = SysScreenDriver::surface(gBackSurface, &w, &h);
    std::vector<uint8_t> out;
    auto take = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x)
                out.push_back(all[static_cast<size_t>(y) * w + x]);
    };
    take(0, 268, 640, 306);
    take(130, 346, 178, 422);
    return out;
}

TEST_F(BattleSetupScreen, PreferencesLeaveTheFontsAndTheMapTypeShowsItsChoice) {
    if (!started) return;
    const auto onSetup = [] { return shellfix::buttonShown(197) && shellfix::buttonShown(150); };
    const auto randomSelected = [] {
        const ButtonRec* b = findButton(&gBattleButtons, 150);
        return b && (b->state & 7) == 2 && b->inactive;
    };
    std::vector<uint8_t> before, after;
    shellfix::check(
        [&] {
            before = labelPixels();
            EXPECT_TRUE(randomSelected()) << "the current map type (Random) is drawn selected";
        },
        onSetup);
    shellfix::shot((shotsDir() / "battle-setup.png").string(), onSetup);
    shellfix::press(197, onSetup);                                  // PREFERENCES
    shellfix::press(9999, [] { return shellfix::buttonShown(9999); }); // its EXIT
    shellfix::check(
        [&] {
            after = labelPixels();
            EXPECT_TRUE(randomSelected());
        },
        onSetup);
    shellfix::shot((shotsDir() / "battle-setup-after-preferences.png").string(), onSetup);
    shellfix::press(151, onSetup); // Custom: now it is the selected one
    shellfix::check(
        [] {
            const ButtonRec* b = findButton(&gBattleButtons, 151);
            EXPECT_TRUE(b && (b->state & 7) == 2 && b->inactive);
            EXPECT_EQ(findButton(&gBattleButtons, 150)->state & 2, 0);
        },
        [] { return shellfix::buttonShown(151) && gCustomMap == 1; });
    shellfix::press(198, onSetup); // EXIT
    EXPECT_EQ(driver->run([] { showBattleSetupScreen(); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the labels are drawn in other fonts or inks after PREFERENCES";
}

} // namespace

namespace {

using DeployMenuScreen = MenuScreenTest;

TEST_F(DeployMenuScreen, TheHintStripStaysWhereItWasAfterTheDeploymentMap) {
    if (!started) return;
    battlefix::DefaultBattleUnits units;
    ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
    gScenario.currentTurn = 0;
    gCampNum = 0;
    setHintBox(66, 4, 572, 20); // the strip of the screens before the menu
    const auto onMenu = [] { return shellfix::buttonShown(3) && shellfix::buttonShown(6); };
    const auto inStrip = [] {
        EXPECT_EQ(gLayout[4].x0, 66);
        EXPECT_EQ(gLayout[4].y0, 4);
        EXPECT_EQ(gLayout[4].x1, 572);
        EXPECT_EQ(gLayout[4].y1, 20);
    };
    shellfix::check(inStrip, onMenu);
    shellfix::press(3, onMenu);                                        // HUMAN DEPLOY
    shellfix::press(21, [] { return shellfix::buttonShown(21); });     // the map's QUIT
    shellfix::check(inStrip, onMenu);
    shellfix::input("move 300 171", onMenu); // over HUMAN DEPLOY: its hint shows in the strip
    shellfix::shot((shotsDir() / "deploy-menu-after-map.png").string(), onMenu);
    shellfix::press(6, onMenu); // QUIT DEPLOY
    EXPECT_EQ(driver->run([] { showDeployMenu(0); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
}

} // namespace
