// The map generator's driver and passes: the urban and tree scaling, the climate and paving rules,
// the river-width step, buildings and towns, water, relief, fields and the small services, on
// hand-set maps whose expected values are worked from the rules.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/mapgen/gen_setup.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using genfix::BattleSetup;

class GeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override { seedRandom(11); }
    void TearDown() override {
        resetMapGenHooks();
        resetMapGeneratorInputs();
    }
    // A map with every pass that draws at random turned off but the one under test.
    static void quietRun(int16_t urbanisation, int16_t tree) {
        generateRandomMap(0, 0, urbanisation, tree, 0, 0, 0, 0);
    }
};

int countFlag(uint32_t flag) {
    int n = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            n += (gBlock[hexIndex(x, y)].terrainFlags & flag) ? 1 : 0;
    return n;
}

int countInnerFlag(uint32_t flag) {
    int n = 0;
    for (int x = 1; x < gMaxX - 1; ++x)
        for (int y = 1; y < gMaxY - 1; ++y)
            n += (gBlock[hexIndex(x, y)].terrainFlags & flag) ? 1 : 0;
    return n;
}

TEST_F(GeneratorTest, UrbanAndTreeLevelsScaleWithTheMapSize) {
    struct Case {
        int w, h, urban, tree, urbanLevel, treeLevel;
    };
    const Case cases[] = {
        {160, 200, 6, 0, 14, 0}, // 6 + 3 for the height + 5 for the width
        {100, 100, 6, 0, 6, 0},  {120, 100, 1, 0, 2, 0},
        {160, 200, 3, 0, 3, 0},  {160, 200, 0, 1, 0, 8}, // 1 + 1 + 6 conditions
        {60, 60, 0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        genfix::setUpBattle(BattleSetup{.width = c.w, .height = c.h});
        quietRun(static_cast<int16_t>(c.urban), static_cast<int16_t>(c.tree));
        EXPECT_EQ(gGenUrbanLevel, c.urbanLevel) << c.w << "x" << c.h << " urban " << c.urban;
        EXPECT_EQ(gGenTreeLevel, c.treeLevel) << c.w << "x" << c.h << " tree " << c.tree;
        EXPECT_EQ(gUrbanMap, c.urbanLevel >= 5 ? 1 : 0);
    }
}

TEST_F(GeneratorTest, SetUpUrbanDensityOutsideCampaignsOnly) {
    genfix::setUpBattle(BattleSetup{});
    gSetupUrban = 0;
    quietRun(3, 0);
    EXPECT_EQ(gGenUrbanLevel, 0);
    EXPECT_EQ(countFlag(kTerStoneBuilding | kTerWoodBuilding), 0);
    EXPECT_EQ(gSetupUrban, -1);

    genfix::setUpBattle(BattleSetup{});
    gCamp = 1;
    gSetupUrban = 0;
    gLocationUrban = 2;
    quietRun(3, 0);
    EXPECT_EQ(gGenUrbanLevel, 2); // the location's level, not the set-up choice
    EXPECT_EQ(gLocationUrban, 0);
}

TEST_F(GeneratorTest, DesertPavingAndClimateRequests) {
    for (uint32_t seed = 1; seed < 8; ++seed) {
        genfix::setUpBattle(BattleSetup{.location = 130, .season = 0, .climate = 0});
        seedRandom(seed);
        quietRun(0, 0);
        EXPECT_EQ(gPavingId, 47);
    }
    genfix::setUpBattle(BattleSetup{});
    gClimateOverride = 99;
    quietRun(0, 0);
    EXPECT_EQ(gScenario.climateClass, 3);
    EXPECT_EQ(gPalmTrees, 0); // taken before the request
    EXPECT_EQ(gClimateOverride, 0);
}

TEST_F(GeneratorTest, OneShotInputsAreKeptAsLastMapCopiesAndCleared) {
    genfix::setUpBattle(BattleSetup{});
    gDryFields = 1;
    aridTerrain = 1;
    gRoadVerges = 3;
    gLocationUrban = 2;
    std::strcpy(gScenario.locationName, "Somewhere");
    quietRun(0, 0);
    EXPECT_EQ(gLastMapInputs.dryFields, 1);
    EXPECT_EQ(gLastMapInputs.arid, 1);
    EXPECT_EQ(gLastMapInputs.roadVerges, 3);
    EXPECT_EQ(gLastMapInputs.cityLevel, 2);
    EXPECT_EQ(&gGeneratorSettings, &gLastMapInputs);
    EXPECT_STREQ(gLastLocationName, "Somewhere");
    EXPECT_EQ(gDryFields, 0);
    EXPECT_EQ(aridTerrain, 0);
    EXPECT_EQ(gRoadVerges, -1);
}

int gPrompts;
int16_t gPromptAnswer;

TEST_F(GeneratorTest, RiverWidthStep) {
    gMapGenHooks.promptKey = [](const char* text) {
        ++gPrompts;
        EXPECT_STREQ(text, " How wide should the river be? (0-9 (x2)) ");
        return gPromptAnswer;
    };
    struct Case {
        int width;
        int16_t preset, answer;
        int prompts;
        int16_t digit;
    };
    const Case cases[] = {
        {100, 4, '1', 0, 4}, // a preset width never waits for a key
        {100, -1, '9', 1, 9}, {100, -1, '0', 1, 0},
        {100, -1, 'x', 1, 0}, {30, -1, '9', 0, 1}, // narrow maps choose without asking
    };
    for (const Case& c : cases) {
        genfix::setUpBattle(BattleSetup{.location = 136, .width = c.width, .height = 60, .wideRiver = 1});
        gMapGenHooks.promptKey = [](const char*) {
            ++gPrompts;
            return gPromptAnswer;
        };
        gRiverWidthPreset = c.preset;
        gPromptAnswer = c.answer;
        gPrompts = 0;
        quietRun(0, 0);
        EXPECT_EQ(gPrompts, c.prompts) << c.width << " " << c.preset;
        EXPECT_EQ(gLastRiverWidthDigit, c.digit) << c.width << " " << c.preset;
        if (c.digit == 0) {
            EXPECT_EQ(countFlag(kTerWater), 0) << "width 1 is a marshy band";
            EXPECT_EQ(gWideRiver, 0) << "width 1 leaves no wide river";
        }
        EXPECT_EQ(countInnerFlag(kTerStream), 0);
    }
    // In editor mode the stream stays a stream and the bridges go.
    genfix::setUpBattle(BattleSetup{.location = 136, .wideRiver = 1});
    gMapGenHooks.editorMode = [] { return true; };
    gPrompts = 0;
    quietRun(6, 0);
    EXPECT_EQ(gPrompts, 0);
    EXPECT_GT(countFlag(kTerStream), 0);
    EXPECT_EQ(gLastRiverWidthDigit, 7);
}

TEST_F(GeneratorTest, WideRiversAboveTwoLoseTheirBridges) {
    for (uint32_t seed = 0; seed < 6; ++seed) {
        genfix::setUpBattle(BattleSetup{.location = 136, .width = 80, .height = 80, .wideRiver = 1});
        gRiverWidthPreset = 5;
        seedRandom(seed);
        quietRun(8, 0);
        int bridgedWater = 0;
        for (int x = 1; x < 79; ++x)
            for (int y = 1; y < 79; ++y) {
                const uint32_t f = gBlock[hexIndex(x, y)].terrainFlags;
                bridgedWater += (f & kTerWater) && (f & (kTerWoodBridge | kTerStoneBridge)) ? 1 : 0;
            }
        EXPECT_EQ(bridgedWater, 0) << seed;
    }
}

// The trace stops on a hex outside columns 0..W - 2 and rows 0..H - 2, its first hex too: a
// stream placed on the east edge (x = W - 1) or the south edge (y = H - 1) draws nothing, and no
// stream ever reaches the last column or row. With the anchor west of column 50 the west edge
// gives way to the top, so a quarter of the draws pick the east edge.
TEST_F(GeneratorTest, StreamsFromTheEastOrSouthEdgeDrawNothing) {
    int drawn = 0;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
        clearMap();
        gScenario.objectiveX[0] = 20;
        gScenario.objectiveY[0] = 30;
        seedRandom(seed);
        drawStreamsAndLakes(3);
        for (int k = 0; k < 60; ++k) {
            EXPECT_FALSE(gBlock[hexIndex(59, k)].terrainFlags & kTerStream) << seed << " row " << k;
            EXPECT_FALSE(gBlock[hexIndex(k, 59)].terrainFlags & kTerStream) << seed << " column " << k;
        }
        drawn += countFlag(kTerStream) > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 0) << "streams from the other edges are drawn";
}

