/*
 * Fills the hook table with functions that do nothing or answer zero or false, so the computer can
 * call through it early.
 */
#include "ai/hooks.h"

namespace {
int16_t noTypes(int16_t, int16_t) {
    return 0;
}
void noPurchase(int16_t, int16_t) {}
void noHq(int16_t) {}
bool notAvailable(int16_t, int16_t) {
    return false;
}
void noFlag(uint8_t) {}
} // namespace

AiHooks gAiHooks = {noTypes, noPurchase, noHq, notAvailable, noFlag};

void resetAiHooks() {
    gAiHooks = AiHooks{noTypes, noPurchase, noHq, notAvailable, noFlag};
}
