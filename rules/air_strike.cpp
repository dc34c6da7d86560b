/*
 * Flies air strikes hex by hex across the map, from entry at the edge to exit or crash.
 * flyAttackRun picks an aim, may end early with stand-off missiles, and otherwise makes one
 * straight pass that can shoot, drift off aim, release and climb away; flyGunshipRun circles a
 * centre hex and fires at each corner. The two share the aircraft's target hex and order, which
 * the selection code writes before fireAtTarget is called. gAirAttackActive switches
 * chooseStrikeTarget into its stand-off mode, so it must be set and cleared around that phase.
 * Both runs change the delay preference and hide the hex cursor, and every way out afterwards has
 * to restore both.
 */
#include <algorithm>

#include "rules/air.h"
#include "rules/air_flight.h"
#include "rules/hit.h"
#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/los.h"
#include "rules/move_cost.h"
#include "shell/settings.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/unit_classes.h"

using namespace indirect;
using namespace airflight;

namespace {
// For an aircraft with a PGM, these classes can have their score cut to 1 by a roll in
// chooseStrikeTarget.
bool inSetA(int c) {
    return c == 16 || c == 22 || c == 30 || c == 36 || c == 37 || c == 48 || c == 56 || c == 128 || c == 181;
}
// In the PGM search of fireStandOffMissile, an unhidden unit of these classes can have its range
// replaced by 0, which puts it ahead of nearer targets.
bool inSetB(int c) {
    return c == 0 || c == 8 || c == 16 || c == 22 || c == 29 || c == 30 || c == 56 || c == 57 || c == 128 ||
           c == 181;
}
bool isBoatOrAmphibious(int16_t v) {
    const int m = gUnit[v].movementClass;
    return m == kMoveBoat || m == kMoveAssaultBoat || m == kMoveAmphibious;
}
int16_t sideOf(int16_t u) {
    return gLoc[u].owner;
}
// gLosList is a flat table with one row of kMaxUnits entries per observer, so the observer picks
// the row and the target the column.
bool sees(int16_t observer, int16_t target) {
    return gLosList[observer * tqz::kMaxUnits + target] != 0;
}
void showEntry(int16_t U, int16_t viewSide, int16_t x, int16_t y) {
    gIndirectHooks.setHexCursorHidden(true);
    gLoc[U].hidden = 0;
    placeMapObject(U, x, y);
    gUnit[U].airUnit = 1;
    gIndirectHooks.setCursorHex(x, y);
    if (gSettings.screenWidth == 640)
        gIndirectHooks.drawActionMenuFrame(5);
    else
        gIndirectHooks.clearScreenPane();
    gIndirectHooks.drawMiniMap(viewSide, 0);
    gIndirectHooks.centreMapView(x, y, 0, viewSide);
}
// The end of a strike: the aircraft leaves the map.
void endStrike(int16_t U, int16_t keptDelay) {
    UnitRec& u = gUnit[U];
    // The status is settled after removal: a retreating aircraft becomes destroyed, a surviving
    // one is flagged off the map, and one already destroyed keeps its status without those flags.
    removeMapObject(U);
    if (u.status == kStatusRetreating) {
        u.status = kStatusDestroyed;
    } else if (u.status < kStatusDestroyed) {
        u.offMap = 1;
        u.offMapUnit = 1;
    }
    u.targetX = 0;
    u.order = kOrderNone;
    gPref[PREF_DELAY] = keptDelay;
    gIndirectHooks.setHexCursorHidden(false);
}
// Wraps the direction first, so callers may pass a heading plus an offset, as driftAim does with
// its plus 3.
void stepAlong(int16_t d, int16_t x, int16_t y, int16_t* ox, int16_t* oy) {
    stepHex(wrapDirection(d), 1, x, y, ox, oy);
}
bool bridgeOn(int16_t x, int16_t y) {
    // A hex without a block record counts as having no bridge.
    const BlockRec* b = blockAt(x, y);
    return b && (b->terrainFlags & (kTerWoodBridge | kTerStoneBridge));
}
// Whether the pilot overshoots his aim: an experience roll, then a fire-control roll, then a
// suppression roll, each drawn only while the ones before held.
bool pilotOvershoots(const UnitRec& u, int16_t experienceRange, int fireControlMargin,
                     int16_t suppressionRange) {
    // With experience 80 and a range of 110, draws of 81 and up overshoot, so a wider range makes
    // the same pilot less reliable.
    const int16_t q1 = randomBelow(experienceRange);
    if (q1 > u.experience) return true;
    // Draws stay below 15, so once fire control plus margin reaches 14 this roll can't cause an
    // overshoot.
    const int16_t q2 = randomBelow(15);
    if (q2 > u.fireControl + fireControlMargin) return true;
    const int16_t q3 = randomBelow(suppressionRange);
    return q3 < u.suppression;
}

// Moves the aim one hex along the aircraft's heading (a draw below `along` of 99) or against it,
// and makes it the aircraft's target hex.
void driftAim(int16_t U, int16_t along, int16_t* aimX, int16_t* aimY) {
    const int16_t q = randomBelow(99);
    // Three steps round the six hex directions is the reverse of the heading; stepAlong wraps the
    // sum.
    const int16_t dir = q < along ? gLoc[U].hullDirection : static_cast<int16_t>(gLoc[U].hullDirection + 3);
    stepAlong(dir, *aimX, *aimY, aimX, aimY);
    // The target fields are unsigned bytes, so -1 would turn into 255 without the clamp. The
    // caller's aim keeps the unclamped value, and onGrid can still tell that it left the map.
    gUnit[U].targetX = static_cast<uint8_t>(std::max<int16_t>(*aimX, 0));
    gUnit[U].targetY = static_cast<uint8_t>(std::max<int16_t>(*aimY, 0));
}

} // namespace

