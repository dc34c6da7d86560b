/*
 * Chooses the 21 objective hexes of a battle and writes their positions, values and owners into
 * gScenario. Two advancing sides get a meeting layout, clustered or individual; other missions get
 * a scattered or a front-line layout, and a draw against gSettings.shotgunPercent decides within
 * each pair. The layouts draw candidates around a column derived from mapEdge (0 is the low-x
 * edge, 1 the high-x edge), redraw on unsuitable terrain and keep the last candidate when the
 * tries run out. Map size, terrain flags, missions and map edges must therefore be final before
 * placement starts.
 */
#include "mapgen/objectives.h"

#include "shell/settings.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"

namespace {

// Three groups of seven: a centre at index 0, 7 or 14, followed by its six neighbours. The ring
// layouts rely on this spacing, so the count cannot change alone.
constexpr int kObjectives = 21;
// Coordinates are stored as bytes, so this marker stays distinct from a real hex only while the
// map has at most 222 columns and rows.
constexpr uint8_t kNotPlaced = 222;
constexpr uint8_t kNeutral = 2;
constexpr uint8_t kMissionAssault = 0, kMissionAdvance = 1, kMissionDefend = 3;

int16_t R(int32_t n) {
    return randomBelow(static_cast<int16_t>(n));
}
int16_t R1(int32_t n) {
    return randomOneTo(static_cast<int16_t>(n));
}
int32_t trunc(double v) {
    return static_cast<int32_t>(v);
}
// The upper bound is applied last, so it wins if a tiny map makes lo greater than hi.
int32_t clampTo(int32_t v, int32_t lo, int32_t hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// Off-map hexes read as having no flags. That keeps gBlock from being indexed outside the map, and
// it also means such a hex counts as neither water nor blocked, which ends a ring walk at once.
uint32_t hexFlags(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return 0;
    return gBlock[hexIndex(x, y)].terrainFlags;
}
bool hasWater(int32_t x, int32_t y) {
    return (hexFlags(x, y) & kTerWater) != 0;
}
// Stricter than hasWater, which is the only test the front-line centres have to pass.
bool blocked(int32_t x, int32_t y) {
    return (hexFlags(x, y) & (kTerWater | kTerImpassable)) != 0;
}

// The casts keep only the low eight bits and nothing is checked here, so callers must bring
// coordinates into range first.
void setObjective(int i, int32_t x, int32_t y) {
    gScenario.objectiveX[i] = static_cast<uint8_t>(x);
    gScenario.objectiveY[i] = static_cast<uint8_t>(y);
}

void resetPriorityHexes() {
    for (auto& side : gPri)
        for (PriorityTargetRec& p : side)
            p = PriorityTargetRec{0, 0, kNotPlaced, kNotPlaced};
}

// Only side 1's mission is consulted: unless it assaults or advances, side 0 counts as the
// attacker whatever its own mission is.
int16_t attackerSide() {
    const uint8_t m = gScenario.mission[1];
    return m == kMissionAssault || m == kMissionAdvance ? 1 : 0;
}

// Every objective belongs to the defender at first; its value is raised to the defender's threshold
// with a chance of a higher one.
void setDefenderValuesAndOwners(int16_t defender, int16_t a) {
    const bool defend = gScenario.mission[defender] == kMissionDefend;
    for (int i = 0; i < kObjectives; ++i) {
        gScenario.objectiveOwner[i] = static_cast<uint8_t>(defender);
        uint8_t& v = gScenario.objectiveValue[i];
        // Only values below the threshold are replaced, and only those cost a random draw, so
        // running this again on the same values changes nothing. On a map 40 rows high a is 5,
        // giving 155 or 205 here and 105 or 155 in the other branch. The largest sum, 45 + 200,
        // still fits the byte.
        if (defend) {
            if (v < 150) {
                v = static_cast<uint8_t>(a + 150);
                const int16_t chance = R1(4);
                if (chance == 1) v = static_cast<uint8_t>(a + 200);
            }
        } else if (v < 100) {
            v = static_cast<uint8_t>(a + 100);
            const int16_t chance = R1(5);
            if (chance == 1) v = static_cast<uint8_t>(a + 150);
        }
    }
}

// The six neighbours of a centre, each moved along its row past blocked hexes: toward column 1, or
// toward column W - 2 when `towardHighX`.
void placeRing(int centre, bool towardHighX) {
    const int16_t cx = gScenario.objectiveX[centre], cy = gScenario.objectiveY[centre];
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx = 0, ny = 0;
        stepHex(d, 1, cx, cy, &nx, &ny);
        int32_t x = nx;
        // The walk stops at its limit column even if that hex is blocked too, so a ring objective
        // can stay on blocked ground. The row never changes, and several ring members may end on
        // one hex.
        if (towardHighX) {
            while (blocked(x, ny) && x < gMaxX - 2)
                ++x;
        } else {
            while (blocked(x, ny) && x > 1)
                --x;
        }
        setObjective(centre + 1 + d, x, ny);
    }
}

void placeFrontLineObjectives(int16_t a) {
    const int32_t W = gMaxX, H = gMaxY;
    const int16_t attacker = attackerSide(), defender = static_cast<int16_t>(1 - attacker);
    const uint8_t edge = gScenario.mapEdge[attacker];
    // The line lies in the third of the map away from the attacker's edge. When gSideControl is
    // not the attacker it moves further from that edge: with W = 100 and edge 1, column 33 becomes
    // 19 to 23.
    int32_t x0 = edge == 1 ? trunc(0.33 * W) : trunc(0.66 * W);
    if (attacker != gSideControl) {
        const int16_t r = R(trunc(0.05 * W));
        if (edge == 1)
            x0 = trunc(x0 - (r + 0.1 * W));
        else
            x0 = trunc(r + 0.1 * W + x0);
    }
    setDefenderValuesAndOwners(defender, a);

    for (int group = 0; group < 3; ++group) {
        const double f = group == 0 ? 0.14 : 0.12;
        int32_t x = 0, y = 0;
        int t = 0;
        do {
            ++t;
            // Each draw has its own statement because C++ does not fix the evaluation order of the
            // operands of a subtraction; folding them together could change the map a given seed
            // produces. The difference of two draws also favours columns near x0.
            const int16_t right = R(trunc(f * W));
            const int16_t left = R(trunc(f * W));
            x = clampTo(x0 + right - left, 4, W - 4);
            if (group == 0) {
                const int16_t down = R(20);
                const int16_t up = R(20);
                y = H / 2 + down - up;
            } else if (group == 1) {
                // The sum is held to the middle third of the rows. With H = 60 it gives 2 to 30
                // and is raised to at least 19; the last group gives 36 to 58 and is lowered to at
                // most 39.
                const int16_t r1 = R(trunc(0.25 * H));
                const int16_t r2 = R(trunc(0.25 * H));
                y = r1 + r2 + 2;
                if (y < 0.333 * H) y = trunc(0.333 * H);
            } else {
                const int16_t r1 = R(trunc(0.2 * H));
                const int16_t r2 = R(trunc(0.2 * H));
                y = H - (r1 + r2 + 2);
                if (y > 0.666 * H) y = trunc(0.666 * H);
            }
            y = clampTo(y, 4, H - 4);
            // Stored on each try, so when the 999th still hits water that hex stands and the ring
            // is built around it.
            setObjective(group * 7, x, y);
        } while (hasWater(x, y) && t < 999);
        // The ring slides away from the attacker's edge, toward high x when the attacker holds
        // edge 0.
        placeRing(group * 7, edge == 0);
    }
}

// The x of objective 0 and 7 of the cluster layout.
int32_t clusterCentreX(int32_t base, int32_t W) {
    // Spreads evenly to both sides of base, with columns near it the likeliest: for W = 100 the
    // offset runs from -14 to 14.
    const int16_t r1 = R(trunc(0.15 * W));
    const int16_t r2 = R(trunc(0.15 * W));
    return base + r1 - r2;
}

void limitClusterCentre(int32_t& x, int32_t& y, int32_t W, int32_t H) {
    y = clampTo(y, 3, H - 3);
    x = clampTo(x, 1, W - 2);
    y = clampTo(y, 1, H - 2);
}

void placeClusterObjectives() {
    const int32_t W = gMaxX, H = gMaxY;
    // k leans the layout toward side 1's edge, while shift leans it toward the edge of the side in
    // gSideControl and is dropped in about a third of cases. With W = 100, and side 1 both in
    // control and on edge 1, base is 50 + 5 + 10 = 65.
    const int32_t k = gScenario.mapEdge[1] == 1 ? trunc(0.05 * W) : -trunc(0.05 * W);
    int32_t shift = 0;
    if (gSideControl == 0 || gSideControl == 1) {
        shift = trunc(0.1 * W);
        if (gScenario.mapEdge[gSideControl] == 0) shift = -shift;
        const int16_t keep = R(999);
        if (keep > 666) shift = 0;
    }
    const int32_t base = trunc(0.5 * W + k + shift);
    // One try counter serves all three centre searches and is not reset. If an earlier search uses
    // it up, each later one still draws once and keeps that hex.
    int t = 0;
    int32_t x = 0, y = 0;
    do {
        ++t;
        x = clusterCentreX(base, W);
        const int16_t down = R(12);
        const int16_t up = R(12);
        y = H / 2 + down - up;
        limitClusterCentre(x, y, W, H);
    } while (blocked(x, y) && t < 999);
    setObjective(0, x, y);

    int32_t x7 = 0;
    do {
        ++t;
        x7 = clusterCentreX(base, W);
        const int16_t down = R(10);
        const int16_t up = R(10);
        y = trunc(0.25 * H) + down - up;
        limitClusterCentre(x7, y, W, H);
    } while (blocked(x7, y) && t < 999);
    setObjective(7, x7, y);

    do {
        ++t;
        const int16_t side = R(2);
        const int16_t off = R(5);
        x = side == 0 ? trunc(0.5 * W - off) : trunc(off + 0.5 * W);
        // When objective 7 lies more than five columns from the map's middle, about half the draws
        // restart this centre from the exact middle. k, shift and the spread are added afterwards
        // in either case.
        if (x7 - 0.5 * W > 5 || 0.5 * W - x7 > 5) {
            const int16_t middle = R(99);
            if (middle > 50) x = trunc(0.5 * W);
        }
        const int16_t r1 = R(trunc(0.1 * W));
        const int16_t r2 = R(trunc(0.1 * W));
        x = x + k + shift + r1 - r2;
        const int16_t down = R(12);
        const int16_t up = R(12);
        y = trunc(0.85 * H) + down - up;
        limitClusterCentre(x, y, W, H);
    } while (blocked(x, y) && t < 999);
    setObjective(14, x, y);

    // These rings slide toward low x whichever edge the sides hold. A centre on column 1 or W - 2
    // can put a neighbour on the outermost column, which placeMeetingObjectives pulls back in.
    for (int centre = 0; centre < kObjectives; centre += 7)
        placeRing(centre, false);
}

void placeIndividualMeetingObjectives(int16_t a) {
    const int32_t W = gMaxX, H = gMaxY;
    const uint8_t leftSide = gScenario.mapEdge[0], rightSide = static_cast<uint8_t>(1 - leftSide);
    const int32_t yLow = trunc(0.15 * H), yHigh = trunc(0.85 * H);
    for (int i = 0; i < kObjectives; ++i) {
        int t = 0;
        int32_t x = 0, y = 0;
        for (;;) {
            // Value and owner start afresh on each try because both can depend on the column just
            // drawn; carrying them over would leave a rejected hex's owner on the accepted one.
            int32_t value = a + 75;
            uint8_t owner = kNeutral;
            // Two draws around a column: R(n) + c - R(n).
            auto around = [](double c, int32_t n) {
                const int16_t r1 = R(n);
                const int16_t r2 = R(n);
                return trunc(r1 + c - r2);
            };
            if (i <= 6) {
                // The fixed objectives: the middle, then two and one near each side's edge.
                struct Fixed {
                    double column, spread;
                    int16_t add;
                    uint8_t owner;
                };
                // The largest addition, 210, plus the largest height bonus, 45, makes exactly 255,
                // so any higher figure would wrap in the value byte.
                const Fixed f[7] = {{0.5, 0, 200, kNeutral},     {0.2, 0.11, 175, leftSide},
                                    {0.2, 0.11, 175, leftSide},  {0.06, 0.05, 210, leftSide},
                                    {0.8, 0.11, 175, rightSide}, {0.8, 0.11, 175, rightSide},
                                    {0.94, 0.05, 210, rightSide}};
                x = around(f[i].column * W, i == 0 ? 2 : trunc(f[i].spread * W));
                value = a + f[i].add;
                owner = f[i].owner;
            } else if (i <= 14) {
                // Objectives 7 to 14 fall on the high-x half and 15 to 20 on the low-x half. With
                // W = 100 the first lot spans columns 55 to 75, and those from 67 on belong to the
                // right side; the others stay neutral.
                const int16_t r = R(trunc(0.2 * W + 1));
                x = trunc(r + 0.55 * W);
                const int16_t high = R1(6);
                if (high == 1) value = a + 100;
                if (x > 0.6666 * W) owner = rightSide;
            } else {
                const int16_t r = R(trunc(0.2 * W - 1));
                x = trunc(0.45 * W - r);
                const int16_t high = R1(6);
                if (high == 1) value = a + 100;
                if (x < 0.3333 * W) owner = leftSide;
            }
            if (i == 0) {
                const int16_t r1 = R(6);
                const int16_t r2 = R(6);
                y = trunc(r1 + 0.5 * H - r2);
            } else {
                const int16_t r = R(trunc(0.7 * H));
                y = r + yLow + 1;
            }
            if (y < yLow) y = yLow;
            if (y > yHigh) y = yHigh;
            x = clampTo(x, 2, W - 2);
            y = clampTo(y, 2, H - 2);
            gScenario.objectiveValue[i] = static_cast<uint8_t>(value);
            gScenario.objectiveOwner[i] = owner;
            if (!blocked(x, y) || t >= 999) break;
            ++t;
        }
        setObjective(i, x, y);
    }
}

} // namespace

