#pragma once
// Retreat moves at the end of a turn, surrender and dispersal, and the small reactions of units
// under fire.
#include <cstdint>

// Set while moveRetreatingUnits runs (reaction fire consults it).
extern uint8_t gRetreatMovesActive;

// unit -1: every unit of the side (end of turn); else only that unit.
void moveRetreatingUnits(int16_t side, int16_t unit);
void checkSurrenders(int16_t side);
bool surrenderToEnemy(int16_t unit, int16_t enemy, int16_t chance);
// True when the unit was eliminated.
bool checkDisperseOrSurrender(int16_t unit, int16_t attacker, bool allowSurrender);
void reactToIncomingFire(int16_t unit, int16_t firer);
void faceUnseenFirer(int16_t unit, int16_t firer);
