// Watersides, steep slopes, field and road borders, enclosures, road embankments, war damage and the
// railway across the map.
#include <algorithm>

#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/pass_util.h"
#include "rules/terrain_damage.h"
#include "state/helpers.h"
#include "state/random.h"

using namespace genpass;

namespace {
int16_t evenOdds(int16_t a, int16_t b) {
    const int16_t r = randomBelow(2);
    return r == 0 ? a : b;
}
enum class RoughUse { Watersides, Slopes, Borders };
// Some cases draw at random, so a pass calls this once and keeps the result; all its rough hexes
// then share one id.
int16_t roughId(RoughUse use) {
    if (season() == 2) return 22;
    if (season() == 1) return use == RoughUse::Borders ? 5 : evenOdds(5, 366);
    if (redSandDesert()) return 434;
    return use == RoughUse::Watersides ? evenOdds(5, 366) : evenOdds(32, 366);
}
// The tree kind of the river banks.
int16_t riverTreeKind() {
    if (aridTerrain || savannahTerrain) return 17;
    if (season() == 2) return monthIn(3, 11) ? 382 : 52;
    // Climate 3, and months 4 to 9 in the other climates, fall through to 17.
    if (season() == 1 && climate() != 3) {
        if (monthIn(1, 3) || monthIn(11, 12)) return 382;
        if (month() == 10) return 516;
    }
    if (season() == 0) return 53;
    return 17;
}
// The tree kind of field and road borders.
int16_t borderTreeKind() {
    // Unlike riverTreeKind, aridTerrain does not settle the kind at once. An arid map in season 2
    // still gets 52 in month 1, while in month 6 it drops to the last tests and gets 53 in climate
    // 3, else 17.
    if (savannahTerrain) return 17;
    if (season() == 2 && !aridTerrain && monthIn(3, 11)) return 382;
    if (season() == 2 && !monthIn(3, 11)) return 52;
    if (season() == 1 && climate() != 3 && !aridTerrain) {
        if (monthIn(1, 3) || monthIn(11, 12)) return 382;
        if (month() == 10) return 516;
    }
    if (season() == 0 || climate() == 3) return 53;
    return 17;
}
// True for the hexes that may be edited; callers skip a hex when this is false.
bool offBorder(int x, int y) {
    return inner(x, y);
}
void roughOn(int x, int y, int16_t q) {
    paintRough(static_cast<int16_t>(x), static_cast<int16_t>(y), q);
    BlockRec& b = gBlock[hexIndex(x, y)];
    // Adds 2 or 3 to the cover height that paintRough leaves, whereas the density is set outright.
    const int16_t up = randomOneTo(2);
    b.coverHeight = static_cast<int16_t>(b.coverHeight + up + 1);
    b.coverDensity = 20;
    b.terrainFlags |= kTerRough;
}
void borderTree(int x, int y, int16_t kind) {
    // The height is saved first so that the tree adds 8 to the cover already there, whatever
    // plantTree writes. Rough ground with cover 3 ends at 11.
    const int16_t before = gBlock[hexIndex(x, y)].coverHeight;
    plantTree(x, y, kind, false);
    gBlock[hexIndex(x, y)].coverHeight = static_cast<int16_t>(before + 8);
}
// Used both to find field hexes and to keep borders off them, so an id missing from this list
// would be treated as open ground.
bool isCropId(int id) {
    return id == 9 || id == 31 || id == 55 || id == 26 || id == 301 || id == 317 || id == 415;
}
} // namespace

void paintRiverMarsh(int16_t x, int16_t y) {
    if (!onMap(x, y)) return;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    // Water, banks and marsh already laid are all below 0, so a second visit to the same hex
    // changes nothing.
    if (b.height < 0) return;
    layTerrain(x, y, 10);
    gRiver[i] = -1;
    b.height = -2;
    b.coverHeight = 2;
    b.terrainFlags |= kTerSwamp;
}

