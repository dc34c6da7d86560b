// The battle driver: the points of both sides, the end-of-battle test, the air strikes, and the
// phase table walked with scripted screens (each hand-over save, and a resume at each phase).
#include <gtest/gtest.h>

#include <string>

#include "battleui/battle_state.h"
#include "frontend/battle_driver.h"
#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "shell/settings.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using statefix::ScopedScript;

class BattleDriver : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetBattleDriverCalls();
        gBattleAbandoned = 0;
        gCheatMode = 0;
        gCheatResult = 0;
        gInterruptRequest = 0;
        gTurnEnded = 0;
        gPresetForces = 0;
        gPurchaseMode = 1;
        gCustomMap = 0;
        clearPbemPassword(0);
        clearPbemPassword(1);
        for (uint8_t& o : gScenario.objectiveOwner)
            o = 222;
    }
    void TearDown() override {
        resetBattleDriverCalls();
        clearPbemPassword(0);
        clearPbemPassword(1);
        StateTest::TearDown();
    }
};

// ---- Points ----

TEST_F(BattleDriver, SideZeroPointsByYearMissionAndPreference) {
    struct Case {
        int year, mission, pref, draw, expected;
    } cases[] = {
        {46, 0, 0, 0, 500},        {85, 1, 0, 1234, 1234 + 3900 + 500},
        {120, 3, 0, 2499, 10399},  {85, 3, 0, 0, 4400},
        {85, 3, 30000, 0, 26000},                             // a defender is held to 26000
        {85, 0, 30000, 0, 30000},  {85, 0, -25536, 0, 40000}, // 40000 read as unsigned
        {85, 3, -25536, 0, 26000},
    };
    for (const Case& c : cases) {
        ScopedScript s;
        s.script.raw({c.draw});
        gScenario.year = static_cast<uint8_t>(c.year);
        gScenario.mission[0] = static_cast<uint8_t>(c.mission);
        gPref[80] = static_cast<int16_t>(c.pref);
        EXPECT_EQ(sideZeroPoints(), c.expected) << c.year << " " << c.mission << " " << c.pref;
    }
}

TEST_F(BattleDriver, SideOnePointsFollowSideZerosSpending) {
    struct Case {
        int m0, m1;
        uint16_t allowed, spent;
        int16_t pref;
        int expected;
    } cases[] = {
        {3, 0, 5000, 2000, 0, 5000},    // assault 2.5 times
        {2, 1, 5000, 2000, 0, 4000},    // advance 2.0
        {0, 2, 5000, 2001, 0, 1000},    // delay 0.5, rounded down
        {0, 3, 5000, 2005, 0, 802},     // defend 0.4
        {1, 1, 5000, 2000, 0, 2000},    // a meeting engagement: equal
        {3, 0, 1000, 2000, 0, 2500},    // spending above the allowance counts as the allowance
        {3, 0, 60000, 60000, 0, 65535}, // 150000 does not fit: held to the field
        {3, 0, 5000, 2000, 777, 777},
    };
    for (const Case& c : cases) {
        gScenario.mission[0] = static_cast<uint8_t>(c.m0);
        gScenario.mission[1] = static_cast<uint8_t>(c.m1);
        gAllowed = c.allowed;
        gSpent = c.spent;
        gPref[81] = c.pref;
        EXPECT_EQ(sideOnePoints(), c.expected) << c.m0 << c.m1 << " " << c.spent;
        EXPECT_LE(gSpent, c.allowed);
    }
}

// ---- End of battle ----

class EndTest : public BattleDriver {
  protected:
    void SetUp() override {
        BattleDriver::SetUp();
        for (int16_t side : {0, 1})
            for (int i = 0; i < 3; ++i)
                statefix::makeUnit(side, 1);
        gScenario.turnLimit = 15;
    }
};

