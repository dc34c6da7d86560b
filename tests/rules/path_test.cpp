// Path search: limits, ties, long routes, and the units-per-hex count.
#include "tests/rules/move_fixture.h"
#include "rules/move_cost.h"
#include "rules/path.h"

namespace {

class PathSearch : public MoveRulesTest {
  protected:
    // Every stored step is next to the one before it, step 0 is the goal and the last step lies
    // next to the start.
    static void expectChain(int n, int16_t sx, int16_t sy, int16_t gx, int16_t gy, bool goalStored = true) {
        ASSERT_GT(n, 0);
        if (goalStored) {
            EXPECT_EQ(+gPathSteps[0].x, gx);
            EXPECT_EQ(+gPathSteps[0].y, gy);
        }
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(
                hexDistance(+gPathSteps[i].x, +gPathSteps[i].y, +gPathSteps[i - 1].x, +gPathSteps[i - 1].y),
                1)
                << "step " << i;
        EXPECT_EQ(hexDistance(+gPathSteps[n - 1].x, +gPathSteps[n - 1].y, sx, sy), 1);
    }
};

TEST_F(PathSearch, SameHexNeighbourAndBorder) {
    int16_t u = unit(0, 67, 5, 5);
    EXPECT_EQ(findPath(u, 9999, 5, 5, 5, 5), 0);
    EXPECT_EQ(findPath(u, 9999, 5, 5, 6, 5), 1);
    EXPECT_EQ(+gPathSteps[0].x, 6);
    EXPECT_EQ(findPath(u, 0, 5, 5, 6, 5), 1); // a neighbour is not held to the budget
    gTerrain[hexIndex(6, 5)] = 0;
    EXPECT_EQ(findPath(u, 9999, 5, 5, 6, 5), -1);
    EXPECT_EQ(findPath(u, 9999, 5, 5, 0, 5), -1);  // outermost column
    EXPECT_EQ(findPath(u, 9999, 5, 5, 5, 19), -1); // last row
    EXPECT_EQ(findPath(u, 9999, 0, 5, 5, 5), -1);
    EXPECT_EQ(findPath(-1, 9999, 5, 5, 7, 5), -1);
}

TEST_F(PathSearch, AroundAnImpassableHexWithinTheBudget) {
    int16_t u = unit(0, 67, 5, 5);
    gTerrain[hexIndex(6, 5)] = 0;
    const int16_t n = findPath(u, 9999, 5, 5, 7, 5);
    EXPECT_EQ(n, 3);
    expectChain(n, 5, 5, 7, 5);
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(+gPathSteps[i].x == 6 && gPathSteps[i].y == 5);
    EXPECT_EQ(findPath(u, 5, 5, 5, 7, 5), -1); // three open hexes cost 6
    EXPECT_EQ(findPath(u, 6, 5, 5, 7, 5), 3);
    EXPECT_EQ(findPath(u, 0, 5, 5, 7, 5), -1);
    // A huge budget never buys an impassable hex.
    for (int y = 1; y < 19; ++y)
        gTerrain[hexIndex(6, y)] = 0;
    EXPECT_EQ(findPath(u, 32000, 5, 5, 7, 5), -1);
}

TEST_F(PathSearch, EqualRoutesGoByTheHexThatWaitedLongest) {
    int16_t u = unit(0, 67, 5, 5);
    // Two rows down: through (6,6) or (5,6) at the same price; (6,6) entered the open list first.
    EXPECT_EQ(findPath(u, 9999, 5, 5, 5, 7), 2);
    EXPECT_EQ(+gPathSteps[1].x, 6);
    EXPECT_EQ(+gPathSteps[1].y, 6);
    // A cheaper hex wins over the order.
    setFlags(6, 6, kTerTrees);
    EXPECT_EQ(findPath(u, 9999, 5, 5, 5, 7), 2);
    EXPECT_EQ(+gPathSteps[1].x, 5);
}

TEST_F(PathSearch, OpenListOrder) {
    OpenEntry list[8];
    int16_t n = 0;
    n = insertOpenEntry(1, 1, 0, n, 5, list);
    n = insertOpenEntry(2, 2, 0, n, 3, list);
    n = insertOpenEntry(3, 3, 0, n, 5, list); // equal: below the older one
    n = insertOpenEntry(4, 4, 0, n, 9, list);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(list[0].x, 2);
    EXPECT_EQ(list[1].x, 3);
    EXPECT_EQ(list[2].x, 1);
    EXPECT_EQ(list[3].x, 4);
}

TEST_F(PathSearch, LongRouteKeepsTheStepsNextToTheStart) {
    // A winding corridor of about 400 hexes on otherwise bare ground.
    useMap(40, 60);
    for (int i = 0; i < tqz::kHexCount; ++i)
        gTerrain[i] = 0;
    int lastRow = 0;
    for (int r = 2; r <= 20; r += 2) {
        for (int x = 1; x <= 38; ++x)
            gTerrain[hexIndex(x, r)] = 1;
        if (r < 20) gTerrain[hexIndex((r / 2) % 2 ? 38 : 1, r + 1)] = 1;
        lastRow = r;
    }
    const int16_t gx = (lastRow / 2) % 2 ? 1 : 38;
    int16_t u = unit(0, 67, 1, 2);
    const int16_t n = findPath(u, 9999, 1, 2, gx, static_cast<int16_t>(lastRow));
    ASSERT_EQ(n, kPathStepMax);
    expectChain(n, 1, 2, gx, static_cast<int16_t>(lastRow), false);
    EXPECT_EQ(+gPathSteps[n - 1].x, 2); // the first hex from the start
    EXPECT_EQ(+gPathSteps[n - 1].y, 2);
    EXPECT_FALSE(+gPathSteps[0].x == gx && gPathSteps[0].y == lastRow);
}

TEST_F(PathSearch, GivesUpRatherThanSearchTheWholeMap) {
    useMap(160, 200);
    int16_t u = unit(0, 67, 2, 100);
    // Too far for the search's expansion limit over open ground.
    EXPECT_EQ(findPath(u, 9999, 2, 100, 157, 100), -1);
    // With the human budget a path is found when the goal lies within the limits.
    EXPECT_GT(findPath(u, 9999, 2, 100, 40, 110), 0);
}

TEST_F(PathSearch, UnitsPerHex) {
    gSideControl = 1; // the computer plays side 1
    unit(0, 67, 5, 5);
    unit(1, 67, 5, 5);
    int16_t wreck = unit(1, 59, 7, 7);
    gUnit[wreck].status = kStatusDestroyed;
    unit(0, 67, 0, 5); // border hexes are not counted
    countUnitsPerHex(1);
    EXPECT_EQ(gUnitCountMap[hexIndex(5, 5)], 2);
    EXPECT_EQ(gUnitCountMap[hexIndex(7, 7)], 2); // the computer's own wreck counts twice
    EXPECT_EQ(gUnitCountMap[hexIndex(0, 5)], 0);
    countUnitsPerHex(0);
    EXPECT_EQ(gUnitCountMap[hexIndex(7, 7)], 1);
    // The units on a hex raise its price.
    int16_t squad = unit(0, 67, 3, 3);
    EXPECT_EQ(hexMoveCost(5, 5, squad, 0), 4);
}

// A count leaves nothing of an earlier one: of a unit that moved, of a count written on the map by
// hand (as deployment does), or of a larger map.
TEST_F(PathSearch, UnitsPerHexLeaveNothingOfAnEarlierCount) {
    useMap(160, 200);
    const int16_t far = unit(0, 67, 150, 190);
    countUnitsPerHex(0);
    EXPECT_EQ(gUnitCountMap[hexIndex(150, 190)], 1);
    gLoc[far].x = 149;
    ++gUnitCountMap[hexIndex(30, 30)];
    countUnitsPerHex(0);
    EXPECT_EQ(gUnitCountMap[hexIndex(150, 190)], 0);
    EXPECT_EQ(gUnitCountMap[hexIndex(149, 190)], 1);
    EXPECT_EQ(gUnitCountMap[hexIndex(30, 30)], 0);
    statefix::MapBuilder(20, 20); // a smaller map: the unit far off it is not counted
    countUnitsPerHex(0);
    for (int i = 0; i < tqz::kHexCount; ++i)
        ASSERT_EQ(gUnitCountMap[i], 0) << "hex " << i;
}

} // namespace
