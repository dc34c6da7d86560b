// Searches on a map larger than a search's count of takes, under a PathPriceHold: a unit walks a hex
// at a time toward goals about as far as a search reaches, while piles of units rise and fall around
// it and the ground changes. A search shown to give up without being made must give up when made,
// and every search still finds what the old search finds.
#include <random>
#include <vector>

#include "rules/move_cost.h"
#include "rules/path.h"
#include "tests/rules/move_fixture.h"
#include "tests/rules/move_search_oracle.h"

namespace {

class GiveUpSearch : public MoveRulesTest {
  protected:
    static constexpr int W = 160, H = 200;
    std::mt19937 rng{4811};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void SetUp() override {
        MoveRulesTest::SetUp();
        useMap(W, H);
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                roughen(x, y);
    }
    void roughen(int x, int y) {
        static constexpr uint32_t kGround[] = {kTerTrees, kTerRough, kTerSecondaryRoad, kTerSwamp, kTerStream};
        setFlags(x, y, pick(0, 9) < 8 ? 0 : kGround[pick(0, std::size(kGround) - 1)]);
    }
    static int16_t clampTo(int v, int lo, int hi) { return static_cast<int16_t>(std::min(std::max(v, lo), hi)); }

    struct Counts {
        int searches = 0, gaveUp = 0, found = 0;
    };
    // One search of the walker toward a goal about as far as a search reaches, checked against the
    // old search.
    void search(int16_t u, int reach, Counts& n) {
        const int16_t x1 = gLoc[u].x, y1 = gLoc[u].y;
        const int16_t x2 = clampTo(x1 + reach + pick(-4, 4), 1, W - 2);
        const int16_t y2 = clampTo(y1 + pick(-8, 8), 1, H - 2);
        const int16_t want = oracleFindPath(u, 9999, x1, y1, x2, y2);
        std::vector<PathStep> wantSteps(gPathSteps, gPathSteps + std::max<int16_t>(want, 0));
        const int16_t got = findPath(u, 9999, x1, y1, x2, y2);
        ASSERT_EQ(got, want) << "search " << n.searches;
        for (int i = 0; i < got; ++i)
            ASSERT_TRUE(gPathSteps[i].x == wantSteps[static_cast<size_t>(i)].x &&
                        gPathSteps[i].y == wantSteps[static_cast<size_t>(i)].y)
                << "search " << n.searches << " step " << i;
        ++n.searches;
        n.gaveUp += got < 0;
        n.found += got > 0;
    }
};

TEST_F(GiveUpSearch, SearchesShownToGiveUpGiveUpWhenMade) {
    // Walkers of three kinds of unit (two alike), and a pool of units for the piles, off the map.
    std::vector<int16_t> walkers;
    for (const int cls : {1, 1, 13, 27})
        walkers.push_back(unit(0, cls, pick(10, 40), pick(20, H - 20)));
    std::vector<int16_t> pool;
    for (int i = 0; i < 400; ++i)
        pool.push_back(unit(pick(0, 1), 1, -1, -1));
    auto pileAt = [&](int x, int y, int units) {
        for (int16_t p : pool)
            if (units > 0 && gLoc[p].x < 0) {
                gLoc[p].x = clampTo(x, 1, W - 2);
                gLoc[p].y = clampTo(y, 1, H - 2);
                --units;
            }
    };
    auto clearPiles = [&](int share) {
        for (int16_t p : pool)
            if (pick(0, 99) < share) gLoc[p].x = gLoc[p].y = -1;
    };

    gPathGiveUpCheck = PathGiveUpCheck{};
    gPathGiveUpCheck.on = true;
    Counts n;
    int reach = 60;
    {
        const PathPriceHold hold;
        size_t w = 0;
        for (int step = 0; step < 500 && !HasFatalFailure(); ++step) {
            const int16_t u = walkers[w];
            switch (pick(0, 19)) {
            case 0: // another walker, from a new place
                w = static_cast<size_t>(pick(0, static_cast<int>(walkers.size()) - 1));
                gLoc[walkers[w]].x = static_cast<int16_t>(pick(10, 60));
                gLoc[walkers[w]].y = static_cast<int16_t>(pick(20, H - 20));
                reach = pick(40, 75);
                break;
            case 1: // a wall of piles across the way ahead, or behind
                for (int k = -6; k <= 6; ++k)
                    pileAt(gLoc[u].x + (pick(0, 1) ? 12 : -12), gLoc[u].y + k, 6);
                break;
            case 2: // one tall pile next to the walker
                pileAt(gLoc[u].x + pick(-2, 2), gLoc[u].y + pick(-2, 2), 60);
                break;
            case 3: // piles go
                clearPiles(pick(20, 100));
                break;
            case 4: // the ground changes, as the rules report it
                for (int k = 0; k < 20; ++k)
                    roughen(pick(1, W - 2), pick(1, H - 2));
                pathTerrainChanged();
                break;
            case 5: // the walker jumps
                gLoc[u].x = clampTo(gLoc[u].x + pick(-3, 3), 1, W - 2);
                break;
            default: { // a step to a neighbour, mostly on toward the goals
                int16_t nx, ny;
                stepHex(static_cast<int16_t>(pick(0, 3) == 0 ? pick(0, 5) : pick(1, 2)), 1, gLoc[u].x, gLoc[u].y, &nx,
                        &ny);
                gLoc[u].x = clampTo(nx, 1, W - 2);
                gLoc[u].y = clampTo(ny, 1, H - 2);
                break;
            }
            }
            search(walkers[w], reach, n);
        }
    }
    const PathGiveUpCheck check = gPathGiveUpCheck;
    gPathGiveUpCheck = PathGiveUpCheck{};
    EXPECT_EQ(check.wrong, 0) << check.shown << " shown";
    EXPECT_GT(check.shown, 30);
    EXPECT_GT(n.gaveUp, check.shown) << "some searches that give up are made";
    EXPECT_GT(n.found, 30);
}

// A unit on open ground searches toward a goal beyond its search's reach, and the search gives up.
// Then units pile up or go, on the hexes that search took, so that the next search from the same
// hex reaches the goal: it must not be taken for one that gives up.
TEST_F(GiveUpSearch, UnitsThatCameOrWentSinceTheSearchThatGaveUpAreCounted) {
    struct Case {
        const char* what;
        int goalColumns;
        bool wallBefore; // the piles stand for the search that gives up, and go for the next
        int pileRadius, pileUnits;
        bool westOnly;
    };
    const Case cases[] = {
        // Piles close in the walker on three sides, so that its next search reaches farther east.
        {"units came", 61, false, 3, 22, true},
        // A ring of piles around the goal keeps the first search out; without it the goal is near.
        {"units went", 55, true, 3, 20, false},
    };
    for (const Case& c : cases) {
        useMap(W, H);
        gUnitCount = 0;
        for (int i = 0; i < tqz::kMaxUnits; ++i) {
            gUnit[i].inUse = 0;
            gLoc[i].x = gLoc[i].y = -1;
        }
        const int16_t walker = unit(0, 1, 40, 100);
        const int16_t gx = static_cast<int16_t>(40 + c.goalColumns), gy = 100;
        const int16_t cx = c.westOnly ? 40 : gx, cy = 100;
        std::vector<int16_t> piled;
        std::vector<std::pair<int16_t, int16_t>> places;
        for (int x = cx - c.pileRadius; x <= cx + c.pileRadius; ++x)
            for (int y = cy - 2 * c.pileRadius; y <= cy + 2 * c.pileRadius; ++y) {
                if (hexDistance(static_cast<int16_t>(x), static_cast<int16_t>(y), cx, cy) != c.pileRadius) continue;
                if (c.westOnly && x > cx) continue;
                for (int k = 0; k < c.pileUnits; ++k) {
                    piled.push_back(unit(1, 1, -1, -1));
                    places.emplace_back(x, y);
                }
            }
        auto stand = [&](bool there) {
            for (size_t i = 0; i < piled.size(); ++i) {
                gLoc[piled[i]].x = there ? places[i].first : int16_t(-1);
                gLoc[piled[i]].y = there ? places[i].second : int16_t(-1);
            }
        };
        const PathPriceHold hold;
        stand(c.wallBefore);
        ASSERT_EQ(oracleFindPath(walker, 9999, 40, 100, gx, gy), -1) << c.what << ": the first search gives up";
        ASSERT_EQ(findPath(walker, 9999, 40, 100, gx, gy), -1) << c.what;
        stand(!c.wallBefore);
        const int16_t want = oracleFindPath(walker, 9999, 40, 100, gx, gy);
        ASSERT_GT(want, 0) << c.what << ": the second search reaches the goal";
        EXPECT_EQ(findPath(walker, 9999, 40, 100, gx, gy), want) << c.what;
    }
}

// The search that gave up starts where cheap ground (roads, west) meets dear ground (rough, east).
// The unit walks east onto the dear ground, searching a hex ahead at each step, which keeps the
// search that gave up. From there its search takes the cheap ground again only after paying the
// way back, so it takes fewer hexes to the east: goals there that the first search did not reach
// are reached now, and must not be taken for ones out of reach.
TEST_F(GiveUpSearch, TheWayBackToTheSearchThatGaveUpIsPaid) {
    int reached = 0;
    for (int walk = 2; walk <= 8; walk += 3)
        for (int goal = 26; goal <= 44; goal += 2) {
            useMap(W, H);
            for (int x = 0; x < W; ++x)
                for (int y = 0; y < H; ++y)
                    setFlags(x, y, x < 40 ? kTerSecondaryRoad : kTerRough);
            gUnitCount = 0;
            for (int i = 0; i < tqz::kMaxUnits; ++i) {
                gUnit[i].inUse = 0;
                gLoc[i].x = gLoc[i].y = -1;
            }
            const int16_t u = unit(0, 1, 40, 100);
            const PathPriceHold hold;
            ASSERT_EQ(findPath(u, 9999, 40, 100, 150, 100), -1);
            for (int k = 1; k <= walk; ++k) {
                gLoc[u].x = static_cast<int16_t>(40 + k);
                ASSERT_GT(findPath(u, 9999, gLoc[u].x, 100, static_cast<int16_t>(gLoc[u].x + 2), 100), 0);
            }
            const auto gx = static_cast<int16_t>(gLoc[u].x + goal);
            const int16_t want = oracleFindPath(u, 9999, gLoc[u].x, 100, gx, 100);
            EXPECT_EQ(findPath(u, 9999, gLoc[u].x, 100, gx, 100), want) << "walk " << walk << " goal " << goal;
            reached += want > 0;
        }
    EXPECT_GT(reached, 3);
}

// The walker and a tall pile with it step from the start of the search that gave up to the next hex:
// what the two starts gained or lost counts for nothing (no best route re-enters its own start, and a
// route through the old start pays at least the old search's own way from there). Goals on either
// side of the reach, each from a fresh hold, must be found as the old search finds them, and those out
// of reach be shown to give up without being searched.
TEST_F(GiveUpSearch, WhatEitherStartGainedOrLostCountsForNothing) {
    std::vector<int16_t> pile;
    const int16_t u = unit(0, 1, 40, 100);
    for (int i = 0; i < 40; ++i)
        pile.push_back(unit(0, 1, 40, 100));
    gPathGiveUpCheck = PathGiveUpCheck{};
    gPathGiveUpCheck.on = true;
    int reached = 0, gaveUp = 0;
    for (int goal = 30; goal <= 90; goal += 3) {
        for (const int16_t p : pile)
            gLoc[p].x = 40;
        gLoc[u].x = 40;
        const PathPriceHold hold;
        ASSERT_EQ(findPath(u, 9999, 40, 100, 150, 100), -1);
        for (const int16_t p : pile)
            gLoc[p].x = 41;
        gLoc[u].x = 41;
        const auto gx = static_cast<int16_t>(41 + goal);
        const int16_t want = oracleFindPath(u, 9999, 41, 100, gx, 100);
        ASSERT_EQ(findPath(u, 9999, 41, 100, gx, 100), want) << "goal " << goal;
        reached += want > 0;
        gaveUp += want < 0;
    }
    const PathGiveUpCheck check = gPathGiveUpCheck;
    gPathGiveUpCheck = PathGiveUpCheck{};
    EXPECT_EQ(check.wrong, 0);
    EXPECT_GT(check.shown, 3);
    EXPECT_GT(reached, 3);
    EXPECT_GT(gaveUp, 3);
}

// A road laid toward a goal beyond the reach of the search that gave up brings it within reach; the
// rules report the change, and the search that gave up is no longer the measure.
TEST_F(GiveUpSearch, GroundThatChangedSinceTheSearchThatGaveUpEndsIt) {
    const int16_t u = unit(0, 1, 40, 100);
    const PathPriceHold hold;
    ASSERT_EQ(findPath(u, 9999, 40, 100, 110, 100), -1);
    for (int x = 41; x <= 110; ++x)
        setFlags(x, 100, kTerSecondaryRoad);
    pathTerrainChanged();
    const int16_t want = oracleFindPath(u, 9999, 40, 100, 110, 100);
    ASSERT_GT(want, 0);
    EXPECT_EQ(findPath(u, 9999, 40, 100, 110, 100), want);
}

// No unit on a hex lowers its price, and each unit raises a passable price by at most one point: what
// the searches shown to give up rest on.
TEST_F(GiveUpSearch, EachUnitOnAHexRaisesItsPriceByAtMostOnePoint) {
    for (const int cls : {1, 3, 11, 13, 24, 27, 59}) {
        const int16_t u = unit(0, cls, 5, 5);
        gUnit[u].swimSpeed = static_cast<uint8_t>(pick(0, 1) ? 0 : 10);
        for (int i = 0; i < 400; ++i) {
            const auto x = static_cast<int16_t>(pick(1, W - 2)), y = static_cast<int16_t>(pick(1, H - 2));
            gWire[hexIndex(x, y)] = static_cast<uint8_t>(pick(0, 9) == 0);
            gMineDetect[hexIndex(x, y)] = static_cast<uint8_t>(pick(0, 19) == 0);
            gTerId[hexIndex(x, y)] = static_cast<int16_t>(pick(0, 9) == 0 ? pick(228, 247) : (pick(0, 9) ? 1 : 40));
            const HexPricer pricer(u, 0);
            gUnitCountMap[hexIndex(x, y)] = 0;
            const int16_t empty = pricer.price(x, y);
            EXPECT_GE(empty, 0) << "class " << cls; // the search's queue takes no price below 0
            EXPECT_EQ(pricer.priceUnoccupied(x, y), empty);
            int16_t before = empty;
            for (int count = 1; count <= 255; count += pick(1, 40)) {
                gUnitCountMap[hexIndex(x, y)] = static_cast<uint8_t>(count);
                const int16_t now = pricer.price(x, y);
                EXPECT_EQ(pricer.priceUnoccupied(x, y), empty) << "class " << cls;
                EXPECT_GE(now, before) << "class " << cls << " count " << count;
                if (now < kImpassable) {
                    EXPECT_LE(now - empty, count) << "class " << cls << " count " << count;
                }
                before = now;
            }
            gUnitCountMap[hexIndex(x, y)] = 0;
        }
    }
}

} // namespace
