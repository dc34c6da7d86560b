#include "rules/path.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rules/move.h"
#include "rules/move_cost.h"
#include "state/helpers.h"

int16_t gPathCost[tqz::kHexCount];
uint8_t gPathDir[tqz::kHexCount];
PathStep gPathSteps[kPathStepMax];
int16_t gPathStartX = -1, gPathStartY = -1, gPathGoalX = -1, gPathGoalY = -1;

namespace {
// The open list as buckets of points spent, each first in, first out: the order of the sorted list
// (most points left first, among equals the entry that waited longest) without shifting entries on
// every insertion. Keys run from 0 to the budget, at most 32767. An entry names its hex by index.
// Each bucket is a chain through link_ that starts at the bucket's own slot kItems + key, so that
// appending needs no test for an empty bucket.
class OpenQueue {
  public:
    struct Item {
        int32_t hex;
        int16_t pointsLeft;
        int16_t direction;
    };
    OpenQueue() {
        for (int32_t k = 0; k < kKeys; ++k) {
            link_[kItems + k] = -1;
            tail_[k] = kItems + k;
        }
    }
    // The first push after a clear.
    void pushFirst(int32_t key, int32_t hex, int16_t direction, int16_t pointsLeft) {
        low_ = key;
        pushNotBelowLowest(0, key, hex, direction, pointsLeft);
    }
    // push of a key no lower than the lowest waiting or last taken, as entry i, the count of entries
    // pushed since the last clear, which the caller knows (the entries taken and those waiting). In a
    // search every push but the start's adds a price, never below 0, to the points spent on the
    // entry just taken.
    void pushNotBelowLowest(int32_t i, int32_t key, int32_t hex, int16_t direction, int16_t pointsLeft) {
        items_[i] = Item{hex, pointsLeft, direction}; // i always below kItems: see kItems
        link_[tail_[key]] = i; // the last of a chain keeps a stale link: pop tells it by the tail
        tail_[key] = i;
        if (key > high_) high_ = key;
    }
    // The caller keeps the count: pop only when an entry is waiting.
    Item pop() {
        while (link_[kItems + low_] < 0)
            ++low_;
        const int32_t i = link_[kItems + low_];
        if (tail_[low_] == i) {
            link_[kItems + low_] = -1;
            tail_[low_] = kItems + low_;
        } else {
            link_[kItems + low_] = link_[i];
        }
        return items_[i];
    }
    void clear() {
        for (int32_t k = low_; k <= high_; ++k) {
            link_[kItems + k] = -1;
            tail_[k] = kItems + k;
        }
        low_ = kKeys - 1;
        high_ = 0;
    }

