#pragma once
// Battle screens that the orders phase opens but that are not built yet: mission planning, the HQ
// menu, the unit roster and the unit information screen. Until each lands, its entry here answers as
// a player leaving that screen at once would, so the orders phase stays whole.
#include <cstdint>

// Mode 1 plans a bombardment; mode 0 picks a hex for direct fire and returns the range to it (the
// hex in the unit's targetX, targetY), above 98 when the player leaves without a hex.
int16_t runMissionPlanning(int16_t unit, int16_t mode);
bool canPlanFireMissions(int16_t unit);
// The HQ menu of a formation: the formation to make current afterwards.
int16_t runHqMenu(int16_t formation);
// The roster of a side; in pick mode the unit picked, -1 none.
int16_t runUnitRoster(int16_t side, int16_t pickMode);
// The unit information screen: true when the player changed the unit.
bool runUnitInfoScreen(int16_t unit);
// The data sheet of an order-of-battle unit type of a nation.
void showUnitDataSheet(int16_t oobIndex, int16_t nation);
