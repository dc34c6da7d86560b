// The computer's deployment: front columns, wire costs, obstacle scores and the tidy-up limits.
#include <gtest/gtest.h>

#include <random>

#include "ai/deployment.h"
#include "mapgen/line_draw.h"
#include "mapgen/location_table.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "rules/path.h"
#include "rules/transport.h"
#include "state/helpers.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class Deployment : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        for (int i = 0; i < 21; ++i)
            gScenario.objectiveOwner[i] = 222;
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 1;
        for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k)
            gLoc[k].x = gLoc[k].y = -1;
    }
    static int16_t unitAt(int16_t side, uint8_t cls, int16_t x, int16_t y) {
        const int16_t u = makeUnit(side, cls, x, y);
        gLoc[u].owner = side;
        gUnit[u].side = static_cast<uint8_t>(side);
        return u;
    }
};

TEST_F(Deployment, FrontColumnByMissionWidthAndWater) {
    struct Case {
        int mission, edge, width;
        uint8_t river, riverRandom, beach;
        int want;
    };
    const Case cases[] = {
        {3, 1, 160, 0, 0, 0, 81}, // W/2 moved one column toward the own edge
        {2, 0, 160, 0, 0, 0, 79},
        {0, 0, 160, 0, 0, 0, 40},
        {1, 1, 160, 0, 0, 0, 120},
        {0, 0, 160, 1, 0, 0, 64}, // north-south wide river
        {1, 1, 160, 1, 0, 0, 96},
        {0, 0, 160, 1, 1, 0, 40},  // a river in a random direction keeps the quarter lines
        {0, 1, 160, 0, 0, 1, 120}, // beach: still the quarter lines
        {3, 1, 160, 1, 1, 0, 82},  // wide river: a Defend side one more column back
        {2, 1, 160, 0, 0, 1, 78},  // beach: one more back, then four forward
        {0, 0, 100, 0, 0, 0, 25},
        {1, 1, 100, 0, 0, 0, 75},
        {0, 1, 8, 0, 0, 0, 6}, // a narrow map keeps the line inside 1..W-2
    };
    for (const Case& c : cases) {
        MapBuilder(c.width, 60);
        gScenario.mission[0] = gScenario.mission[1] = static_cast<uint8_t>(c.mission);
        gWideRiver = c.river;
        gWideRiverRandom = c.riverRandom;
        gBeach = c.beach;
        EXPECT_EQ(deployFrontColumn(static_cast<int16_t>(c.edge)), c.want)
            << "mission " << c.mission << " edge " << c.edge << " width " << c.width;
    }
}

// Class 209 stands close to a water line with chance 2 in 3, class 6 keeps the previous row with
// chance 2 in 3 for Delay and Defend: one rb(3) each, below 2 passes; no other class draws.
TEST_F(Deployment, ChanceMembersOfTheWaterLineAndRowSets) {
    struct Case {
        const char* what;
        int cls, mission;
        bool water; // the water-line set (mission unused) or the row set
        std::vector<int32_t> draws;
        bool in;
    } cases[] = {
        {"209 drawn 1", 209, 0, true, {1}, true},
        {"209 drawn 2", 209, 0, true, {2}, false},
        {"6 always", 6, 0, true, {}, true},
        {"208 always", 208, 0, true, {}, true},
        {"5 never", 5, 0, true, {}, false},
        {"6 Defend drawn 0", 6, 3, false, {0}, true},
        {"6 Delay drawn 2", 6, 2, false, {2}, false},
        {"6 Advance", 6, 1, false, {}, false},
        {"9 always", 9, 0, false, {}, true},
        {"209 not in the row set", 209, 3, false, {}, false},
    };
    for (const Case& c : cases) {
        ScopedScript s;
        for (int32_t d : c.draws)
            s.script.raw({d});
        const bool in = c.water ? deploysCloseToWaterLine(c.cls)
                                : keepsPreviousRowGroup(c.cls, static_cast<int16_t>(c.mission));
        EXPECT_EQ(in, c.in) << c.what;
        EXPECT_EQ(s.script.left(), 0u) << c.what;
    }
}

