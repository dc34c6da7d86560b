#include "battleui/pending_screens.h"

int16_t runHqMenu(int16_t formation) {
    return formation;
}
void showUnitDataSheet(int16_t, int16_t) {}
