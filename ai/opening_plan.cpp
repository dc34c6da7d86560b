// The computer's opening bombardment plan, made for each side before the first turn.
#include <algorithm>

#include "ai/air_targets.h"
#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "rules/rule_math.h"
#include "state/random.h"
#include "state/state.h"

namespace {
int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    return std::clamp<int32_t>(v, lo, std::max(lo, hi));
}

// Gives the side's used units an advance hex and a turn until which it holds. The difference of
// two draws below 3 spreads each turn and row by at most 2 either way, with the middle likeliest.
void giveAdvanceHexes(int16_t side) {
    const int32_t W = gMaxX, H = gMaxY;
    const bool highEdge = gScenario.mapEdge[side == 1 ? 1 : 0] != 0;
    const int16_t band = static_cast<int16_t>(W * 5 / 100);
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side) continue;
        const int16_t early = randomBelow(3);
        const int16_t late = randomBelow(3);
        // With a turn limit of 30 the base is 18, so the result lies between 16 and 20. The clamp
        // keeps it inside the 8-bit field.
        u.advanceUntil = static_cast<uint8_t>(clampTo(late + gScenario.turnLimit * 6 / 10 - early, 0, 255));
        const int16_t down = randomBelow(3);
        const int16_t up = randomBelow(3);
        u.advanceY = static_cast<uint8_t>(clampTo(gLoc[i].y + down - up, 5, H - 6));
        const int16_t spread = randomBelow(band);
        // On a map 100 wide the band is 5, so a nonzero map edge gives columns 11 to 15 and a zero
        // one 85 to 89.
        const int32_t x = highEdge ? W * 15 / 100 - spread : spread + W * 85 / 100;
        u.advanceX = static_cast<uint8_t>(clampTo(x, 2, W - 2));
    }
}
} // namespace

