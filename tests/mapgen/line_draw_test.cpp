#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "mapgen/line_draw.h"
#include "mapgen/line_pieces.h"
#include "tests/mapgen/mapgen_fixture.h"

using namespace genfix;

namespace {
class LineDrawTest : public MapGenTest {};

// The render of a layer holding just these pieces.
std::string expected(std::vector<std::tuple<int, int, int>> pieces) {
    std::vector<int16_t> layer(tqz::kHexCount, -1);
    for (auto [x, y, p] : pieces)
        layer[hexIndex(x, y)] =
            static_cast<int16_t>(p >= 133 && p <= 168 ? (p <= 143 ? p - 133 : p - 146) + 6 * 250
                                                      : roadPieceShape(static_cast<int16_t>(p)));
    return renderLayer(layer.data());
}
std::vector<std::tuple<int, int, int>> row(int y, int x0, std::vector<int> pieces) {
    std::vector<std::tuple<int, int, int>> out;
    for (int p : pieces)
        out.emplace_back(x0++, y, p);
    return out;
}
void water(int x, int y) {
    gTerId[hexIndex(x, y)] = kTerIdWater;
    block(x, y).height = -3;
    block(x, y).terrainFlags = kTerWater;
}
} // namespace

TEST_F(LineDrawTest, SecondaryRoadDownAColumn) {
    // Toward a goal more than two rows straight below, column pieces on rows of alternating parity,
    // then a bend into the goal; both ends take the piece of their one connection.
    openMap(12, 12);
    EXPECT_EQ(drawSecondaryRoadLine(5, 1, 5, 8, -1), 1);
    EXPECT_EQ(renderLayer(gRoad), expected({{5, 1, 937},
                                            {5, 2, 954},
                                            {5, 3, 955},
                                            {5, 4, 954},
                                            {5, 5, 955},
                                            {5, 6, 937},
                                            {4, 7, 944},
                                            {5, 8, 952}}));
    for (auto [x, y] : {std::pair{5, 1}, {5, 3}, {4, 7}, {5, 8}})
        EXPECT_TRUE(block(x, y).terrainFlags & kTerSecondaryRoad) << x << "," << y;
}

TEST_F(LineDrawTest, RoadsBridgeWaterAndCrossLines) {
    // A map this small keeps every hex within five of an edge: no wandering.
    openMap(12, 8);
    for (int y = 0; y < 8; ++y)
        water(5, y);
    EXPECT_EQ(drawSecondaryRoadLine(1, 3, 9, 3, -1), 0);
    EXPECT_EQ(renderLayer(gRoad), expected(row(3, 1, {936, 936, 936, 936, 974, 936, 936, 936, 936})));
    EXPECT_EQ(block(5, 3).terrainFlags, kTerWater | kTerWoodBridge);

    // Crossing a road already there: the new piece goes into gField and the pair folds into a
    // junction.
    openMap(12, 8);
    putRoadPiece(gRoad, 5, 3, 952);
    block(5, 3).terrainFlags = kTerSecondaryRoad;
    drawSecondaryRoadLine(1, 3, 9, 3, -1);
    EXPECT_EQ(renderLayer(gRoad), expected(row(3, 1, {936, 936, 936, 936, 953, 936, 936, 936, 936})));
    EXPECT_EQ(gField[hexIndex(5, 3)], -1);

    // A paved road over the same crossing parks the secondary piece in gField; no junction fits.
    openMap(12, 8);
    putRoadPiece(gRoad, 5, 3, 952);
    block(5, 3).terrainFlags = kTerSecondaryRoad;
    water(7, 3);
    drawPavedRoadLine(1, 3, 9, 3, -1);
    EXPECT_EQ(renderLayer(gPaved), expected(row(3, 1, {988, 988, 988, 988, 988, 988, 1026, 988, 988})));
    EXPECT_EQ(gField[hexIndex(5, 3)], roadPieceShape(952));
    EXPECT_EQ(gRoad[hexIndex(5, 3)], -1);
    EXPECT_EQ(block(5, 3).terrainFlags, kTerSecondaryRoad | kTerPavedRoad);
    EXPECT_EQ(block(7, 3).terrainFlags, kTerWater | kTerStoneBridge);

    // A railway crossing a road puts its piece beside it, in set 57, without merging.
    openMap(12, 8);
    putRoadPiece(gRoad, 5, 3, 952);
    block(5, 3).terrainFlags = kTerSecondaryRoad;
    water(7, 3);
    drawRailwayLine(1, 3, 9, 3, -1);
    EXPECT_EQ(gField[hexIndex(5, 3)], roadPieceShape(936) + kRailSetOffset);
    EXPECT_EQ(gRoad[hexIndex(5, 3)], roadPieceShape(952));
    EXPECT_EQ(gRoad[hexIndex(3, 3)], roadPieceShape(936) + kRailSetOffset);
    EXPECT_EQ(gRoad[hexIndex(7, 3)], roadPieceShape(1026) + kRailSetOffset);
    EXPECT_EQ(block(7, 3).terrainFlags, kTerWater | kTerStoneBridge | kTerRailway);
    // Tramlines: paved numbers in set 57, the wooden bridges.
    openMap(12, 8);
    water(7, 3);
    drawTramLine(1, 3, 9, 3, -1);
    EXPECT_EQ(gRoad[hexIndex(3, 3)], roadPieceShape(988) + kRailSetOffset);
    EXPECT_EQ(gRoad[hexIndex(7, 3)], roadPieceShape(974) + kRailSetOffset);
}

