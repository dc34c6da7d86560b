#include <gtest/gtest.h>

#include "terrain/terrain.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

class TerrainTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetTerrainContext();
    }
};

TEST_F(TerrainTest, HexLevel) {
    MapBuilder map(20, 20);
    const std::pair<int, int> cases[] = {{37, 3}, {159, 15}, {400, 15}, {-2, 0},
                                         {-3, 0}, {0, 0},    {9, 0},    {10, 1}};
    for (auto [code, level] : cases) {
        map.height(5, 5, code);
        EXPECT_EQ(hexLevel(5, 5), level) << code;
    }
}

TEST_F(TerrainTest, TerrainIdAt) {
    EXPECT_EQ(terrainIdAt(1, 4), 57);
    EXPECT_EQ(terrainIdAt(36, 15), 140);
    EXPECT_EQ(terrainIdAt(55, 1), 184);
    EXPECT_EQ(terrainIdAt(230, 0), 230);
    EXPECT_EQ(terrainIdAt(40, 3), 43);
    EXPECT_EQ(terrainIdAt(1, 3), 4);
    EXPECT_EQ(terrainIdAt(32, 4), 141);
    EXPECT_EQ(terrainIdAt(9, 15), 183);
    EXPECT_EQ(terrainIdAt(534, 15), 549);
}

TEST_F(TerrainTest, TableFollowsTheFamilies) {
    // Every family row agrees with terrainIdAt and shares the family's precedence.
    for (int id = 0; id < kTerrainTypeCount; ++id) {
        const TerrainTypeRec& t = gTerrainTypes[id];
        EXPECT_EQ(t.reserved, 0);
        if (t.familyId >= 0 && t.familyId != id && id != 56 && id != 433) {
            EXPECT_EQ(terrainIdAt(t.familyId, t.level), id) << id;
            EXPECT_EQ(t.edgePrecedence, gTerrainTypes[t.familyId].edgePrecedence) << id;
        }
    }
    EXPECT_EQ(gTerrainTypes[57].shapeSet, 1);
    EXPECT_EQ(gTerrainTypes[1].shapeSet, 0);
    EXPECT_EQ(gTerrainTypes[9].familyId, -1);
    EXPECT_EQ(gTerrainTypes[169].familyId, 9);
    EXPECT_EQ(gTerrainTypes[56].familyId, 26);
    EXPECT_EQ(gTerrainTypes[433].familyId, 431);
    EXPECT_EQ(gTerrainTypes[45].level, 45);
    EXPECT_EQ(gTerrainTypes[415].variantCount, 40);
    EXPECT_EQ(gTerrainTypes[416].variantCount, 30);
    EXPECT_EQ(gTerrainTypes[0].shapeSet, 23); // the hex cursor's set
    EXPECT_EQ(gTerrainTypes[17].edgePrecedence, -1);
}

TEST_F(TerrainTest, PicturesAndClearing) {
    ScopedScript s;
    s.script.raw({3, 0});
    EXPECT_EQ(pickTerrainPicture(1), 0 * 250 + 31 + 3); // ground: frame 31 + variant
    EXPECT_EQ(pickTerrainPicture(17), 9 * 250 + 0);     // trees: frame = variant
    EXPECT_EQ(pickTerrainPicture(262), 46 * 250);       // orchard: frame 0, no draw
    EXPECT_EQ(s.script.left(), 0u);
    MapBuilder map(20, 20);
    gRiver[hexIndex(4, 4)] = 7;
    gSmoke[hexIndex(4, 4)] = 9;
    map.smoke(4, 4, 50);
    clearHexOverlays(4, 4);
    EXPECT_EQ(gRiver[hexIndex(4, 4)], -1);
    EXPECT_EQ(gSmoke[hexIndex(4, 4)], -1);
    EXPECT_EQ(gField[hexIndex(4, 4)], -1);
    EXPECT_EQ(block(4, 4).smoke, 0);
}

