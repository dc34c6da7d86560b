#pragma once
// When each nation exists: its availability window, and the tests and clamps built on it that keep
// a battle's date where both its nations exist. Months 1..12, years after 1900 (46..120), both ends
// of a window included.
#include <cstdint>

void getNationDateRange(int16_t nation, int16_t& firstMonth, int16_t& firstYear, int16_t& lastMonth,
                        int16_t& lastYear);
bool isNationAvailableAt(int16_t nation, int16_t month, int16_t year);

// After the battle month was stepped (toFirst 1 after a step up, 0 after a step down): when a nation
// of the battle is not available, the month moves to the first (or last) month of the year that both
// windows allow.
void clampBattleMonthToNations(uint8_t toFirst);
// After the year or decade was stepped (toStart 1 up, 0 down; 0 when the set-up screen opens): when
// a nation is not available, the date becomes the later of the two first dates (or the earlier of the
// two last dates).
void clampBattleDateToNations(uint8_t toStart);
