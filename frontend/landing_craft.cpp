/*
 * Puts the land units of a side that assaults a beach into landing craft created from its own
 * order of battle. Units that need a craft are marked in an array indexed by unit number, and a
 * mark is cleared once the unit is carried or has had a craft created for it. Formations are
 * loaded into their own transports first, then craft are created for the marked units, and a last
 * pass offers spare places to those still marked. The work is done directly on the shared unit and
 * location records.
 */
#include "frontend/landing_craft.h"

#include <vector>

#include "battleui/battle_state.h"
#include "frontend/purchase.h"
#include "frontend/nations.h"
#include "frontend/purchase_screen.h"
#include "mapview/mapdraw.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// A class outside 0..255 answers false before the movement table is indexed.
bool isAircraftByDefault(int cls) {
    return cls >= 0 && cls < 256 && gClassMovement[cls] == kMoveAircraft;
}

bool availableAtDate(int k) {
    return isAvailableOnBattleDate(int16_t(oob::unitFirstMonth(k)), int16_t(oob::unitFirstYear(k)),
                                   int16_t(oob::unitLastMonth(k)), int16_t(oob::unitLastYear(k)));
}

// Units of the side now carried lose their mark.
void unmarkCarried(int16_t side, std::vector<uint8_t>& mark) {
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        if (gUnit[i].inUse && gUnit[i].side == side && gUnit[i].carriedBy >= 0) mark[size_t(i)] = 0;
}

// loadPassenger answers with a unit number, and only the carrier's own number counts as success
// here.
bool loaded(int16_t carrier, int16_t passenger) {
    return loadPassenger(carrier, passenger) == carrier;
}
} // namespace

bool needsNoLandingCraft(int cls) {
    static constexpr int kList[] = {33,  34,  35,  41,  42,  43,  44,  46,  50,  53,
                                    134, 135, 197, 198, 199, 203, 204, 205, 221, 222};
    for (int c : kList)
        if (c == cls) return true;
    return isAircraftByDefault(cls);
}

void offerLandingCraftPurchase(int16_t side) {
    if (side < 0 || side > 1 || gScenario.mission[side] != 0 || !gBeach) return;
    if (gEditorMode) {
        const int32_t saved = gCurrentPane;
        gCurrentPane = kPaneHint;
        gfxFillPane(gPanes[kPaneHint], 12);
        // Only n or N declines; another key or a click goes on with the purchase. gLastKey is
        // zeroed before the wait so that an earlier key press is not read as the answer, and the
        // pane is restored before either outcome.
        printTextAt(8, 4, "Buy Landing Craft for %s (Y/N)?",
                    nationShortName(static_cast<int16_t>(gScenario.nation[side])));
        presentBackBuffer();
        gLastKey = 0;
        waitForKeyOrClick();
        const int16_t key = gLastKey;
        gCurrentPane = saved;
        if (key == 'n' || key == 'N') return;
    }
    loadAllFormations(side, 0);
    std::vector<uint8_t> mark(tqz::kMaxUnits, 0);
    // Map edge 0 gives direction 0 and map edge 1 gives direction 3.
    const int dir = 3 * gScenario.mapEdge[side];
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side || u.status >= 4 || u.offMapUnit || u.airUnit || u.swimSpeed >= 6 ||
            needsNoLandingCraft(u.unitClass))
            continue;
        mark[size_t(i)] = 1;
        u.offMap = 0;
        gLoc[i].hullDirection = gLoc[i].turretDirection = int16_t(dir);
        u.hullBearing = u.turretBearing = hexDirectionBearing(int16_t(dir));
        setUnitMapIcons(side, i);
        u.status = 0;
        updateUnitIcon(i);
    }
    // The marked units have just been put back on the map with status 0, so loading runs again,
    // and those that found a place in the side's own transports then lose their mark.
    loadAllFormations(side, 0);
    unmarkCarried(side, mark);

    loadNationOob(gScenario.nation[side]);
    int16_t small = 0, large = 0, fallback = 0;
    // Later types overwrite earlier ones, so the highest matching index wins. Zero stands for no
    // type found, and a class 41 type with a lift of at least 13 then serves as the small craft.
    for (int k = 0; k <= oobl::kMaxUnit; ++k) {
        if (!availableAtDate(k)) continue;
        const int cls = oob::unitClass(k), lift = oob::unitLiftCapacity(k);
        if (cls == 34 && lift >= 13) small = int16_t(k);
        if (cls == 41 && lift >= 248) large = int16_t(k);
        if (cls == 41 && lift >= 13) fallback = int16_t(k);
    }
    if (!small) small = fallback;

    int smallRequests = 0;
    bool created = true;
    // Passes repeat while the last one created a craft. Each creation clears a mark, so the loop
    // must end.
    while (created) {
        created = false;
        for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
            if (!mark[size_t(i)]) continue;
            UnitRec& u = gUnit[i];
            int16_t type = large;
            if (!u.isVehicle) {
                // Counts requests by units that are not vehicles, over all passes: requests 1 to
                // 40 ask for the small craft, the 41st and later for the large one.
                ++smallRequests;
                type = smallRequests >= 41 ? large : small;
            }
            const int16_t craft = allocateUnit(side);
            if (craft < 0) return;
            if (!type) continue;
            if (!createUnitFromOob(craft, type, side, 1)) continue;
            created = true;
            UnitRec& c = gUnit[craft];
            c.coreUnit = 0;
            c.formation = u.formation;
            // The craft joins the passenger's formation 60 places further on: place 3 gives 63.
            c.formPlace = uint8_t(u.formPlace + 60);
            // Cleared before loading, so a unit that its new craft refuses does not get a second
            // one.
            mark[size_t(i)] = 0;
            if (!loaded(craft, i)) continue;
            const bool largeCraft = type == large;
            // Fills the craft with later marked units of the same formation. Amphibious units are
            // passed over, while a vehicle ends the filling of a small craft and a refused load
            // ends that of either size.
            for (int16_t k = int16_t(i + 1); k < tqz::kMaxUnits; ++k) {
                if (!mark[size_t(k)] || gUnit[k].formation != u.formation) continue;
                if (gClassMovement[gUnit[k].unitClass] == kMoveAmphibious) continue;
                if (!largeCraft && gUnit[k].isVehicle) break;
                if (!loaded(craft, k)) break;
                mark[size_t(k)] = 0;
            }
        }
    }
    loadAllFormations(side, 0);
    unmarkCarried(side, mark);
    for (int16_t j = 0; j < tqz::kMaxUnits; ++j) {
        const UnitRec& c = gUnit[j];
        if (!c.inUse || c.side != side || c.status >= 4) continue;
        if (c.unitClass != 33 && c.unitClass != 34 && c.unitClass != 41) continue;
        // Only units numbered after the craft are offered a place. A refusal does not end the
        // search here, since a later unit may still fit.
        for (int16_t k = int16_t(j + 1); k < tqz::kMaxUnits; ++k) {
            if (!mark[size_t(k)]) continue;
            if (gClassMovement[gUnit[k].unitClass] == kMoveAmphibious) continue;
            if (c.unitClass != 41 && gUnit[k].isVehicle) continue;
            if (loaded(j, k)) mark[size_t(k)] = 0;
        }
    }
}
