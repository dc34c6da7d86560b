/*
 * Checks the map view's zoom, scrolling, coordinate conversion, mouse picking, unit lookup and
 * flag markers against fixed figures and, for unit lookup, a plain scan. The tests write global
 * state directly, call a map function and read the globals back, so what one step leaves behind is
 * the input of the next. setZoom has to come before the geometry checks, because it sets the
 * column and row counts and the scroll step they rely on. The pixel figures are for zoom 4, where
 * hexes lie 52 pixels apart across and 44 down.
 */
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/mapview/map_fixture.h"

#include <random>

namespace mapfix {
namespace {

using MapView = MapTest;

// Sets only the map's size; tests that need units on the map call buildFixtureMap instead.
void openMap(int w, int h) {
    gMaxX = w;
    gMaxY = h;
}

TEST_F(MapView, ViewSizeStepAndScaleOfEveryZoom) {
    struct Case {
        int zoom, cols, rows, step;
        int32_t scale;
    };
    const Case cases[] = {{0, 48, 59, 16, 15000}, {1, 22, 23, 8, 30000}, {2, 14, 15, 4, 45000},
                          {3, 10, 11, 2, 60000},  {4, 9, 9, 2, 65536},   {5, 6, 6, 2, 98304}};
    for (const Case& c : cases) {
        setZoom(c.zoom);
        EXPECT_EQ(gViewCols, c.cols) << c.zoom;
        EXPECT_EQ(gViewRows, c.rows) << c.zoom;
        EXPECT_EQ(gScrollStep, c.step) << c.zoom;
        EXPECT_EQ(gSpriteScale, c.scale) << c.zoom;
    }
    // An out-of-range zoom falls back to 4, not to the nearest end. The loop above ended on zoom
    // 5, so the first 4 cannot be a value left over from it.
    setZoom(-1);
    EXPECT_EQ(gZoom, 4);
    setZoom(6);
    EXPECT_EQ(gZoom, 4);
}

TEST_F(MapView, OriginClampsHighLastSoASmallMapGoesNegative) {
    openMap(5, 5);
    setZoom(4);
    gViewX = 3;
    gViewY = -2;
    // The lower limit of 0 is applied first and the upper limit, size - view - 1, last. On a 5-hex
    // map with 9 columns that upper limit is -5, and it wins over 0 on both axes.
    clampViewOrigin();
    EXPECT_EQ(gViewX, 5 - 9 - 1);
    EXPECT_EQ(gViewY, 5 - 9 - 1);
    int hx = 0, hy = 0;
    EXPECT_FALSE(viewCellToMapHex(0, 0, &hx, &hy));
    EXPECT_EQ(hx, -1);
    openMap(40, 40);
    gViewX = 35;
    gViewY = -3;
    clampViewOrigin();
    EXPECT_EQ(gViewX, 30);
    EXPECT_EQ(gViewY, 0);
}

TEST_F(MapView, OddAbsoluteRowsShiftHalfAHex) {
    openMap(40, 40);
    setZoom(4);
    gViewX = gViewY = 0;
    int px = 0, py = 0;
    hexToViewPixel(2, 1, &px, &py);
    EXPECT_EQ(px, 2 * 52 + 26);
    EXPECT_EQ(py, 44);
    // The half-hex shift depends on the map row, not the view row, so a hex in view row 0 now gets
    // the 26 pixels. View row 1 becomes map row 2, which is even, and the centre below has no
    // shift in x.
    gViewY = 1; // view row 0 is now map row 1
    hexToViewPixel(2, 0, &px, &py);
    EXPECT_EQ(px, 2 * 52 + 26);
    hexToViewCentre(0, 1, &px, &py);
    EXPECT_EQ(px, 26);
    EXPECT_EQ(py, 44 + 26);
}

TEST_F(MapView, PickFindsNearestHexAndTiesGoToTheFirstCell) {
    openMap(40, 40);
    setZoom(4);
    gViewX = 5;
    gViewY = 6;
    const int16_t* r = gPaneRects[0];
    int hx = 0, hy = 0, place = 0;
    // Exactly between the centres of cells (0,0) and (1,0).
    ASSERT_TRUE(hexAtViewPixel(0, r[0] + 52, r[1] + 26, &hx, &hy, &place));
    EXPECT_EQ(hx, 5);
    EXPECT_EQ(hy, 6);
    // place is the height within the hex as a percentage: 26 of 52 pixels down gives 50.
    EXPECT_EQ(place, 50);
    // View row 1 is map row 7, an odd one, so cell (3,1) has its centre at (3 * 52 + 26 + 26, 44 +
    // 26); the point lies 4 pixels below it.
    ASSERT_TRUE(hexAtViewPixel(0, r[0] + 3 * 52 + 26 + 26, r[1] + 44 + 30, &hx, &hy, &place));
    EXPECT_EQ(hx, 5 + 3);
    EXPECT_EQ(hy, 6 + 1);
    EXPECT_FALSE(hexAtViewPixel(0, r[2], r[1] + 5, &hx, &hy, &place)); // outside the pane
}

TEST_F(MapView, StackBandsSplitTheHexHeight) {
    EXPECT_TRUE(stackBandHolds(0, 3, 0));
    EXPECT_TRUE(stackBandHolds(0, 3, 32));
    EXPECT_FALSE(stackBandHolds(0, 3, 33));
    EXPECT_TRUE(stackBandHolds(1, 3, 33));
    EXPECT_TRUE(stackBandHolds(1, 3, 65));
    EXPECT_TRUE(stackBandHolds(2, 3, 66));
    // Three bands cover 0-32, 33-65 and 66-99; the last one takes the odd percent left over by the
    // division.
    EXPECT_TRUE(stackBandHolds(2, 3, 99));
    EXPECT_FALSE(stackBandHolds(2, 3, 100));
    EXPECT_TRUE(stackBandHolds(0, 0, 50)); // a count of 0 counts as 1
}

TEST_F(MapView, LeftClickPicksTheUnitOfTheBandAndARepeatChangesNothing) {
    buildFixtureMap();
    setZoom(4);
    const int16_t* r = gPaneRects[0];
    // Hex (4, 4): top-left (208, 176) in the pane; 80% down is the third unit's band.
    gMouseX = r[0] + 208 + 26;
    gMouseY = r[1] + 176 + 42;
    gMouseLeft = 1;
    ASSERT_TRUE(pickHexUnderMouse());
    EXPECT_EQ(gCursorX, 4);
    EXPECT_EQ(gCursorY, 4);
    EXPECT_EQ(gPickedUnit, 2);
    EXPECT_EQ(gMouseLeft, 0);
    // 7 is a marker value: the second click on the same spot still returns true, but must leave
    // the picked unit alone.
    gPickedUnit = 7;
    gMouseLeft = 1;
    ASSERT_TRUE(pickHexUnderMouse());
    EXPECT_EQ(gPickedUnit, 7);
    // The hidden enemy at (6, 5) is not picked for side 0; right click for side 1 picks it.
    gMouseX = r[0] + 6 * 52 + 26 + 26;
    gMouseY = r[1] + 5 * 44 + 20;
    gMouseLeft = 1;
    ASSERT_TRUE(pickHexUnderMouse());
    EXPECT_EQ(gPickedUnit, -1);
    gMouseRight = 1;
    // The right click lands where the left click just did, so the remembered pick is cleared to
    // keep it from counting as a repeat.
    gLastPick[0] = -1;
    ASSERT_TRUE(pickUnitUnderMouse(1));
    EXPECT_EQ(gPickedUnit, 5);
    EXPECT_FALSE(pickHexUnderMouse()); // no click pending
}

TEST_F(MapView, ArrowKeysScrollOnlyTheFirstDirectionAndTheMouseEdgeScrolls) {
    openMap(160, 200);
    setZoom(4);
    gViewX = gViewY = 20;
    // Up is tested before left, so only the row moves, by the zoom 4 step of 2. The unused left
    // key is cleared as well and does not scroll on a later call.
    gScrollKeys[1] = 1; // left
    gScrollKeys[2] = 1; // up
    EXPECT_TRUE(scrollMapByKeysOrEdge());
    EXPECT_EQ(gViewX, 20);
    EXPECT_EQ(gViewY, 18);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(gScrollKeys[k], 0);
    gMouseX = 300;
    gMouseY = 200;
    EXPECT_FALSE(scrollMapByKeysOrEdge());
    gMouseX = 0;
    EXPECT_TRUE(scrollMapByKeysOrEdge());
    EXPECT_EQ(gViewX, 18);
    gMouseX = gPaneRects[kPaneMiniMap][0] + 1; // inside the mini-map: nothing scrolls
    gMouseY = gPaneRects[kPaneMiniMap][3] - 1;
    EXPECT_FALSE(scrollMapByKeysOrEdge());
    // The mini-map window follows the view on a large map.
    gMiniMapX = 10;
    gMiniMapY = 10;
    EXPECT_TRUE(scrollMapView(4, -2));
    EXPECT_EQ(gMiniMapX, 14);
    EXPECT_EQ(gMiniMapY, 8);
}

TEST_F(MapView, KeepingTheCursorInViewNudgesOrCentres) {
    openMap(160, 200);
    setZoom(4);
    gViewX = gViewY = 20;
    // Column offset 1 is too near the edge, so the view moves one step of 2 to the left. The far
    // cursor further down is centred instead, at 9 / 2 = 4 cells from the origin.
    gCursorX = 21;
    gCursorY = 25;
    keepCursorHexInView();
    EXPECT_EQ(gViewX, 18);
    EXPECT_EQ(gViewY, 20);
    gCursorX = 80;
    gCursorY = 90;
    keepCursorHexInView();
    EXPECT_EQ(gViewX, 80 - 4);
    EXPECT_EQ(gViewY, 90 - 4);
    // Inside-view counts only from one column in up to cols - 3: column offset 7 of 9 centres.
    gViewX = gViewY = 20;
    gCursorX = 27;
    gCursorY = 24;
    keepCursorHexInsideView();
    EXPECT_EQ(gViewX, 27 - 4);
}

TEST_F(MapView, UnitQueriesOnHexes) {
    buildFixtureMap();
    EXPECT_EQ(findUnitAtHex(4, 4), 0);
    EXPECT_EQ(findUnitAtHex(-1, 5), -1);
    EXPECT_EQ(findUnitAtHex(5, 12), -1);
    EXPECT_EQ(countUnitsAtHex(6, 5), 0);
    EXPECT_EQ(countAllUnitsAtHex(6, 5), 1);
    EXPECT_EQ(countUnitsAtHex(4, 4), 3);
    EXPECT_EQ(unitAtHexPlace(4, 4, 40), 1);
    // Unit 5 is hidden from the other side, so it counts for place lookup only once its own side
    // is active.
    gActiveSide = 1;
    EXPECT_EQ(unitAtHexPlace(6, 5, 10), 5);
}

// The first unit in use on the hex, against the plain scan, for units packed on few hexes (some off
// the map, some out of use) and every hex of a small map and beyond it.
TEST_F(MapView, TheUnitFoundOnAHexIsTheFirstInUseThere) {
    buildFixtureMap();
    // A fixed seed makes every run use the same layouts. Positions are written straight into gLoc
    // with no refresh call, so a lookup that kept its own index would have to notice such writes.
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 20; ++round) {
        gUnitCount = static_cast<int16_t>(pick(0, 60));
        for (int u = 0; u < gUnitCount; ++u) {
            gUnit[u].inUse = static_cast<uint8_t>(pick(0, 3) != 0);
            gLoc[u].x = static_cast<int16_t>(pick(0, 9) == 0 ? -1 : pick(0, 7));
            gLoc[u].y = static_cast<int16_t>(pick(0, 9) == 0 ? -1 : pick(0, 7));
        }
        for (int x = -2; x < gMaxX + 2; ++x)
            for (int y = -2; y < gMaxY + 2; ++y) {
                int16_t first = -1;
                // Units off the map carry -1 as a coordinate, so without this bounds check the
                // plain scan would find them when asked about column or row -1.
                if (x >= 0 && y >= 0 && x < gMaxX && y < gMaxY)
                    for (int u = 0; u < gUnitCount && first < 0; ++u)
                        if (gLoc[u].x == x && gLoc[u].y == y && gUnit[u].inUse) first = static_cast<int16_t>(u);
                ASSERT_EQ(findUnitAtHex(static_cast<int16_t>(x), static_cast<int16_t>(y)), first) << x << "," << y;
            }
    }
}

TEST_F(MapView, FlagMarkersFollowUnitsAndTheSecondForceOfANation) {
    buildFixtureMap();
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 0].frame), 9703);
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 0].x), 4);
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 0].hullDirection), 5);
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 3].frame), 9702);
    gScenario.nation[1] = 1;
    // A carried unit loses its marker: the refresh sets both x and frame of entry 1 to -1. The
    // markers are stored copies, so changes to units or nations show only after
    // refreshUnitFlagMarkers.
    gUnit[1].carriedBy = 0;
    refreshUnitFlagMarkers();
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 3].frame), 9700 + 105);
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 1].x), -1);
    EXPECT_EQ(int(gLoc[tqz::kLocNationBase + 1].frame), -1);
}

} // namespace
} // namespace mapfix
