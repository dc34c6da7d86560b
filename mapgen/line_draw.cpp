/*
 * Draws streams, hedgerows, trenches, roads and railways hex by hex from a start to a goal. At
 * each hex a line compares its heading with the direction of the goal, lays a straight or turning
 * piece, turns by at most one direction and steps on. StreamFamilyLine and RoadFamilyLine hold the
 * two walks, and the free functions at the end choose the kind. The ends are laid or left
 * provisionally and get their final piece from joinEnds, once their neighbours exist. Results go
 * straight into the shared layers and block records, so a line that stops early leaves what it has
 * laid.
 */
#include "mapgen/line_draw.h"

#include <cstring>

#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/line_kinds.h"
#include "mapgen/line_pieces.h"
#include "mapgen/vegetation.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "rules/move_cost.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace {
// Pieces by current direction: straight on, turning to d - 1, turning to d + 1.
constexpr int16_t kStreamDraw[6][3] = {{133, 140, 138}, {134, 139, 136}, {160, 135, 140},
                                       {133, 137, 139}, {134, 138, 135}, {160, 136, 137}};
// A turning piece depends on the two sides it joins, not on the way it is travelled, so numbers
// recur. Heading 0 turning right comes in by side 3 and leaves by side 1; heading 4 turning left
// comes in by side 1 and leaves by side 3; both use 941.
constexpr int16_t kRoadDraw[6][3] = {{936, 940, 941}, {952, 943, 945}, {937, 944, 940},
                                     {936, 942, 943}, {952, 941, 944}, {937, 945, 942}};
constexpr int16_t kPavedDraw[6][3] = {{988, 992, 993}, {1004, 995, 997}, {989, 996, 992},
                                      {988, 994, 995}, {1004, 993, 996}, {989, 997, 994}};
// By direction mod 3.
constexpr int16_t kWoodenBridge[3] = {974, 976, 975};
constexpr int16_t kStoneBridge[3] = {1026, 1028, 1027};

// The values double as the column index of the draw tables, so they must keep this order.
enum Turn : int16_t { kStraight = 0, kTurnLeft = 1, kTurnRight = 2 };

// Toward the goal direction n: d + 1 or d - 1, whichever side it lies on.
int16_t turnToward(int16_t d, int16_t n) {
    // With directions 0 to 5, differences of 1, 2 and -3 to -5 turn right, the others left. From 5
    // toward 0 the difference is -5, which is a right turn across the wrap. Equal directions give
    // 0 and turn left, which the road walk uses to wander.
    const int k = n - d;
    return (k == 1 || k == 2 || k > 5 || k < -2) ? kTurnRight : kTurnLeft;
}
// The turn rule of every line: straight when heading at the goal (or with no direction yet, which
// then becomes the goal direction).
int16_t lineTurn(int16_t& d, int16_t n) {
    // d is changed through the reference, so the caller can index its draw table with it straight
    // afterwards.
    if (d < 0 || n == d) {
        d = n;
        return kStraight;
    }
    return turnToward(d, n);
}
int16_t applyTurn(int16_t d, int16_t turn) {
    if (turn == kTurnLeft) return wrapDirection(static_cast<int16_t>(d - 1));
    if (turn == kTurnRight) return wrapDirection(static_cast<int16_t>(d + 1));
    return d;
}
void stepOn(int16_t d, int16_t& x, int16_t& y) {
    stepHex(d, 1, x, y, &x, &y);
}

// ---- Stream family ----

enum class StreamKind { Stream, Hedgerow, Trench };

struct BankTerrain {
    int16_t marsh = 333, rough = 5, ground = 399, own = 399;
};

