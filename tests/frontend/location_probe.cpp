// Where would these two nations fight at that date? Prints the chosen location, the name shown to
// the players, the season and the visibility.
//   location_probe <nation of side 0> <nation of side 1> <month> <year> <seed>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battleui/battle_state.h"
#include "frontend/location.h"
#include "mapgen/painters.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace {
const char* const kSeasons[] = {"desert", "summer", "winter"};

bool parse(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < lo || v > hi) return false;
    *out = v;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    long n0 = 0, n1 = 0, month = 0, year = 0, seed = 0;
    if (argc != 6 || !parse(argv[1], 0, 99, &n0) || !parse(argv[2], 0, 99, &n1) ||
        !parse(argv[3], 1, 12, &month) || !parse(argv[4], 46, 2020, &year) ||
        !parse(argv[5], 0, 0x7FFFFFFF, &seed)) {
        std::fprintf(stderr, "usage: location_probe <nation 0..99> <nation 0..99> <month 1..12> "
                             "<year 1946..2020 or 46..120> <seed>\n");
        return 2;
    }
    if (year >= 1900) year -= 1900;
    if (year < 46 || year > 120) {
        std::fprintf(stderr, "location_probe: the year lies outside 1946..2020\n");
        return 2;
    }
    resetGameState();
    resetTerrainContext();
    resetBattleLocationState();
    gClimateOverride = 0;
    gEditorMode = 0;
    gLocationHooks = {}; // no briefing panel: the probe has no display
    seedRandom(static_cast<uint32_t>(seed));
    gScenario.nation[0] = static_cast<uint8_t>(n0);
    gScenario.nation[1] = static_cast<uint8_t>(n1);
    gScenario.month = static_cast<uint8_t>(month);
    gScenario.year = static_cast<uint8_t>(year);
    gScenario.mission[0] = 0; // side 0 attacks, so the row's river or beach shows
    gScenario.mission[1] = 3;
    gScenario.location = kNoLocation;
    chooseBattleLocation();
    char name[31] = {};
    std::memcpy(name, gScenario.locationName, sizeof gScenario.locationName);
    const int season = gScenario.season <= 2 ? gScenario.season : 1;
    std::printf("%ld v %ld %ld/%ld seed %ld: location %u \"%s\" (%s), %s, visibility %u, urban %d%s%s\n", n0,
                n1, month, year + 1900, seed, gScenario.location, name, locationName(gScenario.location),
                kSeasons[season], gScenario.visibility, gLocationUrban, gWideRiver ? ", wide river" : "",
                gBeach ? ", beach" : "");
    return 0;
}
