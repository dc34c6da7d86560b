#pragma once
// The e-mail campaign menu "PBEM Campaigns": the 90 registry slots in three pages of 30, the
// information screen of a slot and the two-player campaign set-up.
#include <cstdint>

#include "campaign/pbem_registry.h"

// The page shown (0..2); kept between visits of the menu.
extern int32_t gPbemPage;

// The menu's selection; every page turn clears it.
struct PbemMenuState {
    int16_t selectedRowId = -1; // 500..529
    int16_t selectedSlot = -1;  // 0..89
    int16_t selectedRow = -1;   // 0..29
    bool leave = false;
    // One choice of the list (rows, INFORMATION and NEW CAMPAIGN excepted, which open screens).
    void choose(int id);
};

// The set-up's own working values: four nations, the player chosen, the dates, battles and
// difficulty (the terrain lives in gScenario as on the generated set-up).
struct PbemSetup {
    int16_t nations[4] = {7, 11, 11, 11};
    int16_t selectedPlayer = 0;
    int16_t startMonth = 5, startYear = 74;
    int16_t endMonth = 6, endYear = 74;
    int16_t battles = 10;
    int8_t difficulty = 0;
    // One button of the set-up other than EXIT, CONTINUE and PREFERENCES; false for an unknown id.
    bool choose(int id);
};

// The page row buffer: the copy of each drawn row's slot.
extern PbemCampaignSlotRec gPbemPageRows[30];

void usePbemRowHighlightColours();
void drawPbemSlotRow(int32_t slot, int32_t row, uint8_t selected);
void drawPbemSlotPage(int16_t selectedSlot);
void showPbemSlotInfo(int32_t slot, int32_t row);
uint8_t setUpPbemCampaign(int32_t slot, int32_t row);
void showPbemCampaignMenu();
