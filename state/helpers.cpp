#include "state/helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/clock.h"
#include "state/hooks.h"
#include "state/state.h"

namespace {
constexpr int16_t kBearing[6] = {0, 63, 117, 180, 243, 297};

// The line tracer: three axes (X, Y, height), shared by every trace.
struct TraceAxis {
    int32_t step = 1, delta = 0, acc = 0, pos = 0;
};
TraceAxis sAxis[3];
int32_t sSteps = 0;
int16_t sLastX = 0, sLastY = 0;
} // namespace

void stepHex(int16_t direction, int16_t count, int16_t x, int16_t y, int16_t* outX, int16_t* outY) {
    if (direction >= 0 && direction < 6) {
        for (int i = 0; i < count; ++i)
            stepHexOnce(direction, x, y);
    }
    *outX = x;
    *outY = y;
}

int16_t directionsTowardHex(uint8_t* flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    HexDelta d = hexDelta(x1, y1, x2, y2);
    if (!flags) return hexDeltaDirection(d);
    uint8_t marks[6] = {0, 0, 0, 0, 0, 0};
    int q = (d.dX < 0 ? 1 : 0) + (d.dY < 0 ? 2 : 0);
    int32_t wide = 2 * d.absX, tall = 3 * d.absY;
    if (wide < tall) {
        marks[kHexDiagonal[q]] = 1;
    } else {
        marks[d.dX >= 0 ? 0 : 3] = 1;
        if (wide == tall) marks[kHexDiagonal[q]] = 1;
    }
    std::memcpy(flags, marks, 6);
    return 6;
}

int16_t wrapDirection(int16_t d) {
    return wrapIndex(d, 6);
}

int16_t wrapIndex(int16_t v, int16_t n) {
    if (v < 0) return static_cast<int16_t>(v + n);
    if (v >= n) return static_cast<int16_t>(v - n);
    return v;
}

int16_t integerDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int32_t dx = x2 - x1, dy = y2 - y1;
    int64_t sum = int64_t(dx) * dx + int64_t(dy) * dy;
    // The integer square root: the double root of a sum below 2^34 is within one of it, and the two
    // steps make it exact.
    int64_t g = static_cast<int64_t>(std::sqrt(static_cast<double>(sum)));
    while (g * g > sum)
        --g;
    while ((g + 1) * (g + 1) <= sum)
        ++g;
    if (g * g == sum) return static_cast<int16_t>(g);
    return static_cast<int16_t>(sum > g * g + g ? g + 1 : g);
}

namespace {
// Bearing in degrees (0 along +X, 90 toward larger Y) of a doubled-coordinate difference, 0 for none.
int16_t bearingFromDelta(int16_t dX, int16_t dY) {
    double h = std::sqrt(double(dX) * dX + double(dY) * dY);
    if (!(h > 0.0)) return 0;
    double c = double(dX) / h;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    double e = std::acos(c) * 180.0 / 3.14159265358979323846;
    if (!std::isfinite(e)) return 0;
    if (dY < 0) e = 360.0 - e;
    int b = static_cast<int>(e + 0.5);
    return static_cast<int16_t>(b >= 360 ? b - 360 : b);
}

// Bearings of the doubled-coordinate differences a map can give (dY is always even), worked out by
// bearingFromDelta on first use and kept: the spotting pass asks for millions a turn, and the acos
// was its largest single cost. An entry holds the bearing + 1; 0 is not yet worked out.
constexpr int kBearingSpanX = 2 * tqz::kMapCols + 80;
constexpr int kBearingSpanY = tqz::kMapRows;
uint16_t sBearingOf[2 * kBearingSpanX + 1][2 * kBearingSpanY + 1];
} // namespace

int16_t hexDeltaBearing(const HexDelta& d) {
    const int ix = d.dX + kBearingSpanX, iy = d.dY / 2 + kBearingSpanY;
    if (ix < 0 || ix > 2 * kBearingSpanX || iy < 0 || iy > 2 * kBearingSpanY)
        return bearingFromDelta(d.dX, d.dY);
    uint16_t& held = sBearingOf[ix][iy];
    if (held == 0) held = static_cast<uint16_t>(bearingFromDelta(d.dX, d.dY) + 1);
    return static_cast<int16_t>(held - 1);
}

