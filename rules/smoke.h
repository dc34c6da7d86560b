#pragma once
// Smoke on the map: the smoke level and picture of each hex, its decay and drift at the end of a
// side's turn, and smoke laid by fire orders, dischargers and screening.
#include <cstdint>

void addSmokeToHex(int16_t x, int16_t y, int16_t amount);
void decaySmoke();
// Orders 1002 (indirect) and 1003 (direct) smoke of one weapon slot at hex (x, y).
void fireSmoke(int16_t unit, int16_t slot, int16_t x, int16_t y);
void fireSmokeDischargers(int16_t unit);
// unit saw enemy fire at it: it screens three quarters of the way toward the enemy.
void fireScreeningSmoke(int16_t unit, int16_t enemy);
