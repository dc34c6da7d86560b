#pragma once
// The game's font files: which face and size each one is, and the builder of one file.
#include "tools/makedata/text.h"

#include <cstdint>
#include <vector>

namespace makedata {

inline constexpr int kFontBackground = 255; // the background value of every font file

struct FontSpec {
    const char* name; // file name without ".dat"
    Face face;
    int size;       // FreeType pixel size
    int spacing;    // extra blank columns after each glyph
    int lineHeight; // rows of every glyph cell
};

const std::vector<FontSpec>& fontSpecs();
// The font file for one spec; empty when FreeType cannot render it.
std::vector<uint8_t> buildFontFile(TextRaster& raster, const FontSpec& spec);

} // namespace makedata
