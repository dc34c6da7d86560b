// Selection, copy, cut and paste, clearing and damage removal on a small map.
#include "tests/mapeditor/fixture.h"

#include <string>
#include <vector>

#include "state/state.h"
#include "tests/support/shell/drawn_text.h"

namespace {

using editorfix::EditorTest;

void selectRect(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    gSelection.active = 1;
    gCursorX = x0;
    gCursorY = y0;
    setSelectionAnchor();
    gCursorX = x1;
    gCursorY = y1;
    setSelectionCorner();
}

// Each hex of a block gets its own height code, so a paste shows where every hex landed.
void paintBlock(int x0, int y0, int w, int h) {
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j)
            gBlock[hexIndex(x0 + i, y0 + j)].height = static_cast<int16_t>(10 * (i + 1) + j + 1);
}

TEST_F(EditorTest, PasteKeepsTheRowParityAndClipsAtTheEdges) {
    paintBlock(5, 3, 3, 2); // top row 3 is odd
    selectRect(7, 4, 5, 3); // the corners in any order
    ASSERT_TRUE(gSelection.complete);
    ASSERT_TRUE(copySelection(0));
    EXPECT_EQ(gPasteBuffer.columns, 3);
    EXPECT_EQ(gPasteBuffer.rows, 2);
    EXPECT_EQ(gPasteBuffer.oddRow, 1);

    struct Case {
        int16_t x, y;      // where the paste is asked for
        int16_t landY;     // the top row it lands on
        int columnsInside; // columns that fit inside the 40 x 30 map
        int rowsInside;
    } cases[] = {
        {20, 11, 11, 3, 2}, // odd to odd: as asked
        {20, 16, 17, 3, 2}, // even: one row lower, same shape
        {38, 21, 21, 2, 2}, // right edge: the third column is dropped
        {10, 29, 29, 3, 1}, // bottom edge: the second row is dropped
    };
    for (const Case& c : cases) {
        openMap(40, 30);
        pasteSelection(c.x, c.y);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                const int tx = c.x + i, ty = c.landY + j;
                if (i >= c.columnsInside || j >= c.rowsInside) continue;
                EXPECT_EQ(gBlock[hexIndex(tx, ty)].height, 10 * (i + 1) + j + 1) << c.x << "," << c.y;
            }
        if (c.landY != c.y) {
            EXPECT_EQ(gBlock[hexIndex(c.x, c.y)].height, 0);
        }
    }
    EXPECT_TRUE(gPasteBuffer.full); // the same block pastes again
}

TEST_F(EditorTest, CutLeavesPlainGroundWithoutLayersSmokeOrObjects) {
    const int i = hexIndex(6, 6);
    gRoad[i] = 950;
    gRiver[i] = 300;
    gSmoke[i] = 12;
    gBlock[i].height = 20;
    gBlock[i].terrainFlags = 0x3001;
    gLoc[5000].x = 6;
    gLoc[5000].y = 6;
    gLoc[1100].x = 6; // below 1201: an effect marker stays
    gLoc[1100].y = 6;
    selectRect(5, 5, 7, 7);
    ASSERT_TRUE(copySelection(1));
    EXPECT_EQ(gTerId[i], 1);
    EXPECT_EQ(gRoad[i], -1);
    EXPECT_EQ(gRiver[i], -1);
    EXPECT_EQ(gSmoke[i], -1);
    EXPECT_EQ(gBlock[i].height, 0);
    EXPECT_EQ(gBlock[i].terrainFlags, 0u);
    EXPECT_EQ(gLoc[5000].x, -1);
    EXPECT_EQ(gLoc[1100].x, 6);
    // The buffer holds the hex as it was.
    EXPECT_EQ(gPasteBuffer.hex[hexIndex(1, 1)].road, 950);
}

TEST_F(EditorTest, DamageRemovalTakesObjectsAndTheirFlags) {
    const int i = hexIndex(3, 3);
    gLoc[tqz::kLocFlagBase].x = 3; // a victory flag only
    gLoc[tqz::kLocFlagBase].y = 3;
    gBlock[i].terrainFlags = 0x2000 | 0x1000 | 0x0004;
    gBlock[i].smoke = 101;
    EXPECT_TRUE(removeHexDamage(3, 3));
    EXPECT_EQ(gLoc[tqz::kLocFlagBase].x, -1);
    EXPECT_EQ(gBlock[i].terrainFlags, 0x1000u | 0x0004u); // not rubble: the rough flag stays
    EXPECT_EQ(gBlock[i].smoke, 0);
    EXPECT_FALSE(removeHexDamage(3, 3));
    EXPECT_FALSE(removeHexDamage(40, 3)); // outside the map

    // A rubble picture takes the rough-ground flag with it.
    gLoc[7000].x = 3;
    gLoc[7000].y = 3;
    gLoc[7000].frame = 1450;
    EXPECT_TRUE(removeHexDamage(3, 3));
    EXPECT_EQ(gBlock[i].terrainFlags, 0x0004u);
}

TEST_F(EditorTest, ClearingAndDamageReachEveryRowOfATallMap) {
    openMap(20, 150);
    gLoc[6000].x = 19;
    gLoc[6000].y = 149;
    gLoc[6001].x = 2;
    gLoc[6001].y = 148;
    removeMapDamage();
    EXPECT_EQ(gLoc[6000].x, -1);
    EXPECT_EQ(gLoc[6001].x, -1);

    gBlock[hexIndex(18, 148)].height = 30;
    gLoc[6002].x = 18;
    gLoc[6002].y = 148;
    gSelection.active = 1;
    selectWholeMap();
    EXPECT_EQ(gCursorX, 19);
    EXPECT_EQ(gCursorY, 149);
    ASSERT_TRUE(gSelection.complete);
    clearSelectionTerrain();
    EXPECT_EQ(gBlock[hexIndex(18, 148)].height, 0);
    EXPECT_EQ(gLoc[6002].x, -1);
}

// Damage removal for the whole map shows its object sweep every 10 objects: 0, 10, ... 30990.
TEST_F(EditorTest, DamageRemovalShowsTheTrenchSweepEveryTenObjects) {
    shellfix::DrawnTextRecorder rec;
    removeMapDamage();
    std::vector<std::string> lines;
    for (const shellfix::DrawnText& t : rec.drawn())
        if (t.text.rfind("Checking for surplus trenches", 0) == 0) lines.push_back(t.text);
    ASSERT_EQ(lines.size(), 3100u);
    EXPECT_EQ(lines[0], "Checking for surplus trenches 00000 of 31000");
    EXPECT_EQ(lines[1], "Checking for surplus trenches 00010 of 31000");
    EXPECT_EQ(lines.back(), "Checking for surplus trenches 30990 of 31000");
}

TEST_F(EditorTest, MarkAndSetOnOneHexLeaveTheSelectionIncomplete) {
    selectRect(4, 4, 4, 4);
    EXPECT_FALSE(gSelection.complete);
    EXPECT_FALSE(copySelection(0));
    EXPECT_FALSE(gPasteBuffer.full);
    pasteSelection(10, 10); // an empty buffer pastes nothing
    EXPECT_EQ(gBlock[hexIndex(10, 10)].height, 0);
}

} // namespace
