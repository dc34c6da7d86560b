#pragma once
// A battle set up for the map generator: a location, a map size and a date, the map flags of the
// location's water, and a digest of every per-hex array for the determinism checks.
#include <cstdint>

namespace genfix {

struct BattleSetup {
    int location = 126;
    int width = 100, height = 100;
    int season = 1, month = 6, climate = 2;
    int wideRiver = 0, beach = 0;
    int mission0 = 0, mission1 = 3; // assault against defence
    int edge0 = 0, edge1 = 1;
};

// Resets the game state and the generator inputs, then sets the scenario and the map flags.
void setUpBattle(const BattleSetup& s);
// FNV-1a over every per-hex array of the map and the objective slots.
uint64_t mapDigest();

} // namespace genfix
