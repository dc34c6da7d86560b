#pragma once
// The battle locations: one constant row per location code (the code stored in gScenario), holding
// the location's own fields and the settings the random map generator takes from it. Rows 0..249
// are places; rows 250..349 are all zero, have no name and are never chosen. Also the one-shot
// inputs that the location choice leaves for the next generator run.
#include <array>
#include <cstdint>

inline constexpr int kLocationRows = 350;
inline constexpr int kDefinedLocations = 250;
inline constexpr uint16_t kNoLocation = 999;

// The generator's preset columns of a location (all signed 16-bit).
struct MapGeneratorPreset {
    int16_t urbanisation;  // 0  0..18
    int16_t hillDensity;   // 1  0..110
    int16_t treeLevel;     // 2  0..24
    int16_t streamLevel;   // 3  0..50
    int16_t maxHillHeight; // 4  0..15
    int16_t hillBaseSize;  // 5  0..130
    int16_t grassLevel;    // 6  0..900
    int16_t roughLevel;    // 7  -100..300
    int16_t fieldLevel;    // 8  -50..900
    int16_t column9;       // 9  0, 1 or 3; nothing reads it
    int16_t column10;      // 10 always 0
};

struct LocationRec {
    const char* name; // nullptr for the empty rows
    uint8_t nationA;  // nation pair the row is bound to (99 in every defined row)
    uint8_t nationB;
    uint8_t month;      // 1..12; 0 any month
    uint8_t year;       // years after 1900; 0 with month 0 in the unbound rows
    uint8_t waterCode;  // 0 none, 1 river crossing, 2 beach landing, 3 no effect
    uint8_t climate;    // 0 desert, 1 tropical, 2+ temperate; above 2 also the winter chance
    uint8_t extraTurns; // added to the battle's turn limit
    // The generator bytes.
    uint8_t roadCode;
    uint8_t terrainModCode;
    uint8_t riverTrees;
    uint8_t riverMarsh;
    uint8_t riverMud;
    uint8_t riverRough; // above 100 also the chance of dried-out waterways
    uint8_t mudLevel;
    uint8_t orchardLevel;
    uint8_t spare; // nothing reads it
    uint8_t lakeLevel;
    uint8_t marshLevel;
    MapGeneratorPreset preset;
};

extern const std::array<LocationRec, kLocationRows> gLocationTable;

// Rows 0..249.
bool isDefinedLocation(int code);
// The row of a code; a code outside the table reads as the empty row (all zero, no name), so no
// caller indexes past it.
const LocationRec& locationRecord(int code);
// The row's name, "" for an empty row or a code outside the table.
const char* locationName(int code);
// Fits a name into a buffer of `size` bytes: a name too long is cut at its last ", " (or blank)
// that fits, so it stays readable.
void fitLocationName(char* out, int size, const char* name);
// A map just made for gScenario's location code: the battle's location name becomes that
// location's, so the status line's "Location:" shows it; with keepGiven a name already there
// (one the designer typed) stays.
void nameMapLocation(bool keepGiven);

// ---- Inputs for the next generator run ----
// One-shot (the run consumes them): the urban level the location chose (0 none), the set-up
// screen's urban density (-1 = take the location's), ordinary fields in a tropical climate, plain
// crop fields everywhere, and the roadside ground (-1 as usual, 0 some city maps, 255 none).
extern int16_t gLocationUrban;
extern int16_t gSetupUrban;
extern uint8_t gDryFields;
extern uint8_t gGrainFields;
extern int16_t gRoadVerges;
// Stays in force between runs: the chance 0..100 that a railway crosses the map.
extern int16_t gRailwayChance;
// The set-up screen's random-direction wide river (with gWideRiver).
extern uint8_t gWideRiverRandom;
// Sets gRailwayChance to c when 0 <= c <= 100, else to 0.
void setRailwayChance(int16_t c);
// Start-up values of the inputs above.
void resetLocationInputs();
