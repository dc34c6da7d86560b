#pragma once
// Line of sight between units and hexes, and the sight helpers the fire and spotting rules share.
#include <cstdint>

// Range in hexes when the observer sees the target, 999 when not, 0 on one hex. target 0..999 is
// a unit; a negative target is the hex (-target, -ty).
int16_t lineOfSightRange(int16_t observer, int16_t target, int16_t ty);
// lineOfSightRange(observer, target, 0) is 999 whatever the ground between (a unit target): the
// range or the map rule the line out before any trace. Cheap, for skipping work that needs a line.
bool lineOfSightRuledOut(int16_t observer, int16_t target);
// max(visibility, the unit's vision).
int16_t effectiveVision(int16_t unit);
// min(max(visibility + 1, vision), 30): the budget of a sight line.
int16_t sightPoints(int16_t unit);
// Optics that see through smoke (vision 40+), or radar fire control (100+) against an air target.
// A negative target is a hex: only the vision test applies.
bool seesOverObstacles(int16_t observer, int16_t target);
// Height of a unit's eye: ground height code + 3, or the aircraft's elevation; 0 for a bad index.
int16_t unitElevation(int16_t unit);
// The hex lies within 45 degrees of the unit's facing (the turret's for a turreted armoured unit).
bool isHexInFieldOfView(int16_t unit, int16_t x, int16_t y);
// Overlay byte of every hex for the visible-area display: 0 seen, 1 dark.
void markVisibleArea(int16_t unit);
