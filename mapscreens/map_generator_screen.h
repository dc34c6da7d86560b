#pragma once
// The MAP GENERATOR screen: the random map generator's variables set by hand, starting from the
// presets of the scenario's location, maps generated from them as often as wanted, and saving.
#include <cstdint>

// How an entered value is brought into the range of its row (ids 8..28 of the screen), as the
// screen stores it; the arid and savannah rows answer 0 or 1.
int16_t keepGeneratorValueInRange(int16_t id, int32_t entry);

void runMapGeneratorScreen();
