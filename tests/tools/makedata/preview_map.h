#pragma once
// The preview map's terrain writers: a few small stand-ins for the map generator's passes that
// leave the terrain arrays as the generator and the map-edit tools leave them: water and its
// shoreline with stream mouths, streams, secondary and paved roads and a railway with their
// pieces, joins and bridges, city streets, single-hex houses and multi-hex buildings with their
// footprints, and city paving.
#include "mapgen/terrain.h"
#include "state/helpers.h"
#include "state/state.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace preview {

struct Hex {
    int x, y;
};

inline bool onMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY;
}
inline bool offBorder(int x, int y) {
    return x >= 1 && y >= 1 && x <= gMaxX - 2 && y <= gMaxY - 2;
}
inline Hex step(Hex h, int d) {
    int16_t x = 0, y = 0;
    stepHex(static_cast<int16_t>(d), 1, static_cast<int16_t>(h.x), static_cast<int16_t>(h.y), &x, &y);
    return {x, y};
}
// The direction from a to its neighbour b, -1 when they are not neighbours.
inline int directionTo(Hex a, Hex b) {
    for (int d = 0; d < 6; ++d) {
        const Hex n = step(a, d);
        if (n.x == b.x && n.y == b.y) return d;
    }
    return -1;
}
// The side of a hex that faces its neighbour in direction d.
inline int sideToward(int d) {
    return (d + 3) % 6;
}
// A path of hexes from a start by hex directions.
inline std::vector<Hex> walk(Hex start, const std::vector<int>& directions) {
    std::vector<Hex> path{start};
    for (int d : directions)
        path.push_back(step(path.back(), d));
    return path;
}
inline int idx(Hex h) {
    return hexIndex(h.x, h.y);
}
inline uint8_t sideBits(std::initializer_list<int> sides) {
    uint8_t m = 0;
    for (int s : sides)
        m = static_cast<uint8_t>(m | (1u << s));
    return m;
}

// ---- Piece tables --------------------------------------------------------------------------

struct Piece {
    int16_t number;
    uint8_t sides; // bit s: joins side s
};

// The stream family, in search order: entries 0..14 join two sides, 15..22 three.
inline const Piece kStreamPieces[23] = {
    {133, sideBits({0, 3})},    {160, sideBits({2, 5})},    {134, sideBits({1, 4})},
    {140, sideBits({0, 2})},    {138, sideBits({0, 4})},    {139, sideBits({1, 3})},
    {136, sideBits({1, 5})},    {135, sideBits({2, 4})},    {137, sideBits({3, 5})},
    {141, sideBits({1, 2})},    {142, sideBits({4, 5})},    {143, sideBits({2, 3})},
    {157, sideBits({0, 1})},    {158, sideBits({3, 4})},    {159, sideBits({0, 5})},
    {161, sideBits({0, 3, 4})}, {162, sideBits({0, 2, 3})}, {163, sideBits({0, 1, 3})},
    {164, sideBits({0, 3, 5})}, {165, sideBits({1, 4, 5})}, {166, sideBits({2, 4, 5})},
    {167, sideBits({1, 2, 5})}, {168, sideBits({1, 2, 4})},
};
inline int16_t streamPicture(int piece) {
    const int frame = piece <= 146 ? piece - 133 : piece - 146;
    return static_cast<int16_t>(gTerrainTypes[11].shapeSet * kPicturesPerSet + frame);
}

// The road family, in search order: 0-2 straight, 3-8 bends, 9-11 straight bridges, 12-13 column
// pieces, 14-15 bent bridges, 16-29 three sides, 30-40 four sides.
inline const Piece kRoadPieces[41] = {
    {936, sideBits({0, 3})},       {937, sideBits({2, 5})},       {952, sideBits({1, 4})},
    {940, sideBits({0, 2})},       {941, sideBits({0, 4})},       {943, sideBits({1, 3})},
    {945, sideBits({1, 5})},       {944, sideBits({2, 4})},       {942, sideBits({3, 5})},
    {974, sideBits({0, 3})},       {975, sideBits({2, 5})},       {976, sideBits({1, 4})},
    {955, sideBits({1, 5})},       {954, sideBits({2, 4})},       {979, sideBits({1, 5})},
    {978, sideBits({2, 4})},       {946, sideBits({0, 1, 3})},    {947, sideBits({1, 2, 5})},
    {948, sideBits({2, 3, 5})},    {949, sideBits({0, 3, 4})},    {950, sideBits({1, 3, 5})},
    {951, sideBits({0, 2, 4})},    {963, sideBits({1, 3, 4})},    {964, sideBits({0, 2, 5})},
    {965, sideBits({0, 1, 4})},    {966, sideBits({0, 3, 5})},    {967, sideBits({1, 2, 4})},
    {968, sideBits({0, 2, 3})},    {969, sideBits({2, 4, 5})},    {985, sideBits({1, 4, 5})},
    {938, sideBits({0, 2, 3, 5})}, {939, sideBits({1, 2, 4, 5})}, {953, sideBits({0, 1, 3, 4})},
    {960, sideBits({0, 2, 3, 4})}, {961, sideBits({0, 1, 3, 5})}, {970, sideBits({1, 3, 4, 5})},
    {971, sideBits({1, 2, 3, 5})}, {972, sideBits({0, 1, 2, 4})}, {973, sideBits({0, 2, 4, 5})},
    {983, sideBits({0, 2, 3, 4})}, {984, sideBits({0, 1, 3, 5})},
};