int16_t normaliseBearing(int16_t a) {
    if (a > 359) return static_cast<int16_t>(a - 360);
    if (a < 0) return static_cast<int16_t>(a + 360);
    return a;
}

int16_t circularDifference(int16_t start, int16_t end, int16_t n) {
    int32_t d = int32_t(end) - start;
    if (d < -(n / 2)) return static_cast<int16_t>(n + d);
    if (d > n / 2) return static_cast<int16_t>(d - n);
    return static_cast<int16_t>(d);
}

int16_t hexDirectionBearing(int16_t direction) {
    if (direction < 0 || direction > 5) return 0;
    return kBearing[direction];
}

// ---- Line tracing ----

namespace {
// One step of an axis: the walk of stepTraceAxis, for an axis the caller may hold in a local.
inline void advanceAxis(TraceAxis& a, int32_t steps) {
    a.acc += a.delta;
    while (static_cast<uint32_t>(a.acc) >= static_cast<uint32_t>(steps)) {
        a.pos += a.step;
        a.acc -= steps;
    }
}
// advanceAxis for an axis whose delta is at most the step count (the X and Y axes of a trace): its
// accumulator stays below the count, so one carry at most.
inline void advanceFlatAxis(TraceAxis& a, int32_t steps) {
    a.acc += a.delta;
    if (a.acc >= steps) {
        a.pos += a.step;
        a.acc -= steps;
    }
}
} // namespace

void setTraceAxis(int16_t from, int16_t to, int16_t axis) {
    if (axis < 0 || axis > 2) return;
    TraceAxis& a = sAxis[axis];
    a.step = to >= from ? 1 : -1;
    a.delta = std::abs(int32_t(to) - from);
    a.pos = from;
}

void resetTraceAxis(int16_t axis) {
    if (axis < 0 || axis > 2) return;
    sAxis[axis].acc = axis == 2 ? sSteps / 2 : 0;
}

void stepTraceAxis(int16_t axis) {
    if (axis < 0 || axis > 2 || sSteps <= 0) return;
    advanceAxis(sAxis[axis], sSteps);
}

int16_t traceAxisPosition(int16_t axis) {
    if (axis < 0 || axis > 2) return 0;
    return static_cast<int16_t>(sAxis[axis].pos);
}

int16_t traceStepCount() {
    return static_cast<int16_t>(sSteps);
}

namespace {
// An axis as setTraceAxis leaves it, its accumulator at start.
inline TraceAxis axisFromTo(int16_t from, int16_t to, int32_t acc) {
    TraceAxis a;
    a.step = to >= from ? 1 : -1;
    a.delta = std::abs(int32_t(to) - from);
    a.acc = acc;
    a.pos = from;
    return a;
}

// The three axes and the step count of a trace from (x1, y1) to (x2, y2), worked out in the caller's
// locals: the set and reset steps of beginLineTrace without the shared tracer.
inline int32_t startTrace(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2,
                          TraceAxis& ax, TraceAxis& ay, TraceAxis& ah) {
    static constexpr int16_t kStartX[6] = {1, 1, 0, 0, 0, 1};
    static constexpr int16_t kStartY[6] = {0, 1, 1, 1, 0, 0};
    static constexpr int16_t kEndX[6] = {0, 0, 1, 1, 1, 0};
    static constexpr int16_t kEndY[6] = {1, 0, 0, 0, 1, 1};
    int16_t X1, Y1, X2, Y2;
    toDoubledCoords(x1, y1, &X1, &Y1);
    toDoubledCoords(x2, y2, &X2, &Y2);
    const int16_t e = hexDeltaDirection(hexDelta(x1, y1, x2, y2));
    ax = axisFromTo(static_cast<int16_t>(X1 + kStartX[e]), static_cast<int16_t>(X2 + kEndX[e]), 0);
    ay = axisFromTo(static_cast<int16_t>(Y1 + kStartY[e]), static_cast<int16_t>(Y2 + kEndY[e]), 0);
    const int32_t steps = std::max(ax.delta, ay.delta);
    ah = axisFromTo(h1, h2, steps / 2);
    return steps;
}
} // namespace

