#pragma once
// Rule messages of the fire rules: the message pane cleared, text in ink 14, the screen updated,
// the message pause; and sound effects that the turn recorder also keeps.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win/format.h"
#include "shell/text.h"

void fireMsgClear();                               // clears the message pane; ink 14
void fireMsgAt(int x, int y, const char* fmt, ...) // prints at (x, y) of the current pane
    __attribute__((format(printf, 3, 4)));
// fireMsgAt(x, y, "%.15s" + rest) and fireMsgAt(x, y, text) for a rest or text holding no '%', without
// reading a format (they run at every shot; inline, so that a literal's length is known).
inline void fireMsgNameAt(int x, int y, const char* name, const char* rest);
inline void fireMsgTextAt(int x, int y, const char* text);
void fireMsgCursor(const char* fmt, ...) __attribute__((format(printf, 1, 2))); // at the text cursor
void fireMsgShow(); // screen update, ink back to 10, message pause
// The whole message: clear, print at (x, y), update, pause.
void fireMessage(int x, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void fireUpdate(); // screen update only
void fireInkReset();
void fireSound(int16_t n); // played and recorded
void fireWait(int32_t ms);

// What follows is the inline part of the messages above.
inline constexpr size_t kFireMsgSize = 256; // a message is at most this long, less its terminator
static_assert(kFireMsgSize <= sizeof gTextBuffer);
void fireMsgBufferAt(int x, int y); // the text buffer as it stands, at (x, y), in ink 14

inline void fireMsgNameAt(int x, int y, const char* name, const char* rest) {
    formatNameThenText(gTextBuffer, kFireMsgSize, name, rest, std::strlen(rest));
    fireMsgBufferAt(x, y);
}

inline void fireMsgTextAt(int x, int y, const char* text) {
    formatNameThenText(gTextBuffer, kFireMsgSize, "", text, std::strlen(text)); // no name: the text, cut
    fireMsgBufferAt(x, y);
}
