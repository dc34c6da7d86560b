/*
 * Shows long text files page by page, in the scenario and campaign screens and in the help screen.
 * Where a page ends is known only once it has been laid out, so drawTextPage returns the offset of
 * the next page, and the screens keep the starts of earlier pages on a TextPageStack to go back.
 * Both screens run the same kind of loop: a redraw flag rebuilds picture, text and buttons, then
 * button ids are polled, and a page change pushes or pops the current offset and sets the flag
 * again. Offsets are byte positions in the file, with kTextPageEnd and kTextPageMissing as special
 * results.
 */
#include "mapview/textpages.h"

#include <cstdio>
#include <cstring>

#include "platform/win/clock.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"

// On a full stack nothing is stored and the result is false; callers must then stay on their page,
// or the way back would be lost.
bool TextPageStack::push(int32_t offset) {
    if (full()) return false;
    pages_[count_++] = offset;
    return true;
}

// An empty stack gives 0, the start of the text, so going back from the first page stays there.
int32_t TextPageStack::pop() {
    return count_ > 0 ? pages_[--count_] : 0;
}

namespace {

int charWidth(unsigned char c) {
    const char s[2] = {static_cast<char>(c), 0};
    return textWidth(s);
}

} // namespace

// The file is read afresh for each page and freed before returning, so no text is held between
// pages and an offset is all a caller has to keep.
int32_t drawTextFilePage(const char* fileName, int x0, int y0, int x1, int y1, bool present, int32_t offset) {
    if (!fileName) return kTextPageMissing;
    void* block = readWholeFile(fileName, nullptr);
    if (!block) return kTextPageMissing;
    int32_t end = dataFileSize(fileName);
    const int32_t held = poolDataSize(block);
    // The end is held to the size of the loaded block, which also serves when the file size comes
    // back negative; the layout must not read past it.
    if (end > held || end < 0) end = held;
    const int32_t next =
        drawTextPage(static_cast<const unsigned char*>(block), end, x0, y0, x1, y1, present, offset);
    poolFree(block);
    return next;
}

// Fills the rectangle line by line and returns where the next page starts. Line breaks in the file
// count as plain gaps; a line ends at an asterisk or when it is full.
int32_t drawTextPage(const unsigned char* text, int32_t end, int x0, int y0, int x1, int y1, bool present,
                     int32_t offset) {
    if (!text || end <= 0) return kTextPageMissing; // as an empty file reads
    setPaneRect(kPanePicture, x0, y0, x1 + 1, y1 + 1);
    // The text is drawn through the current pane, so the caller's pane is put back at the end.
    const int32_t savedPane = gCurrentPane;
    gCurrentPane = kPanePicture;
    const int limit = x1 - x0 + 1;
    const int lineHeight = fontLineHeight();
    int32_t off = offset < 0 ? 0 : offset;
    int top = 0;
    constexpr int kMaxLine = 600;
    // A line is started while its bottom stays above y1. With y0 80, y1 450 and a line height of
    // 12, lines are 13 apart and 28 of them fit.
    while (off < end && y0 + top + lineHeight < y1) {
        char line[kMaxLine + 1];
        int len = 0, width = 0;
        bool star = false, lastGap = false, gapInLine = false;
        // File offset of the last word begun after a gap, with wordLen as the line length before
        // it. It stays -1 while the line holds a single word.
        int32_t wordStart = -1;
        int wordLen = 0;
        unsigned char prev = 0;
        // The length limit guards the buffer, whose extra byte is for the closing zero.
        while (width < limit && off < end && len < kMaxLine) {
            const unsigned char c = text[off];
            // The asterisk is consumed and not shown. Two in a row leave an empty line, because
            // the second ends its line before anything is added.
            if (c == '*') {
                width = limit;
                star = true;
                ++off;
                break;
            }
            // Spaces, tabs and line ends all fall below the exclamation mark. A run of them
            // becomes one space, and at the start of a line they are dropped.
            if (c < '!') {
                ++off;
                if (len == 0 || lastGap) continue;
                line[len++] = ' ';
                width += charWidth(' ');
                lastGap = gapInLine = true;
                prev = c;
                continue;
            }
            if (lastGap && gapInLine) {
                wordStart = off;
                wordLen = len;
            }
            lastGap = false;
            // An underscore shows as a space but is no gap, so the words around it are not parted
            // or squeezed together. Of a row of dots the first is shown and the others become
            // spaces; prev holds the character as read, so this works for rows of any length.
            const unsigned char shown = (c == '_' || (c == '.' && prev == '.')) ? ' ' : c;
            line[len++] = static_cast<char>(shown);
            width += charWidth(shown);
            prev = c;
            ++off;
        }
        // A line that fills inside a word gives that word back and the next line starts with it. A
        // word wider than the whole line has no recorded start and is cut after the character that
        // reached the limit. Some text is consumed either way, since a word start is recorded only
        // after earlier characters.
        if (!star && !lastGap && wordStart >= 0) {
            off = wordStart;
            len = wordLen;
        }
        line[len] = 0;
        // Passed as an argument so that percent signs in the text are not taken as formats.
        printTextAt(1, top, "%s", line);
        top += lineHeight + 1;
    }
    gCurrentPane = savedPane;
    if (present) updateScreenForPane(kPanePicture);
    return off >= end ? kTextPageEnd : off;
}