// Picks the terrain ids for a stream's banks once per line, so that the whole line shares one
// look. The fourth value of the two winter sets does not last, because own is chosen anew at the
// end.
BankTerrain chooseBankTerrain() {
    BankTerrain b;
    const int m = gScenario.month, season = gScenario.season, climate = gScenario.climateClass;
    if (season == 2 && (m == 1 || m == 2)) {
        b = {30, 22, 153, 0};
    } else if (season == 2 && (m == 11 || m == 12)) {
        b = {10, 22, 383, 0};
    }
    if ((climate == 3 || gPalmTrees) && randomBelow(99) > 50) b.marsh = 333;
    if (climate == 2) {
        if (randomBelow(99) > 66) b.marsh = 333;
    } else if (season == 0) {
        // Each branch makes a fresh draw, so the percentages apply to what the earlier ones left
        // over: about 25, 19, 34, 11 and 11 in 100 from first to last.
        if (randomBelow(99) < 25)
            b.marsh = 333;
        else if (randomBelow(99) < 25)
            b.ground = 350;
        else if (randomBelow(99) < 60)
            b.ground = 1;
        else if (randomBelow(99) < 50)
            b.ground = 12;
        else
            b.marsh = 10;
    } else {
        b.marsh = 10;
    }
    b.own = b.ground;
    // Marsh takes a third of the draws and rough about half of the rest, so marsh, rough and plain
    // ground each come out at roughly one in three.
    if (randomBelow(99) < 33)
        b.own = b.marsh;
    else if (randomBelow(99) < 50)
        b.own = b.rough;
    return b;
}

class StreamFamilyLine {
  public:
    StreamFamilyLine(StreamKind kind, int16_t x0, int16_t y0, int16_t x1, int16_t y1)
        : kind_(kind), x0_(x0), y0_(y0), x1_(x1), y1_(y1) {}

    // Returns the last heading, or -1 when the start is off the map, the walk leaves the map or a
    // trench runs out of build points. Hexes laid before a failure stay on the map, and the points
    // spent on them stay spent.
    int16_t draw() {
        if (!onMapHex(x0_, y0_)) return -1;
        if (kind_ == StreamKind::Stream) bank_ = chooseBankTerrain();
        // The editor digs trenches free of charge.
        charge_ = kind_ == StreamKind::Trench && !gMapGenHooks.editorMode();
        side_ = gMapGenHooks.currentSide();
        if (charge_ && sideBuildPoints(side_) <= 0) return -1;
        d_ = hexDirectionToward(x0_, y0_, x1_, y1_);
        if (!layStart()) return -1;
        int16_t x = x0_, y = y0_;
        stepOn(d_, x, y);
        // If the very first step meets the border ring, the line is finished at once, with no body
        // hexes.
        if (onMapBorderOrOff(x, y)) return joinEnds();
        for (int steps = 0;; ++steps) {
            // Catches a goal on the border ring, or one right beside the start. Such a goal gets
            // its piece from joinEnds and not from layGoal, so its height and flags are left
            // alone.
            if (x == x1_ && y == y1_) return joinEnds();
            if (!onMapHex(x, y)) return -1;
            // A line that circles its goal without hitting it would not end by itself; at the
            // limit it is closed as if it had arrived.
            if (steps >= kLineStepLimit) return joinEnds();
            const int16_t turn = lineTurn(d_, hexDirectionToward(x, y, x1_, y1_));
            // The piece belongs to the heading with which the line enters the hex, so it is laid
            // before d_ is turned and the step is taken.
            if (!layHex(x, y, kStreamDraw[d_][turn])) return -1;
            d_ = applyTurn(d_, turn);
            stepOn(d_, x, y);
            if (onMapBorderOrOff(x, y) || x != x1_ || y != y1_) continue;
            int16_t out = kNoSide;
            if (!layGoal(&out)) return -1;
            // A value below kNoSide from the join ends the line here, without joinEnds, so the
            // start keeps the straight piece from layStart.
            if (out < kNoSide) return d_;
            return joinEnds();
        }
    }

