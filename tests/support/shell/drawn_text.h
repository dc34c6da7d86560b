#pragma once
// Where strings were drawn and the boxes they cover, for the checks that two labels keep apart:
// read back from the text log, or recorded as they are drawn (then with the width and line height
// of the font in use).
#include <string>
#include <vector>

namespace shellfix {

struct DrawnText {
    int pane = 0, x = 0, y = 0, ink = 0;
    std::string text;          // without a trailing line end
    int width = 0, height = 0; // recorded texts only
};

// Lines "pane x y ink text" of the text log.
std::vector<DrawnText> parseTextLog(const std::vector<std::string>& log);
// The first entry whose text is exactly `text`, or nullptr.
const DrawnText* findDrawn(const std::vector<DrawnText>& drawn, const std::string& text);

// Records every text drawn while it lives (through the toolkit's text draw hook).
class DrawnTextRecorder {
  public:
    DrawnTextRecorder();
    ~DrawnTextRecorder();
    DrawnTextRecorder(const DrawnTextRecorder&) = delete;
    DrawnTextRecorder& operator=(const DrawnTextRecorder&) = delete;
    const std::vector<DrawnText>& drawn() const;
    void clear();
};

struct TextBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the last pixel
};
TextBox textBox(const DrawnText& t);
// True when the boxes share a pixel, or come closer than `gap` pixels.
bool boxesOverlap(const TextBox& a, const TextBox& b, int gap = 0);

} // namespace shellfix
