#pragma once
// The mini-map: a 100 x 80 pixel overview, one pixel per hex, with the victory objectives, the
// outline of the map view and the units; a click in it centres the map view there.
#include <cstdint>

inline constexpr int kMiniMapCols = 100;
inline constexpr int kMiniMapRows = 80;

extern int16_t gMiniMapX, gMiniMapY; // map hex at the mini-map's top-left pixel
extern int16_t gCurrentFormation;    // its units are highlighted
extern uint8_t gMiniMapReady;        // set by the start-up; nothing is drawn before

void initMiniMap();
// The palette index a hex shows (terrain flags, height, terrain id, season).
uint8_t miniMapColour(int x, int y);
void drawMiniMap(int side, bool present);
// Whether the last drawMiniMap found the mini-map already showing what it would draw, and drew nothing.
bool miniMapDrawWasKept();
bool handleMiniMapClick(int side, bool setCursor);
void requestMiniMapRefresh();
void resetMiniMap();