void plantRiverTree(int16_t x, int16_t y) {
    if (!onMap(x, y) || (flagsAt(x, y) & (kTerWater | kTerStream))) return;
    plantTree(x, y, riverTreeKind(), false);
}

// Walks outward from each inner water or stream hex along the six directions, 4 steps far, or 6 on
// wide rivers and beaches. High ground is levelled in stages: levelHex gets 0 for the first two
// steps, 0 or 1 at the third, 1 or 2 at the fourth, 2 at the fifth and 2 or 3 at the sixth. A hex
// within reach of several water hexes is handled once for each, so its real odds are higher than
// one roll suggests.
void shapeWatersides() {
    const int tr = riverTrees, ma = riverMarsh, mu = riverMud;
    // Values above 100 carry an extra 90: 120 counts as 30, while 100 stays 100.
    const int ro = riverRough > 100 ? riverRough - 90 : riverRough;
    const int16_t q = roughId(RoughUse::Watersides);
    const bool wide = gWideRiver == 1 || gBeach == 1;
    const int w = mapW(), h = mapH();
    const auto roll = [] { return randomOneTo(100); };
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            if (!(flagsAt(x, y) & (kTerWater | kTerStream))) continue;
            for (int d = 0; d < 6; ++d)
                for (int n = 1; n <= (wide ? 6 : 4); ++n) {
                    int16_t nx, ny;
                    stepHex(static_cast<int16_t>(d), static_cast<int16_t>(n), static_cast<int16_t>(x),
                            static_cast<int16_t>(y), &nx, &ny);
                    if (!offBorder(nx, ny)) continue;
                    // Read before levelHex runs, so the tests in this step judge the height the
                    // hex had on arrival.
                    const int16_t code = gBlock[hexIndex(nx, ny)].height;
                    if (n <= 2) {
                        if (code > 5) levelHex(nx, ny, 0);
                        // Every hex of the ring rolls, water and stream hexes too; the painters
                        // themselves keep off what they must not cover.
                        const int16_t r = roll();
                        // One roll is tested against rising limits, so the settings are
                        // cumulative. With mud 10, marsh 30 and rough 50, rolls 1 to 9 give mud,
                        // 10 to 29 marsh, 30 to 49 rough and the rest nothing. A limit no higher
                        // than the one before it never takes effect.
                        if (r < mu)
                            paintMudPatch(nx, ny);
                        else if (r < ma)
                            paintRiverMarsh(nx, ny);
                        else if (r < ro)
                            paintRough(nx, ny, q);
                        // Trees have their own roll, so one can stand on ground that has just been
                        // painted.
                        const int16_t t = roll();
                        if (t < tr) plantRiverTree(nx, ny);
                    } else if (n == 3) {
                        // From the third step on, low ground is left entirely alone: it gets no
                        // paint and no trees.
                        if (code <= 10) continue;
                        const int16_t half = randomBelow(2);
                        const int16_t r = roll();
                        if (half == 0) {
                            levelHex(nx, ny, 0);
                            // The limits shrink with distance from the water: mud 10 now needs a
                            // roll below 5.
                            if (r < mu - 5)
                                paintMudPatch(nx, ny);
                            else if (r < ma - 5)
                                paintRiverMarsh(nx, ny);
                            else if (r < ro - 5)
                                paintRough(nx, ny, q);
                        } else {
                            // This half has no marsh. With mud 10, marsh 30 and rough 50, a roll
                            // of 20 is marsh in the branch above but rough here.
                            levelHex(nx, ny, 1);
                            if (r < mu - 5)
                                paintMudPatch(nx, ny);
                            else if (r < ro - 5)
                                paintRough(nx, ny, q);
                        }
                        const int16_t t = roll();
                        if (t < tr) plantRiverTree(nx, ny);
                    } else if (n == 4) {
                        if (code <= 10) continue;
                        const int16_t third = randomOneTo(3);
                        const int16_t r = roll();
                        // Heights 11 to 20 always take 1; from 21 up, one hex in three takes 1 and
                        // the others 2.
                        if (code < 21 || third == 1) {
                            levelHex(nx, ny, 1);
                            if (r < mu - 10)
                                paintMudPatch(nx, ny);
                            else if (r < ro - 10)
                                paintRough(nx, ny, q);
                        } else {
                            levelHex(nx, ny, 2);
                            if (r < mu - 15)
                                paintMudPatch(nx, ny);
                            else if (r < ro - 15)
                                paintRough(nx, ny, q);
                        }
                        const int16_t t = roll();
                        if (t < tr) plantRiverTree(nx, ny);
                    } else if (n == 5) {
                        if (code <= 20) continue;
                        const int16_t third = randomOneTo(3);
                        levelHex(nx, ny, 2);
                        const int16_t r = roll();
                        // With rough 50 the limit is 35 for one hex in three and 25 for the
                        // others; mud and marsh no longer occur this far out.
                        if (r < (third == 1 ? ro - 15 : ro - 25)) paintRough(nx, ny, q);
                        const int16_t t = roll();
                        if (t < tr) plantRiverTree(nx, ny);
                    } else {
                        if (code <= 20) continue;
                        const int16_t fifth = randomOneTo(5);
                        // One hex in five is taken down to 2, the others to 3. No ground is
                        // painted at this distance, only trees at slightly lower odds.
                        levelHex(nx, ny, fifth == 1 ? 2 : 3);
                        const int16_t t = roll();
                        if (t < tr - 5) plantRiverTree(nx, ny);
                    }
                }
        }
    // Has to follow the levelling, which can leave new steps between a lowered hex and its
    // untouched neighbour.
    roughenSteepSlopes();
}

