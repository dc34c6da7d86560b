/*
 * Paints interface parts as 8-bit palette indices rather than RGB colours. themeBase turns a theme
 * into the first index of its eight-step ramp, and the painters add 0 (darkest) to 7 (lightest) to
 * it, so an offset outside that range would land in another colour. button creates and returns its
 * own canvas, while the other painters draw onto one the caller passes in. Later strokes cover
 * earlier ones, so the order of calls within a painter is part of the picture.
 */
#include "tools/makedata/ui_art.h"

#include <vector>

namespace makedata::ui {

using namespace pal;

uint8_t themeBase(Theme theme) {
    switch (theme) {
    case Theme::Olive:
        return kOlive;
    case Theme::Steel:
        return kSteel;
    case Theme::Khaki:
        return kKhaki;
    case Theme::Dark:
        return kFoliage;
    }
    return kOlive;
}

namespace {
// Cuts at each slash and keeps empty pieces: "LOAD/GAME" gives two lines, "LOAD/" gives "LOAD" and
// a blank line that still takes up height, and an empty label gives no lines at all.
std::vector<std::string> splitLines(std::string_view label) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : label) {
        if (ch == '/') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty() || !lines.empty()) lines.push_back(cur);
    return lines;
}
} // namespace

Canvas button(TextRaster& text, int w, int h, int state, Theme theme, std::string_view label, Face face,
              int size) {
    Canvas c(w, h, kTransparent);
    uint8_t base = themeBase(theme);
    bool pressed = state == Pressed || state == HoveredPressed;
    bool hovered = state == Hovered || state == HoveredPressed;
    // Pressed is tested before hovered, so HoveredPressed gets the sunk face (base + 2) and shows
    // the hover only through the yellow edge drawn later.
    uint8_t faceC = static_cast<uint8_t>(base + (state == TextOnly ? 2 : pressed ? 2 : hovered ? 4 : 3));
    uint8_t light = static_cast<uint8_t>(base + 6), darkc = static_cast<uint8_t>(base + 0);
    c.rect(0, 0, w, h, kBlack);
    if (state == TextOnly) {
        c.rect(1, 1, w - 2, h - 2, faceC);
        c.box(1, 1, w - 2, h - 2, static_cast<uint8_t>(base + 1));
    } else {
        c.bevel(1, 1, w - 2, h - 2, pressed ? darkc : light, faceC, pressed ? light : darkc, pressed ? 1 : 2,
                pressed);
        // A faint brushed texture keeps large faces from looking flat.
        for (int y = 3; y < h - 3; ++y)
            for (int x = 3; x < w - 3; ++x)
                if (hash32(uint32_t(x), uint32_t(y), uint32_t(w * 131 + h)) % 11 == 0)
                    c.set(x, y,
                          static_cast<uint8_t>(faceC + (hash32(uint32_t(y), uint32_t(x)) % 2 ? 1 : -1)));
    }
    if (hovered) c.box(0, 0, w, h, kYellow);
    std::vector<std::string> lines = splitLines(label);
    if (!lines.empty()) {
        FontMetrics m = text.metrics(face, size);
        int lineStep = size + 1;
        int total = lineStep * int(lines.size()) - 1;
        int cap = size * 3 / 4;
        // Centres the block of lines, then corrects for the font's baseline. With h 20, size 8,
        // one line and a baseline of 7: total is 8 and cap is 6, so y = 6 + 1 - 1 - 1 = 5, or 6
        // when pressed, because the label sinks with the face.
        int y = (h - total) / 2 + (lineStep - cap) / 2 - (m.baseline - cap) - 1 + (pressed ? 1 : 0);
        uint8_t ink = state == TextOnly ? static_cast<uint8_t>(base + 5)
                      : pressed         ? kGreen
                      : hovered         ? kYellow
                                        : kWhite;
        for (const std::string& line : lines) {
            int tw = text.measure(line, face, size, 0);
            int x = (w - tw) / 2 + (pressed ? 1 : 0);
            text.draw(c, x + 1, y + 1, line, face, size, kBlack, 0);
            text.draw(c, x, y, line, face, size, ink, 0);
            y += lineStep;
        }
    }
    return c;
}

