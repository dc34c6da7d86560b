#pragma once
// The end of a battle: victory points, losses by class group, and the notices shown while units
// and leaders are updated between campaign battles.
#include <cstdint>

// The class group of a unit class for the loss tallies: the family 1..7, 8 strike aircraft, 9 the
// other aircraft (helicopters, air transports); 0 for a class without a family.
int16_t classGroupOf(uint8_t unitClass);

// Scores the battle (objectives held, units lost or damaged, losses by class group), destroys the
// losing side's abandoned vehicles and shows the battle report. Nothing when the player left the
// game for the main menu.
void scoreBattle();
// The tallies of scoreBattle without the report; false when the battle is not scored.
bool tallyBattleScore();

// 1 when the side's first unit is out of action and no crew of it is left to carry on; 0 also
// when the side has no unit at all.
uint8_t isCommandUnitLost(int16_t side);
// The notice of a unit that gained experience, over the map.
void reportExperienceGain(int16_t unit);
// The sheet of a promoted leader (kind 1); a unit of 200 or more stands for the formation's leader.
void showLeaderChangeSheet(int16_t leader, int16_t formation, int16_t unit, int16_t kind);
