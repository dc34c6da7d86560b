#include "frontend/install.h"

#include "battleui/hooks.h"
#include "frontend/encyclopaedia.h"
#include "frontend/location.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/scoring.h"
#include "frontend/startup.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_turn.h"
#include "shell/hooks.h"
#include "state/hooks.h"
#include "state/pbem.h"
#include "state/titles.h"

namespace {
const char* nationName(int nation) {
    return nationShortName(static_cast<int16_t>(nation));
}
} // namespace

void installFrontEndScreens() {
    gTurnHooks.reportExperienceGain = reportExperienceGain;
    gStateHooks.showLeaderChangeSheet = showLeaderChangeSheet;
    setTitleNationNames(nationName);
    setPbemNationNames(nationName);
    gIndirectHooks.nationName = nationShortName;
    gShellHooks.initGameState = initGameState;
    gShellHooks.applyBattleDefaults = applyBattleDefaults;
    gBattleUiHooks.chooseBattleLocation = chooseBattleLocation;
    gBattleUiHooks.showEncyclopaedia = showEncyclopaedia;
    installFrontEndPurchase();
}
