#pragma once
// The computer's fire support: which of its guns answer an enemy that shows itself, its
// bombardment and smoke calls, and the directions its aircraft come from and leave by.
#include <cstdint>

// The class groups the fire support tests.
bool isMortarClass(int cls);          // 5, 38, 133, 152, 200, 201, 202
bool isOnMapGunClass(int cls);        // 9, 21, 130, 137, 139, 154, 184
bool isOffMapArtilleryClass(int cls); // 10, 151, 155, 156
bool isStrikeAircraftClass(int cls);  // 44, 214, 215, 223
bool unitHasMineletWeapon(int16_t unit);
// Twice the HE rounds of the bomblet and minelet weapons, plus the HE rounds of every weapon
// whose range is below 2.
int16_t bombLoad(int16_t unit);
// True when the computer plays the side (gSideControl is the side, or 3 for both).
bool computerPlaysSide(int side);

// The artillery of the computer side opposing `side` may answer a unit of `side` that showed
// itself on (x, y): each gun fires with `chance` percent, lowered by 10 with each mission given.
void callComputerBombardOnHex(int16_t x, int16_t y, int16_t chance, uint8_t side);

// The approach direction (0..5) that puts the aircraft's bomb run over the most enemy and the
// fewest own units around its target hex; -1 when none helps.
int16_t bestAirStrikeDirection(int16_t unit);
// Sets an aircraft's entry and exit directions from its target hex; other units are left alone.
void chooseAirEntryExit(int16_t unit);

// A formation acts for the computer when the computer plays its side or it was handed to the
// computer (gFormCon 1).
bool formationUnderComputer(int16_t formation);
// The first suitable gun of the caller's side lays smoke on the hex; the caller's target hex
// becomes the hex.
void callSmokeOnHex(int16_t caller, int16_t x, int16_t y);
// Guns of the caller's side (one, a few or all of them) bombard the hex, clamped into the map.
void bombardHex(int16_t caller, int16_t x, int16_t y);
// The unit's formation mates join its bombardment, each one hex off the target.
void joinFormationBombardment(int16_t unit);
