// A two-button screen drawn with the graphics layer, driven by an input script to a screenshot.
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "platform/syslayer/syslayer.h"
#include "platform/win/files.h"
#include "tests/support/platform/syslayer/screen_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 5 x 7 bitmap of the few letters the labels use; each row's low five bits, leftmost high.
struct Glyph {
    char ch;
    uint8_t rows[7];
};
// Both drawLabel and inkPixels skip a character that has no entry here, so a label with a new
// letter needs its glyph added first. Row 0x11 is 10001 in binary and lights the outer two
// columns.
const Glyph kGlyphs[] = {
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

// The values are indices into the palette the test sets, so the order must match its colours
// table.
enum Colour : uint8_t { kBlack = 0, kFace = 1, kChosen = 2, kInk = 3, kHover = 4 };

// Coordinates are relative to the pane. Each glyph cell becomes a 3 x 3 block, with k running over
// its nine pixels, and letters stand 18 apart: five columns of 3 and a gap of 3. From x = 20, YES
// starts its letters at 20, 38 and 56.
void drawLabel(const GfxPane* pane, int x, int y, const char* text) {
    // Logged before the loop moves x, so the entry holds the label's starting point.
    sysLogText(5, x, y, kInk, text);
    for (const char* p = text; *p; ++p, x += 18)
        for (const Glyph& g : kGlyphs)
            if (g.ch == *p)
                for (int r = 0; r < 7; ++r)
                    for (int c = 0; c < 5; ++c)
                        if (g.rows[r] & (0x10 >> c))
                            for (int k = 0; k < 9; ++k)
                                gfxWritePixel(pane, x + c * 3 + k % 3, y + r * 3 + k / 3, kInk);
}

// x1 and y1 lie just past the button, while panes and lines take inclusive corners, hence the - 1
// wherever one is drawn. YES covers columns 100 to 259.
struct Button {
    int x0, y0, x1, y1;
    const char* label;
};
const Button kButtons[2] = {{100, 200, 260, 260, "YES"}, {380, 200, 540, 260, "NO"}};

// Filled by screenProc and read by the screen loop. A click stays set until the loop takes it, and
// a second one before that replaces it; the key is not cleared by the loop. A mouse at -1, -1 lies
// over neither button.
struct ScreenInput {
    int mouseX = -1, mouseY = -1;
    bool click = false;
    int clickX = 0, clickY = 0;
    int key = 0;
} gIn;

// Only records input; twoButtonScreen acts on it after sysServiceMessages returns. Messages it has
// no case for go on to the default procedure.
intptr_t screenProc(void* w, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
    case SYS_WM_MOUSEMOVE:
        gIn.mouseX = sysParamX(lParam);
        gIn.mouseY = sysParamY(lParam);
        return 0;
    case SYS_WM_LBUTTONDOWN:
        gIn.click = true;
        gIn.clickX = sysParamX(lParam);
        gIn.clickY = sysParamY(lParam);
        return 0;
    case SYS_WM_CHAR:
        gIn.key = static_cast<int>(wParam & 0xFF);
        return 0;
    default:
        return sysDefWindowProc(w, msg, wParam, lParam);
    }
}

// Returns the button's number from 1, leaving 0 for a point outside both. The right and bottom
// bounds are exclusive: x = 259 hits YES, x = 260 does not.
int hit(int x, int y) {
    for (int i = 0; i < 2; ++i)
        if (x >= kButtons[i].x0 && x < kButtons[i].x1 && y >= kButtons[i].y0 && y < kButtons[i].y1)
            return i + 1;
    return 0;
}

