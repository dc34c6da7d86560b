// Kept copies of a pane's pixels and overlays of what a set of draws wrote: a caller that draws the
// same layers again and again keeps them once and puts them back.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"

// Copies the pixels of a pane's clip rectangle out and puts them back, and turns two such copies
// into an overlay of what a set of draws wrote. The caller keeps the same draws once over a
// background of 0 and once over 255; gfxOverlayFromPair compares the copies and stores 64-pixel
// pieces plus a bit set over the whole surface. gfxDrawOverlay writes the pieces, while
// gfxSetShadowGuard lends the bit set to the shadow draws. Kept copies and overlays are used only
// on a pane whose geometry equals the stored one, since their offsets hold for that clip and
// surface alone.
bool gfxi::wideAllowed = true;
gfxi::ShadowGuard gfxi::shadowGuard;

// Takes effect at the next haveWideSpans call; the processor test still has to pass, so true
// cannot force wide code onto a machine without it.
void gfxAllowWideDraws(bool allow) {
    gfxi::wideAllowed = allow;
}

namespace {

// Tied to the 64 bits of a piece's mask and the 64 bytes of a wide register, so it cannot change
// alone.
constexpr int kChunk = 64;

// writes: the caller writes the pane (noted as written); otherwise it only reads it or its geometry.
bool targetOf(const GfxPane* pane, gfxi::Target* t, GfxPaneGeometry* g, bool writes) {
    if (!(writes ? gfxi::paneTarget(pane, t) : gfxi::paneTargetToRead(pane, t))) return false;
    *g = GfxPaneGeometry{t->ox, t->oy, t->surfaceW, t->surfaceH, t->cx0, t->cy0, t->cx1, t->cy1};
    return true;
}

// The clip's ends are inclusive: 10 to 19 is 10 pixels, and the empty clip 0 to -1 gives 0 instead
// of wrapping.
size_t rectWidth(const GfxPaneGeometry& g) {
    return g.cx1 >= g.cx0 ? static_cast<size_t>(g.cx1 - g.cx0 + 1) : 0;
}
size_t rectHeight(const GfxPaneGeometry& g) {
    return g.cy1 >= g.cy0 ? static_cast<size_t>(g.cy1 - g.cy0 + 1) : 0;
}

// The overlay's pieces onto the clip rectangle whose first pixel is at `origin`.
void putPiecesPlain(uint8_t* origin, const GfxPaneOverlay& o) {
    const uint8_t* v = o.vals.data();
    for (size_t k = 0; k < o.chunkAt.size(); ++k) {
        uint8_t* d = origin + o.chunkAt[k];
        uint64_t m = o.chunkMask[k];
        if (m == ~0ull) {
            std::memcpy(d, v, kChunk);
            v += kChunk;
            continue;
        }
        // Takes the lowest set bit first, the order in which the values were stored: mask 0b1010
        // writes d[1], then d[3].
        while (m) {
            d[__builtin_ctzll(m)] = *v++;
            m &= m - 1;
        }
    }
}

#if defined(TQZ_WIDE_SPANS)
#define TQZ_EXPAND __attribute__((target("avx512f,avx512bw,avx512vbmi2")))
bool haveExpand() {
    static const bool yes = __builtin_cpu_supports("avx512vbmi2");
    return yes && gfxi::haveWideSpans();
}
// The same with one expanding load and one masked store a piece (neither touches a byte outside its
// mask's count or its mask).
TQZ_EXPAND void putPiecesWide(uint8_t* origin, const GfxPaneOverlay& o) {
    const uint8_t* v = o.vals.data();
    for (size_t k = 0; k < o.chunkAt.size(); ++k) {
        const uint64_t m = o.chunkMask[k];
        // Consecutive values spread to the set bits: for mask 0b1010, v[0] goes to byte 1 and v[1]
        // to byte 3, then v moves on by 2.
        _mm512_mask_storeu_epi8(origin + o.chunkAt[k], m, _mm512_maskz_expandloadu_epi8(m, v));
        v += __builtin_popcountll(m);
    }
}
#endif

// Which of n <= 64 pixels the draws wrote: not 0 over 0, or not 255 over 255.
uint64_t writtenMaskPlain(const uint8_t* a, const uint8_t* b, size_t n) {
    // Needs both copies: a draw of colour 0 is invisible over 0 but shows over 255, and one of 255
    // the other way round.
    uint64_t m = 0;
    for (size_t k = 0; k < n; ++k)
        if (a[k] != 0 || b[k] != 255) m |= 1ull << k;
    return m;
}
#if defined(TQZ_WIDE_SPANS)
TQZ_WIDE uint64_t writtenMaskWide(const uint8_t* a, const uint8_t* b, size_t n) {
    // A shift by 64 is undefined, so a full piece gets its mask directly; n = 3 gives 0b111. Bytes
    // past n are neither read nor compared.
    const __mmask64 in = n >= 64 ? ~0ull : (1ull << n) - 1;
    return _mm512_mask_cmpneq_epi8_mask(in, _mm512_maskz_loadu_epi8(in, a), _mm512_setzero_si512()) |
           _mm512_mask_cmpneq_epi8_mask(in, _mm512_maskz_loadu_epi8(in, b), _mm512_set1_epi8(-1));
}
#endif
uint64_t writtenMask(const uint8_t* a, const uint8_t* b, size_t n) {
#if defined(TQZ_WIDE_SPANS)
    if (gfxi::haveWideSpans()) return writtenMaskWide(a, b, n);
#endif
    return writtenMaskPlain(a, b, n);
}

} // namespace

