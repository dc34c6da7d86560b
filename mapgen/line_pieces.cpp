/*
 * Picks the picture for a hex of a stream, hedgerow, trench, road or rail line from the pieces
 * around it. A join turns table entries into picture codes, compares them with the neighbours'
 * layers, collects the sides on which a neighbour points here and returns the first entry that
 * fits those sides; storing the result is left to the caller. Other routines replace two lines in
 * one hex by a junction, clear a hex for a road, and rejoin the finished map. They share the
 * layers gRiver, gPaved, gRoad and gField, where the road code uses -1 for no piece.
 */
#include "mapgen/line_pieces.h"

#include "mapgen/genstate.h"
#include "mapgen/line_kinds.h"
#include "shell/text.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace {
// Bit n stands for side n, so sides(0, 3) is 1 + 8 = 9.
constexpr uint8_t sides(int a, int b) {
    return static_cast<uint8_t>((1u << a) | (1u << b));
}
constexpr uint8_t sides(int a, int b, int c) {
    return static_cast<uint8_t>(sides(a, b) | (1u << c));
}
constexpr uint8_t sides(int a, int b, int c, int d) {
    return static_cast<uint8_t>(sides(a, b, c) | (1u << d));
}
} // namespace

// The stream join relies on this order: entries 0-2 are straight, 3-14 bends and 15-22
// three-sided. The two-sided entries cover all 15 pairs of sides, so two marked sides always find
// a piece.
const LinePiece kStreamPieces[kStreamPieceCount] = {
    {133, sides(0, 3)},    {160, sides(2, 5)},    {134, sides(1, 4)},    {140, sides(0, 2)},
    {138, sides(0, 4)},    {139, sides(1, 3)},    {136, sides(1, 5)},    {135, sides(2, 4)},
    {137, sides(3, 5)},    {141, sides(1, 2)},    {142, sides(4, 5)},    {143, sides(2, 3)},
    {157, sides(0, 1)},    {158, sides(3, 4)},    {159, sides(0, 5)},    {161, sides(0, 3, 4)},
    {162, sides(0, 2, 3)}, {163, sides(0, 1, 3)}, {164, sides(0, 3, 5)}, {165, sides(1, 4, 5)},
    {166, sides(2, 4, 5)}, {167, sides(1, 2, 5)}, {168, sides(1, 2, 4)},
};

// The road join and isBridgeEntry address this table by index range, so a new entry in the middle
// would shift their meaning. Some entries have equal sides, such as 6, 12 and 14, and there the
// order of the searches decides.
const LinePiece kRoadPieces[kRoadPieceCount] = {
    // 0-2 straight, 3-8 bends
    {936, sides(0, 3)},
    {937, sides(2, 5)},
    {952, sides(1, 4)},
    {940, sides(0, 2)},
    {941, sides(0, 4)},
    {943, sides(1, 3)},
    {945, sides(1, 5)},
    {944, sides(2, 4)},
    {942, sides(3, 5)},
    // 9-11 straight bridges, 12-13 column pieces, 14-15 bent bridges
    {974, sides(0, 3)},
    {975, sides(2, 5)},
    {976, sides(1, 4)},
    {955, sides(1, 5)},
    {954, sides(2, 4)},
    {979, sides(1, 5)},
    {978, sides(2, 4)},
    // 16-29 three sides
    {946, sides(0, 1, 3)},
    {947, sides(1, 2, 5)},
    {948, sides(2, 3, 5)},
    {949, sides(0, 3, 4)},
    {950, sides(1, 3, 5)},
    {951, sides(0, 2, 4)},
    {963, sides(1, 3, 4)},
    {964, sides(0, 2, 5)},
    {965, sides(0, 1, 4)},
    {966, sides(0, 3, 5)},
    {967, sides(1, 2, 4)},
    {968, sides(0, 2, 3)},
    {969, sides(2, 4, 5)},
    {985, sides(1, 4, 5)},
    // 30-40 four sides
    {938, sides(0, 2, 3, 5)},
    {939, sides(1, 2, 4, 5)},
    {953, sides(0, 1, 3, 4)},
    {960, sides(0, 2, 3, 4)},
    {961, sides(0, 1, 3, 5)},
    {970, sides(1, 3, 4, 5)},
    {971, sides(1, 2, 3, 5)},
    {972, sides(0, 1, 2, 4)},
    {973, sides(0, 2, 4, 5)},
    {983, sides(0, 2, 3, 4)},
    {984, sides(0, 1, 3, 5)},
};

