// Generated maps over many seeds, locations and map sizes keep the map's invariants: the border
// ring, legal layer codes, building flags that match the building pictures, height codes in range
// and the victory objectives on the map. Same seed and inputs give the same map, byte for byte.
// TQZ_SWEEP_SEEDS sets the number of seeds (fewer under the address sanitizer by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/genstate.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "shell/pool.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/mapgen/gen_setup.h"

#if defined(__SANITIZE_ADDRESS__)
#define TQZ_SWEEP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test for __has_feature stands in its own nested condition, because a preprocessor without it
// could not parse the call.
#define TQZ_SWEEP_SANITIZED 1
#endif
#endif

namespace {

// The environment variable wins over both defaults. atoi turns text that is not a number into 0,
// and the sweep then generates no map.
int sweepSeeds() {
    if (const char* env = std::getenv("TQZ_SWEEP_SEEDS")) return std::atoi(env);
#ifdef TQZ_SWEEP_SANITIZED
    return 24;
#else
    return 300;
#endif
}

// The battle of seed k: every location in turn, map sizes from 20 x 20 to 160 x 200, all seasons,
// wide rivers on the river rows and a beach now and then.
genfix::BattleSetup battleOfSeed(int k) {
    static const int sizes[][2] = {{20, 20},   {40, 30},   {60, 60}, {100, 80},
                                   {120, 140}, {160, 200}, {50, 120}};
    genfix::BattleSetup s;
    // 37 and 250 share no factor, so 250 seeds in a row visit 250 different locations: k = 1 gives
    // 37 and k = 7 gives 259 % 250 = 9.
    s.location = (k * 37) % 250;
    s.width = sizes[k % 7][0];
    s.height = sizes[k % 7][1];
    s.month = 1 + k % 12;
    const int climate = locationRecord(s.location).climate;
    if (climate == 0) {
        s.season = 0;
        s.climate = 0;
    } else {
        // Dividing by 7 first holds the season for a whole round of the seven sizes: k from 0 to 6
        // asks for season 2, 7 to 20 for season 1, and 21 to 27 for season 2 again.
        s.season = (k / 7) % 3 == 0 ? 2 : 1;
        s.climate = climate == 1 ? 3 : 2;
        // Climate class 3 overrides that choice and never gets season 2.
        if (s.climate == 3) s.season = 1;
    }
    const int water = locationRecord(s.location).waterCode;
    // The location's water code decides first, and every 11th or 13th seed adds water elsewhere.
    // The added beach gives way to a wide river, but a beach from water code 2 does not.
    s.wideRiver = water == 1 || k % 11 == 0;
    s.beach = water == 2 || (!s.wideRiver && k % 13 == 0);
    // Sixteen seeds in a row go through all 16 mission pairs; k = 6 gives 2 and 1.
    s.mission0 = k % 4;
    s.mission1 = (k / 4) % 4;
    s.edge0 = k % 2;
    s.edge1 = 1 - s.edge0;
    return s;
}

// The extra inputs must follow setUpBattle, which resets them. Seed 1000 gives railway chance 20
// and gSetupUrban 1; seed 1002 gives chance 100 and leaves gSetupUrban as the reset left it.
void generate(const genfix::BattleSetup& s, uint32_t seed) {
    genfix::setUpBattle(s);
    setRailwayChance(static_cast<int16_t>(seed % 3 == 0 ? 100 : 20));
    if (seed % 4 == 0) gSetupUrban = static_cast<int16_t>(seed % 9);
    seedRandom(seed);
    generateMapForLocation(false);
}

// A picture is legal when its set belongs to a terrain type or to a road piece. Negative shape
// sets and piece codes mean there is none and are skipped.
std::set<int> legalPictureSets() {
    std::set<int> sets;
    for (const TerrainTypeRec& t : gTerrainTypes)
        if (t.shapeSet >= 0) sets.insert(t.shapeSet);
    for (int p = 900; p < 1100; ++p) {
        const int16_t code = roadPieceShape(static_cast<int16_t>(p));
        if (code >= 0) {
            sets.insert(code / kPicturesPerSet);
            // The rail offset counts pictures, not sets, so it is added before the division.
            sets.insert((code + kRailSetOffset) / kPicturesPerSet);
        }
    }
    return sets;
}

// The building marks the footprint pass derives from the pictures on the map.
std::vector<uint8_t> footprintMarks() {
    std::vector<uint8_t> mark(tqz::kHexCount, 0);
    const int setA = gTerrainTypes[45].shapeSet, setB = gTerrainTypes[46].shapeSet,
              setC = gTerrainTypes[51].shapeSet;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int16_t p = gPaved[hexIndex(x, y)];
            if (p < 0) continue;
            const int set = p / kPicturesPerSet, n = p % kPicturesPerSet;
            // The three sets share one footprint table: set A fills rows 0 to 8, set B rows 9 to
            // 55, and the first 100 pictures of set C all use row 59. Picture 5 of set B is
            // therefore row 14. Other pictures are not buildings.
            int row;
            if (set == setA && n < 9)
                row = n;
            else if (set == setB && n < 47)
                row = n + 9;
            else if (set == setC && n < 100)
                row = 59;
            else
                continue;
            const BuildingFootprint& fp = finalFootprint(row);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) {
                    if (!fp.covers(r, c)) continue;
                    // Hex rows are staggered, so the middle row of a footprint moves one column
                    // left when the picture stands on an even row. From (10, 4) its first middle
                    // hex is (9, 5); from (10, 5) it is (10, 6).
                    const int cx = x + c + ((r == 1 && y % 2 == 0) ? -1 : 0), cy = y + r;
                    // Footprint parts that reach the border ring or leave the map are dropped, so
                    // no building flag is expected there.
                    if (cx > 0 && cy > 0 && cx < gMaxX - 1 && cy < gMaxY - 1) mark[hexIndex(cx, cy)] = 1;
                }
        }
    return mark;
}

