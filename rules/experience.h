#pragma once
// Experience of units and leaders: awards in battle and the updates between campaign battles.
#include <cstdint>

// Units experience classes: green below 50, average from 50, veteran from 80, elite from 100.
void awardKillExperience(int16_t unit, int16_t target);
void awardHitExperience(int16_t unit);
void awardShotExperience(int16_t unit);
// Replaces the leader's points with fresh draws below points; leader -1 (none) does nothing.
void awardLeaderExperience(int16_t leader, int16_t points, int16_t unit);
// Branch of a unit for leader awards: 0 infantry, 1 artillery, 2 armour.
int16_t leaderBranchOfUnit(int16_t unit);
// After a campaign battle: morale, experience, leader ratings, promotions.
void updateUnitsBetweenBattles();
