/*
 * Plays a chain of battles as a state machine on gScenario.battlePhase. Phase 0 prepares a battle,
 * 1 lets the player deploy, 2 deploys the computer, 3 and 4 are the half turns of sides 0 and 1,
 * and 5 marks a scored battle whose aftermath leads back to 0. The loop can be entered at any
 * phase, so a campaign under way resumes where it stood. A turn count above 98 signals that the
 * player is leaving, and a year at the end mark closes the campaign.
 */
#include "campaign/generated.h"

#include <cstring>

#include "ai/deployment.h"
#include "ai/fire_support.h"
#include "battleui/battle_state.h"
#include "battleui/build_menu.h"
#include "battleui/lineup.h"
#include "campaign/battle_steps.h"
#include "campaign/core_reset.h"
#include "campaign/long_campaign.h"
#include "campaign/missions.h"
#include "campaign/rebuild.h"
#include "campaign/setup_screen.h"
#include "campaign/special_battles.h"
#include "campaign/summary.h"
#include "frontend/battle_driver.h"
#include "frontend/clear_side.h"
#include "frontend/location.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/report.h"
#include "frontend/scoring.h"
#include "frontend/turn_limit.h"
#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "rules/air.h"
#include "rules/endturn.h"
#include "rules/experience.h"
#include "rules/transport.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/sysglue.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"

