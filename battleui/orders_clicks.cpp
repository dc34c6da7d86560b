// The orders the map itself takes during the orders phase: a right click looks at a hex or a unit,
// a left click selects, moves or targets and fires.
#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "battleui/orders.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "battleui/unit_info.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_turn.h"
#include "rules/los.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

// The list holds one row of kMaxUnits entries per observer, so the answer runs one way: sees(a, b)
// reads row a and tells nothing about whether b sees a. Both indexes must be valid, as nothing is
// checked here.
bool sees(int16_t observer, int16_t target) {
    return gLosList[observer * tqz::kMaxUnits + target] != 0;
}
int classFamilyOf(int16_t u) {
    return gClassFamily[gUnit[u].unitClass];
}

// The right-click turn toward an empty hex or a friend: the hull turns for towed guns and movers,
// the turret for all but infantry.
void turnTowardHex(int16_t u, int16_t x, int16_t y) {
    UnitRec& r = gUnit[u];
    LocRec& l = gLoc[u];
    const int16_t d = hexDirectionToward(l.x, l.y, x, y);
    // Facing is kept twice, as a hex direction in the LocRec and as a bearing in the UnitRec, and
    // each part that turns gets both. A unit of class 0 whose frame2 is -1 does not turn, but its
    // spotting is still updated below.
    if (r.unitClass != 0 || l.frame2 != -1) {
        const int16_t b = bearingBetweenHexes(l.x, l.y, x, y);
        if (classFamilyOf(u) == kFamilyGun || r.moveAllowance > 0) {
            l.hullDirection = d;
            r.hullBearing = b;
        }
        if (classFamilyOf(u) != kFamilyInfantry) {
            l.turretDirection = d;
            r.turretBearing = b;
        }
    }
    updateUnitSpotting(u, 3, 0);
    markVisibleArea(u);
}

// Looking at an enemy: turn toward it, and when it is seen show range and the first weapon's chance.
void lookAtEnemy(int16_t u, int16_t p) {
    UnitRec& r = gUnit[u];
    LocRec& l = gLoc[u];
    if (r.unitClass != 0 || l.frame2 != -1) {
        const int16_t d = hexDirectionToward(l.x, l.y, gLoc[p].x, gLoc[p].y);
        const int16_t b = bearingBetweenHexes(l.x, l.y, gLoc[p].x, gLoc[p].y);
        l.hullDirection = d;
        if (classFamilyOf(u) != kFamilyInfantry) l.turretDirection = d;
        if (!r.isVehicle || r.unitClass == 0) r.hullBearing = b;
        r.turretBearing = b;
    }
    updateUnitSpotting(u, 3, 0);
    markVisibleArea(u);
    // Sight is read only after updateUnitSpotting has run with the new facing. An unseen enemy
    // gets no range or hit chance.
    if (sees(u, p)) {
        const int16_t range = rangeBetweenUnits(u, p);
        // The flag is raised for this one call and dropped straight after, so the calls in
        // targetAndFire run with it at 0.
        gChanceForDisplay = 1;
        int16_t chance = computeHitChance(u, r.weaponSlot[0], p, range, 0);
        gChanceForDisplay = 0;
        if (chance < 0) chance = 0;
        drawUnitSummaryPanel(p, 0);
        gCurrentPane = kPaneMessage;
        printTextAt(200, 2, "RANGE: %u", static_cast<unsigned>(range));
        printTextAt(200, 12, "HIT CHANCE: %d%%", chance);
        updateScreen();
    }
    showBriefUnitInfo(p);
}

bool rightClick(OrdersPass& pass) {
    // False passes the click on to the mini-map and left click handlers. Every later exit returns
    // true, so the screen is redrawn even when no unit could turn.
    if (!pickUnitUnderMouse(pass.side)) return false;
    countUnitsPerHex(pass.side);
    const int16_t all = countAllUnitsAtHex(gCursorX, gCursorY);
    const int16_t visible = countUnitsAtHex(gCursorX, gCursorY);
    // A pick left over from an earlier click must not survive on an empty hex.
    if (all == 0) gPickedUnit = -1;
    const int16_t u = pass.unit;
    if (!isUnitIndex(u)) return true;
    // A right click on the current unit's own hex opens its info screen, which covers the map;
    // that is why the screen pane is cleared and the map redrawn afterwards.
    if (gLoc[u].x == gCursorX && gLoc[u].y == gCursorY) {
        if (runUnitInfoScreen(u)) {
            clearPaneRecorded(kPaneScreen, 0);
            redrawMap(false, pass.side);
            presentBackBuffer();
            updateUnitSpotting(u, 1, 0);
        }
        return true;
    }
    // An enemy on a hex whose visible count is 0 is handled like empty ground, so the click does
    // not give it away.
    if (visible > 0 && isUnitIndex(gPickedUnit) && gLoc[gPickedUnit].owner != gActiveSide)
        lookAtEnemy(u, gPickedUnit);
    else
        turnTowardHex(u, gCursorX, gCursorY);
    return true;
}

