// All game libraries linked into one program and started the way the game starts them.
#include <gtest/gtest.h>

#include "rules/battle_services.h"
#include "rules/hooks_fire.h"
#include "shell/hooks.h"
#include "shell/map/mapview.h"
#include "state/container.h"
#include "state/pbem.h"
#include "state/recorder.h"
#include "state/ui/pbem_screens.h"
#include "state/ui/save_screens.h"

TEST(Wiring, InstallersJoinTheLibraries) {
    initMapLibrary();
    installBattleServices();
    installPbemSecurity();
    installPbemUi();
    EXPECT_NE(gShellHooks.currentZoom, nullptr);
    EXPECT_NE(gShellHooks.mapSize, nullptr);
    EXPECT_NE(gShellHooks.readPreferences, nullptr);
    EXPECT_NE(gShellHooks.writePreferences, nullptr);
    EXPECT_NE(gShellHooks.resetMapObjects, nullptr);
    EXPECT_NE(gFireHooks.animateShot, nullptr);
    EXPECT_NE(gRecorderHooks.animateShot, nullptr);
    EXPECT_NE(gSaveHooks.scrambleByte, nullptr);
}
