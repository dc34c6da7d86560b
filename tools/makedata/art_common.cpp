/*
 * Supplies the geometry, noise, dithering, file encoding and drawing that generated pictures
 * share. Geometry works in the pixel space of the zoom-4 hex, and the noise and random values are
 * pure functions of coordinates and seed, so equal arguments give equal pixels. Finished pictures
 * go into a numbered set, which is encoded as one shape file; for terrain, that encoded zoom-4
 * file is then the source of the other five zooms. Contact sheets for looking at the results are a
 * side path, taken only when an environment variable names a folder, and they do not affect the
 * returned success.
 */
#include "tools/makedata/art_common.h"
#include "tools/makedata/makedata.h"

#include "platform/gfx/gfx_files.h"
#include "platform/image/image.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"
#include "shell/resources.h"
#include "platform/win/path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace makedata::art {

namespace {

// Corners of the zoom-4 hex, clockwise from the top of the right side; side d (toward hex
// direction d) runs from corner d to corner d + 1.
constexpr double kCorner[6][2] = {{52, 13}, {52, 44}, {26, 56}, {0, 44}, {0, 13}, {26, 0}};

} // namespace

// Both limits are inclusive, so the hex covers 53 by 57 pixels. The slanted edges move two pixels
// a row: row 0 holds only x = 26, row 12 holds 2 to 50, rows 13 to 44 are full width, and the last
// row, 56, still holds 24 to 28. Top and bottom are therefore not mirror images.
bool inHex(int x, int y) {
    if (x < 0 || x > 52 || y < 0 || y > 56) return false;
    if (y < 13) return x >= 26 - 2 * y && x <= 26 + 2 * y;
    if (y > 44) return x >= 2 * (y - 44) && x <= 52 - 2 * (y - 44);
    return true;
}

// The result is signed: positive on the inner side of the line, negative beyond it. For side 0,
// from (52, 13) to (52, 44), it comes to 52 - x. It measures to the endless line through the side,
// and along is not clamped, so values below 0 or above 1 mean the point lies past a corner. Any
// integer d is accepted, because the double modulo turns -1 into 5 and 6 into 0.
double sideDistance(int d, double x, double y, double* along) {
    const double* a = kCorner[((d % 6) + 6) % 6];
    const double* b = kCorner[(((d % 6) + 6) % 6 + 1) % 6];
    double ex = b[0] - a[0], ey = b[1] - a[1];
    double len = std::sqrt(ex * ex + ey * ey);
    // Corners run clockwise on the screen (y down), so the inside lies to the right of a -> b.
    double nx = -ey / len, ny = ex / len;
    double dist = (x - a[0]) * nx + (y - a[1]) * ny;
    if (along) *along = ((x - a[0]) * ex + (y - a[1]) * ey) / (len * len);
    return dist;
}

void sideMid(int d, double* x, double* y) {
    const double* a = kCorner[((d % 6) + 6) % 6];
    const double* b = kCorner[(((d % 6) + 6) % 6 + 1) % 6];
    *x = (a[0] + b[0]) / 2;
    *y = (a[1] + b[1]) / 2;
}

// The hex is convex, so the smallest of the six signed distances is positive exactly when the
// point is inside, and is then the distance to the nearest side. Outside it is negative.
double borderDistance(double x, double y) {
    double m = 1e9;
    for (int d = 0; d < 6; ++d)
        m = std::min(m, sideDistance(d, x, y));
    return m;
}

