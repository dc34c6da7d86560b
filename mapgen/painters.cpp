/*
 * Turns a requested kind of ground into the stored state of a hex: picture and terrain id, plus
 * the flags, height and cover values of its gBlock record. A typical painter reads the level from
 * the old height before it clears overlays and lays the new terrain, so that order matters.
 * Season, month, climate and place come from gScenario; aridTerrain, savannahTerrain and
 * gGroundSet are shared globals. The functions near the end change those globals and must run
 * before the painters that depend on them.
 */
#include "mapgen/painters.h"

#include <initializer_list>

#include "mapgen/buildings.h"
#include "mapgen/genstate.h"
#include "mapgen/water.h"
#include "state/in_list.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

int16_t gClimateOverride;

namespace {
enum Season { kDesert = 0, kSummer = 1, kWinter = 2 };

int season() {
    return gScenario.season;
}
int month() {
    return gScenario.month;
}
int climate() {
    return gScenario.climateClass;
}
bool monthIn(std::initializer_list<int> months) {
    return inList(month(), months);
}
bool locationIn(std::initializer_list<int> list) {
    return inList(gScenario.location, list);
}
bool earthDesert() {
    return locationIn({20, 34, 72, 145, 148, 153, 155, 159, 161, 171, 174});
}
bool greyDesert() {
    return locationIn({140, 143, 146, 150, 151, 154, 162});
}
bool redRoughDesert() {
    return locationIn({20, 145, 148, 153, 155, 159, 161, 171});
}
bool volcanic() {
    return gScenario.location == 100 && climate() >= 3;
}
bool desertGroundSet() {
    return gGroundSet == 36 || gGroundSet == 334 || gGroundSet == 350;
}

// The hex record, or null when the hex is off the map.
BlockRec* hexRecord(int16_t x, int16_t y) {
    return onMapHex(x, y) ? &gBlock[hexIndex(x, y)] : nullptr;
}
// The hex record of a painter that skips wet hexes.
BlockRec* dryHexRecord(int16_t x, int16_t y) {
    // Wet means a negative height code: paintWater stores -2 or -3 and paintSwamp -1, so ice is
    // skipped as well as open water.
    BlockRec* b = hexRecord(x, y);
    return (b && b->height >= 0) ? b : nullptr;
}
void layTerrain(int16_t x, int16_t y, int16_t id) {
    const int i = hexIndex(x, y);
    gTerrain[i] = pickTerrainPicture(id);
    gTerId[i] = static_cast<uint16_t>(id);
}
// The family at level L, on a hex known to be on the map.
void layFamily(int16_t x, int16_t y, int16_t family, int16_t level) {
    layTerrain(x, y, terrainIdAt(family, level));
}
// 10L plus an offset of 2 or 3.
int16_t raisedHeight(int16_t level) {
    const int16_t r = randomBelow(2);
    return static_cast<int16_t>(10 * level + 2 + r);
}

// The level is read before anything is overwritten and the height is rebuilt from it: a hex at 34
// painted with offset 1 becomes 31 and stays on level 3. Flags are replaced, not merged.
void paintLevel(int16_t x, int16_t y, int16_t family, uint32_t flags, int16_t cover, int16_t building,
                int16_t offset) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    clearHexOverlays(x, y);
    layFamily(x, y, family, level);
    b->terrainFlags = flags;
    b->coverHeight = cover;
    b->coverDensity = building;
    b->height = static_cast<int16_t>(10 * level + offset);
}
} // namespace

