// The terrain tools, code by code, on one fixture hex of a small summer map.
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/line_draw.h"
#include "mapgen/trench_tool.h"
#include "mapscreens/terrain_tools.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "state/helpers.h"
#include "terrain/terrain.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using statefix::block;
// The fixture hex lies inside the border ring of the 12 by 10 map; the tools leave hexes on that
// ring as they are.
constexpr int16_t X = 5, Y = 5;
// Marks an expectation that is not checked. It cannot be 0 or -1, because both are real results
// here: -1 is an empty layer and 0 a cleared field.
constexpr int kAny = INT_MIN;

// Fixture with one prepared hex on a small map. Tests with a case table call SetUp again for each
// case, so that every case starts from the same hex, scenario and hooks. Whatever a case needs to
// differ must therefore be set after that call.
class TerrainTools : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetTerrainContext();
        resetGeneratorState();
        resetMapGeneratorInputs();
        resetMapGenHooks();
        resetTerrainToolState();
        openMap(12, 10);
    }
    // Builds a w by h map, empties the picture layers and prepares the hex at (5, 5), so both
    // sizes must be above 5. The loop runs over the whole arrays and not just w by h, which leaves
    // no picture from an earlier, larger map.
    void openMap(int w, int h) {
        statefix::MapBuilder map(w, h);
        for (int i = 0; i < tqz::kHexCount; ++i) {
            gTerrain[i] = 31;
            gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
        }
        // These four values are the plain summer case: with them seasonalKinds gives rough 5,
        // trees 17, wheat 55 and crop 9.
        gScenario.season = 1;
        gScenario.month = 6;
        gScenario.climateClass = 2;
        gScenario.location = 30;
        // The fixture hex: tall grass with smoke over it, cover 2 and building value 10.
        BlockRec& b = block(X, Y);
        b.height = 2;
        b.coverHeight = 2;
        b.coverDensity = 10;
        // One flag is set from the start, which tells a tool that adds its flag to the word from
        // one that replaces the word.
        b.terrainFlags = kTerTallGrass;
        b.smoke = 5;
        // Smoke is kept twice, as a value in the block record and as a picture in this layer. A
        // tool that clears smoke has to clear both, to 0 and to -1.
        gSmoke[hexIndex(X, Y)] = 8000;
        gTerId[hexIndex(X, Y)] = 12;
    }
    static int at() { return hexIndex(X, Y); }
};

// What a hex should look like after a tool. Fields left out of the braces stay kAny and are
// skipped, so a row names just what it is about. Designated initializers must follow the order of
// declaration.
struct Expect {
    int terId = kAny, height = kAny, cover = kAny, building = kAny;
    // Wider than the 32-bit flags word, so that the negative kAny cannot equal a real set of
    // flags.
    long long flags = kAny;
    int smokeByte = kAny, smokeLayer = kAny, river = kAny;
};

// Compares the fixture hex with the expectation, field by field. The text in what goes into the
// failure message, since the rows of a table share the same source lines.
void check(const Expect& e, const std::string& what) {
    const BlockRec& b = block(X, Y);
    const int i = hexIndex(X, Y);
    if (e.terId != kAny) {
        EXPECT_EQ(gTerId[i], e.terId) << what;
    }
    if (e.height != kAny) {
        EXPECT_EQ(b.height, e.height) << what;
    }
    if (e.cover != kAny) {
        EXPECT_EQ(b.coverHeight, e.cover) << what;
    }
    if (e.building != kAny) {
        EXPECT_EQ(b.coverDensity, e.building) << what;
    }
    if (e.flags != kAny) {
        // The cast comes after the test against kAny; cast first, kAny would look like an ordinary
        // flags word.
        EXPECT_EQ(b.terrainFlags, static_cast<uint32_t>(e.flags)) << what;
    }
    if (e.smokeByte != kAny) {
        EXPECT_EQ(b.smoke, e.smokeByte) << what;
    }
    if (e.smokeLayer != kAny) {
        EXPECT_EQ(gSmoke[i], e.smokeLayer) << what;
    }
    if (e.river != kAny) {
        EXPECT_EQ(gRiver[i], e.river) << what;
    }
}

