/*
 * Holds the one hook table, filled from the start with functions that do nothing, and formats each
 * state message into a static buffer that is both handed to the hook and kept for later reading,
 * so a new message overwrites the last.
 */
#include "state/hooks.h"

#include <cstdarg>
#include <cstdio>

namespace {
char sLastMessage[512];

void noVoid() {}
bool noBool() {
    return false;
}
void noDelay(int32_t) {}
void noObject(int32_t) {}
void noHeli(int16_t, int16_t) {}
int16_t noLeader(int16_t, int16_t, int16_t, int16_t) {
    return -1;
}
void noSheet(int16_t, int16_t, int16_t, int16_t) {}
void noMessage(const char*) {}
void noName(char* buf, uint32_t size) {
    if (buf && size) buf[0] = 0;
}

// Filled by position: keep the member order of StateHooks, since several entries share a signature
// and a swap would still compile.
constexpr StateHooks kDefaults = {
    noVoid, noVoid, noVoid,   noVoid,  noBool, noVoid,    noDelay, noObject,
    noVoid, noHeli, noLeader, noSheet, noBool, noMessage, noBool,  noName,
};
} // namespace

StateHooks gStateHooks = kDefaults;

void resetStateHooks() {
    gStateHooks = kDefaults;
    sLastMessage[0] = 0;
}

const char* lastStateMessage() {
    return sLastMessage;
}

void clearLastStateMessage() {
    sLastMessage[0] = 0;
}

void stateMessage(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 511 characters plus the terminator.
    std::vsnprintf(sLastMessage, sizeof(sLastMessage), fmt, ap);
    va_end(ap);
    if (gStateHooks.showMessage) gStateHooks.showMessage(sLastMessage);
}
