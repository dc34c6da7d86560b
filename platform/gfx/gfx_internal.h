#pragma once
// Shared pieces of the graphics layer's implementation: byte readers, the shape directory, the
// frame header and the one run-length decoder that both the draws and the image decoder use.
#include "platform/gfx/gfx_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gfxi {
extern bool wideAllowed; // gfxAllowWideDraws

// The pixels shadow draws leave alone (gfxSetShadowGuard): one bit for each pixel of a surface, bit
// (pixel's offset from the surface's first pixel); none while bits is null.
struct ShadowGuard {
    const uint8_t* pix = nullptr;
    size_t size = 0; // pixels of the surface
    const uint64_t* bits = nullptr;
};
extern ShadowGuard shadowGuard;
// Whether the shadow guard holds pixel d.
inline bool guardedPixel(const uint8_t* d) {
    const ShadowGuard& g = shadowGuard;
    const size_t off = static_cast<size_t>(d - g.pix);
    return off < g.size && (g.bits[off >> 6] >> (off & 63) & 1) != 0;
}
// The guard's bits of the 64 pixels from d on.
inline uint64_t guardedPixels64(const uint8_t* d) {
    const ShadowGuard& g = shadowGuard;
    const size_t off = static_cast<size_t>(d - g.pix), s = off & 63;
    if (off >= g.size) return 0;
    const uint64_t* w = g.bits + (off >> 6);        // the bits end with a spare word
    return (w[0] >> s) | ((w[1] << 1) << (63 - s)); // no branch on s: s == 0 takes nothing of w[1]
}
} // namespace gfxi

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Draw loops that use the 64-byte masked instructions where the processor has them.
#define TQZ_WIDE_SPANS 1
#define TQZ_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi")))
namespace gfxi {
inline bool haveWideSpans() {
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return yes && wideAllowed;
}
} // namespace gfxi
#endif

