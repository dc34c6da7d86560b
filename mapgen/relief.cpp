// Hill ridges, low ridges, hill shoulders and rough walks.
#include <algorithm>

#include "mapgen/generator.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/pass_util.h"
#include "state/helpers.h"
#include "state/random.h"

using namespace genpass;

namespace {
// C++ keeps the sign in a remainder, so -1 stays -1 until 6 is added and it becomes direction 5; 6
// becomes 0.
int wrap(int d) {
    return ((d % 6) + 6) % 6;
}
int16_t evenOdds(int16_t a, int16_t b) {
    const int16_t r = randomBelow(2);
    return r == 0 ? a : b;
}
// The rough id of the walks (desert 85 in 99 desert rough) and of the shoulders (even odds).
int16_t reliefRoughId(bool walks) {
    if (season() == 1) return evenOdds(5, 366);
    if (season() == 2) return 22;
    if (redSandDesert()) return 434;
    if (walks) {
        const int16_t r = randomBelow(99);
        return r < 85 ? 32 : 366;
    }
    return evenOdds(32, 366);
}
// Ridges spare streams and water; a swamp or bank hex without those flags is raised like dry ground.
bool streamOrWater(int i) {
    return gBlock[i].terrainFlags & (kTerStream | kTerWater);
}
} // namespace

// Each hill is a cone dragged along a straight line of hexes, highest at its axis and one level
// lower for every b hexes outward. The first three hills are placed around objective 0 and also
// collect the objective hexes; the rest go to random low ground.
void raiseHillRidges(int16_t a, int16_t maxH, int16_t base) {
    if (a <= 0 || maxH <= 0) return;
    // A base size below 1 would divide by zero; the smallest base makes the steepest hills.
    const int b = std::max<int>(base, 1);
    const int w = mapW(), h = mapH();
    // Read before the loop because the first objective hex found below overwrites objective 0, and
    // the second and third hills still need the original anchor.
    const int ox = gScenario.objectiveX[0], oy = gScenario.objectiveY[0];
    int k = 0;
    const int16_t n1 = randomOneTo(3);
    const int16_t n2 = randomOneTo(3);
    const int hills = (n1 + n2) * a * 3;
    for (int j = 0; j < hills; ++j) {
        // The upper clamp keeps the int16_t cast in range. With maxH 5 and b 3 the draw goes to
        // 14, so s is at most 15 and the top level 5; after the sixth hill s stops at 12, which
        // gives 4.
        const int16_t sizeDraw = randomOneTo(static_cast<int16_t>(std::clamp(maxH * b - 1, 0, 30000)));
        int s = sizeDraw + 1;
        s = std::max(s, b);
        s = std::min(s, 30);
        if (j > 5) s = std::min(s, 12);
        const int16_t lenDraw = randomOneTo(3);
        int len = lenDraw * (a / 2 + 1);
        int d = randomBelow(6);
        int top = s / b;
        if (top > maxH || top > 15) top = maxH;
        int x = 0, y = 0;
        for (int fails = 0;;) {
            const int16_t rx = randomBelow(static_cast<int16_t>(w));
            const int16_t ry = randomBelow(static_cast<int16_t>(h));
            x = rx;
            y = ry;
            if (j == 1) {
                const int16_t p = randomOneTo(5);
                const int16_t q = randomBelow(static_cast<int16_t>(h / 3));
                y = h - (p + q + 3);
            }
            if (onMap(x, y) &&
                isLowGround(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(top)))
                break;
            // Every tenth failed draw uses up one hill of the count, so the search ends even when
            // no low ground is left.
            if (++fails % 10 == 0 && ++j >= hills) break;
        }
        // The anchored hills replace the spot, size and direction found above, and their size may
        // exceed the earlier cap of 30.
        if (j < 3) {
            top = maxH;
            if (j == 0) {
                const int16_t l = randomBelow(4);
                len = 6 + l;
                d = randomOneTo(2);
                s = std::min(maxH * b, 50);
                y = oy - 5;
                x = d == 2 ? ox + 3 : ox - 3;
            } else {
                const int16_t l = randomBelow(3);
                len = 5 + l;
                d = randomOneTo(2);
                s = std::min(maxH * b, 45);
                const int16_t dy = randomBelow(12);
                // The second hill starts 14 to 25 rows before the objective but not below row 12,
                // the third as far after it but not past row 60. With oy 30 and dy 4 that gives
                // rows 12 and 51.
                y = j == 1 ? std::max(oy - 25 + dy, 12) : std::min(oy + 25 - dy, 60);
                const int16_t dx = randomBelow(20);
                x = ox < 50 ? ox - 5 + dx : ox + 5 - dx;
                if (j == 2) top = std::min(s / b, static_cast<int>(maxH));
            }
            if (oy == 222) break; // no anchor: the anchored hills have no place
        }
        int16_t ex = static_cast<int16_t>(x), ey = static_cast<int16_t>(y);
        stepHex(static_cast<int16_t>(d), static_cast<int16_t>(len), ex, ey, &ex, &ey);
        for (int step = 0; step <= len && !(x == ex && y == ey) && onMap(x, y); ++step) {
            for (int xx = x - s; xx <= x + s; ++xx)
                for (int yy = y - s; yy <= y + s; ++yy) {
                    if (!inner(xx, yy)) continue;
                    const int dist = hexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                                 static_cast<int16_t>(xx), static_cast<int16_t>(yy));
                    if (dist > s) continue;
                    const int16_t jitter = randomBelow(2);
                    // The jitter frays the edges between levels. With top 5 and b 3, distance 5
                    // gives level 4 with jitter 0 and level 3 with jitter 1.
                    const int v = top - (dist + jitter) / b;
                    const int i = hexIndex(xx, yy);
                    // Hexes are only ever raised here, so overlapping cones keep the highest
                    // level.
                    if (v < 1 || gBlock[i].height >= 10 * v || streamOrWater(i)) continue;
                    paintHillHex(static_cast<int16_t>(v - 1), static_cast<int16_t>(xx),
                                 static_cast<int16_t>(yy), a);
                    gBlock[i].height = static_cast<int16_t>(10 * v);
                    // The quota grows by seven per hill: the first can fill slots 0 to 6, the
                    // second up to 13 and the third up to 20, making up for slots an earlier hill
                    // left open.
                    if (j < 3 && v >= 2 && k < 21 && k < 7 * (j + 1)) {
                        gScenario.objectiveX[k] = static_cast<uint8_t>(xx);
                        gScenario.objectiveY[k] = static_cast<uint8_t>(yy);
                        gScenario.objectiveOwner[k] = gScenario.objectiveOwner[0];
                        ++k;
                    }
                }
            int16_t nx, ny;
            neighbourHex(x, y, d, &nx, &ny);
            x = nx;
            y = ny;
        }
    }
}

