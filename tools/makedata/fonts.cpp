// The game's bitmap fonts, rasterised from the free DejaVu faces in one ink (value 9) on the
// background value 255, for the character codes 0..255 (32..126 drawn; the rest left empty so a
// stray byte draws nothing).
#include "tools/makedata/fonts.h"

#include "tools/makedata/makedata.h"
#include "tools/makedata/text.h"

#include "platform/gfx/gfx_files.h"

namespace makedata {

const std::vector<FontSpec>& fontSpecs() {
    // Sizes follow the screens' fixed line spacings: the small text font keeps table columns in
    // fixed-width mode inside 640 pixels; the title fonts fit 12-14 pixel line steps.
    static const std::vector<FontSpec> specs = {
        {"font1", Face::Mono, 8, 0, 8}, // small text: lists, tables (fixed-width columns), hints; the unit
                                        // data sheet flows some 45 lines of it down one screen
        {"font2", Face::Condensed, 9, -1, 10},       // small: labels of 10-pixel rows in narrow panels
        {"spfont4", Face::CondensedBold, 10, 0, 12}, // default font: button labels, general text
        {"spfont6", Face::SansBold, 12, 0, 14},      // medium headings
        {"spfont1", Face::SansBold, 13, 1, 15},      // title font
        {"spfont7", Face::Serif, 12, 0, 14},         // quotations
        {"spfont8", Face::Sans, 11, 0, 13},          // closing messages, captions
    };
    return specs;
}

std::vector<uint8_t> buildFontFile(TextRaster& raster, const FontSpec& spec) {
    FontMetrics m = raster.metrics(spec.face, spec.size);
    if (m.lineHeight <= 0) return {};
    if (spec.lineHeight > 0) {
        // Keep the descenders: the baseline sits a fifth of the size above the cell's bottom. The
        // smallest sizes keep one row below it, which leaves the capitals whole.
        m.lineHeight = spec.lineHeight;
        m.baseline = spec.lineHeight - (spec.size <= 8 ? 1 : (spec.size + 3) / 5 + 1);
    }
    std::vector<GfxGlyph> glyphs(256);
    for (unsigned ch = 32; ch <= 126; ++ch) {
        GlyphCell cell = raster.cell(spec.face, spec.size, m, ch, 1 + spec.spacing);
        GfxGlyph& g = glyphs[ch];
        g.width = cell.advance;
        g.pixels.resize(cell.mask.size());
        for (size_t i = 0; i < cell.mask.size(); ++i)
            g.pixels[i] = cell.mask[i] ? kGfxGlyphInk : kFontBackground;
    }
    return gfxWriteFont(m.lineHeight, kFontBackground, glyphs);
}

namespace {

bool buildFonts(const Ctx& ctx) {
    TextRaster raster(ctx.fontDir());
    std::string error;
    if (!raster.ok(&error)) {
        ctx.error(error);
        return false;
    }
    bool ok = true;
    for (const FontSpec& spec : fontSpecs()) {
        std::vector<uint8_t> file = buildFontFile(raster, spec);
        if (file.empty()) {
            ctx.error(std::string("font ") + spec.name + " could not be built");
            ok = false;
            continue;
        }
        ok = ctx.writeFile(std::string(kFontsDir) + "/" + spec.name + ".dat", file) && ok;
        // Some screens name the "sp" fonts by their older "tq" file names.
        std::string name = spec.name;
        if (name.rfind("spfont", 0) == 0 && name != "spfont2")
            ok = ctx.writeFile(std::string(kFontsDir) + "/tqfont" + name.substr(6) + ".dat", file) && ok;
    }
    return ok;
}
MAKEDATA_BUILDER("fonts", buildFonts);

} // namespace
} // namespace makedata
