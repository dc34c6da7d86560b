// Line features. A piece joins some of a hex's sides; side s faces the neighbour in hex direction
// (s + 3) mod 6, and every path meets its side at the side's middle, so the pieces of neighbouring
// hexes run on into each other. Bends and forks meet their sides square; straight runs (the
// straight pieces, and the column pieces that carry a line straight down a column of hexes) are
// chords between the two side middles.
#include "tools/makedata/art_lines.h"
#include "tools/makedata/art_terrain.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace makedata::art {

namespace {

using Path = std::vector<std::pair<double, double>>;

// Where a piece's side meets the hex border.
void sidePoint(int side, double* x, double* y) {
    sideMid((side + 3) % 6, x, y);
}

// The paths of a piece: two sides make one curve through the middle, more sides make arms.
std::vector<Path> piecePaths(const std::vector<int>& sides, double wiggle, uint32_t seed) {
    std::vector<Path> paths;
    const double cx = kCentreX, cy = 28.5;
    auto wig = [&](Path p) {
        if (wiggle <= 0 || p.size() < 3) return p;
        Path out = p;
        double ph = rand01(seed, 1) * 6.28;
        for (size_t i = 1; i + 1 < p.size(); ++i) {
            double t = double(i) / double(p.size() - 1);
            double dx = p[i + 1].first - p[i - 1].first, dy = p[i + 1].second - p[i - 1].second;
            double l = std::sqrt(dx * dx + dy * dy);
            if (l <= 0) continue;
            double off = wiggle * std::sin(t * 3.14159) * std::sin(t * 9.42 + ph);
            out[i].first += -dy / l * off;
            out[i].second += dx / l * off;
        }
        return out;
    };
    if (sides.size() == 2) {
        double ax, ay, bx, by;
        sidePoint(sides[0], &ax, &ay);
        sidePoint(sides[1], &bx, &by);
        paths.push_back(wig(curve(ax, ay, cx, cy, bx, by, 64)));
    } else {
        for (int s : sides) {
            double ax, ay;
            sidePoint(s, &ax, &ay);
            paths.push_back(wig(curve(ax, ay, (ax + cx) / 2, (ay + cy) / 2, cx, cy, 32)));
        }
    }
    return paths;
}

// The straight path from side a to side b, run on `reach` pixels past both sides so that a band
// drawn round it is cut by the border square across its whole width (a chord may meet its side
// at a slant, and the neighbour's band runs on along the same line).
Path chord(int a, int b, double reach = 8) {
    double ax, ay, bx, by;
    sidePoint(a, &ax, &ay);
    sidePoint(b, &bx, &by);
    const double l = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / l, uy = (by - ay) / l;
    return {{ax - ux * reach, ay - uy * reach}, {bx + ux * reach, by + uy * reach}};
}

struct Near {
    double d = 1e9;  // distance to the nearest path
    double s = 0;    // arc length along it from its first point
    double side = 0; // signed: which side of the path
    int path = 0;    // which path
    double len = 0;  // that path's whole length
};

Near nearest(const std::vector<Path>& paths, double x, double y) {
    Near best;
    for (size_t k = 0; k < paths.size(); ++k) {
        const Path& p = paths[k];
        double total = 0;
        for (size_t i = 0; i + 1 < p.size(); ++i)
            total += std::hypot(p[i + 1].first - p[i].first, p[i + 1].second - p[i].second);
        double run = 0;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            double ax = p[i].first, ay = p[i].second, bx = p[i + 1].first, by = p[i + 1].second;
            double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy, l = std::sqrt(l2);
            double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
            double qx = ax + t * dx - x, qy = ay + t * dy - y;
            double d = std::sqrt(qx * qx + qy * qy);
            if (d < best.d) {
                best.d = d;
                best.s = run + t * l;
                best.side = (dx * (y - ay) - dy * (x - ax));
                best.path = int(k);
                best.len = total;
            }
            run += l;
        }
    }
    return best;
}

using Shader = std::function<int(const Near&, int x, int y)>; // colour, or -1 for none

Canvas paint(const std::vector<Path>& paths, const Shader& shade) {
    Canvas c(kHexW, kHexH);
    for (int y = 0; y < kHexH; ++y)
        for (int x = 0; x < kHexW; ++x) {
            if (!inHex(x, y)) continue;
            int col = shade(nearest(paths, x + 0.5, y + 0.5), x, y);
            if (col >= 0) c.set(x, y, uint8_t(col));
        }
    return c;
}

// ---- Stream family ---------------------------------------------------------------------------

