/*
 * Keeps the terrain settings of the current map and works out a hex's level, base picture and edge
 * overlays. buildHexEdgeOverlays compares a hex with its six neighbours through terrainRank and
 * stores the pieces in gEdge; it can also change the height that hexLevel reads. Terrain ids of
 * the hex and its neighbours must therefore be in place before the edges are built. The per-hex
 * functions ignore coordinates outside the arrays, and hexLevel returns 0 for them.
 */
#include "terrain/terrain.h"

#include "state/random.h"

int16_t gGroundSet = 1;
int16_t gPavingId = 47;
uint8_t aridTerrain;
uint8_t savannahTerrain;
uint8_t gPalmTrees;
uint8_t gLocationWinter;
uint8_t gMapWinter;

// Repeats the initial values above, so a changed default must be changed in both places.
void resetTerrainContext() {
    gGroundSet = 1;
    gPavingId = 47;
    aridTerrain = savannahTerrain = gPalmTrees = gLocationWinter = gMapWinter = 0;
}

namespace {
bool inArrays(int x, int y) {
    return x >= 0 && y >= 0 && x < tqz::kMapCols && y < tqz::kMapRows;
}
const TerrainTypeRec* typeOf(int id) {
    return (id >= 0 && id < kTerrainTypeCount) ? &gTerrainTypes[id] : nullptr;
}
bool isOrchardRow(int id) {
    return id == 262 || id == 263 || id == 517;
}
} // namespace

int16_t hexLevel(int16_t x, int16_t y) {
    if (!inArrays(x, y)) return 0;
    // Height 35 gives level 3; heights below zero end at 0 and those of 160 or more at 15.
    int16_t level = static_cast<int16_t>(gBlock[hexIndex(x, y)].height / 10);
    if (level < 0) return 0;
    return level > 15 ? 15 : level;
}

int16_t pickTerrainPicture(int16_t terrainId) {
    const TerrainTypeRec* t = typeOf(terrainId);
    if (!t) return -1;
    const int16_t base = static_cast<int16_t>(t->shapeSet * kPicturesPerSet);
    // Sets with an edge precedence hold edge pieces in pictures 0 to 30, the frames used by
    // buildHexEdgeOverlays, so whole-hex variants start at 31.
    if (t->edgePrecedence >= 0) {
        int16_t variant = randomBelow(t->variantCount);
        return static_cast<int16_t>(variant + base + 31);
    }
    if (isOrchardRow(terrainId)) return base;
    int16_t variant = randomBelow(t->variantCount);
    return static_cast<int16_t>(variant + base);
}

void clearHexOverlays(int16_t x, int16_t y) {
    if (!inArrays(x, y)) return;
    const int i = hexIndex(x, y);
    // -1 means no picture, since 0 is a valid picture number. Edge pieces are left alone.
    gSmoke[i] = gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = -1;
    gBlock[i].smoke = 0;
}

int16_t roadPieceShape(int16_t piece) {
    return static_cast<int16_t>(gTerrainTypes[16].shapeSet * kPicturesPerSet + piece - 936);
}

int32_t terrainRank(int16_t terrainId) {
    const TerrainTypeRec* t = typeOf(terrainId);
    if (!t) return -1;
    // Level outweighs precedence while precedence stays below 1000: level 2 with precedence 5
    // ranks 2005, above level 1 with 40 at 1040.
    return t->edgePrecedence + 1000 * int32_t(t->level);
}