// Compares each inner hex above 0 with its neighbours. A difference over 10 roughens the
// neighbour; one over 15 also makes the hex itself a cliff or rough ground. For example, 30 beside
// 16 roughens only the 16 on this turn, while 30 beside 12 affects both.
void roughenSteepSlopes() {
    const int16_t q = roughId(RoughUse::Slopes);
    const int w = mapW(), h = mapH();
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            const int16_t own = gBlock[hexIndex(x, y)].height;
            if (own <= 0) continue;
            bool steep = false;
            for (int d = 0; d < 6; ++d) {
                int16_t nx, ny;
                neighbourHex(x, y, d, &nx, &ny);
                if (!offBorder(nx, ny)) continue;
                BlockRec& n = gBlock[hexIndex(nx, ny)];
                // The difference has no sign, so the upper and the lower hex of a slope each count
                // as steep on their own turn.
                const int diff = std::abs(n.height - own);
                if (diff > 10 && n.height > 0) {
                    paintRough(nx, ny, q);
                    const int16_t up = randomOneTo(2);
                    n.coverHeight = static_cast<int16_t>(n.coverHeight + up);
                    n.coverDensity = 20;
                    n.terrainFlags |= kTerRough;
                }
                if (diff > 15 && n.height > 3) steep = true;
            }
            if (!steep) continue;
            const int16_t cliff = randomBelow(100);
            // About nine steep hexes in ten become impassable, but rows divisible by 5 and those
            // next to the top and bottom edges always get rough ground instead. A long cliff is
            // therefore broken at y = 5, 10, 15 and so on.
            if (y % 5 != 0 && cliff < 91 && y > 2 && y <= h - 3) {
                paintImpassable(static_cast<int16_t>(x), static_cast<int16_t>(y));
            } else {
                BlockRec& b = gBlock[hexIndex(x, y)];
                paintRough(static_cast<int16_t>(x), static_cast<int16_t>(y), q);
                const int16_t up = randomOneTo(2);
                b.coverHeight = static_cast<int16_t>(b.coverHeight + up);
                b.coverDensity = 20;
                b.terrainFlags |= kTerRough;
            }
        }
}

