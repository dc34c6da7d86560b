#include "game/install.h"

#include "ai/install.h"
#include "battleui/install.h"
#include "campaign/install.h"
#include "frontend/install.h"
#include "mapgen/genhooks.h"
#include "rules/battle_services.h"
#include "shell/map/mapview.h"
#include "state/pbem.h"
#include "state/ui/pbem_screens.h"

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
