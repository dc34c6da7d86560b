#include "rules/fire_msg.h"

#include <cstdarg>
#include <cstring>

#include "platform/win/format.h"
#include "rules/hooks_fire.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "state/helpers.h"

namespace {
constexpr int kInkMessage = 14;
constexpr int kInkNormal = 10;
// A message is at most this long, less its terminator.
constexpr size_t kMessageSize = 256;
static_assert(kMessageSize <= sizeof gTextBuffer);

// Formats straight into the text buffer that printStringAt draws from, which then copies nothing.
// No argument can lie in that buffer: no code outside the text functions reads or writes it.
void formatMessage(const char* fmt, va_list ap) {
    formatText(gTextBuffer, kMessageSize, fmt, ap);
}
} // namespace

void fireMsgClear() {
    clearMessagePane();
    setTableInk(0, kInkMessage);
}

void fireMsgAt(int x, int y, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    formatMessage(fmt, ap);
    va_end(ap);
    setTableInk(0, kInkMessage);
    printStringAt(x, y, gTextBuffer);
}

void fireMsgNameAt(int x, int y, const char* name, const char* rest) {
    // What formatMessage makes of "%.15s" + rest, rest holding no '%': no format to read.
    const size_t n = strnlen(name, 15);
    std::memcpy(gTextBuffer, name, n);
    const size_t k = strnlen(rest, kMessageSize - 1 - n);
    std::memcpy(gTextBuffer + n, rest, k);
    gTextBuffer[n + k] = 0;
    setTableInk(0, kInkMessage);
    printStringAt(x, y, gTextBuffer);
}

void fireMsgTextAt(int x, int y, const char* text) {
    // What formatMessage makes of a text holding no '%'.
    const size_t k = strnlen(text, kMessageSize - 1);
    std::memcpy(gTextBuffer, text, k);
    gTextBuffer[k] = 0;
    setTableInk(0, kInkMessage);
    printStringAt(x, y, gTextBuffer);
}

void fireMsgCursor(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    formatMessage(fmt, ap);
    va_end(ap);
    setTableInk(0, kInkMessage);
    printStringAtTextCursor(gTextBuffer);
}

void fireUpdate() {
    updateScreen();
}

void fireInkReset() {
    setTableInk(0, kInkNormal);
}

void fireMsgShow() {
    updateScreen();
    setTableInk(0, kInkNormal);
    pauseAfterMessage();
}

void fireMessage(int x, int y, const char* fmt, ...) {
    fireMsgClear(); // first, so that nothing the clear may draw comes between the text and its print
    va_list ap;
    va_start(ap, fmt);
    formatMessage(fmt, ap);
    va_end(ap);
    printStringAt(x, y, gTextBuffer);
    fireMsgShow();
}

void fireSound(int16_t n) {
    playSoundEffect(n);
    gFireHooks.recordSound(n);
}

void fireWait(int32_t ms) {
    waitMilliseconds(ms);
}
