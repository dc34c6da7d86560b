#pragma once
// The trench tool of the terrain tools: one trench hex laid where the player clicks. Outside the
// scenario editor each new trench hex costs a build point of the current side.
#include <cstdint>

inline constexpr int16_t kTrenchTool = 56;

// Lays one trench hex at (x, y) on the inner map (the border ring is never edited). Outside the
// editor nothing is laid while the current side has no build points left.
void applyTrenchTool(int16_t x, int16_t y);

// The trench picture of a hex joined to its neighbours; a hex with no trench beside it shows a
// straight piece rather than none, so a lone trench hex is seen on the map.
int16_t trenchPictureFor(int16_t x, int16_t y);
