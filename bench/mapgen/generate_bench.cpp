// Generating a 160 x 200 map (plains with a city, a river, hills, woods and fields) against
// clearing the same map, which touches every hex once. Reported as the ratio of the times.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "mapgen/generator.h"
#include "mapgen/map_passes.h"
#include "shell/pool.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/mapgen/gen_setup.h"

namespace {
// Times map generation for two locations and the clearing of a map of the same size, then prints
// each generation time over the clearing time. Generation gets a fresh battle from here before
// every iteration, with the timer paused, while clearing needs only one before its loop. The
// memory pool must exist before the benchmarks start and is released after the ratios are printed.
void setUp(uint16_t location) {
    genfix::BattleSetup b;
    b.location = location;
    b.width = tqz::kMapCols;
    b.height = tqz::kMapRows;
    genfix::setUpBattle(b);
    setRailwayChance(50);
}

void BM_GenerateMap(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        setUp(static_cast<uint16_t>(state.range(0)));
        // Each iteration generates from a new seed, so the time is an average over different maps;
        // the count restarts at 1 on every entry, which repeats the same series.
        seedRandom(seed++);
        state.ResumeTiming();
        generateMapForLocation(false);
    }
}
BENCHMARK(BM_GenerateMap)->Arg(131)->Arg(136)->Unit(benchmark::kMillisecond);

void BM_ClearMap(benchmark::State& state) {
    setUp(126);
    for (auto _ : state)
        clearMap();
}
BENCHMARK(BM_ClearMap)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    initMemoryPool(1 << 20);
    struct Collector : benchmark::ConsoleReporter {
        std::vector<std::pair<std::string, double>> generated;
        double clear = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                const std::string n = r.benchmark_name();
                // Each argument gives a run of its own with the argument in its name, so the match
                // is on a part of the name and the results go in a list.
                if (n.find("BM_GenerateMap") != std::string::npos)
                    generated.emplace_back(n, r.GetAdjustedRealTime());
                else if (n.find("BM_ClearMap") != std::string::npos)
                    clear = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.clear > 0)
        for (const auto& [name, t] : reporter.generated)
            std::printf("ratio %s/clearMap: %.1f\n", name.c_str(), t / reporter.clear);
    releaseMemoryPool();
    benchmark::Shutdown();
    return 0;
}
