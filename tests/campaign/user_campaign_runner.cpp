// A three-node user campaign, computer against computer, run headless with the virtual clock. The
// three node scenarios are made by the battle driver (each stops once both sides stand deployed),
// the campaign file links them (node 0 goes to node 2 on a decisive victory and to node 1 on any
// other result; node 1 goes to node 2; node 2 ends the campaign), and the campaign is played from
// its start: the core purchase buys a few formations, the computer deploys and plays both sides,
// and every text, summary and purchase is continued. The game saved after the first battle is then
// loaded and resumed between the nodes, and played to its end again: given what the first run had
// from the save on that the save does not hold, it must take the same branches.
//   user_campaign_runner <seed>
// Prints each node's result and the node chosen after it; exits 0 when every branch followed its
// link, at least two nodes were fought and branched from, the campaign ended by its last link or by
// the loss of the command unit, the final summary showed and the battles fought match the branches;
// and the resumed game took the branches the first run took after the save.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/computer_turn.h"
#include "ai/deployment.h"
#include "ai/install.h"
#include "battleui/battle_state.h"
#include "battleui/install.h"
#include "campaign/battle_steps.h"
#include "campaign/install.h"
#include "campaign/user_campaign.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_setup.h"
#include "frontend/campaign_hooks.h"
#include "frontend/install.h"
#include "mapview/mapview.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "tests/support/game_runner.h"
#include "frontend/main_menu.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/unit_list.h"
#include "mapgen/genhooks.h"
#include "mapgen/location_table.h"
#include "platform/syslayer/sys_test.h"
#include "rules/battle_services.h"
#include "rules/fire_state.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {
constexpr int kCampaign = 7; // the eighth row of the menu's first page
int gExitCode = 1;
int gNodeBeingMade = 0;
bool gNodeWritten = false;
runnerfix::PurchaseSteps gPurchase;
struct Played {
    int node, result, next;
};
std::vector<Played> gPlayed;
// The seed both runs draw from once the game is saved (see recordBranch).
uint32_t gSeedAfterSave = 0;
// A save holds the game but neither the generator nor the fire rules' last shot (its ammunition
// stays for the next hit estimate, a reaction's in the next battle among them). A resumed game goes
// on from whatever the program stands at, and from the same saved state fights other battles (the
// leaders drawn between the nodes already differ), which may well end in the loss of the command
// unit. The first run and the resumed one go on from the same, so that the resumed game replays
// what was checked.
void sameUnsavedState() {
    seedRandom(gSeedAfterSave);
    resetFireActionState();
}
bool samePlay(const std::vector<Played>& a, const std::vector<Played>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].node != b[i].node || a[i].result != b[i].result || a[i].next != b[i].next) return false;
    return true;
}

using shellfix::buttonShown;
using shellfix::queueButtonPress;

// The main menu: CAMPAIGNS, the campaign's row, START; back on the menu afterwards, the window
// closes.
int gMenuStep = 0;
bool menuStep() {
    const bool onMenu = buttonShown(101) && buttonShown(204) && buttonShown(100);
    if (!onMenu) return false;
    if (gMenuStep == 0 && buttonShown(202) && queueButtonPress(202)) {
        gMenuStep = 1;
    } else if (gMenuStep == 1 && buttonShown(203) && queueButtonPress(500 + kCampaign)) {
        gMenuStep = 2;
    } else if (gMenuStep == 2 && queueButtonPress(101)) {
        gMenuStep = 3;
    }
    return true;
}

// Plays the player's part on whatever screen is up, as the generated campaign's runner does.
void autopilot() {
    if (!runnerfix::screenAwaitsInput()) return;
    if (menuStep()) return;
    if (gPurchase.step()) return;
    // The rebuild menu: Fix All once, then Continue.
    static bool fixed = false;
    if (buttonShown(101) && buttonShown(102) && !fixed && queueButtonPress(101)) {
        fixed = true;
        return;
    }
    if (buttonShown(102) && fixed) fixed = !queueButtonPress(102);
    // A campaign text's go-on button before any Exit.
    if (buttonShown(3) && buttonShown(9999) && !buttonShown(1) && queueButtonPress(3)) return;
    for (int id : {102, 9999, 3, 1})
        if (queueButtonPress(id)) return;
}

// ---- the node scenarios ----

void nodeSetup() {
    runnerfix::setUpComputerBattle(40, 40, 7, 11, 4 + gNodeBeingMade, 84,
                                   kMissionChoices[(gNodeBeingMade + 1) % 5]);
}

// Both sides stand deployed: the state is the node's scenario. The battle is then left at once.
void writeNodeAndStop() {
    gScenario.userCampaignNumber = kCampaign; // as the editor's link stores it
    gNodeWritten = writeSaveFile(kSaveCampaignNode, kCampaign, gNodeBeingMade, nullptr);
    gScenario.currentTurn = 99;
}
void skipTurn(int16_t) {
    gScenario.currentTurn = 99;
}
void noScore() {}

