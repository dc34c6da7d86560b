/*
 * Runs a battle from set-up to score as a chain of phases kept in gScenario.battlePhase. runBattle
 * enters at the phase it finds, so new battles and reloaded saves share one path through purchase,
 * line-up, deployment and the turn loop. Sections move the phase on so that the next is entered;
 * one that returns false ends the call, after a hand-over save or when a player leaves. Screens,
 * computer play and saves are reached through the replaceable table gBattleDriverCalls. A
 * currentTurn above 98 is the shared sign that play is over, and isBattleContinuing makes the end
 * test.
 */
#include "frontend/battle_driver.h"

#include <algorithm>
#include <cstring>

#include "ai/computer_turn.h"
#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "battleui/battle_state.h"
#include "battleui/build_menu.h"
#include "battleui/lineup.h"
#include "frontend/battle_menus.h"
#include "frontend/battle_setup.h"
#include "frontend/clear_side.h"
#include "frontend/location.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/purchase_helpers.h"
#include "frontend/purchase_screen.h"
#include "frontend/report.h"
#include "frontend/scoring.h"
#include "frontend/security.h"
#include "frontend/turn_limit.h"
#include "frontend/unit_list.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/objectives.h"
#include "mapview/mapview.h"
#include "rules/air.h"
#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "rules/unit_icons.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

uint8_t gPlayerIsComputer[2];
// In buySideZero, 1 lets gCompBuy[0] decide who buys, 2 forces a purchase by hand, and other
// values give it to the computer.
uint8_t gPurchaseMode = 1;
uint8_t gCustomMap;
uint8_t gLightLevel = 5;
uint8_t gRulesSwitch;
int16_t gUrbanDensity;

// Gives the column of gAirStrikeTable for a year, from 0 to 12. The war years have a column each:
// 39 gives 1 and 44 gives 6. Later years share one: 45 to 49 give 7, and 73 gives 73 / 10 + 3 =
// 10.
int16_t airEra(int16_t year) {
    if (year < 39) return 0;
    if (year <= 44) return static_cast<int16_t>(year - 38);
    if (year <= 49) return 7;
    if (year >= 90) return 12;
    return static_cast<int16_t>(year / 10 + 3); // 50s 8, 60s 9, 70s 10, 80s 11
}

int16_t sideWithRefusedOob() {
    // Side 0 is tested first, so it is the one reported when both are refused.
    for (int16_t side = 0; side < 2; ++side)
        if (nationOobRefused(gScenario.nation[side])) return side;
    return -1;
}

bool forcesReadable(const char* advice) {
    // Earlier refusals are dropped first, so the answer concerns the nations chosen now.
    forgetOobRefusals();
    const int16_t side = sideWithRefusedOob();
    if (side < 0) return true;
    // The advice follows the full stop directly, so a caller's text must bring its own leading
    // space.
    stateMessage("The order of battle of %s cannot be read, so player %d would have no units.%s\n",
                 nationShortName(gScenario.nation[side]), side + 1, advice);
    return false;
}

