#include <gtest/gtest.h>

#include "mapgen/line_passes.h"
#include "mapgen/line_pieces.h"
#include "mapgen/sectors.h"
#include "tests/mapgen/mapgen_fixture.h"

using namespace genfix;

namespace {
class PassesTest : public MapGenTest {};

// The first row of column 0 whose hex carries the flag, -1 none.
int firstRowWithFlag(int x, uint32_t flag) {
    for (int y = 0; y < gMaxY; ++y)
        if (block(x, y).terrainFlags & flag) return y;
    return -1;
}
int firstColumnWithFlag(int y, uint32_t flag) {
    for (int x = 0; x < gMaxX; ++x)
        if (block(x, y).terrainFlags & flag) return x;
    return -1;
}
} // namespace

TEST_F(PassesTest, RoadCounts) {
    struct Case {
        int urbanisation, height, paved, secondary;
    };
    const Case cases[] = {
        {0, 60, 0, 0}, {1, 60, 0, 2},  {1, 120, 0, 2}, {2, 50, 0, 3}, {2, 60, 0, 2},  {3, 60, 1, 2},
        {4, 60, 2, 2}, {5, 100, 2, 2}, {6, 81, 3, 2},  {6, 80, 2, 2}, {-3, 60, 0, 0},
    };
    for (const Case& c : cases) {
        openMap(60, c.height);
        EXPECT_EQ(pavedRoadCount(static_cast<int16_t>(c.urbanisation)), c.paved)
            << c.urbanisation << " " << c.height;
        EXPECT_EQ(secondaryRoadCount(static_cast<int16_t>(c.urbanisation)), c.secondary)
            << c.urbanisation << " " << c.height;
    }
}

TEST_F(PassesTest, FirstRoadsStartAtTheLeftEdgeNearTheObjective) {
    for (int seed = 1; seed <= 12; ++seed) {
        // Paved, objective in the upper half: the first road starts in rows 10 .. H / 4 + 9.
        openMap(100, 100);
        seedRandom(static_cast<uint32_t>(seed));
        gScenario.objectiveX[0] = 50;
        gScenario.objectiveY[0] = 20;
        layPavedRoadNetwork(3);
        const int row = firstRowWithFlag(0, kTerPavedRoad);
        EXPECT_GE(row, 10) << seed;
        EXPECT_LE(row, 100 / 4 + 9) << seed;
        // In the lower half: rows H / 2 + 10 .. H / 2 + H / 3 + 9.
        openMap(100, 100);
        gScenario.objectiveY[0] = 70;
        layPavedRoadNetwork(3);
        const int low = firstRowWithFlag(0, kTerPavedRoad);
        EXPECT_GE(low, 60) << seed;
        EXPECT_LE(low, 50 + 33 + 9) << seed;
        // Secondary, objective above row 40 with urbanisation below 3: rows 10..29. On a beach map
        // the second road comes down from the top edge within five columns of the objective.
        openMap(100, 60);
        gBeach = 1;
        gScenario.objectiveX[0] = 40;
        gScenario.objectiveY[0] = 20;
        laySecondaryRoadNetwork(1);
        const int second = firstRowWithFlag(0, kTerSecondaryRoad);
        EXPECT_GE(second, 10) << seed;
        EXPECT_LE(second, 29) << seed;
        const int column = firstColumnWithFlag(0, kTerSecondaryRoad);
        EXPECT_GE(column, 35) << seed;
        EXPECT_LE(column, 44) << seed;
        gBeach = 0;
    }
}

TEST_F(PassesTest, RoadNetworksMarkTheSectorPlan) {
    openMap(100, 80);
    gScenario.objectiveX[0] = 50;
    gScenario.objectiveY[0] = 30;
    layPavedRoadNetwork(4);
    // The first road's middle point is the objective's hex: its sector and the four around it
    // take 2 each (a left-edge road).
    for (auto [c, r] : {std::pair{5, 3}, {4, 3}, {6, 3}, {5, 2}, {5, 4}})
        EXPECT_GE(sectorCell(kOccupancyPlan, c, r), 2) << c << "," << r;
    EXPECT_GE(firstRowWithFlag(0, kTerPavedRoad), 0);
    for (uint8_t c : gSectorPlan[kWaterPlan])
        EXPECT_EQ(c, 0);
}