bool gfxPaneGeometryOf(const GfxPane* pane, GfxPaneGeometry* out) {
    gfxi::Target t;
    return targetOf(pane, &t, out, false);
}

bool gfxKeepPane(const GfxPane* pane, GfxKeptPane* out) {
    gfxi::Target t;
    // Cleared first, so a failed keep leaves a copy that the restoring and comparing calls refuse.
    out->valid = false;
    if (!targetOf(pane, &t, &out->at, false)) return false;
    const size_t w = rectWidth(out->at), h = rectHeight(out->at);
    out->pix.resize(w * h);
    for (size_t r = 0; r < h && w > 0; ++r)
        std::memcpy(out->pix.data() + r * w, t.pix + (t.cy0 + r) * t.pitch + t.cx0, w);
    out->valid = true;
    static uint64_t lastSerial = 0;
    // A new number for each keep, even into the same object, so that restoreKept does not take new
    // pixels for those it last put back.
    out->serial = ++lastSerial;
    return true;
}

bool gfxPaneShowsKept(const GfxPane* pane, const GfxKeptPane& kept) {
    gfxi::Target t;
    GfxPaneGeometry g;
    if (!kept.valid || !targetOf(pane, &t, &g, false) || !(g == kept.at)) return false;
    const size_t w = rectWidth(g), h = rectHeight(g);
    for (size_t r = 0; r < h && w > 0; ++r)
        if (std::memcmp(kept.pix.data() + r * w, t.pix + (t.cy0 + r) * t.pitch + t.cx0, w) != 0) return false;
    return true;
}

bool gfxRestorePane(const GfxPane* pane, const GfxKeptPane& kept) {
    gfxi::Target t;
    GfxPaneGeometry g;
    if (!kept.valid || !targetOf(pane, &t, &g, false) || !(g == kept.at)) return false;
    // restoreKept notes what it writes, which is why the pane was resolved for reading above.
    gfxi::restoreKept(t, kept.pix.data(), kept.serial);
    return true;
}

bool gfxRestorePaneRect(const GfxPane* pane, const GfxKeptPane& kept, const GfxRect& r) {
    gfxi::Target t;
    GfxPaneGeometry g;
    if (!kept.valid || !targetOf(pane, &t, &g, false) || !(g == kept.at)) return false;
    // The rectangle is in surface coordinates but paneTargetBox wants pane ones: with the origin
    // at 100, x 130 becomes 30. From here t holds the narrowed clip while g keeps the full one.
    if (!gfxi::paneTargetBox(pane, &t, int64_t(r.x0) - t.ox, int64_t(r.y0) - t.oy, int64_t(r.x1) - t.ox,
                             int64_t(r.y1) - t.oy) ||
        t.empty())
        return true;
    const size_t w = rectWidth(g);
    // Kept rows have the full clip's width. With w = 50, g starting at (10, 5) and t.cx0 = 14, row
    // 7 is read from 2 * 50 + 4 = 104.
    for (int y = t.cy0; y <= t.cy1; ++y)
        std::memcpy(t.pix + static_cast<size_t>(y) * t.pitch + t.cx0,
                    kept.pix.data() + static_cast<size_t>(y - g.cy0) * w + static_cast<size_t>(t.cx0 - g.cx0),
                    static_cast<size_t>(t.cx1 - t.cx0 + 1));
    return true;
}

