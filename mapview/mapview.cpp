/*
 * Turns map hexes into view cells and pane pixels and back, moves and zooms the view, and picks
 * units with the mouse. The zoom level selects a row of kHexOutline, and the hex spacing and the
 * number of cells that fit the pane come from that row. The view origin gViewX, gViewY is shared
 * by the conversions, so code that moves it clamps it first and redraws afterwards. Mouse picks go
 * from pixel to nearest hex, then by height within the hex to one unit of the stack.
 * initMapLibrary hands these services to the shell and state hook tables.
 */
#include "mapview/mapview.h"

#include <cstring>

#include "mapview/mapdraw.h"
#include "mapview/maphooks.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "mapview/sprites.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/state.h"

int16_t gViewX = 0, gViewY = 0;
int16_t gViewCols = 9, gViewRows = 9;
// Zoom, sprite scale and scroll step start with the values of level 4 and belong together; change
// them through setZoom.
int16_t gZoom = 4;
int32_t gSpriteScale = 65536;
int16_t gScrollStep = 2;
int32_t gMapPane = 0;
int16_t gCursorX = 1, gCursorY = 1;
int16_t gCursorShape = 5751;
uint8_t gHideHexCursor = 0;
int16_t gActiveSide = 0;
uint8_t gDisplaySide = 0;
int16_t gPickedUnit = -1;
// Hex column, hex row and height percent of the last pick. A found hex has no negative coordinate,
// so -1 makes the next pick count as new.
int16_t gLastPick[3] = {-1, -1, -1};

// Six line segments per zoom as x, y end points. The spacing helpers read single entries: 0 is the
// column step, 1 the top offset, 3 the row step, 6 the shift of odd rows and 8 the left fit. At
// level 4 these are 52, 13, 44, 26 and 26, so editing an outline also moves the grid and the mouse
// picks.
const uint8_t kHexOutline[kZoomCount][24] = {
    {11, 3, 11, 7, 11, 7, 6, 10, 5, 10, 0, 7, 0, 7, 0, 3, 0, 3, 5, 0, 6, 0, 11, 3},
    {23, 5, 23, 18, 23, 18, 12, 23, 11, 23, 0, 18, 0, 18, 0, 5, 0, 5, 11, 0, 12, 0, 23, 5},
    {35, 8, 35, 27, 35, 27, 18, 35, 17, 35, 0, 27, 0, 27, 0, 8, 0, 8, 17, 0, 18, 0, 35, 8},
    {47, 11, 47, 36, 47, 36, 24, 47, 23, 47, 0, 36, 0, 36, 0, 11, 0, 11, 23, 0, 24, 0, 47, 11},
    {52, 13, 52, 44, 52, 44, 26, 56, 26, 56, 0, 44, 0, 44, 0, 13, 0, 13, 26, 0, 26, 0, 52, 13},
    {78, 20, 78, 66, 78, 66, 39, 84, 39, 84, 0, 66, 0, 66, 0, 20, 0, 20, 39, 0, 39, 0, 78, 20},
};

namespace {

// Level 5 is 98304 / 65536 = 1.5 times level 4, in step with its hex width of 78 / 52 = 1.5.
constexpr int32_t kZoomSpriteScale[kZoomCount] = {15000, 30000, 45000, 60000, 65536, 98304};
constexpr int16_t kZoomScrollStep[kZoomCount] = {16, 8, 4, 2, 2, 2};

// A level out of range means the current zoom, and level 4 if that is out of range too, so the
// result can index the tables.
int zoomOrCurrent(int zoom) {
    if (zoom < 0 || zoom >= kZoomCount) zoom = gZoom;
    return (zoom >= 0 && zoom < kZoomCount) ? zoom : 4;
}

// Tests the scenario's size and the fixed array size, since a hex must lie within both.
bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}

bool locOnHex(int k, int x, int y) {
    return gLoc[k].x == x && gLoc[k].y == y;
}

void hookRedraw(bool present, int side) {
    redrawMap(present, side);
}

