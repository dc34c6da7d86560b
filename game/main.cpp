// winTQZEV: the game.
#include "ai/install.h"
#include "battleui/install.h"
#include "frontend/install.h"
#include "mapgen/genhooks.h"
#include "rules/battle_services.h"
#include "shell/entry.h"
#include "shell/map/mapview.h"
#include "state/pbem.h"
#include "state/ui/pbem_screens.h"

int main() {
    // The game's libraries join the shell before it starts: its start-up reads the preferences and
    // clears the map through them.
    initMapLibrary();
    installBattleServices();
    installMapGenScreenHooks();
    installBattleScreens();
    installComputerPlayer();
    installFrontEndScreens();
    installPbemSecurity();
    installPbemUi();
    return gameMain();
}
