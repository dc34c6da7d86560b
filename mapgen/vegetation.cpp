/*
 * Picks a tree kind from the scenario's season, month and terrain, and writes trees into the
 * shared map arrays. The neighbour pass decides which hexes are free and rolls for each one. The
 * writing itself all goes through placeTreeWithOdds.
 */
#include "mapgen/vegetation.h"

#include "mapgen/genstate.h"
#include "state/random.h"
#include "terrain/terrain.h"

int16_t treeKindAroundLines() {
    const int month = gScenario.month;
    if (aridTerrain || savannahTerrain) return 17;
    if (gScenario.season == 2) return (month >= 3 && month <= 11) ? 382 : 52;
    // Season 1 in months 4 to 9 falls through this block and ends at 17.
    if (gScenario.season == 1 && !gPalmTrees) {
        if (month <= 3 || month >= 11) return 382;
        if (month == 10) return 516;
    }
    if (gPalmTrees) return 53;
    return 17;
}

void placeTree(int16_t x, int16_t y, int16_t kind) {
    placeTreeWithOdds(x, y, kind, 3);
}

void placeTreeWithOdds(int16_t x, int16_t y, int16_t kind, int16_t thinOdds) {
    // A kind outside the table would index past gTerrainTypes, so such a call changes nothing.
    if (!onMapHex(x, y) || kind < 0 || kind >= kTerrainTypeCount) return;
    const int i = hexIndex(x, y);
    const TerrainTypeRec& t = gTerrainTypes[kind];
    const int16_t variant = randomBelow(t.variantCount);
    gField[i] = static_cast<int16_t>(variant + t.shapeSet * kPicturesPerSet);
    BlockRec& b = gBlock[i];
    b.coverHeight = 8;
    const int16_t thin = randomOneTo(thinOdds);
    b.coverDensity = thin == 1 ? 30 : 40;
    b.terrainFlags |= kTerTrees;
}

void plantTreesAround(int16_t x, int16_t y) {
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (onMapBorderOrOff(nx, ny)) continue;
        const int i = hexIndex(nx, ny);
        // -2 in gPaved is a hex under a building drawn from another hex.
        if (gBlock[i].height < 0 || gField[i] >= 0 || gRiver[i] >= 0 || gRoad[i] >= 0 || gPaved[i] != -1)
            continue;
        // Level 0 plants nothing, and level 11 fills each free neighbour.
        const int16_t roll = randomBelow(11);
        if (roll < gGenTreeLevel) placeTree(nx, ny, treeKindAroundLines());
    }
}
