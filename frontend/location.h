#pragma once
// The battle location: which place of the location table a new battle is fought at, from the two
// nations and the date, with its season, climate class, visibility, shown name and water flags.
// The rows themselves are in mapgen/location_table.h (the map generator reads them too).
#include <array>
#include <cstdint>

#include "mapgen/location_table.h"

// The default location of each nation (indexed by nation number).
extern const std::array<int16_t, 100> gDefaultLocation;
// The generated campaign's terrain rows: variant (plain, city, river) by terrain choice (0 Plains,
// 1 Forest, 2 Mountains, 3 Jungle, 4 Desert).
extern const int16_t gCampaignTerrainLocation[3][5];
// Base visibility of each visibility class 0..5.
extern const int16_t gVisibilityBase[6];

// The place name a location generator chose (29 characters and the terminator; empty: the table's
// name shows). Consumed and cleared by chooseBattleLocation.
inline constexpr int kPlaceNameSize = 30;
extern char gPlaceName[kPlaceNameSize];
// Visibility class of the coming battle (0..5; the set-up screens use 5).
extern int16_t gVisibilityClass;
// The set-up screen's water choice: 0 "NO MAJOR WATER", 1 "WIDE RIVER (N to S)", 2 "BEACH",
// 3 "WIDE RIVER (Random)".
extern int16_t gWaterSetting;
// The generated campaign's terrain choice (0..4, 999 the locations' own maps).
extern int16_t gCampTerrain;

// Calls into the icon rules and the briefing panel (the briefing filled by default); a member
// left empty is skipped, as the tests and the probe do to run without a display.
struct LocationHooks {
    void (*assignSideIconSets)();             // each side's infantry icon set for the season
    void (*showBattleBriefing)(int16_t side); // the three-second briefing panel
};
extern LocationHooks gLocationHooks;

// Copies a place name into gPlaceName, at most 29 characters: a longer name is cut at its last
// ", " (or blank) that fits, so it stays readable.
void setPlaceName(const char* name);
void clearPlaceName();

// Winter chance of a climate in a month (0 when the climate is below 3 or in April to October).
int16_t winterChance(int16_t climate, int16_t month);

// Sets the season of gScenario for a climate and its winter chance w; answers w as the season left
// it (0 on arid ground, which is always summer).
int16_t chooseSeason(int16_t climate, int16_t w);
// The battle's visibility in hexes for a visibility class (0..5) and a winter chance.
int16_t drawVisibility(int16_t visibilityClass, int16_t w);

// Picks the battle's location for the nations, missions and date in gScenario.
void chooseBattleLocation();
// Resets the values above to their start-up state (tests, the main menu).
void resetBattleLocationState();
