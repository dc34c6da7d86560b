/*
 * Turns the building pictures in gPaved into building flags, cover and heights in gBlock.
 * applyBuildingFootprints first marks the hexes that the pictures cover in a borrowed grid, then
 * brings each hex record into line with its mark, and last settles hexes that carry both building
 * flags. buildingPicture maps a picture code to a footprint row and a weight, and finalFootprint
 * supplies the cells. The marking must be finished before the records change, because a footprint
 * reaches hexes that the loop visits later.
 */
#include "mapgen/buildings.h"

#include "mapgen/genstate.h"
#include "shell/pool.h"
#include "state/state.h"
#include "terrain/terrain.h"

// The footprint pass reads kFinal further down, not this table, so a change here does not alter
// which hexes get building flags. The two differ in places: entry 12 covers five cells here and
// two there.
const BuildingEntry kBuildingCatalogue[kBuildingEntries] = {
    {2, {{"0000", "0110", "0000"}}}, // 0
    {2, {{"0000", "0110", "0000"}}}, // 1
    {2, {{"1100", "0110", "0000"}}}, // 2
    {2, {{"0000", "0110", "0110"}}}, // 3
    {2, {{"0000", "0110", "0000"}}}, // 4
    {2, {{"0100", "0110", "0100"}}}, // 5
    {2, {{"1100", "0110", "0000"}}}, // 6
    {2, {{"1100", "0110", "0000"}}}, // 7
    {2, {{"1100", "0100", "0000"}}}, // 8
    {3, {{"0100", "0110", "0100"}}}, // 9
    {3, {{"1110", "0110", "0000"}}}, // 10
    {3, {{"1100", "0000", "0000"}}}, // 11
    {3, {{"1110", "0110", "0000"}}}, // 12
    {3, {{"0100", "0110", "0100"}}}, // 13
    {3, {{"0000", "0110", "0000"}}}, // 14
    {3, {{"0100", "0110", "0100"}}}, // 15
    {3, {{"1100", "0110", "0000"}}}, // 16
    {3, {{"1000", "0100", "0000"}}}, // 17
    {3, {{"0100", "0100", "0000"}}}, // 18
    {3, {{"1100", "1110", "1100"}}}, // 19
    {3, {{"0100", "1110", "1110"}}}, // 20
    {1, {{"1110", "0111", "0100"}}}, // 21
    {1, {{"0100", "1111", "1110"}}}, // 22
    {1, {{"1100", "0110", "1110"}}}, // 23
    {1, {{"0000", "0110", "0000"}}}, // 24
    {1, {{"0000", "0110", "1100"}}}, // 25
    {1, {{"1000", "0110", "0000"}}}, // 26
    {0, {{"0100", "0110", "0100"}}}, // 27
    {0, {{"0110", "0111", "0110"}}}, // 28
    {0, {{"1110", "1111", "1110"}}}, // 29
    {0, {{"0100", "0110", "1110"}}}, // 30
    {0, {{"1110", "1111", "1110"}}}, // 31
    {4, {{"1110", "0110", "1110"}}}, // 32
    {4, {{"1110", "1111", "1110"}}}, // 33
    {4, {{"1000", "1111", "1111"}}}, // 34
    {4, {{"1100", "1111", "1000"}}}, // 35
    {4, {{"0100", "0110", "0100"}}}, // 36
    {4, {{"1111", "1110", "1110"}}}, // 37
    {4, {{"1110", "1111", "1110"}}}, // 38
    {5, {{"1110", "1111", "0000"}}}, // 39
    {5, {{"1100", "0110", "0000"}}}, // 40
    {5, {{"1100", "0110", "1100"}}}, // 41
    {5, {{"1110", "0110", "1110"}}}, // 42
    {5, {{"1110", "1111", "1110"}}}, // 43
    {5, {{"1110", "1111", "1110"}}}, // 44
    {5, {{"1110", "1110", "1110"}}}, // 45
    {5, {{"1110", "1111", "1110"}}}, // 46
    {6, {{"1100", "0110", "0000"}}}, // 47
    {6, {{"1110", "0110", "1110"}}}, // 48
    {6, {{"0000", "1110", "1100"}}}, // 49
    {6, {{"1100", "1100", "1100"}}}, // 50
    {6, {{"1110", "1110", "1110"}}}, // 51
    {6, {{"1100", "0110", "1100"}}}, // 52
    {6, {{"0110", "1111", "1110"}}}, // 53
    {6, {{"1110", "1111", "1110"}}}, // 54
    {6, {{"1100", "1110", "1100"}}}, // 55
};