// The target-and-fire order of a left click on an enemy unit p.
void targetAndFire(int16_t u, int16_t p) {
    UnitRec& r = gUnit[u];
    LocRec& l = gLoc[u];
    // The order is remembered before anything changes, to tell a repeated click on the same target
    // from a new target.
    const int16_t kept = r.order;
    if (r.unitClass != 0) {
        const int16_t d = hexDirectionToward(l.x, l.y, gLoc[p].x, gLoc[p].y);
        const int16_t b = bearingBetweenHexes(l.x, l.y, gLoc[p].x, gLoc[p].y);
        if (r.moveAllowance > 0 || classFamilyOf(u) == kFamilyGun) {
            l.hullDirection = d;
            r.hullBearing = b;
        }
        if (classFamilyOf(u) != kFamilyInfantry) l.turretDirection = d;
        r.turretBearing = b;
    }
    updateUnitSpotting(u, 3, 0);
    // Finds the largest shot count among slots with a real chance to hit. With shots 3, 5, 2 and
    // chances 0, 40, 60, slot 0 is dropped for its chance, slot 1 sets best to 5 and slot 2 is
    // skipped for having fewer shots. Afterwards only best > 0 matters: some weapon can fire with
    // effect.
    int16_t best = 0;
    for (int16_t s = 0; s < 4; ++s) {
        const int16_t shots = weaponShotsAvailable(u, s, 0);
        if (shots <= best) continue;
        const int16_t range = rangeBetweenUnits(u, p);
        if (computeHitChance(u, r.weaponSlot[s], p, range, s) > 0) best = shots;
    }
    const bool seen = sees(u, p);
    // Same target as before: it fires again and keeps rangingCount, which a new target resets to
    // 0.
    if (kept == p && best > 0 && seen) {
        fireUnitOrder(u);
        if (gShotFired) updateUnitSpotting(u, 2, 0);
    } else if (kept != p && seen && best > 0) {
        r.order = p;
        r.rangingCount = 0;
        const int16_t range = rangeBetweenUnits(u, p);
        // The fire range must reach the new target. With fireRange 5, a target at range 7 raises
        // it to 8; range 255 would give 256, which does not fit the byte, so it stops at 255.
        if (range > r.fireRange) r.fireRange = static_cast<uint8_t>(range + 1 > 255 ? 255 : range + 1);
        fireUnitOrder(u);
        if (gShotFired) updateUnitSpotting(u, 2, 0);
    }
    computeMoveRadius(u);
}

bool leftClick(OrdersPass& pass) {
    if (!pickHexUnderMouse()) return false;
    countUnitsPerHex(pass.side);
    // The cursor indexes gUnitCountMap, so it is checked against the map size first; off the map
    // counts as no units.
    const bool onMap = gCursorX >= 0 && gCursorY >= 0 && gCursorX < gMaxX && gCursorY < gMaxY;
    const int units = onMap ? gUnitCountMap[hexIndex(gCursorX, gCursorY)] : 0;
    if (units == 0) gPickedUnit = -1;
    const int16_t gx = gCursorX, gy = gCursorY;
    const int16_t u = pass.unit;
    const int16_t p = gPickedUnit;
    if (units > 0 && isUnitIndex(u) && p == u) {
        if (gUnit[u].status < kStatusRetreating && gPref[PREF_MOVE_RADIUS] == 1) computeMoveRadius(u);
        return true;
    }
    // Choosing one's own unit comes before the move and fire tests, so a click on a friend selects
    // it and never orders a move there.
    if (isUnitIndex(p) && gUnit[p].status <= kStatusRouted && gLoc[p].owner == gActiveSide) {
        pass.unit = p;
        gRosterUnit = p;
        takeAsCurrentUnit(p);
        return true;
    }
    if (!isUnitIndex(u)) return true;
    const UnitRec& r = gUnit[u];
    // Only a click with no unit picked is a move order. A pinned unit may still move unless its
    // class goes on foot.
    if (p < 0 && (r.status == kStatusReady ||
                  (r.status == kStatusPinned && gClassMovement[r.unitClass] != kMoveFoot))) {
        moveUnitToHex(pass, gx, gy);
        return true;
    }
    if (isUnitIndex(p) && gLoc[p].owner != gLoc[u].owner) targetAndFire(u, p);
    return true;
}

} // namespace