// The pick shared by both mouse buttons: moves the cursor, and picks a unit when the hex or slot
// differs from the last pick. Returns false when no hex lies under the mouse.
bool pickUnderMouse(int side, bool leftButton) {
    int hx = 0, hy = 0, place = 0;
    if (!hexAtViewPixel(gMapPane, gMouseX, gMouseY, &hx, &hy, &place)) return false;
    gCursorX = static_cast<int16_t>(hx);
    gCursorY = static_cast<int16_t>(hy);
    playClickSound();
    // The third value is a percent down the hex, so clicking at another height in the same hex is
    // a new pick. An exact repeat leaves gPickedUnit as it was.
    if (hx != gLastPick[0] || hy != gLastPick[1] || place != gLastPick[2]) {
        gLastPick[0] = static_cast<int16_t>(hx);
        gLastPick[1] = static_cast<int16_t>(hy);
        gLastPick[2] = static_cast<int16_t>(place);
        gPickedUnit = -1;
        // A left click with shift held moves the cursor but leaves no unit picked.
        if (!leftButton || !isShiftHeld()) {
            for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
                const LocRec& l = gLoc[u];
                if (!locOnHex(u, hx, hy) || !gUnit[u].inUse) continue;
                // The left button judges by gActiveSide and ignores side; the right button uses
                // side, where -1 sees hidden units too.
                bool visible = leftButton ? (!l.hidden || l.owner == gActiveSide)
                                          : (side == -1 || l.owner == side || !l.hidden);
                if (!visible) continue;
                if (!stackBandHolds(l.stackPlace, l.stackCount, place)) continue;
                gPickedUnit = static_cast<int16_t>(u);
                break;
            }
        }
    }
    return true;
}

} // namespace

int hexColumnStep(int zoom) {
    return kHexOutline[zoomOrCurrent(zoom)][0];
}
int hexRowStep(int zoom) {
    return kHexOutline[zoomOrCurrent(zoom)][3];
}
int hexOddShift(int zoom) {
    return kHexOutline[zoomOrCurrent(zoom)][6];
}
int hexTopOffset(int zoom) {
    return kHexOutline[zoomOrCurrent(zoom)][1];
}
int hexLeftFit(int zoom) {
    return kHexOutline[zoomOrCurrent(zoom)][8];
}
int32_t spriteScaleOfZoom(int zoom) {
    return kZoomSpriteScale[zoomOrCurrent(zoom)];
}

// Unlike the spacing helpers, a level out of range gives level 4 here, not the current zoom. gZoom
// is set before the fit because the view size is worked out from the new hex spacing. The origin
// is not clamped here, although the column and row counts may have changed.
void setZoom(int level) {
    if (level < 0 || level >= kZoomCount) level = 4;
    gZoom = static_cast<int16_t>(level);
    gSpriteScale = kZoomSpriteScale[level];
    gScrollStep = kZoomScrollStep[level];
    fitViewToPane(0);
}

void fitViewToPane(int n) {
    if (n < 0 || n >= kPaneCount) return;
    viewSizeForPixels(gPaneRects[n][2] - gPaneRects[n][0], gPaneRects[n][3] - gPaneRects[n][1]);
}

// Counts whole cells after taking off the part that odd rows and hex tips need. At level 4, 494 by
// 409 pixels give (494 - 26) / 52 = 9 columns and (409 - 13) / 44 = 9 rows.
void viewSizeForPixels(int w, int h) {
    gViewCols = static_cast<int16_t>((w - hexLeftFit()) / hexColumnStep());
    gViewRows = static_cast<int16_t>((h - hexTopOffset()) / hexRowStep());
}

void resetMapView() {
    gViewX = gViewY = 0;
    gMapPane = 0;
    setZoom(-1);
    fitViewToPane(0);
    // Every byte becomes 0xFF, which reads as -1 in a signed field, so this drops the places of
    // units and markers alike.
    std::memset(gLoc, 0xFF, sizeof gLoc);
    gCursorX = gCursorY = 1;
    gHideHexCursor = 0;
    gCursorShape = 5751;
}

// Cells count from the view origin and may be negative or beyond the view; only the map decides.
// Off the map both results are -1.
bool viewCellToMapHex(int cx, int cy, int* hx, int* hy) {
    int x = gViewX + cx, y = gViewY + cy;
    if (!onMap(x, y)) {
        *hx = *hy = -1;
        return false;
    }
    *hx = x;
    *hy = y;
    return true;
}

