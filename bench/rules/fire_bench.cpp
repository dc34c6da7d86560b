// The hit chance over every pair of a 1000-unit battle, against a loop that only computes the range
// of each pair. Reported as a ratio: the hit chance's time per pair over the range loop's.
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>

#include "rules/fire_state.h"
#include "rules/hit.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {

// Times the hit chance for every ordered pair of opposing units and, as a baseline, the range
// alone over the same pairs. Both benchmarks call this set-up, which builds one pseudo-random
// battle on the first call and returns at once on later ones. Both then go through the same pair
// loop with a different function for the pair's value, so the ratio printed at the end compares
// like with like.
void openBattle() {
    static bool done = false;
    if (done) return;
    done = true;
    resetGameState();
    setDefaultPreferences();
    gScenario.visibility = 40;
    gMaxX = 160;
    gMaxY = 200;
    uint32_t r = 4321;
    // A linear congruential generator that wraps modulo 2^32. The fixed start value gives the same
    // battle in every process, as long as the order of the draws is kept. The callers shift by 8
    // because the lowest bits of such a generator repeat after very few steps.
    auto next = [&r] { return r = r * 1103515245u + 12345u; };
    for (int i = 0; i < tqz::kHexCount; ++i) {
        // The operators apply from left to right, so the heights are 0, 10, 20, 30 or 40.
        gBlock[i].height = static_cast<int16_t>((next() >> 8) % 5 * 10);
        gBlock[i].terrainFlags = (next() >> 8) % 6 == 0 ? kTerTrees : kTerClear;
    }
    const uint8_t kinds[4] = {1, 6, 13, 5};
    for (int w = 0; w < 4; ++w) {
        WeaponRec& k = gWeapon[w];
        std::memset(&k, 0, sizeof k);
        k.kind = kinds[w];
        // The four weapons get ranges 10, 25, 40 and 55, with accuracies 20, 30, 40 and 50 below.
        k.range = static_cast<uint8_t>(10 + w * 15);
        k.warheadSize = static_cast<uint8_t>(1 + w);
        k.accuracy = static_cast<uint8_t>(20 + w * 10);
        k.inUse = 1;
    }
    const uint8_t classes[4] = {1, 13, 25, 6};
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& x = gUnit[u];
        std::memset(&x, 0, sizeof x);
        x.inUse = 1;
        // Even units are on side 0 and odd ones on side 1, which gives the 500 against 500 that
        // the item counts below rely on.
        x.side = static_cast<uint8_t>(u % 2);
        x.unitClass = classes[(next() >> 8) % 4];
        // The draw stays within 0 to 3, the four weapon slots filled above.
        x.weaponSlot[0] = static_cast<int16_t>((next() >> 8) % 4);
        x.weaponSlot[1] = x.weaponSlot[2] = x.weaponSlot[3] = -1;
        x.weaponReady[0] = 1;
        x.rounds[0][0] = 10;
        x.experience = static_cast<uint8_t>(40 + (next() >> 8) % 60);
        x.men = static_cast<uint8_t>(3 + (next() >> 8) % 8);
        x.size = static_cast<uint8_t>((next() >> 8) % 4);
        x.fireControl = static_cast<uint8_t>((next() >> 8) % 5);
        x.rangeFinder = static_cast<uint8_t>((next() >> 8) % 10);
        x.leader = -1;
        x.formation = -1;
        x.carriedBy = -1;
        x.isVehicle = x.unitClass != 1 && x.unitClass != 6;
        // Holds the index of the next unit, with the last wrapping to 0. Neighbours differ in
        // parity, so it is a unit of the other side.
        x.order = static_cast<int16_t>((u + 1) % tqz::kMaxUnits);
        // Positions run from 1 to 158 and, below, from 1 to 198, which keeps units off the
        // outermost hexes of the 160 x 200 map.
        gLoc[u].x = static_cast<int16_t>(1 + (next() >> 8) % 158);
        gLoc[u].y = static_cast<int16_t>(1 + (next() >> 8) % 198);
    }
    gUnitCount = tqz::kMaxUnits;
}

// The value summed over every pair of units on opposite sides: the measured loop and its baseline
// walk the pairs the same way.
template <typename PairValue> int64_t sumOverEnemyPairs(PairValue value) {
    int64_t sum = 0;
    for (int16_t f = 0; f < tqz::kMaxUnits; ++f)
        for (int16_t t = 0; t < tqz::kMaxUnits; ++t) {
            // This also drops the pair of a unit with itself. Each opposing pair is visited twice,
            // once in each direction.
            if (gUnit[f].side == gUnit[t].side) continue;
            sum += value(f, t);
        }
    return sum;
}

void BM_HitChanceAllPairs(benchmark::State& state) {
    openBattle();
    for (auto _ : state) {
        const int64_t sum = sumOverEnemyPairs([](int16_t f, int16_t t) {
            // The range is computed inside the measured loop too, so the printed ratio includes
            // the baseline's own work.
            const int16_t r = rangeBetweenUnits(f, t);
            return computeHitChance(f, gUnit[f].weaponSlot[0], t, r, 0);
        });
        benchmark::DoNotOptimize(sum);
    }
    // 500 units firing at 500, in both directions: 500,000 pairs per iteration.
    state.SetItemsProcessed(state.iterations() * 500 * 500 * 2);
}
BENCHMARK(BM_HitChanceAllPairs)->Unit(benchmark::kMillisecond);

void BM_RangeOnlyBaseline(benchmark::State& state) {
    openBattle();
    for (auto _ : state) {
        const int64_t sum = sumOverEnemyPairs([](int16_t f, int16_t t) { return rangeBetweenUnits(f, t); });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 500 * 500 * 2);
}
BENCHMARK(BM_RangeOnlyBaseline)->Unit(benchmark::kMillisecond);

} // namespace

// Prints the ratio after the two runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collector : benchmark::ConsoleReporter {
        double chance = 0, range = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("HitChance") != std::string::npos)
                    chance = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("RangeOnly") != std::string::npos)
                    range = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The range stays 0 if its benchmark was filtered out, and the division is then skipped.
    if (reporter.range > 0)
        std::printf("ratio hit-chance/range-only: %.2f\n", reporter.chance / reporter.range);
    benchmark::Shutdown();
    return 0;
}