// Looks only at the kind of weapon in the four slots, not at the rounds left, so an aircraft with
// an empty PGM slot still answers true.
bool hasPgmWeapon(int16_t U) {
    if (!validUnit(U)) return false;
    for (int s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(U, static_cast<int16_t>(s));
        if (w && w->kind == 17) return true;
    }
    return false;
}

// Rebuilds the aircraft's row of gLosList by walking up to 15 hexes straight ahead. Only units
// standing on those hexes can be marked, so whatever flyAttackRun picks from the row lies on its
// flight line.
void spotFromFlightPath(int16_t U) {
    if (!validUnit(U) || !unitOnMap(U)) return;
    const int16_t sx = gLoc[U].x, sy = gLoc[U].y, se = gLoc[U].elevation;
    // Clearing the row first drops earlier sightings, which flyAttackRun would otherwise accept as
    // targets.
    std::fill_n(&gLosList[U * tqz::kMaxUnits], tqz::kMaxUnits, 0);
    int16_t cx = sx, cy = sy;
    const int16_t heading = wrapDirection(gLoc[U].hullDirection);
    for (int16_t i = 1; i <= 15; ++i) {
        int16_t nx = cx, ny = cy;
        stepHex(heading, 1, cx, cy, &nx, &ny);
        cx = nx;
        cy = ny;
        if (!onGrid(cx, cy)) break;
        const uint32_t fl = gBlock[hexIndex(cx, cy)].terrainFlags;
        for (int16_t L = 0; L < gUnitCount; ++L) {
            if (!gUnit[L].inUse || !unitStandsOn(L, cx, cy) || L == U) continue;
            // The sighting distance grows with size, and cover or digging in halves it once even
            // when both apply. A size 3 unit in the open gives s = 6 and a limit of 16, so it can
            // be seen along the whole path; dug in, s = 3 gives a limit of 10, so it is seen to 9
            // hexes at most.
            int s = gUnit[L].size * 2;
            if ((fl & (kTerTrees | kTerStoneBuilding | kTerWoodBuilding | kTerRough)) || gUnit[L].dugIn)
                s /= 2;
            if (i >= 2 * s + 4) continue;
            // The line runs between the unit's hex and the aircraft's starting hex at their own
            // elevations; a negative result counts as blocked.
            const int16_t left =
                traceLineBothWays(cx, cy, sx, sy, gLoc[L].elevation, se, 30, seesOverObstacles(U, L) ? 1 : 0);
            if (left >= 0) gLosList[U * tqz::kMaxUnits + L] = 1;
        }
    }
}