// The shift follows the map row, not the view row, so hexes keep their stagger when the view
// scrolls by an odd number of rows. At level 4 with gViewY 3, cell (1, 2) is on row 5 and lands at
// x 52 + 26 = 78, y 2 * 44 = 88.
void hexToViewPixel(int cx, int cy, int* px, int* py) {
    const int W = hexColumnStep();
    *px = cx * W + ((((cy + gViewY) & 1) != 0) ? hexOddShift() : 0);
    *py = cy * hexRowStep();
}

void viewCellPixel(int cx, int cy, int* px, int* py) {
    hexToViewPixel(cx, cy, px, py);
}

bool viewCellInfo(int cx, int cy, int* hx, int* hy, int* px, int* py) {
    if (!viewCellToMapHex(cx, cy, hx, hy)) return false;
    hexToViewPixel(cx, cy, px, py);
    return true;
}

void hexToViewCentre(int cx, int cy, int* px, int* py) {
    hexToViewPixel(cx, cy, px, py);
    // Half the width serves for both axes, rounded up: 6 at level 0, where the step is 11.
    const int half = (hexColumnStep() + 1) / 2;
    *px += half;
    *py += half;
}

// Dividing by the steps gives only a rough cell, because rows are staggered and hex tips overlap
// the next row. The 25 cells around it are therefore compared by distance to their centres. The
// outputs are written only on success, and place may be null.
bool hexAtViewPixel(int pane, int px, int py, int* hx, int* hy, int* place) {
    if (pane < 0 || pane >= kPaneCount) return false;
    const int16_t* r = gPaneRects[pane];
    if (px < r[0] || py < r[1] || px >= r[2] || py >= r[3]) return false;
    const int mx = px - r[0], my = py - r[1];
    const int W = hexColumnStep(), R = hexRowStep();
    const int ec = mx / W, er = my / R;
    int best = -1, bestCx = 0, bestCy = 0;
    for (int cx = ec - 2; cx <= ec + 2; ++cx)
        for (int cy = er - 2; cy <= er + 2; ++cy) {
            int x = 0, y = 0;
            if (!viewCellToMapHex(cx, cy, &x, &y)) continue;
            int tx = 0, ty = 0;
            hexToViewPixel(cx, cy, &tx, &ty);
            int d = integerDistance(static_cast<int16_t>(mx), static_cast<int16_t>(my),
                                    static_cast<int16_t>(tx + W / 2), static_cast<int16_t>(ty + W / 2));
            // On equal distances the first cell tried stays, which is the one further left, then
            // further up.
            if (best < 0 || d < best) {
                best = d;
                bestCx = cx;
                bestCy = cy;
            }
        }
    if (best < 0) return false;
    int tx = 0, ty = 0;
    hexToViewPixel(bestCx, bestCy, &tx, &ty);
    *hx = gViewX + bestCx;
    *hy = gViewY + bestCy;
    // Height within the hex in percent of its width: 12 pixels down at level 4 is 1200 / 52 = 23.
    // A pixel beyond the map's edge can still find a nearby hex, so the value may fall outside 0
    // to 99.
    if (place) *place = (my - ty) * 100 / W;
    return true;
}

// Splits the hex height into count equal bands, the lower bound included and the upper one not.
// Place 1 of 3 holds 33 to 65. Neighbouring bands share the same rounded bound, so no percent
// falls between them.
bool stackBandHolds(int place, int count, int percent) {
    if (count < 1) count = 1;
    return percent >= place * 100 / count && percent < (place * 100 + 100) / count;
}

void clampViewOrigin() {
    if (gViewX < 0) gViewX = 0;
    // Keeps one map column beyond the counted ones: with 50 columns and a view of 9 the largest
    // origin is 40, which shows 40 to 48. Rows work the same way.
    if (gViewX + gViewCols >= gMaxX) gViewX = static_cast<int16_t>(gMaxX - gViewCols - 1);
    if (gViewY < 0) gViewY = 0;
    if (gViewY + gViewRows >= gMaxY) gViewY = static_cast<int16_t>(gMaxY - gViewRows - 1);
}

// The clamp comes before the redraw, so near a map edge the hex ends up off centre. The mini map
// then takes over the clamped origin.
void centreMapView(int x, int y, bool present, int side) {
    gViewX = static_cast<int16_t>(x - gViewCols / 2);
    gViewY = static_cast<int16_t>(y - gViewRows / 2);
    clampViewOrigin();
    hookRedraw(present, side);
    gMiniMapX = gViewX;
    gMiniMapY = gViewY;
    drawMiniMap(side, true);
}

