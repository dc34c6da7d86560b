/*
 * Keeps lists of on-screen buttons, draws them, and turns recorded mouse and key input into the id
 * of the button chosen. A screen opens a list, which takes a storage slot and draws a title, adds
 * buttons, makes the list active and then polls. The window procedure leaves keys and clicks in
 * globals, and pollButtons matches them against the active chain. Buttons are heap records owned
 * by the slot, while the list record belongs to the caller. Drawing borrows the shared font and
 * text position and puts them back.
 */
#include "shell/buttons.h"

#include "shell/layout.h"
#include "shell/sysglue.h"
#include "shell/text.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

int16_t gLastKey = 0;
int32_t gScrollKeys[4] = {0, 0, 0, 0};
int32_t gMouseX = 0, gMouseY = 0;
uint8_t gMouseLeft = 0, gMouseRight = 0, gMouseMiddle = 0, gMouseWasPressed = 0;
uint8_t gMapScrollerActive = 0;

ButtonListRec* gActiveLists = nullptr;
int16_t gHoveredId = -1;
int16_t gMinButtonWidth = 0;
ButtonStyleOverride gButtonStyleOverride;
uint8_t gScreenOutputOn = 1;
// Where the text of the last drawn button ended, kept because drawButton restores gTextX and
// gTextY before it returns.
int16_t gButtonTextEndX = 0, gButtonTextEndY = 0;