TEST_F(GeneratorTest, WideningGivesBandsAndWater) {
    for (int16_t width : {1, 2, 5, 10}) {
        genfix::setUpBattle(BattleSetup{.width = 40, .height = 40});
        clearMap();
        for (int y = 1; y < 39; ++y) {
            gBlock[hexIndex(20, y)].terrainFlags = kTerStream;
            gBlock[hexIndex(20, y)].height = -2;
        }
        gWideRiver = 1; // as a wide-river location sets it
        widenStreamsToRivers(width);
        EXPECT_EQ(countFlag(kTerStream), 0);
        EXPECT_EQ(gWideRiver, width == 1 ? 0 : 1);
        const bool centreWet = gBlock[hexIndex(20, 20)].terrainFlags & kTerWater;
        EXPECT_EQ(centreWet, width >= 2) << width;
        if (width == 10) {
            EXPECT_TRUE(gBlock[hexIndex(28, 20)].terrainFlags & kTerWater); // within 8
            EXPECT_FALSE(gBlock[hexIndex(31, 20)].terrainFlags & kTerWater);
        }
    }
}

TEST_F(GeneratorTest, BeachStripOnTheLeftHalf) {
    genfix::setUpBattle(BattleSetup{.width = 160, .height = 60});
    clearMap();
    addBeachStrip(0);
    for (int y = 1; y < 59; ++y) {
        EXPECT_EQ(gTerId[hexIndex(40, y)], kTerIdWater);
        EXPECT_EQ(gBlock[hexIndex(40, y)].height, -3);
        int sand = 0;
        for (int x = 70; x < 90; ++x)
            if (gTerId[hexIndex(x, y)] == 466) {
                ++sand;
                EXPECT_GE(x, 75 - 2);
                EXPECT_LE(x, 83 + 2);
            }
        EXPECT_GT(sand, 0) << y;
        EXPECT_FALSE(gBlock[hexIndex(120, y)].terrainFlags & kTerWater);
    }
    EXPECT_EQ(gBlock[hexIndex(40, 0)].height, 0); // the border row is left for the border pass
    EXPECT_EQ(gBeach, 1);
    EXPECT_EQ(gWideRiver, 0);
}

