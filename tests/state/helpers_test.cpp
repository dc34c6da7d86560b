/*
 * Checks the hex geometry, line tracing, unit stacking and wait helpers against worked values and
 * slower reference code. The tests write the global unit, location and scenario records directly,
 * call a helper, then read the same globals back, so the order of setup and call matters. The
 * stacking tests run a plain two-walk reference first, save its result, put the starting records
 * back and only then run the helper on them. Hooks stand in for recording, messages and keys, and
 * report through static variables because the lambdas capture nothing.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

class HelpersTest : public StateTest {};

TEST_F(HelpersTest, HexDistance) {
    // The row below an even row is reached at columns x - 1 and x, below an odd row at x and x +
    // 1. So (5,4) to (6,5) costs 2 while (5,5) to (6,6) costs 1. In the last case the four row
    // steps also cover two of the seven columns, and the other five make 9.
    struct Case {
        int16_t x1, y1, x2, y2, d;
    } cases[] = {
        {5, 4, 5, 5, 1}, {5, 4, 4, 5, 1}, {5, 4, 6, 4, 1},   {5, 4, 6, 5, 2},   {5, 4, 5, 4, 0},
        {5, 5, 6, 6, 1}, {5, 5, 4, 6, 2}, {0, 0, 10, 0, 10}, {3, 3, 3, 13, 10}, {2, 2, 9, 6, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexDistance(c.x1, c.y1, c.x2, c.y2), c.d)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // The swapped call can start on a row of the other parity, so a distance that looked only
        // at the first hex's row would fail here.
        EXPECT_EQ(hexDistance(c.x2, c.y2, c.x1, c.y1), c.d);
    }
}

TEST_F(HelpersTest, StepHexFollowsRowParity) {
    int16_t x, y;
    // Direction 1 goes down one row and half a column to the right: from even row 4 to (5,5),
    // where the column number stays, then from odd row 5 to (6,6).
    stepHex(1, 2, 5, 4, &x, &y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 6);
    // A distance of 0 gives back the start, whatever the direction.
    stepHex(3, 0, 5, 4, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    // Every direction is one hex away and the opposite direction comes back.
    for (int16_t y0 : {4, 5})
        for (int16_t d = 0; d < 6; ++d) {
            stepHex(d, 1, 8, y0, &x, &y);
            EXPECT_EQ(hexDistance(8, y0, x, y), 1);
            int16_t bx, by;
            // d + 3 runs up to 8, so it must be wrapped before it is a direction again: for d = 4
            // the way back is 7, which becomes 1.
            stepHex(wrapDirection(static_cast<int16_t>(d + 3)), 1, x, y, &bx, &by);
            EXPECT_EQ(bx, 8);
            EXPECT_EQ(by, y0);
            // A neighbour lies exactly along one direction, so the search must return d itself and
            // the bearing must equal that direction's own.
            EXPECT_EQ(directionsTowardHex(nullptr, 8, y0, x, y), d);
            EXPECT_EQ(bearingBetweenHexes(8, y0, x, y), hexDirectionBearing(d));
        }
    // Direction 7 is outside 0 to 5 and takes no step: the outputs are still written, with the
    // starting hex.
    stepHex(7, 1, 5, 4, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
}

TEST_F(HelpersTest, DoubledCoordinatesRoundTrip) {
    for (int16_t y = 0; y < 8; ++y)
        for (int16_t x = 0; x < 8; ++x) {
            int16_t X, Y, bx, by;
            toDoubledCoords(x, y, &X, &Y);
            // Odd rows sit half a hex to the right, which doubling turns into a whole 1: (3,5) has
            // X = 7, while (3,4) has X = 6.
            EXPECT_EQ(X, 2 * x + (y & 1));
            fromDoubledCoords(X, Y, &bx, &by);
            EXPECT_EQ(bx, x);
            EXPECT_EQ(by, y);
        }
}

TEST_F(HelpersTest, DirectionsTowardHex) {
    // Left unset on purpose of the checks below: they hold only if the helper writes the zeros as
    // well as the ones. Given an array it returns 6; given nullptr it returns the lowest marked
    // direction instead.
    uint8_t marks[6];
    // Straight along the next row pair: only the diagonal of the quadrant.
    EXPECT_EQ(directionsTowardHex(marks, 5, 4, 5, 6), 6);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 6), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));
    // With no column difference the choice leans to the right both ways: 1 going down, 5 going up.
    // It is not 4, the reverse of 1.
    EXPECT_EQ(directionsTowardHex(nullptr, 5, 6, 5, 4), 5);
    // The same hex marks 0 and 1 and returns 0.
    EXPECT_EQ(directionsTowardHex(nullptr, 5, 4, 5, 4), 0);
    directionsTowardHex(marks, 5, 4, 5, 4);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 6), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0}));
    // Far along the row: the straight direction only.
    EXPECT_EQ(directionsTowardHex(nullptr, 10, 4, 2, 5), 3);
    // 2|dX| == 3|dY|: both (dX = 3, dY = 2).
    directionsTowardHex(marks, 4, 4, 5, 5);
    EXPECT_EQ(std::vector<uint8_t>(marks, marks + 6), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0}));
}

TEST_F(HelpersTest, SmallArithmetic) {
    EXPECT_EQ(wrapDirection(-1), 5);
    EXPECT_EQ(wrapDirection(6), 0);
    EXPECT_EQ(wrapDirection(3), 3);
    EXPECT_EQ(wrapIndex(10, 8), 2);
    // With g the whole part of the root, the result is g + 1 only when the squared sum is above g
    // * g + g, the last whole number below (g + 0.5) squared. Here 25 is an exact square and gives
    // 5.
    EXPECT_EQ(integerDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(integerDistance(0, 0, 1, 1), 1); // 2: 1 + 1 = 2 is not above 2
    EXPECT_EQ(integerDistance(0, 0, 2, 2), 3); // 8 > 2*2 + 2
    EXPECT_EQ(integerDistance(4, 4, 4, 4), 0);
    // The shorter way round is taken, without a sign: 10 and 350 are 340 apart one way and 20 the
    // other, so 180 is the largest answer.
    EXPECT_EQ(angleBetween(10, 350), 20);
    EXPECT_EQ(angleBetween(90, 270), 180);
    EXPECT_EQ(normaliseBearing(365), 5);
    EXPECT_EQ(normaliseBearing(-5), 355);
    // This difference keeps its sign, second minus first: 10 - 350 = -340, and one turn of 360
    // added gives 20. Swapping the two gives -20.
    EXPECT_EQ(circularDifference(350, 10, 360), 20);
    EXPECT_EQ(circularDifference(10, 350, 360), -20);
    // The third argument is the length of the circle, 6 for hex directions. Exactly half way round
    // could be 3 or -3; the positive one is expected.
    EXPECT_EQ(circularDifference(1, 4, 6), 3);
    EXPECT_EQ(bearingBetweenHexes(5, 5, 5, 5), 0);
    // Bearing 0 points along rising columns, so a hex in the same row at a lower column lies at
    // 180. The same hex has no direction and gives 0.
    EXPECT_EQ(bearingBetweenHexes(5, 5, 1, 5), 180);
}

TEST_F(HelpersTest, DateWindowAndTextSearch) {
    // The battle is set in month 6 of year 80. The arguments are the first month and year, then
    // the last month and year, with both ends included. The year counts before the month: a window
    // opening in 1/81 is still closed although 1 is less than 6.
    gScenario.month = 6;
    gScenario.year = 80;
    EXPECT_TRUE(isAvailableOnBattleDate(1, 70, 12, 90));
    EXPECT_TRUE(isAvailableOnBattleDate(6, 80, 6, 80));
    EXPECT_FALSE(isAvailableOnBattleDate(7, 80, 12, 90));
    EXPECT_FALSE(isAvailableOnBattleDate(1, 70, 5, 80));
    EXPECT_FALSE(isAvailableOnBattleDate(1, 81, 12, 90));
    EXPECT_TRUE(containsTextNoCase("Leopard 2A4", "LEOPARD"));
    EXPECT_FALSE(containsTextNoCase("Leopard", "tiger"));
    std::string longText(200, 'a');
    longText += "needle";
    EXPECT_FALSE(containsTextNoCase(longText.c_str(), "needle")); // cut at 119 characters
}

// ---- Line tracing ----

class TraceTest : public StateTest {};

TEST_F(TraceTest, OpenGroundKeepsTheBudget) {
    MapBuilder map(20, 20);
    // The two traces order their arguments differently: this one takes both hexes and then both
    // heights, while traceLineOneWay takes each hex followed by its own height. All are plain
    // numbers, so a mix-up still compiles.
    EXPECT_EQ(traceLineBothWays(2, 2, 12, 9, 5, 5, 100, 0), 100);
    EXPECT_EQ(traceLineOneWay(3, 3, 0, 4, 3, 0, 7, 0), 7); // neighbours
}

TEST_F(TraceTest, BordersAndOffMapRefuseAtOnce) {
    MapBuilder map(20, 20);
    // Row 0 and column 0 cannot be the end of a line, and -1 is the refusal. In the third call
    // column 20 is one past the last column, 19.
    EXPECT_EQ(traceLineOneWay(0, 5, 10, 0, 9, 10, 100, 0), -1);
    EXPECT_EQ(traceLineOneWay(5, 0, 10, 9, 0, 10, 100, 0), -1);
    EXPECT_EQ(traceLineOneWay(5, 5, 10, 20, 5, 10, 100, 0), -1);
    // The last column and row are usable ends; the line never reads past the arrays.
    EXPECT_GE(traceLineBothWays(2, 2, 19, 19, 10, 10, 100, 0), 0);
    // The limits are raised by hand with no new ground built, so the check asks only that the
    // trace to the far corner comes back with nothing below -1.
    gMaxX = 160;
    gMaxY = 200;
    EXPECT_GE(traceLineBothWays(1, 1, 159, 199, 10, 10, 100, 0), -1);
}

TEST_F(TraceTest, GroundAboveTheLineBlocks) {
    MapBuilder map(20, 20);
    // (6,5) lies between the two ends. A level line at 10 is below its ground at 30, and the trace
    // is refused with -1 however much budget is left.
    map.height(6, 5, 30);
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 100, 0), -1);
    EXPECT_EQ(traceLineOneWay(3, 5, 40, 9, 5, 40, 100, 0), 100); // over the hill
}

TEST_F(TraceTest, SmokeAndCoverSpendTheBudget) {
    MapBuilder map(20, 20);
    map.smoke(6, 5, 30);
    // With a last argument of 0 the hex costs its full smoke value, 100 - 30 = 70; with 1 it costs
    // a fifteenth of it.
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 100, 0), 70);
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 100, 1), 98); // 30 / 15
    map.smoke(6, 5, 101);
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 100, 1), 85); // burning: 15
    map.smoke(6, 5, 0).cover(7, 5, 15, 40);
    // Cover is given as height, then density. Trees of 15 on level ground reach above a line at
    // 10, so the density of 40 is spent.
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 100, 0), 60);
    EXPECT_EQ(traceLineOneWay(3, 5, 20, 9, 5, 20, 100, 0), 100); // above the trees
    // Running out stops at the first hex that makes the budget negative.
    map.cover(5, 5, 15, 40).cover(6, 5, 15, 40);
    // Three hexes of cover now stand in a row at 40 each: 50 - 40 = 10, then 10 - 40 = -30. The
    // third is not charged, which would give -70, and the negative rest is returned as it is, not
    // turned into -1.
    EXPECT_EQ(traceLineOneWay(3, 5, 10, 9, 5, 10, 50, 0), -30);
    EXPECT_EQ(traceLineBothWays(3, 5, 9, 5, 10, 10, 50, 0), -30);
}

TEST_F(TraceTest, BothWaysUsesTheSameStartingBudget) {
    MapBuilder map(20, 20);
    map.cover(6, 6, 15, 20);
    int16_t there = traceLineOneWay(3, 4, 10, 10, 9, 10, 100, 0);
    int16_t back = traceLineOneWay(10, 9, 10, 3, 4, 10, 100, 0);
    // The way back starts again from the full 100, so the result equals the back trace made alone.
    // Handing on what the way there left would charge cover crossed both ways twice.
    EXPECT_EQ(traceLineBothWays(3, 4, 10, 9, 10, 10, 100, 0), back);
    EXPECT_GE(there, 0);
}

TEST_F(TraceTest, ShotPath) {
    // No step is needed between equal points, so the path is empty.
    EXPECT_EQ(traceShotPath(10, 10, 10, 10, 0), 0);
    EXPECT_EQ(traceShotPath(0, 0, 10, 5, 0), 10);
    // The starting point is not stored: entry 0 is the first point after it and entry 9 the
    // target. The count of 10 is the longer of the two differences.
    EXPECT_EQ(gShotPath[9].x, 10);
    EXPECT_EQ(gShotPath[9].y, 5);
    EXPECT_EQ(gShotPath[0].x, 1);
    // Skipping drops the first points; a long path stores at most 640.
    EXPECT_EQ(traceShotPath(0, 0, 10, 0, 4), 10);
    // Four points are skipped, so the fifth comes first. The returned 10 still counts the skipped
    // ones.
    EXPECT_EQ(gShotPath[0].x, 5);
    // The return is the full length, not the number stored. Code that loops up to it must stop at
    // 640 entries itself.
    EXPECT_EQ(traceShotPath(0, 0, 2000, 0, 0), 2000);
    EXPECT_EQ(gShotPath[639].x, 640);
}

// ---- Map objects ----

class MapObjectTest : public StateTest {};

TEST_F(MapObjectTest, StackingAndFlagMarker) {
    MapBuilder map(20, 20);
    std::vector<int32_t> recorded;
    // The hook lambda captures nothing and reaches the local list through this static pointer, so
    // the pointer must be set before the first unit is placed.
    static std::vector<int32_t>* sink;
    sink = &recorded;
    gStateHooks.recordMapObject = [](int32_t k) { sink->push_back(k); };
    int16_t a = makeUnit(0, 13, 5, 5);
    int16_t b = makeUnit(0, 13, 5, 5);
    int16_t c = makeUnit(1, 1, 5, 5);
    // Places count from 0, and units of both sides share one stack: c belongs to side 1 but still
    // takes place 2.
    EXPECT_EQ(gLoc[a].stackPlace, 0);
    EXPECT_EQ(gLoc[b].stackPlace, 1);
    EXPECT_EQ(gLoc[c].stackPlace, 2);
    EXPECT_EQ(gLoc[c].stackCount, 3);
    // Each unit has a second record, its flag, at kLocNationBase plus the unit's index. It follows
    // the unit's hex and carries its side.
    EXPECT_EQ(gLoc[tqz::kLocNationBase + c].x, 5);
    EXPECT_EQ(gLoc[tqz::kLocNationBase + c].owner, 1);

    // Drops what making the three units recorded, so that only the move below is compared.
    recorded.clear();
    placeMapObject(a, 7, 7);
    // When a leaves, b moves down from place 1 to 0 and the count falls from 3 to 2.
    EXPECT_EQ(gLoc[b].stackPlace, 0);
    EXPECT_EQ(gLoc[b].stackCount, 2);
    EXPECT_EQ(gLoc[a].stackCount, 1);
    EXPECT_EQ(recorded, (std::vector<int32_t>{a, tqz::kLocNationBase + a}));

    // An abandoned unit's flag stays where it was.
    gUnit[b].status = kStatusAbandoned;
    placeMapObject(b, 8, 8);
    EXPECT_EQ(gLoc[tqz::kLocNationBase + b].x, 5);
    removeMapObject(b);
    EXPECT_EQ(gLoc[b].x, -1);
    placeMapObject(32000, 1, 1); // ignored
}

TEST_F(MapObjectTest, BorderHexesAreNotRestacked) {
    MapBuilder map(20, 20);
    int16_t a = makeUnit(0, 13, 0, 5);
    // The count is 0 although a stands on this very hex: border hexes are turned away before any
    // unit is looked at.
    EXPECT_EQ(restackHex(0, 5), 0);
    EXPECT_EQ(restackHex(19, 5), 0);
    EXPECT_EQ(gLoc[a].x, 0);
}

// The places as the two walks over the units gave them.
int16_t restackHexTwoWalks(int16_t x, int16_t y) {
    // Returns before writing anything, so old places on border hexes stay as they were and the
    // fast form must leave them alone too.
    if (x <= 0 || y <= 0 || x >= gMaxX - 1 || y >= gMaxY - 1) return 0;
    // Every record in the stack carries the total, which is known only after a full walk; hence
    // one walk to count and a second to write.
    int count = 0;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gLoc[u].x == x && gLoc[u].y == y) ++count;
    int place = 0;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u)
        if (gUnit[u].inUse && gLoc[u].x == x && gLoc[u].y == y) {
            gLoc[u].stackPlace = static_cast<uint8_t>(place++);
            gLoc[u].stackCount = static_cast<uint8_t>(count);
        }
    return static_cast<int16_t>(count);
}

// Compares the unit and the flag records, so a stray write to either shows up. The list passed in
// must hold kMaxLoc entries.
bool sameStacks(const std::vector<LocRec>& want) {
    for (int k = 0; k < tqz::kMaxLoc; ++k) {
        const LocRec &a = gLoc[k], &b = want[static_cast<size_t>(k)];
        if (a.x != b.x || a.y != b.y || a.stackPlace != b.stackPlace || a.stackCount != b.stackCount) return false;
    }
    return true;
}

TEST_F(MapObjectTest, RestackingAtOnceAndDeferredGiveThePlacesOfTheTwoWalks) {
    MapBuilder map(12, 10);
    gStateHooks.recordMapObject = [](int32_t) {};
    uint32_t seed = 48;
    auto pick = [&](int lo, int hi) {
        // A fixed seed and unsigned arithmetic, which wraps by definition, give the same numbers
        // on each run. The shift drops the low bits, which repeat soonest in such a generator.
        // Both lo and hi can come up.
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    std::vector<LocRec> locs(tqz::kMaxLoc);
    for (int round = 0; round < 40; ++round) {
        // Crowded stacks, border hexes, units out of use, stale places.
        gUnitCount = static_cast<int16_t>(pick(0, 300));
        for (int u = 0; u < gUnitCount; ++u) {
            gUnit[u].inUse = static_cast<uint8_t>(pick(0, 5) != 0);
            gLoc[u].x = static_cast<int16_t>(pick(-1, 12));
            gLoc[u].y = static_cast<int16_t>(pick(-1, 10));
            // Random leftovers, not zeros, so that a record wrongly skipped or wrongly written is
            // very likely to differ.
            gLoc[u].stackPlace = static_cast<uint8_t>(pick(0, 255));
            gLoc[u].stackCount = static_cast<uint8_t>(pick(0, 255));
        }
        // Both forms must start from the same records, so these are kept and copied back after the
        // reference has run.
        const std::vector<LocRec> start(gLoc, gLoc + tqz::kMaxLoc);
        std::vector<int16_t> counts;
        for (int16_t x = -1; x <= 12; ++x)
            for (int16_t y = -1; y <= 10; ++y)
                counts.push_back(restackHexTwoWalks(x, y));
        std::copy(gLoc, gLoc + tqz::kMaxLoc, locs.begin());
        std::copy(start.begin(), start.end(), gLoc);
        size_t k = 0;
        // Goes over the hexes in the same order as the loop above, because counts is read by
        // position.
        for (int16_t x = -1; x <= 12; ++x)
            for (int16_t y = -1; y <= 10; ++y)
                ASSERT_EQ(restackHex(x, y), counts[k++]);
        ASSERT_TRUE(sameStacks(locs)) << "round " << round;

        // Markers moved about, restacking each time and then all at the end.
        std::vector<int> moves;
        for (int i = 0; i < 200; ++i)
            moves.push_back(pick(0, 299) * 1000 + pick(-1, 12) * 20 + pick(-1, 10) + 1);
        auto moveMarkers = [&]() {
            for (int m : moves)
                placeMapObject(tqz::kLocNationBase + m / 1000, static_cast<int16_t>((m % 1000) / 20 - 1),
                               static_cast<int16_t>(m % 20 - 1));
        };
        const std::vector<LocRec> before(gLoc, gLoc + tqz::kMaxLoc);
        moveMarkers();
        std::copy(gLoc, gLoc + tqz::kMaxLoc, locs.begin());
        std::copy(before.begin(), before.end(), gLoc);
        {
            // Restacking waits until this outer guard ends, so the stacks may be compared only
            // after the closing brace.
            DeferredRestack outer;
            {
                DeferredRestack inner; // only the last to end restacks
                moveMarkers();
            }
        }
        ASSERT_TRUE(sameStacks(locs)) << "round " << round;
    }
}

// A unit moved alone is restacked on the hex it leaves and the one it enters, as the two walks
// over the units give them: on and off the map, to a border hex, to its own hex, crowded stacks,
// units out of use and past the unit count.
TEST_F(MapObjectTest, AMovedUnitGetsThePlacesOfTheTwoWalksOnBothHexes) {
    MapBuilder map(12, 10);
    gStateHooks.recordMapObject = [](int32_t) {};
    uint32_t seed = 4848;
    auto pick = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int round = 0; round < 40; ++round) {
        gUnitCount = static_cast<int16_t>(pick(1, 300));
        // Fills 320 records while the count is at most 300, so a move can pick a unit past the
        // count. Such a unit changes its hex but takes no place in a stack.
        for (int u = 0; u < 320; ++u) {
            gUnit[u].inUse = static_cast<uint8_t>(pick(0, 5) != 0);
            gUnit[u].status = static_cast<uint8_t>(pick(0, 1) ? kStatusReady : kStatusAbandoned);
            gLoc[u].x = static_cast<int16_t>(pick(-1, 12));
            gLoc[u].y = static_cast<int16_t>(pick(-1, 10));
            gLoc[u].stackPlace = static_cast<uint8_t>(pick(0, 255));
            gLoc[u].stackCount = static_cast<uint8_t>(pick(0, 255));
        }
        for (int move = 0; move < 50; ++move) {
            const int16_t k = static_cast<int16_t>(pick(0, 319));
            int16_t x = static_cast<int16_t>(pick(-1, 12)), y = static_cast<int16_t>(pick(-1, 10));
            // About one move in ten goes to the unit's own hex, where the hex left and the hex
            // entered are the same.
            if (pick(0, 9) == 0) x = gLoc[k].x, y = gLoc[k].y;
            // Read before the reference overwrites the position; without it the hex being left
            // could not be restacked.
            const int16_t oldX = gLoc[k].x, oldY = gLoc[k].y;
            const std::vector<LocRec> before(gLoc, gLoc + tqz::kMaxUnits);
            gLoc[k].x = x;
            gLoc[k].y = y;
            restackHexTwoWalks(x, y);
            restackHexTwoWalks(oldX, oldY);
            const std::vector<LocRec> want(gLoc, gLoc + tqz::kMaxUnits);
            // Puts the unit back on its old hex, so that placeMapObject makes the whole move
            // itself.
            std::copy(before.begin(), before.end(), gLoc);
            placeMapObject(k, x, y);
            // Looks at every unit record, not just the two hexes, so a change to an uninvolved
            // stack fails as well.
            for (int u = 0; u < tqz::kMaxUnits; ++u) {
                const LocRec &a = gLoc[u], &b = want[static_cast<size_t>(u)];
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.stackPlace == b.stackPlace &&
                            a.stackCount == b.stackCount)
                    << "round " << round << " move " << move << " unit " << u;
            }
        }
    }
}

// The first unit on a hex is the lowest in use below the unit count whose map object stands there:
// stacked hexes, units out of use, units past the count, hexes off the map (none for the map's).
TEST_F(MapObjectTest, TheFirstUnitOnAHexIsTheLowestInUseStandingThere) {
    MapBuilder map(6, 5); // units stand off the map too, and on it only a map hex counts
    uint32_t seed = 4849;
    auto pick = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int round = 0; round < 40; ++round) {
        gUnitCount = static_cast<int16_t>(pick(0, 300));
        for (int u = 0; u < 320; ++u) {
            gUnit[u].inUse = static_cast<uint8_t>(pick(0, 3) != 0);
            gLoc[u].x = static_cast<int16_t>(pick(-1, 6));
            gLoc[u].y = static_cast<int16_t>(pick(-1, 6));
        }
        for (int16_t x = -2; x <= 7; ++x)
            for (int16_t y = -2; y <= 7; ++y) {
                int16_t want = -1;
                // The walk goes upward and ends at the first match, which makes it the lowest
                // index; -1 stays when nobody stands there.
                for (int16_t u = 0; u < gUnitCount && want < 0; ++u)
                    if (gUnit[u].inUse && gLoc[u].x == x && gLoc[u].y == y) want = u;
                ASSERT_EQ(firstUnitOnHex(x, y), want) << "round " << round << " hex " << x << "," << y;
                // The two lookups differ only off the map: a unit at (6,2) is found by
                // firstUnitOnHex, but column 6 is past the last column, 5, and firstUnitOnMapHex
                // gives -1.
                const bool onMap = x >= 0 && y >= 0 && x < 6 && y < 5;
                ASSERT_EQ(firstUnitOnMapHex(x, y), onMap ? want : -1)
                    << "round " << round << " hex " << x << "," << y;
            }
    }
}

// ---- Waits ----

namespace {
// Kept outside the test so that hooks without captures can change them; the test sets them back
// before it counts.
int sServices = 0;
int sPolls = 0;
int sDelays = 0;
bool sKey = false;
} // namespace

TEST_F(HelpersTest, WaitsPumpMessagesAndStopOnKey) {
    sServices = sPolls = sDelays = 0;
    gStateHooks.serviceMessages = [] { ++sServices; };
    gStateHooks.pollButtons = [] { ++sPolls; };
    gStateHooks.recordDelay = [](int32_t) { ++sDelays; };
    // How often messages and buttons are served depends on timing, so only "at least once" is
    // asked. The delay itself is recorded exactly once.
    waitMilliseconds(30);
    EXPECT_GT(sServices, 0);
    EXPECT_GT(sPolls, 0);
    EXPECT_EQ(sDelays, 1);

    sServices = 0;
    // With waits off, both forms must return without serving messages. The switch goes back on
    // below because the key test needs a real wait.
    gWaitsEnabled = 0;
    waitMilliseconds(30);
    waitOrKey(30);
    EXPECT_EQ(sServices, 0);
    gWaitsEnabled = 1;

    sKey = false;
    int consumed = 0;
    static int* consumedPtr;
    consumedPtr = &consumed;
    gStateHooks.inputArrived = [] { return sKey = !sKey; }; // a key on the first pass
    gStateHooks.consumeKey = [] { ++*consumedPtr; };
    // The wait is long enough that only the key can end the test quickly, and that key must be
    // consumed once.
    waitOrKey(100000);
    EXPECT_EQ(consumed, 1);
}
