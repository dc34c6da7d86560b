#include "frontend/clear_side.h"

#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/state.h"

void removeSideUnits(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        if (gUnit[i].inUse && gUnit[i].side == side) deleteUnit(i);
        // Every index's foxhole marker goes, whatever the unit's side: the next battle's positions
        // are dug afresh. It is set off the map directly, as nothing of it is to be redrawn or
        // recorded.
        LocRec& marker = gLoc[tqz::kLocFoxholeBase + i];
        marker.x = -1;
        marker.y = -1;
    }
}

void removeSideFormations(int16_t side) {
    for (int16_t f = 0; f < tqz::kMaxForms; ++f)
        if (gForm[f].inUse && gForm[f].side == side) freeFormationSlot(f);
}
