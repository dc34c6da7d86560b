#include "ai/movement.h"

int16_t gAiGoalX[2], gAiGoalY[2];

void resetAiGoals() {
    gAiGoalX[0] = gAiGoalX[1] = 0;
    gAiGoalY[0] = gAiGoalY[1] = 0;
}

int16_t moveComputerUnit(int16_t) {
    return 0;
}
uint16_t nearestVisibleEnemyRange(int16_t) {
    return 999;
}
bool isRowClearToObjective(int16_t) {
    return false;
}
int16_t chooseLandingBarge(int16_t) {
    return 0;
}
void flyTransportToGoal(int16_t) {}
bool isArmedHelicopter(int16_t) {
    return false;
}
void chooseGoalHex(int16_t) {}
int16_t landingZoneValue(int16_t, int16_t) {
    return 0;
}
