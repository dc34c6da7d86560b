#pragma once
// Experience of units and leaders: awards in battle and the updates between campaign battles.
#include <cstdint>

// Units experience classes: green below 50, average from 50, veteran from 80, elite from 100.
void awardKillExperience(int16_t unit, int16_t target);
void awardHitExperience(int16_t unit);
void awardShotExperience(int16_t unit);
// Adds draws below points to the leader's total and branch counters (each kept within 0..32767);
// the branch of the unit gets its draw in full, the other two half theirs. A leader index that is
// not a unit record (-1 = none) does nothing.
void awardLeaderExperience(int16_t leader, int16_t points, int16_t unit);
// Branch of a unit for leader awards: 0 infantry, 1 artillery, 2 armour.
int16_t leaderBranchOfUnit(int16_t unit);
// After a campaign battle: morale, experience, leader ratings, promotions.
void updateUnitsBetweenBattles();
