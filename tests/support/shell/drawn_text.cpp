/*
 * Turns strings drawn on screen or listed in a log into entries that a check can look up by text
 * and compare as boxes. The draw hook is a plain function, so it fills one list shared by the
 * whole process: keep a single recorder alive at a time.
 */
#include "tests/support/shell/drawn_text.h"

#include <sstream>

#include "platform/gfx/gfx.h"
#include "shell/text.h"

namespace shellfix {

namespace {

std::vector<DrawnText> gRecorded;

void stripLineEnd(std::string& s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
}

void record(const GfxPane*, int x, int y, const TextColourTable* table, const char* text) {
    if (!text) return;
    DrawnText t;
    t.x = x;
    t.y = y;
    t.ink = table ? table->c[9] : 0;
    t.text = text;
    stripLineEnd(t.text);
    // Measured after the strip, so a line end adds nothing to the width.
    t.width = textWidth(t.text.c_str());
    t.height = fontLineHeight();
    gRecorded.push_back(t);
}

} // namespace

std::vector<DrawnText> parseTextLog(const std::vector<std::string>& log) {
    std::vector<DrawnText> out;
    for (const std::string& line : log) {
        std::istringstream in(line);
        DrawnText t;
        if (!(in >> t.pane >> t.x >> t.y >> t.ink)) continue;
        std::getline(in, t.text);
        // Only the one separating space goes; further leading spaces belong to the text.
        if (!t.text.empty() && t.text[0] == ' ') t.text.erase(0, 1);
        stripLineEnd(t.text);
        out.push_back(t);
    }
    return out;
}

const DrawnText* findDrawn(const std::vector<DrawnText>& drawn, const std::string& text) {
    for (const DrawnText& t : drawn)
        if (t.text == text) return &t;
    return nullptr;
}

DrawnTextRecorder::DrawnTextRecorder() {
    gRecorded.clear();
    setTextDrawHook(record);
}

DrawnTextRecorder::~DrawnTextRecorder() {
    setTextDrawHook(nullptr);
    gRecorded.clear();
}

const std::vector<DrawnText>& DrawnTextRecorder::drawn() const {
    // This is the live list, so a pointer findDrawn took from it may not outlive the next recorded
    // text.
    return gRecorded;
}

void DrawnTextRecorder::clear() {
    gRecorded.clear();
}

TextBox textBox(const DrawnText& t) {
    return {t.x, t.y, t.x + t.width, t.y + t.height};
}

bool boxesOverlap(const TextBox& a, const TextBox& b, int gap) {
    // Boxes that end and start at x 10 are apart with gap 0, but count as overlapping with gap 1,
    // as 10 < 11.
    return a.x0 - gap < b.x1 && b.x0 < a.x1 + gap && a.y0 - gap < b.y1 && b.y0 < a.y1 + gap;
}

} // namespace shellfix