void beginLineTrace(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2) {
    sLastX = x1;
    sLastY = y1;
    sSteps = startTrace(x1, y1, h1, x2, y2, h2, sAxis[0], sAxis[1], sAxis[2]);
}

namespace {
// A hex as one word: the walk compares both halves at once.
inline uint32_t packHex(int16_t x, int16_t y) {
    return static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
}

// What a hex the line crosses at lineHeight (not under its ground) takes of the sight budget: its
// smoke (in smoke mode, optics that see through: a burning hex 15, else a fifteenth), and its cover
// where the cover rises above the line.
inline int32_t sightCostOfHex(const BlockRec& b, int32_t lineHeight, bool smokeMode) {
    const int32_t smoke = smokeMode ? (b.smoke == 101 ? 15 : b.smoke / 15) : b.smoke;
    return b.height + b.coverHeight > lineHeight ? smoke + b.coverDensity : smoke;
}

// The walk of a trace over the hexes from last (its first) to end, the axes in the caller's locals.
// One of the X and Y axes has the step count for its delta (XMajor: the X axis): it moves one place
// at every step and its accumulator stays 0, so it needs no test.
template <bool XMajor>
inline int32_t walkTrace(TraceAxis& ax, TraceAxis& ay, TraceAxis& ah, int32_t steps, uint32_t& last,
                         uint32_t end, int32_t budget, int16_t smokeMode) {
    // The map test of each hex as one unsigned compare an axis (below 0 wraps past the limit).
    const uint32_t cols = static_cast<uint32_t>(std::clamp<int32_t>(gMaxX, 0, tqz::kMapCols));
    const uint32_t rows = static_cast<uint32_t>(std::clamp<int32_t>(gMaxY, 0, tqz::kMapRows));
    // The height axis's delta as whole places a step and a remainder: advanceAxis's carries come to
    // the whole places, then at most one more (its accumulator stays below the step count).
    const int32_t whole = steps <= 0 || ah.delta < steps ? 0 : ah.delta / steps; // divides only a steep line
    const int32_t part = ah.delta - whole * steps, wholeStep = whole * ah.step;
    int32_t left = budget;
    for (int32_t i = 0; i < steps; ++i) {
        if (XMajor) {
            ax.pos += ax.step;
            advanceFlatAxis(ay, steps);
        } else {
            advanceFlatAxis(ax, steps);
            ay.pos += ay.step;
        }
        ah.pos += wholeStep;
        ah.acc += part;
        if (ah.acc >= steps) {
            ah.pos += ah.step;
            ah.acc -= steps;
        }
        int16_t x, y;
        fromDoubledCoords(static_cast<int16_t>(ax.pos), static_cast<int16_t>(ay.pos), &x, &y);
        const uint32_t hex = packHex(x, y);
        if (hex == last) continue;
        if (hex == end) return left;
        last = hex;
        // The shifted ends can touch a hex past the last map column; such a line is off the map.
        if (static_cast<uint32_t>(x) >= cols || static_cast<uint32_t>(y) >= rows) return -1;
        const BlockRec& b = gBlock[hexIndex(x, y)];
        const int32_t lineHeight = ah.pos;
        if (lineHeight < b.height) return -1;
        left -= sightCostOfHex(b, lineHeight, smokeMode != 0);
        if (left < 0) return std::max<int32_t>(left, -32768);
    }
    return left;
}

// Every hex the walk from the axes' starts to their ends can reach lies within the map and the
// per-hex arrays, for ends (x1, y1) and (x2, y2) of at least 1: a hex's column is at most half its
// X, its row half its Y. Only a line to the last column can reach past it (the shifted end).
inline bool traceStaysOnMap(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const TraceAxis& ax,
                            const TraceAxis& ay) {
    const int32_t cols = std::clamp<int32_t>(gMaxX, 0, tqz::kMapCols);
    const int32_t rows = std::clamp<int32_t>(gMaxY, 0, tqz::kMapRows);
    if (x1 >= cols || x2 >= cols || y1 >= rows || y2 >= rows) return false; // (and the doubled ends fit)
    const int32_t maxX = std::max(ax.pos, ax.pos + ax.step * ax.delta);
    const int32_t maxY = std::max(ay.pos, ay.pos + ay.step * ay.delta);
    return maxX / 2 < cols && maxY / 2 < rows;
}

// walkTrace for a trace all of whose hexes lie within the map (traceLineOneWay checks it from its
// ends: the walk moves each axis from its start toward its end and never past): no map test a hex.
// Every position is then at least 1 (the ends' hexes are at least 1), so the halving of
// fromDoubledCoords is a shift, and a hex is its index in the per-hex arrays (last and end too).
// The smoke mode a template argument: the spotting pass and the fire rules trace each kind often.
template <bool XMajor, bool SmokeMode>
inline int32_t walkTraceOnMap(TraceAxis& ax, TraceAxis& ay, TraceAxis& ah, int32_t steps, int32_t& last,
                              int32_t end, int32_t budget) {
    TraceAxis& major = XMajor ? ax : ay;
    TraceAxis& minor = XMajor ? ay : ax;
    const int32_t whole = steps <= 0 || ah.delta < steps ? 0 : ah.delta / steps; // divides only a steep line
    const int32_t part = ah.delta - whole * steps, wholeStep = whole * ah.step;
    // The axes in locals, written back when the walk ends; the major axis's end ends the loop (it
    // moves one place a step, steps in all).
    int32_t majorPos = major.pos;
    const int32_t majorStep = major.step, majorEnd = major.pos + major.step * steps;
    int32_t minorPos = minor.pos, minorAcc = minor.acc;
    const int32_t minorStep = minor.step, minorDelta = minor.delta;
    int32_t height = ah.pos, heightAcc = ah.acc;
    const int32_t heightStep = ah.step;
    int32_t left = budget, result;
    for (;;) {
        if (majorPos == majorEnd) {
            result = left;
            break;
        }
        majorPos += majorStep;
        minorAcc += minorDelta;
        if (minorAcc >= steps) {
            minorPos += minorStep;
            minorAcc -= steps;
        }
        height += wholeStep;
        heightAcc += part;
        if (heightAcc >= steps) {
            height += heightStep;
            heightAcc -= steps;
        }
        const uint32_t X = static_cast<uint32_t>(XMajor ? majorPos : minorPos);
        const uint32_t row = static_cast<uint32_t>(XMajor ? minorPos : majorPos) >> 1;
        const int32_t hex = static_cast<int32_t>(((X - (row & 1)) >> 1) * tqz::kMapRows + row);
        if (hex == last) continue;
        if (hex == end) {
            result = left;
            break;
        }
        last = hex;
        const BlockRec& b = gBlock[hex];
        if (height < b.height) {
            result = -1;
            break;
        }
        left -= sightCostOfHex(b, height, SmokeMode);
        if (left < 0) {
            result = std::max<int32_t>(left, -32768);
            break;
        }
    }
    major.pos = majorPos;
    minor.pos = minorPos;
    minor.acc = minorAcc;
    ah.pos = height;
    ah.acc = heightAcc;
    return result;
}
} // namespace

