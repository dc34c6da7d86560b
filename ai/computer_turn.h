#pragma once
// The computer's turn for one side: target choice and fire, close assault, unloading, helicopter
// pop-ups, movement, rally and the fire-support calls, carried out at once through the rules.
#include <cstdint>

// The whole turn of side 0 or 1: every formation of a computer side, or the formations of a human
// side that were handed to computer control.
void runComputerTurn(int16_t side);
// Scores every enemy the unit sees and makes the best one its order (-1 when none); returns the
// score of that target, -1 when none.
int16_t chooseFireTarget(int16_t unit);
// Keeps the screen alive during the long passes: every tenth unit redraws the mission panel.
void refreshTurnDisplay(int16_t unit, int16_t side, int16_t mission);

// A check for the tests. A step of the turn notes a unit's nearest enemy range and measures it only
// when it reads it; while on is set, each noted range is also measured where it is noted, and a
// later read that gives another range counts in differ (a read that came too late).
struct NotedRangeCheck {
    bool on = false;
    int noted = 0, read = 0, differ = 0;
};
extern NotedRangeCheck gNotedRangeCheck;
