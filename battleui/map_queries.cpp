/*
 * Answers questions about the unit and hex arrays and moves the view for the battle screens. The
 * stepping functions scan the whole unit array on each call and keep the best candidates, so no
 * sorted list has to be kept up to date when units change. Hexes are reached through hexIndex(),
 * after the coordinates have been held to the map's size. The view functions work through shared
 * state: they set the cursor hex, the overlay bytes or the flag objects, then have the map view
 * centre itself or keep the cursor inside it.
 */
#include "battleui/map_queries.h"

#include "battleui/battle_state.h"
#include "mapview/mapview.h"
#include "mapview/nation.h"
#include "rules/los.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {

// Both limits matter: gUnitCount says how many records are in play, kMaxUnits how many the arrays
// hold.
bool isUnit(int16_t unit) {
    return unit >= 0 && unit < gUnitCount && unit < tqz::kMaxUnits;
}

// A unit the stepping keys may land on.
bool eligible(int16_t i, int16_t side, bool all) {
    const UnitRec& r = gUnit[i];
    if (!r.inUse || r.side != side) return false;
    if (all) return true;
    if (r.carriedBy >= 0) return false;
    // Editor mode 1 skips the tests below, so units still off the map or due as reinforcements can
    // be stepped to; carried ones are already ruled out above.
    if (gEditorMode == 1) return true;
    return r.status <= kStatusRouted && !r.offMap && !r.offMapUnit && r.reinforceTurn == 0;
}

int unitCount() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}

} // namespace

namespace {

// The next eligible unit after (f, p) in formation and place order: the same formation's next
// place, else the next formation's first place, else the first of a lower formation (the wrap).
// dir -1 reads both keys backwards, which makes it the previous unit. Keys are compared strictly,
// so on equal keys the lowest index wins.
int16_t stepUnit(int16_t unit, int f, int p, int16_t side, bool all, int dir) {
    f *= dir;
    p *= dir;
    int16_t same = -1, above = -1, below = -1;
    auto before = [dir](int16_t a, int16_t b) { // a's key comes before b's
        const int fa = dir * gUnit[a].formation, fb = dir * gUnit[b].formation;
        return fa < fb || (fa == fb && dir * gUnit[a].formPlace < dir * gUnit[b].formPlace);
    };
    // From formation 2, place 3 with dir 1, a unit at 2/5 competes for same, one at 3/0 for above
    // and one at 1/0 for below. A unit at 2/1 or 2/3 enters no group, so the starting unit cannot
    // be its own successor here.
    for (int16_t i = 0; i < unitCount(); ++i) {
        if (!eligible(i, side, all)) continue;
        const int fi = dir * gUnit[i].formation, pi = dir * gUnit[i].formPlace;
        int16_t* best = nullptr;
        if (fi == f && pi > p)
            best = &same;
        else if (fi > f)
            best = &above;
        else if (fi < f)
            best = &below;
        if (best && (*best < 0 || before(i, *best))) *best = i;
    }
    if (same >= 0) return same;
    if (above >= 0) return above;
    if (below >= 0) return below;
    return unit;
}

} // namespace

int16_t nextUnitOfSide(int16_t unit, int16_t side, uint8_t all) {
    // The key -1/-1 lies before formation 0, so the search starts at the side's first unit in
    // order. This must come before isUnit(), which would hand a negative index straight back.
    if (unit < 0) return stepUnit(unit, -1, -1, side, all != 0, 1);
    if (!isUnit(unit)) return unit;
    return stepUnit(unit, gUnit[unit].formation, gUnit[unit].formPlace, side, all != 0, 1);
}

int16_t previousUnitOfSide(int16_t unit) {
    if (!isUnit(unit)) return unit;
    return stepUnit(unit, gUnit[unit].formation, gUnit[unit].formPlace, gLoc[unit].owner, false, -1);
}

int16_t nextFormationHeadUnit(int16_t unit) {
    if (!isUnit(unit)) return unit;
    const int16_t side = gLoc[unit].owner;
    const int f = gUnit[unit].formation;
    int16_t next = -1, lowest = -1;
    // One pass keeps the lowest formation above f and the lowest of all for the wrap. With
    // formations 1, 4 and 6 on the map, 4 leads to 6 and 6 leads to 1.
    for (int16_t i = 0; i < unitCount(); ++i) {
        const UnitRec& r = gUnit[i];
        if (!r.inUse || r.side != side || gLoc[i].x < 0 || gLoc[i].x >= gMaxX) continue;
        if (r.formation > f && (next < 0 || r.formation < gUnit[next].formation)) next = i;
        if (lowest < 0 || r.formation < gUnit[lowest].formation) lowest = i;
    }
    if (next >= 0) return next;
    if (lowest >= 0) return lowest;
    return unit;
}

