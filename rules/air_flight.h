#pragma once
// The pieces every flight over the map shares: view side, entry direction and hex, placing and
// moving the aircraft, going down and crashing.
#include <cstdint>

namespace airflight {

// 0 < x < gMaxX - 1 and 0 < y < gMaxY - 1.
bool strictlyInside(int16_t x, int16_t y);
// The damage tally at which the aircraft is going down (at least 1).
int16_t damageCapacity(int16_t unit);
// The side whose view is drawn for a flight of unit: the unit's side, or the other side when the
// computer plays it. bombing 1: the other side's view unless the current side is the computer's,
// side 0's before turn 1.
int16_t flightViewSide(int16_t unit, bool bombing);
// Hex direction of the unit's entry (exit 1: exit) code; codes above limit become 1 and 4 first.
int16_t airDirection(int16_t unit, bool exit);
void limitAirCodes(int16_t unit, int16_t limit);
// From the aim hex toward direction d until within two hexes of an edge (at most maxSteps steps).
void findEntryHex(int16_t aimX, int16_t aimY, int16_t d, int16_t maxSteps, int16_t* x, int16_t* y);
// Heading and facing toward (x, y) from the unit's hex.
void faceHex(int16_t unit, int16_t x, int16_t y);
// Turns the unit to its exit direction; the aim moves beyond the map.
void turnToExit(int16_t unit, int16_t* aimX, int16_t* aimY);
// Engine sound of transports, bombers and attack aircraft by speed and size.
int16_t engineSound(int16_t unit);
// The going-down change of an aircraft whose damage reached its capacity.
void startGoingDown(int16_t unit, bool shortWait);
// Crash of an aircraft at its hex; waitMs 180 or 1000 (bombers wait before the second picture too).
void crashAircraft(int16_t unit, bool bomber);
// Message in the message pane at (x, y), cleared first.
void airMessage(int16_t x, int16_t y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

} // namespace airflight