namespace gfxi {

inline uint16_t rd16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int32_t rd32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline void wr16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void wr32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

constexpr size_t kFrameHeader = 24;

struct ShapeDir {
    const uint8_t* data = nullptr;
    size_t size = 0;
    GfxShapeForm form = GfxShapeForm::Invalid;
    int32_t count = 0;
};

inline bool parseShape(GfxShape s, ShapeDir* d) {
    if (!s.data || s.size < 8) return false;
    GfxShapeForm form;
    if (std::memcmp(s.data, "1.10", 4) == 0)
        form = GfxShapeForm::OffsetFirst;
    else if (std::memcmp(s.data, "01.1", 4) == 0)
        form = GfxShapeForm::OffsetSecond;
    else
        return false;
    int32_t count = rd32(s.data + 4);
    if (count < 0 || static_cast<size_t>(count) > (s.size - 8) / 8) return false;
    d->data = s.data;
    d->size = s.size;
    d->form = form;
    d->count = count;
    return true;
}

// The raw directory offset of entry i (as signed 32 bits).
inline int64_t dirOffset(const ShapeDir& d, int i) {
    const uint8_t* e = d.data + 8 + 8 * static_cast<size_t>(i);
    return d.form == GfxShapeForm::OffsetFirst ? rd32(e) : rd32(e + 4);
}

// Offset of frame i's header, 0 when the index is bad, the frame is empty (same offset as the
// next entry) or its header does not fit in the file.
inline size_t frameOffset(const ShapeDir& d, int i) {
    if (i < 0 || i >= d.count) return 0;
    int64_t off = dirOffset(d, i);
    if (off < 8 || static_cast<uint64_t>(off) + kFrameHeader > d.size) return 0;
    if (i + 1 < d.count && dirOffset(d, i + 1) == off) return 0;
    return static_cast<size_t>(off);
}

struct Frame {
    int w = 0, h = 0, u = 0, v = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const uint8_t* codes = nullptr;
    size_t ncodes = 0;
};

inline bool frameAt(const ShapeDir& d, int i, Frame* f) {
    size_t off = frameOffset(d, i);
    if (off == 0) return false;
    const uint8_t* p = d.data + off;
    f->h = rd16(p);
    f->w = rd16(p + 2);
    f->u = static_cast<int16_t>(rd16(p + 4));
    f->v = static_cast<int16_t>(rd16(p + 6));
    f->x0 = rd32(p + 8);
    f->y0 = rd32(p + 12);
    f->x1 = rd32(p + 16);
    f->y1 = rd32(p + 20);
    f->codes = p + kFrameHeader;
    f->ncodes = d.size - off - kFrameHeader;
    return true;
}

inline bool frameOf(GfxShape s, int i, Frame* f) {
    ShapeDir d;
    return parseShape(s, &d) && frameAt(d, i, f);
}

constexpr int kColumnCap = 1 << 24; // columns past any frame width; keeps the counter bounded

// Runs the codes of a frame. sink.run(r, c, n, colour) and sink.lit(r, c, bytes, n) receive frame
// rows and columns (r >= 0, c >= 0, n >= 1); they clip themselves. Rows past rowLimit end it.
// Returns how many code bytes it read; *whole (when given) tells whether the codes reached the end
// of the frame's last row before the data ran out.
template <class Sink>
inline size_t decodeFrame(const Frame& f, int rowLimit, Sink& sink, bool* whole = nullptr) {
    if (whole) *whole = false;
    int64_t r = f.y0, r1 = f.y1;
    if (f.y0 < 0 || f.y0 > f.h) {
        r = 0;
        r1 = static_cast<int64_t>(f.y1) - f.y0;
    }
    if (r1 < 0 || r1 >= f.h) r1 = f.h - 1;
    const int rowStart = (f.x0 < 0) ? 0 : std::min<int32_t>(f.x0, kColumnCap);
    int c = (f.x0 < 0 || f.x0 > f.w) ? 0 : f.x0;
    const int64_t stop = std::min<int64_t>(r1, rowLimit);
    if (r > stop) {
        if (whole) *whole = true;
        return 0;
    }
    int row = static_cast<int>(r);
    const uint8_t* p = f.codes;
    const uint8_t* end = f.codes + f.ncodes;
    while (p < end) {
        unsigned code = *p++;
        if (p == end) {
            // The very last byte is never a code: the file's last row ends there.
            if (whole && code == 0 && row >= stop) *whole = true;
            break;
        }
        if (code == 0) {
            ++row;
            c = rowStart;
            if (row > stop) {
                if (whole) *whole = true;
                break;
            }
        } else if (code == 1) {
            c += *p++;
        } else {
            int n = static_cast<int>(code >> 1);
            if ((code & 1) == 0) {
                sink.run(row, c, n, *p++);
            } else {
                size_t avail = static_cast<size_t>(end - p);
                int m = static_cast<size_t>(n) <= avail ? n : static_cast<int>(avail);
                if (m < n) {
                    if (m > 0) sink.lit(row, c, p, m);
                    p += m;
                    break; // a literal cut off by the end of the data
                }
                if (m > 0) sink.lit(row, c, p, m);
                p += m;
            }
            c += n;
        }
        if (c > kColumnCap) c = kColumnCap;
    }
    return static_cast<size_t>(p - f.codes);
}

// Sink that writes into a W x H image with a mask of set pixels (mask may be null).
struct ImageSink {
    uint8_t* pix;
    uint8_t* mask;
    int w, h;
    void run(int r, int c, int n, uint8_t b) {
        if (r >= h || c >= w) return;
        int e = std::min(c + n, w);
        std::memset(pix + static_cast<size_t>(r) * w + c, b, static_cast<size_t>(e - c));
        if (mask) std::memset(mask + static_cast<size_t>(r) * w + c, 1, static_cast<size_t>(e - c));
    }
    void lit(int r, int c, const uint8_t* src, int n) {
        if (r >= h || c >= w) return;
        int e = std::min(c + n, w);
        std::memcpy(pix + static_cast<size_t>(r) * w + c, src, static_cast<size_t>(e - c));
        if (mask) std::memset(mask + static_cast<size_t>(r) * w + c, 1, static_cast<size_t>(e - c));
    }
};

// LBM parsing shared by the picture calls.
struct LbmHeader {
    int width = 0, height = 0, compression = 0, planes = 0;
    bool planar = false;
    const uint8_t* cmap = nullptr;
    size_t cmapLen = 0; // bytes of the colour map present
    uint32_t cmapDeclared = 0;
    const uint8_t* body = nullptr;
    size_t bodyLen = 0;
};
GfxLbmResult parseLbm(const uint8_t* data, size_t size, LbmHeader* h, bool wantBody);

} // namespace gfxi

namespace gfxi {

// A pane resolved against its surface: surface pixels, the pane's origin and the inclusive
// clip rectangle in surface coordinates (empty when cx0 > cx1 or cy0 > cy1).
struct Target {
    uint8_t* pix = nullptr;
    int pitch = 0;
    int surfaceW = 0, surfaceH = 0;
    int64_t ox = 0, oy = 0;
    int cx0 = 0, cy0 = 0, cx1 = -1, cy1 = -1;
    int surface = 0; // its handle
    bool empty() const { return cx0 > cx1 || cy0 > cy1; }
};
bool paneTarget(const GfxPane* pane, Target* t);
// paneTarget for a caller that only reads the pane or its geometry: nothing is noted as written.
// A draw that finds the box it writes only later notes that box with noteWritten.
bool paneTargetToRead(const GfxPane* pane, Target* t);
// Notes (x0, y0)-(x1, y1), in surface coordinates inside t's clip, as written.
void noteWritten(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
// Puts back kept pixels of t's clip rectangle (row after row, its width a row), noting them as
// written. `serial` names the kept copy: while the surface holds what it held when that copy last
// went back, but for what was written since, only those parts are copied.
void restoreKept(const Target& t, const uint8_t* kept, uint64_t serial);
// paneTarget for a draw that writes only inside the box (x0, y0)-(x1, y1) in pane coordinates: the
// clip is narrowed to the box and only that is noted as written (a glyph, not its whole pane).
bool paneTargetBox(const GfxPane* pane, Target* t, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// Translation and remap tables back to the identity (gfxReset).
void resetTables();

} // namespace gfxi