TEST_F(PassesTest, FinishingWaterways) {
    openMap(60, 60);
    int streams = 0;
    for (int x = 1; x < 59; ++x)
        for (int y = 1; y < 59; y += 2) {
            block(x, y).terrainFlags = kTerStream | kTerSlope;
            block(x, y).height = (x % 2) ? 5 : -2;
            ++streams;
        }
    block(4, 3).terrainFlags |= kTerStoneBridge;
    block(10, 10).terrainFlags = kTerWoodBuilding;
    block(10, 10).coverDensity = 40;
    finishWaterways();
    int fords = 0;
    for (int x = 1; x < 59; ++x)
        for (int y = 1; y < 59; y += 2) {
            EXPECT_FALSE(block(x, y).terrainFlags & kTerSlope);
            if (x % 2) {
                EXPECT_EQ(block(x, y).height, -1) << "every dry stream hex is a ford";
            } else {
                fords += block(x, y).height == -1;
            }
        }
    // About one in ten of the others.
    EXPECT_GT(fords, streams / 2 / 20);
    EXPECT_LT(fords, streams / 2 / 5);
    EXPECT_EQ(block(4, 3).height, -2); // a stone bridge is never a ford
    EXPECT_EQ(block(10, 10).coverHeight, 15);
    EXPECT_EQ(block(10, 10).coverDensity, 100);
}

TEST_F(PassesTest, RiverStreamRunsTopToBottom) {
    openMap(60, 60);
    drawRiverStream();
    EXPECT_GE(firstColumnWithFlag(0, kTerStream), 27);
    EXPECT_LE(firstColumnWithFlag(0, kTerStream), 34);
    int rowsWithStream = 0;
    for (int y = 0; y < 60; ++y)
        rowsWithStream += firstColumnWithFlag(y, kTerStream) >= 0;
    EXPECT_GE(rowsWithStream, 55);
}

TEST_F(PassesTest, PlanningTheFront) {
    // Side 0 defends from edge 1 on the largest map: the front in sector column 11, beyond the
    // planned columns; only column 2 and the front row are marked.
    openMap(160, 200);
    gScenario.mission[0] = 3;
    gScenario.mapEdge[0] = 1;
    gScenario.mission[1] = 0;
    gPri[1][4].x = 5;
    gScenario.objectiveX[9] = 5;
    planMapSectors();
    EXPECT_GE(gScenario.objectiveX[0], 110);
    EXPECT_LE(gScenario.objectiveX[0], 119);
    EXPECT_EQ(gScenario.objectiveOwner[0], 0);
    EXPECT_EQ(gScenario.objectiveX[9], 222);
    EXPECT_EQ(gScenario.objectiveValue[9], 50);
    EXPECT_EQ(gPri[1][4].x, 222);
    const int frontRow = gScenario.objectiveY[0] / 10;
    for (int i = 0; i < kSectorCols; ++i)
        for (int j = 0; j < kSectorRows; ++j) {
            const bool planned = i >= 1 && i <= 8 && j >= 1 && j <= 6 && (i == 2 || j == frontRow);
            EXPECT_EQ(sectorCell(kWaterPlan, i, j), planned ? 1 : 0) << i << "," << j;
        }
    // An attacker-only map: the front column from 0.4 of the width, objective 0 unowned.
    openMap(100, 80);
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 1;
    planMapSectors();
    EXPECT_GE(gScenario.objectiveX[0], 40);
    EXPECT_LE(gScenario.objectiveX[0], 59);
    EXPECT_EQ(gScenario.objectiveOwner[0], 2);
}