// One row per tool code, some codes repeated with another ground under them. The setup function
// changes the fixture hex before the tool runs, and an empty one leaves it as SetUp made it.
TEST_F(TerrainTools, EachCodeOnTheFixtureHex) {
    const long long grass = kTerTallGrass;
    struct Case {
        int16_t tool;
        std::function<void()> setup;
        Expect e;
    } cases[] = {
        // Clear keeps the building value; ground set 1 is summer clear.
        {7,
         {},
         {.terId = 1, .height = 0, .cover = 0, .building = 10, .flags = 0, .smokeByte = 0, .smokeLayer = -1}},
        // Swamps add their flag to what was there and keep the smoke.
        {8,
         {},
         {.terId = 10,
          .height = -2,
          .cover = 2,
          .flags = grass | kTerSwamp,
          .smokeLayer = 8000,
          .river = -1}},
        {65, {}, {.terId = 30, .height = -2, .cover = 2, .flags = grass | kTerSwamp}},
        {66, {}, {.terId = 333, .height = -2, .cover = 2, .flags = grass | kTerSwamp}},
        // Hills reset the hex (the building value stays) on the ground set's level rows.
        {9,
         {},
         {.terId = 2,
          .height = 10,
          .cover = 0,
          .building = 10,
          .flags = 0,
          .smokeByte = 0,
          .smokeLayer = -1}},
        {10, {}, {.terId = 3, .height = 20, .cover = 0, .flags = 0}},
        {29, {}, {.terId = 4, .height = 30, .cover = 0, .flags = 0}},
        {44, {}, {.terId = terrainIdAt(1, 12), .height = 120, .cover = 0, .flags = 0, .smokeLayer = -1}},
        // Water replaces every flag and keeps the cover value.
        {12,
         {},
         {.terId = 40, .height = -3, .cover = 2, .flags = kTerWater, .smokeByte = 0, .smokeLayer = -1}},
        {21, {}, {.terId = 466, .height = 0, .cover = 0, .flags = kTerSlope, .smokeByte = 0, .river = -1}},
        // A beach on a stream keeps the stream and its flags.
        {21,
         [] {
             // The flag and the river picture are set together. With them in place code 21 gives
             // kTerStream and 7000, where the row before it gives kTerSlope and an empty river
             // layer.
             block(X, Y).terrainFlags = kTerStream;
             gRiver[hexIndex(X, Y)] = 7000;
         },
         {.terId = 466, .flags = kTerStream, .river = 7000}},
        {30, {}, {.terId = 47, .height = 0, .cover = 0, .flags = kTerCityPaving, .smokeLayer = -1}},
        // Roads and rails on dry ground.
        {14, {}, {.cover = 0, .building = 0, .flags = grass | kTerSecondaryRoad}},
        {15, {}, {.cover = 2, .building = 10, .flags = grass | kTerPavedRoad}},
        {59, {}, {.cover = 0, .building = 0, .flags = grass | kTerRailway}},
        {61, {}, {.cover = 0, .building = 0, .flags = grass | kTerTramlines}},
        // The laying-rail picture 14250 is not below 52: the tramline bit.
        {60, {}, {.cover = 0, .building = 0, .flags = grass | kTerTramlines}},
        {16, {}, {.flags = grass | kTerStream}},
        {55, {}, {.flags = kTerHedgerow}},
        // The same pieces on water are bridges.
        {14, [] { gTerId[hexIndex(X, Y)] = 40; }, {.cover = 2, .flags = grass | kTerWoodBridge}},
        {15, [] { gTerId[hexIndex(X, Y)] = 40; }, {.flags = grass | kTerStoneBridge}},
        {59, [] { block(X, Y).height = -3; }, {.cover = 2, .flags = grass | kTerStoneBridge | kTerRailway}},
        {61, [] { block(X, Y).height = -3; }, {.cover = 2, .flags = grass | kTerWoodBridge | kTerRailway}},
        // Wheat and crops replace the whole flags word, road and stream included.
        {22,
         [] { block(X, Y).terrainFlags = kTerSecondaryRoad | kTerStream; },
         {.terId = 55, .flags = kTerField}},
        {28, [] { block(X, Y).terrainFlags = kTerPavedRoad; }, {.terId = 9, .flags = kTerField}},
        // The paddy is laid at 10L + 1 on level 3 and truncated back to 30, cover 0.
        {51, [] { block(X, Y).height = 37; }, {.terId = terrainIdAt(230, 3), .height = 30, .cover = 0}},
        {62, [] { block(X, Y).height = 37; }, {.terId = terrainIdAt(301, 3), .height = 30, .cover = 0}},
        // The field tools work on swamp and water too, at level 0.
        {22,
         [] {
             // Swamp below ground level. The level counts as 0 here and not as a negative one, so
             // the wheat gets the plain id 55 and ends at height 3.
             block(X, Y).terrainFlags = kTerSwamp;
             block(X, Y).height = -1;
             gTerId[hexIndex(X, Y)] = 10;
         },
         {.terId = 55, .height = 3, .flags = kTerField}},
        {62,
         [] {
             // The same for water at -3: the paddy is laid at level 0 with id 301 and height 0. On
             // the hex of height 37 above, level 3 gave the id of that level and height 30.
             block(X, Y).terrainFlags = kTerWater;
             block(X, Y).height = -3;
             gTerId[hexIndex(X, Y)] = 40;
         },
         {.terId = 301, .height = 0, .cover = 0, .flags = kTerField}},
        // Thick ice outside a winter January leaves the ground.
        {74, {}, {.terId = 12, .height = 2, .flags = grass, .smokeLayer = 8000}},
        {74,
         [] {
             // Season and month are both changed, since thick ice needs a winter January. The row
             // before it runs the same code in June of season 1 and finds the ground as it was.
             gScenario.season = 2;
             gScenario.month = 1;
         },
         {.terId = 431, .height = -2, .cover = 0, .flags = 0, .smokeByte = 0, .smokeLayer = -1}},
    };
    for (const Case& c : cases) {
        // The tool before has altered the hex, so it is built again. Without this a row would
        // start from the result of the row above.
        SetUp();
        // Calling an empty std::function throws, so rows without a setup are skipped here.
        if (c.setup) c.setup();
        applyTerrainTool(X, Y, c.tool);
        check(c.e, "tool " + std::to_string(c.tool));
    }
}