namespace {
// The covered cells as the footprint pass sees them: the catalogue's, with a few pictures drawn
// over other cells; rows 56..58 are never indexed.
constexpr BuildingFootprint kFinal[kFinalFootprints] = {
    {{"0000", "0110", "0000"}}, // 0
    {{"0000", "0110", "0000"}}, // 1
    {{"1100", "0110", "0000"}}, // 2
    {{"0000", "0110", "0110"}}, // 3
    {{"0000", "0110", "0000"}}, // 4
    {{"0100", "0110", "0100"}}, // 5
    {{"1100", "0111", "0000"}}, // 6
    {{"1100", "0110", "0000"}}, // 7
    {{"1100", "0100", "0000"}}, // 8
    {{"0100", "0110", "0100"}}, // 9
    {{"1110", "0110", "0000"}}, // 10
    {{"1100", "0000", "0000"}}, // 11
    {{"0000", "0110", "0000"}}, // 12
    {{"0100", "0110", "0100"}}, // 13
    {{"0000", "0110", "0000"}}, // 14
    {{"0100", "0110", "0100"}}, // 15
    {{"1100", "0100", "0000"}}, // 16
    {{"0000", "0110", "1110"}}, // 17
    {{"0100", "0100", "0000"}}, // 18
    {{"1100", "1110", "0000"}}, // 19
    {{"0100", "1110", "1110"}}, // 20
    {{"1100", "0111", "0000"}}, // 21
    {{"0100", "1111", "1110"}}, // 22
    {{"1100", "1110", "1100"}}, // 23
    {{"0000", "0110", "0000"}}, // 24
    {{"0000", "0110", "1100"}}, // 25
    {{"1000", "0110", "0000"}}, // 26
    {{"0100", "0110", "0100"}}, // 27
    {{"0110", "0111", "0110"}}, // 28
    {{"1110", "1111", "1110"}}, // 29
    {{"0100", "0110", "1110"}}, // 30
    {{"1110", "1111", "1110"}}, // 31
    {{"1110", "0110", "1110"}}, // 32
    {{"1110", "1111", "1110"}}, // 33
    {{"1000", "1111", "1111"}}, // 34
    {{"1100", "1111", "1000"}}, // 35
    {{"0100", "0110", "0100"}}, // 36
    {{"1111", "1110", "1110"}}, // 37
    {{"1110", "1111", "1110"}}, // 38
    {{"1110", "1111", "0000"}}, // 39
    {{"1100", "0110", "0000"}}, // 40
    {{"1100", "0110", "1100"}}, // 41
    {{"1110", "0110", "1110"}}, // 42
    {{"1110", "1111", "1110"}}, // 43
    {{"1110", "1111", "1110"}}, // 44
    {{"1110", "1110", "1110"}}, // 45
    {{"1110", "1111", "1110"}}, // 46
    {{"1100", "0110", "0000"}}, // 47
    {{"1110", "0110", "1110"}}, // 48
    {{"0000", "1110", "1100"}}, // 49
    {{"1100", "1100", "1100"}}, // 50
    {{"1110", "1110", "1110"}}, // 51
    {{"1100", "0110", "1100"}}, // 52
    {{"0110", "1111", "1110"}}, // 53
    {{"1110", "1111", "1110"}}, // 54
    {{"1100", "1110", "1100"}}, // 55
    {{"1000", "0000", "0000"}}, // 56
    {{"1000", "0000", "0000"}}, // 57
    {{"1000", "0000", "0000"}}, // 58
    {{"1000", "0000", "0000"}}, // 59
};
} // namespace

// A row out of range falls back to row 59, which covers the anchor hex alone.
const BuildingFootprint& finalFootprint(int row) {
    return kFinal[row >= 0 && row < kFinalFootprints ? row : kFinalFootprints - 1];
}

