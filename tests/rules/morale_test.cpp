// Suppression, the morale state, recovery at the end of a turn and rallies.
#include <gtest/gtest.h>

#include "rules/morale.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;
using statefix::ScopedScript;

namespace {

class MoraleTest : public TurnTest {};

// The cases sit on both sides of each limit. A unit routs once suppression exceeds half its
// morale: at morale 70, 35 still retreats and 36 routs; at 100 the pair is 50 and 51. Each case
// checks the bare function first, then the status that addSuppression stores.
TEST_F(MoraleTest, StatusFollowsSuppressionAgainstMorale) {
    struct Case {
        int morale, s;
        uint8_t status;
    } cases[] = {
        {70, 7, kStatusReady},       {70, 8, kStatusPinned},       {70, 22, kStatusPinned},
        {70, 23, kStatusRetreating}, {70, 35, kStatusRetreating},  {70, 36, kStatusRouted},
        {0, 1, kStatusRouted},       {100, 50, kStatusRetreating}, {100, 51, kStatusRouted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "morale " << c.morale << " suppression " << c.s);
        EXPECT_EQ(moraleStatusFor(static_cast<int16_t>(c.morale), static_cast<int16_t>(c.s)), c.status);
        int16_t u = unit(0, kInfantry, 5, 5, c.morale);
        ScopedScript s;
        s.script.raw({299}); // never steady: n is not halved
        addSuppression(u, static_cast<int16_t>(c.s));
        EXPECT_EQ(gUnit[u].suppression, c.s);
        EXPECT_EQ(gUnit[u].status, c.status);
    }
}

TEST_F(MoraleTest, SteadyUnitsHalveTheAddedSuppression) {
    int16_t u = unit(0, kInfantry, 5, 5, 70);
    // At morale 70 a draw of 10 halves the amount and a draw of 70 does not. The other rows are
    // the edges: 1 is not halved to 0, 98 becomes 49, and 99 is added whole even on the lowest
    // draw.
    struct Case {
        int n, draw, expected;
    } cases[] = {{10, 10, 5}, {10, 70, 10}, {1, 0, 1}, {99, 0, 99}, {98, 0, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " draw " << c.draw);
        // The same unit serves each row, so both fields start afresh; otherwise the second row
        // would end at 5 + 10 instead of 10.
        gUnit[u].suppression = 0;
        gUnit[u].status = kStatusReady;
        ScopedScript s;
        s.script.raw({c.draw});
        addSuppression(u, static_cast<int16_t>(c.n));
        EXPECT_EQ(gUnit[u].suppression, c.expected);
    }
}

TEST_F(MoraleTest, SuppressionFloorsAndSpecialUnits) {
    int16_t u = unit(0, kInfantry, 5, 5, 70);
    // A negative amount stops at 1 for a unit that is already suppressed, while one at 0 stays at
    // 0.
    gUnit[u].suppression = 1;
    addSuppression(u, -5);
    EXPECT_EQ(gUnit[u].suppression, 1) << "once suppressed it only returns to 0 by a reset";
    gUnit[u].suppression = 0;
    addSuppression(u, -5);
    EXPECT_EQ(gUnit[u].suppression, 0);

    // Morale 0 would rout infantry at a suppression of 1; the glider stays ready at 80.
    int16_t g = unit(0, kGlider, 6, 5, 0);
    addSuppression(g, 80);
    EXPECT_EQ(gUnit[g].status, kStatusReady);
    // The aircraft takes on no suppression at all: 0 stays 0, and an earlier 30 drops to 1 instead
    // of rising.
    int16_t a = unit(0, kFighterBomber, 7, 5, 0);
    addSuppression(a, 80);
    EXPECT_EQ(gUnit[a].suppression, 0);
    gUnit[a].suppression = 30;
    addSuppression(a, 80);
    EXPECT_EQ(gUnit[a].suppression, 1);
    EXPECT_EQ(gUnit[a].status, kStatusReady);

    // With the morale preference off, an update makes even a routed unit ready again.
    gPref[PREF_MORALE] = 0;
    gUnit[u].status = kStatusRouted;
    addSuppression(u, 90);
    EXPECT_EQ(gUnit[u].status, kStatusReady);

    // An abandoned unit is left untouched, so its 5 must survive the added 50.
    gUnit[u].status = kStatusAbandoned;
    gUnit[u].suppression = 5;
    addSuppression(u, 50);
    EXPECT_EQ(gUnit[u].suppression, 5);
    // There is no value to check for indexes that name no unit; the calls just have to return.
    addSuppression(-1, 5);
    addSuppression(1000, 5);
}

TEST_F(MoraleTest, PinnedFootUnitsLoseTheirMove) {
    int16_t foot = unit(0, kInfantry, 5, 5, 70);
    int16_t tank = unit(0, kMediumTank, 6, 5, 70);
    gUnit[foot].hexesMoved = gUnit[tank].hexesMoved = 3;
    ScopedScript s;
    // One draw for each call, both too high to halve, so the full 10 arrives; at morale 70 that
    // pins. Only the foot unit then loses its 3 hexes.
    s.script.raw({299, 299});
    addSuppression(foot, 10);
    addSuppression(tank, 10);
    EXPECT_EQ(gUnit[foot].status, kStatusPinned);
    EXPECT_EQ(gUnit[foot].hexesMoved, 0);
    EXPECT_EQ(gUnit[tank].hexesMoved, 3);
}

class RallyTest : public TurnTest {
  protected:
    // The status is set to match the numbers: 30 lies in the retreating band of 23 to 35 for
    // morale 70.
    int16_t squad() {
        int16_t u = unit(0, kInfantry, 5, 5, 70);
        gUnit[u].suppression = 30;
        gUnit[u].status = kStatusRetreating;
        gLeader[u].rally = 50;
        return u;
    }
};

TEST_F(RallyTest, OwnLeaderHalvesSuppression) {
    int16_t u = squad();
    ScopedScript s;
    s.script.raw({39, 299}); // chance 50 x 0.8 = 40: 39 passes; then the steadiness draw
    EXPECT_TRUE(attemptRally(u, false));
    EXPECT_EQ(gUnit[u].suppression, 15);
    EXPECT_EQ(gLeader[u].rallyPenalty, 2);
}

TEST_F(RallyTest, FailureSpendsTheLeaderAndReportsIt) {
    int16_t u = squad();
    std::snprintf(gLeader[u].name, sizeof(gLeader[u].name), "Hale");
    ScopedScript s;
    // The chance is 50 x 0.8 = 40, and a draw has to be below it, so 40 is the lowest value that
    // fails. No steadiness draw follows, because the suppression is not changed.
    s.script.raw({40});
    EXPECT_FALSE(attemptRally(u, true));
    // The penalty equals the whole rating of 50, which leaves nothing for the second attempt; that
    // one fails without a message and has no draw scripted.
    EXPECT_EQ(gLeader[u].rallyPenalty, 50);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0], " Hale Rally Attempt Fails ");
    gMessages.clear();
    EXPECT_FALSE(attemptRally(u, true)) << "a spent leader gives no chance";
    EXPECT_TRUE(gMessages.empty());
}

