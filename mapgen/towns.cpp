// Single and multi-hex buildings, city grids, towns at the anchors and villages along the roads.
#include <algorithm>

#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/pass_util.h"
#include "state/random.h"

using namespace genpass;

// A catalogue entry for multi-hex buildings or a picture below 100 for single ones; -1 leaves the
// choice to the dice.
int16_t gHouseStyleLock = -1;
int16_t gLastHouseStyle;

namespace {
constexpr uint32_t kRoadFlags = kTerPavedRoad | kTerSecondaryRoad | kTerRailway;
// Either flag marks a hex as built on, whether by a single house or as part of a larger building.
constexpr uint32_t kBuildingFlags = kTerStoneBuilding | kTerWoodBuilding;
constexpr int kBuildingSetA = 45, kBuildingSetB = 46, kBuildingSetC = 51;

bool isBadBuildingGround(int i) {
    const int id = gTerId[i];
    return id == 10 || id == 30 || id == 333 || id == 431 || id == 40;
}
bool roughOrSoft(int x, int y) {
    return isRoughTile(static_cast<int16_t>(x), static_cast<int16_t>(y)) ||
           isSoftOrImpassableTile(static_cast<int16_t>(x), static_cast<int16_t>(y));
}
bool anchorQualifies(int x, int y, int kind) {
    const int i = hexIndex(x, y);
    const BlockRec& b = gBlock[i];
    const uint32_t f = b.terrainFlags;
    if (f & kTerRailway) return false;
    const bool clearGround =
        !(f & kRoadFlags) && gTerId[i] != 40 && gTerId[i] != 431 && gPaved[i] < 0 && gRoad[i] < 0;
    // The strict test for clear ground binds only single houses in size mode 0 outside the editor;
    // the tests below hold for every kind.
    if (!(clearGround || gMapGenHooks.editorMode() || gBuildingSizeMode != 0 || kind != 7)) return false;
    if (gField[i] >= 0 || gRiver[i] >= 0 || b.coverDensity >= 110 || (f & kRoadFlags)) return false;
    // A building hex without a picture of its own is part of a multi-hex building, whose picture
    // sits on the anchor.
    if ((f & kBuildingFlags) && gPaved[i] < 0) return false;
    return !isBadBuildingGround(i) && !roughOrSoft(x, y);
}
// A railway near the site stops a multi-hex building in every size mode.
bool railwayNearSite(int x, int y) {
    for (int xx = x - 2; xx <= x + 4; ++xx)
        for (int yy = y - 2; yy <= y + 4; ++yy)
            if (onMap(xx, yy) && (flagsAt(xx, yy) & kTerRailway)) return true;
    return false;
}
bool multiHexSiteFree(int x, int y) {
    for (int xx = x - 1; xx <= x + 2; ++xx)
        for (int yy = y - 1; yy <= y + 2; ++yy) {
            // Hexes off the map cannot hold part of a building.
            if (!onMap(xx, yy)) return false;
            const int i = hexIndex(xx, yy);
            const BlockRec& b = gBlock[i];
            if (gRoad[i] >= 0 || gPaved[i] >= 0 || gField[i] >= 0 || gRiver[i] >= 0) return false;
            // Keeps a gap before the street lines at multiples of ten: an anchor at x = 16 checks
            // 15 to 18 and passes, while 17 reaches 19 and fails. Density from 110 up means a
            // multi-hex building.
            if (xx % 10 >= 9 || yy % 10 >= 9 || b.coverDensity >= 110) return false;
            if (b.terrainFlags & (kBuildingFlags | kTerRailway)) return false;
            if (isBadBuildingGround(i) || roughOrSoft(xx, yy)) return false;
        }
    return true;
}
bool classFits(int kind, int cls) {
    // Kind 0 takes class 0 only and kind 1 anything but class 2; other kinds need their own class.
    if (kind == 0) return cls == 0;
    if (kind == 1) return cls != 2;
    return cls == kind;
}
int16_t storeys(int kind) {
    switch (kind) {
    case 2:
        return 10;
    case 3:
        return 11;
    case 1:
        return 13;
    default:
        return 12;
    }
}
void placeMultiHex(int x, int y, int kind) {
    if (railwayNearSite(x, y)) return;
    if (!multiHexSiteFree(x, y) && gBuildingSizeMode != 2) return;
    int entry = gHouseStyleLock;
    if (entry < 0 || entry >= kBuildingEntries) {
        // Draws until the class fits, so the catalogue must hold at least one entry for each kind
        // asked for. A locked entry skips this test.
        do {
            entry = randomBelow(kBuildingEntries);
            gLastHouseStyle = static_cast<int16_t>(entry);
        } while (!classFits(kind, kBuildingCatalogue[entry].buildingClass));
    }
    const bool wooden = entry < 9;
    const int set = gTerrainTypes[wooden ? kBuildingSetA : kBuildingSetB].shapeSet;
    // The first nine entries are wooden and use set A; the rest count from 0 again in set B, so
    // entry 12 is picture 3 there.
    const int picture = wooden ? entry : entry - 9;
    const int a = hexIndex(x, y);
    // Only the anchor carries the picture. It is set before the loop so that the loop does not
    // mark this hex as merely covered.
    gPaved[a] = static_cast<int16_t>(set * kPicturesPerSet + picture);
    gBlock[a].coverDensity = 110;
    gRoad[a] = -1;
    const int16_t height = storeys(wooden ? 2 : kind);
    const BuildingFootprint& fp = kBuildingCatalogue[entry].footprint;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            if (!fp.covers(r, c) || !onMap(x + c, y + r)) continue;
            const int i = hexIndex(x + c, y + r);
            BlockRec& b = gBlock[i];
            b.terrainFlags |= wooden ? kTerWoodBuilding : kTerStoneBuilding;
            const int16_t up = randomBelow(6);
            const int16_t down = randomBelow(6);
            b.coverHeight = static_cast<int16_t>(b.coverHeight + (wooden ? 15 : 20) + up - down);
            b.height = static_cast<int16_t>(b.height + height);
            // Density also records the position in the footprint: row 2, column 3 gives 133.
            // Single houses use 100, which keeps them below the limit of 110.
            b.coverDensity = static_cast<int16_t>(110 + 10 * r + c);
            gRoad[i] = gField[i] = -1;
            // -2 marks a covered hex without a picture; tests for a piece use >= 0 and still see
            // none.
            if (gPaved[i] == -1) gPaved[i] = -2;
        }
    // Only size mode 0 paves the surroundings: a hex at most one step off the anchor in x and y,
    // and its six neighbours.
    if (gBuildingSizeMode != 0) return;
    const int16_t dx = randomBelow(3);
    const int16_t dy = randomBelow(3);
    const int px = x - 1 + dx, py = y - 1 + dy;
    if (inner(px, py)) paveCityHex(static_cast<int16_t>(px), static_cast<int16_t>(py));
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(px, py, d, &nx, &ny);
        if (inner(nx, ny)) paveCityHex(nx, ny);
    }
}
void placeSingleHex(int x, int y, int kind) {
    int16_t n;
    // placeBuilding hands over the unclamped kind, so 8 and 9 reach this point and choose their
    // own picture ranges; others draw from 0 to 23.
    if (kind == 8)
        n = randomBelow(30);
    else if (kind == 9)
        n = static_cast<int16_t>(30 + randomBelow(70));
    else
        n = randomBelow(24);
    // The drawn number is remembered even when a lock replaces it on the next line.
    gLastHouseStyle = n;
    if (gHouseStyleLock >= 0 && gHouseStyleLock < 100) n = gHouseStyleLock;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    gPaved[i] = static_cast<int16_t>(gTerrainTypes[kBuildingSetC].shapeSet * kPicturesPerSet + n);
    const int16_t up = randomBelow(4);
    const int16_t down = randomBelow(4);
    b.coverHeight = static_cast<int16_t>(b.coverHeight + 10 + up - down);
    b.coverDensity = 100;
    gRoad[i] = gField[i] = -1;
    // Pictures 0 to 11 count as stone, the rest as wood.
    b.terrainFlags |= n < 12 ? kTerStoneBuilding : kTerWoodBuilding;
    gTerId[i] = 46;
}
bool sameObjectiveSide() {
    return gScenario.mission[0] == gScenario.mission[1];
}
void markTownSector(int x, int y) {
    // Towns use the same mark, 3, that streams leave in the occupancy plan.
    if (onMap(x, y)) setSectorCellOfHex(kOccupancyPlan, x, y, 3);
}
} // namespace