int16_t traceLineOneWay(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2,
                        int16_t budget, int16_t smokeMode) {
    if (x1 < 1 || y1 < 1 || x2 < 1 || y2 < 1) return -1;
    if (x1 > gMaxX - 1 || x2 > gMaxX - 1 || y1 > gMaxY - 1 || y2 > gMaxY - 1) return -1;
    // The walk keeps the tracer in locals and writes it back when it ends: the spotting pass traces
    // hundreds of thousands of lines a battle.
    TraceAxis ax, ay, ah;
    const int32_t steps = startTrace(x1, y1, h1, x2, y2, h2, ax, ay, ah);
    const bool xMajor = ax.delta == steps;
    int32_t result;
    if (traceStaysOnMap(x1, y1, x2, y2, ax, ay)) {
        int32_t last = hexIndex(x1, y1);
        const int32_t end = hexIndex(x2, y2);
        if (smokeMode)
            result = xMajor ? walkTraceOnMap<true, true>(ax, ay, ah, steps, last, end, budget)
                            : walkTraceOnMap<false, true>(ax, ay, ah, steps, last, end, budget);
        else
            result = xMajor ? walkTraceOnMap<true, false>(ax, ay, ah, steps, last, end, budget)
                            : walkTraceOnMap<false, false>(ax, ay, ah, steps, last, end, budget);
        sLastX = static_cast<int16_t>(last / tqz::kMapRows);
        sLastY = static_cast<int16_t>(last % tqz::kMapRows);
    } else {
        uint32_t last = packHex(x1, y1);
        const uint32_t end = packHex(x2, y2);
        result = xMajor ? walkTrace<true>(ax, ay, ah, steps, last, end, budget, smokeMode)
                        : walkTrace<false>(ax, ay, ah, steps, last, end, budget, smokeMode);
        sLastX = static_cast<int16_t>(last >> 16);
        sLastY = static_cast<int16_t>(last & 0xFFFF);
    }
    sSteps = steps;
    sAxis[0] = ax;
    sAxis[1] = ay;
    sAxis[2] = ah;
    return static_cast<int16_t>(result);
}

