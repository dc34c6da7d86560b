#pragma once
// Hints, the status line, the mouse cursor choice and the pauses after messages.
#include <cstdint>

struct HintRec {
    int16_t id; // 0 = free
    char text[100];
};

inline constexpr int kHintCount = 999;

extern HintRec gHints[kHintCount];
extern int gHintsUsed; // one past the highest entry in use
extern uint8_t gHintPhotoOn, gHintPanelOn, gHintPanelInk, gEncyclopaediaMode;
extern int16_t gButtonPhoto[1001];
extern int16_t gButtonUnitType[1001];
extern int16_t gPhotoX, gPhotoY, gPanelX, gPanelY;
extern uint8_t gMouseOverMap;
extern uint8_t gShiftModifierOn;
extern int16_t gShownHintId;
extern int16_t gShownUnit;
// The battle screens' switches of the map part of the status line: details of the hex or unit under
// the mouse (off while a modal sheet shows), the current unit's range to that hex, and a rule
// sequence or the computer's turn under way (the hover then does nothing).
extern uint8_t gStatusHintsOn;
extern uint8_t gHoverRangeOn;
extern uint8_t gActionUnderWay;

void setButtonHint(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
const char* buttonHint(int id); // null when none
void clearButtonHints();
void setHintBox(int x0, int y0, int x1, int y1);
void updateStatusLine(int clearColour, bool trackMap);
void setMouseCursor(const void* shape, int n);
void clearMessagePane();
// The waits, in milliseconds, for the current preferences and settings.
int32_t messagePauseMs();
int32_t scaledPauseMs(int n);
int32_t longPauseMs();
void pauseAfterMessage();
void pauseScaled(int n);
void pauseLong();
void enableShiftModifier();
bool isShiftHeld();
void waitForKeyOrClick();
// A message the player reads and confirms: a framed box in the middle of the play area, its text
// wrapped to the box, shown until a key or a click; the text also goes to standard error. What
// lay under the box is put back.
void showMessageBox(const char* text);
bool isOffMapOrBorder(int x, int y);
void seasonChangedHook(int season);
// The shell's own waits (the state helpers replace them through the hooks).
void shellWaitMilliseconds(int32_t ms);
void shellWaitOrKey(int32_t ms);
void resetStatusLine();
