#pragma once
// The long campaign (campaign kind 4): only a saved one can be played. It keeps its opponent and
// date for all its battles and ends when the command unit is lost, or after a battle once its year
// is 2000 or later.
#include <cstdint>

void runLongCampaign();
// The set-up path: the list of long campaigns, none of which can be started; answers false.
bool showLongCampaignSetup();
// The LONG CAMPAIGN SETUP screen; answers -1 (EXIT).
int16_t showLongCampaignChoice();
// The title the screen shows for a choice ("LONG CAMPAIGN SETUP - None chosen" for an unknown one).
const char* longCampaignTitle(int16_t choice);
// Clears the urban level, the beach, both wide-river flags and the place name of the last battle.
void resetBattleMapFlags();
