/*
 * Checks which edge pieces buildEdgeOverlays records for a hex and what the mini-map shows, on
 * maps painted by the tests. Both groups work on the same global map, so a test starts with
 * flatMap, which resets every hex, and then changes single ones. The edge tests build the overlays
 * and read gEdge. The mini-map tests ask for the colour of a hex or draw into the pane and read
 * pixels back. Two of them guard what is kept between draws: the map changes by plain writes to
 * the globals, and the next draw has to notice that by itself.
 */
#include "mapview/edges.h"

#include <functional>
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/mapview/map_fixture.h"

namespace mapfix {
namespace {

using EdgeOverlays = MapTest;
using MiniMap = MapTest;

// Makes a w by h map of one terrain id. The loops cover the full arrays and not just w by h, so
// hexes beyond the map's edge hold the same ground and no change from earlier in the test is left.
void flatMap(int w, int h, int id) {
    gMaxX = w;
    gMaxY = h;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            gBlock[hexIndex(x, y)] = BlockRec{};
            gTerId[hexIndex(x, y)] = static_cast<uint16_t>(id);
        }
}

void setId(int x, int y, int id) {
    gTerId[hexIndex(x, y)] = static_cast<uint16_t>(id);
}

// Paints the hex one step from (x, y) in direction d. stepHex works out which hex that is, so the
// tests can speak of sides 0 to 5.
void neighbour(int x, int y, int d, int id) {
    int16_t nx = 0, ny = 0;
    stepHex(static_cast<int16_t>(d), 1, static_cast<int16_t>(x), static_cast<int16_t>(y), &nx, &ny);
    setId(nx, ny, id);
}

// Higher ground on all six sides gives a single piece, number 30, and not six separate ones. A
// code is the picture set times 250 plus the piece.
TEST_F(EdgeOverlays, SixHigherNeighboursGiveTheWholeRing) {
    flatMap(10, 10, kGrassId);
    for (int d = 0; d < 6; ++d)
        neighbour(5, 5, d, kRoughId);
    buildEdgeOverlays();
    const EdgeRec& e = gEdge[hexIndex(5, 5)];
    ASSERT_EQ(int(e.count), 1);
    EXPECT_EQ(int(e.code[0]), kRoughSet * 250 + 30);
}

// The pieces fit the number (side + 4) % 6: side 0 is piece 4, side 4 is piece 2, side 2 is piece
// 0, and the water on side 1 is piece 5. Within one kind of ground they are recorded from the
// highest piece down. The water comes last although its piece number is the highest, because rank
// is taken before piece.
TEST_F(EdgeOverlays, SeparateSidesComeInTheOrderOfTheDownwardSweep) {
    flatMap(10, 10, kGrassId);
    for (int d : {0, 2, 4})
        neighbour(5, 5, d, kRoughId);
    neighbour(5, 5, 1, kWaterId); // higher rank: added after the rough pieces
    buildEdgeOverlays();
    const EdgeRec& e = gEdge[hexIndex(5, 5)];
    ASSERT_EQ(int(e.count), 4);
    EXPECT_EQ(int(e.code[0]), kRoughSet * 250 + 4);
    EXPECT_EQ(int(e.code[1]), kRoughSet * 250 + 2);
    EXPECT_EQ(int(e.code[2]), kRoughSet * 250 + 0);
    EXPECT_EQ(int(e.code[3]), kWaterSet * 250 + 5);
}

// Two hexes of level 2 each get a level 3 neighbour. The one at height 22 is set to 25, halfway
// between the levels, and not raised by a fixed amount. The one at -1 gets the slope flag too but
// keeps its height.
TEST_F(EdgeOverlays, HigherHillLevelsMakeSlopes) {
    flatMap(10, 10, terrainIdAt(1, 2));
    gBlock[hexIndex(5, 5)].height = 22;
    gBlock[hexIndex(3, 3)].height = -1;
    neighbour(5, 5, 0, terrainIdAt(1, 3));
    neighbour(3, 3, 0, terrainIdAt(1, 3));
    buildEdgeOverlays();
    EXPECT_EQ(int(gBlock[hexIndex(5, 5)].height), 25);
    EXPECT_TRUE(gBlock[hexIndex(5, 5)].terrainFlags & kTerSlope);
    EXPECT_EQ(int(gBlock[hexIndex(3, 3)].height), -1);
    EXPECT_TRUE(gBlock[hexIndex(3, 3)].terrainFlags & kTerSlope);
    // The level-3 row's own set supplies the piece.
    EXPECT_EQ(int(gEdge[hexIndex(5, 5)].code[0]),
              gTerrainTypes[static_cast<size_t>(terrainIdAt(1, 3))].shapeSet * 250 + 4);
}

TEST_F(EdgeOverlays, BorderHexesAndTypesWithoutPrecedenceGiveNothing) {
    flatMap(10, 10, kGrassId);
    // The rough hex is higher ground than its neighbour (1, 4), but from the border it gives no
    // edge piece.
    setId(0, 4, kRoughId); // on the border, left of (1, 4)
    // A type without precedence neither receives nor gives pieces: (6, 6) has a rough neighbour
    // and gets nothing, and the grass at (7, 6) beside the trees gets nothing either.
    setId(6, 6, 17);       // trees: no precedence
    neighbour(6, 6, 3, kRoughId);
    buildEdgeOverlays();
    EXPECT_EQ(int(gEdge[hexIndex(1, 4)].count), 0);
    EXPECT_EQ(int(gEdge[hexIndex(6, 6)].count), 0);
    EXPECT_EQ(int(gEdge[hexIndex(7, 6)].count), 0);
}

// The rows show which rule wins when several would fit. Trees are drawn as a pattern: 210 where
// column and row are both even, otherwise the colour that the hex would have without them, such as
// 24 for clear ground or 30 for rough.
TEST_F(MiniMap, ColoursFollowTheRulesInOrder) {
    flatMap(20, 20, kGrassId);
    struct Case {
        int x, y;
        uint32_t flags;
        int height, id;
        int colour;
    };
    const Case cases[] = {
        {2, 2, 0, 0, 1, 24},
        {2, 2, kTerTrees, 0, 1, 210},
        {3, 2, kTerTrees, 0, 1, 24},             // odd column: the colour below
        {2, 3, kTerTrees | kTerRough, 0, 1, 30}, // odd row
        {4, 4, kTerField, 5, 240, 100},
        {4, 4, kTerField, 5, 300, 96},
        {4, 4, kTerPavedRoad | kTerStoneBuilding | kTerWoodBuilding, 0, 1, 4},
        {4, 4, 0, 12, 1, 25},
        {4, 4, kTerTallGrass, 25, 1, 32},
        {4, 4, 0, 95, 1, 43},
        {4, 4, kTerStream, -1, 1, 240},
        {4, 4, kTerWater, -3, 40, 127},
        {4, 4, kTerImpassable | kTerGrass, 0, 1, 89},
        {4, 4, 0, 0, 466, 19},
    };
    for (const Case& c : cases) {
        // Flags, height and id are all written for each row, so the rows that use (4, 4) again
        // take nothing over from the row before.
        BlockRec& b = gBlock[hexIndex(c.x, c.y)];
        b.terrainFlags = c.flags;
        b.height = static_cast<int16_t>(c.height);
        setId(c.x, c.y, c.id);
        EXPECT_EQ(miniMapColour(c.x, c.y), c.colour) << c.x << "," << c.y << " flags " << c.flags;
    }
    gScenario.season = 2;
    gScenario.month = 1;
    // A blank record leaves no flags or height to decide the colour, so the 9 comes from the ice
    // picture in a winter January.
    gBlock[hexIndex(5, 5)] = BlockRec{};
    setId(5, 5, kTerIdThickIce);
    EXPECT_EQ(miniMapColour(5, 5), 9);
}

// The map of 50 by 60 is smaller than the mini-map window, and the two axes settle differently. In
// x the window starts at 50 - 100 = -50, which puts the map against the right side; in y it starts
// at 0.
TEST_F(MiniMap, WindowClampsAndMarksUnitsObjectivesAndTheView) {
    flatMap(50, 60, kGrassId);
    gPref[PREF_OBJ_FLAGS] = 1;
    // 222 is outside the map, which leaves objective 0 as the only one to be marked.
    for (int i = 0; i < tqz::kObjectives; ++i)
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = 222;
    gScenario.objectiveX[0] = 30;
    gScenario.objectiveY[0] = 40;
    setZoom(4);
    gViewX = 10;
    gViewY = 12;
    gMiniMapX = 5;
    gMiniMapY = 5;
    gUnitCount = 4;
    auto unit = [](int u, int side, int x, int y, int status, int formation, int hidden) {
        gUnit[u] = UnitRec{};
        gUnit[u].inUse = 1;
        gUnit[u].side = static_cast<uint8_t>(side);
        gUnit[u].status = static_cast<uint8_t>(status);
        gUnit[u].formation = static_cast<int16_t>(formation);
        gLoc[u].x = static_cast<int16_t>(x);
        gLoc[u].y = static_cast<int16_t>(y);
        gLoc[u].owner = static_cast<int16_t>(side);
        gLoc[u].hidden = static_cast<uint8_t>(hidden);
    };
    unit(0, 0, 2, 3, 0, 7, 0);
    unit(1, 0, 4, 3, 0, 8, 0);
    unit(2, 1, 6, 3, 0, 9, 0);
    unit(3, 1, 8, 3, kStatusDestroyed, 9, 0);
    gCurrentFormation = 7;
    drawMiniMap(0, false);
    EXPECT_EQ(gMiniMapX, 50 - 100); // a narrow map: the high clamp runs last for x
    EXPECT_EQ(gMiniMapY, 0);        // a short map: the low clamp runs last for y
    const GfxPane* mini = paneFor(kPaneMiniMap);
    // Column 0 of the map is drawn this many pixels into the pane, 50 here. Rows need no shift
    // because gMiniMapY is 0.
    const int ox = -gMiniMapX;
    // The map is drawn for side 0. Its units in the current formation 7 are 10, its other units 14
    // and those of side 1 are 15. A mark covers more than the unit's own hex, as the next pixel at
    // (3, 4) shows.
    EXPECT_EQ(gfxReadPixel(mini, ox + 2, 3), 10);
    EXPECT_EQ(gfxReadPixel(mini, ox + 3, 4), 10);
    EXPECT_EQ(gfxReadPixel(mini, ox + 4, 3), 14);
    EXPECT_EQ(gfxReadPixel(mini, ox + 6, 3), 15);
    EXPECT_EQ(gfxReadPixel(mini, ox + 7, 3), 15);
    EXPECT_EQ(gfxReadPixel(mini, ox + 8, 3), 24); // destroyed: not marked
    EXPECT_EQ(gfxReadPixel(mini, ox + 31, 41), 13);
    EXPECT_EQ(gfxReadPixel(mini, ox + 10, 20), 15); // left edge of the view outline
    EXPECT_EQ(gfxReadPixel(mini, ox - 1, 20), 0);   // left of the map
}

// The colours are kept from one draw to the next: every change of what a colour reads must show.
TEST_F(MiniMap, KeptColoursFollowTheGroundTheHeightThePictureAndTheSeason) {
    flatMap(30, 40, kGrassId);
    // Without flags, units or a view outline the pane shows ground colours alone, so each pixel
    // can be compared with miniMapColour.
    gPref[PREF_OBJ_FLAGS] = 0;
    gUnitCount = 0;
    setZoom(4);
    gViewX = gViewY = 200; // the view outline off the window
    gMiniMapX = gMiniMapY = 0;
    gScenario.season = 0;
    gScenario.month = 1;
    const GfxPane* mini = paneFor(kPaneMiniMap);
    // Draws and compares every hex of the map with a colour computed on the spot. gMiniMapX is
    // read after the draw, which may have clamped it.
    auto drawnAsComputed = [&](const char* what) {
        drawMiniMap(-1, false);
        const int ox = -gMiniMapX;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y)
                ASSERT_EQ(gfxReadPixel(mini, ox + x, y), miniMapColour(x, y)) << what << " at " << x << "," << y;
    };
    drawnAsComputed("first draw");
    gBlock[hexIndex(4, 4)].terrainFlags = kTerTrees;
    drawnAsComputed("flags");
    gBlock[hexIndex(6, 7)].height = 95;
    drawnAsComputed("height");
    setId(8, 8, 466);
    drawnAsComputed("picture");
    setId(9, 9, kTerIdThickIce);
    drawnAsComputed("ice in summer");
    // The hex itself is not touched here. Its colour changes through the season alone, so watching
    // the hex data for changes would not be enough.
    gScenario.season = 2;
    drawnAsComputed("ice in winter");
    gScenario.month = 5;
    drawnAsComputed("ice in spring");
    gBlock[hexIndex(10, 10)].smoke = 50; // read by nothing here
    drawnAsComputed("smoke");
    flatMap(35, 45, kRoughId); // a larger map: its new columns and rows too
    drawnAsComputed("new map");
}

