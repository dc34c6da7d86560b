// Pricing all 999 units of a full order-of-battle file, against reading and writing that file; the
// ratio is what a run adds to a load and save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "costcalc/model.h"
#include "oobeditor/lib/oob_io.h"
#include "tests/support/oobeditor/oob_fixtures.h"

namespace {

// The file's folder, removed when the bench ends.
std::string gFolder;

// The constructor fills the records, encodes them into f.image and writes that image to path once.
// The two benchmarks then share the result: reading and writing uses path, while pricing works on
// the image in memory.
struct FullFile {
    OobFile f;
    std::string path;
    FullFile() {
        oobfix::makeSmallOob(f, 5);
        // Every weapon and unit slot in use, cycling through the fixture's records with varied fields.
        for (int w = 6; w <= 249; ++w) {
            // The source slots are 1 to 5, below the first slot written here, so no copy is taken
            // from an already varied record: w = 6 copies slot 2 and w = 10 copies slot 1.
            f.weapons[static_cast<size_t>(w)] = f.weapons[static_cast<size_t>(1 + w % 5)];
            OobWeapon& x = f.weapons[static_cast<size_t>(w)];
            x.name = "W" + std::to_string(w);
            x.heKill = static_cast<uint8_t>(w % 30);
            x.range = static_cast<uint8_t>(w);
            // Only multiples of 3 can get a value: w = 63 gives 3, w = 60 gives 0 and w = 61 gives
            // 0.
            x.heatPen = static_cast<uint8_t>(w % 3 ? 0 : w % 60);
        }
        const int classes[] = {1, 13, 2, 26, 53, 5, 8, 9, 10, 44, 60, 50, 0, 55, 63, 83, 58, 59, 217, 214};
        for (int i = 9; i <= 999; ++i) {
            OobUnit& u = f.units[static_cast<size_t>(i)];
            // The whole record is copied first, because the lines below overwrite single fields of
            // it. Sources stay within 1 to 6: unit 9 copies unit 4.
            u = f.units[static_cast<size_t>(1 + i % 6)];
            u.name = "Unit " + std::to_string(i);
            u.classId = static_cast<uint8_t>(classes[i % 20]);
            // The references stay within 1 to 249, the weapon slots in use. Unit 9 gets 10, 64, 0
            // and 118; the fourth is set only when i is a multiple of 3.
            u.weapon = {static_cast<uint8_t>(1 + i % 249), static_cast<uint8_t>(1 + (i * 7) % 249), 0,
                        static_cast<uint8_t>(i % 3 ? 0 : 1 + (i * 13) % 249)};
            u.rounds[0] = {static_cast<uint8_t>(i % 50), static_cast<uint8_t>(i % 20)};
            u.rounds[1] = {static_cast<uint8_t>(i % 30), 0};
            u.speed = static_cast<uint8_t>(i % 60);
            u.fireControl = static_cast<uint8_t>(i % 150);
            u.armour[0] = {static_cast<uint8_t>(i % 200),   40, 20, 60, 30, 20,
                           static_cast<uint8_t>(i % 2 * 10)};
        }
        // Encoding has to follow the last field change, since the file written below and the
        // pricing both take their bytes from f.image.
        oobEncodeAll(f);
        gFolder = oobfix::makeTempFolder("ccbench");
        path = gFolder + "/obat005.obf";
        oobWriteFileAtomic(path, f.image.data(), f.image.size());
    }
};

// Built at the first call and kept until the process ends, so the image pointer given to the cost
// model stays valid.
FullFile& file() {
    static FullFile* f = new FullFile;
    return *f;
}

void BM_ReadAndWriteFile(benchmark::State& state) {
    FullFile& f = file();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        oobReadWholeFile(f.path, oobl::kFileSize, bytes);
        oobWriteFileAtomic(f.path, bytes.data(), bytes.size());
    }
}

void BM_PriceAllUnits(benchmark::State& state) {
    FullFile& f = file();
    costcalc::CostModel m;
    m.image = f.f.image.data();
    // The scale rows are set up once before the loop, so the timing covers only the recalculation.
    m.InitAllScaleRows();
    for (auto _ : state) {
        m.RecalculateAllUnits();
        benchmark::DoNotOptimize(m.costs.cell(costcalc::kColScaled, 999));
    }
}

} // namespace

BENCHMARK(BM_ReadAndWriteFile);
BENCHMARK(BM_PriceAllUnits);

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // The exact name comparison passes over aggregate rows such as a mean, whose names
            // carry a suffix; with repetitions the last one counts.
            if (r.benchmark_name() == "BM_ReadAndWriteFile") io_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_PriceAllUnits") price_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (io_ > 0 && price_ > 0)
            std::printf("ratio price 999 units / read+write file: %.2f\n", price_ / io_);
    }

  private:
    double io_ = 0, price_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The folder name is still empty when a filter kept both benchmarks from running, and then
    // there is nothing to remove.
    if (!gFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(gFolder, ec);
    }
    return 0;
}
