// Duplex-drive tanks change picture while they swim; kept apart from the move so that the
// units-per-hex count can refresh it without the whole move.
#include <algorithm>

#include "rules/move.h"

#include "state/state.h"

namespace {
constexpr uint8_t kSwimmingTankClass = 134;

// The picture of one swimming tank for the hex it stands on. Kept out of line: the walk below is
// the hot part, and it stays a few instructions a unit only with this out of it.
[[gnu::noinline]] void updateSwimmingTank(int i) {
    UnitRec& u = gUnit[i];
    if (!u.inUse || u.status >= kStatusDestroyed) return;
    LocRec& l = gLoc[i];
    bool onWater = false;
    if (l.x >= 0 && l.y >= 0 && l.x < gMaxX && l.y < gMaxY && l.x < tqz::kMapCols && l.y < tqz::kMapRows) {
        const int h = hexIndex(l.x, l.y);
        onWater = (gBlock[h].terrainFlags & kTerWater) || gTerId[h] == 40;
    }
    if (onWater && u.ddState != 4) {
        u.ddState = 4;
        u.swimSave[0] = l.frame;
        u.swimSave[1] = l.frame2;
        l.frame = 3900;
        l.frame2 = -1;
    } else if (!onWater && u.ddState == 4) {
        u.ddState = 0;
        l.frame = u.swimSave[0];
        l.frame2 = u.swimSave[1];
        u.swimSave[0] = u.swimSave[1] = 0;
    }
}
} // namespace

void updateSwimmingTanks() {
    // Every unit count and every path search asks this, and almost no unit is a swimming tank: the
    // walk tests the class alone, with the bound read once (a tank's update writes only its own
    // records, never the count).
    const int n = std::clamp<int>(gUnitCount, 0, tqz::kMaxUnits);
    int i = 0;
    // Eight classes a test, one compare each; a block with a tank in it is then taken unit by unit.
    for (; i + 8 <= n; i += 8) {
        const UnitRec* const u = gUnit + i;
        if (u[0].unitClass != kSwimmingTankClass && u[1].unitClass != kSwimmingTankClass &&
            u[2].unitClass != kSwimmingTankClass && u[3].unitClass != kSwimmingTankClass &&
            u[4].unitClass != kSwimmingTankClass && u[5].unitClass != kSwimmingTankClass &&
            u[6].unitClass != kSwimmingTankClass && u[7].unitClass != kSwimmingTankClass)
            continue;
        for (int k = i; k < i + 8; ++k)
            if (gUnit[k].unitClass == kSwimmingTankClass) updateSwimmingTank(k);
    }
    for (; i < n; ++i)
        if (gUnit[i].unitClass == kSwimmingTankClass) updateSwimmingTank(i);
}