  private:
    // The three kinds share the stream numbers of kStreamDraw and the walk that uses them; this
    // turns such a number into the piece of the line's own kind.
    int16_t shape(int16_t piece) const {
        switch (kind_) {
        case StreamKind::Stream:
            return streamPieceShape(piece);
        case StreamKind::Hedgerow:
            return hedgePieceShape(piece);
        case StreamKind::Trench:
            break;
        }
        return trenchPieceShape(piece);
    }
    int16_t join(int16_t x, int16_t y, int16_t* out) const {
        switch (kind_) {
        case StreamKind::Stream:
            return joinStreamHex(x, y, out);
        case StreamKind::Hedgerow:
            return joinHedgerowHex(x, y, out);
        case StreamKind::Trench:
            break;
        }
        return joinTrenchHex(x, y, out);
    }
    // A new trench hex costs a point; false when none is left.
    bool chargeTrench(const BlockRec& b) {
        if (!charge_ || (b.terrainFlags & kTerTrench)) return true;
        const int16_t left = sideBuildPoints(side_);
        if (left <= 0) return false;
        setSideBuildPoints(side_, static_cast<int16_t>(left - 1));
        return true;
    }
    // A trench piece: the hex's roads and trees give way, the cover is a shallow 0 or 1.
    static void layTrench(int i, int16_t picture, int16_t building) {
        BlockRec& b = gBlock[i];
        gRoad[i] = gField[i] = -1;
        gRiver[i] = picture;
        b.coverHeight = randomBelow(2);
        b.coverDensity = building;
        // Assigned and not added, so every earlier flag of the hex is dropped along with its roads
        // and trees.
        b.terrainFlags = kTerTrench;
    }
    static void clearTreesForStream(int i) {
        BlockRec& b = gBlock[i];
        if (!(b.terrainFlags & kTerTrees)) return;
        b.terrainFlags = kTerStream;
        gRoad[i] = gField[i] = -1;
        b.coverHeight = b.coverDensity = 0;
    }
    static int16_t hedgeStep() {
        const int16_t r = randomOneTo(2);
        return static_cast<int16_t>(r + 3);
    }
    static void raiseHedgerow(BlockRec& b) {
        // The step of 4 or 5 is added to the height, so a second hedgerow over a hex at height 0
        // takes it from 4 or 5 to between 8 and 10.
        b.height = static_cast<int16_t>(b.height + hedgeStep());
        b.coverHeight = hedgeStep();
        b.coverDensity = 20;
        b.terrainFlags = kTerHedgerow;
    }
    static void clearTreesForHedgerow(int i) {
        BlockRec& b = gBlock[i];
        if (!(b.terrainFlags & kTerTrees)) return;
        gRoad[i] = gField[i] = -1;
        raiseHedgerow(b);
    }

    // The generator keeps roads and towns off the sectors a line has passed.
    static void markSector(int16_t x, int16_t y) { setSectorCellOfHex(kOccupancyPlan, x, y, 3); }

    // Lays the straight piece for the first heading as a stand-by for joinEnds. A stream's start
    // keeps its height, whereas the hexes after it are sunk to -2.
    bool layStart() {
        markSector(x0_, y0_);
        const int i = hexIndex(x0_, y0_);
        BlockRec& b = gBlock[i];
        const int16_t straight = shape(kStreamDraw[d_][0]);
        switch (kind_) {
        case StreamKind::Stream:
            gRiver[i] = straight;
            b.terrainFlags |= kTerStream;
            clearTreesForStream(i);
            scatterBankTerrain(x0_, y0_, bank_.own, bank_.marsh, bank_.rough);
            break;
        case StreamKind::Hedgerow:
            gRiver[i] = straight;
            b.terrainFlags = kTerHedgerow;
            b.height = static_cast<int16_t>(b.height + hedgeStep());
            break;
        case StreamKind::Trench: {
            if (!chargeTrench(b)) return false;
            gRiver[i] = straight;
            b.terrainFlags = kTerTrench;
            b.coverHeight = randomBelow(2);
            break;
        }
        }
        return true;
    }

