#include "campaign/user_campaign.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "campaign/core_reset.h"
#include "campaign/summary.h"
#include "mapgen/location_table.h"
#include "shell/datafile.h"
#include "state/hooks.h"
#include "state/state.h"

// Aligned so that the scoring view over the victory levels reads whole 16-bit words.
alignas(8) UserCampaignRec gUserCampaign;

namespace {
const char* const kTextLetters[6] = {"a", "b", "c", "d", "e", "i"};
const char* const kFallbackTexts[5] = {"scenarios/scendd.txt", "scenarios/scenmd.txt",
                                       "scenarios/scendrw.txt", "scenarios/scenmv.txt",
                                       "scenarios/scendv.txt"};

bool currentNode(int* node) {
    const int n = gScenario.userCampaignNode;
    if (n < 0 || n >= kUserNodes) return false;
    *node = n;
    return true;
}

int32_t nodeBuy() {
    int n = 0;
    return currentNode(&n) ? gUserCampaign.nodeBuyPoints[n] : 0;
}

int32_t nodeSupport() {
    int n = 0;
    return currentNode(&n) ? gUserCampaign.nodeSupportPoints[n] : 0;
}

// The victory levels and the divisor stand in the record in the scoring's own order.
static_assert(offsetof(UserCampaignRec, drawLevel) == offsetof(UserCampaignRec, marginalLossLevel) + 2);
static_assert(offsetof(UserCampaignRec, buyPointDivisor) == offsetof(UserCampaignRec, marginalLossLevel) + 8);
static_assert(sizeof(UserCampaignScoring) == 10);
} // namespace

int16_t clampUserCampaignNumber(int32_t number) {
    if (number < 0) return 0;
    if (number > kUserCampaignMax) return kUserCampaignMax;
    return int16_t(number);
}

void userCampaignFileName(char* out, size_t cap, int32_t number) {
    std::snprintf(out, cap, "campaigns/ucamp%3.3d.dat", clampUserCampaignNumber(number));
}

void sanitiseUserCampaign(UserCampaignRec& rec) {
    rec.campaignName[sizeof rec.campaignName - 1] = 0;
    for (auto& name : rec.nodeName)
        name[sizeof name - 1] = 0;
    // Missions index the mission tables: a code outside 0..3 becomes an assault.
    // The record is packed, so its 16-bit fields are read and written by value, never through a
    // reference that may be misaligned.
    for (int n = 0; n < kUserNodes; ++n) {
        for (size_t k = 0; k < sizeof rec.nodeMissions[n] / sizeof rec.nodeMissions[n][0]; ++k) {
            const int16_t m = rec.nodeMissions[n][k];
            if (m < 0 || m > 3) rec.nodeMissions[n][k] = 0;
        }
        for (size_t k = 0; k < sizeof rec.nodeNext[n] / sizeof rec.nodeNext[n][0]; ++k) {
            const int16_t link = rec.nodeNext[n][k];
            if (link < 0 || link > kUserCampaignMax) rec.nodeNext[n][k] = kUserCampaignMax;
        }
        // The node's battle goes into byte fields of the battle header and indexes the nation
        // tables: a battle date of 1946..2020, a nation 0..99, visibility 1..99, a turn limit
        // below the turn counter's "left" mark, and the air strikes the editor allows.
        rec.nodeYear[n] = std::clamp<int16_t>(rec.nodeYear[n], 46, 120);
        rec.nodeOpponent[n] = std::clamp<int16_t>(rec.nodeOpponent[n], 0, 99);
        rec.nodeVisibility[n] = std::clamp<int16_t>(rec.nodeVisibility[n], 1, 99);
        rec.nodeTurnLimit[n] = std::clamp<int16_t>(rec.nodeTurnLimit[n], 0, 98);
        rec.nodeAirStrikes[n] = clampNodeAirStrikes(rec.nodeAirStrikes[n]);
    }
}

void userCampaignFromBytes(const uint8_t* data, size_t n) {
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);
    std::memcpy(&gUserCampaign, data, n < sizeof gUserCampaign ? n : sizeof gUserCampaign);
    sanitiseUserCampaign(gUserCampaign);
}

