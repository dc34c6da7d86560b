/*
 * Puts formatted lines into the message pane: editorMessage and editorLine hand their arguments to
 * one helper that fills the pane, prints and updates the screen, and editorQuestion adds a key
 * read on top.
 */
#include "mapeditor/messages.h"

#include "platform/gfx/gfx.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {
void vline(int colour, int x, int y, const char* format, va_list ap) {
    char text[400];
    std::vsnprintf(text, sizeof text, format, ap);
    fillEditorPane(kPaneMessage, colour);
    // The text is already formatted; passed as the format itself, a percent sign in it would be
    // read again.
    printTextAt(x, y, "%s", text);
    updateScreen();
}
} // namespace

void fillEditorPane(int n, int colour) {
    gCurrentPane = n;
    if (const GfxPane* p = paneFor(n)) gfxFillPane(p, colour);
}

void editorMessage(int32_t waitMs, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vline(12, 3, 3, format, ap);
    va_end(ap);
    waitMilliseconds(waitMs);
}

void editorLine(int colour, int x, int y, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vline(colour, x, y, format, ap);
    va_end(ap);
}

int editorQuestion(int colour, int x, int y, const char* text) {
    editorLine(colour, x, y, "%s", text);
    // Start from 0, the value that stands for a click, not from a key pressed earlier.
    gLastKey = 0;
    waitForKeyOrClick();
    const int key = std::tolower(static_cast<unsigned char>(gLastKey & 0xFF));
    gLastKey = 0;
    return key;
}