struct StreamPiece {
    int frame;
    std::vector<int> sides;
};
const StreamPiece kStreamPieces[23] = {
    {0, {0, 3}},     {1, {1, 4}},     {2, {2, 4}},     {3, {1, 5}},     {4, {3, 5}},     {5, {0, 4}},
    {6, {1, 3}},     {7, {0, 2}},     {8, {1, 2}},     {9, {4, 5}},     {10, {2, 3}},    {11, {0, 1}},
    {12, {3, 4}},    {13, {0, 5}},    {14, {2, 5}},    {15, {0, 3, 4}}, {16, {0, 2, 3}}, {17, {0, 1, 3}},
    {18, {0, 3, 5}}, {19, {1, 4, 5}}, {20, {2, 4, 5}}, {21, {1, 2, 5}}, {22, {1, 2, 4}},
};

uint8_t waterAt(int x, int y, double s) {
    return uint8_t(120 + (int(std::floor(s / 2.5 + (x + 2 * y) * 0.07)) & 7));
}

Canvas streamPiece(const std::vector<int>& sides, uint32_t seed, bool frozen) {
    auto paths = piecePaths(sides, 2.5, seed);
    return paint(paths, [&](const Near& n, int x, int y) -> int {
        double edge = 4.2 + (bayer(x, y) - 0.5) * 0.8;
        if (n.d < 2.6)
            return frozen ? rampPick({108, 109, 110}, rand01(x, y, seed) * 0.5 + 0.3, x, y)
                          : waterAt(x, y, n.s);
        if (n.d < edge) return frozen ? 107 : (n.side > 0 ? 82 : 84);
        return -1;
    });
}

Canvas hedgePiece(const std::vector<int>& sides, uint32_t seed, bool winter) {
    auto paths = piecePaths(sides, 1.5, seed);
    Canvas c(kHexW, kHexH);
    // Bushes strung along the line, each shaded from the upper left with a dark rim.
    for (const Path& p : paths) {
        double run = 0;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            double dx = p[i + 1].first - p[i].first, dy = p[i + 1].second - p[i].second;
            double l = std::sqrt(dx * dx + dy * dy);
            double next = std::ceil(run / 3.2) * 3.2;
            while (next < run + l) {
                double t = (next - run) / l;
                double bx = p[i].first + t * dx, by = p[i].second + t * dy;
                uint32_t k = hash32(seed, uint32_t(next * 10), uint32_t(i));
                double r = 2.4 + (k % 100) / 100.0 * 1.3;
                for (int yy = int(by - r - 1); yy <= int(by + r + 1); ++yy)
                    for (int xx = int(bx - r - 1); xx <= int(bx + r + 1); ++xx) {
                        double ex = xx + 0.5 - bx, ey = yy + 0.5 - by;
                        double q = (ex * ex + ey * ey) / (r * r);
                        if (q > 1) continue;
                        double lit = std::clamp(0.55 - (ex + ey) / (2.5 * r), 0.0, 1.0);
                        uint8_t col;
                        if (q > 0.7)
                            col = winter ? 81 : 49;
                        else if (winter)
                            col = lit > 0.75 ? 111 : rampPick({82, 90, 84}, lit, xx, yy);
                        else
                            col = rampPick({51, 53, 56, 59}, lit, xx, yy);
                        c.set(xx, yy, col);
                    }
                next += 3.2;
            }
            run += l;
        }
    }
    clipToHex(c);
    return c;
}

Canvas trenchPiece(const std::vector<int>& sides, uint32_t seed, int kind) {
    // kind 0 summer, 1 winter, 2 desert
    auto paths = piecePaths(sides, 0, seed);
    const std::vector<uint8_t> spoil = kind == 1   ? std::vector<uint8_t>{109, 110, 111}
                                       : kind == 2 ? std::vector<uint8_t>{19, 20, 21}
                                                   : std::vector<uint8_t>{84, 85, 86};
    const uint8_t floorC = kind == 1 ? 90 : kind == 2 ? 82 : 81;
    return paint(paths, [&](const Near& n, int x, int y) -> int {
        // Zig-zag: the trench swings from side to side of its line every 8 pixels or so, in whole
        // swings from one end of its path to the other, so it leaves each side (and meets the other
        // arms at the centre) on its line, where the neighbour's trench takes over.
        const double swings = std::max(1.0, std::round(n.len / 8.0));
        const double u = n.len > 0 ? n.s / n.len * swings : 0, w = u - std::floor(u);
        const double tri = 2.0 * (w < 0.25 ? 4 * w : w < 0.75 ? 2 - 4 * w : 4 * w - 4);
        double off = n.d * (n.side >= 0 ? 1 : -1) - tri * 0.9;
        double a = std::fabs(off);
        if (a < 1.3) return floorC;
        if (a < 2.0) return kind == 1 ? 107 : 80;
        if (a < 3.6 + bayer(x, y)) return rampPick(spoil, rand01(x, y, seed), x, y);
        return -1;
    });
}