TEST_F(Deployment, RowBandStaysOnTheMap) {
    gScenario.mission[0] = 0;
    // r1(3) = 1 on a 60-row map: rb(34) + 1 starts a 26-row band.
    ListThenZero draws({0, 9});
    setRandomSource(&draws);
    chooseDeployRowBand(0);
    EXPECT_EQ(gDeployRowMin[0], 10);
    EXPECT_EQ(gDeployRowMax[0], 35);
    MapBuilder(40, 12); // shorter than the band: held to rows 1..11
    gBeach = 1;
    chooseDeployRowBand(0);
    EXPECT_GE(gDeployRowMin[0], 1);
    EXPECT_LE(gDeployRowMax[0], 11);
    setRandomSource(nullptr);
}

TEST_F(Deployment, WireCostsOneBuildPointAndNeverGoesBelowZero) {
    gActiveSide = 1;
    setSideBuildPoints(1, 2);
    EXPECT_TRUE(layWireHex(30, 20));
    EXPECT_EQ(sideBuildPoints(1), 1);
    EXPECT_EQ(gWire[hexIndex(30, 20)], 1);
    EXPECT_FALSE(layWireHex(30, 20)) << "wire already there";
    EXPECT_EQ(sideBuildPoints(1), 1);
    gLoc[tqz::kLocObstacleBase + 3].x = 31;
    gLoc[tqz::kLocObstacleBase + 3].y = 20;
    gLoc[tqz::kLocObstacleBase + 3].frame = 1427;
    EXPECT_FALSE(layWireHex(31, 20)) << "a minefield there";
    EXPECT_TRUE(layWireHex(32, 20));
    EXPECT_TRUE(layWireHex(33, 20));
    EXPECT_EQ(sideBuildPoints(1), 0);
    EXPECT_EQ(sideBuildPoints(0), 0) << "the other side's half untouched";
}

TEST_F(Deployment, ObstacleScoreTowardTheObjective) {
    // No objective worth taking: the objective hex is (0, 0), west of the unit.
    const int16_t u = unitAt(0, 1, 20, 20);
    EXPECT_EQ(nearestObstacleTowardObjective(u), 999);
    LocRec& behind = gLoc[tqz::kLocObstacleBase];
    behind.x = 24;
    behind.y = 20;
    behind.hidden = 1;
    EXPECT_EQ(nearestObstacleTowardObjective(u), 999) << "an obstacle farther from the objective";
    LocRec& hidden = gLoc[tqz::kLocObstacleBase + 1];
    hidden.x = 16;
    hidden.y = 20;
    hidden.hidden = 1;
    EXPECT_EQ(nearestObstacleTowardObjective(u), 4);
    LocRec& seen = gLoc[tqz::kLocObstacleBase + 2];
    seen.x = 14;
    seen.y = 20;
    seen.hidden = 0;
    EXPECT_EQ(nearestObstacleTowardObjective(u), 3) << "a visible obstacle at 6 counts half";
}

// The obstacle search rules most obstacles out by their larger axis difference from the objective
// before it takes a root; over random fields (obstacles on, off and at the edge of the range the search
// reads, hidden or not) it must give what measuring every one gives.
TEST_F(Deployment, ObstacleScoreIsTheLeastOverEveryObstacleNearerTheObjective) {
    std::mt19937 rng(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    gScenario.scenarioBattle = 1; // a loaded scenario: the objective is the nearest, with no draws
    const int16_t u = unitAt(0, 1, 0, 0);
    for (int layout = 0; layout < 200; ++layout) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        gLoc[u].x = static_cast<int16_t>(pick(0, 99));
        gLoc[u].y = static_cast<int16_t>(pick(0, 59));
        gScenario.objectiveX[0] = static_cast<uint8_t>(pick(0, 99));
        gScenario.objectiveY[0] = static_cast<uint8_t>(pick(0, 59));
        gScenario.objectiveValue[0] = 50;
        gScenario.objectiveOwner[0] = static_cast<uint8_t>(pick(0, 3) == 0 ? 0 : 1); // own: none to take
        const int used = pick(0, 3) == 0 ? 1000 : pick(0, 60);
        for (int k = 0; k < 1000; ++k) {
            LocRec& o = gLoc[tqz::kLocObstacleBase + k];
            o.x = o.y = -1;
            if (k >= used) continue;
            const int edge = pick(0, 9);
            o.x = static_cast<int16_t>(edge == 0 ? pick(-1, 1) : edge == 1 ? pick(158, 161) : pick(1, 159));
            o.y = static_cast<int16_t>(edge == 2 ? pick(-1, 1) : edge == 3 ? pick(198, 201) : pick(1, 199));
            o.hidden = static_cast<uint8_t>(pick(0, 1));
        }
        const bool objective = gScenario.objectiveOwner[0] != 0;
        const int16_t ox = objective ? gScenario.objectiveX[0] : 0;
        const int16_t oy = objective ? gScenario.objectiveY[0] : 0;
        const LocRec& l = gLoc[u];
        const int16_t d0 = integerDistance(l.x, l.y, ox, oy);
        int16_t want = 999;
        for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k) {
            const LocRec& o = gLoc[k];
            if (o.x < 1 || o.x > 159 || o.y < 1 || o.y > 199) continue;
            int16_t d1 = integerDistance(o.x, o.y, l.x, l.y);
            const int16_t d2 = integerDistance(o.x, o.y, ox, oy);
            if (!o.hidden) d1 = static_cast<int16_t>(d1 / 2);
            if (d2 < d0 && d1 < want) want = d1;
        }
        ASSERT_EQ(nearestObstacleTowardObjective(u), want);
    }
}

