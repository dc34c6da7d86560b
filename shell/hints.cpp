/*
 * Keeps the hint texts of the buttons and paints into one pane either the hint under the mouse or
 * details of the map hex there; the pauses, the message box and a few input helpers live here too.
 * Screens register texts through setButtonHint, and updateStatusLine looks them up as the mouse
 * moves. To avoid needless painting it remembers the last mouse position, the shown hint and the
 * shown unit, so code that draws over the box must reset these. The pauses go through a hook when
 * one is set and otherwise use the shell's own waiting loops, which keep serving window messages.
 */
#include "shell/hints.h"

#include "platform/gfx/gfx.h"
#include "platform/win/clock.h"
#include "shell/buttons.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

HintRec gHints[kHintCount];
int gHintsUsed = 0;
uint8_t gHintPhotoOn = 0, gHintPanelOn = 0, gHintPanelInk = 0, gEncyclopaediaMode = 0;
// Both button arrays are indexed by button id; showHint reads them only for ids 2 to 1000, and a
// photo entry of 0 means no photo.
int16_t gButtonPhoto[1001];
int16_t gButtonUnitType[1001];
int16_t gPhotoX = 240, gPhotoY = 40, gPanelX = 210, gPanelY = 120;
uint8_t gMouseOverMap = 0;
uint8_t gShiftModifierOn = 0;
// The hint now in the box, -1 for none. It is compared with gHoveredId, so the same hint isn't
// painted twice.
int16_t gShownHintId = -1;
// The unit whose details fill the box, or -1 when there is none or a hex is described instead.
int16_t gShownUnit = -1;
uint8_t gStatusHintsOn = 1;
uint8_t gHoverRangeOn = 0;
uint8_t gActionUnderWay = 0;

namespace {
// Mouse position at the last status line pass. updateStatusLine does nothing while it is
// unchanged; -1, -1 makes the next pass run.
int32_t gLastStatusX = -1, gLastStatusY = -1;
}

// Rewrites the entry that already has this id, or else takes the first free one. The text is cut
// to 99 characters; id 0 or a full table changes nothing.
void setButtonHint(int id, const char* format, ...) {
    char text[501];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    int slot = -1;
    // Id 0 marks free entries, so it must never count as a match here.
    for (int i = 0; i < kHintCount; ++i)
        if (gHints[i].id == id && id != 0) {
            slot = i;
            break;
        }
    if (slot < 0)
        for (int i = 0; i < kHintCount; ++i)
            if (gHints[i].id == 0) {
                slot = i;
                break;
            }
    if (slot < 0 || id == 0) return;
    gHints[slot].id = static_cast<int16_t>(id);
    size_t n = std::strlen(text);
    if (n > sizeof gHints[slot].text - 1) n = sizeof gHints[slot].text - 1;
    std::memcpy(gHints[slot].text, text, n);
    gHints[slot].text[n] = 0;
    // Found afresh as one past the highest used entry: entries 0 and 4 in use give 5. buttonHint
    // stops its search there, so a stale count would hide hints.
    gHintsUsed = 0;
    for (int i = 0; i < kHintCount; ++i)
        if (gHints[i].id != 0) gHintsUsed = i + 1;
}

// An empty text counts as no hint, which also keeps id 0 from matching a free entry. The pointer
// leads into gHints and its text changes when the entry is rewritten or cleared.
const char* buttonHint(int id) {
    for (int i = 0; i < gHintsUsed; ++i)
        if (gHints[i].id == id && gHints[i].text[0]) return gHints[i].text;
    return nullptr;
}

void clearButtonHints() {
    std::memset(gHints, 0, sizeof gHints);
    gHintsUsed = 0;
    gShownUnit = -1;
    gLastStatusX = gLastStatusY = -1;
    // Not -1: no hint has id 0, yet the value still says that something is shown, so the next pass
    // without a hint wipes the old text from the box.
    gShownHintId = 0;
}

// Returns the hint and status line switches to their starting values, along with the photo and
// panel positions. gShiftModifierOn is left as it is.
void resetStatusLine() {
    clearButtonHints();
    gHintPhotoOn = gHintPanelOn = gHintPanelInk = gEncyclopaediaMode = 0;
    gPhotoX = 240;
    gPhotoY = 40;
    gPanelX = 210;
    gPanelY = 120;
    gMouseOverMap = 0;
    gStatusHintsOn = 1;
    gHoverRangeOn = 0;
    gActionUnderWay = 0;
    std::memset(gButtonPhoto, 0, sizeof gButtonPhoto);
    std::memset(gButtonUnitType, 0, sizeof gButtonUnitType);
}

