/*
 * Connects three entries of the shared gBattleUiHooks table to the map generator, objective editor
 * and waypoint editor screens, so the hooks reach them.
 */
#include "mapgen/screens/install.h"

#include "battleui/hooks.h"
#include "mapgen/screens/map_generator_screen.h"
#include "mapgen/screens/objective_editor.h"
#include "mapgen/screens/waypoint_editor.h"

void installMapEditScreens() {
    gBattleUiHooks.runMapGeneratorScreen = runMapGeneratorScreen;
    gBattleUiHooks.runObjectiveEditor = runObjectiveEditor;
    gBattleUiHooks.runWaypointEditor = runWaypointEditor;
}
