#include "campaign/core_reset.h"

UserNodePointHooks gUserNodePoints;

int32_t userNodeBuyPoints() {
    return gUserNodePoints.buyPoints ? gUserNodePoints.buyPoints() : 0;
}
int32_t userNodeSupportPoints() {
    return gUserNodePoints.supportPoints ? gUserNodePoints.supportPoints() : 0;
}
void resetCoreAfterBattle() {}
uint8_t campaignBattlePoints(uint8_t) {
    return 1;
}
int32_t campaignSupportPoints(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t campaignComputerPoints(int32_t) {
    return 0;
}