void centreMapOnUnit(int16_t unit) {
    if (!isUnit(unit)) return;
    int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    // A carrier off the map stands for its passenger. Unit 0 is a passenger like any other.
    const int16_t passenger = gUnit[unit].nextPassenger;
    if (x < 1 && isUnit(passenger)) {
        x = gLoc[passenger].x;
        y = gLoc[passenger].y;
    }
    if (x < 1 || x > gMaxX - 1 || y < 1 || y > gMaxY - 1) return;
    gCursorX = x;
    gCursorY = y;
    centreMapView(x, y, false, gActiveSide);
}

void clearHexOverlay() {
    // The smaller of the two sizes keeps the loop inside both the scenario's map and the block
    // array.
    const int w = gMaxX < tqz::kMapCols ? gMaxX : tqz::kMapCols;
    const int h = gMaxY < tqz::kMapRows ? gMaxY : tqz::kMapRows;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            gBlock[hexIndex(x, y)].overlay = 0;
}

void showVictoryHexFlags(uint8_t redraw, uint8_t toggle) {
    if (toggle) gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(1 - gPref[PREF_OBJ_FLAGS]);
    if (gPref[PREF_OBJ_FLAGS] == 0) {
        // Switching off also removes the overlay and returns early, so the view is not centred and
        // `redraw` has no effect on this path.
        for (int i = 0; i < 21; ++i) {
            gLoc[tqz::kLocFlagBase + i].hidden = 1;
            removeMapObject(tqz::kLocFlagBase + i);
        }
        clearHexOverlay();
        keepCursorHexInsideView();
        return;
    }
    const bool sameNation = gScenario.nation[0] == gScenario.nation[1];
    for (int i = 0; i < 21; ++i) {
        LocRec& flag = gLoc[tqz::kLocFlagBase + i];
        const uint8_t owner = gScenario.objectiveOwner[i];
        if (owner <= 1) {
            // When both sides have the same nation, side 1 looks up its picture with 100 instead,
            // so the two sides do not ask for the same flag.
            const int16_t nation = (sameNation && owner == 1) ? 100 : gScenario.nation[owner];
            flag.frame = static_cast<int16_t>(9500 + getNationPictureFrame(nation, 3));
            flag.hullDirection = 5;
        } else {
            flag.frame = 9524;
            flag.hullDirection = 1;
        }
        flag.frame2 = -1;
        flag.turretDirection = 0;
        flag.hidden = 0;
        flag.owner = 2;
        // An objective slot not in use lies in column 222: off the map.
        placeMapObject(tqz::kLocFlagBase + i, gScenario.objectiveX[i], gScenario.objectiveY[i]);
    }
    centreMapView(gCursorX, gCursorY, redraw != 0, gActiveSide);
}

int16_t pruneSeenList(int16_t observer) {
    if (!isUnit(observer)) return gUnitCount;
    uint8_t* row = &gLosList[observer * tqz::kMaxUnits];
    for (int16_t t = 0; t < unitCount(); ++t) {
        if (!row[t]) continue;
        // The cheap record tests come first, so the line of sight is worked out only for units
        // still in play. A range above 998 counts as out of sight. Entries are cleared here, not
        // added.
        if (gUnit[t].status > kStatusRouted || !gUnit[t].inUse || gLoc[t].hidden ||
            lineOfSightRange(observer, t, effectiveVision(observer)) > 998)
            row[t] = 0;
    }
    return gUnitCount;
}

bool isHexFreeForPlacement(int16_t x, int16_t y) {
    // The bounds must be checked before hexIndex() is used. With gMaxX at 50 the columns 1 to 48
    // pass.
    if (x < 1 || x >= gMaxX - 1 || y < 1 || y >= gMaxY - 1) return false;
    if (x >= tqz::kMapCols || y >= tqz::kMapRows) return false;
    const int i = hexIndex(x, y);
    const uint32_t f = gBlock[i].terrainFlags;
    if (gWire[i] || gMine[i] || gUnitCountMap[i]) return false;
    if (f & (kTerStoneBuilding | kTerWoodBuilding)) return false;
    const uint32_t crossing = kTerWoodBridge | kTerStoneBridge | kTerPavedRoad | kTerSecondaryRoad;
    if ((f & kTerWater) && !(f & crossing)) return false;
    return true;
}