TEST_F(Deployment, EdgeRowsPullOnlyFromTheTopAndBottom) {
    const int16_t mid = unitAt(0, 1, 10, 30);
    pullUnitFromEdgeRows(mid, -1);
    EXPECT_EQ(gLoc[mid].x, 10);
    EXPECT_EQ(gLoc[mid].y, 30);
    const int16_t top = unitAt(0, 1, 10, 2);
    // rb(3) = 2: three rows down; rb(3) = 0: a column toward the own edge; rb(99) = 10 keeps it.
    ListThenZero keep({2, 0, 10});
    setRandomSource(&keep);
    pullUnitFromEdgeRows(top, -1);
    EXPECT_EQ(gLoc[top].x, 9);
    EXPECT_EQ(gLoc[top].y, 5);
    // rb(99) = 70 puts it back even on a legal hex.
    ListThenZero putBack({2, 1, 70});
    setRandomSource(&putBack);
    pullUnitFromEdgeRows(top, -1);
    EXPECT_EQ(gLoc[top].y, 5) << "row 5 is not an edge row";
    const int16_t low = unitAt(0, 1, 10, 57);
    setRandomSource(&putBack);
    pullUnitFromEdgeRows(low, -1);
    EXPECT_EQ(gLoc[low].x, 10);
    EXPECT_EQ(gLoc[low].y, 57);
    setRandomSource(nullptr);
}

TEST_F(Deployment, LimitsKeepUnitsOnTheOwnHalfAndOffTheRing) {
    gScenario.mission[1] = 0; // Assault: the limit is 50 + 20 = 70 for the east side
    const int16_t first = unitAt(1, 1, 60, 30);
    const int16_t forward = unitAt(1, 1, 40, 30);
    const int16_t ring = unitAt(1, 1, 99, 0);
    const int16_t home = unitAt(1, 1, 80, 30);
    MapBuilder(100, 60).flags(71, 30, kTerWater);
    enforceDeploymentLimits(1, 1);
    EXPECT_GE(gLoc[first].x, 85) << "the first unit goes to the rear";
    EXPECT_EQ(gLoc[forward].x, 72) << "past the limit, off the water at 71";
    EXPECT_EQ(gLoc[forward].y, 30);
    EXPECT_TRUE(gLoc[ring].x > 0 && gLoc[ring].x < 99 && gLoc[ring].y > 0 && gLoc[ring].y < 59);
    EXPECT_EQ(gLoc[home].x, 80);
}

TEST_F(Deployment, UnitsStepOffWaterTowardTheirEdge) {
    MapBuilder m(100, 60);
    for (int x = 10; x <= 12; ++x)
        m.flags(x, 20, kTerWater);
    const int16_t u = unitAt(0, 1, 12, 20);
    moveUnitsOffWater(0);
    EXPECT_EQ(gLoc[u].x, 9);
}
} // namespace

namespace {
TEST_F(Deployment, ScatterKeepsBehindTheFrontAndPlacesAtMostTen) {
    gScenario.mission[0] = 2; // Delay: infantry scatters rather than keeping its shape
    int16_t ids[12];
    for (int k = 0; k < 12; ++k) {
        ids[k] = unitAt(0, 1, -1, -1);
        gUnit[ids[k]].formation = 5;
    }
    gForm[5].inUse = 1;
    gForm[5].side = 0;
    gForm[5].leadUnit = ids[0];
    // A cursor far past the front column and at the top of the map.
    gCursorX = 70;
    gCursorY = 0;
    placeFormationAtCursor(5, 0, 49, 2, 7);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(testing::Message() << "unit " << k);
        const LocRec& l = gLoc[ids[k]];
        if (k >= 10) {
            EXPECT_EQ(l.x, -1) << "only the first ten are scattered";
            continue;
        }
        EXPECT_LE(l.x, 49) << "walked back behind the front column";
        EXPECT_TRUE(l.x > 0 && l.y > 1 && l.x < 99 && l.y < 57);
    }
}
} // namespace

