#pragma once
// The side roster: the units of one side formation by formation, the table of their state shown a
// page at a time, and the lines the HQ menu lists its units from.
#include <cstdint>

#include "state/state.h"

struct RosterLineRec {
    int16_t formation;
    int16_t unit;
    char name[16];
};

extern RosterLineRec gRosterLines[tqz::kMaxUnits];
extern int16_t gRosterLineCount;

// Clears the roster and fills it for the side: every formation in use of the side in index order,
// and in each every unit record of that formation and side (records not in use included).
void buildSideRoster(int16_t side);
// The roster screen; with pickMode 1 the unit picked (Retreating at worst, on the map), else -1.
int16_t runUnitRoster(int16_t side, int16_t pickMode);
// The line a page starts from after NEXT: the last line shown, but never leaving fewer than a
// full page after it.
int16_t nextRosterPageStart(int16_t lastShown, int16_t lineCount);