void buildHexEdgeOverlays(int16_t x, int16_t y) {
    if (!inArrays(x, y)) return;
    const int i = hexIndex(x, y);
    EdgeRec& edge = gEdge[i];
    // Emptied before the early return below, so a hex whose terrain takes no edges loses its old
    // ones.
    edge.count = 0;
    for (size_t k = 0; k < sizeof edge.code / sizeof edge.code[0]; ++k)
        edge.code[k] = -1; // by index: the packed record's array may be unaligned
    const int16_t own = static_cast<int16_t>(gTerId[i]);
    const TerrainTypeRec* ownType = typeOf(own);
    if (!ownType || ownType->edgePrecedence < 0) return;
    const int32_t ownRank = terrainRank(own);

    int16_t recorded[6];
    for (int16_t d = 0; d < 6; ++d) {
        recorded[d] = -1;
        int16_t nx = x, ny = y;
        // Odd rows sit half a hex to the right: direction 1 leads from (5,4) to (5,5), but from
        // (5,5) to (6,6).
        const int16_t odd = static_cast<int16_t>(y & 1);
        switch (d) {
        case 0:
            nx = static_cast<int16_t>(x + 1);
            break;
        case 1:
            nx = static_cast<int16_t>(x + odd);
            ny = static_cast<int16_t>(y + 1);
            break;
        case 2:
            nx = static_cast<int16_t>(x + odd - 1);
            ny = static_cast<int16_t>(y + 1);
            break;
        case 3:
            nx = static_cast<int16_t>(x - 1);
            break;
        case 4:
            nx = static_cast<int16_t>(x + odd - 1);
            ny = static_cast<int16_t>(y - 1);
            break;
        default:
            nx = static_cast<int16_t>(x + odd);
            ny = static_cast<int16_t>(y - 1);
            break;
        }
        // The border ring never lends its terrain to a neighbour's edges.
        if (nx < 1 || ny < 1 || nx > gMaxX - 2 || ny > gMaxY - 2 || !inArrays(nx, ny)) continue;
        const int16_t n = static_cast<int16_t>(gTerId[hexIndex(nx, ny)]);
        const TerrainTypeRec* nt = typeOf(n);
        if (!nt || nt->edgePrecedence < 0 || terrainRank(n) <= ownRank) continue;
        // Only a strictly higher rank is recorded, so a border is drawn on the lower hex and not
        // on both.
        recorded[d] = n;
    }

    // Takes the recorded terrains from lowest rank to highest, one id per pass, so higher terrain
    // comes later in edge.code.
    for (;;) {
        int16_t pick = -1;
        for (int16_t d = 0; d < 6; ++d)
            if (recorded[d] >= 0 && (pick < 0 || terrainRank(recorded[d]) < terrainRank(pick)))
                pick = recorded[d];
        if (pick < 0) break;
        uint8_t mask = 0;
        for (int16_t d = 0; d < 6; ++d)
            if (recorded[d] == pick) mask = static_cast<uint8_t>(mask | (1u << d));
        const TerrainTypeRec& nt = gTerrainTypes[pick];
        int16_t picture = pick;
        if (nt.level == ownType->level) {
            if (nt.familyId >= 0) picture = nt.familyId;
        } else if (nt.level > ownType->level) {
            gBlock[i].terrainFlags |= kTerSlope;
            // A neighbour of level 3 sets height 25, which hexLevel reads as 2. Later passes
            // overwrite it, so the highest neighbour decides.
            if (gBlock[i].height >= 0) gBlock[i].height = static_cast<int16_t>(10 * nt.level - 5);
        }
        const int16_t set = gTerrainTypes[picture].shapeSet;
        for (int frame = 30; frame >= 0 && mask; --frame) {
            const uint8_t fm = gEdgePieceMask[frame];
            // A piece fits only if all its sides are still wanted: mask 000111 accepts 000011 and
            // leaves 000100 for a later frame.
            if ((mask & fm) == fm && edge.count < 6) {
                edge.code[edge.count++] = static_cast<int16_t>(set * kPicturesPerSet + frame);
                mask = static_cast<uint8_t>(mask & ~fm);
            }
        }
        // Clearing the handled directions is what lets the outer loop end.
        for (int16_t d = 0; d < 6; ++d)
            if (recorded[d] == pick) recorded[d] = -1;
    }
}
