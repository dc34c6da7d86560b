/*
 * Holds the table of function pointers through which the map generator reaches the screens. Stubs
 * that need no display fill it at program start, and installMapGenScreenHooks replaces four of the
 * six entries. A later reset brings back all six stubs, so the real services and the two
 * battle-screen members must then be set again.
 */
#include "mapgen/genhooks.h"

#include <cctype>

#include "mapview/minimap.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"

namespace {
bool noEditor() {
    return false;
}
int16_t sideZero() {
    return 0;
}
void noBusy(bool) {}
void noRefresh() {}
int16_t noKey(const char*) {
    return 0;
}
void noMessage(const char*) {}

void shellBusyCursor(bool busy) {
    setMouseCursor(nullptr, busy ? 2 : 0);
}
int16_t shellPromptKey(const char* text) {
    printTextAt(10, 66, "%s", text);
    presentBackBuffer();
    // Cleared before the wait so that an earlier key is not taken for the answer, and again below
    // so that the answer is not handled twice.
    gLastKey = 0;
    waitForKeyOrClick();
    // The cast keeps the argument in the range that tolower accepts.
    const int16_t key = static_cast<int16_t>(std::tolower(static_cast<unsigned char>(gLastKey)));
    gLastKey = 0;
    return key;
}
void shellMessage(const char* text) {
    clearMessagePane();
    printAtInColour(8, 4, &gTextColours[2], "%s", text);
    updateScreen();
}
} // namespace

MapGenHooks gMapGenHooks;

void resetMapGenHooks() {
    gMapGenHooks = MapGenHooks{noEditor, sideZero, noBusy, noRefresh, noKey, noMessage};
}

void installMapGenScreenHooks() {
    gMapGenHooks.setBusyCursor = shellBusyCursor;
    gMapGenHooks.requestMiniMapRefresh = requestMiniMapRefresh;
    gMapGenHooks.promptKey = shellPromptKey;
    gMapGenHooks.message = shellMessage;
}

namespace {
// The table is usable before anyone resets it.
struct InitMapGenHooks {
    InitMapGenHooks() { resetMapGenHooks(); }
} sInitMapGenHooks;
} // namespace
