#pragma once
// The step between two half-turns: deliveries, the other side's missions, recovery, retreats,
// engineers, command links, resupply, shots carried over and the next side's new-turn reset.
#include <cstdint>

// One byte per side, set by the battle driver's end-of-battle test when a force breaks.
extern uint8_t gForceBroken[2];
// Set around each glider landing or parachute drop of the end-of-turn deliveries.
extern uint8_t gAirDeliveryActive;

void endSideTurn(int16_t side);
// True while the end of a side's turn lands the other side's bombardments.
bool otherSidesMissionsLanding();

void resolveAirDeliveries(int16_t side);
void updateWreckMarkers();
void destroyAbandonedEnemyVehicles();
void detectEnemyMines(int16_t unit);
void updateCommandLinks(int16_t side);
void resupplyFromAmmoCarriers(int16_t side);
void capCarriedShots(int16_t side);
void halveCarriedShots(int16_t side);
void resetUnitsForNewTurn(int16_t side);