namespace {

bool playerHasPassword(int player) {
    return pbemPasswordSet(player);
}
bool twoHumansAtOneMachine() {
    return gSideControl == 2 && !playerHasPassword(0);
}
bool playerLeft() {
    // The turn number doubles as an exit code: a cancelled purchase sets it to 100, and the turn
    // loop closes a battle at 99. Sections that ask this reset it to 0 or start from a turn below
    // 99.
    return gScenario.currentTurn > 98;
}
bool humanRunThisTurn(int16_t side) {
    // Control 0 leaves side 1 to a human, 1 leaves side 0, and 2 leaves both. With 3 neither side
    // is human until an interrupt request of 1 opens the turn menu.
    if (gSideControl == 3) return gInterruptRequest == 1;
    if (side == 0) return gSideControl == 1 || gSideControl == 2;
    return gSideControl == 0 || gSideControl == 2;
}

// ---- The game's own calls ----

void buildBattleMap() {
    if (gCustomMap == 1) {
        // A load that is cancelled or fails leaves no battle map: one is generated instead.
        const bool loaded = runLoadMapList();
        // Cleared whether or not the load worked, because isBattleContinuing gives a scenario
        // battle a fixed end without random extra turns.
        gScenario.scenarioBattle = 0;
        if (loaded) {
            placeObjectiveHexes();
            return;
        }
    }
    gScenario.scenarioBattle = 0;
    setMouseCursor(nullptr, 2);
    generateLocationMap();
    setMouseCursor(nullptr, 0);
}

void showBoughtUnits(int16_t side) {
    setMouseCursor(nullptr, 0); // the computer's purchase left the hourglass up
    showUnitList(1, firstUnitOfSide(side), 0, 0, -1);
}

void lineUpBothSides() {
    setMouseCursor(nullptr, 2);
    lineUpBothSidesAtEdges(-1);
    setMouseCursor(nullptr, 0);
}

void openingFire() {
    // Aircraft leave the map before either side's bombardment is planned. Side 0 then finishes its
    // planning and spotter flights before side 1 begins.
    takeAircraftOffMap();
    planComputerOpeningBombardment(0);
    runSpotterPlaneFlights(0);
    planComputerOpeningBombardment(1);
    runSpotterPlaneFlights(1);
}

void emailSave(int16_t player) {
    int32_t list[kSaveChunkSlots];
    pbemEmailChunkList(list);
    updatePbemLedger(gEmailSlot, player, 0, 1);
    writeSaveFile(kSaveEmail, gEmailSlot, 0, list);
}

// An empty default lets turnLoop call the hook without testing it for null.
void noHalfTurnReport(int16_t) {}

// The driver calls these entries without a null test, so a member added to the struct needs an
// entry here as well.
constexpr BattleDriverCalls kGameCalls = {
    .showBattleSetupScreen = showBattleSetupScreen,
    .chooseBattleLocation = chooseBattleLocation,
    .buildMap = buildBattleMap,
    .purchaseBattalionHq = purchaseBattalionHq,
    .showPurchaseScreen = showPurchaseScreen,
    .runComputerPurchase = runComputerPurchase,
    .showBoughtUnits = showBoughtUnits,
    .showSecurityMenu = showSecurityMenu,
    .runSaveGameList = runSaveGameList,
    .lineUpBothSides = lineUpBothSides,
    .showDeployMenu = showDeployMenu,
    .deployComputerSide = deployComputerSide,
    .entrenchSide = entrenchSide,
    .openingFire = openingFire,
    .showTurnStartMenu = showTurnStartMenu,
    .runComputerTurn = runComputerTurn,
    .endSideTurn = endSideTurn,
    .autoSavePbemGame = autoSavePbemGame,
    .emailSave = emailSave,
    .scoreBattle = scoreBattle,
    .showBattleReport = showBattleReport,
    .afterHalfTurn = noHalfTurnReport,
};

BattleDriverCalls& calls() {
    return gBattleDriverCalls;
}

// A side deploys: by the computer when it deploys for the side, else through the deploy menu.
void deploySide(int16_t side) {
    // Preset forces skip both the computer's deployment and the menu.
    if (gPresetForces) return;
    if (gCompDeploy[side])
        calls().deployComputerSide(side);
    else
        calls().showDeployMenu(side);
}

// A hand-over save through the saved-game or e-mail game list. The driver returns after it
// whether or not a file was written: the player who could not save is back at the main menu, where
// the battle can be saved or started again, rather than held in a menu.
void handOverSave(bool email) {
    calls().runSaveGameList(email);
}

// Side 0's purchase of a new battle; false when the player cancelled it.
bool buySideZero() {
    const bool byHand = (gPurchaseMode == 1 && gCompBuy[0] == 0) || gPurchaseMode == 2;
    if (byHand) {
        calls().purchaseBattalionHq(0);
        if (calls().showPurchaseScreen(0) == 0) {
            // Marks the battle as left, so playerLeft holds after the call returns.
            gScenario.currentTurn = 100;
            return false;
        }
        setSideBuildPoints(0, gMineBuy);
        return true;
    }
    // Missions of 4 and above fall back to entry 0, which keeps the index inside the points table.
    const int16_t mission = gScenario.mission[0] < 4 ? gScenario.mission[0] : 0;
    // The computer gets at least the minimum for its mission: a smaller allowance is raised, a
    // larger one stands.
    gAllowed = std::max<uint16_t>(gAllowed, static_cast<uint16_t>(kComputerMinimumPoints[mission]));
    gMineBuy = 0;
    calls().runComputerPurchase(0);
    setSideBuildPoints(0, gMineBuy);
    calls().showBoughtUnits(0);
    return true;
}

void keepSideOneMineBuy() {
    setSideBuildPoints(1, gMineBuy);
}

// Side 1's manual purchase; false when cancelled.
bool buySideOneByHand() {
    calls().purchaseBattalionHq(1);
    // Side 0's purchase may have left its own figure here; without the reset it could be booked to
    // side 1.
    gMineBuy = 0;
    if (calls().showPurchaseScreen(1) == 0) {
        gScenario.currentTurn = 100;
        return false;
    }
    keepSideOneMineBuy();
    return true;
}

void resetTurnTallies() {
    ScenarioRec& s = gScenario;
    std::memset(s.menLostTotal, 0, sizeof s.menLostTotal);
    std::memset(s.lossesTotal, 0, sizeof s.lossesTotal);
}

// The sections before the turn loop; false when the call ends here.
bool resumeAtOneMachine() {
    // A zero turn before the deployment means that a value above 98 afterwards came from the
    // player leaving. The phase set below makes runBattle continue with sideOneDeployment in the
    // same call.
    gScenario.currentTurn = 0;
    deploySide(1);
    if (playerLeft()) return false;
    gScenario.battlePhase = kPhaseSide1Deploys;
    calls().entrenchSide(0);
    calls().entrenchSide(1);
    return true;
}

// The set-up screen until both sides' orders of battle can be read: a battle never starts with a
// side that a refused file left without units. False when the player left the set-up.
bool setUpWithReadableForces() {
    // Bounded, so that a set-up that cannot change the nations (a script) still ends.
    for (int pass = 0; pass < 100; ++pass) {
        calls().showBattleSetupScreen();
        if (gMoveInterrupted == 1 || shellQuitRequested()) return false;
        if (forcesReadable(" Choose another nation.")) return true;
        // The quit request may have arrived while the message was up, so it is tested again before
        // the screen returns.
        if (shellQuitRequested()) return false;
    }
    return false;
}

bool newBattle() {
    ScenarioRec& s = gScenario;
    gForceBroken[0] = gForceBroken[1] = 0;
    gWideRiver = 0;
    gBeach = 0;
    gMineBuy = 0;
    // A new battle buys both forces: preset forces left from a scenario would leave it without a
    // purchase phase and nobody to play it.
    gPresetForces = 0;
    // Units and formations of the previous battle go before the set-up, so the purchases start
    // from empty sides.
    removeSideFormations(0);
    removeSideFormations(1);
    removeSideUnits(0);
    removeSideUnits(1);
    const int16_t limitA = randomBelow(4);
    const int16_t limitB = randomBelow(4);
    s.turnLimit = static_cast<uint8_t>(limitA + limitB + 15);

    // setUpWithReadableForces takes a 1 here as leaving the set-up, so a value left from earlier
    // play must go first.
    gMoveInterrupted = 0;
    const bool setUp = setUpWithReadableForces();
    // Icon sets are chosen even when the set-up was left, since the test comes after. A nation
    // number of 100 or more uses entry 0.
    for (int side = 0; side < 2; ++side)
        gSideIconSet[side] = gNationIconSet[s.nation[side] < 100 ? s.nation[side] : 0];
    if (gSideIconSet[1] == gSideIconSet[0]) gSideIconSet[1] = 3;
    if (!setUp) return false;

    setHintBox(1, 2, 534, 16);
    assignMapEdgesByNations();
    gLightLevel = 5;
    const uint8_t visibility = s.visibility; // the set-up screen's visibility stands
    calls().chooseBattleLocation();
    s.visibility = visibility;
    allocateAirStrikes();
    // The sum is formed in 32 bits and then held to a byte: 260 is stored as 255, where a plain
    // cast would wrap to 4.
    const int32_t limit = int32_t(s.turnLimit) + computeTurnLimit(static_cast<int16_t>(s.location));
    s.turnLimit = static_cast<uint8_t>(std::clamp<int32_t>(limit, 0, 255));
    s.windDirection = static_cast<uint8_t>(randomBelow(6));
    std::memset(gLosList, 0, sizeof gLosList);
    calls().buildMap();

    gSpent = 0;
    // The points depend on the year and mission, so they are worked out after the set-up screen.
    gAllowed = sideZeroPoints();
    if (!buySideZero()) return false;
    if (gPresetForces) return true;
    // The phase moves on before the hand-over, so the saved battle resumes at side 1's purchase.
    s.battlePhase = kPhaseSide1Buys;
    calls().showSecurityMenu(0);
    if (playerHasPassword(0) || gSideControl == 2) {
        handOverSave(playerHasPassword(0));
        return false;
    }
    return true;
}

bool sideOnePurchase() {
    ScenarioRec& s = gScenario;
    // Must come before gSpent is cleared: side 1's allowance is worked out from what side 0 spent
    // and was allowed.
    gAllowed = sideOnePoints();
    gSpent = 0;
    if (!gPresetForces) {
        if (twoHumansAtOneMachine()) {
            if (!buySideOneByHand()) return false;
            s.battlePhase = kPhaseSide1DeploysAtOnce;
            calls().lineUpBothSides();
            calls().showDeployMenu(1);
            if (playerLeft()) return false;
            // The save made here resumes at the line-up. sideOneDeployment then shows side 0's
            // menu, since side 1 has just deployed, and the battle goes on to the turns.
            s.battlePhase = kPhaseLineUp;
            handOverSave(false);
            return false;
        }
        if (gCompBuy[1] == 0) {
            if (!buySideOneByHand()) return false;
        } else {
            gMineBuy = 0;
            calls().runComputerPurchase(1);
            calls().showBoughtUnits(1);
            keepSideOneMineBuy();
        }
    }
    s.battlePhase = kPhaseLineUp;
    calls().showSecurityMenu(1);
    return !playerLeft();
}

void lineUp() {
    calls().lineUpBothSides();
    gScenario.battlePhase = kPhaseSide1Deploys;
    // The call carries on after this save, unlike the one in sideOneDeployment.
    if (playerHasPassword(1)) calls().autoSavePbemGame(1, 0);
}

// Side 1's deployment; false when the call ends here. Sets *toTurns when two humans at one machine
// go straight to the turns.
bool sideOneDeployment() {
    ScenarioRec& s = gScenario;
    s.currentTurn = 0;
    if (twoHumansAtOneMachine()) {
        calls().lineUpBothSides();
        calls().showDeployMenu(0);
        if (playerLeft()) return false;
        // Jumping to side 0's turn makes runBattle skip the section for side 0's deployment, which
        // the menu above has covered.
        s.battlePhase = kPhaseSide0Turn;
        return true;
    }
    deploySide(1);
    if (playerLeft()) return false;
    // Set before the automatic save, so side 0 opens it at its own deployment.
    s.battlePhase = kPhaseSide0Deploys;
    if (playerHasPassword(0)) {
        calls().autoSavePbemGame(0, 0);
        return false;
    }
    return true;
}

bool sideZeroDeployment() {
    ScenarioRec& s = gScenario;
    s.currentTurn = 0;
    deploySide(0);
    if (playerLeft()) return false;
    s.battlePhase = kPhaseSide0Turn;
    // Both sides are entrenched here, once neither has any deployment left to do.
    calls().entrenchSide(0);
    calls().entrenchSide(1);
    if (playerHasPassword(1)) calls().autoSavePbemGame(1, 0);
    return true;
}

void endBattle() {
    gScenario.battlePhase = kPhaseOver;
    calls().scoreBattle();
}

void battleStart() {
    // The view belongs to side 1 when it alone is human; in the other cases side 0 is shown.
    gDisplaySide = gSideControl == 0 ? 1 : 0;
    calls().openingFire();
    calls().endSideTurn(0);
    calls().endSideTurn(1);
    // Set last: turnLoop starts the battle on turn 0, so this keeps the opening fire from being
    // repeated.
    gScenario.currentTurn = 1;
}

// The turns until the battle ends or the call returns for a hand-over.
void turnLoop() {
    ScenarioRec& s = gScenario;
    for (;;) {
        // A password for side 1 means play by mail: a half-turn then ends in a save and usually a
        // return, instead of running on to the other side.
        const bool secure = playerHasPassword(1);
        bool going = false;
        if (s.battlePhase == kPhaseSide0Turn) {
            if (s.currentTurn == 0) battleStart();
            // Returning here leaves phase and turn as they are, so the battle can resume at the
            // same half-turn.
            if (humanRunThisTurn(0) && calls().showTurnStartMenu(0) == 0) return;
            if (s.currentTurn > 98) return endBattle();
            // Despite its name, this also runs after a human's turn menu. In mail play it waits
            // until the player has ended the turn.
            if (!secure || gTurnEnded == 1) calls().runComputerTurn(0);
            going = isBattleContinuing();
            if (secure) {
                if (going) {
                    if (gTurnEnded == 1) {
                        calls().endSideTurn(0);
                        s.battlePhase = kPhaseSide1Turn;
                    }
                    // Saved even when the turn was not ended. The phase is then unchanged, so the
                    // same side goes on from this file.
                    calls().emailSave(0);
                    return;
                }
                calls().endSideTurn(0);
                if (s.currentTurn > 98) {
                    // One finished phase stands during scoring and the other goes into the save.
                    // runBattle takes either as finished and just shows the report.
                    s.battlePhase = kPhaseEmailOver8;
                    calls().scoreBattle();
                    s.battlePhase = kPhaseEmailOver9;
                } else {
                    // The end test failed before turn 99, so side 1 still gets its half-turn.
                    s.battlePhase = kPhaseSide1Turn;
                }
                calls().emailSave(0);
            } else if (going) {
                calls().endSideTurn(0);
                s.battlePhase = kPhaseSide1Turn;
            }
            calls().afterHalfTurn(0);
            if (playerHasPassword(0)) return;
        }
        bool side1TestOnly = false;
        if (s.currentTurn > 98) {
            if (!secure) return endBattle();
            // In mail play a battle already past turn 98 skips side 1's menu and moves, but still
            // gets the closing score and save below.
            side1TestOnly = true;
        }
        if (s.battlePhase == kPhaseSide1Turn || side1TestOnly) {
            if (!side1TestOnly) {
                if (humanRunThisTurn(1) && calls().showTurnStartMenu(1) == 0) return;
                if (!secure || gTurnEnded == 1) calls().runComputerTurn(1);
            }
            going = isBattleContinuing();
            if (secure) {
                if (going) {
                    if (gTurnEnded == 1) {
                        calls().endSideTurn(1);
                        s.battlePhase = kPhaseSide0Turn;
                        // Counted here because the return below skips the increment at the end of
                        // the loop.
                        s.currentTurn = static_cast<uint8_t>(s.currentTurn + 1);
                    }
                } else {
                    s.battlePhase = kPhaseEmailOver9;
                    calls().scoreBattle();
                    s.battlePhase = kPhaseEmailOver8;
                    // Puts the saved battle past the last playable turn, so later tests see it as
                    // over.
                    s.currentTurn = 99;
                }
                calls().emailSave(1);
                return;
            }
            if (going) {
                calls().endSideTurn(1);
                s.battlePhase = kPhaseSide0Turn;
            }
            calls().afterHalfTurn(1);
        }
        // Tested before the turn is counted, so the limit is compared with the turn just played.
        // After turn 98 the count reaches 99 and the battle ends whatever the test said.
        going = isBattleContinuing();
        if (s.currentTurn < 99) s.currentTurn = static_cast<uint8_t>(s.currentTurn + 1);
        if (!going || s.currentTurn >= 99) return endBattle();
    }
}

} // namespace