bool gfxOverlayFromPair(const GfxKeptPane& over0, const GfxKeptPane& over255, GfxPaneOverlay* out) {
    out->valid = false;
    out->chunkAt.clear();
    out->chunkMask.clear();
    out->vals.clear();
    out->guard.clear();
    if (!over0.valid || !over255.valid || !(over0.at == over255.at)) return false;
    out->at = over0.at;
    // Piece offsets are stored in 32 bits.
    if (static_cast<uint64_t>(out->at.surfaceW) * static_cast<uint64_t>(out->at.surfaceH) > UINT32_MAX)
        return false;
    const size_t w = rectWidth(out->at), h = rectHeight(out->at);
    for (size_t r = 0; r < h; ++r)
        for (size_t c = 0; c < w; c += kChunk) {
            // Pieces do not cross rows: a width of 100 gives one of 64 and one of 36.
            const size_t at = r * w + c, n = std::min<size_t>(kChunk, w - c);
            const uint8_t *a = over0.pix.data() + at, *b = over255.pix.data() + at;
            const uint64_t m = writtenMask(a, b, n);
            if (m == 0) continue;
            out->chunkAt.push_back(static_cast<uint32_t>(r * static_cast<size_t>(out->at.surfaceW) + c));
            out->chunkMask.push_back(m);
            for (uint64_t k = m; k; k &= k - 1)
                out->vals.push_back(a[__builtin_ctzll(k)]);
        }
    out->vals.resize(out->vals.size() + kChunk, 0); // room past the last piece for a full-width read
    const size_t pitch = static_cast<size_t>(out->at.surfaceW);
    const size_t corner = static_cast<size_t>(out->at.cy0) * pitch + static_cast<size_t>(out->at.cx0);
    // One word for a partial end and one spare, because guardedPixels64 also reads the word after
    // the one it starts in.
    out->guard.assign((pitch * static_cast<size_t>(out->at.surfaceH)) / 64 + 2, 0);
    for (size_t k = 0; k < out->chunkAt.size(); ++k) {
        // A piece may straddle two words: at offset 100, s is 36, so its low 28 bits go to word 1
        // and the other 36 to word 2. With s = 0 the second shift would be by 64, which is
        // undefined.
        const size_t off = corner + out->chunkAt[k], s = off & 63;
        out->guard[off >> 6] |= out->chunkMask[k] << s;
        if (s != 0) out->guard[(off >> 6) + 1] |= out->chunkMask[k] >> (64 - s);
    }
    out->valid = true;
    return true;
}

bool gfxSetShadowGuard(const GfxPane* pane, const GfxPaneOverlay* overlay) {
    gfxi::shadowGuard = gfxi::ShadowGuard{};
    if (!overlay) return true;
    gfxi::Target t;
    GfxPaneGeometry g;
    if (!overlay->valid || !targetOf(pane, &t, &g, false) || !(g == overlay->at)) return false;
    // Points into the overlay's own bits without copying them, so the overlay must outlive the
    // guard and stay unchanged meanwhile.
    gfxi::shadowGuard = gfxi::ShadowGuard{
        t.pix, static_cast<size_t>(t.surfaceW) * static_cast<size_t>(t.surfaceH), overlay->guard.data()};
    return true;
}

bool gfxShadowGuardIsCheap() {
#ifdef TQZ_WIDE_SPANS
    return gfxi::haveWideSpans();
#else
    return false;
#endif
}

bool gfxDrawOverlay(const GfxPane* pane, const GfxPaneOverlay& overlay) {
    gfxi::Target t;
    GfxPaneGeometry g;
    if (!overlay.valid || !targetOf(pane, &t, &g, true) || !(g == overlay.at)) return false;
    const size_t w = rectWidth(g);
    if (w == 0) return true;
    uint8_t* origin = t.pix + static_cast<size_t>(t.cy0) * t.pitch + t.cx0;
#ifdef TQZ_WIDE_SPANS
    if (haveExpand()) {
        putPiecesWide(origin, overlay);
        return true;
    }
#endif
    putPiecesPlain(origin, overlay);
    return true;
}
