#include "game/install.h"

#include "ai/install.h"
#include "battleui/install.h"
#include "campaign/install.h"
#include "frontend/install.h"
#include "mapgen/genhooks.h"
#include "mapview/mapview.h"
#include "rules/battle_services.h"
#include "saveui/pbem_screens.h"
#include "state/pbem.h"

void installGameLibraries() {
    // The shell's start-up reads the preferences and clears the map through these.
    initMapLibrary();
    installBattleServices();
    installMapGenScreenHooks();
    installBattleScreens();
    installComputerPlayer();
    installFrontEndScreens();
    installCampaigns();
    installPbemSecurity();
    installPbemUi();
}