BattleDriverCalls gBattleDriverCalls = kGameCalls;

void resetBattleDriverCalls() {
    gBattleDriverCalls = kGameCalls;
}

uint16_t sideZeroPoints() {
    const int16_t draw = randomBelow(2500);
    // For year 44 and a draw of 1000 this gives 1000 - 200 + 500 = 1300. Early years can go below
    // zero: year 40 with a draw of 0 gives -100, which the clamp turns into 0.
    int32_t points = int32_t(draw) + (int32_t(gScenario.year) - 46) * 100 + 500;
    // A preset replaces the draw and is read as unsigned, so a stored -25536 means 40000. The cap
    // for mission 3 comes later and so applies to presets too.
    if (gPref[80] != 0) points = static_cast<uint16_t>(gPref[80]);
    if (gScenario.mission[0] == 3) points = std::min<int32_t>(points, 26000);
    return static_cast<uint16_t>(std::clamp<int32_t>(points, 0, 65535));
}

uint16_t sideOnePoints() {
    // Caps the shared total itself, so gAllowed must still hold side 0's allowance at this point.
    gSpent = std::min(gSpent, gAllowed);
    int32_t points;
    if (gScenario.mission[0] == 1 && gScenario.mission[1] == 1) {
        points = gSpent;
    } else {
        const int16_t mission = gScenario.mission[1] < 4 ? gScenario.mission[1] : 0;
        // The factor is in tenths: with a factor of 15, 2000 points spent give side 1 3000.
        points = int32_t(gSpent) * kSideOnePointsFactor[mission] / 10;
    }
    if (gPref[81] != 0) points = static_cast<uint16_t>(gPref[81]);
    return static_cast<uint16_t>(std::clamp<int32_t>(points, 0, 65535));
}

