// All game libraries linked into one program and started the way the game starts them: every hook
// entry the game needs is filled by the library that owns the real function, not left at its
// stand-in.
#include "ai/hooks.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ai/hooks.h"
#include "ai/install.h"
#include "battleui/hooks.h"
#include "battleui/install.h"
#include "ai/computer_turn.h"
#include "ai/deployment.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_menus.h"
#include "frontend/battle_setup.h"
#include "frontend/campaign_hooks.h"
#include "frontend/install.h"
#include "frontend/main_menu.h"
#include "frontend/scoring.h"
#include "frontend/security.h"
#include "game/install.h"
#include "mapgen/genhooks.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/nation.h"
#include "rules/battle_services.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "rules/move.h"
#include "rules/unit_icons.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/pbem.h"
#include "state/recorder.h"
#include "state/state.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

// What the game's main does before it starts the shell.
void installLikeTheGame() {
    installGameLibraries();
}

} // namespace

TEST(Wiring, InstallersJoinTheLibraries) {
    installLikeTheGame();
    EXPECT_NE(gShellHooks.currentZoom, nullptr);
    EXPECT_NE(gShellHooks.mapSize, nullptr);
    EXPECT_NE(gShellHooks.readPreferences, nullptr);
    EXPECT_NE(gShellHooks.writePreferences, nullptr);
    EXPECT_NE(gShellHooks.resetMapObjects, nullptr);
    EXPECT_NE(gFireHooks.animateShot, nullptr);
    EXPECT_NE(gRecorderHooks.animateShot, nullptr);
    EXPECT_NE(gSaveHooks.scrambleByte, nullptr);
    EXPECT_NE(gShellHooks.initGameState, nullptr);
    EXPECT_NE(gShellHooks.applyBattleDefaults, nullptr);
    EXPECT_EQ(gShellHooks.runMainMenu, runMainMenu);
    EXPECT_NE(gSaveUiHooks.drawTextFilePage, nullptr);
    EXPECT_EQ(gSaveUiHooks.rowDrawHook, menuRowColours);
    EXPECT_STREQ(gIndirectHooks.nationName(12), "U.S.Army");
    EXPECT_STREQ(gIndirectHooks.nationName(44), "West Germany");
}

TEST(Wiring, ComputerPlayerFillsItsEntries) {
    resetMoveHooks();
    resetFireHooks();
    resetTurnHooks();
    resetIndirectHooks();
    resetBattleUiHooks();
    const MoveHooks move = gMoveHooks;
    const FireHooks fire = gFireHooks;
    const TurnHooks turn = gTurnHooks;
    const IndirectHooks indirect = gIndirectHooks;
    const BattleUiHooks screens = gBattleUiHooks;
    installLikeTheGame();
    EXPECT_NE(gMoveHooks.askComputerBombardOnHex, move.askComputerBombardOnHex);
    EXPECT_NE(gFireHooks.askComputerBombardOnHex, fire.askComputerBombardOnHex);
    EXPECT_NE(gTurnHooks.askComputerBombardOnHex, turn.askComputerBombardOnHex);
    EXPECT_NE(gTurnHooks.enemyRangeOf, turn.enemyRangeOf);
    EXPECT_NE(gTurnHooks.scoreUnitsNearUnit, turn.scoreUnitsNearUnit);
    EXPECT_EQ(gTurnHooks.scoreUnitsNearUnit, gIndirectHooks.scoreUnitsNearUnit);
    EXPECT_NE(gIndirectHooks.chooseAirEntryExit, indirect.chooseAirEntryExit);
    EXPECT_NE(gBattleUiHooks.askComputerBombardOnHex, screens.askComputerBombardOnHex);
    EXPECT_NE(gBattleUiHooks.countSeenEnemies, screens.countSeenEnemies);
    EXPECT_NE(gBattleUiHooks.deployForComputer, screens.deployForComputer);
}

