#pragma once
// The membership test of the class, kind and location sets written out in the rules, the computer
// player, the screens and the tools. Header only, so that the file tools, which link no game
// library, share it.
#include <initializer_list>

// True when c is one of the listed values.
inline bool inList(int c, std::initializer_list<int> list) {
    for (int v : list)
        if (v == c) return true;
    return false;
}