  private:
    static constexpr int32_t kKeys = 32768;
    // Every search stops after kPathExpansionMax + 1 takes with at most kOpenListMax entries
    // waiting, so it never pushes more than this.
    static constexpr int32_t kItems = kPathExpansionMax + kOpenListMax + 8;
    Item items_[kItems];
    int32_t link_[kItems + kKeys];
    int32_t tail_[kKeys];
    // Wider than the int32_t chains, so that a store to a chain does not make the compiler load
    // them again (a type the stores cannot alias).
    int64_t low_ = kKeys - 1, high_ = 0;
};
OpenQueue sQueue;

bool strictlyInside(int x, int y) {
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1 && x < tqz::kMapCols && y < tqz::kMapRows;
}

// The six neighbour steps by row parity, in hex index, read from stepHex once: the search takes
// each of them some ten thousand times per call. A neighbour of a hex inside the inner ring has its
// row on the column, so its column and row are its index's quotient and remainder by the rows.
struct NeighbourSteps {
    int32_t index[2][6];
};
const NeighbourSteps& neighbourSteps() {
    static const NeighbourSteps steps = [] {
        NeighbourSteps t{};
        for (int parity = 0; parity < 2; ++parity)
            for (int16_t d = 0; d < 6; ++d) {
                const int16_t x = 10, y = static_cast<int16_t>(10 + parity);
                int16_t nx, ny;
                stepHex(d, 1, x, y, &nx, &ny);
                t.index[parity][d] = hexIndex(nx, ny) - hexIndex(x, y);
            }
        return t;
    }();
    return steps;
}
// The search's price of each hex for its unit, -1 not priced yet. The hexes just outside the inner
// ring are set impassable before each search, so that its loop needs no bounds test: a taken hex
// always lies inside the ring, so its neighbours are at most one hex beyond it. One spare column
// holds the neighbours of a map that claims more columns than the tables have.
constexpr int kPriceSlots = tqz::kHexCount + tqz::kMapRows + 1;
int16_t sPrice[kPriceSlots];

void fenceInnerRing(int16_t* price) {
    const int endX = std::min<int>(gMaxX - 1, tqz::kMapCols), endY = std::min<int>(gMaxY - 1, tqz::kMapRows);
    for (int x = 0; x <= endX; ++x) {
        price[hexIndex(x, 0)] = kImpassable;
        price[hexIndex(x, endY)] = kImpassable;
    }
    for (int y = 0; y <= endY; ++y) {
        price[hexIndex(0, y)] = kImpassable;
        price[hexIndex(endX, y)] = kImpassable;
    }
}

// Whether fenceInnerRing sets the hex (an index below the tables' hexes).
bool onFence(int h) {
    const int endX = std::min<int>(gMaxX - 1, tqz::kMapCols), endY = std::min<int>(gMaxY - 1, tqz::kMapRows);
    const int x = h / tqz::kMapRows, y = h % tqz::kMapRows;
    return ((x == 0 || x == endX) && y <= endY) || ((y == 0 || y == endY) && x <= endX);
}

// The hex indices a search of the current map reads or writes lie below this: the columns up to
// the fence of the inner ring. A multiple of 8, as a column is.
int pricedEnd() {
    const int endX = std::min<int>(gMaxX - 1, tqz::kMapCols);
    return std::min(tqz::kHexCount, (std::max(endX, 0) + 1) * tqz::kMapRows);
}
static_assert(tqz::kMapRows % 8 == 0);
// gPathCost may hold other than -1 only below this: only the searches write it.
int sCostWrittenEnd = tqz::kHexCount;

// What a table kept under a hold was made for: the kind of unit, the hold, the ground as the rules
// last reported it and the map size. A table is good while its stamp is the one of now; the stamp
// of no hold (hold 0) is never.
struct HoldStamp {
    HexPricer::Key key{};
    uint32_t hold = 0, terrain = 0;
    int32_t maxX = 0, maxY = 0;
    bool operator==(const HoldStamp&) const = default;
};
HoldStamp holdStampNow(const HexPricer::Key& key);

// Calls f(i, word) for each 8-byte word of the unit counts below end that is not the word of was
// there (word: the count's), until f returns false; returns false then. Blocks of 64 bytes that
// hold their counts are passed over with one test: most of the map keeps its counts.
template <class F> bool forEachChangedCountWord(const uint8_t* was, int end, F f) {
    for (int i = 0; i < end; i += 8) {
        if (i % 64 == 0 && i + 64 <= end) {
            uint64_t diff = 0;
            for (int w = 0; w < 64; w += 8) {
                uint64_t a, b;
                std::memcpy(&a, &gUnitCountMap[i + w], 8);
                std::memcpy(&b, was + i + w, 8);
                diff |= a ^ b;
            }
            if (diff == 0) {
                i += 56;
                continue;
            }
        }
        uint64_t a, b;
        std::memcpy(&a, &gUnitCountMap[i], 8);
        std::memcpy(&b, was + i, 8);
        if (a != b && !f(i, a)) return false;
    }
    return true;
}

// While a hold lives, each kind of unit keeps its prices from one search to the next: a table is
// dropped when the terrain changes, and a hex whose unit count changed is priced again.
struct HeldPrices {
    HoldStamp stamp;
    uint32_t lastUse = 0;
    std::vector<int16_t> price = std::vector<int16_t>(kPriceSlots);
    // The gUnitCountMap the prices were taken with.
    std::vector<uint8_t> counted = std::vector<uint8_t>(tqz::kHexCount);
};
constexpr int kHeldTables = 12;
struct PriceHold {
    int depth = 0;
    uint32_t hold = 0, terrain = 0, uses = 0;
    std::vector<HeldPrices> tables;
} sHold;

HoldStamp holdStampNow(const HexPricer::Key& key) {
    return HoldStamp{key, sHold.hold, sHold.terrain, gMaxX, gMaxY};
}

// The price table for a search of this pricer, gUnitCountMap being current.
int16_t* pricesFor(const HexPricer& pricer) {
    if (sHold.depth == 0) {
        std::memset(sPrice, 0xFF, sizeof sPrice);
        fenceInnerRing(sPrice);
        return sPrice;
    }
    if (sHold.tables.empty()) sHold.tables.resize(kHeldTables);
    const HoldStamp now = holdStampNow(pricer.key());
    HeldPrices* t = nullptr;
    for (HeldPrices& h : sHold.tables)
        if (h.stamp == now) {
            t = &h;
            break;
        }
    if (t) {
        // Only the words whose counts changed are priced again and copied. Only the columns a
        // search of this map prices are compared: the table is kept for this map size alone.
        // The fence stays from the table's first search (the stamp holds the map size): a count
        // puts no unit on it. Should a count there change all the same, it is set again.
        uint8_t* const counted = t->counted.data();
        bool fenceChanged = false;
        forEachChangedCountWord(counted, pricedEnd(), [&](int i, uint64_t word) {
            for (int k = i; k < i + 8; ++k)
                if (gUnitCountMap[k] != counted[k]) {
                    t->price[static_cast<size_t>(k)] = -1;
                    fenceChanged = fenceChanged || onFence(k);
                }
            std::memcpy(counted + i, &word, 8);
            return true;
        });
        if (fenceChanged) fenceInnerRing(t->price.data());
    } else {
        t = &sHold.tables[0];
        for (HeldPrices& h : sHold.tables)
            if (h.lastUse < t->lastUse) t = &h;
        t->stamp = now;
        std::fill(t->price.begin(), t->price.end(), int16_t(-1));
        std::memcpy(t->counted.data(), gUnitCountMap, tqz::kHexCount);
        fenceInnerRing(t->price.data());
    }
    t->lastUse = ++sHold.uses;
    return t->price.data();
}
static_assert(tqz::kHexCount % 8 == 0);

// A search gives up when its goal is not among the first kPathExpansionMax + 1 hexes it takes, and
// on the largest maps many of the computer's searches do, taking ten thousand hexes each time while
// its unit walks on one hex at a time toward a goal as far ahead. While a hold lives, the last
// search that gave up so is kept (its start S, the points spent on its last take, `farthest`, and
// the points to each hex it reached: the ball, the hexes reached for at most farthest points), and
// a later search of the same kind of unit from T in the ball may be shown to give up untried:
//  - each hex the kept search took is at most UB = back + farthest + raised points from T: the walk
//    back along the kept search's route to T, at today's prices, then its route to the hex, whose
//    hexes now cost at most raised points more (the unit counts that rose on the ball's hexes; a unit
//    adds one point to a passable hex);
//  - a route from T to the goal leaves the ball at some first hex y. Its part inside the ball costs
//    at least points(y) - points(T) - lowered (what fell since, anywhere; S's own price is never
//    paid), where points(y) is the kept search's points to y, farthest where it did not reach y; its
//    part from y costs at least what it would with no unit on any hex, worked out from the goal
//    outward, only as far as the first hexes out of the ball need;
//  - when every such route costs more than UB, all the kept search's takes come before the goal.
struct GaveUpSearch {
    HoldStamp stamp; // of no hold until a search is kept
    int16_t budget = 0;
    int32_t farthest = 0;         // points spent on its last take
    int end = 0;                  // pricedEnd() of its map
    std::vector<uint8_t> counted; // gUnitCountMap as it searched, below end
    std::vector<int16_t> left;    // gPathCost as it left it, below end
    std::vector<uint8_t> dir;     // gPathDir as it left it, below end
    int start = 0;
    bool inBall(int h) const { return h >= 0 && h < end && left[static_cast<size_t>(h)] >= budget - farthest; }
    // The least its search paid to reach the hex, for a hex out of the ball.
    int32_t pointsOutside(int h) const {
        const int16_t l = h < end ? left[static_cast<size_t>(h)] : int16_t(-1);
        return l >= 0 ? budget - l : farthest;
    }
} sGaveUp;

// The prices with no unit on any hex for the kind of unit of the kept search, priced when first read.
struct UnoccupiedPrices {
    HoldStamp stamp;
    std::vector<int16_t> price;
} sUnoccupied;

int16_t* unoccupiedPricesFor(const HexPricer& pricer) {
    UnoccupiedPrices& u = sUnoccupied;
    const HoldStamp now = holdStampNow(pricer.key());
    if (!(u.stamp == now)) {
        u.stamp = now;
        u.price.assign(kPriceSlots, -1);
        fenceInnerRing(u.price.data());
    }
    return u.price.data();
}

// The outward search from the goal: points to the goal with no unit on any hex, settled in order.
class GoalSearch {
  public:
    // Whether every hex out of the kept ball next to it is farther from the goal than need(y) points,
    // where need(y) <= most. False when it cannot tell.
    template <class Need>
    bool exitsFarEnough(const HexPricer& pricer, int16_t* unoccupied, int goal, int32_t most, Need need) {
        const GaveUpSearch& k = sGaveUp;
        const NeighbourSteps& steps = neighbourSteps();
        if (best_.empty()) {
            best_.assign(kPriceSlots, INT32_MAX);
            done_.assign(kPriceSlots, 0);
        }
        bool far = true;
        best_[static_cast<size_t>(goal)] = 0;
        touched_.push_back(goal);
        open_.push_back({0, goal});
        while (!open_.empty()) {
            const Open top = open_.front();
            if (top.points > most) break; // the rest are farther than any hex needs
            std::pop_heap(open_.begin(), open_.end(), later);
            open_.pop_back();
            const int h = top.hex;
            if (done_[static_cast<size_t>(h)]) continue; // a better route came first
            done_[static_cast<size_t>(h)] = 1;
            if (!k.inBall(h)) {
                bool nextToBall = false;
                for (int d = 0; d < 6; ++d)
                    nextToBall = nextToBall || k.inBall(h + steps.index[h & 1][d]);
                if (nextToBall && top.points <= need(h)) {
                    far = false;
                    break;
                }
            }
            // The routes from its neighbours enter this hex: it must be one a search can enter.
            int16_t& c = unoccupied[h];
            if (c == -1)
                c = pricer.priceUnoccupied(static_cast<int16_t>(h / tqz::kMapRows),
                                           static_cast<int16_t>(h % tqz::kMapRows));
            if (c < 0) { // no price is below nothing; should one be, nothing here holds
                far = false;
                break;
            }
            if (c >= kImpassable) continue;
            const int32_t via = top.points + c;
            const int32_t* const offset = steps.index[h & 1];
            for (int d = 0; d < 6; ++d) {
                const int n = h + offset[d];
                if (via >= best_[static_cast<size_t>(n)]) continue;
                if (best_[static_cast<size_t>(n)] == INT32_MAX) touched_.push_back(n);
                best_[static_cast<size_t>(n)] = via;
                open_.push_back({via, n});
                std::push_heap(open_.begin(), open_.end(), later);
            }
        }
        for (const int h : touched_) {
            best_[static_cast<size_t>(h)] = INT32_MAX;
            done_[static_cast<size_t>(h)] = 0;
        }
        touched_.clear();
        open_.clear();
        return far;
    }

