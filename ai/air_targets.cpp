/*
 * Turns random draws around a reference point into target hexes and flight orders for the computer
 * side. The reference differs by caller: the deployment rows and the turn number for assault
 * support, the mean enemy hex for air strikes, a fixed share of the map width for deep missions.
 * An aircraft's order and target are stored before chooseAirEntryExit runs for it. Draws go into
 * locals one at a time, since the language does not fix the order of two calls inside one
 * expression.
 */
#include "ai/air_targets.h"

#include <algorithm>

#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "shell/layout.h"
#include "state/random.h"
#include "state/state.h"

namespace {
constexpr uint32_t kLineFeatureFlags = kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge | kTerStoneBridge;

int32_t clampColumn(int32_t x, int32_t lo) {
    // On a very narrow map gMaxX - 2 falls below lo, and std::clamp is undefined when its bounds
    // cross. Raising the upper bound to lo prevents that: with gMaxX 3 and lo 2 the result is 2.
    return std::clamp<int32_t>(x, lo, std::max<int32_t>(lo, gMaxX - 2));
}
int32_t clampRow(int32_t y, int32_t lo, int32_t hi) {
    return std::clamp<int32_t>(y, lo, std::max<int32_t>(lo, hi));
}
int sideIndex(int side) {
    return side == 1 ? 1 : 0;
}
void clearActionMenu() {
    if (gScreenWidth == 640)
        gIndirectHooks.drawActionMenuFrame(5);
    else
        gIndirectHooks.clearScreenPane();
}
} // namespace

bool formationLeadOnMap(int16_t f, int side) {
    if (f < 0 || f >= tqz::kMaxForms) return false;
    const FormRec& r = gForm[f];
    if (!r.inUse || r.side != side || !isUnitIndex(r.leadUnit)) return false;
    return gLoc[r.leadUnit].x >= 1 && gLoc[r.leadUnit].y >= 1;
}

int16_t nextCallerFormation(int16_t f, int side) {
    // A thousand steps go round the formation table more than twice, so the starting formation is
    // reached again and is returned when it is the only one that qualifies. A start of -1 begins
    // at 0.
    for (int step = 0; step < 1000; ++step) {
        f = static_cast<int16_t>(f >= tqz::kMaxForms - 1 || f < 0 ? 0 : f + 1);
        if (formationLeadOnMap(f, side)) return f;
    }
    return -1;
}

bool enemyCentre(int16_t side, bool columnBand, int32_t* mx, int32_t* my) {
    int32_t sumX = 0, sumY = 0, n = 0;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        const LocRec& l = gLoc[i];
        if (!gUnit[i].inUse || l.owner == side || gUnit[i].status >= kStatusDestroyed) continue;
        // With columnBand only the column is tested; the row and the offMap flag play no part.
        if (columnBand ? (l.x < 1 || l.x > gMaxX - 1) : (l.x < 0 || l.y < 0 || gUnit[i].offMap)) continue;
        sumX += l.x;
        sumY += l.y;
        ++n;
    }
    // Leaving before the division also leaves mx and my untouched, so a caller must test the
    // result before reading them.
    if (n == 0) return false;
    *mx = sumX / n;
    *my = sumY / n;
    return true;
}

int16_t pickLineFeatureRow(int16_t x) {
    if (x < 0 || x >= gMaxX || x >= tqz::kMapCols) return -1;
    int16_t pick = -1;
    for (int16_t row = 1; row <= gMaxY - 3 && row < tqz::kMapRows; ++row) {
        if (!(gBlock[hexIndex(x, row)].terrainFlags & kLineFeatureFlags)) continue;
        if (pick < 0) {
            pick = row;
            continue;
        }
        // Each later row replaces the pick on an even coin, which favours high rows: of three
        // candidate rows the first two end up chosen a quarter of the time each and the last one
        // half.
        const int16_t coin = randomOneTo(2);
        if (coin == 1) pick = row;
    }
    return pick;
}

