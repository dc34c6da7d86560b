// Surfaces, panes, clipping, primitives, present and the palette.
#include "platform/gfx/gfx_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Every write to a surface goes through paneTarget(Box), gfxCopyPane, gfxWritePixel or gfxSurfacePixels, which note the
// rectangle it may touch. That lets a present copy only what changed since the last one: the
// back buffer into the front surface (gfxCopyPane of a whole surface) and the front surface into
// the sink's kept frame.
struct Surface {
    int w = 0, h = 0;
    std::vector<uint8_t> pix;
    // Pixels that may differ from those last copied whole into the surface `mirror`.
    GfxRect sinceCopy;
    int mirror = 0;
    // This surface holds a whole copy of the surface `copyOf` (but for that one's sinceCopy); 0 once
    // anything else writes here.
    int copyOf = 0;
    // Pixels that may differ from those last handed to the present sink.
    GfxRect sincePresent;
    // gfxStampPane: the stamped clip rectangle, its stamp (0 none) and whether a write reached it since.
    GfxRect watch;
    uint64_t stamp = 0;
    bool watchHit = false;
    // restoreKept: the rectangle keptAt held the kept copy keptSerial (0: none) when it last went
    // back, but for the blocks of 8 rows and 64 columns marked in keptDirty since (keptWords words a
    // band of rows).
    uint64_t keptSerial = 0;
    GfxRect keptAt;
    bool keptAll = false; // a write covered the whole rectangle: every block is marked
    int keptWords = 0;
    std::vector<uint64_t> keptDirty;
};

constexpr int kBandShift = 3, kBlockShift = 6; // kept blocks: 8 rows by 64 columns

// Marks the kept blocks that (x0, y0)-(x1, y1) reaches.
void markKept(Surface* s, int x0, int y0, int x1, int y1) {
    if (s->keptAll) return;
    if (x0 <= s->keptAt.x0 && y0 <= s->keptAt.y0 && x1 >= s->keptAt.x1 && y1 >= s->keptAt.y1) {
        s->keptAll = true; // a fill of the pane, say: no block by block marking
        return;
    }
    x0 = std::max(x0, s->keptAt.x0);
    y0 = std::max(y0, s->keptAt.y0);
    x1 = std::min(x1, s->keptAt.x1);
    y1 = std::min(y1, s->keptAt.y1);
    if (x0 > x1 || y0 > y1) return;
    const int c0 = x0 >> kBlockShift, c1 = x1 >> kBlockShift;
    for (int b = y0 >> kBandShift; b <= y1 >> kBandShift; ++b) {
        uint64_t* band = s->keptDirty.data() + static_cast<size_t>(b) * static_cast<size_t>(s->keptWords);
        for (int w = c0 >> 6; w <= c1 >> 6; ++w) {
            const int lo = std::max(c0, w << 6) & 63, hi = std::min(c1, (w << 6) + 63) & 63;
            band[w] |= (~0ull >> (63 - (hi - lo))) << lo;
        }
    }
}

uint64_t gLastStamp = 0; // stamps are never given twice, so one of a surface since destroyed never holds

// Inlined: every draw and every pixel written notes its rectangle.
inline __attribute__((always_inline)) void addRect(GfxRect& r, int x0, int y0, int x1, int y1) {
    if (x0 > x1 || y0 > y1) return;
    if (r.empty()) {
        r = GfxRect{x0, y0, x1, y1};
        return;
    }
    r.x0 = std::min(r.x0, x0);
    r.y0 = std::min(r.y0, y0);
    r.x1 = std::max(r.x1, x1);
    r.y1 = std::max(r.y1, y1);
}

// Notes a write to (x0, y0)-(x1, y1), already clipped to the surface.
void touch(Surface* s, int x0, int y0, int x1, int y1) {
    if (x0 > x1 || y0 > y1) return;
    addRect(s->sinceCopy, x0, y0, x1, y1);
    addRect(s->sincePresent, x0, y0, x1, y1);
    s->copyOf = 0;
    if (s->keptSerial != 0) markKept(s, x0, y0, x1, y1);
    if (s->stamp != 0 && x0 <= s->watch.x1 && x1 >= s->watch.x0 && y0 <= s->watch.y1 && y1 >= s->watch.y0)
        s->watchHit = true;
}

