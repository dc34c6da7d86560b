// The user campaign player: the opening, the node loop with its two carries, the branch by result
// and the campaign's own texts.
#include <cstdio>
#include <cstring>

#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "battleui/battle_state.h"
#include "battleui/build_menu.h"
#include "battleui/lineup.h"
#include "battleui/review.h"
#include "campaign/battle_steps.h"
#include "campaign/carry.h"
#include "campaign/core_reset.h"
#include "campaign/rebuild.h"
#include "campaign/special_battles.h"
#include "campaign/summary.h"
#include "campaign/user_campaign.h"
#include "frontend/battle_driver.h"
#include "frontend/clear_side.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/report.h"
#include "frontend/scoring.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/textpages.h"
#include "rules/air.h"
#include "rules/endturn.h"
#include "rules/experience.h"
#include "rules/reinforce.h"
#include "rules/transport.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {
// The id of the Exit button, also used for a shell quit in showUserCampaignText. It lies above 3,
// so it ends that loop, and it is not 3, so it is not taken for the go-on answer.
constexpr int kEsc = 9999;
// Room for the start offset of each text page; paging forward stops at page index 29.
constexpr int kMaxTextPages = 30;

void hourglass(bool on) {
    shellSelectCursor(on ? 2 : 0);
}

void clearLossTotals() {
    std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
    std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);
}

const UserCampaignRec& rec() {
    return gUserCampaign;
}

// The node values the battle is fought with (the node file's load may have brought others).
void applyNodeWater(int n) {
    gWideRiver = rec().nodeWideRiver[n];
    gBeach = rec().nodeBeach[n];
}

// Called only while campaignBattle is 0. The opening text comes first, so leaving it touches none
// of the values set below. campaignBattle is set at the very end, so a cancelled purchase leaves
// the campaign unstarted and the next run begins here again.
bool startNewCampaign(int16_t number) {
    ScenarioRec& g = gScenario;
    if (!showUserCampaignText(number, 0, 5, "Start", 1)) return false;
    removeSideFormations(0);
    removeSideFormations(1);
    removeSideUnits(0);
    removeSideUnits(1);
    gSideControl = 1;
    gCamp = 1;
    gSpent = 0;
    gMineBuy = 0;
    gMineBuy2 = 0;
    gUsrCampNum = number;
    g.userCampaignNumber = uint16_t(number);
    gMoney = 0;
    g.battlesFought = 0;
    // Takes in the player's own PREF_POINT0. playUserCampaign holds that preference at 0 once its
    // loop starts, so this must be worked out before then.
    gAllowed = userCampaignCorePoints(rec().nodeBuyPoints[0], gPref[PREF_POINT0]);
    g.nation[0] = rec().playerNation;
    g.year = uint8_t(rec().nodeYear[0]);
    g.month = userNodeMonth(rec(), 0);
    g.userCampaignNode = 0;
    std::memset(g.campaignTallies, 0, sizeof g.campaignTallies);
    g.nation[1] = uint8_t(rec().nodeOpponent[0]);
    g.mission[0] = uint8_t(rec().nodeMissions[0][0]);
    g.mission[1] = uint8_t(rec().nodeMissions[0][1]);
    // Stands only while the core is bought: it is 0 again below, and prepareNode then stores the
    // node number here.
    g.location = userCampaignStartLocation(rec());
    clearLossTotals();
    gHomeNation[0] = g.nation[0];
    gHomeNation[1] = g.nation[1];
    // A fixed core is not bought: there is no battalion HQ purchase and no purchase screen, and
    // bought stays true. playUserCampaign flags it for the first carry instead.
    const bool fixed = rec().coreType == 1;
    if (!fixed) purchaseBattalionHq(0);
    // Both sides' air control is zero while the purchase screen runs. It is put back before the
    // answer is tested, so a cancelled purchase restores it too.
    const uint8_t air[2] = {gAirControl[0], gAirControl[1]};
    gAirControl[0] = gAirControl[1] = 0;
    bool bought = true;
    if (!fixed) bought = showPurchaseScreen(0) != 0;
    gAirControl[0] = air[0];
    gAirControl[1] = air[1];
    if (!bought) return false;
    g.battleResult = 0;
    g.campaignBattle = 1;
    g.location = 0;
    g.scenarioBattle = 1;
    return true;
}

