// One computer turn of a 500-unit side on a 160 x 200 map with the waits off, against the end of
// the same side's turn (the rules' spotting, recovery and upkeep over the same units) measured in
// the same run. Also prints the share of the turn spent in path search and the move radius.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ai/computer_turn.h"
#include "ai/install.h"
#include "ai/movement.h"
#include "rules/endturn.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "rules/move.h"
#include "rules/path.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// The linker sends every call of the two searches here; the time spent in them is summed.
int16_t realFindPath(int16_t, int16_t, int16_t, int16_t, int16_t,
                     int16_t) __asm__("__real__Z8findPathssssss");
// These labels follow the linker's wrap option: a prefix before the mangled name, in which each
// trailing s is one short parameter. A change to a search's signature changes its mangled name,
// and the labels must change with it.
void realMoveRadius(int16_t) __asm__("__real__Z17computeMoveRadiuss");
int16_t wrappedFindPath(int16_t, int16_t, int16_t, int16_t, int16_t,
                        int16_t) __asm__("__wrap__Z8findPathssssss");
void wrappedMoveRadius(int16_t) __asm__("__wrap__Z17computeMoveRadiuss");

namespace {
using Clock = std::chrono::steady_clock;
// Running totals over the wrapped calls. main zeroes them just before its single turn and prints
// them before the benchmarks start, so later calls do not affect the shares shown.
double sPathSeconds = 0, sRadiusSeconds = 0;
int sPathCalls = 0, sRadiusCalls = 0;
} // namespace

int16_t wrappedFindPath(int16_t unit, int16_t budget, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto t0 = Clock::now();
    const int16_t n = realFindPath(unit, budget, x1, y1, x2, y2);
    sPathSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++sPathCalls;
    return n;
}
void wrappedMoveRadius(int16_t unit) {
    const auto t0 = Clock::now();
    realMoveRadius(unit);
    sRadiusSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    ++sRadiusCalls;
}

