#pragma once
// The computer side's force purchase: formations chosen by the nation's purchase table for the
// enemy and the date, bought stage by stage within the side's points.
#include <cstdint>

// false when flag < 0, else whether the formation is available at the battle date.
bool isFormationAvailable(int16_t formation, int16_t flag);
void buyComputerForce(int16_t side, int16_t nation);
