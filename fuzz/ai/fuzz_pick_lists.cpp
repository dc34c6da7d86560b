// The computer purchase's pick lists: set files, window files and purchase tables. Any text gives
// a set and table number that fit their file names and a table whose formations stay in 1..999,
// and a refused table leaves what the caller held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ai/picklists.h"
#include "state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 65536) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    switch (data[0] % 3) {
    case 0: {
        int16_t set = -1;
        const bool ok = parsePickListSet(text, data[1] % 100, &set);
        if (set < 0 || set > 999 || (!ok && set != 0)) std::abort();
        break;
    }
    case 1: {
        gScenario.month = static_cast<uint8_t>(data[1] % 12 + 1);
        gScenario.year = static_cast<uint8_t>(46 + data[2] % 75);
        int16_t table = -1;
        const bool ok = parsePurchaseWindows(text, &table);
        if (table < 0 || table > 9999 || (!ok && table != 1)) std::abort();
        break;
    }
    default: {
        const PurchaseTable before = defaultPurchaseTable();
        PurchaseTable t = before;
        if (!parsePurchaseTable(text, &t)) {
            if (t.slot != before.slot) std::abort();
            break;
        }
        for (int s = 0; s < kPurchaseSlots; ++s)
            if (isFormationSlot(s) && t.slot[static_cast<size_t>(s)] > 999) std::abort();
        break;
    }
    }
    return 0;
}