// The type selects the steps: 1 and 2 raise low ground and add rough and trees, 3 adds rough and
// trees without raising, and 4 only raises. The work is done from the field outward, so a hex
// touching three field hexes can go through three rounds of rolls.
void edgeFieldsWithHedges(int16_t type) {
    const int16_t q = roughId(RoughUse::Borders);
    const int16_t kind = borderTreeKind();
    // Only types 1 to 3 read this.
    const int chance = type == 1 ? 100 : type == 2 ? 30 : 10;
    const int w = mapW(), h = mapH();
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            if (!isCropId(gTerId[hexIndex(x, y)])) continue;
            for (int d = 0; d < 6; ++d) {
                int16_t nx, ny;
                neighbourHex(x, y, d, &nx, &ny);
                if (!offBorder(nx, ny)) continue;
                const int i = hexIndex(nx, ny);
                if (isCropId(gTerId[i]) || gRoad[i] >= 0 || gPaved[i] >= 0 || gRiver[i] >= 0) continue;
                if (gBlock[i].terrainFlags & (kTerWater | kTerStream | kTerSwamp)) continue;
                if (gBlock[i].height < 10) {
                    const int16_t r = randomBelow(20);
                    if (r < 18 && (type == 1 || type == 2 || type == 4)) levelHex(nx, ny, 1);
                }
                const int16_t r1 = randomBelow(99);
                // Two rolls combine here: type 1 roughens 96 hexes in 99, type 2 about 29 in 100.
                if (r1 < 96 && type >= 1 && type <= 3) {
                    const int16_t r2 = randomBelow(100);
                    if (r2 < chance) roughOn(nx, ny, q);
                }
                const int16_t r3 = randomBelow(99);
                // Comes after roughOn so that the tree's 8 is added on top of the rough cover.
                if (r3 < 96 && type >= 1 && type <= 3) borderTree(nx, ny, kind);
            }
        }
}

// Draws n hexes in direction d and leaves x and y at the last one, where the next side begins.
void drawEnclosureSide(int16_t* x, int16_t* y, int16_t d, int16_t n) {
    // Picked anew for each side, so where the id is random the sides of one enclosure can differ.
    const int16_t q = roughId(RoughUse::Borders);
    const int16_t kind = borderTreeKind();
    for (int k = 0; k < n; ++k) {
        int16_t nx, ny;
        neighbourHex(*x, *y, d, &nx, &ny);
        *x = nx;
        *y = ny;
        // The position has already moved, so a blocked or outer hex leaves a gap in the hedge but
        // does not shorten the side.
        if (!offBorder(nx, ny)) continue;
        const int i = hexIndex(nx, ny);
        if (gBlock[i].height < 0 || gField[i] >= 0 || gRiver[i] >= 0 || gRoad[i] >= 0 || gPaved[i] >= 0 ||
            isCropId(gTerId[i]))
            continue;
        if (gBlock[i].height < 10) {
            const int16_t r = randomBelow(20);
            if (r < 18) levelHex(nx, ny, 1);
        }
        const int16_t r1 = randomBelow(99);
        if (r1 < 96) roughOn(nx, ny, q);
        // Each free hex gets its tree whatever the rough roll gave, and the cover height is the
        // one plantTree leaves, not a sum as in borderTree.
        plantTree(nx, ny, kind, false);
    }
}

void drawEnclosure(int16_t x, int16_t y, int16_t n) {
    const int16_t pattern = randomOneTo(2);
    // Each side starts where the last one ended. In the first order, directions 4 and 1 cancel
    // out, as do 0 and 3, so the walk returns to its start.
    const int16_t sides1[4] = {4, 0, 1, 3}, sides2[4] = {2, 3, 4, 0};
    for (int16_t d : pattern == 1 ? sides1 : sides2)
        drawEnclosureSide(&x, &y, d, n);
}

void scatterEnclosures() {
    const int w = mapW(), h = mapH();
    for (int k = 0; k < 12; ++k) {
        const int16_t x = randomBelow(static_cast<int16_t>(w));
        const int16_t y = randomBelow(static_cast<int16_t>(h));
        // A try that lands on ground without the rough flag is lost and not repeated, so twelve is
        // the upper limit.
        if (!(flagsAt(x, y) & kTerRough)) continue;
        const int16_t a = randomBelow(6);
        const int16_t b = randomBelow(3);
        // Sides are 10 to 17 hexes long, with the middle lengths more likely than the extremes.
        drawEnclosure(x, y, static_cast<int16_t>(10 + a + b));
    }
}

