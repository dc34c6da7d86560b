#pragma once
// The missions of a campaign battle: one roll of 100, shifted by who fights whom and when and by
// the size of the player's core, picks the battle type; the same row may schedule a special battle
// or a wide river.
#include <cstdint>

// The shift of the mission roll for side 0's nation a against side 1's nation b at the date. Makes
// the one draw of the Iraq 1991 rule only when that rule is reached.
int16_t campaignMissionModifier(int16_t a, int16_t b, int16_t month, int16_t year);
// The bonus a core of this value adds to the roll: 0, 10, 20 or 30.
int16_t coreValueBonus(int32_t coreValue);
// The row of the battle-type table for a roll: 0 Assault/Defend (86 and above) .. 4 Defend/Assault
// (15 and below).
int16_t missionRow(int16_t roll);

// Draws and writes both missions, and gSpecialBattle, gSpecialBattleNotice, gWideRiver and
// gWideRiverRandom, for the next campaign battle.
void chooseCampaignMissions();