// Entry 10 (class 3, picture B 1) covers 111./.11./.... from its anchor. (Column 19 lies on a
// line 9 mod 10, so the building stands at (21, 31), whose square is columns 20..23.)
TEST_F(GeneratorTest, BuildingFootprintOfEntryTen) {
    const auto fresh = [] {
        genfix::setUpBattle(BattleSetup{.width = 40, .height = 40});
        clearMap();
        gBuildingSizeMode = 1; // placed by hand: the style lock holds
        gHouseStyleLock = 10;
    };
    fresh();
    placeBuilding(21, 31, 3);
    const int16_t picture = static_cast<int16_t>(gTerrainTypes[46].shapeSet * kPicturesPerSet + 1);
    EXPECT_EQ(gPaved[hexIndex(21, 31)], picture);
    for (auto [x, y] : {std::pair{21, 31}, {22, 31}, {23, 31}, {22, 32}, {23, 32}})
        EXPECT_TRUE(gBlock[hexIndex(x, y)].terrainFlags & kTerStoneBuilding) << x << "," << y;
    for (auto [x, y] : {std::pair{21, 32}, {24, 31}, {22, 33}, {23, 33}})
        EXPECT_FALSE(gBlock[hexIndex(x, y)].terrainFlags & (kTerStoneBuilding | kTerWoodBuilding))
            << x << "," << y;
    EXPECT_EQ(gBlock[hexIndex(23, 32)].coverDensity, 122); // 110 + 10 * row 1 + column 2
    EXPECT_EQ(gBlock[hexIndex(22, 31)].height, 11);

    // A road in the 4 x 4 square, or a lattice line 9 mod 10, keeps it off.
    for (auto [x, y] : {std::pair{20, 30}, {23, 33}}) {
        fresh();
        gRoad[hexIndex(x, y)] = 5;
        placeBuilding(21, 31, 3);
        EXPECT_EQ(gPaved[hexIndex(21, 31)], -1) << x << "," << y;
    }
    fresh();
    placeBuilding(20, 31, 3);
    EXPECT_EQ(gPaved[hexIndex(20, 31)], -1);
    // Size mode 2 places whatever the anchor and the 4 x 4 tests say, but a railway anywhere in the
    // 7 x 7 square x - 2 .. x + 4, y - 2 .. y + 4 still stops it.
    fresh();
    gBuildingSizeMode = 2;
    gRoad[hexIndex(20, 30)] = 5;
    placeBuilding(21, 31, 3);
    EXPECT_EQ(gPaved[hexIndex(21, 31)], picture);
    for (auto [x, y] : {std::pair{19, 29}, {25, 35}, {21, 31}}) {
        fresh();
        gBuildingSizeMode = 2;
        gBlock[hexIndex(x, y)].terrainFlags = kTerRailway;
        placeBuilding(21, 31, 3);
        EXPECT_EQ(gPaved[hexIndex(21, 31)], -1) << x << "," << y;
    }
    fresh();
    gBuildingSizeMode = 2;
    gBlock[hexIndex(26, 31)].terrainFlags = kTerRailway; // outside the square
    placeBuilding(21, 31, 3);
    EXPECT_EQ(gPaved[hexIndex(21, 31)], picture);
    // During generation the lock is cleared first.
    fresh();
    gBuildingSizeMode = 0;
    placeBuilding(21, 31, 0);
    EXPECT_EQ(gHouseStyleLock, -1);
    EXPECT_EQ(kBuildingCatalogue[gLastHouseStyle].buildingClass, 0);
}

