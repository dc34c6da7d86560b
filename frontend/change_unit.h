#pragma once
// The CHANGE UNIT MENU: a bought unit becomes another order-of-battle type of its side's nation
// that fits its role, paid with campaign money (any type by category in the scenario editor).
#include <cstdint>
#include <vector>

void showChangeUnitMenu(int16_t unit);

// The menu's category of a class's family: 1 ARMOUR, 2 ARTILLERY, 3 INFANTRY, 4 MISC.
int16_t changeCategoryOfClass(int cls);
// Whether order-of-battle type k may replace unit u (the loaded file is the side's nation's).
bool isChangeCandidate(int k, int16_t u, int16_t category);
// The candidates for u in class order, index order within a class.
std::vector<int16_t> changeCandidates(int16_t u, int16_t category);
// Rebuilds u as type k and pays for it.
void changeUnitType(int16_t u, int16_t k);
