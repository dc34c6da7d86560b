#pragma once
// The random map generator: the driver that builds a whole battle map from the eight generator
// arguments, the settings that come with the battle location and the one-shot requests of the
// location choice and the set-up screens; with the map clearing and border services other screens
// call on their own.
#include <cstdint>

inline constexpr int kLocationRows = 350;

// Columns 0 urbanisation, 1 hill density, 2 tree level, 3 stream level, 4 max hill height, 5 hill
// base size, 6 grass level, 7 rough level, 8 field level; 9 and 10 are read by nothing.
struct MapGeneratorPreset {
    int16_t column[11];
};
static_assert(sizeof(MapGeneratorPreset) == 22);
extern const MapGeneratorPreset gMapGeneratorPresets[kLocationRows];

// The generator bytes of a battle location (the location record's road code, terrain modifier
// code, river trees, marsh, mud and rough, mud, orchard, lake and marsh levels).
struct LocationGeneratorBytes {
    uint8_t roadCode, terrainModCode;
    uint8_t riverTrees, riverMarsh, riverMud, riverRough;
    uint8_t mudLevel, orchardLevel, lakeLevel, marshLevel;
};
// The location table answers these; until the front end installs its own, the generic terrains
// and the rows with telling bytes answer from the generator's own copy, every other row 0.
extern bool (*gLocationGeneratorBytes)(int16_t location, LocationGeneratorBytes* out);
bool builtInLocationGeneratorBytes(int16_t location, LocationGeneratorBytes* out);

// Generator settings (copied from the battle location before a run, edited by the generator screen).
extern int16_t roadCode, terrainModCode, fieldLevel, riverTrees, riverMarsh, riverMud;
extern int16_t mudLevel, orchardLevel, lakeLevel, marshLevel;

// One-shot inputs of the next run, left by the location choice and the set-up screens.
extern int16_t gLocationUrban;
extern int16_t gSetupUrban; // -1: the location's own
extern uint8_t gDryFields, gGrainFields;
extern int16_t gRoadVerges; // -1 default, 255 none
// Kept between runs.
extern int16_t gRiverWidthPreset; // river width digit 0..9 of the next runs, -1 the generator's choice
extern int16_t gRailwayChance;    // 0..100, set through setRailwayChance
extern uint8_t gWideRiverRandom;  // the wide river comes in from a side edge

// The settings with which the generator last made a map; the map edit screen and the deployment's
// new-map command restore the one-shot inputs from it so that a regenerated map keeps its flavour.
struct GeneratorLastSettings {
    uint8_t dryFields;
    uint8_t arid;
    uint8_t savannah;
    uint8_t winter;
    uint8_t grainFields;
    int16_t climateOverride;
    int16_t roadVerges;
    int16_t cityLevel;
};
extern GeneratorLastSettings gLastMapInputs;
extern GeneratorLastSettings& gGeneratorSettings; // the same record
extern char gLastLocationName[30];

// Working values of one run beyond those of genstate.h.
extern int16_t gBigTownPending;
extern uint8_t gUrbanMap;
extern int16_t gBuildingSizeMode;
// The width digit the last run used for its bridges (7 when it chose none).
extern int16_t gLastRiverWidthDigit;

// Calls into the rest of the game (victory hexes, bridges); the defaults do nothing so that the
// generator runs on its own in tools and tests.
struct GeneratorCalls {
    void (*placeObjectiveHexes)();
    void (*removeAllBridges)();
};
extern GeneratorCalls gGeneratorCalls;

// Start-up values of everything above.
void resetMapGeneratorInputs();

void generateRandomMap(int16_t streamLevel, int16_t hillDensity, int16_t urbanisation, int16_t treeLevel,
                       int16_t maxHillHeight, int16_t hillBaseSize, int16_t grassLevel,
                       int16_t roughLevelArg);
void generateMapForLocation(bool recentre);
void clearMap();
void resetMapBorder();
int16_t findFreeMapTextLabel();