namespace {
TEST_F(Deployment, UnitsOnMinesStopPastTheEdgeColumns) {
    struct Case {
        int width, side, start, mineFrom, mineTo, want;
    };
    const Case cases[] = {
        {100, 1, 96, 96, 99, 99},     // stops on 99 (above 98), mined or not
        {100, 0, 3, 1, 3, 1},         // stops on 1 (below 2)
        {100, 1, 50, 50, 52, 53},     // clear ground ends the walk
        {160, 1, 150, 150, 158, 157}, // 98 of 100 columns is 156 of 160
    };
    for (const Case& c : cases) {
        MapBuilder(c.width, 60);
        for (int i = 0; i < tqz::kHexCount; ++i)
            gMine[i] = 0;
        for (int x = c.mineFrom; x <= c.mineTo; ++x)
            gMine[hexIndex(x, 30)] = 1;
        const int16_t u = unitAt(static_cast<int16_t>(c.side), 1, static_cast<int16_t>(c.start), 30);
        moveUnitsOffMines(static_cast<int16_t>(c.side));
        EXPECT_EQ(gLoc[u].x, c.want) << "width " << c.width << " from " << c.start;
        gUnit[u].inUse = 0;
        gLoc[u].x = gLoc[u].y = -1;
    }
}

TEST_F(Deployment, CrowdedHexPassesUnitsToNeighbours) {
    int16_t ids[4];
    for (int k = 0; k < 4; ++k)
        ids[k] = unitAt(0, 1, 20, 20);
    unstackSide(0);
    countUnitsPerHex(0);
    EXPECT_LE(gUnitCountMap[hexIndex(20, 20)], 2);
    for (int16_t u : ids)
        EXPECT_LE(integerDistance(gLoc[u].x, gLoc[u].y, 20, 20), 1);
}
} // namespace

namespace {
TEST_F(Deployment, RearAndFlankStrips) {
    struct Case {
        int16_t flag;
        int x0, x1, y0, y1, hull;
    };
    // Self-propelled flak of an assaulting east side: the east rear, or with the flag the south flank.
    const Case cases[] = {{0, 93, 96, 12, 47, 3}, {1, 70, 93, 50, 57, 4}};
    for (int i = 0; i < tqz::kHexCount; ++i)
        gTerrain[i] = 1; // a ground picture everywhere, so every hex has a price
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag);
        gScenario.mission[1] = 0;
        const int16_t a = unitAt(1, 22, -1, -1);
        const int16_t b = unitAt(1, 22, -1, -1);
        gUnit[a].formation = gUnit[b].formation = 7;
        gUnit[a].movementClass = gUnit[b].movementClass = gClassMovement[22];
        gForm[7].inUse = 1;
        gForm[7].side = 1;
        gForm[7].leadUnit = a;
        holdFormationInRearZone(7, c.flag);
        EXPECT_LT(gForm[7].reactionTurn, 9);
        EXPECT_GE(gLoc[a].x, c.x0);
        EXPECT_LE(gLoc[a].x, c.x1);
        EXPECT_GE(gLoc[a].y, c.y0);
        EXPECT_LE(gLoc[a].y, c.y1);
        EXPECT_EQ(gLoc[a].hullDirection, c.hull);
        EXPECT_EQ(gLoc[b].hullDirection, c.hull);
        // After the lead the strip narrows to three hexes about it: rows in the rear, columns on a flank.
        if (c.flag == 0)
            EXPECT_LE(std::abs(gLoc[b].y - gLoc[a].y), 3);
        else
            EXPECT_LE(std::abs(gLoc[b].x - gLoc[a].x), 3);
        for (int16_t u : {a, b}) {
            gUnit[u].inUse = 0;
            gUnit[u].formation = -1;
            gLoc[u].x = gLoc[u].y = -1;
        }
    }
}
} // namespace

