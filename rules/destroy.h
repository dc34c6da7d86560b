#pragma once
// The one way a unit leaves the battle as a loss, and the effect markers of hit units.
#include <cstdint>

constexpr int16_t kMarkerBurning = 1467; // three variants
constexpr int16_t kMarkerImmobilised = 1483;
constexpr int16_t kMarkerKnockedOut = 1490;

// killer: the unit credited with the kill, or -1. killPassengers is always 1.
void destroyUnit(int16_t unit, int16_t killPassengers, int16_t killer);
// variants 0: exactly picture; n > 0: one of picture .. picture + n - 1.
void placeEffectMarker(int16_t unit, int16_t picture, int16_t variants);
