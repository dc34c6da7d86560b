#pragma once
// Button lists and the polling loop every screen is built from.
#include <cstdint>

#include "platform/gfx/gfx.h"

struct ButtonRec;
using ButtonDrawHook = void (*)(ButtonRec* button);
using FrameHook = void (*)(int pane);
using ToolkitHook = void (*)();

struct ButtonRec {
    char label[80];
    GfxShape shape; // data null: no shape
    int16_t frames[5];
    int16_t x0, y0, x1, y1; // relative to the list's pane, x1 and y1 exclusive
    int16_t hotKey;
    int16_t id;
    int32_t state; // 1 hovered, 2 pressed, 4 text only
    uint8_t inactive;
    uint8_t fixedWidth;
    uint8_t centred;
    uint8_t bevel;
    ButtonRec* next;
    GfxFont font;
    uint16_t labelDx, labelDy;
    ButtonDrawHook drawHook;
};

struct ButtonListRec {
    int16_t pane = 0;
    ButtonListRec* next = nullptr;
    ButtonListRec* prev = nullptr;
    int16_t count = 0;
    int16_t cursorX = 0, cursorY = 0;
    ButtonRec* first = nullptr;
    int16_t slot = -1;
};

struct ButtonStyleOverride {
    uint8_t on = 0;
    uint8_t fixedWidth = 0, centred = 0, bevel = 0;
    int16_t labelDx = 0, labelDy = 0;
    ButtonDrawHook drawHook = nullptr;
};

inline constexpr int kButtonListSlots = 20;
inline constexpr int kMaxListItems = 999;
inline constexpr int16_t kEscId = 9999;

// Input recorded by the window procedure.
extern int16_t gLastKey;
extern int32_t gScrollKeys[4]; // right, left, up, down
extern int32_t gMouseX, gMouseY;
extern uint8_t gMouseLeft, gMouseRight, gMouseMiddle, gMouseWasPressed;
// Keys arrive through these, so that a key pressed while the previous one is still unread waits its
// turn instead of replacing it (a small type-ahead buffer); a key that a screen left unmatched is
// replaced by the next press as before.
void recordKeyDown(int16_t vk, bool awaitsChar);
void recordKeyChar(int16_t ch);
void refillLastKey(); // moves the next waiting key into gLastKey when it is empty
void flushKeys();     // gLastKey and every waiting key cleared
// Set by map screens while their scroller consumes the arrow-key counters.
extern uint8_t gMapScrollerActive;

extern ButtonListRec* gActiveLists;
extern int16_t gHoveredId;
extern int16_t gMinButtonWidth;
extern ButtonStyleOverride gButtonStyleOverride;
extern uint8_t gScreenOutputOn; // the display flag of the screen update
extern int16_t gButtonTextEndX, gButtonTextEndY;

int openButtonList(ButtonListRec* list, int x, int y, int titleId, const char* title);
void setActiveButtonList(ButtonListRec* list);
void closeButtonList(ButtonListRec* list);
void clearActiveButtonLists();

bool addNumberedTextButton(ButtonListRec* list, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
bool addTextButtonWithId(int id, ButtonListRec* list, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool addTextButtonAt(int id, int x, int y, ButtonListRec* list, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The width a text button labelled `label` would take if added now (current font and style).
int textButtonWidth(const char* label);
// The height of such a button: rows of text buttons stand at least this far apart.
int textButtonHeight();
bool addShapeButton(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, const char* format,
                    ...) __attribute__((format(printf, 7, 8)));
bool addShapeButtonWithKey(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, int hotKey,
                           const char* format, ...) __attribute__((format(printf, 8, 9)));
bool addImageButton(ButtonListRec* list, int id, int x, int y, GfxShape shape, int frame, int hotKey);
bool addClickArea(ButtonListRec* list, int id, int x0, int y0, int x1, int y1);

ButtonRec* findButton(ButtonListRec* list, int id);
bool setButtonState(ButtonListRec* list, int id, int state);
bool setButtonInactive(ButtonListRec* list, int id, int value);
bool setButtonDrawHook(ButtonListRec* list, int id, ButtonDrawHook hook);
bool redrawButton(ButtonListRec* list, int id, int flag);

int pollButtons(bool consume);
void handleMouseButton(int left, int right, int middle);
void resetMouseState();
void updateScreen();
void updateScreenForPane(int n);
void setFrameHook(FrameHook hook);
void setClickHook(ToolkitHook hook);
void setAfterHookHook(ToolkitHook hook);
void drawShapeFrame(int pane, GfxShape shape, int frame, int x, int y);
void drawButton(ButtonListRec* list, ButtonRec* button);
bool hasPendingClick();

// The heap storage of every list back to the start state (tests).
void resetButtonToolkit();
