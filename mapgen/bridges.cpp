/*
 * Walks the hexes inside the border ring and strips those that carry a bridge flag over water or
 * ice.
 */
#include "mapgen/bridges.h"

#include "state/state.h"

int16_t gRiverWidth = -1;

namespace {
constexpr uint16_t kIceTerrain = 431;
}

void removeAllBridges() {
    const int cols = gMaxX < tqz::kMapCols ? static_cast<int>(gMaxX) : tqz::kMapCols;
    const int rows = gMaxY < tqz::kMapRows ? static_cast<int>(gMaxY) : tqz::kMapRows;
    for (int x = 1; x < cols - 1; ++x)
        for (int y = 1; y < rows - 1; ++y) {
            const int i = hexIndex(x, y);
            uint32_t& flags = gBlock[i].terrainFlags;
            if (!(flags & (kTerWoodBridge | kTerStoneBridge))) continue;
            if (flags & kTerWater) {
                gRoad[i] = gPaved[i] = -1;
                // Assigned rather than masked, so the hex loses its other flags as well as the
                // bridge; a bridge flag on other ground is left alone.
                flags = kTerWater;
            } else if (gTerId[i] == kIceTerrain) {
                gRoad[i] = gPaved[i] = -1;
                flags = 0;
            }
        }
}
