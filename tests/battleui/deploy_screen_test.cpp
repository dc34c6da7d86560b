// The deployment screen on the default data, played by input script: a human side places its
// force, builds a minefield and wire, and sets preferences.
#include <filesystem>

#include <gtest/gtest.h>

#include "battleui/build_menu.h"
#include "battleui/deploy.h"
#include "battleui/lineup.h"
#include "battleui/prefs_screen.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/location_table.h"
#include "state/prefs.h"
#include "tests/battleui/private_prefs_fixture.h"
#include "tests/support/shell/shell_fixtures.h"

namespace {

using battlefix::kChieftainMk5;
using battlefix::kRifleSection;
using P = std::pair<int, int>;
using ordersfix::sStep;
using ordersfix::sSteps;

class DeployScreenTest : public deployfix::PrivatePrefsBattle {
  protected:
    void SetUp() override {
        PrivatePrefsBattle::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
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
    std::string shot(const std::string& name) { return "shot " + (shotsDir() / name).string(); }

    std::vector<int16_t> force;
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
    gBattleUiHooks.deployForComputer = [](int16_t) { ordersfix::nextStep(); };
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

// An attacker on 20 columns deploys in columns 0..5; tanks keep out of buildings and nobody
// walks into open water; a click on one of the side's units selects it; a right click turns.
TEST_F(DeployScreenTest, ClicksPlaceOnlyWhereTheRulesAllow) {
    gScenario.mission[0] = 0;
    const int16_t tank = force[0], section = force[1];
    for (size_t k = 2; k < force.size(); ++k)
        gUnit[force[k]].offMap = 1; // out of the way of the stepping
    statefix::block(3, 3).terrainFlags |= kTerStoneBuilding;
    gTerId[hexIndex(2, 5)] = 40;
    sSteps = {[&] {
        park();
        click(6, 6); // beyond the line
        click(3, 3); // a building
        click(2, 5); // open water
        click(4, 4); // placed; the section is next
        click(3, 3); // infantry may hold a building
        click(5, 4, true);
        click(3, 3); // selects the section again
        key("q");
    }};
    sStep = 0;
    gBattleUiHooks.deployForComputer = [](int16_t) { ordersfix::nextStep(); };
    park();
    key("=");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(P(gLoc[tank].x, gLoc[tank].y), P(4, 4));
    EXPECT_EQ(P(gLoc[section].x, gLoc[section].y), P(3, 3));
    EXPECT_EQ(gLoc[tank].hullDirection, 0);
    EXPECT_EQ(gUnit[tank].hullBearing, bearingBetweenHexes(4, 4, 5, 4));
}

TEST_F(DeployScreenTest, FixedAuxiliaryUnitsHoldTheirPlaceOutsideTheEditor) {
    const int16_t tank = force[0];
    gUnit[tank].auxStatus = 2;
    sSteps = {[&] {
        park();
        click(4, 4);
        click(5, 5, true);
        key("l");
        key("w");
        key("q");
    }};
    sStep = 0;
    gBattleUiHooks.deployForComputer = [](int16_t) { ordersfix::nextStep(); };
    park();
    key("=");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(P(gLoc[tank].x, gLoc[tank].y), P(1, 1));
    EXPECT_TRUE(logged("Cannot change deployment position of 'Fixed Auxiliary' units"));
    EXPECT_TRUE(logged("Cannot change deployment facing of 'Fixed Auxiliary' units"));
    EXPECT_TRUE(logged("Loading/unloading is not available for 'Fixed Auxiliary' units in deployment"));
    EXPECT_TRUE(logged("HQ option is not available for Auxiliary units"));
}

// The map view of the purchase screen: no side, the middle column darkened, every mine gone.
TEST_F(DeployScreenTest, TheMapViewShowsTheMapWithoutMines) {
    gMine[hexIndex(4, 4)] = gMineDetect[hexIndex(4, 4)] = 1;
    driver->queue({"move 300 200", "idle 30", shot("map_view.png"), "idle 2"});
    key("q");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(2); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gMine[hexIndex(4, 4)], 0);
    EXPECT_EQ(gMineDetect[hexIndex(4, 4)], 0);
    EXPECT_TRUE(logged("DEPLOY"));

    // From the purchase screen the map may be changed: its own block of commands.
    gViewMapFromPurchase = 1;
    bool changeButtons = false;
    // A new default map ('/') asks for a new location, this suite's hook: the next step.
    sSteps = {[&] {
        changeButtons = true;
        for (int id : {207, 208, 206, 202, 201, 204, 205, 203, 209, 33, 13, 14})
            changeButtons = changeButtons && findButton(&gBattleButtons, id) != nullptr;
        changeButtons = changeButtons && findButton(&gBattleButtons, 16) == nullptr;
        driver->queue({"idle 10", shot("map_view_change.png")});
        key("^");
        driver->queue({"idle 5", "text 120", "key ENTER", "idle 20"});
        key("q");
    }};
    sStep = 0;
    gBattleUiHooks.pickBattleLocation = [] { ordersfix::nextStep(); };
    park();
    key("/");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(2); }), SysScreenDriver::Outcome::Returned);
    gViewMapFromPurchase = 0;
    EXPECT_TRUE(changeButtons);
    EXPECT_EQ(gScenario.visibility, 90);
    EXPECT_EQ(sStep, 1u);
}