namespace {
// Every raw draw is 1: randomBelow(n) gives 1 and randomOneTo(n) gives 2.
class AllOnes : public RandomSource {
  public:
    int32_t raw15() override { return 1; }
    int32_t raw31() override { return 1; }
};

TEST_F(Deployment, DefenderPostsObjectiveGroupAtAnObjective) {
    gScenario.mission[1] = 3;
    gScenario.turnLimit = 20;
    gScenario.objectiveX[7] = 70;
    gScenario.objectiveY[7] = 30;
    unitAt(1, 1, 95, 30); // the side's first unit, sent to the rear by the limits
    const int16_t u = unitAt(1, 1, -1, -1);
    gUnit[u].formation = 4;
    gUnit[u].buyGroup = 1;
    gForm[4].inUse = 1;
    gForm[4].side = 1;
    gForm[4].leadUnit = u;
    AllOnes ones;
    setRandomSource(&ones);
    deployComputerSide(1);
    setRandomSource(nullptr);
    // r1(3) = 2 picks objective 7; the scatter sets the unit back r1(3) + 1 = 3 columns.
    EXPECT_EQ(gLoc[u].x, 73);
    EXPECT_EQ(gLoc[u].y, 30);
    EXPECT_EQ(gForm[4].reactionTurn, 13) << "0.65 of the turn limit";
}
} // namespace

namespace {
TEST_F(Deployment, WireLinesFromTheTopAndBottomRows) {
    gActiveSide = 1;
    setSideBuildPoints(1, 30);
    ListThenZero zeros({});
    setRandomSource(&zeros);
    // Ten hexes: two lines of five in column 50 + r1(3) + rb(11) = 51.
    layWireLines(1, 10, 1);
    setRandomSource(nullptr);
    for (int y : {1, 2, 3, 4, 5, 54, 55, 56, 57, 58})
        EXPECT_EQ(gWire[hexIndex(51, y)], 1) << "row " << y;
    EXPECT_EQ(gWire[hexIndex(51, 6)], 0);
    EXPECT_EQ(sideBuildPoints(1), 20);
}

TEST_F(Deployment, TransportsBoardTheirOwnFormationBeforeTheFirstTurn) {
    gScenario.currentTurn = 0;
    const int16_t apc = unitAt(0, 23, 20, 20);
    gUnit[apc].liftCapacity = 12;
    gUnit[apc].formation = 3;
    const int16_t sniper = unitAt(0, 45, 21, 20); // snipers never ride
    gUnit[sniper].formation = 3;
    const int16_t other = unitAt(0, 1, 22, 20); // another formation: not in the first passes
    gUnit[other].formation = 4;
    const int16_t inf = unitAt(0, 1, 23, 20);
    gUnit[inf].formation = 3;
    const int16_t mate = unitAt(0, 1, 24, 20); // the next record of the formation boards too
    gUnit[mate].formation = 3;
    pairTransportWithPassengers(apc, 0);
    EXPECT_EQ(gUnit[apc].pairedUnit, inf);
    EXPECT_EQ(gUnit[inf].pairedUnit, apc);
    EXPECT_EQ(topCarrier(inf), apc);
    EXPECT_EQ(topCarrier(mate), apc) << "the formation's next record boards too";
    EXPECT_EQ(gUnit[sniper].carriedBy, -1);
    EXPECT_EQ(gUnit[other].carriedBy, -1);

    // Once the battle is under way the transport is only paired with a distant passenger.
    const int16_t truck = unitAt(0, 25, 40, 20);
    gUnit[truck].liftCapacity = 12;
    gUnit[truck].formation = 5;
    const int16_t far = unitAt(0, 1, 45, 20);
    gUnit[far].formation = 5;
    gScenario.currentTurn = 3;
    pairTransportWithPassengers(truck, 0);
    EXPECT_EQ(gUnit[truck].pairedUnit, far);
    EXPECT_EQ(gUnit[far].carriedBy, -1);
    // Not a transport class: nothing happens.
    const int16_t tank = unitAt(0, 13, 50, 20);
    pairTransportWithPassengers(tank, 0);
    EXPECT_EQ(gUnit[tank].pairedUnit, -1);
}

TEST_F(Deployment, FormationTypeComesFromTheOrderOfBattle) {
    gForm[2].oobFormation = 5;
    gOobBuffer[oobl::kFormType + 5] = 2;
    EXPECT_EQ(formationTypeOf(2), 2);
    gForm[2].oobFormation = 0;
    EXPECT_EQ(formationTypeOf(2), 1) << "no order-of-battle formation: a Platoon";
    EXPECT_EQ(formationTypeOf(-1), 1);
}

TEST_F(Deployment, MineLinesAcrossTheMiddle) {
    // Defend on the east edge of a 100 x 60 map with 20 points, every draw 0: no wire; line A of
    // 12 hexes in column 53 from row 1, line B of 7 from row 58 up, nothing on bridges or roads,
    // and the last point goes into the walk from objective 0.
    for (uint8_t beach : {0, 1}) {
        SetUp();
        gBeach = beach;
        gScenario.mission[1] = 3;
        gActiveSide = 1;
        setSideBuildPoints(1, 20);
        ListThenZero zeros({});
        setRandomSource(&zeros);
        layDefensiveWorks();
        setRandomSource(nullptr);
        const uint8_t* works = beach ? gDragon : gMine;
        for (int y = 1; y <= 12; ++y)
            EXPECT_EQ(works[hexIndex(53, y)], 1) << "line A row " << y << " beach " << int(beach);
        EXPECT_EQ(works[hexIndex(53, 13)], 0);
        for (int y = 52; y <= 58; ++y)
            EXPECT_EQ(works[hexIndex(53, y)], 1) << "line B row " << y << " beach " << int(beach);
        EXPECT_EQ(works[hexIndex(53, 51)], 0);
        int mines = 0, teeth = 0;
        for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k)
            if (gLoc[k].x >= 0) {
                ++mines;
                EXPECT_EQ(gLoc[k].hidden, 1);
                EXPECT_EQ(gLoc[k].frame, 1426);
            }
        for (int k = tqz::kLocDragonBase; k < tqz::kLocDragonBase + 200; ++k)
            if (gLoc[k].x >= 1) {
                ++teeth;
                EXPECT_EQ(gLoc[k].hidden, 0) << "dragon's teeth are seen";
            }
        EXPECT_EQ(mines + teeth, 20);
        EXPECT_EQ(teeth, beach ? 19 : 0);
        EXPECT_EQ(sideBuildPoints(1), 0);
    }
}

