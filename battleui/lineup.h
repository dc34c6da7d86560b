#pragma once
// Standing every unit somewhere before deployment: the columns at each side's map edge with the
// battle-start facing and state, and a formation placed in its shape about the cursor hex.
#include <cstdint>

// Each side's map edge from the two nations (see chooseMapEdges).
void assignMapEdgesByNations();
// Lines up both sides at their edges. `side` is the side just bought in the scenario editor (0 or 1),
// -1 otherwise; it decides which side the editor offers landing craft.
void lineUpBothSidesAtEdges(int16_t side);
// Lines up the fit units of one side at its own edge (a scenario of a user campaign).
void lineUpSideAtEdge(int16_t side);
// Auxiliary units of a user campaign off the map, carried fixed ones back on their stored hexes
// (hidden unless `show`).
void restoreAuxiliaryPositions(uint8_t show);
// Places the formation's fit units about the cursor hex in the formation's shape, facing as its HQ.
void deployFormationAroundCursor(int16_t formation);

// The column a side with the map edge lines up in: 1 on the west edge, gMaxX - 2 on the east.
int16_t lineUpColumn(int16_t edge);
// Battle-start facing of a side: 0 toward higher columns, 3 toward lower ones.
int16_t startFacing(int16_t side);