// The limit of 2 is applied when the attempt is reported. The same unit may try with the report
// off, and the penalty of 2 shows that the leader's attempt succeeded.
TEST_F(RallyTest, ReportNeedsSomeSuppressionButTheComputerMayTryAnyway) {
    int16_t u = squad();
    gUnit[u].suppression = 1;
    EXPECT_FALSE(attemptRally(u, true));
    EXPECT_EQ(gMessages.back(), "May Not Rally if Suppression is Less than 2");
    ScopedScript s;
    s.script.raw({0, 299});
    EXPECT_TRUE(attemptRally(u, false));
    EXPECT_EQ(gLeader[u].rallyPenalty, 2);
}

TEST_F(RallyTest, CommanderNeedsCommandAndAnHqNearby) {
    int16_t u = squad();
    int16_t hq = unit(0, kInfantry, 8, 5, 70);
    // With no rating of its own the squad depends on its formation's commander, three hexes away.
    // The cost of the rally is then charged to that commander's leader record, not to the squad's.
    gLeader[u].rally = 0;
    gLeader[hq].rally = 90;
    gForm[3].inUse = 1;
    gForm[3].leadUnit = hq;
    gForm[3].commander = hq;
    gForm[3].superiorUnit = -1;
    gUnit[u].formation = 3;
    gUnit[u].commandLink = 0;
    EXPECT_FALSE(attemptRally(u, false)) << "out of command: the commander cannot help";
    gUnit[u].commandLink = 2;
    ScopedScript s;
    s.script.raw({0, 299});
    EXPECT_TRUE(attemptRally(u, false));
    EXPECT_EQ(gLeader[hq].rallyPenalty, 2);
}

class RecoveryTest : public TurnTest {};

