#pragma once
// The fire orders' small menus: the TARGET menu over the enemy units the current unit sees and can
// hit, nearest first; the fire-range menu; and the fire-weapon panel shown before one weapon fires.
#include <cstdint>

inline constexpr int kTargetListSize = 1000;
// The targets of the unit for which buildTargetList last ran, nearest first, -1 after the last.
extern int16_t gTargetList[kTargetListSize];

void buildTargetList(int16_t unit);
void drawLineToTarget(int16_t unit, int16_t target);
void runTargetMenu(int16_t unit, int16_t presentTarget);
void runFireRangeMenu(int16_t unit);
void showFireWeaponPanel(int16_t unit);