// Settles the target hex in three stages: keep the unit already on it, else take a bridge there,
// else score the units on the map and move the target hex to the lowest score. The last stage
// writes only the target hex and leaves the order alone; if nothing scores below 999 the old hex
// stays.
void chooseStrikeTarget(int16_t U) {
    if (!validUnit(U)) return;
    UnitRec& u = gUnit[U];
    const bool arm = gIndirectHooks.unitHasArmWeapon(U);
    const bool pgm = hasPgmWeapon(U);
    // Search radius in hexes around the ordered hex; a failed roll further down doubles it.
    int v = arm ? 50 : 10;
    const int16_t s = u.spotterUnit;
    const bool hasSpotter = validUnit(s);
    // 999 stands for no sight, so a missing spotter also fails the sight test below.
    const int16_t sight = hasSpotter ? gIndirectRules.lineOfSightRange(s, U, effectiveVision(s)) : 999;
    const int spotterExp = hasSpotter ? gUnit[s].experience : 0;
    // Zero when flyAttackRun makes its first choice and set when it makes the second, just after
    // the missile attempt.
    const bool standOff = gAirAttackActive != 0;
    const int16_t tx = u.targetX, ty = u.targetY;
    const int16_t first = unitAtHex(tx, ty);

    if (first >= 0) {
        const UnitRec& t = gUnit[first];
        const int fam = gClassFamily[t.unitClass];
        // An aircraft with an ARM keeps only a target whose fire control is 100 or more. Infantry
        // and support units are not kept by this path, whatever the aircraft carries.
        bool keep =
            !(arm && t.fireControl < 100) && t.status < 2 && fam != kFamilyInfantry && fam != kFamilySupport;
        if (keep) {
            const int16_t r = randomBelow(100);
            // With experience 30, draws below 80 keep the target; from 50 upward the roll can't
            // fail. In stand-off mode the result is ignored, though the draw is still made.
            bool ok = r < u.experience + 50 || standOff;
            // A spotter who is no worse than pinned and has sight gives a second chance, rolled
            // against his own experience. Hidden units and boats of the aircraft's own side don't
            // get it.
            if (!ok && hasSpotter && gUnit[s].status <= kStatusPinned && sight < 999) {
                const int16_t r2 = randomBelow(100);
                ok = r2 <= spotterExp && !gLoc[first].hidden &&
                     !(isBoatOrAmphibious(first) && sideOf(first) == sideOf(U));
            }
            keep = ok;
        }
        if (keep) return;
    }
    // With the unit on the hex rejected, or no unit there, the bridge itself is worth the strike.
    // A unit on it becomes the order and is revealed; otherwise the order is area fire. Shots are
    // fired here only in stand-off mode.
    if (bridgeOn(tx, ty) && !arm) {
        if (first >= 0) {
            u.order = first;
            gLoc[first].hidden = 0;
            gLosList[U * tqz::kMaxUnits + first] = 1;
        } else {
            u.order = kOrderAreaFire;
        }
        if (standOff) gIndirectRules.fireAtTarget(U, -1);
        return;
    }
    const int16_t r = randomBelow(100);
    // A spotter's experience makes the wider search less likely; without one, draws above 50 widen
    // it.
    if (hasSpotter ? r > spotterExp : r > 50) v *= 2;
    int32_t best = 999999;
    int16_t bestUnit = -1;
    const int firstFam = first >= 0 ? gClassFamily[gUnit[first].unitClass] : 0;
    // The loop only reads the units (and draws), so one list of the units near scores count serves
    // every candidate.
    const NearUnitsBatch nearList;
    for (int16_t L = 0; L < gUnitCount; ++L) {
        const UnitRec& l = gUnit[L];
        if (!l.inUse || !unitOnMap(L) || l.status >= 4 || L == U) continue;
        // From here m only says whether the candidate is still in the running: 99 rules it out,
        // and class 54 starts out that way.
        int m = l.unitClass == 54 ? 99 : l.movementClass;
        const bool own = sideOf(L) == sideOf(U);
        // Boats of the aircraft's own side must pass this roll and the general own-side roll
        // below. Each lets through about 16 in 100, so together they leave about one in forty.
        if (isBoatOrAmphibious(L) && own) {
            const int16_t q = randomBelow(100);
            if (q > 15) m = 99;
        }
        if (standOff && m == 5) m = 99;
        if (own && m != 99) {
            const int16_t q = randomBelow(100);
            if (q > 15) m = 99;
        }
        if (arm && (l.fireControl < 100 || own)) m = 99;
        // Foot units that are hidden are nearly out of reach for most aircraft: only a draw of 98
        // from 99 lets an enemy through. Class 223 does better, above all against units that moved
        // three hexes or more, which skip the second roll unless the first draws below 31.
        if (m != 99 && gLoc[L].hidden && l.movementClass == kMoveFoot) {
            if (u.unitClass == 223) {
                bool drop = own || l.hexesMoved < 3;
                if (!drop) {
                    const int16_t q = randomBelow(99);
                    drop = q < 31;
                }
                if (drop) {
                    const int16_t q = randomBelow(99);
                    if (q < 61) m = 99;
                }
            } else {
                const int16_t q = randomBelow(99);
                if (q < 98 || own) m = 99;
            }
        }
        if (m == 99) continue;
        // A candidate outside the radius counts as 1000 hexes away, which misses the 999 limit at
        // the end. The cuts below can still bring it back, as a fast mover with k = 1 can fall
        // from 1000 to 660 and then 435.
        const int p =
            hexDistance(tx, ty, gLoc[L].x, gLoc[L].y) > v ? 1000 : hexDistance(tx, ty, gLoc[L].x, gLoc[L].y);
        int16_t ownNear = 0, foesNear = 0;
        gIndirectHooks.scoreOwnAndFoesNearUnit(U, L, &ownNear, &foesNear);
        // Lower is better: foes near the candidate reduce the factor, own units near it raise it,
        // and a size below 2 adds 15 instead of 3. At distance 6 with no own units near and a foes
        // score of 2, a size 3 unit scores 6 * 1 = 6 and a size 1 unit 6 * 13 = 78.
        int k = ownNear + (l.size < 2 ? 15 : 3) - foesNear;
        // The floor of 1 keeps a crowd of foes from making the product zero or negative; only
        // distance 0 gives a score of 0.
        if (k < 1 || (pgm && l.unitClass == 0)) k = std::max(k, 1);
        if (pgm && l.unitClass == 0) k = 1;
        int32_t S = p * k;
        if (u.unitClass == 223) {
            // A score of 1 beats the rest except a unit on the ordered hex, which scores 0, or an
            // earlier candidate that also reached 1.
            const int16_t q = randomBelow(99);
            if (q > 60 && (firstFam == kFamilyGun || firstFam == kFamilySupport || l.unitClass == 29 ||
                           l.unitClass == 8))
                S = 1;
        } else if (pgm && inSetA(l.unitClass)) {
            const int16_t q = randomBelow(99);
            if (q > 70) S = 1;
        } else if (firstFam == kFamilySoftTransport) {
            const int16_t q = randomBelow(99);
            if (q > 90) S = 1;
        }
        // Movement draws attention. A score of 100 falls to 66 on a good roll, and for a unit that
        // moved more than nine hexes the second cut takes it to 66, or to 43 if both apply.
        if (l.hexesMoved > 5) {
            const int16_t q = randomBelow(99);
            if (q > 50) S = S * 66 / 100;
            if (l.hexesMoved > 9) S = S * 66 / 100;
        }
        // The strict comparison lets the unit with the lower index win a tie.
        if (S < best) {
            best = S;
            bestUnit = L;
        }
    }
    if (bestUnit >= 0 && best < 999) {
        u.targetX = static_cast<uint8_t>(gLoc[bestUnit].x);
        u.targetY = static_cast<uint8_t>(gLoc[bestUnit].y);
    }
}

