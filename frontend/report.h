#pragma once
// The two screens that frame a battle: the briefing panel before it and the report after it.
#include <cstdint>

// Turns the two scores into each side's result, shows the losses, lets the players look at the
// units and the final map, and ends with the result text.
void showBattleReport();
// Who fights whom, when, where and with which mission, from that side's point of view; 3 seconds.
void showBattleBriefing(int16_t side);
