/*
 * Defines the one shared hook table, with every member null at start.
 */
#include "frontend/campaign_hooks.h"

CampaignHooks gCampaignHooks{};

void resetCampaignHooks() {
    gCampaignHooks = CampaignHooks{};
}
