#pragma once
// The text log read back as the places where strings were drawn, and the boxes they cover in a
// given font, for the checks that two labels keep apart.
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

namespace shellfix {

struct DrawnText {
    int pane = 0, x = 0, y = 0, ink = 0;
    std::string text;
};

// Lines "pane x y ink text" of the text log.
std::vector<DrawnText> parseTextLog(const std::vector<std::string>& log);
// The first entry whose text is exactly `text`, or nullptr.
const DrawnText* findDrawn(const std::vector<DrawnText>& drawn, const std::string& text);

struct TextBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the last pixel
};
// The box `t` covers in `font`: its width and the font's line height.
TextBox textBox(const DrawnText& t, const GfxFont& font);
// True when the boxes share a pixel, or come closer than `gap` pixels.
bool boxesOverlap(const TextBox& a, const TextBox& b, int gap = 0);

} // namespace shellfix