namespace {

// Expects t from 0 to 1 and has zero slope at both ends, which keeps creases from showing where
// two noise cells meet.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Wrapping i and j, negative ones included, makes the corner after the last cell the same as the
// first; the repeat of periodic() rests on this. n must be at least 1.
double gridValue(int i, int j, int n, uint32_t seed) {
    i = ((i % n) + n) % n;
    j = ((j % n) + n) % n;
    return hash32(uint32_t(i), uint32_t(j), seed ^ uint32_t(n) * 0x51ED27u) / 4294967296.0;
}

double periodic(double s, double t, int n, uint32_t seed) {
    double X = s * n, Y = t * n;
    double fi = std::floor(X), fj = std::floor(Y);
    int i = int(fi), j = int(fj);
    double fx = smooth(X - fi), fy = smooth(Y - fj);
    double a = gridValue(i, j, n, seed), b = gridValue(i + 1, j, n, seed);
    double c = gridValue(i, j + 1, n, seed), d = gridValue(i + 1, j + 1, n, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

} // namespace

// Skews pixels into a lattice with steps (52, 0) and (26, 44). Moving by the first adds 1 to s,
// and moving by the second adds 1 to t and leaves s alone, so the noise repeats at both steps and
// joins without a seam. Doubling n keeps a whole number of cells in each period, so finer octaves
// repeat too. Dividing by the summed weights, 1.75 for three octaves, keeps the result within 0 to
// 1; octaves must be at least 1.
double latticeNoise(double x, double y, uint32_t seed, int baseCells, int octaves) {
    double t = y / 44.0;
    double s = (x - 26.0 * t) / 52.0;
    double sum = 0, amp = 1, total = 0;
    int n = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * periodic(s, t, n, seed + uint32_t(o) * 7919u);
        total += amp;
        amp *= 0.5;
        n *= 2;
    }
    return sum / total;
}

// Unlike latticeNoise this never repeats on purpose: cell is a size in pixels, halved for each
// octave.
double plainNoise(double x, double y, uint32_t seed, double cell, int octaves) {
    double sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        double X = x / cell, Y = y / cell;
        // floor, not a plain cast, keeps the pattern continuous across zero: -0.5 falls in cell -1
        // with fraction 0.5, where a cast would give cell 0.
        double fi = std::floor(X), fj = std::floor(Y);
        int i = int(fi), j = int(fj);
        double fx = smooth(X - fi), fy = smooth(Y - fj);
        auto g = [&](int a, int b) {
            return hash32(uint32_t(a), uint32_t(b), seed + uint32_t(o) * 104729u) / 4294967296.0;
        };
        double v = (g(i, j) + (g(i + 1, j) - g(i, j)) * fx) * (1 - fy) +
                   (g(i, j + 1) + (g(i + 1, j + 1) - g(i, j + 1)) * fx) * fy;
        sum += amp * v;
        total += amp;
        amp *= 0.5;
        cell /= 2;
    }
    return sum / total;
}

double rand01(uint32_t a, uint32_t b, uint32_t c) {
    return hash32(a, b, c) / 4294967296.0;
}

// Thresholds run from 0.03125 to 0.96875, so a fraction of 0 never passes one. The masks also work
// for negative coordinates.
double bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

uint8_t rampPick(const std::vector<uint8_t>& ramp, double v, int x, int y) {
    if (ramp.empty()) return pal::kBlack;
    if (ramp.size() == 1) return ramp[0];
    // The cap just below 1 keeps i + 1 inside the ramp. With five entries, v = 0.6 gives f = 2.4:
    // entry 2, raised to 3 on the six of every sixteen pixels whose threshold is below 0.4.
    v = std::clamp(v, 0.0, 0.9999);
    double f = v * double(ramp.size() - 1);
    int i = int(f);
    double frac = f - i;
    if (i + 1 < int(ramp.size()) && frac > bayer(x, y)) ++i;
    return ramp[size_t(i)];
}

// ---- Sets ------------------------------------------------------------------------------------

std::vector<uint8_t> encodeSet(const PicSet& set) {
    // The highest key sets the frame count, so keys 0 and 3 give four frames with 1 and 2 left
    // empty. An empty return value means that a picture failed to encode, and both writers below
    // test for it.
    int count = set.empty() ? 0 : set.rbegin()->first + 1;
    std::vector<std::vector<uint8_t>> frames(static_cast<size_t>(count));
    for (const auto& [n, p] : set) {
        if (n < 0) continue;
        frames[size_t(n)] = encodeFrame(p.c, p.u, p.v);
        if (frames[size_t(n)].empty()) return {};
    }
    return gfxWriteShapeFile(frames);
}

bool zoomTerrainSet(const std::vector<uint8_t>& source, int zoom, std::vector<uint8_t>* out) {
    if (!out || zoom < 0 || zoom > 5) return false;
    GfxShape shape{source.data(), source.size()};
    if (gfxShapeForm(shape) == GfxShapeForm::Invalid) return false;
    // The game's own builder, so a set read from disk is the set the game would have built. It
    // draws through the graphics library's surface table and waits between frames: one build at a
    // time, and on the virtual clock.
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    winUseVirtualClock();
    return buildZoomedTerrainSet(shape, zoom, out) && !out->empty();
}

