#pragma once
// The two screens that frame a battle: the briefing panel before it and the report after it.
#include <cstddef>
#include <cstdint>

// 1 when a campaign battle was left for the main menu: no report and no result.
extern uint8_t gQuitToMainMenu;

// Turns the two scores into each side's result, shows the losses, lets the players look at the
// units and the final map, and ends with the result text.
void showBattleReport();
// Who fights whom, when, where and with which mission, from that side's point of view; 3 seconds.
void showBattleBriefing(int16_t side);

// The contrast ratio of two palette entries of the current palette (1 to 21), as the common
// readability rules measure it: labels want 3 at least on what is behind them.
double inkContrast(int a, int b);
// The result -2..+2 of side 0 for the two scores (side 1's is its opposite).
int16_t battleResultForScores(uint32_t score0, uint32_t score1);
// The result text shown after a single battle or a generated campaign's battle: 1001 decisive
// defeat .. 1005 decisive victory of the side the text is told for.
int battleResultTextNumber();
// The briefing's date line and mission word for a side ("" when the mission is not shown).
void formatBriefingDate(char* out, size_t cap, int month, int year);
const char* briefingMissionText(int16_t side);
