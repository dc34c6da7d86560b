#pragma once
// Process-global values of the map generator that its passes, the line features and the painters
// share: the working values of a run, the settings they read, the sector plan and the hexes taken
// by city grids. None of it is saved with a map.
#include <cstdint>

#include "state/state.h"

// Working values of a run (set by the generator; the map tools draw with what the last run left).
extern int16_t gGenTreeLevel;
extern int16_t gGenStreamLevel;
extern int16_t gGenUrbanLevel;
extern int16_t gGenHillDensity;
// Generator settings read by the painters.
extern int16_t roughLevel; // chance of rough on hill hexes
extern int16_t riverRough; // above 100 also the chance of dried-out waterways

// The sector plan: 10 x 10-hex sectors, 10 columns by 8 rows, cell column * 8 + row. Plane 0 is the
// water plan, plane 1 the occupancy plan. Sectors beyond it have no cell: they read 0 and a write
// there is dropped.
inline constexpr int kSectorCols = 10;
inline constexpr int kSectorRows = 8;
inline constexpr int kWaterPlan = 0;
inline constexpr int kOccupancyPlan = 1;
extern uint8_t gSectorPlan[2][kSectorCols * kSectorRows];
int sectorCell(int plane, int column, int row);
void setSectorCell(int plane, int column, int row, int value);
void addToSectorCell(int plane, int column, int row, int amount);
// The sector of a hex.
int sectorCellOfHex(int plane, int x, int y);
void setSectorCellOfHex(int plane, int x, int y, int value);

// Hexes inside a city grid (1); the road drawing stops at a building marked here.
extern uint8_t gOccupied[tqz::kHexCount];

// Start-up values of everything above.
void resetGeneratorState();

// Hex helpers of the terrain writers: on the map (and inside the arrays), on the border ring.
bool onMapHex(int x, int y);
bool onMapBorderOrOff(int x, int y);
// The neighbour of (x, y) in hex direction d (0..5).
void neighbourHex(int x, int y, int d, int16_t* nx, int16_t* ny);
