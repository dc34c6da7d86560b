#include <gtest/gtest.h>

#include "mapgen/buildings.h"
#include "mapgen/genhooks.h"
#include "mapgen/vegetation.h"
#include "mapgen/water.h"
#include "shell/pool.h"
#include "tests/mapgen/mapgen_fixture.h"

using namespace genfix;

namespace {
class WaterBuildingsTest : public MapGenTest {
  protected:
    void SetUp() override {
        MapGenTest::SetUp();
        ASSERT_TRUE(initMemoryPool(1 << 20));
    }
    void TearDown() override {
        releaseMemoryPool();
        MapGenTest::TearDown();
    }
};
void water(int x, int y) {
    gTerId[hexIndex(x, y)] = kTerIdWater;
    block(x, y).height = -3;
}
} // namespace

TEST_F(WaterBuildingsTest, ShorelinesAroundWater) {
    water(5, 5);
    block(5, 5).terrainFlags = kTerWoodBridge | kTerSlope;
    putRoadPiece(gRoad, 5, 5, 974);
    // A stream running in from the east, a hedgerow from the west.
    gRiver[hexIndex(6, 5)] = 6 * 250 + 0;
    block(6, 5).terrainFlags = kTerStream;
    block(6, 5).height = -2;
    gRiver[hexIndex(4, 5)] = 50 * 250 + 0;
    block(4, 5).terrainFlags = kTerHedgerow;
    buildShorelines();
    EXPECT_EQ(block(5, 5).terrainFlags, kTerWater | kTerWoodBridge); // the bridge stays, the slope goes
    EXPECT_EQ(block(5, 5).coverHeight, 0);
    // Dry neighbours become beach banks.
    for (auto [x, y] : {std::pair{5, 4}, {6, 4}, {6, 6}, {5, 6}}) {
        EXPECT_EQ(gTerId[hexIndex(x, y)], 466) << x << "," << y;
        EXPECT_EQ(block(x, y).height, -1);
        EXPECT_TRUE(block(x, y).terrainFlags & kTerWater);
    }
    // The stream ends in a river mouth: the wide-river picture of its piece.
    EXPECT_EQ(gTerrain[hexIndex(6, 5)], 34 * 250 + 0);
    EXPECT_EQ(gTerId[hexIndex(6, 5)], 56);
    EXPECT_EQ(gRiver[hexIndex(6, 5)], -1);
    EXPECT_EQ(gTerId[hexIndex(7, 5)], 466); // banks around the mouth
    // The hedgerow keeps its piece and its ground.
    EXPECT_EQ(gRiver[hexIndex(4, 5)], 50 * 250);
    EXPECT_EQ(gTerId[hexIndex(4, 5)], 1);

    // A map without water: only building cover and stream slopes change.
    openMap(12, 10);
    block(3, 3).terrainFlags = kTerStoneBuilding;
    block(3, 3).coverDensity = 30;
    block(4, 4).terrainFlags = kTerStream | kTerSlope;
    block(4, 4).height = 10;
    buildShorelines();
    EXPECT_EQ(block(3, 3).coverHeight, 20);
    EXPECT_EQ(block(3, 3).coverDensity, 100);
    EXPECT_EQ(block(4, 4).terrainFlags, uint32_t(kTerStream));
    EXPECT_EQ(block(4, 4).height, -1);
    EXPECT_EQ(gTerId[hexIndex(5, 5)], 1);
}

TEST_F(WaterBuildingsTest, StreamMouthPictures) {
    // Frame for frame into the wide-river set; in winter December to February the frozen one,
    // whichever stream set the piece was drawn in.
    EXPECT_EQ(streamMouthPicture(6 * 250 + 17), 34 * 250 + 17);
    EXPECT_EQ(streamMouthPicture(77 * 250 + 3), 34 * 250 + 3);
    gScenario.season = 2;
    gScenario.month = 12;
    EXPECT_EQ(streamMouthPicture(6 * 250 + 3), 78 * 250 + 3);
    gWideRiver = 1;
    EXPECT_EQ(streamMouthPicture(6 * 250 + 3), 34 * 250 + 3);
    gWideRiver = 0;
    EXPECT_EQ(streamMouthPicture(50 * 250 + 3), 50 * 250 + 3); // not a stream piece
}

TEST_F(WaterBuildingsTest, BankTerrainBesideStreams) {
    gGenStreamLevel = 20; // every draw passes
    water(6, 5);
    block(6, 5).terrainFlags = kTerWater;
    gRiver[hexIndex(5, 4)] = 77;
    gRiver[hexIndex(4, 5)] = 78;
    block(4, 5).terrainFlags = kTerStream;
    scatterBankTerrain(5, 5, 333, 333, 5);
    for (auto [x, y] : {std::pair{5, 4}, {4, 5}, {5, 6}, {6, 6}, {6, 4}}) {
        EXPECT_EQ(gTerId[hexIndex(x, y)], 333) << x << "," << y;
        EXPECT_EQ(block(x, y).height, -2);
        EXPECT_TRUE(block(x, y).terrainFlags & kTerSwamp);
    }
    EXPECT_EQ(gTerId[hexIndex(6, 5)], kTerIdWater); // water is left alone
    EXPECT_EQ(gRiver[hexIndex(5, 4)], -1);
    EXPECT_EQ(gRiver[hexIndex(4, 5)], 78); // a stream keeps its piece
    scatterBankTerrain(5, 5, 5, 333, 5);
    EXPECT_EQ(block(5, 4).terrainFlags, kTerSwamp | kTerRough);
    gGenStreamLevel = 0;
    scatterBankTerrain(8, 8, 5, 333, 5);
    EXPECT_EQ(gTerId[hexIndex(9, 8)], 1);
}

