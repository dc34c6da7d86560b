#pragma once
// The unit data sheet: the order-of-battle values of one unit type of a nation (weapons, ammunition,
// armour, ratings, cost, photo and description), read from the cached order-of-battle file. The
// caller makes the nation's file the cached one first.
#include <cstddef>
#include <cstdint>

// Shows the sheet until a key or a mouse button; the key stays in gLastKey for the caller.
void showUnitDataSheet(int16_t oobIndex, int16_t nation);
void drawUnitDataSheet(int16_t oobIndex, int16_t nation);
// The word that closes an ammunition row for a weapon kind ("" for none).
const char* weaponKindNote(int kind);
// " A3  7   0 \n": reactive armour blocks, a value above 10 read as advanced armour of value - 10.
void formatEraBlocks(char* out, size_t size, const uint8_t* values, int count);
