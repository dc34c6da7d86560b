#pragma once
// The generator's line passes: the river-map stream, the networks of paved and secondary roads
// laid between points near the map edges that avoid crowded sectors, and the last pass over
// streams and buildings.
#include <cstdint>

void drawRiverStream();
void layPavedRoadNetwork(int16_t urbanisation);
void laySecondaryRoadNetwork(int16_t urbanisation);
void finishWaterways();

// How many roads each network lays for an urbanisation on the current map.
int pavedRoadCount(int16_t urbanisation);
int secondaryRoadCount(int16_t urbanisation);