TEST_F(EndTest, TurnLimitWithTheDrawForOneMoreTurn) {
    struct Case {
        int turn, limit;
        int draw; // the raw draw when one is taken, -1 none
        bool going;
        int limitAfter;
    } cases[] = {
        {14, 15, -1, true, 15},  {15, 15, 40, true, 15}, // no extra turn drawn, but the last turn is not over
        {15, 15, 10, true, 16},                          // one more turn
        {16, 15, -1, false, 15}, {16, 16, 30, true, 16},
    };
    for (const Case& c : cases) {
        ScopedScript s;
        if (c.draw >= 0) s.script.raw({c.draw});
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        gScenario.turnLimit = static_cast<uint8_t>(c.limit);
        EXPECT_EQ(isBattleContinuing(), c.going) << c.turn << "/" << c.limit;
        EXPECT_EQ(gScenario.turnLimit, c.limitAfter);
        EXPECT_EQ(s.script.left(), 0u);
    }
}

TEST_F(EndTest, OpenEndedBattleEndsBetweenTurns22And31) {
    gScenario.turnLimit = 0;
    struct Case {
        int turn, draw;
        bool going;
    } cases[] = {{21, 9, true}, {22, 9, false}, {22, 8, true}, {30, 0, true}, {31, 0, false}};
    for (const Case& c : cases) {
        ScopedScript s;
        s.script.raw({c.draw});
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        EXPECT_EQ(isBattleContinuing(), c.going) << c.turn;
    }
}

TEST_F(EndTest, SidesWithoutFitUnitsBrokenSidesAndSpecialGames) {
    gScenario.currentTurn = 5;
    // Side 1 with nothing fit and no objective: over.
    for (int u = 3; u < 6; ++u)
        gUnit[u].status = 3;
    EXPECT_FALSE(isBattleContinuing());
    // ...unless it holds an objective (9 fit each).
    gScenario.objectiveOwner[0] = 1;
    EXPECT_TRUE(isBattleContinuing());
    gScenario.objectiveOwner[0] = 222;
    for (int u = 3; u < 6; ++u)
        gUnit[u].status = 0;

    // Side 0 with nothing fit: the battle runs to its limit.
    for (int u = 0; u < 3; ++u)
        gUnit[u].status = 5;
    gScenario.currentTurn = 15;
    EXPECT_TRUE(isBattleContinuing());
    gScenario.currentTurn = 16;
    EXPECT_FALSE(isBattleContinuing());
    for (int u = 0; u < 3; ++u)
        gUnit[u].status = 0;

    // A broken side 0 (under a third fit) without an objective ends it.
    for (int i = 0; i < 6; ++i)
        statefix::makeUnit(0, 1);
    for (int u = 6; u < 12; ++u)
        gUnit[u].status = 3; // 3 of 9 fit: not broken
    gScenario.currentTurn = 5;
    {
        ScopedScript s;
        EXPECT_TRUE(isBattleContinuing());
        EXPECT_EQ(gForceBroken[0], 0);
    }
    gUnit[0].status = 3; // 2 of 9
    EXPECT_FALSE(isBattleContinuing());
    EXPECT_EQ(gForceBroken[0], 1);
    gUnit[0].status = 0;

    // An e-mail game ends exactly at the limit; a scenario from the limit on.
    setPbemPassword(0, "abc");
    gScenario.currentTurn = 15;
    EXPECT_FALSE(isBattleContinuing());
    gScenario.currentTurn = 14;
    EXPECT_TRUE(isBattleContinuing());
    clearPbemPassword(0);
    gScenario.scenarioBattle = 1;
    gScenario.currentTurn = 15;
    EXPECT_FALSE(isBattleContinuing());
    gScenario.scenarioBattle = 0;

    // A debug result ends the battle at once at its limit; a left battle is over.
    gCheatMode = 1;
    gCheatResult = 2;
    gScenario.currentTurn = 3;
    EXPECT_FALSE(isBattleContinuing());
    EXPECT_EQ(gScenario.currentTurn, 15);
    gCheatMode = 0;
    gCheatResult = 0;
    gScenario.currentTurn = 99;
    EXPECT_FALSE(isBattleContinuing());
}

