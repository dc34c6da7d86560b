// Landing a bombardment of 50 off-map batteries (one round each, animation off, observers on the
// map) on a 100 x 100 battle, against 50 plain impacts of the same round on the hexes where the
// bombardment's rounds landed (taken from one untimed run before the benchmarks). Reported as a
// ratio: the bombardment's time over the impacts' time. Every iteration starts from the same
// freshly built battle and generator seed; the rebuild is not timed. The rules run headless on the
// virtual clock, so their message waits cost no time.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/win/clock.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/impact.h"
#include "rules/indirect.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"

namespace {

constexpr int kMissions = 50;
constexpr int kObservers = 5;
constexpr int16_t kShell = 1; // gWeapon slot of the batteries' gun
constexpr int16_t kKill = 20, kWarhead = 10, kKind = 2;

int16_t sFirstBattery = 0;
int16_t sTargetX[kMissions], sTargetY[kMissions];
// Where each battery's round landed in the untimed run.
int16_t sLandX[kMissions], sLandY[kMissions];
bool sRecording = false;

int16_t fireAndRecord(int16_t unit, int16_t shots) {
    const int16_t r = fireAtTarget(unit, shots);
    const int m = unit - sFirstBattery;
    if (sRecording && m >= 0 && m < kMissions) {
        sLandX[m] = gLastImpactX;
        sLandY[m] = gLastImpactY;
    }
    return r;
}

// The screens, the message pane, sounds and waits do nothing: the rules run headless.
void silenceDisplay() {
    IndirectHooks& h = gIndirectHooks;
    h.serviceTurnHotkeys = [] {};
    h.layoutScreen = [] {};
    h.animateShot = [](int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {};
    h.animateImpact = [](int16_t, int16_t, int16_t, int16_t, int16_t) {};
    h.setCursorHex = [](int16_t, int16_t) {};
    h.keepCursorHexInView = [] {};
    h.keepHexInsideView = [](int16_t, int16_t) {};
    h.centreMapView = [](int16_t, int16_t, int16_t, int16_t) {};
    h.drawMiniMap = [](int16_t, int16_t) {};
    h.drawActionMenuFrame = [](int16_t) {};
    h.clearScreenPane = [] {};
    h.updatePane = [](int16_t) {};
    h.setHexCursorHidden = [](bool) {};
    h.redrawFlagMarkers = [] {};
    h.clearMessagePane = [] {};
    h.printAt = [](int16_t, int16_t, int16_t, const char*) {};
    h.updateScreen = [] {};
    h.pause = [] {};
    h.playSound = [](int16_t) {};
    h.wait = [](int32_t) {};
    h.recordUnit = [](int16_t) {};
}

int16_t addUnit(int side, uint8_t cls, int16_t x, int16_t y) {
    const int16_t u = gUnitCount;
    UnitRec& r = gUnit[u];
    std::memset(&r, 0, sizeof r);
    std::snprintf(r.name, sizeof r.name, "Unit %d", u);
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    r.unitClass = cls;
    r.men = 8;
    r.morale = 70;
    r.experience = 75;
    r.order = kOrderNone;
    r.spotterUnit = -1;
    r.nextPassenger = r.carriedBy = r.crewLink = -1;
    r.leader = -1;
    r.formation = -1;
    r.unitTypeSlot = -1;
    for (int16_t& w : r.weaponSlot)
        w = -1;
    LocRec& l = gLoc[u];
    l.owner = static_cast<int16_t>(side);
    l.hidden = 0;
    l.elevation = 0;
    l.frame2 = -1;
    l.x = l.y = -1;
    ++gUnitCount;
    if (x >= 0) placeMapObject(u, x, y);
    return u;
}

void buildBattle() {
    resetGameState();
    resetFireHooks();
    resetIndirectHooks();
    resetFireActionState();
    setDefaultPreferences();
    silenceDisplay();
    gIndirectRules.fireAtTarget = fireAndRecord;
    gPref[PREF_ANIMATION] = 0;
    gWaitsEnabled = 0;
    gSideControl = 2;
    seedRandom(11);
    gMaxX = 100;
    gMaxY = 100;
    gScenario.visibility = 30;
    gScenario.currentTurn = 4;
    gScenario.year = 85;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            gBlock[i].height = static_cast<int16_t>((x * 3 + y * 7) % 4);
            gBlock[i].terrainFlags = (x * 5 + y * 11) % 7 == 0 ? kTerTrees : kTerClear;
            gRoad[i] = gPaved[i] = gSmoke[i] = -1;
        }

    WeaponRec& w = gWeapon[kShell];
    std::memset(&w, 0, sizeof w);
    w.inUse = 1;
    w.kind = kKind;
    w.range = 150; // off-map batteries reach the whole map
    w.warheadSize = w.warheadCopy = kWarhead;
    w.heKill = kKill;
    w.accuracy = 30;

    gUnitCount = 0;
    // The enemy: a squad and a tank on each target hex, in ten clusters of five hexes.
    for (int m = 0; m < kMissions; ++m) {
        sTargetX[m] = static_cast<int16_t>(15 + (m % 10) * 7);
        sTargetY[m] = static_cast<int16_t>(30 + (m / 10) * 8);
        const int16_t squad = addUnit(1, 1, sTargetX[m], sTargetY[m]);
        gUnit[squad].size = 2;
        const int16_t tank = addUnit(1, 13, sTargetX[m], sTargetY[m]);
        gUnit[tank].isVehicle = 1;
        gUnit[tank].size = 3;
        gUnit[tank].armour[1][1] = 10;
    }
    int16_t observers[kObservers];
    for (int i = 0; i < kObservers; ++i)
        observers[i] = addUnit(0, 63, static_cast<int16_t>(15 + i * 14), 20);
    sFirstBattery = gUnitCount;
    for (int m = 0; m < kMissions; ++m) {
        const int16_t b = addUnit(0, 10, -1, -1);
        UnitRec& u = gUnit[b];
        u.offMap = 1;
        u.rateOfFire = 1;
        u.weaponSlot[0] = kShell;
        u.weaponReady[0] = 1;
        u.rounds[0][0] = 20;
        u.order = kOrderBombard;
        u.targetX = static_cast<uint8_t>(sTargetX[m]);
        u.targetY = static_cast<uint8_t>(sTargetY[m]);
        u.spotterUnit = observers[m % kObservers];
    }
}

void BM_Bombardment50Missions(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        buildBattle();
        state.ResumeTiming();
        landBombardments(0);
        benchmark::DoNotOptimize(gLastImpactX);
    }
    state.SetItemsProcessed(state.iterations() * kMissions);
}
BENCHMARK(BM_Bombardment50Missions)->Unit(benchmark::kMicrosecond);

