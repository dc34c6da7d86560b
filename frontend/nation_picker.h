#pragma once
// The nation pickers: a player's nationality, and the allied or captured nation of the purchase
// screen's ALLIES button.
#include <cstdint>

// The side's nation in the battle header when the picker closes: the pick after CONTINUE, the nation
// at entry after EXIT. The allied or captured status stays in gCapturedMode either way.
int16_t pickAlliedNation(int16_t side);

// The "PLAYER NATIONALITY" screen: the nation of player p (0 or 1) in the battle header when it
// closes; the pick as the player clicks, the nation at entry after EXIT.
uint16_t pickNation(int16_t p);

// The grid's nation of a button id (2..93), -1 for other ids; and whether its button shows at the
// battle date.
int16_t pickerNationOfButton(int id);
bool pickerNationShown(int16_t nation);

// The grid's flag buttons of every nation `shown` lets through, on the battle button list, each
// with the hint the function gives (none when it is null).
// Nation 91 stands at nation91X (its column's 455, or 454 on the screens that place it a pixel
// left).
void addNationFlagGrid(bool (*shown)(int16_t nation), const char* (*hint)(int16_t nation), int nation91X);
// The name a grid's flag hint gives a nation: a few are spelt as the flags have them, and the
// United Nations' text differs from screen to screen.
const char* gridHintName(int16_t nation, const char* unitedNations);
// The grid's flag buttons (ids 2..93) in gBattleButtons for the nations shown at the battle date,
// each with the hint the function gives.
void addNationPickerGrid(const char* (*hint)(int16_t nation));
