// A defending computer side's works before it deploys: wire lines, mine lines across the middle,
// mines and dragon's teeth on bridges and roads, minefields about the objectives and a last walk.
#include <algorithm>

#include "ai/deployment.h"
#include "ai/deployment_detail.h"
#include "battleui/battle_state.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapview/mapview.h"
#include "rules/fire_state.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"

using namespace deploy_detail;

namespace {
// A walk of the works never runs longer than this many steps, whatever the map.
constexpr int kWalkStepLimit = 200000;

bool onMap(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY;
}
bool hexIsWater(int32_t x, int32_t y) {
    return (hexFlags(x, y) & kTerWater) != 0;
}

// The works of one call: the side, its edge and the points left to spend.
struct Works {
    int16_t side = 0;
    bool east = false;
    // May fall below zero on the way, since works are charged without checking the balance each
    // time; layDefensiveWorks clamps it before storing.
    int32_t points = 0;

    int16_t towardOwnEdge() const { return east ? 1 : -1; }

    // A minefield on the hex: an object already there grows stronger, else the last free slot.
    bool layMinefield(int16_t x, int16_t y) {
        if (!onMap(x, y)) return false;
        int found = -1, free = -1;
        for (int k = tqz::kLocObstacleBase; k < tqz::kLocObstacleBase + 1000; ++k) {
            const LocRec& o = gLoc[k];
            if (found < 0 && o.x == x && o.y == y) found = k;
            // A slot is free when both coordinates are below 1. The scan runs to the end, so free
            // ends as the last such slot while found keeps the first match.
            if (o.x < 1 && o.y < 1) free = k;
        }
        int k = found;
        int strength = 0;
        if (k >= 0) {
            // turretDirection holds an obstacle's strength. Capping the old value at 30 before
            // adding 10 limits a minefield to 40.
            strength = std::min<int>(gLoc[k].turretDirection, 30);
        } else {
            k = free;
            // Nothing has been changed yet when the slots run out, so a caller that gets false has
            // no work to charge for.
            if (k < 0) return false;
        }
        strength += 10;
        LocRec& o = gLoc[k];
        o.turretDirection = static_cast<int16_t>(strength);
        gMine[hexIndex(x, y)] = 1;
        placeMapObject(k, x, y);
        o.owner = side;
        o.hidden = 1;
        // Strengths 10, 20, 30 and 40 show frames 1426, 1427, 1428 and 1429.
        o.frame = static_cast<int16_t>(1426 + std::clamp(strength / 10 - 1, 0, 3));
        o.hullDirection = 5;
        o.frame2 = -1;
        return true;
    }

    // Dragon's teeth on the hex, in the same way over their own object range.
    bool layDragonsTeeth(int16_t x, int16_t y) {
        if (!onMap(x, y)) return false;
        int found = -1, free = -1;
        for (int k = tqz::kLocDragonBase; k < tqz::kLocDragonBase + 200; ++k) {
            const LocRec& o = gLoc[k];
            if (found < 0 && o.x == x && o.y == y) found = k;
            if (o.x < 1 && o.y < 1) free = k;
        }
        int k = found >= 0 ? found : free;
        if (k < 0) return false;
        int strength = found >= 0 ? gLoc[k].turretDirection : 0;
        strength += 10;
        LocRec& o = gLoc[k];
        // Unlike a minefield, the strength here is held only to the range of the field and keeps
        // growing by 10 each time the same hex is chosen.
        o.turretDirection = static_cast<int16_t>(std::min(strength, 32767));
        gDragon[hexIndex(x, y)] = 1;
        placeMapObject(k, x, y);
        o.owner = side;
        o.hidden = 0;
        // Strength 10 is level 0 and draws frame 1421 or 1422; 20 and above is level 1 and draws
        // 1423 or 1424.
        const int level = std::clamp(strength / 10 - 1, 0, 1);
        const int16_t pick = randomBelow(2);
        o.frame = static_cast<int16_t>((level == 0 ? 1421 : 1423) + pick);
        o.hullDirection = 5;
        o.frame2 = -1;
        return true;
    }

