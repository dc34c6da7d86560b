// A generated campaign started from the game's own main menu (CAMPAIGNS, then GENERATE), played by
// the computer for both sides, headless with the virtual clock. Before the first battle's map is
// built, the runner builds the same map itself from the same point of the random stream with the
// location's preset and the generator alone, and the campaign's first map must carry the same
// objectives. Two battles are played to their end, each pass of their turns both sides' half turns
// and then one end test; in the third the player leaves from the turn
// menu, which takes the game back to the main menu, whose rebuild forgets the leaving.
//   campaign_menu_runner <seed>
// Exits 0 when all of that held.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/computer_turn.h"
#include "ai/deployment.h"
#include "battleui/lineup.h"
#include "campaign/battle_steps.h"
#include "frontend/battle_driver.h"
#include "frontend/main_menu.h"
#include "frontend/report.h"
#include "frontend/turn_limit.h"
#include "mapgen/generator.h"
#include "mapview/mapview.h"
#include "platform/syslayer/sys_test.h"
#include "shell/buttons.h"
#include "state/random.h"
#include "state/state.h"
#include "tests/support/game_runner.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// A generator whose whole state is one word, so that the runner can go back to a point of the
// stream and draw the same values again.
struct CopyableRandom : RandomSource {
    uint64_t state = 1;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    int32_t raw15() override { return int32_t(next() & 0x7fff); }
    int32_t raw31() override { return int32_t(next() & 0x7fffffff); }
};
CopyableRandom gRandom;

struct Objectives {
    uint8_t x[21], y[21], value[21], owner[21];
    bool operator==(const Objectives& o) const {
        return std::memcmp(x, o.x, sizeof x) == 0 && std::memcmp(y, o.y, sizeof y) == 0 &&
               std::memcmp(value, o.value, sizeof value) == 0 &&
               std::memcmp(owner, o.owner, sizeof owner) == 0;
    }
};
Objectives objectivesNow() {
    Objectives o;
    std::memcpy(o.x, gScenario.objectiveX, sizeof o.x);
    std::memcpy(o.y, gScenario.objectiveY, sizeof o.y);
    std::memcpy(o.value, gScenario.objectiveValue, sizeof o.value);
    std::memcpy(o.owner, gScenario.objectiveOwner, sizeof o.owner);
    return o;
}
void printObjectives(const char* what, const Objectives& o) {
    std::printf("%s:", what);
    for (int i = 0; i < 21; ++i)
        if (o.owner[i] != 222) std::printf(" (%u,%u)", o.x[i], o.y[i]);
    std::printf("\n");
}

enum Stage { kToCampaigns, kToGenerate, kInCampaign, kLeaveCampaignMode, kExit };
Stage gStage = kToCampaigns;
runnerfix::PurchaseSteps gPurchase;
int gSetupPresses = 0;
bool gReferenceBuilt = false, gFirstMapChecked = false, gFirstMapMatches = false;
Objectives gReference{};
int gBattlesScored = 0;
bool gLeftFromTurnMenu = false;

// The player's part on whatever screen is up, one input at a time.
void autopilot() {
    if (!runnerfix::screenAwaitsInput()) return;
    using shellfix::buttonShown;
    using shellfix::queueButtonPress;
    switch (gStage) {
    case kToCampaigns:
        if (queueButtonPress(202)) gStage = kToGenerate;
        return;
    case kToGenerate:
        if (queueButtonPress(801)) gStage = kInCampaign;
        return;
    case kLeaveCampaignMode:
        if (queueButtonPress(205)) gStage = kExit;
        return;
    case kExit:
        queueButtonPress(999);
        return;
    case kInCampaign:
        break;
    }
    if (gReferenceBuilt && buttonShown(801)) { // back at the main menu
        gStage = kLeaveCampaignMode;
        return;
    }
    if (gPurchase.step()) return;
    runnerfix::campaignScreenStep(gSetupPresses);
}