void lineRoadsWithVerges() {
    // 255 switches verges off, even when roadCode asks for them.
    if (gRoadVerges == 255) return;
    const int16_t q = roughId(RoughUse::Borders);
    const int16_t kind = borderTreeKind();
    const int w = mapW(), h = mapH();
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            const uint32_t f = flagsAt(x, y);
            if (!(f & (kTerPavedRoad | kTerSecondaryRoad))) continue;
            for (int d = 0; d < 6; ++d) {
                int16_t nx, ny;
                neighbourHex(x, y, d, &nx, &ny);
                if (!offBorder(nx, ny)) continue;
                const int i = hexIndex(nx, ny);
                const uint32_t nf = gBlock[i].terrainFlags;
                // A secondary road does not dress hexes that carry a paved road.
                if ((f & kTerSecondaryRoad) && (nf & kTerPavedRoad)) continue;
                if (gRoad[i] >= 0 || gPaved[i] >= 0 || gRiver[i] >= 0) continue;
                if (nf & (kTerWater | kTerStream | kTerSwamp)) continue;
                if (gBlock[i].height < 10 && roadCode == 1) {
                    const int16_t r = randomBelow(20);
                    if (r < 18) {
                        levelHex(nx, ny, 1);
                        // One raised verge hex in twenty also starts an enclosure, with sides of 8
                        // to 13 hexes.
                        const int16_t e = randomOneTo(20);
                        if (e == 20) {
                            const int16_t side = randomBelow(6);
                            drawEnclosure(nx, ny, static_cast<int16_t>(8 + side));
                        }
                    }
                }
                // roadCode 2 gives trees without rough ground; the tree below is planted on each
                // free verge hex with no roll.
                if (roadCode != 2) {
                    const int16_t r = randomBelow(99);
                    if (r < 96) roughOn(nx, ny, q);
                }
                borderTree(nx, ny, kind);
            }
        }
}

void raiseRoadEmbankments(int16_t pavedOnly) {
    const int w = mapW(), h = mapH();
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            const uint32_t f = b.terrainFlags;
            // A road counts by its flag or its picture. A gPaved picture on a building hex is not
            // enough by itself, since buildings use that layer too.
            const bool road = (f & (kTerPavedRoad | kTerSecondaryRoad)) || gRoad[i] >= 0 ||
                              (gPaved[i] >= 0 && !(f & (kTerStoneBuilding | kTerWoodBuilding)));
            if (!road || (pavedOnly == 1 && !(f & kTerPavedRoad))) continue;
            // Only level ground from 0 to 9 is raised. The new height 5 is still in this range, so
            // a second run would add another 5 to the cover.
            if (b.height < 0 || b.height > 9) continue;
            layTerrain(x, y, terrainIdAt(gGroundSet, 1));
            b.coverHeight = static_cast<int16_t>(b.coverHeight + 5);
            b.height = 5;
        }
}

void applyWarDamage(int16_t passes, int16_t bandStart, int16_t bandEnd) {
    if (passes <= 0) return;
    // A zero at either end turns the band off, so a band cannot begin at column 0.
    const bool band = bandStart != 0 && bandEnd != 0 && bandStart < bandEnd;
    const int w = mapW(), h = mapH();
    constexpr uint32_t kTargets = kTerStoneBuilding | kTerWoodBuilding | kTerSecondaryRoad | kTerPavedRoad |
                                  kTerWoodBridge | kTerStoneBridge | kTerTrees;
    for (int p = 0; p < passes; ++p)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                // Inside the band rolls 61 to 98 hit, 38 in 99; elsewhere 81 to 98, 18 in 99.
                const int threshold = band && x >= bandStart && x <= bandEnd ? 60 : 80;
                const auto px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
                if (flagsAt(x, y) & kTargets) {
                    const int16_t r = randomBelow(99);
                    // Built and wooded hexes face this extra heavy hit on 3 rolls in 99, before
                    // the ordinary one.
                    if (r > 95) damageTerrain(px, py, 99);
                }
                const int16_t r = randomBelow(99);
                // The flags are read again because the heavy hit may just have changed them.
                if (r > threshold && !(flagsAt(x, y) & kTerWater)) {
                    const int16_t size = randomBelow(5);
                    damageTerrain(px, py, static_cast<int16_t>(5 + size));
                }
            }
}