void placeBuilding(int16_t x, int16_t y, int16_t kind) {
    if (!onMap(x, y)) return;
    // Kinds above 7 are single houses too, so they are clamped to 7 for the site test.
    const int k = std::clamp<int>(kind, 0, 7);
    // Size mode 2 builds even where the anchor fails the test.
    if (!anchorQualifies(x, y, k) && gBuildingSizeMode != 2) return;
    // A lock left from earlier must not give every generated building the same look.
    if (gBuildingSizeMode == 0) gHouseStyleLock = -1;
    if (k < 7)
        placeMultiHex(x, y, k);
    else
        placeSingleHex(x, y, kind);
}

void paveCityHex(int16_t x, int16_t y) {
    if (!onMap(x, y)) return;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    // Streams, roads and railways are never paved over.
    if (gRiver[i] >= 0 || (b.terrainFlags & kRoadFlags)) return;
    int16_t id = gPavingId;
    if (!gUrbanMap && (gPalmTrees || aridTerrain || savannahTerrain)) id = 450;
    layTerrain(x, y, id);
    // Replaces all former flags of the hex instead of adding to them, and levels the ground.
    b.terrainFlags = kTerCityPaving;
    b.height = 0;
}

bool isTownSiteDry(int16_t x, int16_t y, int16_t r) {
    // The margin is one hex wider than the town. Heights below 0 belong to water, streams and
    // their banks; hexes outside the inner map are ignored.
    for (int xx = x - r - 1; xx <= x + r + 1; ++xx)
        for (int yy = y - r - 1; yy <= y + r + 1; ++yy)
            if (inner(xx, yy) && gBlock[hexIndex(xx, yy)].height < 0) return false;
    return true;
}

