// One whole battle of the battle runner, computer against computer on a generated 60 x 80 map (the
// nations, date, missions and seed fixed here), against the same battle's end-of-turn work (the rules'
// spotting, recovery and upkeep after each half turn), timed inside the battle. Prints the battle's
// time, the end-of-turn share and their ratio.
#include <chrono>
#include <cstdio>

#include "frontend/battle_driver.h"
#include "frontend/battle_setup.h"
#include "rules/endturn.h"
#include "shell/buttons.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/game_runner.h"

namespace {
using Clock = std::chrono::steady_clock;

// Nation 0, nation 1, month, year (from 1900), missions, width, height, seed: one of scripts/battles.
constexpr int kNation0 = 1, kNation1 = 4, kMonth = 6, kYear = 67, kChoice = 0, kWidth = 60, kHeight = 80;
constexpr long kSeed = 31;

double sBattle = 0, sEndOfTurn = 0;
int sHalfTurns = 0;

void timedEndSideTurn(int16_t side) {
    const auto t0 = Clock::now();
    endSideTurn(side);
    sEndOfTurn += std::chrono::duration<double>(Clock::now() - t0).count();
    ++sHalfTurns;
}

void computerSetup() {
    runnerfix::setUpComputerBattle(kWidth, kHeight, kNation0, kNation1, kMonth, kYear,
                                   kMissionChoices[kChoice]);
}

void battle() {
    gWaitsEnabled = 0;
    gScreenOutputOn = 0;
    seedRandom(static_cast<uint32_t>(kSeed));
    gScenario.battlePhase = 0;
    gScenario.currentTurn = 0;
    gBattleDriverCalls.showBattleSetupScreen = computerSetup;
    gBattleDriverCalls.scoreBattle = runnerfix::scoreAndLeaveReport;
    gBattleDriverCalls.endSideTurn = timedEndSideTurn;
    const auto t0 = Clock::now();
    runBattle();
    sBattle = std::chrono::duration<double>(Clock::now() - t0).count();
}
} // namespace

int main() {
    if (!runnerfix::enterGame("battle_bench", TQZ_GAME_DIR_DEFAULT, kSeed, false)) return 2;
    runnerfix::playGame(battle);
    const ScenarioRec& s = gScenario;
    std::printf("battle %dx%d seed %ld: %u turns, %d half turns, %.2f s; end of turn %.3f s\n", kWidth,
                kHeight, kSeed, s.currentTurn, sHalfTurns, sBattle, sEndOfTurn);
    if (sEndOfTurn > 0) std::printf("ratio battle/end of turn: %.2f\n", sBattle / sEndOfTurn);
    return s.battlePhase == kPhaseOver ? 0 : 3;
}