void setHintBox(int x0, int y0, int x1, int y1) {
    // The layout entry has to change with the pane, because setPanelPanes and drawMissionPanel
    // rebuild the panes from gLayout. layoutScreen computes the table anew and so drops this box.
    gLayout[4] = LayoutRect{x0, y0, x1, y1};
    setPaneRect(kPaneHint, x0, y0, x1, y1);
}

namespace {

int hintBoxHeight() {
    return gPaneRects[kPaneHint][3] - gPaneRects[kPaneHint][1];
}

// Paints the hint centred in its box and records its id, then adds the unit photo and the type
// panel if they are switched on. It prints into the current pane, which updateStatusLine has set
// to the hint pane.
void showHint(int id, const char* text, int clearColour) {
    gfxFillPane(paneFor(kPaneHint), clearColour);
    gTextBackground = static_cast<int16_t>(clearColour);
    printCentred(-4, hintBoxHeight(), 0, 0, "%s", text);
    updateScreen();
    gShownHintId = static_cast<int16_t>(id);
    // The panel depends on this switch too: with photos off, gHintPanelOn has no effect.
    if (!gHintPhotoOn) return;
    // The range keeps the id inside the 1001 entries of the button arrays; the panel call below
    // needs the same check.
    if (id >= 2 && id <= 1000 && gButtonPhoto[id] != 0) showHoverUnitPhoto(gButtonPhoto[id]);
    if (gHintPanelOn) {
        int32_t ox, oy;
        getScreenOrigin(&ox, &oy);
        GfxFont savedFont = gCurrentFont;
        if (gEncyclopaediaMode) {
            // The panel position is relative to the centred 640 by 480 area, hence the added
            // origin. This form is 220 by 320, the other one 235 by 223.
            setPaneRect(kPanePicture, gPanelX + ox, gPanelY + oy, gPanelX + ox + 220, gPanelY + oy + 320);
            selectFont(fontByName("font1"));
            setTableInk(0, 11);
        } else {
            setPaneRect(kPanePicture, gPanelX + ox - 15, gPanelY + oy + 13, gPanelX + ox + 220,
                        gPanelY + oy + 236);
            if (gHintPanelInk) setTableInk(0, 11);
        }
        gfxFillPane(paneFor(kPanePicture), 0);
        // The panel is drawn through the whole-screen pane without a text background, so both
        // settings are saved here and put back for the caller.
        int16_t savedBg = gTextBackground;
        int32_t savedPane = gCurrentPane;
        gTextBackground = -1;
        gCurrentPane = kPaneScreen;
        if (id >= 2 && id <= 1000 && gShellHooks.drawUnitTypePanel)
            gShellHooks.drawUnitTypePanel(gButtonUnitType[id]);
        gCurrentPane = savedPane;
        gTextBackground = savedBg;
        selectFont(gDefaultFont);
        (void)savedFont;
        setTableInk(0, 10);
    }
    updateScreenForPane(kPaneScreen);
}

} // namespace