void touchAll(Surface* s) {
    touch(s, 0, 0, s->w - 1, s->h - 1);
}

constexpr int kMaxSurfaces = 4096;
constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = 64 * 1024 * 1024;

struct State {
    std::vector<std::unique_ptr<Surface>> surfaces; // handle = index + 1
    std::unordered_map<GfxPane*, std::unique_ptr<GfxPane>> panes;
    uint8_t palette[768] = {};
    int clipMaxX = -1, clipMaxY = -1;
    int lastPresented = 0;
    bool sinkHasLast = false; // the sink's last call came from lastPresented
    GfxPresentSink presentSink = nullptr;
    GfxDisplayModeSink displaySink = nullptr;
};

State& st() {
    static State s;
    return s;
}

Surface* surfaceOf(int handle) {
    State& s = st();
    if (handle <= 0 || handle > static_cast<int>(s.surfaces.size())) return nullptr;
    return s.surfaces[static_cast<size_t>(handle - 1)].get();
}

// The pane's clipped pixels, not noting a write (gfxCopyPane notes the block it writes).
void paneTargetOf(const GfxPane* pane, Surface* s, gfxi::Target* t) {
    t->pix = s->pix.data();
    t->surface = pane->surface;
    t->pitch = s->w;
    t->surfaceW = s->w;
    t->surfaceH = s->h;
    t->ox = pane->x0;
    t->oy = pane->y0;
    const State& g = st();
    int maxX = s->w - 1, maxY = s->h - 1;
    if (g.clipMaxX >= 0) maxX = std::min(maxX, g.clipMaxX);
    if (g.clipMaxY >= 0) maxY = std::min(maxY, g.clipMaxY);
    t->cx0 = std::max(pane->x0, 0);
    t->cy0 = std::max(pane->y0, 0);
    t->cx1 = std::min(pane->x1, maxX);
    t->cy1 = std::min(pane->y1, maxY);
}

} // namespace

