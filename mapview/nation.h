#pragma once
// The pictures of a nation: button frames, map flag sprites and badge frames, some of which change
// with the battle date.
#include <cstdint>

// kind 1: first button frame of the nation (five states); 2: flag sprite code (9700 + badge);
// 3: badge frame (as a map sprite 9500 + frame); any other kind -1. Entry 100 stands for a second
// force of side 0's nation.
int16_t getNationPictureFrame(int16_t nation, int16_t kind);