    // One hex of line A or B: off water toward the own edge, never on a unit or wire. On a beach
    // map the lines are dragon's teeth. True when something was laid; (x, y) follows a dry hex.
    bool layLineHex(int16_t& x, int16_t& y, int16_t lo, int16_t hi) {
        int16_t lx = x, ly = y;
        if (hexIsWater(lx, ly)) {
            const int16_t d = east ? 0 : 3;
            while (lx > 1 && lx < gMaxX - 2 && hexIsWater(lx, ly)) {
                int16_t nx, ny;
                stepHex(d, 1, lx, ly, &nx, &ny);
                // A step that goes nowhere would repeat for ever, so it ends the search.
                if (nx == lx && ny == ly) break;
                lx = nx;
                ly = ny;
            }
            // When no dry hex is reached inside lo to hi, x and y are left alone, so the line goes
            // on down its old column.
            if (lx < lo || lx > hi || hexIsWater(lx, ly)) return false;
            // Handing the dry hex back moves the whole walk there: the next row is tried from this
            // column, not from the one in the water. This holds even if the hex then proves
            // occupied.
            x = lx;
            y = ly;
        }
        if (firstUnitOnMapHex(lx, ly) >= 0 || gWire[hexIndex(lx, ly)] == 1) return false;
        return gBeach == 1 ? layDragonsTeeth(lx, ly) : layMinefield(lx, ly);
    }

    // Line A (north, downward) or B (south, upward) from column x; returns the hexes laid.
    int walkLine(bool north, int16_t x, int length) {
        int laid = 0;
        int16_t y = north ? 1 : static_cast<int16_t>(gMaxY - 2);
        // A length of zero or less lays nothing. A hex that takes no work still uses a step, so
        // the step limit ends a line that cannot be filled.
        for (int steps = 0; laid < length && x > 1 && x < gMaxX - 2 && steps < kWalkStepLimit; ++steps) {
            if (layLineHex(x, y, north ? 2 : 1, north ? gMaxX - 2 : gMaxX - 1)) ++laid;
            if (north) {
                ++y;
                if (y > gMaxY - 1) {
                    y = 1;
                    x = static_cast<int16_t>(x + towardOwnEdge());
                }
            } else {
                --y;
                if (y < 1) {
                    y = static_cast<int16_t>(gMaxY - 2);
                    // The clamp holds a west side's line at column 2, which still meets the loop
                    // condition, so it can make further passes there and strengthen what it laid
                    // until the length or the step limit stops it.
                    x = clampTo(x + towardOwnEdge(), 2, gMaxX - 2);
                }
            }
        }
        return laid;
    }

    // Starts just inside the own half. On a map 100 wide the draw is 0 to 7, giving the east side
    // columns 53 to 60, or 55 to 62 when concentrated, and the west side 47 down to 40, or 45 down
    // to 38.
    int16_t lineStartColumn(bool concentrated) {
        const int16_t r = randomBelow(atLeastOne(widthPart(8)));
        if (east) return static_cast<int16_t>(r + widthPart(concentrated ? 54 : 52) + 1);
        return static_cast<int16_t>(widthPart(concentrated ? 46 : 48) - r - 1);
    }
    // The repeat lies deeper than the middle: on a map 100 wide, columns 60 to 64 for the east
    // side and 40 down to 36 for the west.
    int16_t repeatStartColumn() {
        const int16_t r = randomBelow(atLeastOne(widthPart(5)));
        if (east) return static_cast<int16_t>(std::min<int32_t>(gMaxX - 2, r + widthPart(60)));
        return static_cast<int16_t>(std::max<int32_t>(2, widthPart(40) - r));
    }
    // base also tells the lines apart, 12 for A and 11 for B. With a at 60, a concentrated line A
    // is 29 to 32 hexes; a spread one is 10 to 12, and its repeat 18 to 22.
    int lineLength(int base, int a, bool concentrated, bool repeat, int laidSoFar) {
        int len;
        if (concentrated) {
            const int16_t r = randomBelow(4);
            len = a / 2 - r + (base == 12 ? 2 : 1);
        } else {
            const int16_t r = randomBelow(3);
            len = base - r;
            if (a >= 60 && repeat) {
                const int16_t r2 = randomBelow(3);
                len += 10 - r2;
            }
        }
        // Keeps the lines together below a, with at least one point left for bridges and roads.
        // The result may be zero or negative, which walkLine takes as nothing to lay.
        return std::min(len, a - laidSoFar - 1);
    }

