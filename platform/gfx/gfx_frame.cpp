// Shape files and frames: directory, draws (plain, translated, remapped, shadow, mirrored,
// scaled, rotated), the frame encoder and the frame decoder.
#include "platform/gfx/gfx_internal.h"

#include <cmath>
#include <unordered_map>
#include <vector>

using gfxi::Frame;
using gfxi::ShapeDir;
using gfxi::Target;

namespace {

struct Tables {
    uint8_t translation[256];
    uint8_t remap[256];
    Tables() { reset(); }
    void reset() {
        for (int i = 0; i < 256; ++i)
            translation[i] = remap[i] = static_cast<uint8_t>(i);
    }
};

Tables& tables() {
    static Tables t;
    return t;
}

const uint8_t* modeTable(GfxDrawMode mode) {
    return mode == GFX_DRAW_REMAP ? tables().remap : tables().translation;
}

// The draws' own mode for a shadow while a shadow guard is set (gfxSetShadowGuard): the plain
// shadow loops test nothing.
constexpr int kGuardedShadow = 4;
template <int Mode> constexpr bool kShadowMode = Mode == GFX_DRAW_SHADOW || Mode == kGuardedShadow;

// Writes one frame pixel value (or, for shadows, darkens what is there).
template <int Mode> inline void put(uint8_t* d, uint8_t s, const uint8_t* tab) {
    if constexpr (Mode == GFX_DRAW_PLAIN)
        *d = s;
    else if constexpr (Mode == GFX_DRAW_SHADOW)
        *d = tab[*d];
    else if constexpr (Mode == kGuardedShadow) {
        if (!gfxi::guardedPixel(d)) *d = tab[*d];
    } else
        *d = tab[s];
}

// ---- Decoded frames ----------------------------------------------------------------------------
// Frames are decoded once into an image, a mask and each row's opaque spans, and kept while the
// bytes the decoder read stay the same: the map draws the same few hundred frames over and over.
// The codes never write a pixel twice, so drawing the kept image writes what decoding again would.

constexpr int64_t kMaxScratch = 16 * 1024 * 1024;
constexpr int64_t kKeptArea = 256 * 256;                // larger frames are decoded at each draw
constexpr size_t kKeptBytes = size_t(48) * 1024 * 1024; // the whole store is dropped beyond this

// The sampling of one scale and turn: for each row of the box, the runs of columns that land on set
// frame pixels and the values they sample. Valid wherever the box's left edge is not clipped.
struct Plan {
    struct Run {
        uint16_t col, len; // columns within the box
        uint32_t at;       // first value in vals
    };
    int64_t boxX0 = 0, boxX1 = 0, boxY0 = 0, boxY1 = 0; // the box relative to the hot spot
    std::vector<uint32_t> rowStart;                     // rows + 1 entries into runs
    std::vector<Run> runs;                              // ascending columns in each row
    std::vector<uint8_t> vals;
    // Boxes at most 64 columns wide, for the wide draws: each row's set columns as a mask and its
    // values at their columns, so that a row is one masked store. Empty for wider boxes.
    // rows: the masks, then the values (a box's width a row, and 64 bytes more that no store reaches).
    std::vector<uint64_t> rowMasks;
    bool usable = false; // false: the box is too large to keep
};
// Scale, turn and the frame's hot spot (which the decoding does not depend on).
struct PlanKey {
    int32_t scaleX, scaleY, angle, u, v;
    bool operator==(const PlanKey&) const = default;
};
struct PlanKeyHash {
    size_t operator()(const PlanKey& k) const {
        uint64_t h = static_cast<uint32_t>(k.scaleX);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.scaleY);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.angle);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.u);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.v);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

struct Decoded {
    int w = 0, h = 0;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    size_t ncodes = 0;
    std::vector<uint8_t> bytes; // the codes the decoder read
    std::vector<uint8_t> pix, mask;
    std::vector<uint32_t> rowSpan; // h + 1 entries into spans
    std::vector<uint16_t> spans;   // start column and length of each run of set pixels
    std::unordered_map<PlanKey, Plan, PlanKeyHash> plans;
    size_t weight = 0;
};

// Recently found decodings and plans, in fixed tables indexed by a cheap hash: most draws find
// theirs there without the hash maps. An entry holds while the store's generation is the one it was
// made in; the generation moves on whenever a decoding is dropped (plans live as long as their
// decoding, and the maps' entries never move).
struct FrameSlot {
    const uint8_t* codes = nullptr;
    Decoded* dc = nullptr;
    uint32_t generation = 0;
};
// A plan slot also holds what a draw of the plan reads first, so that a draw from it touches one
// cache line before the plan's rows. plan is null for a plan that is not usable.
struct alignas(64) PlanSlot {
    const Decoded* dc = nullptr;
    PlanKey key{};
    uint32_t generation = 0;
    int32_t boxX0 = 0, boxX1 = 0, boxY0 = 0, boxY1 = 0;
    const uint64_t* rowMasks = nullptr; // null: draw from the plan's runs
    const Plan* plan = nullptr;
};
constexpr int kFrameSlotBits = 10, kPlanSlotBits = 13;

struct Store {
    std::unordered_map<const uint8_t*, Decoded> frames;
    size_t bytes = 0;
    uint32_t generation = 1;
    std::vector<FrameSlot> frameSlots = std::vector<FrameSlot>(size_t(1) << kFrameSlotBits);
    std::vector<PlanSlot> planSlots = std::vector<PlanSlot>(size_t(1) << kPlanSlotBits);
    // After a decoding is dropped: no slot made before holds. At the wrap every slot is emptied.
    void dropped() {
        if (++generation == 0) {
            std::fill(frameSlots.begin(), frameSlots.end(), FrameSlot{});
            std::fill(planSlots.begin(), planSlots.end(), PlanSlot{});
            generation = 1;
        }
    }
    void dropAll() {
        frames.clear();
        bytes = 0;
        dropped();
    }
};
Store& store() {
    static thread_local Store s;
    return s;
}

bool sameFrame(const Decoded& d, const Frame& f) {
    return d.w == f.w && d.h == f.h && d.x0 == f.x0 && d.y0 == f.y0 && d.x1 == f.x1 && d.y1 == f.y1 &&
           d.ncodes == f.ncodes &&
           (d.bytes.empty() || std::memcmp(d.bytes.data(), f.codes, d.bytes.size()) == 0);
}

