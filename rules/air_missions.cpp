/*
 * Four kinds of mission share one flight loop that moves an aircraft hex by hex from near the map
 * edge through its aim hex and on to the edge. The entry points pick the aim hex, with scatter,
 * and the loop calls the mission's own work when the aircraft stands exactly on the aim; that work
 * sets the next aim or ends the run. Damage can make the aircraft abort, go down or crash on the
 * way, and then that work is skipped. Jumpers leave a transport marked as descending through
 * ddState, and a separate landing pass for the side settles their losses.
 */
#include <algorithm>

#include "rules/air.h"
#include "rules/air_flight.h"
#include "rules/endturn.h"
#include "rules/engineers.h"
#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/morale.h"
#include "rules/move_cost.h"
#include "shell/settings.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

using namespace indirect;
using namespace airflight;

namespace {
enum class Mission { Spotter, Glider, Transport, Bomber };

// The entry altitude holds only while the aircraft is placed on its entry hex; the first step
// already sets the flight altitude, so a bomber goes from 2500 to 500 at once. codeLimit is the
// highest entry or exit code the mission accepts.
struct MissionValues {
    int16_t codeLimit, entryAltitude, flightAltitude;
};
MissionValues valuesOf(Mission m) {
    switch (m) {
    case Mission::Spotter:
        return {6, 250, 250};
    case Mission::Glider:
        return {7, 500, 100};
    case Mission::Transport:
        return {6, 2250, 450};
    default:
        return {7, 2500, 500};
    }
}
int16_t waitPerHex(Mission m, int16_t speed) {
    switch (m) {
    case Mission::Spotter:
        return 50;
    case Mission::Glider:
        return 30;
    case Mission::Transport:
        return static_cast<int16_t>(std::max(15, 60 - speed));
    default:
        return 20;
    }
}
// The loop spots when more than this many hexes have passed, so 3 means every fourth hex.
// Transports and bombers use their whole speed as the interval.
int16_t spottingInterval(Mission m, int16_t speed) {
    if (m == Mission::Spotter || m == Mission::Glider) {
        if (speed < 21) return m == Mission::Spotter ? 1 : speed;
        return speed < 90 ? 2 : 3;
    }
    return speed;
}

bool isAirborneClass(int c) {
    switch (c) {
    case 96:
    case 97:
    case 98:
    case 99:
    case 100:
    case 101:
    case 229:
    case 141:
    case 142:
    case 184:
    case 143:
    case 144:
    case 207:
    case 209:
    case 123:
    case 175:
    case 124:
    case 173:
    case 149:
        return true;
    default:
        return false;
    }
}
// A trained unit gets a chance, by experience, to cut its landing risk by a quarter. Class 56
// qualifies only while it has a single man.
bool isTrainedClass(int16_t unit) {
    const UnitRec& u = gUnit[unit];
    const int c = u.unitClass;
    return isAirborneClass(c) || c == 244 || c == 45 || c == 235 || c == 242 || c == 249 ||
           (c == 56 && u.men == 1);
}

// Looks for a dragon's teeth record on the hex and gives its value, which these records keep in
// turretDirection; -1 means no record. The callers also ask gDragon, so a marked hex without a
// record still counts, with value 0.
int16_t dragonTeethValue(int16_t x, int16_t y) {
    for (int32_t k = tqz::kLocDragonBase; k < tqz::kLocFoxholeBase; ++k)
        if (gLoc[k].x == x && gLoc[k].y == y) return gLoc[k].turretDirection;
    return -1;
}

// Landing-zone scatter of gliders and paratroop drops.
void scatterLandingZone(const UnitRec& u, int16_t* x, int16_t* y) {
    const int vis = gScenario.visibility;
    const int16_t roll = randomOneTo(static_cast<int16_t>(vis * 2 + 20));
    *x = u.targetX;
    *y = u.targetY;
    if (roll < std::min<int>(u.experience, 95)) {
        // Each offset is the difference of two draws below f, so it runs from -(f - 1) to f - 1
        // and favours 0. Visibility 15 gives f 10 and at most 9 hexes per axis.
        const int16_t f = vis < 10 ? 15 : vis < 20 ? 10 : 5;
        const int16_t a = randomBelow(f), b = randomBelow(f);
        const int16_t c = randomBelow(f), d = randomBelow(f);
        *x = static_cast<int16_t>(*x + a - b);
        *y = static_cast<int16_t>(*y + c - d);
    }
}

// State one flight carries between the loop and the mission work. Moving the aim beyond the map
// switches that work off, since the aircraft can no longer stand on it; finished stops the loop.
struct Flight {
    int16_t U;
    Mission m;
    int16_t aimX, aimY;
    int16_t alt;
    bool goingDown = false, aborted = false, finished = false;
    // A spotter that is going down counts this reserve down where the other missions lose
    // altitude, so its own altitude stays at 250.
    int16_t reserve = 120;
    int16_t viewSide = 0;
    // Spotter legs.
    int16_t legs = 0, legLen = 0;
    bool restarted = false, exiting = false;
};

void missionWork(Flight& f);

void glideLanding(Flight& f);

// The common flight from entry to the map edge.
void flyMission(int16_t U, Mission m, int16_t aimX, int16_t aimY, const char* startFmt, bool withHex) {
    UnitRec& u = gUnit[U];
    const MissionValues mv = valuesOf(m);
    // The delay setting is forced for the flight and put back on both ways out, the glider's early
    // return and the common end; a new return needs the same.
    const int16_t keptDelay = gPref[PREF_DELAY];
    gPref[PREF_DELAY] = 3;
    Flight f;
    f.U = U;
    f.m = m;
    f.aimX = aimX;
    f.aimY = aimY;
    gIndirectHooks.setUnitMapIcons(U);
    f.viewSide = flightViewSide(U, m == Mission::Bomber);
    gIndirectHooks.setViewSide(f.viewSide);

    u.order = kOrderAreaFire;
    u.status = kStatusReady;
    u.offMap = 0;
    u.missionState = 0;
    if (m == Mission::Bomber) u.offMapUnit = 0;
    gLoc[U].owner = u.side;
    gAirAttackActive = 0;

    // Jumpers take these over: dropParatrooper adds moveUsed to their own and copies hexesMoved.
    u.moveUsed = 4;
    u.hexesMoved = 4;
    u.altitude = mv.entryAltitude;
    gLoc[U].elevation = mv.entryAltitude;
    f.alt = mv.flightAltitude;
    limitAirCodes(U, mv.codeLimit);
    const int16_t d = airDirection(U, false);
    int16_t ex = 0, ey = 0;
    // The entry hex is found by walking out from the aim along d, so both lie on one straight line
    // of hexes. The loop steps along a fixed heading and meets the aim without steering.
    findEntryHex(f.aimX, f.aimY, d, 60, &ex, &ey);
    gLoc[U].hullDirection = hexDirectionToward(ex, ey, f.aimX, f.aimY);
    u.hullBearing = bearingBetweenHexes(ex, ey, f.aimX, f.aimY);

    gIndirectHooks.setHexCursorHidden(true);
    gLoc[U].hidden = 0;
    placeMapObject(U, ex, ey);
    if (m != Mission::Spotter) u.airUnit = 1;
    gIndirectHooks.setCursorHex(ex, ey);

    if (m == Mission::Bomber)
        gIndirectHooks.clearScreenPane();
    else if (gSettings.screenWidth == 640)
        gIndirectHooks.drawActionMenuFrame(5);
    gIndirectHooks.drawMiniMap(f.viewSide, 0);
    gIndirectHooks.centreMapView(ex, ey, 0, f.viewSide);
    gIndirectHooks.clearMessagePane();
    if (withHex)
        indirectPrint(18, 4, 14, startFmt, u.name, f.aimX, f.aimY);
    else
        indirectPrint(18, 4, 14, startFmt, u.name);
    gIndirectHooks.updatePane(5);
    if (m == Mission::Bomber) gIndirectHooks.pause();
    const int16_t engine = m == Mission::Spotter ? 203 : m == Mission::Glider ? 83 : engineSound(U);
    gIndirectHooks.playSound(engine);

    if (m == Mission::Transport || m == Mission::Bomber) {
        gAirAttackActive = 1;
        gIndirectRules.updateUnitSpotting(U, 1, 0);
        gAirAttackActive = 0;
    }
    if (m == Mission::Spotter) {
        f.legLen = static_cast<int16_t>(std::min(24, 4 * spottingInterval(m, u.moveAllowance)));
        u.stabiliser = 10;
    }

    const int16_t interval = spottingInterval(m, u.moveAllowance);
    const int16_t cap = damageCapacity(U);
    int16_t sinceSpot = 0, hexes = 0, recentres = 0;
    // Each pass moves one hex, then spots and draws fire, then judges the damage, and only then
    // does the mission work, so an aircraft hit on reaching its aim may be stopped before it does
    // anything there. The loop ends on the outermost ring of hexes or when finished is set.
    while (strictlyInside(gLoc[U].x, gLoc[U].y) && !f.finished) {
        int16_t nx = 0, ny = 0;
        stepHex(wrapDirection(gLoc[U].hullDirection), 1, gLoc[U].x, gLoc[U].y, &nx, &ny);
        placeMapObject(U, nx, ny);
        gIndirectHooks.keepHexInsideView(nx, ny);
        u.altitude = f.alt;
        gLoc[U].elevation = f.alt;
        ++hexes;
        ++sinceSpot;
        if (hexes % 8 == 0) {
            ++recentres;
            gIndirectHooks.centreMapView(nx, ny, 0, f.viewSide);
            gIndirectHooks.setCursorHex(nx, ny);
            gIndirectHooks.drawMiniMap(f.viewSide, 0);
            if (m == Mission::Spotter) {
                if (recentres % 4 == 0 && !f.goingDown) gIndirectHooks.playSound(203);
            } else if (m == Mission::Glider) {
                if (recentres % 6 == 0) gIndirectHooks.playSound(83);
            } else {
                gIndirectHooks.playSound(engine);
            }
            // Normal sinking is 1 for every eight hexes and stops at 1, so it alone never brings
            // an aircraft down.
            if ((m == Mission::Glider || (m == Mission::Transport && !f.aborted && !f.goingDown)) &&
                f.alt > 1)
                --f.alt;
            if ((m == Mission::Transport || m == Mission::Bomber) && recentres % 2 == 0)
                spotFromFlightPath(U);
        }
        gIndirectHooks.wait(waitPerHex(m, u.moveAllowance));
        // Transports and bombers stop this update once their damage reaches capacity; spotters and
        // gliders keep it up while going down.
        const bool airWorthy = m == Mission::Transport || m == Mission::Bomber ? u.lossPoints < cap : true;
        if (sinceSpot > interval && u.status < kStatusDestroyed && airWorthy) {
            gIndirectRules.updateUnitSpotting(U, 1, 0);
            sinceSpot = 0;
        }
        if (!u.inUse || u.status >= kStatusDestroyed) {
            f.finished = true; // shot down and destroyed by the fire it drew
            break;
        }
        if (u.lossPoints >= cap && !f.goingDown) {
            startGoingDown(U, m == Mission::Transport || m == Mission::Bomber);
            f.goingDown = true;
            u.order = kOrderNone;
            if (m != Mission::Glider) {
                u.targetX = 0;
                f.aimX = static_cast<int16_t>(gMaxX + 1);
            }
            if (m == Mission::Spotter && !f.exiting) {
                gIndirectHooks.clearMessagePane();
                indirectPrint(18, 4, 14, "%.15s returns to base", u.name);
                turnToExit(U, &f.aimX, &f.aimY);
                f.exiting = true;
            }
        }
        // The threshold is drawn again on every hex: 2 or 3 for a transport, 1 to 4 for a bomber.
        // One loss point gives a bomber a 1 in 4 chance per hex to abort and never makes a
        // transport abort. An aborting aircraft keeps its heading to the map edge.
        if ((m == Mission::Transport || m == Mission::Bomber) && !f.goingDown && !f.aborted) {
            const int16_t r = randomOneTo(m == Mission::Transport ? 2 : 4);
            const int16_t limit = m == Mission::Transport ? static_cast<int16_t>(r + 1) : r;
            if (u.lossPoints >= limit) {
                airMessage(12, 4, "%.15s aborts ", u.name);
                u.targetX = 0;
                u.order = kOrderNone;
                f.aimX = static_cast<int16_t>(gMaxX + 1);
                f.aborted = true;
            }
        }
        if (m == Mission::Spotter || m == Mission::Glider) spotFromFlightPath(U);
        u.order = kOrderNone;
        // A crippled aircraft runs down with each hex until it crashes: a spotter uses up its 120
        // in 12 hexes, a glider losing 8 a hex lasts at most 13, a transport losing 15 at most 30,
        // a bomber losing 10 at most 50.
        if (u.lossPoints >= cap) {
            if (m == Mission::Spotter) f.reserve = static_cast<int16_t>(f.reserve - 10);
            if (m == Mission::Glider) f.alt = static_cast<int16_t>(f.alt - 8);
            if (m == Mission::Transport) {
                f.alt = static_cast<int16_t>(f.alt - 15);
                const int16_t r = randomBelow(6);
                if (r == 1 && f.alt > 0) dropParatrooper(U, f.alt);
            }
            if (m == Mission::Bomber) f.alt = static_cast<int16_t>(f.alt - 10);
        }
        if (m == Mission::Transport && (f.aborted || f.goingDown)) {
            // Above altitude 3 a jumper leaves on a first roll of 1 or, failing that, on a second:
            // 1/4 + 3/4 x 1/4, or 7 in 16 per hex from this step. At 3 or below only the second
            // roll counts, giving 1 in 4.
            const int16_t r = randomOneTo(4);
            if (r == 1 && f.alt > 3) {
                --f.alt;
                dropParatrooper(U, f.alt);
            } else {
                const int16_t r2 = randomOneTo(4);
                if (r2 == 1) dropParatrooper(U, f.alt);
            }
        }
        if (m == Mission::Bomber && (f.aborted || f.goingDown)) {
            const int16_t r = randomOneTo(4);
            if (r == 1 && f.alt > 3) --f.alt;
        }
        const int16_t left = m == Mission::Spotter ? f.reserve : f.alt;
        if (left < 1 && u.lossPoints >= cap && !f.finished) {
            crashAircraft(U, m == Mission::Bomber);
            // The wreck is settled by the same steps as a flight that ends on the map's edge.
            f.finished = true;
            break;
        }
        if (gLoc[U].x == f.aimX && gLoc[U].y == f.aimY && !f.goingDown && !f.aborted) missionWork(f);
    }

    if (m == Mission::Glider) {
        // A landed glider has set finished and stays on its hex; only one that flew on to the map
        // edge is taken off here.
        if (u.status < kStatusDestroyed && u.inUse && gLoc[U].x >= 0 && !f.finished) removeMapObject(U);
        u.targetX = 0;
        u.order = kOrderNone;
        gPref[PREF_DELAY] = keptDelay;
        gIndirectHooks.setHexCursorHidden(false);
        return;
    }
    removeMapObject(U);
    if (m == Mission::Bomber) {
        u.offMapUnit = 1;
        u.offMap = 1;
        if (u.lossPoints == 0) u.lossPoints = 1;
    }
    // startGoingDown left this status, so an aircraft that reached the edge before it could crash
    // is lost all the same; the others still in one piece go off the map.
    if (u.status == kStatusRetreating)
        u.status = kStatusDestroyed;
    else if (u.status < kStatusDestroyed)
        u.offMap = 1;
    u.targetX = 0;
    if (m == Mission::Transport) u.targetY = 0;
    u.order = kOrderNone;
    gPref[PREF_DELAY] = keptDelay;
    gIndirectHooks.setHexCursorHidden(false);
}

void missionWork(Flight& f) {
    const int16_t U = f.U;
    UnitRec& u = gUnit[U];
    switch (f.m) {
    case Mission::Spotter: {
        if (f.exiting) return;
        // Each arrival turns by one hex direction and lays the next leg, so six legs close a
        // hexagon at the aim. Starting from leg length 12, the first round has six legs of 12 and
        // the second seven of 15, the seventh running over the first side again. The arrival after
        // that finds legs at 7 and completes the run.
        if (f.legs < 7) {
            const int16_t d = wrapDirection(static_cast<int16_t>(gLoc[U].hullDirection + 1));
            int16_t nx = 0, ny = 0;
            stepHex(d, f.legLen, gLoc[U].x, gLoc[U].y, &nx, &ny);
            f.aimX = nx;
            f.aimY = ny;
            gLoc[U].hullDirection = d;
            u.hullBearing = hexDirectionBearing(d);
            gIndirectRules.updateUnitSpotting(U, 1, 0);
            ++f.legs;
            if (f.legs == 6 && !f.restarted) {
                f.legs = 0;
                f.restarted = true;
                f.legLen = static_cast<int16_t>(f.legLen + 3);
            }
            return; // the leg just set is flown before the run completes
        }
        if (!f.finished) airMessage(18, 4, "%.15s completes spotting run", u.name);
        turnToExit(U, &f.aimX, &f.aimY);
        f.exiting = true;
        return;
    }
    case Mission::Glider:
        f.finished = true;
        f.alt = 0;
        glideLanding(f);
        return;
    case Mission::Transport: {
        if (dropParatrooper(U, f.alt)) {
            // The next jump is 2 to 4 hexes ahead one time in three and 1 or 2 otherwise; the
            // stick goes on until dropParatrooper returns false.
            const int16_t r = randomOneTo(3);
            int16_t n;
            if (r == 1) {
                const int16_t a = randomBelow(3);
                n = static_cast<int16_t>(a + 2);
            } else {
                const int16_t a = randomBelow(2);
                n = static_cast<int16_t>(a + 1);
            }
            stepHex(wrapDirection(gLoc[U].hullDirection), n, gLoc[U].x, gLoc[U].y, &f.aimX, &f.aimY);
            return;
        }
        gIndirectHooks.playSound(engineSound(U));
        if (u.nextPassenger < 0 || u.lossPoints > 0) {
            if (u.lossPoints == 0) u.lossPoints = 1;
            airMessage(12, 4, "%.15s returns to base ", u.name);
        } else {
            airMessage(12, 4, "%.15s drop incomplete ", u.name);
            gIndirectHooks.wait(1000);
        }
        turnToExit(U, &f.aimX, &f.aimY);
        return;
    }
    case Mission::Bomber:
        // One hex is bombed per arrival and the aim then moves one hex along the heading, so the
        // bombs fall in a line until no weapon slot has rounds left.
        if (dropBombsOnHex(U, f.aimX, f.aimY)) {
            stepHex(wrapDirection(gLoc[U].hullDirection), 1, f.aimX, f.aimY, &f.aimX, &f.aimY);
            return;
        }
        gIndirectHooks.playSound(engineSound(U));
        airMessage(12, 4, "%.15s returns to base ", u.name);
        turnToExit(U, &f.aimX, &f.aimY);
        return;
    }
}

void glideLanding(Flight& f) {
    const int16_t U = f.U;
    UnitRec& u = gUnit[U];
    const int16_t x = gLoc[U].x, y = gLoc[U].y;
    const uint32_t fl = gBlock[hexIndex(x, y)].terrainFlags;
    const bool water = (fl & kTerWater) != 0;
    const int vis = gScenario.visibility;
    // L is the landing risk, set against a roll of 1 to 100. Visibility alone gives 30 below 6, 15
    // below 10, 10 below 25 and 5 from there on.
    int32_t L = vis < 6 ? 20 : 5;
    if (vis < 10) L += 5;
    if (vis < 25) L += 5;
    if (water) L = 95;
    if (fl & kTerTrench) L += 15;
    if (fl & (kTerRough | kTerSwamp)) L += 25;
    if (fl & kTerHedgerow) L += 25;
    if (fl & kTerStoneBridge) L += 30;
    if (fl & (kTerWoodBridge | kTerStream)) L += 50;
    if (fl & (kTerImpassable | kTerTrees)) L += 70;
    if (fl & (kTerStoneBuilding | kTerWoodBuilding)) L += 70;
    // The slope raises the visibility and terrain parts added so far by half; dragon's teeth, wire
    // and damage come later and are not scaled by it.
    if (fl & kTerSlope) L = L * 3 / 2;
    const int16_t teeth = dragonTeethValue(x, y);
    if (teeth >= 0 || gDragon[hexIndex(x, y)] != 0) L += 40 + 15 * std::max<int16_t>(teeth, 0);
    if (gWire[hexIndex(x, y)] != 0) L += 60;
    L += 10 * u.lossPoints;
    if (f.goingDown) L *= 3;
    const int16_t skill = randomBelow(100);
    // Experience 60 passes this test 30 times in 100 and turns a risk of 85 into 63.
    if (skill < std::min(u.experience / 2, 95)) L = L * 75 / 100;
    const int16_t roll = randomOneTo(100);
    bool crash = false, heavy = false;
    // With L 85 a roll of 85 or more lands well, 61 to 84 is a heavy landing and 60 or less a
    // crash. A risk of 25 or less cannot crash by the roll.
    if (roll < L) {
        if (L - roll < 25)
            heavy = true;
        else
            crash = true;
    }
    if (water || f.goingDown) crash = true;

    gLoc[U].elevation = 0;
    gIndirectHooks.centreMapView(x, y, 0, f.viewSide);
    if (crash) {
        airMessage(12, 4, "%.15s crash lands!", u.name);
        gIndirectHooks.wait(100);
        gIndirectHooks.animateShot(x, y, x, y, 1, 1500, -1);
        const int16_t r = randomBelow(100);
        if (r < std::min(u.experience / 2, 95) && !water) {
            const int16_t b = randomBelow(15);
            gIndirectRules.unloadPassengers(U, 1, static_cast<int16_t>(b + 30), 10, -1);
        }
        gIndirectRules.placeEffectMarker(U, 1467, 3); // a burning wreck
        u.lossPoints = u.cost;
        gIndirectRules.destroyUnit(U, 1, -1);
        // The burning marker was just set for this glider, so over water it is removed along with
        // the glider.
        if (water) {
            removeMapObject(U);
            removeMapObject(tqz::kLocEffectBase + U);
        } else {
            gIndirectHooks.playSound(4);
        }
        gIndirectHooks.wait(500);
        gIndirectHooks.pause();
    } else {
        if (gMine[hexIndex(x, y)] != 0) {
            const int16_t r = randomBelow(100);
            if (r > 51) gIndirectRules.enterMinefield(x, y, U);
        }
        if (heavy) {
            gIndirectRules.placeEffectMarker(U, 1483, 0); // immobilised
            airMessage(12, 4, "%.15s makes a heavy landing!", u.name);
        } else {
            airMessage(12, 4, "%.15s lands OK", u.name);
        }
        u.status = kStatusReady;
        gIndirectHooks.wait(240);
    }
    gIndirectHooks.wait(500);
    if (!crash) {
        if (heavy) {
            const int16_t b = randomBelow(15);
            gIndirectRules.unloadPassengers(U, 1, static_cast<int16_t>(b + 15), 8, -1);
        } else {
            gIndirectRules.unloadPassengers(U, 1, 0, 2, 0);
        }
        gIndirectHooks.centreMapView(x, y, 0, f.viewSide);
    }
    if (u.status < kStatusDestroyed) {
        // A landed glider is spent; its last men are no casualties.
        u.status = kStatusDestroyed;
        u.men = 0;
        u.lossPoints = damageCapacity(U);
        u.airUnit = 0;
        u.moveAllowance = 0;
        gIndirectHooks.wait(500);
    }
}
} // namespace

