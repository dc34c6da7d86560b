#pragma once
// The one entry through which a computer-controlled side buys its force.
#include <cstdint>

// The computer player's buying of a whole force within gAllowed (the computer player's
// buyComputerForce; tests put their own in its place).
using BuyComputerForceFn = void (*)(int16_t side, int16_t nation);
extern BuyComputerForceFn gBuyComputerForce;
void resetBuyComputerForce();

// The caller has set gAllowed; it puts the arrow cursor back and shows the purchases afterwards.
// Leaves gActiveSide at the buying side and the side's force unbroken.
void runComputerPurchase(int16_t side);
