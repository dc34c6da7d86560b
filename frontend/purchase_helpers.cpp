#include "frontend/purchase_helpers.h"

#include "ai/purchase.h"
#include "mapview/mapview.h"
#include "rules/endturn.h"
#include "shell/hints.h"
#include "state/oob_tables.h"
#include "state/state.h"

BuyComputerForceFn gBuyComputerForce = buyComputerForce;

void resetBuyComputerForce() {
    gBuyComputerForce = buyComputerForce;
}

void runComputerPurchase(int16_t side) {
    gActiveSide = side;
    setMouseCursor(nullptr, 2);
    if (side < 0 || side > 1) return; // there is no such side to buy for
    forgetOobRefusals();              // a refused file is named where the force is bought
    // A force bought afresh counts as unbroken until the first end-of-turn test.
    gForceBroken[side] = 0;
    if (gBuyComputerForce) gBuyComputerForce(side, gScenario.nation[side]);
}
