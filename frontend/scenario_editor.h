#pragma once
// The scenario editor's set-up screen: nations, date, missions, visibility, terrain season and map
// of a custom battle, both players' forces and their deployment, the location's name and map
// sides; saves the result as a scenario or a tournament scenario.
#include <cstdint>

// The map's place names shown (the editor turns them on with every map it loads).
extern uint8_t gMapTextOn;

// The editor's year step: below 46 becomes 120 and above 120 becomes 46.
int16_t editorYearStep(int16_t year, int16_t delta);
// The TERRAIN TYPE button's next season: desert (0) to winter (2), summer (1) to desert, winter to
// summer.
uint8_t editorNextSeason(uint8_t season);
// The choice whose pair the two missions are; 2 (meeting engagement) for any other pair.
int editorMissionChoice(uint8_t mission0, uint8_t mission1);
// The visibility after a step: up to 90, down to 1.
int16_t editorVisibilityStep(int16_t visibility, int16_t delta);

// Objectives cleared after a random map: every slot unused (222), value 0, owner 2, flags at (0, 0).
void clearEditorObjectives();

// The screen: runs until EXIT, then backs the scenario up to scenario slot 999.
void showScenarioEditor();