void paintWinterGround(int16_t x, int16_t y, int16_t kind) {
    if (kind == 153)
        paintLevel(x, y, 153, kTerClear, 2, 10, 1);
    else
        paintLevel(x, y, 214, kTerSnowdrifts, 2, 10, 1);
}
void paintImpassable(int16_t x, int16_t y) {
    paintLevel(x, y, 264, kTerImpassable, 2, 10, 1);
}
void paintVolcanicSand(int16_t x, int16_t y) {
    paintLevel(x, y, 285, kTerVolcanicSand, 1, 20, 0);
}
void paintRedSand(int16_t x, int16_t y) {
    paintLevel(x, y, 334, 0, 1, 20, 0);
}
void paintGreySand(int16_t x, int16_t y) {
    paintLevel(x, y, 350, 0, 1, 20, 0);
}
void paintBareEarth(int16_t x, int16_t y) {
    paintLevel(x, y, 450, 0, 1, 20, 0);
}
void paintBeachSand(int16_t x, int16_t y) {
    paintLevel(x, y, 466, 0, 1, 20, 0);
}
void paintShortGrass(int16_t x, int16_t y) {
    paintLevel(x, y, 484, 0, 1, 20, 0);
}
void paintShortGrassAlt(int16_t x, int16_t y) {
    paintLevel(x, y, 500, 0, 1, 20, 0);
}
void paintForestFloor(int16_t x, int16_t y) {
    paintLevel(x, y, 518, 0, 1, 10, 0);
}
void paintRedEarth(int16_t x, int16_t y) {
    paintLevel(x, y, 534, 0, 1, 20, 0);
}
void paintMud(int16_t x, int16_t y) {
    paintLevel(x, y, 246, kTerMud, 1, 10, 0);
}

namespace {
// Paving flattens the hex: a level 3 hex drops to height 0. A wet hex is refused and leaves
// gPavingId as it was.
void paintCobbles(int16_t x, int16_t y, int16_t id) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    clearHexOverlays(x, y);
    layTerrain(x, y, id);
    b->coverHeight = 0;
    b->height = 0;
    gPavingId = id;
}
} // namespace

void paintBrickCobbles(int16_t x, int16_t y) {
    paintCobbles(x, y, 482);
}
void paintStoneCobbles(int16_t x, int16_t y) {
    paintCobbles(x, y, 483);
}

// Works on wet hexes too, adds its flag to those already set and leaves the height to the caller.
// A kind outside the five rough families keeps its terrain id but still gets flag and density.
void paintRough(int16_t x, int16_t y, int16_t kind) {
    BlockRec* b = hexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y); // a negative code counts as level 0
    b->coverDensity = 20;
    b->terrainFlags |= kTerRough;
    if (kind == 5 || kind == 22 || kind == 32 || kind == 366 || kind == 434) layFamily(x, y, kind, level);
}

// Lays a base cover by season, then lets special places overwrite it. The last lay decides id,
// flags and height; the cover values are set separately.
void paintSeasonalCover(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    b->terrainFlags = 0;
    b->coverHeight = 2;
    b->coverDensity = 10;
    clearHexOverlays(x, y);
    const auto lay = [&](int16_t family, uint32_t flags) {
        layFamily(x, y, family, level);
        b->terrainFlags = flags;
        b->height = raisedHeight(level);
    };
    if (season() == kDesert) {
        lay(26, kTerSoftSand);
    } else if (season() == kSummer) {
        lay(12, kTerTallGrass);
        // Level 2 comes out at 24 or 25 instead of 22 or 23. If volcanic sand follows, the height
        // is drawn again but the cover height of 3 stays.
        if (climate() == 3) {
            b->height = static_cast<int16_t>(b->height + 2);
            b->coverHeight = 3;
        }
    } else if (monthIn({1, 2})) {
        lay(214, kTerSnowdrifts);
    } else if (monthIn({3, 11, 12})) {
        lay(153, kTerClear);
    } else {
        lay(399, kTerGrass);
    }
    // Replaces the family 12 just laid. The return skips nothing, since volcanic() needs climate 3
    // or more and the last two cases need the desert season.
    if (season() == kSummer && climate() < 3 && monthIn({1, 2, 3, 11, 12})) {
        lay(399, kTerTallGrass);
        return;
    }
    if (volcanic()) lay(285, kTerVolcanicSand);
    if (season() == kDesert && greyDesert()) {
        lay(484, 0);
        return;
    }
    if (season() == kDesert && earthDesert()) lay(450, 0);
}

