#include "campaign/battle_steps.h"

#include "battleui/deploy.h"
#include "state/state.h"
#include "state/ui/save_screens.h"

namespace {
void deploymentPhase(int16_t side) {
    runDeploymentPhase(side);
}
void saveGameList() {
    runSaveGameList(false);
}
CampaignBattleSteps startUpSteps() {
    CampaignBattleSteps s{};
    s.showDeployMenu = deploymentPhase;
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
    return gScenario.currentTurn < 99 && gScenario.currentTurn <= gScenario.turnLimit;
}

void campaignComputerTurn(int16_t side) {
    if (gCampaignBattleSteps.runComputerTurn) gCampaignBattleSteps.runComputerTurn(side);
}

void campaignOfferSave() {
    if (gCampaignBattleSteps.offerSave) gCampaignBattleSteps.offerSave();
}
