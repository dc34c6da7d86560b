#pragma once
// Which side enters from which side edge of the map, chosen from the two nations and the year.
#include <cstdint>

// 1 while the scenario editor's map-sides lock holds the edges as they are.
extern uint8_t gMapSidesLocked;

// Sets gScenario.mapEdge of both sides (0 west, 1 east); does nothing while the sides are locked.
void chooseMapEdges();
