#pragma once
// Small arithmetic and lookup helpers shared by the rules.
#include <cstdint>

#include "state/in_list.h" // the class and kind sets written out in a rule

// A value times a fraction, truncated toward zero, as the rules compute it.
inline int32_t mulf(int32_t v, double f) {
    return static_cast<int32_t>(static_cast<double>(v) * f);
}