TEST_F(EndTest, AirTransportsAndReinforcementsKeepItGoingBeforeTheLimit) {
    // Every side 1 unit out of action; what remains to come keeps the battle going.
    for (int u = 3; u < 6; ++u)
        gUnit[u].status = 5;
    const int16_t glider = statefix::makeUnit(1, 47, -1, -1);
    gUnit[glider].inUse = 0; // counted in use or not
    gScenario.currentTurn = 10;
    EXPECT_TRUE(isBattleContinuing());
    gUnit[glider].lossPoints = 1;
    EXPECT_FALSE(isBattleContinuing());

    const int16_t late = statefix::makeUnit(1, 1, -1, -1);
    gUnit[late].offMap = 1;
    gUnit[late].reinforceTurn = 30;
    gScenario.turnLimit = 20;
    gScenario.currentTurn = 19;
    EXPECT_TRUE(isBattleContinuing());
    gScenario.currentTurn = 20; // no longer below the limit
    EXPECT_FALSE(isBattleContinuing());
    gUnit[late].reinforceTurn = 12;
    gScenario.currentTurn = 13; // already arrived
    EXPECT_FALSE(isBattleContinuing());
}

// ---- Air strikes ----

TEST_F(BattleDriver, AirStrikesByTableDrawsBonusAndFixedValues) {
    struct Case {
        const char* what;
        int n0, n1, year, season, visibility;
        uint16_t allowed;
        int16_t pref38, pref39;
        std::initializer_list<int32_t> raw;
        int air0, air1;
    } cases[] = {
        // U.S.Army (10 in the 80s) against Russia (7): 6 against 2 leaves 4, not doubled (3 is not above 4).
        {"difference", 12, 11, 85, 1, 50, 0, -1, -1, {50, 6, 2, 3, 10}, 4, 0},
        {"doubled", 12, 11, 85, 1, 50, 0, -1, -1, {50, 5, 3, 4, 10}, 4, 0},
        {"equal draws", 12, 11, 85, 1, 50, 0, -1, -1, {50, 3, 3, 10}, 3, 3},
        {"side 1 more", 12, 11, 85, 1, 50, 0, -1, -1, {50, 1, 6, 0, 10}, 0, 5},
        {"redrawn 1..3", 12, 11, 85, 1, 50, 0, -1, -1, {50, 6, 2, 3, 90, 7, 0}, 3, 1},
        {"bonus", 12, 11, 85, 1, 50, 10000, -1, -1, {50, 6, 2, 3, 10}, 7, 0},
        {"bonus of a negative points value", 12, 11, 85, 1, 50, 40000, -1, -1, {50, 6, 2, 3, 10}, 4, 0},
        {"no air at random", 12, 11, 85, 1, 50, 0, -1, -1, {1}, 0, 0},
        {"winter before 1970", 12, 11, 65, 2, 50, 0, -1, -1, {10}, 0, 0},
        {"murk before 1980", 12, 11, 75, 1, 10, 0, -1, -1, {50, 12}, 0, 0},
        {"fixed air skips the no-air rules", 12, 11, 65, 2, 10, 0, 2, -1, {6, 2, 3, 10}, 2, 0},
        // U.S.Army against Viet Cong (no air at all) in 1968: 0 and 0 drawn, then the extra strike.
        {"Vietnam", 12, 72, 68, 1, 50, 0, -1, -1, {50, 0, 10, 90}, 1, 0},
        {"Vietnam, side 1 American", 72, 13, 68, 1, 50, 0, -1, -1, {50, 0, 10, 90}, 0, 1},
        {"Vietnam without the extra", 12, 72, 68, 1, 50, 0, -1, -1, {50, 0, 10, 80}, 0, 0},
    };
    for (const Case& c : cases) {
        ScopedScript s;
        s.script.raw(c.raw);
        gScenario.nation[0] = static_cast<uint8_t>(c.n0);
        gScenario.nation[1] = static_cast<uint8_t>(c.n1);
        gScenario.year = static_cast<uint8_t>(c.year);
        gScenario.month = 6;
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.visibility = static_cast<uint8_t>(c.visibility);
        gAllowed = c.allowed;
        gPref[80] = gPref[81] = 0;
        gPref[38] = c.pref38;
        gPref[39] = c.pref39;
        allocateAirStrikes();
        EXPECT_EQ(gAirControl[0], c.air0) << c.what;
        EXPECT_EQ(gAirControl[1], c.air1) << c.what;
        EXPECT_EQ(s.script.left(), 0u) << c.what;
    }
}

