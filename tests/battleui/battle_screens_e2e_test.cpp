// The battle panels and the status line on the default game data: the summary of the selected
// tank in the message pane, the battle status line, the map details under the mouse over an enemy
// tank (with the gunsight while the tank may fire on it), and the brief unit box over the map.
// Screenshots go to <build>/shots/battleui-*.png.
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/panels.h"
#include "mapview/mapview.h"
#include "rules/spotting.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "tests/support/rules/battle_fixtures.h"

namespace {

class BattleScreens : public battlefix::DefaultDataBattle {
  protected:
    void SetUp() override {
        DefaultDataBattle::SetUp();
        if (!started) return;
        driver->setWindowProc(mainWindowProc);
        resetBattleScreenState();
        installBattlePanels();
        ASSERT_TRUE(battlefix::placeDefaultBattle(&units));
        // The T-72 has come up the road and the two tanks see each other.
        placeMapObject(units.t72, 9, 9);
        for (int16_t u : {units.tank, units.section, units.t72, units.squad})
            updateUnitSpotting(u, kSpotLookRound, 1);
        gPref[PREF_ANIMATION] = 0;
        showWholeMap();
    }
    void TearDown() override {
        resetBattleScreenState();
        resetShellHooks();
        DefaultDataBattle::TearDown();
    }
    // Moves the mouse over the centre of a hex of the view.
    static void mouseOverHex(int x, int y) {
        int px = 0, py = 0;
        hexToViewCentre(x - gViewX, y - gViewY, &px, &py);
        gMouseX = gPaneRects[kPaneMap][0] + px;
        gMouseY = gPaneRects[kPaneMap][1] + py;
    }
    // Pixels of the hint box that are neither its background (15) nor black.
    static int inkPixelsInHintBox() {
        const GfxPane* p = paneFor(kPaneHint);
        int n = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 530; ++x)
                if (gfxReadPixel(p, x, y) != 15 && gfxReadPixel(p, x, y) != 0) ++n;
        return n;
    }
    battlefix::DefaultBattleUnits units;
};

TEST_F(BattleScreens, StatusLineOverAnEnemyTankAndTheSelectedUnitsSummary) {
    gCurrentUnit = units.tank;
    gUnitCanFire = 1;
    drawUnitSummaryPanel(units.tank, 1);
    drawBattleStatusLine();
    EXPECT_TRUE(logged("Chieftain Mk5 "));
    EXPECT_TRUE(logged(" Turn 3 "));
    EXPECT_TRUE(logged("ENEMY SEEN: "));

    mouseOverHex(9, 9);
    updateStatusLine(15, true);
    EXPECT_TRUE(logged("T-72A            Ready")) << "an enemy: name and status, no formation code";
    EXPECT_TRUE(logged("Height 0  "));
    EXPECT_EQ(gShownUnit, units.t72);
    EXPECT_GT(inkPixelsInHintBox(), 0) << "the details stay in the box";
    EXPECT_EQ(gShellHooks.cursorForHex(9, 9, units.t72), 1) << "the gunsight over an enemy it may hit";
    EXPECT_EQ(gShellHooks.cursorForHex(5, 8, units.section), 0) << "the arrow over an own unit";
    gUnitCanFire = 0;
    EXPECT_EQ(gShellHooks.cursorForHex(9, 9, units.t72), 0) << "the arrow once it may not fire";
    EXPECT_TRUE(writeShot("battleui-status-line.png"));

    // Over open ground: the hex, its height and its terrain.
    driver->clearTextLog();
    mouseOverHex(3, 12);
    updateStatusLine(15, true);
    EXPECT_TRUE(logged("Hex 3,12  "));
}

TEST_F(BattleScreens, BriefUnitBoxOverTheMap) {
    const std::string shot = (shotsDir() / "battleui-brief-unit.png").string();
    driver->queue({"idle 3", "shot " + shot, "key x"});
    EXPECT_EQ(driver->run([&] { showBriefUnitInfo(units.tank); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("Chieftain Mk5 \\n"));
    EXPECT_TRUE(logged("\\nPress I for more info\\n"));
    std::printf("screenshot: %s\n", shot.c_str());
}

} // namespace
