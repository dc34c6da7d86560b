/*
 * Lays the map's long lines between random points: a stream from the top row to the bottom in two
 * legs, and two road networks whose roads cross the map from edge to edge. Both networks use
 * RoadNetwork, which tests a road's points against the sector counts in kOccupancyPlan and then
 * adds its own marks, so earlier roads push later ones into other sectors. The plan is added to
 * but not cleared here, so marks already in it count too. The last pass settles streams and
 * buildings and lowers some stream hexes.
 */
#include "mapgen/line_passes.h"

#include <algorithm>

#include "mapgen/genstate.h"
#include "mapgen/line_draw.h"
#include "mapgen/water.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace {
int16_t rb(double n) {
    return randomBelow(static_cast<int16_t>(n));
}
// randomBelow(a) + b with the argument and the sum truncated.
int16_t spread(double a, double b) {
    // The fraction of b is kept until after the addition: spread(37.5, 7.5) rolls 0 to 36 and
    // returns 7 to 43.
    const int16_t r = rb(a);
    return static_cast<int16_t>(r + b);
}
} // namespace

void drawRiverStream() {
    const int w = gMaxX, h = gMaxY;
    int mx = w / 2;
    if (w > 40) {
        const int16_t r = randomBelow(8);
        mx = mx + 4 - r;
    }
    int endColumn = 0;
    if (w <= 40) {
        const int16_t r = randomBelow(2);
        endColumn = mx + r - 2;
    } else {
        const int16_t r = randomBelow(12);
        endColumn = mx + r - 6;
    }
    const int16_t rx = randomBelow(10);
    int midX = (mx + endColumn) / 2 + 5 - rx;
    const int16_t ry = randomBelow(20);
    int midY = (h - 1) / 2 + 10 - ry;
    // A bend on or beyond the border moves inward by two: with 20 rows a midY of 19 becomes 17 and
    // one of 0 becomes 2.
    if (midX > w - 2) midX -= 2;
    if (midX < 1) midX += 2;
    if (midY > h - 2) midY -= 2;
    if (midY < 1) midY += 2;
    const int16_t d = drawStreamLine(static_cast<int16_t>(mx), 0, static_cast<int16_t>(midX),
                                     static_cast<int16_t>(midY), -1);
    // The second leg starts where the first was to end, so it is drawn only if the first did not
    // stop early.
    if (d != -1)
        drawStreamLine(static_cast<int16_t>(midX), static_cast<int16_t>(midY),
                       static_cast<int16_t>(endColumn), static_cast<int16_t>(h - 1), -1);
}

// A u of 3 gives one road, 4 and 5 give two; a third needs a u of 6 and 81 rows.
int pavedRoadCount(int16_t u) {
    if (u <= 2) return 0;
    int n = u - 2;
    if (n > 2) n = (gMaxY >= 81 && u >= 6) ? 3 : 2;
    return n;
}

// Up to 50 rows, u = 1 gives 2 roads and a higher u gives 3; on higher maps the cap leaves 2.
int secondaryRoadCount(int16_t u) {
    if (u <= 0) return 0;
    int n = std::min(u + 1, 3);
    if (gMaxY > 80) ++n;
    if (gMaxY > 50) n = std::min(n, 2);
    return n;
}

namespace {
struct Point {
    int x = 0, y = 0;
    int col = 0, row = 0; // its sector
};

enum class Network { Paved, Secondary };

// The sector index of a coordinate for sectors of `size` hexes; -1 (no sector) left of or above
// the map, where plain division would round toward sector 0.
int sectorOf(int v, int size) {
    return v >= 0 ? v / size : -1;
}

// Which of three draws an attempt takes: a roll of randomOneTo(3) for each in turn; 0 when none hit.
int pickDraw() {
    // With even rolls the draws have chances of 1/3, 2/9 and 4/27; the other 8/27 of the calls
    // return 0, which callers must handle.
    for (int k = 1; k <= 3; ++k) {
        const int16_t roll = randomOneTo(3);
        if (roll == k) return k;
    }
    return 0;
}

class RoadNetwork {
  public:
    RoadNetwork(Network net, int16_t u) : net_(net), u_(u), w_(gMaxX), h_(gMaxY) {
        ox_ = gScenario.objectiveX[0];
        oy_ = gScenario.objectiveY[0];
        riverOrBeach_ = gWideRiver || gBeach;
    }