// Phase 0: the node's map and forces. False when the driver must return.
bool prepareNode(int16_t number, bool* fixedPending) {
    ScenarioRec& g = gScenario;
    const int n = g.userCampaignNode;
    if (n >= kUserNodes) return false;
    g.location = uint16_t(n);
    g.nation[1] = uint8_t(rec().nodeOpponent[n]);
    g.month = userNodeMonth(rec(), n);
    g.year = uint8_t(rec().nodeYear[n]);
    g.mission[0] = uint8_t(rec().nodeMissions[n][0]);
    g.mission[1] = uint8_t(rec().nodeMissions[n][1]);
    g.visibility = uint8_t(rec().nodeVisibility[n]);
    g.deployLine[0] = rec().nodeDeployLine[n][0];
    g.deployLine[1] = rec().nodeDeployLine[n][1];
    applyNodeWater(n);
    // Tested before the hourglass goes up and before the map is read, so this return has no cursor
    // to put back.
    if (!campaignForcesReadable()) return false;
    g.userCampaignNumber = uint16_t(number);
    g.currentTurn = 0;
    hourglass(true);
    gMineBuy = 0;
    gMineBuy2 = 0;
    if (!readSaveFile(kSaveCampaignMap, number, n, gCampaignMapChunkList)) {
        hourglass(false);
        return false;
    }
    // Node 0 skips this, as startNewCampaign has shown its text and its core is new. On later
    // nodes the core is refitted, remanned and reset ahead of the rebuild menu. Choosing Exit
    // returns with battlePhase still 0, so the node is prepared from the start next time.
    if (n > 0) {
        hourglass(false);
        if (!showUserCampaignText(number, int16_t(n), 5, "Start", 1)) return false;
        refitCoreUnits();
        remanVehiclesAtStart();
        resetCoreAfterBattle();
        runRebuildMenu();
    }
    // The first carry. Its last argument is 1 only for the first node of a new campaign with a
    // fixed core; the flag is cleared right after, so later nodes pass 0.
    carryCoreForce(number, int16_t(n), *fixedPending ? 1 : 0);
    gCampNum = 3;
    *fixedPending = false;
    // A negative count leaves the air strikes to the campaign's own allocation. Any other count
    // goes to side 0 and side 1 gets none: 4 gives 4 and 0, while 0 gives neither side any.
    if (rec().nodeAirStrikes[n] < 0) {
        campaignAllocateAirStrikes();
    } else {
        gAirControl[1] = 0;
        gAirControl[0] = uint8_t(rec().nodeAirStrikes[n]);
    }
    restoreAuxiliaryPositions(1);
    if (!campaignBattlePoints(1)) return false;
    restoreAuxiliaryPositions(0);
    // Raised around the second carry alone, so that code reading the flag can tell it from the
    // first. The carry's result then decides whether only side 0 is lined up or both sides are and
    // side 1 is deployed.
    gSecondCarry = 1;
    const uint8_t carried = carryCoreForce(number, int16_t(n), 0);
    gSecondCarry = 0;
    gCampNum = 3;
    if (carried) {
        lineUpSideAtEdge(0);
    } else {
        lineUpBothSidesAtEdges(-1);
        deployComputerSide(1);
    }
    clearLostUnitsOfSide(0);
    // Written a second time, after the map read and both carries, so that the node's own date
    // holds whatever those steps left behind.
    g.year = uint8_t(rec().nodeYear[n]);
    g.month = userNodeMonth(rec(), n);
    g.campaignBattle = 1;
    gCamp = 1;
    g.turnLimit = uint8_t(rec().nodeTurnLimit[n]);
    gCampNum = 3;
    hourglass(false);
    // Moves on to deployment only when the preparation has succeeded; the main loop goes straight
    // into phase 1 in the same pass.
    g.battlePhase = 1;
    holdReinforcementsOffMap();
    return true;
}