// The rectangle given is the glass alone. The rim lies two pixels outside it on every side, so a
// 100 x 50 panel at (10, 10) reaches from (8, 8) to (111, 61).
void lcdPanel(Canvas& c, int x, int y, int w, int h) {
    const uint8_t glass = dark(kFoliage + 1), grid = dark(kFoliage + 3);
    c.rect(x, y, w, h, glass);
    for (int yy = y + 2; yy < y + h - 1; yy += 16)
        c.hline(x + 1, x + w - 2, yy, grid);
    for (int xx = x + 2; xx < x + w - 1; xx += 16)
        c.vline(xx, y + 1, y + h - 2, grid);
    // Sunk rim: dark above and left, light below and right.
    c.hline(x - 1, x + w, y - 1, kBlack);
    c.vline(x - 1, y - 1, y + h, kBlack);
    c.hline(x - 2, x + w + 1, y - 2, dark(kSteel + 1));
    c.vline(x - 2, y - 2, y + h + 1, dark(kSteel + 1));
    c.hline(x - 1, x + w, y + h, kSteel + 5);
    c.vline(x + w, y - 1, y + h, kSteel + 5);
    c.hline(x - 2, x + w + 1, y + h + 1, kSteel + 6);
    c.vline(x + w + 1, y - 2, y + h + 1, kSteel + 6);
}

void plate(Canvas& c, int x, int y, int w, int h, Theme theme, uint32_t seed) {
    uint8_t base = themeBase(theme);
    c.bevel(x, y, w, h, static_cast<uint8_t>(base + 6), static_cast<uint8_t>(base + 3),
            static_cast<uint8_t>(base + 0), 2);
    for (int yy = y + 2; yy < y + h - 2; ++yy)
        for (int xx = x + 2; xx < x + w - 2; ++xx) {
            // Halving xx gives both pixels of a pair the same hash, which makes the marks short
            // horizontal dashes. About one pair in sixteen turns darker and one in sixteen
            // lighter.
            uint32_t r = hash32(uint32_t(xx / 2), uint32_t(yy), seed) % 16;
            if (r == 0)
                c.set(xx, yy, static_cast<uint8_t>(base + 2));
            else if (r == 1)
                c.set(xx, yy, static_cast<uint8_t>(base + 4));
        }
    // Rivets in the corners.
    auto rivet = [&](int rx, int ry) {
        c.disc(rx, ry, 2, static_cast<uint8_t>(base + 1));
        c.set(rx - 1, ry - 1, static_cast<uint8_t>(base + 7));
        c.set(rx, ry - 1, static_cast<uint8_t>(base + 6));
    };
    // The 6 and 7 offsets mirror each other: at w 100 the rivets sit at columns 6 and 93, both six
    // pixels from their edge. Small plates go without, as the rivets would crowd together.
    if (w > 20 && h > 20) {
        rivet(x + 6, y + 6);
        rivet(x + w - 7, y + 6);
        rivet(x + 6, y + h - 7);
        rivet(x + w - 7, y + h - 7);
    }
}

void bezel(Canvas& c, Theme theme, uint32_t seed) {
    plate(c, 0, 0, c.width, c.height, theme, seed);
    uint8_t base = themeBase(theme);
    // Rivet rows along the long edges.
    for (int x = 40; x < c.width - 30; x += 60) {
        c.disc(x, 6, 1, static_cast<uint8_t>(base + 1));
        c.set(x, 5, static_cast<uint8_t>(base + 7));
        c.disc(x, c.height - 7, 1, static_cast<uint8_t>(base + 1));
        c.set(x, c.height - 8, static_cast<uint8_t>(base + 7));
    }
}

void engrave(TextRaster& text, Canvas& c, int x, int y, std::string_view caption, Face face, int size) {
    // The light copy goes first, so the dark text covers all but its lower right edge. Both shades
    // come from the olive ramp, whatever theme lies beneath.
    text.draw(c, x + 1, y + 1, caption, face, size, kOlive + 6, 0);
    text.draw(c, x, y, caption, face, size, kOlive + 0, 0);
}

} // namespace makedata::ui