int16_t traceLineBothWays(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t h1, int16_t h2,
                          int16_t budget, int16_t smokeMode) {
    int16_t there = traceLineOneWay(x1, y1, h1, x2, y2, h2, budget, smokeMode);
    if (there < 0) return there;
    return traceLineOneWay(x2, y2, h2, x1, y1, h1, budget, smokeMode);
}

int16_t traceShotPath(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t skip) {
    if (X1 == X2 && Y1 == Y2) return 0;
    setTraceAxis(X1, X2, 0);
    setTraceAxis(Y1, Y2, 1);
    setTraceAxis(0, 0, 2);
    sSteps = std::max(sAxis[0].delta, sAxis[1].delta);
    resetTraceAxis(0);
    resetTraceAxis(1);
    resetTraceAxis(2);
    for (int32_t i = 0; i < sSteps && i < int32_t(skip) + 640; ++i) {
        stepTraceAxis(0);
        stepTraceAxis(1);
        stepTraceAxis(2);
        if (i >= skip) {
            gShotPath[i - skip].x = static_cast<int16_t>(sAxis[0].pos);
            gShotPath[i - skip].y = static_cast<int16_t>(sAxis[1].pos);
        }
    }
    return static_cast<int16_t>(sSteps);
}

// ---- Map objects ----