void runBattle() {
    ScenarioRec& s = gScenario;
    clearActiveButtonLists();
    gCamp = 0;
    gBattleAbandoned = 0;
    gEditorMode = 0;
    s.campaignBattle = 0;
    resetTurnTallies();

    if (s.battlePhase == kPhaseEmailOver8 || s.battlePhase == kPhaseEmailOver9) {
        calls().showBattleReport();
        return;
    }
    // Only side 0's turn goes straight to the turns: a battle resumed in side 1's turn passes the
    // sections (none of which runs) so that a key left from before the save is forgotten.
    if (s.battlePhase != kPhaseSide0Turn) {
        // The order of these tests is the order of the phases. A section that changes battlePhase
        // lets a later test match in the same call, so moving one would leave its phase to fall
        // through to the turn loop.
        if (s.battlePhase == kPhaseSide1DeploysAtOnce && !resumeAtOneMachine()) return;
        if (s.battlePhase == kPhaseNewBattle && !newBattle()) return;
        if (s.battlePhase == kPhaseTournamentStart) {
            // The phase is advanced before the save, so the first player to load it begins with
            // side 1's purchase.
            s.battlePhase = kPhaseSide1Buys;
            calls().autoSavePbemGame(0, 1);
            return;
        }
        if (s.battlePhase == kPhaseSide1Buys && !sideOnePurchase()) return;
        if (s.battlePhase == kPhaseLineUp) lineUp();
        if (s.battlePhase == kPhaseSide1Deploys && !sideOneDeployment()) return;
        if (s.battlePhase == kPhaseSide0Deploys && !sideZeroDeployment()) return;
        gInterruptRequest = 0;
    }
    turnLoop();
}