namespace {
void layStreet(int x, int y) {
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    b.terrainFlags &= ~static_cast<uint32_t>(kTerTrees | kBuildingFlags);
    b.coverHeight = b.coverDensity = 0;
    gRoad[i] = -1;
    int16_t piece;
    // Crossings lie where both coordinates are multiples of ten. Streets along a row have one
    // piece, while those along a column alternate between even and odd rows.
    if (x % 10 == 0 && y % 10 == 0)
        piece = 1012;
    else if (y % 10 == 0)
        piece = 988;
    else
        piece = y % 2 == 0 ? 1006 : 1007;
    // The old piece moves down to gRoad while the new street takes gPaved, so mergeLineJunction
    // finds both on the hex. Afterwards the move is undone.
    gField[i] = gRoad[i];
    gRoad[i] = gPaved[i];
    gPaved[i] = roadPieceShape(piece);
    mergeLineJunction(static_cast<int16_t>(x), static_cast<int16_t>(y));
    gRoad[i] = gField[i];
    gField[i] = -1;
    b.terrainFlags |= kTerPavedRoad;
    paveCityHex(static_cast<int16_t>(x), static_cast<int16_t>(y));
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        const int16_t roll = randomBelow(99);
        if (roll < 25 && inner(nx, ny)) paveCityHex(nx, ny);
    }
}
void putBridgePiece(int i, int16_t piece) {
    // Fills the first free layer in the order gPaved, gRoad, gField, and does not stack a piece on
    // an equal one in gPaved.
    if (gPaved[i] < 0 || gPaved[i] == piece) {
        gPaved[i] = piece;
    } else if (gRoad[i] < 0) {
        gRoad[i] = piece;
    } else {
        gField[i] = gRoad[i];
        gRoad[i] = piece;
    }
}
void layStreetBridge(int x, int y) {
    const int i = hexIndex(x, y);
    if (y % 10 == 0)
        putBridgePiece(i, roadPieceShape(1026));
    else
        putBridgePiece(i, roadPieceShape(y % 2 == 0 ? 1030 : 1031));
    gBlock[i].terrainFlags |= kTerStoneBridge;
}
} // namespace

