/*
 * Checks the map generator's hex painters by dressing a hex with known values, painting it and
 * reading back the global arrays and the hex's block record. Most expected terrain ids follow one
 * rule: the first id of a family plus the hex's level, which is its height divided by ten.
 * Scenario season, month, climate and location, together with flags such as savannahTerrain and
 * aridTerrain, steer which family is chosen. These are globals that carry over from one step to
 * the next inside a test, so the order of the steps matters. Where a result hangs on chance, the
 * rolls are scripted or the test accepts a range or set of results.
 */
#include <gtest/gtest.h>

#include "mapgen/painters.h"
#include "tests/mapgen/mapgen_fixture.h"

using namespace genfix;
using statefix::ScopedScript;

namespace {
// Adds to the map fixture one helper that puts a hex into a known used state and one that tells
// whether a painter wiped its overlays.
class PaintersTest : public MapGenTest {
  protected:
    // A hex with something on it, to see what a painter resets.
    void dressHex(int x, int y, int height) {
        const int i = hexIndex(x, y);
        // Starts from an empty record because the tests dress the same hex again and again, and
        // values from the previous case must not survive.
        block(x, y) = BlockRec{};
        block(x, y).height = static_cast<int16_t>(height);
        block(x, y).terrainFlags = kTerTrees | kTerRough;
        block(x, y).coverHeight = 9;
        block(x, y).coverDensity = 33;
        block(x, y).smoke = 40;
        // 77 is neither -1 nor 0, so an overlay that a painter failed to clear, or was right to
        // leave alone, can be told from a cleared one.
        gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = 77;
        // Id 1 serves as the "not painted" mark in later checks. Clear ground at height 10 gives
        // id 2, so the mark also differs from clear ground painted at that height.
        gTerId[i] = 1;
    }
    // Overlay arrays use -1 for "nothing here", while the smoke value in the block record is empty
    // at 0, so the two are tested differently.
    static bool overlaysCleared(int x, int y) {
        const int i = hexIndex(x, y);
        return gRiver[i] == -1 && gRoad[i] == -1 && gPaved[i] == -1 && gField[i] == -1 && gSmoke[i] == -1 &&
               block(x, y).smoke == 0;
    }
};
} // namespace

TEST_F(PaintersTest, LevelPainters) {
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // They only fix the third argument of paintWinterGround so that it fits this signature.
        void (*paint)(int16_t, int16_t);
        int family;
        uint32_t flags;
        int cover, building, offset;
    };
    const Case cases[] = {
        {[](int16_t x, int16_t y) { paintWinterGround(x, y, 153); }, 153, kTerClear, 2, 10, 1},
        {[](int16_t x, int16_t y) { paintWinterGround(x, y, 214); }, 214, kTerSnowdrifts, 2, 10, 1},
        {paintImpassable, 264, kTerImpassable, 2, 10, 1},
        {paintVolcanicSand, 285, kTerVolcanicSand, 1, 20, 0},
        {paintRedSand, 334, 0, 1, 20, 0},
        {paintGreySand, 350, 0, 1, 20, 0},
        {paintBareEarth, 450, 0, 1, 20, 0},
        {paintBeachSand, 466, 0, 1, 20, 0},
        {paintShortGrass, 484, 0, 1, 20, 0},
        {paintShortGrassAlt, 500, 0, 1, 20, 0},
        {paintForestFloor, 518, 0, 1, 10, 0},
        {paintRedEarth, 534, 0, 1, 20, 0},
        {paintMud, 246, kTerMud, 1, 10, 0},
    };
    for (const Case& c : cases) {
        dressHex(4, 4, 23); // level 2
        c.paint(4, 4);
        // Height 23 is level 2, so mud, whose family starts at 246, must come out as 248.
        EXPECT_EQ(gTerId[hexIndex(4, 4)], c.family + 2) << c.family;
        // A picture number is shape set * 250 + frame. Dividing by 250 leaves the set, and the
        // frame is not checked.
        EXPECT_EQ(gTerrain[hexIndex(4, 4)] / 250, gTerrainTypes[c.family + 2].shapeSet) << c.family;
        EXPECT_EQ(block(4, 4).terrainFlags, c.flags) << c.family;
        EXPECT_EQ(block(4, 4).coverHeight, c.cover) << c.family;
        EXPECT_EQ(block(4, 4).coverDensity, c.building) << c.family;
        // The painters drop the odd part of the height: 23 becomes 20, plus the offset of 1 that
        // winter and impassable ground add.
        EXPECT_EQ(block(4, 4).height, 20 + c.offset) << c.family;
        EXPECT_TRUE(overlaysCleared(4, 4)) << c.family;
        // A water hex is left alone.
        dressHex(5, 5, -3);
        // Id 1 and overlay 77 are the dressed values, so finding them again proves that the
        // painter returned before writing either.
        c.paint(5, 5);
        EXPECT_EQ(gTerId[hexIndex(5, 5)], 1) << c.family;
        EXPECT_EQ(gRiver[hexIndex(5, 5)], 77) << c.family;
        // Off the map nothing is written.
        c.paint(-1, 4);
        c.paint(4, 200);
    }
}