  private:
    struct Open {
        int32_t points;
        int hex;
    };
    static bool later(const Open& a, const Open& b) { return a.points > b.points; }
    std::vector<int32_t> best_;
    std::vector<uint8_t> done_;
    std::vector<int> touched_;
    std::vector<Open> open_;
} sGoalSearch;

// The price of a hex the search meets for the first time, kept. Out of line: the search's loop keeps
// fewer values aside for it.
[[gnu::noinline]] int16_t priceNewHex(const HexPricer& pricer, int16_t* price, int hex) {
    const int16_t c =
        pricer.price(static_cast<int16_t>(hex / tqz::kMapRows), static_cast<int16_t>(hex % tqz::kMapRows));
    price[hex] = c;
    return c;
}

int16_t heldPrice(int16_t* price, const HexPricer& pricer, int hex) {
    int16_t& c = price[hex];
    if (c < 0)
        c = pricer.price(static_cast<int16_t>(hex / tqz::kMapRows), static_cast<int16_t>(hex % tqz::kMapRows));
    return c;
}

// Whether the search from start to goal is sure to give up, by the kept search (see GaveUpSearch).
bool surelyGivesUp(const HexPricer& pricer, int16_t* price, int16_t budget, int start, int goal) {
    GaveUpSearch& k = sGaveUp;
    if (!(k.stamp == holdStampNow(pricer.key()) && k.budget == budget)) return false;
    if (!k.inBall(start) || k.inBall(goal)) return false;
    const int64_t fromStart = k.budget - k.left[static_cast<size_t>(start)];
    // Back along the kept search's route from S to the start, each hex before the start entered at
    // its price now. Any walk to S does, so a direction the search did not set (where it reached
    // the start but did not take it) leads to no wrong answer.
    int64_t back = 0;
    {
        const NeighbourSteps& steps = neighbourSteps();
        int h = start;
        for (int n = 0; h != k.start; ++n) {
            if (n > kPathExpansionMax) return false;
            const int from = wrapDirection(static_cast<int16_t>(k.dir[static_cast<size_t>(h)] + 3));
            h += steps.index[h & 1][from];
            if (!k.inBall(h)) return false;
            const int16_t c = heldPrice(price, pricer, h);
            if (c < 0 || c >= kImpassable) return false;
            back += c;
        }
    }
    // What the unit counts added on the ball's hexes, and took away anywhere, since. Neither start
    // counts (most often the unit itself went from one to the other):
    //  - a kept route that passes the new start is taken from there on, and no other route enters
    //    it: the new start's count adds nothing to any hex's upper bound;
    //  - a route that passes the kept start S pays from its last S on at least the points of the
    //    kept search's own route from S, whose S it never paid, and before it no less than nothing;
    //    a route that does not pass S does not pay S's price, so what S lost takes nothing off any
    //    route's lower bound; nor does what the new start lost, which the best routes never re-enter.
    int64_t raised = 0, lowered = 0;
    const uint8_t* const was = k.counted.data();
    const bool priced = forEachChangedCountWord(was, k.end, [&](int i, uint64_t) {
        for (int h = i; h < i + 8; ++h) {
            const int now = gUnitCountMap[h], then = was[h];
            if (now == then || h == start || h == k.start) continue;
            const int16_t c = heldPrice(price, pricer, h);
            if (now > then) {
                if (!k.inBall(h)) continue;
                if (c < 0 || c >= kImpassable) return false; // it may have closed a route
                raised += now - then;
            } else {
                // A hex too dear to enter then, and open now, would open routes the kept search never had.
                if (c < 0 || (c < kImpassable && c + (then - now) >= kImpassable)) return false;
                lowered += then - now;
            }
        }
        return true;
    });
    if (!priced) return false;
    const int64_t upper = back + k.farthest + raised;
    const int64_t base = upper + fromStart + lowered; // need(y) = base - points(y)
    const int64_t most = base - k.farthest;
    if (most >= INT32_MAX / 2) return false;
    return sGoalSearch.exitsFarEnough(pricer, unoccupiedPricesFor(pricer), goal, static_cast<int32_t>(most),
                                      [&](int y) { return base - k.pointsOutside(y); });
}

// Keeps a search that just gave up after its full count of takes, its tables as it left them.
void keepGaveUpSearch(const HexPricer& pricer, int16_t budget, int start, int32_t farthest) {
    GaveUpSearch& k = sGaveUp;
    k.stamp = holdStampNow(pricer.key());
    k.budget = budget;
    k.farthest = farthest;
    k.end = pricedEnd();
    k.counted.assign(gUnitCountMap, gUnitCountMap + k.end);
    k.left.assign(gPathCost, gPathCost + k.end);
    k.dir.assign(gPathDir, gPathDir + k.end);
    k.start = start;
}
} // namespace