void BM_PlainImpactsBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        buildBattle();
        state.ResumeTiming();
        for (int m = 0; m < kMissions; ++m)
            hitUnitsInHex(static_cast<int16_t>(sFirstBattery + m), 0, sLandX[m], sLandY[m], kKill, kShell,
                          kWarhead, kKind, 0, 10, 0);
        benchmark::DoNotOptimize(gUnit[0].suppression);
    }
    state.SetItemsProcessed(state.iterations() * kMissions);
}
BENCHMARK(BM_PlainImpactsBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

// Prints the ratio after the two runs.
int main(int argc, char** argv) {
    winUseVirtualClock(); // the rules' own message waits return at once
    buildBattle();
    for (int m = 0; m < kMissions; ++m)
        sLandX[m] = sLandY[m] = -1; // a battery that did not fire: no impact
    sRecording = true;
    landBombardments(0);
    sRecording = false;
    benchmark::Initialize(&argc, argv);
    struct Collector : benchmark::ConsoleReporter {
        double bombard = 0, plain = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.benchmark_name().find("Bombardment") != std::string::npos)
                    bombard = r.GetAdjustedRealTime();
                if (r.benchmark_name().find("PlainImpacts") != std::string::npos)
                    plain = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0)
        std::printf("ratio bombardment/plain impacts: %.2f\n", reporter.bombard / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