TEST_F(PaintersTest, SeasonalCoverAndGrass) {
    struct Case {
        int season, month, climate, location;
        int id;
        uint32_t flags;
        int cover;
        int heightLow, heightHigh;
    };
    // All on a hex of level 2.
    const Case cases[] = {
        {1, 6, 3, 0, 14, kTerTallGrass, 3, 24, 25},   // tropical high grass: 2 higher, cover 3
        {1, 6, 2, 0, 14, kTerTallGrass, 2, 22, 23},   //
        {1, 1, 2, 0, 401, kTerTallGrass, 2, 22, 23},  // dry grass in the cold months
        {0, 6, 0, 150, 486, 0, 2, 22, 23},            // grey desert: short grass
        {0, 6, 0, 20, 452, 0, 2, 22, 23},             // earth desert: bare earth
        {0, 6, 0, 0, 28, kTerSoftSand, 2, 22, 23},    // other deserts: soft sand
        {2, 2, 2, 0, 216, kTerSnowdrifts, 2, 22, 23}, // snowdrifts in February
        {2, 11, 2, 0, 155, kTerClear, 2, 22, 23},
        {2, 6, 2, 0, 401, kTerGrass, 2, 22, 23},
        {1, 6, 3, 100, 287, kTerVolcanicSand, 3, 22, 23}, // volcanic sand laid over it afresh
    };
    // The hex is dressed anew at height 20 for each row, since the painter raises the height and a
    // second pass would start from the wrong value. The ids again carry level 2, for example 401 =
    // 399 + 2.
    for (const Case& c : cases) {
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        gScenario.climateClass = static_cast<uint8_t>(c.climate);
        gScenario.location = static_cast<uint16_t>(c.location);
        dressHex(4, 4, 20);
        paintSeasonalCover(4, 4);
        EXPECT_EQ(gTerId[hexIndex(4, 4)], c.id) << c.id;
        EXPECT_EQ(block(4, 4).terrainFlags, c.flags) << c.id;
        EXPECT_EQ(block(4, 4).coverHeight, c.cover) << c.id;
        EXPECT_GE(block(4, 4).height, c.heightLow) << c.id;
        EXPECT_LE(block(4, 4).height, c.heightHigh) << c.id;
        EXPECT_TRUE(overlaysCleared(4, 4));
    }
    // Grass patches: savannah dry grass first; the ground stays where no rule applies.
    gScenario = ScenarioRec{};
    // The reset above drops the location and climate of the last table row, which would otherwise
    // still steer the choice of ground.
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.climateClass = 2;
    dressHex(4, 4, 0);
    paintGrassPatch(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 1);
    EXPECT_EQ(block(4, 4).terrainFlags, uint32_t(kTerTallGrass));
    savannahTerrain = 1;
    paintGrassPatch(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 399);
    // Savannah is tested before the other rules, so it has to be off again before the April case
    // can reach id 383.
    savannahTerrain = 0;
    gScenario.month = 4;
    paintGrassPatch(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 383);
    EXPECT_EQ(block(4, 4).terrainFlags, 0u);
}