int16_t objectiveValueBonus(int32_t mapHeight) {
    static constexpr int16_t kBonus[19] = {0,  3,  5,  8,  10, 13, 15, 18, 20, 23,
                                           25, 28, 30, 33, 35, 38, 40, 43, 45};
    // The table covers heights 20 to 200 in steps of ten, so a height of 100 reads entry 8 and
    // gives 20. Other heights get no bonus, which also keeps the index in range.
    if (mapHeight < 20 || mapHeight > 200 || mapHeight % 10 != 0) return 0;
    return kBonus[(mapHeight - 20) / 10];
}

void placeObjectiveHexes() {
    const int16_t a = objectiveValueBonus(gMaxY);
    for (int i = 0; i < kObjectives; ++i) {
        gScenario.objectiveX[i] = kNotPlaced;
        gScenario.objectiveY[i] = kNotPlaced;
        // The values stay: a second placement on the same map keeps those that already reach the
        // layout's threshold.
        gScenario.objectiveOwner[i] = kNeutral;
    }
    resetPriorityHexes();
    if (gScenario.mission[0] == kMissionAdvance && gScenario.mission[1] == kMissionAdvance) {
        placeMeetingObjectives();
        return;
    }
    const int16_t draw = R1(100);
    if (draw < gSettings.shotgunPercent) {
        placeScatteredObjectives();
        return;
    }
    placeFrontLineObjectives(a);
}

