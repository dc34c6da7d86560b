#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Text : ::testing::Test {
    SysScreenDriver driver;
    void SetUp() override {
        ASSERT_EQ(shellfix::startShell(shellfix::makeGameFolder("text")), 0);
        driver.setWindowProc(mainWindowProc);
        gCurrentPane = kPaneScreen;
        gLeftMargin = 0;
    }
    void TearDown() override { shellfix::stopShell(); }
    int pixel(int x, int y) { return gfxReadPixel(gBackPane, x, y); }
    // In fixed-width cells on a background of 33.
    void printCellsOnBackground(int x, int y, const char* text) {
        gFixedWidth = 1;
        gTextBackground = 33;
        printTextAt(x, y, "%s", text);
        gTextBackground = -1;
        gFixedWidth = 0;
    }
};

TEST_F(Text, NewlineReturnsToTheLeftMarginOneLineLower) {
    gfxFillPane(gBackPane, 0);
    printTextAt(20, 30, "A\nB");
    EXPECT_EQ(pixel(20, 31), 10); // A's bar in the default ink
    EXPECT_EQ(pixel(0, 41), 10);  // B at the margin, one line (10) lower
    EXPECT_EQ(gTextX, 6);
    EXPECT_EQ(gTextY, 40);
}

TEST_F(Text, FixedWidthCellsCentreNarrowGlyphs) {
    gfxFillPane(gBackPane, 0);
    gFixedWidth = 1;
    printTextAt(0, 0, "il");
    gFixedWidth = 0;
    EXPECT_EQ(gTextX, 16);       // two cells of the width of W
    EXPECT_EQ(pixel(3, 1), 10);  // i shifted by (8 - 2) / 2
    EXPECT_EQ(pixel(11, 1), 10); // l in the second cell
    EXPECT_EQ(pixel(0, 1), 0);
}

TEST_F(Text, BackgroundCoversOnlyTheGlyphWidth) {
    gfxFillPane(gBackPane, 0);
    printCellsOnBackground(0, 0, "i");
    EXPECT_EQ(pixel(0, 0), 33);
    EXPECT_EQ(pixel(1, 0), 33);
    EXPECT_EQ(pixel(2, 0), 0);
}

TEST_F(Text, CentredNegativeRightIsAnAbsolutePosition) {
    driver.clearTextLog();
    printCentred(-4, 20, 0, 0, "%s", "HINT");
    EXPECT_TRUE(driver.textLogHas("4 5"));
}

TEST_F(Text, SharedBufferIsBounded) {
    std::string huge(5000, 'x');
    printTextAt(0, 0, "%s", huge.c_str());
    EXPECT_EQ(std::string(gTextBuffer).size(), static_cast<size_t>(kTextBufferSize - 1));
}

TEST_F(Text, StringEntriesDrawWhatTheStringFormatDraws) {
    const std::string huge(5000, 'x');
    const char* texts[] = {"", "A\nB", "W i", huge.c_str(), nullptr};
    for (const char* t : texts) {
        for (bool cursor : {false, true}) {
            const auto draw = [&](bool plain) {
                gfxFillPane(gBackPane, 0);
                setTextCursor(7, 9);
                if (cursor)
                    plain ? printStringAtTextCursor(t) : printAtTextCursor("%s", t);
                else
                    plain ? printStringAt(3, 5, t) : printTextAt(3, 5, "%s", t);
                std::string seen =
                    std::string(gTextBuffer) + "|" + std::to_string(gTextX) + "," + std::to_string(gTextY);
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 40; ++x)
                        seen += static_cast<char>(pixel(x, y));
                return seen;
            };
            const std::string want = draw(false);
            EXPECT_EQ(draw(true), want) << (t ? t : "null") << cursor;
        }
    }
    // A text that already lies in the shared buffer.
    printTextAt(0, 0, "%s", "shared");
    printStringAt(0, 0, gTextBuffer);
    EXPECT_STREQ(gTextBuffer, "shared");
}

