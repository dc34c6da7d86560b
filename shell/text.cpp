#include "shell/text.h"

#include "platform/syslayer/syslayer.h"
#include "platform/win/format.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/sysglue.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

GfxFont gCurrentFont;
GfxFont gDefaultFont;
int16_t gTextX = 0, gTextY = 0;
int16_t gLeftMargin = 0;
int16_t gTextBackground = -1;
uint8_t gFixedWidth = 0;
char gTextBuffer[kTextBufferSize];
TextColourTable gTextColours[6];
TextColourTable* gButtonStyle[5] = {&gTextColours[1], &gTextColours[2], &gTextColours[4], &gTextColours[5],
                                    &gTextColours[3]};
int gFont1Background = 0;
GfxFont gFonts[kFontCount];

namespace {

TextDrawHook gTextDrawHook = nullptr;
constexpr int kInks[6] = {10, 11, 14, 15, 13, 118};
constexpr const char* kFontNames[kFontCount] = {"font1",   "font2",   "spfont4", "spfont6",
                                                "spfont1", "spfont7", "spfont8"};
// The older "tq" names that screens give the fonts, and the font file each one draws with, so that
// every screen that names one draws with the same font. tqfont1 is the small list font: its texts
// stand in 10-pixel rows and boxes a small font fills; the others are the sp fonts of their number.
struct TqFont {
    const char* name;
    FontId id;
};
constexpr TqFont kTqFonts[] = {
    {"tqfont1", kFont1},   {"tqfont4", kSpFont4}, {"tqfont6", kSpFont6},
    {"tqfont7", kSpFont7}, {"tqfont8", kSpFont8},
};

int paneNumberOf(const GfxPane* pane) {
    for (int n = 0; n < kPaneCount; ++n)
        if (pane == gPanes[n] || pane == &gPaneDesc[n]) return n;
    return gCurrentPane;
}

KeptTexts* gKeeping = nullptr; // the open KeptTextsScope's texts
size_t gKeptNext = 0;          // which of them the next drawText is

// Lays a text out as drawText does: a newline goes to the left margin one line lower, other codes
// below 32 are left out, and every glyph is handed to glyph(ch, x, y), which returns how far the
// cursor moves. x and y end at the cursor.
template <typename Glyph>
void layOutText(const char* text, int& x, int& y, int lineHeight, Glyph glyph) {
    for (const char* p = text; *p; ++p) {
        const int ch = static_cast<signed char>(*p);
        if (ch == '\n') {
            y += lineHeight;
            x = gLeftMargin;
        } else if (ch >= 32) {
            x += glyph(ch, x, y);
        }
    }
}

// The font bytes a draw of ch reads but the head (put once a text); its width, as gfxCharWidth gives it.
int putGlyphKey(KeptDrawKey& key, GfxFont font, int ch, int lineHeight) {
    size_t r[3][2];
    const int n = gfxGlyphReadRanges(font, ch, r);
    for (int k = 1; k < n; ++k)
        key.put(font.data + r[k][0], r[k][1]);
    return n == 3 ? static_cast<int>(r[2][1] / static_cast<size_t>(lineHeight)) : 0;
}

// The key of a drawText (everything its pixels depend on), the box, in surface coordinates, that its
// glyphs and background may write, and where it leaves the text cursor. False when they write nothing.
bool keptTextKey(const GfxPane* pane, int x, int y, const TextColourTable* table, const char* text,
                 KeptDrawKey& key, GfxPane* box, int* endX, int* endY) {
    if (!key.putPane(pane)) return false;
    key.put(x);
    key.put(y);
    key.put(gLeftMargin);
    key.put(gTextBackground);
    key.put(gFixedWidth);
    key.put(gCurrentFont.size);
    key.put(table->c, 256);
    key.put(text, std::strlen(text) + 1);
    size_t head[3][2];
    if (gfxGlyphReadRanges(gCurrentFont, 0, head) > 0) key.put(gCurrentFont.data + head[0][0], head[0][1]);
    // The walk of drawText, for the box and the cursor.
    const int lineHeight = gfxFontLineHeight(gCurrentFont);
    const int cell = gFixedWidth ? putGlyphKey(key, gCurrentFont, 'W', lineHeight) : 0;
    int64_t bx0 = INT64_MAX, by0 = INT64_MAX, bx1 = INT64_MIN, by1 = INT64_MIN;
    int cx = x, cy = y;
    layOutText(text, cx, cy, lineHeight, [&](int ch, int gx, int gy) {
        const int w = putGlyphKey(key, gCurrentFont, ch, lineHeight);
        const int shift = gFixedWidth && w < cell ? (cell - w) / 2 : 0;
        if (w > 0) {
            bx0 = std::min<int64_t>(bx0, gx);
            bx1 = std::max<int64_t>(bx1, static_cast<int64_t>(gx) + shift + w - 1);
            by0 = std::min<int64_t>(by0, gy);
            by1 = std::max<int64_t>(by1, static_cast<int64_t>(gy) + lineHeight - 1);
        }
        return gFixedWidth ? cell : w;
    });
    *endX = cx;
    *endY = cy;
    return bx0 <= bx1 && keptDrawBox(pane, bx0, by0, bx1, by1, box);
}

// Formats into the shared buffer; output that does not fit is cut.
void formatShared(const char* format, va_list ap) {
    formatText(gTextBuffer, sizeof gTextBuffer, format, ap);
}

// What formatShared makes of "%s" with text: the text cut to the buffer ("(null)" for none).
void copyShared(const char* text) {
    if (text == gTextBuffer) {
        // Formatted there already: only the cut at the buffer's end could change it.
        gTextBuffer[sizeof gTextBuffer - 1] = 0;
        return;
    }
    if (!text) text = "(null)";
    const size_t n = strnlen(text, sizeof gTextBuffer - 1);
    std::memmove(gTextBuffer, text, n); // the text may lie in the buffer itself
    gTextBuffer[n] = 0;
}

} // namespace

