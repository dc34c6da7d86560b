#pragma once
// The generated campaign: one human player (side 0) against the computer (side 1) over a chain of
// battles with a core force that carries over, from the set-up to the final summary. The long
// campaign runs the same loop with its own differences (long_campaign.h).
#include <cstdint>

// Runs a new campaign, or continues the one in gScenario when its campaign is under way, until the
// campaign ends or the player leaves.
void runGeneratedCampaign();

// The opponent of a battle: player 2, 3 or 4 by one randomOneTo(3) draw; for the first battle
// (withKoreaRule) China in June .. October 1950 gives way to North Korea among the players.
int16_t drawCampaignOpponent(bool withKoreaRule);
// The visibility class of a campaign battle: the largest of three randomBelow(6) draws.
int16_t drawCampaignVisibility();
// The first purchase points: randomBelow(250) + (start year - 46) x 50 + 450, or side 0's battle
// points preference when it is not 0.
uint16_t firstCampaignPurchasePoints();
// Moves the campaign date by the step after a battle (month and year of gScenario); sets the year
// to 121 when the end date, the year 2020 or the last battle is passed.
void advanceCampaignDate();

// The first steps of a new generated (kind 1) or long (kind 4) campaign: both sides cleared, the
// computer on side 1, the air strikes set aside into `air` and made 0, the core purchase mode, and
// nothing spent, no money and no battle fought.
void beginNewCampaign(uint8_t kind, uint8_t air[2]);
// The loop shared by the generated and the long campaign, entered with the campaign under way.
void runCampaignBattles(bool longCampaign);