// Runs in two steps after a mouse move: first the button hint, then, with trackMap, the hex or
// unit under the mouse. Wiping the box is put off to the end, so that map details can replace an
// old hint without being erased. The caller's pane and text background are restored.
void updateStatusLine(int clearColour, bool trackMap) {
    int32_t savedPane = gCurrentPane;
    int16_t savedBg = gTextBackground;
    gCurrentPane = kPaneHint;
    bool clearBox = false;
    // A button change under a resting mouse is not noticed until the mouse moves or the stored
    // position is reset.
    if (gMouseX != gLastStatusX || gMouseY != gLastStatusY) {
        gLastStatusX = gMouseX;
        gLastStatusY = gMouseY;
        const char* hint = gHoveredId != -1 ? buttonHint(gHoveredId) : nullptr;
        if (hint) {
            if (gHoveredId != gShownHintId) showHint(gHoveredId, hint, clearColour);
        } else if (gShownHintId != -1) {
            gShownHintId = -1;
            clearBox = true;
        }
        if (trackMap) {
            int hx = 0, hy = 0, place = 0;
            bool over = gShellHooks.hexAtMouse && gShellHooks.hexAtMouse(gMouseX, gMouseY, &hx, &hy, &place);
            if (!over) {
                // Wipes the details once, on the first pass after the mouse leaves the map; later
                // passes off the map leave the box alone.
                if (gMouseOverMap) {
                    gMouseOverMap = 0;
                    gShownUnit = -1;
                    clearBox = true;
                }
                setMouseCursor(nullptr, 0);
            } else {
                gMouseOverMap = 1;
                int unit = gShellHooks.unitAtStackPlace ? gShellHooks.unitAtStackPlace(hx, hy, place) : -1;
                bool showsMap = gShellHooks.mapShownInStatusLine && gShellHooks.mapShownInStatusLine();
                if (showsMap && clearBox) {
                    // The details fill the box themselves: a hint left behind must not wipe them,
                    // and the unit is drawn again even when it was the one shown before the hint.
                    clearBox = false;
                    gShownUnit = -1;
                }
                if (showsMap) {
                    if (unit < 0) {
                        gfxFillPane(paneFor(kPaneHint), clearColour);
                        gTextBackground = -1;
                        int h = hintBoxHeight();
                        printCentred(-220, h, 0, 0, "Hex %d,%d  ", hx, hy);
                        // Two-figure columns and rows reach past 280: the details then follow the
                        // hex's two trailing blanks instead of covering them ("Hex 11,18Height").
                        setTextCursor(gTextX > 280 ? gTextX : 280, gTextY);
                        if (gShellHooks.printHexDetails) gShellHooks.printHexDetails(hx, hy);
                        updateScreen();
                        // The box now holds hex text, so moving back onto the unit shown before
                        // must paint its details again.
                        gShownUnit = -1;
                    } else if (unit != gShownUnit) {
                        // Unit details are painted only when the unit changes, unlike the hex
                        // text, which is painted after every move over an empty place.
                        gShownUnit = static_cast<int16_t>(unit);
                        gfxFillPane(paneFor(kPaneHint), clearColour);
                        gTextBackground = static_cast<int16_t>(clearColour);
                        setTextCursor(4, (hintBoxHeight() - fontLineHeight()) / 2);
                        if (gShellHooks.printUnitDetails) gShellHooks.printUnitDetails(unit);
                        updateScreen();
                    }
                    // Asked for even when the text stays the same, since the answer may depend on
                    // the hex as well as the unit.
                    int cursor = gShellHooks.cursorForHex ? gShellHooks.cursorForHex(hx, hy, unit) : 0;
                    setMouseCursor(nullptr, cursor);
                }
            }
        }
    }
    if (clearBox) {
        gfxFillPane(paneFor(kPaneHint), clearColour);
        updateScreen();
    }
    gCurrentPane = savedPane;
    gTextBackground = savedBg;
}

// A number outside 0 to 2 leaves the present cursor in place.
void setMouseCursor(const void* shape, int n) {
    (void)shape;
    if (n >= 0 && n <= 2) shellSelectCursor(n);
}

// Leaves the message pane current and the text background at -1, so the caller can print into it
// straight away; neither is restored.
void clearMessagePane() {
    gTextBackground = -1;
    if (gShellHooks.clearRecordedPane)
        gShellHooks.clearRecordedPane(kPaneMessage, 0);
    else
        gfxFillPane(paneFor(kPaneMessage), 0);
    gCurrentPane = kPaneMessage;
}

// The delay preference picks a base time, 500 for a value outside 0 to 4, and the settings'
// adjustment is added: delay 2 with an adjustment of 100 gives 850. The sum is made in 64 bits,
// then held between 20 ms and ten minutes.
int32_t messagePauseMs() {
    static constexpr int32_t kPause[5] = {250, 500, 750, 1000, 1250};
    int16_t d = shellPref(kPrefDelay);
    int64_t ms = (d >= 0 && d <= 4 ? kPause[d] : 500) + static_cast<int64_t>(gSettings.delayAdjust);
    if (ms < 20) ms = 20;
    if (ms > 600000) ms = 600000;
    return static_cast<int32_t>(ms);
}

// Multiplies n by one more than the delay preference: n 100 at delay 4 gives 500 ms. The product
// is kept in 16 bits, so callers must keep it within 32767.
int32_t scaledPauseMs(int n) {
    int16_t product = static_cast<int16_t>(n * (shellPref(kPrefDelay) + 1));
    return product;
}