namespace {

bool stacksOnHex(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1;
}

// The given units of one hex, in index order, get their places on it.
void giveStackPlaces(const int16_t* on, int count) {
    for (int place = 0; place < count; ++place) {
        gLoc[on[place]].stackPlace = static_cast<uint8_t>(place);
        gLoc[on[place]].stackCount = static_cast<uint8_t>(count);
    }
}

// restackHex on a hex that stacks. One walk: the units on the hex, in index order (the position
// test first, it is the cheap one).
int16_t restackStackingHex(int16_t x, int16_t y) {
    int16_t on[tqz::kMaxUnits];
    int count = 0;
    forEachUnitOnHex(hexWord(x, y), [&](int16_t u) {
        on[count++] = u;
        return true;
    });
    giveStackPlaces(on, count);
    return static_cast<int16_t>(count);
}

// restackHex on two hexes that both stack and differ, in one walk over the units. Out of line:
// its two lists are a large frame, and most placings restack one hex (a new or a removed object).
[[gnu::noinline]] void restackTwoHexes(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t on1[tqz::kMaxUnits], on2[tqz::kMaxUnits];
    int n1 = 0, n2 = 0;
    const uint32_t w1 = hexWord(x1, y1), w2 = hexWord(x2, y2);
    const int n = std::min<int>(gUnitCount, tqz::kMaxUnits);
    const auto onEither = [w1, w2](uint32_t w) { return w == w1 || w == w2; };
    for (int u = nextMapObjectWhere(0, n, onEither); u < n; u = nextMapObjectWhere(u + 1, n, onEither)) {
        if (!gUnit[u].inUse) continue;
        if (hexWordOf(gLoc[u]) == w1)
            on1[n1++] = static_cast<int16_t>(u);
        else
            on2[n2++] = static_cast<int16_t>(u);
    }
    giveStackPlaces(on1, n1);
    giveStackPlaces(on2, n2);
}

// restackHex on two hexes, in one walk over the units. The two give their units the same places
// in either order: apart, they have no unit in common, and a hex twice is restacked once.
void restackHexPair(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const bool first = stacksOnHex(x1, y1);
    const bool second = stacksOnHex(x2, y2) && !(x1 == x2 && y1 == y2);
    if (first && second)
        restackTwoHexes(x1, y1, x2, y2);
    else if (first)
        restackStackingHex(x1, y1);
    else if (second)
        restackStackingHex(x2, y2);
}

// How many DeferredRestack live. A plain value beside the lists: every placing reads it.
int sDeferDepth = 0;
// The hexes placeMapObject must restack while a DeferredRestack lives.
struct PendingRestacks {
    std::vector<uint8_t> noted = std::vector<uint8_t>(tqz::kHexCount, 0);
    std::vector<int> hexes;
    std::vector<uint16_t> count = std::vector<uint16_t>(tqz::kHexCount, 0);  // units on the hex
    std::vector<uint16_t> placed = std::vector<uint16_t>(tqz::kHexCount, 0); // of them given a place
};

PendingRestacks& pending() {
    static PendingRestacks p;
    return p;
}

void restackOrNote(int16_t x, int16_t y) {
    PendingRestacks& p = pending();
    if (sDeferDepth == 0 || x >= tqz::kMapCols || y >= tqz::kMapRows) {
        restackHex(x, y);
        return;
    }
    if (!stacksOnHex(x, y)) return;
    const int i = hexIndex(x, y);
    if (!p.noted[i]) {
        p.noted[i] = 1;
        p.hexes.push_back(i);
    }
}

// restackHex on every noted hex, in one walk over the units for the counts and one for the places.
void restackNoted() {
    PendingRestacks& p = pending();
    if (p.hexes.empty()) return;
    const int n = std::min<int>(gUnitCount, tqz::kMaxUnits);
    auto notedHexOf = [&](int u) {
        const LocRec& l = gLoc[u];
        if (!stacksOnHex(l.x, l.y) || l.x >= tqz::kMapCols || l.y >= tqz::kMapRows || !gUnit[u].inUse) return -1;
        const int i = hexIndex(l.x, l.y);
        return p.noted[i] ? i : -1;
    };
    for (int u = 0; u < n; ++u)
        if (const int i = notedHexOf(u); i >= 0) ++p.count[i];
    for (int u = 0; u < n; ++u)
        if (const int i = notedHexOf(u); i >= 0) {
            gLoc[u].stackPlace = static_cast<uint8_t>(p.placed[i]++);
            gLoc[u].stackCount = static_cast<uint8_t>(p.count[i]);
        }
    for (int i : p.hexes) {
        p.noted[i] = 0;
        p.count[i] = p.placed[i] = 0;
    }
    p.hexes.clear();
}

} // namespace

int16_t restackHex(int16_t x, int16_t y) {
    return stacksOnHex(x, y) ? restackStackingHex(x, y) : 0;
}

int16_t firstUnitOnHex(int16_t x, int16_t y) {
    int16_t first = -1;
    forEachUnitOnHex(hexWord(x, y), [&](int16_t u) {
        first = u;
        return false;
    });
    return first;
}

