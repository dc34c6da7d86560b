#pragma once
// The user campaign: a branching chain of designed battles, one record per campaign file
// "campaigns/ucamp%3.3d.dat", its editor and its player.
#include <cstddef>
#include <cstdint>

#include "state/titles.h"

constexpr int kUserNodes = 999;        // nodes 0..998
constexpr int kUserNodeEnd = 999;      // a following node at or above this ends the campaign
constexpr int kUserCampaignMax = 1000; // campaign numbers 0..1000

#pragma pack(push, 1)
// The campaign file: the record as it is, little-endian, 140,905 bytes.
struct UserCampaignRec {
    uint8_t reserved0;
    char campaignName[32]; // at most 30 characters; empty = no campaign
    uint16_t linkedNodeCount;
    uint8_t playerNation;
    uint16_t marginalLossLevel;
    uint16_t drawLevel;
    uint16_t marginalVictoryLevel;
    uint16_t decisiveVictoryLevel;
    uint16_t buyPointDivisor;     // 0 = ignore
    int16_t nodeYear[kUserNodes]; // year - 1900
    int16_t nodeMonth[kUserNodes];
    int16_t nodeOpponent[kUserNodes];
    int16_t nodeMissions[kUserNodes][2];
    int16_t nodeTurnLimit[kUserNodes];
    int16_t nodeVisibility[kUserNodes];
    int16_t startLocation;
    uint8_t reserved14034[49948];
    char nodeName[kUserNodes][32];
    uint8_t nodeLinked[kUserNodes];
    uint8_t nodeWideRiver[kUserNodes];
    uint8_t nodeBeach[kUserNodes];
    int16_t nodeNext[kUserNodes][5]; // by result -2..+2
    int32_t nodeSupportPoints[kUserNodes];
    int32_t nodeBuyPoints[kUserNodes];
    int16_t nodeDeployLine[kUserNodes][2];
    int16_t nodeAirStrikes[kUserNodes]; // -1 computed, 0 none, up to 50
    int16_t coreType;                   // 1 FIXED core, else OPEN
    uint8_t reserved122925[17980];
};
#pragma pack(pop)

static_assert(sizeof(UserCampaignRec) == kUserCampaignSize);
static_assert(offsetof(UserCampaignRec, campaignName) == 1);
static_assert(offsetof(UserCampaignRec, linkedNodeCount) == 33);
static_assert(offsetof(UserCampaignRec, playerNation) == 35);
static_assert(offsetof(UserCampaignRec, buyPointDivisor) == 44);
static_assert(offsetof(UserCampaignRec, nodeYear) == 46);
static_assert(offsetof(UserCampaignRec, nodeMonth) == 2044);
static_assert(offsetof(UserCampaignRec, nodeOpponent) == 4042);
static_assert(offsetof(UserCampaignRec, nodeMissions) == 6040);
static_assert(offsetof(UserCampaignRec, nodeTurnLimit) == 10036);
static_assert(offsetof(UserCampaignRec, nodeVisibility) == 12034);
static_assert(offsetof(UserCampaignRec, startLocation) == 14032);
static_assert(offsetof(UserCampaignRec, nodeName) == 63982);
static_assert(offsetof(UserCampaignRec, nodeLinked) == 95950);
static_assert(offsetof(UserCampaignRec, nodeWideRiver) == 96949);
static_assert(offsetof(UserCampaignRec, nodeBeach) == 97948);
static_assert(offsetof(UserCampaignRec, nodeNext) == 98947);
static_assert(offsetof(UserCampaignRec, nodeSupportPoints) == 108937);
static_assert(offsetof(UserCampaignRec, nodeBuyPoints) == 112933);
static_assert(offsetof(UserCampaignRec, nodeDeployLine) == 116929);
static_assert(offsetof(UserCampaignRec, nodeAirStrikes) == 120925);
static_assert(offsetof(UserCampaignRec, coreType) == 122923);

extern UserCampaignRec gUserCampaign;

int16_t clampUserCampaignNumber(int32_t number);
// "campaigns/ucamp%3.3d.dat" of a campaign number (clamped).
void userCampaignFileName(char* out, size_t cap, int32_t number);
// Zeroes the record and reads the file over it, never past the record's end (a longer file is cut).
// Then the name and the node names are made strings again and every following node above 1000 is
// held to 1000. False when the file is missing, unreadable or shorter than the record (said, with
// its name); the record then stays zeroed.
bool readUserCampaignFile(int32_t number);
// The same on the bytes of a file already in memory (`name` for the message).
bool userCampaignFromFileBytes(const uint8_t* data, size_t n, const char* name);
// The same on bytes already in memory.
void userCampaignFromBytes(const uint8_t* data, size_t n);
// Ends the name and the node names within their fields, holds the following nodes to 0..1000 and
// makes a mission outside 0..3 an assault.
void sanitiseUserCampaign(UserCampaignRec& rec);
// The start location checked against the location table (none when it names no location), and a
// node's month held to 1..12.
uint16_t userCampaignStartLocation(const UserCampaignRec& rec);
uint8_t userNodeMonth(const UserCampaignRec& rec, int node);
// Nodes 0..998 with a linked scenario.
uint16_t countLinkedNodes(const UserCampaignRec& rec);

// What the editor's prompts store for a typed number: links, levels and the divisor compare as
// unsigned 16-bit (a negative entry becomes the top), points cap at 50000 with no lower limit, air
// strikes are held to -1..50.
int16_t clampNodeLink(int32_t typed);
uint16_t clampVictoryLevel(int32_t typed);
uint16_t clampBuyPointDivisor(int32_t typed);
int32_t clampNodePoints(int32_t typed);
int16_t clampNodeAirStrikes(int32_t typed);
// The core purchase points of a new campaign: |node 0's buy points| in 16 bits (a value past 65535
// is held to 65535), else the battle points preference of side 0.
uint16_t userCampaignCorePoints(int32_t nodeZeroBuyPoints, int16_t prefPoint0);

// The text file of a node: "campaigns/U%.3d%s%.3d.txt", letters a..e for the results -2..+2 and i
// for the introduction; and the fall-back file of a result (null for the introduction).
void userCampaignTextName(char* out, size_t cap, int32_t number, int32_t node, int32_t textIndex);
const char* userCampaignFallbackText(int32_t textIndex);

// Registers the record with the file writer and fills the node points hooks (start-up).
void installUserCampaignRecord();
// The main menu's rebuild: the record zeroed, its first support value and gUsrCampNum := 0.
void clearUserCampaign();

// A one-line message in the pop-up pane of the campaign screens: until a key or a click, or for a
// second (a key ends it sooner). Nothing is shown when no pop-up pane is free.
void showUserCampaignPopup(const char* message, bool untilKey);
// The campaign editor (EDIT CAMPAIGN) and the player (START on the campaign list).
void editUserCampaign(int16_t number);
void runUserCampaign(int16_t number);
// A node's text: 1 = go on, 0 = Exit (only offered when withExit is 1).
uint8_t showUserCampaignText(int16_t number, int16_t node, int16_t textIndex, const char* goOnLabel,
                             uint8_t withExit);