// ---- Wide rivers -----------------------------------------------------------------------------

// The shape sets of the wide rivers' families: the ground a river hex spreads onto its neighbours.
constexpr int kSoftSandSet = 14;
constexpr int kThickIceSet = 76;

// A wide-river piece is the ground picture of a stream mouth: the channel over a whole hex of the
// ground that the river hex spreads onto its banks as edges (soft sand, or thick ice when frozen),
// so no pixel of the hex is left for the black under the map.
Canvas widePiece(const std::vector<int>& sides, uint32_t seed, bool frozen) {
    auto paths = piecePaths(sides, 0, seed);
    auto channel = [&](const Near& n, int x, int y) -> int {
        double wob = (latticeNoise(x, y, seed, 4, 2) - 0.5) * 4;
        double half = 15 + wob;
        if (n.d < half - 2) {
            // Frozen: smooth pale ice, lighter than the cracked ice of the banks, edged dark as the
            // frozen streams are.
            if (frozen) return rampPick({109, 110, 111}, latticeNoise(x, y, seed + 3, 8, 2), x, y);
            return waterAt(x, y, n.s * 0.5 + n.d * 0.3);
        }
        if (n.d < half - 0.8) return frozen ? 107 : 22;
        if (n.d < half + 0.6) return frozen ? 105 : 19;
        return -1;
    };
    Canvas c = groundHex(frozen ? kThickIceSet : kSoftSandSet, -1);
    c.blit(paint(paths, channel), 0, 0);
    return c;
}

// ---- Roads and railways ----------------------------------------------------------------------

struct RoadPiece {
    int piece;
    std::vector<int> sides;
    bool bridge;
};
const RoadPiece kRoadPieces[] = {
    {936, {0, 3}, false},       {937, {2, 5}, false},       {952, {1, 4}, false},
    {940, {0, 2}, false},       {941, {0, 4}, false},       {943, {1, 3}, false},
    {945, {1, 5}, false},       {944, {2, 4}, false},       {942, {3, 5}, false},
    {974, {0, 3}, true},        {975, {2, 5}, true},        {976, {1, 4}, true},
    {955, {1, 5}, false},       {954, {2, 4}, false},       {979, {1, 5}, true},
    {978, {2, 4}, true},        {946, {0, 1, 3}, false},    {947, {1, 2, 5}, false},
    {948, {2, 3, 5}, false},    {949, {0, 3, 4}, false},    {950, {1, 3, 5}, false},
    {951, {0, 2, 4}, false},    {963, {1, 3, 4}, false},    {964, {0, 2, 5}, false},
    {965, {0, 1, 4}, false},    {966, {0, 3, 5}, false},    {967, {1, 2, 4}, false},
    {968, {0, 2, 3}, false},    {969, {2, 4, 5}, false},    {985, {1, 4, 5}, false},
    {938, {0, 2, 3, 5}, false}, {939, {1, 2, 4, 5}, false}, {953, {0, 1, 3, 4}, false},
    {960, {0, 2, 3, 4}, false}, {961, {0, 1, 3, 5}, false}, {970, {1, 3, 4, 5}, false},
    {971, {1, 2, 3, 5}, false}, {972, {0, 1, 2, 4}, false}, {973, {0, 2, 4, 5}, false},
    {983, {0, 2, 3, 4}, false}, {984, {0, 1, 3, 5}, false},
};

enum class Road { Dirt, Paved, Rail, Tram };

// The paths of a road-family piece, and for each the hex step along it (0 for a curve). Straight
// pieces and bridges run straight from side to side. A column piece carries a line straight down a
// column of hexes: it joins the upper and lower sides of one flank, whose middles lie on one
// vertical with those of the column's other hexes, so its path is the chord between them, off the
// centre; the crossings of a column with a straight road (960, 961) draw both straight runs.
// Bends and the other junctions curve through the centre.
struct RoadPaths {
    std::vector<Path> paths;
    std::vector<double> step;
};

bool isColumnPiece(int piece) {
    return piece == 954 || piece == 955 || piece == 978 || piece == 979;
}

