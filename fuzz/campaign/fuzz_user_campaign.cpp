// User campaign files through the reader's own path: a file shorter than the record is refused, a
// whole one gives a record whose strings end inside their fields, whose missions index the mission
// tables and whose following nodes stay within 0..1000, so the editor and the player index nothing
// past the tables.
// Input: byte 0 'P' and then a whole record packed as run-length pairs (fuzz/packed_image.h), so
// that short inputs reach every field of the 140,905-byte record; any other byte 0 and then the
// file's bytes as they are (lengths below, at and past the record's).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "campaign/user_campaign.h"
#include "fuzz/packed_image.h"
#include "mapgen/location_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static std::vector<uint8_t> image(sizeof(UserCampaignRec));
    bool read = false;
    if (data[0] == 'P') {
        const std::span<const uint8_t> whole = fuzzWholeImage(data + 1, size - 1, image);
        read = userCampaignFromFileBytes(whole.data(), whole.size(), "fuzz");
        if (!read) std::abort(); // a whole record is always taken
    } else {
        read = userCampaignFromFileBytes(data + 1, size - 1, "fuzz");
        if (read != (size - 1 >= sizeof(UserCampaignRec))) std::abort();
    }
    const UserCampaignRec& r = gUserCampaign;
    if (!read) {
        // A refused file leaves the record zeroed.
        if (r.campaignName[0] != 0 || r.nodeBuyPoints[0] != 0) std::abort();
        return 0;
    }
    if (std::strlen(r.campaignName) > 31) std::abort();
    for (int n = 0; n < kUserNodes; ++n) {
        if (std::strlen(r.nodeName[n]) > 31) std::abort();
        // The record is packed: read each field by value, never through a reference.
        for (size_t k = 0; k < sizeof r.nodeNext[n] / sizeof r.nodeNext[n][0]; ++k) {
            const int16_t next = r.nodeNext[n][k];
            if (next < 0 || next > kUserCampaignMax) std::abort();
        }
        for (size_t k = 0; k < sizeof r.nodeMissions[n] / sizeof r.nodeMissions[n][0]; ++k) {
            const int16_t mission = r.nodeMissions[n][k];
            if (mission < 0 || mission > 3) std::abort();
        }
        const uint8_t month = userNodeMonth(r, n);
        if (month < 1 || month > 12) std::abort();
    }
    const uint16_t start = userCampaignStartLocation(r);
    if (start != kNoLocation && !isDefinedLocation(start)) std::abort();
    if (countLinkedNodes(r) > kUserNodes) std::abort();
    return 0;
}