// Picks its own target, reveals it and fires. The result tells whether the shot counted, not
// whether it hit; false also covers a missing weapon or no eligible target.
bool fireStandOffMissile(int16_t U, bool arm) {
    if (!validUnit(U)) return false;
    UnitRec& u = gUnit[U];
    if (u.status >= kStatusDestroyed) return false;
    int16_t target = -1;
    if (arm) {
        if (!gIndirectHooks.unitHasArmWeapon(U)) return false;
        // Each eligible enemy draws a number and the highest wins, so distance plays no part.
        // Starting at -1 lets the first eligible enemy take the lead on any draw.
        int16_t best = -1;
        for (int16_t L = 0; L < gUnitCount; ++L) {
            const UnitRec& l = gUnit[L];
            if (!l.inUse || sideOf(L) == sideOf(U) || l.status >= 2 || l.offMapUnit || !unitOnMap(L) ||
                l.airUnit || l.fireControl < 100)
                continue;
            const int16_t r = randomBelow(999);
            if (r > best) {
                best = r;
                target = L;
            }
        }
    } else {
        if (!hasPgmWeapon(U)) return false;
        // Here the nearest unit to the target hex wins, within 15 hexes. A failed roll sets m to
        // 1250, which misses the 999 cut-off at the end unless a later roll sets m to 0.
        int best = 1000;
        for (int16_t L = 0; L < gUnitCount; ++L) {
            const UnitRec& l = gUnit[L];
            if (!l.inUse || l.status > 2 || l.offMapUnit || !unitOnMap(L) || l.airUnit || L == U) continue;
            if (hexRange(gLoc[L].x, gLoc[L].y, u.targetX, u.targetY) > 15) continue;
            int m = hexRange(gLoc[L].x, gLoc[L].y, u.targetX, u.targetY);
            if (sideOf(L) == sideOf(U)) {
                // The range widens with experience, so better pilots hit their own side less
                // often: at experience 50, only draws 0 to 20 out of 149 keep the unit.
                const int16_t r = randomBelow(static_cast<int16_t>(u.experience + 99));
                if (r > 20) m = 1250;
            }
            const int fam = gClassFamily[l.unitClass];
            if (!l.isVehicle) {
                // Class 223 rolls only against infantry, keeping it on draws up to 33. Other
                // aircraft keep infantry up to 10 and other units without vehicles up to 25, with
                // no roll for class 0.
                if (u.unitClass == 223) {
                    if (fam == kFamilyInfantry) {
                        const int16_t r = randomBelow(99);
                        if (r > 33) m = 1250;
                    }
                } else if (l.unitClass != 0) {
                    const int16_t r = randomBelow(99);
                    if (r > (fam == kFamilyInfantry ? 10 : 25)) m = 1250;
                }
            }
            // A hidden unit needs a draw below 11 to stay, and being in this branch it can't get
            // the cut to 0 that the preferred classes below can.
            if (gLoc[L].hidden) {
                const int16_t r = randomBelow(99);
                bool keep = r < 11;
                if (keep && !l.isVehicle) keep = r < 34;
                if (!keep) m = 1250;
            } else if (l.unitClass == 55) {
                const int16_t r = randomBelow(99);
                if (r > 5) m = 0;
            } else if (inSetB(l.unitClass)) {
                const int16_t r = randomBelow(99);
                if (r > 50) m = 0;
            }
            // Accepting equal values gives a tie to the later unit, the opposite of
            // chooseStrikeTarget.
            if (m <= 999 && m <= best) {
                best = m;
                target = L;
            }
        }
    }
    if (target < 0) return false;
    gLoc[target].hidden = 0;
    gIndirectHooks.clearMessagePane();
    indirectPrint(16, 16, 14, arm ? "%.15s firing ARM at %.15s" : "%.15s firing PGM at %.15s", u.name,
                  gUnit[target].name);
    gIndirectHooks.updateScreen();
    gIndirectHooks.wait(500);
    gIndirectHooks.pause();
    u.order = target;
    u.rangingCount = 0;
    // Cleared just before firing, so that its value afterwards speaks for this shot alone and not
    // for an earlier one.
    gFireActionCounted = 0;
    gIndirectRules.fireAtTarget(U, -1);
    const bool counted = gFireActionCounted != 0;
    if (!counted) {
        gIndirectHooks.clearMessagePane();
        indirectPrint(16, 16, 14, "%.15s could not obtain missile lock-on to target %.15s! ", u.name,
                      gUnit[target].name);
        gIndirectHooks.updateScreen();
        gIndirectHooks.wait(500);
        gIndirectHooks.pause();
    }
    return counted;
}

// Tries the ARM and then the PGM whatever came of the first, so both can be spent in one call.
// Either result pointer may be null, and both results are false when the aircraft is not fit to
// fire.
bool fireStandOffMissiles(int16_t U, bool* armFired, bool* pgmFired) {
    bool a = false, p = false;
    if (validUnit(U) && gUnit[U].status <= 4) {
        a = fireStandOffMissile(U, true);
        p = fireStandOffMissile(U, false);
    }
    if (armFired) *armFired = a;
    if (pgmFired) *pgmFired = p;
    return a || p;
}

