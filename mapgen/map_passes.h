#pragma once
// The generator's terrain passes: towns and buildings, streams and wide rivers, relief, vegetation
// and fields, watersides, roadsides, terrain modifiers, railway and war damage. Each works on the
// global map arrays, clipped to the map, and a count of 0 or less turns it off.
#include <cstdint>

#include "mapgen/location_table.h" // setRailwayChance

// Buildings and towns.
void placeBuilding(int16_t x, int16_t y, int16_t kind);
void placeCityGrid(int16_t cx, int16_t cy, int16_t half);
void placeTowns(int16_t count);
void placeMidMapTown();
void placeVillages(int16_t count);
bool isTownSiteDry(int16_t x, int16_t y, int16_t r);
void paveCityHex(int16_t x, int16_t y);
extern int16_t gHouseStyleLock; // -1 unlocked
extern int16_t gLastHouseStyle;
// A town centre search gives up after this many draws and lays no town.
inline constexpr int kTownSiteTries = 400;

// Water.
void drawStreamsAndLakes(int16_t streamLevel);
void widenStreamsToRivers(int16_t width);
void addBeachStrip(int16_t side);

// Relief.
void raiseHillRidges(int16_t hillDensity, int16_t maxHillHeight, int16_t hillBaseSize);
void raiseLowRidges(int16_t hillDensity);
void spreadHillShoulders(int16_t hillDensity);
void scatterRoughWalks(int16_t hillDensity);

// Vegetation and fields.
void scatterTallGrassWalks(int16_t grassLevel);
void scatterEarthWalks(int16_t grassLevel);
void scatterLakeWalks(int16_t lakes);
void scatterMarshWalks(int16_t marsh);
void scatterMudWalks(int16_t mud);
bool isFieldSiteFree(int16_t x, int16_t y, int16_t r);
void layFieldsAndGrass(int16_t grassLevel);
void lineFieldWithTrees(int16_t x, int16_t y, int16_t r);
void drawTreeLine(int16_t x, int16_t y, int16_t d);
void plantOrchards(int16_t orchards);
void plantWoods(int16_t treeLevel);
void paintWoodlandFloor(int16_t x, int16_t y);

// Watersides, roadsides, modifiers, railway, war damage.
void shapeWatersides();
void paintRiverMarsh(int16_t x, int16_t y);
void plantRiverTree(int16_t x, int16_t y);
void roughenSteepSlopes();
void applyTerrainModifier();
void edgeFieldsWithHedges(int16_t type);
void lineRoadsWithVerges();
void drawEnclosure(int16_t x, int16_t y, int16_t n);
void drawEnclosureSide(int16_t* x, int16_t* y, int16_t d, int16_t n);
void scatterEnclosures();
void raiseRoadEmbankments(int16_t pavedOnly);
void applyWarDamage(int16_t passes, int16_t bandStart, int16_t bandEnd);
void layRailwayByChance(int16_t urbanisation);
