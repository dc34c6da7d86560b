#pragma once
// The battle steps a campaign driver runs that belong to the front end's battle driver and the
// computer player. They start as the game's own; tests put their own steps in (a computer playing
// side 0 as well, a battle that ends at once). A member left empty is skipped, or takes the
// fallback named below.
#include <cstdint>

struct CampaignBattleSteps {
    void (*allocateAirStrikes)();            // both sides' air strikes
    void (*showDeployMenu)(int16_t side);    // a human side's deployment menu
    void (*showTurnStartMenu)(int16_t side); // a human side's start-of-turn menu
    bool (*isBattleContinuing)();            // the end-of-turn test; empty: until the turn limit
    void (*runComputerTurn)(int16_t side);   // the computer's orders for what it plays of the side
    void (*offerSave)();                     // the save-game list after a battle
};
extern CampaignBattleSteps gCampaignBattleSteps;

// Puts the game's own steps back (tests).
void resetCampaignBattleSteps();

// The drivers' calls through the table.
void campaignAllocateAirStrikes();
void campaignDeployMenu(int16_t side);
void campaignTurnStartMenu(int16_t side);
bool campaignBattleContinues();
void campaignComputerTurn(int16_t side);
void campaignOfferSave();

// Before a campaign battle is set up: false, with the file's own message and a line naming the
// side, when a side's order-of-battle file is there but refused, so that no battle starts with a
// side left without units. The driver then returns as it does when the player leaves a purchase.
bool campaignForcesReadable();