// Flags, cover and overlays are reset before a case is chosen, and the first match wins. When none
// matches, as in a July summer with climate below 3 that is neither arid nor savannah, the hex
// keeps its terrain id and height.
void paintGrassPatch(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    b->terrainFlags = kTerTallGrass;
    b->coverHeight = 2;
    b->coverDensity = 10;
    clearHexOverlays(x, y);
    const auto lay = [&](int16_t family, uint32_t flags) {
        layFamily(x, y, family, level);
        b->terrainFlags = flags;
        b->height = raisedHeight(level);
    };
    const bool summer = season() == kSummer && climate() < 3;
    const bool winter = season() == kWinter && climate() < 3 && !aridTerrain;
    if (savannahTerrain)
        lay(399, kTerTallGrass);
    else if (summer && monthIn({1, 2, 8, 9, 10}))
        lay(399, kTerTallGrass);
    else if (summer && !aridTerrain && randomBelow(99) < 70 && monthIn({3, 11, 12}))
        lay(18, 0);
    else if (summer && month() == 4)
        lay(383, 0);
    else if (volcanic())
        lay(285, kTerVolcanicSand);
    else if (winter && month() >= 3 && month() <= 11)
        lay(383, kTerGrass);
    else if (winter && monthIn({1, 2, 12}))
        lay(18, 0);
    else if (climate() < 3 && aridTerrain)
        lay(1, kTerGrass);
}

void paintClearGround(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    // -1 means that no seasonal family applies and family 1 is laid, with its own cover values and
    // a flat height. A seasonal family leaves cover as it was and adds 2 or 3 to the height.
    int16_t family = -1;
    if (season() == kDesert)
        family = 36;
    else if (season() == kWinter)
        family = 18;
    else if (climate() < 3 && monthIn({1, 2, 3, 11, 12}))
        family = 383;
    if (family >= 0) {
        clearHexOverlays(x, y);
        layFamily(x, y, family, level);
        b->terrainFlags = 0;
        b->height = raisedHeight(level);
        return;
    }
    clearHexOverlays(x, y);
    layFamily(x, y, 1, level);
    b->terrainFlags = 0;
    b->coverHeight = 1;
    b->height = static_cast<int16_t>(10 * level);
    b->coverDensity = 20;
}

// Lays hill ground for level n + 1 and may cover it with rough. The height is not written, so the
// caller must store the matching code, as raiseHillRidges does.
void paintHillHex(int16_t n, int16_t x, int16_t y, int16_t density) {
    BlockRec* b = hexRecord(x, y);
    if (!b) return;
    layTerrain(x, y, gGroundSet);
    b->terrainFlags = 0;
    int16_t lowRough = 32;
    if (season() == kSummer) {
        lowRough = randomBelow(99) < 50 ? 5 : 366;
    } else if (season() == kWinter) {
        lowRough = 22;
    } else if (redRoughDesert()) {
        lowRough = 434;
    } else {
        lowRough = randomBelow(99) < 50 ? 32 : 366;
    }
    // The chance is in percent. With n 13, density 6, roughLevel 100 and ground set 1 it starts at
    // 29, gains 5 for n above 8 and 6 for n above 12, and ends at 40. Low or sparse hills get
    // half.
    int chance = (n + density + 10) * roughLevel / 100;
    if (desertGroundSet()) chance += density;
    if (n < 4 || density < 6) chance /= 2;
    if (n > 8) chance += 5;
    if (n > 12) chance += density;
    if (desertGroundSet()) chance += 1;
    if (chance > 70) chance = 70;
    const int16_t level = static_cast<int16_t>(n + 1);
    layFamily(x, y, gGroundSet, level);
    const int16_t roll = randomBelow(100);
    if (roll >= chance) return;
    int16_t rough = lowRough;
    if (n >= 3) {
        switch (gGroundSet) {
        case 18:
            rough = 22;
            break;
        case 334:
            rough = 434;
            break;
        case 350:
            rough = 366;
            break;
        case 36:
            rough = 32;
            break;
        default:
            rough = 5;
            break;
        }
    }
    layFamily(x, y, rough, level);
    b->terrainFlags = kTerRough;
}

// The limit is a raw height code, not a level: n 13 allows heights 0 to 3, while n 10 or less
// falls back to 5. Wet hexes do not count.
bool isLowGround(int16_t x, int16_t y, int16_t n) {
    const BlockRec* b = hexRecord(x, y);
    if (!b) return false;
    int limit = n - 10;
    if (limit < 1) limit = 5;
    return b->height >= 0 && b->height <= limit;
}

void paintHighHill(int16_t x, int16_t y, int16_t level) {
    if (!hexRecord(x, y) || level < 4) return;
    layFamily(x, y, gGroundSet, level > 15 ? 15 : level);
}

