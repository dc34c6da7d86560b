#pragma once
// The computer side's force purchase: formations chosen by the nation's purchase table for the
// enemy and the date, bought stage by stage within the side's points.
#include <cstdint>

// Set by the map generator when it builds a built-up map; the purchase leans on line infantry then.
extern uint8_t gBuiltUpMap;

// false when flag < 0, else whether the formation is available at the battle date.
bool isFormationAvailable(int16_t formation, int16_t flag);
void buyComputerForce(int16_t side, int16_t nation);