namespace gfxi {

bool paneTarget(const GfxPane* pane, Target* t) {
    if (!pane) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return false;
    paneTargetOf(pane, s, t);
    // Every draw stays inside the clip, so that bounds what it may write.
    touch(s, t->cx0, t->cy0, t->cx1, t->cy1);
    return true;
}

bool paneTargetToRead(const GfxPane* pane, Target* t) {
    if (!pane) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return false;
    paneTargetOf(pane, s, t);
    return true;
}

void noteWritten(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (Surface* s = surfaceOf(t.surface))
        touch(s, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
}

void restoreKept(const Target& t, const uint8_t* kept, uint64_t serial) {
    Surface* s = surfaceOf(t.surface);
    if (!s || t.empty()) return;
    const GfxRect clip{t.cx0, t.cy0, t.cx1, t.cy1};
    const size_t w = static_cast<size_t>(t.cx1 - t.cx0 + 1);
    auto copy = [&](int xa, int ya, int xb, int yb) {
        for (int y = ya; y <= yb; ++y)
            std::memcpy(t.pix + static_cast<size_t>(y) * t.pitch + xa,
                        kept + static_cast<size_t>(y - t.cy0) * w + static_cast<size_t>(xa - t.cx0),
                        static_cast<size_t>(xb - xa + 1));
    };
    const bool part = serial != 0 && !s->keptAll && s->keptSerial == serial && s->keptAt.x0 == clip.x0 &&
                      s->keptAt.y0 == clip.y0 && s->keptAt.x1 == clip.x1 && s->keptAt.y1 == clip.y1;
    s->keptSerial = 0; // what is copied now holds the kept pixels: noted as written, not marked
    if (!part) {
        copy(clip.x0, clip.y0, clip.x1, clip.y1);
        touch(s, clip.x0, clip.y0, clip.x1, clip.y1);
        s->keptWords = ((s->w - 1) >> (kBlockShift + 6)) + 1;
        s->keptDirty.assign(
            static_cast<size_t>(((s->h - 1) >> kBandShift) + 1) * static_cast<size_t>(s->keptWords), 0);
    } else {
        GfxRect wrote;
        for (int b = clip.y0 >> kBandShift; b <= clip.y1 >> kBandShift; ++b) {
            const int ya = std::max(clip.y0, b << kBandShift),
                      yb = std::min(clip.y1, ((b + 1) << kBandShift) - 1);
            uint64_t* band = s->keptDirty.data() + static_cast<size_t>(b) * static_cast<size_t>(s->keptWords);
            for (int k = 0; k < s->keptWords; ++k) {
                // Each run of marked blocks in one copy a row.
                for (uint64_t m = band[k]; m;) {
                    const int first = __builtin_ctzll(m);
                    const uint64_t rest = ~(m >> first);
                    const int n = rest ? __builtin_ctzll(rest) : 64 - first;
                    m = n + first >= 64 ? 0 : m & (~0ull << (first + n));
                    const int xa = std::max(clip.x0, ((k << 6) + first) << kBlockShift);
                    const int xb = std::min(clip.x1, (((k << 6) + first + n) << kBlockShift) - 1);
                    if (xa > xb) continue;
                    copy(xa, ya, xb, yb);
                    addRect(wrote, xa, ya, xb, yb);
                }
                band[k] = 0;
            }
        }
        touch(s, wrote.x0, wrote.y0, wrote.x1, wrote.y1);
    }
    s->keptSerial = serial;
    s->keptAt = clip;
    s->keptAll = false;
}

bool paneTargetBox(const GfxPane* pane, Target* t, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (!pane) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return false;
    paneTargetOf(pane, s, t);
    const int64_t cx0 = std::max<int64_t>(t->cx0, t->ox + x0), cx1 = std::min<int64_t>(t->cx1, t->ox + x1);
    const int64_t cy0 = std::max<int64_t>(t->cy0, t->oy + y0), cy1 = std::min<int64_t>(t->cy1, t->oy + y1);
    if (cx0 > cx1 || cy0 > cy1) {
        t->cx0 = t->cy0 = 0;
        t->cx1 = t->cy1 = -1;
        return true; // nothing to write, nothing noted
    }
    // A non-empty narrowed clip lies inside the old one, so it fits an int.
    t->cx0 = static_cast<int>(cx0);
    t->cy0 = static_cast<int>(cy0);
    t->cx1 = static_cast<int>(cx1);
    t->cy1 = static_cast<int>(cy1);
    touch(s, t->cx0, t->cy0, t->cx1, t->cy1);
    return true;
}

} // namespace gfxi

using gfxi::Target;

uint64_t gfxStampPane(const GfxPane* pane) {
    if (!pane) return 0;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return 0;
    Target t;
    paneTargetOf(pane, s, &t);
    s->watch = GfxRect{t.cx0, t.cy0, t.cx1, t.cy1};
    s->watchHit = false;
    s->stamp = ++gLastStamp;
    return s->stamp;
}

bool gfxPaneUnchangedSince(const GfxPane* pane, uint64_t stamp) {
    if (!pane || stamp == 0) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s || s->stamp != stamp || s->watchHit) return false;
    Target t;
    paneTargetOf(pane, s, &t);
    return t.cx0 == s->watch.x0 && t.cy0 == s->watch.y0 && t.cx1 == s->watch.x1 && t.cy1 == s->watch.y1;
}

void gfxSetPresentSink(GfxPresentSink sink) {
    st().presentSink = sink;
    st().sinkHasLast = false;
}
void gfxSetDisplayModeSink(GfxDisplayModeSink sink) {
    st().displaySink = sink;
}

int gfxCreateSurface(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
    if (static_cast<int64_t>(width) * height > kMaxPixels) return 0;
    State& s = st();
    size_t slot = 0;
    while (slot < s.surfaces.size() && s.surfaces[slot])
        ++slot;
    if (slot >= static_cast<size_t>(kMaxSurfaces)) return 0;
    auto surf = std::make_unique<Surface>();
    surf->w = width;
    surf->h = height;
    surf->pix.assign(static_cast<size_t>(width) * height, 0);
    if (slot == s.surfaces.size())
        s.surfaces.push_back(std::move(surf));
    else
        s.surfaces[slot] = std::move(surf);
    return static_cast<int>(slot) + 1;
}

bool gfxDestroySurface(int surface) {
    if (!surfaceOf(surface)) return false;
    State& s = st();
    s.surfaces[static_cast<size_t>(surface - 1)].reset();
    while (!s.surfaces.empty() && !s.surfaces.back())
        s.surfaces.pop_back();
    if (s.lastPresented == surface) s.lastPresented = 0;
    return true;
}