TEST_F(TerrainTest, EdgeOverlaysOfOneHex) {
    MapBuilder map(20, 20);
    map.fillTerrainId(1); // summer clear, level 0
    // Rough (rank 62) on two sides of (8, 8): one two-side piece of the rough level-0 set.
    map.terrainId(9, 8, 5).terrainId(8, 9, 5); // directions 0 and 1 (even row)
    buildHexEdgeOverlays(8, 8);
    const EdgeRec& e = gEdge[hexIndex(8, 8)];
    ASSERT_EQ(e.count, 1);
    EXPECT_EQ(e.code[0], 2 * 250 + 11); // mask 3 is frame 11
    // The rough hexes themselves get nothing from the lower-ranked clear ground.
    buildHexEdgeOverlays(9, 8);
    EXPECT_EQ(gEdge[hexIndex(9, 8)].count, 0);
}

TEST_F(TerrainTest, HigherNeighbourMakesASlope) {
    MapBuilder map(20, 20);
    map.fillTerrainId(1);
    map.height(8, 8, 3);
    map.terrainId(7, 8, terrainIdAt(1, 2)); // direction 3, two levels up
    buildHexEdgeOverlays(8, 8);
    const EdgeRec& e = gEdge[hexIndex(8, 8)];
    ASSERT_EQ(e.count, 1);
    EXPECT_EQ(e.code[0], 1 * 250 + 1); // the neighbour's own set; side 3 alone (mask 8) is frame 1
    EXPECT_TRUE(block(8, 8).terrainFlags & kTerSlope);
    EXPECT_EQ(block(8, 8).height, 15);
    // A wet hex keeps its negative height code.
    map.height(8, 8, -3);
    buildHexEdgeOverlays(8, 8);
    EXPECT_EQ(block(8, 8).height, -3);
}

TEST_F(TerrainTest, EqualRanksInDirectionOrderAndNoEdgeRows) {
    MapBuilder map(20, 20);
    map.fillTerrainId(1);
    // Two neighbours of different ranks: rough (62) before desert rough (65).
    map.terrainId(9, 8, 32).terrainId(7, 8, 5);
    buildHexEdgeOverlays(8, 8);
    const EdgeRec& e = gEdge[hexIndex(8, 8)];
    ASSERT_EQ(e.count, 2);
    EXPECT_EQ(e.code[0], 2 * 250 + 1);  // rough first (lower rank), side 3 (mask 8)
    EXPECT_EQ(e.code[1], 18 * 250 + 4); // then desert rough, side 0 (mask 1)
    // Trees never draw edges, and a tree hex receives none.
    map.terrainId(9, 8, 17).terrainId(7, 8, 17);
    buildHexEdgeOverlays(8, 8);
    EXPECT_EQ(gEdge[hexIndex(8, 8)].count, 0);
    map.terrainId(8, 8, 17).terrainId(9, 8, 5);
    buildHexEdgeOverlays(8, 8);
    EXPECT_EQ(gEdge[hexIndex(8, 8)].count, 0);
    // Border neighbours lend nothing.
    map.terrainId(1, 1, 1).terrainId(0, 1, 5);
    buildHexEdgeOverlays(1, 1);
    EXPECT_EQ(gEdge[hexIndex(1, 1)].count, 0);
}

TEST_F(TerrainTest, SameLevelUsesTheFamilyBase) {
    MapBuilder map(20, 20);
    map.fillTerrainId(terrainIdAt(1, 5));   // clear, level 5
    map.terrainId(9, 8, terrainIdAt(5, 5)); // rough, level 5: same level, family base row 5
    buildHexEdgeOverlays(8, 8);
    ASSERT_EQ(gEdge[hexIndex(8, 8)].count, 1);
    EXPECT_EQ(gEdge[hexIndex(8, 8)].code[0], 2 * 250 + 4);
    EXPECT_FALSE(block(8, 8).terrainFlags & kTerSlope);
}
