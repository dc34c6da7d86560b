#pragma once
// Who sees whom: the spotting contest and the spotting pass that keeps gLosList and the hidden
// flags of the map objects.
#include <cstdint>

// Set while a pass runs; nested requests (from reaction fire inside a pass) do nothing.
extern uint8_t gSpottingPassActive;
// 1 while a human deployment screen runs: no spotting then. Set by the battle screens.
extern uint8_t gDeploymentScreenActive;

enum SpotMode : int16_t {
    kSpotWhoSeesUnit = 0, // who sees the unit
    kSpotAfterMove = 1,   // both directions, with reaction and return fire
    kSpotAfterFire = 2,   // who sees the firer; the view follows a seen firer
    kSpotLookRound = 3,   // only which enemies the unit sees
};

// Spotting strength of the observer against the target (0 for a bad index).
int32_t spottingValue(int16_t observer, int16_t target);
// Concealment of the target from the observer (0 for a bad index or a target already shown).
int32_t concealmentValue(int16_t observer, int16_t target);
// The spotting pass of one unit; routedObserve 1 lets Routed enemies observe.
void updateUnitSpotting(int16_t unit, int16_t mode, int16_t routedObserve);

// The concealment table by target size (0..6) and cover (2 open, 1 partial, 0 full).
extern const int16_t kConcealmentTable[7][3];
// Divisor of the concealment by shots counted this turn (0..6).
extern const int16_t kShotConcealment[7];
