#pragma once
// The prepared battles of a fresh installation: scenarios, maps for the map lists and a user
// campaign, each made by the game's own set-up, generator, purchase, deployment and save code.
// Every item draws from the one generator seeded from its own number, so the same build gives the
// same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// One prepared scenario: the battle set-up a designer would choose in the scenario editor.
struct ScenarioDef {
    int slot;            // "scenarios/tqscn%3.3d.dat"
    const char* title;   // its line in the scenario list
    const char* place;   // the battle location's shown name
    const char* row;     // the location row whose ground and climate fit the place
    uint8_t nation[2];   // side 0, side 1 (both with order-of-battle data)
    uint8_t month, year; // year after 1900
    uint8_t mission[2];  // 0 Assault, 1 Advance, 2 Delay, 3 Defend
    int16_t width, height;
    uint16_t points[2]; // purchase points of each side
    uint8_t turnLimit;
    uint8_t visibility;   // in hexes
    uint8_t wideRiver;    // 1: a wide river runs north to south
    const char* briefing; // "scenarios/tqscn%3.3d.txt", in the text pages' mark-up
};

// One prepared map: a location row's generator settings on a map of the given size.
struct MapDef {
    int slot;            // "maps/tqmap%2.2d.dat"
    const char* title;   // its line in the map lists
    const char* rowName; // the location row whose generator settings make it
    uint8_t season;      // 0 desert, 1 summer, 2 winter
    int16_t width, height;
    uint8_t wideRiver;
};

// One node of the prepared user campaign.
struct CampaignNodeDef {
    int scenarioSlot;       // the prepared scenario the node is linked to
    int16_t next[5];        // decisive loss, marginal loss, draw, marginal victory, decisive victory
    const char* intro;      // "campaigns/U%.3di%.3d.txt"
    const char* results[5]; // "campaigns/U%.3d[a-e]%.3d.txt"; null: the game's general texts
};

struct CampaignDef {
    int number; // "campaigns/ucamp%3.3d.dat"
    const char* name;
    uint8_t playerNation;
    uint16_t levels[4]; // ML, ==, MV, DV
    uint16_t buyPointDivisor;
    int32_t coreBuyPoints, coreSupportPoints;
    const char* preview; // "campaigns/Ucamp%.3d.txt"
    std::vector<CampaignNodeDef> nodes;
};

const std::vector<ScenarioDef>& scenarios();
const std::vector<MapDef>& maps();
const CampaignDef& campaign();

// Builds every file into the game folder (the current directory of the running game). Messages of
// failures go to *errors; true when every file was written and read back.
bool buildScenario(const ScenarioDef& def, std::string* errors);
bool buildMap(const MapDef& def, std::string* errors);
bool buildCampaign(const CampaignDef& def, std::string* errors);

// Every relative path the builders write, in the order written.
const std::vector<std::string>& writtenFiles();

} // namespace content
