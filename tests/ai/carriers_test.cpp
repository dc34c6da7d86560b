// An attacking computer side pairs its carriers with its foot units, mounts them, unloads them
// under threat and sends its scouts ahead.
#include <gtest/gtest.h>

#include "ai/carriers.h"
#include "mapview/mapview.h"
#include "rules/transport.h"
#include "state/state.h"
#include "tests/support/ai/computer_move_fixture.h"

using namespace aifix;
using statefix::ScopedScript;

namespace {

class Carriers : public ComputerMoveTest {
  protected:
    void SetUp() override {
        ComputerMoveTest::SetUp();
        gScenario.mission[0] = 0; // side 0 attacks
    }
    static int16_t apc(int16_t x, int16_t y, uint8_t cls = 25) {
        const int16_t c = unit(0, cls, x, y);
        gUnit[c].liftCapacity = 110; // ten places, foot and crewed weapons
        return c;
    }
    static int16_t foot(int16_t x, int16_t y, uint8_t cls = 1) { return unit(0, cls, x, y); }
    static void pair(int16_t a, int16_t b) {
        gUnit[a].pairedUnit = b;
        gUnit[b].pairedUnit = a;
    }
};

TEST_F(Carriers, PairsEachCarrierWithTheNearestFitFootUnitBothWays) {
    const int16_t c = apc(10, 10);
    const int16_t farInf = foot(16, 10);
    const int16_t nearInf = foot(12, 10);
    const int16_t loaded = apc(30, 10);
    const int16_t rider = foot(30, 10);
    ASSERT_GE(loadPassenger(loaded, rider), 0);
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, nearInf);
    EXPECT_EQ(gUnit[nearInf].pairedUnit, c);
    EXPECT_EQ(gUnit[farInf].pairedUnit, -1); // the one carrier is taken
    EXPECT_EQ(gUnit[loaded].pairedUnit, -1); // carrying already

    // The pair holds while both stay fit; a carrier wants a Ready partner, so a pinned one is given
    // up and the carrier takes the next.
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, nearInf);
    gUnit[nearInf].status = kStatusPinned;
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, farInf);
    EXPECT_EQ(gUnit[farInf].pairedUnit, c);
    EXPECT_EQ(gUnit[nearInf].pairedUnit, -1);
}

TEST_F(Carriers, NoPairingForDefendersHumansOrCarriersWithoutBoatsOnAWideRiver) {
    const int16_t c = apc(10, 10);
    const int16_t i = foot(12, 10);
    gScenario.mission[0] = 2;
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, -1);
    EXPECT_EQ(gUnit[i].pairedUnit, -1);
    gScenario.mission[0] = 0;
    gSideControl = 1;
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, -1);
    gSideControl = 0;
    gWideRiver = 1;
    pairCarriersWithInfantry(0);
    EXPECT_EQ(gUnit[c].pairedUnit, -1);
    EXPECT_EQ(gUnit[i].pairedUnit, -1);
    // A pair is mutual: a stale one-way link (an old record's 0) names nobody.
    gWideRiver = 0;
    const int16_t other = foot(20, 20);
    gUnit[other].pairedUnit = 0;
    runCarrierTactics(other); // would act with unit 0 as its partner
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(Carriers, AFootPartnerOnTheCarriersHexBoardsUnlessItStaysOnFoot) {
    struct Case {
        uint8_t cls, buyGroup;
        bool boards;
    } cases[] = {{1, 0, true}, {45, 0, false}, {49, 0, false}, {1, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cls * 10 + k.buyGroup);
        const int16_t c = apc(10, 10);
        const int16_t i = foot(10, 10, k.cls);
        gUnit[i].buyGroup = k.buyGroup;
        pair(c, i);
        ScopedScript rnd;
        rnd.script.raw({0}); // the unloading threshold
        runCarrierTactics(c);
        EXPECT_EQ(gUnit[i].carriedBy, k.boards ? c : -1);
        EXPECT_EQ(rnd.script.left(), 0u);
        gUnit[c].inUse = gUnit[i].inUse = 0;
        placeMapObject(c, -1, -1);
        placeMapObject(i, -1, -1);
    }
}

TEST_F(Carriers, ALoadedCarrierUnloadsWhenTheEnemyComesWithinTheDrawnRange) {
    // near < t + 4 with t = randomBelow(9): an enemy 6 hexes off makes t = 3 unload, t = 2 not.
    const int16_t c = apc(10, 10);
    const int16_t i = foot(10, 10);
    const int16_t mate = foot(11, 10);
    pair(c, mate);
    ASSERT_GE(loadPassenger(c, i), 0);
    unit(1, 13, 16, 10);
    {
        ScopedScript rnd;
        rnd.script.raw({2});
        runCarrierTactics(c);
        EXPECT_EQ(gUnit[i].carriedBy, c);
    }
    statefix::ListThenZero rnd({3}); // the unloading draws what it needs after the threshold
    setRandomSource(&rnd);
    runCarrierTactics(c);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[i].carriedBy, -1);
    EXPECT_GE(gLoc[i].x, 0);
}