// Both the number of walks and their length grow with a, so the steps grow with its square. Only a
// height of exactly 0 becomes 10; other hexes are crossed unchanged. The size check keeps both
// randomBelow ranges at 1 or more.
void raiseLowRidges(int16_t a) {
    const int h = mapH(), w = mapW();
    if (h >= 140 && a > 2) ++a;
    if (a <= 0 || w < 9 || h < 9) return;
    int c = 0;
    for (int walk = 0; walk < a; ++walk) {
        const int16_t rx = randomBelow(static_cast<int16_t>(w - 8));
        const int16_t ry = randomBelow(static_cast<int16_t>(h - 8));
        int x = 4 + rx, y = 4 + ry;
        const int bias = randomBelow(6);
        for (int step = 0; step < 5 * a && x > 0 && x < w - 1 && y >= 1 && y < h - 1; ++step) {
            const int i = hexIndex(x, y);
            const int id = gTerId[i];
            if (gBlock[i].height == 0 && id != 10 && id != 30 && id != 333) {
                gBlock[i].height = 10;
                gBlock[i].coverHeight = gBlock[i].coverDensity = 0;
                layTerrain(x, y, terrainIdAt(gGroundSet, 1));
            }
            const int16_t change = randomBelow(99);
            // About one step in three draws a new direction, at most one turn from bias, so the
            // line bends but keeps its heading. Since c outlives the walk, the next walk starts in
            // the last direction used.
            if (change <= 32) {
                const int16_t t = randomBelow(3);
                c = wrap(bias - 1 + t);
            }
            int16_t nx, ny;
            neighbourHex(x, y, c, &nx, &ny);
            x = nx;
            y = ny;
        }
    }
}