namespace {
struct Junction {
    int16_t first, second, junction;
};
// Two pieces in one hex and the piece that shows both: 936 with sides 0 and 3 and 937 with 2 and 5
// give 938 with 0, 2, 3 and 5. The rows from 988 on use numbers 52 higher.
constexpr Junction kJunctions[44] = {
    {936, 937, 938},  {936, 952, 953},   {937, 952, 939},   {936, 954, 960},   {936, 955, 961},
    {988, 989, 990},  {988, 1004, 1005}, {989, 1004, 991},  {988, 1006, 1012}, {988, 1007, 1013},
    {940, 941, 951},  {942, 943, 950},   {944, 945, 939},   {936, 940, 968},   {936, 941, 949},
    {992, 993, 1003}, {994, 995, 1002},  {996, 997, 991},   {988, 992, 1020},  {988, 993, 1001},
    {937, 944, 969},  {937, 945, 947},   {944, 952, 967},   {937, 942, 948},   {941, 952, 965},
    {989, 996, 1021}, {989, 997, 999},   {996, 1004, 1019}, {989, 994, 1000},  {993, 1004, 1017},
    {942, 952, 970},  {937, 943, 971},   {940, 952, 972},   {937, 941, 973},   {936, 944, 983},
    {936, 945, 984},  {945, 952, 985},   {994, 1004, 1022}, {989, 995, 1023},  {992, 1004, 1024},
    {989, 993, 1025}, {988, 996, 1035},  {988, 997, 1036},  {997, 1004, 1037},
};

bool isBridgeEntry(int e) {
    return (e >= 9 && e <= 11) || e == 14 || e == 15;
}
// The range test comes first because shifting by a negative count is undefined.
bool hasSide(uint8_t set, int side) {
    return side >= 0 && side < 6 && (set >> side & 1) != 0;
}

// ---- Stream family ----

int16_t streamFamilyCode(int16_t row, int16_t piece) {
    // Closes the gap in the numbering: 133 to 143 become frames 0 to 10, and 157 to 168 become 11
    // to 22.
    const int16_t frame = static_cast<int16_t>(piece <= 146 ? piece - 133 : piece - 146);
    return static_cast<int16_t>(frame + gTerrainTypes[row].shapeSet * kPicturesPerSet);
}

using ShapeFn = int16_t (*)(int16_t);

// Shared join of streams, hedgerows and trenches, all kept in gRiver; shape decides whose pieces
// are recognised. outSide is set only when a single neighbour points here. When none does, the
// result is the layer value of the last neighbour examined, or -1 on a hex below height 0 if
// noneOnWet is set.
int16_t joinStreamFamily(int16_t x, int16_t y, int16_t* outSide, ShapeFn shape, bool noneOnWet) {
    if (outSide) *outSide = kNoSide;
    int16_t slot[3] = {kNoSide, kNoSide, kNoSide};
    int count = 0;
    int16_t last = 0;
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (onMapBorderOrOff(nx, ny)) continue;
        last = gRiver[hexIndex(nx, ny)];
        for (const LinePiece& p : kStreamPieces) {
            if (shape(p.number) != last) continue;
            if (hasSide(p.sides, d)) {
                // A neighbour in direction d counts when its piece has side d, and it marks the
                // opposite side here: direction 1 marks side 4. Beyond three, the newest mark
                // replaces the third.
                const int16_t side = static_cast<int16_t>((d + 3) % 6);
                if (count < 3)
                    slot[count++] = side;
                else
                    slot[2] = side;
            }
            break;
        }
    }
    if (count == 1) {
        for (int e = 0; e <= 2; ++e)
            if (hasSide(kStreamPieces[e].sides, slot[0])) {
                if (outSide) *outSide = slot[0];
                return shape(kStreamPieces[e].number);
            }
    }
    uint8_t marked = 0;
    for (int k = 0; k < count; ++k)
        marked = static_cast<uint8_t>(marked | (1u << slot[k]));
    if (count > 0) {
        // Three-sided pieces go first: with sides 0, 3 and 5 marked entry 18 fits, while the
        // two-sided search would stop at the straight entry 0 and lose side 5.
        for (int e = 15; e < kStreamPieceCount; ++e)
            if ((kStreamPieces[e].sides & marked) == kStreamPieces[e].sides)
                return shape(kStreamPieces[e].number);
        for (int e = 0; e <= 14; ++e)
            if ((kStreamPieces[e].sides & marked) == kStreamPieces[e].sides)
                return shape(kStreamPieces[e].number);
    }
    if (noneOnWet && onMapHex(x, y) && gBlock[hexIndex(x, y)].height < 0) return -1;
    return last;
}

