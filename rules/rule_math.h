#pragma once
// Small arithmetic and lookup helpers shared by the rules.
#include <cstdint>
#include <initializer_list>

// True when c is one of the listed values (class and kind sets written out in a rule).
inline bool inList(int c, std::initializer_list<int> list) {
    for (int v : list)
        if (v == c) return true;
    return false;
}

// A value times a fraction, truncated toward zero, as the rules compute it.
inline int32_t mulf(int32_t v, double f) {
    return static_cast<int32_t>(static_cast<double>(v) * f);
}