void takeAircraftOffMap() {
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        const int c = u.unitClass;
        if (!u.inUse || !u.airUnit || u.offMap || !(c == 60 || c == 50 || c == 61 || c == 47)) continue;
        u.offMapSupport = 1;
        removeMapObject(j);
        u.offMapUnit = 1;
        u.offMap = 1;
        u.dugIn = 0;
        gLoc[j].hidden = 1;
        int16_t p = u.nextPassenger;
        // The limit of 13 ends the walk even if the passenger chain loops.
        for (int n = 0; n < 13 && validUnit(p); ++n) {
            gUnit[p].offMap = 1;
            gUnit[p].dugIn = 0;
            p = gUnit[p].nextPassenger;
        }
    }
}

void runSpotterPlaneFlights(int16_t side) {
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.unitClass != 50 || u.order != kOrderBombard ||
            u.missionState >= 6)
            continue;
        u.missionState = 0;
        gAirDeliveryActive = 1;
        flySpotterPlane(j);
        gAirDeliveryActive = 0;
        u.order = kOrderNone;
    }
}

void flySpotterPlane(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    const UnitRec& u = gUnit[U];
    const int16_t a = randomBelow(5), b = randomBelow(5);
    const int16_t c = randomBelow(5), d = randomBelow(5);
    flyMission(U, Mission::Spotter, static_cast<int16_t>(u.targetX + a - b),
               static_cast<int16_t>(u.targetY + c - d), "%.15s performing spotting run", false);
}