void chooseAssaultSupportTarget(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    const int side = sideIndex(gLoc[unit].owner);
    const int edge = gScenario.mapEdge[side];
    const int T = gScenario.currentTurn;
    const int32_t W = gMaxX, H = gMaxY;
    // Zero stands for a row not yet set. The defaults are written back to the shared deployment
    // limits, so they outlast this call.
    if (gDeployRowMin[side] == 0) gDeployRowMin[side] = 5;
    if (gDeployRowMax[side] == 0) gDeployRowMax[side] = static_cast<int16_t>(H - 5);

    if (gScenario.nation[side] == 44 && !gBeach) {
        const int16_t skip = randomOneTo(2);
        if (skip == 1) return;
    }
    const int mission = gScenario.mission[side];
    // Mission 0 before turn 10 is what gets through. The draw for nation 44 above comes first and
    // is therefore taken for other missions as well.
    if (gScenario.scenarioBattle == 1 || mission >= 2 || mission == 1 || T >= 10) return;

    const int16_t min = gDeployRowMin[side], max = gDeployRowMax[side];
    // The band reaches 12 rows above the deployment rows: with min 20 and max 40 the draw is 0 to
    // 31 and the row 8 to 39, before the clamp to 5..H-5.
    const int16_t rowDraw = randomBelow(static_cast<int16_t>(max - min + 12));
    const int32_t y = clampRow(rowDraw + min - 12, 5, H - 5);
    const int16_t s = W < 40 ? 2 : 4;
    const int16_t spread = randomBelow(s);
    // The line moves one column deeper per turn. With W 100, turn 3 and edge 0 the column is 45 +
    // 3 + 0..3, so 48 to 51; for the other edge it is mirrored to 49 to 52.
    int32_t x = edge == 0 ? 45 * W / 100 + spread + T : 55 * W / 100 - (spread + T);

    const int16_t smoke = randomOneTo(10);
    if (smoke > 4) {
        callSmokeOnHex(unit, static_cast<int16_t>(clampColumn(x, 1)), static_cast<int16_t>(y));
        return;
    }
    const int16_t bombard = randomOneTo(10);
    // Passing needs a draw of 7 to 10 before turn 5 and 8 to 10 afterwards, and only the four in
    // ten calls without smoke get here.
    if (bombard <= (T < 5 ? 6 : 7)) return;
    const int16_t s2 = T < 5 ? (W < 40 ? 2 : 4) : (W < 40 ? 3 : 6);
    const int16_t ahead = randomBelow(s2);
    int32_t step = ahead + T + s2;
    if (!gBeach) {
        const int16_t extra = randomOneTo(s2);
        step += extra;
    }
    // The bombardment falls beyond the smoke column. On turn 3 with W 100 and no beach the step is
    // 3 + 4 plus 0..3 plus 1..4, so 8 to 14 columns further on.
    x = edge == 0 ? x + step : x - step;
    bombardHex(unit, static_cast<int16_t>(clampColumn(x, T < 5 ? 2 : 1)), static_cast<int16_t>(y));
}