// Code 11 picks its rough ground by season and place: family 5 in season 1, 22 in season 2, and in
// season 0 family 434 at location 20 but 32 at location 30. Codes 69, 71, 72 and 76 are run in
// summer and lay a family of their own there, other than the 5 that code 11 gives.
TEST_F(TerrainTools, RoughCoverAndKindsBySeasonAndPlace) {
    struct Case {
        int season, location;
        int16_t tool;
        int16_t family;
    } cases[] = {
        {1, 30, 11, 5},   {2, 30, 11, 22}, {0, 20, 11, 434}, {0, 30, 11, 32},
        {1, 30, 69, 366}, {1, 30, 71, 32}, {1, 30, 72, 22},  {1, 30, 76, 434},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set after SetUp, which puts season 1 and location 30 back.
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.location = static_cast<uint16_t>(c.location);
        applyTerrainTool(X, Y, c.tool);
        const std::string what = "tool " + std::to_string(c.tool) + " season " + std::to_string(c.season);
        const BlockRec& b = block(X, Y);
        EXPECT_EQ(gTerId[at()], terrainIdAt(c.family, 0)) << what;
        // The cover height is not one fixed number; whatever lies from 2 to 4 is accepted.
        EXPECT_GE(b.coverHeight, 2) << what;
        EXPECT_LE(b.coverHeight, 4) << what;
        EXPECT_EQ(b.coverDensity, 20) << what;
        // Rough ground adds its flag and keeps the tall grass, but unlike the swamps it takes the
        // smoke away, as the next two checks show.
        EXPECT_EQ(b.terrainFlags, kTerTallGrass | kTerRough) << what;
        EXPECT_EQ(b.smoke, 0) << what;
        EXPECT_EQ(gSmoke[at()], -1) << what;
    }
}

