/*
 * Draws shapes, patterns and noise into a buffer of palette indices, then turns finished canvases
 * into encoded frames and a shape file. Most drawing goes pixel by pixel through set, which drops
 * whatever lies outside, while rect clamps first and writes to the buffer directly. Encoded frames
 * wait in a ShapeSet by number until write assembles them, and an empty byte vector stands for
 * failure along that path.
 */
#include "tools/makedata/canvas.h"

#include "tools/makedata/makedata.h"

#include "platform/gfx/gfx_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace makedata {

void Canvas::rect(int x, int y, int w, int h, uint8_t c) {
    // The loops below write to px without a check, so the clamping must come first. With x = -3
    // and w = 5 only columns 0 and 1 are painted; a zero or negative size paints nothing.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            px[size_t(yy) * size_t(width) + size_t(xx)] = c;
}

void Canvas::box(int x, int y, int w, int h, uint8_t c) {
    if (w <= 0 || h <= 0) return;
    hline(x, x + w - 1, y, c);
    hline(x, x + w - 1, y + h - 1, c);
    vline(x, y, y + h - 1, c);
    vline(x + w - 1, y, y + h - 1, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method: dy is kept negative, so one error term serves all slopes. Both end
    // points are drawn, and equal ends give a single pixel.
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::disc(int cx, int cy, int r, uint8_t c) {
    ellipse(cx, cy, r, r, c, true);
}

void Canvas::ellipse(int cx, int cy, int rx, int ry, uint8_t c, bool filled) {
    if (rx < 0 || ry < 0) return;
    if (rx == 0 || ry == 0) {
        line(cx - rx, cy - ry, cx + rx, cy + ry, c);
        return;
    }
    // The extra half pixel rounds the shape out to whole pixels. For radii of 2 the limit is 6.25,
    // so offset (2, 1) with sum 5 is inside and (2, 2) with sum 8 is not.
    double rx2 = (rx + 0.5) * (rx + 0.5), ry2 = (ry + 0.5) * (ry + 0.5);
    for (int y = -ry; y <= ry; ++y)
        for (int x = -rx; x <= rx; ++x) {
            double d = x * x / rx2 + y * y / ry2;
            if (d > 1.0) continue;
            if (!filled) {
                // Keep only pixels with a neighbour outside: a one-pixel outline.
                double dxo = (std::abs(x) + 1.0) * (std::abs(x) + 1.0) / rx2 + y * y / ry2;
                double dyo = x * x / rx2 + (std::abs(y) + 1.0) * (std::abs(y) + 1.0) / ry2;
                if (dxo <= 1.0 && dyo <= 1.0) continue;
            }
            set(cx + x, cy + y, c);
        }
}

void Canvas::polygon(const std::vector<std::pair<int, int>>& pts, uint8_t c) {
    if (pts.size() < 3) return;
    int ymin = pts[0].second, ymax = pts[0].second;
    for (auto& p : pts) {
        ymin = std::min(ymin, p.second);
        ymax = std::max(ymax, p.second);
    }
    for (int y = ymin; y <= ymax; ++y) {
        std::vector<double> xs;
        // Sampling at half rows means that no integer vertex lies on the scan line. Horizontal
        // edges are therefore skipped, the division below never meets a zero height, and the
        // crossings come in pairs.
        double yc = y + 0.5;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.second <= yc) == (b.second <= yc)) continue;
            xs.push_back(a.first + (yc - a.second) * (b.first - a.first) / double(b.second - a.second));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Fills the pixels whose centres lie within the span: crossings at 2.0 and 5.0 fill
            // columns 2 to 4.
            int xa = int(std::ceil(xs[i] - 0.5)), xb = int(std::floor(xs[i + 1] - 0.5));
            for (int x = xa; x <= xb; ++x)
                set(x, y, c);
        }
    }
    // The centre rule leaves out some border pixels, such as column 5 in that case, so the edges
    // are drawn over the fill to include every vertex.
    for (size_t i = 0; i < pts.size(); ++i) {
        auto a = pts[i], b = pts[(i + 1) % pts.size()];
        line(a.first, a.second, b.first, b.second, c);
    }
}