// Surrounds each hex of height 20 with up to three rings: 11 outside, then 21, then 30 in the
// middle. Only an exact 20 starts a shoulder, so the odd codes stop freshly raised hexes from
// spreading further in the same scan. With a 6 the starting hex itself becomes 30.
void spreadHillShoulders(int16_t a) {
    if (a <= 0) return;
    const int16_t q = reliefRoughId(false);
    const int w = mapW(), h = mapH();
    const auto raise = [&](int xx, int yy, int16_t code, int level, int chance) {
        const int i = hexIndex(xx, yy);
        BlockRec& b = gBlock[i];
        b.terrainFlags = 0;
        gRiver[i] = gField[i] = gPaved[i] = gRoad[i] = -1;
        b.coverHeight = 0;
        b.height = code;
        layTerrain(xx, yy, terrainIdAt(gGroundSet, static_cast<int16_t>(level)));
        const int16_t roll = randomBelow(50);
        if (roll < chance) {
            layTerrain(xx, yy, terrainIdAt(q, static_cast<int16_t>(level)));
            b.terrainFlags |= kTerRough;
        }
    };
    const int c1 = gGenHillDensity * roughLevel / 100;
    const int c2 = (gGenHillDensity + 2) * roughLevel / 100;
    const int c3 = (gGenHillDensity + 4) * roughLevel / 100;
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            if (gBlock[hexIndex(x, y)].height != 20) continue;
            const auto dist = [&](int xx, int yy) {
                return hexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(xx),
                                   static_cast<int16_t>(yy));
            };
            for (int xx = x - a; xx <= x + a; ++xx)
                for (int yy = y - a; yy <= y + a; ++yy) {
                    if (!inner(xx, yy)) continue;
                    const int16_t j = randomBelow(2);
                    const int16_t code = gBlock[hexIndex(xx, yy)].height;
                    if (j + dist(xx, yy) < a + 1 && code >= 0 && code <= 9) raise(xx, yy, 11, 1, c1);
                }
            for (int xx = x - a + 4; xx <= x + a - 4; ++xx)
                for (int yy = y - a + 4; yy <= y + a - 4; ++yy) {
                    if (!inner(xx, yy)) continue;
                    const int16_t j = randomBelow(2);
                    const int16_t code = gBlock[hexIndex(xx, yy)].height;
                    if (j + dist(xx, yy) < a - 2 && (code == 10 || code == 11)) raise(xx, yy, 21, 2, c2);
                }
            for (int xx = x - a + 6; xx <= x + a - 6; ++xx)
                for (int yy = y - a + 6; yy <= y + a - 6; ++yy) {
                    if (!inner(xx, yy)) continue;
                    const int16_t j = randomBelow(2);
                    const int16_t code = gBlock[hexIndex(xx, yy)].height;
                    if (j + dist(xx, yy) < a - 4 && (code == 20 || code == 21)) raise(xx, yy, 30, 3, c3);
                }
        }
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            int16_t& code = gBlock[hexIndex(x, y)].height;
            // Turns the marks 11 and 21 back into 10 and 20. Negative codes are left out because
            // clearing the low bit would make -3 into -4.
            if (code > 0) code = static_cast<int16_t>(code & ~1);
        }
}

void scatterRoughWalks(int16_t a) {
    const int16_t q = reliefRoughId(true);
    // Doubling a doubles both the walks and their length: 3 becomes 6, so at most 36 steps become
    // at most 144.
    if (gGenUrbanLevel == 0) a = static_cast<int16_t>(a * 2);
    const int w = mapW(), h = mapH();
    if (a <= 0 || w < 9 || h < 9) return;
    for (int walk = 0; walk < a; ++walk) {
        const int16_t rx = randomBelow(static_cast<int16_t>(w - 8));
        const int16_t ry = randomBelow(static_cast<int16_t>(h - 8));
        int x = 4 + rx, y = 4 + ry;
        const int bias = randomBelow(6);
        for (int step = 0; step < 4 * a && inner(x, y); ++step) {
            const int16_t roll = randomBelow(100);
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            if (roll < roughLevel && b.height >= 0) {
                // Low ground settles at height 2 with the plain id; higher ground keeps its height
                // and paintRough picks the id for its level.
                if (b.height <= 5) {
                    b.height = 2;
                    layTerrain(x, y, q);
                } else {
                    paintRough(static_cast<int16_t>(x), static_cast<int16_t>(y), q);
                }
                b.coverHeight = 2;
                b.coverDensity = 20;
                b.terrainFlags |= kTerRough;
            }
            const int16_t t = randomBelow(3);
            int16_t nx, ny;
            neighbourHex(x, y, wrap(bias - 1 + t), &nx, &ny);
            x = nx;
            y = ny;
        }
    }
}