// A sixth of a second for each delay step, counted from one: delay 0 gives 166 ms, delay 2 gives
// 500. Multiplying before dividing keeps the fraction from being lost at each step.
int32_t longPauseMs() {
    int32_t d = shellPref(kPrefDelay);
    if (d < 0) d = 0;
    return (d + 1) * 1000 / 6;
}

void pauseAfterMessage() {
    int32_t ms = messagePauseMs();
    if (gShellHooks.waitMilliseconds)
        gShellHooks.waitMilliseconds(ms);
    else
        shellWaitMilliseconds(ms);
}

// Unlike the two other pauses, the shell's own wait used here ends early on a key or a click.
void pauseScaled(int n) {
    int32_t ms = scaledPauseMs(n);
    if (gShellHooks.waitOrKey)
        gShellHooks.waitOrKey(ms);
    else
        shellWaitOrKey(ms);
}

void pauseLong() {
    int32_t ms = longPauseMs();
    if (gShellHooks.waitMilliseconds)
        gShellHooks.waitMilliseconds(ms);
    else
        shellWaitMilliseconds(ms);
}

// Until this has been called, isShiftHeld answers false whatever the key's state.
void enableShiftModifier() {
    gShiftModifierOn = 1;
}
bool isShiftHeld() {
    return gShiftModifierOn && shellShiftKeyDown();
}

void waitForKeyOrClick() {
    // Input from before the wait is dropped, or an old key press would end it at once.
    flushKeys();
    gMouseLeft = gMouseRight = 0;
    // A quit request must end the loop too, or the program could not close while it waits here.
    while (!gLastKey && !gMouseLeft && !gMouseRight && !shellQuitRequested()) {
        shellServiceMessages();
        winSleep(10);
        presentBackBuffer();
    }
    resetMouseState();
    playClickSound();
}

namespace {
// Splits a message into the lines the box shows: at its own line ends, and between words where a
// line would pass `width`.
int wrapMessage(const char* text, int width, char lines[][160], int maxLines) {
    int n = 0;
    std::string line;
    // Stores the line and starts a new one. Lines past maxLines are dropped, and each is cut to
    // 159 characters.
    auto flush = [&]() {
        if (n < maxLines) std::snprintf(lines[n++], 160, "%s", line.c_str());
        line.clear();
    };
    for (const char* p = text; *p && n < maxLines;) {
        // Line ends in a row give empty lines: "a\n\nb" becomes "a", "" and "b".
        if (*p == '\n') {
            flush();
            ++p;
            continue;
        }
        const char* e = p;
        while (*e && *e != ' ' && *e != '\n')
            ++e;
        std::string word(p, e);
        const std::string joined = line.empty() ? word : line + " " + word;
        // A word wider than the box gets a line to itself; without the check for an empty line, a
        // blank one would be stored before it.
        if (!line.empty() && textWidth(joined.c_str()) > width) {
            flush();
            line = word;
        } else {
            line = joined;
        }
        // Skipping the whole run of blanks means several between two words come out as one.
        p = e;
        while (*p == ' ')
            ++p;
    }
    if (!line.empty()) flush();
    return n;
}
} // namespace

