// Scatter walks of cover, earth, lakes, marsh and mud; crop fields and grass patches with their
// tree lines; orchards; woods with their woodland floor.
#include <algorithm>

#include "mapgen/generator.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/pass_util.h"
#include "mapgen/vegetation.h"
#include "state/helpers.h"
#include "state/random.h"

using namespace genpass;

namespace {
// Brings a direction into 0..5, also from below zero: -1 becomes 5 and 6 becomes 0.
int wrap(int d) {
    return ((d % 6) + 6) % 6;
}
struct Walker {
    int x, y, bias;
};
bool startWalk(Walker* w) {
    const int mw = mapW(), mh = mapH();
    // The start keeps four hexes off the edges, so a side under 9 would leave randomBelow nothing
    // to draw from.
    if (mw < 9 || mh < 9) return false;
    const int16_t rx = randomBelow(static_cast<int16_t>(mw - 8));
    const int16_t ry = randomBelow(static_cast<int16_t>(mh - 8));
    w->x = 4 + rx;
    w->y = 4 + ry;
    w->bias = randomBelow(6);
    return true;
}
void stepWalk(Walker* w) {
    const int16_t t = randomBelow(3);
    int16_t nx, ny;
    // The step turns by at most one direction from bias, not from the previous step, so a walk
    // wavers but keeps its general heading. With bias 0, a draw of 0 gives -1, which wraps to 5.
    neighbourHex(w->x, w->y, wrap(w->bias - 1 + t), &nx, &ny);
    w->x = nx;
    w->y = ny;
}
// Runs twenty walks, each ending after the given steps or once it leaves the inner map. With
// paintFirst the start hex is painted and painting stays on inner hexes. Without it the start is
// skipped, and the last paint can fall one hex outside, because the position is tested before the
// step.
void plainWalks(int16_t steps, void (*paint)(int16_t, int16_t), bool paintFirst) {
    if (steps <= 0) return;
    for (int k = 0; k < 20; ++k) {
        Walker w;
        if (!startWalk(&w)) return;
        for (int s = 0; s < steps && inner(w.x, w.y); ++s) {
            if (paintFirst) {
                paint(static_cast<int16_t>(w.x), static_cast<int16_t>(w.y));
                stepWalk(&w);
            } else {
                stepWalk(&w);
                paint(static_cast<int16_t>(w.x), static_cast<int16_t>(w.y));
            }
        }
    }
}
// The result is an index into gTerrainTypes, whose shapeSet plantOrchards turns into a picture.
// The order of the tests matters: savannah and arid maps leave before season and month are looked
// at.
int16_t orchardKind() {
    if (savannahTerrain || aridTerrain) return 262;
    if (season() == 2 || (season() == 1 && !gPalmTrees && (monthIn(1, 3) || monthIn(11, 12)))) return 263;
    if (season() == 1 && !gPalmTrees && month() == 10) return 517;
    return 262;
}
// The tree kind of the woods: the palm case is the desert or a tropical climate.
int16_t woodTreeKind() {
    // The tests run from the most special case down, and 17 is what remains. A season of 1 without
    // palms falls through to the later tests in months 4 to 9.
    if (aridTerrain || savannahTerrain) return 17;
    if (season() == 2) return monthIn(3, 11) ? 382 : 52;
    if (season() == 1 && !gPalmTrees) {
        if (monthIn(1, 3) || monthIn(11, 12)) return 382;
        if (month() == 10) return 516;
    }
    if (season() == 0 || climate() == 3) return 53;
    return 17;
}
// A centre whose site is free, or the last one drawn when the draws run out; false when the count
// of fields ran out first.
bool findFieldCentre(int r, int* remaining, int* cx, int* cy) {
    const int w = mapW(), h = mapH();
    for (int tries = 1;; ++tries) {
        const int16_t rx = randomBelow(static_cast<int16_t>(w));
        const int16_t ry = randomBelow(static_cast<int16_t>(h));
        *cx = rx;
        *cy = ry;
        if (isFieldSiteFree(rx, ry, static_cast<int16_t>(r))) return true;
        // Each hundred failed draws use up one of the caller's fields, so a crowded map ends the
        // search instead of looping forever. When the count reaches zero the last centre drawn is
        // used although its site is not free, and the painting loops must test each hex
        // themselves.
        if (tries % 100 == 0 && --*remaining <= 0) return true;
    }
}
} // namespace

