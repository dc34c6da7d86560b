// The move radius and the path search against the versions they replaced (kept in
// move_search_test_oracle.cpp): on generated maps, units and positions every reached hex, its points
// left, the overlay, the count, the chosen route and the search's own tables come out the same.
#include <cstring>
#include <random>
#include <vector>

#include "rules/move_cost.h"
#include "rules/path.h"
#include "tests/rules/move_fixture.h"
#include "tests/rules/move_search_oracle.h"

namespace {

constexpr uint32_t kFlagChoices[] = {
    kTerField,         kTerSlope,        kTerTrees,      kTerStream,      kTerStoneBuilding, kTerWoodBuilding,
    kTerSecondaryRoad, kTerPavedRoad,    kTerWoodBridge, kTerStoneBridge, kTerSwamp,         kTerWater,
    kTerRough,         kTerHole,         kTerMud,        kTerHedgerow,    kTerSnowdrifts,    kTerSoftSand,
    kTerTrench,        kTerVolcanicSand, kTerClear,      kTerCityPaving,  kTerGrass,         kTerRailway,
    kTerTramlines,     kTerImpassable,
};
// Foot, wheeled, tracked, amphibious, boat and aircraft classes among them.
constexpr int kClassChoices[] = {3, 11, 13, 24, 27, 44, 49, 59, 67, 150, 167, 187, 188};

struct RadiusResult {
    std::vector<int16_t> left;
    std::vector<uint8_t> overlay;
    int16_t count = 0;
};

RadiusResult snapshotRadius() {
    RadiusResult r;
    r.left.assign(gRadiusLeft, gRadiusLeft + tqz::kHexCount);
    r.overlay.resize(tqz::kHexCount);
    for (int i = 0; i < tqz::kHexCount; ++i)
        r.overlay[static_cast<size_t>(i)] = gBlock[i].overlay;
    r.count = gRadiusCount;
    return r;
}

struct PathResult {
    int16_t steps = 0;
    std::vector<int16_t> stepXY, cost;
    std::vector<uint8_t> dir;
};

PathResult runPath(int16_t (*search)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t), int16_t u,
                   int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    std::memset(gPathDir, 0xAB, sizeof gPathDir);
    std::memset(gPathSteps, 0, sizeof gPathSteps);
    PathResult r;
    r.steps = search(u, budget, x1, y1, x2, y2);
    for (int i = 0; i < r.steps; ++i) {
        r.stepXY.push_back(gPathSteps[i].x);
        r.stepXY.push_back(gPathSteps[i].y);
    }
    r.cost.assign(gPathCost, gPathCost + tqz::kHexCount);
    r.dir.assign(gPathDir, gPathDir + tqz::kHexCount);
    return r;
}