// Loading a saved game or a campaign node chooses each side's infantry icon set again.
TEST(Wiring, LoadsChooseTheIconSets) {
    resetSaveHooks();
    installLikeTheGame();
    ASSERT_EQ(gSaveHooks.assignSideIconSets, &assignSideIconSets);
    gScenario.nation[0] = gScenario.nation[1] = 11;
    gScenario.season = 1;
    gSideIconSet[0] = gSideIconSet[1] = 0;
    gSaveHooks.assignSideIconSets();
    EXPECT_EQ(gSideIconSet[0], 2);
    EXPECT_EQ(gSideIconSet[1], 3);
}

TEST(Wiring, FrontEndFillsTheComputerPurchase) {
    resetAiHooks();
    const AiHooks ai = gAiHooks;
    installLikeTheGame();
    EXPECT_NE(gAiHooks.chooseFormationUnitTypes, ai.chooseFormationUnitTypes);
    EXPECT_NE(gAiHooks.purchaseFormation, ai.purchaseFormation);
    EXPECT_NE(gAiHooks.purchaseBattalionHq, ai.purchaseBattalionHq);
    EXPECT_NE(gAiHooks.formationAvailable, ai.formationAvailable);
    EXPECT_NE(gAiHooks.setBuyGroupFlag, ai.setBuyGroupFlag);
}

// What a started game holds, not what a test fixture sets: the stuck-risk divisor of play, the
// settings file's nations and date, the e-mail ledger and an empty report file.
// The battle driver calls the game's own screens, the computer's turn among them.
TEST(Wiring, BattleDriverCallsTheGamesScreens) {
    installLikeTheGame();
    resetBattleDriverCalls();
    EXPECT_EQ(gBattleDriverCalls.runComputerTurn, &runComputerTurn);
    EXPECT_EQ(gBattleDriverCalls.showTurnStartMenu, &showTurnStartMenu);
    EXPECT_EQ(gBattleDriverCalls.showDeployMenu, &showDeployMenu);
    EXPECT_EQ(gBattleDriverCalls.showSecurityMenu, &showSecurityMenu);
    EXPECT_EQ(gBattleDriverCalls.showBattleSetupScreen, &showBattleSetupScreen);
    EXPECT_EQ(gBattleDriverCalls.deployComputerSide, &deployComputerSide);
    EXPECT_EQ(gBattleDriverCalls.scoreBattle, &scoreBattle);
}

TEST(Wiring, StartUpSetsTheStuckRiskDivisor) {
    installLikeTheGame();
    gBogDivisor = 70;
    const std::string folder = shellfix::makeGameFolder("startup");
    shellfix::writeText(folder + "/game data/ZIDEDAVI.INI",
                        "[game]\nTQTPlayer0=36\nTQTPlayer1=5\nTQTScenarioMonth=3\nTQTScenarioYear=85\n");
    shellfix::writeText(folder + "/PBEMPaths.txt", "left from the last game\n");
    shellfix::startGame(folder);
    EXPECT_EQ(gBogDivisor, 60);
    EXPECT_EQ(gScenario.nation[0], 36);
    EXPECT_EQ(gScenario.nation[1], 5);
    EXPECT_EQ(gScenario.month, 3);
    EXPECT_EQ(gScenario.year, 85);
    EXPECT_EQ(std::filesystem::file_size(folder + "/PBEMPaths.txt"), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder + "/DxScreens.dll"));
    shellfix::stopShell();
}

// The turn panel's badge: side 1 of a battle of one nation against itself wears picture 100
// (frame 105 of the badge set); otherwise each side wears its nation's.
TEST(Wiring, SecondForceOfOneNationWearsBadge100) {
    initMapLibrary();
    installBattleServices();
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = gScenario.nation[1] = 7;
    EXPECT_EQ(gShellHooks.nationBadgeFrame(0), getNationPictureFrame(7, 3));
    EXPECT_EQ(gShellHooks.nationBadgeFrame(1), 105);
    EXPECT_NE(getNationPictureFrame(7, 3), 105);
    gScenario.nation[1] = 8;
    EXPECT_EQ(gShellHooks.nationBadgeFrame(1), getNationPictureFrame(8, 3));
}

