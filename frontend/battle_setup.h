#pragma once
// The BATTLE set-up screen of a generated single battle: nations, who plays, buys and deploys each
// side, the missions, the date, the map type and size, the water of an assault and the visibility.
#include <cstdint>

// One of the five mission pairs the screen offers.
struct MissionChoice {
    const char* caption;
    uint8_t mission0, mission1; // side 0 (player 1), side 1 (player 2)
};
extern const MissionChoice kMissionChoices[5];
// The missions of gScenario for a choice 0..4; an advance or a meeting (1..3) has no assault from the
// water, so the water setting goes back to none.
void chooseBattleMissions(int choice);
// "NO MAJOR WATER", "WIDE RIVER (N to S)", "BEACH", "WIDE RIVER (Random)".
extern const char* const kWaterSettingNames[4];

// On return gMoveInterrupted is 1 after EXIT; otherwise the chosen set-up stands in the globals.
void showBattleSetupScreen();

// The visibility the screen opens with (draws from the game's generator).
uint8_t drawSetupVisibility();
// The screen's command on the set-up state (no drawing); the choice is the current MissionChoice.
void applySetupCommand(int id, int* choice, int* gridPlayer, int* controlBits);
// The grid writes a few nations as the set-up screens' flags do (the hint of each flag button).
const char* setupHintName(int16_t nation);