PathGiveUpCheck gPathGiveUpCheck;

namespace {
// Every writer of gUnitCountMap writes hexes of the map it is on, so while the map keeps its size a
// count need clear only the map's columns; a new size clears the whole table once.
int16_t sCountedMaxX = -1, sCountedMaxY = -1;
} // namespace

void countUnitsPerHex(int16_t side) {
    if (gMaxX == sCountedMaxX && gMaxY == sCountedMaxY) {
        std::memset(gUnitCountMap, 0, static_cast<size_t>(pricedEnd()));
    } else {
        std::memset(gUnitCountMap, 0, sizeof gUnitCountMap);
        sCountedMaxX = gMaxX;
        sCountedMaxY = gMaxY;
    }
    // Read once: a byte stored to the map might otherwise be any of them to the compiler.
    const int units = std::min<int>(gUnitCount, tqz::kMaxUnits);
    const int endX = std::min<int>(gMaxX - 1, tqz::kMapCols), endY = std::min<int>(gMaxY - 1, tqz::kMapRows);
    const bool wrecksTwice = gSideControl == side || gSideControl == 3;
    for (int i = 0; i < units; ++i) {
        const LocRec& l = gLoc[i];
        if (!(l.x > 0 && l.y > 0 && l.x < endX && l.y < endY)) continue; // strictly inside
        uint8_t& n = gUnitCountMap[hexIndex(l.x, l.y)];
        if (n < 255) ++n;
        // The computer's own wrecks block its path search twice over.
        if (wrecksTwice && l.owner == side && gUnit[i].status >= kStatusAbandoned && n < 255) ++n;
    }
    updateSwimmingTanks();
}

