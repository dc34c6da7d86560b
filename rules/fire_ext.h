#pragma once
// The neighbouring rules the fire rules call. The blast, smoke and indirect-fire rules are given
// here as those rules define them, until their own headers are in the folder.
#include <cstdint>

// Movement, transport and icons come from their own headers.
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"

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
