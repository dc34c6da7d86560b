// The deployment screen on the default data, played by input script: a human side places its
// force, builds a minefield and wire, and sets preferences.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "battleui/build_menu.h"
#include "battleui/deploy.h"
#include "battleui/lineup.h"
#include "battleui/prefs_screen.h"
#include "mapgen/line_draw.h"
#include "state/prefs.h"
#include "tests/battleui/orders_fixture.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

using battlefix::kChieftainMk5;
using battlefix::kRifleSection;
using P = std::pair<int, int>;
using ordersfix::sStep;
using ordersfix::sSteps;

class DeployScreenTest : public ordersfix::OrdersPhaseTest {
  protected:
    void SetUp() override {
        OrdersPhaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The preferences screen writes the game folder's file: it is put back afterwards.
        std::ifstream in(preferencesFilePath(), std::ios::binary);
        savedPrefs.assign(std::istreambuf_iterator<char>(in), {});
        // Before the first turn, side 0 defends the west edge with a platoon: the default battle's
        // tank and section and two more of each, off the map until the line-up.
        gScenario.currentTurn = 0;
        gScenario.mission[0] = 3;
        gScenario.mission[1] = 0;
        force = {units.tank, units.section};
        for (int k = 0; k < 2; ++k) {
            force.push_back(battlefix::oobUnit(0, kChieftainMk5, -1, -1, 90));
            force.push_back(battlefix::oobUnit(0, kRifleSection, -1, -1, 90));
        }
        // The tank and the section form one formation, the other four a second one.
        for (int f : {5, 6}) {
            gForm[f].inUse = 1;
            gForm[f].side = 0;
            gForm[f].leadUnit = force[f == 5 ? 0 : 2];
        }
        for (size_t k = 0; k < force.size(); ++k) {
            gUnit[force[k]].formation = static_cast<int16_t>(k < 2 ? 5 : 6);
            gUnit[force[k]].formPlace = static_cast<uint8_t>(k < 2 ? k : k - 2);
            removeMapObject(force[k]);
        }
        lineUpBothSidesAtEdges(-1);
        setSideBuildPoints(0, 5);
        showWholeMap();
    }
    void TearDown() override {
        if (!savedPrefs.empty()) {
            std::ofstream out(preferencesFilePath(), std::ios::binary | std::ios::trunc);
            out << savedPrefs;
        }
        OrdersPhaseTest::TearDown();
    }
    std::string shot(const std::string& name) { return "shot " + (shotsDir() / name).string(); }

    std::vector<int16_t> force;
    std::string savedPrefs;
};

TEST_F(DeployScreenTest, AHumanSideDeploysBuildsAndSetsPreferences) {
    const int16_t tank = force[0], section = force[1];
    EXPECT_EQ(P(gLoc[tank].x, gLoc[tank].y), P(1, 1)); // lined up in column 1
    // The zone of a defender on 20 columns: columns 0..9. The script is queued once the screen
    // shows its view ('=' runs it), so the clicks land on the hexes named.
    int step = 0;
    sSteps = {[&] {
                  ++step;
                  park();
                  driver->queue({"idle 30", shot("deploy_start.png")});
                  click(12, 6); // outside the zone: only the cursor moves
                  click(5, 6);  // the tank
                  click(5, 8);  // then the section
                  park();
                  // The second formation about the cursor hex (7, 4).
                  click(7, 4);
                  key("a");
                  park();
                  driver->queue({"idle 30", shot("deploy_placed.png")});
                  // The build menu: a minefield of two steps on (4, 4) and wire on (3, 6).
                  key("x");
                  park();
                  click(4, 4);
                  key("a");
                  key("a");
                  click(3, 6);
                  key("w");
                  park();
                  driver->queue({"idle 10", shot("deploy_build.png")});
                  key("q");
                  park();
                  key("=");
              },
              [&] {
                  ++step;
                  // The preferences: SEARCHING of side 0 up one step, the hex grid switched, EXIT.
                  const ButtonRec* prefs = findButton(&gBattleButtons, 197);
                  ASSERT_NE(prefs, nullptr);
                  const std::string at =
                      std::to_string(gPaneRects[kPaneRight][0] + (prefs->x0 + prefs->x1) / 2) + " " +
                      std::to_string(gPaneRects[kPaneRight][1] + (prefs->y0 + prefs->y1) / 2);
                  driver->queue({"move " + at, "idle 2", "click " + at});
                  driver->queue({"idle 40", "move 408 87", "idle 2", "click 408 87", "idle 20", "move 83 242",
                                 "idle 2", "click 83 242", "idle 20", shot("prefs.png"), "idle 5", "key ESC",
                                 "idle 30"});
                  key("q");
              }};
    sStep = 0;
    gBattleUiHooks.deployComputerSide = [](int16_t) { ordersfix::nextStep(); };
    park();
    key("=");
    int16_t kept[tqz::kPrefCount];
    std::copy(std::begin(gPref), std::end(gPref), kept);
    readPreferencesFile();
    const int16_t fileSearch = gPref[PREF_SPOT0], fileGrid = gPref[PREF_HEX_SIDE];
    std::copy(std::begin(kept), std::end(kept), gPref);
    ASSERT_EQ(driver->run([] { runDeploymentPhase(0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(step, 2);

    EXPECT_EQ(P(gLoc[tank].x, gLoc[tank].y), P(5, 6));
    EXPECT_EQ(P(gLoc[section].x, gLoc[section].y), P(5, 8));
    // Each about (7, 4): its place in the shape, or scattered up to three columns and five rows.
    for (size_t k = 2; k < force.size(); ++k) {
        EXPECT_LE(std::abs(gLoc[force[k]].x - 7), 4) << k;
        EXPECT_LE(std::abs(gLoc[force[k]].y - 4), 6) << k;
    }
    EXPECT_EQ(gMine[hexIndex(4, 4)], 1);
    EXPECT_EQ(gWire[hexIndex(3, 6)], 1);
    EXPECT_EQ(sideBuildPoints(0), 2);
    EXPECT_TRUE(logged("Build Points 2"));
    EXPECT_TRUE(logged("GENERAL PREFERENCES"));
    // The screen starts from the preferences file, not from the game's values.
    EXPECT_EQ(gPref[PREF_SPOT0], std::min(fileSearch + 10, 250));
    EXPECT_EQ(gPref[PREF_HEX_SIDE], 1 - fileGrid);
    EXPECT_EQ(gDeploymentScreenActive, 0);
    for (const char* f : {"deploy_start.png", "deploy_placed.png", "deploy_build.png", "prefs.png"})
        EXPECT_TRUE(std::filesystem::exists(shotsDir() / f)) << f;
}

} // namespace
