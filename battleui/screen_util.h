#pragma once
// Small helpers the battle screens share: the unit records in play, and the default ink and the
// font of the text that follows.
#include <cstdint>

#include "shell/text.h"
#include "state/state.h"

namespace screenutil {
// One past the last unit record a screen may read.
inline int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}
inline bool validUnit(int16_t u) {
    return u >= 0 && u < unitLimit();
}
inline void ink(int n) {
    setTableInk(0, n);
}
inline void font(const char* name) {
    selectFont(fontByName(name));
}
// A label that would run into the text at `nextX` on its right is printed in the condensed small
// font; the font in use is kept.
inline void printLabelBefore(int x, int y, const char* text, int nextX) {
    const GfxFont current = gCurrentFont;
    if (x + textWidth(text) + 4 > nextX && gFonts[kFont2].data) selectFont(gFonts[kFont2]);
    printTextAt(x, y, "%s", text);
    selectFont(current);
}
} // namespace screenutil
