// A full spotting pass of a 1000-unit battle on a 160 x 200 map (every unit looks round, as at the
// end of a turn), against plain line traces of the hex line tracer over the same observer-enemy
// pairs (the heights and sight budget the pass gives them, nothing else), and against a loop that
// only computes the range of every pair. Reported as ratios of the times.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rules/hooks_turn.h"
#include "rules/spotting.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {
void makeBattle() {
    resetGameState();
    resetTurnHooks();
    setDefaultPreferences();
    gMaxX = 160;
    gMaxY = 200;
    gScenario.visibility = 20;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            BlockRec& b = gBlock[hexIndex(x, y)];
            b.height = static_cast<int16_t>((x * 7 + y * 3) % 20);
            if ((x + y) % 9 == 0) {
                b.coverHeight = 8;
                b.coverDensity = 6;
                b.terrainFlags = kTerTrees;
            }
        }
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& r = gUnit[u];
        r.inUse = 1;
        r.side = static_cast<uint8_t>(u & 1);
        r.unitClass = (u % 3 == 0) ? 13 : 1;
        r.isVehicle = r.unitClass == 13;
        r.men = 4;
        r.morale = 70;
        r.experience = static_cast<uint8_t>(40 + u % 50);
        r.size = r.isVehicle ? 4 : 2;
        r.nextPassenger = r.carriedBy = -1;
        r.hullBearing = r.side ? 180 : 0;
        // Two fronts facing each other across the middle of the map.
        const int16_t x = static_cast<int16_t>(r.side ? 90 + (u / 2) % 20 : 50 + (u / 2) % 20);
        const int16_t y = static_cast<int16_t>(2 + ((u / 2) * 7) % 196);
        gLoc[u].x = x;
        gLoc[u].y = y;
        gLoc[u].hidden = 1;
        gLoc[u].frame2 = -1;
    }
    gUnitCount = tqz::kMaxUnits;
}

void BM_FullSpottingPass(benchmark::State& state) {
    makeBattle();
    for (auto _ : state)
        for (int16_t u = 0; u < gUnitCount; ++u)
            updateUnitSpotting(u, kSpotLookRound, 1);
    state.SetItemsProcessed(state.iterations() * gUnitCount * gUnitCount);
}
BENCHMARK(BM_FullSpottingPass)->Unit(benchmark::kMillisecond);

// The trace the pass makes for a pair, without the spotting contest, the range test or the matrix.
void BM_PlainLineTraceBaseline(benchmark::State& state) {
    makeBattle();
    const int16_t budget =
        static_cast<int16_t>(gScenario.visibility + 1 < 30 ? gScenario.visibility + 1 : 30);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int16_t u = 0; u < gUnitCount; ++u) {
            const int16_t ux = gLoc[u].x, uy = gLoc[u].y;
            const int16_t uh = static_cast<int16_t>(gBlock[hexIndex(ux, uy)].height + 3);
            for (int16_t j = 0; j < gUnitCount; ++j) {
                if (gUnit[j].side == gUnit[u].side) continue;
                const int16_t jx = gLoc[j].x, jy = gLoc[j].y;
                const int16_t jh = static_cast<int16_t>(gBlock[hexIndex(jx, jy)].height + 3);
                sum += traceLineBothWays(ux, uy, jx, jy, uh, jh, budget, 0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * gUnitCount * gUnitCount / 2);
}
BENCHMARK(BM_PlainLineTraceBaseline)->Unit(benchmark::kMillisecond);

void BM_PairRangeBaseline(benchmark::State& state) {
    makeBattle();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int16_t u = 0; u < gUnitCount; ++u)
            for (int16_t j = 0; j < gUnitCount; ++j)
                sum += hexDistance(gLoc[u].x, gLoc[u].y, gLoc[j].x, gLoc[j].y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * gUnitCount * gUnitCount);
}
BENCHMARK(BM_PairRangeBaseline)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collector : benchmark::ConsoleReporter {
        double pass = 0, traces = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("FullSpotting") != std::string::npos)
                    pass = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("PlainLineTrace") != std::string::npos)
                    traces = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("PairRange") != std::string::npos)
                    plain = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.traces > 0)
        std::printf("ratio spotting-pass/line-traces: %.2f\n", reporter.pass / reporter.traces);
    if (reporter.plain > 0)
        std::printf("ratio spotting-pass/pair-ranges: %.2f\n", reporter.pass / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
