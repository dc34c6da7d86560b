/*
 * Start-up values: the computer plays side 1, on a random map.
 */
#include "frontend/battle_setup_state.h"

uint8_t gPlayerIsComputer[2] = {0, 1};
uint8_t gCustomMap = 0;
uint8_t gPurchaseMode = 1;
uint8_t gRulesSwitch = 0;
uint8_t gLightLevel = 5;
uint8_t gMapTextOn = 1;