class MoveSearch : public MoveRulesTest {
  protected:
    std::mt19937 rng{20261227};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    // Mixed ground with obstacles, water of every depth, paddies, mines and a few bare hexes.
    void randomMap(int w, int h) {
        useMap(w, h);
        for (int i = 0; i < tqz::kMaxUnits; ++i) {
            gUnit[i].inUse = 0;
            gLoc[i].x = gLoc[i].y = -1;
        }
        gUnitCount = 0;
        gScenario.season = static_cast<int16_t>(pick(0, 2));
        gScenario.month = static_cast<int16_t>(pick(1, 12));
        gScenario.climateClass = static_cast<int16_t>(pick(1, 3));
        gScenario.mission[0] = static_cast<int16_t>(pick(0, 3));
        gScenario.mission[1] = static_cast<int16_t>(pick(0, 3));
        const int open = pick(20, 90);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int i = hexIndex(x, y);
                uint32_t f = 0;
                if (!chance(open))
                    for (int k = pick(1, 3); k > 0; --k)
                        f |= kFlagChoices[pick(0, std::size(kFlagChoices) - 1)];
                gBlock[i].terrainFlags = f;
                gBlock[i].height = static_cast<int16_t>(chance(15) ? pick(-3, 0) : pick(0, 40));
                gTerId[i] = static_cast<int16_t>(chance(3) ? (chance(50) ? 40 : pick(228, 247))
                                                           : (chance(1) ? 431 : 1));
                gTerrain[i] = static_cast<int16_t>(chance(2) ? 0 : 1);
                gWire[i] = static_cast<uint8_t>(chance(3));
                gMine[i] = static_cast<uint8_t>(chance(2));
                gMineDetect[i] = static_cast<uint8_t>(chance(2));
                gDragon[i] = static_cast<uint8_t>(chance(2));
            }
    }

    // A unit of either side somewhere on the map (the border ring included), with the state the
    // prices and the radius read.
    int16_t randomUnit(int w, int h) {
        const int cls = kClassChoices[pick(0, std::size(kClassChoices) - 1)];
        const int16_t u = unit(pick(0, 1), cls, pick(0, w - 1), pick(0, h - 1),
                               pick(0, 100) < 8 ? pick(200, 255) : pick(0, 80));
        if (u < 0) return u;
        UnitRec& r = gUnit[u];
        if (chance(15))
            r.movementClass = static_cast<uint8_t>(pick(0, 9)); // own class, aircraft and invalid too
        if (chance(20)) r.swimSpeed = static_cast<uint8_t>(pick(1, 30));
        if (chance(10)) r.riverBoats = 1;
        if (chance(30)) r.moveUsed = static_cast<uint8_t>(pick(0, 40));
        r.loadCost = static_cast<uint8_t>(pick(0, 40));
        r.status = static_cast<uint8_t>(chance(80) ? kStatusReady : pick(0, 6));
        return u;
    }

    void expectSameRadius(int16_t u, int caseNo) {
        // Both start from the same leftovers, so a value one of them forgets to set shows.
        auto poison = [] {
            for (int i = 0; i < tqz::kHexCount; ++i) {
                gRadiusLeft[i] = 77;
                gBlock[i].overlay = 7;
            }
            gRadiusCount = 99;
        };
        poison();
        oracleMoveRadius(u);
        const RadiusResult want = snapshotRadius();
        poison();
        computeMoveRadius(u);
        const RadiusResult got = snapshotRadius();
        EXPECT_EQ(got.count, want.count) << "case " << caseNo;
        EXPECT_TRUE(got.left == want.left) << "case " << caseNo;
        EXPECT_TRUE(got.overlay == want.overlay) << "case " << caseNo;
    }

    // Returns the route's length.
    int expectSamePath(int16_t u, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       int caseNo) {
        const PathResult want = runPath(oracleFindPath, u, budget, x1, y1, x2, y2);
        const PathResult got = runPath(findPath, u, budget, x1, y1, x2, y2);
        EXPECT_EQ(got.steps, want.steps) << "case " << caseNo;
        EXPECT_TRUE(got.stepXY == want.stepXY) << "case " << caseNo;
        if (want.steps > 1) { // the search ran: its tables match too
            EXPECT_TRUE(got.cost == want.cost) << "case " << caseNo;
            EXPECT_TRUE(got.dir == want.dir) << "case " << caseNo;
        }
        return want.steps;
    }
};

TEST_F(MoveSearch, PricesMatchOnGeneratedMaps) {
    for (int m = 0; m < 40; ++m) {
        randomMap(30, 30);
        for (int k = 0; k < 8; ++k) {
            const int16_t u = randomUnit(30, 30);
            countUnitsPerHex(gUnit[u].side);
            for (int x = -1; x <= 30; ++x)
                for (int y = -1; y <= 30; ++y) {
                    const auto hx = static_cast<int16_t>(x), hy = static_cast<int16_t>(y);
                    ASSERT_EQ(hexMoveCost(hx, hy, u, 0), oracleHexMoveCost(hx, hy, u, 0));
                    ASSERT_EQ(hexMoveCost(hx, hy, u, 1), oracleHexMoveCost(hx, hy, u, 1));
                }
        }
    }
}

TEST_F(MoveSearch, RadiusMatchesOnGeneratedMapsAndUnits) {
    int caseNo = 0, reached = 0;
    for (int m = 0; m < 300; ++m) {
        const int w = m % 25 == 0 ? 160 : pick(4, 50), h = m % 25 == 0 ? 200 : pick(4, 50);
        randomMap(w, h);
        gPref[PREF_MOVE_RADIUS] = chance(5) ? 0 : 1;
        for (int k = 0; k < 8; ++k) {
            const int16_t u = randomUnit(w, h);
            ASSERT_GE(u, 0);
            expectSameRadius(u, ++caseNo);
            reached += gRadiusCount > 0;
        }
    }
    EXPECT_GT(reached, caseNo / 3);
}