enum class Line { Secondary, Paved, Railway };

inline int16_t roadPieceShape(int piece) {
    return static_cast<int16_t>(gTerrainTypes[16].shapeSet * kPicturesPerSet + piece - 936);
}
// The picture of table piece p for a kind (paved roads number their pieces 52 on; railway pieces
// lie in the railway set).
inline int16_t linePicture(Line kind, int piece) {
    switch (kind) {
    case Line::Secondary:
        return roadPieceShape(piece);
    case Line::Paved:
        return roadPieceShape(piece + 52);
    case Line::Railway:
        return static_cast<int16_t>(roadPieceShape(piece) + 8250);
    }
    return -1;
}
inline int16_t* lineLayer(Line kind) {
    return kind == Line::Paved ? gPaved : gRoad;
}
inline uint32_t lineFlag(Line kind) {
    return kind == Line::Secondary ? kTerSecondaryRoad : kind == Line::Paved ? kTerPavedRoad : kTerRailway;
}
inline uint32_t bridgeFlags(Line kind) {
    return kind == Line::Secondary ? kTerWoodBridge
           : kind == Line::Paved   ? kTerStoneBridge
                                   : kTerStoneBridge | kTerRailway;
}
// The bridge a line lays on a wet hex it crosses in direction d: the wooden ones for secondary
// roads, the stone ones (the paved numbering) for paved roads and railways.
inline int16_t bridgePicture(Line kind, int d) {
    static const int16_t kWooden[3] = {974, 976, 975}, kStone[3] = {1026, 1028, 1027};
    const int k = d % 3;
    if (kind == Line::Secondary) return roadPieceShape(kWooden[k]);
    if (kind == Line::Paved) return roadPieceShape(kStone[k]);
    return static_cast<int16_t>(roadPieceShape(kStone[k]) + 8250);
}

inline bool isBridgeHex(Hex h) {
    const int i = idx(h);
    const int id = gTerId[i];
    return gBlock[i].height < 0 || id == 10 || id == 30 || id == 333 || id == 11 || id == 432 || id == 431 ||
           id == kTerIdWater;
}

