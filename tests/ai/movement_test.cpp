// One movement decision of a computer unit: the way-point march, engineers at obstacles, hidden
// HQs, barges, crews, helicopters and the long-path way-points of a lead unit.
#include <algorithm>

#include <gtest/gtest.h>

#include "ai/movement.h"
#include "mapview/mapview.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/transport.h"
#include "rules/waypoints.h"
#include "state/prefs.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/ai/computer_move_fixture.h"

using namespace aifix;
using statefix::block;
using statefix::ScopedScript;

namespace {

class ComputerMove : public ComputerMoveTest {};

TEST_F(ComputerMove, WayPointMarchAimsOneStepAheadOnEvenTurnsAndTwoOnOdd) {
    struct Case {
        int turn;
        int16_t firstX, secondX, tries;
    } cases[] = {{8, 11, 12, 1}, {9, 12, 13, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        SetUp();
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        const int16_t t = unit(0, 13, 10, 20);
        const int16_t f = formationOf(t);
        gWay[f][0] = WayPoint{30, 20};
        sBudget = 3;
        ScopedScript rnd; // the march itself draws nothing
        EXPECT_EQ(moveComputerUnit(t), 1);
        ASSERT_EQ(sCalls.size(), 4u); // three steps, then the refused fourth ends the march
        EXPECT_EQ(sCalls[0].x, c.firstX);
        EXPECT_EQ(sCalls[1].x, c.secondX);
        EXPECT_EQ(sCalls[0].y, 20);
        EXPECT_EQ(sCalls[0].tries, c.tries);
        EXPECT_EQ(sCalls[0].spot, 1);
        EXPECT_EQ(sCalls[0].insist, 0);
        EXPECT_EQ(gLoc[t].x, 13);
        TearDown();
    }
}

TEST_F(ComputerMove, AWayPointCloseByIsDroppedOnlyWhenASecondOneFollows) {
    const int16_t t = unit(0, 13, 10, 20);
    const int16_t f = formationOf(t);
    gWay[f][0] = WayPoint{13, 20};
    ScopedScript rnd;
    EXPECT_EQ(moveComputerUnit(t), 0);
    EXPECT_EQ(gWay[f][0].x, 13); // the only way-point stays
    gWay[f][1] = WayPoint{13, 30};
    EXPECT_EQ(moveComputerUnit(t), 0);
    EXPECT_EQ(gWay[f][0].x, 13);
    EXPECT_EQ(gWay[f][0].y, 30);
    EXPECT_EQ(gLoc[t].hullDirection, hexDirectionToward(10, 20, 13, 30)); // turned toward the next
    EXPECT_TRUE(sCalls.empty());
}

TEST_F(ComputerMove, AWayPointWithoutPathIsMarchedToStraight) {
    // The way-point sits inside impassable ground: the search fails and the unit heads straight for
    // it, never reading a step before the first.
    const int16_t t = unit(0, 13, 10, 20);
    const int16_t f = formationOf(t);
    gWay[f][0] = WayPoint{30, 20};
    for (int x = 27; x <= 33; ++x)
        for (int y = 17; y <= 23; ++y)
            block(x, y).terrainFlags = kTerImpassable;
    sBudget = 2;
    ScopedScript rnd;
    EXPECT_EQ(moveComputerUnit(t), 1);
    ASSERT_FALSE(sCalls.empty());
    for (const StepCall& c : sCalls) {
        EXPECT_EQ(c.x, 30);
        EXPECT_EQ(c.y, 20);
    }
}

TEST_F(ComputerMove, EngineersStopAtTheObstaclesTheyKnowOf) {
    const int16_t e = unit(0, 20, 10, 20);
    gMineDetect[hexIndex(10, 20)] = 1;
    {
        ScopedScript rnd;
        EXPECT_EQ(moveComputerUnit(e), 0); // standing on a known minefield
        EXPECT_EQ(gUnit[e].holdPosition, 1);
    }
    gMineDetect[hexIndex(10, 20)] = 0;
    int16_t wx, wy;
    stepHex(2, 1, 10, 20, &wx, &wy);
    gWire[hexIndex(wx, wy)] = 1;
    struct Case {
        int32_t raw;
        bool holds;
    } cases[] = {{90, true}, {91, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        gUnit[e].holdPosition = 0;
        gLoc[e].hullDirection = 0;
        sCalls.clear();
        ScopedScript rnd;
        rnd.script.raw({c.raw});
        const int16_t moved = moveComputerUnit(e);
        EXPECT_EQ(gLoc[e].hullDirection, 2); // turned toward the wire either way
        EXPECT_EQ(gUnit[e].hullBearing, bearingBetweenHexes(10, 20, wx, wy));
        EXPECT_EQ(gUnit[e].holdPosition, c.holds ? 1 : 0);
        EXPECT_EQ(moved, c.holds ? 0 : 1);
        EXPECT_EQ(sCalls.empty(), c.holds);
        EXPECT_EQ(rnd.script.left(), 0u);
    }
}

TEST_F(ComputerMove, AHiddenHqWithTheEnemyWithinTwentyHexesStays) {
    const int16_t hq = unit(0, 55, 10, 20);
    gLoc[hq].hidden = 1;
    const int16_t enemy = unit(1, 13, 30, 20); // 20 hexes
    ScopedScript rnd;
    EXPECT_EQ(moveComputerUnit(hq), 0);
    EXPECT_EQ(gUnit[hq].holdPosition, 1);
    EXPECT_TRUE(sCalls.empty());
    placeMapObject(enemy, 31, 20);
    gUnit[hq].holdPosition = 0;
    EXPECT_EQ(moveComputerUnit(hq), 1);
}

TEST_F(ComputerMove, BargeCarriersCreepOneColumnAndSixOnEveryThirdTurn) {
    gWideRiver = 1;
    struct Case {
        int turn, edge;
        int16_t goalX;
    } cases[] = {{4, 0, 21}, {6, 0, 26}, {4, 1, 19}, {9, 1, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn * 10 + c.edge);
        sCalls.clear();
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        gScenario.mapEdge[0] = static_cast<uint8_t>(c.edge);
        const int16_t b = unit(0, 48, 20, 20);
        gUnit[b].riverBoats = 1;
        gUnit[b].swimSpeed = 10;
        ScopedScript rnd;
        EXPECT_EQ(moveComputerUnit(b), 1);
        ASSERT_EQ(sCalls.size(), 1u);
        EXPECT_EQ(sCalls[0].x, c.goalX);
        EXPECT_EQ(sCalls[0].y, 20);
        EXPECT_EQ(sCalls[0].insist, 1);
        gUnit[b].inUse = 0;
        placeMapObject(b, -1, -1);
    }
}

TEST_F(ComputerMove, ACrewReturnsOnlyToItsAbandonedVehicle) {
    const int16_t crew = unit(0, 54, 10, 20);
    gUnit[crew].oobIndex = 249;
    EXPECT_EQ(moveComputerUnit(crew), 0); // no vehicle
    EXPECT_EQ(gUnit[crew].suppression, 99);
    const int16_t tank = unit(0, 13, 14, 20);
    gUnit[crew].crewLink = tank;
    gUnit[crew].suppression = 0;
    gUnit[tank].status = kStatusReady;
    EXPECT_EQ(moveComputerUnit(crew), 0); // the vehicle is still manned
    gUnit[tank].status = kStatusAbandoned;
    EXPECT_EQ(moveComputerUnit(crew), 1);
    EXPECT_EQ(gLoc[crew].x, 11);
    EXPECT_EQ(gPathGoalX, 14);
}

TEST_F(ComputerMove, AttackersWithoutAnObjectiveYetHeadHalfWayToTheFarColumn) {
    // A 160-column map: the far column of a 100-column map (97) is 155 here; half-way from 10 is
    // column 82, and water there moves it on away from the unit.
    useMap(160, 40);
    gScenario.mission[0] = 0;
    gScenario.currentTurn = 3;
    objective(0, 60, 20);
    const int16_t t = unit(0, 13, 10, 20);
    gUnit[t].advanceY = 25; // a row to head for, but the long way is cut on the unit's own row
    gUnit[t].advanceUntil = 9;
    for (int x = 82; x <= 84; ++x)
        block(x, 20).terrainFlags = kTerWater;
    ScopedScript rnd;
    rnd.script.raw({0, 0}); // the opening turns of the two objective queries: 6 + 0 > 3
    EXPECT_EQ(moveComputerUnit(t), 1);
    EXPECT_EQ(gPathGoalX, 85);
    EXPECT_EQ(gPathGoalY, 20);
    EXPECT_EQ(rnd.script.left(), 0u);
}

TEST_F(ComputerMove, ALeadUnitOnALongPathLaysWayPointsForItsFormation) {
    objective(0, 50, 20);
    for (int turn : {4, 3}) {
        SCOPED_TRACE(turn);
        sCalls.clear();
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        // The stream it starts in makes its row no clear run, so it takes the path.
        block(10, 20).terrainFlags = kTerStream;
        const int16_t t = unit(0, 1, 10, 20);
        const int16_t f = formationOf(t);
        ScopedScript rnd;
        EXPECT_EQ(moveComputerUnit(t), turn == 3 ? 0 : 1);
        EXPECT_EQ(gWay[f][0].x, 25); // the 15th, 25th and 35th steps of 40
        EXPECT_EQ(gWay[f][1].x, 35);
        EXPECT_EQ(gWay[f][2].x, 45);
        EXPECT_EQ(gWay[f][0].y, 20);
        EXPECT_EQ(gWay[f][3].x, -1);
        if (turn != 3) {
            ASSERT_EQ(sCalls.size(), 1u);
            EXPECT_EQ(sCalls[0].x, 50); // straight on toward the objective itself
        }
        gUnit[t].inUse = 0;
        placeMapObject(t, -1, -1);
    }
}

TEST_F(ComputerMove, LandingZoneValueAddsUpTheTerrain) {
    struct Case {
        uint32_t flags;
        int16_t value;
    } cases[] = {
        {0, 0},
        {kTerField, 50},
        {kTerField | kTerSecondaryRoad | kTerPavedRoad, 250},
        {kTerWater, -200},
        {kTerWater | kTerStream, -50}, // not water alone: only the stream counts
        {kTerTrees | kTerWoodBuilding | kTerStoneBuilding, -120},
        {kTerWoodBridge | kTerStoneBridge | kTerRough | kTerSwamp, -300},
    };
    for (const Case& c : cases) {
        block(30, 20).terrainFlags = c.flags;
        EXPECT_EQ(landingZoneValue(30, 20), c.value) << c.flags;
    }
    EXPECT_EQ(landingZoneValue(-1, 5), 0);
}

TEST_F(ComputerMove, TheGoalHexIsTheBestLandingGroundNearTheStartPoint) {
    {
        // No objective: the enemy side's column (85 of 100) and the middle row moved by two draws;
        // with no hex worth 50 the goal is the map centre.
        ScopedScript rnd;
        rnd.script.raw({3, 1}); // row 20 + 3 - 1
        chooseGoalHex(0);
        EXPECT_EQ(gAiGoal.x[0], 50);
        EXPECT_EQ(gAiGoal.y[0], 20);
    }
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].terrainFlags = kTerField;
    {
        // Every hex scores 50 + 6 x 50: the first of the window from (85 - 6, 22 - 6) wins.
        ScopedScript rnd;
        rnd.script.raw({3, 1});
        chooseGoalHex(0);
        EXPECT_EQ(gAiGoal.x[0], 79);
        EXPECT_EQ(gAiGoal.y[0], 16);
    }
    {
        // An enemy objective: the missions differ, so one draw for the edge (2: no), then objectives
        // are drawn until an open one comes (5 is unset, 0 is open).
        objective(0, 30, 20);
        gScenario.mission[1] = 0;
        ScopedScript rnd;
        rnd.script.raw({1, 5, 0});
        chooseGoalHex(0);
        EXPECT_EQ(gAiGoal.x[0], 24);
        EXPECT_EQ(gAiGoal.y[0], 14);
        EXPECT_EQ(rnd.script.left(), 0u);
    }
    {
        // An enemy flak gun in the window's first hex: every hex loses 20 - D + 100, so the goal is
        // a hex of the window as far from it as any.
        const int16_t flak = unit(1, 8, 24, 14);
        gUnit[flak].cost = 0;
        int16_t farthest = 0;
        for (int16_t x = 24; x <= 35; ++x)
            for (int16_t y = 14; y <= 25; ++y)
                farthest = std::max(farthest, hexDistance(24, 14, x, y));
        ScopedScript rnd;
        rnd.script.raw({1, 5, 0});
        chooseGoalHex(0);
        EXPECT_EQ(hexDistance(24, 14, gAiGoal.x[0], gAiGoal.y[0]), farthest);
        EXPECT_NE(gAiGoal.x[0], 24);
    }
}

TEST_F(ComputerMove, ALoadedTransportHelicopterLandsItsTroopsNearTheGoal) {
    gAiGoal.x[0] = 40;
    gAiGoal.y[0] = 20;
    block(42, 19).terrainFlags = kTerTrees; // the first try falls in woods
    const int16_t h = unit(0, 53, 10, 20);
    gUnit[h].liftCapacity = 110;
    const int16_t inf = unit(0, 1, 10, 20);
    ASSERT_GE(loadPassenger(h, inf), 0);
    statefix::ListThenZero rnd({2, 0, 0, 1, /* second try */ 0, 0, 3, 0});
    setRandomSource(&rnd);
    flyTransportToGoal(h);
    setRandomSource(nullptr);
    ASSERT_FALSE(sCalls.empty());
    EXPECT_EQ(sCalls[0].x, 40);
    EXPECT_EQ(sCalls[0].y, 23);
    EXPECT_EQ(sCalls[0].insist, 1);
    EXPECT_EQ(gUnit[inf].carriedBy, -1); // unloaded on landing
    EXPECT_EQ(gUnit[h].lossPoints, 1);   // an unarmed transport marks its run done
}

TEST_F(ComputerMove, AnEmptyUnarmedHelicopterFliesHome) {
    const int16_t h = unit(0, 53, 60, 20);
    ScopedScript rnd;
    rnd.script.raw({7}); // row 5 + 7
    moveComputerUnit(h);
    EXPECT_EQ(gPathGoalX, 5);
    EXPECT_EQ(gPathGoalY, 12);
    EXPECT_EQ(rnd.script.left(), 0u);
}

TEST_F(ComputerMove, ArmedHelicoptersCarryAnAntiTankOrStrongHeWeapon) {
    struct Case {
        uint8_t cls, kind, heKill, warhead;
        bool armed;
    } cases[] = {
        {53, 13, 0, 2, true},  {204, 21, 0, 2, true}, {53, 1, 13, 2, true},
        {53, 1, 12, 2, false}, {53, 13, 0, 1, false}, {205, 13, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls * 1000 + c.kind);
        const int16_t w = statefix::addWeapon(1, 1, 1, c.kind, 10, c.warhead);
        gWeapon[w].heKill = c.heKill;
        const int16_t h = statefix::makeUnit(0, c.cls, 10, 10, w);
        EXPECT_EQ(isArmedHelicopter(h), c.armed);
        gUnit[h].inUse = 0;
    }
}

TEST_F(ComputerMove, ARiverCrossingVehicleBoardsABargeAlongsideOrChoosesTheNearest) {
    gWideRiver = 1;
    unit(0, 13, 2, 2); // unit 0 names no barge
    const int16_t near = unit(0, 41, 21, 20);
    const int16_t far = unit(0, 41, 30, 20);
    const int16_t carrierBarge = unit(0, 48, 24, 20);
    gUnit[carrierBarge].riverBoats = 1; // 4 + 25 counts against it
    const int16_t a = unit(0, 13, 10, 20);
    const int16_t b = unit(0, 13, 10, 21);
    // Both are 11 hexes from the near barge; the first choice makes the second unit count it once.
    EXPECT_EQ(chooseLandingBarge(a), near);
    EXPECT_EQ(gUnit[a].bargeChoice, near);
    EXPECT_EQ(gUnit[near].bargeChoice, 1);
    placeMapObject(far, 12, 21);
    EXPECT_EQ(chooseLandingBarge(b), far);
    // Alongside an empty barge the unit boards at once.
    placeMapObject(near, 11, 20);
    gUnit[near].liftCapacity = 220;
    gUnit[a].loadCost = 10;
    EXPECT_EQ(chooseLandingBarge(a), 0);
    EXPECT_EQ(gUnit[a].carriedBy, near);
    EXPECT_EQ(gUnit[a].riverBoats, 2);
}

TEST_F(ComputerMove, AFormationFollowsItsRouteTurnByTurnOnTheRealMovementRules) {
    gComputerMoveStep = moveUnitTowardHex;
    gPref[PREF_BREAK] = 0;
    const int16_t t = unit(0, 13, 10, 20);
    const int16_t f = formationOf(t);
    gWay[f][0] = WayPoint{30, 20};
    gWay[f][1] = WayPoint{40, 30};
    gActiveSide = 0;
    for (int turn = 1; turn <= 12 && gWay[f][0].x > 0; ++turn) {
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        gUnit[t].moveUsed = 0;
        gUnit[t].hexesMoved = 0;
        gUnit[t].holdPosition = 0;
        moveComputerUnit(t);
        advanceFormationWaypoints(f); // the turn's end drops a way-point the formation reached
    }
    EXPECT_LE(hexDistance(gLoc[t].x, gLoc[t].y, 40, 30), 4);
    EXPECT_EQ(gWay[f][0].x, -1);
}

TEST_F(ComputerMove, TheVisibleEnemyRangeLeavesHiddenEnemiesOut) {
    const int16_t me = unit(0, 13, 10, 20);
    const int16_t hidden = unit(1, 13, 12, 20);
    gLoc[hidden].hidden = 1;
    unit(1, 13, 17, 20);
    const int16_t pinned = unit(1, 13, 15, 20);
    gUnit[pinned].status = kStatusRetreating; // not Ready or Pinned
    gNearestSeenEnemy = 5;
    EXPECT_EQ(nearestVisibleEnemyRange(me), 7);
    EXPECT_EQ(gNearestSeenEnemy, -1);
    EXPECT_EQ(nearestEnemyRange(me), 2);
}
} // namespace