// Checks the choice of ground kinds by itself, with no tool applied. The four expected numbers are
// rough, tree row, wheat and crop. The tree row moves with the month: in season 1 it is 17 in
// June, 516 in October and 382 in November and February, unless arid ground or palms change it.
TEST_F(TerrainTools, SeasonalKindsTable) {
    struct Case {
        int season, month, climate, location;
        uint8_t arid, savannah, palms;
        SeasonalKinds k;
    } cases[] = {
        {2, 6, 2, 30, 0, 0, 0, {22, 382, 31, 31}},
        {2, 12, 2, 30, 0, 0, 0, {22, 52, 317, 317}},
        {2, 2, 2, 30, 0, 0, 0, {22, 52, 317, 317}},
        {2, 6, 2, 30, 1, 0, 0, {5, 17, 55, 9}}, // arid winter falls to the arid row
        {1, 2, 2, 30, 0, 0, 0, {5, 382, 55, 9}},
        {1, 10, 2, 30, 0, 0, 0, {5, 516, 55, 9}},
        {1, 11, 2, 30, 0, 0, 0, {5, 382, 55, 9}},
        {1, 10, 2, 30, 0, 1, 0, {5, 516, 55, 9}}, // the autumn row does not look at savannah
        {1, 10, 2, 30, 1, 0, 0, {5, 17, 55, 9}},
        {1, 10, 3, 30, 0, 0, 1, {5, 53, 55, 9}},
        {1, 6, 2, 30, 0, 0, 0, {5, 17, 55, 9}},
        {0, 6, 2, 20, 0, 0, 0, {434, 53, 12, 12}},
        {0, 6, 2, 174, 0, 0, 0, {434, 53, 12, 12}},
        {0, 6, 2, 30, 0, 0, 0, {32, 53, 26, 26}},
        {0, 6, 3, 30, 0, 0, 0, {32, 53, 26, 55}},
    };
    for (const Case& c : cases) {
        // Each row sets all seven inputs, so nothing carries over from the row before and SetUp
        // need not run again.
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        gScenario.climateClass = static_cast<uint8_t>(c.climate);
        gScenario.location = static_cast<uint16_t>(c.location);
        aridTerrain = c.arid;
        savannahTerrain = c.savannah;
        gPalmTrees = c.palms;
        const SeasonalKinds k = seasonalKinds();
        const std::string what = "season " + std::to_string(c.season) + " month " + std::to_string(c.month);
        EXPECT_EQ(k.rough, c.k.rough) << what;
        EXPECT_EQ(k.treeRow, c.k.treeRow) << what;
        EXPECT_EQ(k.wheat, c.k.wheat) << what;
        EXPECT_EQ(k.crop, c.k.crop) << what;
    }
}

// The row in each case is an index into gTerrainTypes, from which the expected picture set and
// variant count are read. Code 13 plants trees and code 48 orchards. Both add kTerTrees to the
// flags that were there.
TEST_F(TerrainTools, TreesAndOrchardsFollowTheSeasonAndKeepOffRoadsAndStreams) {
    struct Case {
        int season, month;
        int16_t tool, row;
    } cases[] = {{2, 2, 13, 52},   {2, 6, 13, 382}, {1, 10, 13, 516}, {1, 6, 13, 17},
                 {1, 10, 48, 517}, {2, 6, 48, 263}, {1, 6, 48, 262}};
    for (const Case& c : cases) {
        SetUp();
        gScenario.season = static_cast<uint8_t>(c.season);
        gScenario.month = static_cast<uint8_t>(c.month);
        applyTerrainTool(X, Y, c.tool);
        const std::string what = "tool " + std::to_string(c.tool) + " month " + std::to_string(c.month);
        const BlockRec& b = block(X, Y);
        const TerrainTypeRec& t = gTerrainTypes[c.row];
        // A field picture is numbered set * kPicturesPerSet + variant, so the quotient gives the
        // set and the remainder the variant.
        EXPECT_EQ(gField[at()] / kPicturesPerSet, t.shapeSet) << what;
        EXPECT_EQ(b.terrainFlags, kTerTallGrass | kTerTrees) << what;
        if (c.tool == 13) {
            // Trees may use any variant of their row, and their cover and density may vary too, so
            // ranges are checked. Orchards use variant 0 and one density, 30.
            EXPECT_LT(gField[at()] % kPicturesPerSet, t.variantCount) << what;
            EXPECT_GE(b.coverHeight, 8) << what;
            EXPECT_LE(b.coverHeight, 13) << what;
            EXPECT_TRUE(b.coverDensity == 30 || b.coverDensity == 40) << what;
        } else {
            EXPECT_EQ(gField[at()] % kPicturesPerSet, 0) << what;
            EXPECT_GE(b.coverHeight, 3) << what;
            EXPECT_LE(b.coverHeight, 4) << what;
            EXPECT_EQ(b.coverDensity, 30) << what;
        }
    }
    // On a road or a stream the planting is refused as a whole. The field layer stays empty, and
    // comparing the entire record shows a change in any of its fields.
    for (auto [tool, flag] : {std::pair<int16_t, uint32_t>{13, kTerSecondaryRoad}, {48, kTerStream}}) {
        SetUp();
        block(X, Y).terrainFlags = flag;
        const BlockRec before = block(X, Y);
        applyTerrainTool(X, Y, tool);
        EXPECT_EQ(gField[at()], -1) << tool;
        EXPECT_EQ(std::memcmp(&before, &block(X, Y), sizeof before), 0) << tool;
    }
}

