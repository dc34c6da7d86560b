#pragma once
// Calls from the battle screens up into the computer player and the front end, which sit above
// this library. Those fill the table at start-up; the defaults do nothing harmful, so the screens
// run alone in tests and before the higher libraries exist.
#include <cstdint>

struct BattleUiHooks {
    // Computer player: its artillery may answer a unit of `side` that fired from the hex; the
    // count of enemy units that a unit sees (default: counted from the seen list).
    void (*askComputerBombardOnHex)(int16_t x, int16_t y, int16_t chance, uint8_t side);
    int16_t (*countSeenEnemies)(int16_t unit);
    // Front end: the weapons encyclopaedia, and the preferences screen (unlocked, apply map size).
    void (*showEncyclopaedia)();
    void (*runPreferencesScreen)(uint8_t unlocked, uint8_t applyMapSize);

    // Deployment and the scenario editor: the computer deploys a side; the map generator screen,
    // a new map for the battle's location (mode 1: with its objectives), a new location, the
    // objective placement and editor; the player control screen, the change unit menu and the
    // landing craft offer of a beach battle. The defaults leave everything as it is.
    void (*deployForComputer)(int16_t side);
    void (*runMapGeneratorScreen)();
    void (*generateMapForLocation)(int16_t mode);
    void (*pickBattleLocation)();
    void (*placeObjectiveHexes)();
    void (*openObjectiveEditor)();
    void (*showPlayerControlScreen)(int16_t mode);
    void (*openChangeUnitMenu)(int16_t unit);
    void (*offerLandingCraft)(int16_t side);
    // The program's answer to a changed music switch as the preferences screen closes (the game
    // starts or stops its music; the map editor fills its own).
    void (*musicSwitchChanged)();
    // Map edit screens: the WAY-POINTS screen of one formation (the HQ menu redraws afterwards).
    void (*runWaypointEditor)(int16_t formation);
};

extern BattleUiHooks gBattleUiHooks;

// Puts every entry back to its default.
void resetBattleUiHooks();
// The default count: units below gUnitCount that the unit sees, on the map, Ready to Routed, of
// another side than the unit's map object.
int16_t countSeenEnemiesDefault(int16_t unit);