// The level sets the length of each walk, not the number of walks, which stays at twenty.
void scatterTallGrassWalks(int16_t grassLevel) {
    plainWalks(grassLevel, paintSeasonalCover, true);
}
void scatterEarthWalks(int16_t grassLevel) {
    plainWalks(grassLevel, paintEarthOrGrass, true);
}
void scatterLakeWalks(int16_t lakes) {
    plainWalks(lakes, paintWater, false);
}
void scatterMarshWalks(int16_t marsh) {
    plainWalks(marsh, paintSwamp, false);
}

void scatterMudWalks(int16_t m) {
    if (m <= 0) return;
    const int w = mapW(), h = mapH();
    int n = m / 2;
    // Tall maps get longer walks: with m at 6 and a height of 160, n is 3 + 3 = 6.
    if (h > 100) n += (h - 100) / 20;
    // Every patch is kept on the map, its row as well as its column.
    const auto patch = [&](int x, int y) {
        paintMudPatch(static_cast<int16_t>(std::clamp(x, 1, w - 1)),
                      static_cast<int16_t>(std::clamp(y, 1, h - 1)));
    };
    for (int k = 0; k < 20; ++k) {
        Walker wk;
        if (!startWalk(&wk)) return;
        for (int s = 0; s < n && inner(wk.x, wk.y); ++s) {
            patch(wk.x, wk.y);
            stepWalk(&wk);
            patch(wk.x, wk.y);
            // From here the walker leaves its biased path for one step in any direction, and the
            // ring of patches starts from the hex it reaches.
            int e = randomBelow(6);
            int16_t nx, ny;
            neighbourHex(wk.x, wk.y, e, &nx, &ny);
            wk.x = nx;
            wk.y = ny;
            int px = wk.x, py = wk.y;
            for (int p = 0; p < 6; ++p) {
                if (p > 0) {
                    // The turn grows with each patch, and a value past 5 restarts at 0 instead of
                    // wrapping. Starting from e = 2, the directions run 3, 5, 0, 4, 0.
                    e += p;
                    if (e > 5) e = 0;
                    neighbourHex(px, py, e, &nx, &ny);
                    px = nx;
                    py = ny;
                }
                // The position itself is clamped, not only the painted hex, so the next neighbour
                // is taken from a hex on the map.
                px = std::clamp(px, 1, w - 1);
                py = std::clamp(py, 1, h - 1);
                patch(px, py);
            }
        }
    }
}

bool isFieldSiteFree(int16_t x, int16_t y, int16_t r) {
    const int w = mapW(), h = mapH();
    // Tests a square one hex wider than the field, which keeps a gap between fields; r = 3 looks
    // at 9 by 9 hexes. Cells off the map are skipped, so a centre near the edge can still be free.
    for (int xx = x - (r + 1); xx <= x + r + 1; ++xx)
        for (int yy = y - (r + 1); yy <= y + r + 1; ++yy) {
            if (!(xx > 0 && xx < w && yy > 0 && yy < h)) continue;
            const int i = hexIndex(xx, yy);
            if (gBlock[i].height < 0 || gOccupied[i] || gField[i] >= 0) return false;
        }
    return true;
}

void drawTreeLine(int16_t x, int16_t y, int16_t d) {
    const int16_t kind = treeKindAroundLines();
    int count = 0;
    // The guard bounds the length of a line, which could otherwise turn back on itself and run on.
    for (int guard = 0; guard < tqz::kMapCols + tqz::kMapRows; ++guard) {
        int16_t nx, ny;
        // The step comes before the planting, so the hex handed in by the caller never gets a tree
        // from this line.
        neighbourHex(x, y, d, &nx, &ny);
        x = nx;
        y = ny;
        if (!inner(x, y)) return;
        const int i = hexIndex(x, y);
        if (gBlock[i].height < 0 || gField[i] >= 0 || gRiver[i] >= 0 || gRoad[i] >= 0 || gPaved[i] >= 0)
            return;
        ++count;
        const int16_t roll = randomBelow(9);
        // The tree level thins or fills the line: level 2 plants on rolls 0 to 3. A missed roll
        // leaves a gap but does not end the line.
        if (roll < 2 * gGenTreeLevel) placeTree(x, y, kind);
        // After every tenth hex the line bends by one direction, to either side.
        if (count % 10 == 0) {
            const int16_t t = randomBelow(99);
            d = static_cast<int16_t>(wrap(t < 50 ? d + 1 : d - 1));
        }
    }
}