TEST_F(Carriers, TheOneNearerTheObjectiveWaitsForItsPartner) {
    objective(0, 40, 10);
    gScenario.mission[0] = 3; // the objective query draws nothing for a defender
    const int16_t c = apc(20, 10);
    const int16_t i = foot(14, 10);
    pair(c, i);
    {
        // The carrier is nearer (20 against 26): it waits in the first half of the battle.
        ScopedScript rnd;
        rnd.script.raw({0});
        runCarrierTactics(c);
        EXPECT_EQ(gUnit[c].holdPosition, 1);
        EXPECT_TRUE(sCalls.empty());
    }
    gUnit[c].holdPosition = 0;
    // The foot partner, farther than one hex more, walks to the carrier, which holds for it.
    ScopedScript rnd;
    rnd.script.raw({0});
    runCarrierTactics(i);
    EXPECT_EQ(gUnit[c].holdPosition, 1);
    ASSERT_FALSE(sCalls.empty());
    EXPECT_EQ(sCalls[0].x, 20);
    EXPECT_EQ(gLoc[i].x, 20);
}

TEST_F(Carriers, AScoutCarWithNothingToTakeDrivesAlongItsRowTowardTheEnemySide) {
    // No objective: column 97 of a 100-column map, 155 on a 160-column one.
    useMap(160, 40);
    const int16_t s = apc(20, 12, 32);
    const int16_t i = foot(22, 12);
    pair(s, i);
    sBudget = 4;
    ScopedScript rnd;
    rnd.script.raw({0});
    runCarrierTactics(s);
    ASSERT_FALSE(sCalls.empty());
    EXPECT_EQ(sCalls[0].x, 155);
    EXPECT_EQ(sCalls[0].y, 12);
    EXPECT_EQ(gLoc[s].x, 24);
    EXPECT_EQ(gUnit[s].holdPosition, 1);
}

TEST_F(Carriers, AScoutGoesThreeHexesAtMostThenHolds) {
    const int16_t s = unit(0, 32, 10, 20);
    const int16_t enemy = unit(1, 13, 30, 20);
    gUnit[s].order = enemy;
    ScopedScript rnd;
    scoutTowardTarget(s);
    EXPECT_EQ(gLoc[s].x, 13);
    EXPECT_EQ(sCalls.size(), 3u);
    EXPECT_EQ(sCalls[0].insist, 1);
    EXPECT_EQ(gUnit[s].holdPosition, 1);
    scoutTowardTarget(s); // holding: nothing more this turn
    EXPECT_EQ(sCalls.size(), 3u);
    // With the computer on both sides the move is announced first.
    gSideControl = 3;
    gUnit[s].holdPosition = 0;
    scoutTowardTarget(s);
    EXPECT_EQ(gLoc[s].x, 16);
    gSideControl = 0;
    // Without a target or an objective a scout stays and does not hold.
    const int16_t lone = unit(0, 32, 10, 30);
    scoutTowardTarget(lone);
    EXPECT_EQ(gUnit[lone].holdPosition, 0);
}
// A unit without a partner goes no further than the obstacle test, which only decides whether the
// display side turns to the unit's: an obstacle within six hexes on the way to the objective keeps
// it as it was. The objective is looked up either way, with its one draw of an attacker's opening.
TEST_F(Carriers, WithoutAPartnerTheObstaclesDecideOnlyTheDisplaySide) {
    struct Case {
        bool obstacle;
        uint8_t shownBefore, shownAfter;
    } cases[] = {{false, 1, 0}, {true, 1, 1}, {false, 0, 0}, {true, 0, 0}};
    gSideControl = 3;
    objective(0, 40, 10);
    const int16_t i = foot(20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "obstacle " << c.obstacle << ", shown side " << int(c.shownBefore));
        LocRec& o = gLoc[tqz::kLocObstacleBase];
        // Three hexes ahead, on the way to the objective.
        o.x = static_cast<int16_t>(c.obstacle ? 23 : -1);
        o.y = static_cast<int16_t>(c.obstacle ? 10 : -1);
        o.hidden = 1;
        gDisplaySide = c.shownBefore;
        ScopedScript rnd;
        rnd.script.raw({0});
        runCarrierTactics(i);
        EXPECT_EQ(gDisplaySide, c.shownAfter);
        EXPECT_EQ(rnd.script.drawsTaken(), 1u);
        EXPECT_TRUE(sCalls.empty());
    }
}

} // namespace