// The road-family join: the piece that links a hex to the pieces of its kind on its neighbours.
inline int16_t joinLineHex(Line kind, Hex h) {
    const int recognised = kind == Line::Paved ? 41 : 40;
    int slots[4] = {99, 99, 99, 99};
    int n = 0;
    for (int d = 0; d < 6; ++d) {
        const Hex nb = step(h, d);
        if (!onMap(nb.x, nb.y)) continue;
        const int j = idx(nb);
        for (int e = 0; e < recognised; ++e) {
            const int16_t code = linePicture(kind, kRoadPieces[e].number);
            if (code != gRoad[j] && code != gPaved[j] && code != gField[j]) continue;
            if ((kRoadPieces[e].sides >> d & 1) == 0) continue;
            if (n < 4) slots[n++] = sideToward(d);
            break;
        }
    }
    if (h.y == 0) {
        slots[0] = 4, slots[1] = 5, n = 2;
    } else if (h.y == gMaxY - 1) {
        slots[0] = 1, slots[1] = 2, n = 2;
    }
    uint8_t marked = 0;
    for (int k = 0; k < n; ++k)
        marked = static_cast<uint8_t>(marked | (1u << slots[k]));
    auto all = [&](uint8_t sides) { return (sides & marked) == sides; };
    auto firstTwo = [&](uint8_t sides) {
        return n >= 2 && slots[0] != slots[1] && sides == ((1u << slots[0]) | (1u << slots[1]));
    };
    auto pic = [&](int e) { return linePicture(kind, kRoadPieces[e].number); };
    if (n >= 1 && isBridgeHex(h)) {
        for (int e = 14; e <= 15; ++e)
            if (firstTwo(kRoadPieces[e].sides)) return pic(e);
        for (int e = 9; e <= 11; ++e)
            if (kRoadPieces[e].sides >> slots[0] & 1) return pic(e);
    }
    const int fourEnd = kind == Line::Paved ? 40 : 39, threeEnd = kind == Line::Paved ? 40 : 29;
    for (int e = 30; e <= fourEnd; ++e)
        if (all(kRoadPieces[e].sides)) return pic(e);
    for (int e = 16; e <= threeEnd; ++e) {
        uint8_t first3 = 0;
        for (int s = 0, c = 0; s < 6 && c < 3; ++s)
            if (kRoadPieces[e].sides >> s & 1) first3 = static_cast<uint8_t>(first3 | (1u << s)), ++c;
        if (all(first3)) return pic(e);
    }
    for (int e = 12; e <= 13; ++e)
        if (firstTwo(kRoadPieces[e].sides)) return pic(e);
    if (kind == Line::Paved)
        for (int e = 12; e <= 13; ++e)
            if (all(kRoadPieces[e].sides)) return pic(e);
    for (int e = 0; e <= 8; ++e)
        if (all(kRoadPieces[e].sides)) return pic(e);
    if (n == 1)
        for (int e = 0; e <= 2; ++e)
            if (kRoadPieces[e].sides >> slots[0] & 1) return pic(e);
    return -1;
}

// A hex made ready for a line piece: woods and buildings give way to it.
inline void prepareLineHex(Line kind, Hex h) {
    BlockRec& b = gBlock[idx(h)];
    const uint32_t own = lineFlag(kind);
    const uint32_t roads = kTerSecondaryRoad | kTerPavedRoad;
    if ((kind == Line::Railway && (b.terrainFlags & roads)) ||
        (kind != Line::Railway && (b.terrainFlags & (roads & ~own)))) {
        b.terrainFlags |= own;
        b.coverHeight = b.coverDensity = 0;
    } else if (b.terrainFlags & (kTerStoneBuilding | kTerWoodBuilding | kTerTrees)) {
        b.terrainFlags = own;
        gRoad[idx(h)] = gField[idx(h)] = -1;
        b.coverHeight = b.coverDensity = 0;
    }
}

// Lays a line along a path of neighbouring hexes: on each dry hex the piece that joins the sides
// it enters and leaves by, on a wet hex the bridge for its direction (lines cross water straight),
// and at both ends the join. A railway that meets a road puts its piece beside it in gField.
inline void layLine(Line kind, const std::vector<Hex>& path) {
    int16_t* layer = lineLayer(kind);
    for (size_t k = 0; k < path.size(); ++k) {
        const Hex h = path[k];
        const int i = idx(h);
        uint8_t sides = 0;
        int through = -1;
        if (k > 0) {
            const int d = directionTo(path[k - 1], h);
            sides = static_cast<uint8_t>(sides | (1u << d));
            through = d;
        }
        if (k + 1 < path.size()) {
            const int d = directionTo(h, path[k + 1]);
            sides = static_cast<uint8_t>(sides | (1u << sideToward(d)));
            if (through < 0) through = d;
        }
        prepareLineHex(kind, h);
        if (isBridgeHex(h)) {
            layer[i] = bridgePicture(kind, through);
            gBlock[i].terrainFlags |= bridgeFlags(kind);
            continue;
        }
        int16_t picture = -1;
        for (int e = 0; e <= 8 && picture < 0; ++e)
            if (kRoadPieces[e].sides == sides) picture = linePicture(kind, kRoadPieces[e].number);
        if (kind == Line::Railway && gRoad[i] >= 0)
            gField[i] = picture;
        else
            layer[i] = picture;
        gBlock[i].terrainFlags |= lineFlag(kind);
    }
    for (const Hex end : {path.front(), path.back()})
        if (!isBridgeHex(end)) lineLayer(kind)[idx(end)] = joinLineHex(kind, end);
}