    // Lays one hex between the ends. It returns false only when a trench cannot be paid for; a hex
    // that is skipped still counts as success, so the walk goes on and the line may have gaps.
    bool layHex(int16_t x, int16_t y, int16_t piece) {
        markSector(x, y);
        const int i = hexIndex(x, y);
        BlockRec& b = gBlock[i];
        switch (kind_) {
        case StreamKind::Stream:
            clearTreesForStream(i);
            // A hex flagged as water and nothing else keeps its picture and height, so a stream
            // passes through a lake without drawing over it.
            if (b.terrainFlags != kTerWater) {
                gRiver[i] = shape(piece);
                // The negative height marks the bed: hedgerows, trenches and the column pieces of
                // roads test for it and keep off.
                b.height = -2;
                b.terrainFlags = kTerStream;
                gTerrain[i] = pickTerrainPicture(bank_.own);
                gTerId[i] = static_cast<uint16_t>(bank_.own);
            }
            scatterBankTerrain(x, y, bank_.own, bank_.marsh, bank_.rough);
            break;
        case StreamKind::Hedgerow:
            clearTreesForHedgerow(i);
            if (b.height >= 0) {
                gRiver[i] = shape(piece);
                raiseHedgerow(b);
            }
            break;
        case StreamKind::Trench:
            if (b.height < 0) break;
            // Must come before layTrench, which sets the flag that makes a hex free of charge.
            // With 2 points left, the start and the next new hex use them up and the third new hex
            // ends the line with -1.
            if (!chargeTrench(b)) return false;
            layTrench(i, shape(piece), 20);
            break;
        }
        return true;
    }

    // Lays a goal that the walk reached away from the border ring. The piece comes from the join
    // and not from the draw table, and out carries the join's side back to draw.
    bool layGoal(int16_t* out) {
        markSector(x1_, y1_);
        const int i = hexIndex(x1_, y1_);
        BlockRec& b = gBlock[i];
        switch (kind_) {
        case StreamKind::Stream:
            if (b.terrainFlags == kTerWater) break;
            gRiver[i] = join(x1_, y1_, out);
            b.height = -2;
            b.terrainFlags |= kTerStream;
            clearTreesForStream(i);
            scatterBankTerrain(x1_, y1_, bank_.own, bank_.marsh, bank_.rough);
            break;
        case StreamKind::Hedgerow:
            clearTreesForHedgerow(i);
            if (b.height < 0) break;
            gRiver[i] = join(x1_, y1_, out);
            raiseHedgerow(b);
            break;
        case StreamKind::Trench:
            if (b.height < 0) break;
            if (!chargeTrench(b)) return false;
            layTrench(i, join(x1_, y1_, out), 0);
            break;
        }
        return true;
    }

    // Both ends take the piece their neighbours call for; a trench line leaves its start as laid.
    int16_t joinEnds() {
        // Only the goal needs the map test, since draw has already turned away a start that is off
        // the map.
        if (onMapHex(x1_, y1_)) gRiver[hexIndex(x1_, y1_)] = join(x1_, y1_, nullptr);
        if (kind_ != StreamKind::Trench) gRiver[hexIndex(x0_, y0_)] = join(x0_, y0_, nullptr);
        return d_;
    }

    StreamKind kind_;
    int16_t x0_, y0_, x1_, y1_;
    int16_t d_ = 0;
    BankTerrain bank_;
    bool charge_ = false;
    int16_t side_ = 0;
};

// ---- Road family ----

enum class CrossingMode { FieldThenMerge, ShuffleThenMerge, FieldOnly };

// Holds everything in which the four road-like lines differ, so that one walk serves them all. The
// draw tables hold base numbers that roadKindPicture turns into the pictures of the kind.
struct RoadLineKind {
    RoadKind kind;
    const int16_t (*draw)[3];
    const int16_t* bridge;
    int16_t column[2];       // even row, odd row
    int edgeMargin;          // the line ends with -1 beyond 0 .. size - 1 - margin
    int treeDistance;        // roadside trees beyond this distance; -1 none
    bool columnInPavedFirst; // the second column hex takes gPaved before gRoad
    CrossingMode crossing;
};

const RoadLineKind kSecondaryLine{
    RoadKind::Secondary, kRoadDraw, kWoodenBridge, {954, 955}, 1, 3, false, CrossingMode::FieldThenMerge};
