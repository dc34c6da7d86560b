#pragma once
// The map view: the window of the map pane onto the hex grid, its zoom levels and hex geometry, the
// conversions between hexes and pixels, scrolling, the hex cursor, keeping a hex in view, picking a
// hex or unit with the mouse, and the small unit-on-hex queries the screens share.
#include <cstdint>

inline constexpr int kZoomCount = 6;

// View state.
extern int16_t gViewX, gViewY;       // map hex in the view's top-left cell
extern int16_t gViewCols, gViewRows; // whole hexes that fit into the map pane
extern int16_t gZoom;                // 0..5
extern int32_t gSpriteScale;         // 16.16 scale of unit and effect sprites
extern int16_t gScrollStep;          // hexes per scroll step
extern int32_t gMapPane;             // always 0
extern int16_t gCursorX, gCursorY;
extern int16_t gCursorShape; // picture code of the hex cursor
extern uint8_t gHideHexCursor;
extern int16_t gActiveSide;
extern uint8_t gDisplaySide;
extern int16_t gPickedUnit;
extern int16_t gLastPick[3]; // hex x, hex y, slot percentage

// Hex outline per zoom: six edges {x0, y0, x1, y1} (right side, lower right, lower left, left side,
// upper left, upper right), pixel offsets from the hex's top-left corner.
extern const uint8_t kHexOutline[kZoomCount][24];
// Steps read from the outline: column step W, row step R, odd-row shift S, top offset U, left fit L.
int hexColumnStep(int zoom = -1); // -1: the current zoom
int hexRowStep(int zoom = -1);
int hexOddShift(int zoom = -1);
int hexTopOffset(int zoom = -1);
int hexLeftFit(int zoom = -1);
int32_t spriteScaleOfZoom(int zoom);

void setZoom(int level); // outside 0..5: level 4
void fitViewToPane(int n);
void viewSizeForPixels(int w, int h);
void resetMapView();

// Cells of the view (cx, cy relative to the origin).
bool viewCellToMapHex(int cx, int cy, int* hx, int* hy); // false (-1, -1) off the map
void hexToViewPixel(int cx, int cy, int* px, int* py);
void viewCellPixel(int cx, int cy, int* px, int* py);
bool viewCellInfo(int cx, int cy, int* hx, int* hy, int* px, int* py);
void hexToViewCentre(int cx, int cy, int* px, int* py);
// Nearest hex to a screen pixel of a pane; place is the slot percentage down the hex.
bool hexAtViewPixel(int pane, int px, int py, int* hx, int* hy, int* place);
// Stack place p of n occupies the band p*100/n (inclusive) .. (p*100+100)/n (exclusive).
bool stackBandHolds(int place, int count, int percent);

void clampViewOrigin();
void centreMapView(int x, int y, bool present, int side);
bool scrollMapView(int dx, int dy);
bool scrollMapByKeysOrEdge();
bool clampHexToMap(int16_t* x, int16_t* y);
void stepCursorHex(int direction, int steps, bool redraw, bool recentre);
void keepCursorHexInView();
void keepCursorHexInsideView();
void keepHexInsideView(int x, int y);

bool pickHexUnderMouse();
bool pickUnitUnderMouse(int side);
void placeUnitAndWait(int unit, int x, int y);

// Unit queries over the map objects (units 0..gUnitCount-1 in index order).
int16_t findUnitAtHex(int16_t x, int16_t y);      // first unit in use on the hex, -1 none or off the map
int16_t countUnitsAtHex(int16_t x, int16_t y);    // not counting hidden ones
int16_t countAllUnitsAtHex(int16_t x, int16_t y); // hidden ones included
// The unit of a stack at a slot percentage that the active side may see; -1 none.
int16_t unitAtHexPlace(int x, int y, int percent);
void refreshUnitFlagMarkers();
bool isUnitVisibleTo(int unit, int side);

// Fills the shell's map-view hooks and the state and shell hook entries this library answers.
void initMapLibrary();
// Back to the start state of the library (tests).
void resetMapLibrary();