namespace {

// Owner of one open list's buttons. first repeats the list's own pointer, so resetButtonToolkit
// can free them without the list record.
struct Slot {
    uint8_t inUse = 0;
    ButtonRec* first = nullptr;
};
Slot gSlots[kButtonListSlots];

// A press not yet matched to a button. Its position is frozen in gClickX and gClickY, so later
// mouse movement cannot shift it.
bool gClickPending = false;
int32_t gClickX = 0, gClickY = 0;
int16_t gClickId = -1;
int16_t gAutoId = 0;
FrameHook gFrameHook = nullptr;
// Room for a whole line typed ahead (a line editor takes at most 119 characters), so that a name
// typed faster than the screen reads it, or pasted in one burst, reaches the editor whole.
constexpr int kKeyQueueSize = 256;
int16_t gKeyQueue[kKeyQueueSize];
int gKeyQueued = 0;
bool gLastKeyStale = false; // a poll left it unmatched
int16_t gAwaitingChar = 0;  // the key-down whose character message is still to come
bool gAwaitingInQueue = false;
bool gAwaitingDropped = false; // that key-down found the queue full: its character goes too

// Stores a key in gLastKey when that is empty or stale, else at the end of the queue, else drops
// it. The two flags note where it went, so that recordKeyChar can find the entry its character
// belongs to.
void recordKey(int16_t k) {
    gAwaitingInQueue = false;
    gAwaitingDropped = false;
    if (gLastKey == 0 || gLastKeyStale) {
        gLastKey = k;
        gLastKeyStale = false;
    } else if (gKeyQueued < kKeyQueueSize) {
        gKeyQueue[gKeyQueued++] = k;
        gAwaitingInQueue = true;
    } else {
        gAwaitingDropped = true;
    }
}
ToolkitHook gClickHook = nullptr;
ToolkitHook gAfterHookHook = nullptr;

// Deletes a slot's buttons and marks it free. The list record is not touched, so its slot and
// first must be cleared by the caller.
void freeSlot(int s) {
    if (s < 0 || s >= kButtonListSlots) return;
    for (ButtonRec* b = gSlots[s].first; b;) {
        ButtonRec* n = b->next;
        delete b;
        b = n;
    }
    gSlots[s] = Slot{};
}

// A closed list has slot -1 and is refused here. The title counts towards kMaxListItems.
bool canAdd(const ButtonListRec* list) {
    return list && list->slot >= 0 && list->slot < kButtonListSlots && list->count < kMaxListItems;
}

// Links a zeroed button at the tail. List order is thus the order of adding, and within a list the
// earlier of two overlapping buttons wins.
ButtonRec* appendButton(ButtonListRec* list) {
    auto* b = new (std::nothrow) ButtonRec{};
    if (!b) return nullptr;
    if (!list->first) {
        list->first = b;
        gSlots[list->slot].first = b;
    } else {
        ButtonRec* last = list->first;
        while (last->next)
            last = last->next;
        last->next = b;
    }
    ++list->count;
    return b;
}

// An override that is on replaces the three style arguments and adds label offsets and a draw
// hook; otherwise those extras are cleared.
void applyStyle(ButtonRec* b, uint8_t fixedWidth, uint8_t centred, uint8_t bevel) {
    const ButtonStyleOverride& o = gButtonStyleOverride;
    if (o.on) {
        b->fixedWidth = o.fixedWidth;
        b->centred = o.centred;
        b->bevel = o.bevel;
        b->labelDx = static_cast<uint16_t>(o.labelDx);
        b->labelDy = static_cast<uint16_t>(o.labelDy);
        b->drawHook = o.drawHook;
    } else {
        b->fixedWidth = fixedWidth;
        b->centred = centred;
        b->bevel = bevel;
        b->labelDx = b->labelDy = 0;
        b->drawHook = nullptr;
    }
}

// Derives the rectangle from the label, so font and style must be set first. A fixed-width label
// counts one 'W' per character: with a 'W' of 8 pixels, EXIT takes 32, the bevel adds 3 on either
// side, and from x 10 the exclusive x1 is 48, unless gMinButtonWidth asks for more.
void setButtonLabel(ButtonRec* b, int x, int y, int id, const char* text) {
    GfxFont savedFont = gCurrentFont;
    uint8_t savedFixed = gFixedWidth;
    gCurrentFont = b->font;
    gFixedWidth = b->fixedWidth;
    b->x0 = static_cast<int16_t>(x);
    b->y0 = static_cast<int16_t>(y);
    b->id = static_cast<int16_t>(id);
    std::snprintf(b->label, sizeof b->label, "%s", text ? text : "");
    int width = b->fixedWidth ? gfxCharWidth(b->font, 'W') * static_cast<int>(std::strlen(text ? text : ""))
                              : textWidth(b->label);
    if (b->bevel) width += 6;
    if (width < gMinButtonWidth) width = gMinButtonWidth;
    b->x1 = static_cast<int16_t>(x + width);
    b->y1 = static_cast<int16_t>(y + gfxFontLineHeight(b->font) + (b->bevel ? 6 : 0));
    gCurrentFont = savedFont;
    gFixedWidth = savedFixed;
}

// Moves the list cursor to the end of the label just drawn, with the 3-pixel bevel gap.
void advanceCursor(ButtonListRec* list, const ButtonRec* b) {
    list->cursorX = gButtonTextEndX;
    list->cursorY = gButtonTextEndY;
    if (!b->bevel) return;
    // Text that ended at the left margin is taken to be on a new row, so the gap goes below it
    // instead of beside it.
    if (list->cursorX == gLeftMargin)
        list->cursorY = static_cast<int16_t>(list->cursorY + 3);
    else
        list->cursorX = static_cast<int16_t>(list->cursorX + 3);
}

// Adds a text button at the list cursor, shifted by dx and dy. Drawing must come before
// advanceCursor, which reads the text end that drawButton leaves.
bool addText(ButtonListRec* list, int id, int dx, int dy, const char* text) {
    if (!canAdd(list)) return false;
    ButtonRec* b = appendButton(list);
    if (!b) return false;
    // A negative id makes plain text: state 4 keeps it out of hovering, and clicks and hot keys
    // look for ids above 0.
    if (id < 0) {
        b->state = 4;
        b->inactive = 1;
    }
    b->font = gCurrentFont;
    applyStyle(b, 1, 0, 1);
    setButtonLabel(b, list->cursorX + dx, list->cursorY + dy, id, text);
    drawButton(list, b);
    advanceCursor(list, b);
    gAutoId = static_cast<int16_t>(id);
    return true;
}

bool addShaped(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, int hotKey,
               const char* label) {
    if (!canAdd(list) || !shape.data) return false;
    ButtonRec* b = appendButton(list);
    if (!b) return false;
    b->shape = shape;
    // One frame for each drawing state: a base frame of 20 gives 20 idle, 21 hovered, 22 pressed,
    // 23 both and 24 text only.
    for (int i = 0; i < 5; ++i)
        b->frames[i] = static_cast<int16_t>(frame + i);
    int w = 0, h = 0;
    gfxFrameDims(shape, frame, &w, &h);
    b->x0 = static_cast<int16_t>(x);
    b->y0 = static_cast<int16_t>(y);
    b->x1 = static_cast<int16_t>(x + w);
    b->y1 = static_cast<int16_t>(y + h);
    b->id = static_cast<int16_t>(id);
    b->hotKey = static_cast<int16_t>(hotKey);
    b->font = gCurrentFont;
    applyStyle(b, 0, 1, 1);
    std::snprintf(b->label, sizeof b->label, "%s", label ? label : "");
    drawButton(list, b);
    return true;
}

void paneOrigin(int pane, int* x, int* y) {
    if (pane < 0 || pane >= kPaneCount) pane = 0;
    *x = gPaneRects[pane][0];
    *y = gPaneRects[pane][1];
}

// The far edges are exclusive, so two buttons that share an edge do not both match a point on it.
bool inside(const ButtonRec* b, int x, int y) {
    return x >= b->x0 && x < b->x1 && y >= b->y0 && y < b->y1;
}

// Fills the rectangle row by row, then draws the edges over it: one line deep when pressed, two
// when raised.
void drawBevel(const GfxPane* pane, const ButtonRec* b) {
    bool p = (b->state & 2) != 0;
    for (int y = b->y0; y < b->y1; ++y)
        gfxLine(pane, b->x0, y, b->x1 - 1, y, p ? 4 : 6);
    int t = p ? 1 : 2;
    for (int i = 0; i < t; ++i) {
        gfxLine(pane, b->x0, b->y0 + i, b->x1 - 1, b->y0 + i, p ? 6 : 8);
        gfxLine(pane, b->x0, b->y1 - 2 + i, b->x1 - 1, b->y1 - 2 + i, p ? 1 : 3);
        gfxLine(pane, b->x0 + i, b->y0 + i + 1, b->x0 + i, b->y1 - i - 1, p ? 7 : 9);
        gfxLine(pane, b->x1 - i, b->y0 + i, b->x1 - i, b->y1 - i - 1, p ? 2 : 4);
    }
}

} // namespace