bool isWinter() {
    return gScenario.season == 2;
}
} // namespace

// Joins compare stored codes with this result, so pieces stored with the picture set of another
// season or month are not recognised.
int16_t streamPieceShape(int16_t piece) {
    const bool frozen = isWinter() && gScenario.climateClass != 3 && !gBeach && !gWideRiver &&
                        (gScenario.month == 1 || gScenario.month == 2);
    return streamFamilyCode(frozen ? 432 : 11, piece);
}

int16_t hedgePieceShape(int16_t piece) {
    return streamFamilyCode(isWinter() ? 281 : 280, piece);
}

int16_t trenchPieceShape(int16_t piece) {
    const int16_t row = gScenario.season == 0 ? 283 : isWinter() ? 284 : 282;
    // The ink is set on each call, so a join that only compares trench pieces sets it as well.
    setTableInk(0, isWinter() ? 14 : 10);
    return streamFamilyCode(row, piece);
}

// Decides whether a road piece here must be a bridge: any height below 0 counts, whatever the
// terrain id.
bool isBridgeHex(int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return false;
    const int i = hexIndex(x, y);
    const int id = gTerId[i];
    return gBlock[i].height < 0 || id == 10 || id == 30 || id == 333 || id == 11 || id == 432 || id == 431 ||
           id == kTerIdWater;
}

int16_t joinStreamHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinStreamFamily(x, y, outSide, streamPieceShape, false);
}

int16_t joinHedgerowHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinStreamFamily(x, y, outSide, hedgePieceShape, true);
}

int16_t joinTrenchHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinStreamFamily(x, y, outSide, trenchPieceShape, false);
}

// ---- Road family ----

int16_t* roadKindLayer(RoadKind kind) {
    // Secondary roads, railways and tramlines share gRoad, so one hex holds a piece of only one of
    // them.
    return kind == RoadKind::Paved ? gPaved : gRoad;
}

uint32_t roadKindFlag(RoadKind kind) {
    switch (kind) {
    case RoadKind::Secondary:
        return kTerSecondaryRoad;
    case RoadKind::Paved:
        return kTerPavedRoad;
    case RoadKind::Railway:
        return kTerRailway;
    case RoadKind::Tramline:
        return kTerTramlines;
    }
    return 0;
}

uint32_t roadKindBridgeFlags(RoadKind kind) {
    switch (kind) {
    case RoadKind::Secondary:
        return kTerWoodBridge;
    case RoadKind::Paved:
        return kTerStoneBridge;
    case RoadKind::Railway:
        return kTerStoneBridge | kTerRailway;
    case RoadKind::Tramline:
        return kTerWoodBridge | kTerTramlines;
    }
    return 0;
}

