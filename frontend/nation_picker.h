#pragma once
// The allied and captured nation picker of the purchase screen's ALLIES button.
#include <cstdint>

// The side's nation in the battle header when the picker closes: the pick after CONTINUE, the nation
// at entry after EXIT. The allied or captured status stays in gCapturedMode either way.
int16_t pickAlliedNation(int16_t side);

// The grid's nation of a button id (2..93), -1 for other ids; and whether its button shows at the
// battle date.
int16_t pickerNationOfButton(int id);
bool pickerNationShown(int16_t nation);
