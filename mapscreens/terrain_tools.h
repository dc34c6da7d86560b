#pragma once
// The terrain tools of the map edit screen: one edit of one hex (clear it, lay a kind of ground at
// a level, trees, a building, a crop, a line piece, damage or a map-text label), named by its tool
// code, and the same tool over every inner hex within a range. Which picture a tool lays follows
// the season, month, climate and location of the scenario, so one button paints the map's own
// summer, winter or desert ground. The tools never rebuild the derived data: the caller runs the
// building footprints, the shorelines and the edge overlays afterwards.
#include <cstdint>

using MapEditTool = int16_t;

inline constexpr MapEditTool kNoTool = 6;        // the edit screen's value for no tool
inline constexpr MapEditTool kFirstToolName = 6; // first code with a display name
inline constexpr MapEditTool kLastTool = 85;     // last code with an effect
inline constexpr MapEditTool kMapTextTool = 54;

// The house tools read the generator's gBuildingSizeMode (2 "multiple hex": multi-hex buildings).
extern int16_t gSpecialBuildingKind; // 0 government, 1 factory, 2 airfield, 3 miscellaneous
extern int16_t gLayingRailPicture;   // the road-layer picture tool 60 lays

// The kinds a tool lays for the current season and location.
struct SeasonalKinds {
    int16_t rough;   // tool 11
    int16_t treeRow; // terrain row of tool 13's trees
    int16_t wheat;   // tool 22
    int16_t crop;    // tool 28
};
SeasonalKinds seasonalKinds();
// Terrain row of the orchard tool's picture for the current season.
int16_t orchardRow();

// The display name of a tool code 6..85 ("" for codes without one and outside the table).
const char* terrainToolName(MapEditTool tool);

// Applies the tool to hex (x, y) of the inner map; the border ring and everything outside are
// never edited, and a code without an effect does nothing.
void applyTerrainTool(int16_t x, int16_t y, MapEditTool tool);
// Applies the tool to every inner hex whose distance from (cx, cy) is below the range (both taken
// unsigned, so a negative range reaches every inner hex and 0 none).
void fillAreaWithTool(int16_t cx, int16_t cy, MapEditTool tool, int16_t range);

// Start-up values of the tools' switches.
void resetTerrainToolState();
