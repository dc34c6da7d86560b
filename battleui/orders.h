#pragma once
// The orders phase: the battle screen on which a human player gives one side's orders for a turn
// (select, move, target and fire, missions, loading, rally, and the battle's housekeeping), its
// command table, raw keys and the orders given by clicks on the map.
#include <cstdint>

// The button ids of the orders screen.
enum OrdersCommand : int16_t {
    kCmdHelp = 2,
    kCmdNextFormation = 3,
    kCmdNextUnit = 4,
    kCmdPreviousUnit = 5,
    kCmdHqMenu = 6,
    kCmdMissionPlanning = 7,
    kCmdRally = 9,
    kCmdLoadMenu = 12,
    kCmdUndo = 13,
    kCmdTargetMenu = 14,
    kCmdFire = 15,
    kCmdDarkAndSmoke = 17,
    kCmdZoomIn = 18,
    kCmdZoomOut = 19,
    kCmdFireAtHex = 20,
    kCmdSmokeAtHex = 21,
    kCmdSave = 22,
    kCmdFireRange = 25,
    kCmdEndTurn = 26,
    kCmdPreferences = 201,
    kCmdEndGame = 219,
    kCmdEncyclopaedia = 401,
    kCmdCheatResult1 = 777, // 777..781: the battle ends with result 1..5
    kCmdCheatResult5 = 781,
    kCmdCheatDestroy = 782,
    kCmdUnloadOrBailOut = 783,
    kCmdCheatReman = 784,
    kCmdReplay = 786,
    kCmdUnitRoster = 910,
};

extern uint8_t gOrdersDone;    // every exit of the orders phase sets it
extern uint8_t gEndedByPlayer; // the game was ended with END GAME outside an e-mail game
extern uint8_t gPickFireHex;   // the mission planning screen picks the hex of a direct fire order
// Set by the rules when they changed units under the orders screen; its next pass redraws.
extern uint8_t gOrdersRedrawRequested;

// One side's orders phase of one turn. The caller reads gTurnEnded, gOrdersDone, gEndedByPlayer,
// gCheatResult and the battle phase and current turn of the scenario afterwards.
void runOrdersPhase(int16_t side);

// What one pass of the orders phase holds; the map clicks work on it.
struct OrdersPass {
    int16_t side = 0;
    int16_t unit = -1; // the current unit, negative when the side has none left
    bool redraw = true;
    bool noUnits = false;
};
// The right click, mini-map and left click orders of one pass; true when the screen must be redrawn.
bool handleOrdersMapClicks(OrdersPass& pass);
// The rules' answer to a move order of the current unit alone to the goal hex.
void moveUnitToHex(OrdersPass& pass, int16_t gx, int16_t gy);

// An e-mail game: either player has a password.
bool isEmailGame();
// The cursor hex brought inside the map's inner area, objective 0's hex when it lies outside.
void clampCursorToMap();