void generateLocationMap() {
    const MapGeneratorPreset& p = prepareMapForLocation();
    generateRandomMap(p.streamLevel, p.hillDensity, p.urbanisation, p.treeLevel, p.maxHillHeight,
                      p.hillBaseSize, p.grassLevel, p.roughLevel);
}

// ---- The end test ----

namespace {
// total counts units on the map, fit is a score of usable units plus objectives, and held counts
// objectives. Because of the objectives, fit can be larger than total.
struct SideStrength {
    int16_t total = 0;
    int16_t fit = 0;
    int16_t held = 0;
};

SideStrength sideStrength(int side) {
    SideStrength st;
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side || r.offMap) continue;
        ++st.total;
        if (r.status < 2) ++st.fit;
    }
    for (int i = 0; i < 21; ++i) {
        if (gScenario.objectiveOwner[i] != side) continue;
        // An objective weighs as much as nine fit units: 2 fit units and one objective give 11.
        st.fit = static_cast<int16_t>(st.fit + 9);
        ++st.held;
    }
    return st;
}

bool airTransportKeepsGoing() {
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        // Units of both sides count, so one such unit without losses keeps the battle going for
        // everyone.
        const uint8_t c = gUnit[u].unitClass;
        if ((c == 47 || c == 60 || c == 61) && gUnit[u].lossPoints == 0) return true;
    }
    return false;
}

