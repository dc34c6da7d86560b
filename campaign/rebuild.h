#pragma once
// Making the core force ready between two campaign battles: the refit of every core unit to its
// type's loads, repairs and rebuilds paid with rebuild points, and the "SELECT UNIT TO REBUILD"
// screen where the player spends them.
#include <cstdint>

// Refits every core unit of side 0 that is in use and clears its dug-in flag.
void refitCoreUnits();
// Brings one unit back to its type's ammunition, weapons, smoke, radio and dischargers, and clears
// its suppression, order and per-battle counters.
void refitUnit(int16_t unit);
// Repairs a damaged unit, or rebuilds a destroyed one from its order-of-battle entry, when gMoney
// pays for it; otherwise nothing changes.
void repairUnit(int16_t unit);
// repairUnit for every unit of the side in use, in index order.
void repairSideUnits(int16_t side);
// The rebuild screen: earns the rebuild points when it opens and returns on Continue.
void runRebuildMenu();
// The unit data screen of the rebuild screen; 1 when a helicopter's altitude changed.
uint8_t showRebuildUnitData(int16_t unit);

// The rebuild points gMoney holds after the screen opens, from the points held before, the value of
// the core, the campaign difficulty, the last battle's result (-2..+2), the battles fought so far,
// gSpecialBattle and the user-campaign node's buy points (0 outside a user campaign).
int32_t rebuildPointsAfterBattle(int32_t money, int32_t forceValue, int16_t difficulty, int16_t lastResult,
                                 int32_t battlesFought, int16_t specialBattle, int32_t nodeBuyPoints);
// The fix cost a row shows (rounded up) and the charge a repair takes (rounded down).
int32_t rebuildFixCost(int16_t unit);
int32_t rebuildRepairCharge(int16_t unit);
