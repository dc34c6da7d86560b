#include <gtest/gtest.h>

#include <vector>

#include "mapgen/line_pieces.h"
#include "shell/text.h"
#include "tests/mapgen/mapgen_fixture.h"

using namespace genfix;

namespace {
class LinePiecesTest : public MapGenTest {};

// The neighbour of (x, y) in direction d.
std::pair<int, int> toward(int x, int y, int d) {
    int16_t nx, ny;
    neighbourHex(x, y, d, &nx, &ny);
    return {nx, ny};
}

// Gives the hex at (x, y) a connection through each listed side: the neighbour that side faces gets
// a straight piece (by `picture`) that reaches back into the hex.
template <typename Picture>
void connect(int16_t* layer, int x, int y, std::vector<int> sideList, Picture picture) {
    static const int kStraight[3] = {0, 2, 1}; // entries of kRoadPieces / kStreamPieces by side mod 3
    for (int s : sideList) {
        const int d = (s + 3) % 6; // the direction the side faces
        auto [nx, ny] = toward(x, y, d);
        layer[hexIndex(nx, ny)] = picture(kStraight[d % 3]);
    }
}
int16_t roadEntry(int e) {
    return roadPieceShape(kRoadPieces[e].number);
}
int16_t pavedEntry(int e) {
    return roadPieceShape(static_cast<int16_t>(kRoadPieces[e].number + 52));
}
int16_t streamEntry(int e) {
    return streamPieceShape(kStreamPieces[e].number);
}
} // namespace

TEST_F(LinePiecesTest, PieceShapesBySeason) {
    // Frames: pieces 133..143 are frames 0..10, 157..168 frames 11..22.
    EXPECT_EQ(streamPieceShape(133), 6 * 250 + 0);
    EXPECT_EQ(streamPieceShape(143), 6 * 250 + 10);
    EXPECT_EQ(streamPieceShape(157), 6 * 250 + 11);
    EXPECT_EQ(streamPieceShape(168), 6 * 250 + 22);
    EXPECT_EQ(hedgePieceShape(160), 50 * 250 + 14);
    EXPECT_EQ(trenchPieceShape(134), 52 * 250 + 1);
    EXPECT_EQ(gTextColours[0].c[9], 10);
    EXPECT_EQ(roadPieceShape(936), 24 * 250);
    EXPECT_EQ(roadPieceShape(1037), 24 * 250 + 101);

    gScenario.season = 2;
    gScenario.month = 1;
    EXPECT_EQ(streamPieceShape(133), 77 * 250); // frozen
    EXPECT_EQ(hedgePieceShape(133), 51 * 250);
    EXPECT_EQ(trenchPieceShape(133), 53 * 250);
    EXPECT_EQ(gTextColours[0].c[9], 14);
    gScenario.month = 3;
    EXPECT_EQ(streamPieceShape(133), 6 * 250); // frozen only in January and February
    gScenario.month = 2;
    gWideRiver = 1;
    EXPECT_EQ(streamPieceShape(133), 6 * 250); // nor on a wide-river map
    gWideRiver = 0;
    gScenario.climateClass = 3;
    EXPECT_EQ(streamPieceShape(133), 6 * 250);
    gScenario.season = 0;
    EXPECT_EQ(trenchPieceShape(133), 54 * 250); // desert trenches
}

TEST_F(LinePiecesTest, StreamFamilyJoins) {
    struct Case {
        std::vector<int> sides;
        int16_t piece;
        int16_t outSide;
    };
    const Case cases[] = {
        {{3}, 133, 3}, // one connection: the straight piece through it
        {{1}, 134, 1}, //
        {{0, 2}, 140, kNoSide},
        {{0, 1, 2}, 140, kNoSide}, // no three-side piece: the first two-side piece that fits, not 157
        {{0, 3, 4}, 161, kNoSide},
        {{1, 2, 5}, 167, kNoSide},
        {{4, 5}, 142, kNoSide},
    };
    for (const Case& c : cases) {
        openMap(12, 10);
        connect(gRiver, 5, 5, c.sides, streamEntry);
        int16_t out = -5;
        EXPECT_EQ(joinStreamHex(5, 5, &out), streamPieceShape(c.piece)) << c.piece;
        EXPECT_EQ(out, c.outSide) << c.piece;
    }

    // No fit: the value of the last neighbour looked at (direction 5).
    openMap(12, 10);
    auto [x5, y5] = toward(5, 5, 5);
    gRiver[hexIndex(x5, y5)] = 777;
    EXPECT_EQ(joinStreamHex(5, 5, nullptr), 777);
    // The hedgerow join answers none on a wet hex instead.
    statefix::MapBuilder(12, 10).height(5, 5, -3);
    EXPECT_EQ(joinHedgerowHex(5, 5, nullptr), -1);

    // Border neighbours lend no piece.
    openMap(12, 10);
    gRiver[hexIndex(0, 5)] = streamPieceShape(133);
    EXPECT_EQ(joinStreamHex(1, 5, nullptr), -1);

    // Frozen pieces laid in January are not stream pieces to a join made in March.
    openMap(12, 10);
    gScenario.season = 2;
    gScenario.month = 1;
    connect(gRiver, 5, 5, {3}, streamEntry);
    gScenario.month = 3;
    int16_t out = 0;
    joinStreamHex(5, 5, &out);
    EXPECT_EQ(out, kNoSide);
}

