#pragma once
// The set-up choices of a battle that the set-up screens share: who plays, buys and deploys each
// side, the map type, the light level and the rules switch.
#include <cstdint>

extern uint8_t gPlayerIsComputer[2]; // the set-up screens' copy of gEmail's computer bytes
extern uint8_t gCustomMap;           // 1 a stored map, 0 a random map
extern uint8_t gPurchaseMode;        // 1 each side as gCompBuy says, 2 side 0 always by hand
extern uint8_t gRulesSwitch;         // a fire and spotting rule only the campaign set-up turns on
extern uint8_t gLightLevel;          // 5 noon
extern uint8_t gMapTextOn;           // the map's place names shown