void flyGliderLanding(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    int16_t x = 0, y = 0;
    scatterLandingZone(gUnit[U], &x, &y);
    flyMission(U, Mission::Glider, x, y, "%.15s on finals for LZ %d:%d", true);
}

void flyParachuteDrop(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    int16_t x = 0, y = 0;
    scatterLandingZone(gUnit[U], &x, &y);
    // A drop zone scattered to the border or beyond is replaced by one near the map centre: with
    // gMaxX 50, x becomes 14 to 36.
    if (x < 2 || x > gMaxX - 2 || y < 2 || y > gMaxY - 2) {
        const int16_t a = randomBelow(12), b = randomBelow(12);
        const int16_t c = randomBelow(8), d = randomBelow(8);
        x = static_cast<int16_t>(gMaxX / 2 - a + b);
        y = static_cast<int16_t>(gMaxY / 2 + c - d);
    }
    flyMission(U, Mission::Transport, x, y, "%.15s on finals for DZ %d:%d", true);
}

void flyBombingRun(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    const UnitRec& u = gUnit[U];
    const int vis = gScenario.visibility;
    const int year = gScenario.year;
    const int16_t roll = randomOneTo(static_cast<int16_t>(vis * 2 + 20));
    int16_t f = 4;
    if (roll < std::min<int>(u.experience, 95))
        f = (vis < 10 && year < 80) ? 20 : (vis < 20 && year < 60) ? 12 : 8;
    const int16_t a = randomBelow(f), b = randomBelow(f);
    const int16_t c = randomBelow(f), d = randomBelow(f);
    int16_t x = static_cast<int16_t>(u.targetX + a - b), y = static_cast<int16_t>(u.targetY + c - d);
    // In these years an experienced crew has a chance of 48 in 99 to replace the scatter above
    // with one of at most 2 hexes in x and 3 in y.
    if (year > 94 && u.experience > 74) {
        const int16_t r = randomBelow(99);
        if (r > 50) {
            const int16_t e = randomBelow(3), g = randomBelow(3);
            const int16_t h = randomBelow(4), i = randomBelow(4);
            x = static_cast<int16_t>(u.targetX + e - g);
            y = static_cast<int16_t>(u.targetY + h - i);
        }
    }
    flyMission(U, Mission::Bomber, x, y, "%.15s begins bomb run for target hex %d:%d", true);
}

