#include "tests/support/shell/drawn_text.h"

#include <sstream>

namespace shellfix {

std::vector<DrawnText> parseTextLog(const std::vector<std::string>& log) {
    std::vector<DrawnText> out;
    for (const std::string& line : log) {
        std::istringstream in(line);
        DrawnText t;
        if (!(in >> t.pane >> t.x >> t.y >> t.ink)) continue;
        std::getline(in, t.text);
        if (!t.text.empty() && t.text[0] == ' ') t.text.erase(0, 1);
        out.push_back(t);
    }
    return out;
}

const DrawnText* findDrawn(const std::vector<DrawnText>& drawn, const std::string& text) {
    for (const DrawnText& t : drawn)
        if (t.text == text) return &t;
    return nullptr;
}

TextBox textBox(const DrawnText& t, const GfxFont& font) {
    int w = 0;
    for (unsigned char c : t.text)
        w += gfxCharWidth(font, c);
    return {t.x, t.y, t.x + w, t.y + gfxFontLineHeight(font)};
}

bool boxesOverlap(const TextBox& a, const TextBox& b, int gap) {
    return a.x0 - gap < b.x1 && b.x0 < a.x1 + gap && a.y0 - gap < b.y1 && b.y0 < a.y1 + gap;
}

} // namespace shellfix