void placeScatteredObjectives() {
    // placeObjectiveHexes has already done this on its way here, but a direct call has not.
    resetPriorityHexes();
    const int32_t W = gMaxX, H = gMaxY;
    const int16_t a = objectiveValueBonus(H);
    const int32_t mid = trunc(0.5 * W);
    const int16_t attacker = attackerSide(), defender = static_cast<int16_t>(1 - attacker);
    const uint8_t edge = gScenario.mapEdge[attacker];
    const bool defend = gScenario.mission[defender] == kMissionDefend;
    int32_t x0 = 0;
    // A defender on the defend mission gets its objectives deeper, further from the attacker's
    // edge: with W = 100 and edge 1, around column 28 instead of 33.
    if (edge == 1)
        x0 = defend ? trunc(0.28 * W) : trunc(0.33 * W);
    else
        x0 = defend ? trunc(0.72 * W) : trunc(0.66 * W);
    setDefenderValuesAndOwners(defender, a);

    for (int i = 0; i < kObjectives; ++i) {
        int t = 0;
        int32_t x = 0, y = 0;
        for (;;) {
            const int16_t left = R(trunc(0.15 * W));
            const int16_t right = R(trunc(0.15 * W));
            x = x0 - left + right;
            if (x < 2) x = 2;
            if (x > W - 2) x = W - 2;
            if (x == mid) {
                const int16_t off = R(2);
                x = edge == 1 ? x - (off + 1) : x + off + 1;
            }
            // Rows start an eighth of the way down and span three quarters of the height, so H =
            // 80 gives 10 to 69. The five-row margin matters on low maps: H = 20 gives 2 to 16,
            // and the outliers are redrawn as 5 or 6, or as 14 or 15.
            const int16_t r = R(trunc(0.75 * H));
            y = r + H / 8;
            if (y < 5) {
                const int16_t s = R(2);
                y = s + 5;
            } else if (y > H - 5) {
                const int16_t s = R(2);
                y = H - 5 - s;
            }
            if (!blocked(x, y) || t >= 333) break;
            ++t;
        }
        setObjective(i, x, y);
    }
}

void placeMeetingObjectives() {
    resetPriorityHexes();
    const int16_t a = objectiveValueBonus(gMaxY);
    // Earlier values are overwritten here, unlike in the defender layouts. The cluster layout
    // keeps this value and the neutral owner for all its objectives, while the individual layout
    // sets its own.
    for (uint8_t& v : gScenario.objectiveValue)
        v = static_cast<uint8_t>(a + 45);
    for (uint8_t& o : gScenario.objectiveOwner)
        o = kNeutral;
    const int16_t draw = R1(100);
    if (draw <= gSettings.shotgunPercent)
        placeIndividualMeetingObjectives(a);
    else
        placeClusterObjectives();
    for (int i = 0; i < kObjectives; ++i)
        setObjective(i, clampTo(gScenario.objectiveX[i], 1, gMaxX - 2),
                     clampTo(gScenario.objectiveY[i], 1, gMaxY - 2));
}
