#include "rules/hooks_fire.h"

#include "platform/gfx/gfx.h"
#include "shell/layout.h"
#include "state/helpers.h"

namespace {
void noBombard(int16_t, int16_t, int16_t, uint8_t) {}
void noAnimate(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void noHex(int16_t, int16_t) {}
void noVoid() {}
void noCentre(int16_t, int16_t, int16_t, int16_t) {}
void noMiniMap(int16_t, int16_t) {}
void placeOnly(int16_t unit, int16_t x, int16_t y) {
    placeMapObject(unit, x, y);
}
int16_t sideZero() {
    return 0;
}
int16_t hexesUnits() {
    return 2;
}
void noOn(int16_t) {}
void noObject(int32_t) {}
void fillPane(int16_t pane, int16_t colour) {
    gfxFillPane(paneFor(pane), colour);
}

constexpr FireHooks kDefaults = {
    noBombard, noAnimate, noHex,    noVoid,     noVoid,   noCentre, noMiniMap, placeOnly, sideZero,
    sideZero,  hexesUnits, noOn,    noOn,       noObject, noOn,     noOn,      fillPane,
};
} // namespace

FireHooks gFireHooks = kDefaults;

void resetFireHooks() {
    gFireHooks = kDefaults;
}