// Moves the origin without drawing the map; the caller redraws when the result is true. At a map
// edge the clamp undoes the step and the result is false.
bool scrollMapView(int dx, int dy) {
    const int16_t ox = gViewX, oy = gViewY;
    gViewX = static_cast<int16_t>(gViewX + dx);
    gViewY = static_cast<int16_t>(gViewY + dy);
    clampViewOrigin();
    const bool moved = gViewX != ox || gViewY != oy;
    if (moved) {
        // The mini map scrolls along only on an axis where the map is larger than it, and is held
        // within its own limits.
        if (dy != 0 && gMaxY > kMiniMapRows) {
            int v = gMiniMapY + dy;
            if (v > gMaxY - kMiniMapRows) v = gMaxY - kMiniMapRows;
            if (v < 0) v = 0;
            gMiniMapY = static_cast<int16_t>(v);
        }
        if (dx != 0 && gMaxX > kMiniMapCols) {
            int v = gMiniMapX + dx;
            if (v > gMaxX - kMiniMapCols) v = gMaxX - kMiniMapCols;
            if (v < 0) v = 0;
            gMiniMapX = static_cast<int16_t>(v);
        }
    }
    // The pause sets the scrolling speed and also runs when nothing moved.
    waitMilliseconds(gScrollDelay);
    return moved;
}

bool scrollMapByKeysOrEdge() {
    // gScrollKeys: right, left, up, down.
    if (gScrollKeys[0] > 0 || gScrollKeys[1] > 0 || gScrollKeys[2] > 0 || gScrollKeys[3] > 0) {
        // Setting the same zoom again refreshes the scroll step and fits the view to pane 0 before
        // the step is used.
        setZoom(gZoom);
        bool moved = false;
        // One direction per call, tried in the order up, down, left, right. All four counts are
        // then cleared, so other keys held at the same time are dropped.
        if (gScrollKeys[2] > 0)
            moved = scrollMapView(0, -gScrollStep);
        else if (gScrollKeys[3] > 0)
            moved = scrollMapView(0, gScrollStep);
        else if (gScrollKeys[1] > 0)
            moved = scrollMapView(-gScrollStep, 0);
        else
            moved = scrollMapView(gScrollStep, 0);
        gScrollKeys[0] = gScrollKeys[1] = gScrollKeys[2] = gScrollKeys[3] = 0;
        return moved;
    }
    const int16_t* mm = gPaneRects[kPaneMiniMap];
    // The mini map may lie within the scroll margin, and pointing at it must not scroll the view.
    if (gMouseX >= mm[0] && gMouseX < mm[2] && gMouseY >= mm[1] && gMouseY < mm[3]) return false;
    setZoom(gZoom);
    bool moved = false;
    if (gMouseX <= gScrollMargin) moved = scrollMapView(-gScrollStep, 0);
    // The scroll call stands before the || so that it runs even if the left edge has already moved
    // the view.
    if (gMouseX >= gScreenWidth - gScrollMargin) moved = scrollMapView(gScrollStep, 0) || moved;
    // Up and down are tried only if the view did not move sideways. In a corner the view thus
    // slides sideways first, and vertically once it has reached the map's side.
    if (!moved && gMouseY <= gScrollMargin) moved = scrollMapView(0, -gScrollStep);
    if (!moved && gMouseY >= gScreenHeight - gScrollMargin) moved = scrollMapView(0, gScrollStep);
    return moved;
}

bool clampHexToMap(int16_t* x, int16_t* y) {
    bool changed = false;
    if (*x < 0) *x = 0, changed = true;
    if (*x > gMaxX - 1) *x = static_cast<int16_t>(gMaxX - 1), changed = true;
    if (*y < 0) *y = 0, changed = true;
    if (*y > gMaxY - 1) *y = static_cast<int16_t>(gMaxY - 1), changed = true;
    return changed;
}