namespace {
// The footprint row and weight (1 wooden, 2 stone) of a gPaved picture; false for no building.
bool buildingPicture(int16_t code, int* row, int16_t* weight) {
    if (code < 0) return false;
    // A picture code is the set number times kPicturesPerSet plus the picture's index in the set;
    // the division and the remainder take it apart again.
    const int set = code / kPicturesPerSet, p = code % kPicturesPerSet;
    if (set == gTerrainTypes[45].shapeSet && p < 9) {
        *row = p;
        *weight = 1;
        return true;
    }
    // The rows of this set follow the nine of the first, so picture 3 uses row 12.
    if (set == gTerrainTypes[46].shapeSet && p < 47) {
        *row = p + 9;
        *weight = 2;
        return true;
    }
    // Pictures of this set share the one-hex row, and their index decides the weight: 11 is still
    // wooden, 12 is stone.
    if (set == gTerrainTypes[51].shapeSet && p < 100) {
        *row = 59;
        *weight = p > 11 ? 2 : 1;
        return true;
    }
    return false;
}
constexpr uint32_t kBuildingFlags = kTerWoodBuilding | kTerStoneBuilding;
} // namespace

void applyBuildingFootprints() {
    // One cell for each hex: 0 for uncovered, otherwise the weight of the building on it. The
    // zeroed start matters, since 0 also means that no picture has claimed the hex yet.
    int16_t* mark = static_cast<int16_t*>(poolAllocZeroed(tqz::kHexCount, sizeof(int16_t)));
    if (!mark) return;
    const int w = gMaxX < tqz::kMapCols ? gMaxX : tqz::kMapCols;
    const int h = gMaxY < tqz::kMapRows ? gMaxY : tqz::kMapRows;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int row = 0;
            int16_t weight = 0;
            if (!buildingPicture(gPaved[hexIndex(x, y)], &row, &weight)) continue;
            const BuildingFootprint& f = finalFootprint(row);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    if (!f.covers(r, c)) continue;
                    // The middle row moves one hex left when the anchor's y is even. For the row
                    // "0110", an anchor at (10, 20) covers x 10 and 11 at y 21, while an anchor at
                    // (10, 21) covers x 11 and 12 at y 22.
                    const int shift = (r == 1 && (y & 1) == 0) ? -1 : 0;
                    const int cx = x + c + shift, cy = y + r;
                    // Footprints may hang over the edge; those cells are dropped, which also keeps
                    // the index inside the grid.
                    if (onMapBorderOrOff(cx, cy)) continue;
                    int16_t& m = mark[hexIndex(cx, cy)];
                    // Where footprints overlap, the first picture visited keeps the hex, which is
                    // the one with the smaller x, then the smaller y.
                    if (m == 0) m = weight;
                }
        }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            bool touched = false;
            // Rough ground never keeps a building, even under a footprint. Flags left from a
            // building whose picture is gone are taken off here too.
            if (mark[i] == 0 || (b.terrainFlags & kTerRough)) {
                if (b.terrainFlags & kBuildingFlags) {
                    b.terrainFlags &= ~kBuildingFlags;
                    b.coverHeight = 0;
                    touched = true;
                }
            } else if (!(b.terrainFlags & kBuildingFlags)) {
                const bool wooden = mark[i] == 1;
                b.terrainFlags |= wooden ? kTerWoodBuilding : kTerStoneBuilding;
                b.coverHeight = wooden ? 15 : 20;
                b.coverDensity = 110;
                touched = true;
            }
            if (!touched) continue;
            // A building stands at the mean height of the open ground around it.
            int32_t sum = 0, count = 0;
            for (int d = 0; d < 6; ++d) {
                int16_t nx, ny;
                neighbourHex(x, y, d, &nx, &ny);
                // Marked neighbours are buildings and would distort the ground level, so they are
                // left out of the mean.
                if (onMapBorderOrOff(nx, ny) || mark[hexIndex(nx, ny)] != 0) continue;
                sum += gBlock[hexIndex(nx, ny)].height;
                ++count;
            }
            // The division drops the fraction: neighbours at 10, 11 and 11 give 10. A hex with no
            // open neighbour gets height 0.
            b.height = static_cast<int16_t>(count ? sum / count : 0);
            // With its mark cleared, this hex counts as ground, at the height just set, for
            // neighbours visited after it.
            mark[i] = 0;
        }
    // The pass above adds a flag only where there was none, so a hex with both had them before;
    // stone wins.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            BlockRec& b = gBlock[hexIndex(x, y)];
            if ((b.terrainFlags & kBuildingFlags) == kBuildingFlags)
                b.terrainFlags &= ~static_cast<uint32_t>(kTerWoodBuilding);
        }
    poolFree(mark);
}