bool userCampaignFromFileBytes(const uint8_t* data, size_t n, const char* name) {
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);
    if (n < sizeof gUserCampaign) {
        // A file cut short would be played as a campaign that ends early: it is refused.
        stateMessage("User campaign file %s is cut short (%zu of its %zu bytes) and is refused\n", name, n,
                     sizeof gUserCampaign);
        return false;
    }
    // Never past the record: a longer file is cut at its size.
    std::memcpy(&gUserCampaign, data, sizeof gUserCampaign);
    sanitiseUserCampaign(gUserCampaign);
    return true;
}

bool readUserCampaignFile(int32_t number) {
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);
    std::FILE* f = openDataFile("campaigns/ucamp%3.3d.dat", clampUserCampaignNumber(number));
    if (!f) return false;
    // One byte past the record tells a longer file (cut at the record) from a whole one.
    std::vector<uint8_t> bytes(sizeof gUserCampaign + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    char name[64];
    userCampaignFileName(name, sizeof name, number);
    return userCampaignFromFileBytes(bytes.data(), got, name);
}

uint16_t userCampaignStartLocation(const UserCampaignRec& rec) {
    return isDefinedLocation(rec.startLocation) ? uint16_t(rec.startLocation) : kNoLocation;
}

uint8_t userNodeMonth(const UserCampaignRec& rec, int node) {
    if (node < 0 || node >= kUserNodes) return 1;
    const int16_t m = rec.nodeMonth[node];
    return uint8_t(m < 1 ? 1 : (m > 12 ? 12 : m));
}

uint16_t countLinkedNodes(const UserCampaignRec& rec) {
    uint16_t count = 0;
    for (int n = 0; n < kUserNodes; ++n)
        if (rec.nodeLinked[n] != 0) ++count;
    return count;
}

int16_t clampNodeLink(int32_t typed) {
    const uint16_t v = uint16_t(typed);
    return int16_t(v > kUserCampaignMax ? kUserCampaignMax : v);
}

uint16_t clampVictoryLevel(int32_t typed) {
    const uint16_t v = uint16_t(typed);
    return v > 9000 ? 9000 : v;
}

uint16_t clampBuyPointDivisor(int32_t typed) {
    const uint16_t v = uint16_t(typed);
    return v > 9999 ? 9999 : v;
}

int32_t clampNodePoints(int32_t typed) {
    return typed > 50000 ? 50000 : typed;
}

int16_t clampNodeAirStrikes(int32_t typed) {
    if (typed < -1) return -1;
    if (typed > 50) return 50;
    return int16_t(typed);
}

uint16_t userCampaignCorePoints(int32_t nodeZeroBuyPoints, int16_t prefPoint0) {
    int64_t points = nodeZeroBuyPoints < 0 ? -int64_t(nodeZeroBuyPoints) : nodeZeroBuyPoints;
    if (points > 65535) points = 65535;
    if (points == 0 && prefPoint0 != 0) points = uint16_t(prefPoint0);
    return uint16_t(points);
}

void userCampaignTextName(char* out, size_t cap, int32_t number, int32_t node, int32_t textIndex) {
    if (textIndex < 0) textIndex = 0;
    if (textIndex > 5) textIndex = 5;
    std::snprintf(out, cap, "campaigns/U%.3d%s%.3d.txt", clampUserCampaignNumber(number),
                  kTextLetters[textIndex], node);
}

const char* userCampaignFallbackText(int32_t textIndex) {
    if (textIndex < 0) textIndex = 0;
    if (textIndex >= 5) return nullptr;
    return kFallbackTexts[textIndex];
}

void installUserCampaignRecord() {
    setUserCampaignRecord(reinterpret_cast<uint8_t*>(&gUserCampaign));
    gUserNodePoints.buyPoints = nodeBuy;
    gUserNodePoints.supportPoints = nodeSupport;
    gUserCampaignScoring = reinterpret_cast<UserCampaignScoring*>(&gUserCampaign.marginalLossLevel);
}

void clearUserCampaign() {
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);
    gUserCampaign.nodeSupportPoints[0] = 0;
    gUsrCampNum = 0;
}
