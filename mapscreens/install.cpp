/*
 * Fills three pointers in gBattleUiHooks; the map editor calls runMapGeneratorScreen through it,
 * so this must run first.
 */
#include "mapscreens/install.h"

#include "battleui/hooks.h"
#include "mapscreens/map_generator_screen.h"
#include "mapscreens/objective_editor.h"
#include "mapscreens/waypoint_editor.h"

void installMapEditScreens() {
    gBattleUiHooks.runMapGeneratorScreen = runMapGeneratorScreen;
    gBattleUiHooks.openObjectiveEditor = runObjectiveEditor;
    gBattleUiHooks.runWaypointEditor = runWaypointEditor;
}
