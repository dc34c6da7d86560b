#pragma once
// The damage roll of a hit on a soft target: casualties, destruction, pulling back, cover.
#include <cstdint>

// chance: whole hundreds are certain casualties; firer -1 when there is none.
void applySoftTargetHit(int16_t target, int16_t kill, int16_t warhead, int16_t chance, int16_t firer);
int16_t rollInfantryCasualties(int16_t target, int16_t warhead, int16_t kill, int16_t chance);