TEST_F(PaintersTest, FieldsAndClearGround) {
    struct Case {
        int kind, heightBefore;
        int id, height, cover, building;
    };
    const Case cases[] = {
        {55, 37, 186, 33, 2, 15}, // wheat at level 3
        {301, 0, 301, 0, 0, 5},   // tilled fields at level 0
        {9, 5, 9, 1, 1, 10},      // below 10: level 0
        {317, 41, 321, 40, 0, 10},
        {230, 20, 232, 21, 1, 10},
        // Wet hexes are not skipped: a negative code lays level 0 (swamp -1, stream -2, water -3).
        {9, -1, 9, 1, 1, 10},
        {301, -2, 301, 0, 0, 5},
        {55, -3, 55, 3, 2, 15},
    };
    // The new height is level * 10 plus an amount that depends on the crop. Wheat at 37 gives 30 +
    // 3 = 33, and on a water hex 0 + 3 = 3. Wheat also switches family: id 55 at level 0, but 183
    // + 3 = 186 at level 3.
    for (const Case& c : cases) {
        dressHex(4, 4, c.heightBefore);
        paintFieldHex(static_cast<int16_t>(c.kind), 4, 4);
        EXPECT_EQ(gTerId[hexIndex(4, 4)], c.id) << c.kind;
        EXPECT_EQ(block(4, 4).height, c.height) << c.kind;
        EXPECT_EQ(block(4, 4).coverHeight, c.cover) << c.kind;
        EXPECT_EQ(block(4, 4).coverDensity, c.building) << c.kind;
        EXPECT_EQ(block(4, 4).terrainFlags, uint32_t(kTerField)) << c.kind;
    }
    // Other kinds do nothing; grass kinds go to the seasonal cover.
    dressHex(4, 4, 10);
    paintFieldHex(17, 4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 1);
    // The hex still has height 10 because kind 17 changed nothing, so the seasonal cover gives 12
    // + 1 = 13.
    paintFieldHex(26, 4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 13);

    // Clear ground: summer clear with cover 1 and building value 20; in winter winter clear.
    dressHex(4, 4, 10);
    paintClearGround(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 2);
    EXPECT_EQ(block(4, 4).coverDensity, 20);
    EXPECT_EQ(block(4, 4).height, 10);
    gScenario.season = 2;
    dressHex(4, 4, 10);
    paintClearGround(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 19);
    EXPECT_EQ(block(4, 4).coverDensity, 33); // kept
    EXPECT_EQ(block(4, 4).terrainFlags, 0u);

    // Cobblestones keep the flags and set the paving.
    dressHex(4, 4, 20);
    paintStoneCobbles(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 483);
    EXPECT_EQ(gPavingId, 483);
    // Paving flattens the hex to height 0 even though it was dressed at level 2.
    EXPECT_EQ(block(4, 4).height, 0);
    EXPECT_EQ(block(4, 4).terrainFlags, kTerTrees | kTerRough);

    // Rough works on wet hexes too, at level 0.
    dressHex(4, 4, -2);
    paintRough(4, 4, 22);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], 22);
    EXPECT_EQ(block(4, 4).height, -2);
    EXPECT_EQ(block(4, 4).coverDensity, 20);
}

