#pragma once
// Glyphs rasterised from the free TrueType fonts with FreeType, in one colour (no smoothing into
// other palette entries): for the game's font files and for labels drawn into pictures.
#include "tools/makedata/canvas.h"

#include <memory>
#include <string>
#include <string_view>

namespace makedata {

enum class Face { Sans, SansBold, Mono, MonoBold, Condensed, CondensedBold, Serif, SerifBold };

// One glyph cell: `advance` columns by the line height, 1 where the glyph is inked.
struct GlyphCell {
    int advance = 0;
    std::vector<uint8_t> mask; // advance x lineHeight
};

struct FontMetrics {
    int lineHeight = 0; // rows of every cell
    int baseline = 0;   // row of the baseline, from the top
};

class TextRaster {
  public:
    explicit TextRaster(std::string fontDir);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False (with a message) when FreeType or a font file is missing.
    bool ok(std::string* error = nullptr) const;

    // Line height and baseline for a face at a pixel size (the em size FreeType is given).
    FontMetrics metrics(Face face, int pixelSize);
    // A glyph cell of a character; `spacing` adds blank columns on the right. Bold synthesises
    // an extra column of ink for faces that have no bold file.
    GlyphCell cell(Face face, int pixelSize, const FontMetrics& m, unsigned ch, int spacing = 1);

    // Text on a canvas with its top at y (the baseline at y + metrics.baseline); returns the width.
    int draw(Canvas& c, int x, int y, std::string_view text, Face face, int pixelSize, uint8_t colour,
             int spacing = 1);
    int measure(std::string_view text, Face face, int pixelSize, int spacing = 1);
    // Text centred in a box (horizontally and vertically on its cap height).
    void drawCentred(Canvas& c, int x, int y, int w, int h, std::string_view text, Face face, int pixelSize,
                     uint8_t colour, int spacing = 1);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace makedata