namespace {

// An empty file counts as absent, so no blank screen is opened for it.
bool fileExists(const char* name) {
    return dataFileSize(name) > 0;
}

// The paged screen of the result and campaign texts.
constexpr int kPagedTextPages = 30;

// Filled by position in showScenarioText and showCampaignText, so the order of the fields must
// match both.
struct PagedTextScreen {
    const char* file;
    int tx0, ty0, tx1, ty1; // text rectangle from the screen origin
    bool campaign;
    const char* goOnLabel;
    bool briefing;
    bool allowExit;
    int buttonX;
    int pictureKind; // campaign screens: the picture asked of pickCampaignPicture
};

// Returns false when the player leaves by Exit, and true for the go-on button or when the program
// is quitting.
bool runPagedText(const PagedTextScreen& s) {
    stopPaletteCycling();
    clearActiveButtonLists();
    setMouseCursor(nullptr, 0);
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    // Thirty pages in all: the stack holds the starts of the 29 before the last one.
    TextPageStack pages(kPagedTextPages - 1);
    int32_t current = 0, next = 0;
    ButtonListRec list;
    bool redraw = true, result = true, done = false;
    int picture = -1, animation = 0;
    // Picked once before the loop, so turning pages does not change the picture or restart its
    // animation.
    if (s.campaign) {
        picture = pickCampaignPicture(s.pictureKind);
        animation = startPictureAnimation(picture, 5003, 1000, ox + 69, oy + 48);
    }
    while (!done && !shellQuitRequested()) {
        if (redraw) {
            redraw = false;
            loadInterfaceShapeFile("battle.shp");
            if (s.campaign) {
                drawShapeFrame(kPaneScreen, gInterfaceShape, 287, ox, oy);
                drawShapeFrame(kPaneScreen, gInterfaceShape, 286, ox + 50, oy + 30);
            } else {
                showInterfaceShape("biglcd.shp");
            }
            // Not presented yet; the finished screen goes out in one piece after the buttons are
            // added.
            next = drawTextFilePage(s.file, ox + s.tx0, oy + s.ty0, ox + s.tx1, oy + s.ty1, false, current);
            gCurrentPane = kPaneScreen;
            openButtonList(&list, ox, oy, 0, "");
            const GfxShape menu = gResidentShapes[kShapeMenubut1];
            // A non-empty stack means there is an earlier page, so the button for going back
            // appears from the second page on.
            if (pages.count() > 0) {
                addImageButton(&list, 1, ox + 590, oy + 430, menu, 25, 0);
                int w = 0, h = 0;
                gfxFrameDims(menu, 25, &w, &h);
                drawShapeFrame(kPaneScreen, menu, 45, ox + 590, oy + 430 + h);
            }
            if (next != kTextPageEnd && next != kTextPageMissing) {
                addImageButton(&list, 2, ox + 590, oy + 450, menu, 30, 0);
                int w = 0, h = 0;
                gfxFrameDims(menu, 46, &w, &h);
                drawShapeFrame(kPaneScreen, menu, 46, ox + 590, oy + 450 - h);
            }
            addTextButtonAt(3, ox + s.buttonX, oy + 422, &list, "%s", s.goOnLabel);
            if (s.allowExit) addTextButtonAt(kEscId, ox + s.buttonX, oy + 436, &list, "Exit");
            setActiveButtonList(&list);
            presentBackBuffer();
        }
        shellServiceMessages();
        // While the poll returns true the loop goes round without looking at the buttons.
        if (animation && pollPictureAnimation(picture, animation)) {
            winSleep(10);
            continue;
        }
        const int id = pollButtons(true);
        // The id is checked against the page state again, so a page is taken from the stack only
        // when one is there.
        if (id == 1 && pages.count() > 0) {
            current = pages.pop();
            redraw = true;
        } else if (id == 2 && next != kTextPageEnd && next != kTextPageMissing) {
            // The last reachable page: a full stack offers the button but goes no further.
            if (pages.push(current)) {
                current = next;
                redraw = true;
            }
        } else if (id == 3) {
            result = true;
            done = true;
        } else if (id == kEscId && s.allowExit) {
            result = false;
            done = true;
        } else {
            winSleep(10);
            presentBackBuffer();
        }
    }
    if (animation) stopPictureAnimation();
    closeButtonList(&list);
    clearActiveButtonLists();
    // The mouse state is reset after the button lists are gone, before control returns to the
    // caller's screen.
    resetMouseState();
    gCurrentPane = kPaneScreen;
    return result;
}

} // namespace