// Without a character to come the mark is cleared, so that a later character counts as a press of
// its own.
void recordKeyDown(int16_t vk, bool awaitsChar) {
    recordKey(vk);
    gAwaitingChar = awaitsChar ? vk : 0;
}

// The A key, for example, arrives as 65 and then as the character 97, and the 97 overwrites the 65
// instead of waiting as a second press.
void recordKeyChar(int16_t ch) {
    if (gAwaitingChar) {
        // The character of the key-down just recorded: the same press, so it replaces the key-down's
        // code where that is still unread and is dropped where it was read already.
        gAwaitingChar = 0;
        // A queued key-down is the newest entry, so its character belongs in the last place. A
        // dropped one leaves an older key in gLastKey, which must not be overwritten.
        if (gAwaitingInQueue && gKeyQueued > 0)
            gKeyQueue[gKeyQueued - 1] = ch;
        else if (gLastKey != 0 && !gAwaitingDropped)
            gLastKey = ch;
        gAwaitingInQueue = false;
        gAwaitingDropped = false;
        return;
    }
    recordKey(ch);
}

// Moves the oldest waiting key forward, but only into an empty gLastKey; an unread or stale key
// there blocks it.
void refillLastKey() {
    if (gLastKey != 0 || gKeyQueued == 0) return;
    gLastKey = gKeyQueue[0];
    gLastKeyStale = false;
    for (int i = 1; i < gKeyQueued; ++i)
        gKeyQueue[i - 1] = gKeyQueue[i];
    // The awaited key-down is last in the queue, so once the queue runs empty it sits in gLastKey,
    // and its character must go there.
    if (--gKeyQueued == 0) gAwaitingInQueue = false;
}

