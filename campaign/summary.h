#pragma once
// The campaign summary after every campaign battle and once more at the end: the date or the
// final heading, the counts of battle results, the score and the last result.
#include <cstdint>

// The victory levels and money divisor of the loaded user campaign, which the final verdict and the
// score of a user campaign read. The user campaign points this at its record; left empty a user
// campaign scores without money and shows no verdict.
struct UserCampaignScoring {
    uint16_t victoryLevel[4];
    uint16_t moneyDivisor;
};
extern UserCampaignScoring* gUserCampaignScoring;

// 3 x decisive victories + 2 x marginal victories + draws, plus in a user campaign gMoney / the
// money divisor (a divisor above 9,999 is first stored back as 9,999). Held to 16 bits.
int16_t campaignScore();
// "decisive defeat" .. "decisive victory" for a result -2..+2 ("" for anything else).
const char* campaignResultText(int16_t result);
// The user campaign's verdict for a score ("- Decisively beaten" .. "- Decisive victory").
const char* userCampaignVerdict(int16_t score, const uint16_t victoryLevel[4]);
// "Date: 6/1985" with the month and a year after 1900 (a year from 100 on prints as 20xx).
void formatSummaryDate(char* out, int size, int month, int year);

// The summary screen; returns when the player presses CONTINUE (or ESC).
void showCampaignSummary(bool final);