bool dropParatrooper(int16_t C, int16_t /*altitude*/) {
    if (!validUnit(C) || !gUnit[C].inUse) return false;
    UnitRec& c = gUnit[C];
    const int16_t P = c.nextPassenger;
    // False here is what tells a transport that its drop is over: there is no usable first
    // passenger, or the carrier is off the map.
    if (!validUnit(P) || P == C || !gUnit[P].inUse || !unitOnMap(C)) return false;
    UnitRec& p = gUnit[P];
    int16_t jx = 0, jy = 0;
    // Three hex directions on from the heading is straight back, so the jumper comes down one hex
    // behind the carrier.
    stepHex(wrapDirection(static_cast<int16_t>(gLoc[C].hullDirection + 3)), 1, gLoc[C].x, gLoc[C].y, &jx,
            &jy);
    // The carrier takes over the rest of the chain before the jumper's link is cut below; the
    // other way round, the remaining passengers would be lost.
    c.nextPassenger = p.nextPassenger;
    // The chain stays linked: the new first passenger is carried by the carrier itself.
    if (validUnit(c.nextPassenger)) gUnit[c.nextPassenger].carriedBy = C;
    p.nextPassenger = -1;
    p.carriedBy = -1;
    gLoc[P].elevation = 2;
    gStateHooks.liftOrLandHelicopter(P, 0);
    // Carrier 4 and jumper 0 with an allowance of 3 gives 3; a jumper with no movement of its own
    // is set to 1.
    int moved = c.moveUsed + p.moveUsed;
    if (p.moveAllowance == 0)
        moved = 1;
    else
        moved = std::min<int>(moved, p.moveAllowance);
    p.moveUsed = static_cast<uint8_t>(moved);
    gIndirectRules.addSuppression(P, 0);
    p.hexesMoved = c.hexesMoved;
    gLoc[P].hidden = gLoc[C].hidden;
    p.offMap = 0;
    p.dugIn = 0;
    p.unloadedThisTurn = 1;
    p.suppression = static_cast<uint8_t>(std::min(99, c.suppression + 1));
    gIndirectHooks.playSound(21);
    // ddState 1 marks the jumper as descending; applyLandingCasualties looks for it and clears it
    // on landing.
    p.ddState = 1;
    p.airUnit = 1;
    // The unit's own pictures are parked here while one of three parachute pictures, 2129 to 2131,
    // is shown; the landing puts them back.
    p.swimSave[0] = gLoc[P].frame;
    p.swimSave[1] = gLoc[P].frame2;
    const int16_t chute = randomBelow(3);
    gLoc[P].frame = static_cast<int16_t>(2129 + chute);
    gLoc[P].frame2 = -1;
    gLoc[P].owner = p.side;
    // A jump hex beyond the map edge leaves the jumper off the map, still in descent; its landing
    // keeps it there. No unit stands on a hex outside the grid.
    if (onGrid(jx, jy)) {
        placeMapObject(P, jx, jy);
    } else {
        removeMapObject(P);
        jx = gLoc[C].x;
        jy = gLoc[C].y;
    }
    gIndirectHooks.redrawFlagMarkers();
    gIndirectHooks.centreMapView(jx, jy, 0, gIndirectHooks.activeSide());
    gIndirectHooks.drawMiniMap(gIndirectHooks.activeSide(), 0);
    gIndirectHooks.wait(250);
    gIndirectHooks.pause();
    return true;
}

