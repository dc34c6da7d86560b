#pragma once
// The battle steps a campaign driver runs that belong to the front end's battle driver and the
// computer player: the start-up fills what the game has; the drivers skip a member left empty (or
// take the fallback named below), so the campaigns run alone in tests, which put their own steps in.
#include <cstdint>

struct CampaignBattleSteps {
    void (*allocateAirStrikes)();            // both sides' air strikes; empty: none are allotted
    void (*showDeployMenu)(int16_t side);    // a human side's deployment menu; empty: the deployment phase
    void (*showTurnStartMenu)(int16_t side); // a human side's start-of-turn menu; empty: straight on
    bool (*isBattleContinuing)();            // the end-of-turn test; empty: until the turn limit
    void (*runComputerTurn)(int16_t side);   // the computer's orders for what it plays of the side
    void (*offerSave)();                     // the save-game list after a battle; empty: none
};
extern CampaignBattleSteps gCampaignBattleSteps;

// Puts the start-up's entries back (tests).
void resetCampaignBattleSteps();

// The drivers' calls through the table.
void campaignAllocateAirStrikes();
void campaignDeployMenu(int16_t side);
void campaignTurnStartMenu(int16_t side);
bool campaignBattleContinues();
void campaignComputerTurn(int16_t side);
void campaignOfferSave();
