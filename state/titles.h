#pragma once
// Title files: 200 bytes beside a slot's container file holding its line in the lists, and the
// user-campaign record file.
#include <cstddef>
#include <cstdint>

constexpr int kTitleSize = 200;
constexpr int32_t kUserCampaignSize = 140905;
constexpr char kGeneratedTitleMark = 1; // ends a title the game made up, never a typed one

// One buffer per family, overwritten by the readers row by row.
extern char gSaveTitle[kTitleSize];       // saved games and e-mail games
extern char gMapTitle[kTitleSize];        // maps
extern char gScenarioTitle[kTitleSize];   // scenarios
extern char gTournamentTitle[kTitleSize]; // tournament games

void readSaveTitle(int slot, bool isEmail);
bool writeSaveTitle(int slot, bool isEmail);
// True when the slot's title file could be written now (an ordinary writable file, or none in a
// writable folder); nothing is written.
bool saveTitleWritable(int slot, bool isEmail);
void readMapTitle(int slot);
bool writeMapTitle(int slot);
void readScenarioTitle(int slot);
bool writeScenarioTitle(int slot);
void readTournamentTitle(int slot); // an empty title reads "Tournament-%d (empty)"
bool writeTournamentTitle(int slot);

// The title a saved game gets until the player types one:
// "T<turn>[(S)], <nation 0> vs <nation 1>, <month>/<year>" and the generated mark.
void makeDefaultSaveTitle(char* out, size_t cap);
bool isGeneratedTitle(const char* title);
// Nation names for the titles; filled by the front end (null or empty names print as "").
using NationNameFn = const char* (*)(int nation);
void setTitleNationNames(NationNameFn fn);

// The user-campaign record of the campaign subsystem, registered at start-up.
void setUserCampaignRecord(uint8_t* record);
bool writeUserCampaign(int campaign);
// The campaign name of "campaigns/ucamp%3.3d.dat" (starts at byte 1); "" when none.
void readUserCampaignName(int campaign, char* out, size_t cap);
// The same readers on the first bytes of a file already in memory (kTitleSize buffer for a title).
void titleFromBytes(char* buf, const uint8_t* data, size_t n);
void userCampaignNameFromBytes(const uint8_t* data, size_t n, char* out, size_t cap);