bool makeNode(int node) {
    resetGameState();
    gNodeBeingMade = node;
    gNodeWritten = false;
    gScenario.battlePhase = 0;
    gScenario.currentTurn = 0;
    resetBattleDriverCalls();
    gBattleDriverCalls.showBattleSetupScreen = nodeSetup;
    gBattleDriverCalls.openingFire = writeNodeAndStop;
    gBattleDriverCalls.runComputerTurn = skipTurn;
    gBattleDriverCalls.scoreBattle = noScore;
    runBattle();
    resetBattleDriverCalls();
    std::printf("node %d: scenario %s, side 1 nation %u, missions %u/%u, %u turns\n", node,
                gNodeWritten ? "written" : lastSaveError(), gScenario.nation[1], gScenario.mission[0],
                gScenario.mission[1], gScenario.turnLimit);
    if (!gNodeWritten) return false;
    UserCampaignRec& r = gUserCampaign;
    const ScenarioRec& s = gScenario;
    r.nodeLinked[node] = 1;
    std::snprintf(r.nodeName[node], sizeof r.nodeName[node], "Runner node %d", node);
    r.nodeOpponent[node] = s.nation[1];
    r.nodeYear[node] = s.year;
    r.nodeMonth[node] = s.month;
    r.nodeMissions[node][0] = s.mission[0];
    r.nodeMissions[node][1] = s.mission[1];
    r.nodeTurnLimit[node] = 3; // short battles: the campaign, not the fighting, is under test
    r.nodeVisibility[node] = s.visibility;
    r.nodeAirStrikes[node] = -1;
    return true;
}

// ---- the campaign ----

UserCampaignRec made;
void removeCampaignFiles();

int gBattlesStarted = 0;
void computerDeploys(int16_t side) {
    gSideControl = 3;
    if (side == 0) ++gBattlesStarted;
    deployComputerSide(side);
    if (std::getenv("RUNNER_DEBUG")) {
        for (int u = 0; u < 3; ++u)
            std::printf("  unit %d: in use %u side %u status %u men %u at %d,%d crew %d name %.15s\n", u,
                        gUnit[u].inUse, gUnit[u].side, gUnit[u].status, gUnit[u].men, gLoc[u].x, gLoc[u].y,
                        gUnit[u].crewLink, gUnit[u].name);
    }
}
void quietComputerTurn(int16_t side) {
    const uint8_t was = gScreenOutputOn;
    gScreenOutputOn = 0;
    runComputerTurn(side);
    gScreenOutputOn = was;
}
constexpr int kSaveSlot = 997;
bool gSaved = false;
// The save-game list after each battle: the branch has been taken by now. The game is saved there
// after the first battle, to be resumed later.
void recordBranch() {
    Played p{int(gPlayed.empty() ? 0 : gPlayed.back().next), gScenario.battleResult,
             gScenario.userCampaignNode};
    gPlayed.push_back(p);
    std::printf("node %d: result %d, next node %d, %u units on side 0\n", p.node, p.result, p.next,
                unsigned(countUnits(0)));
    std::fflush(stdout);
    if (gSaved || gPlayed.size() != 1) return;
    ChunkList list;
    chunkListForKind(kSaveGame, list);
    gSaved = writeSaveFile(kSaveGame, kSaveSlot, 0, list);
    std::printf("saved after the first battle: %s\n", gSaved ? "yes" : lastSaveError());
    sameUnsavedState();
}

void checkCampaign() {
    bool linksFollowed = !gPlayed.empty() && gPlayed.front().node == 0;
    for (const Played& p : gPlayed)
        if (p.next != made.nodeNext[p.node][p.result + 2]) linksFollowed = false;
    const bool ended = !gPlayed.empty() && gPlayed.back().next >= kUserNodeEnd;
    bool finalShown = false, verdictShown = false, commandLost = false;
    for (const std::string& line : sysCapturedTextLog()) {
        if (line.find("THE CAMPAIGN IS FINISHED !!") != std::string::npos) finalShown = true;
        if (line.find("Campaign Result") != std::string::npos) verdictShown = true;
        if (line.find("COMMAND LOST") != std::string::npos) commandLost = true;
    }
    std::printf(
        "%d battles started, %zu branches taken, %u battles fought, links %s, ended by %s, final summary "
        "%s, verdict %s\n",
        gBattlesStarted, gPlayed.size(), gScenario.battlesFought, linksFollowed ? "followed" : "NOT followed",
        ended ? "the last link" : (commandLost ? "the loss of the command unit" : "nothing"),
        finalShown ? "shown" : "missing", verdictShown ? "shown" : "missing");
    // The campaign ends by a link past the last node (every battle counted) or by the loss of the
    // command unit (that battle scored but not counted, and no branch taken).
    const bool properEnd = (ended && gBattlesStarted == int(gPlayed.size())) ||
                           (!ended && commandLost && gBattlesStarted == int(gPlayed.size()) + 1);
    if (linksFollowed && properEnd && finalShown && verdictShown && gPlayed.size() >= 2 &&
        gScenario.battlesFought == gPlayed.size())
        gExitCode = 0;
}