namespace {
// Years count from 1900. The generated campaign's mark, 121, lies one past 2020, the last year
// advanceCampaignDate lets through.
constexpr uint8_t kCampaignOver = 121, kLongCampaignOver = 100;

void hourglass(bool on) {
    shellSelectCursor(on ? 2 : 0);
}

// The location generator reads the campaign's terrain from its own global.
void chooseCampaignLocation() {
    gCampTerrain = gScenario.campTerrain;
    chooseBattleLocation();
}

// Run once for a new campaign, so the totals grow over all its battles.
void clearLossTotals() {
    std::memset(gScenario.menLostTotal, 0, sizeof gScenario.menLostTotal);
    std::memset(gScenario.lossesTotal, 0, sizeof gScenario.lossesTotal);
}

// The map of the battle's location: the header's random byte, the map edges, an empty map and the
// generator with the location's preset, built once as a single battle builds it (the generator
// places the objectives).
void buildCampaignMap() {
    hourglass(true);
    const int16_t wind = randomBelow(6);
    gScenario.windDirection = uint8_t(wind);
    assignMapEdgesByNations();
    clearMap();
    generateLocationMap();
    hourglass(false);
}

// The battle points preferences act only on the campaign's first purchase.
void holdCampaignPointPreferences() {
    holdPreferenceForCampaign(PREF_POINT0, 0);
    holdPreferenceForCampaign(PREF_POINT1, 0);
}

bool campaignOver(bool longCampaign) {
    return gScenario.year >= (longCampaign ? kLongCampaignOver : kCampaignOver);
}

// Phase 0 of the loop: the next battle is drawn, its map built and both forces bought. False when
// the player left the support purchase or a side's order of battle is refused.
bool prepareBattle(bool longCampaign) {
    ScenarioRec& g = gScenario;
    // Two draws of 0 to 3 give a base of 15 to 21 turns, with 18 the likeliest. The part that
    // depends on the location is added further down, once the location is known.
    const int16_t first = randomBelow(4);
    const int16_t second = randomBelow(4);
    g.turnLimit = uint8_t(15 + first + second);
    if (!longCampaign) gLocationUrban = 0;
    g.currentTurn = 0;
    clearPlaceName();
    if (longCampaign) {
        // A special battle rolled after a river or beach battle is not fought on the same water.
        if (gBeach == 1 || gWideRiver == 1) {
            gSpecialBattle = 0;
            gSpecialBattleNotice = 0;
        }
        // The mission choice may itself schedule a special battle, which is why gSpecialBattle is
        // tested again before the rebuild menu.
        if (gSpecialBattle == 0 && g.battlesFought != 0) {
            resetBattleMapFlags();
            chooseCampaignMissions();
            refitCoreUnits();
            if (gSpecialBattle == 0) runRebuildMenu();
        } else if (showSpecialBattle(gSpecialBattle) == 2) {
            gSpecialBattle = 0;
            gSpecialBattleNotice = 0;
            runRebuildMenu();
        }
        // The class ends as the largest of three draws. When the notice is set, the class already
        // held stands in for the first draw, so it can rise but not fall.
        if (gSpecialBattleNotice != 1) gVisibilityClass = randomBelow(6);
        const int16_t a = randomBelow(6);
        const int16_t b = randomBelow(6);
        const int16_t larger = a > b ? a : b;
        if (larger > gVisibilityClass) gVisibilityClass = larger;
        chooseCampaignLocation();
    } else if (gSpecialBattle == 0 && g.battlesFought != 0) {
        // The opponent must be set before the missions, since the mission roll is shifted by both
        // nations.
        g.nation[1] = uint8_t(drawCampaignOpponent(false));
        chooseCampaignMissions();
        gVisibilityClass = drawCampaignVisibility();
        chooseCampaignLocation();
        refitCoreUnits();
        if (gSpecialBattle == 0) {
            runRebuildMenu();
        } else if (showSpecialBattle(gSpecialBattle) == 2) {
            gSpecialBattle = 0;
            gSpecialBattleNotice = 0;
            runRebuildMenu();
        }
    }
    // Refusal comes before the map is built and leaves battlePhase at 0, so a later entry prepares
    // the battle anew. Leaving the support purchase below works the same way.
    if (!campaignForcesReadable()) return false;
    campaignAllocateAirStrikes();
    hourglass(true);
    g.turnLimit = uint8_t(g.turnLimit + computeTurnLimit(int16_t(g.location)));
    hourglass(false);
    buildCampaignMap();
    gMineBuy = 0;
    // A visit to the preferences on the way here read the player's file back in.
    holdCampaignPointPreferences();
    if (!campaignBattlePoints(0)) return false;
    lineUpBothSidesAtEdges(-1);
    // Set last, once map, forces and line-up are all ready.
    g.battlePhase = 1;
    return true;
}

// The turns while the battle goes on: each pass plays side 0's half turn and then side 1's, and
// the end test follows the pass, as in the other campaigns' turn loops.
void playTurns() {
    ScenarioRec& g = gScenario;
    do {
        // A battle resumed in phase 4 skips this block and starts with side 1's half turn.
        if (g.battlePhase == 3) {
            // Turn 0 exists only for the opening bombardments. Ending both sides' turns once
            // closes it, and the same pass goes on to play turn 1.
            if (g.currentTurn == 0) {
                takeAircraftOffMap();
                planComputerOpeningBombardment(0);
                planComputerOpeningBombardment(1);
                endSideTurn(0);
                endSideTurn(1);
                g.currentTurn = 1;
            }
            if (gSideControl != 3 || gInterruptRequest == 1) campaignTurnStartMenu(0);
            // Inside a do-while, continue jumps to the condition at the bottom, so
            // campaignBattleContinues is still asked before the loop stops.
            if (g.currentTurn > 98) {
                gQuitToMainMenu = 1;
                continue;
            }
            campaignComputerTurn(0);
            endSideTurn(0);
            g.battlePhase = 4;
        }
        if (g.battlePhase == 4) {
            campaignComputerTurn(1);
            endSideTurn(1);
            g.battlePhase = 3;
            // The count rises only after side 1's half, so both sides play under the same turn
            // number.
            g.currentTurn = uint8_t(g.currentTurn + 1);
        }
    } while (campaignBattleContinues());
}

// The steps after a scored battle, up to the summary. Answers false when the loop must stop at
// once (nothing further to do this pass).
void betweenBattles(bool longCampaign) {
    ScenarioRec& g = gScenario;
    if (longCampaign) drawActionMenuFrame(kPaneScreen, 0, false);
    g.battlePhase = 0;
    // Must come before the reset, which deletes lost core crews and cuts their links. The update
    // and refit after it then see only the units that carry over.
    remanVehiclesAtStart();
    resetCoreAfterBattle();
    updateUnitsBetweenBattles();
    refitCoreUnits();
    // Counted before the date moves, because advanceCampaignDate compares this count with the
    // campaign's length: after battle 10 of 10 it must read 10.
    g.battlesFought = uint16_t(g.battlesFought + 1);
    if (longCampaign) {
        showCampaignSummary(false);
        return;
    }
    // A special battle follows at once: the month stands still and neither the end date nor the
    // battle count is tested until an ordinary step.
    if (!rollSpecialBattle()) advanceCampaignDate();
    showCampaignSummary(false);
}
} // namespace