uint8_t* gfxSurfacePixels(int surface) {
    Surface* s = surfaceOf(surface);
    if (!s) return nullptr;
    touchAll(s); // the caller may write anywhere
    return s->pix.data();
}
int gfxSurfaceWidth(int surface) {
    Surface* s = surfaceOf(surface);
    return s ? s->w : 0;
}
int gfxSurfaceHeight(int surface) {
    Surface* s = surfaceOf(surface);
    return s ? s->h : 0;
}
bool gfxSurfaceSetup(int surface, int, int) {
    return surfaceOf(surface) != nullptr;
}

GfxPane* gfxCreatePane(int surface, int x0, int y0, int x1, int y1) {
    if (!surfaceOf(surface)) return nullptr;
    auto p = std::make_unique<GfxPane>(GfxPane{surface, x0, y0, x1, y1});
    GfxPane* raw = p.get();
    st().panes.emplace(raw, std::move(p));
    return raw;
}

bool gfxDestroyPane(GfxPane* pane) {
    return st().panes.erase(pane) > 0;
}

void gfxSetClipLimits(int maxX, int maxY) {
    st().clipMaxX = maxX < 0 ? -1 : maxX;
    st().clipMaxY = maxY < 0 ? -1 : maxY;
}

bool gfxSetDisplayMode(int width, int height, int bitsPerPixel, int windowed, int) {
    if (width <= 0 || height <= 0 || bitsPerPixel != 8) return false;
    if (st().displaySink) return st().displaySink(width, height, windowed != 0);
    return true;
}

bool gfxBeginPresent(int surface, int) {
    return surfaceOf(surface) != nullptr;
}

namespace {

// Hands surface to the sink, with what changed since its last call when that came from this surface.
void presentSurface(int surface, Surface* s) {
    State& g = st();
    const bool known = g.sinkHasLast && g.lastPresented == surface;
    g.lastPresented = surface;
    if (!g.presentSink) {
        g.sinkHasLast = false;
        return;
    }
    const GfxRect changed = s->sincePresent;
    s->sincePresent = GfxRect{};
    g.sinkHasLast = true;
    g.presentSink(s->pix.data(), s->w, s->h, g.palette, known ? &changed : nullptr);
}

} // namespace

bool gfxEndPresent(int surface, int show) {
    Surface* s = surfaceOf(surface);
    if (!s) return false;
    if (show) presentSurface(surface, s);
    return true;
}

bool gfxRepresent() {
    Surface* s = surfaceOf(st().lastPresented);
    if (!s) return false;
    presentSurface(st().lastPresented, s);
    return true;
}

namespace {

// When the target still holds the source's last whole copy, only what the source changed since
// can differ. Rows that already match are left alone, so the target's change, and with it the
// present sink's copy, is only what really differs (a panel drawn again as it was changes nothing).
void copyWholeSurface(int srcHandle, Surface* src, int dstHandle, Surface* dst) {
    const bool kept = dst->copyOf == srcHandle && src->mirror == dstHandle;
    const GfxRect r = kept ? src->sinceCopy : GfxRect{0, 0, src->w - 1, src->h - 1};
    const size_t w = r.empty() ? 0 : static_cast<size_t>(r.x1 - r.x0 + 1);
    GfxRect wrote;
    for (int y = r.y0; y <= r.y1 && w > 0; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(src->w) + static_cast<size_t>(r.x0);
        if (std::memcmp(dst->pix.data() + at, src->pix.data() + at, w) == 0) continue;
        std::memcpy(dst->pix.data() + at, src->pix.data() + at, w);
        addRect(wrote, r.x0, y, r.x1, y);
    }
    touch(dst, wrote.x0, wrote.y0, wrote.x1, wrote.y1);
    dst->copyOf = srcHandle;
    src->mirror = dstHandle;
    src->sinceCopy = GfxRect{};
}

} // namespace

