#pragma once
// The scenario designer's unit and leader editor: one battle unit's name, weapons and ammunition,
// ratings, armour, experience, morale and cost changed by hand, its leader and its formation
// leader's ratings, and Clone, which copies the unit's hardware to every unit of its type and side.
#include <cstdint>

void runUnitEditor(int16_t unit);
void runLeaderEditor(int16_t leader);
// The order-of-battle weapons a unit of the class may carry, from weapon 1, 100 or 200 (page 1, 2
// or 3) of the cached file, at most 120.
void showWeaponPickList(int16_t unitClass, int16_t page);
int32_t clampEraBlocks(int32_t blocks); // 0..20
void copyUnitArmour(int16_t target, int16_t source);
void updateAllUnitsOfType(int16_t source);
// Whether the pick list shows an order-of-battle weapon of this kind and warhead to the class.
bool weaponFitsClass(int kind, int warheadSize, int unitClass);
