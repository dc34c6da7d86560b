#include "campaign/rebuild.h"

void refitCoreUnits() {}
void refitUnit(int16_t) {}
void repairUnit(int16_t) {}
void repairSideUnits(int16_t) {}
void runRebuildMenu() {}
uint8_t showRebuildUnitData(int16_t) {
    return 0;
}
int32_t rebuildPointsAfterBattle(int32_t money, int32_t, int16_t, int16_t, int32_t, int16_t, int32_t) {
    return money;
}
int32_t rebuildFixCost(int16_t) {
    return 0;
}
int32_t rebuildRepairCharge(int16_t) {
    return 0;
}