bool dropBombsOnHex(int16_t U, int16_t x, int16_t y) {
    if (!validUnit(U)) return false;
    UnitRec& u = gUnit[U];
    // Both ammunition settings are forced for the attack and restored at the end; a return in
    // between would leave them changed for later play.
    const uint8_t keptSuspended = gAmmoUseSuspended;
    const int16_t keptAmmo = gPref[PREF_AMMO];
    gAmmoUseSuspended = 0;
    gPref[PREF_AMMO] = 1;
    bool found = false;
    for (int s = 0; s < 4; ++s)
        if (u.weaponSlot[s] >= 0 && u.rounds[s][0] > 0) found = true;
    // Off the grid nothing is fired, but with rounds left the result is still true, so the bomber
    // goes on to its next hex. The test also keeps negative coordinates out of the narrowing to
    // bytes below.
    if (found && onGrid(x, y)) {
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(x);
        u.targetY = static_cast<uint8_t>(y);
        gIndirectRules.fireAtTarget(U, -1);
        u.order = kOrderNone;
    }
    gAmmoUseSuspended = keptSuspended;
    gPref[PREF_AMMO] = keptAmmo;
    return found;
}

void applyLandingCasualties(int16_t side) {
    // Two rounds of descent, each with a spotting update while the jumpers are still in the air,
    // so they can draw fire before they land. An elevation of 2 goes to 1 and then to 0.
    for (int pass = 0; pass < 2; ++pass)
        for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
            UnitRec& u = gUnit[j];
            if (!u.inUse || u.side != side || u.ddState != 1) continue;
            u.airUnit = 1;
            gLoc[j].elevation = static_cast<int16_t>(std::max(0, gLoc[j].elevation * 8 / 10));
            gIndirectRules.updateUnitSpotting(j, 1, 0);
        }
    for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
        UnitRec& u = gUnit[j];
        if (!u.inUse || u.side != side || u.ddState != 1 || u.men == 0) continue;
        const int16_t x = gLoc[j].x, y = gLoc[j].y;
        if (x < 1 || y < 1 || x >= gMaxX - 1 || y >= gMaxY - 1) {
            // Off the map the jumper keeps ddState 1 and is not landed, so the next call comes to
            // it again.
            removeMapObject(j);
            continue;
        }
        gLoc[j].frame = u.swimSave[0];
        gLoc[j].frame2 = u.swimSave[1];
        u.ddState = 0;
        u.swimSave[0] = u.swimSave[1] = 0;
        u.airUnit = 0;
        gLoc[j].elevation = 0;
        gIndirectRules.updateUnitIcon(j);
        gIndirectHooks.centreMapView(x, y, 0, gIndirectHooks.activeSide());
        gIndirectHooks.setCursorHex(x, y);
        gIndirectHooks.drawMiniMap(gIndirectHooks.activeSide(), 0);
        gIndirectHooks.clearMessagePane();

        const uint32_t fl = gBlock[hexIndex(x, y)].terrainFlags;
        const int fam = gClassFamily[u.unitClass];
        const bool oneManCarrier = u.unitClass == 56 && u.men == 1;
        int c = 0;
        // Water takes every man without a roll, and the last-man rescue further down leaves water
        // out too.
        if (fl & kTerWater) {
            c = u.men;
        } else {
            const int vis = gScenario.visibility;
            int32_t r = vis < 6 ? 20 : 5;
            if (vis < 10) r += 10;
            if (!isAirborneClass(u.unitClass)) {
                if (fam == kFamilySupport)
                    r += 20;
                else if (fam == kFamilyGun)
                    r += 25;
                else if (fam == kFamilyArmour || fam == kFamilyCarrier || fam == kFamilySoftTransport)
                    r += oneManCarrier ? 16 : 35;
                else
                    r += 15;
            }
            if (fl & kTerTrench) r += 15;
            if (fl & (kTerRough | kTerSwamp)) r += 25;
            if (fl & kTerHedgerow) r += 5;
            if (fl & kTerStoneBridge) r += 20;
            if (fl & (kTerWoodBridge | kTerStream)) r += 50;
            if (fl & (kTerImpassable | kTerTrees)) r += 70;
            if (fl & (kTerStoneBuilding | kTerWoodBuilding)) r += 70;
            if (fl & kTerSlope) r += 10;
            const int16_t teeth = dragonTeethValue(x, y);
            if (teeth >= 0 || gDragon[hexIndex(x, y)] != 0) r += 40 + 15 * std::max<int16_t>(teeth, 0);
            if (isTrainedClass(j)) {
                const int16_t t = randomBelow(100);
                if (t < std::min(u.experience / 2, 95)) r = r * 75 / 100;
            }
            if (fam == kFamilyInfantry && (u.men < 5 || u.unitClass == 55)) r /= 2;
            // The roll is at least 1 and has to be below r to do harm, so a risk of 1 costs
            // nothing.
            r = std::max<int32_t>(r, 1);
            if (fam == kFamilyInfantry) r = std::min<int32_t>(r, 85);
            int16_t roll = randomOneTo(100);
            // These values make the roll miss, so a one-man carrier loses no one outside water.
            // The draw above is made all the same.
            if (oneManCarrier) {
                r = 0;
                roll = 99;
            }
            if (roll < r) {
                // With r 60 a roll of 60 or more is harmless, 26 to 59 a light loss and 25 or less
                // a heavy one. A light loss costs a unit of fewer than three men one man 19 times
                // in 99; a heavy one costs ten men 1 or 2 plus 0 to 2.
                if (r - roll < 35) {
                    if (u.men < 3) {
                        const int16_t a = randomBelow(99);
                        c = a >= 80 ? 1 : 0;
                    } else {
                        c = randomOneTo(2);
                    }
                } else {
                    const int16_t a = randomOneTo(2);
                    const int16_t b = randomBelow(static_cast<int16_t>(u.men / 3));
                    c = a + b;
                }
            }
        }
        // The loss drawn can be larger than the unit; without this limit the byte that holds men
        // would wrap round.
        c = std::min<int>(c, u.men);
        u.men = static_cast<uint8_t>(u.men - c);
        u.casualtyTally = static_cast<uint8_t>(std::min(255, u.casualtyTally + c));
        // Units of these classes that were wiped out on land keep one man half the time. c goes
        // down with it, so a lone man who is saved is reported as a plain landing.
        if (u.men == 0 && c > 0 && !(fl & kTerWater)) {
            const int cl = u.unitClass;
            if (cl == 143 || cl == 45 || cl == 147 || cl == 249 || cl == 242 || cl == 244 || cl == 142 ||
                cl == 207 || cl == 209 || cl == 101) {
                const int16_t s = randomOneTo(2);
                if (s == 1) {
                    u.men = 1;
                    --c;
                    u.casualtyTally = static_cast<uint8_t>(u.casualtyTally - 1);
                }
            }
        }
        if (c == 0) {
            indirectPrint(12, 4, 14, "%.15s lands ", u.name);
            gIndirectHooks.wait(200);
        } else {
            u.lossPoints = static_cast<int16_t>(std::min<int32_t>(u.lossPoints + c, 32767));
            indirectPrint(12, 4, 14, "%.15s takes %d casualties on landing", u.name, c);
            gIndirectHooks.wait(250);
        }
        if (u.men == 0) {
            gIndirectRules.destroyUnit(j, 1, -1);
            if (u.isVehicle && u.unitClass != 56) gIndirectRules.placeEffectMarker(j, 1467, 3);
        } else {
            // Survivors alone face the obstacles on their hex: mines with a chance of 48 in 100,
            // wire with 74 in 100.
            if (gMine[hexIndex(x, y)] != 0) {
                const int16_t r = randomBelow(100);
                if (r > 51) gIndirectRules.enterMinefield(x, y, j);
            }
            if (gWire[hexIndex(x, y)] != 0) {
                const int16_t r = randomBelow(100);
                if (r > 25) gIndirectRules.crossWire(80, j);
            }
        }
        gIndirectHooks.updatePane(3);
        gIndirectHooks.pause();
        gIndirectRules.updateUnitSpotting(j, 1, 0);
    }
}