TEST_F(TerrainTools, DesertFieldsAreSoftSand) {
    gScenario.season = 0;
    // The climate class is still 2 from SetUp. In season 0 that gives wheat kind 26, one of the
    // desert kinds, and the hex becomes soft sand and not a field.
    applyTerrainTool(X, Y, 22);
    EXPECT_EQ(block(X, Y).terrainFlags, kTerSoftSand);
    gScenario.climateClass = 3; // crops grow as wheat in a tropical desert
    // Runs on the hex the first tool has just changed. In climate class 3 the crop kind is 55
    // instead of 26, and the field flag replaces the soft sand.
    applyTerrainTool(X, Y, 28);
    EXPECT_EQ(block(X, Y).terrainFlags, kTerField);
    EXPECT_EQ(gTerId[at()], 55);
}

// Units and the objects lying on hexes share the gLoc array, told apart by index. These tools free
// entries on the hex by setting x to -1, but the unit's own entry and its effect entry must stay,
// or the unit would lose its place on the map.
TEST_F(TerrainTools, WaterAndClearTakeTheHexsObjectsButNotItsUnits) {
    // Code 74 runs in June here, when it leaves the ground alone, and the objects on the hex are
    // still taken.
    for (int16_t tool : {12, 7, 74}) {
        SetUp();
        const int16_t unit = statefix::makeUnit(0, 0, X, Y);
        gLoc[tqz::kLocEffectBase + unit] = gLoc[unit];
        gLoc[tqz::kLocFoxholeBase + unit] = gLoc[unit];
        gLoc[1201] = gLoc[unit];
        gLoc[31999] = gLoc[unit];
        gLoc[tqz::kLocFoxholeBase + unit].y = 5; // the y of a foxhole elsewhere must match too
        // The entry now shares the row with the fixture hex but not the column. It has to survive,
        // so a match on y alone is not enough to free it.
        gLoc[tqz::kLocFoxholeBase + unit].x = X + 1;
        gLoc[6000] = gLoc[unit];
        applyTerrainTool(X, Y, tool);
        EXPECT_EQ(gLoc[unit].x, X) << tool;
        EXPECT_EQ(gLoc[tqz::kLocEffectBase + unit].x, X) << tool;
        EXPECT_EQ(gLoc[1201].x, -1) << tool;
        EXPECT_EQ(gLoc[6000].x, -1) << tool;
        EXPECT_EQ(gLoc[6000].y, Y) << tool; // only the x is cleared
        // An entry at a high index is freed as well, so the search has to reach that far.
        EXPECT_EQ(gLoc[31999].x, -1) << tool;
        EXPECT_EQ(gLoc[tqz::kLocFoxholeBase + unit].x, X + 1) << tool;
    }
}

// The first nine cases apply codes without a tool to the inner hex. The others apply Clear and
// water, which work elsewhere, to hexes on the border ring or outside the map.
TEST_F(TerrainTools, DeadCodesAndTheBorderRingChangeNothing) {
    struct At {
        int16_t x, y, tool;
    } cases[] = {{X, Y, 20}, {X, Y, 25}, {X, Y, 26}, {X, Y, 27}, {X, Y, 35},
                 {X, Y, 75}, {X, Y, 6},  {X, Y, 86}, {X, Y, -1}, {0, Y, 7},
                 {11, Y, 7}, {X, 0, 12}, {X, 9, 12}, {-1, Y, 7}, {12, Y, 7}};
    for (const At& c : cases) {
        SetUp();
        // Grass goes on the whole map, so that a Clear on a border hex would show: it would set
        // the flags to 0.
        for (int16_t x = 0; x < 12; ++x)
            for (int16_t y = 0; y < 10; ++y)
                block(x, y).terrainFlags = kTerTallGrass;
        // An x of -1 or 12 has no record, so the nearest column is taken instead: 0 or 11.
        const BlockRec before = block(c.x < 0 ? 0 : c.x > 11 ? 11 : c.x, c.y);
        applyTerrainTool(c.x, c.y, c.tool);
        const std::string what =
            std::to_string(c.x) + "," + std::to_string(c.y) + " tool " + std::to_string(c.tool);
        // For an x off the map the record was taken from another hex, so it is compared only when
        // x is on the map. The terrain id below is read with the same shift and checked in each
        // case.
        if (c.x >= 0 && c.x < 12) {
            EXPECT_EQ(std::memcmp(&before, &block(c.x, c.y), sizeof before), 0) << what;
        }
        EXPECT_EQ(gTerId[hexIndex(c.x < 0    ? 0
                                  : c.x > 11 ? 11
                                             : c.x,
                                  c.y)],
                  c.x == X && c.y == Y ? 12 : 1)
            << what;
        EXPECT_EQ(gSmoke[at()], 8000) << what;
    }
}