// Plays from the current half turn to the end of the battle. Phase 3 is side 0's half and phase 4
// side 1's, so a game resumed in phase 4 starts with side 1. With a limit of 20, turn 20 is
// played, the counter steps to 21 and the loop stops.
void playTurns(int n) {
    ScenarioRec& g = gScenario;
    do {
        if (shellQuitRequested()) {
            // A turn above 98 means that the player is leaving; playUserCampaign tests for it and
            // returns without scoring.
            g.currentTurn = 99;
            return;
        }
        applyNodeWater(n);
        if (g.battlePhase == 3 && g.currentTurn <= g.turnLimit) {
            bool left = false;
            // Turn 0 exists only straight after deployment. Both opening bombardments and both
            // end-of-turn steps run here, then turn 1 is played in the same pass.
            if (g.currentTurn == 0) {
                takeAircraftOffMap();
                planComputerOpeningBombardment(0);
                planComputerOpeningBombardment(1);
                presentBackBuffer();
                endSideTurn(0);
                endSideTurn(1);
                g.currentTurn = 1;
            }
            if (!(gSideControl == 3 && gInterruptRequest != 1)) campaignTurnStartMenu(0);
            // The menu can raise the turn above 98. Side 0's half is then skipped and the phase
            // stays 3, and the test below keeps side 1 from moving.
            if (g.currentTurn > 98) left = true;
            if (!left) {
                campaignComputerTurn(0);
                endSideTurn(0);
                g.battlePhase = 4;
            }
        }
        if (g.currentTurn <= 98 && g.battlePhase == 4 && g.currentTurn <= g.turnLimit) {
            // Kept across side 1's half and put back if it was 1, so that the request still opens
            // the menu on the next pass.
            const uint8_t interrupt = gInterruptRequest;
            campaignComputerTurn(1);
            endSideTurn(1);
            if (interrupt == 1) gInterruptRequest = 1;
            g.battlePhase = 3;
        }
        if (g.currentTurn > 98) return;
        g.currentTurn = uint8_t(g.currentTurn + 1);
    } while (campaignBattleContinues() && g.currentTurn <= g.turnLimit);
}

// After a scored battle or a resumed phase 5. False when the campaign is over.
bool betweenNodes() {
    ScenarioRec& g = gScenario;
    // The play loop has already moved userCampaignNode on, so this is the node to come, not the
    // one just fought. Below kUserNodeEnd the phase goes back to 0, which makes the loop prepare
    // that node; otherwise the final summary is shown.
    const int m = g.userCampaignNode;
    if (m < kUserNodeEnd) {
        g.battlePhase = 0;
        g.year = uint8_t(rec().nodeYear[m]);
        g.month = userNodeMonth(rec(), m);
        presentBackBuffer();
        remanVehiclesAtStart();
        resetCoreAfterBattle();
        updateUnitsBetweenBattles();
        refitCoreUnits();
        g.battlesFought = uint16_t(g.battlesFought + 1);
        showCampaignSummary(false);
        return true;
    }
    updateUnitsBetweenBattles();
    g.battlesFought = uint16_t(g.battlesFought + 1);
    showCampaignSummary(true);
    return false;
}
} // namespace