void flushKeys() {
    gLastKey = 0;
    gKeyQueued = 0;
    gLastKeyStale = false;
    gAwaitingChar = 0;
    gAwaitingInQueue = false;
    gAwaitingDropped = false;
}

// Opens or reopens a list: frees its old buttons, takes the first free slot and adds the title as
// text, with the cursor left after it. Returns -1 for a null list or when the slots are all taken.
// Polling does not see the list until setActiveButtonList puts it in the chain.
int openButtonList(ButtonListRec* list, int x, int y, int titleId, const char* title) {
    if (!list) return -1;
    gClickPending = false;
    if (list->slot >= 0) {
        freeSlot(list->slot);
        list->slot = -1;
        list->first = nullptr;
    }
    int s = 0;
    while (s < kButtonListSlots && gSlots[s].inUse)
        ++s;
    list->first = nullptr;
    list->count = 0;
    if (s == kButtonListSlots) return -1;
    gSlots[s].inUse = 1;
    list->slot = static_cast<int16_t>(s);
    list->pane = static_cast<int16_t>(gCurrentPane);
    list->count = 1;
    auto* b = new (std::nothrow) ButtonRec{};
    if (b) {
        list->first = b;
        gSlots[s].first = b;
        b->state = 4;
        b->inactive = 1;
        b->font = gCurrentFont;
        applyStyle(b, 0, 0, 1);
        setButtonLabel(b, x, y, titleId, title);
        drawButton(list, b);
        advanceCursor(list, b);
    }
    // Numbering goes on from the title's id without its sign: a title of -10 makes the first
    // numbered button 11.
    gAutoId = static_cast<int16_t>(titleId < 0 ? -titleId : titleId);
    gHoveredId = -1;
    // Input left over from the screen before must not choose something in this one.
    flushKeys();
    resetMouseState();
    return 0;
}

// Unlinks the lists without closing them: they keep their slots and buttons and can be made active
// again.
void clearActiveButtonLists() {
    for (ButtonListRec* l = gActiveLists; l;) {
        ButtonListRec* n = l->next;
        l->next = l->prev = nullptr;
        l = n;
    }
    gActiveLists = nullptr;
}

void setActiveButtonList(ButtonListRec* list) {
    clearActiveButtonLists();
    if (!list) return;
    list->next = list->prev = nullptr;
    gActiveLists = list;
}

// Works on a list in the active chain; one outside it, or null, is left as it is, slot included.
// After closing, adding to the list is refused until it is opened again.
void closeButtonList(ButtonListRec* list) {
    bool active = false;
    for (ButtonListRec* l = gActiveLists; l; l = l->next)
        if (l == list) active = true;
    if (!active) return;
    freeSlot(list->slot);
    list->slot = -1;
    if (list->prev)
        list->prev->next = list->next;
    else
        gActiveLists = list->next;
    if (list->next) list->next->prev = list->prev;
    list->next = list->prev = nullptr;
    list->first = nullptr;
}

bool addNumberedTextButton(ButtonListRec* list, const char* format, ...) {
    char text[kTextBufferSize];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    int16_t saved = gAutoId;
    if (!addText(list, gAutoId + 1, 0, 0, text)) {
        gAutoId = saved;
        return false;
    }
    return true;
}

bool addTextButtonWithId(int id, ButtonListRec* list, const char* format, ...) {
    char text[kTextBufferSize];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return addText(list, id, 0, 0, text);
}

// Measures a temporary record placed at 0, so that its x1 is the width itself. Nothing is drawn or
// added.
int textButtonWidth(const char* label) {
    ButtonRec b{};
    b.font = gCurrentFont;
    applyStyle(&b, 1, 0, 1); // the style addText gives
    setButtonLabel(&b, 0, 0, 0, label);
    return b.x1;
}

// An empty label will do, because the height depends on the font and the bevel alone: a line
// height of 14 gives 20 with the bevel.
int textButtonHeight() {
    ButtonRec b{};
    b.font = gCurrentFont;
    applyStyle(&b, 1, 0, 1);
    setButtonLabel(&b, 0, 0, 0, "");
    return b.y1;
}