bool gfxCopyPane(const GfxPane* source, int sx, int sy, const GfxPane* target, int tx, int ty,
                 int transparent) {
    if (!source || !target) return false;
    Surface* src = surfaceOf(source->surface);
    Surface* dst = surfaceOf(target->surface);
    Target t;
    if (!src || !dst) return false;
    paneTargetOf(target, dst, &t);
    // The block: source pane coordinates [max(sx,0), paneW-1] x [max(sy,0), paneH-1], read from
    // the part of the source pane that lies on its surface.
    int64_t bx0 = static_cast<int64_t>(source->x0) + std::max(sx, 0);
    int64_t by0 = static_cast<int64_t>(source->y0) + std::max(sy, 0);
    int64_t bx1 = source->x1, by1 = source->y1;
    bx0 = std::max<int64_t>(bx0, 0);
    by0 = std::max<int64_t>(by0, 0);
    bx1 = std::min<int64_t>(bx1, src->w - 1);
    by1 = std::min<int64_t>(by1, src->h - 1);
    // Source surface (X, Y) goes to target surface (X + dx, Y + dy).
    int64_t dx = t.ox + tx - (static_cast<int64_t>(source->x0) + sx);
    int64_t dy = t.oy + ty - (static_cast<int64_t>(source->y0) + sy);
    bx0 = std::max<int64_t>(bx0, t.cx0 - dx);
    bx1 = std::min<int64_t>(bx1, t.cx1 - dx);
    by0 = std::max<int64_t>(by0, t.cy0 - dy);
    by1 = std::min<int64_t>(by1, t.cy1 - dy);
    if (bx0 > bx1 || by0 > by1) return true;
    const bool same = src == dst;
    // A whole surface copied opaquely onto an equal one (the present of the back buffer).
    if (!same && transparent < 0 && dx == 0 && dy == 0 && bx0 == 0 && by0 == 0 && bx1 == src->w - 1 &&
        by1 == src->h - 1 && dst->w == src->w && dst->h == src->h) {
        copyWholeSurface(source->surface, src, target->surface, dst);
        return true;
    }
    touch(dst, static_cast<int>(bx0 + dx), static_cast<int>(by0 + dy), static_cast<int>(bx1 + dx),
          static_cast<int>(by1 + dy));
    const size_t w = static_cast<size_t>(bx1 - bx0 + 1);
    std::vector<uint8_t> tmp;
    if (same && transparent >= 0) tmp.resize(w);
    const bool upward = same && dy > 0; // copy bottom rows first when moving down
    for (int64_t i = 0; i <= by1 - by0; ++i) {
        int64_t y = upward ? by1 - i : by0 + i;
        const uint8_t* s = src->pix.data() + static_cast<size_t>(y) * src->w + bx0;
        uint8_t* d = t.pix + static_cast<size_t>(y + dy) * t.pitch + (bx0 + dx);
        if (transparent < 0) {
            std::memmove(d, s, w);
        } else {
            if (same) {
                std::memcpy(tmp.data(), s, w);
                s = tmp.data();
            }
            const uint8_t tc = static_cast<uint8_t>(transparent);
            for (size_t k = 0; k < w; ++k)
                if (s[k] != tc) d[k] = s[k];
        }
    }
    return true;
}

bool gfxFillPane(const GfxPane* pane, int colour) {
    Target t;
    if (!gfxi::paneTarget(pane, &t)) return false;
    if (t.empty()) return true;
    for (int y = t.cy0; y <= t.cy1; ++y)
        std::memset(t.pix + static_cast<size_t>(y) * t.pitch + t.cx0, colour & 0xFF,
                    static_cast<size_t>(t.cx1 - t.cx0 + 1));
    return true;
}

namespace {

inline void plot(const Target& t, int64_t x, int64_t y, uint8_t c) {
    if (x < t.cx0 || x > t.cx1 || y < t.cy0 || y > t.cy1) return;
    t.pix[static_cast<size_t>(y) * t.pitch + static_cast<size_t>(x)] = c;
}

// Liang-Barsky clip of a segment to a box, for end points far outside the surface.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double bx0, double by0, double bx1,
                 double by1) {
    double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - bx0, bx1 - x0, y0 - by0, by1 - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            double r = q[i] / p[i];
            if (p[i] < 0) {
                if (r > t1) return false;
                t0 = std::max(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::min(t1, r);
            }
        }
    }
    double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