    // Even roads start at the left edge as kind 2, odd ones at the top as kind 1. Each point is
    // marked before the next is chosen, so a goal is already tested against the marks of its own
    // start.
    void lay(int count) {
        for (int i = 0; i < count; ++i) {
            const bool leftEdge = (i % 2) == 0;
            const int kind = leftEdge ? 2 : 1;
            const Point start =
                choose(kind, [&](int attempt, Point* p) { return startAttempt(i, leftEdge, attempt, p); });
            mark(start, kind, false);
            const Point goal = choose(
                kind, [&](int attempt, Point* p) { return goalAttempt(i, leftEdge, start, attempt, p); });
            mark(goal, kind, false);
            const Point middle = chooseMiddle(i, kind, leftEdge, start, goal);
            mark(middle, kind, true);
            const auto x0 = static_cast<int16_t>(start.x), y0 = static_cast<int16_t>(start.y);
            const auto x1 = static_cast<int16_t>(goal.x), y1 = static_cast<int16_t>(goal.y);
            if (net_ == Network::Paved)
                drawPavedRoadLine(x0, y0, x1, y1, -1);
            else
                drawSecondaryRoadLine(x0, y0, x1, y1, -1);
        }
    }

  private:
    bool paved() const { return net_ == Network::Paved; }
    // A count of 2 refuses a left-edge road but admits a top-edge one, 1 does the reverse, and 3
    // refuses both.
    static bool accepts(const Point& p, int kind) {
        const int c = sectorCell(kOccupancyPlan, p.col, p.row);
        return c <= 2 && c != kind;
    }

    // Attempts until one is accepted, the last after 99; an attempt whose draws all miss is not
    // counted.
    template <typename Attempt> static Point choose(int kind, Attempt attempt) {
        Point p;
        for (int counted = 0; counted < 99;) {
            // A miss leaves counted as it is, so the attempt number and the limit of 99 cover
            // complete draws only.
            if (!attempt(counted, &p)) continue;
            ++counted;
            if (accepts(p, kind)) break;
        }
        return p;
    }

    // The extra rows of a left-edge secondary road on a high map.
    void spreadRowOnHighMap(int attempt, int* y) const {
        // With h_ = 100 and y = 40 this roll reaches at most 99; a fifth more can make 119, which
        // is pulled back to 94 to 99 below. Attempt 1 is the second counted draw.
        const int16_t r = rb(h_ - *y);
        *y += r;
        const int16_t third = randomOneTo(3);
        if (third == 1) *y += h_ / 5;
        if (attempt == 1) {
            const int16_t more = randomBelow(15);
            *y += more + h_ / 4;
        }
        if (*y > h_) {
            const int16_t back = randomOneTo(6);
            *y = h_ - back;
        }
    }
    // For u below 3 an objective in rows 0 to 39 gives rows 10 to 29, a lower one rows 50 to 69;
    // from u = 3 on the ranges change places.
    int secondaryFirstRow() const {
        const int16_t r = randomBelow(20);
        return ((oy_ < 40) == (u_ < 3)) ? r + 10 : r + 50;
    }

    bool startAttempt(int road, bool leftEdge, int attempt, Point* p) const {
        const int draw = pickDraw();
        if (draw == 0) return false;
        const double W = w_, H = h_;
        if (draw == 1) {
            p->x = spread(0.75 * W, 0.15 * W);
            p->y = spread(0.75 * H, 0.15 * H);
            p->col = sectorOf(p->x, 10);
            p->row = sectorOf(p->y, 10);
        } else if (draw == 2) {
            p->x = paved() ? spread(0.65 * W, 0.2 * W) : spread(0.75 * W, 0.2 * W);
            p->y = paved() ? spread(0.75 * H, 0.25 * H) : spread(0.65 * H, 0.25 * H);
            p->col = sectorOf(p->x, 15);
            p->row = sectorOf(p->y, 15);
        } else {
            p->x = spread(0.75 * W, 0.25 * W);
            p->y = spread(0.85 * H, 0.2 * H);
            p->col = sectorOf(p->x, 20);
            p->row = sectorOf(p->y, 20);
        }
        if (leftEdge) {
            p->x = 0;
            p->col = 0;
            if (road == 0) {
                // The first paved road starts on the objective's half: with 80 rows that is row 10
                // to 29 for the upper half and 50 to 75 for the lower.
                if (paved())
                    p->y = oy_ < h_ / 2 ? rb(h_ / 4) + 10 : rb(h_ / 3) + h_ / 2 + 10;
                else
                    p->y = secondaryFirstRow();
            }
            if (!paved() && h_ > 80) spreadRowOnHighMap(attempt, &p->y);
        } else {
            p->y = 0;
            p->row = 0;
            if (!paved() && riverOrBeach_) {
                const int16_t r = randomBelow(10);
                p->x = ox_ + r - 5;
            }
        }
        return true;
    }