// The screen loop: service, act on a click, draw, present; ESC leaves with the button chosen.
int twoButtonScreen(int surface) {
    int chosen = 0;
    GfxPane* whole = gfxCreatePane(surface, 0, 0, 639, 479);
    for (;;) {
        sysServiceMessages();
        if (gIn.click) {
            gIn.click = false;
            // A click beside the buttons gives 0 and leaves the earlier choice standing.
            if (int b = hit(gIn.clickX, gIn.clickY)) chosen = b;
        }
        // Tested after the click, so a click delivered in the same service call as ESC still
        // counts. Leaving here skips the drawing, and the last frame presented stays as it was.
        if (gIn.key == 0x1B) break;
        gfxFillPane(whole, kBlack);
        for (int i = 0; i < 2; ++i) {
            const Button& b = kButtons[i];
            GfxPane face{surface, b.x0, b.y0, b.x1 - 1, b.y1 - 1};
            // The choice takes precedence over hovering. With the mouse over neither button hit
            // gives 0, which equals no i + 1.
            int colour = chosen == i + 1 ? kChosen : hit(gIn.mouseX, gIn.mouseY) == i + 1 ? kHover : kFace;
            gfxFillPane(&face, colour);
            gfxLine(whole, b.x0, b.y0, b.x1 - 1, b.y0, kInk);
            gfxLine(whole, b.x0, b.y1 - 1, b.x1 - 1, b.y1 - 1, kInk);
            drawLabel(&face, 20, 20, b.label);
        }
        gfxBeginPresent(surface, 1);
        gfxEndPresent(surface, 1);
    }
    gfxDestroyPane(whole);
    return chosen;
}

// Pixels a label covers: each set bit of its glyphs drawn 3 x 3.
int inkPixels(const char* text) {
    // Walks the glyphs just as drawLabel does, so the two must change together. YES has 10 + 18 +
    // 15 set bits, which makes 387 pixels; NO has 17 + 16, which makes 297.
    int n = 0;
    for (const char* p = text; *p; ++p)
        for (const Glyph& g : kGlyphs)
            if (g.ch == *p)
                for (uint8_t row : g.rows)
                    n += 9 * __builtin_popcount(row);
    return n;
}

// Packs the three bytes as 0xRRGGBB, so a face of 90, 90, 90 reads 0x5A5A5A. The point must lie
// inside the image, as nothing here checks it.
uint32_t pixelAt(const ImageRgb& img, int x, int y) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

