/*
 * Fills the front end's campaign hooks and the rules' turn hooks with this program's functions, so
 * both reach the campaigns through pointers alone.
 */
#include "campaign/install.h"

#include "battleui/battle_state.h"
#include "campaign/generated.h"
#include "campaign/long_campaign.h"
#include "campaign/pbem_menu.h"
#include "campaign/user_campaign.h"
#include "frontend/campaign_hooks.h"
#include "rules/hooks_turn.h"
#include "shell/buttons.h"
#include "shell/layout.h"

namespace {
// The rules' between-battle steps close the battle screens' list and paint the tiled background.
void closeBattleList() {
    // Wrapped because the hook is called without arguments; the list is fixed here.
    closeButtonList(&gBattleButtons);
}
void tiledBackground() {
    drawTiledBackground(0);
}
} // namespace

void installCampaigns() {
    gCampaignHooks.runGeneratedCampaign = runGeneratedCampaign;
    gCampaignHooks.runLongCampaign = runLongCampaign;
    gCampaignHooks.runUserCampaign = runUserCampaign;
    gCampaignHooks.editUserCampaign = editUserCampaign;
    gCampaignHooks.clearUserCampaign = clearUserCampaign;
    gCampaignHooks.showPbemCampaignMenu = showPbemCampaignMenu;
    // Separate from the hooks above: the user campaign sets up its own record.
    installUserCampaignRecord();
    gTurnHooks.closeButtonList = closeBattleList;
    gTurnHooks.drawTiledBackground = tiledBackground;
}