TEST_F(BattleDriver, CampaignBattlesKeepTheirDrawnAirStrikes) {
    ScopedScript s;
    s.script.raw({6, 2, 3, 10});
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gScenario.year = 85;
    gScenario.campaignBattle = 1;
    gPref[38] = 0; // fixed air: no no-air draws, but a campaign battle keeps what was drawn
    gPref[39] = 5;
    allocateAirStrikes();
    EXPECT_EQ(gAirControl[0], 4);
    EXPECT_EQ(gAirControl[1], 0);
}

TEST_F(BattleDriver, AirEras) {
    const int years[][2] = {{38, 0}, {39, 1},  {44, 6},  {45, 7},  {49, 7},  {50, 8},
                            {69, 9}, {70, 10}, {89, 11}, {90, 12}, {120, 12}};
    for (const auto& y : years)
        EXPECT_EQ(airEra(static_cast<int16_t>(y[0])), y[1]) << y[0];
    EXPECT_EQ(gAirStrikeTable[12][7], 12);
    EXPECT_EQ(gAirStrikeTable[44][12], 8);
    EXPECT_EQ(gAirStrikeTable[0][8], 0);
}

// ---- The phase table with scripted screens ----

std::string gLog;
uint8_t gSetupStop;
int16_t gPurchaseResult;
int gSaveFailures;
uint8_t gLeaveAtDeploy = 2; // the side whose deploy menu leaves the game, 2 none
bool gHumanEndsTurn = true;

void note(const std::string& s) {
    gLog += s + " ";
}

void scriptSetup() {
    note("setup");
    gMoveInterrupted = gSetupStop;
}
BattleDriverCalls scriptedCalls() {
    BattleDriverCalls c = gBattleDriverCalls;
    c.showBattleSetupScreen = scriptSetup;
    c.chooseBattleLocation = [] { note("location"); };
    c.buildMap = [] { note("map"); };
    c.showPurchaseScreen = [](int16_t side) -> int16_t {
        note("purchase" + std::to_string(side));
        gSpent = 1000;
        return gPurchaseResult;
    };
    c.runComputerPurchase = [](int16_t side) {
        note("compbuy" + std::to_string(side) + ":" + std::to_string(gAllowed));
        gSpent = 1000;
    };
    c.showBoughtUnits = [](int16_t) {};
    c.purchaseBattalionHq = [](int16_t) {};
    c.showSecurityMenu = [](int16_t side) { note("security" + std::to_string(side)); };
    c.runSaveGameList = [](bool email) {
        note(email ? "emaillist" : "savelist");
        if (gSaveFailures > 0) {
            --gSaveFailures;
            return false;
        }
        return true;
    };
    c.lineUpBothSides = [] { note("lineup"); };
    c.showDeployMenu = [](int16_t side) {
        note("deploymenu" + std::to_string(side));
        if (side == gLeaveAtDeploy) gScenario.currentTurn = 99;
    };
    c.deployComputerSide = [](int16_t side) { note("compdeploy" + std::to_string(side)); };
    c.entrenchSide = [](int16_t side) { note("entrench" + std::to_string(side)); };
    c.openingFire = [] { note("opening"); };
    c.showTurnStartMenu = [](uint8_t side) -> uint8_t {
        note("menu" + std::to_string(side) + "@" + std::to_string(gScenario.currentTurn));
        gTurnEnded = gHumanEndsTurn ? 1 : 0;
        return 1;
    };
    c.runComputerTurn = [](int16_t side) { note("turn" + std::to_string(side)); };
    c.endSideTurn = [](int16_t side) { note("end" + std::to_string(side)); };
    c.autoSavePbemGame = [](int16_t side, uint8_t force) {
        note("autosave" + std::to_string(side) + (force ? "!" : ""));
    };
    c.emailSave = [](int16_t p) { note("emailsave" + std::to_string(p)); };
    c.scoreBattle = [] { note("score" + std::to_string(gScenario.battlePhase)); };
    c.showBattleReport = [] { note("report"); };
    return c;
}

