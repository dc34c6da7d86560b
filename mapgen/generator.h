#pragma once
// The random map generator: the driver that builds a whole battle map from the eight generator
// arguments, the settings that come with the battle location and the one-shot requests of the
// location choice and the set-up screens; with the map clearing and border services other screens
// call on their own.
#include <cstdint>

#include "mapgen/location_table.h"

// Generator settings (copied from the battle location before a run, edited by the generator screen).
extern int16_t roadCode, terrainModCode, fieldLevel, riverTrees, riverMarsh, riverMud;
extern int16_t mudLevel, orchardLevel, lakeLevel, marshLevel;

// The one-shot inputs of the next run and the railway chance live with the location rows.
// Kept between runs.
// The river width digit 0..9 of the next runs, -1 the generator's choice: the deployment screen's
// new-map command sets it (as gRiverWidth, the same value).
extern int16_t& gRiverWidthPreset;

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
// The one-shot inputs of the next run as one record, and back (screens that regenerate a map keep
// a copy so that a second run builds the same location).
void setOneShotInputs(const GeneratorLastSettings& s);
GeneratorLastSettings oneShotInputs();

// Working values of one run beyond those of genstate.h.
extern int16_t gBigTownPending;
extern uint8_t gUrbanMap;
extern int16_t gBuildingSizeMode;
// The width digit the last run used for its bridges (7 when it chose none).
extern int16_t gLastRiverWidthDigit;

// Start-up values of everything above.
void resetMapGeneratorInputs();

void generateRandomMap(int16_t streamLevel, int16_t hillDensity, int16_t urbanisation, int16_t treeLevel,
                       int16_t maxHillHeight, int16_t hillBaseSize, int16_t grassLevel,
                       int16_t roughLevelArg);
// Copies the battle location's generator settings into the inputs of the next run and answers its
// preset row (the eight arguments of generateRandomMap).
const MapGeneratorPreset& prepareMapForLocation();
void generateMapForLocation(bool recentre);
void clearMap();
void resetMapBorder();
int16_t findFreeMapTextLabel();
