#pragma once
// Line features drawn hex by hex from a start hex to a goal hex: each routine steps toward the
// goal, lays the piece that fits the turn it makes, bridges water (roads), handles crossings with
// lines already there and joins both ends. Each returns the last direction, or -1 when it stopped
// early; a road stopped by a building of a city grid returns the direction it had then. Every line
// ends after 500 steps.
#include <cstdint>

inline constexpr int kLineStepLimit = 500;

int16_t drawStreamLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
int16_t drawHedgerowLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
// Outside the scenario editor every new trench hex costs a build point of the current side.
int16_t drawTrenchLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
int16_t drawSecondaryRoadLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
int16_t drawPavedRoadLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
int16_t drawRailwayLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);
int16_t drawTramLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d);

// True when crossing the open water ahead of (x, y) in the direction costs more than 22; dries a
// swamp hex found at the far side. Stops at the map's edge.
bool isWaterCrossingTooLong(int16_t direction, int16_t x, int16_t y);

// Build points left to a side for its trench lines and obstacles (the two halves of gMineBuy2).
int16_t sideBuildPoints(int16_t side);
void setSideBuildPoints(int16_t side, int16_t points);