GfxFont fontByName(const char* name) {
    if (!name) return gDefaultFont;
    for (const TqFont& f : kTqFonts)
        if (strcasecmp(name, f.name) == 0) return gFonts[f.id].data ? gFonts[f.id] : gDefaultFont;
    for (int i = 0; i < kFontCount; ++i)
        if (strcasecmp(name, kFontNames[i]) == 0) return gFonts[i];
    return gDefaultFont;
}

void initTextColourTables(int font1Background) {
    gFont1Background = font1Background;
    for (int t = 0; t < 6; ++t) {
        std::memset(gTextColours[t].c, 0, 256);
        gTextColours[t].c[9] = static_cast<uint8_t>(kInks[t]);
        if (font1Background >= 0 && font1Background < 256) gTextColours[t].c[font1Background] = 255;
    }
}

void setTableInk(int table, int ink) {
    if (table >= 0 && table < 6) gTextColours[table].c[9] = static_cast<uint8_t>(ink);
}

void resetTextColours() {
    for (int t = 0; t < 6; ++t)
        gTextColours[t].c[9] = static_cast<uint8_t>(kInks[t]);
}

int fontLineHeight() {
    return gfxFontLineHeight(gCurrentFont);
}

void drawText(const GfxPane* pane, int x, int y, const TextColourTable* table, const char* text) {
    if (gTextDrawHook) gTextDrawHook(pane, x, y, table, text);
    gTextY = static_cast<int16_t>(y);
    if (!text) return;
    if (!table) table = &gTextColours[0];
    // The pane's number only where a text log takes it (the log is off in most runs).
    if (sysTextLogEnabled()) shellLogText(paneNumberOf(pane), x, y, table->c[9], text);
    // Under a KeptTextsScope: whether the glyphs are already there as this draw would put them.
    KeptDraw* kept = nullptr;
    GfxPane box{};
    bool hasBox = false;
    static KeptDrawKey key; // one thread draws
    if (gKeeping && pane) {
        if (gKeeping->texts.size() <= gKeptNext) gKeeping->texts.resize(gKeptNext + 1);
        kept = &gKeeping->texts[gKeptNext++];
        key.n = 0;
        int endX = 0, endY = 0;
        hasBox = keptTextKey(pane, x, y, table, text, key, &box, &endX, &endY);
        if (hasBox && keptDrawStands(*kept, key, box)) {
            ++gKeeping->skipped;
            gTextX = static_cast<int16_t>(endX); // only the cursor moves
            gTextY = static_cast<int16_t>(endY);
            return;
        }
    }
    GfxFontHead font;
    gfxReadFontHead(gCurrentFont, &font); // a bad font: no glyph, lines of height 0
    const int lineHeight = font.lineHeight;
    const int cell = gFixedWidth ? gfxHeadCharWidth(font, 'W') : 0;
    if (!pane) {
        // Nothing to draw on: the cursor moves as a draw would move it.
        layOutText(text, x, y, lineHeight,
                   [&](int ch, int, int) { return gFixedWidth ? cell : gfxHeadCharWidth(font, ch); });
    } else {
        layOutText(text, x, y, lineHeight, [&](int ch, int gx, int gy) {
            if (!gFixedWidth && gTextBackground == -1) {
                // The glyph's width comes with its draw (0 only when it has none, or the pane has no
                // surface).
                const int w = gfxHeadDrawGlyph(pane, gx, gy, font, ch, table->c);
                return w != 0 ? w : gfxHeadCharWidth(font, ch);
            }
            const int w = gfxHeadCharWidth(font, ch);
            const int shift = gFixedWidth && w < cell ? (cell - w) / 2 : 0;
            if (gTextBackground != -1 && w > 0)
                for (int r = 0; r < lineHeight; ++r)
                    gfxLine(pane, gx, gy + r, gx + w - 1, gy + r, gTextBackground);
            gfxHeadDrawGlyph(pane, gx + shift, gy, font, ch, table->c);
            return gFixedWidth ? cell : w;
        });
    }
    gTextX = static_cast<int16_t>(x);
    gTextY = static_cast<int16_t>(y);
    if (kept) keepDraw(*kept, key, hasBox ? &box : nullptr);
}

