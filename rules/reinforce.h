#pragma once
// Units held back as reinforcements and their arrival at the start of their side's turns.
#include <cstdint>

constexpr int kReinforceChainMax = 12;

void holdReinforcementsOffMap();
void setCarriedReinforcementTurn(int16_t unit, int16_t turn);
void arriveReinforcements(int16_t side);
void releaseReinforcementPassengers(int16_t unit);