void lineOn(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t c) {
    constexpr int64_t kFar = 1 << 20;
    auto far = [](int64_t v) { return v < -kFar || v > kFar; };
    if (far(x0) || far(y0) || far(x1) || far(y1)) {
        double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
        if (!clipSegment(fx0, fy0, fx1, fy1, t.cx0 - 2.0, t.cy0 - 2.0, t.cx1 + 2.0, t.cy1 + 2.0)) return;
        x0 = std::llround(fx0);
        y0 = std::llround(fy0);
        x1 = std::llround(fx1);
        y1 = std::llround(fy1);
    }
    int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    int64_t dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    // Every point lies in the box of the end points: with both inside the clip, none needs a test
    // (the hex grid draws thousands of such short lines a frame).
    if (std::min(x0, x1) >= t.cx0 && std::max(x0, x1) <= t.cx1 && std::min(y0, y1) >= t.cy0 &&
        std::max(y0, y1) <= t.cy1) {
        if (y0 == y1) { // a row (text backgrounds, button faces): the walk below sets every pixel of it
            std::memset(t.pix + static_cast<size_t>(y0) * t.pitch + static_cast<size_t>(std::min(x0, x1)), c,
                        static_cast<size_t>(dx + 1));
            return;
        }
        uint8_t* p = t.pix + static_cast<size_t>(y0) * t.pitch + static_cast<size_t>(x0);
        const ptrdiff_t stepY = sy * static_cast<ptrdiff_t>(t.pitch);
        for (;;) {
            *p = c;
            if (x0 == x1 && y0 == y1) return;
            const int64_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
                p += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
                p += stepY;
            }
        }
    }
    for (;;) {
        plot(t, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int64_t e2 = 2 * err;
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

} // namespace

bool gfxLine(const GfxPane* pane, int x0, int y0, int x1, int y1, int colour) {
    Target t;
    if (!gfxi::paneTargetToRead(pane, &t)) return false;
    if (t.empty()) return true;
    // Every point lies in the box of the end points: only that box, clipped, is noted as written (the
    // hex grid draws thousands of short lines).
    const int64_t X0 = t.ox + x0, Y0 = t.oy + y0, X1 = t.ox + x1, Y1 = t.oy + y1;
    const int64_t bx0 = std::max<int64_t>(std::min(X0, X1), t.cx0),
                  bx1 = std::min<int64_t>(std::max(X0, X1), t.cx1);
    const int64_t by0 = std::max<int64_t>(std::min(Y0, Y1), t.cy0),
                  by1 = std::min<int64_t>(std::max(Y0, Y1), t.cy1);
    if (bx0 > bx1 || by0 > by1) return true;
    gfxi::noteWritten(t, bx0, by0, bx1, by1);
    lineOn(t, X0, Y0, X1, Y1, static_cast<uint8_t>(colour));
    return true;
}

bool gfxWritePixel(const GfxPane* pane, int x, int y, int colour) {
    if (!pane) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return false;
    // The clip of paneTarget for this one pixel (the mini-map writes thousands a frame).
    const State& g = st();
    const int64_t X = static_cast<int64_t>(pane->x0) + x, Y = static_cast<int64_t>(pane->y0) + y;
    if (X < 0 || Y < 0 || X < pane->x0 || Y < pane->y0 || X > pane->x1 || Y > pane->y1 || X >= s->w || Y >= s->h)
        return true;
    if ((g.clipMaxX >= 0 && X > g.clipMaxX) || (g.clipMaxY >= 0 && Y > g.clipMaxY)) return true;
    s->pix[static_cast<size_t>(Y) * static_cast<size_t>(s->w) + static_cast<size_t>(X)] = static_cast<uint8_t>(colour);
    touch(s, static_cast<int>(X), static_cast<int>(Y), static_cast<int>(X), static_cast<int>(Y)); // the one pixel
    return true;
}

bool gfxFillRects(const GfxPane* pane, const GfxBlockWrite* blocks, size_t n) {
    if (!pane) return false;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return false;
    Target t;
    paneTargetOf(pane, s, &t); // one clip for the whole list; the list notes only the box of what it writes
    GfxRect wrote;
    for (size_t k = 0; k < n; ++k) {
        const GfxBlockWrite& b = blocks[k];
        if (b.w < 1 || b.h < 1) continue;
        const int64_t x0 = std::max<int64_t>(t.cx0, t.ox + b.x), x1 = std::min<int64_t>(t.cx1, t.ox + b.x + b.w - 1);
        const int64_t y0 = std::max<int64_t>(t.cy0, t.oy + b.y), y1 = std::min<int64_t>(t.cy1, t.oy + b.y + b.h - 1);
        if (x0 > x1 || y0 > y1) continue;
        const uint8_t c = static_cast<uint8_t>(b.colour);
        const size_t len = static_cast<size_t>(x1 - x0 + 1);
        for (int64_t Y = y0; Y <= y1; ++Y) {
            uint8_t* row = t.pix + static_cast<size_t>(Y) * t.pitch + x0;
            if (len <= 2) { // the mini-map's unit marks: a call to memset would cost more than the bytes
                row[0] = c;
                row[len - 1] = c;
            } else {
                std::memset(row, c, len);
            }
        }
        addRect(wrote, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
    }
    touch(s, wrote.x0, wrote.y0, wrote.x1, wrote.y1);
    return true;
}

bool gfxFillRect(const GfxPane* pane, int x, int y, int w, int h, int colour) {
    const GfxBlockWrite b{x, y, w, h, colour};
    return gfxFillRects(pane, &b, 1);
}

int gfxReadPixel(const GfxPane* pane, int x, int y) {
    if (!pane) return -1;
    Surface* s = surfaceOf(pane->surface);
    if (!s) return -1;
    int64_t X = static_cast<int64_t>(pane->x0) + x, Y = static_cast<int64_t>(pane->y0) + y;
    if (X < pane->x0 || X > pane->x1 || Y < pane->y0 || Y > pane->y1) return -1;
    if (X < 0 || Y < 0 || X >= s->w || Y >= s->h) return -1;
    return s->pix[static_cast<size_t>(Y) * s->w + static_cast<size_t>(X)];
}

bool gfxEllipse(const GfxPane* pane, int cx, int cy, int rx, int ry, int colour) {
    Target t;
    if (!gfxi::paneTarget(pane, &t)) return false;
    if (rx < 0 || ry < 0) return true;
    if (t.empty()) return true;
    const uint8_t c = static_cast<uint8_t>(colour);
    const int64_t X = t.ox + cx, Y = t.oy + cy;
    constexpr int64_t kCap = 16384; // keeps the integer error terms inside 64 bits
    const int64_t a = std::min<int64_t>(rx, kCap), b = std::min<int64_t>(ry, kCap);
    if (a == 0 || b == 0) {
        lineOn(t, X - a, Y - b, X + a, Y + b, c);
        return true;
    }
    auto plot4 = [&](int64_t x, int64_t y) {
        plot(t, X + x, Y + y, c);
        plot(t, X - x, Y + y, c);
        plot(t, X + x, Y - y, c);
        plot(t, X - x, Y - y, c);
    };
    const int64_t a2 = a * a, b2 = b * b;
    int64_t x = 0, y = b;
    int64_t dx = 0, dy = 2 * a2 * y;
    // Midpoint algorithm with every error term scaled by 4 to stay in integers.
    int64_t d1 = 4 * b2 - 4 * a2 * b + a2;
    while (dx < dy) {
        plot4(x, y);
        ++x;
        dx += 2 * b2;
        if (d1 < 0) {
            d1 += 4 * (dx + b2);
        } else {
            --y;
            dy -= 2 * a2;
            d1 += 4 * (dx - dy + b2);
        }
    }
    int64_t d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        plot4(x, y);
        --y;
        dy -= 2 * a2;
        if (d2 > 0) {
            d2 += 4 * (a2 - dy);
        } else {
            ++x;
            dx += 2 * b2;
            d2 += 4 * (dx - dy + a2);
        }
    }
    return true;
}

bool gfxSetPaletteEntry(int index, const uint8_t* rgb3, int) {
    if (index < 0 || index > 255 || !rgb3) return false;
    std::memcpy(st().palette + 3 * index, rgb3, 3);
    return true;
}

void gfxSetPalette(const uint8_t* palette768) {
    if (palette768) std::memcpy(st().palette, palette768, 768);
}

const uint8_t* gfxPalette() {
    return st().palette;
}

void gfxReset() {
    State& s = st();
    s.panes.clear();
    s.surfaces.clear();
    std::memset(s.palette, 0, sizeof s.palette);
    s.clipMaxX = s.clipMaxY = -1;
    s.lastPresented = 0;
    s.sinkHasLast = false;
    gfxi::resetTables();
}
