/*
 * Connects the lower libraries to the front end by storing its functions in their hook tables, so
 * that battle, save, shell and computer-player code reaches these screens and purchase rules
 * through pointers. Small local adapters fit a function or a variable to the signature a hook
 * expects. The hooks are plain assignments: a later write to the same pointer replaces the earlier
 * one, and a caller sees the new function only after this has run.
 */
#include "frontend/install.h"

#include "ai/hooks.h"
#include "battleui/hooks.h"
#include "frontend/encyclopaedia.h"
#include "frontend/security.h"
#include "frontend/location.h"
#include "frontend/main_menu.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/scoring.h"
#include "frontend/startup.h"
#include "mapscreens/install.h"
#include "mapview/textpages.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_turn.h"
#include "rules/unit_icons.h"
#include "saveui/save_screens.h"
#include "shell/hooks.h"
#include "state/container.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/state.h"
#include "state/titles.h"

namespace {
const char* nationName(int nation) {
    return nationShortName(static_cast<int16_t>(nation));
}

// The side indexes gScenario.nation, so it is checked first. The nation's order of battle is
// loaded before the test because formAvailable takes a formation number but no nation. A failed
// load counts as not available.
bool formationAvailableForSide(int16_t formation, int16_t side) {
    if (side < 0 || side > 1 || !loadNationOob(gScenario.nation[side])) return false;
    return oob::formAvailable(formation);
}

void setBuyGroupFlag(uint8_t flag) {
    gBuyGroupFlag = flag;
}
} // namespace

void installFrontEndScreens() {
    installMapEditScreens();
    gTurnHooks.reportExperienceGain = reportExperienceGain;
    gStateHooks.announceLeaderChange = showLeaderChangeSheet;
    setTitleNationNames(nationName);
    setPbemNationNames(nationName);
    gIndirectHooks.nationName = nationShortName;
    gShellHooks.initGameState = initGameState;
    gShellHooks.applyBattleDefaults = applyBattleDefaults;
    gShellHooks.runMainMenu = runMainMenu;
    gSaveUiHooks.drawTextFilePage = drawTextFilePage;
    gSaveUiHooks.rowDrawHook = menuRowColours;
    gSaveHooks.assignSideIconSets = assignSideIconSets;
    gBattleUiHooks.pickBattleLocation = chooseBattleLocation;
    gBattleUiHooks.showEncyclopaedia = showEncyclopaedia;
    gBattleUiHooks.showPlayerControlScreen = showPlayerControlScreen;
    installFrontEndPurchase();
    // The computer purchase buys through the same formation purchase as the screens.
    gAiHooks.chooseFormationUnitTypes = chooseFormationUnitTypes;
    gAiHooks.purchaseFormation = purchaseFormation;
    gAiHooks.purchaseBattalionHq = purchaseBattalionHq;
    gAiHooks.formationAvailable = formationAvailableForSide;
    gAiHooks.setBuyGroupFlag = setBuyGroupFlag;
}