bool addTextButtonAt(int id, int x, int y, ButtonListRec* list, const char* format, ...) {
    char text[kTextBufferSize];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    if (!canAdd(list)) return false;
    // addText adds the cursor to its offsets, so a zeroed cursor makes x and y positions in the
    // pane. A refused list keeps its cursor, as the check comes first.
    list->cursorX = 0;
    list->cursorY = 0;
    return addText(list, id, x, y, text);
}

bool addShapeButton(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, const char* format,
                    ...) {
    char text[kTextBufferSize];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return addShaped(list, id, x, y, shape, frame, 0, text);
}

bool addShapeButtonWithKey(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, int hotKey,
                           const char* format, ...) {
    char text[kTextBufferSize];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return addShaped(list, id, x, y, shape, frame, hotKey, text);
}

bool addImageButton(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, int hotKey) {
    return addShaped(list, id, x, y, shape, frame, hotKey, "");
}

// Adds a rectangle that answers clicks. It has neither shape nor label, so drawButton paints
// nothing for it beyond what a draw hook does.
bool addClickArea(ButtonListRec* list, int id, int x0, int y0, int x1, int y1) {
    if (!canAdd(list)) return false;
    ButtonRec* b = appendButton(list);
    if (!b) return false;
    b->x0 = static_cast<int16_t>(x0);
    b->y0 = static_cast<int16_t>(y0);
    b->x1 = static_cast<int16_t>(x1);
    b->y1 = static_cast<int16_t>(y1);
    b->id = static_cast<int16_t>(id);
    b->font = gCurrentFont;
    applyStyle(b, 0, 1, 0);
    if (!gButtonStyleOverride.on) b->bevel = 1;
    return true;
}

// Returns the first match in list order, so a later button with the same id is not reached through
// it.
ButtonRec* findButton(ButtonListRec* list, int id) {
    if (!list) return nullptr;
    for (ButtonRec* b = list->first; b; b = b->next)
        if (b->id == id) return b;
    return nullptr;
}

bool setButtonState(ButtonListRec* list, int id, int state) {
    ButtonRec* b = findButton(list, id);
    if (!b) return false;
    // Replaces the hovered and pressed bits too, and shows nothing until the next redraw.
    b->state = state;
    return true;
}

bool setButtonInactive(ButtonListRec* list, int id, int value) {
    ButtonRec* b = findButton(list, id);
    if (!b) return false;
    b->inactive = static_cast<uint8_t>(value);
    return true;
}

bool setButtonDrawHook(ButtonListRec* list, int id, ButtonDrawHook hook) {
    ButtonRec* b = findButton(list, id);
    if (!b) return false;
    b->drawHook = hook;
    drawButton(list, b);
    return true;
}

bool redrawButton(ButtonListRec* list, int id, int flag) {
    (void)flag;
    ButtonRec* b = findButton(list, id);
    if (!b) return false;
    drawButton(list, b);
    return true;
}

