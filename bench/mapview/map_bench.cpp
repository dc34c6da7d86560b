// The full map redraw at zoom 4 on the largest screen with 1000 units, and the mini-map, each against
// filling the same back buffer with one colour.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "platform/gfx/gfx.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/mapview/map_fixture.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

struct World {
    SysScreenDriver driver{1600, 1280};
    World() {
        const std::string folder = mapfix::makeMapFolder("bench");
        resetGameState();
        shellfix::startShell(folder, 1600);
        gRequestedHeight = 1280;
        setDisplayMode(false);
        resetMapLibrary();
        initMapLibrary();
        initMiniMap();
        setDefaultPreferences();
        gPref[PREF_HEX_SIDE] = 1;
        gPref[PREF_ID_TAG] = 1;
        stopPaletteCycling();
        gWaitsEnabled = 0;
        gMaxX = 160;
        gMaxY = 200;
        for (int x = 0; x < 160; ++x)
            for (int y = 0; y < 200; ++y) {
                const int i = hexIndex(x, y);
                gTerId[i] = mapfix::kGrassId;
                gTerrain[i] = static_cast<int16_t>(31 + (x + y) % 4);
                gRiver[i] = gRoad[i] = gPaved[i] = gSmoke[i] = -1;
                gField[i] = (x * 7 + y * 3) % 11 == 0 ? static_cast<int16_t>(mapfix::kTreeSet * 250) : -1;
                if (gField[i] >= 0) gBlock[i].terrainFlags = kTerTrees;
            }
        for (int u = 0; u < 1000; ++u) {
            gUnit[u] = UnitRec{};
            gUnit[u].inUse = 1;
            gUnit[u].unitClass = 13;
            gUnit[u].summerIcon = static_cast<int16_t>(u % 2);
            gUnit[u].hullBearing = gUnit[u].turretBearing = static_cast<int16_t>((u * 37) % 360);
            gUnit[u].carriedBy = -1;
            gUnitCount = static_cast<int16_t>(u + 1);
            setUnitMapIcons(u % 2, u);
            gLoc[u].hidden = 0;
            // Dense in the view: 1000 units over its 30 x 28 hexes.
            placeMapObject(u, static_cast<int16_t>(1 + u % 30), static_cast<int16_t>(1 + (u / 30) % 28));
        }
        refreshUnitFlagMarkers();
        setZoom(4);
        gViewX = gViewY = 0;
    }
};

World& world() {
    static World w;
    return w;
}

void BM_FillBackBuffer(benchmark::State& state) {
    world();
    for (auto _ : state)
        gfxFillPane(paneFor(0), 7);
}
BENCHMARK(BM_FillBackBuffer);

void BM_RedrawMapZoom4(benchmark::State& state) {
    world();
    for (auto _ : state)
        redrawMap(false, 0);
    state.counters["cols"] = gViewCols;
    state.counters["rows"] = gViewRows;
}
BENCHMARK(BM_RedrawMapZoom4);

// The view moves a hex at every redraw, so no kept terrain is put back: the cost while scrolling.
void BM_RedrawMapScrolling(benchmark::State& state) {
    world();
    for (auto _ : state) {
        gViewX = static_cast<int16_t>(gViewX == 0 ? 1 : 0);
        redrawMap(false, 0);
    }
    gViewX = 0;
}
BENCHMARK(BM_RedrawMapScrolling);

// One unit turns at every redraw, so its sprites differ: the kept terrain goes back (only where the
// last redraw drew) and every sprite is drawn again.
void BM_RedrawMapOneUnitTurning(benchmark::State& state) {
    world();
    const int16_t bearing = gUnit[0].hullBearing;
    for (auto _ : state) {
        gUnit[0].hullBearing = static_cast<int16_t>(gUnit[0].hullBearing == bearing ? bearing + 60 : bearing);
        redrawMap(false, 0);
    }
    gUnit[0].hullBearing = bearing;
}
BENCHMARK(BM_RedrawMapOneUnitTurning);

void BM_MiniMap(benchmark::State& state) {
    world();
    for (auto _ : state)
        drawMiniMap(0, false);
}
BENCHMARK(BM_MiniMap);

// Prints the redraw and the mini-map against the fill as ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.benchmark_name() == "BM_FillBackBuffer") fill_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_RedrawMapZoom4") redraw_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_MiniMap") mini_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (fill_ > 0) {
            std::printf("ratio redraw (zoom 4, 1000 units, 1600x1280) / fill: %.1f (redraw %.2f ms)\n",
                        redraw_ / fill_, redraw_ * 1e-6);
            std::printf("ratio mini-map / fill: %.1f\n", mini_ / fill_);
        }
    }

  private:
    double fill_ = 0, redraw_ = 0, mini_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    BenchFolder folder("tqz_map_bench");
    setenv("TQZ_HEADLESS", "1", 0);
    setenv("TQZ_FAST", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // --redraws=N: only N redraws after the set-up, for a profiler (callgrind counts one run).
    if (argc > 1 && std::strncmp(argv[1], "--redraws=", 10) == 0) {
        world();
        for (int n = std::atoi(argv[1] + 10); n > 0; --n)
            redrawMap(false, 0);
        return 0; // the world stays up to the end: its folder goes with `folder`
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
