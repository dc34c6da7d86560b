#include "rules/indirect_util.h"

#include <algorithm>

#include "rules/hooks_indirect.h"
#include "state/helpers.h"

namespace indirect {

int16_t unitAtHex(int16_t x, int16_t y) {
    if (!onGrid(x, y)) return -1;
    return firstUnitOnHex(x, y);
}

bool visibleUnitOnHex(int16_t x, int16_t y) {
    if (!onGrid(x, y)) return false;
    // The position first, as one word: it is the cheap test, and most units fail it.
    const uint32_t here = hexWord(x, y);
    const int units = std::clamp<int>(gUnitCount, 0, tqz::kMaxUnits);
    for (int j = 0; j < units; ++j)
        if (hexWordOf(gLoc[j]) == here && !gLoc[j].hidden && gUnit[j].inUse) return true;
    return false;
}

bool computerPlays(int16_t side) {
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