// Numbers 1001 to 1005 pick a result text, 1001 being scendd; 0 to 1000 pick a scenario's own
// text, 7 giving tqscn007.txt. An unknown number or an absent file returns true, so the caller
// carries on as if the text had been read.
bool showScenarioText(int n) {
    char name[64];
    static constexpr const char* kResults[5] = {"scendd", "scenmd", "scendrw", "scenmv", "scendv"};
    if (n >= 1001 && n <= 1005)
        std::snprintf(name, sizeof name, "scenarios/%s.txt", kResults[n - 1001]);
    else if (n >= 0 && n <= 1000)
        std::snprintf(name, sizeof name, "scenarios/tqscn%3.3d.txt", n);
    else
        return true;
    if (!fileExists(name)) return true;
    // Below 1000 the screen offers Start and Exit. From 1000 on it has Go On alone, so it cannot
    // return false.
    const bool briefing = n < 1000;
    PagedTextScreen s{name,     40,       80,  600, 450, false, briefing ? "Start" : "Go On",
                      briefing, briefing, 150, 0};
    return runPagedText(s);
}

// Campaign and battle count from 1 and become letters: campaign 3, battle 2, part 1 reads
// campCBlo.txt. The limit of 26 keeps them within A to Z.
bool showCampaignText(int campaign, int battle, int part, const char* label, bool allowExit) {
    static constexpr const char* kParts[4] = {"in", "lo", "mv", "dv"};
    // With nothing to show the answer depends on the caller: false where Exit was allowed, true
    // otherwise. The check for the file below follows the same rule.
    if (part < 0 || part > 3 || campaign < 1 || campaign > 26 || battle < 1 || battle > 26) return !allowExit;
    char name[64];
    std::snprintf(name, sizeof name, "campaigns/camp%c%c%s.txt", 'A' + campaign - 1, 'A' + battle - 1,
                  kParts[part]);
    if (!fileExists(name)) return !allowExit;
    // The picture by part: 0 for the introduction, 2 for a loss, 1 for the victories.
    static constexpr int kPictureKind[4] = {0, 2, 1, 1};
    PagedTextScreen s{
        name, 480, 40, 600, 450, true, label ? label : "Go on", false, allowExit, 294, kPictureKind[part]};
    return runPagedText(s);
}