void lineFieldWithTrees(int16_t x, int16_t y, int16_t r) {
    // Each row holds the x and y offset in units of r and the direction of the line. For a field
    // at (20, 30) with r = 3, the first line starts from (17, 27) in direction 4.
    const int16_t starts[6][3] = {{-1, -1, 4}, {1, -1, 5}, {-1, 0, 3}, {1, 0, 0}, {1, 1, 1}, {-1, 1, 2}};
    for (const auto& s : starts) {
        const int16_t roll = randomBelow(10);
        if (roll < 2 * gGenTreeLevel)
            drawTreeLine(static_cast<int16_t>(x + s[0] * r), static_cast<int16_t>(y + s[1] * r), s[2]);
    }
    for (int16_t dy : {static_cast<int16_t>(-1), static_cast<int16_t>(1)}) {
        const int16_t roll = randomBelow(8);
        if (roll < 2 * gGenTreeLevel)
            drawTreeLine(static_cast<int16_t>(x - r), static_cast<int16_t>(y + dy * r), 0);
    }
}

void layFieldsAndGrass(int16_t g) {
    if (gScenario.location == 240) return;
    // e is the terrain kind handed to paintFieldHex, and m decides below whether a painted hex has
    // its flags replaced. Later tests override earlier ones, so their order sets the priority.
    int16_t e = 9, m = 12;
    if (monthIn(8, 10)) {
        const int16_t wheat = randomBelow(99);
        if (wheat < 67) e = 55;
    }
    if (!gPalmTrees && (monthIn(1, 4) || monthIn(10, 12))) e = 301;
    if (season() == 1 && !gPalmTrees && (monthIn(1, 3) || monthIn(11, 12))) m = 399;
    if (climate() == 3) e = gDryFields ? 9 : 230;
    int c;
    // The number of patches to lay, fields and grass together. A fieldLevel of 6 with a draw of 2
    // gives 2 + 3 + 2 = 7.
    if (fieldLevel != 0) {
        const int16_t k = randomOneTo(static_cast<int16_t>(fieldLevel / 2));
        c = k + fieldLevel / 2 + 2;
    } else {
        const int16_t k = randomOneTo(12);
        c = k + 8;
    }
    if (season() == 2) {
        if (monthIn(3, 11)) {
            const int16_t snow = randomBelow(99);
            if (snow < 40) {
                e = 31;
                m = 153;
            } else {
                e = 415;
                m = 399;
            }
        } else {
            e = 317;
            m = 153;
        }
        c /= 2;
    }
    // The halving for season 2 comes first and drops the fraction: 7 becomes 3, then 6 after month
    // 3.
    if (month() > 3) c *= 2;
    if (season() == 0) return;
    // Comes last so that it overrides the choices above. With these kinds the switch to 9 further
    // down never applies, and rotation stays false.
    if (gGrainFields) e = m = season() == 2 ? 153 : 12;
    bool rotation = false;
    const int w = mapW(), h = mapH();
    for (int remaining = c; remaining > 0; --remaining) {
        int r = randomOneTo(2) + 2;
        int cx = 0, cy = 0;
        // The search can lower remaining as well. If it brings it to zero, this patch is still
        // laid and the loop then ends.
        findFieldCentre(r, &remaining, &cx, &cy);
        const int16_t grassRoll = randomBelow(100);
        // g is the share of grass patches among all patches, in percent.
        const bool grass = grassRoll < g;
        if (grass) {
            const int16_t grow = randomBelow(static_cast<int16_t>(r + 1));
            r += grow;
        } else {
            // The field before this one was switched to kind 9, so a new kind may be drawn here;
            // if no test applies, 9 stays. A grass patch in between leaves the flag waiting for
            // the next field.
            if (rotation) {
                const int16_t r1 = randomBelow(4);
                if (monthIn(7, 10) && r1 == 0) {
                    e = 55;
                } else if (month() == 3) {
                    e = 301;
                } else {
                    const int16_t r2 = randomBelow(8);
                    if (monthIn(4, 6) && r2 == 0) {
                        e = 301;
                    } else {
                        const int16_t r3 = randomBelow(8);
                        if (monthIn(8, 10) && r3 == 0) e = climate() == 3 ? (gDryFields ? 9 : 230) : 301;
                    }
                }
                rotation = false;
            }
            // All four draws are made before the test, so a field uses the same number of random
            // draws here whichever condition holds.
            const int16_t t1 = randomBelow(4);
            const int16_t t2 = randomBelow(8);
            const int16_t t3 = randomBelow(8);
            const int16_t t4 = randomBelow(3);
            if ((e == 55 && monthIn(7, 10) && t1 == 0) || (e == 301 && monthIn(4, 6) && t2 == 0) ||
                (e == 301 && monthIn(8, 10) && t3 == 0) || (e == 230 && t4 == 0)) {
                e = 9;
                rotation = true;
            }
            // The lines go in before the square is painted, since drawTreeLine stops at a hex that
            // has a field picture.
            if (gGenTreeLevel > 0)
                lineFieldWithTrees(static_cast<int16_t>(cx), static_cast<int16_t>(cy),
                                   static_cast<int16_t>(r));
        }
        for (int x = cx - r; x <= cx + r; ++x)
            for (int y = cy - r; y <= cy + r; ++y) {
                if (!(x > 0 && x < w - 1 && y > 0 && y < h - 1)) continue;
                if (grass) {
                    const int16_t jitter = randomBelow(2);
                    // The jitter frays the rim: with r = 4, a hex at distance 4 is kept on a draw
                    // of 0 and dropped on 1. Fields skip this test and stay square.
                    if (hexDistance(static_cast<int16_t>(cx), static_cast<int16_t>(cy),
                                    static_cast<int16_t>(x), static_cast<int16_t>(y)) +
                            jitter >
                        r)
                        continue;
                }
                const int i = hexIndex(x, y);
                BlockRec& b = gBlock[i];
                // Trees are not in this mask, so a field may take over a wooded hex; hadTrees
                // handles that case.
                constexpr uint32_t kBlocked =
                    kTerStream | kTerWater | kTerImpassable | kTerRough | kTerSwamp | kTerStoneBuilding |
                    kTerWoodBuilding | kTerSecondaryRoad | kTerPavedRoad | kTerWoodBridge | kTerStoneBridge;
                if (b.height < 0 || (b.terrainFlags & kBlocked) || gTerId[i] == 431 || gRoad[i] >= 0 ||
                    gPaved[i] >= 0)
                    continue;
                const auto px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
                if (grass) {
                    paintSeasonalCover(px, py);
                    paintGrassPatch(px, py);
                    continue;
                }
                // Read before painting, because the flags are replaced below.
                const bool hadTrees = b.terrainFlags & kTerTrees;
                paintFieldHex(e, px, py);
                // Replaces the whole flag word; with m at 153 the hex keeps the flags it has after
                // paintFieldHex.
                if (m != 153 && m != 31) b.terrainFlags = kTerField;
                if (hadTrees) {
                    gField[i] = gRoad[i] = gPaved[i] = -1;
                    b.terrainFlags = kTerField;
                }
            }
    }
}