bool reinforcementToCome() {
    for (int u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        const uint8_t t = gUnit[u].reinforceTurn;
        // A turn of 0 means no reinforcement. One due in the current turn still counts as to come.
        if (t != 0 && t >= gScenario.currentTurn) return true;
    }
    return false;
}
} // namespace

// More than a question: a call can lengthen turnLimit, move currentTurn and rewrite gForceBroken.
// Callers should keep the result rather than ask twice, as a second call may draw again and answer
// differently.
bool isBattleContinuing() {
    ScenarioRec& s = gScenario;
    if (gCheatMode && gCheatResult >= 1) {
        s.currentTurn = s.turnLimit;
        return false;
    }
    if (s.currentTurn > 98) return false;
    gForceBroken[0] = gForceBroken[1] = 0;
    const SideStrength zero = sideStrength(0);
    // Before the limit these two reasons outrank the strength tests, so a side with nothing on the
    // map yet does not end the battle. Both broken flags are then left at 0.
    if (s.currentTurn < s.turnLimit) {
        if (airTransportKeepsGoing()) return true;
        if (reinforcementToCome()) return true;
    }
    if (zero.fit == 0) return s.currentTurn <= s.turnLimit;
    // Broken means less than a third fit: of 10 units, 3 fit give 9 < 10 and break the side, while
    // 4 give 12 and do not. A broken side that holds an objective fights on.
    if (3 * zero.fit < zero.total) gForceBroken[0] = 1;
    if (gForceBroken[0] && zero.held == 0) return false;
    const SideStrength one = sideStrength(1);
    if (one.fit == 0) return false;
    if (3 * one.fit < one.total) gForceBroken[1] = 1;
    if (gForceBroken[1] && one.held == 0) return false;
    if (pbemPasswordSet(0)) return s.currentTurn != s.turnLimit;
    // Scenario battles stop at their limit and do not reach the random extension below.
    if (s.scenarioBattle == 1) return s.currentTurn < s.turnLimit;
    if (s.currentTurn == s.turnLimit && s.turnLimit != 0) {
        const int16_t extra = randomBelow(99);
        // On the last turn a draw below 25 adds a turn: limit 20 becomes 21. The new last turn can
        // be extended in the same way.
        if (extra < 25) s.turnLimit = static_cast<uint8_t>(s.turnLimit + 1);
    }
    if (s.turnLimit != 0) return s.currentTurn <= s.turnLimit;
    const int16_t late = randomBelow(10);
    // Without a limit the end is drawn: on turn 25 a draw of 5 gives 30 and play goes on, while 6
    // gives 31 and ends it.
    return late + s.currentTurn <= 30;
}

