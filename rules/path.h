#pragma once
// The cheapest route of a unit between two hexes within a budget, and the units-per-hex count that
// the movement costs add.
#include <cstdint>

#include "state/state.h"

#pragma pack(push, 1)
struct PathStep {
    int16_t x, y;
    uint8_t spare;
};
struct OpenEntry {
    int16_t x, y;
    uint8_t spare[2];
    int16_t pointsLeft;
    int16_t direction;
};
#pragma pack(pop)
static_assert(sizeof(PathStep) == 5);
static_assert(sizeof(OpenEntry) == 10);

constexpr int kPathStepMax = 260;
constexpr int kOpenListMax = 798;
constexpr int kPathExpansionMax = 9998;

extern int16_t gPathCost[tqz::kHexCount]; // most points left on reaching the hex, -1 unreached
extern uint8_t gPathDir[tqz::kHexCount];  // direction by which the search entered the hex
extern PathStep gPathSteps[kPathStepMax]; // step 0 the goal, the last the hex next to the start
extern int16_t gPathStartX, gPathStartY, gPathGoalX, gPathGoalY;

// gUnitCountMap for the side's point of view; the computer's own wrecks count twice.
void countUnitsPerHex(int16_t side);
// Steps stored in gPathSteps; 0 when start and goal are one hex; -1 when there is no path within
// the budget or the search gives up.
int16_t findPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// While one of these lives (a computer turn), the searches keep each kind of unit's hex prices from
// one search to the next instead of pricing the map again every time; whatever changes the ground a
// price reads (terrain flags and heights, wire, dragon's teeth, mines) calls pathTerrainChanged.
class PathPriceHold {
  public:
    PathPriceHold();
    ~PathPriceHold();
    PathPriceHold(const PathPriceHold&) = delete;
    PathPriceHold& operator=(const PathPriceHold&) = delete;
};
void pathTerrainChanged();
// A test switch. Under a hold, a search may be shown to give up without being made (see path.cpp);
// with on, such a search is made all the same, shown counts them and wrong those that did not give up.
struct PathGiveUpCheck {
    bool on = false;
    int shown = 0, wrong = 0;
};
extern PathGiveUpCheck gPathGiveUpCheck;
// Sorted insertion by points left (ascending); among equals the older entries stay above.
int16_t insertOpenEntry(int16_t x, int16_t y, int16_t direction, int16_t count, int16_t pointsLeft,
                        OpenEntry* list);