void KeptDrawKey::put(const void* p, size_t len) {
    if (len == 0) return; // an empty text hands no bytes, and memcpy takes no null pointer
    if (n + len > buf.size()) buf.resize(std::max(2 * buf.size(), n + len + 1024));
    std::memcpy(buf.data() + n, p, len);
    n += len;
}

bool KeptDrawKey::putPane(const GfxPane* pane) {
    GfxPaneGeometry g;
    if (!gfxPaneGeometryOf(pane, &g)) return false;
    put(pane->surface);
    put(g);
    return true;
}

bool keptDrawStands(const KeptDraw& kept, const KeptDrawKey& key, const GfxPane& box) {
    return key.n == kept.keyLength && (key.n == 0 || std::memcmp(key.buf.data(), kept.key.data(), key.n) == 0) &&
           gfxPaneShowsKept(&box, kept.box);
}

void keepDraw(KeptDraw& kept, KeptDrawKey& key, const GfxPane* box) {
    kept.key.swap(key.buf);
    kept.keyLength = key.n;
    key.n = 0;
    if (!box || !gfxKeepPane(box, &kept.box)) kept.box.valid = false;
}

bool keptDrawBox(const GfxPane* pane, int64_t x0, int64_t y0, int64_t x1, int64_t y1, GfxPane* box) {
    // Within the pane, as every draw is clipped to it.
    const int64_t X0 = std::max<int64_t>(pane->x0, pane->x0 + x0), X1 = std::min<int64_t>(pane->x1, pane->x0 + x1);
    const int64_t Y0 = std::max<int64_t>(pane->y0, pane->y0 + y0), Y1 = std::min<int64_t>(pane->y1, pane->y0 + y1);
    if (X0 > X1 || Y0 > Y1) return false;
    *box = GfxPane{pane->surface, static_cast<int>(X0), static_cast<int>(Y0), static_cast<int>(X1),
                   static_cast<int>(Y1)};
    return true;
}

KeptTextsScope::KeptTextsScope(KeptTexts& kept) : saved_(gKeeping), savedNext_(gKeptNext) {
    gKeeping = &kept;
    gKeptNext = 0;
    kept.skipped = 0;
}

KeptTextsScope::~KeptTextsScope() {
    gKeeping = saved_;
    gKeptNext = savedNext_;
}

void printTextAt(int x, int y, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    formatShared(format, ap);
    va_end(ap);
    drawText(paneFor(gCurrentPane), x, y, &gTextColours[0], gTextBuffer);
}

void printStringAt(int x, int y, const char* text) {
    copyShared(text);
    drawText(paneFor(gCurrentPane), x, y, &gTextColours[0], gTextBuffer);
}

void printTextWithin(int x, int y, int right, const char* text) {
    if (x + textWidth(text) > right) {
        ScopedFont narrow(kFont2);
        printStringAt(x, y, text);
    } else {
        printStringAt(x, y, text);
    }
}

void printAtInColour(int x, int y, const TextColourTable* table, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    formatShared(format, ap);
    va_end(ap);
    drawText(paneFor(gCurrentPane), x, y, table, gTextBuffer);
}

void printAtTextCursor(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    formatShared(format, ap);
    va_end(ap);
    drawText(paneFor(gCurrentPane), gTextX, gTextY, &gTextColours[0], gTextBuffer);
}

void printStringAtTextCursor(const char* text) {
    copyShared(text);
    drawText(paneFor(gCurrentPane), gTextX, gTextY, &gTextColours[0], gTextBuffer);
}

void printCentred(int right, int bottom, int x, int y, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    formatShared(format, ap);
    va_end(ap);
    int px = right < 0 ? -right : (x + right - textWidth(gTextBuffer)) / 2;
    int py = bottom < 0 ? -bottom : (y + bottom - fontLineHeight()) / 2;
    drawText(paneFor(gCurrentPane), px, py, &gTextColours[0], gTextBuffer);
}

void setTextCursor(int x, int y) {
    gTextX = static_cast<int16_t>(x);
    gTextY = static_cast<int16_t>(y);
}