const RoadLineKind kPavedLine{
    RoadKind::Paved, kPavedDraw, kStoneBridge, {1006, 1007}, 0, 2, true, CrossingMode::ShuffleThenMerge};
const RoadLineKind kRailwayLine{RoadKind::Railway,      kRoadDraw, kStoneBridge, {954, 955}, 1, -1, false,
                                CrossingMode::FieldOnly};
const RoadLineKind kTramLine{RoadKind::Tramline,     kPavedDraw, kWoodenBridge, {954, 955}, 1, -1, false,
                             CrossingMode::FieldOnly};

// Needs both a building flag and the city grid mark, so a building outside a grid does not stop a
// line.
bool buildingStop(int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return false;
    const int i = hexIndex(x, y);
    return (gBlock[i].terrainFlags & (kTerStoneBuilding | kTerWoodBuilding)) && gOccupied[i] == 1;
}

class RoadFamilyLine {
  public:
    RoadFamilyLine(const RoadLineKind& k, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t given)
        : k_(k), layer_(roadKindLayer(k.kind)), x0_(x0), y0_(y0), x1_(x1), y1_(y1), given_(given) {}

    // Returns the last heading after arrival or at the step limit, -1 when the line leaves its
    // allowed area, and the caller's own direction when a city building stops it. In the last two
    // cases joinEnds is skipped and the start keeps its provisional piece.
    int16_t draw() {
        if (!onMapHex(x0_, y0_)) return -1;
        int16_t dist = hexDistance(x0_, y0_, x1_, y1_);
        d_ = hexDirectionToward(x0_, y0_, x1_, y1_);
        if (buildingStop(x0_, y0_)) return given_;
        layStart();
        int16_t x = x0_, y = y0_;
        stepOn(d_, x, y);
        int16_t n = hexDirectionToward(x, y, x1_, y1_);
        dist = hexDistance(x, y, x1_, y1_);
        int steps = 0, crossings = 0;
        while (!(x == x1_ && y == y1_) && dist != 0) {
            if (++steps > kLineStepLimit) break;
            if (leaves(x, y)) return -1;
            // Sets dist to 0 as a signal for this hex alone; it is measured again before the loop
            // tests it. It is left unchanged only well inside the map, in a free sector, and then
            // in 2 of 9 draws.
            if (x < 5 || x > gMaxX - 6 || y < 5 || y > gMaxY - 6 ||
                sectorCellOfHex(kOccupancyPlan, x, y) != 0 || randomBelow(9) > 1)
                dist = 0; // no wandering here
            int16_t turn = kStraight;
            // A line already heading at a goal 9 or more hexes away falls through to turnToward,
            // which turns left for equal directions. With d_ and n both 2 and dist 12, the heading
            // becomes 1, and later hexes bring it back. This is what makes long roads wander.
            if ((n == d_ && dist < 9) || d_ < 0) {
                if (d_ < 0) d_ = n;
            } else {
                turn = turnToward(d_, n);
            }
            if (k_.treeDistance >= 0) {
                const int16_t roll = randomBelow(10);
                // A tree level of 3 passes 3 draws in 10. The zeroed dist above also fails the
                // distance test, so trees appear only where wandering is allowed.
                if (roll < gGenTreeLevel && dist > k_.treeDistance) plantTreesAround(x, y);
            }
            // More than a question: the call can firm up a swampy far bank, so it changes the map
            // even where its answer is not used.
            const bool crossing = isWaterCrossingTooLong(d_, x, y);
            if (buildingStop(x, y)) return given_;
            prepareRoadHex(k_.kind, x, y);
            bool limitReached = false;
            // While the line runs over hexes that already hold a road, its pieces are laid beside
            // the old ones. The limit of 10 counts over the whole line; after that such hexes are
            // treated like open ground.
            while (gRoad[hexIndex(x, y)] >= 0 && crossings < 10) {
                ++crossings;
                layCrossing(x, y, k_.draw[d_][turn]);
                if (x == x1_ && y == y1_) {
                    // The goal already held a road and has just been given this line's piece, so
                    // it is not prepared a second time.
                    joinEnds(false);
                    return d_;
                }
                d_ = applyTurn(d_, turn);
                stepOn(d_, x, y);
                n = hexDirectionToward(x, y, x1_, y1_);
                dist = hexDistance(x, y, x1_, y1_);
                if (leaves(x, y)) return -1;
                if (++steps > kLineStepLimit) {
                    limitReached = true;
                    break;
                }
                // On an existing road the heading is chosen without the random damping used above.
                // If the water ahead is too long to bridge, the line turns right unless it already
                // heads at a goal less than 9 hexes away.
                if ((n == d_ && dist < 9) || (d_ < 0 && !crossing)) {
                    turn = kStraight;
                    if (d_ < 0) d_ = n;
                } else if (!crossing && turnToward(d_, n) == kTurnLeft) {
                    turn = kTurnLeft;
                } else {
                    turn = kTurnRight;
                }
            }
            if (limitReached) break;
            prepareRoadHex(k_.kind, x, y);
            const int i = hexIndex(x, y);
            if (isBridgeHex(x, y)) {
                // Water is bridged straight on; the goal direction is read again on dry ground.
                layer_[i] = picture(k_.bridge[d_ % 3]);
                gBlock[i].terrainFlags |= roadKindBridgeFlags(k_.kind);
                stepOn(d_, x, y);
                dist = hexDistance(x, y, x1_, y1_);
                if (buildingStop(x, y)) return given_;
                continue;
            }
            // When two column hexes were laid, y already stands on the second one and d_ is
            // unchanged, so the common step below leaves from there.
            if (!layColumn(x, y)) {
                layer_[i] = picture(k_.draw[d_][turn]);
                gBlock[i].terrainFlags |= roadKindFlag(k_.kind);
                d_ = applyTurn(d_, turn);
            }
            stepOn(d_, x, y);
            n = hexDirectionToward(x, y, x1_, y1_);
            dist = hexDistance(x, y, x1_, y1_);
            if (buildingStop(x, y)) return given_;
        }
        // Reached on arrival and at the step limit, so a line that gave up short of its goal still
        // has a piece laid at the goal.
        joinEnds(true);
        return d_;
    }