int16_t firstUnitOnMapHex(int16_t x, int16_t y) {
    if (static_cast<uint16_t>(x) >= static_cast<uint32_t>(gMaxX) ||
        static_cast<uint16_t>(y) >= static_cast<uint32_t>(gMaxY))
        return -1;
    return firstUnitOnHex(x, y);
}

DeferredRestack::DeferredRestack() {
    ++sDeferDepth;
}

DeferredRestack::~DeferredRestack() {
    if (--sDeferDepth == 0) restackNoted();
}

void placeMapObject(int32_t k, int16_t x, int16_t y) {
    if (k < 0 || k > 31999) return;
    int16_t oldX = gLoc[k].x, oldY = gLoc[k].y;
    gLoc[k].x = x;
    gLoc[k].y = y;
    if (sDeferDepth == 0) {
        restackHexPair(x, y, oldX, oldY); // what restackOrNote does on each, in one walk
    } else {
        restackOrNote(x, y);
        restackOrNote(oldX, oldY);
    }
    gStateHooks.recordMapObject(k);
    if (k <= 999 && gUnit[k].status < kStatusAbandoned) {
        LocRec& flag = gLoc[tqz::kLocNationBase + k];
        flag.x = gLoc[k].x;
        flag.y = gLoc[k].y;
        flag.hidden = gLoc[k].hidden;
        flag.owner = gUnit[k].side;
        gStateHooks.liftOrLandHelicopter(static_cast<int16_t>(k), 1);
        gStateHooks.recordMapObject(tqz::kLocNationBase + k);
    }
}

void removeMapObject(int32_t k) {
    placeMapObject(k, -1, -1);
}

void resetMapObjects() {
    for (LocRec& l : gLoc) {
        l.x = l.y = -1;
        l.stackPlace = 0;
        l.stackCount = 1;
    }
}

// ---- Waits and other helpers ----

void waitMilliseconds(int32_t ms) {
    if (!gWaitsEnabled) return;
    if (winVirtualClock()) {
        gStateHooks.serviceMessages();
        gStateHooks.pollButtons();
        if (ms > 0) winSleep(static_cast<uint32_t>(ms));
    } else {
        uint32_t start = winTimeGetTime();
        for (;;) {
            gStateHooks.serviceMessages();
            gStateHooks.pollButtons();
            if (static_cast<int64_t>(winTimeGetTime() - start) >= ms) break;
            winSleep(1);
        }
    }
    gStateHooks.recordDelay(ms);
}

void waitOrKey(int32_t ms) {
    if (!gWaitsEnabled) return;
    gStateHooks.clearInput();
    uint32_t start = winTimeGetTime();
    for (;;) {
        gStateHooks.pollButtons();
        gStateHooks.serviceMessages();
        gStateHooks.presentBackBuffer();
        if (gStateHooks.inputArrived()) {
            gStateHooks.consumeKey();
            break;
        }
        if (static_cast<int64_t>(winTimeGetTime() - start) >= ms) break;
        winSleep(5);
    }
}

bool isAvailableOnBattleDate(int16_t fromMonth, int16_t fromYear, int16_t toMonth, int16_t toYear) {
    int16_t y = gScenario.year, m = gScenario.month;
    if (y > toYear || y < fromYear) return false;
    if (y == fromYear && m < fromMonth) return false;
    if (y == toYear && m > toMonth) return false;
    return true;
}

bool containsTextNoCase(const char* text, const char* pattern) {
    if (!text || !pattern) return false;
    char t[120], p[120];
    std::strncpy(t, text, sizeof(t) - 1);
    t[sizeof(t) - 1] = 0;
    std::strncpy(p, pattern, sizeof(p) - 1);
    p[sizeof(p) - 1] = 0;
    for (char* c = t; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    for (char* c = p; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return std::strstr(t, p) != nullptr;
}

void queryComputerName() {
    char name[16];
    gStateHooks.queryComputerName(name, sizeof(name));
}