void selectFont(GfxFont font) {
    gCurrentFont = font;
}

int textWidth(const char* text) {
    if (!text || !*text) return 0;
    GfxFontHead font;
    if (!gfxReadFontHead(gCurrentFont, &font)) return 0;
    if (gFixedWidth) return gfxHeadCharWidth(font, 'W') * static_cast<int>(std::strlen(text));
    int w = 0;
    for (const char* p = text; *p; ++p)
        w += gfxHeadCharWidth(font, static_cast<unsigned char>(*p));
    return w;
}

void setTextDrawHook(TextDrawHook hook) {
    gTextDrawHook = hook;
}

int takeTypedKeys(char* buffer, size_t* len, size_t limit, bool* erased, bool* changed) {
    *erased = *changed = false;
    int key = 0;
    while (key != 13 && key != 27) {
        refillLastKey();
        if (gLastKey == 0) break;
        key = gLastKey;
        gLastKey = 0;
        if (key >= 32 && key <= 122) {
            if (*len < limit) {
                buffer[(*len)++] = static_cast<char>(key);
                buffer[*len] = 0;
                *changed = true;
            }
        } else if (key == 8) {
            if (*len > 0) {
                buffer[--*len] = 0;
                *erased = *changed = true;
            }
        } else if (key == 27) {
            buffer[*len = 0] = 0;
            *changed = true;
        }
    }
    return key;
}

namespace {

int editLoop(int pane, char* buffer, const char* prompt, bool clear, int maxLength, int x, int y,
             const char* def) {
    (void)pane;
    if (clear) buffer[0] = 0;
    if (def) std::snprintf(buffer, static_cast<size_t>(maxLength < 120 ? maxLength : 120), "%s", def);
    size_t len = std::strlen(buffer);
    const size_t limit = static_cast<size_t>(maxLength - 1 < 119 ? maxLength - 1 : 119);
    if (len > limit) buffer[len = limit] = 0;
    auto show = [&] {
        if (prompt)
            printTextAt(x, y, "%s %s", prompt, buffer);
        else
            printStringAt(x, y, buffer);
    };
    for (;;) {
        show();
        updateScreen();
        shellServiceMessages();
        bool erased = false, changed = false;
        const int key = takeTypedKeys(buffer, &len, limit, &erased, &changed);
        if (erased) gfxFillPane(paneFor(gCurrentPane), 12);
        if (key == 13 && changed) show(); // the line as it was entered, when the ENTER came with it
        if (key == 13) return 1;
        if (key == 27) return 0;
        if (shellQuitRequested()) return 0;
    }
}

} // namespace

char* inputText(int pane, char* buffer, bool clear, int maxLength, int x, int y, const char* def) {
    if (!buffer || maxLength < 1) return buffer;
    editLoop(pane, buffer, nullptr, clear, maxLength, x, y, def);
    return buffer;
}

char* inputTextAtCursor(int pane, char* buffer, bool clear, int maxLength) {
    return inputText(pane, buffer, clear, maxLength, gTextX, gTextY, nullptr);
}

int promptText(int pane, char* buffer, const char* prompt, bool clear, int maxLength, int x, int y,
               const char* def) {
    if (!buffer || maxLength < 1) return 0;
    return editLoop(pane, buffer, prompt ? prompt : "", clear, maxLength, x, y, def);
}

namespace {

void startPrompt(int pane) {
    gLeftMargin = 1;
    gCurrentPane = pane;
    gfxFillPane(paneFor(pane), 12);
}

} // namespace

int32_t promptNumber(int pane, const char* prompt) {
    startPrompt(pane);
    flushKeys();
    char buf[120] = {};
    if (!promptText(pane, buf, prompt, true, 120, 3, 3, nullptr)) return -9999;
    return parseInteger(buf);
}

uint16_t promptUnsigned(int pane, const char* prompt) {
    startPrompt(pane);
    flushKeys();
    char buf[120] = {};
    if (!promptText(pane, buf, prompt, true, 120, 3, 3, nullptr)) return 0;
    int32_t v = parseInteger(buf);
    return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

int32_t promptNumberWithDefault(int pane, const char* prompt, int32_t def) {
    startPrompt(pane);
    printStringAt(3, 3, prompt ? prompt : "");
    updateScreen();
    char buf[120];
    std::snprintf(buf, sizeof buf, "%d", def);
    inputTextAtCursor(pane, buf, false, 120);
    return parseInteger(buf);
}

int32_t promptByte(int pane, const char* prompt, int32_t def) {
    int32_t v = promptNumberWithDefault(pane, prompt, def);
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

int32_t parseInteger(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > 2147483648LL) v = 2147483648LL; // saturate instead of overflowing
    }
    if (neg) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<int32_t>(v);
}
