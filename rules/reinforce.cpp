/*
 * Keeps units with a pending reinforceTurn out of play and brings them on once that turn is
 * reached and a percentage roll succeeds. The hold pass takes them off the map and stamps the same
 * turn on their passengers; the arrival pass clears the turn, places the carrier and then releases
 * the passenger chain. Both passes walk the shared gUnit and gLoc arrays, and passengers are
 * linked through nextPassenger.
 */
#include "rules/reinforce.h"

#include "rules/hooks_move.h"

#include <cstdio>
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/random.h"
#include "state/state.h"

namespace {
bool validUnit(int u) {
    return u >= 0 && u < gUnitCount && u < tqz::kMaxUnits;
}
void activateFormation(int16_t formation) {
    if (formation >= 0 && formation < tqz::kMaxForms) gForm[formation].reactionTurn = 0;
}
} // namespace

void setCarriedReinforcementTurn(int16_t unit, int16_t turn) {
    if (!validUnit(unit)) return;
    int16_t p = gUnit[unit].nextPassenger;
    // The cap on links ends the walk even if the chain loops back on itself; an invalid index ends
    // it earlier.
    for (int links = 0; links < kReinforceChainMax && validUnit(p); ++links) {
        gUnit[p].reinforceTurn = static_cast<uint8_t>(turn);
        p = gUnit[p].nextPassenger;
    }
}

void releaseReinforcementPassengers(int16_t unit) {
    if (!validUnit(unit)) return;
    int16_t p = gUnit[unit].nextPassenger;
    if (validUnit(p)) gLoc[p].hidden = 1;
    for (int links = 0; links < kReinforceChainMax && validUnit(p); ++links) {
        UnitRec& pu = gUnit[p];
        pu.reinforceTurn = 0;
        pu.offMap = 0;
        activateFormation(pu.formation);
        p = pu.nextPassenger;
    }
}

void holdReinforcementsOffMap() {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (u.offMap || u.offMapUnit) removeMapObject(i);
        if (u.reinforceTurn) {
            removeMapObject(i);
            u.offMap = 1;
            u.dugIn = 0;
            gLoc[i].hidden = 1;
            setCarriedReinforcementTurn(i, u.reinforceTurn);
        }
    }
}

void arriveReinforcements(int16_t side) {
    if (gMoveHooks.editorMode()) return;
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        // Carried units are passed over because their carrier's arrival releases them.
        if (u.side != side || !u.reinforceTurn || u.carriedBy != -1 || !u.inUse) continue;
        if (u.reinforceTurn > gScenario.currentTurn) continue;
        const int16_t roll = randomBelow(100);
        // With arrivalChance 30, rolls of 0 to 29 bring the unit in. A failed roll leaves
        // reinforceTurn set, so the unit tries again on the next call for its side.
        if (roll >= u.arrivalChance) continue;
        u.reinforceTurn = 0;
        int16_t x = u.arrivalX, y = u.arrivalY;
        if (u.offMapUnit) {
            // An off-map unit has no hex: it gets -1,-1 and skips the placing and passenger
            // release below.
            gLoc[i].x = gLoc[i].y = -1;
        } else {
            // An arrival hex outside the map comes in on the nearest hex inside its border.
            if (gMaxX > 2) x = static_cast<int16_t>(x < 1 ? 1 : (x > gMaxX - 2 ? gMaxX - 2 : x));
            // With gMaxY at 20 the row is held to 1 to 18.
            if (gMaxY > 2) y = static_cast<int16_t>(y < 1 ? 1 : (y > gMaxY - 2 ? gMaxY - 2 : y));
            gLoc[i].hidden = 1;
            placeMapObject(i, x, y);
            u.offMap = 0;
            u.dugIn = 0;
            activateFormation(u.formation);
            releaseReinforcementPassengers(i);
        }
        // By now the arrival has taken effect, so this test only decides whether it is announced.
        if (gSideControl != side && gSideControl != 3) {
            if (!u.offMapUnit) gMoveHooks.centreMapView(x, y);
            char text[160];
            if (u.offMapUnit)
                std::snprintf(text, sizeof text, "OFF MAP Reinforcement unit %s%d> %.15s arrives",
                              formationLetterCode(u.formation), u.formPlace, u.name);
            else
                std::snprintf(text, sizeof text, "Reinforcement unit %s%d> %.15s arrives at %d,%d",
                              formationLetterCode(u.formation), u.formPlace, u.name, x, y);
            gCurrentPane = kPaneMessage;
            clearMessagePane();
            printAtInColour(3, 3, &gTextColours[2], "%s", text);
            logMoveMessage(text);
            updateScreen();
            waitMilliseconds(1000);
        }
    }
    gStateHooks.redrawFlagMarkers();
}
