#pragma once
// An attacking computer side mounts its foot units on its carriers, and sends its scouts ahead in
// the first turns.
#include <cstdint>

// Pairs each fit carrier of the side with the nearest fit foot unit and the reverse (pairedUnit,
// mutual); units without a partner get -1. Only for an attacking side the computer plays.
// The vehicle, boat and aircraft classes that carry foot units.
bool isBoardingCarrierClass(int cls);
void pairCarriersWithInfantry(int16_t side);
// One unit of a pair acts: unloads under threat, drives to its partner or lets it come, takes it
// on board, or heads for the nearest objective.
void runCarrierTactics(int16_t unit);
// A recce unit goes up to three hexes toward its target or nearest objective, then holds.
void scoutTowardTarget(int16_t unit);