    // Lines A and B, each with one repeat; the hexes laid in all.
    int layMineLines(int a, bool concentrated) {
        int laid = 0;
        for (int line = 0; line < 2; ++line) {
            const bool north = line == 0;
            const int base = north ? 12 : 11;
            int16_t x = lineStartColumn(concentrated);
            x = north ? clampTo(x, 3, gMaxX - 3) : clampTo(x, 2, gMaxX - 2);
            laid += walkLine(north, x, lineLength(base, a, concentrated, false, laid));
            // A concentrated plan puts its hexes into two long lines and has no repeats. On an
            // urban map a arrives already cut by a third, so 60 comes in as 40 and still repeats,
            // while 40 comes in as 27 and does not.
            if (a >= 40 && !concentrated) {
                const int16_t rx = repeatStartColumn();
                laid += walkLine(north, rx, lineLength(base, a, concentrated, true, laid));
            }
        }
        return laid;
    }

    // Line C: bridges take a minefield, some also dragon's teeth. Returns what is left of r.
    int layBridgeLine(int r, int& laidHere) {
        if (r <= 0) return r;
        const int16_t d = randomBelow(atLeastOne(widthPart(3)));
        int16_t x = east ? static_cast<int16_t>(std::min<int32_t>(gMaxX - 2, d + widthPart(49)))
                         : static_cast<int16_t>(std::max<int32_t>(2, widthPart(51) - d));
        int16_t y = 1;
        // The walk goes column by column toward the own edge and stops outside the middle three
        // fifths, so on a map 100 wide it works within columns 21 to 79.
        for (int steps = 0; r > 0 && x * 5 > gMaxX && x * 5 < 4 * gMaxX && steps < kWalkStepLimit; ++steps) {
            const uint32_t f = hexFlags(x, y);
            if (firstUnitOnMapHex(x, y) < 0 && (f & (kTerWoodBridge | kTerStoneBridge)) &&
                gWire[hexIndex(x, y)] != 1) {
                const int16_t teeth = randomBelow(2);
                // Teeth need two points in hand, so that one is left for the minefield on the same
                // bridge.
                if (teeth == 1 && r >= 2 && layDragonsTeeth(x, y)) {
                    --r;
                    ++laidHere;
                }
                if (layMinefield(x, y)) {
                    --r;
                    ++laidHere;
                }
            }
            ++y;
            if (y > gMaxY - 2) {
                y = 1;
                x = clampTo(x + towardOwnEdge(), 1, gMaxX - 2);
            }
        }
        return r;
    }

    // Line D: roads, city paving (half the time, not under a building) and bridges take mines.
    int layRoadLine(int r, int& laidHere) {
        const int16_t d = randomBelow(atLeastOne(widthPart(3)));
        int16_t x =
            east ? static_cast<int16_t>(d + widthPart(51) + 1) : static_cast<int16_t>(widthPart(49) - d - 1);
        x = clampTo(x, 2, gMaxX - 2);
        int16_t y = 1;
        const int16_t mid = randomBelow(2);
        // Half the time, and on every even start column, the first column is entered near the
        // middle row instead of the top: with gMaxY at 60, somewhere from row 21 to 41. Later
        // columns start at row 1.
        if (mid == 1 || x % 2 == 0) {
            const int16_t a = randomBelow(12);
            const int16_t b = randomBelow(10);
            y = clampTo(gMaxY / 2 + a - b, 1, gMaxY - 2);
        }
        for (int steps = 0; r > 0 && x * 5 > gMaxX && x * 5 < 4 * gMaxX && steps < kWalkStepLimit; ++steps) {
            const uint32_t f = hexFlags(x, y);
            if (firstUnitOnMapHex(x, y) < 0 && gWire[hexIndex(x, y)] != 1) {
                bool take = (f & (kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge | kTerStoneBridge)) != 0;
                if (!take && (f & kTerCityPaving) && !(f & (kTerStoneBuilding | kTerWoodBuilding))) {
                    // This draw is taken only for open city paving with no road or bridge on it,
                    // so the terrain affects the random sequence.
                    const int16_t half = randomBelow(2);
                    take = half == 1;
                }
                if (take && layMinefield(x, y)) {
                    --r;
                    ++laidHere;
                }
            }
            // One step in four skips a row, and below one column change in four skips a column.
            // Repeated calls therefore tend to mine different hexes instead of strengthening the
            // same ones.
            const int16_t skip = randomBelow(4);
            y = static_cast<int16_t>(y + (skip == 0 ? 2 : 1));
            if (y > gMaxY - 2) {
                y = 1;
                const int16_t jump = randomBelow(4);
                x = clampTo(x + towardOwnEdge() * (jump == 0 ? 2 : 1), 1, gMaxX - 2);
            }
        }
        return r;
    }

