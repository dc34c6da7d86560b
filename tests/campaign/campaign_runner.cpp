// A whole generated campaign, computer against computer, run headless with the virtual clock: the
// set-up screen takes its defaults with five battles, the core and support purchases buy a few
// formations, the computer deploys and plays both sides, and every notice, report and summary is
// continued. After the second battle the game is saved; when the campaign has finished, that save
// is loaded and the campaign resumed between the battles and played to its end again; last, the
// same game taken as a long campaign in 2003 ends after the steps between two battles, and a
// player who leaves in the deployment menu goes back without the battle counting.
//   campaign_runner <seed>
// Prints each battle's result and the tallies; exits 0 when both runs finished with tallies that
// add up to the battles fought.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/computer_turn.h"
#include "ai/deployment.h"
#include "ai/install.h"
#include "battleui/battle_state.h"
#include "battleui/install.h"
#include "campaign/battle_steps.h"
#include "campaign/generated.h"
#include "campaign/install.h"
#include "campaign/long_campaign.h"
#include "frontend/install.h"
#include "mapview/mapview.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "tests/support/game_runner.h"
#include "frontend/unit_list.h"
#include "mapgen/genhooks.h"
#include "platform/syslayer/sys_test.h"
#include "rules/battle_services.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {
constexpr int kSaveSlot = 998;
int gExitCode = 1;
int gSetupPresses = 0; // the set-up screen: five presses of "fewer battles", then CONTINUE
runnerfix::PurchaseSteps gPurchase;
bool gSaved = false;


// Plays the player's part on whatever screen is up, one input at a time, once the screen has
// served a few passes with nothing left to play.
void autopilot() {
    if (!runnerfix::screenAwaitsInput()) return;
    if (gPurchase.step()) return;
    runnerfix::campaignScreenStep(gSetupPresses);
}

// The computer deploys and plays side 0 too.
void computerDeploys(int16_t side) {
    gSideControl = 3;
    deployComputerSide(side);
}
// The turns run without drawing: only the screens between them are shown.
void quietComputerTurn(int16_t side) {
    const uint8_t was = gScreenOutputOn;
    gScreenOutputOn = 0;
    runComputerTurn(side);
    gScreenOutputOn = was;
}
void saveAfterSecondBattle() {
    const ScenarioRec& s = gScenario;
    std::printf("battle %u: %s v nation %u, missions %u/%u, result %d\n", s.battlesFought + 1, s.locationName,
                s.nation[1], s.mission[0], s.mission[1], s.battleResult);
    std::fflush(stdout);
    if (gSaved || s.battlesFought != 1) return;
    ChunkList list;
    chunkListForKind(kSaveGame, list);
    gSaved = writeSaveFile(kSaveGame, kSaveSlot, 0, list);
    std::printf("saved after battle 2: %s\n", gSaved ? "yes" : lastSaveError());
}

bool finishedConsistently(const char* run) {
    const ScenarioRec& s = gScenario;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += s.campaignTallies[i];
    std::printf("%s: year %u, %u battles, tallies %d %d %d %d %d (sum %d)\n", run, s.year, s.battlesFought,
                s.campaignTallies[0], s.campaignTallies[2], s.campaignTallies[4], s.campaignTallies[6],
                s.campaignTallies[8], sum);
    std::fflush(stdout);
    // The final summary's heading, as the text log caught it.
    bool finalShown = false;
    for (const std::string& line : sysCapturedTextLog())
        if (line.find("THE CAMPAIGN IS FINISHED !!") != std::string::npos) finalShown = true;
    std::printf("%s: final summary %s\n", run, finalShown ? "\"THE CAMPAIGN IS FINISHED !!\"" : "missing");
    sysSetTextLogCapture(true);
    // A battle that lost the command unit ends the campaign scored but not counted.
    return finalShown && s.year == 121 && s.battlesFought <= 5 && sum == s.battlesFought;
}

void runnerCampaign() {
    gWaitsEnabled = 0;
    sysSetTextLogCapture(true);
    sysSetServiceObserver(autopilot);
    gCampaignBattleSteps.showDeployMenu = computerDeploys;
    gCampaignBattleSteps.runComputerTurn = quietComputerTurn;
    gCampaignBattleSteps.showTurnStartMenu = nullptr;
    gCampaignBattleSteps.offerSave = saveAfterSecondBattle;
    gScenario.campaignBattle = 0;
    runGeneratedCampaign();
    if (!finishedConsistently("first run") || !gSaved) return;
    if (!loadSavedGameSlot(kSaveSlot, false)) {
        std::printf("the save did not load: %s\n", lastSaveError());
        return;
    }
    std::printf("resumed at phase %u after %u battles\n", gScenario.battlePhase, gScenario.battlesFought);
    runGeneratedCampaign();
    if (!finishedConsistently("resumed run")) return;
    // The same game as a long campaign in 2003, between two battles: it ends at once with the
    // final summary and the battle report.
    gCampNum = 4;
    gScenario.year = 103;
    gScenario.battlePhase = 5;
    gScenario.campaignBattle = 1;
    const uint16_t fought = gScenario.battlesFought;
    sysSetTextLogCapture(true);
    runLongCampaign();
    bool finalShown = false, reportShown = false;
    for (const std::string& line : sysCapturedTextLog()) {
        if (line.find("THE CAMPAIGN IS FINISHED !!") != std::string::npos) finalShown = true;
        if (line.find("BATTLE REPORT") != std::string::npos) reportShown = true;
    }
    std::printf("long campaign in 2003: %u battles, final summary %s, report %s\n", gScenario.battlesFought,
                finalShown ? "shown" : "missing", reportShown ? "shown" : "missing");
    if (!finalShown || !reportShown || gScenario.battlesFought != fought + 1) return;
    // A player who leaves in the deployment menu returns to the menu: nothing of the battle counts.
    gCampNum = 1;
    gScenario.year = 90;
    gScenario.battlePhase = 1;
    gCampaignBattleSteps.showDeployMenu = [](int16_t) { gScenario.currentTurn = 99; };
    int16_t tallies[10];
    std::memcpy(tallies, gScenario.campaignTallies, sizeof tallies);
    runGeneratedCampaign();
    const bool untouched = std::memcmp(tallies, gScenario.campaignTallies, sizeof tallies) == 0;
    std::printf("left in the deployment: phase %u, %u battles, tallies %s\n", gScenario.battlePhase,
                gScenario.battlesFought, untouched ? "unchanged" : "changed");
    if (gScenario.battlePhase == 1 && gScenario.battlesFought == fought + 1 && untouched) gExitCode = 0;
}
} // namespace

int main(int argc, char** argv) {
    long seed = 0;
    char* end = nullptr;
    if (argc != 2 || (seed = std::strtol(argv[1], &end, 10), *end != 0) || seed < 0) {
        std::fprintf(stderr, "usage: campaign_runner <seed>\n");
        return 2;
    }
    if (!runnerfix::enterGame("campaign_runner", TQZ_GAME_DIR_DEFAULT, seed, false)) return 2;
    runnerfix::playGame(runnerCampaign);
    // The save is the runner's own.
    char name[256];
    if (buildSaveFileName(name, sizeof name, kSaveGame, kSaveSlot, 0)) std::remove(name);
    return gExitCode;
}