  private:
    int16_t picture(int16_t number) const { return roadKindPicture(k_.kind, number); }

    bool leaves(int16_t x, int16_t y) const {
        // On a map 100 hexes wide, a line with margin 1 ends at column 99, while a paved road with
        // margin 0 may still use it.
        if (x < 0 || y < 0 || x > gMaxX - 1 - k_.edgeMargin || y > gMaxY - 1 - k_.edgeMargin ||
            !onMapHex(x, y))
            return true;
        // A line that starts on the left or top edge also ends once it has gone past its goal's
        // column or row.
        return (x0_ == 0 && x1_ < x) || (y0_ == 0 && y1_ < y);
    }

    // The straight piece is provisional until joinEnds. On dry ground the impassable flag is
    // lifted so that the road can be used; a bridge leaves that flag alone.
    void layStart() {
        prepareRoadHex(k_.kind, x0_, y0_);
        const int i = hexIndex(x0_, y0_);
        BlockRec& b = gBlock[i];
        if (isBridgeHex(x0_, y0_)) {
            b.terrainFlags |= roadKindBridgeFlags(k_.kind);
            layer_[i] = picture(k_.bridge[d_ % 3]);
        } else {
            b.terrainFlags |= roadKindFlag(k_.kind);
            layer_[i] = picture(k_.draw[d_][0]);
            b.terrainFlags &= ~static_cast<uint32_t>(kTerImpassable);
        }
    }

    // The line's piece beside a line already on the hex.
    void layCrossing(int16_t x, int16_t y, int16_t number) {
        const int i = hexIndex(x, y);
        switch (k_.crossing) {
        case CrossingMode::FieldThenMerge:
            gField[i] = picture(number);
            mergeLineJunction(x, y);
            break;
        case CrossingMode::ShuffleThenMerge:
            // Each layer is moved up before it is overwritten, so the order of these three lines
            // matters. What gField held before is lost.
            gField[i] = gRoad[i];
            gRoad[i] = gPaved[i];
            gPaved[i] = picture(number);
            mergeLineJunction(x, y);
            break;
        case CrossingMode::FieldOnly:
            gField[i] = picture(number);
            break;
        }
        BlockRec& b = gBlock[i];
        b.coverHeight = b.coverDensity = 0;
        b.terrainFlags |= roadKindFlag(k_.kind);
    }