// redraw takes precedence over recentre, and they draw for different sides: gActiveSide and
// gDisplaySide. With neither set, only the cursor changes.
void stepCursorHex(int direction, int steps, bool redraw, bool recentre) {
    int16_t x = gCursorX, y = gCursorY;
    stepHex(static_cast<int16_t>(direction), static_cast<int16_t>(steps), gCursorX, gCursorY, &x, &y);
    clampHexToMap(&x, &y);
    gCursorX = x;
    gCursorY = y;
    if (redraw)
        redrawMap(true, gActiveSide);
    else if (recentre)
        centreMapView(gCursorX, gCursorY, true, gDisplaySide);
}

namespace {
// The nudges shared by the keep-in-view helpers; lo and hi bound the columns and rows that count as
// inside the view (offsets from the origin).
void keepInView(int x, int y, int lo, int hiCols, int hiRows, int side) {
    // Offsets are taken once, before any nudge. With 9 columns, a hex at offset 8 is above 7, so
    // the origin moves by 2 and the hex then stands at offset 6. A hex outside the bounds
    // recentres the view instead.
    const int dx = x - gViewX, dy = y - gViewY;
    if (dx >= lo && dx <= hiCols && dy >= lo && dy <= hiRows) {
        if (dx < 2) gViewX = static_cast<int16_t>(gViewX - 2);
        if (dy < 2) gViewY = static_cast<int16_t>(gViewY - 2);
        if (dx > gViewCols - 2) gViewX = static_cast<int16_t>(gViewX + 2);
        if (dy > gViewRows - 2) gViewY = static_cast<int16_t>(gViewY + 2);
        clampViewOrigin();
        redrawMap(true, side);
    } else {
        centreMapView(x, y, true, side);
    }
}
} // namespace

void keepCursorHexInView() {
    keepInView(gCursorX, gCursorY, 0, gViewCols - 1, gViewRows - 1, gDisplaySide);
}

// Stricter than keepCursorHexInView: of 9 columns only offsets 1 to 6 count as inside, so a cursor
// at 0, 7 or 8 recentres the view.
void keepCursorHexInsideView() {
    keepInView(gCursorX, gCursorY, 1, gViewCols - 3, gViewRows - 3, gDisplaySide);
}

void keepHexInsideView(int x, int y) {
    keepInView(x, y, 1, gViewCols - 3, gViewRows - 3, gActiveSide);
}

bool pickHexUnderMouse() {
    if (!gMouseLeft) return false;
    const bool found = pickUnderMouse(-1, true);
    // Runs for a hit and a miss alike, but only after the pick has read the mouse position.
    resetMouseState();
    if (!found) return false;
    // If no visible unit's band was hit, the first visible unit on the hex is taken. The border
    // test must come before the count map is indexed, and the count saves a scan of the units on
    // an empty hex.
    if (gPickedUnit == -1 && !isShiftHeld() && !isOffMapOrBorder(gCursorX, gCursorY) &&
        gUnitCountMap[hexIndex(gCursorX, gCursorY)] > 0) {
        for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
            if (!locOnHex(u, gCursorX, gCursorY) || !gUnit[u].inUse) continue;
            if (gLoc[u].hidden && gLoc[u].owner != gActiveSide) continue;
            gPickedUnit = static_cast<int16_t>(u);
            break;
        }
    }
    return true;
}

bool pickUnitUnderMouse(int side) {
    if (!gMouseRight) return false;
    const bool found = pickUnderMouse(side, false);
    resetMouseState();
    return found;
}

// The cursor follows the unit. Nothing is drawn here, so the caller shows the step.
void placeUnitAndWait(int unit, int x, int y) {
    placeMapObject(unit, static_cast<int16_t>(x), static_cast<int16_t>(y));
    gCursorX = static_cast<int16_t>(x);
    gCursorY = static_cast<int16_t>(y);
    waitMilliseconds(gSettings.unitMoveDelay);
}

int16_t findUnitAtHex(int16_t x, int16_t y) {
    return firstUnitOnMapHex(x, y);
}

// Leaves out hidden units of both sides, even the active side's own; countAllUnitsAtHex includes
// them.
int16_t countUnitsAtHex(int16_t x, int16_t y) {
    int n = 0;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (locOnHex(u, x, y) && gUnit[u].inUse && !gLoc[u].hidden) ++n;
    return static_cast<int16_t>(n);
}