// January and February of a winter map outside climate 3 give ice at -2 without the water flag, so
// tests of kTerWater miss it. Each call on the map ends with buildShorelines and
// applyBuildingFootprints, so painting a lake hex by hex repeats both for every hex.
void paintWater(int16_t x, int16_t y) {
    BlockRec* b = hexRecord(x, y);
    if (!b) return;
    b->terrainFlags = 0;
    b->coverHeight = 2;
    b->coverDensity = 10;
    clearHexOverlays(x, y);
    if (season() == kWinter && monthIn({1, 2}) && climate() != 3) {
        layTerrain(x, y, kTerIdThickIce);
        b->height = -2;
    } else {
        layTerrain(x, y, kTerIdWater);
        b->terrainFlags = kTerWater;
        b->height = -3;
    }
    b->coverHeight = 0;
    buildShorelines();
    applyBuildingFootprints();
}

// Only summer turns the hex into swamp, at height -1, after which the dry painters skip it.
// Otherwise id and height stay, but flags, cover and overlays have already been reset.
void paintSwamp(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    b->terrainFlags = 0;
    b->coverHeight = -1;
    b->coverDensity = 10;
    clearHexOverlays(x, y);
    if (season() != kSummer) return;
    layTerrain(x, y, 333);
    b->height = -1;
    b->terrainFlags = kTerSwamp;
}

void paintMudPatch(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    const auto lay = [&](int16_t family, uint32_t flags) {
        clearHexOverlays(x, y);
        layFamily(x, y, family, level);
        b->terrainFlags = flags;
        b->coverHeight = 1;
        b->height = static_cast<int16_t>(10 * level);
        b->coverDensity = 10;
    };
    if (aridTerrain) {
        lay(450, 0);
    } else if (season() == kDesert) {
        if (randomBelow(99) < 30) lay(450, 0);
        if (randomBelow(99) > 29) lay(534, 0);
    } else {
        lay(246, kTerMud);
    }
}

void paintEarthOrGrass(int16_t x, int16_t y) {
    BlockRec* b = dryHexRecord(x, y);
    if (!b) return;
    const int16_t level = hexLevel(x, y);
    b->terrainFlags = 0;
    b->coverHeight = 2;
    b->coverDensity = 10;
    clearHexOverlays(x, y);
    if (season() != kWinter) {
        layFamily(x, y, 450, level);
        b->height = raisedHeight(level);
    } else if (month() >= 3 && month() <= 10) {
        layFamily(x, y, 484, level);
        b->height = raisedHeight(level);
    }
}

// Kinds 1, 26 and 153 hand over to paintSeasonalCover, where the season decides the ground and wet
// hexes are skipped. Any other unlisted kind changes nothing.
void paintFieldHex(int16_t kind, int16_t x, int16_t y) {
    if (kind == 1 || kind == 26 || kind == 153) {
        paintSeasonalCover(x, y);
        return;
    }
    if (kind != 9 && kind != 31 && kind != 55 && kind != 230 && kind != 301 && kind != 317 && kind != 415)
        return;
    // Wet hexes take the field too: below height code 10 the kind's level-0 id.
    BlockRec* b = hexRecord(x, y);
    if (!b) return;
    int16_t level = 0;
    if (b->height >= 10) level = static_cast<int16_t>(b->height / 10 > 15 ? 15 : b->height / 10);
    clearHexOverlays(x, y);
    layFamily(x, y, kind, level);
    b->coverHeight = 1;
    b->height = static_cast<int16_t>(10 * level + 1);
    b->coverDensity = 10;
    b->terrainFlags = kTerField;
    switch (kind) {
    case 55:
        b->height = static_cast<int16_t>(b->height + 2);
        b->coverHeight = 2;
        b->coverDensity = 15;
        break;
    case 301:
        b->coverHeight = 0;
        b->height = static_cast<int16_t>(10 * level);
        b->coverDensity = 5;
        break;
    case 317:
        b->coverHeight = 0;
        b->height = static_cast<int16_t>(10 * level);
        b->coverDensity = 10;
        break;
    case 415: {
        b->coverHeight = 0;
        b->height = static_cast<int16_t>(10 * level);
        b->coverDensity = 10;
        // On average one hex in six sits one lower. On level 0 that gives height -1, so
        // dryHexRecord treats the hex as wet from then on.
        const int16_t roll = randomOneTo(6);
        if (roll == 1) {
            b->height = static_cast<int16_t>(b->height - 1);
            b->coverHeight = static_cast<int16_t>(b->coverHeight - 1);
        }
        break;
    }
    default:
        break;
    }
}

