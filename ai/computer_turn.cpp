#include "ai/computer_turn.h"

void runComputerTurn(int16_t side) { (void)side; }

int16_t chooseFireTarget(int16_t unit) {
    (void)unit;
    return -1;
}

void refreshTurnDisplay(int16_t unit, int16_t side, int16_t mission) {
    (void)unit;
    (void)side;
    (void)mission;
}