int16_t insertOpenEntry(int16_t x, int16_t y, int16_t direction, int16_t count, int16_t pointsLeft,
                        OpenEntry* list) {
    if (count < 0) count = 0;
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (list[mid].pointsLeft >= pointsLeft)
            hi = mid;
        else
            lo = mid + 1;
    }
    for (int i = count; i > lo; --i)
        list[i] = list[i - 1];
    list[lo] = OpenEntry{x, y, {0, 0}, pointsLeft, direction};
    return static_cast<int16_t>(count + 1);
}

PathPriceHold::PathPriceHold() {
    if (sHold.depth++ == 0) ++sHold.hold;
}
PathPriceHold::~PathPriceHold() {
    --sHold.depth;
}
void pathTerrainChanged() {
    ++sHold.terrain;
}

int16_t findPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2 && y1 == y2) return 0;
    if (!strictlyInside(x1, y1) || !strictlyInside(x2, y2)) return -1;
    if (unit < 0 || unit >= tqz::kMaxUnits) return -1;
    if (hexDistance(x1, y1, x2, y2) == 1) {
        if (hexMoveCost(x2, y2, unit, 0) >= kImpassable) return -1;
        gPathSteps[0] = PathStep{x2, y2, 0};
        return 1;
    }
    gPathStartX = x1;
    gPathStartY = y1;
    gPathGoalX = x2;
    gPathGoalY = y2;
    const int start = hexIndex(x1, y1), goal = hexIndex(x2, y2);
    countUnitsPerHex(gUnit[unit].side);
    const HexPricer pricer(unit, 0); // the planning price, as every search pays
    int16_t* const price = pricesFor(pricer);
    const bool shown = sHold.depth > 0 && surelyGivesUp(pricer, price, budget, start, goal);
    if (shown) {
        if (!gPathGiveUpCheck.on) return -1;
        ++gPathGiveUpCheck.shown; // searched all the same, and the kept search stays
    }
    // Back to -1 where this search or an earlier one may have written: the rest is -1 already.
    const int costEnd = pricedEnd();
    std::fill(gPathCost, gPathCost + std::max(costEnd, sCostWrittenEnd), int16_t(-1));
    sCostWrittenEnd = costEnd;
    sQueue.pushFirst(0, start, 0, budget);
    gPathCost[start] = budget;
    int count = 1;
    const NeighbourSteps& steps = neighbourSteps();
    int taken = 0;
    bool reached = false;
    bool gaveUp = false;
    int32_t lastLeft = budget;
    for (;;) {
        if (count == 0 || taken > kPathExpansionMax) {
            gaveUp = taken > kPathExpansionMax || !reached;
            break;
        }
        const OpenQueue::Item e = sQueue.pop();
        --count;
        ++taken;
        // A hex's price does not depend on the side it is entered from, and the hexes are taken
        // in order of points spent: the first route to reach a hex is its best, so every hex
        // waits once and is taken with the points it was reached with.
        const int h = e.hex;
        lastLeft = e.pointsLeft; // gPathCost[h] holds it since h was reached
        gPathDir[h] = static_cast<uint8_t>(e.direction);
        if (h == goal) {
            reached = true;
            break;
        }
        const int parity = h & 1; // the row's parity: a column holds an even number of rows
        const int32_t* const offset = steps.index[parity];
        const int32_t pointsLeft = e.pointsLeft;
        // Unrolled: the six steps are most of the search's time.
#pragma GCC unroll 6
        for (int d = 0; d < 6; ++d) {
            const int n = h + offset[d];
            // A hex reached already was reached by its best route: the first hex taken next to it
            // spent the least, and a hex costs the same from every side.
            if (gPathCost[n] >= 0) continue;
            int16_t c = price[n];
            if (c < 0) [[unlikely]]
                c = priceNewHex(pricer, price, n);
            const int32_t left = pointsLeft - c;
            // Outside, or a hex no budget buys.
            if (left < 0 || c >= kImpassable) continue;
            gPathCost[n] = static_cast<int16_t>(left);
            if (count > kOpenListMax - 1) {
                gaveUp = true;
                break;
            }
            // Every entry pushed so far has been taken or waits.
            sQueue.pushNotBelowLowest(taken + count, budget - left, n, static_cast<int16_t>(d),
                                      static_cast<int16_t>(left));
            ++count;
        }
        if (gaveUp) break;
    }
    sQueue.clear();
    if (shown) {
        if (!gaveUp) ++gPathGiveUpCheck.wrong;
    } else if (gaveUp && taken > kPathExpansionMax && sHold.depth > 0) {
        keepGaveUpSearch(pricer, budget, start, budget - lastLeft);
    }
    if (gaveUp) return -1;

    // Walk back from the goal once to measure the route, then store the part next to the start
    // when the route is longer than the store.
    int length = 0;
    {
        int16_t x = x2, y = y2;
        while (!(x == x1 && y == y1)) {
            if (!strictlyInside(x, y) || length >= 9999) return -1;
            ++length;
            const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
            stepHex(back, 1, x, y, &x, &y);
        }
    }
    const int skip = length > kPathStepMax ? length - kPathStepMax : 0;
    int16_t x = x2, y = y2;
    int stored = 0;
    for (int i = 0; i < length; ++i) {
        if (i >= skip) gPathSteps[stored++] = PathStep{x, y, 0};
        const int16_t back = wrapDirection(static_cast<int16_t>(gPathDir[hexIndex(x, y)] + 3));
        stepHex(back, 1, x, y, &x, &y);
    }
    return static_cast<int16_t>(stored);
}