    bool goalAttempt(int road, bool leftEdge, const Point& s, int attempt, Point* p) const {
        const int draw = pickDraw();
        if (draw == 0) return false;
        if (draw == 1) {
            const int16_t rx = rb(w_ / 3);
            p->x = s.x + rx - w_ / 6;
            const int16_t ry = rb(h_ / 2);
            p->y = s.y + ry - h_ / 4;
        } else if (draw == 2) {
            const int16_t rx = rb(w_ / 5);
            p->x = s.x + rx + w_;
            const int16_t ry = rb(h_ / 4);
            p->y = s.y + ry + h_;
        } else {
            const int16_t rx = rb(w_ / 4);
            p->x = s.x + rx - w_;
            const int16_t ry = rb(h_ / 3);
            p->y = s.y + ry - h_;
        }
        const int divisorPick = pickDraw();
        // A miss keeps the sector size of the last hit, even from an earlier road; the first is
        // 10. Column 57 lies in sector 5, 11 or 3 for sizes 10, 5 and 15.
        if (divisorPick != 0) divisor_ = divisorPick == 1 ? 10 : divisorPick == 2 ? 5 : 15;
        p->col = sectorOf(p->x, divisor_);
        p->row = sectorOf(p->y, divisor_);
        // The start's column decides here, not leftEdge, so a secondary road from the top that
        // starts at column 0 or 1 also heads for the right edge.
        const bool fromLeft = paved() ? s.x == 0 : s.x < 2;
        if (fromLeft) {
            p->x = w_ - 1;
            p->col = sectorOf(p->x, divisor_);
            if (road == 0) {
                if (paved())
                    p->y = oy_ < h_ / 2 ? rb(h_ / 4) + h_ / 8 : rb(h_ / 4) + static_cast<int>(0.6 * h_);
                else
                    p->y = secondaryFirstRow();
            }
            if (!paved() && h_ > 80) {
                const int16_t odds = randomBelow(2);
                if (odds == 0) {
                    // Separate statements fix which roll is added and which subtracted, as C++
                    // leaves the operand order within one expression open. The goal lands within
                    // 23 rows of the start before the border test.
                    const int16_t up = randomOneTo(24);
                    const int16_t down = randomOneTo(24);
                    p->y = s.y + up - down;
                    if (p->y < 1) p->y += randomOneTo(4);
                    if (p->y > h_ - 2) p->y -= randomOneTo(4);
                } else {
                    spreadRowOnHighMap(attempt, &p->y);
                }
            }
        } else if (!leftEdge) {
            p->y = h_ - 1;
            p->row = sectorOf(p->y, divisor_);
            if (!paved() && riverOrBeach_) {
                const int16_t r = randomBelow(10);
                p->x = ox_ + r - 5;
            }
        }
        return true;
    }

