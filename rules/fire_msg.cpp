#include "rules/fire_msg.h"

#include <cstdarg>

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
// Formats straight into the text buffer that printStringAt draws from, which then copies nothing.
// No argument can lie in that buffer: no code outside the text functions reads or writes it.
void formatMessage(const char* fmt, va_list ap) {
    formatText(gTextBuffer, kFireMsgSize, fmt, ap);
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
    fireMsgBufferAt(x, y);
}

void fireMsgBufferAt(int x, int y) {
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