namespace {

int16_t sRifle = 1, sGun = 2;

// Fills a unit, its leader and its location under one shared index and returns that index, or the
// negative result of allocateUnit with nothing filled in.
int16_t unitOf(int16_t side, uint8_t cls, int x, int y, int16_t formation) {
    const int16_t u = allocateUnit(side);
    if (u < 0) return u;
    UnitRec& r = gUnit[u];
    std::snprintf(r.name, sizeof r.name, "Unit %d", u);
    r.inUse = 1;
    r.side = static_cast<uint8_t>(side);
    r.unitClass = cls;
    r.movementClass = gClassMovement[cls];
    // Each movement class but foot counts as a vehicle, and this flag picks much of the rest: 3
    // men, allowance 40 and the gun, against 9 men, allowance 12 and the rifle.
    r.isVehicle = r.movementClass != kMoveFoot;
    r.vehicleOrGun = r.isVehicle;
    r.men = r.isVehicle ? 3 : 9;
    r.moveAllowance = r.isVehicle ? 40 : 12;
    r.morale = 40;
    r.experience = 60;
    r.size = r.isVehicle ? 4 : 2;
    r.weaponSlot[0] = r.isVehicle ? sGun : sRifle;
    r.weaponReady[0] = 1;
    r.rounds[0][0] = 40;
    r.rounds[0][1] = 20;
    r.rateOfFire = 4;
    r.fireRange = 99;
    r.cost = 20;
    r.formation = formation;
    r.order = -1;
    r.pairedUnit = -1;
    r.leader = u;
    r.radio = 1;
    gLeader[u].inUse = 1;
    gLeader[u].rally = 45;
    gLeader[u].infantryCommand = gLeader[u].armourCommand = 40;
    LocRec& l = gLoc[u];
    l.x = static_cast<int16_t>(x);
    l.y = static_cast<int16_t>(y);
    l.owner = side;
    l.hidden = 1;
    l.frame = 100;
    l.frame2 = -1;
    l.hullDirection = side == 0 ? 0 : 3;
    return u;
}

// Side 0 attacks with 500 units in 50 formations from the west; side 1 holds the east half with
// 200. Mixed ground, a wood belt in the middle.
void makeBattle() {
    // The order matters: resets first, then the rules and the computer player, and the empty stubs
    // last, so that no reset or installation overwrites them. Waits, messages, pauses and sounds
    // that go through the stubs then add no delay to the measured turns.
    resetGameState();
    resetFireHooks();
    resetMoveHooks();
    resetIndirectHooks();
    resetTurnHooks();
    resetShellHooks();
    linkTurnRules();
    installComputerPlayer();
    gShellHooks.waitMilliseconds = [](int32_t) {};
    gShellHooks.waitOrKey = [](int32_t) {};
    gMoveHooks.message = [](const char*) {};
    gMoveHooks.pause = [] {};
    gMoveHooks.playSound = [](int16_t) {};
    resetAiGoals();
    seedRandom(11);
    setDefaultPreferences();
    gPref[PREF_ANIMATION] = 0;
    gWaitsEnabled = 0;
    gMaxX = tqz::kMapCols;
    gMaxY = tqz::kMapRows;
    gSideControl = 0;
    gScenario.visibility = 15;
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.turnLimit = 20;
    gScenario.currentTurn = 3;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.mapEdge[0] = 0;
    gScenario.mapEdge[1] = 1;
    gBogDivisor = 60;
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            const int h = hexIndex(x, y);
            gTerrain[h] = 1;
            gRoad[h] = gRiver[h] = gPaved[h] = gField[h] = gSmoke[h] = -1;
            // Later tests overwrite earlier ones, so a hex keeps one kind of ground. Hex 77,12
            // passes the wood test (89 % 3 is 2), but 539 + 36 = 575 is a multiple of 23, so it
            // ends up rough; in row 100 the road wins over both.
            uint32_t f = 0;
            if (x >= 76 && x <= 84 && (x + y) % 3 != 0) f = kTerTrees;
            if ((x * 7 + y * 3) % 23 == 0) f = kTerRough;
            if (y == 100) f = kTerSecondaryRoad;
            gBlock[h].terrainFlags = f;
        }
    for (int i = 0; i < 21; ++i)
        gScenario.objectiveOwner[i] = 222;
    // The first five slots replace the 222 just written, with objectives running from 100,30 to
    // 120,170, all owned by side 1.
    for (int i = 0; i < 5; ++i) {
        gScenario.objectiveX[i] = static_cast<uint8_t>(100 + 5 * i);
        gScenario.objectiveY[i] = static_cast<uint8_t>(30 + 35 * i);
        gScenario.objectiveValue[i] = 40;
        gScenario.objectiveOwner[i] = 1;
    }
    // Both weapon records are zeroed first, so a field not set below is 0.
    std::memset(&gWeapon[sRifle], 0, sizeof gWeapon[sRifle]);
    gWeapon[sRifle].key = 1001;
    gWeapon[sRifle].kind = 1;
    gWeapon[sRifle].warheadSize = gWeapon[sRifle].warheadCopy = 1;
    gWeapon[sRifle].inUse = 1;
    gWeapon[sRifle].range = 8;
    gWeapon[sRifle].accuracy = 40;
    gWeapon[sRifle].heKill = 10;
    std::snprintf(gWeapon[sRifle].name, sizeof gWeapon[sRifle].name, "Rifle");
    std::memset(&gWeapon[sGun], 0, sizeof gWeapon[sGun]);
    gWeapon[sGun].key = 1002;
    gWeapon[sGun].kind = 2;
    gWeapon[sGun].warheadSize = gWeapon[sGun].warheadCopy = 4;
    gWeapon[sGun].hePen = 10;
    gWeapon[sGun].apPen = 40;
    gWeapon[sGun].apKill = 30;
    gWeapon[sGun].inUse = 1;
    gWeapon[sGun].range = 20;
    gWeapon[sGun].accuracy = 60;
    gWeapon[sGun].heKill = 20;
    std::snprintf(gWeapon[sGun].name, sizeof gWeapon[sGun].name, "Gun");
    const uint8_t attackers[10] = {1, 1, 1, 1, 1, 1, 13, 13, 25, 27};
    for (int16_t f = 0; f < 50; ++f) {
        FormRec& form = gForm[f];
        form.inUse = 1;
        form.side = 0;
        for (int k = 0; k < 10; ++k) {
            // Formations stand in 5 columns, 6 hexes apart, and 10 rows, 19 apart. For f = 7 and k
            // = 4, x = 30 + 12 + 1 = 43 and y = 4 + 19 + 4 = 27. No two of these units share a
            // hex.
            const int16_t u = unitOf(0, attackers[k], 30 + (f % 5) * 6 + k % 3, 4 + (f / 5) * 19 + k, f);
            if (k == 0) form.leadUnit = form.superiorUnit = form.commander = u;
        }
    }
    // The column comes from f itself but the row from f - 50, so each row of four starts in the
    // third column: f = 50 gives a base x of 116, f = 52 gives 100.
    for (int16_t f = 50; f < 70; ++f) {
        FormRec& form = gForm[f];
        form.inUse = 1;
        form.side = 1;
        for (int k = 0; k < 10; ++k) {
            const int16_t u =
                unitOf(1, k < 7 ? 1 : 13, 100 + (f % 4) * 8 + k % 2, 4 + ((f - 50) / 4) * 38 + k * 3, f);
            if (k == 0) form.leadUnit = form.superiorUnit = form.commander = u;
        }
    }
    countUnits(-1);
    countUnitsPerHex(0);
    countUnitsPerHex(1);
    endSideTurn(1);
    endSideTurn(0);
}

