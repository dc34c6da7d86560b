#pragma once
// The terrain model of the battle map: the terrain-type table with its families, the edge-piece
// masks, the picture-code rule and the terrain context that every terrain writer reads. The
// per-hex arrays themselves are part of the global state block (state/state.h).
#include <array>
#include <cstdint>

#include "state/state.h"

constexpr int kTerrainTypeCount = 550;
constexpr int kPicturesPerSet = 250; // picture code = shape set * 250 + frame

#pragma pack(push, 1)
struct TerrainTypeRec {
    int16_t edgePrecedence; // -1: takes part in no edge overlays
    int16_t edgeCode;       // read by no operation
    int16_t reserved;       // always 0
    int16_t variantCount;
    int16_t familyId; // level-0 row of the family, -1 none
    int16_t level;    // 0..15
    int16_t shapeSet;
};
#pragma pack(pop)
static_assert(sizeof(TerrainTypeRec) == 14);

extern const std::array<TerrainTypeRec, kTerrainTypeCount> gTerrainTypes;
extern const std::array<uint8_t, 31> gEdgePieceMask; // frame k covers the hex sides in bit mask k

// Terrain ids cited by the rules.
constexpr int16_t kTerIdWater = 40;
constexpr int16_t kTerIdThickIce = 431;
constexpr int16_t kTerIdPaddyFirst = 230;
constexpr int16_t kTerIdPaddyLast = 245;

// Context of the terrain writers (none of it is saved except through gScenario).
extern int16_t gGroundSet; // current ground set, 1 at start
extern int16_t gPavingId;  // 47, 482 or 483
extern uint8_t aridTerrain;
extern uint8_t savannahTerrain;
extern uint8_t gPalmTrees;
extern uint8_t gLocationWinter;
extern uint8_t gMapWinter;
void resetTerrainContext();

int16_t hexLevel(int16_t x, int16_t y);
int16_t terrainIdAt(int16_t family, int16_t level);
int16_t pickTerrainPicture(int16_t terrainId);
void clearHexOverlays(int16_t x, int16_t y);
// Picture code of piece 936.. of the road piece set (roads, railways, tramlines, bridges and
// junctions); shared by the line features and the explosion damage.
int16_t roadPieceShape(int16_t piece);
// Rank of a terrain id in the edge overlays: precedence + 1000 * level.
int32_t terrainRank(int16_t terrainId);
// The edge overlays of one hex from gTerId (also sets the slope flag and height of a lower hex).
void buildHexEdgeOverlays(int16_t x, int16_t y);