// The entries the game's battle screens answer: each one differs from the table's stand-in after
// the game's installers ran.
TEST(Wiring, BattleScreensReplaceEveryStandIn) {
    resetShellHooks();
    resetStateHooks();
    resetMoveHooks();
    resetTurnHooks();
    resetIndirectHooks();
    resetMapHooks();
    resetRecorderHooks();
    resetBattleUiHooks();
    const BattleUiHooks ui = gBattleUiHooks;
    const ShellHooks shell = gShellHooks;
    const MapHooks map = gMapHooks;
    const RecorderHooks recorder = gRecorderHooks;
    const StateHooks state = gStateHooks;
    const MoveHooks move = gMoveHooks;
    const TurnHooks turn = gTurnHooks;
    const IndirectHooks indirect = gIndirectHooks;
    resetMapGenHooks();
    resetBattleUiHooks();
    const MapGenHooks gen = gMapGenHooks;
    const BattleUiHooks screens = gBattleUiHooks;
    installLikeTheGame();

    // Status line's map details.
    EXPECT_NE(gShellHooks.printHexDetails, shell.printHexDetails);
    EXPECT_NE(gShellHooks.printUnitDetails, shell.printUnitDetails);
    EXPECT_NE(gShellHooks.cursorForHex, shell.cursorForHex);
    EXPECT_NE(gShellHooks.drawUnitTypePanel, shell.drawUnitTypePanel);
    EXPECT_NE(gShellHooks.mapShownInStatusLine, shell.mapShownInStatusLine);
    EXPECT_NE(gShellHooks.unitSoundInfo, shell.unitSoundInfo);
    // Movement and transport rules.
    EXPECT_NE(gMoveHooks.centreMapOnUnit, move.centreMapOnUnit);
    EXPECT_NE(gMoveHooks.wipeHexOverlay, move.wipeHexOverlay);
    EXPECT_NE(gMoveHooks.showUnitErrorLine, move.showUnitErrorLine);
    EXPECT_NE(gMoveHooks.setBusyCursor, move.setBusyCursor);
    EXPECT_NE(gMoveHooks.editorMode, move.editorMode);
    // Front end: units created from the order of battle, and their leaders.
    EXPECT_NE(gMoveHooks.createUnitFromOob, move.createUnitFromOob);
    EXPECT_NE(gStateHooks.createLeaderForUnit, state.createLeaderForUnit);
    EXPECT_NE(gBattleUiHooks.openChangeUnitMenu, ui.openChangeUnitMenu);
    EXPECT_NE(gBattleUiHooks.offerLandingCraft, ui.offerLandingCraft);
    // Front end: the player control screen the deployment screen opens.
    EXPECT_NE(gBattleUiHooks.showPlayerControlScreen, ui.showPlayerControlScreen);
    // Map display and turn recorder.
    EXPECT_NE(gMapHooks.editorMode, map.editorMode);
    EXPECT_NE(gRecorderHooks.wipeHexOverlay, recorder.wipeHexOverlay);
    // Spotting, morale and end-of-turn rules.
    EXPECT_NE(gTurnHooks.serviceTurnHotkeys, turn.serviceTurnHotkeys);
    EXPECT_NE(gTurnHooks.requestOrdersRedraw, turn.requestOrdersRedraw);
    EXPECT_NE(gTurnHooks.setBusyCursor, turn.setBusyCursor);
    // The front end's notices between campaign battles.
    EXPECT_NE(gTurnHooks.reportExperienceGain, turn.reportExperienceGain);
    EXPECT_NE(gStateHooks.announceLeaderChange, state.announceLeaderChange);
    // Indirect fire and air rules.
    EXPECT_NE(gIndirectHooks.serviceTurnHotkeys, indirect.serviceTurnHotkeys);
    EXPECT_NE(gIndirectHooks.drawActionMenuFrame, indirect.drawActionMenuFrame);
    EXPECT_NE(gIndirectHooks.editorMode, indirect.editorMode);
    // The map generator's cursor, mini-map, river-width prompt and messages.
    EXPECT_NE(gMapGenHooks.setBusyCursor, gen.setBusyCursor);
    EXPECT_NE(gMapGenHooks.requestMiniMapRefresh, gen.requestMiniMapRefresh);
    EXPECT_NE(gMapGenHooks.promptKey, gen.promptKey);
    EXPECT_NE(gMapGenHooks.message, gen.message);
    // Deployment: the load menu's auxiliary refusals, the trench lines' editor mode and side, and
    // the preferences screen of the battle screens.
    EXPECT_NE(gMoveHooks.showAuxiliaryRefusal, move.showAuxiliaryRefusal);
    EXPECT_NE(gMapGenHooks.editorMode, gen.editorMode);
    EXPECT_NE(gMapGenHooks.currentSide, gen.currentSide);
    EXPECT_NE(gBattleUiHooks.runPreferencesScreen, screens.runPreferencesScreen);
    // The deployment's new map and its objectives.
    EXPECT_NE(gBattleUiHooks.generateMapForLocation, screens.generateMapForLocation);
    EXPECT_NE(gBattleUiHooks.placeObjectiveHexes, screens.placeObjectiveHexes);
    EXPECT_NE(gBattleUiHooks.pickBattleLocation, screens.pickBattleLocation);
    // The map screens: the deployment's generator and objective editor, the HQ menu's way-points.
    EXPECT_NE(gBattleUiHooks.runMapGeneratorScreen, screens.runMapGeneratorScreen);
    EXPECT_NE(gBattleUiHooks.openObjectiveEditor, screens.openObjectiveEditor);
    EXPECT_NE(gBattleUiHooks.runWaypointEditor, screens.runWaypointEditor);
    // The orders, map review and deployment screens open the front end's encyclopaedia.
    EXPECT_NE(gBattleUiHooks.showEncyclopaedia, screens.showEncyclopaedia);
    // The waits of the game state service the window messages.
    EXPECT_NE(gStateHooks.serviceMessages, state.serviceMessages);
    EXPECT_NE(gStateHooks.pollButtons, state.pollButtons);
    EXPECT_NE(gStateHooks.presentBackBuffer, state.presentBackBuffer);
    EXPECT_NE(gStateHooks.clearInput, state.clearInput);
    EXPECT_NE(gStateHooks.inputArrived, state.inputArrived);
    EXPECT_NE(gStateHooks.consumeKey, state.consumeKey);
}

