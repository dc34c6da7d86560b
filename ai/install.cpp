/*
 * Writes the computer player's functions into the hook tables of the rules and the battle screens.
 * One entry is copied from the indirect-fire table to the turn table, so it must be set there
 * before this runs; a later change to it is not carried over.
 */
#include "ai/install.h"

#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "ai/queries.h"
#include "battleui/hooks.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"

void installComputerPlayer() {
    gMoveHooks.askComputerBombardOnHex = callComputerBombardOnHex;
    gFireHooks.askComputerBombardOnHex = callComputerBombardOnHex;
    gTurnHooks.askComputerBombardOnHex = callComputerBombardOnHex;
    gBattleUiHooks.askComputerBombardOnHex = callComputerBombardOnHex;
    gBattleUiHooks.countSeenEnemies = countSeenEnemies;
    gBattleUiHooks.deployForComputer = deployComputerSide;
    gTurnHooks.enemyRangeOf = nearestEnemyRange;
    // The near-unit weighting is computed in the rules; the turn rules' entry shares it.
    gTurnHooks.scoreUnitsNearUnit = gIndirectHooks.scoreUnitsNearUnit;
    gIndirectHooks.chooseAirEntryExit = chooseAirEntryExit;
}
