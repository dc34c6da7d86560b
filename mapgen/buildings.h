#pragma once
// Building pictures and the footprint pass that derives the building flags of the hex records from
// the building pictures on the map.
#include <cstdint>

// Footprint of a building picture: three rows of four cells from the anchor hex; character c of
// row r is '1' when the building covers (anchor x + c, anchor y + r).
struct BuildingFootprint {
    char row[3][5];
    bool covers(int r, int c) const { return row[r][c] == '1'; }
};
// The catalogue of the 56 multi-hex buildings: entries 0..8 pictures 0..8 of set A (wooden),
// 9..55 pictures 0..46 of set B (stone).
struct BuildingEntry {
    uint8_t buildingClass;
    BuildingFootprint footprint;
};
inline constexpr int kBuildingEntries = 56;
extern const BuildingEntry kBuildingCatalogue[kBuildingEntries];
// What the footprint pass covers: row p for picture p of A, p + 9 for B, 59 for every single-hex
// picture of C.
inline constexpr int kFinalFootprints = 60;
const BuildingFootprint& finalFootprint(int row);

// The footprint pass over the whole map; borrows its grid from the memory pool and does nothing
// when the pool cannot lend it.
void applyBuildingFootprints();
