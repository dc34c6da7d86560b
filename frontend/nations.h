#pragma once
// The game's short nation names, one per nation number 0..99, shown in hints, buttons and the
// battle screens.
#include <cstdint>

// "" outside 0..99.
const char* nationShortName(int16_t nation);