// The last step before the campaign builds its map: the runner first builds that map itself from
// the same point of the stream (the turn limit's draws, the header's random byte, the map edges, an
// empty map, then the location's preset and the generator), then goes back to that point.
void airStrikesThenReferenceMap() {
    allocateAirStrikes();
    if (gReferenceBuilt) return;
    gReferenceBuilt = true;
    const CopyableRandom stream = gRandom;
    const ScenarioRec scenario = gScenario;
    (void)computeTurnLimit(int16_t(gScenario.location));
    const int16_t randomByte = randomBelow(6);
    gScenario.windDirection = uint8_t(randomByte);
    assignMapEdgesByNations();
    clearMap();
    const MapGeneratorPreset& p = prepareMapForLocation();
    generateRandomMap(p.streamLevel, p.hillDensity, p.urbanisation, p.treeLevel, p.maxHillHeight,
                      p.hillBaseSize, p.grassLevel, p.roughLevel);
    gReference = objectivesNow();
    gScenario = scenario;
    gRandom = stream;
}

void deploy(int16_t side) {
    if (!gFirstMapChecked) {
        gFirstMapChecked = true;
        const Objectives first = objectivesNow();
        gFirstMapMatches = gReferenceBuilt && first == gReference;
        printObjectives("reference map objectives", gReference);
        printObjectives("first campaign map objectives", first);
    }
    // In the third battle the player plays side 0 and leaves from its first turn menu.
    gSideControl = gBattlesScored < 2 ? 3 : 1;
    deployComputerSide(side);
}
void turnMenu(int16_t) {
    if (gBattlesScored < 2) return;
    gScenario.currentTurn = 99;
    gLeftFromTurnMenu = true;
}
// Each battle's half turns and end tests, as "0", "1" and "t".
std::string gTurnLog;
bool gPassesWhole = true;
bool endTest() {
    gTurnLog += 't';
    return isBattleContinuing();
}
void quietComputerTurn(int16_t side) {
    gTurnLog += char('0' + side);
    const uint8_t was = gScreenOutputOn;
    gScreenOutputOn = 0;
    runComputerTurn(side);
    gScreenOutputOn = was;
}
void battleScored() {
    ++gBattlesScored;
    // Every pass is side 0's half turn, then side 1's, then one end test.
    bool whole = !gTurnLog.empty() && gTurnLog.size() % 3 == 0;
    for (size_t i = 0; whole && i < gTurnLog.size(); i += 3)
        whole = gTurnLog.compare(i, 3, "01t") == 0;
    if (!whole) {
        std::printf("battle %d turns: %s\n", gBattlesScored, gTurnLog.c_str());
        gPassesWhole = false;
    }
    gTurnLog.clear();
    std::printf("battle %d: %s, result %d\n", gBattlesScored, gScenario.locationName, gScenario.battleResult);
    std::fflush(stdout);
}

int gExitCode = 1;

void menuRunner() {
    gWaitsEnabled = 0;
    setRandomSource(&gRandom);
    sysSetServiceObserver(autopilot);
    gCampaignBattleSteps.allocateAirStrikes = airStrikesThenReferenceMap;
    gCampaignBattleSteps.showDeployMenu = deploy;
    gCampaignBattleSteps.runComputerTurn = quietComputerTurn;
    gCampaignBattleSteps.isBattleContinuing = endTest;
    gCampaignBattleSteps.showTurnStartMenu = turnMenu;
    gCampaignBattleSteps.offerSave = battleScored;
    runMainMenu();
    setRandomSource(nullptr);
    std::printf("first map objectives %s the generator's own\n", gFirstMapMatches ? "equal" : "differ from");
    std::printf("each pass both half turns, then one end test: %s\n", gPassesWhole ? "yes" : "no");
    std::printf("%d battles played, left from the turn menu: %s, back at the main menu with the leaving %s\n",
                gBattlesScored, gLeftFromTurnMenu ? "yes" : "no",
                gQuitToMainMenu == 0 ? "forgotten" : "kept");
    if (gFirstMapMatches && gPassesWhole && gBattlesScored == 2 && gLeftFromTurnMenu &&
        gQuitToMainMenu == 0 && gStage == kExit)
        gExitCode = 0;
}

} // namespace

int main(int argc, char** argv) {
    long seed = 0;
    char* end = nullptr;
    if (argc != 2 || (seed = std::strtol(argv[1], &end, 10), *end != 0) || seed < 0) {
        std::fprintf(stderr, "usage: campaign_menu_runner <seed>\n");
        return 2;
    }
    gRandom.state = uint64_t(seed) * 2654435761ull + 1;
    if (!runnerfix::enterGame("campaign_menu_runner", TQZ_GAME_DIR_DEFAULT, seed, false)) return 2;
    runnerfix::playGame(menuRunner);
    return gExitCode;
}
