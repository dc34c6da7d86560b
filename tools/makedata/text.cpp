/*
 * Turns characters into cells of ones and zeros with FreeType, and measures or paints strings from
 * them. Impl opens a face on first use and keeps it until the destructor runs. metrics sets the
 * line height and baseline for a face and size, cell places one glyph in that frame, and the
 * string methods go through the text cell by cell. FreeType keeps the current size and glyph
 * inside the shared face, so cell sets the size each time and copies the pixels out before the
 * next load.
 */
#include "tools/makedata/text.h"

#include "platform/win/path.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

namespace makedata {

namespace {
const char* faceFile(Face f) {
    switch (f) {
    case Face::Sans:
        return "DejaVuSans.ttf";
    case Face::SansBold:
        return "DejaVuSans-Bold.ttf";
    case Face::Mono:
        return "DejaVuSansMono.ttf";
    case Face::MonoBold:
        return "DejaVuSansMono-Bold.ttf";
    case Face::Condensed:
        return "DejaVuSansCondensed.ttf";
    case Face::CondensedBold:
        return "DejaVuSansCondensed-Bold.ttf";
    case Face::Serif:
        return "DejaVuSerif.ttf";
    case Face::SerifBold:
        return "DejaVuSerif-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}
// Bold files may be missing on a minimal install; fall back to the regular face.
Face regularOf(Face f) {
    // Regular faces return themselves, which is how Impl::face knows that there is nothing to fall
    // back on.
    switch (f) {
    case Face::SansBold:
        return Face::Sans;
    case Face::MonoBold:
        return Face::Mono;
    case Face::CondensedBold:
        return Face::Condensed;
    case Face::SerifBold:
        return Face::Serif;
    default:
        return f;
    }
}
} // namespace

struct TextRaster::Impl {
    std::string dir;
    FT_Library lib = nullptr;
    // Owns the open handles. A null entry records a face that could not be opened, so its files
    // are not tried again; emboldened is filled along with it.
    std::map<Face, FT_Face> faces;
    std::map<Face, bool> emboldened;
    std::string error;

    FT_Face face(Face f) {
        auto it = faces.find(f);
        if (it != faces.end()) return it->second;
        FT_Face ft = nullptr;
        bool embolden = false;
        if (lib) {
            std::string path = winJoinPath(dir, faceFile(f));
            if (FT_New_Face(lib, path.c_str(), 0, &ft) != 0) {
                ft = nullptr;
                if (regularOf(f) != f) {
                    std::string reg = winJoinPath(dir, faceFile(regularOf(f)));
                    if (FT_New_Face(lib, reg.c_str(), 0, &ft) != 0) ft = nullptr;
                    // Set only when the regular file stands in for a missing bold one; cell then
                    // thickens the glyphs itself.
                    embolden = ft != nullptr;
                }
                if (!ft) error = "cannot open the font " + path;
            }
        }
        faces[f] = ft;
        emboldened[f] = embolden;
        return ft;
    }
};

TextRaster::TextRaster(std::string fontDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = std::move(fontDir);
    if (FT_Init_FreeType(&impl_->lib) != 0) {
        impl_->lib = nullptr;
        impl_->error = "FreeType did not start";
    } else {
        // Opened at once so that ok() has something to report right after construction; other
        // faces wait for their first use.
        impl_->face(Face::Sans);
    }
}

TextRaster::~TextRaster() {
    // Faces go before the library, because closing the library frees its faces too and would leave
    // these handles dangling.
    for (auto& [f, ft] : impl_->faces)
        if (ft) FT_Done_Face(ft);
    if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool TextRaster::ok(std::string* error) const {
    bool good = impl_->lib && impl_->faces.count(Face::Sans) && impl_->faces.at(Face::Sans);
    if (!good && error) *error = impl_->error;
    return good;
}

FontMetrics TextRaster::metrics(Face f, int pixelSize) {
    FontMetrics m;
    FT_Face ft = impl_->face(f);
    // On failure the metrics stay zero, which cell takes as a sign to return an empty cell.
    if (!ft || FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return m;
    // FreeType gives 64ths of a pixel; adding 63 before the shift rounds up, so 15.25 becomes 16.
    // The descender is negative below the baseline, hence the sign change.
    int asc = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    int desc = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
    // DejaVu's ascender leaves room for accents the game never prints; the cap height plus one row
    // is enough above the baseline and keeps the lines tight.
    int cap = pixelSize * 3 / 4 + 1;
    // At 16 pixels the baseline is at most row 14 and the line at most 14 + 5 + 1 = 20 rows.
    m.baseline = std::min(asc, cap + 1);
    m.lineHeight = m.baseline + std::min(desc, pixelSize / 4 + 1) + 1;
    return m;
}

GlyphCell TextRaster::cell(Face f, int pixelSize, const FontMetrics& m, unsigned ch, int spacing) {
    GlyphCell g;
    FT_Face ft = impl_->face(f);
    if (!ft || m.lineHeight <= 0 || FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return g;
    // The auto-hinter snaps every stem of a face to one width. The faces' own hints, rendered in one
    // colour, round some stems up and others down, so one font came out bold in some letters and thin
    // in others.
    if (FT_Load_Char(ft, ch,
                     FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_FORCE_AUTOHINT) != 0)
        return g;
    FT_GlyphSlot slot = ft->glyph;
    bool embolden = impl_->emboldened[f];
    // Adding 32 rounds to the nearest pixel: 7.5 becomes 8. Thickened glyphs get one more column.
    int adv = static_cast<int>((slot->advance.x + 32) >> 6) + spacing + (embolden ? 1 : 0);
    const FT_Bitmap& bm = slot->bitmap;
    int left = slot->bitmap_left;
    // A glyph that reaches left of its origin (j, some italics) is shifted in rather than cut.
    int shift = left < 0 ? -left : 0;
    // The cell is widened to hold all the ink, even where the font's own advance is narrower.
    int right = left + shift + static_cast<int>(bm.width) + (embolden ? 1 : 0);
    adv = std::max(adv, right);
    // A space has no ink to widen it, so it gets at least a third of the size: 5 columns at 12
    // pixels with spacing 1.
    if (ch == ' ') adv = std::max(adv, pixelSize / 3 + spacing);
    g.advance = std::max(adv, 1);
    g.mask.assign(size_t(g.advance) * size_t(m.lineHeight), 0);
    // bitmap_top counts rows up from the baseline: with the baseline at 14 and a top of 10, the
    // glyph starts in row 4. Rows outside the cell are cut.
    int top = m.baseline - slot->bitmap_top;
    for (unsigned r = 0; r < bm.rows; ++r) {
        int y = top + static_cast<int>(r);
        if (y < 0 || y >= m.lineHeight) continue;
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        for (unsigned cidx = 0; cidx < bm.width; ++cidx) {
            // One-colour bitmaps pack eight pixels to a byte, leftmost in the highest bit: column
            // 10 is byte 1, mask 0x20.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[cidx >> 3] & (0x80 >> (cidx & 7))) != 0
                                                          : row[cidx] >= 128;
            if (!on) continue;
            int x = left + shift + static_cast<int>(cidx);
            for (int b = 0; b <= (embolden ? 1 : 0); ++b)
                if (x + b >= 0 && x + b < g.advance)
                    g.mask[size_t(y) * size_t(g.advance) + size_t(x + b)] = 1;
        }
    }
    return g;
}

int TextRaster::draw(Canvas& c, int x, int y, std::string_view text, Face f, int pixelSize, uint8_t colour,
                     int spacing) {
    FontMetrics m = metrics(f, pixelSize);
    int x0 = x;
    // Each byte is one character code, so UTF-8 sequences are not joined; unsigned keeps codes
    // above 127 from turning negative.
    for (unsigned char ch : text) {
        GlyphCell g = cell(f, pixelSize, m, ch, spacing);
        for (int r = 0; r < m.lineHeight; ++r)
            for (int k = 0; k < g.advance; ++k)
                if (g.mask[size_t(r) * size_t(g.advance) + size_t(k)]) c.set(x + k, y + r, colour);
        x += g.advance;
    }
    return x - x0;
}

int TextRaster::measure(std::string_view text, Face f, int pixelSize, int spacing) {
    // Adds up the same cells that draw paints, so the two widths agree, trailing spacing included.
    FontMetrics m = metrics(f, pixelSize);
    int w = 0;
    for (unsigned char ch : text)
        w += cell(f, pixelSize, m, ch, spacing).advance;
    return w;
}

void TextRaster::drawCentred(Canvas& c, int x, int y, int w, int h, std::string_view text, Face f,
                             int pixelSize, uint8_t colour, int spacing) {
    FontMetrics m = metrics(f, pixelSize);
    int tw = measure(text, f, pixelSize, spacing);
    int cap = pixelSize * 3 / 4;
    // Centres the capitals, not the whole line: at size 16 with baseline 14 in a box 30 high, top
    // is 9 - 2 = 7, and the capitals fill rows 9 to 20.
    int top = y + (h - cap) / 2 - (m.baseline - cap);
    draw(c, x + (w - tw) / 2, top, text, f, pixelSize, colour, spacing);
}

} // namespace makedata
