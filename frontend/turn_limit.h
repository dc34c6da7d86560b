#pragma once
// The turns a generated battle adds to its turn limit: large maps, defensive missions, water and
// winter, and the location's own extra turns, never beyond 70 turns in all.
#include <cstdint>

// The location's own extra turns from the location table; 0 for a code outside the table.
uint8_t locationExtraTurns(int16_t location);

// The number to add to gScenario.turnLimit (negative for small maps). Draws from the game's
// generator in the order: the defence draw, or the two delay draws; then the water or winter draw.
int16_t computeTurnLimit(int16_t location);
