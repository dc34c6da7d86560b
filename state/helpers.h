#pragma once
// Hex geometry, line tracing, map objects, waits and small helpers shared by every rule and screen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "state/state.h"

// Hex directions 0..5: 0 +x, 1 and 2 to the next row, 3 -x, 4 and 5 to the previous row; odd rows
// are shifted half a hex toward larger x.
// The distance helpers are inline: the rules and the computer player call them millions of times a
// turn.
inline void toDoubledCoords(int16_t x, int16_t y, int16_t* X, int16_t* Y) {
    *X = static_cast<int16_t>(2 * x + (y & 1));
    *Y = static_cast<int16_t>(2 * y);
}
inline void fromDoubledCoords(int16_t X, int16_t Y, int16_t* x, int16_t* y) {
    const int16_t row = static_cast<int16_t>(static_cast<uint16_t>(Y) / 2);
    *y = row;
    *x = static_cast<int16_t>((X - (row & 1)) / 2);
}
void stepHex(int16_t direction, int16_t count, int16_t x, int16_t y, int16_t* outX, int16_t* outY);
// One step of stepHex in a direction 0..5 (the caller's draw keeps it there), inline: the scatter
// loops take a step for each draw.
inline void stepHexOnce(int direction, int16_t& x, int16_t& y) {
    static constexpr int8_t kEven[6][2] = {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    static constexpr int8_t kOdd[6][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}};
    const int8_t* s = (y & 1) ? kOdd[direction] : kEven[direction];
    x = static_cast<int16_t>(x + s[0]);
    y = static_cast<int16_t>(y + s[1]);
}
struct HexDelta {
    int16_t dX, dY, absX, absY;
};
inline HexDelta hexDelta(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    int16_t X1, Y1, X2, Y2;
    toDoubledCoords(x1, y1, &X1, &Y1);
    toDoubledCoords(x2, y2, &X2, &Y2);
    HexDelta d;
    d.dX = static_cast<int16_t>(X2 - X1);
    d.dY = static_cast<int16_t>(Y2 - Y1);
    d.absX = static_cast<int16_t>(d.dX < 0 ? -d.dX : d.dX);
    d.absY = static_cast<int16_t>(d.dY < 0 ? -d.dY : d.dY);
    return d;
}
inline int16_t hexDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const HexDelta d = hexDelta(x1, y1, x2, y2);
    const int32_t a = d.absX, b = d.absY;
    const int32_t rows = b / 2;
    if (2 * a < b) return static_cast<int16_t>(rows);
    return static_cast<int16_t>(rows + (a - rows) / 2);
}
// flags may be null: then the lowest marked direction is returned; else six 0/1 marks and 6.
int16_t directionsTowardHex(uint8_t* flags, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// directionsTowardHex(nullptr, ...) and bearingBetweenHexes of a hex delta worked out once, for a
// caller that wants both (a unit turning toward its target).
// The diagonal direction of each quadrant of a delta (x below 0: 1, y below 0: 2).
inline constexpr int16_t kHexDiagonal[4] = {1, 2, 5, 4};
inline int16_t hexDeltaDirection(const HexDelta& d) {
    const int q = (d.dX < 0 ? 1 : 0) + (d.dY < 0 ? 2 : 0);
    const int32_t wide = 2 * d.absX, tall = 3 * d.absY;
    if (wide < tall) return kHexDiagonal[q];
    const int16_t straight = d.dX >= 0 ? 0 : 3;
    return wide == tall && kHexDiagonal[q] < straight ? kHexDiagonal[q] : straight;
}
int16_t hexDeltaBearing(const HexDelta& d);
int16_t wrapDirection(int16_t d);
int16_t wrapIndex(int16_t v, int16_t n);
int16_t integerDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
inline int16_t bearingBetweenHexes(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return hexDeltaBearing(hexDelta(x1, y1, x2, y2));
}
// Inline: the spotting contest asks it up to twice for every pair of enemies in sight.
inline int16_t angleBetween(int16_t a, int16_t b) {
    int32_t d = std::abs(int32_t(a) - b);
    if (d > 180) d = std::abs(d - 360);
    return static_cast<int16_t>(d);
}
int16_t normaliseBearing(int16_t a);
int16_t circularDifference(int16_t start, int16_t end, int16_t n);
int16_t hexDirectionBearing(int16_t direction);

// Line tracing. One tracer for the program: traces never nest.
int16_t traceLineBothWays(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t h1, int16_t h2,
                          int16_t budget, int16_t smokeMode);
int16_t traceLineOneWay(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2,
                        int16_t budget, int16_t smokeMode);
void beginLineTrace(int16_t x1, int16_t y1, int16_t h1, int16_t x2, int16_t y2, int16_t h2);
void setTraceAxis(int16_t from, int16_t to, int16_t axis);
void resetTraceAxis(int16_t axis);
void stepTraceAxis(int16_t axis);
int16_t traceAxisPosition(int16_t axis);
int16_t traceStepCount();
int16_t traceShotPath(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t skip);

// Map objects.
void placeMapObject(int32_t k, int16_t x, int16_t y);
void removeMapObject(int32_t k);
// Every map object off the map, each alone in its stack (place 0 of 1).
void resetMapObjects();
int16_t restackHex(int16_t x, int16_t y);
// The first map object from k on (below end) whose position word (hexWordOf) passes match, else
// end. Eight a step: nearly every object fails the test, so one loop test serves eight of them.
template <class Match> int nextMapObjectWhere(int k, int end, Match match) {
    for (; k + 8 <= end; k += 8)
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i)
            if (match(hexWordOf(gLoc[k + i]))) return k + i;
    for (; k < end; ++k)
        if (match(hexWordOf(gLoc[k]))) return k;
    return end;
}
// nextMapObjectWhere for the objects on the hex of the word here (hexWord).
inline int nextMapObjectOnHex(int k, int end, uint32_t here) {
    return nextMapObjectWhere(k, end, [here](uint32_t w) { return w == here; });
}
// Calls visit(u) for each unit in use (below the unit count) whose map object stands on the hex of
// the word here (hexWord), in index order, until visit returns false. The position first, as one
// word: it is the cheap test, and most units fail it; the unit record is read only for a unit there.
template <class Visit> void forEachUnitOnHex(uint32_t here, Visit visit) {
    const int n = std::clamp<int>(gUnitCount, 0, tqz::kMaxUnits);
    for (int u = nextMapObjectOnHex(0, n, here); u < n; u = nextMapObjectOnHex(u + 1, n, here))
        if (gUnit[u].inUse && !visit(static_cast<int16_t>(u))) return;
}
// The lowest unit in use (below the unit count) whose map object stands on x, y, -1 none; the
// callers test the hex against the map first.
int16_t firstUnitOnHex(int16_t x, int16_t y);
// firstUnitOnHex on a hex of the map (0 <= x < gMaxX, 0 <= y < gMaxY), else -1: the map view's
// findUnitAtHex.
int16_t firstUnitOnMapHex(int16_t x, int16_t y);
// While one lives, placeMapObject only notes the hexes it would restack; the last to end restacks
// them all in one walk over the units. For loops that move no unit and read no stack place
// meanwhile (the nation-flag markers): the places then come out as restacking each at once.
class DeferredRestack {
  public:
    DeferredRestack();
    ~DeferredRestack();
    DeferredRestack(const DeferredRestack&) = delete;
    DeferredRestack& operator=(const DeferredRestack&) = delete;
};

// Waits and other helpers.
void waitMilliseconds(int32_t ms);
void waitOrKey(int32_t ms);
bool isAvailableOnBattleDate(int16_t fromMonth, int16_t fromYear, int16_t toMonth, int16_t toYear);
bool containsTextNoCase(const char* text, const char* pattern);
void queryComputerName();
