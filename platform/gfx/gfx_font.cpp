// Fonts: the "TQFN" glyph file (layout in gfx_files.h), glyph drawing and the font writer.
#include "platform/gfx/gfx_internal.h"

namespace {

// Reads, draws and builds fonts held in memory. The calls that take a font parse its header into a
// GfxFontHead first, and a header that fails gives a neutral result such as 0, -1 or false. One
// glyph lookup then checks the directory entry and pixel range for measuring, drawing, validation
// and read ranges alike, so they agree on which codes have a glyph. The gfxHead calls skip the
// header parse and rely on a head that has already been filled. The writer lays out the directory
// first and the pixels after it.
constexpr size_t kFontHeader = 16;
constexpr int kMaxLineHeight = 1024;
constexpr int kMaxGlyphWidth = 1024;

} // namespace

bool gfxReadFontHead(GfxFont f, GfxFontHead* h) {
    *h = GfxFontHead{}; // what a bad font leaves: no glyph, lines of height 0
    // The size test comes first, so the tag and the three fields are read only from a full 16-byte
    // header.
    if (!f.data || f.size < kFontHeader || std::memcmp(f.data, "TQFN", 4) != 0) return false;
    int32_t n = gfxi::rd32(f.data + 4), lh = gfxi::rd32(f.data + 8), bg = gfxi::rd32(f.data + 12);
    // The fields are read as signed, so a count or height with its top bit set turns negative and
    // fails here.
    if (n < 1 || n > 256 || lh < 1 || lh > kMaxLineHeight || bg < 0 || bg > 255) return false;
    if (f.size < kFontHeader + 8 * static_cast<size_t>(n)) return false;
    *h = GfxFontHead{f.data, f.size, n, lh, bg};
    return true;
}

namespace {

// The glyph's pixels and width; false when the code has no glyph or its pixels lie outside.
[[gnu::always_inline]] inline bool glyphOf(const GfxFontHead& h, int ch, const uint8_t** pix, int* width) {
    // A negative character code wraps into the byte range: -1 looks up glyph 255.
    ch &= 0xFF;
    if (ch >= h.count) return false;
    const uint8_t* e = h.data + kFontHeader + 8 * static_cast<size_t>(ch);
    uint32_t off = static_cast<uint32_t>(gfxi::rd32(e));
    int w = gfxi::rd16(e + 4);
    if (w == 0 || w > kMaxGlyphWidth) return false;
    uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(h.lineHeight);
    // The offset is compared with the size before the subtraction, which would otherwise wrap.
    // With size 100, offset 90 and a 4 x 3 glyph, 12 bytes are needed but 10 remain, so the glyph
    // is refused.
    if (off < kFontHeader || off > h.size || need > h.size - off) return false;
    *pix = h.data + off;
    *width = w;
    return true;
}

} // namespace

int gfxFontLineHeight(GfxFont font) {
    GfxFontHead h;
    return gfxReadFontHead(font, &h) ? h.lineHeight : 0;
}

int gfxFontBackground(GfxFont font) {
    GfxFontHead h;
    // -1 lies outside 0..255, so a bad font stays distinct from background 0.
    return gfxReadFontHead(font, &h) ? h.background : -1;
}

int gfxHeadCharWidth(const GfxFontHead& h, int ch) {
    const uint8_t* pix;
    int w;
    return glyphOf(h, ch, &pix, &w) ? w : 0;
}

int gfxCharWidth(GfxFont font, int ch) {
    GfxFontHead h;
    return gfxReadFontHead(font, &h) ? gfxHeadCharWidth(h, ch) : 0;
}

// Fills {offset, length} pairs for the header, the directory entry and the pixels, and returns how
// many are set. It stops at the step where a draw of the code would stop reading.
int gfxGlyphReadRanges(GfxFont font, int ch, size_t ranges[3][2]) {
    if (!font.data) return 0;
    ranges[0][0] = 0;
    ranges[0][1] = std::min(font.size, kFontHeader);
    GfxFontHead h;
    if (!gfxReadFontHead(font, &h)) return 1;
    const size_t code = static_cast<size_t>(ch & 0xFF);
    if (code >= static_cast<size_t>(h.count)) return 1;
    ranges[1][0] = kFontHeader + 8 * code;
    ranges[1][1] = 8;
    const uint8_t* pix;
    int w;
    if (!glyphOf(h, ch, &pix, &w)) return 2;
    ranges[2][0] = static_cast<size_t>(pix - font.data);
    ranges[2][1] = static_cast<size_t>(w) * static_cast<size_t>(h.lineHeight);
    return 3;
}