TEST_F(LinePiecesTest, RoadFamilyJoins) {
    struct Case {
        std::vector<int> sides;
        int16_t secondary, paved; // piece numbers of each join
    };
    const Case cases[] = {
        {{0, 1, 3, 5}, 961, 1013},                      // four sides; 984 (the same sides) comes later
        {{0, 1, 5}, 945, 1007},                         // the paved join takes the column piece 955
        {{0, 1, 2}, 940, 1024},                         // the paved join's three-side range runs on over 972
        {{0, 3}, 936, 988},        {{2, 4}, 954, 1006}, // the first two connections make a column piece
        {{0, 2, 4}, 951, 1003},    {{3}, 936, 988},     // one connection: the straight piece
    };
    for (const Case& c : cases) {
        openMap(12, 10);
        connect(gRoad, 5, 5, c.sides, roadEntry);
        EXPECT_EQ(joinSecondaryRoadHex(5, 5, nullptr), roadPieceShape(c.secondary)) << c.secondary;
        EXPECT_EQ(joinRailwayHex(5, 5, nullptr), -1) << "plain road pieces are no railway";
        openMap(12, 10);
        connect(gPaved, 5, 5, c.sides, pavedEntry);
        EXPECT_EQ(joinPavedRoadHex(5, 5, nullptr), roadPieceShape(c.paved)) << c.paved;
    }
    // Railway pieces are the road pieces in set 57; tramline pieces the paved ones.
    openMap(12, 10);
    connect(gRoad, 5, 5, {0, 1, 3, 5}, [](int e) { return int16_t(roadEntry(e) + kRailSetOffset); });
    EXPECT_EQ(joinRailwayHex(5, 5, nullptr), roadPieceShape(961) + kRailSetOffset);
    openMap(12, 10);
    connect(gRoad, 5, 5, {0, 3}, [](int e) { return int16_t(pavedEntry(e) + kRailSetOffset); });
    EXPECT_EQ(joinTramlineHex(5, 5, nullptr), roadPieceShape(988) + kRailSetOffset);

    // A neighbour's piece counts in any of the three layers.
    openMap(12, 10);
    connect(gField, 5, 5, {0, 3}, roadEntry);
    EXPECT_EQ(joinSecondaryRoadHex(5, 5, nullptr), roadPieceShape(936));
}

TEST_F(LinePiecesTest, RoadJoinsOnBridgesAndEdgeRows) {
    // First and last rows: no piece when dry, the bridge 976 when wet.
    int16_t out = 0;
    EXPECT_EQ(joinSecondaryRoadHex(5, 0, &out), -1);
    EXPECT_EQ(joinSecondaryRoadHex(5, 9, &out), -1);
    statefix::MapBuilder(12, 10).height(5, 0, -3).height(6, 9, -3);
    EXPECT_EQ(joinSecondaryRoadHex(5, 0, &out), roadPieceShape(976));
    EXPECT_EQ(out, 4);
    EXPECT_EQ(joinSecondaryRoadHex(6, 9, &out), roadPieceShape(976));
    EXPECT_EQ(out, 1);

    struct Case {
        std::vector<int> sides;
        int16_t wooden;
    };
    // On water the first two connections choose a bent bridge, else the straight one through the
    // first connection. Connections are recorded by direction order: side (d + 3) mod 6.
    const Case cases[] = {{{0, 3}, 974}, {{1, 4}, 976}, {{2, 5}, 975},
                          {{1, 5}, 979}, {{2, 4}, 978}, {{0, 2}, 974}};
    for (const Case& c : cases) {
        openMap(12, 10);
        gTerId[hexIndex(5, 5)] = kTerIdWater;
        connect(gRoad, 5, 5, c.sides, roadEntry);
        EXPECT_EQ(joinSecondaryRoadHex(5, 5, nullptr), roadPieceShape(c.wooden)) << c.wooden;
        // The tramline bridges are the road's wooden ones in set 57; the railway's the stone ones
        // (52 further) that its drawing lays.
        openMap(12, 10);
        gTerId[hexIndex(5, 5)] = kTerIdWater;
        connect(gRoad, 5, 5, c.sides, [](int e) { return int16_t(roadEntry(e) + kRailSetOffset); });
        EXPECT_EQ(joinRailwayHex(5, 5, nullptr), roadPieceShape(int16_t(c.wooden + 52)) + kRailSetOffset);
    }
}

