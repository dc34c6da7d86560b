/*
 * Exercises the main menu at two levels. The plain tests call the list, selection, password and
 * reset rules directly, on a MainMenuState or on the globals. The MainMenuScreen tests run the
 * whole of runMainMenu on the fixture's driver. They queue their presses, checks and shots first,
 * each with a condition on the buttons then shown, and only afterwards start the menu, so the
 * queued lambdas run while driver->run is working. A stepsLeft() of 0 at the end shows that the
 * script was played to its end, and thus that its queued checks ran.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "frontend/campaign_hooks.h"
#include "frontend/main_menu.h"
#include "frontend/purchase.h"
#include "frontend/report.h"
#include "mapview/mapview.h"
#include "saveui/save_screens.h"
#include "state/container.h"
#include "platform/syslayer/sys_test.h"
#include "platform/win/clock_test.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/sound.h"
#include "state/pbem.h"
#include "state/state.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/shell/screen_steps.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/frontend/menu_fixture.h"

namespace fs = std::filesystem;

namespace {

using shellfix::check;
using shellfix::press;

// ---- the list and selection rules ----

TEST(MainMenuLists, CycleButtonOffersTheNextListAfterEveryListPress) {
    // The cycle runs 200, 8, 9 and back to 200, and the button offered is the list after the one
    // last reached. For {200, 8}, the first press shows saved games and offers 8, the second shows
    // e-mail games and offers 9. In {202, 205}, 202 moves the offer from 200 to 8 and sets
    // campaign mode; 205 clears the mode, goes to saved games and still offers 8.
    struct Case {
        std::vector<int> presses;
        int16_t kind;
        int16_t offered; // the list-cycling button
        uint8_t campaign;
    } cases[] = {
        {{}, kMenuScenarios, 200, 0},
        {{201}, kMenuScenarios, 8, 0}, // SCENARIOS advances the cycle too
        {{200}, kMenuSavedGames, 8, 0},
        {{200, 8}, kMenuEmailGames, 9, 0},
        {{200, 8, 9}, kMenuTournaments, 200, 0},
        {{202}, kMenuUserCampaigns, 8, 1},
        {{202, 205}, kMenuSavedGames, 8, 0}, // CANCEL leaves the cycle alone
    };
    for (const Case& c : cases) {
        // A fresh state for each case, since the cycle counter carries over from press to press.
        MainMenuState m;
        for (int id : c.presses)
            EXPECT_TRUE(applyMenuListCommand(m, id));
        EXPECT_EQ(m.listKind, c.kind) << c.presses.size();
        // The state holds a counter, not a button id; menuCycleButton turns the one into the
        // other.
        EXPECT_EQ(menuCycleButton(m.cycleCounter), c.offered) << c.presses.size();
        EXPECT_EQ(m.campaignMode, c.campaign) << c.presses.size();
    }
    MainMenuState m;
    m.firstSlot = 0;
    // Two pages forward and one back leave a net step of one page: 0, 25, 50, then 25 again.
    for (int id : {601, 601, 600})
        applyMenuListCommand(m, id);
    EXPECT_EQ(m.firstSlot, 25);
    // The return value tells whether the id was a list command, so an id outside that set must
    // give false.
    EXPECT_FALSE(applyMenuListCommand(m, 9999));
}

// Each case starts on row 503 at text offset 400, with the next page at 1200. 701 moves the offset
// to 1200 and keeps the row, while 601 drops the row and leaves the offset at 400. 201 resets
// both, and 507 takes over as the row with offset 0.
TEST(MainMenuLists, OnlyCommandsBelowSevenHundredClearTheSelection) {
    struct Case {
        int id;
        int16_t selected;
        int32_t offset;
    } cases[] = {
        {701, 503, 1200},                                 // MORE: the next page of the same text
        {700, 503, 0},                                    // BEGINNING
        {9999, 503, 400},                                 // ESC only redraws
        {998, 503, 400},                                  // HELP
        {802, 503, 400},  {-1, 503, 400}, {601, -1, 400}, // NEXT
        {201, -1, 0},                                     // a list button
        {101, -1, 400},                                   // START
        {507, 507, 0},                                    // another row: its text from the start
    };
    for (const Case& c : cases) {
        MainMenuState m;
        m.selectedRow = 503;
        m.textOffset = 400;
        m.nextOffset = 1200;
        // Cleared first, so that a 1 afterwards can only come from the command.
        m.redraw = 0;
        applyMenuListCommand(m, c.id);
        // Both functions see every id, the list command first; a case's result is the sum of the
        // two.
        applyMenuSelection(m, c.id);
        EXPECT_EQ(m.selectedRow, c.selected) << c.id;
        EXPECT_EQ(m.textOffset, c.offset) << c.id;
        // -1 is the exception to the rule of 700: it lies below it, yet it keeps the selection and
        // asks for no redraw.
        EXPECT_EQ(m.redraw, c.id == -1 ? 0 : 1) << c.id;
    }
    // MORE past the end keeps the page.
    MainMenuState end;
    end.textOffset = 900;
    end.nextOffset = 999999;
    applyMenuListCommand(end, 701);
    EXPECT_EQ(end.textOffset, 900);
}

// ---- the menu on the default data ----

bool onMenu() {
    // These three buttons together mark the menu in both normal and campaign mode. EXIT, 999,
    // would not do, because campaign mode shows 205 in its place.
    return shellfix::buttonShown(204) && shellfix::buttonShown(998) && shellfix::buttonShown(101);
}
bool shown(int id) {
    return shellfix::buttonShown(id);
}
bool rowPressed(int id) {
    // The row counts as pressed when the low three bits of its state are 2, whatever the higher
    // bits hold, and it is also inactive. A row without a button gives false.
    const ButtonRec* b = findButton(&gBattleButtons, id);
    return b && (b->state & 7) == 2 && b->inactive;
}

using MainMenuScreen = MenuScreenTest;

TEST_F(MainMenuScreen, CyclesTheListsAndPagesAScenarioText) {
    // A preview of three pages or so.
    std::string text;
    // The text has to fill more than one page, or MORE would not appear and the steps waiting for
    // 701 would never run.
    for (int i = 0; i < 90; ++i)
        text += "Line " + std::to_string(i) + " of the scenario's briefing.\n";
    writeText("scenarios/tqscn000.txt", text);

    check(
        [] {
            EXPECT_TRUE(shown(200)); // the cycling button offers SAVED GAMES first
            EXPECT_FALSE(shown(8));
            EXPECT_FALSE(shown(802)); // the e-mail campaign menu has no button
            EXPECT_TRUE(shown(500));
            EXPECT_FALSE(shown(701));
        },
        onMenu);
    press(200, onMenu);
    // Waiting for the button about to be pressed also proves that the press before it has taken
    // effect: 8 is offered only once 200 has been handled.
    press(8, [] { return onMenu() && shown(8); });
    press(9, [] { return onMenu() && shown(9); });
    check([] { EXPECT_TRUE(shown(200)); }, [] { return onMenu() && shown(200); });
    press(201, [] { return onMenu() && shown(200); });
    press(500, [] { return onMenu() && shown(500) && shown(8); }); // SCENARIOS advanced the cycle
    // MORE appears only with a preview of several pages, so waiting for 701 keeps the shot from
    // being taken before the text is there.
    shellfix::shot((shotsDir() / "main_menu.png").string(), [] { return onMenu() && shown(701); });
    check(
        [] {
            EXPECT_TRUE(rowPressed(500));
            EXPECT_FALSE(shown(700)); // no BEGINNING on the first page
        },
        [] { return onMenu() && shown(701); });
    press(701, [] { return onMenu() && shown(701); });
    // Either button will do here, as the page reached may be a middle one or already the last.
    check([] { EXPECT_TRUE(rowPressed(500)); }, [] { return onMenu() && (shown(701) || shown(700)); });
    // Page on to the last page: BEGINNING instead of MORE.
    shellfix::step([] {
        if (onMenu() && shown(700)) return true;
        if (onMenu() && shown(701)) {
            sysQueueInputLine("idle 20");
            shellfix::queueButtonPress(701);
        }
        // False keeps this step in place to be tried again, so it presses MORE as often as needed
        // and no page count is built into the test.
        return false;
    });
    check(
        [] {
            EXPECT_TRUE(rowPressed(500));
            EXPECT_FALSE(shown(701));
        },
        [] { return onMenu() && shown(700); });
    press(700, [] { return onMenu() && shown(700); });
    check([] { EXPECT_TRUE(rowPressed(500)); }, [] { return onMenu() && shown(701); });
    press(601, [] { return onMenu() && shown(701); }); // NEXT drops the selection and the preview
    check(
        [] {
            EXPECT_FALSE(shown(701));
            EXPECT_FALSE(shown(700));
            EXPECT_TRUE(shown(600));
        },
        [] { return onMenu() && shown(600); });
    shellfix::input("key ESC", [] { return onMenu() && shown(600); });
    press(999, [] { return onMenu() && shown(600); });

    // Returned means that runMainMenu came back by itself after EXIT, within the limit given to
    // the driver.
    EXPECT_EQ(driver->run([] { runMainMenu(); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    EXPECT_TRUE(driver->textLogHas("WinTQZEV "));
    EXPECT_TRUE(driver->textLogHas("Closing Down ....")) << "the exit screen's last frame";
}

TEST_F(MainMenuScreen, ATournamentAsksForPlayerOnesPasswordUntilItIsSet) {
    // A tournament scenario in slot 0.
    std::filesystem::create_directories(folder / "Tournaments");
    std::filesystem::create_directories(folder / "PBEM Games");
    ChunkList list;
    chunkListForKind(kSaveTournament, list);
    // Without this file row 500 would have no tournament to start, so a failed write ends the test
    // here.
    ASSERT_TRUE(writeSaveFile(kSaveTournament, 0, 0, list)) << lastSaveError();
    // Button ids repeat from screen to screen, so 2 and 4 count as the security menu only when the
    // main menu's own buttons are gone.
    const auto onSecurity = [] { return !onMenu() && shown(2) && shown(4); };
    static int menusShown;
    // A static keeps its value if the test is repeated in one process, so the count starts again
    // here.
    menusShown = 0;
    press(200, onMenu);
    press(8, [] { return onMenu() && shown(8); });
    press(9, [] { return onMenu() && shown(9); });
    // Selecting a row draws no new frame: START follows the row's click at once.
    shellfix::step([] {
        // The tournament list offers 200 again. The scenario list does too, but the presses queued
        // before this step have already left it.
        if (!onMenu() || !shown(200) || !shown(500)) return false;
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(500);
        sysQueueInputLine("idle 20");
        shellfix::queueButtonPress(101);
        return true;
    });
    // Continue without a password: the security menu comes back, and again.
    for (int i = 0; i < 2; ++i) {
        check([] { ++menusShown; }, onSecurity);
        press(2, onSecurity);
    }
    check([] { ++menusShown; }, onSecurity);
    // The script leaves from the security menu by quitting, not through EXIT, so the driver's
    // outcome is not compared with Returned.
    shellfix::input("quit", onSecurity);
    driver->run([] { runMainMenu(); }, 60000);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    // Two visits are counted in the loop and one after it.
    EXPECT_EQ(menusShown, 3);
    EXPECT_FALSE(pbemPasswordSet(0));
    EXPECT_FALSE(driver->textLogHas("needs player 1's password"));
}

TEST_F(MainMenuScreen, CampaignModeAndCommandsWithoutCampaigns) {
    int generated = 0, edited = -1;
    static int* gen = &generated;
    static int* ed = &edited;
    // The campaign globals are checked inside the hook because the menu clears them when it is
    // rebuilt, as the last check of this test shows.
    gCampaignHooks.runGeneratedCampaign = [] {
        ++*gen;
        EXPECT_EQ(gCamp, 1);
        EXPECT_EQ(gCampNum, 1);
        EXPECT_EQ(gMusicWanted, 1);
    };
    gCampaignHooks.editUserCampaign = [](int16_t n) { *ed = n; };
    press(202, onMenu);
    check(
        [] {
            EXPECT_TRUE(shown(801));
            EXPECT_TRUE(shown(203));
            EXPECT_TRUE(shown(205));
            EXPECT_FALSE(shown(999)); // campaign mode offers CANCEL in EXIT's place
            EXPECT_FALSE(shown(4));
        },
        [] { return onMenu() && shown(801); });
    press(203, [] { return onMenu() && shown(203); }); // nothing selected: nothing happens
    press(801, [] { return onMenu() && shown(801); });
    // The hook gets the row's number in the list, not its button id: 502 arrives as 2.
    press(502, [] { return onMenu() && shown(801); });
    check([] { EXPECT_TRUE(rowPressed(502)); }, [] { return onMenu() && shown(203); });
    press(203, [] { return onMenu() && shown(203); });
    // Campaign mode has no EXIT, so the script must cancel it before 999 can end the menu.
    press(205, [] { return onMenu() && shown(205); });
    check(
        [] {
            EXPECT_TRUE(shown(999));
            EXPECT_FALSE(shown(801));
        },
        [] { return onMenu() && shown(999); });
    press(999, [] { return onMenu() && shown(999); });
    EXPECT_EQ(driver->run([] { runMainMenu(); }, 60000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(shellfix::stepsLeft(), 0);
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(edited, 2);
    EXPECT_EQ(gCamp, 0) << "the menu's rebuild clears the campaign state";
}

TEST(MainMenuState, EmailGamesSkipTheCheckInBasicSecurityOrWithoutPasswords) {
    // One password on either side is enough to need the check, as {false, true, 1} shows, but mode
    // 333 turns it off even with both set.
    struct Case {
        bool password0, password1;
        int32_t mode;
        bool check;
    } cases[] = {
        {false, false, 0, false}, {false, false, 333, false}, {true, false, 333, false},
        {true, false, 0, true},   {false, true, 1, true},     {true, true, 333, false},
    };
    for (const Case& c : cases) {
        // Clears the passwords of the case before, which would otherwise make a case without
        // passwords ask for the check.
        resetGameState();
        if (c.password0) setPbemPassword(0, "alpha");
        if (c.password1) setPbemPassword(1, "bravo");
        gPBEMMode = c.mode;
        EXPECT_EQ(pbemSecurityCheckNeeded(), c.check) << c.password0 << c.password1 << " " << c.mode;
    }
    // Leaves no password or mode behind for the tests that follow.
    resetGameState();
}

// Every field is set to a nonzero value first, so each zero found afterwards is the work of
// resetToNoLoadedGame and not of the earlier reset.
TEST(MainMenuState, NoLoadedGameClearsWhatTheLastGameLeft) {
    resetGameState();
    gCamp = 1;
    gCampNum = 4;
    gUsrCampNum = 7;
    gPresetForces = 1;
    gScenario.scenarioBattle = 1;
    gScenario.currentTurn = 12;
    gScenario.deployLine[0] = 5;
    gEmail.controlChosen = 1;
    gPbemCounters.loads[1] = 3;
    gNameUsed[10] = 1;
    gViewX = 40;
    gQuitToMainMenu = 1; // the last battle was left from its turn menu
    resetToNoLoadedGame();
    EXPECT_EQ(gCamp, 0);
    EXPECT_EQ(gCampNum, 0);
    EXPECT_EQ(gUsrCampNum, 0);
    EXPECT_EQ(gPresetForces, 0);
    EXPECT_EQ(gScenario.scenarioBattle, 0);
    EXPECT_EQ(gScenario.currentTurn, 0);
    EXPECT_EQ(gScenario.deployLine[0], 0);
    EXPECT_EQ(gEmail.controlChosen, 0);
    EXPECT_EQ(gPbemCounters.loads[1], 0);
    EXPECT_EQ(gNameUsed[10], 0);
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gQuitToMainMenu, 0);
}

} // namespace
