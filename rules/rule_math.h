#pragma once
// Small arithmetic and lookup helpers shared by the rules.
#include <cstdint>

#include "state/in_list.h" // the class and kind sets written out in a rule

// A value times a fraction, truncated toward zero, as the rules compute it.
inline int32_t mulf(int32_t v, double f) {
    return static_cast<int32_t>(static_cast<double>(v) * f);
}

// The impact animation of a hit: napalm (kind 18) burns; otherwise by the warhead size w.
inline int16_t impactAnimationCode(int kind, int32_t w) {
    if (kind == 18) return 6400;
    if (w > 7) return 1526;
    if (w >= 5) return 1548;
    if (w >= 2) return 1513;
    return 1561;
}