// Draws a button in its present state. A draw hook runs first, so the ordinary shape or label goes
// on top of what it drew.
void drawButton(ButtonListRec* list, ButtonRec* b) {
    if (!list || !b) return;
    const GfxPane* pane = paneFor(list->pane);
    if (!pane) return;
    // The ends are inclusive here, hence the minus one: a pane at 100 and a button from 10 to 48
    // give 110 to 147.
    GfxPane sub{pane->surface, pane->x0 + b->x0, pane->y0 + b->y0, pane->x0 + b->x1 - 1,
                pane->y0 + b->y1 - 1};
    GfxFont savedFont = gCurrentFont;
    int16_t savedX = gTextX, savedY = gTextY, savedBg = gTextBackground;
    uint8_t savedFixed = gFixedWidth;
    gCurrentFont = b->font;
    gFixedWidth = b->fixedWidth;
    gTextBackground = -1;
    bool hooked = false;
    if (b->drawHook) {
        b->drawHook(b);
        hooked = true;
    }
    // Read after the hook, which may change the button. States 5 to 7 carry the text-only bit and
    // count as 4.
    int state = b->state & 7;
    if (state > 4) state = 4;
    const TextColourTable* colours = gButtonStyle[state];
    const int lineHeight = gfxFontLineHeight(gCurrentFont);
    if (b->shape.data) {
        int frame = b->frames[state];
        if (frame >= 0 && frame < gfxFrameCount(b->shape)) gfxDrawFrame(&sub, b->shape, frame, 0, 0);
        if (b->label[0]) {
            if (b->centred)
                drawText(pane, (b->x0 + b->x1 - textWidth(b->label)) / 2, (b->y0 + b->y1 - lineHeight) / 2,
                         colours, b->label);
            else
                drawText(pane, b->x0 + b->labelDx, b->y0 + b->labelDy, colours, b->label);
        }
    } else if (b->label[0]) {
        int inset = 0;
        if (b->bevel) {
            drawBevel(pane, b);
            inset = 3;
        }
        if (b->centred)
            drawText(pane, (b->x0 + b->x1 - textWidth(b->label)) / 2, (b->y0 + b->y1 - lineHeight) / 2,
                     colours, b->label);
        else
            drawText(pane, b->x0 + inset, b->y0 + inset, colours, b->label);
    }
    // Must be stored before the text position is restored below.
    gButtonTextEndX = gTextX;
    gButtonTextEndY = gTextY;
    if (hooked && gAfterHookHook) gAfterHookHook();
    gCurrentFont = savedFont;
    gTextX = savedX;
    gTextY = savedY;
    gTextBackground = savedBg;
    gFixedWidth = savedFixed;
}

// One turn of a screen's input loop: returns the id chosen by a click or hot key, kEscId for Esc,
// or -1. A click goes before a key. With consume false it still follows hovering and matches a
// click, but leaves the click's id and the keys for a later consuming poll.
int pollButtons(bool consume) {
    refillLastKey();
    // 1. A pending click becomes the id of the button under it.
    if (gClickPending) {
        for (ButtonListRec* l = gActiveLists; l; l = l->next) {
            int px, py;
            paneOrigin(l->pane, &px, &py);
            for (ButtonRec* b = l->first; b; b = b->next)
                if (b->id > 0 && inside(b, gClickX - px, gClickY - py)) {
                    gClickId = b->id;
                    break;
                }
        }
        gClickPending = false;
    }
    // 2. Hover.
    ButtonListRec* hoverList = nullptr;
    ButtonRec* hover = nullptr;
    for (ButtonListRec* l = gActiveLists; l && !hover; l = l->next) {
        int px, py;
        paneOrigin(l->pane, &px, &py);
        for (ButtonRec* b = l->first; b; b = b->next)
            if (b->state != 4 && inside(b, gMouseX - px, gMouseY - py)) {
                hover = b;
                hoverList = l;
                break;
            }
    }
    int16_t newId = hover ? hover->id : -1;
    // Redrawing on a change of id alone keeps a resting mouse from repainting the button at each
    // poll.
    if (hover && newId != gHoveredId) {
        hover->state |= 1;
        drawButton(hoverList, hover);
    }
    if (gHoveredId != -1 && gHoveredId != newId)
        for (ButtonListRec* l = gActiveLists; l; l = l->next)
            for (ButtonRec* b = l->first; b; b = b->next)
                if (b->id == gHoveredId && b->state != 4) {
                    b->state &= ~1;
                    drawButton(l, b);
                }
    gHoveredId = newId;
    // 3. Command.
    int result = -1;
    if (gClickId > 0 && consume) {
        result = gClickId;
        gClickId = -1;
    }
    // 4. Hot keys. An arrow press scrolls the map and never selects a button; the counters only
    // stay pending where a map scroller will consume them.
    if (consume && result == -1) {
        if (gScrollKeys[0] > 0 || gScrollKeys[1] > 0 || gScrollKeys[2] > 0 || gScrollKeys[3] > 0) {
            // The arrow's key code was recorded as well and could pass for a character: the left
            // arrow's 37 is also the percent sign.
            gLastKey = 0;
            if (!gMapScrollerActive) gScrollKeys[0] = gScrollKeys[1] = gScrollKeys[2] = gScrollKeys[3] = 0;
        } else if (gLastKey > 0) {
            // A screen finds the lower-case form in gLastKey. The upper-case form is tried too, so
            // q (113) matches a hot key stored as 'q' or as 'Q' (81).
            int key = std::tolower(gLastKey & 0xFF);
            gLastKey = static_cast<int16_t>(key);
            if (key == 27) {
                result = kEscId;
            } else {
                int upper = std::toupper(key);
                for (ButtonListRec* l = gActiveLists; l && result == -1; l = l->next)
                    for (ButtonRec* b = l->first; b; b = b->next)
                        if (b->id > 0 && b->hotKey != 0 && (b->hotKey == key || b->hotKey == upper)) {
                            result = b->id;
                            break;
                        }
            }
            if (result != -1) {
                gLastKey = 0;
                refillLastKey();
            } else {
                gLastKeyStale = true; // left for the screen; the next press replaces it
            }
        }
    }
    // 5. Show the chosen button pressed.
    if (result != -1) {
        // Draws the button pressed, then released: a hovered one goes from state 3 back to 1. An
        // id that no button has, as kEscId may be, is returned without drawing.
        for (ButtonListRec* l = gActiveLists; l; l = l->next) {
            ButtonRec* b = findButton(l, result);
            if (!b) continue;
            b->state |= 2;
            if (gClickHook) gClickHook();
            drawButton(l, b);
            b->state &= ~2;
            drawButton(l, b);
            break;
        }
    }
    return result;
}