void plantOrchards(int16_t o) {
    if (o < 1) return;
    const int16_t kind = orchardKind();
    const int w = mapW(), h = mapH();
    const int16_t extra = randomOneTo(o);
    // At least two orchards are tried beyond the draw, and findFieldCentre may use up part of the
    // count.
    for (int remaining = extra + 2; remaining > 0; --remaining) {
        const int r = randomOneTo(2) + 2;
        int cx = 0, cy = 0;
        findFieldCentre(r, &remaining, &cx, &cy);
        const int16_t grow = randomBelow(static_cast<int16_t>(r + 1));
        // The site was tested for r only, so the grown orchard can reach occupied hexes; the
        // checks on each hex below keep it off them.
        const int big = r + grow;
        for (int x = cx - big; x <= cx + big; ++x)
            for (int y = cy - big; y <= cy + big; ++y) {
                if (!(x > 0 && x < w - 1 && y > 0 && y < h - 1)) continue;
                const int16_t jitter = randomBelow(2);
                if (hexDistance(static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(x),
                                static_cast<int16_t>(y)) +
                        jitter >
                    big)
                    continue;
                const int i = hexIndex(x, y);
                BlockRec& b = gBlock[i];
                // Unlike the mask for fields, this one holds trees and fields, so an orchard never
                // replaces either, nor an earlier orchard.
                constexpr uint32_t kBlocked = kTerStream | kTerWater | kTerSwamp | kTerStoneBuilding |
                                              kTerWoodBuilding | kTerSecondaryRoad | kTerPavedRoad |
                                              kTerWoodBridge | kTerStoneBridge | kTerField | kTerTrees |
                                              kTerRailway;
                if (b.height < 0 || (b.terrainFlags & kBlocked) || gTerId[i] == 431 || gRoad[i] >= 0 ||
                    gPaved[i] >= 0)
                    continue;
                // The first picture of the kind's set. A value of 0 or more also makes
                // isFieldSiteFree refuse this hex to later fields.
                gField[i] = static_cast<int16_t>(gTerrainTypes[kind].shapeSet * kPicturesPerSet);
                b.coverHeight = 4;
                b.coverDensity = 30;
                b.terrainFlags |= kTerTrees;
            }
    }
}