TEST_F(Deployment, OverspentBuildPointsStopAtNothing) {
    // 21 points: lines of 20 and an extra 5 leave -4; nothing more is laid and the points stay 0,
    // never a wrapped count that would let the walks fill every slot.
    gScenario.mission[1] = 3;
    gActiveSide = 1;
    setSideBuildPoints(1, 21);
    layDefensiveWorks();
    int mines = 0;
    for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k)
        if (gLoc[k].x >= 0) ++mines;
    EXPECT_LE(mines, 25);
    EXPECT_EQ(sideBuildPoints(1), 0);
}

TEST_F(Deployment, HelicoptersAndArmourComeLater) {
    // Every draw 0 and 30 turns: T = 0 + 15 - 0 = 15.
    gScenario.turnLimit = 30;
    gScenario.mission[0] = gScenario.mission[1] = 3;
    gSideControl = 1;
    const int16_t lift = unitAt(1, 53, 60, 30);
    const int16_t rider = unitAt(1, 1, 60, 31);
    gUnit[lift].nextPassenger = rider;
    const int16_t empty = unitAt(1, 204, 61, 30);
    const int16_t gunship = unitAt(1, 203, 62, 30);
    // Seven armoured platoons: up to two a sweep with a 15 % chance each.
    for (int f = 10; f < 17; ++f) {
        gForm[f].inUse = 1;
        gForm[f].side = 1;
        gForm[f].commandLevel = 0;
        const int16_t t = unitAt(1, 13, static_cast<int16_t>(f * 3), 40);
        gUnit[t].formation = static_cast<int16_t>(f);
    }
    ListThenZero zeros({});
    setRandomSource(&zeros);
    bringComputerReinforcements(1);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[lift].reinforceTurn, 15);
    EXPECT_EQ(gUnit[empty].reinforceTurn, 21) << "without passengers rb(9) + 6 later";
    EXPECT_EQ(gUnit[gunship].reinforceTurn, 14);
    EXPECT_EQ(gUnit[lift].arrivalX, 98);
    EXPECT_EQ(gUnit[lift].arrivalChance, 100);
    int held = 0;
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gUnit[u].unitClass == 13 && gUnit[u].reinforceTurn > 0) ++held;
    EXPECT_EQ(held, 2);
    // A side the computer does not play keeps everything.
    SetUp();
    gSideControl = 0;
    const int16_t mine = unitAt(1, 53, 60, 30);
    bringComputerReinforcements(1);
    EXPECT_EQ(gUnit[mine].reinforceTurn, 0);
}
} // namespace