void showUserCampaignPopup(const char* message, bool untilKey) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    char text[64];
    std::snprintf(text, sizeof text, "%.60s", message);
    // A line wider than the strip widens it about the same middle, so that it starts inside the
    // screen.
    int width = 260;
    // The width runs from 260 to 636 about the middle at ox + 320. A text 300 wide needs 304, so
    // the strip spans ox + 168 to ox + 472.
    const int needed = textWidth(text) + 4;
    if (needed > width) width = needed < 636 ? needed : 636;
    const int left = ox + 320 - width / 2;
    const int pane = openPopupPane(left, oy + 41, left + width, oy + 41 + 14);
    if (pane < 0) return; // no pane free: nothing is shown
    printCentred(width, 12, 1, 1, "%s", text);
    presentBackBuffer();
    if (untilKey) {
        waitForKeyOrClick();
        // Clears the key that closed the pop-up, so that it is not read again as the next screen's
        // input.
        gLastKey = 0;
    } else {
        waitOrKey(1000);
    }
    closePopupPane(pane);
}

namespace {
// Each pass of the loop takes one node through its phases, and a resumed game joins at its saved
// battlePhase. The many early returns leave the held preferences for runUserCampaign to release.
void playUserCampaign(int16_t number) {
    ScenarioRec& g = gScenario;
    clearLastStateMessage();
    // A file the reader refused was named with its reason already.
    if (!readUserCampaignFile(number) && lastStateMessage()[0]) return;
    // An empty campaign name counts as a failed load when the reader left no message of its own.
    if (gUserCampaign.campaignName[0] == 0) {
        char name[64];
        userCampaignFileName(name, sizeof name, number);
        char message[96];
        std::snprintf(message, sizeof message, "Error loading %.60s [enter]!", name);
        showUserCampaignPopup(message, true);
        return;
    }
    gCampNum = 3;
    bool fixedPending = false;
    if (g.campaignBattle == 0) {
        if (!startNewCampaign(number)) return;
        fixedPending = gUserCampaign.coreType == 1;
    }
    while (!shellQuitRequested()) {
        shellServiceMessages();
        requestMiniMapRefresh();
        // Held in memory only: the player's preferences file keeps its own values.
        holdPreferenceForCampaign(PREF_POINT0, 0);
        holdPreferenceForCampaign(PREF_POINT1, 0);
        if (g.battlePhase == 0 && !prepareNode(number, &fixedPending)) return;
        // A game saved in phase 5 already holds the next node, which may be the end mark and no
        // index into the node tables; 0 stands in for it.
        const int n = g.userCampaignNode < kUserNodes ? g.userCampaignNode : 0;
        if (g.battlePhase == 1) {
            applyNodeWater(n);
            g.currentTurn = 0;
            lineUpBothSidesAtEdges(-1);
            holdReinforcementsOffMap();
            campaignDeployMenu(0);
            if (g.currentTurn > 98) return;
            g.battlePhase = 2;
        }
        if (g.battlePhase == 2) {
            g.currentTurn = 0;
            g.battlePhase = 3;
        }
        for (int side = 0; side < 2; ++side)
            if (gPlayerIsComputer[side] == 0) entrenchSide(int16_t(side));
        refreshUnitFlagMarkers();
        // A game resumed after its battle (phase 5) plays no half turn, but its passes still
        // step the turn on until the end test stops them.
        if (g.battlePhase >= 3 && g.battlePhase <= 5) playTurns(n);
        if (g.currentTurn > 98) return;
        if (gQuitToMainMenu == 1) return;
        // Phase 5 means that the battle is scored and the branch taken, so a resumed game must not
        // do either again.
        if (g.battlePhase != 5) {
            scoreBattle();
            if (isCommandUnitLost(0)) {
                showSpecialBattle(99);
                showCampaignSummary(true);
                return;
            }
            g.battlePhase = 5;
            // The result is limited to -2..2 and shifted to 0..4, which picks both the text and
            // the branch: -2 gives 0, a draw value of 0 gives 2, and 3 gives 4. Text 5 is the
            // opening.
            const int r = g.battleResult < -2 ? -2 : (g.battleResult > 2 ? 2 : g.battleResult);
            showUserCampaignText(number, int16_t(n), int16_t(r + 2), "Go On", 0);
            // The node and phase 5 are both set before the save is offered, so a game saved there
            // resumes after the battle.
            g.userCampaignNode = uint16_t(gUserCampaign.nodeNext[n][r + 2]);
            closeButtonList(&gBattleButtons);
            campaignOfferSave();
        }
        if (!betweenNodes()) return;
    }
}

} // namespace