// Without points nothing is laid. Over an existing trench the picture is laid again for free, so 3
// points stay 3. A new trench costs one point, 3 to 2, and its flag replaces the tall grass.
TEST_F(TerrainTools, TrenchToolSpendsOneBuildPointPerNewTrench) {
    struct Case {
        int16_t points;
        bool trenchThere;
        int16_t pointsAfter;
        bool laid;
    } cases[] = {{0, false, 0, false}, {3, true, 3, true}, {3, false, 2, true}};
    for (const Case& c : cases) {
        SetUp();
        // The hooks and the points are set after SetUp, which resets the hooks. Outside editor
        // mode the tool charges the side that currentSide names, here side 0.
        gMapGenHooks.editorMode = [] { return false; };
        gMapGenHooks.currentSide = [] { return int16_t{0}; };
        setSideBuildPoints(0, c.points);
        if (c.trenchThere) block(X, Y).terrainFlags = kTerTrench;
        applyTerrainTool(X, Y, kTrenchTool);
        EXPECT_EQ(sideBuildPoints(0), c.pointsAfter) << c.points;
        EXPECT_EQ(block(X, Y).terrainFlags, c.laid ? kTerTrench : kTerTallGrass) << c.points;
        // The trench picture lies in the river layer. SetUp emptied that layer, so in the case
        // with a trench already there the picture must come from this call.
        EXPECT_EQ(gRiver[at()] != -1, c.laid) << c.points;
    }
    // The scenario editor lays trenches without build points.
    SetUp();
    gMapGenHooks.editorMode = [] { return true; };
    setSideBuildPoints(0, 0);
    applyTerrainTool(X, Y, kTrenchTool);
    EXPECT_EQ(block(X, Y).terrainFlags, kTerTrench);
    EXPECT_EQ(sideBuildPoints(0), 0);
}

TEST_F(TerrainTools, FillRangeCountsHexesBelowTheRange) {
    // Large enough that a range of 3 around (50, 50) stays clear of the border ring, which would
    // take no water.
    openMap(60, 60);
    fillAreaWithTool(50, 50, 12, 3);
    int water = 0, wrong = 0;
    for (int16_t x = 0; x < 60; ++x)
        for (int16_t y = 0; y < 60; ++y) {
            const bool isWater = gTerId[hexIndex(x, y)] == 40;
            water += isWater;
            // Counts missed hexes and extra ones alike. The total alone could be right with the
            // water in the wrong place.
            if (isWater != (hexDistance(50, 50, x, y) < 3)) ++wrong;
        }
    // Range 3 covers the distances 0, 1 and 2: the centre, 6 hexes around it and 12 around those,
    // 19 in all.
    EXPECT_EQ(water, 1 + 6 + 12);
    EXPECT_EQ(wrong, 0);

    openMap(60, 60);
    // With range 0 no distance is below the range, so not even the hex at the centre is filled.
    fillAreaWithTool(50, 50, 12, 0);
    int any = 0;
    for (int i = 0; i < tqz::kHexCount; ++i)
        any += gTerId[i] == 40;
    EXPECT_EQ(any, 0);

    // A negative range reaches every inner hex and never the border ring.
    openMap(12, 10);
    // The centre is itself a corner of the ring: it stays dry, yet the fill starts from there and
    // reaches the 80 inner hexes.
    fillAreaWithTool(0, 0, 12, -1);
    int inner = 0, ring = 0;
    for (int16_t x = 0; x < 12; ++x)
        for (int16_t y = 0; y < 10; ++y) {
            const bool isWater = gTerId[hexIndex(x, y)] == 40;
            const bool onRing = x == 0 || y == 0 || x == 11 || y == 9;
            (onRing ? ring : inner) += isWater;
        }
    EXPECT_EQ(inner, 10 * 8);
    EXPECT_EQ(ring, 0);
}

