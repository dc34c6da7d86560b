// The fast forms of the distance and bearing helpers against the formulas they replace, kept here
// as the oracles: every difference a map of up to 160 x 200 hexes can give (and some beyond), and a
// wide random sample of the whole argument range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "state/helpers.h"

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

// From hexes of both row parities in the middle of a 420 x 420 field every difference of up to 210
// columns and rows each way is reached: wider than any map.
template <typename Fast, typename Oracle>
void compareOverField(Fast fast, Oracle oracle, int repeats) {
    int bad = 0;
    for (int16_t y1 = 210; y1 <= 211; ++y1)
        for (int16_t x2 = 0; x2 <= 420; ++x2)
            for (int16_t y2 = 0; y2 <= 420; ++y2)
                for (int r = 0; r < repeats; ++r)
                    if (fast(210, y1, x2, y2) != oracle(210, y1, x2, y2) && ++bad < 5)
                        ADD_FAILURE() << "(210," << y1 << ") to (" << x2 << "," << y2 << ")";
    EXPECT_EQ(bad, 0);
}

template <typename Fast, typename Oracle>
void compareAtRandom(Fast fast, Oracle oracle) {
    std::mt19937 rng(48);
    std::uniform_int_distribution<int> any(-32768, 32767), near(-2, 420);
    int bad = 0;
    for (int i = 0; i < 400000; ++i) {
        const bool wide = i % 2 == 0;
        int16_t v[4];
        for (int16_t& c : v) c = static_cast<int16_t>(wide ? any(rng) : near(rng));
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
