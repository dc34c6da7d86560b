#pragma once
// Calls from the shell up into the libraries above it (game state, map view, front end, battle
// screens). Each higher library fills its entries at start-up; the defaults do nothing harmful, so
// the shell runs on its own (the game then starts, loads its resources and ends).
#include <cstdint>

// The preference indexes the shell reads.
enum ShellPref : int {
    kPrefMusic = 0,
    kPrefSound = 2,
    kPrefSoundVol = 17,
    kPrefDelay = 19,
};

// What the unit sounds need to know of a unit (after following its carrier).
struct UnitSoundInfo {
    int16_t soundNumber; // the unit's own sound, 0 none
    int16_t unitClass;
    int16_t movementClass;
    int16_t movementAllowance;
    int16_t size;
};

struct ShellHooks {
    // Front end: the start-up initialisation of the game state and the main menu.
    void (*initGameState)();
    void (*runMainMenu)();

    // Game state.
    int16_t (*prefValue)(int index);
    void (*readPreferences)();
    void (*writePreferences)();
    void (*resetMapObjects)(); // every map object off the map, stack place 0 of 1
    void (*applyBattleDefaults)(uint8_t nation0, uint8_t nation1, uint8_t month, uint8_t year);
    void (*setRecorderAvailable)(bool on);
    void (*mapSize)(int* width, int* height); // gMaxX, gMaxY
    bool (*unitSoundInfo)(int unit, UnitSoundInfo* out);
    void (*clearRecordedPane)(int pane, int colour); // the recorder's pane clear

    // Map view.
    int (*currentZoom)();
    void (*zoomMapTo)(int level);
    void (*prepareMiniMap)();
    // The hex under a client position; place is the position across the hex 0..99.
    bool (*hexAtMouse)(int mx, int my, int* hx, int* hy, int* place);

    // Status line over the map (battle screens). Each prints into the current pane at the text cursor.
    int (*unitAtStackPlace)(int hx, int hy, int place); // -1 none
    void (*printHexDetails)(int hx, int hy);          // height and terrain description
    void (*printUnitDetails)(int unit);               // formation code, name, status, height, terrain
    int (*cursorForHex)(int hx, int hy, int unit);    // 0 arrow, 1 gunsight
    void (*drawUnitTypePanel)(int slot);
    bool (*mapShownInStatusLine)(); // gStatusShowsMap

    // The turn panel: the battle's current turn and the badge frame of a side's nation (picture set 3).
    int (*currentTurn)();
    int (*nationBadgeFrame)(int side);

    // The game's random generator: a number 0..n-1.
    int (*randomBelow)(int n);

    // Waits of the common helpers; both service the window messages while they wait.
    void (*waitMilliseconds)(int32_t ms);
    void (*waitOrKey)(int32_t ms);
};

extern ShellHooks gShellHooks;

// Puts every hook back to its default.
void resetShellHooks();

// The defaults of the preferences the shell reads, as the preferences file gives them.
int16_t defaultPrefValue(int index);
int16_t shellPref(int index);
