#pragma once
// Victory objectives of a generated battle: their hexes, values and first owners, from the two
// sides' missions, the map size, the map edges and who the computer plays. Runs on a finished map
// (after the random map generator, for a stored map, and from the deployment screen's map menu).
#include <cstdint>

// Places all 21 objectives of gScenario and resets the computer player's priority hexes (gPri).
void placeObjectiveHexes();
// The two alternative layouts; only placeObjectiveHexes calls them.
void placeMeetingObjectives();
void placeScatteredObjectives();

// The value bonus of a map height: 0 for 20 rows, rising to 45 for 200; 0 for any other height.
int16_t objectiveValueBonus(int32_t mapHeight);
