// All game libraries linked into one program and started the way the game starts them.
#include <gtest/gtest.h>

#include "rules/battle_services.h"
#include "rules/hooks_fire.h"
#include "rules/move.h"
#include "shell/hooks.h"
#include "shell/map/mapview.h"
#include "shell/map/nation.h"
#include "state/container.h"
#include "state/pbem.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/ui/pbem_screens.h"
#include "state/ui/save_screens.h"
#include "tests/support/shell/shell_fixtures.h"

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
    EXPECT_NE(gShellHooks.initGameState, nullptr);
}

// What a started game holds, not what a test fixture sets: the stuck-risk divisor of play.
TEST(Wiring, StartUpSetsTheStuckRiskDivisor) {
    initMapLibrary();
    installBattleServices();
    gBogDivisor = 70;
    shellfix::startGame(shellfix::makeGameFolder("startup"));
    EXPECT_EQ(gBogDivisor, 60);
    shellfix::stopShell();
}

// The turn panel's badge: side 1 of a battle of one nation against itself wears picture 100
// (frame 105 of the badge set); otherwise each side wears its nation's.
TEST(Wiring, SecondForceOfOneNationWearsBadge100) {
    initMapLibrary();
    installBattleServices();
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = gScenario.nation[1] = 7;
    EXPECT_EQ(gShellHooks.nationBadgeFrame(0), getNationPictureFrame(7, 3));
    EXPECT_EQ(gShellHooks.nationBadgeFrame(1), 105);
    EXPECT_NE(getNationPictureFrame(7, 3), 105);
    gScenario.nation[1] = 8;
    EXPECT_EQ(gShellHooks.nationBadgeFrame(1), getNationPictureFrame(8, 3));
}
