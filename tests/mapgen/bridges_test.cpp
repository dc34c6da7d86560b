// Bridge removal: bridged water becomes plain water, bridged ice plain ice, on the inner map only.
#include <gtest/gtest.h>

#include "mapgen/bridges.h"
#include "mapgen/genhooks.h"
#include "mapgen/trench_tool.h"
#include "mapgen/line_draw.h"
#include "tests/mapgen/mapgen_fixture.h"

namespace {

using genfix::block;

class BridgesTest : public genfix::MapGenTest {
  protected:
    void bridge(int x, int y, uint32_t extra) {
        const int i = hexIndex(x, y);
        block(x, y).terrainFlags = kTerStoneBridge | kTerPavedRoad | extra;
        gRoad[i] = 100;
        gPaved[i] = 200;
    }
};

TEST_F(BridgesTest, InnerBridgesGoAndTheBorderKeepsItsOwn) {
    openMap(10, 8);
    bridge(3, 3, kTerWater); // inner water bridge
    bridge(5, 5, 0);         // inner ice bridge
    gTerId[hexIndex(5, 5)] = 431;
    bridge(6, 2, 0); // a road bridge over dry ground that is not ice stays
    block(7, 4).terrainFlags = kTerWoodBridge | kTerWater;
    bridge(0, 3, kTerWater); // first column
    bridge(9, 3, kTerWater); // last column
    bridge(4, 0, kTerWater); // first row
    bridge(4, 7, kTerWater); // last row
    removeAllBridges();
    EXPECT_EQ(block(3, 3).terrainFlags, kTerWater);
    EXPECT_EQ(gRoad[hexIndex(3, 3)], -1);
    EXPECT_EQ(gPaved[hexIndex(3, 3)], -1);
    EXPECT_EQ(block(5, 5).terrainFlags, 0u);
    EXPECT_EQ(gPaved[hexIndex(5, 5)], -1);
    EXPECT_EQ(block(7, 4).terrainFlags, kTerWater);
    EXPECT_EQ(block(6, 2).terrainFlags, kTerStoneBridge | kTerPavedRoad);
    EXPECT_EQ(gRoad[hexIndex(6, 2)], 100);
    for (auto [x, y] : {std::pair{0, 3}, std::pair{9, 3}, std::pair{4, 0}, std::pair{4, 7}}) {
        EXPECT_EQ(block(x, y).terrainFlags, kTerStoneBridge | kTerPavedRoad | kTerWater) << x << "," << y;
        EXPECT_EQ(gPaved[hexIndex(x, y)], 200);
    }
}

// One trench hex: a point for a new hex outside the editor, none for a hex that has one, nothing
// at all without points; the editor lays free.
TEST_F(BridgesTest, TheTrenchToolChargesNewHexesOutsideTheEditor) {
    openMap(10, 8);
    static bool editor = false;
    gMapGenHooks.editorMode = [] { return editor; };
    gMapGenHooks.currentSide = [] { return int16_t{1}; };
    setSideBuildPoints(1, 3);
    applyTrenchTool(4, 4);
    EXPECT_EQ(sideBuildPoints(1), 2);
    EXPECT_EQ(block(4, 4).terrainFlags, kTerTrench);
    EXPECT_NE(gRiver[hexIndex(4, 4)], -1);
    applyTrenchTool(4, 4);
    EXPECT_EQ(sideBuildPoints(1), 2);
    applyTrenchTool(0, 4); // the border is never edited
    EXPECT_EQ(block(0, 4).terrainFlags & kTerTrench, 0u);
    setSideBuildPoints(1, 0);
    applyTrenchTool(5, 4);
    EXPECT_EQ(block(5, 4).terrainFlags & kTerTrench, 0u);
    editor = true;
    applyTrenchTool(5, 4);
    EXPECT_EQ(block(5, 4).terrainFlags, kTerTrench);
    EXPECT_EQ(sideBuildPoints(1), 0);
    editor = false;
    resetMapGenHooks();
}

// A lone trench hex has no neighbour to join: it shows the straight trench piece 133 (frame 0) of
// the season's trench set, rows 282 (summer), 284 (winter) and 283 (desert).
TEST_F(BridgesTest, ALoneTrenchHexShowsTheStraightPieceOfItsSeason) {
    gMapGenHooks.editorMode = [] { return true; };
    const struct {
        uint8_t season;
        int16_t picture;
    } cases[] = {{1, 52 * 250}, {2, 53 * 250}, {0, 54 * 250}};
    for (const auto& c : cases) {
        openMap(10, 8);
        gScenario.season = c.season;
        applyTrenchTool(4, 4);
        EXPECT_EQ(gRiver[hexIndex(4, 4)], c.picture) << "season " << int(c.season);
        EXPECT_EQ(trenchPictureFor(6, 6), c.picture) << "season " << int(c.season);
    }
    resetMapGenHooks();
}

} // namespace
