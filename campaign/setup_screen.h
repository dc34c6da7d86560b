#pragma once
// The CAMPAIGN SET UP screen of a generated campaign: the nations of the four players, the terrain,
// the start and end date, the number of battles and the difficulty.
#include <cstdint>

// The four chosen nations (players 1 to 4); the date clamps read them.
extern int16_t gCampaignNations[4];

// The screen's working values besides the nations and the terrain (which lives in gScenario).
struct CampaignSetup {
    int16_t selectedPlayer = 0;
    int16_t startMonth = 4, startYear = 76;
    int16_t endMonth = 9, endYear = 76;
    int16_t battles = 10;
    int8_t difficulty = 0;
};

// The defaults: Russia, GB, U.S. Army and Canada, April .. September 1976, 10 battles, Normal,
// the default map.
void resetCampaignSetup(CampaignSetup& setup);

// Clamps the dates in place to the common window of gCampaignNations.
void clampCampaignDates(int16_t& startMonth, int16_t& startYear, int16_t& endMonth, int16_t& endYear);

// Acts on one button of the screen (nation grid, players, terrain, the date, battle and difficulty
// arrows); false for an id it does not know.
bool applyCampaignSetupCommand(CampaignSetup& setup, int id);

// Hundredths of a month the date moves after each battle: 0 for less than one month, else months x
// 100 / battles. Worked in 32 bits (a span of decades does not fit 16) and held to the field.
int16_t campaignDateStep(int16_t battles, int16_t startMonth, int16_t startYear, int16_t endMonth,
                         int16_t endYear);
// CONTINUE: writes the choices into the campaign fields of gScenario.
void writeCampaignFields(const CampaignSetup& setup);

// Whether the grid button of a nation shows for the dates.
bool campaignGridShowsNation(int16_t nation, const CampaignSetup& setup);
// The text of a difficulty -3..+3 (as printed, a single '%').
const char* campaignDifficultyText(int8_t difficulty);
// "April 1976" / "January 2005".
void formatCampaignDate(char* out, int size, int16_t month, int16_t year);

// The screen; true on CONTINUE (the campaign fields are written), false on EXIT.
bool showCampaignSetupScreen();

// The pieces the e-mail campaign's two-player form of the screen is built from, as this screen uses
// them: the entry settings (random maps, the computer playing side 1, the purchase modes), the
// nation grid shown for the dates with its 92 hints, the buttons (the chosen player's held down,
// the terrain button 2000 with its label and hint, PREFERENCES, EXIT, CONTINUE, and each pair of
// arrows 11 pixels apart; the end date's month and year arrows at the screen's own places). Both
// leave through leaveSideControlChoice (frontend/security.h), which copies the side control into
// gEmail.
void enterCampaignSetup();
void addCampaignSetupGrid(const CampaignSetup& dates);
// The title "CAMPAIGN SET UP", then for each player a "PLAYER n" label at (x0 + dx * n, labelY) in
// the small font (the chosen one in ink 242) and the flag button 1000 + n 10 pixels below it.
void addCampaignSetupPlayers(const int16_t* nations, int count, int selectedPlayer, int x0, int dx,
                             int labelY);
void addCampaignSetupButtons(int selectedPlayer, int endMonthX, int endYearX, int endY);
