// The orders phase driven headless on the battle of the default data: one scripted turn (select,
// move along a path, fire through the TARGET menu, end the turn with 'y') checked through the
// button lists, the text log and the state; the exits and refusals of the command table.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/panels.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tests/battleui/orders_fixture.h"
#include "tests/support/shell/drawn_text.h"

namespace {

using namespace ordersfix;

TEST_F(OrdersPhaseTest, TheRangeAndTheHeightKeepABlankBeforeTheTextAfterThem) {
    // The widest a unit's rows get: a full name of wide letters, no contact, the longest range.
    const int16_t u = units.tank;
    UnitRec& r = gUnit[u];
    std::memset(r.name, 0, sizeof r.name);
    std::memcpy(r.name, "WWWWWWWWWWWWWWW", 15);
    r.commandLink = 0;
    r.status = kStatusRouted;
    gCurrentUnit = u;
    auto find = [](const shellfix::DrawnTextRecorder& rec, const std::string& prefix, int y) {
        for (const shellfix::DrawnText& t : rec.drawn())
            if (t.y == y && t.text.rfind(prefix, 0) == 0) return t;
        return shellfix::DrawnText{};
    };
    const uint8_t ranges[] = {12, 99};
    for (int16_t code = 0; code < 3; ++code)
        for (uint8_t range : ranges) {
            gSettings.rangeCode = code;
            r.fireRange = range;
            shellfix::DrawnTextRecorder rec;
            drawUnitSummaryPanel(u, 0);
            drawBattleStatusLine();
            const shellfix::DrawnText turn = find(rec, " Turn ", 4);
            ASSERT_FALSE(turn.text.empty());
            // The range's last figure, or the figure alone, is there; the turn's text starts with
            // its blank at 450, so a range that ends by then keeps one.
            const std::string figure = std::to_string(code < 2 ? range * 50 : range);
            shellfix::DrawnText shown;
            for (const shellfix::DrawnText& t : rec.drawn())
                if (t.y == 4 && t.x > 200 && t.x < turn.x && t.text.find(figure) != std::string::npos) shown = t;
            ASSERT_FALSE(shown.text.empty()) << code << " " << +range;
            EXPECT_LE(shellfix::textBox(shown).x1, turn.x) << shown.text;
        }
    // The hint line: the height follows a long name and status a blank on.
    shellfix::DrawnTextRecorder rec;
    gCurrentPane = kPaneHint;
    setTextCursor(4, 2);
    gShellHooks.printUnitDetails(u);
    const shellfix::DrawnText status = find(rec, "WWWWWWWWWWWWWWW", gTextY);
    const shellfix::DrawnText height = find(rec, "Height ", gTextY);
    ASSERT_FALSE(status.text.empty());
    ASSERT_FALSE(height.text.empty());
    EXPECT_GE(height.x, shellfix::textBox(status).x1 + textWidth(" "));
}

TEST_F(OrdersPhaseTest, ScriptedTurnSelectsMovesFiresAndEnds) {
    const int16_t tank = units.tank, section = units.section, squad = units.squad;
    bool endTurnShown = false, unloadShown = false, cheatShown = false;
    sStep = 0;
    sSteps = {
        [&] {
            endTurnShown = shellfix::buttonShown(kCmdEndTurn) && shellfix::buttonShown(kCmdPreferences);
            unloadShown = shellfix::buttonShown(kCmdUnloadOrBailOut);
            cheatShown = shellfix::buttonShown(kCmdCheatResult1);
            // Select the section and send it three hexes east.
            click(4, 8);
            driver->queue("idle 5");
            key("e");
        },
        [&] {
            EXPECT_EQ(gCurrentUnit, section);
            click(7, 9);
            driver->queue("idle 150"); // keys typed while the unit moves are the animation's
            key("e");
        },
        [&] {
            // Back to the tank; it targets the squad on the hill through the TARGET menu and fires.
            click(1, 9);
            park();
            key("t");
            driver->queue({"idle 10", "shot " + (shotsDir() / "orders-target-menu.png").string()});
            key("f");
            driver->queue("idle 1000"); // the shot's animation and messages
            key("q");
            key("y");
        },
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    park();
    driver->queue("shot " + (shotsDir() / "orders-start.png").string());
    key("e");
    shellfix::DrawnTextRecorder recorder;
    EXPECT_EQ(runOrders(), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(sStep, sSteps.size());
    // The tank's summary: its link "Out of Contact" pushes the shots and range along, and the
    // range still ends before the turn column at 450.
    int ranges = 0;
    for (const shellfix::DrawnText& t : recorder.drawn())
        if (t.y == 4 && t.text.rfind("RANGE: ", 0) == 0) {
            ++ranges;
            EXPECT_LE(shellfix::textBox(t).x1, 450) << t.text << " at x " << t.x;
        }
    EXPECT_GT(ranges, 0);

    // The panel's buttons and the key-only unload were there; no debug buttons without the setting.
    EXPECT_TRUE(endTurnShown);
    EXPECT_TRUE(unloadShown);
    EXPECT_FALSE(cheatShown);
    // The section walked its path to the goal and paid for it.
    EXPECT_EQ(gLoc[section].x, 7);
    EXPECT_EQ(gLoc[section].y, 9);
    EXPECT_GT(gUnit[section].moveUsed, 0);
    // The tank took the squad as its target in the TARGET menu and fired at it.
    EXPECT_TRUE(logged("   TARGET   "));
    EXPECT_TRUE(logged("Range to Target "));
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    EXPECT_TRUE(logged(" at Rifle Squad"));
    EXPECT_GT(gUnit[tank].shotsFired, 0);
    EXPECT_GT(gUnit[squad].suppression, 0);
    EXPECT_TRUE(logged("Do you want to end your turn now? Y/N"));
    // Ended with 'y': the turn is over and the auto-save stands in slot 0.
    EXPECT_EQ(gTurnEnded, 1);
    EXPECT_EQ(gOrdersDone, 1);
    EXPECT_EQ(gCurrentUnit, tank);
    readSaveTitle(0, false);
    EXPECT_STREQ(gSaveTitle, kAutoSaveTitle);
}

// Two turns of the default battle through the orders phase by script, both sides human: side 0
// selects, moves along a path and fires through the TARGET menu, side 1 picks its pinned squad
// (which a move click does not move), the map is reviewed, and in the next turn the tank drives down the
// road. Screenshots of the orders screen, the TARGET menu, the status line over a unit and the REVIEW screen
// go to <build>/shots/.
TEST_F(OrdersPhaseTest, TwoTurnsOfTheDefaultBattleByScript) {
    const int16_t tank = units.tank, section = units.section, squad = units.squad;
    auto shot = [&](const char* name) { driver->queue("shot " + (shotsDir() / name).string()); };
    auto endTurn = [&] {
        park();
        key("q");
        key("y");
    };
    auto play = [&](int16_t side, std::vector<std::function<void()>> steps) {
        sStep = 0;
        sSteps = std::move(steps);
        park();
        key("e");
        gTurnEnded = gOrdersDone = 0;
        gDisplaySide = static_cast<uint8_t>(side); // as the turn-start menu sets the viewed side
        EXPECT_EQ(runOrders(side), SysScreenDriver::Outcome::Returned) << "side " << side;
        EXPECT_EQ(sStep, sSteps.size()) << "side " << side;
        EXPECT_EQ(gTurnEnded, 1) << "side " << side;
        endSideTurn(side);
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;

    // Turn 3.
    play(0, {
                [&] {
                    shot("orders-screen.png");
                    click(4, 8);
                    key("e");
                },
                [&] {
                    click(7, 9);
                    driver->queue("idle 150");
                    key("e");
                },
                [&] {
                    click(1, 9);
                    park();
                    key("t");
                    driver->queue("idle 10");
                    shot("orders-target-menu.png");
                    key("f");
                    driver->queue("idle 1000");
                    key("e");
                },
                [&] {
                    // The mouse rests on the squad on the hill: the status line describes it.
                    driver->queue({"move " + hexAt(15, 4), "idle 20"});
                    shot("orders-status-line.png");
                    endTurn();
                },
            });
    EXPECT_EQ(gLoc[section].x, 7);
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    play(1, {
                [&] {
                    // The T-72 waiting off the map is the side's first unit; the squad is picked.
                    EXPECT_EQ(gCurrentUnit, units.t72);
                    // Pinned by the tank's fire: a left click on a hex is no move order for infantry.
                    EXPECT_EQ(gUnit[squad].status, kStatusPinned);
                    click(15, 4);
                    click(14, 5);
                    driver->queue("idle 150");
                    endTurn();
                },
            });
    EXPECT_EQ(gCurrentUnit, squad);
    EXPECT_EQ(gLoc[squad].x, 15);
    EXPECT_EQ(gLoc[squad].y, 4);

    // The battlefield reviewed between the turns.
    gScenario.currentTurn = 4;
    park();
    shot("review.png");
    key("n");
    key("q");
    EXPECT_EQ(driver->run([] { runMapReview(); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("REVIEW"));

    // Turn 4: the tank drives four hexes down the road and fires at the squad again through the
    // TARGET menu; side 1 ends its turn at once.
    const int16_t tankX = gLoc[tank].x;
    driver->clearTextLog();
    play(0, {
                [&] {
                    click(gLoc[tank].x, gLoc[tank].y);
                    click(tankX + 4, 9);
                    driver->queue("idle 300");
                    key("t");
                    key("f");
                    driver->queue("idle 1000");
                    endTurn();
                },
            });
    EXPECT_EQ(gLoc[tank].x, tankX + 4);
    EXPECT_EQ(gLoc[tank].y, 9);
    EXPECT_TRUE(logged("Range to Target "));
    EXPECT_TRUE(logged("Chieftain Mk5 firing"));
    play(1, {[&] { endTurn(); }});
    readSaveTitle(0, false);
    EXPECT_STREQ(gSaveTitle, kAutoSaveTitle);
}

// ---- Exits, refusals and keys of the command table ----

TEST_F(OrdersPhaseTest, ASideWithoutFitUnitsStartsOnObjectiveZeroAndCanEndItsTurn) {
    struct Case {
        const char* what;
        uint8_t objectiveX, objectiveY;
        int16_t cursorX, cursorY;
    } cases[] = {
        {"objective 0 in use", 6, 5, 6, 5},
        // An unused objective 0 (column 222) would put the cursor off the map: it stays inside.
        {"objective 0 unused", 222, 0, 18, 1},
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gUnit[units.tank].status = kStatusDestroyed;
        gUnit[units.section].status = kStatusAbandoned;
        gScenario.objectiveX[0] = c.objectiveX;
        gScenario.objectiveY[0] = c.objectiveY;
        int16_t cx = -1, cy = -1;
        gTurnEnded = 0;
        EXPECT_TRUE(playSteps(*driver, {[&] {
            cx = gCursorX;
            cy = gCursorY;
            key("q");
            key("y");
        }}));
        EXPECT_EQ(cx, c.cursorX);
        EXPECT_EQ(cy, c.cursorY);
        EXPECT_TRUE(logged("NO UNITS!"));
        EXPECT_EQ(gTurnEnded, 1);
        EXPECT_LT(gCurrentUnit, 0);
    }
}

TEST_F(OrdersPhaseTest, DebugResultsNeedTheSettingAndNoPassword) {
    gCheatMode = 1;
    gBattleUiHooks.showEncyclopaedia = nextStep;
    // Key '1' ends the battle with result 1.
    EXPECT_EQ(driver->run([this] {
        park();
        key("1");
        runOrdersPhase(0);
    }),
              SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gCheatResult, 1);
    EXPECT_EQ(gScenario.currentTurn, 99);
    EXPECT_EQ(gOrdersDone, 1);

    // With a password set the debug buttons are not there: '1' shows the security status instead.
    gCheatResult = 0;
    gOrdersDone = 0;
    gScenario.currentTurn = 3;
    gEmail.password1[0] = 'k';
    bool cheatShown = true;
    EXPECT_TRUE(playSteps(*driver, {[&] {
        cheatShown = shellfix::buttonShown(kCmdCheatResult1);
        key("1");
        driver->queue("idle 50");
        key("SPACE"); // the security status waits for a key
        key("q");
        key("y");
    }},
                          400));
    EXPECT_FALSE(cheatShown);
    EXPECT_EQ(gCheatResult, 0);
    EXPECT_EQ(gScenario.currentTurn, 3);
    EXPECT_EQ(gTurnEnded, 1);
    gCheatMode = 0;
}

TEST_F(OrdersPhaseTest, EmailGamesRefuseUndoAndSaving) {
    struct Case {
        const char* what;
        char password1, password2;
        bool undoRefused, saveRefused;
    } cases[] = {
        {"player 1 has a password", 'a', 0, true, true},
        {"only player 2 has one", 0, 'b', false, true},
        {"no passwords", 0, 0, false, false},
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEmail.password1[0] = c.password1;
        gEmail.password2[0] = c.password2;
        driver->clearTextLog();
        EXPECT_TRUE(playSteps(*driver,
                              {[&] {
                                   driver->queue("idle 30"); // the screen redraws after the step
                                   ASSERT_TRUE(shellfix::queueButtonPress(kCmdUndo));
                                   driver->queue("idle 20");
                                   // Only the refusal waits for a key; a spare SPACE would open
                                   // the unit information screen.
                                   if (c.undoRefused) key("SPACE");
                                   key("e");
                               },
                               [&] {
                                   if (c.saveRefused) {
                                       key("s");
                                       driver->queue("idle 20");
                                       key("SPACE");
                                   }
                                   key("q");
                                   key("y");
                               }},
                              400));
        EXPECT_EQ(logged("Undo may not be used in email games.  Press a key to continue..."), c.undoRefused);
        EXPECT_EQ(logged("Email Games are auto-saved.  Press any key to continue game..."), c.saveRefused);
        // An e-mail game hands the turn on through its phase; the auto-save is skipped.
        if (c.password1 || c.password2) {
            EXPECT_EQ(gScenario.battlePhase, 4);
        }
    }
}

TEST_F(OrdersPhaseTest, EndGameEndsTheBattleOrKeepsAnEmailTurnForLater) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    auto endGame = [&] {
        driver->queue("idle 30"); // the screen redraws after the step
        ASSERT_TRUE(shellfix::queueButtonPress(kCmdEndGame));
        key("y");
        driver->queue("idle 400");
        key("SPACE");
    };
    EXPECT_TRUE(playSteps(*driver, {endGame}));
    EXPECT_TRUE(logged("Do you really want to end the game  Y/N "));
    EXPECT_EQ(gScenario.currentTurn, 99);
    EXPECT_EQ(gEndedByPlayer, 1);
    EXPECT_EQ(gTurnEnded, 0);
    EXPECT_EQ(gOrdersDone, 1);

    // The SPACE left over from the first run must not open the unit information screen.
    while (sysPendingInputLines() > 0)
        driver->service();
    flushKeys();
    gScenario.currentTurn = 3;
    gScenario.battlePhase = 4;
    gEndedByPlayer = 0;
    gOrdersDone = 0;
    gEmail.password1[0] = 'a';
    EXPECT_TRUE(playSteps(*driver, {endGame}, 400));
    EXPECT_TRUE(logged("SAVE this turn now and finish it later? Y/N "));
    EXPECT_TRUE(
        logged("REMEMBER! - this is NOT YET a finished PBEM turn so DO NOT send it to your PBEM Opponent"));
    EXPECT_EQ(gScenario.battlePhase, 3); // side 0's turn again
    EXPECT_EQ(gScenario.currentTurn, 3);
    EXPECT_EQ(gEndedByPlayer, 0);
    EXPECT_EQ(gTurnEnded, 0);
    EXPECT_EQ(gOrdersDone, 1);
}

TEST_F(OrdersPhaseTest, KeysBelongToTheFirstButtonMadeWithThem) {
    gBattleUiHooks.runPreferencesScreen = [](uint8_t, uint8_t) { ++sStep; };
    gBattleUiHooks.showEncyclopaedia = [] {
        if (sStep < sSteps.size()) sSteps[sStep]();
    };
    gUnit[units.section].formation = gUnit[units.tank].formation = 0;
    gUnit[units.tank].formPlace = 0;
    gUnit[units.section].formPlace = 1;
    int16_t afterP = -1;
    sStep = 0;
    sSteps = {[&] {
        sSteps[0] = [&] {
            afterP = gCurrentUnit;
            sStep = 1; // the last step
            key("q");
            key("y");
        };
        key("n"); // next unit: the section
        key("p"); // previous unit, never the preferences
        key("x"); // smoke at a hex, never END GAME
        key("ESC");
        key("e");
    }};
    park();
    key("e");
    EXPECT_EQ(runOrders(), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(afterP, units.tank);
    EXPECT_EQ(sStep, 1u) << "the preferences screen was not opened";
    EXPECT_EQ(gEndedByPlayer, 0);
    EXPECT_EQ(gTurnEnded, 1);
}

TEST_F(OrdersPhaseTest, FireAtAHexLeftWithoutAHexClearsTheOrder) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    gUnit[units.tank].order = units.squad;
    EXPECT_TRUE(playSteps(*driver, {[&] {
        key("z");
        key("x"); // the hex picker left without a hex
        key("q");
        key("y");
    }}));
    const UnitRec& t = gUnit[units.tank];
    EXPECT_EQ(t.order, -1);
    EXPECT_EQ(t.missionState, 6);
    EXPECT_EQ(t.targetX, gMaxX + 1);
    EXPECT_EQ(t.targetY, gMaxY + 1);
}

struct Bombard {
    int16_t x, y, chance;
    uint8_t side;
    int calls;
};
Bombard sBombard;

TEST_F(OrdersPhaseTest, TheEnemyArtilleryMayAnswerAUnitThatFired) {
    sBombard = {};
    gBattleUiHooks.askComputerBombardOnHex = [](int16_t x, int16_t y, int16_t chance, uint8_t side) {
        sBombard = {x, y, chance, side, sBombard.calls + 1};
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    gUnit[units.tank].order = units.squad;
    updateUnitSpotting(units.tank, 3, 0);
    EXPECT_TRUE(playSteps(*driver, {[&] {
        key("f");
        driver->queue("idle 1000");
        key("q");
        key("y");
    }}));
    ASSERT_EQ(sBombard.calls, 1);
    EXPECT_EQ(sBombard.chance, 10); // fire at a unit
    EXPECT_EQ(sBombard.side, 0);
    EXPECT_EQ(sBombard.y, gLoc[units.tank].y);
    EXPECT_LE(std::abs(sBombard.x - gLoc[units.tank].x), 2);
}

// ---- The fire-range menu ----

TEST_F(OrdersPhaseTest, FireRangeChoicesWorkOutFromTheLongestWeapon) {
    const int16_t tank = units.tank;
    int longest = 2;
    for (int s = 0; s < 4; ++s)
        if (const WeaponRec* w = slotWeapon(tank, static_cast<int16_t>(s)))
            if (w->range > longest && roundsLeft(tank, static_cast<int16_t>(s), -1) > 0) longest = w->range;
    struct Case {
        std::vector<std::string> keys;
        int expected;
    } cases[] = {
        {{"key 7"}, 7},
        {{"key q"}, longest / 4},
        {{"key h"}, longest / 2},
        {{"key t"}, longest * 3 / 4},
        {{"key m"}, longest},
        {{"key e", "idle 5", "key ESC"}, 0},                 // cancelled
        {{"key e", "idle 5", "text 300", "key ENTER"}, 200}, // too far
        {{"key e", "idle 5", "text 12", "key ENTER"}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front() + " -> " + std::to_string(c.expected));
        gUnit[tank].fireRange = 99;
        park();
        for (const std::string& k : c.keys)
            driver->queue({"idle 5", k});
        EXPECT_EQ(driver->run([tank] { runFireRangeMenu(tank); }), SysScreenDriver::Outcome::Returned);
        EXPECT_EQ(gUnit[tank].fireRange, c.expected);
    }
    // Without a usable weapon the longest range counts as 2: a quarter of it is 0.
    gUnit[tank].weaponOff[0] = gUnit[tank].weaponOff[1] = gUnit[tank].weaponOff[2] = 1;
    gUnit[tank].fireRange = 99;
    park();
    driver->queue({"idle 5", "key m"});
    driver->run([tank] { runFireRangeMenu(tank); });
    EXPECT_EQ(gUnit[tank].fireRange, 2);
}

TEST_F(OrdersPhaseTest, FireRangeButtonsStandInAColumnUnderTheTitle) {
    // The roster and other screens leave their own text margin behind.
    gLeftMargin = 68;
    park();
    driver->clearTextLog();
    driver->queue({"idle 5", "key x"});
    EXPECT_EQ(driver->run([this] { runFireRangeMenu(units.tank); }), SysScreenDriver::Outcome::Returned);
    const int title = driver->textLogX("   RANGE\\n");
    ASSERT_GE(title, 0);
    for (const char* label : {"  0\\n", "Q.1/4\\n", "M.Max\\n", "UNIT \\n", "QUIT \\n"})
        EXPECT_EQ(driver->textLogX(label), title) << label;
}

TEST_F(OrdersPhaseTest, TheFormationChoiceAppliesOnEveryWayOut) {
    const int16_t tank = units.tank, section = units.section;
    gUnit[tank].formation = gUnit[section].formation = 0;
    for (const char* way : {"key 4", "key x", "key ESC"}) {
        SCOPED_TRACE(way);
        gUnit[tank].fireRange = 9;
        gUnit[section].fireRange = 1;
        park();
        driver->queue({"idle 5", "key a", "idle 10", way});
        EXPECT_EQ(driver->run([tank] { runFireRangeMenu(tank); }), SysScreenDriver::Outcome::Returned);
        const int expected = std::string(way) == "key 4" ? 4 : 9;
        EXPECT_EQ(gUnit[tank].fireRange, expected);
        EXPECT_EQ(gUnit[section].fireRange, expected);
    }
    EXPECT_TRUE(logged("FORM \\n"));
}

TEST_F(OrdersPhaseTest, SmokeDischargerRefusalsAndDisplaySwitches) {
    struct Case {
        const char* refusal;
        std::function<void(UnitRec&)> set;
    } cases[] = {
        {"Not available if off map! ..", [](UnitRec& u) { u.offMap = 1; }},
        {"Not available to swimming DD tank! ..", [](UnitRec& u) { u.ddState = 4; }},
        {"Not available to snorkelling tank! ..", [](UnitRec& u) { u.ddState = 5; }},
        {"Not available if fleeing! ..", [](UnitRec& u) { u.status = kStatusRetreating; }},
    };
    gBattleUiHooks.showEncyclopaedia = nextStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        UnitRec& tank = gUnit[units.tank];
        tank.offMap = tank.ddState = 0;
        tank.status = kStatusReady;
        c.set(tank);
        driver->clearTextLog();
        EXPECT_TRUE(playSteps(*driver, {[&] {
            key("d");
            key("q");
            key("y");
        }}));
        EXPECT_TRUE(logged(c.refusal));
    }
    gUnit[units.tank].offMap = 0;
    gUnit[units.tank].status = kStatusReady;
    const int16_t flags = gPref[PREF_OBJ_FLAGS];
    EXPECT_TRUE(playSteps(*driver, {[&] {
        key("m");
        key("\\");
        key("a");
        key("q");
        key("y");
    }}));
    EXPECT_TRUE(logged("Map text OFF"));
    EXPECT_EQ(gShowMapLabels, 0);
    EXPECT_EQ(gPref[PREF_OBJ_FLAGS], flags ? 0 : 1);
    EXPECT_TRUE(logged(flags ? "DISABLED Victory hex display" : "Victory hex display ENABLED"));
    EXPECT_EQ(gFormationMode, 1);
}

TEST_F(OrdersPhaseTest, ArrowKeysScrollTheMap) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    int16_t before = 0, after = 0;
    EXPECT_TRUE(playSteps(*driver, {[&] {
                                        key("+"); // closer in, so the map is larger than the view
                                        key("+");
                                        key("e");
                                    },
                                    [&] {
                                        before = gViewY;
                                        key("UP");
                                        key("e");
                                    },
                                    [&] {
                                        after = gViewY;
                                        key("q");
                                        key("y");
                                    }}));
    EXPECT_LT(after, before);
}

TEST_F(OrdersPhaseTest, OnTurnOneReinforcementsStayOffTheMapAndHidden) {
    gBattleUiHooks.showEncyclopaedia = nextStep;
    gScenario.currentTurn = 1;
    UnitRec& s = gUnit[units.section];
    s.reinforceTurn = 3;
    s.dugIn = 1;
    gLoc[units.section].hidden = 0;
    EXPECT_TRUE(playSteps(*driver, {[&] {
        key("q");
        key("y");
    }}));
    EXPECT_EQ(s.offMap, 1);
    EXPECT_EQ(s.dugIn, 0);
    EXPECT_EQ(gLoc[units.section].hidden, 1);
}

TEST_F(OrdersPhaseTest, ALostCurrentUnitGivesWayToTheNextOneInTheSamePass) {
    gCheatMode = 1;
    gBattleUiHooks.showEncyclopaedia = nextStep;
    gUnit[units.tank].formation = gUnit[units.section].formation = 0;
    gUnit[units.section].formPlace = 1;
    int16_t after = -1;
    EXPECT_TRUE(playSteps(*driver, {[&] {
                                        key("6"); // debug: the current unit is destroyed
                                        driver->queue("idle 300");
                                        key("e");
                                    },
                                    [&] {
                                        after = gCurrentUnit;
                                        key("q");
                                        key("y");
                                    }}));
    gCheatMode = 0;
    EXPECT_GE(gUnit[units.tank].status, kStatusDestroyed);
    EXPECT_EQ(after, units.section);
}

} // namespace