TEST_F(PaintersTest, HillHexRoughChance) {
    // n 0, density 3, rough level 40: (0 + 3 + 10) * 40 / 100 = 5, halved to 2.
    roughLevel = 40;
    for (auto [roll, id] : {std::pair{1, 6}, {2, 2}}) {
        // The script lives for one pass of the loop, so each roll starts from a fresh list of
        // draws. Only the fourth value varies, and it must be below the chance: 1 passes against
        // 2, while 2 does not.
        ScopedScript s;
        // ground picture, summer rough kind (5), level picture, the chance roll, the rough picture
        s.script.raw({0, 10, 0, roll, 0});
        paintHillHex(0, 4, 4, 3);
        EXPECT_EQ(gTerId[hexIndex(4, 4)], id) << roll;
        EXPECT_EQ(block(4, 4).terrainFlags, id == 6 ? uint32_t(kTerRough) : 0u);
    }
    // Never above 70.
    roughLevel = 300;
    // Uncapped, the chance would be (14 + 100 + 10) * 300 / 100 = 372, halved to 186. The cap
    // brings it to 70, so 69 is the highest roll that still gives rough ground.
    for (auto [roll, rough] : {std::pair{69, true}, {70, false}}) {
        ScopedScript s;
        s.script.raw({0, 10, 0, roll, 0});
        paintHillHex(14, 4, 4, 100);
        EXPECT_EQ((block(4, 4).terrainFlags & kTerRough) != 0, rough) << roll;
        EXPECT_EQ(gTerId[hexIndex(4, 4)], terrainIdAt(rough ? 5 : 1, 15));
    }
    // Low ground and the high-hill painter.
    statefix::MapBuilder(12, 10).height(3, 3, 5).height(3, 4, 6).height(3, 5, 12);
    // With 4 as the limit, height 5 still counts as low and 6 does not, so a hex may stand one
    // above the limit. Height 12 is far below 22 and passes as well.
    EXPECT_TRUE(isLowGround(3, 3, 4));
    EXPECT_FALSE(isLowGround(3, 4, 4));
    EXPECT_TRUE(isLowGround(3, 5, 22));
    paintHighHill(3, 3, 20);
    EXPECT_EQ(gTerId[hexIndex(3, 3)], terrainIdAt(1, 15));
}

TEST_F(PaintersTest, WaterSwampAndMud) {
    // Water lays open water and runs the shoreline pass: its dry neighbours become banks.
    dressHex(4, 4, 0);
    paintWater(4, 4);
    EXPECT_EQ(gTerId[hexIndex(4, 4)], kTerIdWater);
    EXPECT_EQ(block(4, 4).height, -3);
    EXPECT_EQ(block(4, 4).terrainFlags, uint32_t(kTerWater));
    EXPECT_EQ(gTerId[hexIndex(5, 4)], 466);
    EXPECT_EQ(block(5, 4).height, -1);
    // A bank carries the water flag although its height is -1 and its id is beach sand, so the
    // flag alone does not mean open water.
    EXPECT_TRUE(block(5, 4).terrainFlags & kTerWater);
    // In January and February it freezes.
    gScenario.season = 2;
    gScenario.month = 2;
    dressHex(7, 7, 0);
    paintWater(7, 7);
    EXPECT_EQ(gTerId[hexIndex(7, 7)], kTerIdThickIce);
    EXPECT_EQ(block(7, 7).height, -2);

    // Swamp only in summer; winter keeps the ground but takes the values.
    dressHex(2, 2, 10);
    // Season 2 is still set from the freezing case, which is what makes this the winter branch.
    paintSwamp(2, 2);
    EXPECT_EQ(gTerId[hexIndex(2, 2)], 1);
    EXPECT_EQ(block(2, 2).coverHeight, -1);
    gScenario.season = 1;
    dressHex(2, 2, 10);
    paintSwamp(2, 2);
    EXPECT_EQ(gTerId[hexIndex(2, 2)], 333);
    EXPECT_EQ(block(2, 2).height, -1);
    EXPECT_EQ(block(2, 2).terrainFlags, uint32_t(kTerSwamp));

    dressHex(2, 2, 10);
    paintMudPatch(2, 2);
    EXPECT_EQ(gTerId[hexIndex(2, 2)], 247);
    EXPECT_EQ(block(2, 2).terrainFlags, uint32_t(kTerMud));
    aridTerrain = 1;
    dressHex(2, 2, 10);
    paintMudPatch(2, 2);
    EXPECT_EQ(gTerId[hexIndex(2, 2)], 451);
    aridTerrain = 0;
    // Dressing puts the id back to 1, so the 451 expected next cannot be left over from the arid
    // mud patch, which gives the same id.
    dressHex(2, 2, 10);
    paintEarthOrGrass(2, 2);
    EXPECT_EQ(gTerId[hexIndex(2, 2)], 451);
    EXPECT_EQ(isRoughTile(2, 2), false);
    gTerId[hexIndex(2, 2)] = 75; // rough at level 10
    EXPECT_TRUE(isRoughTile(2, 2));
    // 250 is mud at level 4, as the mud family starts at 246.
    gTerId[hexIndex(2, 2)] = 250;
    EXPECT_TRUE(isSoftOrImpassableTile(2, 2));
    gTerId[hexIndex(2, 2)] = 280;
    EXPECT_FALSE(isSoftOrImpassableTile(2, 2));
}

