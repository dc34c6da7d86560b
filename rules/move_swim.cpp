// Duplex-drive tanks change picture while they swim; kept apart from the move so that the
// units-per-hex count can refresh it without the whole move.
#include "rules/move.h"

#include "state/state.h"

void updateSwimmingTanks() {
    for (int i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        // The class first: it shares a cache line with nothing else the test reads, and almost
        // no unit is a swimming tank.
        if (u.unitClass != 134 || !u.inUse || u.status >= kStatusDestroyed) continue;
        LocRec& l = gLoc[i];
        bool onWater = false;
        if (l.x >= 0 && l.y >= 0 && l.x < gMaxX && l.y < gMaxY && l.x < tqz::kMapCols &&
            l.y < tqz::kMapRows) {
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
}
