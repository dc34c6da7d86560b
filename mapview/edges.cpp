/*
 * Runs the per-hex edge builder over the map, column by column.
 */
#include "mapview/edges.h"

#include "state/state.h"
#include "terrain/terrain.h"

void buildEdgeOverlays() {
    // Sizes above kMapCols or kMapRows are cut to those limits; zero builds nothing.
    const int w = gMaxX < tqz::kMapCols ? gMaxX : tqz::kMapCols;
    const int h = gMaxY < tqz::kMapRows ? gMaxY : tqz::kMapRows;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            buildHexEdgeOverlays(static_cast<int16_t>(x), static_cast<int16_t>(y));
}
