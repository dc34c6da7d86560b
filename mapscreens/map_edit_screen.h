#pragma once
// The MAP EDIT screen, the game's own terrain editor: two pages of tool buttons that follow the
// scenario's season, month and climate, clicks that paint one hex (line tools take a start and an
// end hex) or a hex and its neighbours, area fill, city grids, beach strips, wide rivers, a new
// map for a location or from the generator screen, the assault kind of the map, map text and
// saving. Everything stays in the global map arrays until the player saves.
#include <cstdint>

// The buttons a page shows for the scenario's season, month, climate and palm trees, in creation
// order (a hot key belongs to the first button made with it).
struct MapEditButton {
    int16_t id;
    int16_t x, y;
    int16_t frame; // frame of "newbut.shp" (five states from here)
    char key;
    char label[8];
};
inline constexpr int kMapEditButtonCount = 36;
// Fills out[kMapEditButtonCount]; topLevel is the middle hill button's level (5..15).
void mapEditButtons(int page, int16_t topLevel, MapEditButton out[kMapEditButtonCount]);
// The tool a button selects under the current season (-1: the button is not a plain tool button).
int16_t toolOfMapEditButton(int16_t id);

void runMapEditScreen();
// The SEASON picker of the map editor program: sets gScenario's season (1 summer, 2 winter,
// 0 desert) once one of its three buttons is pressed.
void pickSeason();