// Runs until EXIT, the escape id or a quit request. A topic outside 0 to 5 shows the main help.
void showHelpScreen(int topic) {
    struct Title {
        const char* text;
        int x;
    };
    // Indexed by topic, with a separate x for each title because their lengths differ.
    static constexpr Title kTitles[6] = {{"TQZEV HELP", 477},  {"PBEM HELP", 477},
                                         {"GAME HELP", 477},   {"DEPLOYMENT HELP", 450},
                                         {"EDITOR HELP", 472}, {"MAP GENERATOR HELP", 436}};
    struct TopicButton {
        const char* label;
        int id;
        const char* hint;
    };
    // Listed in the order shown on screen, which differs from the topic order. The id carries the
    // topic: 101 opens topic 1, the PBEM help, though its button is fifth.
    static constexpr TopicButton kTopics[6] = {
        {"MAIN HELP", 100, "Goto the main TQZEV help item"},
        {"GAME HELP", 102, "Read help on game play procedures"},
        {"DEPLOY HELP", 103, "Read help on deployment"},
        {"EDITOR HELP", 104, "Read help on scenario editor"},
        {"PBEM HELP", 101, "Read help on PBEM procedures"},
        {"MAPGEN HELP", 105, "Read help on The Random Map generator"},
    };
    if (topic < 0 || topic > 5) topic = 0;
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    TextPageStack pages(TextPageStack::kMaxPages);
    int32_t current = 0, next = 0;
    ButtonListRec list;
    bool redraw = true;
    // Menu colours: ink 11, 10 hovered, 14 pressed.
    TextColourTable* savedStyle[5];
    // The button styles are shared by other screens, so they are saved here and put back after the
    // loop on every way out.
    std::memcpy(savedStyle, gButtonStyle, sizeof savedStyle);
    gButtonStyle[0] = &gTextColours[1];
    gButtonStyle[1] = &gTextColours[0];
    gButtonStyle[2] = &gTextColours[2];
    while (!shellQuitRequested()) {
        if (redraw) {
            redraw = false;
            loadInterfaceShapeFile("battle.shp");
            // Everything of this screen is placed from the play area's origin, the frame too.
            showInterfaceShape("BIGLCD2.Shp", ox, oy);
            setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
            gCurrentPane = kPaneScreen;
            openButtonList(&list, ox + 110, oy + 330, 0, "");
            const GfxFont savedFont = gCurrentFont;
            // The title uses its own font if that one is loaded. The previous font returns before
            // the page text is laid out, since line breaks depend on the font's widths.
            if (gFonts[kSpFont4].data) selectFont(gFonts[kSpFont4]);
            printAtInColour(ox + kTitles[topic].x, oy + 45, &gTextColours[2], "%s", kTitles[topic].text);
            selectFont(savedFont.data ? savedFont : gDefaultFont);
            char file[64];
            std::snprintf(file, sizeof file, "game data/text/help%.3d.txt", topic);
            next = drawTextFilePage(file, ox + 40, oy + 40, ox + 430, oy + 420, false, current);
            // If a later page cannot be read, the stored offsets are dropped and the file is tried
            // once more from its start.
            if (next == kTextPageMissing && current != 0) {
                current = 0;
                pages.clear();
                next = drawTextFilePage(file, ox + 40, oy + 40, ox + 430, oy + 420, false, current);
            }
            gCurrentPane = kPaneScreen;
            clearButtonHints();
            if (pages.count() > 0) {
                addShapeButton(&list, 700, ox + 55, oy + 420, gInterfaceShape, 253, "BEGINNING");
                setButtonHint(700, "%s", "Show text from the start");
                addShapeButton(&list, 702, ox + 185, oy + 420, gInterfaceShape, 253, "PREVIOUS");
                setButtonHint(702, "%s", "Go back to the last page of text");
            }
            // MORE disappears when the stack is full, because the current page could not be
            // remembered.
            if (next != kTextPageEnd && next != kTextPageMissing && !pages.full()) {
                addShapeButton(&list, 701, ox + 315, oy + 420, gInterfaceShape, 253, "MORE");
                setButtonHint(701, "%s", "Show more text");
            }
            for (int i = 0; i < 6; ++i) {
                addShapeButton(&list, kTopics[i].id, ox + 450, oy + 75 + 40 * i, gInterfaceShape, 8, "%s",
                               kTopics[i].label);
                setButtonHint(kTopics[i].id, "%s", kTopics[i].hint);
            }
            addShapeButton(&list, 999, ox + 450, oy + 420, gInterfaceShape, 8, "EXIT");
            setButtonHint(999, "%s", "Exit the help screen");
            // EXIT keeps its plain look under the mouse; only a press shows on it.
            setButtonDrawHook(&list, 999, [](ButtonRec* b) { b->state &= ~1; });
            setActiveButtonList(&list);
            presentBackBuffer();
        }
        shellServiceMessages();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        // A new topic is another file, so offsets from the old one must not survive on the stack.
        if (id >= 100 && id <= 105) {
            topic = id - 100;
            current = 0;
            pages.clear();
            redraw = true;
        } else if (id == 700) {
            current = 0;
            pages.clear();
            redraw = true;
        } else if (id == 701 && next != kTextPageEnd && next != kTextPageMissing) {
            // The start of the page being left is stored before moving on; PREVIOUS returns to it.
            if (pages.push(current)) {
                current = next;
                redraw = true;
            }
        } else if (id == 702) {
            // BEGINNING clears the stack, while this takes off one page. Should the stack be
            // empty, pop gives 0 and the first page is drawn again.
            current = pages.pop();
            redraw = true;
        } else if (id == 999 || id == kEscId) {
            break;
        } else {
            winSleep(10);
            presentBackBuffer();
        }
    }
    std::memcpy(gButtonStyle, savedStyle, sizeof savedStyle);
    closeButtonList(&list);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
}
