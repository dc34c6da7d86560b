// Streams traced in from the map edges with meanders, forks, lakes and marsh; the widening of the
// streams into a wide river; the sea and its beach.
#include <cstdlib>

#include "mapgen/generator.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "mapgen/pass_util.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "state/helpers.h"
#include "state/random.h"

using namespace genpass;

namespace {
struct BankIds {
    int16_t swamp, rough, grass;
};
// Dates outside the two season 2 ranges take the last set. The ids within a set are distinct, and
// the bank logic depends on that when it compares the current bank with them.
BankIds bankIds() {
    if (season() == 2 && monthIn(1, 2)) return {30, 22, 153};
    if (season() == 2 && monthIn(11, 12)) return {10, 22, 383};
    return {333, 5, 399};
}
constexpr int16_t kNoPiece = -1;
// Indexed by the heading on entering the hex, then by the turn: 0 goes straight on, 1 turns to
// heading d - 1, 2 to d + 1.
constexpr int16_t kStraight[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                     {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};
// Indexed by heading, then by branch side: 0 branches to d - 1, 1 to d + 1. kNoPiece marks a side
// without a picture.
constexpr int16_t kFork[6][2] = {{162, 161}, {kNoPiece, 165}, {166, kNoPiece},
                                 {164, 163}, {kNoPiece, 168}, {167, kNoPiece}};
// The remainder of a negative number is negative in C++, so 6 is added before the second
// remainder: wrap(-1) gives 5.
int wrap(int d) {
    return ((d % 6) + 6) % 6;
}

// State that outlives a single stream: the bank cycle, the last lake and a fork waiting for its
// branch carry over from one trace to the next. The first three fields are filled by position in
// drawStreamsAndLakes, so their order matters.
struct StreamPass {
    // Stream level: it sets the fork chance and the size of lakes and marsh. It drops to 0 once a
    // fork is laid.
    int16_t a;
    BankIds ids;
    int16_t bank;   // current bank id
    int budget = 1; // hexes still to paint with it
    int count = 0;  // bank cycle counter
    int lakeX = -1, lakeY = -1;
    bool forkPending = false;
    int forkX = 0, forkY = 0, forkDir = 0;
    // Keeps the loop in drawStreamsAndLakes running while above 0; layPiece raises it to 1 so a
    // new fork gets a round of its own.
    int n = 0;

    void paintWaterHex(int x, int y) {
        const int i = hexIndex(x, y);
        layTerrain(x, y, kTerIdWater);
        gRiver[i] = -1;
        gBlock[i].height = -3;
        // A plain assignment, so the stream flag goes along with every other terrain flag.
        gBlock[i].terrainFlags = kTerWater;
    }
    void lake(int x, int y) {
        lakeX = x;
        lakeY = y;
        int r;
        if (sectorCellOfHex(kWaterPlan, x, y) != 0) {
            // Radius 4 makes both distance limits -1, so no round lake appears in a planned water
            // sector; only stream hexes within two columns and rows of the centre turn to water.
            r = 4;
        } else {
            const int16_t k = randomOneTo(7);
            // Level 2 gives radius 5 to 11. The distance limit below is r - 5, so 11 reaches six
            // hexes and 5 at most the centre.
            r = k + a / 2 + 3;
        }
        const int w = mapW(), h = mapH();
        const auto inBounds = [&](int xx, int yy) { return xx > 0 && xx < w - 1 && yy >= 0 && yy < h - 1; };
        for (int xx = x - r; xx <= x + r; ++xx)
            for (int yy = y - r; yy <= y + r; ++yy) {
                if (!inBounds(xx, yy)) continue;
                const int16_t jitter = randomBelow(2);
                // The jitter frays the rim: a hex exactly at the limit is kept only when it draws
                // 0.
                if (hexDistance(x, y, xx, yy) + jitter > r - 5) continue;
                layTerrain(xx, yy, ids.grass);
                gBlock[hexIndex(xx, yy)].height = -2;
                flagsAt(xx, yy) |= kTerSlope;
            }
        // Water goes on after the bank, with a jitter of up to 3 against 1, so a ring of bank
        // tends to remain. Stream hexes in the box become water at any distance.
        for (int xx = x - (r - 2); xx <= x + (r - 2); ++xx)
            for (int yy = y - (r - 2); yy <= y + (r - 2); ++yy) {
                if (!inBounds(xx, yy)) continue;
                const bool stream = flagsAt(xx, yy) & kTerStream;
                const int16_t jitter = randomBelow(4);
                if (stream || hexDistance(x, y, xx, yy) + jitter <= r - 5) paintWaterHex(xx, yy);
            }
    }
    void marshBlotch(int x, int y) {
        const int16_t k = randomOneTo(4);
        // Level 6 gives a radius of 3 to 6; after a fork the level is 0 and the radius 1 to 4.
        const int r = k + a / 3;
        budget = r;
        for (int xx = x - r; xx <= x + r; ++xx)
            for (int yy = y - r; yy <= y + r; ++yy) {
                if (!onMap(xx, yy)) continue;
                const int16_t jitter = randomBelow(3);
                if (hexDistance(x, y, xx, yy) + jitter > r) continue;
                layTerrain(xx, yy, ids.swamp);
                gBlock[hexIndex(xx, yy)].height = -2;
                flagsAt(xx, yy) |= kTerSwamp;
            }
    }
    // The head of one stream as it is traced: its hex, its direction and the start direction, how
    // far it has drifted from the start direction, and the turn chosen for the next hex.
    struct Head {
        int x, y, d;
        const int d0;
        int drift = 0, turn = 0;
    };

    // Follows one stream from (x, y) in direction d until it leaves the map or ends in a lake.
    void trace(int x, int y, int d, int e) {
        Head s{x, y, d, d};
        // The step limit ends a stream that keeps winding without leaving the map or meeting
        // another.
        for (int steps = 0; steps < 4 * (tqz::kMapCols + tqz::kMapRows); ++steps) {
            if (leavesMap(s)) return;
            setSectorCellOfHex(kOccupancyPlan, s.x, s.y, 3);
            // Tested before layPiece, which would give the hex a piece and make every hex look
            // like a meeting.
            if (meetsEarlierStream(s)) {
                lake(s.x, s.y);
                return;
            }
            // The piece depends on the heading on entry and the turn chosen on the hex before.
            // Only afterwards may applyTurn change the heading, which stepOn then follows;
            // chooseNextTurn prepares the turn for the next hex.
            layPiece(s);
            makeStreamHex(s);
            cycleBank();
            paintBank(s);
            applyTurn(s);
            scatterBank(s);
            maybeMarshBlotch(s);
            chooseNextTurn(s, e);
            stepOn(s);
        }
    }
    // The last column and row end a stream, so one placed on the east or south edge draws nothing.
    static bool leavesMap(const Head& s) {
        return s.x < 0 || s.x > mapW() - 2 || s.y < 0 || s.y > mapH() - 2;
    }
    bool meetsEarlierStream(const Head& s) const {
        return gRiver[hexIndex(s.x, s.y)] >= 0 && s.x != lakeX && s.y != lakeY;
    }
    // A fork piece where the dice and the room allow one, else the straight or turning piece.
    void layPiece(Head& s) {
        const int w = mapW(), h = mapH();
        const int i = hexIndex(s.x, s.y);
        const int16_t forkRoll = randomBelow(10);
        bool forked = false;
        // A fork needs a stream that has not drifted, no other fork waiting and ten hexes or more
        // to the map edges. At level 3 the roll passes 3 times in 10.
        if (forkRoll < a && s.drift == 0 && !forkPending && s.x > 9 && s.x < w - 9 && s.y > 9 &&
            s.y < h - 9) {
            const int16_t side = randomBelow(2);
            // When side 0 has no piece the other side is tried, but a draw of side 1 does not fall
            // back to side 0. Heading 1 therefore forks on either draw, heading 2 only on side 0.
            if (side == 0 && kFork[s.d][0] != kNoPiece) {
                gRiver[i] = streamPieceShape(kFork[s.d][0]);
                forkDir = wrap(s.d - 1);
                // Drift is pushed towards the branch, so the turns chosen later lead the main
                // stream away from it until a straight draw resets the drift.
                s.drift -= 2;
                forked = true;
            } else if (kFork[s.d][1] != kNoPiece) {
                gRiver[i] = streamPieceShape(kFork[s.d][1]);
                forkDir = wrap(s.d + 1);
                s.drift += 2;
                forked = true;
            }
            if (forked) {
                s.turn = 0;
                forkPending = true;
                forkX = s.x;
                forkY = s.y;
                // Level 0 can never beat the fork roll, so a pass lays at most one fork.
                a = 0;
                n = 1;
            }
        }
        if (!forked) gRiver[i] = streamPieceShape(kStraight[s.d][s.turn]);
    }
    static void makeStreamHex(const Head& s) {
        const int i = hexIndex(s.x, s.y);
        BlockRec& b = gBlock[i];
        b.height = -2;
        b.terrainFlags |= kTerStream;
        gTerId[i] = 432;
    }
    // The bank changes now and then along the streams.
    void cycleBank() {
        ++count;
        const int16_t change = randomBelow(1000);
        // The chance grows by one in a thousand per hex since the last change: after 50 hexes it
        // is 5 in 100.
        if (change >= count) return;
        if (bank == ids.swamp || bank == ids.rough) {
            bank = ids.grass;
        } else {
            // From grass, a count of 10 gives rough half the time, and otherwise swamp 10 times in
            // 100. From 20 on it is always rough. If both rolls fail the bank stays grass, yet the
            // count still restarts.
            const int16_t rr = randomBelow(20);
            if (rr < count) {
                bank = ids.rough;
            } else {
                const int16_t rs = randomBelow(100);
                if (rs < count) bank = ids.swamp;
            }
        }
        budget += 5;
        count = 0;
    }
    void paintBank(const Head& s) {
        if (budget == 0 && bank != ids.grass && bank != ids.swamp) return;
        const int i = hexIndex(s.x, s.y);
        // The stream piece is held across layTerrain and put back, so painting the bank cannot
        // lose the course of the stream.
        const int16_t keep = gRiver[i];
        layTerrain(s.x, s.y, bank);
        gTerId[i] = static_cast<uint16_t>(bank);
        gRiver[i] = keep;
        if (bank == ids.swamp) gBlock[i].terrainFlags |= kTerSwamp;
        --budget;
    }
    static void applyTurn(Head& s) {
        if (s.turn == 1) s.d = wrap(s.d - 1);
        if (s.turn == 2) s.d = wrap(s.d + 1);
    }
    void scatterBank(const Head& s) {
        scatterBankTerrain(static_cast<int16_t>(s.x), static_cast<int16_t>(s.y), bank, ids.swamp, ids.rough);
        budget = 2;
    }
    void maybeMarshBlotch(const Head& s) {
        const int16_t blotch = randomBelow(250);
        // Marsh stays out of sectors reserved in the water plan.
        if (blotch < gGenStreamLevel && sectorCellOfHex(kWaterPlan, s.x, s.y) == 0) marshBlotch(s.x, s.y);
    }
    // The turn for the next hex: K choices, then one of them drawn; streams keep near their start
    // direction.
    static void chooseNextTurn(Head& s, int e) {
        // k is the number of turn options: 0 keeps straight on, 2 always draws one, 3 draws one
        // half of the time.
        s.turn = 0;
        int k;
        const bool planned = sectorCellOfHex(kWaterPlan, s.x, s.y) != 0;
        // e is 10 or 11 only for the first stream of a random wide river, which therefore draws a
        // turn at every hex.
        if (gWideRiverRandom == 1 && e > 9) {
            k = 2;
        } else if (planned && (s.d == 0 || s.d == 3) && gWideRiverRandom == 0) {
            k = 2;
        } else if (s.y % 6 == 0 && (s.d == 0 || s.d == 3) && gWideRiverRandom == 0) {
            k = 2;
        } else {
            const int16_t straight = randomBelow(99);
            // A stream back on its start heading goes straight about half the time and forgets its
            // drift.
            if (s.d == s.d0 && straight < 50) {
                k = 0;
                s.drift = 0;
            } else {
                k = 3;
            }
        }
        bool choose = k == 2;
        if (k == 3) {
            const int16_t c = randomBelow(2);
            choose = c == 0;
        }
        if (!choose) return;
        const int16_t pick = randomBelow(static_cast<int16_t>(k));
        // Drift counts turns away from the start heading. From 0 a draw of 0 makes it 1; at 1
        // another 0 does nothing and a 1 brings it back to 0. Apart from forks it stays between -1
        // and 1.
        if (pick == 0 && s.drift < 1) {
            s.turn = 2;
            s.drift += 1;
        } else if (pick == 1 && s.drift >= 0) {
            s.turn = 1;
            // Option 2 exists only when k is 3; it turns against the current drift but leaves the
            // count as it was.
            s.drift -= 1;
        } else if (pick == 2) {
            if (s.drift >= 1)
                s.turn = 1;
            else if (s.drift < 0)
                s.turn = 2;
        }
    }
    static void stepOn(Head& s) {
        // neighbourHex writes 16-bit values, while the head holds plain ints.
        int16_t nx, ny;
        neighbourHex(s.x, s.y, s.d, &nx, &ny);
        s.x = nx;
        s.y = ny;
    }
};
} // namespace

void drawStreamsAndLakes(int16_t streamLevel) {
    int16_t a = streamLevel;
    // Outside climate 3 a map may get no streams: one time in three below level 3, else one time
    // in the level. Season 0 doubles the latter, so level 4 skips 2 times in 4.
    if (climate() != 3) {
        if (a < 3) {
            const int16_t skip = randomOneTo(3);
            if (skip == 1) return;
        } else {
            const int16_t skip = randomBelow(a);
            if (skip == 1 || (season() == 0 && skip == 0)) return;
        }
    }
    if (a < 1) return;
    const int w = mapW(), h = mapH();
    if (w < 12 || h < 12) return; // no room for a stream start
    StreamPass pass{a, bankIds(), 0};
    pass.bank = pass.ids.swamp;
    pass.n = 4 * a;
    int attackerEdge = gScenario.mission[0] > 1 ? gScenario.mapEdge[1] : gScenario.mapEdge[0];
    const int x0 = gScenario.objectiveX[0];
    for (int guard = 0; pass.n > 0 && guard < 1000; ++guard) {
        const int16_t go = randomBelow(2);
        if (go >= pass.n && !pass.forkPending) break;
        // Normally one round is enough, plus one for a fork. A random wide river with an edge of 0
        // or 1 keeps n for a second round.
        if (!(gWideRiverRandom == 1 && attackerEdge < 2)) pass.n = 0;
        int x = 0, y = 0;
        for (int tries = 0; tries < 1000; ++tries) {
            const int16_t rx = randomBelow(static_cast<int16_t>(w - 10));
            const int16_t ry = randomBelow(static_cast<int16_t>(h - 10));
            x = 5 + rx;
            y = 5 + ry;
            // Starting rows divisible by 6 are avoided, as chooseNextTurn treats them specially
            // for headings 0 and 3.
            if (y % 6 == 0) ++y;
            // If every try lands in a planned sector, the last position is used.
            if (sectorCellOfHex(kWaterPlan, x, y) == 0) break;
        }
        int e = randomBelow(4);
        // Edge 0 is exchanged for 2, and edge 1 for 3, when the first objective lies in that
        // side's part of the map.
        if (e == 0 && x0 < 50) e = 2;
        if (e == 1 && x0 > 50) e = 3;
        if (gWideRiverRandom == 1) {
            if (attackerEdge < 2) {
                e = attackerEdge;
                // Adding 10 marks the edge as used while keeping its value. Edge 0 becomes 10 in
                // the first round; the second reads e = 1 from it and then sets 2, which ends the
                // pairing.
                attackerEdge += 10;
            } else if (attackerEdge > 9) {
                e = 1 - (attackerEdge % 10);
                attackerEdge = 2;
            }
        }
        int d = 0;
        const int16_t pick3 = randomBelow(3);
        const int16_t pick2 = randomBelow(2);
        if (e == 0) {
            x = 0;
            d = wrap(pick3 + 5);
            // Slanting headings that would soon run off the nearer edge are straightened to 0.
            if ((d == 5 && y < h / 2) || (d == 1 && y > h / 2)) d = 0;
        } else if (e == 1) {
            x = w - 1;
            d = 2 + pick3;
            if ((d == 4 && y < h / 2) || (d == 2 && y > h / 2)) d = 3;
        } else {
            // The start column is moved away from the half that holds the first objective: on a
            // map 100 wide with the objective at 70, column 80 becomes 40.
            if (x > w / 2 && x0 > w / 2)
                x /= 2;
            else if (x < w / 2 && x0 < w / 2)
                x *= 2;
            if (e == 2) {
                y = 0;
                d = 1 + pick2;
                if (d == 1 && x > w / 2)
                    d = 2;
                else if (d == 2 && x < w / 2)
                    d = 1;
            } else {
                y = h - 1;
                d = 4 + pick2;
                if (d == 5 && x > w / 2)
                    d = 4;
                else if (d == 4 && x < w / 2)
                    d = 5;
            }
        }
        if (pass.forkPending) {
            // Half of the waiting forks grow a branch from the hex next to the fork; the others
            // end in a lake on the fork itself. Either way n becomes 0 and the loop ends.
            const int16_t take = randomBelow(99);
            if (take > 49) {
                int16_t fx, fy;
                neighbourHex(pass.forkX, pass.forkY, pass.forkDir, &fx, &fy);
                pass.n = 0;
                pass.forkPending = false;
                pass.trace(fx, fy, pass.forkDir, attackerEdge);
            } else {
                pass.lake(pass.forkX, pass.forkY);
                pass.n = 0;
            }
            continue;
        }
        pass.trace(x, y, d, attackerEdge);
    }
}

void widenStreamsToRivers(int16_t width) {
    // The result lies between 1 and 10. Large negative values also give 10: -20 becomes 10, but -5
    // becomes 1.
    const int w = std::abs(static_cast<int>(width)) > 10 ? 10 : (width < 1 ? 1 : width);
    const BankIds ids = bankIds();
    int16_t bank = ids.swamp;
    int counter = 0;
    const int mw = mapW(), mh = mapH();
    for (int x = 1; x < mw - 1; ++x)
        for (int y = 1; y < mh - 1; ++y) {
            if (!(flagsAt(x, y) & kTerStream)) continue;
            for (int xx = x - w; xx <= x + w; ++xx)
                for (int yy = y - w; yy <= y + w; ++yy) {
                    ++counter;
                    const int16_t sw = randomBelow(1000);
                    // The counter runs over every hex looked at, including repeats and those off
                    // the map, so bank stretches change at random lengths.
                    if (sw < counter) {
                        bank = bank == ids.swamp ? ids.grass : ids.swamp;
                        counter = 0;
                    }
                    if (!inner(xx, yy)) continue;
                    const int16_t jitter = randomBelow(2);
                    const int i = hexIndex(xx, yy);
                    BlockRec& b = gBlock[i];
                    // Water laid for an earlier stream hex is left alone, so overlapping bands do
                    // not fill the river in again.
                    if (hexDistance(x, y, xx, yy) + jitter > w || (b.terrainFlags & kTerWater) ||
                        gTerId[i] == 431)
                        continue;
                    const bool stream = b.terrainFlags & kTerStream;
                    // A stream hex keeps its stream flag here, because the outer scan still has to
                    // find and widen it.
                    if (bank == ids.swamp)
                        b.terrainFlags = stream ? (b.terrainFlags | kTerSwamp) : kTerSwamp;
                    else if (!stream)
                        b.terrainFlags = kTerSlope;
                    gField[i] = gPaved[i] = gRoad[i] = -1;
                    if (!stream) gRiver[i] = -1;
                    b.coverHeight = 2;
                    b.height = -1;
                    layTerrain(xx, yy, bank);
                }
            for (int xx = x - (w - 2); xx <= x + (w - 2); ++xx)
                for (int yy = y - (w - 2); yy <= y + (w - 2); ++yy) {
                    // Width 3 gives water up to distance 1 and width 10 up to 8. At width 1 the
                    // loop bounds cross, so nothing is flooded.
                    if (!inner(xx, yy) || hexDistance(x, y, xx, yy) >= w - 1) continue;
                    const int i = hexIndex(xx, yy);
                    BlockRec& b = gBlock[i];
                    if (b.terrainFlags & kTerWater) continue;
                    // Other stream hexes keep their flag beside the water flag so the scan still
                    // widens from them; only the centre hex, now handled, drops it.
                    const bool stream = (b.terrainFlags & kTerStream) && !(xx == x && yy == y);
                    b.terrainFlags = stream ? (b.terrainFlags | kTerWater) : kTerWater;
                    gField[i] = gPaved[i] = gRoad[i] = -1;
                    if (!stream) gRiver[i] = -1;
                    b.coverHeight = 0;
                    b.height = -3;
                    layTerrain(xx, yy, kTerIdWater);
                }
        }
    for (int x = 1; x < mw - 1; ++x)
        for (int y = 1; y < mh - 1; ++y) {
            uint32_t& f = flagsAt(x, y);
            if (!(f & kTerStream)) continue;
            // Hexes flooded from a neighbour still carry the stream flag at this point, and at
            // width 1 all of them do. Clearing has to wait until the scan is over, since the flag
            // drives it.
            f &= ~static_cast<uint32_t>(kTerSwamp | kTerRough | kTerStream);
            gRiver[hexIndex(x, y)] = -1;
        }
    buildShorelines();
    // Width 1 leaves a marshy band and no open water: no wide river on the map.
    gWideRiver = w != 1 ? 1 : 0;
}

void addBeachStrip(int16_t side) {
    const int w = mapW(), h = mapH();
    int16_t sand = 466;
    const int loc = gScenario.location;
    if (season() == 2 && !gPalmTrees)
        sand = 350;
    else if (loc == 100 && gPalmTrees && season() == 1)
        sand = 285;
    else if (loc == 84)
        sand = 350;
    // These choices come last and override the ones above for season 0.
    if (season() == 0) {
        if (locationIn({20, 34, 72, 148, 153, 155, 159, 171, 174})) sand = 334;
        if (locationIn({140, 143, 146, 150, 151, 154, 161, 162})) sand = 350;
        if (loc == 145) sand = 434;
    }
    bool left = side == 0;
    // A negative side lets the missions decide: the first side with mission 0 gives its map edge,
    // and edge 0 puts the sea on the left.
    if (side < 0) {
        int s;
        if (gScenario.mission[0] == 0) {
            s = 0;
        } else if (gScenario.mission[1] == 0) {
            s = 1;
        } else {
            s = 0;
            gBeach = 0;
        }
        left = gScenario.mapEdge[s] == 0;
    }
    const int half = static_cast<int>(w * 0.5);
    for (int x = left ? 0 : half; x < (left ? half : w); ++x)
        for (int y = 1; y <= h - 2; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            const bool stream = b.terrainFlags & kTerStream;
            gRiver[i] = gField[i] = gPaved[i] = gRoad[i] = -1;
            b.coverHeight = 0;
            // Sea is -4 but former streams are -3, which lets the beach pass below tell them
            // apart.
            b.height = stream ? -3 : -4;
            b.terrainFlags = stream ? (b.terrainFlags | kTerWater) : kTerWater;
            layTerrain(x, y, kTerIdWater);
        }
    // On a map 100 wide the beach runs over columns 47 to 52, across the edge of the sea at column
    // 50.
    const int start = static_cast<int>(w * 0.47), end = static_cast<int>(w * 0.53);
    int shift = 0;
    for (int y = 1; y <= h - 2; ++y) {
        const int16_t right = randomBelow(99);
        // The beach wanders by at most one column per row and stays within two columns of its
        // middle.
        if (right < 20 && shift < 2) ++shift;
        const int16_t leftRoll = randomBelow(99);
        if (leftRoll < 20 && shift > -2) --shift;
        for (int x = start + shift; x < end + shift; ++x) {
            if (!onMap(x, y)) continue;
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            // Only dry land and open sea turn to sand; stream water at -3 and banks at -1 or -2
            // stay, so streams still cut through the beach.
            if (!(b.height >= 0 || b.height == -4)) continue;
            const bool stream = b.terrainFlags & kTerStream;
            if (!stream) gRiver[i] = -1;
            gField[i] = gPaved[i] = gRoad[i] = -1;
            b.coverHeight = 0;
            b.height = 0;
            if (!stream) {
                if (loc == 100 && gPalmTrees)
                    b.terrainFlags = kTerVolcanicSand;
                else if (loc == 84 || (season() == 0 && loc == 145))
                    b.terrainFlags = kTerRough;
                else
                    b.terrainFlags = kTerSlope;
            }
            layTerrain(x, y, sand);
        }
    }
    buildShorelines();
    buildEdgeOverlays();
    gBeach = 1;
    gWideRiver = 0;
}