// Every road and railway hex off the border, then each of its neighbours of the same kind, takes the
// piece its neighbours call for; a railway hex that also carries a secondary road keeps its pieces,
// and so does a railway bridge (the railway's join knows only the tramline's bridges).
inline void rejoinLines() {
    auto takes = [](Line kind, Hex h) {
        if (!onMap(h.x, h.y)) return false;
        const uint32_t f = gBlock[idx(h)].terrainFlags;
        if ((f & lineFlag(kind)) == 0) return false;
        return kind != Line::Railway || (f & (kTerSecondaryRoad | kTerStoneBridge)) == 0;
    };
    auto rejoin = [](Line kind, Hex h) {
        const int16_t p = joinLineHex(kind, h);
        if (p != -1) lineLayer(kind)[idx(h)] = p;
    };
    for (int x = 1; x <= gMaxX - 2; ++x)
        for (int y = 1; y <= gMaxY - 2; ++y)
            for (Line kind : {Line::Paved, Line::Secondary, Line::Railway}) {
                if (!takes(kind, {x, y})) continue;
                rejoin(kind, {x, y});
                for (int d = 0; d < 6; ++d)
                    if (takes(kind, step({x, y}, d))) rejoin(kind, step({x, y}, d));
            }
}

// ---- Water ---------------------------------------------------------------------------------

inline void water(Hex h) {
    const int i = idx(h);
    gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = -1;
    gTerId[i] = static_cast<uint16_t>(kTerIdWater);
    gTerrain[i] = pickTerrainPicture(kTerIdWater);
    gBlock[i].height = -3;
    gBlock[i].coverHeight = 0;
    gBlock[i].terrainFlags = kTerWater;
}

// A stream along a path whose last hex may lie in open water, which keeps no piece. The stream
// hexes take the bank ground id.
inline void layStream(const std::vector<Hex>& path, int16_t ground) {
    for (size_t k = 0; k < path.size(); ++k) {
        const Hex h = path[k];
        const int i = idx(h);
        if (gBlock[i].terrainFlags == kTerWater) continue;
        uint8_t sides = 0;
        if (k > 0) sides = static_cast<uint8_t>(sides | (1u << directionTo(path[k - 1], h)));
        if (k + 1 < path.size())
            sides = static_cast<uint8_t>(sides | (1u << sideToward(directionTo(h, path[k + 1]))));
        int16_t picture = -1;
        for (int e = 0; e <= 14 && picture < 0; ++e)
            if (kStreamPieces[e].sides == sides) picture = streamPicture(kStreamPieces[e].number);
        // An end with one connection: the straight piece through it.
        for (int e = 0; e <= 2 && picture < 0; ++e)
            if ((kStreamPieces[e].sides & sides) == sides) picture = streamPicture(kStreamPieces[e].number);
        gRiver[i] = picture;
        gRoad[i] = gField[i] = -1;
        gBlock[i].height = -2;
        gBlock[i].coverHeight = gBlock[i].coverDensity = 0;
        gBlock[i].terrainFlags = kTerStream;
        gTerId[i] = static_cast<uint16_t>(ground);
        gTerrain[i] = pickTerrainPicture(ground);
    }
}

// The shoreline pass in summer: water hexes become plain water again (keeping their bridges), their
// dry neighbours beach banks, and a stream running into the water a river mouth.
inline void buildShorelines() {
    constexpr int16_t kBank = 466;
    auto bank = [](int j) {
        gBlock[j].height = -1;
        gTerId[j] = static_cast<uint16_t>(kBank);
        gTerrain[j] = pickTerrainPicture(kBank);
    };
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            BlockRec& b = gBlock[i];
            if (b.terrainFlags & (kTerStream | kTerWater)) b.terrainFlags &= ~kTerSlope;
            if (b.terrainFlags & kTerWoodBuilding)
                b.coverHeight = 15;
            else if (b.terrainFlags & kTerStoneBuilding)
                b.coverHeight = 20;
            if ((b.terrainFlags & (kTerWoodBuilding | kTerStoneBuilding)) && b.coverDensity < 100)
                b.coverDensity = 100;
            if (gTerId[i] != kTerIdWater && b.height >= -2) continue;
            const uint32_t had = b.terrainFlags;
            b.height = -3;
            b.coverHeight = 0;
            gTerId[i] = static_cast<uint16_t>(kTerIdWater);
            gTerrain[i] = pickTerrainPicture(kTerIdWater);
            b.terrainFlags = kTerWater;
            const uint32_t rails = had & (kTerRailway | kTerTramlines);
            if ((had & kTerWoodBridge) && gRoad[i] >= 0)
                b.terrainFlags |= kTerWoodBridge | (rails ? uint32_t{kTerRailway} : 0u);
            if ((had & kTerStoneBridge) && (gPaved[i] >= 0 || rails))
                b.terrainFlags |= kTerStoneBridge | (rails ? uint32_t{kTerRailway} : 0u);
            for (int d = 0; d < 6; ++d) {
                const Hex n = step({x, y}, d);
                if (!offBorder(n.x, n.y)) continue;
                const int j = idx(n);
                if (gRiver[j] < 0) {
                    if (gBlock[j].height >= 0) bank(j);
                } else {
                    // The stream piece becomes the ground: the matching wide-river piece.
                    gTerrain[j] = static_cast<int16_t>(
                        gRiver[j] +
                        (gTerrainTypes[56].shapeSet - gTerrainTypes[11].shapeSet) * kPicturesPerSet);
                    gRiver[j] = -1;
                    gTerId[j] = 56;
                    gBlock[j].height = -1;
                    for (int e = 0; e < 6; ++e) {
                        const Hex m = step(n, e);
                        if (!offBorder(m.x, m.y)) continue;
                        const int k = idx(m);
                        const int id = gTerId[k];
                        if ((gBlock[k].height >= 0 && id != 56) || (id != 433 && id != kTerIdWater)) bank(k);
                        gBlock[k].terrainFlags |= kTerWater;
                    }
                }
                gBlock[j].terrainFlags |= kTerWater;
            }
        }
}