// Runs in a fixed order: choose a target, enter the map, try the stand-off missiles, choose again,
// then fly the pass one hex per loop turn. An aircraft that leaves after its missiles skips the
// pass and the reserve accounting at the end.
void flyAttackRun(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    UnitRec& u = gUnit[U];
    const int16_t keptDelay = gPref[PREF_DELAY];
    gPref[PREF_DELAY] = 1;
    const int16_t viewSide = flightViewSide(U, true);
    gIndirectHooks.setViewSide(viewSide);
    u.order = kOrderAreaFire;
    u.status = kStatusReady;
    u.offMap = 0;
    u.missionState = 0;
    // Raises a low value to 10 but leaves a better one alone.
    u.stabiliser = std::max<uint8_t>(u.stabiliser, 10);
    gLoc[U].owner = u.side;
    // Must be clear before the first choice, or chooseStrikeTarget would act in stand-off mode and
    // could fire at a bridge before the aircraft is on the map.
    gAirAttackActive = 0;
    chooseStrikeTarget(U);

    int16_t aimX = u.targetX, aimY = u.targetY;
    const int16_t r100 = randomBelow(100);
    int16_t a = static_cast<int16_t>(r100 + 100);
    u.moveUsed = 40;
    u.hexesMoved = 40;
    // The approach is flown at five times the height of the pass: a draw of 40 gives a = 140 and
    // an altitude of 700, which is divided by 5 again before the pass.
    u.altitude = static_cast<int16_t>(a * 5);
    gLoc[U].elevation = u.altitude;
    limitAirCodes(U, 7);
    const int16_t d = airDirection(U, false);
    int16_t ex = 0, ey = 0;
    findEntryHex(aimX, aimY, d, 400, &ex, &ey);
    // The heading is set from the entry hex toward the aim because the pass simply steps along it
    // without steering.
    gLoc[U].hullDirection = hexDirectionToward(ex, ey, aimX, aimY);
    u.hullBearing = bearingBetweenHexes(ex, ey, aimX, aimY);
    showEntry(U, viewSide, ex, ey);
    airMessage(18, 4, "%.15s diving in to attack", u.name);

    const int16_t cap = damageCapacity(U);
    gAirAttackActive = 1;
    if (u.status < kStatusDestroyed && u.lossPoints < cap && u.men > 0) {
        gIndirectRules.updateUnitSpotting(U, 1, 0);
        bool arm = false, pgm = false;
        const bool fired = fireStandOffMissiles(U, &arm, &pgm);
        // A counted PGM ends the strike. A counted ARM alone does so only for class 214; other
        // aircraft go on to the attack run.
        if (fired && (u.unitClass == 214 || !arm || pgm)) {
            airMessage(16, 16, "%.15s Completes Stand-Off Attack", u.name);
            gIndirectHooks.pause();
            gIndirectHooks.wait(1000);
            gAirAttackActive = 0;
            endStrike(U, keptDelay);
            return;
        }
    }
    // Chosen again while the flag is still set, so a suitable unit on the target hex is kept
    // without depending on the pilot's roll. The flag is cleared right after, before the pass
    // begins.
    chooseStrikeTarget(U);
    gAirAttackActive = 0;
    aimX = u.targetX;
    aimY = u.targetY;
    u.altitude = static_cast<int16_t>(u.altitude / 5);
    gLoc[U].elevation = static_cast<int16_t>(gLoc[U].elevation / 5);
    a = u.altitude;

    // The distance below which the pilot may release early. It shrinks to 3 once a unit is
    // targeted and 2 after firing at it, and is set to 4 after firing at a hex.
    int16_t breakOff = 6;
    // attacked means the aim is settled, by an early release, an overshoot or the drop itself; it
    // stops further target searches and early releases.
    bool attacked = false, announce = true, goingDown = false, firstUnitAttack = true, firstHexAttack = true;
    int16_t target = -1, passes = 0, hexes = 0, sinceSpot = 0;
    while (strictlyInside(gLoc[U].x, gLoc[U].y)) {
        int16_t nx = 0, ny = 0;
        stepAlong(gLoc[U].hullDirection, gLoc[U].x, gLoc[U].y, &nx, &ny);
        placeMapObject(U, nx, ny);
        u.altitude = a;
        gLoc[U].elevation = a;
        ++hexes;
        ++sinceSpot;
        if (hexes % 8 == 0) {
            if (announce) {
                gIndirectHooks.playSound(engineSound(U));
                announce = false;
            }
            gIndirectHooks.centreMapView(nx, ny, 0, viewSide);
            gIndirectHooks.drawMiniMap(viewSide, 0);
        }
        // Spotting is refreshed once per moveAllowance hexes flown; the minimum of 1 covers an
        // allowance of zero.
        if (sinceSpot >= std::max<int16_t>(1, u.moveAllowance) && u.status < kStatusDestroyed) {
            gIndirectRules.updateUnitSpotting(U, 1, 0);
            sinceSpot = 0;
        }
        if (!u.inUse || u.status >= kStatusDestroyed) break;
        if (u.lossPoints >= cap && !goingDown) {
            startGoingDown(U, false);
            goingDown = true;
            u.targetX = 0;
            u.order = kOrderNone;
            // One column past the map edge is off the grid, so r becomes 99 and none of the firing
            // branches below can run.
            aimX = static_cast<int16_t>(gMaxX + 1);
            target = -1;
        }
        const int16_t ux = gLoc[U].x, uy = gLoc[U].y;
        int16_t r = onGrid(aimX, aimY) ? hexDistance(ux, uy, aimX, aimY) : static_cast<int16_t>(99);

        // Only a pass without a unit target, still 4 to 15 hexes from its aim, looks for something
        // better ahead.
        if (r > 3 && r < 16 && target < 0 && !attacked && !goingDown) {
            spotFromFlightPath(U);
            gLoc[U].hidden = 0;
            for (int16_t L = 0; L < gUnitCount; ++L) {
                const UnitRec& l = gUnit[L];
                if (!l.inUse || !sees(U, L) || l.status >= 4) continue;
                const int16_t f = gIndirectHooks.scoreUnitsNearUnit(U, L, 1);
                int16_t dd = rangeBetweenUnits(U, L);
                const bool own = sideOf(L) == sideOf(U);
                // Class 223 favours foot units and takes others half the time; the other aircraft
                // take foot units one time in four. A distance of 99 drops the candidate through
                // the range test below.
                if (u.unitClass == 223) {
                    if (l.movementClass != kMoveFoot) {
                        const int16_t q = randomOneTo(4);
                        if (q > 2) dd = 99;
                    }
                    if (own) {
                        const int16_t q = randomOneTo(100);
                        if (q > 30) dd = 99;
                    }
                } else {
                    if (l.movementClass == kMoveFoot) {
                        const int16_t q = randomOneTo(4);
                        if (q > 1) dd = 99;
                    }
                    if (own) {
                        const int16_t q = randomOneTo(100);
                        if (q > 50) dd = 99;
                    }
                }
                if (dd > 3 && dd < 16) {
                    const int16_t q = randomBelow(10);
                    // A higher score makes the pick less likely: with f = 4, draws 4 to 9 accept
                    // it. The loop goes on after a success, so a later unit can replace this one.
                    if (q >= f) {
                        target = L;
                        breakOff = 3;
                        gLoc[L].hidden = 0;
                        u.order = L;
                        aimX = gLoc[L].x;
                        aimY = gLoc[L].y;
                        airMessage(16, 16, "targeting %.15s", l.name);
                    }
                }
            }
            // The aim may just have moved to a unit's hex, so the distance has to be measured
            // again.
            r = onGrid(aimX, aimY) ? hexDistance(ux, uy, aimX, aimY) : static_cast<int16_t>(99);
        }

        if (!attacked && r < breakOff) {
            bool release = false;
            if (target < 0) {
                const int16_t q = randomBelow(100);
                // Nerves grow as the aim gets closer: with experience 50, release needs a draw
                // above 90 at 5 hexes but only above 66 at 2.
                release = q > u.experience + 8 * r;
            }
            if (!release) {
                const int16_t q = randomBelow(250);
                // Suppression works the same with or without a unit target; a value of 25 releases
                // early one time in ten.
                release = q < u.suppression;
            }
            if (release) {
                // Moving the aim under the aircraft makes r zero, so the drop further down happens
                // in this same turn of the loop.
                aimX = ux;
                aimY = uy;
                r = 0;
                target = -1;
                attacked = true;
            }
        }

        if (target >= 0 && u.order != kOrderAreaFire) {
            if (r > 3 && r < 6) {
                if (firstUnitAttack) {
                    gIndirectHooks.playSound(engineSound(U) == 7 ? 5 : engineSound(U));
                    gIndirectHooks.clearMessagePane();
                    indirectPrint(2, 2, 14, "%.15s attacking %.15s", u.name, gUnit[target].name);
                    firstUnitAttack = false;
                }
                u.order = target;
                gLoc[U].hidden = 0;
                const int16_t rr = rangeBetweenUnits(U, target);
                if (rr >= 2 && rr <= 5) {
                    gIndirectRules.fireAtTarget(U, -1);
                    ++passes;
                    breakOff = 2;
                }
                // The check comes after the shot, so an own unit can be fired on before it is
                // recognised. At experience 60, draws below 20 break off the attack and send the
                // aim off the map.
                if (sideOf(target) == sideOf(U)) {
                    const int16_t q = randomBelow(100);
                    if (q < u.experience / 3) {
                        aimX = static_cast<int16_t>(gMaxX + 1);
                        target = -1;
                    }
                }
            } else if (r == 3 && !attacked) {
                // Three hexes out, a destroyed target or an overshoot shifts the aim. Changing the
                // order to area fire closes the unit branch, so the remaining hexes are flown as
                // an attack on a hex.
                if (gUnit[target].status >= kStatusDestroyed || pilotOvershoots(u, 110, 5, 100)) {
                    driftAim(U, 33, &aimX, &aimY);
                    u.order = kOrderAreaFire;
                    attacked = true;
                }
            }
        } else if (r >= 2 && r <= 5 && onGrid(aimX, aimY)) {
            if (firstHexAttack && r > 3) {
                gIndirectHooks.playSound(engineSound(U));
                firstHexAttack = false;
            }
            u.order = kOrderAreaFire;
            u.targetX = static_cast<uint8_t>(aimX);
            u.targetY = static_cast<uint8_t>(aimY);
            gIndirectRules.fireAtTarget(U, -1);
            ++passes;
            breakOff = 4;
            if (r == 4 && !attacked) {
                if (pilotOvershoots(u, 100, 1, 200)) {
                    driftAim(U, 50, &aimX, &aimY);
                    target = -1;
                    attacked = true;
                } else if (bridgeOn(aimX, aimY)) {
                    // Leaves the aim on the bridge instead of walking it forward as the next
                    // branch does for an empty hex.
                    passes = 9;
                } else if (passes >= 1 && passes <= 4 && unitAtHex(aimX, aimY) < 0) {
                    // Aim and aircraft both move one hex, so r is 4 again next turn and the fire
                    // walks forward. It stops when a unit stands on the aimed hex or passes
                    // exceeds 4.
                    stepAlong(gLoc[U].hullDirection, aimX, aimY, &aimX, &aimY);
                    u.targetX = static_cast<uint8_t>(std::max<int16_t>(aimX, 0));
                    u.targetY = static_cast<uint8_t>(std::max<int16_t>(aimY, 0));
                }
            }
        }

        if (r == 0 && onGrid(aimX, aimY) && !goingDown) {
            gIndirectHooks.clearMessagePane();
            u.rangingCount = 0;
            int16_t onHex = -1;
            // Only a pass that has neither a unit target nor a settled aim looks for an enemy
            // under the aircraft; the first by index is taken.
            if (target < 0 && !attacked) {
                for (int16_t L = 0; L < gUnitCount; ++L)
                    if (gUnit[L].inUse && unitStandsOn(L, ux, uy) && sideOf(L) != sideOf(U) &&
                        gUnit[L].status < 4) {
                        onHex = L;
                        break;
                    }
            }
            if (onHex >= 0) {
                target = onHex;
                u.order = onHex;
            } else {
                u.order = kOrderAreaFire;
                u.targetX = static_cast<uint8_t>(aimX);
                u.targetY = static_cast<uint8_t>(aimY);
            }
            gIndirectRules.fireAtTarget(U, -1);
            attacked = true;
            u.order = kOrderAreaFire;
            // Seven more area attacks on the hex below follow the first one, making eight calls to
            // fireAtTarget per drop.
            for (int i = 0; i < 7; ++i) {
                u.targetX = static_cast<uint8_t>(ux);
                u.targetY = static_cast<uint8_t>(uy);
                gIndirectRules.fireAtTarget(U, -1);
            }
            // Takes the aim off the map so that the drop can't repeat, before turnToExit sets the
            // way out.
            aimX = static_cast<int16_t>(gMaxX + 1);
            r = 99;
            u.order = kOrderNone;
            u.suppression = static_cast<uint8_t>(u.suppression / 2);
            airMessage(18, 4, "%.15s climbing away", u.name);
            gIndirectHooks.wait(500);
            announce = false;
            turnToExit(U, &aimX, &aimY);
            target = -1;
        }

        // The new height takes effect on the next hex. The aircraft climbs 4 a hex with its aim
        // off the map and dives 6 toward a unit while at 61 or more. With losses at capacity it
        // only sinks 4 a hex, so from 120 it crashes after 30.
        if (!onGrid(aimX, aimY) && u.lossPoints < cap)
            a = static_cast<int16_t>(a + 4);
        else if (target >= 0 && a >= 61 && u.lossPoints < cap)
            a = static_cast<int16_t>(a - 6);
        if (u.lossPoints >= cap) a = static_cast<int16_t>(a - 4);
        if (a <= 0 && u.lossPoints >= cap) {
            // A crash doesn't go through endStrike, so the delay and the cursor are restored here.
            crashAircraft(U, false);
            gPref[PREF_DELAY] = keptDelay;
            gIndirectHooks.setHexCursorHidden(false);
            return;
        }
    }
    endStrike(U, keptDelay);
    // Sortie reserve: a spent aircraft comes back marked.
    uint8_t& reserve = u.armour[8][3];
    int R = 0;
    for (int s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(U, static_cast<int16_t>(s));
        if (!w) continue;
        // Warheads of size 1 count only while the reserve lasts. Once it reaches 0, an aircraft
        // with nothing larger gets R = 0 and is marked with a loss point if it has none.
        if (w->warheadSize > 1 || (w->warheadSize == 1 && reserve != 0)) R += u.rounds[s][0];
    }
    if (R != 0 && reserve != 0)
        --reserve;
    else if (R == 0 && u.lossPoints == 0)
        u.lossPoints = 1;
}

