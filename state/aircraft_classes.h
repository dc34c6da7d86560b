#pragma once
// The aircraft classes (aeroplanes, gliders and helicopters): the game's aircraft set, the targets a
// close assault refuses, and the editor's aircraft checks. Header only: the editor's file library
// links no game library.

inline constexpr int kAircraftClasses[] = {44,  47,  50,  53,  60,  61,  62,  203,
                                           204, 205, 214, 215, 221, 222, 223, 253};

constexpr bool inAircraftSet(int cls) {
    for (int c : kAircraftClasses)
        if (c == cls) return true;
    return false;
}