TEST_F(LineDrawTest, RoadsStopAtTheEdgeAndAtTownBuildings) {
    // A goal beyond the map: the road ends at the edge of its rectangle (x <= W - 2) with -1, its
    // ends not joined.
    openMap(12, 8);
    EXPECT_EQ(drawSecondaryRoadLine(1, 3, 20, 3, -1), -1);
    EXPECT_EQ(renderLayer(gRoad), expected(row(3, 1, {936, 936, 936, 936, 936, 936, 936, 936, 936, 936})));
    // The paved road may run on to the last column.
    openMap(12, 8);
    EXPECT_EQ(drawPavedRoadLine(1, 3, 20, 3, -1), -1);
    EXPECT_EQ(gPaved[hexIndex(11, 3)], roadPieceShape(988));

    // A building of a city grid stops the road at once and hands back the direction the drawer
    // was given (-1 from the generator and a first line of the map tools; 4 from a line before).
    for (int16_t given : {-1, 4}) {
        openMap(12, 8);
        block(5, 3).terrainFlags = kTerStoneBuilding;
        gOccupied[hexIndex(5, 3)] = 1;
        EXPECT_EQ(drawSecondaryRoadLine(1, 3, 9, 3, given), given);
        EXPECT_EQ(gRoad[hexIndex(4, 3)], roadPieceShape(936));
        EXPECT_EQ(gRoad[hexIndex(5, 3)], -1);
        // A building on the start hex stops every road kind before it lays anything.
        openMap(12, 8);
        block(1, 3).terrainFlags = kTerWoodBuilding;
        gOccupied[hexIndex(1, 3)] = 1;
        EXPECT_EQ(drawPavedRoadLine(1, 3, 9, 3, given), given);
        EXPECT_EQ(drawRailwayLine(1, 3, 9, 3, given), given);
        EXPECT_EQ(drawTramLine(1, 3, 9, 3, given), given);
        EXPECT_EQ(gPaved[hexIndex(1, 3)], -1);
    }
    // A start off the map lays nothing.
    EXPECT_EQ(drawSecondaryRoadLine(-1, 3, 9, 3, -1), -1);
    EXPECT_EQ(drawStreamLine(3, 30, 3, 3, -1), -1);
}

TEST_F(LineDrawTest, StreamsJoinTheirEndsAndKeepOffOpenWater) {
    openMap(12, 8);
    EXPECT_EQ(drawStreamLine(1, 3, 8, 3, -1), 0);
    EXPECT_EQ(renderLayer(gRiver), expected(row(3, 1, {133, 133, 133, 133, 133, 133, 133, 133})));
    EXPECT_EQ(block(4, 3).height, -2);
    EXPECT_EQ(block(4, 3).terrainFlags, uint32_t(kTerStream));
    EXPECT_TRUE(block(1, 3).terrainFlags & kTerStream);
    // The sectors it passed are marked for the generator's roads and towns.
    EXPECT_EQ(sectorCell(kOccupancyPlan, 0, 0), 3);
    EXPECT_EQ(sectorCell(kOccupancyPlan, 1, 0), 0);

    // Open water keeps its gRiver; the ends are joined all the same.
    openMap(12, 8);
    water(4, 3);
    water(5, 3);
    water(8, 3);
    drawStreamLine(1, 3, 8, 3, -1);
    EXPECT_EQ(renderLayer(gRiver),
              expected({{1, 3, 133}, {2, 3, 133}, {3, 3, 133}, {6, 3, 133}, {7, 3, 133}, {8, 3, 133}}));
    EXPECT_EQ(block(4, 3).height, -3);

    // A stream through a wood clears it.
    openMap(12, 8);
    block(3, 3).terrainFlags = kTerTrees;
    gField[hexIndex(3, 3)] = 9 * 250;
    drawStreamLine(1, 3, 8, 3, -1);
    EXPECT_EQ(gField[hexIndex(3, 3)], -1);
    EXPECT_EQ(block(3, 3).terrainFlags, uint32_t(kTerStream));
}

