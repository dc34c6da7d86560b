/*
 * Prepares the global state that the map generator reads and reduces the resulting map to one
 * 64-bit number. A test calls setUpBattle first, then sets its own extra inputs and the random
 * seed, generates, and compares digests. Everything passes through globals, so each setup replaces
 * the battle before it.
 */
#include "tests/mapgen/gen_setup.h"

#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/genstate.h"
#include "mapgen/painters.h"
#include "state/helpers.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace genfix {

void setUpBattle(const BattleSetup& s) {
    resetGameState();
    resetMapObjects();
    resetTerrainContext();
    resetGeneratorState();
    resetMapGenHooks();
    resetMapGeneratorInputs();
    gClimateOverride = 0;
    gMaxX = s.width;
    gMaxY = s.height;
    // The assignments follow the resets so that no reset can wipe them. The scenario fields are
    // narrower than the int members of BattleSetup, so byte-sized ones need values from 0 to 255.
    gScenario.location = static_cast<uint16_t>(s.location);
    gScenario.season = static_cast<uint8_t>(s.season);
    gScenario.month = static_cast<uint8_t>(s.month);
    gScenario.climateClass = static_cast<uint8_t>(s.climate);
    gScenario.mission[0] = static_cast<uint8_t>(s.mission0);
    gScenario.mission[1] = static_cast<uint8_t>(s.mission1);
    gScenario.mapEdge[0] = static_cast<uint8_t>(s.edge0);
    gScenario.mapEdge[1] = static_cast<uint8_t>(s.edge1);
    gWideRiver = static_cast<uint8_t>(s.wideRiver);
    gBeach = static_cast<uint8_t>(s.beach);
    gRiverWidthPreset = 3;
    gLocationWinter = s.season == 2 ? 1 : 0;
}

namespace {
// The hash carries over from one add to the next, so the order of the calls is part of the digest.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
};
} // namespace

uint64_t mapDigest() {
    Fnv f;
    f.add(gTerrain, sizeof gTerrain);
    f.add(gRiver, sizeof gRiver);
    f.add(gRoad, sizeof gRoad);
    f.add(gPaved, sizeof gPaved);
    f.add(gField, sizeof gField);
    f.add(gSmoke, sizeof gSmoke);
    f.add(gTerId, sizeof gTerId);
    f.add(gMine, sizeof gMine);
    f.add(gWire, sizeof gWire);
    f.add(gMineDetect, sizeof gMineDetect);
    f.add(gDragon, sizeof gDragon);
    f.add(gOccupied, sizeof gOccupied);
    // Records are hashed field by field, which keeps padding bytes and unlisted fields out of the
    // digest. The loop covers the whole storage grid, so leftovers outside the current map size
    // change the result too.
    for (int i = 0; i < tqz::kHexCount; ++i) {
        const BlockRec& b = gBlock[i];
        f.add(&b.height, sizeof b.height);
        f.add(&b.coverHeight, sizeof b.coverHeight);
        f.add(&b.coverDensity, sizeof b.coverDensity);
        f.add(&b.overlay, 1);
        f.add(&b.terrainFlags, sizeof b.terrainFlags);
        f.add(&b.smoke, 1);
        f.add(&b.label, 1);
        f.add(&gEdge[i].count, 1);
        // Only the codes in use count, six at most; stale codes past count are ignored.
        for (int k = 0; k < gEdge[i].count && k < 6; ++k)
            f.add(&gEdge[i].code[k], sizeof(int16_t));
    }
    f.add(gScenario.objectiveX, sizeof gScenario.objectiveX);
    f.add(gScenario.objectiveY, sizeof gScenario.objectiveY);
    return f.h;
}

} // namespace genfix