// The first broken invariant, or "".
std::string brokenInvariant(const std::set<int>& sets) {
    const int w = gMaxX, h = gMaxY;
    const std::vector<uint8_t> mark = footprintMarks();
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            const std::string at = "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
            // Terrain ids are checked over the whole storage grid, and the remaining checks apply
            // only inside the current map.
            if (gTerId[i] >= kTerrainTypeCount) return at + "terrain id " + std::to_string(gTerId[i]);
            if (x >= w || y >= h) continue;
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (ring &&
                (gRiver[i] != -1 || gRoad[i] != -1 || gPaved[i] != -1 || gField[i] != -1 || gEdge[i].count))
                return at + "border ring holds a layer";
            for (const int16_t* layer : {gTerrain, gRiver, gRoad, gPaved, gField}) {
                const int16_t v = layer[i];
                // -1 means an empty layer. The pointer comparison allows -2 in gPaved alone; in
                // another layer it is reported as a bad picture.
                if (v == -1 || (layer == gPaved && v == -2)) continue;
                if (v < 0 || !sets.count(v / kPicturesPerSet))
                    return at + "picture " + std::to_string(v) + " of no picture set";
            }
            if (gTerrain[i] < 0) return at + "no ground picture";
            const BlockRec& b = gBlock[i];
            if (b.height < -3 || b.height > 169) return at + "height code " + std::to_string(b.height);
            const uint32_t f = b.terrainFlags;
            const bool building = f & (kTerStoneBuilding | kTerWoodBuilding);
            if ((f & kTerStoneBuilding) && (f & kTerWoodBuilding)) return at + "both building flags";
            // Flags and pictures must agree both ways, except that a rough hex under a building
            // picture must carry no building flag.
            const bool expected = mark[i] && !(f & kTerRough);
            if (building != expected)
                return at + (building ? "building flag without a picture" : "picture without a flag");
        }
    int placed = 0;
    for (int k = 0; k < tqz::kObjectives; ++k) {
        const int ox = gScenario.objectiveX[k], oy = gScenario.objectiveY[k];
        // An unused slot holds 222 in both coordinates. The largest map here is 160 x 200, so a
        // slot with only one 222 is reported as off the map.
        if (ox == 222 && oy == 222) continue;
        if (ox >= w || oy >= h) return "objective " + std::to_string(k) + " off the map";
        ++placed;
    }
    if (placed == 0) return "no objective placed";
    return "";
}

// The footprint pass borrows its grid from the memory pool.
class MapGenSweep : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(initMemoryPool(1 << 20)); }
    void TearDown() override { releaseMemoryPool(); }
};

TEST_F(MapGenSweep, InvariantsHoldOverSeedsLocationsAndSizes) {
    const std::set<int> sets = legalPictureSets();
    const int seeds = sweepSeeds();
    for (int k = 0; k < seeds; ++k) {
        const genfix::BattleSetup s = battleOfSeed(k);
        // Subtracting 1000 from the seed in a failure message gives the k that rebuilds the
        // battle.
        generate(s, static_cast<uint32_t>(1000 + k));
        const std::string bad = brokenInvariant(sets);
        ASSERT_EQ(bad, "") << "seed " << 1000 + k << " location " << s.location << " map " << s.width << "x"
                           << s.height << " season " << s.season;
    }
}

TEST_F(MapGenSweep, SameSeedAndInputsGiveTheSameMap) {
    for (int k : {3, 5, 12, 33}) {
        const genfix::BattleSetup s = battleOfSeed(k);
        generate(s, 77);
        const uint64_t first = genfix::mapDigest();
        // Something else in between, so that nothing left over from a run feeds the next.
        generate(battleOfSeed(k + 1), 78);
        // The battle in between has another size, and the digest covers the whole grid, so
        // leftovers outside the map would show here.
        generate(s, 77);
        EXPECT_EQ(genfix::mapDigest(), first) << "battle " << k;
        // Seeds 77 and 79 both give railway chance 20 and leave gSetupUrban alone, so only the
        // random sequence can make the maps differ.
        generate(s, 79);
        EXPECT_NE(genfix::mapDigest(), first) << "battle " << k;
    }
}

} // namespace