int16_t roadKindPicture(RoadKind kind, int16_t number) {
    const bool rail = kind == RoadKind::Railway || kind == RoadKind::Tramline;
    return static_cast<int16_t>(roadPieceShape(number) + (rail ? kRailSetOffset : 0));
}

namespace {
// Picture of table entry e as the kind's join recognises and lays it. Paved and tramline pieces
// are numbered 52 on; tramline bridges keep the table's numbers, and railway bridges take the paved
// numbers: each join knows the bridges its own drawing lays.
int16_t joinPieceCode(RoadKind kind, int e) {
    // Entry 0 (936) is looked up as 936, 988, 936 and 988 for the four kinds in enum order, and
    // bridge entry 9 (974) as 974, 1026, 1026 and 974; the rail kinds then add their offset.
    const int16_t p = kRoadPieces[e].number;
    const int16_t paved = static_cast<int16_t>(p + 52);
    switch (kind) {
    case RoadKind::Secondary:
        return roadPieceShape(p);
    case RoadKind::Paved:
        return roadPieceShape(paved);
    case RoadKind::Railway:
        return static_cast<int16_t>(roadPieceShape(isBridgeEntry(e) ? paved : p) + kRailSetOffset);
    case RoadKind::Tramline:
        return static_cast<int16_t>(roadPieceShape(isBridgeEntry(e) ? p : paved) + kRailSetOffset);
    }
    return -1;
}

// The first three sides of a piece, lowest first.
uint8_t firstThreeSides(uint8_t set) {
    uint8_t out = 0;
    for (int s = 0, c = 0; s < 6 && c < 3; ++s)
        if (set >> s & 1) {
            out = static_cast<uint8_t>(out | (1u << s));
            ++c;
        }
    return out;
}
} // namespace

