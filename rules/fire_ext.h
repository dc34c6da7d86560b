#pragma once
// The movement, transport and indirect-fire rules the fire rules call, as those rules give them.
// Kept here until their own headers are in the folder.
#include <cstdint>

// Movement and transport.
extern int16_t gUndoUnit; // the unit whose last move can still be undone
int16_t moveUnitTowardHex(int16_t goalX, int16_t goalY, int16_t unit, int16_t tries, int16_t spot,
                          int16_t insist, int16_t reversing);
int16_t hexMoveCost(int16_t x, int16_t y, int16_t unit, int16_t strict);
int16_t unloadPassengers(int16_t carrier, int16_t spotAfter, int16_t blast, int16_t blastArg,
                         int16_t attacker);
int16_t bailOutCrew(int16_t vehicle, int16_t forced, int16_t suppression);
int16_t updateUnitIcon(int16_t unit);

// Blast, smoke, scatter and terrain damage; indirect fire missions.
void applyBlastToHex(int16_t x, int16_t y, int16_t target, int16_t firer, int16_t weapon, int16_t ammo);
void blastUnitsAroundHex(int16_t x, int16_t y, int16_t source);
void impactShellOnHex(int16_t x, int16_t y, int16_t weapon, int16_t heavy);
void damageTerrain(int16_t x, int16_t y, int16_t blast);
void scatterHex(int16_t n, int16_t x, int16_t y, int16_t* outX, int16_t* outY);
void addSmokeToHex(int16_t x, int16_t y, int16_t amount);
void fireSmoke(int16_t unit, int16_t slot, int16_t x, int16_t y);
void fireSmokeDischargers(int16_t unit);
void resolveIndirectFireMission(int16_t firer, int16_t slot, int16_t x, int16_t y);
void fireMinelets(int16_t firer, int16_t slot, int16_t x, int16_t y);
void offMapShotOrigin(int16_t unit, int16_t* x, int16_t* y);
