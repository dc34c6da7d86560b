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
} // namespace

void fireMsgClear() {
    clearMessagePane();
    setTableInk(0, kInkMessage);
}

void fireMsgAt(int x, int y, const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    formatText(buf, sizeof buf, fmt, ap);
    va_end(ap);
    setTableInk(0, kInkMessage);
    printStringAt(x, y, buf);
}

void fireMsgCursor(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    formatText(buf, sizeof buf, fmt, ap);
    va_end(ap);
    setTableInk(0, kInkMessage);
    printStringAtTextCursor(buf);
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
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    formatText(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fireMsgClear();
    printStringAt(x, y, buf);
    fireMsgShow();
}

void fireSound(int16_t n) {
    playSoundEffect(n);
    gFireHooks.recordSound(n);
}

void fireWait(int32_t ms) {
    waitMilliseconds(ms);
}
