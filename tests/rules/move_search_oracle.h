#pragma once
// The movement price, move radius and path search kept as they were before the searches were
// rebuilt, for the equivalence suite to compare with: same globals written, same results.
#include <cstdint>

int16_t oracleHexMoveCost(int16_t x, int16_t y, int16_t unit, int16_t strict);
void oracleMoveRadius(int16_t unit);
int16_t oracleFindPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
