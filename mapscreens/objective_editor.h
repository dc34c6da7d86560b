#pragma once
// The SET OBJ screen: the 21 victory objectives of the scenario stepped through one by one, each
// moved to a clicked hex, its value and owner changed, or all of them reset at once.
#include <cstdint>

// The value and owner steps of the screen's buttons and keys on objective k (0..20): a button's
// step of 5 (value 5..245) or a key's step of 10 (50..250), and the owner cycle 0, 1, 2.
void raiseObjectiveValue(int k, int step);
void lowerObjectiveValue(int k, int step);
void cycleObjectiveOwner(int k);

void runObjectiveEditor();
