// Presenting a 1600 x 1280 frame (8-bit through the palette into the window's texture, headless)
// against a plain copy of the same frame's RGB bytes; prints the ratio.
#include "platform/syslayer/syslayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Times the presenting of an 8-bit frame through a palette and, as a baseline, a memcpy of three
// bytes for each of its pixels. The system layer has to be started, given a window and set to the
// frame's size before the benchmarks run. The reporter keeps the times by name, and main divides
// them before shutting the layer down.
constexpr int kW = 1600, kH = 1280;

std::vector<uint8_t>& patternFrame() {
    static std::vector<uint8_t> p = [] {
        std::vector<uint8_t> v(static_cast<size_t>(kW) * kH);
        // Neighbouring pixels differ by 7 and the row number is added, all modulo 256: row 0
        // starts with 0 and row 1 (i = 1600) with 193.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<uint8_t>((i * 7 + i / kW) & 0xFF);
        return v;
    }();
    return p;
}

uint8_t* rampPalette() {
    static uint8_t pal[768];
    // The bytes wrap past 255: entry 51 is 255 and entry 52 is 4.
    for (int i = 0; i < 768; ++i)
        pal[i] = static_cast<uint8_t>(i * 5);
    return pal;
}

void BM_PresentFrame(benchmark::State& state) {
    const uint8_t* pal = rampPalette();
    for (auto _ : state) {
        sysPresentFrame(patternFrame().data(), kW, kH, pal);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyRgb(benchmark::State& state) {
    std::vector<uint8_t> src(static_cast<size_t>(kW) * kH * 3, 7), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        // These two calls make the compiler treat the copied bytes as used, otherwise it could
        // drop the memcpy.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyRgb)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Only measured runs are stored, not aggregates; a repeated benchmark leaves its last
        // time.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    setenv("TQZ_HEADLESS", "1", 1);
    if (!sysStartup("present bench", nullptr)) return 1;
    SysWindowClass cls;
    cls.proc = &sysDefWindowProc;
    if (!sysCreateMainWindow(cls)) return 1;
    sysSetDisplayMode(kW, kH, true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, so the lookup yields 0 and the ratio is not
    // printed.
    double present = reporter.times["BM_PresentFrame"], copy = reporter.times["BM_MemcpyRgb"];
    if (present > 0 && copy > 0)
        std::printf("present 1600x1280 / memcpy of its RGB bytes: %.2f\n", present / copy);
    sysShutdown();
    benchmark::Shutdown();
    return 0;
}
