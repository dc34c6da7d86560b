/*
 * Answers small questions about hexes, computer control and weapon kill values from shared game
 * state, and leaves that state unchanged.
 */
#include "rules/indirect_util.h"

#include "rules/hooks_indirect.h"
#include "state/helpers.h"

namespace indirect {

int16_t unitAtHex(int16_t x, int16_t y) {
    if (!onGrid(x, y)) return -1;
    return firstUnitOnHex(x, y);
}

bool visibleUnitOnHex(int16_t x, int16_t y) {
    if (!onGrid(x, y)) return false;
    bool seen = false;
    forEachUnitOnHex(hexWord(x, y), [&](int16_t u) {
        // A visible unit makes the visitor return false; otherwise a hidden unit met later could
        // overwrite seen.
        seen = !gLoc[u].hidden;
        return !seen;
    });
    return seen;
}

bool computerPlays(int16_t side) {
    // The value 3 answers true for either side.
    return gSideControl == 3 || gSideControl == side;
}

int16_t killForAmmo(const WeaponRec& w, int16_t ammo) {
    switch (ammo) {
    case kAmmoAP:
        return w.apKill;
    case kAmmoSabot:
        return w.apKillCopy;
    case kAmmoHEAT:
        return w.warheadSize;
    default:
        return w.heKill;
    }
}

void showMessageLine(int16_t x, int16_t y, const char* text) {
    gIndirectHooks.clearMessagePane();
    indirectPrint(x, y, 14, "%s", text);
    gIndirectHooks.updateScreen();
}

} // namespace indirect