void decodeInto(Decoded& d, const Frame& f) {
    const size_t area = static_cast<size_t>(f.w) * static_cast<size_t>(f.h);
    d = Decoded{};
    d.w = f.w;
    d.h = f.h;
    d.x0 = f.x0;
    d.y0 = f.y0;
    d.x1 = f.x1;
    d.y1 = f.y1;
    d.ncodes = f.ncodes;
    d.pix.assign(area, 0);
    d.mask.assign(area, 0);
    gfxi::ImageSink sink{d.pix.data(), d.mask.data(), f.w, f.h};
    d.bytes.assign(f.codes, f.codes + gfxi::decodeFrame(f, f.h - 1, sink));
    d.rowSpan.reserve(static_cast<size_t>(f.h) + 1);
    for (int r = 0; r < f.h; ++r) {
        d.rowSpan.push_back(static_cast<uint32_t>(d.spans.size() / 2));
        const uint8_t* m = d.mask.data() + static_cast<size_t>(r) * f.w;
        for (int c = 0; c < f.w;) {
            if (!m[c]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < f.w && m[e])
                ++e;
            d.spans.push_back(static_cast<uint16_t>(c));
            d.spans.push_back(static_cast<uint16_t>(e - c));
            c = e;
        }
    }
    d.rowSpan.push_back(static_cast<uint32_t>(d.spans.size() / 2));
    d.weight = area * 2 + d.bytes.size() + d.spans.size() * 2 + sizeof(Decoded);
}

// The kept decoding of a frame, made now when missing or stale; null for frames too large to keep.
inline size_t slotOf(uint64_t h, int bits) {
    return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

Decoded* decoded(const Frame& f) {
    if (static_cast<int64_t>(f.w) * f.h > kKeptArea) return nullptr;
    Store& s = store();
    FrameSlot& slot = s.frameSlots[slotOf(reinterpret_cast<uintptr_t>(f.codes), kFrameSlotBits)];
    if (slot.codes == f.codes && slot.generation == s.generation && sameFrame(*slot.dc, f)) return slot.dc;
    auto it = s.frames.find(f.codes);
    Decoded* d = nullptr;
    if (it != s.frames.end()) {
        if (sameFrame(it->second, f))
            d = &it->second;
        else {
            s.bytes -= it->second.weight;
            s.frames.erase(it);
            s.dropped();
        }
    }
    if (!d) {
        if (s.bytes > kKeptBytes) s.dropAll();
        d = &s.frames[f.codes];
        decodeInto(*d, f);
        s.bytes += d->weight;
    }
    slot = FrameSlot{f.codes, d, s.generation};
    return d;
}

#ifdef TQZ_WIDE_SPANS
using gfxi::haveWideSpans;
TQZ_WIDE void loadTable(const uint8_t* tab, __m512i* tb) {
    for (int k = 0; k < 4; ++k)
        tb[k] = _mm512_loadu_si512(tab + 64 * k);
}
// One run of n pixels as put<Mode> writes them, 64 a step with masked loads and stores (which touch
// no byte outside the run); a table lookup is two two-register byte permutes of the table held in
// four registers.
template <int Mode>
TQZ_WIDE inline __attribute__((always_inline)) void wideStep(uint8_t* o, const uint8_t* v, __mmask64 mask,
                                                             const __m512i* tb) {
    if constexpr (Mode == kGuardedShadow) mask &= ~gfxi::guardedPixels64(o);
    __m512i x = _mm512_maskz_loadu_epi8(mask, kShadowMode<Mode> ? o : v);
    if constexpr (Mode != GFX_DRAW_PLAIN) {
        const __mmask64 high = _mm512_movepi8_mask(x);
        x = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(tb[0], x, tb[1]),
                                   _mm512_permutex2var_epi8(tb[2], x, tb[3]));
    }
    _mm512_mask_storeu_epi8(o, mask, x);
}
template <int Mode>
TQZ_WIDE inline __attribute__((always_inline)) void wideSpan(uint8_t* o, const uint8_t* v, int n,
                                                             const __m512i* tb) {
    for (int i = 0; i < n; i += 64) {
        const int m = std::min(64, n - i);
        wideStep<Mode>(o + i, v + i, m == 64 ? ~0ull : (1ull << m) - 1, tb);
    }
}
#endif

// The visible part of kept span k: its first column and its length; false when none is visible.
inline bool visibleSpan(const Decoded& dc, uint32_t k, int fc0, int fc1, int* a, int* cnt) {
    *a = std::max<int>(dc.spans[2 * k], fc0);
    const int e = std::min<int>(dc.spans[2 * k] + dc.spans[2 * k + 1] - 1, fc1);
    *cnt = e - *a + 1;
    return *a <= e;
}

// Plain, translated, remapped and shadow draws at scale 1 from the kept image. Frame column c lands
// at baseX + c (baseX - c when mirrored); fc0..fc1 and fr0..fr1 are the visible columns and rows.
template <int Mode, bool Mirror>
void drawKept(const Target& t, const Decoded& dc, int64_t baseX, int64_t baseY, int fc0, int fc1, int fr0,
              int fr1, const uint8_t* tab) {
    for (int r = fr0; r <= fr1; ++r) {
        uint8_t* row = t.pix + static_cast<size_t>(baseY + r) * t.pitch;
        const uint8_t* src = dc.pix.data() + static_cast<size_t>(r) * dc.w;
        for (uint32_t k = dc.rowSpan[r]; k < dc.rowSpan[r + 1]; ++k) {
            int a, cnt;
            if (!visibleSpan(dc, k, fc0, fc1, &a, &cnt)) continue;
            if constexpr (Mirror) {
                uint8_t* d = row + (baseX - a);
                for (int i = 0; i < cnt; ++i)
                    put<Mode>(d - i, src[a + i], tab);
            } else if constexpr (Mode == GFX_DRAW_PLAIN) {
                std::memcpy(row + baseX + a, src + a, static_cast<size_t>(cnt));
            } else {
                uint8_t* d = row + baseX + a;
                for (int i = 0; i < cnt; ++i)
                    put<Mode>(d + i, src[a + i], tab);
            }
        }
    }
}
#ifdef TQZ_WIDE_SPANS
// drawKept unmirrored, a run at a time.
template <int Mode>
TQZ_WIDE void drawKeptWide(const Target& t, const Decoded& dc, int64_t baseX, int64_t baseY, int fc0, int fc1,
                           int fr0, int fr1, const uint8_t* tab) {
    __m512i tb[4];
    if constexpr (Mode != GFX_DRAW_PLAIN) loadTable(tab, tb);
    for (int r = fr0; r <= fr1; ++r) {
        uint8_t* row = t.pix + static_cast<size_t>(baseY + r) * t.pitch;
        const uint8_t* src = dc.pix.data() + static_cast<size_t>(r) * dc.w;
        for (uint32_t k = dc.rowSpan[r]; k < dc.rowSpan[r + 1]; ++k) {
            int a, cnt;
            if (visibleSpan(dc, k, fc0, fc1, &a, &cnt)) wideSpan<Mode>(row + baseX + a, src + a, cnt, tb);
        }
    }
}
#endif