// A mini-map drawn again over itself draws nothing when it would change no pixel: after each change
// below, the draw leaves the pane as a draw over a pane of other pixels (which must draw) does.
TEST_F(MiniMap, ADrawOverAnUnchangedMiniMapIsLeftOutOnlyWhileNothingItShowsChanged) {
    flatMap(120, 90, kGrassId);
    gPref[PREF_OBJ_FLAGS] = 1;
    for (int i = 0; i < tqz::kObjectives; ++i)
        gScenario.objectiveX[i] = gScenario.objectiveY[i] = static_cast<uint8_t>(10 + 3 * i);
    setZoom(4);
    gViewX = 10;
    gViewY = 12;
    gMiniMapX = 5;
    gMiniMapY = 5;
    gScenario.season = 0;
    gUnitCount = 30;
    // Sides alternate, formations have six units each and every third unit starts hidden. The
    // changes below rely on this: units 3 and 5 are enemies of side 0, the first hidden and the
    // second in view.
    for (int u = 0; u < gUnitCount; ++u) {
        gUnit[u] = UnitRec{};
        gUnit[u].inUse = 1;
        gUnit[u].side = static_cast<uint8_t>(u % 2);
        gUnit[u].formation = static_cast<int16_t>(u / 6);
        gLoc[u].x = static_cast<int16_t>(8 + 2 * u);
        gLoc[u].y = static_cast<int16_t>(9 + u);
        gLoc[u].owner = static_cast<int16_t>(u % 2);
        gLoc[u].hidden = static_cast<uint8_t>(u % 3 == 0);
    }
    gCurrentFormation = 2;
    int side = 0;
    const GfxPane* mini = paneFor(kPaneMiniMap);
    // Draws once as usual and notes whether the draw was left out. It then fills the pane with
    // foreign pixels, which forces a full draw, and both pictures must be the same. The return
    // value says whether the first draw was left out, so the caller can demand either.
    auto drawnAsFresh = [&](const char* what) -> bool {
        GfxKeptPane before, kept, fresh;
        EXPECT_TRUE(gfxKeepPane(mini, &before));
        drawMiniMap(side, false);
        const bool wasKept = miniMapDrawWasKept();
        EXPECT_TRUE(gfxKeepPane(mini, &kept));
        gfxFillPane(mini, 0xEE); // pixels no draw leaves: a draw over them must draw
        drawMiniMap(side, false);
        EXPECT_FALSE(miniMapDrawWasKept()) << what;
        EXPECT_TRUE(gfxKeepPane(mini, &fresh));
        EXPECT_TRUE(kept.pix == fresh.pix) << what;
        // Puts the pane back as it was on entry and draws again, so that the next call starts from
        // a finished mini-map and not from the forced draw.
        EXPECT_TRUE(gfxRestorePane(mini, before));
        drawMiniMap(side, false); // as the kept draw left it, and kept again
        return wasKept;
    };
    // The first draw gives the later ones something to keep; without it the check below would
    // start from a pane with no mini-map.
    drawMiniMap(side, false);
    EXPECT_TRUE(drawnAsFresh("nothing changed"));
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = { // one after the other
        {"a unit moved", [] { gLoc[4].x = static_cast<int16_t>(gLoc[4].x + 1); }},
        {"an enemy hidden", [] { gLoc[5].hidden = 1; }},
        {"an enemy shown", [] { gLoc[3].hidden = 0; }},
        {"a unit destroyed", [] { gUnit[8].status = kStatusDestroyed; }},
        {"a unit gone", [] { gUnit[10].inUse = 0; }},
        {"another formation", [] { gCurrentFormation = 3; }},
        {"a unit more", [] { gUnitCount = 31; gUnit[30] = gUnit[2]; gLoc[30] = gLoc[2]; gLoc[30].y = 50; }},
        {"the other side", [&] { side = 1; }},
        {"the window moved", [] { gMiniMapX = 7; }},
        {"the window moved down", [] { gMiniMapY = 6; }},
        {"the view moved", [] { gViewY = 14; }},
        {"an objective moved", [] { gScenario.objectiveX[3] = 60; }},
        {"no objective flags", [] { gPref[PREF_OBJ_FLAGS] = 0; }},
        {"the ground", [] { gBlock[hexIndex(20, 20)].terrainFlags = kTerTrees; }},
        {"the height", [] { gBlock[hexIndex(21, 21)].height = 95; }},
        {"the picture", [] { setId(22, 22, 466); }},
        {"winter ice", [] { setId(23, 23, kTerIdThickIce); gScenario.season = 2; gScenario.month = 1; }},
        {"a pixel of the pane", [&] { gfxWritePixel(mini, 50, 40, 3); }},
        {"a narrower map", [] { gMaxX = 110; }},
        {"no side", [&] { side = -1; }},
    };
    // The changes add up and none is taken back. After each one the first draw must really draw
    // and the second, with nothing new, must be left out. A stray pixel written into the pane
    // counts as a change too.
    for (const Change& c : changes) {
        c.apply();
        EXPECT_FALSE(drawnAsFresh(c.what)) << c.what;
        EXPECT_TRUE(drawnAsFresh(c.what)) << c.what << ", drawn again";
    }
    // A write beside the mini-map keeps it.
    gfxFillRect(gBackPane, 0, 0, 20, 20, 6);
    EXPECT_TRUE(drawnAsFresh("a write beside"));
}