// ---- Towns ---------------------------------------------------------------------------------

// City paving on one hex (not on streams, roads or railways).
inline void paveCityHex(Hex h) {
    const int i = idx(h);
    BlockRec& b = gBlock[i];
    if (gRiver[i] >= 0 || (b.terrainFlags & (kTerPavedRoad | kTerSecondaryRoad | kTerRailway))) return;
    gTerId[i] = static_cast<uint16_t>(gPavingId);
    gTerrain[i] = pickTerrainPicture(gPavingId);
    b.terrainFlags = kTerCityPaving;
    b.height = 0;
}

// A street piece of the city grid, laid into gPaved as a paved road.
inline void layStreet(Hex h, int piece) {
    const int i = idx(h);
    BlockRec& b = gBlock[i];
    b.terrainFlags &= ~(kTerTrees | kTerStoneBuilding | kTerWoodBuilding);
    b.coverHeight = b.coverDensity = 0;
    gRoad[i] = gField[i] = -1;
    gPaved[i] = roadPieceShape(piece);
    b.terrainFlags |= kTerPavedRoad;
}

// A single-hex house: picture n of the single-building set (stone below 12, else wooden).
inline void placeHouse(Hex h, int n) {
    const int i = idx(h);
    BlockRec& b = gBlock[i];
    gPaved[i] = static_cast<int16_t>(gTerrainTypes[51].shapeSet * kPicturesPerSet + n);
    gRoad[i] = gField[i] = -1;
    b.coverHeight = static_cast<int16_t>(b.coverHeight + 10);
    b.coverDensity = 100;
    b.terrainFlags &= ~(kTerTrees | kTerCityPaving);
    b.terrainFlags |= n < 12 ? kTerStoneBuilding : kTerWoodBuilding;
    gTerId[i] = 46;
}

// A multi-hex building of the catalogue (entries 0..8 the wooden pictures, 9.. the stone ones) with
// its final footprint: rows of four cells from the anchor, the middle row a column to the left when
// the anchor is on an even row.
inline void placeMultiHexBuilding(Hex anchor, int entry, const char* const rows[3]) {
    const bool wooden = entry < 9;
    const int set = wooden ? gTerrainTypes[45].shapeSet : gTerrainTypes[46].shapeSet;
    const int a = idx(anchor);
    gPaved[a] = static_cast<int16_t>(set * kPicturesPerSet + (wooden ? entry : entry - 9));
    gRoad[a] = -1;
    gBlock[a].coverDensity = 110;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            if (rows[r][c] != '1') continue;
            const int s = (r == 1 && (anchor.y & 1) == 0) ? -1 : 0;
            const Hex h{anchor.x + c + s, anchor.y + r};
            if (!offBorder(h.x, h.y)) continue;
            const int i = idx(h);
            BlockRec& b = gBlock[i];
            b.terrainFlags &= ~(kTerTrees | kTerCityPaving);
            b.terrainFlags |= wooden ? kTerWoodBuilding : kTerStoneBuilding;
            b.coverHeight = static_cast<int16_t>(b.coverHeight + (wooden ? 15 : 20));
            b.coverDensity = static_cast<int16_t>(110 + 10 * r + c);
            gRoad[i] = gField[i] = -1;
            if (gPaved[i] == -1) gPaved[i] = -2;
        }
}

} // namespace preview
