#pragma once
// The computer's fire support: which of its guns answer an enemy that shows itself, its
// bombardment and smoke calls, and the directions its aircraft come from and leave by.
#include <cstdint>

// The class groups the fire support tests.
// The mortars the fire-support planner lays on targets (the light and team mortars are left to
// their own formations).
bool isSupportMortarClass(int cls);   // 5, 38, 133, 152, 200, 201, 202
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

// False for a unit of the side or a hidden one; else true when an objective worth 50 or more lies
// within radius hexes of it.
bool isNearValuableObjective(int16_t side, int16_t unit, int16_t radius);
// True when an objective not held by the side lies within 5 hexes of the hex.
bool isNearForeignObjective(int16_t x, int16_t y, int16_t side);
// From turn 3: mortars and guns in reach bombard the first enemy near a valuable objective. True
// when any gun got a mission.
bool bombardEnemyNearObjectives(int16_t side);
// Mortars lay smoke in the middle of the map or near an objective on the odd early turns; from
// turn 5 a bombardment near the objectives comes first.
void planMortarSmokeScreens(int16_t side);
// Running bombardments move onto better targets nearby, or are called off when they would fall
// mostly on the side's own units.
void shiftBombardments(int16_t side);
// An attacking caller smokes the line toward the most dangerous enemy it sees.
void assignSmokeFire(int16_t caller);

// Before the first turn: advance hexes for the side's units, then its smoke, air and artillery
// opening plan.
void planComputerOpeningBombardment(int16_t side);
// The caller's guns bombard the best enemy target it knows of, or, failing one, now and then an
// objective or a likely enemy line.
void assignBombardment(int16_t caller);