// The hill names do not follow each other by code: Level 3 is code 29, while Level 4 starts at 36
// and Level 15 is 47. Names are compared exactly, so the space in front of "Grey Rough Terrain"
// counts.
TEST(TerrainToolNames, TableByCode) {
    struct Case {
        int16_t tool;
        const char* name;
    } cases[] = {{6, ".........."},
                 {7, "Clear"},
                 {20, ""},
                 {29, "Level 3 Hill"},
                 {35, ""},
                 {36, "Level 4 Hill"},
                 {47, "Level 15 Hill"},
                 {54, "Map Text"},
                 {64, "Light snow winter fields"},
                 {69, " Grey Rough Terrain"},
                 {74, "Thick Ice"},
                 {76, "Rough"},
                 {85, "Earth"},
                 {5, ""},
                 {86, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(terrainToolName(c.tool), c.name) << c.tool;
}

// The label tool reads its text with the line editor in the message pane.
class MapTextTool : public TerrainTools {
  protected:
    // Starts the shell on top of the terrain fixture, because the label tool waits for typed text.
    // Labels 1 to 4 are taken, which makes 5 the first free one; index 0 on a hex means it has no
    // label.
    void SetUp() override {
        TerrainTools::SetUp();
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("maptext")), 0);
        driver.setWindowProc(mainWindowProc);
        for (int k = 1; k <= 4; ++k)
            std::snprintf(gMapText[k], tqz::kMapTextLen, "label %d", k);
    }
    // Takes things down in the reverse order of SetUp: first the shell, then the state below it.
    void TearDown() override {
        shellfix::stopShell();
        TerrainTools::TearDown();
    }
    // The input is queued before the tool runs, as the tool reads its line within the call and the
    // test can add nothing until it returns.
    void type(std::initializer_list<std::string> lines, int16_t x = X, int16_t y = Y) {
        driver.queue(lines);
        driver.run([&] { applyTerrainTool(x, y, kMapTextTool); });
    }
    SysScreenDriver driver;
};

// Follows one table slot through its life. Slot 5 is given to the hex, freed by an empty entry,
// and freed again after ESC on another hex. The text and the hex's index must be cleared together,
// or a hex would point at a label that the next one takes over.
TEST_F(MapTextTool, TakesTheFirstFreeLabelAndFreesAnEmptiedOne) {
    type({"text Ford", "key ENTER"});
    EXPECT_STREQ(gMapText[5], "Ford");
    EXPECT_EQ(block(X, Y).label, 5);
    EXPECT_TRUE(driver.textLogHas("Text> "));

    // Editing the hex's label again and entering nothing frees it.
    type({"key ENTER"});
    EXPECT_STREQ(gMapText[5], "");
    EXPECT_EQ(block(X, Y).label, 0);

    // ESC empties the text too: label 5 stays free, the hex keeps no index.
    type({"text Bridge", "key ESC"}, 6, 6);
    EXPECT_STREQ(gMapText[5], "");
    EXPECT_EQ(block(6, 6).label, 0);
}

TEST_F(MapTextTool, LongTextIsCutToTheLabelAndAFullTableLeavesTheHex) {
    // 72 characters typed one by one; the label keeps 63 of them.
    std::vector<std::string> lines;
    for (int k = 0; k < 72; ++k) {
        lines.push_back(std::string("key ") + static_cast<char>('a' + k % 26));
        lines.push_back("idle 2");
    }
    lines.push_back("key ENTER");
    for (const std::string& l : lines)
        driver.queue(l);
    driver.run([] { applyTerrainTool(X, Y, kMapTextTool); });
    EXPECT_EQ(std::strlen(gMapText[5]), 63u) << gMapText[5];
    // Every slot from 1 up is given a text, so no free one is left for the hex at (7, 7).
    for (int k = 1; k < tqz::kMapTextCount; ++k)
        std::snprintf(gMapText[k], tqz::kMapTextLen, "x");
    // The first label has already written the prompt to the log. It has to go, or the last check
    // would find the old one.
    driver.clearTextLog();
    type({"text Hill", "key ENTER"}, 7, 7);
    EXPECT_EQ(block(7, 7).label, 0);
    EXPECT_FALSE(driver.textLogHas("Text> "));
}

} // namespace
