#pragma once
// Drawing the map view: the terrain picture layers, edge overlays, shadows, the hex grid, every map
// object, the map labels, the smoke layer and the hex cursor, for one side's point of view.
#include <cstdint>

#include "platform/gfx/gfx.h"

struct IconShapeRec {
    int16_t hull;   // sprite code stored one lower (code + 1 names set and frame)
    int16_t turret; // -1 none
};
inline constexpr int kIconShapeCount = 4698;
extern IconShapeRec gIconSprites[kIconShapeCount];

extern uint8_t gShowMapLabels;    // on at start
extern uint8_t gShowSmokeLayer;   // smoke pictures drawn
extern uint8_t gHideDarkAndSmoke; // 1: dark (unseen) and smoke hexes drawn clear
extern uint8_t gDrawCircles;      // blast circles drawn
// The map-text label slots of the map edit screen's text tool (-1 none).
extern int16_t gEditedLabelSlot;
extern int16_t gRememberedLabelSlot;

// The two colour tables of the map: shadows, and hexes shown dark.
const uint8_t* mapShadowTable();
const uint8_t* mapDarkTable();

void redrawMap(bool present, int side);
void setUnitMapIcons(int side, int unit);
// The icon number a unit shows in the battle's season.
int16_t unitIconForSeason(int16_t summer, int16_t winter, int16_t desert);

void drawHexCircle(int x, int y, int radius, int colour);
void drawHexLine(int x0, int y0, int x1, int y1);
void drawHexLineInColour(int x0, int y0, int x1, int y1, int colour);
void keepMapTextSelection();
void editorScreenHook();
void seasonMenuHook();

// The layers and passes of a redraw, for screens that draw parts of the map.
inline constexpr uint32_t kAllHexes = 0xFFFFFFFFu;
void drawPictureLayer(const int16_t* layer, uint32_t mask);
void drawLayerShadows(const int16_t* layer, uint32_t mask);
void drawEdgeOverlays();
void drawHexGrid();
void drawHexOutline(int px, int py, int colour);
void drawMapObjects(int side);
void drawGroundUnitsAndMarkers(int side);
void drawUnitShadows(int side);
void drawAircraftShadows(int side);
void drawAircraft(int side);
void drawMapLabels();
void drawHexCursor();

// Sprites in a view cell at a stack place (cell outside the drawn cells, code -1 or an unknown set or
// frame: nothing). Direction 0..5 picks a frame offset and mirroring; a unit sprite turns with its
// facing in degrees.
void drawObjectSprite(int cx, int cy, int code, int direction, int place, int count);
void drawUnitSprite(int cx, int cy, int code, int facing, int place, int count);
void drawUnitSpriteShadow(int cx, int cy, int code, int facing, int place, int count, int dx, int dy);
// Where a sprite of stack place/count stands in a cell whose top-left pixel is (px, py).
void spriteAnchor(int px, int py, int place, int count, int* x, int* y);

// A terrain shape set of the current zoom (built from the full-size set when missing), and a sprite
// set; false when it cannot be had.
bool terrainShapeSet(int set, GfxShape* out);
bool spriteShapeSet(int set, GfxShape* out);

void resetMapDrawing();
// A redraw keeps the terrain drawn below and over the unit shadows and puts it back while what it
// reads stays the same. keepMapLayers(false) draws every layer at each redraw (for tests that
// compare); both forget what is kept.
void keepMapLayers(bool on);
void dropKeptMapLayers();
bool mapLayersWereKept(); // the last redraw put kept layers back (tests)
// Over kept layers, a redraw draws nothing when the pane still shows what its draws would give (the
// same draws as the last redraw, the same pictures, nothing written to the pane since). Whether the
// last redraw found it so (tests).
bool mapRedrawWasShown();
