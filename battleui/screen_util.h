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
} // namespace screenutil