TEST_F(GeneratorTest, BuildingsAreClippedToTheMap) {
    genfix::setUpBattle(BattleSetup{.width = 30, .height = 30});
    clearMap();
    const BlockRec before = gBlock[hexIndex(30, 30)];
    gBuildingSizeMode = 2; // placed whatever the site test says
    gHouseStyleLock = 29;  // 1110 / 1111 / 1110
    for (auto [x, y] : {std::pair{28, 28}, {29, 29}, {-1, 5}, {5, 30}, {159, 199}})
        placeBuilding(static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    EXPECT_EQ(gBlock[hexIndex(30, 30)].terrainFlags, before.terrainFlags);
    EXPECT_EQ(gPaved[hexIndex(31, 29)], -1);
    EXPECT_EQ(gPaved[hexIndex(159, 199)], -1);
    EXPECT_NE(gPaved[hexIndex(28, 28)], -1);
}

TEST_F(GeneratorTest, CityGridStreetsAndBridges) {
    genfix::setUpBattle(BattleSetup{.width = 100, .height = 100});
    clearMap();
    for (int y = 30; y <= 52; ++y) // water across column 45..46
        for (int x = 45; x <= 46; ++x) {
            gBlock[hexIndex(x, y)].terrainFlags = kTerWater;
            gBlock[hexIndex(x, y)].height = -3;
            gTerId[hexIndex(x, y)] = kTerIdWater;
        }
    placeCityGrid(50, 40, 12);
    for (int x : {40, 50, 60})
        for (int y = 29; y <= 52; ++y) {
            EXPECT_TRUE(gBlock[hexIndex(x, y)].terrainFlags & kTerPavedRoad) << x << "," << y;
        }
    EXPECT_TRUE(gBlock[hexIndex(45, 40)].terrainFlags & kTerStoneBridge);
    EXPECT_FALSE(gBlock[hexIndex(45, 40)].terrainFlags & kTerPavedRoad);
    for (int x = 38; x <= 62; ++x)
        for (int y = 28; y <= 52; ++y) {
            const int16_t p = gPaved[hexIndex(x, y)];
            if (p >= 0 && p / kPicturesPerSet == gTerrainTypes[46].shapeSet) {
                EXPECT_EQ(y % 2, 1) << x << "," << y;
            }
        }
    EXPECT_EQ(gOccupied[hexIndex(50, 40)], 1);
    EXPECT_EQ(gOccupied[hexIndex(63, 40)], 0);
}

TEST_F(GeneratorTest, TownsNeedFiveAndGiveUpWithoutRoads) {
    genfix::setUpBattle(BattleSetup{.width = 100, .height = 100});
    clearMap();
    placeTowns(4);
    EXPECT_EQ(countFlag(kTerPavedRoad), 0);
    // No paved road anywhere and no anchors: the centre search ends and lays nothing.
    for (int k = 0; k < tqz::kObjectives; ++k)
        gScenario.objectiveX[k] = gScenario.objectiveY[k] = 222;
    placeTowns(5);
    EXPECT_EQ(countFlag(kTerPavedRoad), 0);
    // Anchors on the map give their towns.
    gScenario.objectiveX[0] = 50;
    gScenario.objectiveY[0] = 50;
    placeTowns(5);
    EXPECT_GT(countFlag(kTerPavedRoad), 0);
    EXPECT_EQ(gOccupied[hexIndex(50, 50)], 1);
}

TEST_F(GeneratorTest, HillsWithBaseSizeZeroAndShoulderCodes) {
    genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
    clearMap();
    gScenario.objectiveX[0] = 30;
    gScenario.objectiveY[0] = 30;
    raiseHillRidges(2, 4, 0);
    int top = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            top = std::max<int>(top, gBlock[hexIndex(x, y)].height);
    EXPECT_GE(top, 10);
    EXPECT_LE(top, 43);
    EXPECT_NE(gScenario.objectiveX[1], 222); // the anchored hills fill slots

    genfix::setUpBattle(BattleSetup{.width = 30, .height = 30});
    clearMap();
    gBlock[hexIndex(5, 5)].height = 13;
    spreadHillShoulders(1);
    EXPECT_EQ(gBlock[hexIndex(5, 5)].height, 12);
}

TEST_F(GeneratorTest, NoHillsWithoutDensity) {
    genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
    generateRandomMap(0, 0, 0, 0, 8, 3, 0, 100);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            EXPECT_LT(gBlock[hexIndex(x, y)].height, 10);
}

TEST_F(GeneratorTest, MudWalksStayOnTheMap) {
    genfix::setUpBattle(BattleSetup{.width = 12, .height = 10});
    clearMap();
    const BlockRec outside = gBlock[hexIndex(5, 10)];
    for (uint32_t seed = 0; seed < 20; ++seed) {
        seedRandom(seed);
        scatterMudWalks(200);
    }
    EXPECT_EQ(gBlock[hexIndex(5, 10)].terrainFlags, outside.terrainFlags);
    EXPECT_EQ(gTerId[hexIndex(12, 5)], gTerId[hexIndex(13, 5)]);
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(gBlock[hexIndex(x, 0)].coverHeight, 0) << x; // row 0 is never patched
}

TEST_F(GeneratorTest, FieldsByLocationAndGrassLevel) {
    struct Case {
        int season, month, grass;
        bool cropFields, grassOnly;
    };
    const Case cases[] = {{0, 6, 0, false, false}, {1, 6, 0, true, false}, {1, 6, 100, false, true}};
    for (const Case& c : cases) {
        genfix::setUpBattle(BattleSetup{.width = 60,
                                        .height = 60,
                                        .season = c.season,
                                        .month = c.month,
                                        .climate = c.season == 0 ? 0 : 2});
        clearMap();
        fieldLevel = 10;
        layFieldsAndGrass(static_cast<int16_t>(c.grass));
        EXPECT_EQ(countFlag(kTerField) > 0, c.cropFields) << c.season << " " << c.grass;
    }
    genfix::setUpBattle(BattleSetup{.location = 130, .width = 60, .height = 60, .season = 0, .climate = 0});
    clearMap();
    plantWoods(3);
    for (int i = 0; i < tqz::kHexCount; ++i)
        if (gField[i] >= 0) {
            EXPECT_EQ(gField[i] / kPicturesPerSet, gTerrainTypes[53].shapeSet);
        }
}

TEST_F(GeneratorTest, RailwayChance) {
    setRailwayChance(101);
    EXPECT_EQ(gRailwayChance, 0);
    setRailwayChance(-1);
    EXPECT_EQ(gRailwayChance, 0);
    for (uint32_t seed = 0; seed < 10; ++seed) {
        genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
        clearMap();
        seedRandom(seed);
        setRailwayChance(0);
        layRailwayByChance(18);
        EXPECT_EQ(countFlag(kTerRailway), 0);
        setRailwayChance(100);
        layRailwayByChance(0);
        EXPECT_GT(countFlag(kTerRailway), 0) << seed;
        clearMap();
        gBeach = 1;
        layRailwayByChance(0);
        EXPECT_EQ(countFlag(kTerRailway), 0);
    }
}

// Both ends of the railway come from the draws as they fall; an end off the map lays no railway.
// On a 40 x 160 map: kind 2 starts at W / 4 + randomBelow(W / 8) - randomBelow(H / 8), which is
// 10 - 19 = -9 with the last draw 19; kind 1 ends at W / 2 + randomBelow(H / 3) + 3 = 63 with 40.
TEST_F(GeneratorTest, ARailwayWithAnEndOffTheMapIsNotLaid) {
    struct Case {
        std::vector<int32_t> draws; // gate, kind, A, B, side, offset, then the quarter draws
        bool laid;
    };
    const Case cases[] = {
        {{0, 1, 0, 0, 0, 0, 0, 19}, false}, // kind 2, start column -9
        {{0, 0, 0, 0, 0, 40}, false},       // kind 1, end column 63
        {{0, 1, 0, 0, 0, 0, 0, 0}, true},   // kind 2 from column 10 to column 30
    };
    for (const Case& c : cases) {
        genfix::setUpBattle(BattleSetup{.width = 40, .height = 160});
        clearMap();
        setRailwayChance(100);
        statefix::ListThenZero src(c.draws);
        setRandomSource(&src);
        layRailwayByChance(0);
        setRandomSource(nullptr);
        EXPECT_EQ(countFlag(kTerRailway) > 0, c.laid) << c.draws.size() << " " << c.draws.back();
    }
    setRailwayChance(0);
}

// Every hex of the ring rolls for its bank dressing, stream hexes too: with the rough chance at 100
// (a roll of 1..99 is below it) the two hexes of a short stream turn rough beside each other.
TEST_F(GeneratorTest, WatersidesDressStreamHexesToo) {
    genfix::setUpBattle(BattleSetup{.width = 30, .height = 30});
    clearMap();
    riverRough = 100;
    riverMud = riverMarsh = riverTrees = 0;
    for (int x : {15, 16}) {
        gBlock[hexIndex(x, 15)].terrainFlags = kTerStream;
        gBlock[hexIndex(x, 15)].height = -2;
    }
    shapeWatersides();
    EXPECT_TRUE(gBlock[hexIndex(15, 15)].terrainFlags & kTerRough);
    EXPECT_TRUE(gBlock[hexIndex(16, 15)].terrainFlags & kTerRough);
    EXPECT_TRUE(gBlock[hexIndex(15, 15)].terrainFlags & kTerStream);
    riverRough = 0;
}

// Ridges spare stream and water hexes only: on a swamp (height code -1, swamp flag) round the
// anchor the anchored hills still rise, while a stream hex and a water hex keep their codes.
TEST_F(GeneratorTest, RidgesRaiseSwampButSpareStreamsAndWater) {
    genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
    clearMap();
    for (int x = 20; x <= 40; ++x)
        for (int y = 15; y <= 40; ++y) {
            gBlock[hexIndex(x, y)].terrainFlags = kTerSwamp;
            gBlock[hexIndex(x, y)].height = -1;
        }
    gScenario.objectiveX[0] = 30;
    gScenario.objectiveY[0] = 30;
    // Hill 0 runs from (27, 25) or (33, 25): both lie within its size of these two hexes.
    gBlock[hexIndex(30, 25)] = BlockRec{};
    gBlock[hexIndex(30, 25)].terrainFlags = kTerStream;
    gBlock[hexIndex(30, 25)].height = -2;
    gBlock[hexIndex(30, 26)] = BlockRec{};
    gBlock[hexIndex(30, 26)].terrainFlags = kTerWater;
    gBlock[hexIndex(30, 26)].height = -3;
    raiseHillRidges(2, 4, 3);
    int raised = 0;
    for (int x = 26; x <= 34; ++x)
        raised += gBlock[hexIndex(x, 24)].height >= 10 ? 1 : 0;
    EXPECT_GT(raised, 0);
    EXPECT_EQ(gBlock[hexIndex(30, 25)].height, -2);
    EXPECT_EQ(gBlock[hexIndex(30, 26)].height, -3);
}

TEST_F(GeneratorTest, WatersidesLevelHillsNearWater) {
    genfix::setUpBattle(BattleSetup{.width = 30, .height = 30});
    clearMap();
    for (int x = 1; x < 29; ++x)
        for (int y = 1; y < 29; ++y)
            gBlock[hexIndex(x, y)].height = 30;
    gBlock[hexIndex(15, 15)].terrainFlags = kTerWater;
    gBlock[hexIndex(15, 15)].height = -3;
    shapeWatersides();
    EXPECT_EQ(gBlock[hexIndex(16, 15)].height, 0);
    EXPECT_EQ(gBlock[hexIndex(17, 15)].height, 0);
    EXPECT_LE(gBlock[hexIndex(18, 15)].height, 10);
    EXPECT_LE(gBlock[hexIndex(19, 15)].height, 20);
    EXPECT_TRUE(gBlock[hexIndex(15, 15)].terrainFlags & kTerWater);
}

TEST_F(GeneratorTest, WarDamageCratersTheBand) {
    genfix::setUpBattle(BattleSetup{.width = 100, .height = 60});
    clearMap();
    applyWarDamage(0, 40, 60);
    int damaged = 0;
    for (int k = tqz::kLocOtherBase; k < tqz::kMaxLoc; ++k)
        damaged += gLoc[k].x >= 0 ? 1 : 0;
    EXPECT_EQ(damaged, 0);
    applyWarDamage(3, 40, 60);
    int inBand = 0, outside = 0;
    for (int k = tqz::kLocOtherBase; k < tqz::kMaxLoc; ++k) {
        if (gLoc[k].x < 0) continue;
        (gLoc[k].x >= 40 && gLoc[k].x <= 60 ? inBand : outside) += 1;
    }
    // 21 of 100 columns lie in the band, cratered about twice as often.
    EXPECT_GT(inBand, 0);
    EXPECT_GT(inBand * 79, outside * 21);
}

TEST_F(GeneratorTest, ClearMapResetsTheWholeGridAndBorderOfTheMap) {
    genfix::setUpBattle(BattleSetup{.width = 60, .height = 60});
    gRiver[hexIndex(150, 190)] = 7;
    gBlock[hexIndex(150, 190)].height = 30;
    gRiver[hexIndex(59, 20)] = 7;
    clearMap();
    EXPECT_EQ(gRiver[hexIndex(150, 190)], -1);
    EXPECT_EQ(gBlock[hexIndex(150, 190)].height, 0);
    EXPECT_EQ(gRiver[hexIndex(59, 20)], -1);
    EXPECT_EQ(gTerrain[hexIndex(59, 20)] / kPicturesPerSet, gTerrainTypes[47].shapeSet);
    EXPECT_EQ(gTerrain[hexIndex(159, 20)] / kPicturesPerSet, gTerrainTypes[gGroundSet].shapeSet);
}

TEST_F(GeneratorTest, FreeMapTextLabel) {
    resetGameState();
    for (int k = 1; k < tqz::kMapTextCount; ++k)
        gMapText[k][0] = 'a';
    EXPECT_EQ(findFreeMapTextLabel(), -1);
    for (int k = 2; k < tqz::kMapTextCount; ++k)
        gMapText[k][0] = 0;
    EXPECT_EQ(findFreeMapTextLabel(), 2);
}

} // namespace