class PhaseTable : public BattleDriver {
  protected:
    void SetUp() override {
        BattleDriver::SetUp();
        gBattleDriverCalls = scriptedCalls();
        gLog.clear();
        gSetupStop = 0;
        gPurchaseResult = 1;
        gSaveFailures = 0;
        gLeaveAtDeploy = 2;
        gHumanEndsTurn = true;
        gScenario.nation[0] = 12;
        gScenario.nation[1] = 11;
        gScenario.year = 85;
        gScenario.month = 6;
        gScenario.visibility = 40;
        gMaxX = gMaxY = 60;
        gPref[38] = gPref[39] = -1;
        gPref[80] = gPref[81] = 0;
        // One fit unit a side, so only the turn limit ends the battle.
        statefix::makeUnit(0, 1);
        statefix::makeUnit(1, 1);
    }
    static void computerBoth() {
        gSideControl = 3;
        gCompBuy[0] = gCompBuy[1] = 1;
        gCompDeploy[0] = gCompDeploy[1] = 1;
    }
    static void humanAgainstComputer() {
        gSideControl = 1;
        gCompBuy[0] = 0;
        gCompBuy[1] = 1;
        gCompDeploy[0] = 0;
        gCompDeploy[1] = 1;
    }
    static void twoHumans() {
        gSideControl = 2;
        gCompBuy[0] = gCompBuy[1] = 0;
        gCompDeploy[0] = gCompDeploy[1] = 0;
    }
    // The log up to and including the first occurrence of `until`.
    static std::string upTo(const std::string& until) {
        const size_t at = gLog.find(until);
        return at == std::string::npos ? gLog : gLog.substr(0, at + until.size());
    }
};

TEST_F(PhaseTable, AGeneratedBattleAgainstTheComputer) {
    humanAgainstComputer();
    gScenario.mission[0] = 3;
    gScenario.mission[1] = 0; // side 1 assaults: 2.5 times side 0's spending
    gScenario.battlePhase = 0;
    runBattle();
    EXPECT_EQ(upTo("menu0@1"),
              "setup location map purchase0 security0 compbuy1:2500 security1 lineup compdeploy1 "
              "deploymenu0 entrench0 entrench1 opening end0 end1 menu0@1");
    // The computer's side gets no menu; the human side's menu comes every turn (it skips itself).
    EXPECT_NE(gLog.find("menu0@1 turn0 end0 turn1 end1 menu0@2 "), std::string::npos) << gLog;
    EXPECT_EQ(gScenario.battlePhase, kPhaseOver);
    EXPECT_NE(gLog.find("score5"), std::string::npos);
}

TEST_F(PhaseTable, ComputerMinimumPointsForSideZero) {
    computerBoth();
    gPref[80] = 120;
    for (int mission = 0; mission < 4; ++mission) {
        gLog.clear();
        gScenario.mission[0] = static_cast<uint8_t>(mission);
        gScenario.mission[1] = 1;
        gScenario.battlePhase = 0;
        gScenario.currentTurn = 0;
        runBattle();
        const std::string want = mission < 2 ? "compbuy0:300" : "compbuy0:150";
        EXPECT_NE(gLog.find(want), std::string::npos) << mission << ": " << gLog;
    }
}

TEST_F(PhaseTable, ANewBattleBuysBothForcesEvenAfterAPresetScenario) {
    computerBoth();
    gPresetForces = 1;
    gScenario.battlePhase = 0;
    gScenario.turnLimit = 1;
    runBattle();
    EXPECT_EQ(gPresetForces, 0);
    EXPECT_NE(gLog.find("security0 compbuy1:"), std::string::npos) << gLog;
    EXPECT_NE(gLog.find("compdeploy1 compdeploy0 entrench0 entrench1 opening"), std::string::npos) << gLog;
    EXPECT_EQ(gScenario.battlePhase, kPhaseOver);
}