// Returns the piece that fits the neighbours without storing it. outSide receives a side only for
// a bridge or for a straight piece with a single neighbour. The result is -1 when no neighbour
// points here or when only two adjacent sides are marked on dry ground.
int16_t joinRoadHex(RoadKind kind, int16_t x, int16_t y, int16_t* outSide) {
    if (outSide) *outSide = kNoSide;
    const bool paved = kind == RoadKind::Paved;
    const int recognised = paved ? 41 : 40;
    int16_t slot[4] = {kNoSide, kNoSide, kNoSide, kNoSide};
    int count = 0;
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (!onMapHex(nx, ny)) continue; // beyond the edge: -1 in every layer
        const int j = hexIndex(nx, ny);
        for (int e = 0; e < recognised; ++e) {
            const int16_t code = joinPieceCode(kind, e);
            if ((code == gRoad[j] || code == gPaved[j] || code == gField[j]) &&
                hasSide(kRoadPieces[e].sides, d)) {
                // Slots fill in the order 3, 4, 5, 0, 1, 2, which matters to the tests on the
                // first one or two slots; a fifth neighbour is ignored.
                if (count < 4) slot[count++] = static_cast<int16_t>((d + 3) % 6);
                break;
            }
        }
    }
    // The top and bottom rows drop what the neighbours gave for a fixed pair of adjacent sides. No
    // piece fits just such a pair, so the join returns -1 there except on a bridge hex, which gets
    // entry 11.
    if (y == 0 || y == gMaxY - 1) {
        const bool top = y == 0;
        slot[0] = top ? 4 : 1;
        slot[1] = top ? 5 : 2;
        slot[2] = slot[3] = kNoSide;
        count = 2;
    }
    uint8_t marked = 0;
    for (int k = 0; k < count; ++k)
        marked = static_cast<uint8_t>(marked | (1u << slot[k]));
    auto all = [&](uint8_t set) { return (set & marked) == set; };
    auto firstTwo = [&](uint8_t set) {
        return count >= 2 && slot[0] != slot[1] && set == sides(slot[0], slot[1]);
    };
    auto result = [&](int e, int16_t side) {
        if (outSide) *outSide = side;
        return joinPieceCode(kind, e);
    };

    // A bridge hex with any neighbour always gets a bridge, since entries 9-11 cover all six
    // sides. The bent ones need the first two slots: marks 5 and 1 give entry 14, but 3, 5 and 1
    // give the straight entry 9.
    if (count > 0 && isBridgeHex(x, y)) {
        for (int e = 14; e <= 15; ++e)
            if (firstTwo(kRoadPieces[e].sides)) return result(e, slot[0]);
        for (int e = 9; e <= 11; ++e)
            if (hasSide(kRoadPieces[e].sides, slot[0])) return result(e, slot[0]);
    }
    if (count > 0) {
        const int fourEnd = paved ? 40 : 39, threeEnd = paved ? 40 : 29;
        // Pieces with more sides are tried first; marks 0, 2, 3 and 5 would otherwise stop at the
        // three-sided entry 18 and lose side 0.
        for (int e = 30; e <= fourEnd; ++e)
            if (all(kRoadPieces[e].sides)) return result(e, kNoSide);
        // Paved roads also try the four-sided entries by their first three sides. Marks 1, 2 and 3
        // give them entry 36, while the other kinds fall through to the bend of entry 5.
        for (int e = 16; e <= threeEnd; ++e)
            if (all(firstThreeSides(kRoadPieces[e].sides))) return result(e, kNoSide);
        // Marks 1 and 5 alone take entry 12 here, ahead of entry 6 with the same sides. With marks
        // 0, 1 and 5 the first two slots are 5 and 0, so only paved roads still get entry 12,
        // through the next search.
        for (int e = 12; e <= 13; ++e)
            if (firstTwo(kRoadPieces[e].sides)) return result(e, kNoSide);
        if (paved)
            for (int e = 12; e <= 13; ++e)
                if (all(kRoadPieces[e].sides)) return result(e, kNoSide);
        for (int e = 0; e <= 8; ++e)
            if (all(kRoadPieces[e].sides)) return result(e, kNoSide);
    }
    if (count == 1)
        for (int e = 0; e <= 2; ++e)
            if (hasSide(kRoadPieces[e].sides, slot[0])) return result(e, slot[0]);
    return -1;
}

int16_t joinSecondaryRoadHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinRoadHex(RoadKind::Secondary, x, y, outSide);
}
int16_t joinPavedRoadHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinRoadHex(RoadKind::Paved, x, y, outSide);
}
int16_t joinRailwayHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinRoadHex(RoadKind::Railway, x, y, outSide);
}
int16_t joinTramlineHex(int16_t x, int16_t y, int16_t* outSide) {
    return joinRoadHex(RoadKind::Tramline, x, y, outSide);
}

// Merges at most one pair per call, whichever layer holds which piece. A paved and a road piece
// end up in gPaved, a field and a road piece in gRoad, and the emptied layer gets -1. The flag
// tests keep a hex's secondary road out of the first merge and leave paved hexes out of the
// second.
void mergeLineJunction(int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return;
    const int i = hexIndex(x, y);
    const uint32_t flags = gBlock[i].terrainFlags;
    for (const Junction& j : kJunctions) {
        const int16_t p = roadPieceShape(j.first), q = roadPieceShape(j.second);
        const auto pair = [&](int16_t a, int16_t b) { return (a == p && b == q) || (a == q && b == p); };
        if (pair(gPaved[i], gRoad[i]) && !(flags & kTerSecondaryRoad)) {
            gPaved[i] = roadPieceShape(j.junction);
            gRoad[i] = -1;
            return;
        }
        if (pair(gField[i], gRoad[i]) && !(flags & kTerPavedRoad)) {
            gRoad[i] = roadPieceShape(j.junction);
            gField[i] = -1;
            return;
        }
    }
}