// Plans in layers: smoke screens and advance hexes, then air missions, then one fire order per
// suitable off-map unit. The mission decides how many layers are reached, and several draws end
// the plan early.
void planComputerOpeningBombardment(int16_t side) {
    gScenario.recordingSide = -1;
    // This runs before the early return, so a side that gets no plan still holds zeros here.
    for (UnitRec& u : gUnit)
        u.advanceX = u.advanceY = u.advanceUntil = 0;
    const bool loaded = gScenario.scenarioBattle == 1;
    if (!computerPlaysSide(side) || (loaded && gCamp != 3)) return;
    const int s = side == 1 ? 1 : 0;
    const int mission = gScenario.mission[s];
    const bool sameMission = gScenario.mission[0] == gScenario.mission[1];
    if (!loaded && gCamp != 3) {
        if (sameMission) {
            planMortarSmokeScreens(side);
        } else if (mission <= 1) {
            // Draws 66 to 98 pass, 33 of 99, so one plan in three gets the smoke.
            const int16_t keen = randomBelow(99);
            if (keen > 65) planMortarSmokeScreens(side);
        }
        giveAdvanceHexes(side);
    }

    if (mission >= 2) {
        // Half of these plans stop after the air strikes. On a beach map the same draw stops the
        // plan without any.
        const int16_t onlyAir = randomOneTo(2);
        if (onlyAir == 1) {
            if (!gBeach) assignAirStrikesOnEnemyCentre(side);
            return;
        }
    } else if (mission == 1) {
        // When both sides have mission 1 the plan ends here in every case. One time in three it
        // leaves air strikes behind.
        if (sameMission) {
            const int16_t air = randomOneTo(3);
            if (air == 1) assignAirStrikesOnEnemyCentre(side);
            return;
        }
        const int16_t none = randomOneTo(6);
        if (none == 6) return;
    }
    assignDeepAirMissions(side);

    const int32_t W = gMaxX, H = gMaxY;
    int32_t mx = 0, my = 0;
    if (!enemyCentre(side, false, &mx, &my)) return;
    // Targets must lie in the same half of the map as the enemy centre.
    const bool enemyLow = mx < W / 2;
    const int edge = gScenario.mapEdge[s];

    // The formation walked here supplies the caller, its lead unit, for each unit's fire. It steps
    // on only for units that pass the filter below, since a skipped unit jumps past the step at
    // the loop's end.
    int16_t form = static_cast<int16_t>(side * 20 + 1);
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
        const int16_t caller = form >= 0 && form < tqz::kMaxForms ? gForm[form].leadUnit : -1;
        int32_t x = 0, y = 0;
        bool found = false;
        for (int tries = 0; tries < 1000 && !found; ++tries) {
            // On a map 100 wide the draw covers columns mx - 19 to mx + 20, and the row draw
            // covers my - 19 to my + 20. One try in three takes one of the 21 objectives instead.
            const int16_t a = randomBelow(static_cast<int16_t>(W * 4 / 10));
            x = W / 5 + mx - a;
            const int16_t b = randomBelow(40);
            y = my + 20 - b;
            const int16_t onObjective = randomBelow(99);
            if (onObjective < 33) {
                const int16_t o = randomBelow(21);
                x = gScenario.objectiveX[o];
                y = gScenario.objectiveY[o];
            }
            if (isUnitIndex(caller)) {
                // The caller's target follows each draw, even a rejected one, so it ends on the
                // last hex drawn for this unit.
                gUnit[caller].targetX = static_cast<uint8_t>(clampTo(x, 0, 255));
                gUnit[caller].targetY = static_cast<uint8_t>(clampTo(y, 0, 255));
            }
            if (x < 18 || x > W - 18 || y < 12 || y > H - 12 || (x < W / 2) != enemyLow) continue;
            // Higher ground is favoured: height 0 passes one time in ten, height 4 five times in
            // ten, and height 9 or more every time.
            const int16_t rise = randomBelow(10);
            if (gBlock[hexIndex(x, y)].height < rise) continue;
            found = true;
        }
        // No acceptable hex in 1000 draws: the map offers none, so the plan ends.
        if (!found) return;

        const int cls = u.unitClass;
        const bool arm = gIndirectHooks.unitHasArmWeapon(i);
        bool takesPart = !(isStrikeAircraftClass(cls) && !arm && !gBeach);
        if (y == 0) y = 50;
        if (x == 0 || x > W) x = W / 2;
        x = clampTo(x, 1, W - 2);
        y = clampTo(y, 1, H - 2);
        // The unit must have a listed class or an arm weapon, be off the map on a location its
        // side owns, and have rounds in its first weapon. A bombard or smoke order it already has
        // is kept.
        takesPart = takesPart &&
                    (inList(cls, {5, 10, 31, 44, 137, 151, 152, 155, 156, 200, 201, 202, 210, 211, 214, 215,
                                  223, 236, 255}) ||
                     arm) &&
                    gLoc[i].owner == side && u.offMap &&
                    (!unitHasMineletWeapon(i) ||
                     !isNearForeignObjective(static_cast<int16_t>(x), static_cast<int16_t>(y), side)) &&
                    u.rounds[0][0] > 0 && u.order != kOrderBombard && u.order != kOrderSmoke;
        if (takesPart) {
            bool smoke = false;
            if (u.smokeRounds > 0) {
                const int16_t a = randomOneTo(3);
                // The smoke chances add up. Class 5 gets smoke two times in three here, and on a
                // beach map nine in ten of the rest, so 29 in 30 altogether.
                smoke = a > 1 && inList(cls, {5, 31, 38, 133, 137, 151, 152, 200, 201, 202, 236, 255});
                if (!smoke) {
                    const int16_t b = randomOneTo(3);
                    smoke = b == 1 && inList(cls, {10, 155, 210, 211});
                }
                if (!smoke && gBeach) {
                    const int16_t c = randomOneTo(10);
                    smoke = c > 1;
                }
            }
            u.spotterUnit = caller;
            if (smoke) {
                int32_t sx = 0, sy = 0;
                if (!gBeach) {
                    const int16_t d = randomBelow(static_cast<int16_t>(W * 12 / 100));
                    // With a width of 100 the smoke falls in columns 40 to 51 for edge 0,
                    // otherwise 49 to 60, within 5 rows of the caller. Without a caller the drawn
                    // target row is used.
                    sx = edge == 0 ? d + W * 4 / 10 : W * 6 / 10 - d;
                    const int16_t e = randomBelow(6);
                    const int16_t f = randomBelow(6);
                    sy = (isUnitIndex(caller) ? gLoc[caller].y : y) + e - f;
                } else {
                    const int16_t d = randomBelow(static_cast<int16_t>(W * 6 / 100));
                    sx = edge == 0 ? d + W * 45 / 100 : W * 55 / 100 - d;
                    const int16_t e =
                        randomBelow(static_cast<int16_t>(gDeployRowMax[s] - gDeployRowMin[s] + 8));
                    // The row runs from 8 above the first deployment row to 1 above the last,
                    // before the clamp.
                    sy = gDeployRowMin[s] + e - 8;
                }
                u.order = kOrderSmoke;
                u.targetX = static_cast<uint8_t>(clampTo(sx, 1, W - 2));
                u.targetY = static_cast<uint8_t>(clampTo(sy, 8, H - 9));
                const int16_t wait = randomBelow(3);
                // The state becomes 6, 12 or 18, while a bombardment starts with 0.
                u.missionState = static_cast<uint8_t>(wait * 6 + 6);
            } else {
                u.order = kOrderBombard;
                u.targetX = static_cast<uint8_t>(x);
                u.targetY = static_cast<uint8_t>(y);
                u.missionState = 0;
                // The approach follows the target row, so the target is set first.
                chooseAirEntryExit(i);
            }
        }

        // A negative result ends the plan, and the units after this one get no order from this
        // loop.
        form = nextCallerFormation(form, side);
        if (form < 0) return;
    }
}
