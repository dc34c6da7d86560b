#pragma once
// Calls from the main menu into the campaigns. The campaign library fills these at start-up; a
// member left empty makes the menu show a short "not available" message instead, so the menu runs
// without the campaigns.
#include <cstdint>

struct CampaignHooks {
    // GENERATE and a saved generated-campaign battle: runs a new generated campaign, or continues
    // the one in gScenario when campaignUnderWay is 1.
    void (*runGeneratedCampaign)();
    // A saved long-campaign battle: continues the long campaign.
    void (*runLongCampaign)();
    // START on the user-campaign list and a saved user-campaign battle (number clamped 0..1000).
    void (*runUserCampaign)(int16_t campaignNumber);
    // EDIT CAMPAIGN: the user campaign editor on the selected slot (number clamped 0..1000).
    void (*editUserCampaign)(int16_t campaignNumber);
    // Command 802: the e-mail campaign menu (no button on the main menu).
    void (*showPbemCampaignMenu)();
    // Rebuild of the main menu: the user campaign record zeroed, its first support-point value
    // and gUsrCampNum := 0.
    void (*clearUserCampaign)();
};

extern CampaignHooks gCampaignHooks;

// Empties every member (tests).
void resetCampaignHooks();
