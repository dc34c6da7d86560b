#pragma once
// The one-line status text that every screen showing a unit prints beside it. Both operations build
// the text in one shared buffer and return it: the next call of either overwrites it, so a caller
// prints or copies the text before it asks for another.
#include <cstdint>

// Codes 0..6 are the unit status names; 7 "Buttoned", 8 "Immobilised", 9 "Passenger".
extern const char* const gStatusText[10];
extern char gStatusBuffer[120];

// The full text: base word, ",Dug In", the auxiliary marker, the reinforcement text and, with
// withSpeed non-zero, the speed this turn. A Ready vehicle that can neither drive nor swim loses
// its hexes moved this turn.
const char* formatUnitStatus(int16_t unit, uint8_t withSpeed);
// The base word, with ",R[nn]" for a waiting reinforcement when withReinforce is 1.
const char* formatUnitStatusShort(int16_t unit, uint8_t withReinforce);