TEST_F(RecoveryTest, RecoveryTableOfCases) {
    // Products drop their fraction: 19 x .55 = 10.45 counts as 10, and 19 x .75 = 14.25 as 14. The
    // last row would fall below zero, yet a unit that was suppressed keeps 1.
    struct Case {
        const char* what;
        uint32_t flags;
        bool dugIn, hidden, broken, friendNear;
        int start, expected;
    } cases[] = {
        // start 20, turn 3: -1 for time; the leader draw (rating 0) does nothing.
        {"open, alone", 0, false, false, false, false, 20, 20},          // 19 + 1 alone
        {"open, friend near", 0, false, false, false, true, 20, 17},     // 19 - 2
        {"dug in", 0, true, false, false, false, 20, 11},                // 19 x .55 = 10, + 1
        {"trees, hidden", kTerTrees, false, true, false, false, 20, 15}, // 19 x .75 = 14, + 1
        {"open, hidden", 0, false, true, false, false, 20, 14},          // 19 - 6 + 1
        {"broken force", 0, false, false, true, false, 20, 30},          // 29 + 1
        {"recovered to zero keeps one", 0, false, true, false, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the units of the row before; left on the map, they would count as friends nearby
        // and use up scripted draws.
        resetGameState();
        statefix::MapBuilder m(40, 40);
        gScenario.currentTurn = 3;
        gForceBroken[0] = c.broken ? 1 : 0;
        int16_t u = unit(0, kInfantry, 10, 10, 70);
        m.flags(10, 10, c.flags);
        gUnit[u].dugIn = c.dugIn;
        gLoc[u].hidden = c.hidden ? 1 : 0;
        gUnit[u].suppression = static_cast<uint8_t>(c.start);
        gUnit[u].men = 9;
        // Made after the unit under test, and the script relies on that: the friend's own two
        // draws come last.
        if (c.friendNear) unit(0, kInfantry, 12, 10, 70);
        ScopedScript s;
        s.script.raw({0});                        // leader draw
        if (c.friendNear) s.script.raw({0});      // friend: 0 + 5 < s gives - 2
        s.script.raw({299});                      // steadiness draw of the status update
        if (c.friendNear) s.script.raw({0, 299}); // the friend's own recovery
        recoverSuppression(0);
        EXPECT_EQ(gUnit[u].suppression, c.expected);
    }
    gForceBroken[0] = 0;
}

TEST_F(RecoveryTest, BurningHexCostsMenAndCrewsLeaveImmobileGuns) {
    int16_t u = unit(0, kInfantry, 10, 10, 70);
    map->smoke(10, 10, 101);
    gUnit[u].suppression = 10;
    {
        // The script ends with this block, so the second recovery below does not draw from a list
        // that is used up.
        ScopedScript s;
        s.script.raw({0, 0, 299}); // leader, burn (0 < s), steadiness
        recoverSuppression(0);
    }
    EXPECT_EQ(gUnit[u].men, 3);
    EXPECT_EQ(int(gUnit[u].lossPoints), 1);

    int16_t gun = unit(0, kMortar, 20, 20, 10);
    // A gun that cannot move, with 40 suppression against morale 10, is far past the point of
    // routing; its crew is expected to leave it.
    gUnit[gun].moveAllowance = 0;
    gUnit[gun].suppression = 40;
    gTurnRules.bailOutCrew = [](int16_t v, int16_t, int16_t) -> int16_t {
        note("bail(" + std::to_string(v) + ")");
        return -1;
    };
    // Takes the burnt squad out of the second pass, which is about the gun.
    gUnit[u].inUse = 0;
    recoverSuppression(0);
    EXPECT_TRUE(called("bail(" + std::to_string(gun) + ")"));
}

TEST_F(RecoveryTest, AbandonedVehicleIsRemannedByItsCrew) {
    int16_t v = unit(0, kMediumTank, 10, 10);
    int16_t c = unit(0, kCrew, 10, 10);
    gUnit[v].status = kStatusAbandoned;
    // The link runs both ways, vehicle to crew and crew to vehicle. Although the crew is taken out
    // of use below, the call must still name it, which it can only do through this link.
    gUnit[v].crewLink = c;
    gUnit[c].crewLink = v;
    gUnit[c].oobIndex = 249;
    gTurnRules.remanVehicle = [](int16_t veh, int16_t crew, int16_t) -> int16_t {
        note("reman(" + std::to_string(veh) + "," + std::to_string(crew) + ")");
        return veh;
    };
    gUnit[c].inUse = 0; // only the vehicle takes part here
    recoverSuppression(0);
    EXPECT_TRUE(called("reman(" + std::to_string(v) + "," + std::to_string(c) + ")"));
}

} // namespace