TEST_F(Text, WithNoPaneTheCursorMovesAsADrawMovesIt) {
    struct Case {
        const char* text;
        int fixed;
    } const cases[] = {{"A\nB", 0}, {"il", 1}, {"Wil\n\nlW", 0}, {"x\ty\n", 1}, {"", 0}};
    gLeftMargin = 3;
    for (const Case& c : cases) {
        gFixedWidth = c.fixed;
        drawText(paneFor(kPaneScreen), 20, 30, nullptr, c.text);
        const int16_t drawnX = gTextX, drawnY = gTextY;
        gTextX = gTextY = -1;
        drawText(nullptr, 20, 30, nullptr, c.text);
        EXPECT_EQ(gTextX, drawnX) << c.text;
        EXPECT_EQ(gTextY, drawnY) << c.text;
    }
    gFixedWidth = 0;
    gLeftMargin = 0;
    EXPECT_GT(textWidth("Wil"), 0); // the cases above laid real glyphs out
}

TEST_F(Text, ABadFontDrawsNothingAndOnlyANewlineMovesTheCursor) {
    const uint8_t cut[] = {'T', 'Q', 'F', 'N', 1, 0, 0, 0, 4, 0, 0, 0}; // the head cut short
    const GfxFont saved = gCurrentFont;
    for (const GfxFont bad : {GfxFont{}, GfxFont{cut, sizeof cut}}) {
        selectFont(bad);
        gLeftMargin = 4;
        gfxFillPane(gBackPane, 0);
        printTextAt(20, 30, "AB");
        EXPECT_EQ(gTextX, 20);
        EXPECT_EQ(gTextY, 30);
        printTextAt(20, 30, "A\nB\nC");
        EXPECT_EQ(gTextX, 4); // the margin, on the same row: the lines are 0 high
        EXPECT_EQ(gTextY, 30);
        printCellsOnBackground(20, 30, "W");
        EXPECT_EQ(gTextX, 20);
        EXPECT_EQ(textWidth("WWW"), 0);
        for (int y = 25; y < 45; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    }
    selectFont(saved);
    gLeftMargin = 0;
}

TEST_F(Text, PromptResults) {
    struct Case {
        std::vector<std::string> lines;
        int32_t number;
    } cases[] = {
        {{"key ESC"}, -9999},
        {{"key 1", "key 2", "key a", "key b", "key ENTER"}, 12},
        {{"key ENTER"}, 0},
        {{"key 4", "key {", "key 2", "key ENTER"}, 42},
        {{"key 5", "key 6", "key BACKSPACE", "key ENTER"}, 5},
    };
    for (const Case& c : cases) {
        for (const auto& l : c.lines)
            driver.queue(l);
        int32_t got = 1;
        driver.run([&] { got = promptNumber(kPaneMessage, "NUMBER"); });
        EXPECT_EQ(got, c.number) << c.lines[0];
    }
    int32_t b = 0;
    driver.queue({"key BACKSPACE", "key BACKSPACE", "key 3", "key 0", "key 0", "key ENTER"});
    driver.run([&] { b = promptByte(kPaneMessage, "BYTE", 17); });
    EXPECT_EQ(b, 255);
    driver.queue({"key BACKSPACE", "key BACKSPACE", "key -", "key 5", "key ENTER"});
    driver.run([&] { b = promptByte(kPaneMessage, "BYTE", 17); });
    EXPECT_EQ(b, 0);
    uint16_t u = 1;
    driver.queue({"key ESC"});
    driver.run([&] { u = promptUnsigned(kPaneMessage, "U"); });
    EXPECT_EQ(u, 0);
}

int gDraws = 0;
void postPerDraw(const GfxPane*, int, int, const TextColourTable*, const char*) {
    ++gDraws;
    if (gDraws == 1) sysPostMessage(SYS_WM_KEYDOWN, 'A', 0);
    if (gDraws == 2) sysPostMessage(SYS_WM_CHAR, 'a', 0);
    if (gDraws == 3) sysPostMessage(SYS_WM_CHAR, 13, 0);
}

TEST_F(Text, OneKeyPressReachesTheEditorOnce) {
    // The key-down and its character message arrive in separate passes of the editor.
    char buf[20] = {};
    gDraws = 0;
    setTextDrawHook(postPerDraw);
    driver.run([&] { inputText(kPaneMessage, buf, true, 20, 0, 0, nullptr); });
    setTextDrawHook(nullptr);
    EXPECT_STREQ(buf, "A");
}

TEST_F(Text, ALineTypedAheadReachesEveryEditorWholeAndInOrder) {
    // A `text` line delivers all its keys in one service, as a fast typist or a paste would.
    const std::string line = "ABCDEFGHIJ abcdefghij 01234567"; // 30 characters
    ASSERT_EQ(line.size(), 30u);
    struct Case {
        const char* what;
        int maxLength;
        std::string expected; // at most maxLength - 1 characters are kept
    } cases[] = {
        {"a save or map title", 32, line},
        {"a long name", 120, line},
        {"a twenty-character field", 20, line.substr(0, 19)},
    };
    for (const Case& c : cases) {
        char buf[120] = {};
        driver.queue({"text " + line, "key ENTER"});
        driver.run([&] { inputText(kPaneMessage, buf, true, c.maxLength, 0, 0, nullptr); });
        EXPECT_EQ(std::string(buf), c.expected) << c.what;
        int ok = 0;
        std::memset(buf, 0, sizeof buf);
        driver.queue({"text " + line, "key ENTER"});
        driver.run([&] { ok = promptText(kPaneMessage, buf, "NAME >", true, c.maxLength, 3, 3, nullptr); });
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(std::string(buf), c.expected) << c.what << " with a prompt";
    }
    // Keys typed ahead behind the line: a BACKSPACE takes the last character, ENTER ends it.
    char buf[40] = {};
    driver.queue({"text " + line, "key BACKSPACE", "text !", "key ENTER"});
    driver.run([&] { inputText(kPaneMessage, buf, true, 40, 0, 0, nullptr); });
    EXPECT_EQ(std::string(buf), line.substr(0, 29) + "!");
    // A number prompt takes a thirty-digit answer whole (and saturates it).
    int32_t n = 0;
    driver.queue({"text 000000000000000000000000000042", "key ENTER"});
    driver.run([&] { n = promptNumber(kPaneMessage, "NUMBER"); });
    EXPECT_EQ(n, 42);
}

// A draw made with keeping and the same draw made plainly from the same pixels leave the back pane
// alike (and the text cursor where it was). Returns what `left` says about the kept draw.
bool keptDrawsAsPlain(const std::function<void()>& kept, const std::function<void()>& plain,
                      const std::function<bool()>& left, const char* what) {
    GfxKeptPane before, withKept, plainly;
    EXPECT_TRUE(gfxKeepPane(gBackPane, &before));
    kept();
    const bool wasLeft = left();
    const int16_t keptX = gTextX, keptY = gTextY;
    EXPECT_TRUE(gfxKeepPane(gBackPane, &withKept));
    EXPECT_TRUE(gfxRestorePane(gBackPane, before));
    plain();
    EXPECT_TRUE(gfxKeepPane(gBackPane, &plainly));
    EXPECT_TRUE(withKept.pix == plainly.pix) << what;
    EXPECT_EQ(keptX, gTextX) << what;
    EXPECT_EQ(keptY, gTextY) << what;
    return wasLeft;
}

struct Change {
    const char* what;
    std::function<void()> apply, undo;
};

// Each change is made, the draw checked (it must be drawn again where `mustDraw`), the change undone
// and the draw checked again: the second draw after the undo is left out.
void expectKeptDrawsFollow(const std::vector<Change>& changes, const std::function<void()>& kept,
                           const std::function<void()>& plain, const std::function<bool()>& left,
                           const std::vector<const char*>& mayStay = {}) {
    for (const Change& c : changes) {
        c.apply();
        const bool wasLeft = keptDrawsAsPlain(kept, plain, left, c.what);
        if (std::find(mayStay.begin(), mayStay.end(), c.what) == mayStay.end()) {
            EXPECT_FALSE(wasLeft) << c.what;
        }
        c.undo();
        keptDrawsAsPlain(kept, plain, left, c.what);
        EXPECT_TRUE(keptDrawsAsPlain(kept, plain, left, c.what)) << c.what << ", undone";
    }
}

// A kept text draws no glyph only where drawing it would change no pixel: after each change below,
// the kept draw leaves the pane exactly as a plain draw over the same pixels does.
TEST_F(Text, KeptTextsDrawAgainWheneverTheirPixelsWouldDiffer) {
    KeptTexts kept;
    auto draw = [] {
        printTextAt(20, 30, "MISSION\n");
        printTextAt(20, 42, "Turn %2d", 7);
    };
    auto drawKept = [&] {
        KeptTextsScope scope(kept);
        draw();
    };
    auto bothLeft = [&] { return kept.skipped == 2; };
    gfxFillPane(gBackPane, 0);
    EXPECT_FALSE(keptDrawsAsPlain(drawKept, draw, bothLeft, "first draw"));
    EXPECT_TRUE(keptDrawsAsPlain(drawKept, draw, bothLeft, "as it stands"));
    // Still logged when left out.
    driver.clearTextLog();
    drawKept();
    EXPECT_EQ(kept.skipped, 2);
    EXPECT_TRUE(driver.textLogHas("MISSION"));
    EXPECT_TRUE(driver.textLogHas("Turn  7"));

    GfxFont font = gCurrentFont;
    uint8_t* fontBytes = const_cast<uint8_t*>(font.data);
    size_t r[3][2];
    ASSERT_EQ(gfxGlyphReadRanges(font, 'M', r), 3);
    const uint8_t inkOfM = fontBytes[r[2][0]];
    const int background = gfxFontBackground(font);
    // Another font: a copy whose M differs (the same bytes elsewhere draw the same, wherever they lie).
    std::vector<uint8_t> otherBytes(font.data, font.data + font.size);
    otherBytes[r[2][0]] = static_cast<uint8_t>(inkOfM == background ? 9 : background);
    const GfxFont other{otherBytes.data(), otherBytes.size()};
    const std::vector<Change> changes = {
        {"a glyph pixel painted over", [&] { gfxWritePixel(gBackPane, 21, 31, 77); }, [] {}},
        {"the box filled", [&] { gfxFillPane(gBackPane, 5); }, [&] { gfxFillPane(gBackPane, 0); }},
        {"a pixel beside the glyphs in the box", [&] { gfxWritePixel(gBackPane, 20, 30 + fontLineHeight() - 1, 3); },
         [] {}},
        {"a glyph's pixels changed in place",
         [&] { fontBytes[r[2][0]] = static_cast<uint8_t>(inkOfM == background ? 9 : background); },
         [&] { fontBytes[r[2][0]] = inkOfM; }},
        {"the ink", [] { setTableInk(0, 12); }, [] { setTableInk(0, 10); }},
        {"the background", [] { gTextBackground = 44; }, [] { gTextBackground = -1; }},
        {"fixed width", [] { gFixedWidth = 1; }, [] { gFixedWidth = 0; }},
        {"another font", [&] { selectFont(other); }, [&] { selectFont(font); }},
        {"the pane moved", [] { setPaneRect(kPaneScreen, 3, 2, 600, 400); },
         [] { setPaneRect(kPaneScreen, 0, 0, gScreenWidth, gScreenHeight); }},
        {"the clip limits", [] { gfxSetClipLimits(40, gScreenHeight - 1); },
         [] { gfxSetClipLimits(gScreenWidth - 1, gScreenHeight - 1); }},
        {"a write beside the box", [] { gfxFillRect(gBackPane, 0, 100, 50, 20, 6); }, [] {}},
    };
    expectKeptDrawsFollow(changes, drawKept, draw, bothLeft, {"a write beside the box"});
}

TEST(ParseInteger, LeadingDigitsRule) {
    EXPECT_EQ(parseInteger("  -12x"), -12);
    EXPECT_EQ(parseInteger("abc"), 0);
    EXPECT_EQ(parseInteger("+7"), 7);
    EXPECT_EQ(parseInteger(""), 0);
}

} // namespace
