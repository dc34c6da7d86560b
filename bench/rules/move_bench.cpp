// Path search and the move radius on a 160 x 200 map of mixed ground, each against a textbook
// Dijkstra with a binary heap over the same prices (taken from hexMoveCost once, outside the
// timing). Reported as ratios of the times.
#include <cstdio>
#include <queue>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rules/hooks_move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// Times findPath and computeMoveRadius for one unit, each against a plain Dijkstra search from the
// same start hex. Every benchmark rebuilds the same map before its loop, and the two baselines
// also take their price grid there, so neither step is timed. One search function serves both
// baselines: with a goal it stops there, without one it spreads until the budget is used up. The
// collector keeps four times, from which main prints two ratios.
constexpr int16_t kStartX = 40, kStartY = 100, kGoalX = 75, kGoalY = 120;

int16_t makeMap() {
    resetGameState();
    resetMoveHooks();
    setDefaultPreferences();
    gMaxX = tqz::kMapCols;
    gMaxY = tqz::kMapRows;
    gSideControl = 2;
    gScenario.season = 1;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int h = hexIndex(x, y);
            gTerrain[h] = 1;
            gRoad[h] = gRiver[h] = gPaved[h] = -1;
            uint32_t f = 0;
            // The first matching rule wins, so a hex that fits several patterns becomes trees; (3,
            // 5) fails the first test with 36 and becomes mud, as 3 + 2 * 5 = 13. A hex that fits
            // none keeps 0.
            if ((x * 7 + y * 3) % 5 == 0)
                f = kTerTrees;
            else if ((x + 2 * y) % 13 == 0)
                f = kTerMud;
            else if ((x * 3 + y) % 17 == 0)
                f = kTerRough;
            // The roads replace whatever ground was chosen above. Row 110 and column 60 both lie
            // between the start (40, 100) and the goal (75, 120).
            if (y == 110 || x == 60) f = kTerSecondaryRoad;
            gBlock[h].terrainFlags = f;
        }
    UnitRec& u = gUnit[0];
    u.inUse = 1;
    u.unitClass = 11; // armoured car
    u.movementClass = gClassMovement[11];
    u.isVehicle = 1;
    // BM_DijkstraRadius passes the same 60 as its budget; change both together, or the two
    // searches no longer work to the same limit.
    u.moveAllowance = 60;
    u.nextPassenger = u.carriedBy = -1;
    gLoc[0].x = kStartX;
    gLoc[0].y = kStartY;
    gUnitCount = 1;
    // The count comes after the unit has its position and gUnitCount includes it.
    countUnitsPerHex(0);
    return 0;
}

// Prices the inner hexes for the unit. The outermost ring keeps kImpassable, which matches the
// bounds test in the search.
std::vector<int16_t> costGrid(int16_t unit) {
    std::vector<int16_t> cost(tqz::kHexCount, kImpassable);
    for (int x = 1; x < gMaxX - 1; ++x)
        for (int y = 1; y < gMaxY - 1; ++y)
            cost[hexIndex(x, y)] = hexMoveCost(static_cast<int16_t>(x), static_cast<int16_t>(y), unit, 0);
    return cost;
}

// Cheapest cost to every hex from the start, stopping at the goal (goal -1: within the budget).
int dijkstra(const std::vector<int16_t>& cost, int budget, int goal) {
    // The start value stands for "not reached" and lies far above both budgets in use, 9999 and
    // 60.
    std::vector<int> best(tqz::kHexCount, 1 << 30);
    using Item = std::pair<int, int>;
    // The reversed comparison puts the cheapest entry on top; equal costs are ordered by hex
    // index.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    const int start = hexIndex(kStartX, kStartY);
    best[start] = 0;
    open.push({0, start});
    int settled = 0;
    while (!open.empty()) {
        auto [d, h] = open.top();
        open.pop();
        // A hex is pushed again whenever a cheaper way is found, and the old entry stays in the
        // heap. If it was pushed at 12 and then at 9, the 9 is taken first and the 12 is skipped
        // here.
        if (d > best[h]) continue;
        ++settled;
        // A hex leaves the heap at its final cost, so the first arrival at the goal is the
        // cheapest. No hex has index -1, so that goal never stops the search.
        if (h == goal) return d;
        // Reverses hexIndex, which must therefore number the map column by column: with 200 rows,
        // index 15120 is (75, 120).
        const int16_t x = static_cast<int16_t>(h / tqz::kMapRows),
                      y = static_cast<int16_t>(h % tqz::kMapRows);
        for (int16_t dir = 0; dir < 6; ++dir) {
            int16_t nx, ny;
            stepHex(dir, 1, x, y, &nx, &ny);
            // The step may leave the map, so the bounds are tested before the neighbour's index is
            // used.
            if (nx < 1 || ny < 1 || nx >= gMaxX - 1 || ny >= gMaxY - 1) continue;
            const int n = hexIndex(nx, ny);
            if (cost[n] >= kImpassable) continue;
            const int nd = d + cost[n];
            // A cost equal to the budget is still accepted; an equally cheap second way is not
            // pushed again.
            if (nd > budget || nd >= best[n]) continue;
            best[n] = nd;
            open.push({nd, n});
        }
    }
    // Without a goal, or with one that was not reached, the result is the number of hexes settled,
    // the start included, and not a cost.
    return settled;
}

void BM_FindPath(benchmark::State& state) {
    makeMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(findPath(0, 9999, kStartX, kStartY, kGoalX, kGoalY));
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

void BM_DijkstraPath(benchmark::State& state) {
    makeMap();
    const std::vector<int16_t> cost = costGrid(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(dijkstra(cost, 9999, hexIndex(kGoalX, kGoalY)));
}
BENCHMARK(BM_DijkstraPath)->Unit(benchmark::kMicrosecond);

void BM_MoveRadius(benchmark::State& state) {
    makeMap();
    for (auto _ : state) {
        computeMoveRadius(0);
        benchmark::DoNotOptimize(gRadiusCount);
    }
}
BENCHMARK(BM_MoveRadius)->Unit(benchmark::kMicrosecond);

void BM_DijkstraRadius(benchmark::State& state) {
    makeMap();
    const std::vector<int16_t> cost = costGrid(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(dijkstra(cost, 60, -1));
}
BENCHMARK(BM_DijkstraRadius)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The path printed below needs a map before any benchmark has built one.
    makeMap();
    std::printf("path of %d steps\n", findPath(0, 9999, kStartX, kStartY, kGoalX, kGoalY));
    struct Collector : benchmark::ConsoleReporter {
        double path = 0, pathBase = 0, radius = 0, radiusBase = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                const std::string n = r.benchmark_name();
                const double t = r.GetAdjustedRealTime();
                if (n.find("BM_FindPath") != std::string::npos)
                    path = t;
                else if (n.find("BM_DijkstraPath") != std::string::npos)
                    pathBase = t;
                else if (n.find("BM_MoveRadius") != std::string::npos)
                    radius = t;
                else if (n.find("BM_DijkstraRadius") != std::string::npos)
                    radiusBase = t;
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A baseline that did not run leaves 0 here, and its ratio is left out.
    if (reporter.pathBase > 0)
        std::printf("ratio findPath/dijkstra: %.2f\n", reporter.path / reporter.pathBase);
    if (reporter.radiusBase > 0)
        std::printf("ratio computeMoveRadius/dijkstra: %.2f\n", reporter.radius / reporter.radiusBase);
    benchmark::Shutdown();
    return 0;
}