    // Straight down a column toward a goal more than two rows below: the column pieces on two
    // rows of alternating parity. Moves (x, y) to the second hex.
    bool layColumn(int16_t x, int16_t& y) {
        const bool even = (y & 1) == 0;
        // With a goal in row 20, row 17 passes and the pieces go on rows 17 and 18; row 18 fails,
        // so the last rows before the goal are laid with ordinary pieces.
        if (x != x1_ || y >= y1_ - 2 || !((d_ == 2 && even) || (d_ == 3 && !even))) return false;
        if (!onMapHex(x, y - 1) || !onMapHex(x, y + 1)) return false;
        const int i = hexIndex(x, y);
        // All three hexes must lie at height 0 or above, which keeps the column pieces off stream
        // beds, and the first must be outside a city grid.
        if (gBlock[i].height < 0 || gBlock[hexIndex(x, y - 1)].height < 0 ||
            gBlock[hexIndex(x, y + 1)].height < 0 || gOccupied[i])
            return false;
        const uint32_t flag = roadKindFlag(k_.kind);
        layer_[i] = picture(k_.column[y & 1]);
        gBlock[i].terrainFlags |= flag;
        ++y;
        const int j = hexIndex(x, y);
        gBlock[j].terrainFlags |= flag;
        prepareRoadHex(k_.kind, x, y);
        // y has moved on by one, so this picks the piece of the other parity: a secondary road
        // from row 6 uses base number 954 there and 955 on row 7.
        const int16_t second = picture(k_.column[y & 1]);
        int16_t* first = k_.columnInPavedFirst ? gPaved : gRoad;
        int16_t* other = k_.columnInPavedFirst ? gRoad : gPaved;
        // The second hex may already carry a line, so the piece goes into whichever of the two
        // layers is empty, the preferred one first. If both are taken, the old pictures stay and
        // only the flag is added.
        if (first[j] == -1) {
            first[j] = second;
        } else if (other[j] == -1) {
            other[j] = second;
            gBlock[j].terrainFlags |= flag;
        }
        return true;
    }

    // Both ends take the piece their neighbours call for. A goal that gets a piece also gets the
    // line's flag (its bridge flags on water), so that the last hex of a line is road like the rest.
    void joinEnds(bool prepareGoal) {
        if (onMapHex(x1_, y1_)) {
            if (prepareGoal) prepareRoadHex(k_.kind, x1_, y1_);
            const int g = hexIndex(x1_, y1_);
            // The join can answer -1, which leaves the goal without a piece and, by the test
            // below, without a road flag.
            layer_[g] = joinRoadHex(k_.kind, x1_, y1_, nullptr);
            if (layer_[g] != -1)
                gBlock[g].terrainFlags |=
                    isBridgeHex(x1_, y1_) ? roadKindBridgeFlags(k_.kind) : roadKindFlag(k_.kind);
        }
        layer_[hexIndex(x0_, y0_)] = joinRoadHex(k_.kind, x0_, y0_, nullptr);
    }

    // Kept as a reference, so it must outlive the line; the four constants above do.
    const RoadLineKind& k_;
    int16_t* layer_;
    int16_t x0_, y0_, x1_, y1_;
    int16_t given_; // the direction handed in, handed back when a building stops the line
    int16_t d_ = 0;
};
} // namespace