    // Minefields on and about the victory objectives, two points each.
    void layObjectiveMinefields() {
        if (points <= 30) return;
        const int16_t go = randomBelow(99);
        if (go <= 25) return;
        for (int cycle = 1;; ++cycle) {
            const int16_t v = randomBelow(99);
            // Mode 0 visits the objectives in order, mode 1 picks at random, and mode 2 mixes the
            // two about evenly. Maps under 50 rows stay with mode 0.
            const int mode = (v < 33 || gMaxY < 50) ? 0 : (v >= 34 && v < 66) ? 1 : 2;
            for (int j = 0; j <= 20; ++j) {
                int o = j;
                if (mode == 1) {
                    o = randomBelow(21);
                } else if (mode == 2) {
                    const int16_t pick = randomBelow(99);
                    if (pick > 50) o = randomBelow(21);
                }
                int16_t x = gScenario.objectiveX[o], y = gScenario.objectiveY[o];
                const int16_t move = randomBelow(99);
                // Each cycle strays more often and further: the first moves on draws above 45 by 1
                // to 4 hexes, the third on draws above 35 by 1 to 6.
                if (move > 50 - 5 * cycle) {
                    const int16_t dir = randomBelow(6);
                    const int16_t far = randomBelow(static_cast<int16_t>(cycle + 3));
                    int16_t nx, ny;
                    stepHex(dir, static_cast<int16_t>(far + 1), x, y, &nx, &ny);
                    // If the strayed hex is off the map, occupied or water, the minefield goes on
                    // the objective's own position.
                    if (onMap(nx, ny) && firstUnitOnMapHex(nx, ny) < 0 && !hexIsWater(nx, ny)) {
                        x = nx;
                        y = ny;
                    }
                }
                x = clampTo(x, 1, gMaxX - 2);
                // The balance is not checked inside a cycle: 31 points with all 21 fields laid end
                // at -11.
                if (layMinefield(x, y)) points -= 2;
            }
            // A further cycle needs 50 points left and two lucky draws, and there are three at
            // most.
            if (!(points >= 50 && cycle < 3)) break;
            const int16_t again = randomBelow(99);
            if (again <= 75 || points <= 30) break;
            const int16_t hold = randomBelow(99);
            if (hold <= 25) break;
        }
    }

    // The last points go into a zig-zag walk from an objective toward the middle.
    void layMinefieldWalk() {
        if (points <= 0) return;
        const int16_t o = randomBelow(21);
        int16_t sx = gScenario.objectiveX[o];
        const int16_t sy = gScenario.objectiveY[o];
        // Each pass halves the distance to the middle column: on a map 100 wide, an objective at
        // column 90 gives 70, then 60, then 55.
        for (int i = 0; i < 3; ++i)
            sx = static_cast<int16_t>((sx + gMaxX / 2) / 2);
        if (gBeach == 1) sx = static_cast<int16_t>(gMaxX / 2 + (east ? 2 : -2));
        sx = clampTo(sx, 2, gMaxX - 2);
        int base = sy < gMaxY / 2 ? 0 : 3;
        int16_t x = sx, y = sy;
        int run = 0;
        int16_t limit = static_cast<int16_t>(randomBelow(3) + 3);
        for (int steps = 0; points > 0 && steps < kWalkStepLimit; ++steps) {
            const int16_t turn = randomBelow(2);
            int16_t nx, ny;
            // The walk zig-zags between two neighbouring directions, 1 and 2 from base 0 or 4 and
            // 5 from base 3.
            stepHex(static_cast<int16_t>(base + 1 + turn), 1, x, y, &nx, &ny);
            x = nx;
            y = ny;
            if (x < 3 || x == gMaxX / 2 || x > gMaxX - 3 || y < 1 || y > gMaxY - 2) {
                x = sx;
                y = sy;
                // Leaving the field or touching the middle column restarts the walk from its first
                // hex in the opposite pair of directions. The point charged here makes a walk that
                // keeps bouncing back run out.
                base = 3 - base;
                --points;
                continue;
            }
            // Occupied and water hexes are crossed free of charge, and the next step starts from
            // there.
            if (firstUnitOnMapHex(x, y) >= 0 || hexIsWater(x, y)) continue;
            // Every hex the walk means to mine costs its point, laid or not, so it always ends.
            layMinefield(x, y);
            --points;
            // With limit at 3, the fourth charged hex shifts the walk two columns toward the own
            // edge, which breaks the belt into short staggered runs.
            if (++run > limit) {
                x = static_cast<int16_t>(x + 2 * towardOwnEdge());
                run = 0;
                limit = static_cast<int16_t>(randomBelow(3) + 3);
            }
        }
    }
};
} // namespace

