#pragma once
// Purchase prices: a unit type's base cost scaled by the experience and morale of its crew.
#include <cstdint>

extern const int16_t gNationalExperience[100][13];
extern const int16_t gNationalMorale[100][13];

int16_t battleEra(int16_t year); // the column of the national tables, 0..12
int16_t scaleCostByQuality(int16_t morale, int16_t experience, int16_t cost);
int16_t unitCostForSide(int16_t cost, int16_t side, int16_t moraleMod, int16_t experienceMod);
int16_t baseExperienceForSide(int16_t side);
// The summed cost of the side's units in use (the force value); the second argument is kept 0.
int32_t sumSideUnitCost(int16_t side, int16_t flag);
