#pragma once
// Beside the orders phase: the REVIEW screen over the whole battlefield, the paged formation text,
// the orders-phase auto-save to saved-game slot 0, and the campaign clean-up of a side's lost units.
#include <cstdint>

inline constexpr const char* kAutoSaveTitle = ">> Auto-Saved Game";

void runMapReview();
// The next unit record in use after `unit`; with wrap the search goes round from gUnitCount to 0 and
// gives the starting unit when it is the only one (-1 when none is in use).
int16_t findUnitInUse(int16_t unit, bool wrap);
void showFormationText(int16_t nation, int16_t formation);
// Writes saved-game slot 0 (with the turn recorder) unless an e-mail game runs; the title goes
// first, and the game is written only when its title could be. True when both were written.
bool autoSaveOrders();
void clearLostUnitsOfSide(int16_t side);
