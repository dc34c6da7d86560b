#pragma once
// Preparing the ground before the first turn: the BUILD screen that spends a side's build points on
// minefields, dragon's teeth, barbed wire and fire trenches (and refunds them), and the digging in
// of a side's units.
#include <cstdint>

// The BUILD screen for gActiveSide; runs until Quit or ESC.
void runBuildMenu();
// Digs in the side's fit units (foxholes and vehicle positions); only before the first turn and
// only for an Assault or Defend side.
void entrenchSide(int16_t side);
// Clears the foxhole flag of every hex that no owned foxhole object stands on.
void clearStaleFoxholeFlags();

// The build zone: the column that bounds it, and whether a side may build on (x, y). The editor
// builds anywhere.
int16_t buildLine(int16_t side);
bool insideBuildZone(int16_t side, int16_t x, int16_t y);

// The single build steps on one hex for a side, as the screen's commands run them (the zone is not
// tested here). Each returns true when it changed the map.
bool addMinefield(int16_t side, int16_t x, int16_t y);
bool subtractMinefield(int16_t side, int16_t x, int16_t y);
bool addDragonTeeth(int16_t side, int16_t x, int16_t y);
bool subtractDragonTeeth(int16_t side, int16_t x, int16_t y);
bool addBarbedWire(int16_t side, int16_t x, int16_t y);
bool removeBarbedWire(int16_t side, int16_t x, int16_t y);
bool removeFireTrench(int16_t side, int16_t x, int16_t y);