TEST_F(WaterBuildingsTest, TreesAroundAHex) {
    gGenTreeLevel = 11; // a tree on every free neighbour
    gField[hexIndex(5, 4)] = 3;
    putRoadPiece(gRoad, 4, 5, 936);
    block(5, 6).height = -2;
    gPaved[hexIndex(6, 4)] = -2; // under a building
    plantTreesAround(5, 5);
    for (auto [x, y] : {std::pair{6, 5}, {6, 6}}) {
        EXPECT_EQ(gField[hexIndex(x, y)] / 250, gTerrainTypes[17].shapeSet) << x << "," << y;
        EXPECT_TRUE(block(x, y).terrainFlags & kTerTrees);
        EXPECT_EQ(block(x, y).coverHeight, 8);
    }
    for (auto [x, y] : {std::pair{4, 5}, {5, 6}, {6, 4}})
        EXPECT_EQ(gField[hexIndex(x, y)], -1) << x << "," << y;
    EXPECT_EQ(gField[hexIndex(5, 4)], 3);
    // Never on the border.
    plantTreesAround(1, 1);
    EXPECT_EQ(gField[hexIndex(0, 1)], -1);

    struct Case {
        int season, month;
        bool palms;
        int kind;
    };
    const Case kinds[] = {{2, 4, false, 382},  {2, 1, false, 52}, {1, 2, false, 382},
                          {1, 10, false, 516}, {1, 6, true, 53},  {1, 6, false, 17}};
    for (const Case& c : kinds) {
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        gPalmTrees = c.palms;
        EXPECT_EQ(treeKindAroundLines(), c.kind) << c.kind;
    }
}

TEST_F(WaterBuildingsTest, BuildingFootprints) {
    openMap(40, 40);
    // Entry 10 (picture 1 of the stone set) anchored at (20, 31): rows 1110 / 0110 / 0000.
    gPaved[hexIndex(20, 31)] = static_cast<int16_t>(27 * 250 + 1);
    for (int x = 18; x <= 24; ++x)
        for (int y = 29; y <= 34; ++y)
            block(x, y).height = 4;
    // A flag no picture backs any more, and a single-hex house (picture 5, wooden by weight).
    block(10, 10).terrainFlags = kTerWoodBuilding;
    block(10, 10).coverHeight = 15;
    gPaved[hexIndex(30, 30)] = static_cast<int16_t>(29 * 250 + 5);
    block(30, 31).terrainFlags = kTerStoneBuilding | kTerWoodBuilding; // no picture: both go
    applyBuildingFootprints();
    for (auto [x, y] : {std::pair{20, 31}, {21, 31}, {22, 31}, {21, 32}, {22, 32}}) {
        EXPECT_EQ(block(x, y).terrainFlags, uint32_t(kTerStoneBuilding)) << x << "," << y;
        EXPECT_EQ(block(x, y).coverHeight, 20);
        EXPECT_EQ(block(x, y).coverDensity, 110);
    }
    for (auto [x, y] : {std::pair{23, 31}, {20, 32}, {23, 32}, {21, 33}, {19, 31}})
        EXPECT_EQ(block(x, y).terrainFlags, 0u) << x << "," << y;
    // The building stands at the mean height of its open neighbours.
    EXPECT_EQ(block(21, 31).height, 4);
    EXPECT_EQ(block(10, 10).terrainFlags, 0u);
    EXPECT_EQ(block(10, 10).coverHeight, 0);
    EXPECT_EQ(block(30, 30).terrainFlags, uint32_t(kTerWoodBuilding));
    EXPECT_EQ(block(30, 31).terrainFlags, 0u);

    // An anchor on an even row shifts the middle row one column toward -x.
    openMap(40, 40);
    gPaved[hexIndex(20, 30)] = static_cast<int16_t>(27 * 250 + 1);
    applyBuildingFootprints();
    EXPECT_TRUE(block(20, 31).terrainFlags & kTerStoneBuilding);
    EXPECT_FALSE(block(22, 31).terrainFlags & kTerStoneBuilding);

    // Without the pool's grid nothing changes.
    releaseMemoryPool();
    block(10, 10).terrainFlags = kTerWoodBuilding;
    applyBuildingFootprints();
    EXPECT_EQ(block(10, 10).terrainFlags, uint32_t(kTerWoodBuilding));
    ASSERT_TRUE(initMemoryPool(1 << 20));
}

TEST_F(WaterBuildingsTest, HookDefaultsNeedNoDisplay) {
    EXPECT_FALSE(gMapGenHooks.editorMode());
    EXPECT_EQ(gMapGenHooks.currentSide(), 0);
    EXPECT_EQ(gMapGenHooks.promptKey(" How wide should the river be? (0-9 (x2)) "), 0);
    gMapGenHooks.setBusyCursor(true);
    gMapGenHooks.requestMiniMapRefresh();
    gMapGenHooks.message("none");
    installMapGenScreenHooks();
    EXPECT_NE(gMapGenHooks.promptKey, nullptr);
    EXPECT_NE(gMapGenHooks.setBusyCursor, nullptr);
    EXPECT_FALSE(gMapGenHooks.editorMode()); // the battle screens fill these
    resetMapGenHooks();
}