// The distance between the same point of two neighbouring hexes along a straight run from side a
// to side b: a column row step, a row a column step, a diagonal the length of its hex step.
double runStep(int a, int b) {
    double ax, ay, bx, by;
    sidePoint(a, &ax, &ay);
    sidePoint(b, &bx, &by);
    if (std::fabs(bx - ax) < 0.01) return kRowStep;
    if (std::fabs(by - ay) < 0.01) return kColStep;
    return std::hypot(double(kRowShift), double(kRowStep));
}

RoadPaths roadPaths(const RoadPiece& rp) {
    RoadPaths r;
    const std::vector<int>& s = rp.sides;
    auto straight = [&](int a, int b) {
        r.paths.push_back(chord(a, b));
        r.step.push_back(runStep(a, b));
    };
    if (s.size() == 2 && (rp.bridge || isColumnPiece(rp.piece) || (s[1] - s[0]) == 3)) {
        straight(s[0], s[1]);
    } else if (rp.piece == 960 || rp.piece == 961) {
        straight(0, 3);
        straight(s[1], s[3]);
    } else {
        r.paths = piecePaths(s, 0, uint32_t(rp.piece));
        r.step.assign(r.paths.size(), 0.0);
    }
    return r;
}

// Dashes and sleepers repeat every 42 units of s. Along a straight run s is measured on the map's
// own grid, scaled so that a hex step holds whole repeats: the pattern runs on unbroken from hex to
// hex.
Near onGrid(const RoadPaths& r, Near n, int x, int y) {
    const double step = r.step[size_t(n.path)];
    if (step <= 0) return n;
    const Path& p = r.paths[size_t(n.path)];
    const double dx = p.back().first - p.front().first, dy = p.back().second - p.front().second;
    const double l = std::hypot(dx, dy);
    n.s = 420 + ((x + 0.5) * dx + (y + 0.5) * dy) / l * 42 / step;
    return n;
}

int roadSurface(Road kind, const Near& n, int x, int y) {
    switch (kind) {
    case Road::Dirt:
        if (n.d < 3.0) return (std::fabs(n.d - 1.7) < 0.5) ? 84 : rampPick({85, 86}, rand01(x, y, 9), x, y);
        if (n.d < 4.0 + (bayer(x, y) - 0.5) * 0.8) return 82;
        return -1;
    case Road::Paved:
        if (n.d < 0.6 && std::fmod(n.s, 7.0) < 3.5) return 94;
        if (n.d < 4.0) return rampPick({90, 91}, rand01(x, y, 3) * 0.7 + 0.3, x, y);
        if (n.d < 4.9) return 93;
        if (n.d < 5.6) return 89;
        return -1;
    case Road::Rail:
        if (std::fabs(n.d - 2.3) < 0.6) return 108;
        if (n.d < 3.9 && std::fmod(n.s, 3.0) < 1.2) return 82;
        if (n.d < 4.6 + (bayer(x, y) - 0.5)) return rampPick({91, 92, 93}, rand01(x, y, 5), x, y);
        return -1;
    case Road::Tram:
        if (std::fabs(n.d - 1.8) < 0.5) return 107;
        if (n.d < 4.0) return rampPick({91, 92}, rand01(x, y, 4), x, y);
        if (n.d < 4.8) return 89;
        return -1;
    }
    return -1;
}

int bridgeSurface(Road kind, bool stone, bool broken, const Near& n, int x, int y, double length) {
    if (broken && n.s > length * 0.38 && n.s < length * 0.62) {
        // The fallen middle: a few dark timbers or stones in the gap.
        if (n.d < 4 && hash32(x, y, 77) % 7 == 0) return stone ? 90 : 81;
        return -1;
    }
    const double half = stone ? 6.5 : 5.5;
    if (n.d > half + 0.8) return -1;
    if (n.d > half - 0.5) return stone ? 89 : 80; // outer edge
    if (n.d > half - 1.6) return stone ? 94 : 82; // parapet or rail
    if (kind == Road::Rail || kind == Road::Tram) {
        if (std::fabs(n.d - 2.3) < 0.6) return 108;
        if (std::fmod(n.s, 3.0) < 1.2) return 82;
        return stone ? 92 : 85;
    }
    if (stone) return n.d < 0.6 && std::fmod(n.s, 7.0) < 3.5 ? 94 : rampPick({91, 92}, rand01(x, y, 8), x, y);
    return std::fmod(n.s, 2.5) < 0.6 ? 84 : rampPick({85, 86}, rand01(x, y, 6), x, y);
}