// The four path builders pad with zeros: set 7 at zoom 4 ends in ter07z4.shp. Photos go to the
// pictures folder, the rest to the graphics folder.
std::string terrainPath(int set, int zoom) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s/ter%2.2dz%1.1d.shp", kGraphicsDir, set, zoom);
    return buf;
}
std::string iconPath(int file) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s/Icon%.4d.shp", kGraphicsDir, file);
    return buf;
}
std::string animPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s/anim%4.4d.shp", kGraphicsDir, n);
    return buf;
}
std::string photoPath(int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s/Pm%.5d.lbm", kPicturesDir, n);
    return buf;
}

bool writeTerrainSet(const Ctx& ctx, int set, const PicSet& pics) {
    std::vector<uint8_t> file = encodeSet(pics);
    if (file.empty()) {
        ctx.error("terrain set " + std::to_string(set) + " could not be encoded");
        return false;
    }
    bool ok = ctx.writeFile(terrainPath(set, 4), file);
    // Zoom 4 is missing here because it is the source, already written above. A failed write lets
    // the loop go on, but a failed zoom returns at once and leaves the files written so far.
    for (int z : {0, 1, 2, 3, 5}) {
        std::vector<uint8_t> zoomed;
        if (!zoomTerrainSet(file, z, &zoomed)) {
            ctx.error("terrain set " + std::to_string(set) + " could not be zoomed");
            return false;
        }
        ok = ctx.writeFile(terrainPath(set, z), zoomed) && ok;
    }
    return ok;
}

bool writeTerrainSets(const Ctx& ctx, const std::vector<std::pair<int, PicSet>>& built,
                      const std::string& sheetPrefix) {
    bool ok = true;
    for (auto& [set, pics] : built)
        ok = writeTerrainSet(ctx, set, pics) && ok;
    if (!sheetFolder().empty())
        for (auto& [set, pics] : built) {
            std::vector<std::pair<std::string, const Pic*>> sheet;
            for (auto& [k, p] : pics)
                sheet.push_back({std::to_string(k), &p});
            writeSheet(sheetPrefix + std::to_string(set), sheet, 2, 1500);
        }
    return ok;
}

bool writeIconSet(const Ctx& ctx, int file, const PicSet& pics) {
    // A gap holds one transparent pixel, not an empty frame: the game draws nothing for either, but
    // the editor's icon reader decodes an empty entry as the image after it.
    PicSet filled = pics;
    const int count = pics.empty() ? 0 : pics.rbegin()->first + 1;
    // Only missing numbers are filled, and in a copy, since the caller's set is const.
    for (int n = 0; n < count; ++n)
        if (!filled.count(n)) filled.emplace(n, Pic{Canvas(1, 1)});
    std::vector<uint8_t> data = encodeSet(filled);
    if (data.empty()) {
        ctx.error("sprite set " + std::to_string(file) + " could not be encoded");
        return false;
    }
    return ctx.writeFile(iconPath(file), data);
}

// ---- Sheets ----------------------------------------------------------------------------------

std::string sheetFolder() {
    const char* v = std::getenv("TQZ_ART_SHEETS");
    return v && *v ? std::string(v) : std::string();
}

namespace {

// A 3 x 5 pixel font for the sheet labels (digits, letters as needed, '-').
const char* glyph(char ch) {
    // Each string is five rows of three cells, top row first. An unknown character comes out blank
    // but still takes its width in label().
    switch (ch) {
    case '0':
        return "111101101101111";
    case '1':
        return "010110010010111";
    case '2':
        return "111001111100111";
    case '3':
        return "111001111001111";
    case '4':
        return "101101111001001";
    case '5':
        return "111100111001111";
    case '6':
        return "111100111101111";
    case '7':
        return "111001010010010";
    case '8':
        return "111101111101111";
    case '9':
        return "111101111001111";
    case '-':
        return "000000111000000";
    case '.':
        return "000000000000010";
    case 'z':
        return "000111010100111";
    case 's':
        return "000011110011110";
    case 'i':
        return "010000010010010";
    default:
        return "000000000000000";
    }
}

void label(Canvas& c, int x, int y, const std::string& text, uint8_t colour) {
    for (char ch : text) {
        const char* g = glyph(ch);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (g[r * 3 + k] == '1') c.set(x + k, y + r, colour);
        x += 4;
    }
}

} // namespace

