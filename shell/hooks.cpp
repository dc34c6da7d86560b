/*
 * Holds the table through which the shell calls the libraries above it, with defaults for five
 * entries; the others start null, so callers test them first.
 */
#include "shell/hooks.h"

#include <random>

int16_t defaultPrefValue(int index);

namespace {

int gShellZoom = 4;
std::minstd_rand gRandom(1);

int defaultZoom() {
    return gShellZoom;
}
void defaultSetZoom(int level) {
    // A level outside 0 to 5 becomes 4.
    gShellZoom = level >= 0 && level <= 5 ? level : 4;
}
int defaultRandomBelow(int n) {
    return n > 0 ? static_cast<int>(gRandom() % static_cast<unsigned>(n)) : 0;
}
void defaultMapSize(int* w, int* h) {
    *w = 0;
    *h = 0;
}

constexpr ShellHooks makeDefaultHooks() {
    ShellHooks h{};
    h.prefValue = defaultPrefValue;
    h.mapSize = defaultMapSize;
    h.currentZoom = defaultZoom;
    h.zoomMapTo = defaultSetZoom;
    h.randomBelow = defaultRandomBelow;
    return h;
}
constexpr ShellHooks kDefaultHooks = makeDefaultHooks();

} // namespace

// Constant-initialised, so libraries may fill entries from their own static initialisers.
constinit ShellHooks gShellHooks = kDefaultHooks;

int16_t defaultPrefValue(int index) {
    switch (index) {
    case kPrefMusic:
        return 1;
    case kPrefSound:
        return 1;
    case kPrefSoundVol:
        return 2;
    case kPrefDelay:
        return 0;
    default:
        return 0;
    }
}

int16_t shellPref(int index) {
    // The built-in values also serve when the entry has been set to null.
    return gShellHooks.prefValue ? gShellHooks.prefValue(index) : defaultPrefValue(index);
}

void resetShellHooks() {
    gShellHooks = kDefaultHooks;
    // The zoom lives outside the table and needs its own reset; the random sequence simply runs
    // on.
    gShellZoom = 4;
}