// The change-map view keeps the generator's location settings the map was made with: a redraw
// of the location ('=') hands them back to the generator every time, so the urban level 3 of
// the location survives two redraws; a new default map ('/') and the generator screen (')')
// refresh the copy. A new map ID (',') starts from the entry's first two settings (the ground
// flags) with the rest cleared, names the new location from the table and takes that name. The
// view has the "DEPLOY" title too.
int16_t sUrbanAtRun[8], sDryAtRun[8], sVergesAtRun[8];
int sRuns;
int16_t sUrbanAtGeneratorScreen;
TEST_F(DeployScreenTest, TheChangeMapViewRebuildsTheSameLocationAndNamesANewOne) {
    gViewMapFromPurchase = 1;
    gWideRiver = 0;
    gGeneratorSettings = GeneratorLastSettings{1, 0, 0, 0, 0, 0, 0, 3};
    gLocationUrban = 0; // the run that made the map used it up
    sRuns = 0;
    sUrbanAtGeneratorScreen = -1;
    gBattleUiHooks.generateMapForLocation = [](int16_t) {
        if (sRuns < 8) {
            sUrbanAtRun[sRuns] = gLocationUrban;
            sDryAtRun[sRuns] = gDryFields;
            sVergesAtRun[sRuns] = gRoadVerges;
        }
        ++sRuns;
        // The generator consumes its one-shot inputs.
        gLocationUrban = 0;
        gDryFields = 0;
        gRoadVerges = -1;
    };
    gBattleUiHooks.pickBattleLocation = [] {
        gLocationUrban = 4;
        std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", "New Place");
    };
    gBattleUiHooks.runMapGeneratorScreen = [] {
        sUrbanAtGeneratorScreen = gGeneratorSettings.cityLevel;
        gGeneratorSettings.cityLevel = 6; // what its run was made with
        gLocationUrban = 0;
    };
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", "Old Place");
    park();
    for (const char* k : {"=", "=", "/", "=", ")", "="})
        key(k);
    key(",");
    driver->queue({"idle 5", "text 7", "key ENTER", "idle 20"});
    key("q");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(2); }), SysScreenDriver::Outcome::Returned);
    gViewMapFromPurchase = 0;
    ASSERT_EQ(sRuns, 6);
    EXPECT_EQ(sUrbanAtRun[0], 3);
    EXPECT_EQ(sUrbanAtRun[1], 3) << "the second redraw builds the same location";
    EXPECT_EQ(sDryAtRun[1], 1);
    EXPECT_EQ(sUrbanAtRun[2], 4) << "the new default map";
    EXPECT_EQ(sUrbanAtRun[3], 4) << "and its redraw";
    EXPECT_EQ(sUrbanAtGeneratorScreen, 4);
    EXPECT_EQ(sUrbanAtRun[4], 6) << "the redraw after the generator screen";
    EXPECT_EQ(sUrbanAtRun[5], 0) << "a new map ID clears the rest";
    EXPECT_EQ(sDryAtRun[5], 1) << "and keeps the entry's first two";
    EXPECT_EQ(sVergesAtRun[5], -1);
    EXPECT_TRUE(logged("Rebuild location ID "));
    EXPECT_TRUE(logged("New Place"));
    EXPECT_TRUE(logged("using TQ Tolm map location ID 7 -> Norway "));
    EXPECT_STREQ(gScenario.locationName, "Norway");
    EXPECT_TRUE(logged("DEPLOY"));
    resetMapGeneratorInputs();
}

