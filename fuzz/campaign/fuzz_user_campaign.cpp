// User campaign files: any bytes give a record whose strings end inside their fields and whose
// following nodes stay within 0..1000, so the editor and the player index nothing past the tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "campaign/user_campaign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    userCampaignFromBytes(data, size);
    const UserCampaignRec& r = gUserCampaign;
    if (std::strlen(r.campaignName) > 31) std::abort();
    for (int n = 0; n < kUserNodes; ++n) {
        if (std::strlen(r.nodeName[n]) > 31) std::abort();
        // The record is packed: read each link by value, never through a reference.
        for (size_t k = 0; k < sizeof r.nodeNext[n] / sizeof r.nodeNext[n][0]; ++k) {
            const int16_t next = r.nodeNext[n][k];
            if (next < 0 || next > kUserCampaignMax) std::abort();
        }
    }
    if (countLinkedNodes(r) > kUserNodes) std::abort();
    return 0;
}