Canvas roadPiece(const RoadPiece& rp, Road kind, bool stoneBridge, bool broken) {
    const RoadPaths r = roadPaths(rp);
    if (rp.bridge) {
        // The fallen middle lies around the middle of the deck's path.
        double length = 0;
        for (size_t i = 0; i + 1 < r.paths[0].size(); ++i)
            length += std::hypot(r.paths[0][i + 1].first - r.paths[0][i].first,
                                 r.paths[0][i + 1].second - r.paths[0][i].second);
        return paint(r.paths, [&](const Near& n, int x, int y) {
            return bridgeSurface(kind, stoneBridge, broken, n, x, y, length);
        });
    }
    return paint(r.paths,
                 [&](const Near& n, int x, int y) { return roadSurface(kind, onGrid(r, n, x, y), x, y); });
}

const RoadPiece* roadPieceFor(int piece) {
    for (const RoadPiece& rp : kRoadPieces)
        if (rp.piece == piece) return &rp;
    return nullptr;
}

} // namespace

PicSet wideRiverPieces(bool frozen) {
    PicSet pics;
    for (const StreamPiece& sp : kStreamPieces)
        pics[sp.frame].c = widePiece(sp.sides, 400u + uint32_t(sp.frame), frozen);
    return pics;
}

PicSet streamFamilySet(int set) {
    PicSet pics;
    for (const StreamPiece& sp : kStreamPieces) {
        uint32_t seed = uint32_t(set) * 100u + uint32_t(sp.frame);
        Canvas c;
        switch (set) {
        case 6:
            c = streamPiece(sp.sides, seed, false);
            break;
        case 77:
            c = streamPiece(sp.sides, seed, true);
            break;
        case 50:
            c = hedgePiece(sp.sides, seed, false);
            break;
        case 51:
            c = hedgePiece(sp.sides, seed, true);
            break;
        case 52:
            c = trenchPiece(sp.sides, seed, 0);
            break;
        case 53:
            c = trenchPiece(sp.sides, seed, 1);
            break;
        default:
            c = trenchPiece(sp.sides, seed, 2);
            break;
        }
        pics[sp.frame].c = std::move(c);
    }
    return pics;
}

PicSet roadSet() {
    PicSet pics;
    for (const RoadPiece& rp : kRoadPieces) {
        pics[rp.piece - 936].c = roadPiece(rp, Road::Dirt, false, false);
        pics[rp.piece - 936 + 52].c = roadPiece(rp, Road::Paved, true, false);
    }
    // Fallen bridges: the straight wooden ones move on by 6, the stone ones by 6 (straight) and
    // 8 (bent).
    for (int p : {974, 975, 976}) {
        pics[p - 936 + 6].c = roadPiece(*roadPieceFor(p), Road::Dirt, false, true);
        pics[p - 936 + 52 + 6].c = roadPiece(*roadPieceFor(p), Road::Paved, true, true);
    }
    for (int p : {978, 979})
        pics[p - 936 + 52 + 8].c = roadPiece(*roadPieceFor(p), Road::Paved, true, true);
    return pics;
}

PicSet railSet() {
    PicSet pics;
    for (const RoadPiece& rp : kRoadPieces) {
        pics[rp.piece - 936].c = roadPiece(rp, Road::Rail, false, false);
        // Tramlines use the paved numbering, except their bridges, which are the wooden ones above.
        if (!rp.bridge) pics[rp.piece - 936 + 52].c = roadPiece(rp, Road::Tram, false, false);
    }
    for (int p : {974, 975, 976}) {
        // The railway's own stone bridges (1026..1028) and the fallen forms of both kinds.
        pics[p - 936 + 52].c = roadPiece(*roadPieceFor(p), Road::Rail, true, false);
        pics[p - 936 + 6].c = roadPiece(*roadPieceFor(p), Road::Rail, false, true);
        pics[p - 936 + 52 + 6].c = roadPiece(*roadPieceFor(p), Road::Rail, true, true);
    }
    for (int p : {978, 979})
        pics[p - 936 + 52].c = roadPiece(*roadPieceFor(p), Road::Rail, true, false);
    return pics;
}

namespace {

bool buildLines(const Ctx& ctx) {
    std::vector<std::pair<int, PicSet>> built;
    for (int set : {6, 77, 50, 51, 52, 53, 54})
        built.push_back({set, streamFamilySet(set)});
    built.push_back({24, roadSet()});
    built.push_back({57, railSet()});
    return writeTerrainSets(ctx, built, "terrain-lines-");
}

} // namespace

MAKEDATA_BUILDER("art-lines", buildLines);

} // namespace makedata::art
