/*
 * Holds the shared hook table, with null entries at start and after a reset.
 */
#include "mapview/maphooks.h"

namespace {
constexpr MapHooks makeDefaults() {
    MapHooks h{};
    return h;
}
constexpr MapHooks kDefaults = makeDefaults();
} // namespace

constinit MapHooks gMapHooks = kDefaults;

void resetMapHooks() {
    gMapHooks = kDefaults;
}