// Writes decoded spans straight to the surface, for frames too large to keep.
template <int Mode, bool Mirror> struct SurfaceSink {
    uint8_t* pix;
    int pitch;
    int64_t baseX, baseY;
    int fc0, fc1, fr0;
    const uint8_t* tab;

    inline uint8_t* row(int r) const { return pix + static_cast<size_t>(baseY + r) * pitch; }

    inline void run(int r, int c, int n, uint8_t b) {
        if (r < fr0) return;
        int a = std::max(c, fc0), e = std::min(c + n - 1, fc1);
        if (a > e) return;
        const size_t cnt = static_cast<size_t>(e - a + 1);
        uint8_t* d = row(r) + (Mirror ? baseX - e : baseX + a);
        if constexpr (kShadowMode<Mode>) {
            for (size_t i = 0; i < cnt; ++i)
                put<Mode>(d + i, 0, tab);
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
        s += a - c;
        if constexpr (Mirror) {
            uint8_t* d = row(r) + (baseX - a);
            for (int i = 0; i < cnt; ++i)
                put<Mode>(d - i, s[i], tab);
        } else if constexpr (Mode == GFX_DRAW_PLAIN) {
            std::memcpy(row(r) + (baseX + a), s, static_cast<size_t>(cnt));
        } else {
            uint8_t* d = row(r) + (baseX + a);
            for (int i = 0; i < cnt; ++i)
                put<Mode>(d + i, s[i], tab);
        }
    }
};

template <int Mode, bool Mirror>
void drawFast(const Target& t, const Frame& f, int64_t hx, int64_t hy, const uint8_t* tab) {
    int64_t baseX, c0, c1;
    if (Mirror) {
        baseX = hx + f.u - 1;
        c0 = baseX - t.cx1;
        c1 = baseX - t.cx0;
    } else {
        baseX = hx - f.u;
        c0 = t.cx0 - baseX;
        c1 = t.cx1 - baseX;
    }
    const int64_t baseY = hy - f.v;
    int64_t r0 = t.cy0 - baseY, r1 = t.cy1 - baseY;
    c0 = std::max<int64_t>(c0, 0);
    c1 = std::min<int64_t>(c1, f.w - 1);
    r0 = std::max<int64_t>(r0, 0);
    r1 = std::min<int64_t>(r1, f.h - 1);
    if (c0 > c1 || r0 > r1) return;
    if (Mirror)
        gfxi::noteWritten(t, baseX - c1, baseY + r0, baseX - c0, baseY + r1);
    else
        gfxi::noteWritten(t, baseX + c0, baseY + r0, baseX + c1, baseY + r1);
    if (const Decoded* dc = decoded(f)) {
#ifdef TQZ_WIDE_SPANS
        if (!Mirror && haveWideSpans()) {
            drawKeptWide<Mode>(t, *dc, baseX, baseY, static_cast<int>(c0), static_cast<int>(c1),
                               static_cast<int>(r0), static_cast<int>(r1), tab);
            return;
        }
#endif
        drawKept<Mode, Mirror>(t, *dc, baseX, baseY, static_cast<int>(c0), static_cast<int>(c1),
                               static_cast<int>(r0), static_cast<int>(r1), tab);
        return;
    }
    SurfaceSink<Mode, Mirror> s{
        t.pix, t.pitch, baseX, baseY, static_cast<int>(c0), static_cast<int>(c1), static_cast<int>(r0), tab};
    gfxi::decodeFrame(f, static_cast<int>(r1), s);
}

template <bool Mirror>
void drawFastMode(const Target& t, const Frame& f, int64_t hx, int64_t hy, GfxDrawMode mode) {
    const uint8_t* tab = modeTable(mode);
    switch (mode) {
    case GFX_DRAW_TRANSLATED:
        drawFast<GFX_DRAW_TRANSLATED, Mirror>(t, f, hx, hy, tab);
        break;
    case GFX_DRAW_SHADOW:
        if (gfxi::shadowGuard.bits)
            drawFast<kGuardedShadow, Mirror>(t, f, hx, hy, tab);
        else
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

// std::llround, without the library call for every value a draw can meet.
int64_t roundHalfAway(double x) {
    if (!(x > -4.0e18 && x < 4.0e18)) return std::llround(x);
    const int64_t t = static_cast<int64_t>(x);
    const double frac = x - static_cast<double>(t); // exact: the fraction of a double is one
    if (frac >= 0.5) return t + 1;
    if (frac <= -0.5) return t - 1;
    return t;
}

// floor(a / b) and ceil(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// Narrows the steps k of [*k0, *k1] to those where (p + k * step) >> 16 lies in 0..size-1, so the
// row loop below never tests a sample that falls off the frame.
void clipSteps(int64_t p, int64_t step, int64_t size, int64_t* k0, int64_t* k1) {
    const int64_t hi = size * 65536 - 1;
    int64_t lo, up;
    if (step == 0) {
        if (p >= 0 && p <= hi) return;
        lo = 1;
        up = 0;
    } else if (step > 0) {
        lo = ceilDiv(-p, step);
        up = floorDiv(hi - p, step);
    } else {
        lo = ceilDiv(p - hi, -step);
        up = floorDiv(p, -step);
    }
    *k0 = std::max(*k0, lo);
    *k1 = std::min(*k1, up);
}

// The transform of a scaled or rotated draw and its box relative to the hot spot.
struct Transform {
    double i00, i01, i10, i11; // target offset to frame position
    int64_t stepU, stepV;      // frame position step per target column, 16.16
    double minX, maxX, minY, maxY;

    Transform(const Frame& f, int32_t scaleX, int32_t scaleY, int angleTenths) {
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
        const double fx = scaleX / 65536.0, fy = scaleY / 65536.0;
        // Forward: d = R * S * (p - origin); inverse: p = origin + S^-1 * R^-1 * d.
        const double m00 = cs * fx, m01 = -sn * fy, m10 = sn * fx, m11 = cs * fy;
        i00 = cs / fx, i01 = sn / fx, i10 = -sn / fy, i11 = cs / fy;
        minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        const double px[2] = {-double(f.u), double(f.w) - f.u}, py[2] = {-double(f.v), double(f.h) - f.v};
        for (double a : px)
            for (double b : py) {
                double X = m00 * a + m01 * b, Y = m10 * a + m11 * b;
                minX = std::min(minX, X);
                maxX = std::max(maxX, X);
                minY = std::min(minY, Y);
                maxY = std::max(maxY, Y);
            }
        stepU = std::llround(i00 * 65536.0);
        stepV = std::llround(i10 * 65536.0);
    }

    // Visits each set frame pixel that target row Y samples between columns X0 and X0 + last, as
    // (column - X0, pixel index); hx, hy is the hot spot.
    template <class Visit>
    void row(const Frame& f, const uint8_t* mask, int64_t hx, int64_t hy, int Y, int X0, int64_t last,
             Visit visit) const {
        const double dyc = Y + 0.5 - double(hy);
        const double dxc = X0 + 0.5 - double(hx);
        const int64_t u = roundHalfAway((f.u + i00 * dxc + i01 * dyc) * 65536.0);
        const int64_t v = roundHalfAway((f.v + i10 * dxc + i11 * dyc) * 65536.0);
        int64_t k0 = 0, k1 = last;
        clipSteps(u, stepU, f.w, &k0, &k1);
        clipSteps(v, stepV, f.h, &k0, &k1);
        const size_t pitch = static_cast<size_t>(f.w);
        for (int64_t k = k0; k <= k1; ++k) {
            const size_t i = static_cast<size_t>((v + k * stepV) >> 16) * pitch +
                             static_cast<size_t>((u + k * stepU) >> 16);
            if (mask[i]) visit(k, i);
        }
    }
};

// Makes the plan of a kept frame for one scale and turn (hot spot at 0, 0: every offset in it is
// exact, so its samples hold wherever the box lands).
void makePlan(Plan& p, const Decoded& dc, const Frame& f, const Transform& tf) {
    const double x0 = std::ceil(tf.minX - 0.5), x1 = std::floor(tf.maxX - 0.5);
    const double y0 = std::ceil(tf.minY - 0.5), y1 = std::floor(tf.maxY - 0.5);
    if (!(std::fabs(x0) < 65536 && std::fabs(x1) < 65536 && std::fabs(y0) < 65536 && std::fabs(y1) < 65536))
        return;
    p.boxX0 = int64_t(x0);
    p.boxX1 = int64_t(x1);
    p.boxY0 = int64_t(y0);
    p.boxY1 = int64_t(y1);
    const int64_t cols = p.boxX1 - p.boxX0 + 1, rows = p.boxY1 - p.boxY0 + 1;
    if (cols < 1 || rows < 1 || cols > 65535 || rows * cols > kKeptArea) return;
    p.rowStart.reserve(static_cast<size_t>(rows) + 1);
    for (int64_t Y = p.boxY0; Y <= p.boxY1; ++Y) {
        p.rowStart.push_back(static_cast<uint32_t>(p.runs.size()));
        tf.row(f, dc.mask.data(), 0, 0, static_cast<int>(Y), static_cast<int>(p.boxX0), cols - 1,
               [&](int64_t k, size_t i) {
                   const size_t first = p.rowStart.back();
                   if (p.runs.size() > first && p.runs.back().col + p.runs.back().len == k)
                       ++p.runs.back().len;
                   else
                       p.runs.push_back(
                           Plan::Run{static_cast<uint16_t>(k), 1, static_cast<uint32_t>(p.vals.size())});
                   p.vals.push_back(dc.pix[i]);
               });
    }
    p.rowStart.push_back(static_cast<uint32_t>(p.runs.size()));
    if (cols <= 64 && gfxi::haveWideSpans()) {
        const size_t n = static_cast<size_t>(rows);
        p.rowMasks.assign(n + (n * static_cast<size_t>(cols) + 64 + 7) / 8, 0);
        uint8_t* vals = reinterpret_cast<uint8_t*>(p.rowMasks.data() + n);
        for (size_t r = 0; r < n; ++r)
            for (uint32_t k = p.rowStart[r]; k < p.rowStart[r + 1]; ++k) {
                const Plan::Run& run = p.runs[k];
                for (int j = 0; j < run.len; ++j) {
                    p.rowMasks[r] |= 1ull << (run.col + j);
                    vals[r * static_cast<size_t>(cols) + run.col + j] = p.vals[run.at + j];
                }
            }
    }
    p.usable = true;
}

// Each planned run inside the visible columns X0..X1 of rows Y0..Y1: run(target, values, count).
template <class Run>
inline void forPlannedRuns(const Target& t, const Plan& p, int64_t boxY0, int X0, int X1, int Y0, int Y1,
                           const Run& run) {
    const int last = X1 - X0;
    for (int Y = Y0; Y <= Y1; ++Y) {
        uint8_t* d = t.pix + static_cast<size_t>(Y) * t.pitch + X0;
        const size_t r = static_cast<size_t>(Y - boxY0);
        for (uint32_t k = p.rowStart[r]; k < p.rowStart[r + 1]; ++k) {
            const Plan::Run& pr = p.runs[k];
            if (pr.col > last) break;
            run(d + pr.col, p.vals.data() + pr.at, std::min<int>(pr.len, last - pr.col + 1));
        }
    }
}

template <int Mode>
void drawPlanned(const Target& t, const Plan& p, int64_t boxY0, int X0, int X1, int Y0, int Y1,
                 const uint8_t* tab) {
    forPlannedRuns(t, p, boxY0, X0, X1, Y0, Y1, [&](uint8_t* o, const uint8_t* v, int n) {
        if constexpr (Mode == GFX_DRAW_PLAIN) {
            std::memcpy(o, v, static_cast<size_t>(n));
        } else {
            for (int i = 0; i < n; ++i)
                put<Mode>(o + i, v[i], tab);
        }
    });
}

template <int Mode>
void drawSampled(const Target& t, const Frame& f, const Transform& tf, const uint8_t* pix,
                 const uint8_t* mask, int64_t hx, int64_t hy, int X0, int X1, int Y0, int Y1,
                 const uint8_t* tab) {
    for (int Y = Y0; Y <= Y1; ++Y) {
        uint8_t* d = t.pix + static_cast<size_t>(Y) * t.pitch + X0;
        tf.row(f, mask, hx, hy, Y, X0, X1 - X0, [&](int64_t k, size_t i) { put<Mode>(d + k, pix[i], tab); });
    }
}

#ifdef TQZ_WIDE_SPANS
template <int Mode> struct WideRun {
    const __m512i* tb;
    TQZ_WIDE void operator()(uint8_t* o, const uint8_t* v, int n) const { wideSpan<Mode>(o, v, n, tb); }
};
// drawPlanned a run at a time; flattened, so that the walk and the run are inlined here, where the
// wide instructions may be used.
template <int Mode>
TQZ_WIDE __attribute__((flatten)) void drawPlannedWide(const Target& t, const PlanSlot& p, int64_t boxY0,
                                                       int X0, int X1, int Y0, int Y1, const uint8_t* tab) {
    __m512i tb[4];
    if constexpr (Mode != GFX_DRAW_PLAIN) loadTable(tab, tb);
    if (!p.rowMasks) {
        forPlannedRuns(t, *p.plan, boxY0, X0, X1, Y0, Y1, WideRun<Mode>{tb});
        return;
    }
    // A row at a time: its mask cut at the last visible column.
    const int last = X1 - X0;
    const uint64_t visible = last >= 63 ? ~0ull : (1ull << (last + 1)) - 1;
    const size_t cols = static_cast<size_t>(p.boxX1 - p.boxX0 + 1);
    const uint8_t* vals = reinterpret_cast<const uint8_t*>(p.rowMasks + (p.boxY1 - p.boxY0 + 1));
    for (int Y = Y0; Y <= Y1; ++Y) {
        const size_t r = static_cast<size_t>(Y - boxY0);
        const uint64_t m = p.rowMasks[r] & visible;
        if (m) wideStep<Mode>(t.pix + static_cast<size_t>(Y) * t.pitch + X0, vals + r * cols, m, tb);
    }
}
#endif

template <int Mode>
void drawPlannedBox(const Target& t, const PlanSlot& p, int64_t hx, int64_t hy, const uint8_t* tab) {
    const int64_t X0 = p.boxX0 + hx, Y0 = std::max<int64_t>(p.boxY0 + hy, t.cy0);
    const int64_t X1 = std::min<int64_t>(p.boxX1 + hx, t.cx1), Y1 = std::min<int64_t>(p.boxY1 + hy, t.cy1);
    if (X0 > X1 || Y0 > Y1) return;
    gfxi::noteWritten(t, X0, Y0, X1, Y1);
#ifdef TQZ_WIDE_SPANS
    if (haveWideSpans()) {
        drawPlannedWide<Mode>(t, p, p.boxY0 + hy, static_cast<int>(X0), static_cast<int>(X1),
                              static_cast<int>(Y0), static_cast<int>(Y1), tab);
        return;
    }
#endif
    drawPlanned<Mode>(t, *p.plan, p.boxY0 + hy, static_cast<int>(X0), static_cast<int>(X1),
                      static_cast<int>(Y0), static_cast<int>(Y1), tab);
}

// The plan of a kept decoding for one key, made now when missing.
const PlanSlot& planOf(Decoded& dc, const Frame& f, const PlanKey& key, int32_t scaleX, int32_t scaleY,
                       int angleTenths) {
    Store& s = store();
    const uint64_t h = reinterpret_cast<uintptr_t>(&dc) ^ (uint64_t(uint32_t(key.angle)) << 1) ^
                       (uint64_t(uint32_t(key.scaleX)) << 13) ^ (uint64_t(uint32_t(key.scaleY)) << 29) ^
                       (uint64_t(uint32_t(key.u)) << 41) ^ (uint64_t(uint32_t(key.v)) << 52);
    // Two ways a set: the newest entry first, the one it pushed aside second.
    PlanSlot* way = &s.planSlots[slotOf(h, kPlanSlotBits) & ~size_t(1)];
    for (int k = 0; k < 2; ++k)
        if (way[k].dc == &dc && way[k].generation == s.generation && way[k].key == key) return way[k];
    auto it = dc.plans.find(key);
    if (it == dc.plans.end()) {
        const Transform tf(f, scaleX, scaleY, angleTenths);
        Plan p;
        makePlan(p, dc, f, tf);
        const size_t weight = p.rowStart.size() * 4 + p.runs.size() * sizeof(Plan::Run) + p.vals.size() +
                              p.rowMasks.size() * 8 + sizeof(Plan);
        dc.weight += weight;
        s.bytes += weight;
        it = dc.plans.emplace(key, std::move(p)).first;
    }
    const Plan& p = it->second;
    way[1] = way[0];
    way[0] = PlanSlot{&dc,
                      key,
                      s.generation,
                      static_cast<int32_t>(p.boxX0),
                      static_cast<int32_t>(p.boxX1),
                      static_cast<int32_t>(p.boxY0),
                      static_cast<int32_t>(p.boxY1),
                      p.rowMasks.empty() ? nullptr : p.rowMasks.data(),
                      p.usable ? &p : nullptr};
    return way[0];
}

// Scaled and rotated draw: every target pixel inside the transformed box samples the source pixel
// under its centre.
// The sampled side of drawGeneral: out of line, so that the planned draws keep a small frame.
__attribute__((noinline)) void drawGeneralSampled(const Target& t, const Frame& f, const Decoded* dc,
                                                  int64_t hx, int64_t hy, int32_t scaleX, int32_t scaleY,
                                                  int angleTenths, GfxDrawMode mode, const uint8_t* tab) {
    const int64_t area = static_cast<int64_t>(f.w) * f.h;
    const uint8_t *pix, *mask;
    if (dc) {
        pix = dc->pix.data();
        mask = dc->mask.data();
    } else {
        static thread_local std::vector<uint8_t> scratchPix, scratchMask;
        scratchPix.assign(static_cast<size_t>(area), 0);
        scratchMask.assign(static_cast<size_t>(area), 0);
        gfxi::ImageSink sink{scratchPix.data(), scratchMask.data(), f.w, f.h};
        gfxi::decodeFrame(f, f.h - 1, sink);
        pix = scratchPix.data();
        mask = scratchMask.data();
    }
    const Transform tf(f, scaleX, scaleY, angleTenths);
    // Target pixel X is inside when its centre X + 0.5 - hx lies in [minX, maxX].
    double bx0 = std::ceil(tf.minX - 0.5) + double(hx), bx1 = std::floor(tf.maxX - 0.5) + double(hx);
    double by0 = std::ceil(tf.minY - 0.5) + double(hy), by1 = std::floor(tf.maxY - 0.5) + double(hy);
    bx0 = std::max(bx0, double(t.cx0));
    bx1 = std::min(bx1, double(t.cx1));
    by0 = std::max(by0, double(t.cy0));
    by1 = std::min(by1, double(t.cy1));
    if (!(bx0 <= bx1) || !(by0 <= by1)) return;
    const int X0 = int(bx0), X1 = int(bx1), Y0 = int(by0), Y1 = int(by1);
    gfxi::noteWritten(t, X0, Y0, X1, Y1);
    switch (mode) {
    case GFX_DRAW_PLAIN:
        drawSampled<GFX_DRAW_PLAIN>(t, f, tf, pix, mask, hx, hy, X0, X1, Y0, Y1, tab);
        break;
    case GFX_DRAW_SHADOW:
        if (gfxi::shadowGuard.bits)
            drawSampled<kGuardedShadow>(t, f, tf, pix, mask, hx, hy, X0, X1, Y0, Y1, tab);
        else
            drawSampled<GFX_DRAW_SHADOW>(t, f, tf, pix, mask, hx, hy, X0, X1, Y0, Y1, tab);
        break;
    default:
        drawSampled<GFX_DRAW_TRANSLATED>(t, f, tf, pix, mask, hx, hy, X0, X1, Y0, Y1, tab);
        break;
    }
}

bool drawGeneral(const Target& t, const Frame& f, int64_t hx, int64_t hy, int32_t scaleX, int32_t scaleY,
                 int angleTenths, GfxDrawMode mode) {
    const int64_t area = static_cast<int64_t>(f.w) * f.h;
    if (area > kMaxScratch) return false;
    const uint8_t* tab = modeTable(mode);
    Decoded* dc = decoded(f);
    if (dc) {
        // Rows start sampling at the box's left edge, so a plan holds unless that edge is clipped.
        const PlanSlot& p =
            planOf(*dc, f, PlanKey{scaleX, scaleY, angleTenths, f.u, f.v}, scaleX, scaleY, angleTenths);
        if (p.plan && p.boxX0 + hx >= t.cx0) {
            switch (mode) {
            case GFX_DRAW_PLAIN:
                drawPlannedBox<GFX_DRAW_PLAIN>(t, p, hx, hy, tab);
                break;
            case GFX_DRAW_SHADOW:
                if (gfxi::shadowGuard.bits)
                    drawPlannedBox<kGuardedShadow>(t, p, hx, hy, tab);
                else
                    drawPlannedBox<GFX_DRAW_SHADOW>(t, p, hx, hy, tab);
                break;
            default:
                drawPlannedBox<GFX_DRAW_TRANSLATED>(t, p, hx, hy, tab);
                break;
            }
            return true;
        }
    }
    drawGeneralSampled(t, f, dc, hx, hy, scaleX, scaleY, angleTenths, mode, tab);
    return true;
}

bool drawFrameImpl(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                   int32_t scaleY, int32_t angleTenths, GfxDrawMode mode) {
    Target t;
    // Each draw below notes only the box it writes (noteWritten), so a present compares just that.
    if (!gfxi::paneTargetToRead(pane, &t)) return false;
    Frame f;
    if (!gfxi::frameOf(shape, frame, &f)) return false;
    if (mode < GFX_DRAW_PLAIN || mode > GFX_DRAW_REMAP) mode = GFX_DRAW_PLAIN;
    if (scaleX == 0 || scaleY == 0 || f.w == 0 || f.h == 0 || t.empty()) return true;
    int angle = angleTenths % 3600;
    if (angle < 0) angle += 3600;
    const int64_t hx = t.ox + x, hy = t.oy + y;
    if (angle == 0 && scaleY == 65536 && (scaleX == 65536 || scaleX == -65536)) {
        if (scaleX > 0)
            drawFastMode<false>(t, f, hx, hy, mode);
        else
            drawFastMode<true>(t, f, hx, hy, mode);
        return true;
    }
    return drawGeneral(t, f, hx, hy, scaleX, scaleY, angle, mode);
}

} // namespace

void gfxDropKeptFrames() {
    store().dropAll();
}

void gfxi::resetTables() {
    tables().reset();
    shadowGuard = ShadowGuard{};
}

void gfxSetTranslation(const uint8_t* table256) {
    if (table256)
        std::memcpy(tables().translation, table256, 256);
    else
        for (int i = 0; i < 256; ++i)
            tables().translation[i] = static_cast<uint8_t>(i);
}
const uint8_t* gfxTranslation() {
    return tables().translation;
}

void gfxSetRemapTable(const uint8_t* table256) {
    if (table256)
        std::memcpy(tables().remap, table256, 256);
    else
        for (int i = 0; i < 256; ++i)
            tables().remap[i] = static_cast<uint8_t>(i);
}
const uint8_t* gfxRemapTable() {
    return tables().remap;
}

int gfxFrameCount(GfxShape shape) {
    ShapeDir d;
    return gfxi::parseShape(shape, &d) ? d.count : 0;
}

bool gfxFrameDims(GfxShape shape, int frame, int* width, int* height) {
    Frame f;
    bool ok = gfxi::frameOf(shape, frame, &f);
    if (width) *width = ok ? f.w : 0;
    if (height) *height = ok ? f.h : 0;
    return ok;
}

bool gfxFrameOriginXY(GfxShape shape, int frame, int* u, int* v) {
    Frame f;
    bool ok = gfxi::frameOf(shape, frame, &f);
    if (u) *u = ok ? f.u : 0;
    if (v) *v = ok ? f.v : 0;
    return ok;
}

int32_t gfxFrameSize(GfxShape shape, int frame) {
    Frame f;
    if (!gfxi::frameOf(shape, frame, &f)) return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(f.w) << 16) | static_cast<uint32_t>(f.h));
}

