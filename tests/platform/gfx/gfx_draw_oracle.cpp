// The frame draws as they were before frames were kept decoded: every draw decodes the frame's
// codes again, straight to the surface or (scaled and rotated) into a scratch image.
#include "tests/platform/gfx/gfx_draw_oracle.h"

#include "platform/gfx/gfx_internal.h"

#include <cmath>
#include <vector>

using gfxi::Frame;
using gfxi::Target;

namespace {

// Writes decoded spans straight to the surface. Frame column c lands at baseX + c (baseX - c when
// mirrored); fc0..fc1 and fr0.. are the visible frame columns and rows.
template <int Mode, bool Mirror> struct SurfaceSink {
    uint8_t* pix;
    int pitch;
    // Surface position of frame column 0 and row 0. It may lie well outside the surface, so only
    // sums with a clipped column or row may be used to reach memory.
    int64_t baseX, baseY;
    // All inclusive. The last visible row is not kept here, because drawFast hands it to
    // decodeFrame as the row to stop at.
    int fc0, fc1, fr0;
    const uint8_t* tab;

    inline uint8_t* row(int r) const { return pix + static_cast<size_t>(baseY + r) * pitch; }

    inline void run(int r, int c, int n, uint8_t b) {
        // Must come before row() is used, since baseY + r can be negative above fr0 and would wrap
        // in the cast to size_t.
        if (r < fr0) return;
        // Clips the inclusive span c..c+n-1. With c = 3, n = 5 and visible columns 5..6, a = 5 and
        // e = 6, so two pixels are written.
        int a = std::max(c, fc0), e = std::min(c + n - 1, fc1);
        if (a > e) return;
        const size_t cnt = static_cast<size_t>(e - a + 1);
        // Mirrored, the last column e lands leftmost, so the fill starts there and still runs
        // rightwards.
        uint8_t* d = row(r) + (Mirror ? baseX - e : baseX + a);
        // Shadow ignores the frame's colour and maps what the surface already holds, so a pixel
        // visited twice would be mapped twice.
        if constexpr (Mode == GFX_DRAW_SHADOW) {
            for (size_t i = 0; i < cnt; ++i)
                d[i] = tab[d[i]];
        } else if constexpr (Mode == GFX_DRAW_PLAIN) {
            std::memset(d, b, cnt);
        } else {
            std::memset(d, tab[b], cnt);
        }
    }

    inline void lit(int r, int c, const uint8_t* s, int n) {
        if (r < fr0) return;
        int a = std::max(c, fc0), e = std::min(c + n - 1, fc1);
        if (a > e) return;
        const int cnt = e - a + 1;
        // Skips the source bytes that belong to columns clipped off before a.
        s += a - c;
        if constexpr (Mirror) {
            // The source is read forwards while the target goes backwards: with baseX = 10 and a =
            // 2 the first byte lands at 8, the next at 7.
            uint8_t* d = row(r) + (baseX - a);
            for (int i = 0; i < cnt; ++i) {
                if constexpr (Mode == GFX_DRAW_SHADOW)
                    d[-i] = tab[d[-i]];
                else if constexpr (Mode == GFX_DRAW_PLAIN)
                    d[-i] = s[i];
                else
                    d[-i] = tab[s[i]];
            }
        } else {
            uint8_t* d = row(r) + (baseX + a);
            if constexpr (Mode == GFX_DRAW_PLAIN) {
                std::memcpy(d, s, static_cast<size_t>(cnt));
            } else {
                for (int i = 0; i < cnt; ++i) {
                    if constexpr (Mode == GFX_DRAW_SHADOW)
                        d[i] = tab[d[i]];
                    else
                        d[i] = tab[s[i]];
                }
            }
        }
    }
};

// Plain and shadow get the translation table too, but plain draws never read it.
const uint8_t* modeTable(GfxDrawMode mode) {
    return mode == GFX_DRAW_REMAP ? gfxRemapTable() : gfxTranslation();
}

// Inverts the sink's column and row mapping to find which part of the frame falls inside the
// target's clip box, then decodes with that window.
template <int Mode, bool Mirror>
void drawFast(const Target& t, const Frame& f, int64_t hx, int64_t hy, const uint8_t* tab) {
    SurfaceSink<Mode, Mirror> s;
    s.pix = t.pix;
    s.pitch = t.pitch;
    int64_t c0, c1;
    if (Mirror) {
        // Reflects about the left edge of column u, hence the - 1. With hx = 10 and u = 3, column
        // 3 lands at 10 unmirrored and at 9 mirrored, and column 0 at 12.
        s.baseX = hx + f.u - 1;
        // The right clip edge gives the first visible column here, because mirrored columns run
        // leftwards.
        c0 = s.baseX - t.cx1;
        c1 = s.baseX - t.cx0;
    } else {
        s.baseX = hx - f.u;
        c0 = t.cx0 - s.baseX;
        c1 = t.cx1 - s.baseX;
    }
    s.baseY = hy - f.v;
    int64_t r0 = t.cy0 - s.baseY, r1 = t.cy1 - s.baseY;
    // Clamped to the frame while still 64-bit, so the later casts to int cannot lose anything.
    c0 = std::max<int64_t>(c0, 0);
    c1 = std::min<int64_t>(c1, f.w - 1);
    r0 = std::max<int64_t>(r0, 0);
    r1 = std::min<int64_t>(r1, f.h - 1);
    if (c0 > c1 || r0 > r1) return;
    s.fc0 = static_cast<int>(c0);
    s.fc1 = static_cast<int>(c1);
    s.fr0 = static_cast<int>(r0);
    s.tab = tab;
    gfxi::decodeFrame(f, static_cast<int>(r1), s);
}

// Turns the run-time mode into a template argument, so the sink's pixel loops carry no mode test.
template <bool Mirror>
void drawFastMode(const Target& t, const Frame& f, int64_t hx, int64_t hy, GfxDrawMode mode) {
    const uint8_t* tab = modeTable(mode);
    switch (mode) {
    case GFX_DRAW_TRANSLATED:
        drawFast<GFX_DRAW_TRANSLATED, Mirror>(t, f, hx, hy, tab);
        break;
    case GFX_DRAW_SHADOW:
        drawFast<GFX_DRAW_SHADOW, Mirror>(t, f, hx, hy, tab);
        break;
    case GFX_DRAW_REMAP:
        drawFast<GFX_DRAW_REMAP, Mirror>(t, f, hx, hy, tab);
        break;
    default:
        drawFast<GFX_DRAW_PLAIN, Mirror>(t, f, hx, hy, tab);
        break;
    }
}

// Limit in pixels. The scratch image and its mask take one byte each per pixel.
constexpr int64_t kMaxScratch = 16 * 1024 * 1024;

// Scaled and rotated draw: the frame is decoded once into a scratch image, then every target pixel
// inside the transformed box samples the source pixel under its centre.
bool drawGeneral(const Target& t, const Frame& f, int64_t hx, int64_t hy, int32_t scaleX, int32_t scaleY,
                 int angleTenths, GfxDrawMode mode) {
    const int64_t area = static_cast<int64_t>(f.w) * f.h;
    if (area > kMaxScratch) return false;
    // Kept per thread so the memory is reused between draws. Both are cleared each time, or pixels
    // of an earlier frame would show through.
    static thread_local std::vector<uint8_t> pix, mask;
    pix.assign(static_cast<size_t>(area), 0);
    mask.assign(static_cast<size_t>(area), 0);
    gfxi::ImageSink sink{pix.data(), mask.data(), f.w, f.h};
    // Every row is decoded, since a rotation can bring any of them into view.
    gfxi::decodeFrame(f, f.h - 1, sink);

    double cs, sn;
    switch (angleTenths) { // exact values where they matter, so quarter turns stay pixel-exact
    case 0:
        cs = 1, sn = 0;
        break;
    case 900:
        cs = 0, sn = 1;
        break;
    case 1800:
        cs = -1, sn = 0;
        break;
    case 2700:
        cs = 0, sn = -1;
        break;
    default: {
        double a = angleTenths * (M_PI / 1800.0);
        cs = std::cos(a);
        sn = std::sin(a);
    }
    }
    // Scales are 16.16 fixed point, so 32768 means 0.5. Zero must not get here, because the
    // inverse below divides by both; the caller returns early for it.
    const double fx = scaleX / 65536.0, fy = scaleY / 65536.0;
    // Forward: d = R * S * (p - origin); inverse: p = origin + S^-1 * R^-1 * d.
    const double m00 = cs * fx, m01 = -sn * fy, m10 = sn * fx, m11 = cs * fy;
    const double i00 = cs / fx, i01 = sn / fx, i10 = -sn / fy, i11 = cs / fy;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    // Frame edges relative to the origin (u, v), not pixel centres: w = 8 and u = 3 give -3 and 5.
    const double px[2] = {-double(f.u), double(f.w) - f.u}, py[2] = {-double(f.v), double(f.h) - f.v};
    for (double a : px)
        for (double b : py) {
            double X = m00 * a + m01 * b, Y = m10 * a + m11 * b;
            minX = std::min(minX, X);
            maxX = std::max(maxX, X);
            minY = std::min(minY, Y);
            maxY = std::max(maxY, Y);
        }
    // Target pixel X is inside when its centre X + 0.5 - hx lies in [minX, maxX].
    double bx0 = std::ceil(minX - 0.5) + double(hx), bx1 = std::floor(maxX - 0.5) + double(hx);
    // For example minY = -3, maxY = 5 and hy = 10 give rows 7 to 14, eight in all.
    double by0 = std::ceil(minY - 0.5) + double(hy), by1 = std::floor(maxY - 0.5) + double(hy);
    bx0 = std::max(bx0, double(t.cx0));
    bx1 = std::min(bx1, double(t.cx1));
    by0 = std::max(by0, double(t.cy0));
    by1 = std::min(by1, double(t.cy1));
    if (!(bx0 <= bx1) || !(by0 <= by1)) return true;
    // Converted only after clamping to the clip box, as a far-off double would not fit an int.
    const int X0 = int(bx0), X1 = int(bx1), Y0 = int(by0), Y1 = int(by1);
    // Source movement for one target pixel to the right, in 16.16. At double width without
    // rotation stepU is 32768, so each source column is sampled twice.
    const int64_t stepU = std::llround(i00 * 65536.0), stepV = std::llround(i10 * 65536.0);
    const uint8_t* tab = modeTable(mode);
    for (int Y = Y0; Y <= Y1; ++Y) {
        const double dyc = Y + 0.5 - double(hy);
        const double dxc = X0 + 0.5 - double(hx);
        // Worked out afresh for each row, so the rounding error of the steps builds up over one
        // row at most.
        int64_t u = std::llround((f.u + i00 * dxc + i01 * dyc) * 65536.0);
        int64_t v = std::llround((f.v + i10 * dxc + i11 * dyc) * 65536.0);
        uint8_t* d = t.pix + static_cast<size_t>(Y) * t.pitch;
        for (int X = X0; X <= X1; ++X, u += stepU, v += stepV) {
            // The shift rounds down, so a u of -1 gives column -1 and is rejected below; division
            // would give column 0.
            const int64_t c = u >> 16, r = v >> 16;
            // The box only bounds the rotated frame, so its corners can map outside the source.
            if (c < 0 || r < 0 || c >= f.w || r >= f.h) continue;
            const size_t k = static_cast<size_t>(r) * f.w + static_cast<size_t>(c);
            if (!mask[k]) continue;
            switch (mode) {
            case GFX_DRAW_PLAIN:
                d[X] = pix[k];
                break;
            case GFX_DRAW_SHADOW:
                d[X] = tab[d[X]];
                break;
            // Translated and remap differ only in the table chosen by modeTable.
            default:
                d[X] = tab[pix[k]];
                break;
            }
        }
    }
    return true;
}

} // namespace