void writeSheet(const std::string& name, const std::vector<std::pair<std::string, const Pic*>>& items,
                int zoom, int maxWidth) {
    std::string folder = sheetFolder();
    if (folder.empty() || items.empty()) return;
    winCreateDirectories(folder);
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 4, y = 4, shelf = 0;
    for (auto& it : items) {
        int w = std::max(it.second->c.width * zoom, int(it.first.size()) * 4) + 6;
        int h = it.second->c.height * zoom + 10;
        // The x > 4 test lets an item wider than the sheet stay on a fresh shelf instead of
        // opening another. At zoom 2 a picture 53 pixels wide takes 112, so 13 fit on a shelf of a
        // 1500-wide sheet.
        if (x + w > maxWidth && x > 4) {
            x = 4;
            y += shelf + 4;
            shelf = 0;
        }
        places.push_back({x, y});
        x += w;
        shelf = std::max(shelf, h);
    }
    Canvas c(maxWidth, std::min(y + shelf + 6, 12000), pal::kGrey2);
    for (size_t i = 0; i < items.size(); ++i) {
        const Pic& p = *items[i].second;
        int px = places[i].x, py = places[i].y;
        // The canvas height is capped at 12000, so drawing ends at the first picture that would
        // not fit.
        if (py + 8 + p.c.height * zoom >= c.height) break;
        label(c, px, py, items[i].first, pal::kYellow);
        for (int yy = 0; yy < p.c.height * zoom; ++yy)
            for (int xx = 0; xx < p.c.width * zoom; ++xx) {
                uint8_t v = p.c.get(xx / zoom, yy / zoom);
                // Transparent pixels become a checkerboard of 4-pixel squares, measured on the
                // sheet and so independent of zoom.
                if (v == pal::kTransparent) v = ((xx / 4 + yy / 4) & 1) ? pal::kGrey4 : pal::kGrey5;
                c.set(px + xx, py + 7 + yy, v);
            }
    }
    std::string err;
    writePng8(winJoinPath(folder, name + ".png"), c.px.data(), c.width, c.height, pal::gamePalette(), &err);
}

// ---- Drawing helpers -------------------------------------------------------------------------

void thickLine(Canvas& c, double x0, double y0, double x1, double y1, double w, uint8_t colour) {
    double r = w / 2;
    int xa = int(std::floor(std::min(x0, x1) - r - 1)), xb = int(std::ceil(std::max(x0, x1) + r + 1));
    int ya = int(std::floor(std::min(y0, y1) - r - 1)), yb = int(std::ceil(std::max(y0, y1) + r + 1));
    double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // t is the nearest point on the segment, clamped so that the ends come out round; a
            // zero-length line becomes a disc. Tests use pixel centres, so a line of width 1 at y
            // = 10 paints rows 9 and 10, while at y = 10.5 it paints only row 10.
            double t = l2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / l2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
            if (qx * qx + qy * qy <= r * r) c.set(x, y, colour);
        }
}

std::vector<std::pair<double, double>> curve(double ax, double ay, double kx, double ky, double bx, double by,
                                             int steps) {
    // A quadratic curve that starts at a, ends at b and is pulled toward k without generally
    // reaching it. It yields steps + 1 points, and steps must be at least 1.
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        pts.push_back({u * u * ax + 2 * u * t * kx + t * t * bx, u * u * ay + 2 * u * t * ky + t * t * by});
    }
    return pts;
}

void outline(Canvas& c, uint8_t colour) {
    // Neighbours are read from an untouched copy; otherwise each newly painted pixel would count
    // as part of the figure and the colour would spread right and down. Diagonal contact alone
    // does not paint.
    Canvas copy = c;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            if (copy.get(x, y) != pal::kTransparent) continue;
            bool near = copy.get(x - 1, y) != pal::kTransparent || copy.get(x + 1, y) != pal::kTransparent ||
                        copy.get(x, y - 1) != pal::kTransparent || copy.get(x, y + 1) != pal::kTransparent;
            if (near) c.set(x, y, colour);
        }
}

void clipToHex(Canvas& c) {
    // The canvas origin must be the hex's own origin. Anything beyond x = 52 or y = 56 on a larger
    // canvas is cleared as well.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (!inHex(x, y)) c.set(x, y, pal::kTransparent);
}

} // namespace makedata::art