int32_t gfxFrameOrigin(GfxShape shape, int frame) {
    Frame f;
    if (!gfxi::frameOf(shape, frame, &f)) return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(f.u & 0xFFFF) << 16) |
                                static_cast<uint32_t>(f.v & 0xFFFF));
}

int64_t gfxFrameDrawReach(GfxShape shape, int frame, int32_t scaleX, int32_t scaleY) {
    Frame f;
    if (!gfxi::frameOf(shape, frame, &f)) return -1;
    // Turned by any angle, a corner (a, b) of the frame, with |a| <= A and |b| <= B its reach from the
    // origin across and down, lies at most sqrt((A sx)^2 + (B sy)^2) from the hot spot along either
    // axis; two pixels more cover the rounding of the box and the mirrored draw's shift by one.
    const double A = std::max(std::abs(f.u), std::abs(f.w - f.u)) * std::abs(scaleX / 65536.0);
    const double B = std::max(std::abs(f.v), std::abs(f.h - f.v)) * std::abs(scaleY / 65536.0);
    return static_cast<int64_t>(std::ceil(std::sqrt(A * A + B * B))) + 2;
}

bool gfxDrawFrame(const GfxPane* pane, GfxShape shape, int frame, int x, int y) {
    return drawFrameImpl(pane, shape, frame, x, y, 65536, 65536, 0, GFX_DRAW_PLAIN);
}
bool gfxDrawFrameTranslated(const GfxPane* pane, GfxShape shape, int frame, int x, int y) {
    return drawFrameImpl(pane, shape, frame, x, y, 65536, 65536, 0, GFX_DRAW_TRANSLATED);
}
bool gfxDrawFrameScaled(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                        int32_t scaleY) {
    return drawFrameImpl(pane, shape, frame, x, y, scaleX, scaleY, 0, GFX_DRAW_PLAIN);
}
bool gfxDrawFrameEx(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                    int32_t scaleY, int32_t angleTenths, GfxDrawMode mode) {
    return drawFrameImpl(pane, shape, frame, x, y, scaleX, scaleY, angleTenths, mode);
}
bool gfxDrawFrameMirrored(const GfxPane* pane, GfxShape shape, int frame, int x, int y) {
    return drawFrameImpl(pane, shape, frame, x, y, -65536, 65536, 0, GFX_DRAW_PLAIN);
}
bool gfxDrawFrameShadow(const GfxPane* pane, GfxShape shape, int frame, int x, int y) {
    return drawFrameImpl(pane, shape, frame, x, y, 65536, 65536, 0, GFX_DRAW_SHADOW);
}