TEST_F(MiniMap, AClickCentresTheViewOnTheHexUnderIt) {
    // Larger than the mini-map window, so the window can start at (20, 30) without being clamped.
    flatMap(160, 200, kGrassId);
    setZoom(4);
    gMiniMapX = 20;
    gMiniMapY = 30;
    // The pane's top left corner shows the hex at gMiniMapX, gMiniMapY, so this click means hex
    // (20, 30).
    gMouseX = gPaneRects[kPaneMiniMap][0];
    gMouseY = gPaneRects[kPaneMiniMap][1];
    gMouseLeft = 1;
    ASSERT_TRUE(handleMiniMapClick(0, true));
    EXPECT_EQ(gCursorX, 20);
    EXPECT_EQ(gCursorY, 30);
    EXPECT_EQ(gLastPick[2], -1);
    // At this zoom the view starts 4 hexes left of and above the clicked hex, which brings that
    // hex to the middle. The mini-map window then follows the view.
    EXPECT_EQ(gViewX, 20 - 4);
    EXPECT_EQ(gViewY, 30 - 4);
    EXPECT_EQ(gMiniMapX, gViewX);
    EXPECT_FALSE(handleMiniMapClick(0, true)); // the click was used
    // The first click was used up, so the button is pressed again. The refusal that follows is
    // then due to the mouse being off the mini-map.
    gMouseLeft = 1;
    gMouseX = 5;
    EXPECT_FALSE(handleMiniMapClick(0, true));
}

} // namespace
} // namespace mapfix
