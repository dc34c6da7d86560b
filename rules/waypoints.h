#pragma once
// The reach test of a formation's way-point route (gWay): the computer's march and the way-point
// editor both drop the first way-point once the formation has got there.
#include <cstdint>

// Drops entry 0 of the formation's route (the rest shift down, entry 124 becomes -1, -1) once the
// formation's counting units of the side whose turn it is stand close enough to it or one of them
// is on a field. Formations outside 0..399 and routes without a first way-point are left alone.
void advanceFormationWaypoints(int16_t formation);
