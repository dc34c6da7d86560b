// Searches made under a PathPriceHold against the searches they replaced: while the hold keeps each
// kind of unit's prices, units move, unit records change and the ground changes (reported through
// pathTerrainChanged), and every search still finds what the old search finds, tables included.
#include <cstring>
#include <random>
#include <vector>

#include "rules/path.h"
#include "tests/rules/move_fixture.h"
#include "tests/rules/move_search_oracle.h"

namespace {

struct Search {
    int16_t steps = 0;
    std::vector<int16_t> stepXY, cost;
    std::vector<uint8_t> dir;
    bool operator==(const Search&) const = default;
};

Search run(int16_t (*search)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t), int16_t u, int16_t x1,
           int16_t y1, int16_t x2, int16_t y2) {
    std::memset(gPathDir, 0xAB, sizeof gPathDir);
    Search s;
    s.steps = search(u, 9999, x1, y1, x2, y2);
    for (int i = 0; i < s.steps; ++i) {
        s.stepXY.push_back(gPathSteps[i].x);
        s.stepXY.push_back(gPathSteps[i].y);
    }
    if (s.steps > 1) { // the search ran: its tables too
        s.cost.assign(gPathCost, gPathCost + tqz::kHexCount);
        s.dir.assign(gPathDir, gPathDir + tqz::kHexCount);
    }
    return s;
}

class HeldSearch : public MoveRulesTest {
  protected:
    std::mt19937 rng{48};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    static constexpr uint32_t kGround[] = {kTerTrees, kTerRough, kTerSwamp, kTerStream,  kTerSecondaryRoad,
                                           kTerWater, kTerHole,  kTerMud,   kTerHedgerow};
    void roughenHex(int x, int y) {
        gBlock[hexIndex(x, y)].terrainFlags = pick(0, 2) == 0 ? 0 : kGround[pick(0, std::size(kGround) - 1)];
    }
};

TEST_F(HeldSearch, MovedUnitsChangedRecordsAndChangedGroundFindWhatTheOldSearchFinds) {
    constexpr int W = 40, H = 40;
    useMap(W, H);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            roughenHex(x, y);
    // Foot, wheeled, tracked, amphibious and boat classes, some sharing their prices.
    std::vector<int16_t> units;
    for (const int cls : {3, 3, 11, 13, 13, 24, 27, 59})
        units.push_back(unit(pick(0, 1), cls, pick(1, W - 2), pick(1, H - 2)));

    const PathPriceHold hold;
    int found = 0;
    for (int step = 0; step < 400; ++step) {
        switch (pick(0, 5)) {
        case 0: { // a unit moves: the unit counts of two hexes change
            const int16_t u = units[static_cast<size_t>(pick(0, static_cast<int>(units.size()) - 1))];
            gLoc[u].x = static_cast<int16_t>(pick(1, W - 2));
            gLoc[u].y = static_cast<int16_t>(pick(1, H - 2));
            break;
        }
        case 1: { // the ground changes, as the rules report it
            roughenHex(pick(1, W - 2), pick(1, H - 2));
            pathTerrainChanged();
            break;
        }
        case 2: // a swimmer's or mover's figures change
            gUnit[units[static_cast<size_t>(pick(0, 7))]].moveUsed = static_cast<uint8_t>(pick(0, 30));
            break;
        default:
            break;
        }
        const int16_t u = units[static_cast<size_t>(pick(0, static_cast<int>(units.size()) - 1))];
        const auto x2 = static_cast<int16_t>(pick(1, W - 2)), y2 = static_cast<int16_t>(pick(1, H - 2));
        const Search want = run(oracleFindPath, u, gLoc[u].x, gLoc[u].y, x2, y2);
        const Search got = run(findPath, u, gLoc[u].x, gLoc[u].y, x2, y2);
        ASSERT_TRUE(got == want) << "step " << step;
        found += want.steps > 1;
    }
    EXPECT_GT(found, 100);
}

} // namespace