void runUserCampaign(int16_t number) {
    playUserCampaign(clampUserCampaignNumber(number));
    releaseCampaignPreferences();
}

// Returns 1 to go on and 0 for Exit or a shell quit. Without an Exit button the answer is 1 from
// the start. If neither the node's text nor a fallback has content, the screen is skipped and 1 is
// returned.
uint8_t showUserCampaignText(int16_t number, int16_t node, int16_t textIndex, const char* goOnLabel,
                             uint8_t withExit) {
    stopPaletteCycling();
    closeButtonList(&gBattleButtons);
    uint8_t answer = withExit ? 0 : 1;
    if (textIndex < 0) textIndex = 0;
    if (textIndex > 5) textIndex = 5;
    char file[64];
    userCampaignTextName(file, sizeof file, number, node, textIndex);
    if (dataFileSize(file) <= 0) {
        const char* fallback = userCampaignFallbackText(textIndex);
        if (!fallback || dataFileSize(fallback) <= 0) return 1;
        std::snprintf(file, sizeof file, "%s", fallback);
    }
    shellSelectCursor(0);
    // Each page's start is remembered as it is reached, so paging back redraws from a known
    // offset.
    int32_t offsets[kMaxTextPages] = {};
    int page = 0;
    int32_t next = 0;
    bool redraw = true;
    int id = 0;
    int32_t ox = 0, oy = 0;
    while (id < 3) {
        if (shellQuitRequested()) {
            id = kEsc;
            break;
        }
        if (redraw) {
            redraw = false;
            setPanelPanes(&ox, &oy);
            loadInterfaceShapeFile("zevopen.shp");
            showInterfaceShape("biglcd.shp");
            gCurrentPane = kPaneScreen;
            const int16_t savedBackground = gTextBackground;
            gTextBackground = -1;
            next = drawTextFilePage(file, ox + 40, oy + 40, ox + 580, oy + 400, false, offsets[page]);
            gTextBackground = savedBackground;
            openButtonList(&gBattleButtons, ox + 110, oy + 330, -1, "");
            // A negative offset gives no paging buttons, and 999999 marks the last page, which has
            // no forward button.
            if (next >= 0) {
                if (page > 0)
                    addShapeButton(&gBattleButtons, 1, ox + 540, oy + 415, gInterfaceShape, 25, "%s", "");
                if (next != 999999)
                    addShapeButton(&gBattleButtons, 2, ox + 540, oy + 435, gInterfaceShape, 30, "%s", "");
            }
            addShapeButton(&gBattleButtons, 3, ox + 294, oy + 422, gInterfaceShape, 20, "%s", goOnLabel);
            if (withExit)
                addShapeButton(&gBattleButtons, kEsc, ox + 294, oy + 436, gInterfaceShape, 20, "Exit");
            setActiveButtonList(&gBattleButtons);
            presentBackBuffer();
        }
        shellServiceMessages();
        id = pollButtons(true);
        if (id == 1 && page > 0) {
            --page;
            redraw = true;
        } else if (id == 2 && next >= 0 && next != 999999 && page < kMaxTextPages - 1) {
            ++page;
            offsets[page] = next;
            redraw = true;
        }
        updateStatusLine(0, false);
        updateScreen(); // serves the frame hook too
    }
    if (id == 3) answer = 1;
    presentBackBuffer();
    closeButtonList(&gBattleButtons);
    clearActiveButtonLists();
    return answer;
}