void showMessageBox(const char* text) {
    if (!text) return;
    const size_t n = std::strlen(text);
    std::fprintf(stderr, "%s%s", text, n && text[n - 1] == '\n' ? "" : "\n");
    std::fflush(stderr);
    constexpr int kWidth = 460, kMaxLines = 8;
    char lines[kMaxLines][160];
    const int count = wrapMessage(text, kWidth - 20, lines, kMaxLines);
    const int lineH = fontLineHeight() > 0 ? fontLineHeight() : 12;
    // Two lines more than the text: an empty one and the prompt. Three lines of text at 12 pixels
    // make 5 * 12 + 16 = 76.
    const int height = (count + 2) * lineH + 16;
    int32_t ox, oy;
    getScreenOrigin(&ox, &oy);
    const int x0 = static_cast<int>(ox) + (640 - kWidth) / 2;
    const int y0 = static_cast<int>(oy) + (480 - height) / 2;
    // What lay under the box, put back when it closes.
    uint8_t* pixels = gfxSurfacePixels(gBackSurface);
    const int sw = gfxSurfaceWidth(gBackSurface), sh = gfxSurfaceHeight(gBackSurface);
    // The copying below doesn't clip, so the box must lie wholly on the surface. If it doesn't, or
    // no popup pane is free, the message goes to standard error only and nothing waits.
    if (!pixels || x0 < 0 || y0 < 0 || x0 + kWidth > sw || y0 + height > sh) return;
    const int pane = openPopupPane(x0, y0, x0 + kWidth, y0 + height);
    if (pane < 0) return;
    std::vector<uint8_t> under(static_cast<size_t>(kWidth) * static_cast<size_t>(height));
    // Saves the picture row by row at one byte a pixel; the surface's rows are sw bytes apart, the
    // saved ones kWidth.
    for (int y = 0; y < height; ++y)
        std::memcpy(&under[static_cast<size_t>(y) * kWidth], pixels + static_cast<size_t>(y0 + y) * sw + x0,
                    kWidth);
    const GfxPane* p = paneFor(pane);
    gfxFillPane(p, 15);
    framePaneEdges(p, kWidth, height, 14);
    const int32_t saved = gCurrentPane;
    gCurrentPane = pane;
    for (int i = 0; i < count; ++i)
        printTextAt(10, 8 + i * lineH, "%s", lines[i]);
    printTextAt(10, 8 + (count + 1) * lineH, "%s", "Press any key to continue ...");
    gCurrentPane = saved;
    presentBackBuffer();
    // On the virtual clock nobody may be there to answer (a test without a script): the box then
    // stands for half a minute of that clock, which passes at once.
    if (winVirtualClock())
        shellWaitOrKey(30000);
    else
        waitForKeyOrClick();
    // The key or click that closed the box does nothing else.
    flushKeys();
    resetMouseState();
    closePopupPane(pane);
    // Put back only onto the surface it came from (a display change meanwhile makes a new one).
    pixels = gfxSurfacePixels(gBackSurface);
    if (pixels && gfxSurfaceWidth(gBackSurface) == sw && gfxSurfaceHeight(gBackSurface) == sh)
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y0 + y) * sw + x0,
                        &under[static_cast<size_t>(y) * kWidth], kWidth);
    presentBackBuffer();
}

// True for the outermost ring as well: on a 10 by 8 map only x 1 to 8 and y 1 to 6 give false. As
// 16-bit unsigned values negative coordinates turn large, so -1 becomes 65535 and fails the upper
// test. With a map size of 0 every position counts as off the map.
bool isOffMapOrBorder(int x, int y) {
    int w = 0, h = 0;
    if (gShellHooks.mapSize) gShellHooks.mapSize(&w, &h);
    uint16_t ux = static_cast<uint16_t>(x), uy = static_cast<uint16_t>(y);
    return ux == 0 || uy == 0 || ux >= w - 1 || uy >= h - 1;
}

void seasonChangedHook(int season) {
    (void)season;
}

void shellWaitMilliseconds(int32_t ms) {
    // Even an empty wait serves the messages once, so a run of zero pauses doesn't freeze the
    // window.
    if (ms <= 0) {
        shellServiceMessages();
        return;
    }
    uint32_t start = winTimeGetTime();
    for (;;) {
        shellServiceMessages();
        // Unsigned subtraction stays right when the millisecond timer wraps round to 0.
        uint32_t elapsed = winTimeGetTime() - start;
        if (elapsed >= static_cast<uint32_t>(ms) || shellQuitRequested()) break;
        uint32_t left = static_cast<uint32_t>(ms) - elapsed;
        // Short sleeps keep the window responsive, and the last is trimmed to the time left: 25 ms
        // are slept as 10, 10 and 5.
        winSleep(left < 10 ? left : 10);
    }
}

// Earlier input is dropped first, but the key or click that ends the wait is left standing for the
// caller to read or flush.
void shellWaitOrKey(int32_t ms) {
    flushKeys();
    gMouseLeft = gMouseRight = 0;
    uint32_t start = winTimeGetTime();
    for (;;) {
        shellServiceMessages();
        if (gLastKey || gMouseLeft || gMouseRight || shellQuitRequested()) break;
        uint32_t elapsed = winTimeGetTime() - start;
        if (ms <= 0 || elapsed >= static_cast<uint32_t>(ms)) break;
        uint32_t left = static_cast<uint32_t>(ms) - elapsed;
        winSleep(left < 10 ? left : 10);
    }
}