// A button passed as 0 counts as up, and gMouseWasPressed stays set until something clears it. The
// first left press keeps its position until it is polled; further presses before then add no
// click.
void handleMouseButton(int left, int right, int middle) {
    gMouseLeft = left ? 1 : 0;
    gMouseRight = right ? 1 : 0;
    gMouseMiddle = middle ? 1 : 0;
    if (left || right || middle) gMouseWasPressed = 1;
    if (left && !gClickPending) {
        gClickPending = true;
        gClickX = gMouseX;
        gClickY = gMouseY;
    }
}

void resetMouseState() {
    gClickPending = false;
    gClickId = -1;
    gMouseLeft = gMouseRight = gMouseMiddle = 0;
}

bool hasPendingClick() {
    return gClickPending;
}

void updateScreen() {
    updateScreenForPane(gCurrentPane);
}

// Messages are handled first, so waiting input is recorded before the frame is drawn. With output
// off the frame hook is skipped, but the back buffer is still presented.
void updateScreenForPane(int n) {
    shellServiceMessages();
    if (gScreenOutputOn && gFrameHook) gFrameHook(n);
    presentBackBuffer();
}

void setFrameHook(FrameHook hook) {
    gFrameHook = hook;
}
void setClickHook(ToolkitHook hook) {
    gClickHook = hook;
}
void setAfterHookHook(ToolkitHook hook) {
    gAfterHookHook = hook;
}

void drawShapeFrame(int pane, GfxShape shape, int frame, int x, int y) {
    if (!shape.data || frame < 0 || frame >= gfxFrameCount(shape)) return;
    gfxDrawFrame(paneFor(pane), shape, frame, x, y);
}

// The chain is cleared first, because the buttons it leads to are about to be deleted. The hooks,
// the mouse position and the output flag keep their values.
void resetButtonToolkit() {
    clearActiveButtonLists();
    for (int s = 0; s < kButtonListSlots; ++s)
        freeSlot(s);
    gClickPending = false;
    gClickId = -1;
    gHoveredId = -1;
    gAutoId = 0;
    flushKeys();
    for (auto& k : gScrollKeys)
        k = 0;
    gMouseLeft = gMouseRight = gMouseMiddle = gMouseWasPressed = 0;
    gMinButtonWidth = 0;
    gButtonStyleOverride = ButtonStyleOverride{};
}
