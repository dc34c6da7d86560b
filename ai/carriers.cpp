#include "ai/carriers.h"

void pairCarriersWithInfantry(int16_t) {}
void runCarrierTactics(int16_t) {}
void scoutTowardTarget(int16_t) {}
