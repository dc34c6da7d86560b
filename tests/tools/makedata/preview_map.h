#pragma once
// The preview map's terrain writers: lines laid along fixed paths of hexes with the generator's
// own pieces, joins and bridges (mapgen/line_pieces.h), open water, city streets, single-hex houses
// and multi-hex buildings with their footprints, and city paving; the shorelines and the rejoin of
// the roads are the generator's.
#include "mapgen/line_kinds.h"
#include "mapgen/line_pieces.h"
#include "state/helpers.h"
#include "state/state.h"
#include "terrain/terrain.h"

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

// ---- Lines ----------------------------------------------------------------------------------

enum class Line { Secondary, Paved, Railway };

inline RoadKind roadKind(Line kind) {
    return kind == Line::Secondary ? RoadKind::Secondary
           : kind == Line::Paved   ? RoadKind::Paved
                                   : RoadKind::Railway;
}
// The picture of table piece p for a kind (paved roads number their pieces 52 on; railway pieces
// lie in the railway set).
inline int16_t linePicture(Line kind, int piece) {
    const int16_t number = static_cast<int16_t>(kind == Line::Paved ? piece + 52 : piece);
    return roadKindPicture(roadKind(kind), number);
}
// The bridge a line lays on a wet hex it crosses in direction d: the wooden ones for secondary
// roads, the stone ones (the paved numbering) for paved roads and railways.
inline int16_t bridgePicture(Line kind, int d) {
    static const int16_t kWooden[3] = {974, 976, 975}, kStone[3] = {1026, 1028, 1027};
    const int k = d % 3;
    return roadKindPicture(roadKind(kind), kind == Line::Secondary ? kWooden[k] : kStone[k]);
}
inline bool isBridgeHex(Hex h) {
    return ::isBridgeHex(static_cast<int16_t>(h.x), static_cast<int16_t>(h.y));
}

// Lays a line along a path of neighbouring hexes: on each dry hex the piece that joins the sides
// it enters and leaves by, on a wet hex the bridge for its direction (lines cross water straight),
// and at both ends the join. A railway that meets a road puts its piece beside it in gField.
inline void layLine(Line kind, const std::vector<Hex>& path) {
    int16_t* layer = roadKindLayer(roadKind(kind));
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
        prepareRoadHex(roadKind(kind), static_cast<int16_t>(h.x), static_cast<int16_t>(h.y));
        if (isBridgeHex(h)) {
            layer[i] = bridgePicture(kind, through);
            gBlock[i].terrainFlags |= roadKindBridgeFlags(roadKind(kind));
            continue;
        }
        int16_t picture = -1;
        for (int e = 0; e <= 8 && picture < 0; ++e)
            if (kRoadPieces[e].sides == sides) picture = linePicture(kind, kRoadPieces[e].number);
        if (kind == Line::Railway && gRoad[i] >= 0)
            gField[i] = picture;
        else
            layer[i] = picture;
        gBlock[i].terrainFlags |= roadKindFlag(roadKind(kind));
    }
    for (const Hex end : {path.front(), path.back()})
        if (!isBridgeHex(end))
            layer[idx(end)] = joinRoadHex(roadKind(kind), static_cast<int16_t>(end.x),
                                          static_cast<int16_t>(end.y), nullptr);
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
            if (kStreamPieces[e].sides == sides) picture = streamPieceShape(kStreamPieces[e].number);
        // An end with one connection: the straight piece through it.
        for (int e = 0; e <= 2 && picture < 0; ++e)
            if ((kStreamPieces[e].sides & sides) == sides)
                picture = streamPieceShape(kStreamPieces[e].number);
        gRiver[i] = picture;
        gRoad[i] = gField[i] = -1;
        gBlock[i].height = -2;
        gBlock[i].coverHeight = gBlock[i].coverDensity = 0;
        gBlock[i].terrainFlags = kTerStream;
        gTerId[i] = static_cast<uint16_t>(ground);
        gTerrain[i] = pickTerrainPicture(ground);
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