// Flies a ring of radius 5 around a centre hex, firing toward the centre at each corner. Any loss,
// an empty first weapon or the seventh corner sends it home.
void flyGunshipRun(int16_t U) {
    if (!validUnit(U) || !gUnit[U].inUse) return;
    UnitRec& u = gUnit[U];
    const int16_t keptDelay = gPref[PREF_DELAY];
    gPref[PREF_DELAY] = 3;
    const int16_t viewSide = flightViewSide(U, false);
    gIndirectHooks.setViewSide(viewSide);
    u.order = kOrderAreaFire;
    u.status = kStatusReady;
    u.offMap = 0;
    u.missionState = 0;
    u.stabiliser = 10;
    gLoc[U].owner = u.side;
    // Faster aircraft wait less per hex: an allowance of 30 waits 30, and from 45 upward the wait
    // stays at 15.
    const int16_t perHex = static_cast<int16_t>(std::max(15, 60 - u.moveAllowance));
    const int16_t interval = std::max<int16_t>(1, u.moveAllowance);

    int16_t cx = u.targetX, cy = u.targetY;
    int16_t target = -1;
    for (int16_t L = 0; L < gUnitCount; ++L) {
        const UnitRec& l = gUnit[L];
        if (!l.inUse || l.offMapUnit || l.status >= 4 || !unitOnMap(L) || L == U) continue;
        // The reach varies per unit: draws of 0 to 3 accept distances below 6 up to below 9.
        const int16_t q = randomBelow(4);
        if (hexDistance(gLoc[L].x, gLoc[L].y, cx, cy) >= q + 6) continue;
        if (sideOf(L) == sideOf(U)) {
            const int16_t o = randomOneTo(100);
            if (o > 30) continue;
        }
        if (gLoc[L].hidden) {
            const int16_t o = randomBelow(99);
            if (o > 25) continue;
        }
        const int16_t t = randomBelow(10);
        // The loop keeps going, so the last unit to pass its rolls becomes the target. With none,
        // the ring stays centred on the ordered hex.
        if (t > 3) target = L;
    }
    if (target >= 0) {
        cx = gLoc[target].x;
        cy = gLoc[target].y;
        gLoc[target].hidden = 0;
        u.order = target;
    }
    int16_t wx = 0, wy = 0;
    // The first corner lies 5 hexes from the centre in direction 2. Legs of 5 hexes that start in
    // direction 4 and turn one step each time close a hexagon around the centre, so both
    // directions must change together.
    stepHex(2, 5, cx, cy, &wx, &wy);
    u.altitude = 120;
    gLoc[U].elevation = 120;
    u.moveUsed = 4;
    u.hexesMoved = 4;
    limitAirCodes(U, 7);
    const int16_t d = airDirection(U, false);
    int16_t ex = 0, ey = 0;
    findEntryHex(wx, wy, d, 60, &ex, &ey);
    gLoc[U].hullDirection = hexDirectionToward(ex, ey, wx, wy);
    u.hullBearing = bearingBetweenHexes(ex, ey, wx, wy);
    showEntry(U, viewSide, ex, ey);
    airMessage(18, 4, "%.15s performing run", u.name);
    if (target >= 0) {
        gIndirectHooks.wait(1000);
        airMessage(16, 16, "targeting %.15s", gUnit[target].name);
    }
    gIndirectHooks.playSound(203);

    const int16_t cap = damageCapacity(U);
    bool withdrawing = false, goingDown = false;
    // reserve is the height left once the aircraft is going down. It loses 10 a hex, so the crash
    // comes on the twelfth hex, counting the one where the fall begins.
    int16_t waypoints = 0, dir = 4, reserve = 120, hexes = 0, recentres = 0, sinceSpot = 0;
    int16_t aimX = wx, aimY = wy;
    while (strictlyInside(gLoc[U].x, gLoc[U].y)) {
        int16_t nx = 0, ny = 0;
        stepAlong(gLoc[U].hullDirection, gLoc[U].x, gLoc[U].y, &nx, &ny);
        placeMapObject(U, nx, ny);
        gIndirectHooks.keepHexInsideView(nx, ny);
        ++hexes;
        ++sinceSpot;
        if (hexes % 8 == 0) {
            ++recentres;
            gIndirectHooks.centreMapView(nx, ny, 0, viewSide);
            gIndirectHooks.drawMiniMap(viewSide, 0);
            if (recentres % 4 == 0 && !withdrawing) gIndirectHooks.playSound(203);
        }
        gIndirectHooks.wait(perHex);
        if (sinceSpot > interval && u.status < kStatusDestroyed) {
            gIndirectRules.updateUnitSpotting(U, 1, 0);
            sinceSpot = 0;
        }
        if (!u.inUse || u.status >= kStatusDestroyed) break;
        // One loss point is enough to break off, unlike the attack run, which presses on until
        // losses reach capacity.
        if (u.lossPoints != 0 && !withdrawing) {
            withdrawing = true;
            airMessage(18, 4, "%.15s returns to base!", u.name);
            gIndirectHooks.wait(1000);
            turnToExit(U, &aimX, &aimY);
        }
        if (u.lossPoints >= cap && !goingDown) {
            startGoingDown(U, false);
            goingDown = true;
            u.order = kOrderNone;
        }
        if (u.lossPoints >= cap) {
            reserve = static_cast<int16_t>(reserve - 10);
            if (reserve <= 0) {
                crashAircraft(U, true);
                gPref[PREF_DELAY] = keptDelay;
                gIndirectHooks.setHexCursorHidden(false);
                return;
            }
        }
        if (gLoc[U].x == aimX && gLoc[U].y == aimY && !withdrawing) {
            // The first corner counts as 1, so the seventh is reached after six legs, back where
            // the ring began.
            if (waypoints < 7) {
                ++waypoints;
                gLoc[U].hullDirection = dir;
                u.hullBearing = hexDirectionBearing(dir);
                stepHex(dir, 5, gLoc[U].x, gLoc[U].y, &aimX, &aimY);
                dir = static_cast<int16_t>(dir >= 5 ? 0 : dir + 1);
                u.order =
                    target >= 0 && gUnit[target].status < 4 ? target : static_cast<int16_t>(kOrderAreaFire);
                int16_t hx = cx, hy = cy;
                // Draws above 80 shift the shot to a random neighbour of the centre hex. The
                // centre was fixed before entry and doesn't follow a target that moves.
                const int16_t q = randomBelow(99);
                if (q > 80) {
                    const int16_t rd = randomBelow(6);
                    stepHex(rd, 1, cx, cy, &hx, &hy);
                }
                u.order = kOrderAreaFire;
                u.targetX = static_cast<uint8_t>(hx);
                u.targetY = static_cast<uint8_t>(hy);
                if (u.rounds[0][0] > 0)
                    gIndirectRules.fireAtTarget(U, -1);
                else
                    withdrawing = true;
                gIndirectRules.updateUnitSpotting(U, 1, 0);
            }
            // turnToExit replaces the leg that was just set. withdrawing is raised only after the
            // message, because the text depends on whether the run was cut short or completed.
            if (waypoints >= 7 || withdrawing) {
                airMessage(18, 4, withdrawing ? "%.15s returns to base" : "%.15s completes run", u.name);
                turnToExit(U, &aimX, &aimY);
                withdrawing = true;
            }
        }
    }
    endStrike(U, keptDelay);
}
