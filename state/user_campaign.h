/*
 * Maps the campaign record byte for byte onto a packed struct, so memory and file share one
 * layout. Node data is held as parallel arrays, where one index picks the same node throughout.
 * The assertions at the end pin the size and field positions, so a layout change that would
 * misread existing files fails to compile.
 */
#pragma once
// The user-campaign record, "campaigns/ucamp%3.3d.dat": the whole record written raw (140,905
// bytes, little-endian, no gaps). A campaign is a branching chain of up to 999 nodes, each linked to
// a stored scenario copied into its node file "campaigns/C%.3ds%.3d.dat" (save container kind 4).
#include <cstddef>
#include <cstdint>

#include "state/titles.h"

inline constexpr int kUserCampaignNodes = 999;
// A following node of this or more ends the campaign.
inline constexpr int kUserCampaignEnd = 999;

#pragma pack(push, 1)
// Without the packing, linkedNodeCount would move from offset 33 to 34 and shift what follows.
// Many fields are therefore unaligned: access them through the struct, not through a plain int16_t
// or int32_t pointer.
struct UserCampaignRec {
    uint8_t reserved0;
    // Must hold a zero byte within its 32, since the name reader stops at a zero and not at the
    // field's end.
    char campaignName[32];
    uint16_t linkedNodeCount;
    uint8_t playerNation;
    uint16_t marginalLossLevel;
    uint16_t drawLevel;
    uint16_t marginalVictoryLevel;
    uint16_t decisiveVictoryLevel;
    uint16_t buyPointDivisor;
    int16_t nodeYear[kUserCampaignNodes];
    int16_t nodeMonth[kUserCampaignNodes];
    int16_t nodeOpponent[kUserCampaignNodes];
    int16_t nodeMissions[kUserCampaignNodes][2];
    int16_t nodeTurnLimit[kUserCampaignNodes];
    int16_t nodeVisibility[kUserCampaignNodes];
    int16_t startLocation;
    // Fills the gap from 14034 to nodeName: 14034 + 49948 = 63982. It is saved with the rest.
    uint8_t reserved1[49948];
    char nodeName[kUserCampaignNodes][32];
    uint8_t nodeLinked[kUserCampaignNodes];
    uint8_t nodeWideRiver[kUserCampaignNodes];
    uint8_t nodeBeach[kUserCampaignNodes];
    int16_t nodeNext[kUserCampaignNodes][5]; // decisive loss .. decisive victory
    int32_t nodeSupportPoints[kUserCampaignNodes];
    int32_t nodeBuyPoints[kUserCampaignNodes];
    int16_t nodeDeployLine[kUserCampaignNodes][2];
    int16_t nodeAirStrikes[kUserCampaignNodes];
    int16_t coreType; // 1 fixed core, else open
    uint8_t reserved2[17980];
};
#pragma pack(pop)

static_assert(sizeof(UserCampaignRec) == kUserCampaignSize);
// The name reader in titles.cpp skips exactly one byte and relies on this offset.
static_assert(offsetof(UserCampaignRec, campaignName) == 1);
static_assert(offsetof(UserCampaignRec, linkedNodeCount) == 33);
static_assert(offsetof(UserCampaignRec, playerNation) == 35);
static_assert(offsetof(UserCampaignRec, marginalLossLevel) == 36);
static_assert(offsetof(UserCampaignRec, buyPointDivisor) == 44);
static_assert(offsetof(UserCampaignRec, nodeYear) == 46);
// One int16_t per node takes 999 * 2 = 1998 bytes, and 46 + 1998 = 2044.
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