void prepareRoadHex(RoadKind kind, int16_t x, int16_t y) {
    if (!onMapHex(x, y)) return;
    const int i = hexIndex(x, y);
    BlockRec& b = gBlock[i];
    const uint32_t own = roadKindFlag(kind);
    uint32_t beside = 0; // the roads this kind is laid beside
    switch (kind) {
    case RoadKind::Secondary:
        beside = kTerPavedRoad;
        break;
    case RoadKind::Paved:
        beside = kTerSecondaryRoad;
        break;
    default:
        beside = kTerSecondaryRoad | kTerPavedRoad;
        break;
    }
    // The road test must come before the one for buildings and trees: a hex that already has such
    // a road keeps its other flags, while the second branch replaces them all with the kind's own.
    // Any other hex stays unchanged, without the kind's flag.
    if (b.terrainFlags & beside) {
        b.terrainFlags |= own;
        b.coverHeight = b.coverDensity = 0;
    } else if (b.terrainFlags & (kTerStoneBuilding | kTerWoodBuilding | kTerTrees)) {
        b.terrainFlags = own;
        gRoad[i] = gField[i] = -1;
        b.coverHeight = b.coverDensity = 0;
    }
}

void prepareSecondaryRoadHex(int16_t x, int16_t y) {
    prepareRoadHex(RoadKind::Secondary, x, y);
}
void preparePavedRoadHex(int16_t x, int16_t y) {
    prepareRoadHex(RoadKind::Paved, x, y);
}
void prepareRailwayHex(int16_t x, int16_t y) {
    prepareRoadHex(RoadKind::Railway, x, y);
}
void prepareTramlineHex(int16_t x, int16_t y) {
    prepareRoadHex(RoadKind::Tramline, x, y);
}

namespace {
void rejoinKind(RoadKind kind, int16_t x, int16_t y, bool (*takes)(int i)) {
    int16_t* layer = roadKindLayer(kind);
    const auto rejoin = [&](int16_t hx, int16_t hy) {
        const int16_t piece = joinRoadHex(kind, hx, hy, nullptr);
        // A join without a result leaves the old piece in place. Each new piece is stored at once,
        // so the neighbours that follow join to it.
        if (piece != -1) layer[hexIndex(hx, hy)] = piece;
    };
    rejoin(x, y);
    for (int d = 0; d < 6; ++d) {
        int16_t nx, ny;
        neighbourHex(x, y, d, &nx, &ny);
        if (onMapHex(nx, ny) && takes(hexIndex(nx, ny))) rejoin(nx, ny);
    }
}
bool isPaved(int i) {
    return gBlock[i].terrainFlags & kTerPavedRoad;
}
bool isSecondary(int i) {
    return gBlock[i].terrainFlags & kTerSecondaryRoad;
}
bool isRailwayOnly(int i) {
    // Railways and secondary roads share gRoad; leaving out hexes with both keeps the railway join
    // from overwriting the road piece.
    return (gBlock[i].terrainFlags & kTerRailway) && !(gBlock[i].terrainFlags & kTerSecondaryRoad);
}
} // namespace

// Walks the inner hexes only; border hexes are reached as neighbours. A hex may be joined several
// times as the walk passes, each time against the pieces stored by then.
void rejoinLineFeatures() {
    for (int16_t x = 1; x <= gMaxX - 2 && x < tqz::kMapCols; ++x)
        for (int16_t y = 1; y <= gMaxY - 2 && y < tqz::kMapRows; ++y) {
            const int i = hexIndex(x, y);
            if (isPaved(i)) rejoinKind(RoadKind::Paved, x, y, isPaved);
            if (isSecondary(i)) rejoinKind(RoadKind::Secondary, x, y, isSecondary);
            if (isRailwayOnly(i)) rejoinKind(RoadKind::Railway, x, y, isRailwayOnly);
        }
}
