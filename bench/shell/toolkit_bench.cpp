// A full button-list poll and screen update of a 40-button screen, against a plain present of the
// same frame; the ratio is the toolkit's cost per pass of a screen loop.
#include "bench/bench_folder.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Screen {
    SysScreenDriver driver;
    ButtonListRec list;
    Screen() {
        shellfix::startShell(shellfix::makeGameFolder("bench"));
        gCurrentPane = kPaneScreen;
        openButtonList(&list, 0, 0, -1, "");
        for (int i = 0; i < 40; ++i) {
            if (i % 2)
                addShapeButtonWithKey(&list, 2 + i, 10 + (i / 10) * 150, 20 + (i % 10) * 40,
                                      gResidentShapes[kShapeMenubut1], 0, 'a' + i % 26, "BUTTON %d", i);
            else
                addTextButtonAt(2 + i, 10 + (i / 10) * 150, 20 + (i % 10) * 40, &list, "ITEM %d", i);
        }
        setActiveButtonList(&list);
    }
    ~Screen() { shellfix::stopShell(); }
};

Screen& screen() {
    static Screen* s = new Screen;
    return *s;
}

void BM_PlainPresent(benchmark::State& state) {
    screen();
    for (auto _ : state)
        presentBackBuffer();
}

void BM_PollAndUpdate40Buttons(benchmark::State& state) {
    screen();
    int i = 0;
    for (auto _ : state) {
        // The mouse moves between two buttons, so hover redraws happen as in a real loop.
        gMouseX = (i & 1) ? 20 : 170;
        gMouseY = 25;
        ++i;
        benchmark::DoNotOptimize(pollButtons(true));
        updateScreen();
    }
}

} // namespace

BENCHMARK(BM_PlainPresent);
BENCHMARK(BM_PollAndUpdate40Buttons);

namespace {

// Prints the toolkit pass against the plain present as a ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.benchmark_name() == "BM_PlainPresent") base_ = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_PollAndUpdate40Buttons") poll_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (base_ > 0 && poll_ > 0)
            std::printf("ratio poll+update (40 buttons) / plain present: %.2f\n", poll_ / base_);
    }

  private:
    double base_ = 0, poll_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    BenchFolder folder("tqz_toolkit_bench");
    setenv("TQZ_HEADLESS", "1", 0);
    setenv("TQZ_FAST", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