TEST_F(MoveSearch, PathMatchesOnGeneratedMapsUnitsAndBudgets) {
    int caseNo = 0, found = 0, refused = 0;
    for (int m = 0; m < 250; ++m) {
        const int w = m % 25 == 0 ? 160 : pick(4, 50), h = m % 25 == 0 ? 200 : pick(4, 50);
        randomMap(w, h);
        for (int k = 0; k < 4; ++k) {
            const int16_t u = randomUnit(w, h);
            ASSERT_GE(u, 0);
            for (int p = 0; p < 4; ++p) {
                const auto x1 = static_cast<int16_t>(pick(0, w - 1)),
                           y1 = static_cast<int16_t>(pick(0, h - 1));
                const auto x2 = static_cast<int16_t>(pick(0, w - 1)),
                           y2 = static_cast<int16_t>(pick(0, h - 1));
                const int16_t budgets[] = {9999, static_cast<int16_t>(pick(0, 120)), 32767, -1,
                                           static_cast<int16_t>(pick(-300, -2))};
                const int16_t budget = budgets[pick(0, 4)];
                const int n = expectSamePath(u, budget, x1, y1, x2, y2, ++caseNo);
                found += n > 0;
                refused += n < 0;
            }
        }
    }
    EXPECT_GT(found, caseNo / 4);
    EXPECT_GT(refused, caseNo / 20);
}

// A search on a small map right after one on the largest map: the tables it leaves are the old
// search's, -1 wherever the large search wrote beyond the small map.
TEST_F(MoveSearch, ASmallMapAfterALargeOneLeavesTheTablesOfTheOldSearch) {
    useMap(160, 200);
    const int16_t far = unit(0, 3, 100, 100);
    ASSERT_GT(findPath(far, 9999, 100, 100, 130, 100), 1);
    ASSERT_GE(gPathCost[hexIndex(130, 100)], 0);
    useMap(20, 20);
    const int16_t near = unit(0, 3, 2, 2);
    const PathResult got = runPath(findPath, near, 9999, 2, 2, 15, 15);
    const PathResult want = runPath(oracleFindPath, near, 9999, 2, 2, 15, 15);
    ASSERT_GT(want.steps, 1);
    EXPECT_EQ(got.steps, want.steps);
    EXPECT_TRUE(got.stepXY == want.stepXY);
    EXPECT_TRUE(got.cost == want.cost);
    EXPECT_TRUE(got.dir == want.dir);
}

TEST_F(MoveSearch, SettledCasesMatch) {
    // A full radius stack: a long road net and the largest allowance.
    useMap(160, 200);
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].terrainFlags = (i % 7 == 0) ? kTerTrees : kTerSecondaryRoad;
    int16_t runner = unit(0, 67, 80, 100, 255);
    expectSameRadius(runner, 1);
    gUnit[runner].moveAllowance = 221; // the deepest walk that never fills the stack
    expectSameRadius(runner, 2);
    gUnit[runner].moveAllowance = 222;
    expectSameRadius(runner, 3);

    // Aircraft: by distance for the aircraft movement class, one point a hex for an aircraft class.
    int16_t plane = unit(0, 44, 3, 3, 40);
    expectSameRadius(plane, 4);
    gUnit[plane].movementClass = kMoveTracked;
    expectSameRadius(plane, 5);
    expectSamePath(plane, 9999, 3, 3, 150, 190, 6);
    // The aircraft's prices for a swimmer on water: free steps, the depth-first walk.
    gUnit[runner].movementClass = kMoveAircraft;
    gUnit[runner].swimSpeed = 20;
    statefix::block(80, 100).terrainFlags = kTerWater;
    expectSameRadius(runner, 7);

    // The border ring: starts and goals on and next to it.
    int16_t squad = unit(0, 67, 0, 50, 60);
    expectSameRadius(squad, 8);
    placeMapObject(squad, 1, 1);
    expectSameRadius(squad, 9);
    EXPECT_EQ(expectSamePath(squad, 9999, 1, 1, 0, 5, 10), -1);
    expectSamePath(squad, 9999, 1, 1, 158, 198, 11);
    expectSamePath(squad, 9999, 1, 1, 1, 198, 12);

    // A route longer than 260 steps: a winding lane between walls.
    useMap(160, 200);
    for (int x = 1; x < 159; ++x)
        for (int y = 1; y < 199; ++y)
            if (x % 4 == 2 && (x % 8 == 2 ? y > 2 : y < 197))
                statefix::block(x, y).terrainFlags = kTerImpassable;
    int16_t car = unit(0, 11, 1, 1, 60);
    const int n = expectSamePath(car, 9999, 1, 1, 40, 100, 13);
    EXPECT_EQ(n, kPathStepMax);
    EXPECT_EQ(expectSamePath(car, 9999, 1, 1, 158, 198, 14), -1); // gives up after its expansions
    expectSameRadius(car, 15);
}

} // namespace
