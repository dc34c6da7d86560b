// Saving and loading a full battle state through the container, against writing and reading the
// same number of raw bytes through the same atomic file write. Reported as a ratio.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/win/files.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/container.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {
std::string gFolder;
int32_t gList[kSaveChunkSlots];

// Both benchmarks call this, but a non-empty gFolder makes the second call return at once, so they
// work on one battle state. main later deletes the folder named here.
void openBattle() {
    if (!gFolder.empty()) return;
    gFolder = (std::filesystem::temp_directory_path() / "tqz-save-bench").string();
    std::filesystem::create_directories(gFolder);
    setGameFolder(gFolder.c_str());
    initMemoryPool(20000000);
    setRecorderAvailable(true);
    resetGameState();
    // Fills gList, which stateBytes and both benchmarks read, so they have to run after this.
    chunkListForKind(kSaveGame, gList);
    gMaxX = 120;
    gMaxY = 160;
    uint32_t r = 12345;
    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same battle on every
    // run.
    auto next = [&r] { return r = r * 1103515245u + 12345u; };
    for (int i = 0; i < tqz::kHexCount; ++i) {
        gTerrain[i] = static_cast<int16_t>((i / 17) % 300);
        gTerId[i] = static_cast<uint16_t>((i / 29) % 40);
        gBlock[i].height = static_cast<int16_t>((i / 200) % 12 * 10);
        // The low three bits of this generator repeat every eight calls, so exactly one hex in
        // eight gets trees: indexes 6, 14, 22 and so on.
        gBlock[i].terrainFlags = next() % 8 == 0 ? kTerTrees : kTerClear;
    }
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& x = gUnit[u];
        std::snprintf(x.name, sizeof x.name, "Unit %d", u);
        x.inUse = 1;
        x.side = static_cast<uint8_t>(u % 2);
        x.men = static_cast<uint8_t>(next() % 12);
        // -1 means no link; zero would point at unit 0.
        x.leader = x.formation = x.nextPassenger = x.carriedBy = x.crewLink = x.spotterUnit = -1;
        x.unitTypeSlot = -1;
        for (int i = 0; i < 4; ++i)
            x.weaponSlot[i] = x.spareWeaponSlot[i] = -1;
        gLoc[u].x = static_cast<int16_t>(next() % 120);
        gLoc[u].y = static_cast<int16_t>(next() % 160);
    }
    // Strides of 1 to 30 leave the matrix sparse, with roughly one entry in fifteen set.
    for (int i = 0; i < tqz::kMaxUnits * tqz::kMaxUnits; i += 1 + static_cast<int>(next() % 30))
        gLosList[i] = 1;
    gScenario.recordingSide = -1;
}

// Skips list slots that find no chunk or a chunk without a positive size. The raw baseline applies
// the same test, so both benchmarks report the same byte count.
int64_t stateBytes() {
    int64_t n = 0;
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(gList[i]);
        if (k >= 0 && gSaveChunks[k].size > 0) n += gSaveChunks[k].size;
    }
    return n;
}
} // namespace

static void BM_SaveAndLoadBattle(benchmark::State& state) {
    openBattle();
    for (auto _ : state) {
        // Saving and loading use the same kind, numbers and chunk list, so the load reads the file
        // just written.
        if (!writeSaveFile(kSaveGame, 1, 0, gList)) state.SkipWithError("save failed");
        if (!readSaveFile(kSaveGame, 1, 0, gList)) state.SkipWithError("load failed");
    }
    // Counts the state once per iteration although it is both written and read; the baseline
    // counts the same way.
    state.SetBytesProcessed(state.iterations() * stateBytes());
}
BENCHMARK(BM_SaveAndLoadBattle)->Unit(benchmark::kMillisecond);

static void BM_RawWriteAndReadBaseline(benchmark::State& state) {
    openBattle();
    std::string bytes;
    // The chunks are joined before the timed loop, so the baseline measures file work and not the
    // gathering.
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(gList[i]);
        if (k >= 0 && gSaveChunks[k].size > 0)
            bytes.append(static_cast<const char*>(gSaveChunks[k].data),
                         static_cast<size_t>(gSaveChunks[k].size));
    }
    const std::string path = gFolder + "/raw.dat";
    std::string back;
    for (auto _ : state) {
        winWriteFileAtomic(path, bytes);
        winReadFile(path, &back);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteAndReadBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    struct Collector : benchmark::ConsoleReporter {
        // Zero means that benchmark has not reported, for example because a command-line filter
        // left it out. The ratio needs both times in the same unit, which the two millisecond
        // registrations ensure.
        double save = 0, raw = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("SaveAndLoad") != std::string::npos)
                    save = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("Raw") != std::string::npos) raw = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.raw > 0) std::printf("ratio save+load/raw write+read: %.2f\n", reporter.save / reporter.raw);
    benchmark::Shutdown();
    // Has to wait until the runs are over, since both benchmarks use this folder.
    std::filesystem::remove_all(gFolder);
    return 0;
}
