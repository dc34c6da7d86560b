#pragma once
// Text output of every screen: bitmap fonts drawn glyph by glyph through colour tables, bounded
// printf-style output, and the one-line editor behind the prompts.
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"

struct TextColourTable {
    uint8_t c[256];
};

using TextDrawHook = void (*)(const GfxPane* pane, int x, int y, const TextColourTable* table,
                              const char* text);

inline constexpr int kTextBufferSize = 622;

extern GfxFont gCurrentFont;
extern GfxFont gDefaultFont;
extern int16_t gTextX, gTextY;  // the text cursor
extern int16_t gLeftMargin;     // where a newline returns to
extern int16_t gTextBackground; // -1 none
extern uint8_t gFixedWidth;
extern char gTextBuffer[kTextBufferSize];
extern TextColourTable gTextColours[6];  // inks 10, 11, 14, 15, 13, 118
extern TextColourTable* gButtonStyle[5]; // per button state value 0..4
extern int gFont1Background;             // background value of font1 (entry 255 in the tables)

// The loaded fonts, by their file names.
enum FontId : int { kFont1, kFont2, kSpFont4, kSpFont6, kSpFont1, kSpFont7, kSpFont8, kFontCount };
extern GfxFont gFonts[kFontCount];
// "font1", "spfont1", ... or a "tqfont" name (through the one table of those names; the default
// font while its font is not loaded); the default font when unknown.
GfxFont fontByName(const char* name);

// The colour tables' inks at entry 9, background entry 255, everything else 0.
void initTextColourTables(int font1Background);
void setTableInk(int table, int ink);
void resetTextColours();

void drawText(const GfxPane* pane, int x, int y, const TextColourTable* table, const char* text);

// A draw whose pixels do not depend on those under it (glyphs, fills, lines, copies of pixels its key
// covers), kept so that it can be left out when drawing it again would change no pixel: its key
// (everything the draw depends on) is the same, and every pixel of the box it may write still shows
// what it left there.
struct KeptDraw {
    std::vector<uint8_t> key; // the key's first keyLength bytes
    size_t keyLength = 0;
    GfxKeptPane box; // the box, as the draw left it
};
// Builds a key; kept for its capacity between draws.
struct KeptDrawKey {
    std::vector<uint8_t> buf;
    size_t n = 0;
    void put(const void* p, size_t len);
    template <typename T>
    void put(const T& v) {
        put(&v, sizeof v);
    }
    // The pane's surface and where it lies (the draws' coordinates are relative to it); false for a
    // pane on no surface.
    bool putPane(const GfxPane* pane);
};
// Whether the draw with this key and box would change no pixel.
bool keptDrawStands(const KeptDraw& kept, const KeptDrawKey& key, const GfxPane& box);
// After the draw: keeps its key (taking the buffer) and box (nullptr: none, it wrote nothing).
void keepDraw(KeptDraw& kept, KeptDrawKey& key, const GfxPane* box);
// The box (x0, y0)-(x1, y1) in pane coordinates, within the pane, as a pane of its own; false when
// nothing of it lies within the pane.
bool keptDrawBox(const GfxPane* pane, int64_t x0, int64_t y0, int64_t x1, int64_t y1, GfxPane* box);

// Texts that a screen draws again and again in one place (the mission panel, at every tenth unit of a
// computer turn). While a KeptTextsScope is open, its n-th drawText draws no glyph when the n-th of
// the scope before is a kept draw that stands (the same text with the same font bytes, colours, pane
// and settings). The text is logged and its hook called as ever.
struct KeptTexts {
    std::vector<KeptDraw> texts;
    int skipped = 0; // texts of the last scope drawn without their glyphs (for tests)
};
class KeptTextsScope {
  public:
    explicit KeptTextsScope(KeptTexts& kept);
    ~KeptTextsScope();
    KeptTextsScope(const KeptTextsScope&) = delete;
    KeptTextsScope& operator=(const KeptTextsScope&) = delete;

  private:
    KeptTexts* saved_;
    size_t savedNext_;
};
void printTextAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void printAtInColour(int x, int y, const TextColourTable* table, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void printAtTextCursor(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printTextAt(x, y, "%s", text) and printAtTextCursor("%s", text) without a second format of a text
// that is already formatted: the same shared buffer (cut as the format would cut it), the same draw.
void printStringAt(int x, int y, const char* text);
void printStringAtTextCursor(const char* text);
void printCentred(int right, int bottom, int x, int y, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void setTextCursor(int x, int y);
void selectFont(GfxFont font);
int textWidth(const char* text);
int fontLineHeight();
void setTextDrawHook(TextDrawHook hook);

// Selects one of the game's fonts while it lives (when that font is loaded) and then restores the
// font before it: labels that must keep clear of their neighbours take the condensed "font2".
class ScopedFont {
  public:
    explicit ScopedFont(FontId id) : saved_(gCurrentFont) {
        if (gFonts[id].data) selectFont(gFonts[id]);
    }
    ~ScopedFont() { selectFont(saved_); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

  private:
    GfxFont saved_;
};
// Prints text at (x, y) in the current font, or in "font2" when the current one would carry it past
// x = right.
void printTextWithin(int x, int y, int right, const char* text);

// The line editor. buffer holds at least min(maxLength, 120) bytes.
char* inputText(int pane, char* buffer, bool clear, int maxLength, int x, int y, const char* def);
char* inputTextAtCursor(int pane, char* buffer, bool clear, int maxLength);
int promptText(int pane, char* buffer, const char* prompt, bool clear, int maxLength, int x, int y,
               const char* def);
int32_t promptNumber(int pane, const char* prompt);
uint16_t promptUnsigned(int pane, const char* prompt);
int32_t promptNumberWithDefault(int pane, const char* prompt, int32_t def);
int32_t promptByte(int pane, const char* prompt, int32_t def);
int32_t parseInteger(const char* text);
// One step of a line editor: every key that waits is taken into buffer (len characters, at most
// limit), in order, up to and including an ENTER (13) or ESC (27, which empties the buffer), so that
// a line typed ahead or pasted in one burst arrives whole. Returns the last key taken (0 for none);
// *erased tells whether a BACKSPACE shortened the line, *changed whether anything changed.
int takeTypedKeys(char* buffer, size_t* len, size_t limit, bool* erased, bool* changed);
