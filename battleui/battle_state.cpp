/*
 * Defines the battle screens' shared state at its start values and sets it back to them on
 * request, so a changed start value has to be changed in both places.
 */
#include "battleui/battle_state.h"

int16_t gCurrentUnit = -1;
int16_t gRosterUnit = -1;
uint8_t gFormationMode = 0;
uint8_t gEditorMode = 0;
uint8_t gTurnEnded = 0;
uint8_t gBattleAbandoned = 0;
uint8_t gInterruptRequest = 0;
uint8_t gCheatResult = 0;
uint8_t gFirerObserves = 0;
uint8_t gUnitCanFire = 0;
uint8_t gSmoothMove = 0;
int16_t gTypePanelX = 250, gTypePanelY = 180;
int16_t gBuyMoraleMod = 0, gBuyExpMod = 0;
ButtonListRec gBattleButtons;

// The shared button list is left alone: the screens open and close it themselves.
void resetBattleScreenState() {
    gCurrentUnit = -1;
    gRosterUnit = -1;
    gFormationMode = 0;
    gEditorMode = 0;
    gTurnEnded = 0;
    gBattleAbandoned = 0;
    gInterruptRequest = 0;
    gCheatResult = 0;
    gShotFired = 0;
    gFirerObserves = 0;
    gUnitCanFire = 0;
    gSmoothMove = 0;
    gTypePanelX = 250;
    gTypePanelY = 180;
    gBuyMoraleMod = gBuyExpMod = 0;
}