int16_t drawCampaignOpponent(bool withKoreaRule) {
    const ScenarioRec& g = gScenario;
    // Entry 0 of campNations is the player's own nation, so the draw starts at 1.
    const int16_t pick = randomOneTo(3);
    int16_t nation = g.campNations[pick];
    // The swap needs nation 19 among the three opponents; otherwise 14 stays.
    if (withKoreaRule && nation == 14 && g.year == 50 && g.month >= 6 && g.month <= 10) {
        for (int p = 1; p <= 3; ++p)
            if (g.campNations[p] == 19) nation = 19;
    }
    return nation;
}

int16_t drawCampaignVisibility() {
    int16_t best = 0;
    // The best of three leans towards high classes: 5 comes up in 91 of 216 cases, 0 in just one.
    for (int i = 0; i < 3; ++i) {
        const int16_t draw = randomBelow(6);
        if (draw > best) best = draw;
    }
    return best;
}

uint16_t firstCampaignPurchasePoints() {
    // Drawn even when the preference replaces it, so the random sequence does not depend on the
    // preference. A start in 1946 gives 450 to 699 points, one in 1980 gives 2150 to 2399.
    const int16_t draw = randomBelow(250);
    int32_t points = int32_t(draw) + (int32_t(gScenario.campStartYear) - 46) * 50 + 450;
    if (gPref[PREF_POINT0] != 0) points = uint16_t(gPref[PREF_POINT0]);
    if (points < 0) points = 0;
    if (points > 65535) points = 65535;
    return uint16_t(points);
}

void advanceCampaignDate() {
    ScenarioRec& g = gScenario;
    int32_t accum = int32_t(g.campDateAccum) + g.campDateStep;
    int32_t month = g.month, year = g.year;
    // The accumulator counts hundredths of a month. With 60 held and a step of 150 it reaches 210:
    // two months pass and 10 are kept for the next battle.
    while (accum >= 100) {
        accum -= 100;
        if (++month > 12) {
            month = 1;
            ++year;
        }
        if (year > g.campEndYear || year > 120 || (year == g.campEndYear && month > g.campEndMonth))
            year = kCampaignOver;
    }
    // Outside the loop, so the last battle ends the campaign even when the step was too small to
    // change the month.
    if (g.battlesFought >= g.campBattleCount) year = kCampaignOver;
    g.campDateAccum = int16_t(accum);
    g.month = uint8_t(month);
    // Once over, the year stays at the end mark: further month steps do not move it on.
    g.year = uint8_t(year > kCampaignOver ? kCampaignOver : year);
}

void beginNewCampaign(uint8_t kind, uint8_t air[2]) {
    removeSideFormations(0);
    removeSideFormations(1);
    removeSideUnits(0);
    removeSideUnits(1);
    gSideControl = 1;
    gCampNum = kind;
    // Saved before being zeroed. The caller holds the values through the core purchase and puts
    // them back afterwards.
    air[0] = gAirControl[0];
    air[1] = gAirControl[1];
    gAirControl[0] = gAirControl[1] = 0;
    gCamp = 1;
    gSpent = 0;
    gMineBuy = 0;
    gMoney = 0;
    gScenario.battlesFought = 0;
}