void placeCityGrid(int16_t cx, int16_t cy, int16_t half) {
    int16_t style = 2;
    const int16_t r1 = randomBelow(99);
    // Style 1 comes up about one time in ten, style 3 about three in ten and style 2 otherwise.
    if (r1 < 10) {
        style = 1;
    } else {
        const int16_t r2 = randomBelow(99);
        if (r2 < 33) style = 3;
    }
    // A pending big town turns into style 0 half of the time; the request stays open until a grid
    // takes it.
    if (gBigTownPending > 0) {
        const int16_t r3 = randomBelow(99);
        if (r3 < 50) {
            style = 0;
            gBigTownPending = 0;
        }
    }
    for (int x = cx - half; x <= cx + half; ++x)
        for (int y = cy - half; y <= cy + half; ++y) {
            if (!inner(x, y)) continue;
            const int i = hexIndex(x, y);
            // placeVillages avoids hexes marked here when it looks for a site.
            gOccupied[i] = 1;
            // The lattice follows map coordinates, not the centre, so streets of overlapping towns
            // line up. A centre at 50 with half 15 has streets at 40, 50 and 60.
            const bool lattice = x % 10 == 0 || y % 10 == 0;
            if (!lattice) {
                // Anchors are tried on odd rows only; placeBuilding turns down those that do not
                // fit.
                if (y % 2 == 1) placeBuilding(static_cast<int16_t>(x), static_cast<int16_t>(y), style);
                continue;
            }
            const uint32_t f = gBlock[i].terrainFlags;
            const bool wet =
                (f & (kTerStream | kTerRailway | kTerWater)) || gTerId[i] == 431 || gTerId[i] == 40;
            if (!wet) {
                // Wet street hexes get a bridge only inside the outline, so no bridge starts on
                // the rim of the town, and only where no piece lies yet.
                layStreet(x, y);
            } else if (x > cx - half && x < cx + half && y > cy - half && y < cy + half && gPaved[i] < 0) {
                layStreetBridge(x, y);
            }
        }
    rejoinLineFeatures();
    if (style == 0) return;
    for (int x = cx - half; x <= cx + half; ++x)
        for (int y = cy - half; y <= cy + half; ++y) {
            // The second sweep fills gaps with single houses, kind 8, 9 or 10 by style. It follows
            // the streets so that the houses cannot take their place.
            if (!inner(x, y) || gRoad[hexIndex(x, y)] >= 0) continue;
            const int16_t roll = randomBelow(99);
            if (roll < 15)
                placeBuilding(static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<int16_t>(style + 7));
        }
}

void placeTowns(int16_t count) {
    if (count < 5) return;
    const int w = mapW(), h = mapH();
    const int passes = (gMaxX > 120 || gMaxY > 120) ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool last = pass == passes - 1;
        // The count is inclusive: 5 tries six towns in each pass.
        for (int t = 0; t <= count; ++t) {
            int x = 0, y = 0;
            bool found = false;
            const int16_t half = static_cast<int16_t>(15 + randomBelow(5));
            if (last && t < 3) {
                // The first three towns of the last pass stand on objectives 0, 7 and 14, and
                // their position is not rounded to the lattice.
                const int slot = t * 7;
                x = gScenario.objectiveX[slot];
                y = gScenario.objectiveY[slot];
                found = onMap(x, y); // an anchor still empty (222) lays no town
            } else {
                // Only a lattice hex with a paved road makes a centre; the search is bounded.
                for (int tries = 0; tries < kTownSiteTries; ++tries) {
                    const int16_t rx = randomBelow(static_cast<int16_t>(w));
                    const int16_t ry = randomBelow(static_cast<int16_t>(h));
                    x = rx;
                    y = ry;
                    // At count 5 most early tries are pushed towards the left, right or top edge
                    // or a row at 78 percent of the height; from try 80 on the draw is even.
                    if (count == 5 && tries < 80) {
                        const int16_t a = randomBelow(99);
                        if (a < 25) {
                            x = 2;
                        } else {
                            const int16_t b = randomBelow(99);
                            if (b < 30) {
                                x = w - 3;
                            } else {
                                const int16_t c = randomBelow(99);
                                if (c < 35) {
                                    y = 1;
                                } else {
                                    const int16_t d = randomBelow(99);
                                    if (d < 40) y = static_cast<int>(h * 0.78);
                                }
                            }
                        }
                    }
                    // Rounds down to a street crossing, so 97 becomes 90 and 2 becomes 0.
                    x = x / 10 * 10;
                    y = y / 10 * 10;
                    const bool paved = onMap(x, y) && gPaved[hexIndex(x, y)] >= 0;
                    const bool dry = isTownSiteDry(static_cast<int16_t>(x), static_cast<int16_t>(y), half);
                    // After 99 failed tries a wet site is accepted too, as long as the crossing
                    // has a piece.
                    if (paved && (dry || tries >= 99)) {
                        found = true;
                        break;
                    }
                }
            }
            if (!found) continue;
            markTownSector(x, y);
            placeCityGrid(static_cast<int16_t>(x), static_cast<int16_t>(y), half);
        }
    }
}