// START on the menu's campaign list: the campaign runs, then the run is judged and the program
// ends with its verdict (the menu would otherwise wait for the player).
void startedFromTheMenu(int16_t number) {
    std::printf("main menu: campaign %d started from its list\n", number);
    runUserCampaign(number);
    checkCampaign();
    // The game saved after the first battle resumes between the nodes, as the menu resumes it.
    if (gExitCode == 0) {
        gExitCode = 1;
        const std::vector<Played> firstRun = gPlayed;
        const Played first = gPlayed.front();
        gPlayed.clear();
        gPlayed.push_back(first); // the branch the save already took
        gBattlesStarted = 1;
        if (gSaved && loadSavedGameSlot(kSaveSlot, false)) {
            std::printf("resumed at phase %u, node %u, %u battles fought\n", gScenario.battlePhase,
                        gScenario.userCampaignNode, gScenario.battlesFought);
            gUsrCampNum = int16_t(gScenario.userCampaignNumber);
            sysSetTextLogCapture(true);
            sameUnsavedState();
            runUserCampaign(gUsrCampNum);
            checkCampaign();
            if (!samePlay(gPlayed, firstRun)) {
                std::printf("the resumed game took other branches than the first run\n");
                gExitCode = 1;
            }
        } else {
            std::printf("the save did not load: %s\n", lastSaveError());
        }
    }
    std::fflush(stdout);
    removeCampaignFiles();
    runnerfix::removePrivateFolder();
    std::_Exit(gExitCode);
}

void runnerCampaign() {
    gWaitsEnabled = 0;
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);
    for (int node = 0; node < 3; ++node)
        if (!makeNode(node)) return;
    made = gUserCampaign;
    std::snprintf(made.campaignName, sizeof made.campaignName, "%s", "Runner Three Nodes");
    made.playerNation = 7;
    made.marginalLossLevel = 1;
    made.drawLevel = 2;
    made.marginalVictoryLevel = 4;
    made.decisiveVictoryLevel = 6;
    made.nodeBuyPoints[0] = 1500;
    for (int k = 0; k < 5; ++k) {
        made.nodeNext[0][k] = int16_t(k == 4 ? 2 : 1);
        made.nodeNext[1][k] = 2;
        made.nodeNext[2][k] = 1000;
    }
    gUserCampaign = made;
    if (!writeUserCampaign(kCampaign)) {
        std::printf("the campaign file was not written\n");
        return;
    }
    std::memset(&gUserCampaign, 0, sizeof gUserCampaign);

    // The main menu starts the campaign from its list.
    sysSetTextLogCapture(true);
    sysSetServiceObserver(autopilot);
    gCampaignBattleSteps.showDeployMenu = computerDeploys;
    gCampaignBattleSteps.runComputerTurn = quietComputerTurn;
    gCampaignBattleSteps.showTurnStartMenu = nullptr;
    gCampaignBattleSteps.offerSave = recordBranch;
    resetGameState();
    // The menu's START runs the campaign through its hook; what follows it is checked on return.
    gCampaignHooks.runUserCampaign = startedFromTheMenu;
    runMainMenu();
    std::printf("main menu: left without starting the campaign\n");
}

void removeCampaignFiles() {
    char name[256];
    userCampaignFileName(name, sizeof name, kCampaign);
    std::remove(name);
    for (int node = 0; node < 3; ++node)
        if (buildSaveFileName(name, sizeof name, kSaveCampaignNode, kCampaign, node)) std::remove(name);
    if (buildSaveFileName(name, sizeof name, kSaveGame, kSaveSlot, 0)) std::remove(name);
}
} // namespace

int main(int argc, char** argv) {
    long seed = 0;
    char* end = nullptr;
    if (argc != 2 || (seed = std::strtol(argv[1], &end, 10), *end != 0) || seed < 0) {
        std::fprintf(stderr, "usage: user_campaign_runner <seed>\n");
        return 2;
    }
    if (!runnerfix::enterGame("user_campaign_runner", TQZ_GAME_DIR_DEFAULT, seed, false)) return 2;
    // The node scenarios are made without the battle set-up screen, the one screen on this path
    // that seeds from the runner's seed; so it is sown here.
    seedRandom(uint32_t(seed));
    gSeedAfterSave = uint32_t(seed) + 1;
    runnerfix::playGame(runnerCampaign);
    removeCampaignFiles();
    return gExitCode;
}
