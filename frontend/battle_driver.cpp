#include "frontend/battle_driver.h"

void runBattle() {}
