#include "battleui/pending_screens.h"

int16_t runHqMenu(int16_t formation) {
    return formation;
}
bool runUnitInfoScreen(int16_t) {
    return false;
}
void showUnitDataSheet(int16_t, int16_t) {}