void assignAirStrikesOnEnemyCentre(int16_t side) {
    if (gScenario.scenarioBattle == 1) return;
    gScenario.recordingSide = -1;
    if (!computerPlaysSide(side)) return;
    clearActionMenu();
    const int32_t W = gMaxX, H = gMaxY;
    const int16_t s = static_cast<int16_t>(std::clamp<int32_t>(W / 5, 2, 10));

    // The search for a spotter starts at formation 1 for side 0 and 21 for side 1. If that one has
    // no lead unit on the map, the walk goes on from there.
    int16_t form = static_cast<int16_t>(20 * side + 1);
    if (!formationLeadOnMap(form, side)) form = nextCallerFormation(form, side);
    if (form < 0) return;

    int32_t mx = 0, my = 0;
    if (!enemyCentre(side, true, &mx, &my)) return;
    const int edge = gScenario.mapEdge[sideIndex(side)];

    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side || u.reinforceTurn != 0) continue;
        UnitRec& spotter = gUnit[gForm[form].leadUnit];
        int32_t x = 0, y = 0;
        // The hex is drawn before the unit's class is looked at, so a unit that gets no order
        // still uses up draws and rewrites the lead unit's target. The first choice lies within
        // mx-s+1..mx+s and my-9..my+10.
        for (int tries = 1;; ++tries) {
            const int16_t dx = randomBelow(static_cast<int16_t>(2 * s));
            x = mx + s - dx;
            const int16_t dy = randomBelow(20);
            y = my + 10 - dy;
            const int16_t deep = randomOneTo(3);
            // Two times in three the spot near the enemy centre is dropped for one around 80
            // percent of the width (20 percent for the other edge), in a row from 10 to H-11.
            if (deep > 1) {
                const int16_t row = randomBelow(static_cast<int16_t>(H - 20));
                y = row + 10;
                const int16_t a = randomBelow(s);
                const int16_t b = randomBelow(s);
                x = (edge == 0 ? 80 * W / 100 : 20 * W / 100) + a - b;
            }
            const int16_t road = randomOneTo(4);
            if (road != 1) {
                const int16_t row = pickLineFeatureRow(static_cast<int16_t>(clampColumn(x, 0)));
                if (row >= 0) y = row;
            }
            x = clampColumn(x, 2);
            y = clampRow(y, 4, H - 6);
            spotter.targetX = static_cast<uint8_t>(x);
            spotter.targetY = static_cast<uint8_t>(y);
            // The clamps above allow hexes slightly nearer the border than this test does, so a
            // point pushed to the border is drawn again instead of being used there.
            if (x >= 3 && x <= W - 3 && y >= 8 && y <= H - 8) break;
            // A map too small for any good hex: the plan gives up rather than draw for ever.
            if (tries >= 1000) return;
        }

        const int cls = u.unitClass;
        bool fits = cls == 10 || cls == 155 || cls == 156 || cls == 31 || cls == 5 || cls == 152 ||
                    cls == 21 || cls == 130 || cls == 133;
        if (cls == 44 || cls == 223) {
            const int16_t join = randomBelow(99);
            fits = join <= 25;
        }
        // A bombardment or smoke order already given is kept, and a unit with no rounds in its
        // first slot is passed over.
        if (!fits || gLoc[i].owner != side || !u.offMap || u.rounds[0][0] == 0 || u.order == kOrderBombard ||
            u.order == kOrderSmoke)
            continue;
        u.order = kOrderBombard;
        u.targetX = spotter.targetX;
        u.targetY = spotter.targetY;
        u.spotterUnit = gForm[form].leadUnit;
        u.missionState = 0;
        // The approach follows the target row, so the target is set first.
        chooseAirEntryExit(i);
        // Moving on after each accepted unit shares the spotting among the formations; with only
        // one usable formation the walk comes back to it.
        form = nextCallerFormation(form, side);
        if (form < 0) return;
    }
}

void assignDeepAirMissions(int16_t side) {
    if (gScenario.scenarioBattle == 1) return;
    gScenario.recordingSide = -1;
    if (!computerPlaysSide(side)) return;
    const int16_t admit = randomBelow(99);
    // Decided once per call, so class 44 is considered for the whole side or not at all: 18 of the
    // 99 possible draws admit it, and each such unit then rolls against 45 or 75.
    const bool fighterBombers = admit > 80;
    int16_t chance = 45;
    if (fighterBombers) {
        const int16_t keen = randomBelow(99);
        if (keen > 75) chance = 75;
    }
    clearActionMenu();
    const int16_t delay = randomOneTo(3);
    const int32_t W = gMaxX, H = gMaxY;
    const int edge = gScenario.mapEdge[sideIndex(side)];
    const int32_t aimX = edge == 0 ? 85 * W / 100 : 15 * W / 100;
    const int32_t aimY = H / 2;
    const int16_t s = static_cast<int16_t>(std::clamp<int32_t>(W / 5, 2, 10));

    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || u.side != side) continue;
        const int cls = u.unitClass;
        const bool slow =
            cls == 62 || cls == 253 || cls == 215 || cls == 60 || cls == 61 || cls == 47 || cls == 50;
        bool fits = slow || cls == 214;
        if (cls == 44 && fighterBombers) {
            const int16_t takes = randomBelow(100);
            fits = takes < chance;
        }
        if (!fits) continue;
        const int16_t dx = randomBelow(static_cast<int16_t>(2 * s));
        const int16_t dy = randomBelow(20);
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(clampColumn(aimX + s - dx, 1));
        u.targetY = static_cast<uint8_t>(clampRow(aimY + 10 - dy, 1, H - 2));
        u.spotterUnit = 0;
        // The delay of 1 to 3 is shared by the side. Slow classes add one, giving 2 to 4, and
        // class 44 adds 0 or 1 of its own.
        int32_t state = delay + (slow ? 1 : 0);
        if (cls == 44) {
            const int16_t late = randomBelow(2);
            state += late;
        }
        u.missionState = static_cast<uint8_t>(state);
        chooseAirEntryExit(i);
    }
}