// The last argument is ignored, since a stream-family line takes its first heading from its two
// ends.
int16_t drawStreamLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    return StreamFamilyLine(StreamKind::Stream, x0, y0, x1, y1).draw();
}
int16_t drawHedgerowLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    return StreamFamilyLine(StreamKind::Hedgerow, x0, y0, x1, y1).draw();
}
int16_t drawTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t) {
    return StreamFamilyLine(StreamKind::Trench, x0, y0, x1, y1).draw();
}
// d is not the first heading, which comes from the two ends; it is handed back unchanged if a city
// building stops the line.
int16_t drawSecondaryRoadLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d) {
    return RoadFamilyLine(kSecondaryLine, x0, y0, x1, y1, d).draw();
}
int16_t drawPavedRoadLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d) {
    return RoadFamilyLine(kPavedLine, x0, y0, x1, y1, d).draw();
}
int16_t drawRailwayLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d) {
    return RoadFamilyLine(kRailwayLine, x0, y0, x1, y1, d).draw();
}
int16_t drawTramLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d) {
    return RoadFamilyLine(kTramLine, x0, y0, x1, y1, d).draw();
}

namespace {
bool isOpenWater(int i) {
    const int id = gTerId[i];
    // Terrain 11 counts as water only where the hex lies below height 0.
    return id == kTerIdWater || id == kTerIdThickIce || id == 432 || (id == 11 && gBlock[i].height < 0);
}
} // namespace

// Follows the water from (x, y) in one direction and adds up a cost, with more than 22 being too
// long. On a wide-river map a water hex costs 2, so 11 of them pass at 22 and 12 fail at 24;
// stream hexes outside that case cost 6, so 3 pass at 18 and 4 fail at 24. On dry ground the cost
// is 0, but the bank step below still looks at that hex.
bool isWaterCrossingTooLong(int16_t direction, int16_t x, int16_t y) {
    if (direction < 0 || direction > 5 || !onMapHex(x, y)) return false;
    int cost = 0;
    while (isOpenWater(hexIndex(x, y))) {
        const int i = hexIndex(x, y);
        if (gTerId[i] == kTerIdWater && gWideRiver)
            cost += 2;
        else if (gBlock[i].terrainFlags & kTerStream)
            cost += 6;
        else
            cost += 1;
        stepOn(direction, x, y);
        if (!onMapHex(x, y)) return cost > 22; // the water runs off the map
        // A bridge already in the path, or on the bank behind the water, puts the cost over the
        // limit at once, so that no second bridge is laid across it.
        if (gBlock[hexIndex(x, y)].terrainFlags & (kTerWoodBridge | kTerStoneBridge)) cost += 99;
    }
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    // Happens whatever the cost came to, and only for a sunken swamp hex without buildings or a
    // stream. The hex takes the terrain after gGroundSet, so 18 gives 19, and rises to height 4;
    // the overlays are rebuilt because that height changed.
    if (b.height < 0 && (b.terrainFlags & kTerSwamp) &&
        !(b.terrainFlags & (kTerStoneBuilding | kTerWoodBuilding | kTerStream))) {
        // The far bank firms up for the bridge's approach.
        b.terrainFlags &= ~static_cast<uint32_t>(kTerSwamp);
        const int16_t firm = static_cast<int16_t>(gGroundSet + 1);
        gTerrain[i] = pickTerrainPicture(firm);
        gTerId[i] = static_cast<uint16_t>(firm);
        b.height = 4;
        b.coverHeight = 0;
        buildEdgeOverlays();
    }
    return cost > 22;
}

// The two build-point counts are stored side 0 first (little-endian halves of the saved value).
int16_t sideBuildPoints(int16_t side) {
    if (side < 0 || side > 1) return 0;
    uint16_t halves[2];
    std::memcpy(halves, &gMineBuy2, sizeof halves);
    return static_cast<int16_t>(halves[side]);
}

void setSideBuildPoints(int16_t side, int16_t points) {
    if (side < 0 || side > 1) return;
    uint16_t halves[2];
    // Both halves are read first so that the other side's count is written back unchanged. A
    // negative count is stored as 0, since the unsigned half would turn it into a large number.
    std::memcpy(halves, &gMineBuy2, sizeof halves);
    halves[side] = static_cast<uint16_t>(points < 0 ? 0 : points);
    std::memcpy(&gMineBuy2, halves, sizeof halves);
}