// The scenario editor's deployment: its own block of commands, placement anywhere, the '!' line
// kept inside the map, bridge removal, game length, and a click on the other side's unit.
TEST_F(DeployScreenTest, TheEditorAddsItsCommands) {
    gEditorMode = 1;
    statefix::block(5, 5).terrainFlags = kTerWater | kTerStoneBridge;
    gScenario.deployLine[0] = 0;
    gLoc[units.squad].owner = 1;
    gLoc[units.squad].hidden = 0;
    bool editorButtons = false, saveButton = true;
    sSteps = {[&] {
        editorButtons = true;
        for (int id : {13, 23, 24, 198, 200, 203, 999})
            editorButtons = editorButtons && findButton(&gBattleButtons, id) != nullptr;
        saveButton = findButton(&gBattleButtons, 22) != nullptr;
        park();
        driver->queue({"idle 10", shot("deploy_editor.png")});
        key("!");
        driver->queue({"idle 5", "text 2", "key ENTER", "idle 20"});
        key("`");
        key(".");
        driver->queue({"idle 5", "text 500", "key ENTER", "idle 20"});
        click(15, 8); // anywhere: the editor has no zone
        click(15, 4); // the enemy squad: the editor takes the other side
        key("q");
    }};
    sStep = 0;
    gBattleUiHooks.deployForComputer = [](int16_t) { ordersfix::nextStep(); };
    park();
    key("=");
    ASSERT_EQ(driver->run([] { runDeploymentPhase(0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(editorButtons);
    EXPECT_FALSE(saveButton);
    EXPECT_EQ(gScenario.deployLine[0], 5);
    EXPECT_EQ(statefix::block(5, 5).terrainFlags, kTerWater);
    EXPECT_EQ(gScenario.turnLimit, 90);
    EXPECT_EQ(P(gLoc[force[0]].x, gLoc[force[0]].y), P(15, 8));
    EXPECT_EQ(gActiveSide, 1);
}

// Fire trenches: a start and an end hex; a segment stops where the points run out, and trench
// mode ends with it. A single click pair on one hex lays one trench hex.
TEST_F(DeployScreenTest, TrenchesCostAPointAHex) {
    gActiveSide = 0;
    setSideBuildPoints(0, 3);
    sSteps = {[&] {
        park();
        click(2, 10); // the build hex
        key("t");
        driver->queue({"idle 10"});
        click(2, 10); // one hex: start and end alike
        click(2, 10);
        click(4, 3); // a new build hex
        key("t");
        click(4, 3);
        click(9, 3); // five hexes wanted, two points left
        key("q");
        park();
        key("q"); // and the deployment screen
    }};
    sStep = 0;
    gBattleUiHooks.deployForComputer = [](int16_t) { ordersfix::nextStep(); };
    park();
    key("=");
    driver->queue({"idle 5", "key x"});
    ASSERT_EQ(driver->run([] { runDeploymentPhase(0); }), SysScreenDriver::Outcome::Returned);
    EXPECT_NE(statefix::block(2, 10).terrainFlags & kTerTrench, 0u);
    EXPECT_NE(gRiver[hexIndex(2, 10)], -1);
    EXPECT_EQ(sideBuildPoints(0), 0);
    int laid = 0;
    for (int x = 4; x <= 9; ++x)
        if (statefix::block(x, 3).terrainFlags & kTerTrench) ++laid;
    EXPECT_EQ(laid, 2);
    EXPECT_TRUE(logged("Laying Trenches - select start & end points"));
}

} // namespace
