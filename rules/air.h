#pragma once
// Aircraft over the map: attack runs and gunship orbits, spotting from the flight path, strike
// targets and stand-off missiles; spotter runs, glider landings, paratroop drops, bombing runs and
// the landing of paratroopers.
#include <cstdint>

// Hex direction of each human air entry or exit code 0..7.
extern const int16_t gAirEntryDirection[8];

// Attack runs (classes 44, 214, 223) and gunship runs (215).
void flyAttackRun(int16_t unit);
void flyGunshipRun(int16_t unit);
void spotFromFlightPath(int16_t unit);
void chooseStrikeTarget(int16_t unit);
bool fireStandOffMissiles(int16_t unit, bool* armFired, bool* pgmFired);
bool fireStandOffMissile(int16_t unit, bool arm);
bool hasPgmWeapon(int16_t unit);

// Air missions.
void takeAircraftOffMap();
void runSpotterPlaneFlights(int16_t side);
void flySpotterPlane(int16_t unit);
void flyGliderLanding(int16_t unit);
void flyParachuteDrop(int16_t unit);
void flyBombingRun(int16_t unit);
bool dropParatrooper(int16_t carrier, int16_t altitude);
bool dropBombsOnHex(int16_t unit, int16_t x, int16_t y);
void applyLandingCasualties(int16_t side);