    Point chooseMiddle(int road, int kind, bool leftEdge, const Point& s, const Point& g) const {
        Point p;
        for (int attempt = 0; attempt < 99; ++attempt) {
            if (paved()) {
                const int16_t rx = rb(w_ / 3);
                p.x = (s.x + g.x) / 2 + w_ / 6 - rx;
                const int16_t ry = rb(h_ / 3);
                p.y = (s.y + g.y) / 2 + h_ / 6 - ry;
                if (p.x > w_ - 4) p.x -= 2;
                if (p.x < 3) p.x += 2;
                if (p.y > h_ - 4) p.y -= 2;
                if (p.y < 3) p.y += 2;
                // Above u = 3 the first eight attempts snap to steps of six: a row of 47 becomes
                // 42, a column of 47 becomes 45.
                if (u_ > 3 && attempt < 8) {
                    if (leftEdge)
                        p.y = p.y / 6 * 6;
                    else
                        p.x = p.x / 6 * 6 + 3;
                }
            } else {
                if (riverOrBeach_) {
                    const int16_t rx = randomBelow(16);
                    p.x = ox_ + rx - 8;
                } else {
                    const int16_t rx = randomBelow(40);
                    p.x = (s.x + g.x) / 2 + 20 - rx;
                }
                const int16_t ry = randomBelow(30);
                p.y = (s.y + g.y) / 2 + 15 - ry;
                if (p.x > w_ - 2) p.x -= 2;
                if (p.x < 1) p.x += 2;
                if (p.y > h_ - 2) p.y -= 2;
                if (p.y < 1) p.y += 2;
                if (u_ > 3 && attempt < 8 && leftEdge) {
                    p.x = p.x / 6 * 6;
                    p.y = p.y / 6 * 6;
                }
            }
            // The rolls above are spent even when the objective replaces the point, so testing
            // this earlier would shift the later random numbers.
            const bool fixed = road == 0 && (paved() || u_ < 3);
            if (fixed) {
                p.x = ox_;
                p.y = oy_;
            }
            p.col = sectorOf(p.x, 10);
            p.row = sectorOf(p.y, 10);
            // The objective's hex is taken as it is.
            if (fixed) break;
            // The first eight attempts insist on an empty sector; later ones take whatever accepts
            // allows.
            if (accepts(p, kind) && (attempt >= 8 || sectorCell(kOccupancyPlan, p.col, p.row) == 0)) break;
        }
        return p;
    }

    // Crowding marks: a top-edge road adds 1 across its row of sectors, a left-edge road 2 down its
    // column; the middle point marks all four neighbours.
    static void mark(const Point& p, int kind, bool middle) {
        const int by = kind == 1 ? 1 : 2;
        // A point left of or above the map leaves no marks. A left-edge start in sector column 0,
        // row 4 adds 2 to rows 3, 4 and 5.
        if (p.col < 0 || p.row < 0) return;
        addToSectorCell(kOccupancyPlan, p.col, p.row, by);
        if (middle || kind == 1) {
            addToSectorCell(kOccupancyPlan, p.col - 1, p.row, by);
            addToSectorCell(kOccupancyPlan, p.col + 1, p.row, by);
        }
        if (middle || kind == 2) {
            addToSectorCell(kOccupancyPlan, p.col, p.row - 1, by);
            addToSectorCell(kOccupancyPlan, p.col, p.row + 1, by);
        }
    }

    Network net_;
    int16_t u_;
    int w_, h_;
    int ox_ = 0, oy_ = 0;
    bool riverOrBeach_ = false;
    mutable int divisor_ = 10;
};
} // namespace

void layPavedRoadNetwork(int16_t urbanisation) {
    RoadNetwork(Network::Paved, urbanisation).lay(pavedRoadCount(urbanisation));
}

void laySecondaryRoadNetwork(int16_t urbanisation) {
    RoadNetwork(Network::Secondary, urbanisation).lay(secondaryRoadCount(urbanisation));
}

void finishWaterways() {
    const int w = std::min<int>(gMaxX, tqz::kMapCols), h = std::min<int>(gMaxY, tqz::kMapRows);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            settleStreamAndBuildingHex(hexIndex(x, y));
        }
    for (int x = 1; x < w; ++x)
        for (int y = 1; y < h; ++y) {
            BlockRec& b = gBlock[hexIndex(x, y)];
            if (!(b.terrainFlags & kTerStream) || (b.terrainFlags & kTerStoneBridge)) continue;
            // Rolls 0 to 9 lower about one in ten of the stream hexes without a stone bridge to
            // -1, a height that isBridgeHex takes as a place for a bridge.
            const int16_t roll = randomBelow(100);
            if (roll < 10) b.height = -1;
        }
}