void placeMidMapTown() {
    if (gGenUrbanLevel == 0) return;
    const int h = mapH();
    const int16_t slot = randomBelow(21);
    int x = gScenario.objectiveX[slot];
    const int16_t roll = randomBelow(99);
    // With equal missions, or in about one case of five otherwise, the column is drawn from 26 to
    // 74 instead of taken from the objective.
    if (sameObjectiveSide() || roll < 20) {
        const int16_t a = randomBelow(25);
        const int16_t b = randomBelow(25);
        x = 50 + a - b;
    }
    const int16_t up = randomBelow(static_cast<int16_t>(h / 3));
    const int16_t down = randomBelow(static_cast<int16_t>(h / 3));
    const int y0 = h / 2 + up - down;
    int y = y0;
    if (!onMap(x, 0)) return; // an empty anchor column lays no town
    bool found = false;
    // Searches from the drawn row to the bottom first and goes up only if no road was found.
    // Without a road the drawn row stays.
    for (int yy = y0; yy <= h - 2 && !found; ++yy)
        if (onMap(x, yy) && (flagsAt(x, yy) & (kTerSecondaryRoad | kTerPavedRoad))) {
            y = yy;
            found = true;
        }
    for (int yy = y0; yy >= 1 && !found; --yy)
        if (onMap(x, yy) && (flagsAt(x, yy) & (kTerSecondaryRoad | kTerPavedRoad))) {
            y = yy;
            found = true;
        }
    x = x / 10 * 10;
    y = y / 10 * 10;
    markTownSector(x, y);
    const int16_t extra = randomBelow(2);
    // The same grid is laid four or five times. Each round draws a new style and tries the hexes
    // still free, which makes this town denser than others.
    for (int k = 0; k < 4 + extra; ++k)
        placeCityGrid(static_cast<int16_t>(x), static_cast<int16_t>(y), 12);
}

void placeVillages(int16_t count) {
    if (count <= 0) return;
    const int w = mapW(), h = mapH();
    const int16_t per = randomOneTo(6);
    // Count 2 with a draw of 3 gives six villages.
    const int villages = count * per;
    for (int v = 0; v < villages; ++v) {
        int cx = 0, cy = 0;
        // The first village of a low count goes to the first objective without a search for a
        // road.
        if (v == 0 && count < 4) {
            cx = gScenario.objectiveX[0];
            cy = gScenario.objectiveY[0];
        } else {
            for (int tries = 0; tries < 250; ++tries) {
                const int16_t rx = randomBelow(static_cast<int16_t>(w - 2));
                const int16_t ry = randomBelow(static_cast<int16_t>(h - 2));
                cx = 2 + rx;
                cy = 2 + ry;
                if (!onMap(cx, cy)) continue;
                const int i = hexIndex(cx, cy);
                // Wants a hex with a road or paved piece outside any town; if 250 tries find none,
                // the last position is used.
                if ((gRoad[i] >= 0 || gPaved[i] >= 0) && !gOccupied[i]) break;
            }
        }
        for (int x = cx - 2; x <= cx + 2; ++x)
            for (int y = cy - 2; y <= cy + 2; ++y) {
                if (!(x > 1 && x < w - 2 && y > 1 && y < h - 2)) continue;
                const int16_t roll = randomBelow(15);
                // Higher counts also make each village denser: count 2 tries 3 hexes in 15.
                if (roll < count + 1) placeBuilding(static_cast<int16_t>(x), static_cast<int16_t>(y), 7);
            }
        // Also keeps an objective that is off the map from being used as an index.
        if (!onMap(cx, cy) || gPaved[hexIndex(cx, cy)] < 0) continue;
        for (int x = cx - 1; x <= cx + 1; ++x)
            for (int y = cy - 1; y <= cy + 1; ++y) {
                if (!(x > 1 && x < w - 2 && y > 1 && y < h - 2)) continue;
                const int16_t roll = randomBelow(5);
                // From count 4 on, every one of the nine hexes is tried.
                if (roll < count + 1) paveCityHex(static_cast<int16_t>(x), static_cast<int16_t>(y));
            }
    }
}