TEST_F(PaintersTest, GroundSetsAndLocationHelpers) {
    gScenario.season = 0;
    gScenario.location = 161;
    for (int seed = 1; seed <= 20; ++seed) {
        seedRandom(static_cast<uint32_t>(seed));
        // The chooser overwrites gGroundSet, so the starting set is restored for each seed. The
        // loop accepts either result and does not demand that both turn up.
        gGroundSet = 36;
        chooseDesertGroundSet();
        EXPECT_TRUE(gGroundSet == 334 || gGroundSet == 534) << gGroundSet;
    }
    gScenario.location = 143;
    gGroundSet = 36;
    chooseDesertGroundSet();
    EXPECT_EQ(gGroundSet, 350);

    gScenario.season = 1;
    gScenario.month = 2;
    gGroundSet = 1;
    chooseSummerGroundSet();
    EXPECT_EQ(gGroundSet, 383);
    gScenario.month = 6;
    gGroundSet = 18;
    savannahTerrain = 1;
    chooseSummerGroundSet();
    EXPECT_EQ(gGroundSet, 383); // savannah whatever the set

    {
        ScopedScript s;
        s.script.raw({0, 0, 0, 0, 0, 0});
        EXPECT_EQ(pickRandomMapType(0), 12);
        EXPECT_EQ(aridTerrain, 1);
    }
    {
        ScopedScript s;
        s.script.raw({67, 0, 90, 0, 0, 0}); // the third passing roll wins
        EXPECT_EQ(pickRandomMapType(1), 32);
    }
    gScenario.month = 5;
    setSummerGroundByMonth();
    EXPECT_EQ(aridTerrain, 1);
    EXPECT_EQ(savannahTerrain, 0);
    EXPECT_EQ(gClimateOverride, 96);
    // Works on the flags left by the call before it: arid on and savannah off trade places.
    setDryGroundInHighSummer();
    EXPECT_EQ(savannahTerrain, 1);
    EXPECT_EQ(aridTerrain, 0);
    gMapWinter = 1;
    EXPECT_EQ(lastMapWinterFlag(), 1);
}

TEST_F(PaintersTest, DryingOutWaterways) {
    gTerId[hexIndex(3, 3)] = kTerIdWater;
    block(3, 3).height = -3;
    block(3, 3).terrainFlags = kTerWater | kTerStoneBridge;
    block(5, 5).height = -2;
    block(5, 5).terrainFlags = kTerStream;
    // Set 6, frame 0: a river piece that must be gone once the stream has dried.
    gRiver[hexIndex(5, 5)] = 6 * 250;
    riverRough = 100;
    dryOutWaterways();
    EXPECT_EQ(gTerId[hexIndex(3, 3)], kTerIdWater); // never at 100 or below
    // No rolls are scripted here, yet both hexes must change, so the test relies on drying being
    // certain at 200.
    riverRough = 200;
    dryOutWaterways();
    EXPECT_EQ(gTerId[hexIndex(3, 3)], 333);
    // Only the water flag is exchanged for swamp; the bridge has to survive the change of ground.
    EXPECT_EQ(block(3, 3).terrainFlags, kTerSwamp | kTerStoneBridge);
    EXPECT_EQ(gTerId[hexIndex(5, 5)], 5);
    EXPECT_EQ(block(5, 5).terrainFlags, uint32_t(kTerRough));
    // The dried stream becomes rough ground but keeps its sunken height, and its id 5 is rough at
    // level 0.
    EXPECT_EQ(block(5, 5).height, -2);
    EXPECT_EQ(gRiver[hexIndex(5, 5)], -1);
}
