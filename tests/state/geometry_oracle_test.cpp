// The fast forms of the distance, bearing and line-trace helpers against the forms they replace,
// kept here as the oracles: every difference a map of up to 160 x 200 hexes can give (and some
// beyond), a wide random sample of the whole argument range, and random lines over rough ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {
int16_t oracleIntegerDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int32_t dx = x2 - x1, dy = y2 - y1;
    int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy;
    int64_t lo = std::max(std::abs(dx), std::abs(dy));
    int64_t hi = 2 * lo;
    while (lo < hi) {
        int64_t mid = (lo + hi + 1) / 2;
        if (mid * mid <= sum)
            lo = mid;
        else
            hi = mid - 1;
    }
    int64_t g = lo;
    if (g * g == sum) return static_cast<int16_t>(g);
    return static_cast<int16_t>(sum > g * g + g ? g + 1 : g);
}

int16_t oracleBearing(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    HexDelta d = hexDelta(x1, y1, x2, y2);
    double h = std::sqrt(double(d.dX) * d.dX + double(d.dY) * d.dY);
    if (!(h > 0.0)) return 0;
    double c = double(d.dX) / h;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    double e = std::acos(c) * 180.0 / 3.14159265358979323846;
    if (!std::isfinite(e)) return 0;
    if (d.dY < 0) e = 360.0 - e;
    int b = static_cast<int>(e + 0.5);
    return static_cast<int16_t>(b >= 360 ? b - 360 : b);
}

// The one-way trace as it was: the shared tracer stepped axis by axis.
int16_t oracleTraceOneWay(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2,
                          int16_t budget, int16_t smokeMode) {
    if (x1 < 1 || y1 < 1 || x2 < 1 || y2 < 1) return -1;
    if (x1 > gMaxX - 1 || x2 > gMaxX - 1 || y1 > gMaxY - 1 || y2 > gMaxY - 1) return -1;
    beginLineTrace(x1, y1, h1, x2, y2, h2);
    int16_t lastX = x1, lastY = y1;
    int32_t left = budget;
    for (int32_t i = 0; i < traceStepCount(); ++i) {
        stepTraceAxis(0);
        stepTraceAxis(1);
        stepTraceAxis(2);
        int16_t x, y;
        fromDoubledCoords(traceAxisPosition(0), traceAxisPosition(1), &x, &y);
        if (x == lastX && y == lastY) continue;
        if (x == x2 && y == y2) return static_cast<int16_t>(left);
        lastX = x;
        lastY = y;
        if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY || x >= tqz::kMapCols || y >= tqz::kMapRows) return -1;
        const BlockRec& b = gBlock[hexIndex(x, y)];
        int32_t lineHeight = traceAxisPosition(2);
        if (lineHeight < b.height) return -1;
        if (smokeMode)
            left -= b.smoke == 101 ? 15 : b.smoke / 15;
        else
            left -= b.smoke;
        if (b.height + b.coverHeight > lineHeight) left -= b.coverDensity;
        if (left < 0) return static_cast<int16_t>(std::max<int32_t>(left, -32768));
    }
    return static_cast<int16_t>(left);
}

// From hexes of both row parities in the middle of a 420 x 420 field every difference of up to 210
// columns and rows each way is reached: wider than any map.
template <typename Fast, typename Oracle> void compareOverField(Fast fast, Oracle oracle, int repeats) {
    int bad = 0;
    for (int16_t y1 = 210; y1 <= 211; ++y1)
        for (int16_t x2 = 0; x2 <= 420; ++x2)
            for (int16_t y2 = 0; y2 <= 420; ++y2)
                for (int r = 0; r < repeats; ++r)
                    if (fast(210, y1, x2, y2) != oracle(210, y1, x2, y2) && ++bad < 5)
                        ADD_FAILURE() << "(210," << y1 << ") to (" << x2 << "," << y2 << ")";
    EXPECT_EQ(bad, 0);
}

template <typename Fast, typename Oracle> void compareAtRandom(Fast fast, Oracle oracle) {
    std::mt19937 rng(48);
    std::uniform_int_distribution<int> any(-32768, 32767), near(-2, 420);
    int bad = 0;
    for (int i = 0; i < 400000; ++i) {
        const bool wide = i % 2 == 0;
        int16_t v[4];
        for (int16_t& c : v)
            c = static_cast<int16_t>(wide ? any(rng) : near(rng));
        if (fast(v[0], v[1], v[2], v[3]) != oracle(v[0], v[1], v[2], v[3]) && ++bad < 5)
            ADD_FAILURE() << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
    }
    EXPECT_EQ(bad, 0);
}
} // namespace

TEST(GeometryOracle, IntegerDistanceMatchesTheBinarySearch) {
    compareOverField(integerDistance, oracleIntegerDistance, 1);
    compareAtRandom(integerDistance, oracleIntegerDistance);
}

