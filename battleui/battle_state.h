#pragma once
// Selection and turn-control state of the battle screens, shared by the orders phase, the map
// queries, the panels and the status line (and later by the deployment and information screens,
// the computer player and the battle driver).
//
// Landed elsewhere under their own names: the side whose screens show is gActiveSide and the map
// cursor gCursorX/gCursorY, the last map pick gPickedUnit, the zoom gZoom and the side whose view is
// drawn gDisplaySide (mapview/mapview.h); the highlighted formation gCurrentFormation
// (mapview/minimap.h); the map labels gShowMapLabels (mapview/mapdraw.h); the chosen weapon
// gChosenWeapon and the shown-only chance gChanceForDisplay (rules/fire_state.h); the broken sides
// gForceBroken and the new-turn resets resetUnitsForNewTurn (rules/endturn.h); the debug mode
// gCheatMode (shell/settings.h); the move-stop byte gMoveInterrupted (rules/fire_state.h); the status-line
// switches gStatusHintsOn, gHoverRangeOn and gActionUnderWay (shell/hints.h); the list-row pictures and types
// gButtonPhoto/gButtonUnitType (shell/hints.h, indexed by button id).
#include <cstdint>

#include "shell/buttons.h"

// Selection.
extern int16_t gCurrentUnit;   // the selected unit, -1 none
extern int16_t gRosterUnit;    // handed to and back from the roster and HQ screens, -1 none
extern uint8_t gFormationMode; // 1: move orders and fire ranges apply to the whole formation
extern uint8_t gEditorMode;    // 1 while the scenario editor runs the battle screens

// Turn control.
extern uint8_t gTurnEnded;        // the human ended the turn
extern uint8_t gBattleAbandoned;  // left through EXIT GAME: no scoring
extern uint8_t gInterruptRequest; // a key was pressed during the computer's turn
extern uint8_t gCheatResult;      // debug mode: a forced result 1..5, 0 none

// Fire-order flags shared with the rules (the shot-fired byte lives with the rules, rules/fire_state.h).
extern uint8_t gFirerObserves;
extern uint8_t gUnitCanFire; // the current unit may still fire this turn (the status line's gunsight)

// Display switches of the battle screens.
extern uint8_t gSmoothMove; // smooth movement animation

// The unit-type panel: its top-left in the current pane (screens that move it put back the battle
// screens' 250, 180 when they end), and the purchase screen's morale and experience modifiers of the
// formation it offers, which the panel's cost includes.
extern int16_t gTypePanelX, gTypePanelY;
extern int16_t gBuyMoraleMod, gBuyExpMod;

// The shared button list that the battle screens open, fill and close in turn.
extern ButtonListRec gBattleButtons;

// Back to the start state (tests, and a new battle).
void resetBattleScreenState();
