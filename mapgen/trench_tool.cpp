/*
 * Charges a build point where one is due, then writes a single trench hex whose picture depends on
 * the trenches beside it.
 */
#include "mapgen/trench_tool.h"

#include "mapgen/genhooks.h"
#include "mapgen/line_draw.h"
#include "mapgen/line_pieces.h"
#include "state/state.h"

void applyTrenchTool(int16_t x, int16_t y) {
    if (x < 1 || y < 1 || x > gMaxX - 2 || y > gMaxY - 2) return;
    const int i = hexIndex(x, y);
    if (!gMapGenHooks.editorMode()) {
        const int16_t side = gMapGenHooks.currentSide();
        const int16_t points = sideBuildPoints(side);
        if (points <= 0) return;
        // A hex that already carries the trench flag is redrawn free of charge, though the check
        // above still demands at least one point.
        if (!(gBlock[i].terrainFlags & kTerTrench))
            setSideBuildPoints(side, static_cast<int16_t>(points - 1));
    }
    gRiver[i] = trenchPictureFor(x, y);
    gBlock[i].terrainFlags = kTerTrench;
}

int16_t trenchPictureFor(int16_t x, int16_t y) {
    const int16_t joined = joinTrenchHex(x, y, nullptr);
    // A hex with no trench beside it takes the straight piece (sides 0 and 3).
    return joined != -1 ? joined : trenchPieceShape(133);
}
