#pragma once
// Way-points of a formation's route on the map and the WAY-POINTS screen that lays them. The
// computer player's reach test and drop of the first way-point live with the rules
// (advanceFormationWaypoints).
#include <cstdint>

// The hex a formation's route starts from: its HQ unit's, or that of the unit carrying the HQ.
// False when the formation has no HQ unit on record.
bool formationRouteOrigin(int16_t formation, int16_t* x, int16_t* y);
// Centres the view on (x, y), draws the routes of every formation of the formation's side and
// its own highlighted, and returns its route length (the index after its last valid way-point),
// at most 124.
int16_t drawFormationWaypoints(int16_t x, int16_t y, int16_t formation);
// The WAY-POINTS screen of one formation (0..399); returns when the player leaves.
void runWaypointEditor(int16_t formation);