int gfxDrawGlyph(const GfxPane* pane, int x, int y, GfxFont font, int ch, const uint8_t* table256) {
    GfxFontHead h;
    return gfxReadFontHead(font, &h) ? gfxHeadDrawGlyph(pane, x, y, h, ch, table256) : 0;
}

int gfxHeadDrawGlyph(const GfxPane* pane, int x, int y, const GfxFontHead& h, int ch,
                     const uint8_t* table256) {
    const uint8_t* pix;
    int w;
    if (!glyphOf(h, ch, &pix, &w)) return 0;
    gfxi::Target t;
    // Only the glyph's own box is noted as written, so a present compares just those rows.
    if (!gfxi::paneTargetBox(pane, &t, x, y, static_cast<int64_t>(x) + w - 1,
                             static_cast<int64_t>(y) + h.lineHeight - 1))
        return 0;
    // A glyph clipped away entirely still returns its width; 0 means no glyph or no usable pane.
    if (t.empty()) return w;
    const int64_t X0 = t.ox + x, Y0 = t.oy + y;
    // The clip lies inside the glyph's box, so these are its columns and rows on the surface.
    const int64_t c0 = t.cx0 - X0, c1 = t.cx1 - X0;
    const int64_t r0 = t.cy0 - Y0, r1 = t.cy1 - Y0;
    const uint8_t bg = static_cast<uint8_t>(h.background);
    for (int64_t r = r0; r <= r1; ++r) {
        const uint8_t* s = pix + static_cast<size_t>(r) * w;
        // Index from the row start: a glyph left of the surface must not form a pointer before it.
        uint8_t* row = t.pix + static_cast<size_t>(Y0 + r) * t.pitch;
        // With X0 = -3 and a clip starting at column 0, c starts at 3 and the first write goes to
        // row[0].
        for (int64_t c = c0; c <= c1; ++c) {
            const uint8_t p = s[c];
            // The background test uses the stored value, before the colour table is applied.
            if (p == bg) continue;
            row[X0 + c] = table256 ? table256[p] : p;
        }
    }
    return w;
}

bool gfxValidateFont(GfxFont font) {
    GfxFontHead h;
    if (!gfxReadFontHead(font, &h)) return false;
    for (int ch = 0; ch < h.count; ++ch) {
        const uint8_t* e = h.data + kFontHeader + 8 * static_cast<size_t>(ch);
        // glyphOf also returns false for width 0, so absent glyphs must be passed over before its
        // failure can mean a bad entry.
        if (gfxi::rd16(e + 4) == 0) continue; // no glyph
        const uint8_t* pix;
        int w;
        if (!glyphOf(h, ch, &pix, &w)) return false;
    }
    return true;
}

std::vector<uint8_t> gfxWriteFont(int lineHeight, int background, const std::vector<GfxGlyph>& glyphs) {
    if (lineHeight < 1 || lineHeight > kMaxLineHeight || background < 0 || background > 255) return {};
    if (glyphs.empty() || glyphs.size() > 256) return {};
    const size_t n = glyphs.size();
    std::vector<uint8_t> out(kFontHeader + 8 * n, 0);
    std::memcpy(out.data(), "TQFN", 4);
    gfxi::wr32(&out[4], static_cast<uint32_t>(n));
    gfxi::wr32(&out[8], static_cast<uint32_t>(lineHeight));
    gfxi::wr32(&out[12], static_cast<uint32_t>(background));
    for (size_t i = 0; i < n; ++i) {
        const GfxGlyph& g = glyphs[i];
        if (g.width < 0 || g.width > kMaxGlyphWidth) return {};
        if (g.pixels.size() != static_cast<size_t>(g.width) * static_cast<size_t>(lineHeight)) return {};
        // The entry stays all zero, which glyphOf reads as no glyph.
        if (g.width == 0) continue;
        uint8_t* e = &out[kFontHeader + 8 * i];
        // The current end of the file is this glyph's offset: with two glyphs the first starts at
        // 32. The entry must be written before the insert below, which may reallocate and leave e
        // dangling.
        gfxi::wr32(e, static_cast<uint32_t>(out.size()));
        gfxi::wr16(e + 4, static_cast<uint32_t>(g.width));
        out.insert(out.end(), g.pixels.begin(), g.pixels.end());
        if (out.size() > 0x7FFFFFFFu) return {};
    }
    return out;
}
