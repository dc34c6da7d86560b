#pragma once
// Carrying the player's force into the scenario of a user campaign node: the node file is loaded
// over the game state and the unit, leader, formation and map-record tables are built anew from
// the player's force (or the node's own side 0 for a fixed core), the node's auxiliary units and
// the node's side 1.
#include <cstdint>

// 1 while the driver's second carry of a node runs (not saved).
extern uint8_t gSecondCarry;

// True when the node file was read and the carry made. False when no scratch block is had, the
// node file cannot be read, or the three forces together pass 1000 units or 400 formations (or a
// unit names no formation 0..399); the game state is then as it was before the call.
uint8_t carryCoreForce(int16_t campaignNumber, int16_t node, uint8_t fixedCore);
