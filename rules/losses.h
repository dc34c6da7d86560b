#pragma once
// Suppression of friends near a lost unit, and the direction of a pull back or retreat.
#include <cstdint>

void spreadLossSuppression(int16_t unit);
int16_t chooseRetreatDirection(int16_t unit); // 0..5, or 99 when no retreat is possible
int16_t scoreRetreatDirection(int16_t unit, int16_t direction);
int16_t countActiveEnemiesAtHex(int16_t x, int16_t y, int16_t side);
int16_t countEnemiesAtHex(int16_t x, int16_t y, int16_t side);