TEST_F(LineDrawTest, HedgerowsRiseOverWoods) {
    openMap(12, 8);
    block(3, 3).terrainFlags = kTerTrees | kTerField;
    gField[hexIndex(3, 3)] = 9 * 250;
    drawHedgerowLine(1, 3, 6, 3, -1);
    const BlockRec& b = block(3, 3);
    EXPECT_EQ(gField[hexIndex(3, 3)], -1);
    EXPECT_EQ(b.terrainFlags, uint32_t(kTerHedgerow));
    EXPECT_GE(b.height, 8); // two hedgerow steps of 4 or 5
    EXPECT_LE(b.height, 10);
    EXPECT_GE(b.coverHeight, 4);
    EXPECT_LE(b.coverHeight, 5);
    EXPECT_EQ(b.coverDensity, 20);
    EXPECT_EQ(gRiver[hexIndex(3, 3)], hedgePieceShape(133));
    EXPECT_GE(block(2, 3).height, 4); // one step where there were no trees
    EXPECT_LE(block(2, 3).height, 5);
}

TEST_F(LineDrawTest, TrenchLinesSpendBuildPoints) {
    struct Case {
        int points;
        std::vector<int> trenchesBefore; // columns already holding a trench
        bool editor;
        int16_t result;
        int laid; // trench pieces on columns 1..5 afterwards
        int pointsLeft;
    };
    const Case cases[] = {
        {3, {}, false, -1, 3, 0},    // runs out on the fourth fresh hex
        {3, {2, 3}, false, 0, 5, 0}, // hexes already trenched cost nothing
        {0, {}, false, -1, 0, 0},    // no points: nothing at all
        {0, {}, true, 0, 5, 0},      // the scenario editor pays nothing
        {9, {}, false, 0, 5, 4},
    };
    for (const Case& c : cases) {
        openMap(12, 8);
        gMapGenHooks.editorMode = c.editor ? [] { return true; } : [] { return false; };
        gMapGenHooks.currentSide = [] { return int16_t(1); };
        setSideBuildPoints(0, 50);
        setSideBuildPoints(1, static_cast<int16_t>(c.points));
        for (int x : c.trenchesBefore)
            block(x, 3).terrainFlags = kTerTrench;
        EXPECT_EQ(drawTrenchLine(1, 3, 5, 3, -1), c.result) << c.points;
        int laid = 0;
        for (int x = 1; x <= 5; ++x)
            laid += gRiver[hexIndex(x, 3)] != -1;
        EXPECT_EQ(laid, c.laid) << c.points;
        EXPECT_EQ(sideBuildPoints(1), c.pointsLeft) << c.points;
        EXPECT_EQ(sideBuildPoints(0), 50);
    }
    EXPECT_EQ(block(3, 3).terrainFlags, uint32_t(kTerTrench));
    EXPECT_EQ(block(3, 3).coverDensity, 20);
    EXPECT_EQ(block(5, 3).coverDensity, 0); // the goal
}

TEST_F(LineDrawTest, WaterCrossingCosts) {
    struct Case {
        int hexes;
        int terrain;
        uint32_t flags;
        bool wideRiver;
        bool bridge;
        bool tooLong;
    };
    const Case cases[] = {
        {5, 432, kTerStream, false, false, true},  // 5 x 6 = 30
        {3, 432, kTerStream, false, false, false}, // 18
        {20, 40, kTerWater, false, false, false},  // 20
        {12, 40, kTerWater, true, false, true},    // 24 on a wide-river map
        {2, 40, kTerWater, false, true, true},     // a bridge in the way adds 99
        {23, 431, 0, false, false, true},          // thick ice
    };
    for (const Case& c : cases) {
        openMap(40, 8);
        gWideRiver = c.wideRiver;
        for (int x = 5; x < 5 + c.hexes; ++x) {
            gTerId[hexIndex(x, 3)] = static_cast<uint16_t>(c.terrain);
            block(x, 3).height = -2;
            block(x, 3).terrainFlags = c.flags;
        }
        if (c.bridge) block(6, 3).terrainFlags |= kTerWoodBridge;
        EXPECT_EQ(isWaterCrossingTooLong(0, 5, 3), c.tooLong) << c.hexes << " of " << c.terrain;
    }
    gWideRiver = 0;
    // Water running off the map's edge ends the count there.
    openMap(tqz::kMapCols, 8);
    for (int x = 130; x < tqz::kMapCols; ++x)
        gTerId[hexIndex(x, 3)] = kTerIdWater;
    EXPECT_TRUE(isWaterCrossingTooLong(0, 130, 3));
    EXPECT_FALSE(isWaterCrossingTooLong(0, 150, 3));
    // A swamp on the far bank firms up.
    openMap(20, 8);
    gTerId[hexIndex(5, 3)] = kTerIdWater;
    block(6, 3).height = -1;
    block(6, 3).terrainFlags = kTerSwamp | kTerRough;
    isWaterCrossingTooLong(0, 5, 3);
    EXPECT_EQ(block(6, 3).terrainFlags, uint32_t(kTerRough));
    EXPECT_EQ(block(6, 3).height, 4);
    EXPECT_EQ(gTerId[hexIndex(6, 3)], gGroundSet + 1);
}