int16_t countAllUnitsAtHex(int16_t x, int16_t y) {
    int n = 0;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && locOnHex(u, x, y)) ++n;
    return static_cast<int16_t>(n);
}

// percent is the height that hexAtViewPixel returns. The result is -1 when no visible unit's band
// holds it.
int16_t unitAtHexPlace(int x, int y, int percent) {
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        const LocRec& l = gLoc[u];
        if (!gUnit[u].inUse || !locOnHex(u, x, y)) continue;
        if (l.hidden && l.owner != gActiveSide) continue;
        if (stackBandHolds(l.stackPlace, l.stackCount, percent)) return static_cast<int16_t>(u);
    }
    return -1;
}

void refreshUnitFlagMarkers() {
    // The hook is null by default, so it is tested before the call.
    const bool editor = gMapHooks.editorMode && gMapHooks.editorMode();
    // Only markers move here, so the units' stacks are worked out once at the end, not twice a marker.
    DeferredRestack restackAtEnd;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        // Each unit has its own marker slot at a fixed distance, so unit and marker find each
        // other without a search.
        const int m = tqz::kLocNationBase + u;
        const UnitRec& unit = gUnit[u];
        const LocRec& l = gLoc[u];
        LocRec& flag = gLoc[m];
        // Units in row or column 0, off the map, not in use or carried by another get no flag.
        if (l.x >= 1 && l.y >= 1 && !unit.offMap && unit.inUse && unit.carriedBy < 0) {
            placeMapObject(m, l.x, l.y);
            flag.owner = l.owner;
            flag.hidden = editor ? 0 : 1;
            // When both sides have the same nation, side 1 takes picture 100 instead of its
            // flagNation, so the two sides' flags are looked up separately.
            const bool sameNation = gScenario.nation[0] == gScenario.nation[1];
            const int nation = (sameNation && l.owner == 1) ? 100 : unit.flagNation;
            flag.frame = getNationPictureFrame(static_cast<int16_t>(nation), 2);
            flag.hullDirection = 5;
            flag.frame2 = -1;
            flag.turretDirection = -1;
        } else {
            flag.frame = flag.frame2 = -1;
            removeMapObject(m);
        }
    }
}

// The bound is kMaxLoc, not kMaxUnits, so marker slots can be asked about as well as units.
bool isUnitVisibleTo(int unit, int side) {
    if (unit < 0 || unit >= tqz::kMaxLoc) return false;
    const LocRec& l = gLoc[unit];
    return l.owner == side || !l.hidden;
}

namespace {
int hookZoom() {
    return gZoom;
}
void hookSetZoom(int level) {
    setZoom(level);
}
void hookInitMiniMap() {
    initMiniMap();
}
bool hookHexAtMouse(int mx, int my, int* hx, int* hy, int* place) {
    return hexAtViewPixel(gMapPane, mx, my, hx, hy, place);
}
int hookUnitAtHexPlace(int hx, int hy, int place) {
    return unitAtHexPlace(hx, hy, place);
}
void hookRefreshFlags() {
    refreshUnitFlagMarkers();
}
} // namespace

// The shell and state code reach the map through these entries, so this must run before they need
// it. gMapHooks is not touched; the libraries above fill that one.
void initMapLibrary() {
    gShellHooks.currentZoom = hookZoom;
    gShellHooks.zoomMapTo = hookSetZoom;
    gShellHooks.prepareMiniMap = hookInitMiniMap;
    gShellHooks.hexAtMouse = hookHexAtMouse;
    gShellHooks.unitAtStackPlace = hookUnitAtHexPlace;
    gStateHooks.redrawFlagMarkers = hookRefreshFlags;
}

// Returns the view, the cursor and the picks to their start values. gLoc and the entries set by
// initMapLibrary stay, but gMapHooks is emptied, so the libraries above must fill it again.
void resetMapLibrary() {
    stopAllSprites();
    gViewX = gViewY = 0;
    gMapPane = 0;
    setZoom(4);
    gCursorX = gCursorY = 1;
    gCursorShape = 5751;
    gHideHexCursor = 0;
    gActiveSide = 0;
    gDisplaySide = 0;
    gPickedUnit = -1;
    gLastPick[0] = gLastPick[1] = gLastPick[2] = -1;
    resetMapDrawing();
    resetMiniMap();
    resetMapHooks();
}
