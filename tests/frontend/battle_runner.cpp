// A whole battle, computer against computer, run headless through the battle driver with the
// display off and the virtual clock. Prints each half turn's totals and the final score; the same
// arguments give the same output.
//   battle_runner <nation 0> <nation 1> <month> <year> <missions 0..4> <width> <height> <seed> [setup]
// With "setup" the battle starts from the real set-up screen and runs the game's own screens
// throughout, driven by the TQZ_INPUT script (a human against the computer, say).
// missions: 0 player 2 assaults, 1 player 2 advances, 2 meeting engagement, 3 player 1 advances,
// 4 player 1 assaults. The game folder is TQZ_GAME_DIR_DEFAULT, or the TQZ_RUNNER_GAME environment
// variable.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/install.h"
#include "battleui/battle_state.h"
#include "battleui/install.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_setup.h"
#include "frontend/install.h"
#include "mapview/mapview.h"
#include "saveui/pbem_screens.h"
#include "tests/support/game_runner.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/nations.h"
#include "frontend/scoring.h"
#include "mapgen/genhooks.h"
#include "mapgen/location_table.h"
#include "platform/syslayer/sys_test.h"
#include "rules/battle_services.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "state/hooks.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

namespace {
struct Args {
    long nation[2], month, year, choice, width, height, seed;
};
Args gArgs;
bool gRealScreens = false;
int gExit = 1;

bool parse(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// What the set-up screen would leave for two computer players.
void computerSetup() {
    runnerfix::setUpComputerBattle(gArgs.width, gArgs.height, gArgs.nation[0], gArgs.nation[1], gArgs.month,
                                   gArgs.year, kMissionChoices[gArgs.choice]);
}

struct Totals {
    int units = 0, fit = 0, men = 0, held = 0;
};
Totals sideTotals(int side) {
    Totals t;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side) continue;
        ++t.units;
        if (r.status < 2) ++t.fit;
        t.men += r.men;
    }
    for (int i = 0; i < 21; ++i)
        if (gScenario.objectiveOwner[i] == side) ++t.held;
    return t;
}

void printHalfTurn(int16_t side) {
    const Totals a = sideTotals(0), b = sideTotals(1);
    std::printf("turn %2u/%u side %d: %d units %d fit %d men %d obj | %d units %d fit %d men %d obj\n",
                gScenario.currentTurn, gScenario.turnLimit, side, a.units, a.fit, a.men, a.held, b.units,
                b.fit, b.men, b.held);
    std::fflush(stdout);
}

void runnerBattle() {
    gWaitsEnabled = 0;
    gScreenOutputOn = 0;
    seedRandom(static_cast<uint32_t>(gArgs.seed));
    gScenario.battlePhase = 0;
    gScenario.currentTurn = 0;
    gBattleDriverCalls.afterHalfTurn = printHalfTurn;
    // A nation whose file is refused would fight with no units: the runner stops with the reason
    // (the state library's message, on standard error).
    gScenario.nation[0] = static_cast<uint8_t>(gArgs.nation[0]);
    gScenario.nation[1] = static_cast<uint8_t>(gArgs.nation[1]);
    if (const int16_t side = sideWithRefusedOob(); side >= 0) {
        std::fprintf(stderr, "battle_runner: player %d's order of battle cannot be read: %s", side + 1,
                     lastStateMessage());
        gExit = 4;
        return;
    }
    if (gRealScreens) {
        gScreenOutputOn = 1;
    } else {
        gBattleDriverCalls.showBattleSetupScreen = computerSetup;
        gBattleDriverCalls.scoreBattle = runnerfix::scoreAndLeaveReport;
    }
    runBattle();
    const ScenarioRec& s = gScenario;
    std::printf("location %u \"%.30s\" map %dx%d visibility %u air %u/%u\n", s.location, s.locationName,
                gMaxX, gMaxY, s.visibility, gAirControl[0], gAirControl[1]);
    std::printf("final phase %u turn %u limit %u score %s %u - %s %u result %d\n", s.battlePhase,
                s.currentTurn, s.turnLimit, nationShortName(s.nation[0]),
                static_cast<unsigned>(s.battleScore[0]), nationShortName(s.nation[1]),
                static_cast<unsigned>(s.battleScore[1]), s.battleResult);
    gExit = s.battlePhase == kPhaseOver ? 0 : 3;
}
} // namespace

int main(int argc, char** argv) {
    Args& a = gArgs;
    gRealScreens = argc == 10 && std::string(argv[9]) == "setup";
    if ((argc != 9 && !gRealScreens) || !parse(argv[1], 1, 92, &a.nation[0]) ||
        !parse(argv[2], 1, 92, &a.nation[1]) || !parse(argv[3], 1, 12, &a.month) ||
        !parse(argv[4], 1946, 2020, &a.year) || !parse(argv[5], 0, 4, &a.choice) ||
        !parse(argv[6], 20, 160, &a.width) || !parse(argv[7], 20, 200, &a.height) ||
        !parse(argv[8], 0, 0x7FFFFFFF, &a.seed)) {
        std::fprintf(stderr,
                     "usage: battle_runner <nation 1..92> <nation 1..92> <month 1..12> <year 1946..2020> "
                     "<missions 0..4> <width 20..160> <height 20..200> <seed>\n");
        return 2;
    }
    a.year -= 1900;
    if (!runnerfix::enterGame("battle_runner", TQZ_GAME_DIR_DEFAULT, a.seed, gRealScreens)) return 2;
    runnerfix::playGame(runnerBattle);
    return gExit;
}