// ---- Encoder -----------------------------------------------------------------------------

namespace {

// Encodes W x H pixels where opaque(x, y) tells which are drawn.
template <class Opaque>
std::vector<uint8_t> encodeCore(const uint8_t* pixels, size_t pitch, int w, int h, int u, int v,
                                Opaque opaque) {
    int bx0 = w, by0 = h, bx1 = -1, by1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (opaque(x, y)) {
                bx0 = std::min(bx0, x);
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
    std::vector<uint8_t> out(gfxi::kFrameHeader);
    if (bx1 < 0) { // nothing opaque: one empty row
        bx0 = 0;
        by0 = 0;
        by1 = 0;
    }
    gfxi::wr16(&out[0], static_cast<uint32_t>(h));
    gfxi::wr16(&out[2], static_cast<uint32_t>(w));
    gfxi::wr16(&out[4], static_cast<uint32_t>(u));
    gfxi::wr16(&out[6], static_cast<uint32_t>(v));
    gfxi::wr32(&out[8], static_cast<uint32_t>(bx0));
    gfxi::wr32(&out[12], static_cast<uint32_t>(by0));
    gfxi::wr32(&out[16], static_cast<uint32_t>(bx1));
    gfxi::wr32(&out[20], static_cast<uint32_t>(by1));
    for (int y = by0; y <= by1 && bx1 >= 0; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        int last = -1;
        for (int x = bx1; x >= bx0; --x)
            if (opaque(x, y)) {
                last = x;
                break;
            }
        int x = bx0;
        while (x <= last) {
            if (!opaque(x, y)) {
                int n = 0;
                while (x <= last && !opaque(x, y) && n < 255)
                    ++x, ++n;
                out.push_back(1);
                out.push_back(static_cast<uint8_t>(n));
                continue;
            }
            int e = x; // end of the opaque span (exclusive)
            while (e <= last && opaque(e, y))
                ++e;
            while (x < e) {
                int run = 1;
                while (x + run < e && run < 127 && row[x + run] == row[x])
                    ++run;
                if (run >= 3 || run == e - x) {
                    out.push_back(static_cast<uint8_t>(2 * run));
                    out.push_back(row[x]);
                    x += run;
                    continue;
                }
                int j = x; // literal up to the next run of three
                while (j < e && j - x < 127) {
                    if (j + 2 < e && row[j] == row[j + 1] && row[j] == row[j + 2]) break;
                    ++j;
                }
                out.push_back(static_cast<uint8_t>(2 * (j - x) + 1));
                out.insert(out.end(), row + x, row + j);
                x = j;
            }
        }
        out.push_back(0);
    }
    if (bx1 < 0) out.push_back(0);
    return out;
}

} // namespace

std::vector<uint8_t> gfxEncodeImage(const uint8_t* pixels, int width, int height, int pitch, int transparent,
                                    int u, int v) {
    if (!pixels || width < 1 || height < 1 || width > 65535 || height > 65535 || pitch < width) return {};
    if (transparent < 0)
        return encodeCore(pixels, static_cast<size_t>(pitch), width, height, u, v,
                          [](int, int) { return true; });
    const uint8_t tc = static_cast<uint8_t>(transparent);
    const size_t p = static_cast<size_t>(pitch);
    return encodeCore(pixels, p, width, height, u, v,
                      [&](int x, int y) { return pixels[static_cast<size_t>(y) * p + x] != tc; });
}

size_t gfxEncodePaneAsFrame(const GfxPane* pane, int transparent, int u, int v, uint8_t* target,
                            size_t capacity) {
    if (!pane) return 0;
    const uint8_t* spix = gfxSurfacePixels(pane->surface);
    if (!spix) return 0;
    const int sw = gfxSurfaceWidth(pane->surface), sh = gfxSurfaceHeight(pane->surface);
    const int64_t w = static_cast<int64_t>(pane->x1) - pane->x0 + 1;
    const int64_t h = static_cast<int64_t>(pane->y1) - pane->y0 + 1;
    if (w < 1 || h < 1 || w > 65535 || h > 65535 || w * h > kMaxScratch) return 0;
    // Copy the pane out; pixels beyond the surface are transparent.
    std::vector<uint8_t> pix(static_cast<size_t>(w * h), 0), on(static_cast<size_t>(w * h), 0);
    for (int64_t y = 0; y < h; ++y) {
        const int64_t Y = pane->y0 + y;
        if (Y < 0 || Y >= sh) continue;
        for (int64_t x = 0; x < w; ++x) {
            const int64_t X = pane->x0 + x;
            if (X < 0 || X >= sw) continue;
            const uint8_t c = spix[static_cast<size_t>(Y) * sw + static_cast<size_t>(X)];
            const size_t k = static_cast<size_t>(y * w + x);
            pix[k] = c;
            on[k] = (transparent < 0 || c != static_cast<uint8_t>(transparent)) ? 1 : 0;
        }
    }
    const size_t pitch = static_cast<size_t>(w);
    std::vector<uint8_t> enc =
        encodeCore(pix.data(), pitch, static_cast<int>(w), static_cast<int>(h), u, v,
                   [&](int x, int y) { return on[static_cast<size_t>(y) * pitch + x] != 0; });
    if (target) {
        if (capacity < enc.size()) return 0;
        std::memcpy(target, enc.data(), enc.size());
    }
    return enc.size();
}

// ---- Shape files ---------------------------------------------------------------------------

GfxShapeForm gfxShapeForm(GfxShape shape) {
    ShapeDir d;
    return gfxi::parseShape(shape, &d) ? d.form : GfxShapeForm::Invalid;
}

size_t gfxFrameOffset(GfxShape shape, int frame) {
    ShapeDir d;
    return gfxi::parseShape(shape, &d) ? gfxi::frameOffset(d, frame) : 0;
}

bool gfxValidateShape(GfxShape shape) {
    ShapeDir d;
    if (!gfxi::parseShape(shape, &d)) return false;
    for (int i = 0; i < d.count; ++i) {
        int64_t off = gfxi::dirOffset(d, i);
        if (off == static_cast<int64_t>(d.size)) continue;                 // empty frame at the end
        if (i + 1 < d.count && gfxi::dirOffset(d, i + 1) == off) continue; // empty frame
        if (gfxi::frameOffset(d, i) == 0) return false;
    }
    return true;
}

namespace {
struct NoSink {
    void run(int, int, int, uint8_t) {}
    void lit(int, int, const uint8_t*, int) {}
};
} // namespace

bool gfxShapeFramesWhole(GfxShape shape) {
    ShapeDir d;
    if (!gfxi::parseShape(shape, &d)) return false;
    for (int i = 0; i < d.count; ++i) {
        gfxi::Frame f;
        if (!gfxi::frameAt(d, i, &f)) continue; // empty, or refused by gfxValidateShape
        NoSink sink;
        bool whole = false;
        gfxi::decodeFrame(f, f.h - 1, sink, &whole);
        if (!whole) return false;
    }
    return true;
}

int gfxFrameReadRanges(GfxShape shape, int frame, size_t ranges[3][2]) {
    ShapeDir d;
    Frame f;
    if (!gfxi::parseShape(shape, &d) || !gfxi::frameAt(d, frame, &f)) return 0;
    ranges[0][0] = 0;
    ranges[0][1] = 8;
    ranges[1][0] = 8 + 8 * static_cast<size_t>(frame);
    ranges[1][1] = frame + 1 < d.count ? 16 : 8;
    NoSink sink;
    ranges[2][0] = static_cast<size_t>(f.codes - shape.data) - gfxi::kFrameHeader;
    ranges[2][1] = gfxi::kFrameHeader + gfxi::decodeFrame(f, f.h - 1, sink);
    return 3;
}

std::vector<uint8_t> gfxWriteShapeFile(const std::vector<std::vector<uint8_t>>& frames, GfxShapeForm form) {
    if (form == GfxShapeForm::Invalid) form = GfxShapeForm::OffsetFirst;
    const size_t n = frames.size();
    size_t total = 8 + 8 * n;
    for (const auto& f : frames)
        total += f.size();
    if (total > 0x7FFFFFFFu) return {};
    std::vector<uint8_t> out(8 + 8 * n);
    std::memcpy(out.data(), form == GfxShapeForm::OffsetFirst ? "1.10" : "01.1", 4);
    gfxi::wr32(&out[4], static_cast<uint32_t>(n));
    size_t off = 8 + 8 * n;
    for (size_t i = 0; i < n; ++i) {
        uint8_t* e = &out[8 + 8 * i];
        gfxi::wr32(form == GfxShapeForm::OffsetFirst ? e : e + 4, static_cast<uint32_t>(off));
        off += frames[i].size();
    }
    out.reserve(total);
    for (const auto& f : frames)
        out.insert(out.end(), f.begin(), f.end());
    return out;
}

GfxDecodeResult gfxDecodeFrame(GfxShape shape, int frame, uint8_t transparent, GfxImage8* out) {
    ShapeDir d;
    if (!out) return GfxDecodeResult::BadFile;
    if (!gfxi::parseShape(shape, &d)) return GfxDecodeResult::BadFile;
    Frame f;
    if (!gfxi::frameAt(d, frame, &f)) return GfxDecodeResult::NoFrame;
    if (static_cast<int64_t>(f.w) * f.h > kMaxScratch) return GfxDecodeResult::BadFile;
    GfxImage8 img;
    img.width = f.w;
    img.height = f.h;
    img.originX = f.u;
    img.originY = f.v;
    img.pixels.assign(static_cast<size_t>(f.w) * f.h, transparent);
    if (f.w > 0 && f.h > 0) {
        gfxi::ImageSink sink{img.pixels.data(), nullptr, f.w, f.h};
        gfxi::decodeFrame(f, f.h - 1, sink);
    }
    *out = std::move(img);
    return GfxDecodeResult::Ok;
}
