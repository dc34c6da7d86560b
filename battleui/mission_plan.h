#pragma once
// The mission planning screen: a planning unit picks a hex and the side's artillery, strike
// aircraft, air-landing aircraft and spotter planes take missions on it; the same screen is the
// hex picker of the direct fire and smoke commands. Also the fire-mission markers on the map and
// the priority-target hexes.
#include <cstdint>

#include "state/state.h"

// Settings that outlast a visit.
extern int16_t
    gPlannedEntryTurn; // arrival turn of air landings and spotter passes planned before the battle, 1..42
extern int16_t gPlannedBombardTurn;         // turn of bombardments planned before the battle, 0..42
extern int16_t gAirEntryZone, gAirExitZone; // 0..7, never equal or neighbours
extern uint8_t gMapHoverInfo;               // 1 while the screen shows the hex under the mouse
// Which mission buttons the list just drawn allows, one byte per unit.
extern uint8_t gCanBombard[tqz::kMaxUnits];
extern uint8_t gCanSmoke[tqz::kMaxUnits];
extern uint8_t gCanCluster[tqz::kMaxUnits];

bool canPlanFireMissions(int16_t unit);
// Mode 1 plans missions for the planning unit and returns 2000. Mode 0 is the direct-fire hex
// picker: the range to the hex picked (stored in the unit's targetX, targetY), 2000 when left.
int16_t runMissionPlanning(int16_t unit, int16_t mode);

// The three lists; each returns the number of rows drawn on the page.
int16_t drawArtilleryMissionList(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart);
int16_t pickLandingZones(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart);
int16_t pickObservationAreas(int16_t planner, uint8_t zonesShown, int16_t selected, int16_t pageStart);

// Choosing a zone moves the other one away when the two would meet or touch.
void chooseAirEntryZone(int16_t zone);
void chooseAirExitZone(int16_t zone);
// The growth of a mission's delay when it shifts to a neighbouring hex, for the battle's year and
// the planner's class; and the shifted delay itself, kept within a byte.
int16_t shiftDelayStep(int16_t planner);
uint8_t shiftedMissionState(uint8_t state, int16_t planner);

void togglePriorityTarget(int16_t side);
void showFireMissionMarkers();
void clearFireMissionMarkers();