TEST_F(LinePiecesTest, JunctionMerge) {
    const int i = hexIndex(4, 4);
    // Two paved roads crossing fold into a junction in gPaved.
    putRoadPiece(gPaved, 4, 4, 988);
    putRoadPiece(gRoad, 4, 4, 989);
    mergeLineJunction(4, 4);
    EXPECT_EQ(gPaved[i], roadPieceShape(990));
    EXPECT_EQ(gRoad[i], -1);
    // ... but not beside a secondary road.
    putRoadPiece(gPaved, 4, 4, 988);
    putRoadPiece(gRoad, 4, 4, 989);
    block(4, 4).terrainFlags = kTerSecondaryRoad;
    mergeLineJunction(4, 4);
    EXPECT_EQ(gPaved[i], roadPieceShape(988));
    EXPECT_EQ(gRoad[i], roadPieceShape(989));
    // A secondary road crossing another: gField and gRoad fold into gRoad, either order.
    block(4, 4).terrainFlags = kTerSecondaryRoad;
    gPaved[i] = -1;
    putRoadPiece(gField, 4, 4, 952);
    putRoadPiece(gRoad, 4, 4, 936);
    mergeLineJunction(4, 4);
    EXPECT_EQ(gRoad[i], roadPieceShape(953));
    EXPECT_EQ(gField[i], -1);
    // An unknown pair stays.
    putRoadPiece(gField, 4, 4, 936);
    putRoadPiece(gRoad, 4, 4, 936);
    mergeLineJunction(4, 4);
    EXPECT_EQ(gField[i], roadPieceShape(936));
}

TEST_F(LinePiecesTest, PreparingHexes) {
    const int i = hexIndex(3, 3);
    // Beside a paved road the secondary road adds its flag and clears the cover.
    block(3, 3).terrainFlags = kTerPavedRoad | kTerField;
    block(3, 3).coverHeight = 5;
    prepareSecondaryRoadHex(3, 3);
    EXPECT_EQ(block(3, 3).terrainFlags, kTerPavedRoad | kTerField | kTerSecondaryRoad);
    EXPECT_EQ(block(3, 3).coverHeight, 0);
    // Trees and buildings give way.
    for (uint32_t f : {uint32_t(kTerTrees), uint32_t(kTerStoneBuilding), uint32_t(kTerWoodBuilding)}) {
        block(3, 3).terrainFlags = f | kTerRough;
        gField[i] = gRoad[i] = 50;
        block(3, 3).coverDensity = 40;
        prepareRailwayHex(3, 3);
        EXPECT_EQ(block(3, 3).terrainFlags, kTerRailway);
        EXPECT_EQ(gField[i], -1);
        EXPECT_EQ(gRoad[i], -1);
        EXPECT_EQ(block(3, 3).coverDensity, 0);
    }
    // The railway goes beside either road; plain ground is left alone.
    block(3, 3).terrainFlags = kTerSecondaryRoad;
    prepareRailwayHex(3, 3);
    EXPECT_EQ(block(3, 3).terrainFlags, kTerSecondaryRoad | kTerRailway);
    block(3, 3).terrainFlags = kTerRough;
    preparePavedRoadHex(3, 3);
    prepareTramlineHex(3, 3);
    EXPECT_EQ(block(3, 3).terrainFlags, uint32_t(kTerRough));
}

TEST_F(LinePiecesTest, RejoinFixesEveryRoad) {
    // A secondary road east along row 4 with a stub going south-east from (5, 4): its hexes hold
    // plain straight pieces; the rejoin gives (5, 4) the three-side piece.
    for (int x = 2; x <= 8; ++x) {
        putRoadPiece(gRoad, x, 4, 936);
        block(x, 4).terrainFlags = kTerSecondaryRoad;
    }
    putRoadPiece(gRoad, 5, 5, 952);
    block(5, 5).terrainFlags = kTerSecondaryRoad;
    rejoinLineFeatures();
    EXPECT_EQ(renderLayer(gRoad), "   .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "     .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "   .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "     .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "   .   . 936 936 936 949 936 936 936   .   .   .\n"
                                  "     .   .   .   .   . 952   .   .   .   .   .   .\n"
                                  "   .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "     .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "   .   .   .   .   .   .   .   .   .   .   .   .\n"
                                  "     .   .   .   .   .   .   .   .   .   .   .   .\n");
}