// Each bearing is asked twice: the first works it out, the second reads what was kept.
TEST(GeometryOracle, BearingMatchesTheArcCosine) {
    compareOverField(bearingBetweenHexes, oracleBearing, 2);
    compareAtRandom(bearingBetweenHexes, oracleBearing);
}

class TraceOracle : public statefix::StateTest {};

// Random lines, heights, budgets and smoke modes over random hills, cover and smoke (burning hexes
// too), ends on and past the borders: the same result and the tracer left in the same place.
TEST_F(TraceOracle, OneWayTraceMatchesTheSteppedTracer) {
    std::mt19937 rng(4848);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int bad = 0;
    for (int mapNo = 0; mapNo < 6; ++mapNo) {
        const int w = pick(8, 160), h = pick(8, 200);
        statefix::MapBuilder map(w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                BlockRec& b = statefix::block(x, y);
                b.height = static_cast<int16_t>(pick(-3, 40));
                if (pick(0, 3) == 0) {
                    b.coverHeight = static_cast<int16_t>(pick(0, 20));
                    b.coverDensity = static_cast<int16_t>(pick(-2, 12));
                }
                const int smoke = pick(0, 12);
                b.smoke = static_cast<uint8_t>(smoke < 8 ? 0 : smoke == 8 ? 101 : pick(1, 100));
            }
        for (int i = 0; i < 20000; ++i) {
            const int16_t x1 = static_cast<int16_t>(pick(-1, w)), y1 = static_cast<int16_t>(pick(-1, h));
            const int16_t x2 = static_cast<int16_t>(pick(-1, w)), y2 = static_cast<int16_t>(pick(-1, h));
            const int16_t h1 = static_cast<int16_t>(pick(-5, 300)), h2 = static_cast<int16_t>(pick(-5, 300));
            const int16_t budget = static_cast<int16_t>(pick(0, 60)), mode = static_cast<int16_t>(pick(0, 1));
            const int16_t want = oracleTraceOneWay(x1, y1, h1, x2, y2, h2, budget, mode);
            const int16_t wantAxes[3] = {traceAxisPosition(0), traceAxisPosition(1), traceAxisPosition(2)};
            const int16_t got = traceLineOneWay(x1, y1, h1, x2, y2, h2, budget, mode);
            const bool same = got == want && traceAxisPosition(0) == wantAxes[0] &&
                              traceAxisPosition(1) == wantAxes[1] && traceAxisPosition(2) == wantAxes[2];
            if (!same && ++bad < 5)
                ADD_FAILURE() << "map " << w << "x" << h << ": (" << x1 << "," << y1 << "," << h1 << ") to ("
                              << x2 << "," << y2 << "," << h2 << ") budget " << budget << " mode " << mode
                              << ": " << got << " not " << want;
        }
    }
    EXPECT_EQ(bad, 0);
}

namespace {
// The lowest direction the marks give (the walk directionsTowardHex used to return it by), and the
// start of a trace set up from it as the tracer's set steps did.
TEST(TraceStartOracle, TraceStartsFromTheLowestMarkedDirection) {
    static constexpr int16_t kStartX[6] = {1, 1, 0, 0, 0, 1};
    static constexpr int16_t kStartY[6] = {0, 1, 1, 1, 0, 0};
    static constexpr int16_t kEndX[6] = {0, 0, 1, 1, 1, 0};
    static constexpr int16_t kEndY[6] = {1, 0, 0, 0, 1, 1};
    for (int16_t y1 = 40; y1 <= 41; ++y1)
        for (int16_t x2 = 10; x2 <= 70; ++x2)
            for (int16_t y2 = 10; y2 <= 70; ++y2) {
                const int16_t x1 = 40;
                uint8_t marks[6];
                ASSERT_EQ(directionsTowardHex(marks, x1, y1, x2, y2), 6);
                int16_t lowest = 0;
                while (lowest < 5 && !marks[lowest])
                    ++lowest;
                ASSERT_EQ(directionsTowardHex(nullptr, x1, y1, x2, y2), lowest) << x2 << "," << y2;
                beginLineTrace(x1, y1, 5, x2, y2, 9);
                const int X1 = 2 * x1 + (y1 & 1) + kStartX[lowest], Y1 = 2 * y1 + kStartY[lowest];
                const int X2 = 2 * x2 + (y2 & 1) + kEndX[lowest], Y2 = 2 * y2 + kEndY[lowest];
                ASSERT_EQ(traceAxisPosition(0), X1);
                ASSERT_EQ(traceAxisPosition(1), Y1);
                ASSERT_EQ(traceAxisPosition(2), 5);
                ASSERT_EQ(traceStepCount(), std::max(std::abs(X2 - X1), std::abs(Y2 - Y1)));
            }
}
} // namespace