void Canvas::bevel(int x, int y, int w, int h, uint8_t light, uint8_t face, uint8_t darkc, int depth,
                   bool sunk) {
    rect(x, y, w, h, face);
    uint8_t tl = sunk ? darkc : light, br = sunk ? light : darkc;
    // Each pass draws one ring further in. The bottom and right lines come last and so take the
    // two corners they share with the top and left.
    for (int d = 0; d < depth; ++d) {
        hline(x + d, x + w - 1 - d, y + d, tl);
        vline(x + d, y + d, y + h - 1 - d, tl);
        hline(x + d, x + w - 1 - d, y + h - 1 - d, br);
        vline(x + w - 1 - d, y + d, y + h - 1 - d, br);
    }
}

void Canvas::blit(const Canvas& src, int x, int y, int transparent) {
    for (int yy = 0; yy < src.height; ++yy)
        for (int xx = 0; xx < src.width; ++xx) {
            uint8_t c = src.px[size_t(yy) * size_t(src.width) + size_t(xx)];
            // A negative transparent value turns the test off and copies every pixel.
            if (transparent >= 0 && c == transparent) continue;
            set(x + xx, y + yy, c);
        }
}

void Canvas::recolour(int x, int y, int w, int h, uint8_t from, uint8_t to) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (inside(xx, yy) && get(xx, yy) == from) set(xx, yy, to);
}

void Canvas::dither(int x, int y, int w, int h, uint8_t a, uint8_t b, int t) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The thresholds run from 0 to 15, so t = 0 gives only a, t = 16 only b, and t = 4 gives b to
    // four pixels in sixteen. The pattern is tied to canvas coordinates, so neighbouring
    // rectangles join without a seam.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy, bayer[yy & 3][xx & 3] < t ? b : a);
}

uint32_t hash32(uint32_t a, uint32_t b, uint32_t c) {
    // Unsigned arithmetic wraps in a defined way, which keeps the result the same everywhere. The
    // shifts below carry high bits down into the low ones.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

void Canvas::texture(int x, int y, int w, int h, uint8_t first, int count, uint32_t seed) {
    // Also keeps the remainder below from dividing by zero. The colours used are first to first +
    // count - 1.
    if (count <= 0) return;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            set(xx, yy,
                static_cast<uint8_t>(first + hash32(uint32_t(xx), uint32_t(yy), seed) % uint32_t(count)));
}

std::vector<uint8_t> encodeFrame(const Canvas& c, int u, int v, int transparent) {
    if (c.width <= 0 || c.height <= 0) return {};
    return gfxEncodeImage(c.px.data(), c.width, c.height, c.width, transparent, u, v);
}

std::vector<uint8_t> encodeCentred(const Canvas& c, int transparent) {
    return encodeFrame(c, c.width / 2, c.height / 2, transparent);
}

bool ShapeSet::write(const Ctx& ctx, std::string_view rel) const {
    // Sized by the highest frame number, so numbers that were never put stay empty as gaps, while
    // a frame that was put but is empty stops the write. Numbers index this list directly and must
    // not be negative.
    std::vector<std::vector<uint8_t>> list(static_cast<size_t>(count()));
    for (auto& [n, bytes] : frames_) {
        if (bytes.empty()) {
            ctx.error(std::string(rel) + ": frame " + std::to_string(n) + " could not be encoded");
            return false;
        }
        list[static_cast<size_t>(n)] = bytes;
    }
    std::vector<uint8_t> file = gfxWriteShapeFile(list);
    if (file.empty()) {
        ctx.error(std::string(rel) + ": the shape file could not be built");
        return false;
    }
    return ctx.writeFile(rel, file);
}

} // namespace makedata