// Returns false when the pane or frame cannot be resolved or the scratch image would be too large.
// A draw that has nothing to show still returns true.
bool oracleDrawFrameEx(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                       int32_t scaleY, int32_t angleTenths, GfxDrawMode mode) {
    Target t;
    if (!gfxi::paneTarget(pane, &t)) return false;
    Frame f;
    if (!gfxi::frameOf(shape, frame, &f)) return false;
    if (mode < GFX_DRAW_PLAIN || mode > GFX_DRAW_REMAP) mode = GFX_DRAW_PLAIN;
    if (scaleX == 0 || scaleY == 0 || f.w == 0 || f.h == 0 || t.empty()) return true;
    int angle = angleTenths % 3600;
    // The remainder keeps the sign of the angle: -900 becomes 2700, which selects the exact
    // quarter turn.
    if (angle < 0) angle += 3600;
    const int64_t hx = t.ox + x, hy = t.oy + y;
    // Only unscaled draws, plain or mirrored left to right, go straight to the surface. A vertical
    // flip takes the general path.
    if (angle == 0 && scaleY == 65536 && (scaleX == 65536 || scaleX == -65536)) {
        if (scaleX > 0)
            drawFastMode<false>(t, f, hx, hy, mode);
        else
            drawFastMode<true>(t, f, hx, hy, mode);
        return true;
    }
    return drawGeneral(t, f, hx, hy, scaleX, scaleY, angle, mode);
}