// Every entry of the state library's table is the game's own after start-up: a message of the
// state library left at the stand-in would be dropped without a word.
TEST(Wiring, GameFillsEveryStateHook) {
    static_assert(sizeof(StateHooks) % sizeof(void (*)()) == 0, "the table holds only entries");
    resetStateHooks();
    const StateHooks stand = gStateHooks;
    installLikeTheGame();
    constexpr size_t kEntries = sizeof(StateHooks) / sizeof(void (*)());
    void (*before[kEntries])();
    void (*after[kEntries])();
    std::memcpy(before, &stand, sizeof before);
    std::memcpy(after, &gStateHooks, sizeof after);
    for (size_t i = 0; i < kEntries; ++i)
        EXPECT_NE(after[i], before[i]) << "entry " << i << " of StateHooks is left at its stand-in";
}

TEST(Wiring, CampaignsFillTheMenuAndBetweenBattleEntries) {
    resetTurnHooks();
    resetCampaignHooks();
    const TurnHooks turn = gTurnHooks;
    installLikeTheGame();
    EXPECT_NE(gCampaignHooks.runGeneratedCampaign, nullptr);
    EXPECT_NE(gCampaignHooks.runLongCampaign, nullptr);
    EXPECT_NE(gCampaignHooks.runUserCampaign, nullptr);
    EXPECT_NE(gCampaignHooks.editUserCampaign, nullptr);
    EXPECT_NE(gCampaignHooks.showPbemCampaignMenu, nullptr);
    EXPECT_NE(gCampaignHooks.clearUserCampaign, nullptr);
    // The rules' between-battle steps close the battle list and paint the background for real.
    EXPECT_NE(gTurnHooks.closeButtonList, turn.closeButtonList);
    EXPECT_NE(gTurnHooks.drawTiledBackground, turn.drawTiledBackground);
}