void moveUnitToHex(OrdersPass& pass, int16_t gx, int16_t gy) {
    int16_t u = pass.unit;
    // A unit that has used 200 or more movement gets no move order, alone or as the head of its
    // formation.
    if (!isUnitIndex(u) || gUnit[u].moveUsed > 199) return;
    if (gFormationMode) {
        gCurrentFormation = gUnit[u].formation;
        playUnitSound(u);
        moveFormationToHex(gUnit[u].formation, gx, gy);
        playSoundEffect(256);
        return;
    }
    UnitRec* r = &gUnit[u];
    if (r->moveUsed == 0 && r->status < kStatusRetreating) r->lastStepDirection = 9;
    clearMessagePane();
    drawUnitSummaryPanel(u, 0);
    drawBattleStatusLine();
    updateScreen();
    gMoveInterrupted = 0;
    countUnitsPerHex(pass.side);
    int16_t n = findPath(u, 9999, gLoc[u].x, gLoc[u].y, gx, gy);
    const int16_t dist = hexDistance(gLoc[u].x, gLoc[u].y, gx, gy);
    // Leaves before keepUndoState, so a goal that cannot be reached does not overwrite the undo
    // state.
    if (n <= 0 && dist >= 2) return;
    keepUndoState(u);
    // A goal next door is stepped to directly even without a path; the repetition never takes more
    // steps than the path holds (one for the direct step).
    int16_t steps = n > 0 ? n : 1;
    bool first = true;
    while (steps-- > 0) {
        int16_t sx = gx, sy = gy;
        // Path steps are stored goal first and taken from the end: with n = 3 the unit heads for
        // entry 2, then 1, then 0.
        if (dist > 1 && n > 0) {
            sx = gPathSteps[n - 1].x;
            sy = gPathSteps[n - 1].y;
        }
        const bool moved = gTurnRules.moveUnitTowardHex(sx, sy, u, 2, 1, 0, 0) != 0;
        --n;
        if (moved && first) {
            playUnitSound(u);
            first = false;
        }
        bool ended = false;
        // A step can end with the unit aboard a carrier or out of play. The carrier, or the side's
        // next unit, then becomes the current one, and both u and r must be switched, since the
        // code after the loop uses them.
        if (r->carriedBy >= 0 && isUnitIndex(r->carriedBy)) {
            u = r->carriedBy;
            ended = true;
        } else if (!r->inUse) {
            u = nextUnitIndexOfSide(pass.side, u, false);
            ended = true;
        }
        if (ended) {
            pass.unit = u;
            if (!isUnitIndex(u)) return;
            r = &gUnit[u];
            takeAsCurrentUnit(u);
        }
        if (r->status < kStatusDestroyed) keepHexInsideView(gLoc[u].x, gLoc[u].y);
        if (ended || gMoveInterrupted || !moved || (gLoc[u].x == gx && gLoc[u].y == gy)) break;
    }
    const int fam = classFamilyOf(u);
    if (fam == kFamilyInfantry || fam == kFamilySupport || r->unitClass == 42) {
        if (r->carriedBy >= 0) playSoundEffect(1);
    } else {
        playSoundEffect(256);
    }
    // A unit that is retreating or worse leaves the game at the left or right edge. With gMaxX 40
    // that means columns 0, 1 and 39; a negative column is left alone.
    if ((gLoc[u].x < 2 || gLoc[u].x >= gMaxX - 1) && r->status >= kStatusRetreating && gLoc[u].x >= 0) {
        removeMapObject(u);
        r->offMap = 1;
        clearMessagePane();
        printTextAt(18, 4, "%.15s EXITS MAP", r->name);
        updateScreen();
        pauseAfterMessage();
    }
    if (gPref[PREF_MOVE_RADIUS] == 1) computeMoveRadius(u);
}

bool handleOrdersMapClicks(OrdersPass& pass) {
    if (rightClick(pass)) return true;
    if (handleMiniMapClick(pass.side, true)) {
        // The press is used up here so that it is not taken again as a map click on a later pass.
        gMouseLeft = 0;
        return true;
    }
    return leftClick(pass);
}