void applyTerrainModifier() {
    // Verges are laid before the switch, so later steps work on ground they have already raised or
    // roughened.
    if (roadCode != 0 || gRoadVerges > 0) lineRoadsWithVerges();
    switch (terrainModCode) {
    case 1:
        // Hedges come first: they create rough hexes, and scatterEnclosures starts only on those.
        edgeFieldsWithHedges(1);
        scatterEnclosures();
        break;
    // The hedge type is not the modifier code: codes 2, 3 and 4 pass 4, 3 and 2.
    case 2:
        edgeFieldsWithHedges(4);
        break;
    case 3:
        edgeFieldsWithHedges(3);
        break;
    case 4:
        edgeFieldsWithHedges(2);
        break;
    case 5: {
        const int16_t a = randomOneTo(4);
        // One chance in four raises at once, and the second roll rescues three in four of the
        // rest, so embankments appear 13 times in 16.
        bool raise = a > 3;
        if (!raise) {
            const int16_t b = randomOneTo(4);
            raise = b < 4;
        }
        if (raise) raiseRoadEmbankments(1);
        const int16_t c = randomOneTo(4);
        if (c == 4) edgeFieldsWithHedges(3);
        break;
    }
    case 6: {
        const int16_t a = randomOneTo(5);
        if (a >= 4) edgeFieldsWithHedges(3);
        break;
    }
    case 7:
        applyWarDamage(3, 40, 60);
        break;
    default:
        break;
    }
}

void layRailwayByChance(int16_t u) {
    const int c = gRailwayChance;
    if (c <= 0 || gBeach == 1) return;
    const int16_t gate = randomBelow(99);
    // u shifts the odds: with u 10 and chance 30, gates 0 to 40 let the line through, 41 in 99.
    if (u + c < gate) return;
    const int w = mapW(), h = mapH();
    int k = randomOneTo(3);
    // With a wide river the middle start is replaced by the left-to-right line, which then comes
    // up two times in three.
    if (gWideRiver == 1 && k == 1) k = 2;
    const int16_t a = randomBelow(static_cast<int16_t>(w / 3));
    const int16_t b = randomBelow(static_cast<int16_t>(h / 3));
    const int16_t side = randomBelow(99);
    const int16_t off = randomBelow(static_cast<int16_t>(h / 3));
    int e = side <= 50 ? w / 2 + off + 3 : w / 2 - off - 3;
    int s;
    // Gives a column near a quarter or three quarters of the width. On an 80 by 80 map the left
    // result lies between 11 and 29, the right between 51 and 69.
    const auto quarter = [&](bool right) {
        const int16_t p = randomBelow(static_cast<int16_t>(w / 8));
        const int16_t q = randomBelow(static_cast<int16_t>(h / 8));
        return right ? static_cast<int>(p + 0.75 * w - q) : w / 4 + p - q;
    };
    if (k == 1) {
        s = w / 2 + a - b;
    } else if (k == 2) {
        s = quarter(false);
        e = quarter(true);
    } else {
        s = quarter(true);
        e = quarter(false);
    }
    // An end that falls off the map lays no railway at all.
    if (s < 0 || s >= w || e < 0 || e >= w) return;
    // s and e are columns on the first and last rows, so the line crosses the map from top to
    // bottom.
    drawRailwayLine(static_cast<int16_t>(s), 0, static_cast<int16_t>(e), static_cast<int16_t>(h - 1), -1);
}