// Runs the loop under the script, then checks the result by three routes: the returned choice, the
// text log and the pixels of the saved picture.
TEST(SysScreen, ScriptedClickReachesTheRightButtonAndTheShotShowsIt) {
    gfxReset();
    SysScreenDriver d(640, 480);
    ASSERT_TRUE(d.started());
    uint8_t pal[768] = {};
    const uint8_t colours[5][3] = {{0, 0, 0}, {90, 90, 90}, {0, 200, 0}, {255, 255, 255}, {0, 0, 200}};
    // Fills the first five entries, 15 bytes; the rest of the palette stays black.
    std::memcpy(pal, colours, sizeof colours);
    gfxSetPalette(pal);
    int surface = gfxCreateSurface(640, 480);
    ASSERT_NE(surface, 0);
    d.setWindowProc(&screenProc);
    // The input is a global and keeps its last key, so a leftover ESC would end the loop on its
    // first pass.
    gIn = ScreenInput{};
    std::string shot = ::testing::TempDir() + "sys_two_buttons.png";
    // Removes a picture left by an earlier run, which could otherwise pass for this run's shot.
    winDeleteFile(shot);
    // The pointer first rests on YES, then the click at 450, 230 falls within NO's 380 to 539 and
    // 200 to 259, so hit gives 2.
    d.queue({"move 150 230", "idle 2", "click 450 230", "idle 1", "shot " + shot, "key ESC"});
    // Starts at -1 because 0 is a real result, meaning that no button was chosen.
    int chosen = -1;
    EXPECT_EQ(d.run([&] { chosen = twoButtonScreen(surface); }, 1000), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(chosen, 2);
    EXPECT_TRUE(d.textLogHas("5 20 20 3 YES"));
    EXPECT_TRUE(d.textLogHas("5 20 20 3 NO"));

    ImageRgb img;
    std::string err;
    ASSERT_TRUE(readPngRgb(shot, &img, &err)) << err;
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    EXPECT_EQ(pixelAt(img, 10, 10), 0x000000u);   // background
    EXPECT_EQ(pixelAt(img, 105, 250), 0x5A5A5Au); // YES: plain face (the mouse has left it)
    EXPECT_EQ(pixelAt(img, 385, 250), 0x00C800u); // NO: chosen
    EXPECT_EQ(pixelAt(img, 150, 200), 0xFFFFFFu); // the top edge
    int ink[2] = {0, 0};
    // The first and last rows are left out because the border lines there are drawn in the same
    // ink. No side edges are drawn, so the columns run the full width.
    for (int i = 0; i < 2; ++i)
        for (int y = kButtons[i].y0 + 1; y < kButtons[i].y1 - 1; ++y)
            for (int x = kButtons[i].x0; x < kButtons[i].x1; ++x)
                ink[i] += pixelAt(img, x, y) == 0xFFFFFFu;
    EXPECT_EQ(ink[0], inkPixels("YES")); // every stroke of the labels, nothing else
    EXPECT_EQ(ink[1], inkPixels("NO"));

    // The frame in memory is the frame of the shot, and a palette change shows at the next present.
    EXPECT_EQ(d.framePixel(385, 250), 0x00C800);
    // The surface keeps its index kChosen; only the colour behind it changes. The frame therefore
    // still reads 200 (0xC8) of green until the next present turns it into 100 (0x64).
    uint8_t green[3] = {0, 100, 0};
    gfxSetPaletteEntry(kChosen, green, 0);
    EXPECT_EQ(d.framePixel(385, 250), 0x00C800);
    gfxBeginPresent(surface, 1);
    gfxEndPresent(surface, 1);
    EXPECT_EQ(d.framePixel(385, 250), 0x006400);
    gfxDestroySurface(surface);
    gfxReset();
}

} // namespace

namespace {

// Queues a key press without a release. The event is zeroed first so that the fields not set here
// have defined values, and SDL copies it, so the local may go out of scope.
void pushSdlKey(SDL_Keycode k) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

} // namespace

// Feeds events straight into SDL's queue, without a script, and polls after each one.
TEST(SysScreen, APictureShowsOverTheFrameUntilOneOfItsKeysEndsIt) {
    SysScreenDriver d(640, 480);
    ASSERT_TRUE(d.started());
    std::vector<uint8_t> rgb(320 * 200 * 3, 200);
    EXPECT_FALSE(sysShowPicture(nullptr, 320, 200));
    EXPECT_FALSE(sysShowPicture(rgb.data(), 0, 200));
    ASSERT_TRUE(sysShowPicture(rgb.data(), 320, 200));
    EXPECT_FALSE(sysPollPictureEnd()); // nothing typed yet
    // Other keys and mouse clicks do not end it; ENTER, ESC and the space bar do.
    pushSdlKey(SDLK_a);
    EXPECT_FALSE(sysPollPictureEnd());
    SDL_Event click;
    std::memset(&click, 0, sizeof click);
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&click);
    EXPECT_FALSE(sysPollPictureEnd());
    // The picture is not shown again between the keys: a poll that returns true does not stop the
    // next key from being reported too.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE}) {
        pushSdlKey(k);
        EXPECT_TRUE(sysPollPictureEnd()) << k;
    }
    sysHidePicture();
    // A window closed while the picture shows ends it, and the close still reaches the window.
    ASSERT_TRUE(sysShowPicture(rgb.data(), 320, 200));
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(sysPollPictureEnd());
    sysHidePicture();
    // Cleared after the poll, so a close message found below must have arrived during the service
    // call that follows.
    SysScreenDriver::clearMessages();
    d.service(2);
    bool closed = false;
    for (const SysDriverMessage& m : SysScreenDriver::messages())
        closed = closed || m.msg == SYS_WM_CLOSE;
    EXPECT_TRUE(closed);
}