void layDefensiveWorks() {
    const int16_t side = gActiveSide;
    if (gEditorMode || sideBuildPoints(side) <= 0) return;
    const int16_t edge = gScenario.mapEdge[sideIndex(side)] == 1 ? 1 : 0;
    int32_t points = sideBuildPoints(side);
    if (points >= 60) {
        const int16_t go = randomBelow(99);
        if (go > 50) {
            bool big = false;
            if (points >= 100) {
                const int16_t r = randomBelow(99);
                big = r > 50;
            }
            const int16_t half = randomBelow(2);
            // The wire comes to 43 to 57 or 33 to 47 hexes when big, otherwise 20 to 30 or 9 to
            // 15.
            int32_t n = 0;
            if (big) {
                const int16_t a = randomBelow(8);
                const int16_t b = randomBelow(8);
                n = (half == 0 ? 50 : 40) + a - b;
            } else if (half == 0) {
                const int16_t a = randomBelow(6);
                const int16_t b = randomBelow(6);
                n = 25 + a - b;
            } else {
                const int16_t a = randomBelow(4);
                const int16_t b = randomBelow(4);
                n = 12 + a - b;
            }
            layWireLines(side, static_cast<int16_t>(n), edge);
        }
    }
    Works w;
    w.side = side;
    w.east = edge == 1;
    // Read again because each hex of wire has cost a build point since the first reading.
    w.points = sideBuildPoints(side);
    if (w.points >= 20) {
        int a = w.points >= 60 ? 60 : (w.points >= 40 ? 40 : 20);
        const int16_t c = randomBelow(100);
        const bool concentrated = c > 50 && a > 20;
        const int32_t over = w.points - a;
        // a goes to the mine lines and e to bridges and roads. With 85 points, a is 60, the 25
        // over give an e of 10, and 15 stay for the objectives and the walk.
        int e = over <= 0 ? 0 : (over >= 30 ? 15 : (over > 10 ? 10 : 5));
        w.points -= a + e;
        if (gUrbanMap) {
            // An urban map moves a third of the line share to bridges and roads: a of 60 and e of
            // 10 become 40 and 30. e must be raised before a is cut, since both use the same
            // third.
            e += a / 3;
            a -= a / 3;
        }
        const int laid = w.layMineLines(a, concentrated);
        // Line hexes that could not be laid pass on to the bridges and roads.
        int r = a - laid + e;
        int laidCD = 0;
        r = w.layBridgeLine(r, laidCD);
        r = w.layRoadLine(r, laidCD);
        // Repeats run only if the bridge or road walk has laid something; on a map without either
        // they would search in vain.
        for (int again = 0; again < 30 && r > 0 && laidCD > 0; ++again)
            r = w.layRoadLine(r, laidCD);
        // What is still unspent returns to the pool before the objectives and the walk draw on it,
        // and may lift it over the 30 points the objective fields require.
        if (r > 0) w.points += r;
    }
    w.layObjectiveMinefields();
    w.layMinefieldWalk();
    // Held to the field: points spent below nothing leave none, never a wrapped large count.
    setSideBuildPoints(side, static_cast<int16_t>(std::clamp<int32_t>(w.points, 0, 32767)));
}
