/*
 * Keeps the table through which the battle screens call upward and fills it during static
 * initialisation, so an entry can be called without a null check. Two defaults do real work: the
 * seen-enemy count and startMusic. A reset overwrites every entry, so a caller that installs its
 * own must do so afterwards.
 */
#include "battleui/hooks.h"

#include "shell/sound.h"
#include "state/state.h"

namespace {
void noBombard(int16_t, int16_t, int16_t, uint8_t) {}
void noScreen() {}
void noPreferences(uint8_t, uint8_t) {}
void noSideCall(int16_t) {}
void noWaypoints(int16_t) {}
} // namespace

BattleUiHooks gBattleUiHooks;

// Row `unit` of the seen list is kMaxUnits entries wide. An index out of range counts 0. The own
// side comes from the map object's owner, the others' from their unit records.
int16_t countSeenEnemiesDefault(int16_t unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits) return 0;
    const int16_t own = gLoc[unit].owner;
    int16_t n = 0;
    for (int b = 0; b < gUnitCount && b < tqz::kMaxUnits; ++b) {
        const UnitRec& t = gUnit[b];
        if (!gLosList[unit * tqz::kMaxUnits + b] || t.offMap || t.status > 3 || t.side == own) continue;
        ++n;
    }
    return n;
}

void resetBattleUiHooks() {
    gBattleUiHooks.askComputerBombardOnHex = noBombard;
    gBattleUiHooks.countSeenEnemies = countSeenEnemiesDefault;
    gBattleUiHooks.showEncyclopaedia = noScreen;
    gBattleUiHooks.runPreferencesScreen = noPreferences;
    gBattleUiHooks.deployForComputer = noSideCall;
    gBattleUiHooks.runMapGeneratorScreen = noScreen;
    gBattleUiHooks.generateMapForLocation = noSideCall;
    gBattleUiHooks.pickBattleLocation = noScreen;
    gBattleUiHooks.placeObjectiveHexes = noScreen;
    gBattleUiHooks.openObjectiveEditor = noScreen;
    gBattleUiHooks.showPlayerControlScreen = noSideCall;
    gBattleUiHooks.openChangeUnitMenu = noSideCall;
    gBattleUiHooks.offerLandingCraft = noSideCall;
    gBattleUiHooks.musicSwitchChanged = startMusic;
    gBattleUiHooks.runWaypointEditor = noWaypoints;
}

namespace {
// The table is usable before anyone resets it.
struct InitBattleUiHooks {
    InitBattleUiHooks() { resetBattleUiHooks(); }
} sInitBattleUiHooks;
} // namespace
