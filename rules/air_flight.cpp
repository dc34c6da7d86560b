/*
 * Small steps that a flight strings together, all working on the shared unit and location tables
 * through a unit number. A flight limits its entry and exit codes, turns the entry code into a
 * direction, walks from the aim hex out to the map edge to find its start, and later turns to the
 * exit or goes down. Going down only changes status and pictures; the caller flies the aircraft on
 * until it calls the crash, which takes it off the map and damages the hex.
 */
#include "rules/air_flight.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "rules/air.h"
#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/move_cost.h"
#include "rules/terrain_damage.h"
#include "state/helpers.h"
#include "state/prefs.h"

using namespace indirect;

const int16_t gAirEntryDirection[8] = {4, 5, 0, 1, 1, 2, 3, 4};

namespace airflight {

bool strictlyInside(int16_t x, int16_t y) {
    return x > 0 && x < gMaxX - 1 && y > 0 && y < gMaxY - 1;
}

int16_t damageCapacity(int16_t unit) {
    // The floor of 1 keeps an undamaged aircraft, with 0 loss points, from counting as going down
    // when its armour value is 0.
    return std::max<int16_t>(1, gUnit[unit].armour[0][0]);
}

int16_t flightViewSide(int16_t unit, bool bombing) {
    const int16_t side = gUnit[unit].side < 2 ? gUnit[unit].side : 0;
    if (!bombing) return computerPlays(side) ? static_cast<int16_t>(1 - side) : side;
    if (gScenario.currentTurn < 1) return 0;
    const int16_t current = gIndirectHooks.activeSide();
    if (computerPlays(current)) return static_cast<int16_t>(1 - current);
    return static_cast<int16_t>(1 - side);
}

void limitAirCodes(int16_t unit, int16_t limit) {
    UnitRec& u = gUnit[unit];
    // One code over the limit resets both: with limit 6, entry 7 and exit 2 become 1 and 4.
    if (u.airEntryZone > limit || u.airExitZone > limit) {
        u.airEntryZone = 1;
        u.airExitZone = 4;
    }
}

int16_t airDirection(int16_t unit, bool exit) {
    UnitRec& u = gUnit[unit];
    const int16_t side = u.side < 2 ? u.side : 0;
    if (computerPlays(side)) {
        // A computer side's codes are used as hex directions and skip the table. The hook runs on
        // the entry call only, so entry has to be asked for before exit.
        if (!exit) gIndirectHooks.chooseAirEntryExit(unit);
        return wrapDirection(exit ? u.airExitZone : u.airEntryZone);
    }
    const uint8_t code = exit ? u.airExitZone : u.airEntryZone;
    return gAirEntryDirection[code < 8 ? code : 1];
}

void findEntryHex(int16_t ax, int16_t ay, int16_t d, int16_t maxSteps, int16_t* x, int16_t* y) {
    int16_t cx = ax, cy = ay;
    auto nearEdge = [](int16_t hx, int16_t hy) {
        return hx < 3 || hx >= gMaxX - 2 || hy < 3 || hy >= gMaxY - 2;
    };
    // An aim already near the edge is returned unchanged. With gMaxX 50 the walk stops at x 2 or
    // 48, which strictlyInside still accepts, so a flight can start there.
    for (int16_t i = 0; i < maxSteps && !nearEdge(cx, cy); ++i) {
        int16_t nx = cx, ny = cy;
        stepHex(d, 1, cx, cy, &nx, &ny);
        cx = nx;
        cy = ny;
    }
    *x = cx;
    *y = cy;
}

void faceHex(int16_t unit, int16_t x, int16_t y) {
    const int16_t ux = gLoc[unit].x, uy = gLoc[unit].y;
    if (ux == x && uy == y) return;
    gLoc[unit].hullDirection = hexDirectionToward(ux, uy, x, y);
    gUnit[unit].hullBearing = bearingBetweenHexes(ux, uy, x, y);
}

void turnToExit(int16_t unit, int16_t* aimX, int16_t* aimY) {
    const int16_t d = airDirection(unit, true);
    gLoc[unit].hullDirection = d;
    gUnit[unit].hullBearing = hexDirectionBearing(d);
    *aimX = static_cast<int16_t>(gMaxX + 1);
    *aimY = gLoc[unit].y;
}

int16_t engineSound(int16_t unit) {
    const UnitRec& u = gUnit[unit];
    if (u.moveAllowance > 8) return u.size < 5 ? 84 : 201;
    return 7;
}

void startGoingDown(int16_t unit, bool shortWait) {
    UnitRec& u = gUnit[unit];
    LocRec& l = gLoc[unit];
    u.status = kStatusRetreating;
    l.frame2 = 1480;
    l.turretDirection = l.hullDirection;
    u.turretBearing = u.hullBearing;
    l.hidden = 0;
    gIndirectHooks.placeUnitAndWait(unit, l.x, l.y);
    if (shortWait) gIndirectHooks.wait(40);
    gIndirectHooks.playSound(5);
    gIndirectHooks.clearMessagePane();
    indirectPrint(12, 4, 14, "%.15s GOING DOWN ***", u.name);
    gIndirectHooks.updatePane(3);
}

void crashAircraft(int16_t unit, bool bomber) {
    UnitRec& u = gUnit[unit];
    // The hex is read before removeMapObject takes the aircraft off it; both pictures and the
    // shell impact need it.
    const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
    gImpactSound = 0;
    gIndirectHooks.animateShot(x, y, x, y, 1, 1526, -1);
    removeMapObject(unit);
    u.lossPoints = u.cost;
    gIndirectRules.destroyUnit(unit, 1, -1);
    impactShellOnHex(x, y, kTerrainDamageWeaponLarge, 1);
    if (bomber) gIndirectHooks.wait(1000);
    gImpactSound = 47;
    gIndirectHooks.animateShot(x, y, x, y, 1, 1526, -1);
    gIndirectHooks.setCursorHex(x, y);
    gIndirectHooks.keepCursorHexInView();
    gIndirectHooks.wait(bomber ? 1000 : 180);
    gIndirectHooks.playSound(4);
    gIndirectHooks.pause();
}

void airMessage(int16_t x, int16_t y, const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    gIndirectHooks.clearMessagePane();
    // Printing through %s keeps a percent sign in the finished text from being read as a format
    // again; text beyond 255 characters is cut.
    indirectPrint(x, y, 14, "%s", buf);
    gIndirectHooks.updateScreen();
}

} // namespace airflight
