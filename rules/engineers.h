#pragma once
// Minefields, barbed wire and dragon's teeth: what a unit meets on a mined or wired hex, and the
// end-of-turn clearing work of engineers and infantry.
#include <cstdint>

constexpr int16_t kPictureTeeth = 1421;     // + randomBelow(2); + 2 from 10 teeth
constexpr int16_t kPictureMinefield = 1426; // + 0..3 by the mines left
constexpr int16_t kPictureMineBlast = 1548;

// The first obstacle object 5221..6220 on the hex that is a minefield (strength <= 1000) or wire
// (strength above 1000); -1 none.
int32_t findMinefieldObject(int16_t x, int16_t y);
int32_t findWireObject(int16_t x, int16_t y);
int32_t findDragonTeethObject(int16_t x, int16_t y);

void enterMinefield(int16_t x, int16_t y, int16_t unit);
void crossWire(int16_t base, int16_t unit);
void clearDragonTeeth(int16_t side);
void clearWire(int16_t side);
void clearMines(int16_t side);