bool isRoughTile(int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return false;
    const int id = gTerId[hexIndex(x, y)];
    // Keeps the table lookup in bounds. The five family numbers match directly, other ids through
    // their familyId.
    if (id >= kTerrainTypeCount) return false;
    const int family =
        id == 5 || id == 22 || id == 32 || id == 366 || id == 434 ? id : gTerrainTypes[id].familyId;
    return family == 5 || family == 22 || family == 32 || family == 366 || family == 434;
}

bool isSoftOrImpassableTile(int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return false;
    const int id = gTerId[hexIndex(x, y)];
    return (id >= 230 && id <= 261) || (id >= 264 && id <= 279);
}

// One roll decides for the whole map. With riverRough 130 a roll of 1 to 30 dries everything and a
// higher one nothing; at 200 or more drying is certain. The border ring keeps its water.
void dryOutWaterways() {
    if (riverRough <= 100 || gWideRiver || gBeach) return;
    const int16_t roll = randomOneTo(100);
    if (roll > riverRough - 100) return;
    int16_t rough = 5;
    if (season() == kWinter)
        rough = 22;
    else if (season() == kDesert)
        rough = earthDesert() ? 434 : (randomBelow(99) < 50 ? 5 : 366);
    constexpr uint32_t kBridges = kTerWoodBridge | kTerStoneBridge;
    for (int16_t x = 1; x <= gMaxX - 2 && x < tqz::kMapCols; ++x)
        for (int16_t y = 1; y <= gMaxY - 2 && y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            // Saved before the flags are overwritten, so a bridge survives over the dried bed.
            const uint32_t bridge = b.terrainFlags & kBridges;
            if (b.terrainFlags & kTerWater) {
                layTerrain(x, y, 333);
                gRiver[i] = -1;
                const int16_t half = randomBelow(2);
                b.height = half == 0 ? -1 : -2;
                b.coverHeight = 2;
                b.terrainFlags = kTerSwamp | bridge;
            } else if (b.terrainFlags & kTerStream) {
                // Height 0 makes paintRough choose the level 0 id even for a stream at 23. Flags
                // are written after the call because paintRough adds to the old ones, which still
                // hold the stream.
                b.height = 0;
                paintRough(x, y, rough);
                gRiver[i] = -1;
                b.height = -2;
                b.coverHeight = 2;
                b.terrainFlags = kTerRough | bridge;
            }
        }
}

// Later rules override earlier ones. With climate below 3, an arid summer January first gives 383,
// then 450 or 534. Savannah forces 383 whatever the set was, even one other than 1.
void chooseSummerGroundSet() {
    if (gGroundSet == 1) {
        if (climate() < 3 && (monthIn({1, 2, 3}) || (monthIn({11, 12}) && !aridTerrain))) gGroundSet = 383;
        if (aridTerrain && season() == kSummer) gGroundSet = randomBelow(99) < 70 ? 450 : 534;
    }
    if (savannahTerrain) gGroundSet = 383;
}

void chooseDesertGroundSet() {
    if (gGroundSet != 36) return;
    if (earthDesert())
        gGroundSet = randomBelow(99) < 50 ? 334 : 534;
    else if (greyDesert())
        gGroundSet = 350;
}

void setSummerGroundByMonth() {
    const bool dry = month() >= 4 && month() <= 8;
    aridTerrain = dry ? 1 : 0;
    savannahTerrain = dry ? 0 : 1;
    gClimateOverride = 96;
}

// Outside May to August both switches stay as they are. Called after setSummerGroundByMonth, it
// turns the arid result of those four months into savannah.
void setDryGroundInHighSummer() {
    if (month() >= 5 && month() <= 8) {
        savannahTerrain = 1;
        aridTerrain = 0;
    }
}

// Six independent draws, each succeeding about one time in three, and the last success wins. So 71
// is the likeliest of the six, 33 the rarest, and 12 remains in about one case in ten.
int16_t pickRandomMapType(int16_t flag) {
    int16_t type = 12;
    for (int16_t next : {33, 195, 32, 190, 192, 71}) {
        const int16_t roll = randomBelow(99);
        if (roll > 66) type = next;
    }
    if (flag == 0) aridTerrain = 1;
    return type;
}

uint8_t lastMapWinterFlag() {
    return gMapWinter;
}