std::string sSaved;
// Joins the raw bytes of the save chunks with no ids or lengths between them. restoreState must
// therefore walk the same table with the same test, or bytes land in the wrong chunk.
void saveState() {
    sSaved.clear();
    for (const SaveChunkDesc& c : gSaveChunks)
        if (c.id > 0 && c.data && c.size > 0)
            sSaved.append(static_cast<const char*>(c.data), static_cast<size_t>(c.size));
}
void restoreState() {
    size_t at = 0;
    for (const SaveChunkDesc& c : gSaveChunks)
        if (c.id > 0 && c.data && c.size > 0) {
            std::memcpy(c.data, sSaved.data() + at, static_cast<size_t>(c.size));
            at += static_cast<size_t>(c.size);
        }
    // The goals and the random sequence are reset by their own calls, so that each run starts
    // alike.
    resetAiGoals();
    seedRandom(11);
}

// Side 0's half-turn from the same saved start every time.
void sideTurnFromStart(benchmark::State& state, void (*half)(int16_t)) {
    for (auto _ : state) {
        // Copying the state back is kept out of the measured time.
        state.PauseTiming();
        restoreState();
        state.ResumeTiming();
        half(0);
    }
}
void BM_ComputerTurn(benchmark::State& state) {
    sideTurnFromStart(state, runComputerTurn);
}
// The count is fixed at 3, each iteration being a whole half-turn, so the library does not pick a
// count itself.
BENCHMARK(BM_ComputerTurn)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_EndOfTurn(benchmark::State& state) {
    sideTurnFromStart(state, endSideTurn);
}
BENCHMARK(BM_EndOfTurn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The save must come before the single turn below, which changes the state; each benchmark
    // iteration then goes back to this start.
    makeBattle();
    saveState();
    {
        // One turn on its own for the shares and a look at what it did.
        sPathSeconds = sRadiusSeconds = 0;
        sPathCalls = sRadiusCalls = 0;
        int16_t x0[tqz::kMaxUnits];
        for (int16_t u = 0; u < gUnitCount; ++u)
            x0[u] = gLoc[u].x;
        const auto t0 = Clock::now();
        runComputerTurn(0);
        const double turn = std::chrono::duration<double>(Clock::now() - t0).count();
        int moved = 0;
        for (int16_t u = 0; u < gUnitCount; ++u)
            if (gUnit[u].side == 0 && gLoc[u].x != x0[u]) ++moved;
        std::printf("one turn of %d units: %.3f s; %d moved; path search %.1f%% (%d calls), move radius "
                    "%.1f%% (%d calls)\n",
                    500, turn, moved, 100 * sPathSeconds / turn, sPathCalls, 100 * sRadiusSeconds / turn,
                    sRadiusCalls);
    }
    struct Collector : benchmark::ConsoleReporter {
        double turn = 0, base = 0;
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                const std::string n = r.benchmark_name();
                // The library adds the iteration setting to the name, so the test looks for the
                // function name inside it. Both times are milliseconds per iteration, which lets
                // main divide them directly.
                if (n.find("BM_ComputerTurn") != std::string::npos) turn = r.GetAdjustedRealTime();
                if (n.find("BM_EndOfTurn") != std::string::npos) base = r.GetAdjustedRealTime();
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The base time stays 0 when a benchmark filter leaves out the end-of-turn run, and then no
    // ratio is printed.
    if (reporter.base > 0)
        std::printf("ratio computer turn/end of turn: %.2f\n", reporter.turn / reporter.base);
    benchmark::Shutdown();
    return 0;
}
