// Line tracing across a full 160 x 200 map, against a plain integer line walk over the same hexes.
// Reported as a ratio: the trace's time per line over the plain walk's.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "state/helpers.h"
#include "state/state.h"

namespace {
struct Line {
    int16_t x1, y1, x2, y2;
};

// Builds 128 lines in two fans, one running between the left and right sides and one between top
// and bottom. The end points stay inside the 160 x 200 map: at i = 63 the first fan goes from
// (1,190) to (158,9), the second from (127,1) to (32,198).
std::vector<Line> makeLines() {
    std::vector<Line> lines;
    for (int16_t i = 0; i < 64; ++i) {
        lines.push_back({1, static_cast<int16_t>(1 + i * 3), 158, static_cast<int16_t>(198 - i * 3)});
        lines.push_back({static_cast<int16_t>(1 + i * 2), 1, static_cast<int16_t>(158 - i * 2), 198});
    }
    return lines;
}

void openMap() {
    resetGameState();
    gMaxX = 160;
    gMaxY = 200;
    for (int i = 0; i < tqz::kHexCount; ++i) {
        // 7 and 20 share no factor, so the heights run through all of 0 to 19 before repeating,
        // below the end heights of 50 passed to the tracer.
        gBlock[i].height = static_cast<int16_t>((i * 7) % 20);
        gBlock[i].coverHeight = 0;
    }
}

// The same walk in doubled coordinates without the per-hex rules: the floor for any tracer.
int32_t plainWalk(const Line& l) {
    int16_t X1, Y1, X2, Y2;
    toDoubledCoords(l.x1, l.y1, &X1, &Y1);
    toDoubledCoords(l.x2, l.y2, &X2, &Y2);
    int32_t dx = std::abs(X2 - X1), dy = std::abs(Y2 - Y1);
    int32_t sx = X2 >= X1 ? 1 : -1, sy = Y2 >= Y1 ? 1 : -1;
    int32_t n = dx > dy ? dx : dy, ax = 0, ay = 0, X = X1, Y = Y1, sum = 0;
    // The longer axis steps on every pass and the shorter one when its accumulator reaches n. With
    // dx = 5 and dy = 2, Y steps on passes 3 and 5, so the walk ends exactly on the far point. The
    // start hex is not summed, and a line of zero length returns 0.
    for (int32_t i = 0; i < n; ++i) {
        ax += dx;
        ay += dy;
        if (ax >= n) {
            X += sx;
            ax -= n;
        }
        if (ay >= n) {
            Y += sy;
            ay -= n;
        }
        int16_t x, y;
        fromDoubledCoords(static_cast<int16_t>(X), static_cast<int16_t>(Y), &x, &y);
        sum += gBlock[hexIndex(x, y)].height;
    }
    return sum;
}
} // namespace

static void BM_TraceLineBothWays(benchmark::State& state) {
    openMap();
    const std::vector<Line> lines = makeLines();
    for (auto _ : state)
        for (const Line& l : lines)
            benchmark::DoNotOptimize(traceLineBothWays(l.x1, l.y1, l.x2, l.y2, 50, 50, 30000, 0));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_TraceLineBothWays);

static void BM_PlainIntegerWalkBaseline(benchmark::State& state) {
    openMap();
    const std::vector<Line> lines = makeLines();
    for (auto _ : state)
        for (const Line& l : lines) {
            benchmark::DoNotOptimize(plainWalk(l));
            // The reverse walk is not a mirror image: in the 5 by 2 case, at X offset 4 the
            // forward walk has Y offset 1 and the reverse has 2. Both walks together count as one
            // item, matching the single two-way call in the trace benchmark.
            benchmark::DoNotOptimize(plainWalk({l.x2, l.y2, l.x1, l.y1}));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_PlainIntegerWalkBaseline);

// Prints the ratio after the two runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collector : benchmark::ConsoleReporter {
        double trace = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("TraceLine") != std::string::npos)
                    trace = r.GetAdjustedRealTime();
                // The two name fragments must each match just one benchmark, or one time would
                // overwrite the other.
                if (r.benchmark_name().find("Plain") != std::string::npos) plain = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0) std::printf("ratio trace/plain-walk: %.2f\n", reporter.trace / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