// ---- Air strikes ----

void allocateAirStrikes() {
    ScenarioRec& s = gScenario;
    // Cleared first, so the early returns below leave both sides without strikes.
    gAirControl[0] = gAirControl[1] = 0;
    const int a = s.nation[0] < 100 ? s.nation[0] : 0;
    const int b = s.nation[1] < 100 ? s.nation[1] : 0;

    // The points compare as signed 16-bit numbers, so a value above 32767 counts as negative.
    int16_t p = 0;
    if (gPref[80] != 0) p = gPref[80];
    if (gPref[81] != 0 && gPref[81] >= p) p = gPref[81];
    if (gAllowed != 0 && static_cast<int16_t>(gAllowed) >= p) p = static_cast<int16_t>(gAllowed);
    // Whole steps of 2000 above 4000: 9000 points give (9000 - 4000) / 2000 = 2.
    const int16_t bonus = p <= 4000 ? 0 : static_cast<int16_t>((p - 4000) / 2000);
    const int16_t era = airEra(s.year);
    // A fixed number for one side also spares the other side the draws that could cancel all
    // strikes.
    const bool fixedAir = gPref[38] >= 0 || gPref[39] >= 0;

    if (!fixedAir) {
        if (s.year < 70 && s.season == 2) {
            const int16_t winter = randomBelow(50);
            if (winter < 20) return;
        }
        const int16_t none = randomBelow(99);
        if (none < 2) return;
        if (s.year < 80 && s.visibility < 20) {
            const int16_t murk = randomBelow(15);
            // Poor visibility makes cancelling likelier: at 5 a draw of 8 ends it, while a draw of
            // 5 goes on.
            if (murk > s.visibility) return;
        }
    }

    const int16_t boundA = gAirStrikeTable[a][era];
    const int16_t boundB = gAirStrikeTable[b][era];
    int16_t drawA = randomBelow(boundA);
    int16_t drawB = randomBelow(boundB);
    if (drawA != drawB) {
        // References, so the changes land in drawA and drawB. Unequal draws leave the larger side
        // with the difference: 5 and 2 become 3 and 0. Equal draws are both kept.
        int16_t& more = drawA > drawB ? drawA : drawB;
        int16_t& less = drawA > drawB ? drawB : drawA;
        more = static_cast<int16_t>(more - less);
        less = 0;
        const int16_t doubling = randomBelow(5);
        // A small lead may double: 3 against a draw of 4 becomes 6, while 4 against 4 stays.
        if (more < doubling) more = static_cast<int16_t>(more * 2);
    }
    const int16_t redo = randomBelow(100);
    if (redo > 85 && boundA > 0 && boundB > 0) {
        const int16_t againA = randomBelow(boundA);
        const int16_t againB = randomBelow(boundB);
        // This second draw replaces the first result and gives both sides 1 to 3 strikes, without
        // the points bonus.
        drawA = std::clamp<int16_t>(againA, 1, 3);
        drawB = std::clamp<int16_t>(againB, 1, 3);
    } else {
        // The bonus enlarges strikes a side already has; a side at 0 stays at 0.
        if (drawA != 0) drawA = static_cast<int16_t>(drawA + bonus);
        if (drawB != 0) drawB = static_cast<int16_t>(drawB + bonus);
    }

    const auto isUs = [](int n) { return n == 12 || n == 13; };
    const auto isVietnamFoe = [](int n) { return n == 72 || n == 23 || n == 58; };
    // The two nation groups do not overlap, so passing both tests means one side comes from each.
    if (isAvailableOnBattleDate(1, 60, 12, 73) && (isUs(a) || isUs(b)) &&
        (isVietnamFoe(a) || isVietnamFoe(b))) {
        const int16_t chance = randomBelow(99);
        if (chance > 80) {
            if (isUs(a))
                drawA = std::max<int16_t>(drawA, 1);
            else
                drawB = std::max<int16_t>(drawB, 1);
        }
    }
    // Applied last, so a fixed number overrides every draw and bonus above. A negative setting
    // leaves the drawn value, and campaign battles ignore both settings.
    if (s.campaignBattle == 0) {
        if (gPref[38] >= 0) drawA = gPref[38];
        if (gPref[39] >= 0) drawB = gPref[39];
    }
    gAirControl[0] = static_cast<uint8_t>(std::clamp<int16_t>(drawA, 0, 255));
    gAirControl[1] = static_cast<uint8_t>(std::clamp<int16_t>(drawB, 0, 255));
}
