/*
 * Routes a campaign's battle steps through a table of function pointers, so that single steps can
 * be replaced. The table is filled with the game's own functions during static initialisation, and
 * resetting it builds the same set again. Each wrapper tests its pointer before calling, so an
 * empty step does nothing, except the continuation test, which falls back to the turn counter. The
 * check of the forces goes straight to its function and cannot be replaced through the table.
 */
#include "campaign/battle_steps.h"

#include "ai/computer_turn.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_menus.h"
#include "saveui/save_screens.h"
#include "state/state.h"

namespace {
void turnStartMenu(int16_t side) {
    // A campaign ignores the answer (three wrong passwords).
    showTurnStartMenu(static_cast<uint8_t>(side));
}
void saveGameList() {
    runSaveGameList(false);
}
CampaignBattleSteps startUpSteps() {
    CampaignBattleSteps s{};
    s.allocateAirStrikes = allocateAirStrikes;
    s.showDeployMenu = showDeployMenu;
    s.showTurnStartMenu = turnStartMenu;
    s.isBattleContinuing = isBattleContinuing;
    s.runComputerTurn = runComputerTurn;
    s.offerSave = saveGameList;
    return s;
}
} // namespace

CampaignBattleSteps gCampaignBattleSteps = startUpSteps();

void resetCampaignBattleSteps() {
    gCampaignBattleSteps = startUpSteps();
}

void campaignAllocateAirStrikes() {
    if (gCampaignBattleSteps.allocateAirStrikes) gCampaignBattleSteps.allocateAirStrikes();
}

void campaignDeployMenu(int16_t side) {
    if (gCampaignBattleSteps.showDeployMenu) gCampaignBattleSteps.showDeployMenu(side);
}

void campaignTurnStartMenu(int16_t side) {
    if (gCampaignBattleSteps.showTurnStartMenu) gCampaignBattleSteps.showTurnStartMenu(side);
}

bool campaignBattleContinues() {
    if (gCampaignBattleSteps.isBattleContinuing) return gCampaignBattleSteps.isBattleContinuing();
    // The limit turn itself still counts: with a limit of 10, turn 10 continues and turn 11 ends
    // the battle. Turn 99 ends it whatever the limit.
    return gScenario.currentTurn < 99 && gScenario.currentTurn <= gScenario.turnLimit;
}

void campaignComputerTurn(int16_t side) {
    if (gCampaignBattleSteps.runComputerTurn) gCampaignBattleSteps.runComputerTurn(side);
}

void campaignOfferSave() {
    if (gCampaignBattleSteps.offerSave) gCampaignBattleSteps.offerSave();
}

bool campaignForcesReadable() {
    return forcesReadable(""); // a campaign has no nation to choose instead
}