TEST_F(PhaseTable, TheSideZeroTurnAfterTheLastOne) {
    computerBoth();
    gScenario.battlePhase = kPhaseSide0Turn;
    gScenario.currentTurn = 15;
    gScenario.turnLimit = 15;
    // Draws at turn 15: three tests, none giving an extra turn.
    ScopedScript s;
    s.script.raw({90, 90, 90});
    runBattle();
    EXPECT_EQ(gLog, "turn0 end0 turn1 end1 turn0 score5 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseOver);
}

TEST_F(PhaseTable, SetupExitAndCancelledPurchase) {
    humanAgainstComputer();
    gSetupStop = 1;
    gScenario.battlePhase = 0;
    runBattle();
    EXPECT_EQ(gLog, "setup ");
    EXPECT_EQ(gScenario.battlePhase, 0);

    gLog.clear();
    gSetupStop = 0;
    gPurchaseResult = 0;
    runBattle();
    EXPECT_EQ(gLog, "setup location map purchase0 ");
    EXPECT_EQ(gScenario.currentTurn, 100);
    EXPECT_EQ(gScenario.battlePhase, 0);
}

TEST_F(PhaseTable, TwoHumansHandOverThroughSavedGames) {
    twoHumans();
    gScenario.battlePhase = 0;
    runBattle();
    EXPECT_EQ(gLog, "setup location map purchase0 security0 savelist ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide1Buys);

    // Loaded again: side 1 buys and deploys at once, then hands back.
    gLog.clear();
    runBattle();
    EXPECT_EQ(gLog, "purchase1 lineup deploymenu1 savelist ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseLineUp);

    // Loaded again: both forces lined up, side 0 deploys, the turns begin at one machine.
    gLog.clear();
    gLeaveAtDeploy = 0;
    runBattle();
    EXPECT_EQ(gLog, "lineup lineup deploymenu0 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide1Deploys) << "left during the deployment: the phase stands";
    gLog.clear();
    gLeaveAtDeploy = 2;
    gScenario.currentTurn = 0;
    gScenario.battlePhase = kPhaseSide1Deploys;
    gScenario.turnLimit = 1;
    ScopedScript s;
    s.script.raw({90, 90, 90, 90, 90, 90, 90, 90});
    runBattle();
    EXPECT_EQ(upTo("menu1@1"), "lineup deploymenu0 opening end0 end1 menu0@1 turn0 end0 menu1@1");
}

TEST_F(PhaseTable, AHandOverReturnsWhetherOrNotAFileWasSaved) {
    // A player who cannot save is not held in the security or deploy menu: the driver returns
    // after the list either way, with the phase the save would have stored.
    twoHumans();
    gSaveFailures = 1;
    gScenario.battlePhase = 0;
    runBattle();
    EXPECT_EQ(gLog, "setup location map purchase0 security0 savelist ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide1Buys);

    gLog.clear();
    gSaveFailures = 1;
    runBattle();
    EXPECT_EQ(gLog, "purchase1 lineup deploymenu1 savelist ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseLineUp);

    // An e-mail game hands over through the e-mail game list in the same way.
    gLog.clear();
    gSaveFailures = 1;
    setPbemPassword(0, "one");
    gScenario.battlePhase = 0;
    runBattle();
    EXPECT_EQ(gLog, "setup location map purchase0 security0 emaillist ");
}

TEST_F(PhaseTable, ASideOneTurnResumedForgetsAnInterruptKey) {
    // Both sides computer-played: a key pressed before the save would make side 1 human-run.
    computerBoth();
    // Past the limit: the battle ends after this half turn without a draw.
    gScenario.battlePhase = kPhaseSide1Turn;
    gScenario.currentTurn = 3;
    gScenario.turnLimit = 2;
    gInterruptRequest = 1;
    ScopedScript s;
    runBattle();
    EXPECT_EQ(gLog, "turn1 score5 ");
    EXPECT_EQ(gInterruptRequest, 0);

    // Side 0's turn goes straight to the turns and keeps the key.
    gLog.clear();
    gScenario.battlePhase = kPhaseSide0Turn;
    gScenario.currentTurn = 3;
    gInterruptRequest = 1;
    runBattle();
    EXPECT_EQ(gLog.rfind("menu0@3 ", 0), 0u) << gLog;
}

TEST_F(PhaseTable, ResumeAtEachPhase) {
    struct Case {
        uint8_t phase;
        const char* log;
        uint8_t after;
    } cases[] = {
        {kPhaseSide1Buys,
         "compbuy1:2000 security1 lineup compdeploy1 compdeploy0 entrench0 entrench1 opening", kPhaseOver},
        {kPhaseLineUp, "lineup compdeploy1 compdeploy0 entrench0 entrench1 opening", kPhaseOver},
        {kPhaseSide1Deploys, "compdeploy1 compdeploy0 entrench0 entrench1 opening", kPhaseOver},
        {kPhaseSide0Deploys, "compdeploy0 entrench0 entrench1 opening", kPhaseOver},
        {kPhaseSide1DeploysAtOnce, "compdeploy1 entrench0 entrench1 compdeploy1 compdeploy0", kPhaseOver},
        {kPhaseSide0Turn, "opening end0 end1 turn0", kPhaseOver},
        {kPhaseSide1Turn, "turn1 end1 turn0", kPhaseOver},
        {kPhaseEmailOver8, "report", kPhaseEmailOver8},
        {kPhaseEmailOver9, "report", kPhaseEmailOver9},
        {kPhaseTournamentStart, "autosave0!", kPhaseSide1Buys},
    };
    for (const Case& c : cases) {
        gLog.clear();
        computerBoth();
        gSpent = 1000;
        gAllowed = 1000;
        gScenario.mission[0] = 2;
        gScenario.mission[1] = 1; // side 1 advances: twice side 0's spending
        gScenario.currentTurn = 0;
        gScenario.turnLimit = 3;
        gScenario.battlePhase = c.phase;
        runBattle();
        EXPECT_EQ(gLog.rfind(c.log, 0), 0u) << int(c.phase) << ": " << gLog;
        EXPECT_EQ(gScenario.battlePhase, c.after) << int(c.phase);
    }
}

TEST_F(PhaseTable, SecureEmailGameSavesEveryHalfTurn) {
    twoHumans();
    setPbemPassword(0, "one");
    setPbemPassword(1, "two");
    gScenario.battlePhase = kPhaseSide0Turn;
    gScenario.currentTurn = 1;
    gScenario.turnLimit = 10;
    runBattle();
    EXPECT_EQ(gLog, "menu0@1 turn0 end0 emailsave0 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide1Turn);
    gLog.clear();
    runBattle();
    EXPECT_EQ(gLog, "menu1@1 turn1 end1 emailsave1 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide0Turn);
    EXPECT_EQ(gScenario.currentTurn, 2);

    // A turn quit without ending it is saved where it stands.
    gLog.clear();
    gHumanEndsTurn = false;
    runBattle();
    EXPECT_EQ(gLog, "menu0@2 emailsave0 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseSide0Turn);

    // At the limit both sides play the turn; side 1's test scores it and saves phase 8.
    gLog.clear();
    gHumanEndsTurn = true;
    gScenario.currentTurn = 10;
    runBattle();
    EXPECT_EQ(gLog, "menu0@10 turn0 end0 emailsave0 ");
    gLog.clear();
    runBattle();
    EXPECT_EQ(gLog, "menu1@10 turn1 score9 emailsave1 ");
    EXPECT_EQ(gScenario.battlePhase, kPhaseEmailOver8);
    EXPECT_EQ(gScenario.currentTurn, 99);
    gLog.clear();
    runBattle();
    EXPECT_EQ(gLog, "report ");
}

} // namespace