void paintWoodlandFloor(int16_t x, int16_t y) {
    if (!onMap(x, y)) return;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    if (b.height < 0 || gRiver[i] >= 0 || (b.terrainFlags & (kTerPavedRoad | kTerSecondaryRoad))) return;
    // The level is read before the height is rewritten, and both the floor id and the new height
    // follow from it: level 2 gives id 520, or 536 in climate 3, and height 21.
    const int16_t level = hexLevel(x, y);
    int16_t id = -1;
    if (!aridTerrain && climate() <= 2 && ((season() == 2 && monthIn(3, 12)) || season() == 1))
        id = static_cast<int16_t>(518 + level);
    else if (!aridTerrain && season() == 1 && climate() == 3)
        id = static_cast<int16_t>(534 + level);
    // Where no floor fits the climate and season, the hex keeps its terrain, flags and height.
    if (id < 0) return;
    layTerrain(x, y, id);
    b.terrainFlags = 0;
    b.height = static_cast<int16_t>(10 * level + 1);
}

void plantWoods(int16_t t) {
    if (t <= 0) return;
    const int w = mapW(), h = mapH();
    int c;
    if (season() == 0) {
        c = t;
    } else {
        const int16_t a = randomOneTo(3);
        const int16_t b = randomOneTo(3);
        // Draws of 2 and 3 with t = 2 make 40 woods on a map without towns and 20 otherwise.
        c = (a + b) * t * (gGenUrbanLevel == 0 ? 4 : 2);
    }
    const int16_t kind = woodTreeKind();
    for (int wood = 0; wood < c; ++wood) {
        int x = 0, y = 0;
        for (int tries = 0; tries < 1000; ++tries) {
            const int16_t rx = randomBelow(static_cast<int16_t>(w));
            const int16_t ry = randomBelow(static_cast<int16_t>(h));
            // Centres snap to the middle of a ten by ten cell, so 37 becomes 35. The result can
            // lie off the map, which is accepted, as the wood may still reach onto it.
            x = rx / 10 * 10 + 5;
            y = ry / 10 * 10 + 5;
            // Looks for a centre without trees; after 1000 draws the last one is used as it is.
            if (!onMap(x, y) || !(flagsAt(x, y) & kTerTrees)) break;
        }
        const int16_t rr = randomOneTo(4);
        const int radius = rr + 4;
        for (int xx = x - radius; xx <= x + radius; ++xx)
            for (int yy = y - radius; yy <= y + radius; ++yy) {
                if (!inner(xx, yy)) continue;
                const int16_t jitter = randomBelow(3);
                if (hexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(xx),
                                static_cast<int16_t>(yy)) +
                        jitter >
                    radius)
                    continue;
                const int i = hexIndex(xx, yy);
                const BlockRec& b = gBlock[i];
                if (gRoad[i] >= 0 || gPaved[i] >= 0 || gField[i] >= 0 || gRiver[i] >= 0) continue;
                if ((b.terrainFlags & (kTerWater | kTerStream | kTerSwamp | kTerField)) || gTerId[i] == 431)
                    continue;
                // Draws of 0 to 2 leave the hex bare. The range grows with the radius, so larger
                // woods have fewer gaps.
                const int16_t thick = randomBelow(static_cast<int16_t>(radius + 1));
                if (thick <= 2) continue;
                // The floor must come before the tree, because it sets the hex's flags to zero.
                paintWoodlandFloor(static_cast<int16_t>(xx), static_cast<int16_t>(yy));
                genpass::plantTree(xx, yy, kind, true);
            }
    }
}

namespace genpass {
void plantTree(int x, int y, int16_t kind, bool evenOdds) {
    placeTreeWithOdds(static_cast<int16_t>(x), static_cast<int16_t>(y), kind, evenOdds ? 2 : 3);
}
} // namespace genpass
