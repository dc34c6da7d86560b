#include "frontend/clear_side.h"

#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/state.h"

void removeSideUnits(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (gUnit[i].side != side) continue;
        if (gUnit[i].inUse) deleteUnit(i);
        // Only this side's markers go: the other side's dug-in positions stay with its units. The
        // marker is set off the map directly, as nothing of it is to be redrawn or recorded.
        LocRec& marker = gLoc[tqz::kLocFoxholeBase + i];
        marker.x = -1;
        marker.y = -1;
    }
}

void removeSideFormations(int16_t side) {
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (gForm[f].inUse && gForm[f].side == side) freeFormationSlot(f);
}
