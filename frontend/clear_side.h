#pragma once
// Clearing what one side owns before a new battle is set up.
#include <cstdint>

// Takes every unit in use of the side out of play (deleteUnit), and the foxhole markers of that
// side's unit slots off the map.
void removeSideUnits(int16_t side);
// Frees every formation in use of the side.
void removeSideFormations(int16_t side);
