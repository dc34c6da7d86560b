/*
 * Gives each test a known generator state and turns picture layers into comparable text. Set-up
 * resets state and hooks before opening a 12 by 10 map, and tests call openMap again for a fresh
 * one. Rendering turns stored picture codes back into piece numbers, undoing what putRoadPiece
 * does.
 */
#include "tests/mapgen/mapgen_fixture.h"

#include <cstdio>

namespace genfix {

void MapGenTest::SetUp() {
    StateTest::SetUp();
    resetTerrainContext();
    resetGeneratorState();
    resetMapGenHooks();
    openMap(12, 10);
}

void MapGenTest::openMap(int width, int height) {
    statefix::MapBuilder map(width, height);
    // Runs over the whole hex array, not just width by height, so no earlier piece survives beyond
    // the new edges.
    for (int i = 0; i < tqz::kHexCount; ++i) {
        gTerrain[i] = 31;
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
    }
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.climateClass = 2;
}

namespace {
// The piece number of a picture of the line-piece sets, -1 when it is none of them.
int pieceNumber(int16_t code) {
    // With 250 pictures per set, code 6013 is set 24, frame 13, which prints as road piece 949.
    const int set = code / kPicturesPerSet, frame = code % kPicturesPerSet;
    const int roadSet = gTerrainTypes[16].shapeSet;
    if (set == roadSet || set == 57) return 936 + frame;
    // The numbering jumps here: frame 10 is piece 143, frame 11 is piece 157.
    for (int row : {11, 432, 280, 281, 282, 283, 284})
        if (set == gTerrainTypes[row].shapeSet) return frame <= 10 ? 133 + frame : 146 + frame;
    return -1;
}
} // namespace

std::string renderLayer(const int16_t* layer) {
    std::string out;
    for (int y = 0; y < gMaxY; ++y) {
        std::string line = (y & 1) ? "  " : "";
        for (int x = 0; x < gMaxX; ++x) {
            const int16_t v = layer[hexIndex(x, y)];
            char cell[8];
            if (v == -1)
                std::snprintf(cell, sizeof cell, "   .");
            else if (pieceNumber(v) >= 0)
                std::snprintf(cell, sizeof cell, "%4d", pieceNumber(v));
            else
                std::snprintf(cell, sizeof cell, "   #");
            line += cell;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

void putRoadPiece(int16_t* layer, int x, int y, int piece) {
    layer[hexIndex(x, y)] = roadPieceShape(static_cast<int16_t>(piece));
}

} // namespace genfix
