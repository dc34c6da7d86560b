#pragma once
// Fire out of turn at an enemy that has just shown itself or has just hit the reactor.
#include <cstdint>

// 1 when the reactor fired, close-assaulted, or has no weapon in the chosen slot; else 0.
int16_t triggerReactionFire(int32_t reactor, int32_t target);