void runCampaignBattles(bool longCampaign) {
    ScenarioRec& g = gScenario;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        requestMiniMapRefresh();
        holdCampaignPointPreferences();
        // Returning here leaves the campaign under way but the battle unprepared.
        if (g.battlePhase == 0 && !prepareBattle(longCampaign)) return;
        if (g.battlePhase == 1) {
            g.currentTurn = 0;
            hourglass(false);
            campaignDeployMenu(0);
            // The turn was set to 0 just before the menu, so a value above 98 can only have come
            // from it and means leave.
            if (g.currentTurn > 98) return;
            g.battlePhase = 2;
        }
        if (g.battlePhase == 2) {
            g.currentTurn = 0;
            deployComputerSide(1);
            if (g.currentTurn > 98) return;
            g.battlePhase = 3;
            entrenchSide(0);
            entrenchSide(1);
            if (!longCampaign && gSpecialBattleNotice == 1) showSpecialBattle(gSpecialBattle);
        }
        if (g.battlePhase == 3 || g.battlePhase == 4) playTurns();
        // Leaves without scoring, so a battle broken off by quitting does not count as fought.
        if (g.currentTurn > 98 && gQuitToMainMenu == 1) return;
        bool commandLost = false;
        // Phase 5 on entry means the battle was scored earlier; this test keeps it from being
        // scored twice.
        if (g.battlePhase != 5) {
            scoreBattle();
            if (isCommandUnitLost(0)) {
                showSpecialBattle(99);
                // Losing the command unit ends the campaign through the year mark. The
                // between-battle steps are skipped and the final summary follows below.
                g.year = longCampaign ? kLongCampaignOver : kCampaignOver;
                commandLost = true;
            } else {
                closeButtonList(&gBattleButtons);
                // Set before the save is offered, so a game saved there resumes with the
                // between-battle steps.
                g.battlePhase = 5;
                campaignOfferSave();
            }
        }
        if (!commandLost && g.battlePhase == 5) betweenBattles(longCampaign);
        if (campaignOver(longCampaign)) {
            showCampaignSummary(true);
            if (longCampaign) showBattleReport();
            return;
        }
    }
}

void runGeneratedCampaign() {
    ScenarioRec& g = gScenario;
    // A nonzero campaignBattle means a campaign is under way, and the whole set-up is passed over.
    if (g.campaignBattle == 0) {
        uint8_t air[2];
        beginNewCampaign(1, air);
        gQuitToMainMenu = 0;
        if (!showCampaignSetupScreen()) return;
        g.nation[0] = uint8_t(g.campNations[0]);
        g.nation[1] = uint8_t(g.campNations[1]);
        clearLossTotals();
        gSpecialBattle = 0;
        gLocationUrban = 0;
        gWideRiver = 0;
        gBeach = 0;
        clearPlaceName();
        g.nation[1] = uint8_t(drawCampaignOpponent(true));
        chooseCampaignMissions();
        // Drops any special battle the mission choice has just scheduled: the first battle is
        // always an ordinary one. A wide river chosen there stays.
        gSpecialBattle = 0;
        gSpecialBattleNotice = 0;
        gVisibilityClass = drawCampaignVisibility();
        chooseCampaignLocation();
        // The tallies feed the support points of later battles, so they start at zero.
        std::memset(g.campaignTallies, 0, sizeof g.campaignTallies);
        gAllowed = firstCampaignPurchasePoints();
        purchaseBattalionHq(0);
        const bool bought = showPurchaseScreen(0) != 0;
        // Restored before the result is tested, so a player who leaves the purchase gets the air
        // strikes back too.
        gAirControl[0] = air[0];
        gAirControl[1] = air[1];
        if (!bought) return;
        // Set only after a completed purchase; until then the next call starts the set-up over.
        g.campaignBattle = 1;
        g.battlePhase = 0;
    }
    runCampaignBattles(false);
    releaseCampaignPreferences();
}
