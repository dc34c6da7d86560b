// The neighbouring rules behind TurnRuleCalls. Kept apart so that the suites of these rules link
// without the whole rule library.
#include "rules/air.h"
#include "rules/armour.h"
#include "rules/counterbattery.h"
#include "rules/destroy.h"
#include "rules/engineers.h"
#include "rules/fire.h"
#include "rules/hit.h"
#include "rules/hooks_turn.h"
#include "rules/indirect.h"
#include "rules/losses.h"
#include "rules/move.h"
#include "rules/reaction.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "rules/transport.h"
#include "rules/weapon_choice.h"

namespace {
// The table holds functions while the undo state is a plain variable, so this small wrapper stands
// between them. With the unit at -1 there is no last move to take back.
void clearUndo() {
    gUndoUnit = -1;
}
} // namespace

// Fills the shared table gTurnRules in place, so it has to run before code that calls the real
// rules through that table. A rule added to TurnRuleCalls needs its own assignment here as well.
// Running it twice does no harm, since each assignment stores the same function again.
void linkTurnRules() {
    // A reference, so that the assignments reach the global table and not a local copy.
    TurnRuleCalls& r = gTurnRules;
    r.moveUnitTowardHex = moveUnitTowardHex;
    r.sinkUnitsInDeepWater = sinkUnitsInDeepWater;
    r.clearMines = clearMines;
    r.clearDragonTeeth = clearDragonTeeth;
    r.clearWire = clearWire;
    r.unloadPassengers = unloadPassengers;
    r.bailOutCrew = bailOutCrew;
    r.remanVehicle = remanVehicle;
    // The one entry served by a local function; the other names come from the included headers.
    r.clearUndoMove = clearUndo;
    r.rangeBetweenUnits = rangeBetweenUnits;
    r.fireAtTarget = fireAtTarget;
    r.triggerReactionFire = triggerReactionFire;
    r.destroyUnit = destroyUnit;
    r.placeEffectMarker = placeEffectMarker;
    r.weaponShotsAvailable = weaponShotsAvailable;
    r.countShotsFired = countShotsFired;
    r.roundsLeft = roundsLeft;
    r.spendRound = spendRound;
    r.rollCrewBailOut = rollCrewBailOut;
    r.chooseRetreatDirection = chooseRetreatDirection;
    r.spreadLossSuppression = spreadLossSuppression;
    r.decaySmoke = decaySmoke;
    r.landBombardments = landBombardments;
    r.counterBatteryFire = counterBatteryFire;
    r.applyLandingCasualties = applyLandingCasualties;
    r.flyGliderLanding = flyGliderLanding;
    r.flyParachuteDrop = flyParachuteDrop;
    r.fireScreeningSmoke = fireScreeningSmoke;
    r.fireSmokeDischargers = fireSmokeDischargers;
    r.addSmokeToHex = addSmokeToHex;
    r.impactShellOnHex = impactShellOnHex;
}
