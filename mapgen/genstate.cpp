/*
 * Holds the working values that the generator passes share, and guards access to the sector plan
 * and the map's hexes. The hex versions of the sector calls divide by 10 and go through sectorCell
 * and setSectorCell, where the bounds are checked, so callers may pass any coordinates.
 */
#include "mapgen/genstate.h"

#include <cstring>

#include "state/helpers.h"

int16_t gGenTreeLevel;
int16_t gGenStreamLevel;
int16_t gGenUrbanLevel;
int16_t gGenHillDensity;
int16_t roughLevel;
int16_t riverRough;
uint8_t gSectorPlan[2][kSectorCols * kSectorRows];
uint8_t gOccupied[tqz::kHexCount];

void resetGeneratorState() {
    gGenTreeLevel = gGenStreamLevel = gGenUrbanLevel = gGenHillDensity = 0;
    roughLevel = riverRough = 0;
    std::memset(gSectorPlan, 0, sizeof gSectorPlan);
    std::memset(gOccupied, 0, sizeof gOccupied);
}

namespace {
bool inPlan(int plane, int column, int row) {
    return plane >= 0 && plane < 2 && column >= 0 && row >= 0 && column < kSectorCols && row < kSectorRows;
}
} // namespace

int sectorCell(int plane, int column, int row) {
    // Cells run down each column: hex (37, 52) lies in column 3, row 5, which is cell 3 * 8 + 5 =
    // 29.
    return inPlan(plane, column, row) ? gSectorPlan[plane][column * kSectorRows + row] : 0;
}

void setSectorCell(int plane, int column, int row, int value) {
    // The cell is one byte, so a value of 256 is stored as 0; sums from addToSectorCell are not
    // clamped either.
    if (inPlan(plane, column, row))
        gSectorPlan[plane][column * kSectorRows + row] = static_cast<uint8_t>(value);
}

void addToSectorCell(int plane, int column, int row, int amount) {
    setSectorCell(plane, column, row, sectorCell(plane, column, row) + amount);
}

// Negative hexes have no sector (x / 10 would round toward zero into sector 0).
int sectorCellOfHex(int plane, int x, int y) {
    if (x < 0 || y < 0) return 0;
    return sectorCell(plane, x / 10, y / 10);
}

void setSectorCellOfHex(int plane, int x, int y, int value) {
    if (x >= 0 && y >= 0) setSectorCell(plane, x / 10, y / 10, value);
}

bool onMapHex(int x, int y) {
    // Tests the current map size and the array size, so that a true answer also makes the hex fit
    // for indexing.
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}

bool onMapBorderOrOff(int x, int y) {
    return !onMapHex(x, y) || x == 0 || y == 0 || x == gMaxX - 1 || y == gMaxY - 1;
}

void neighbourHex(int x, int y, int d, int16_t* nx, int16_t* ny) {
    stepHex(static_cast<int16_t>(d), 1, static_cast<int16_t>(x), static_cast<int16_t>(y), nx, ny);
}
