// The deployment zone, the prompts' limits, mine clearing of the map view, unloading, and the
// auxiliary and HQ refusals.
#include "battleui/deploy.h"

#include <gtest/gtest.h>

#include "tests/battleui/deploy_state_fixture.h"
#include "tests/battleui/orders_fixture.h"

namespace {

using deployfix::kApc;
using deployfix::kInfantry;

// Exercises deployment rules at two depths: one group calls the rule functions directly on a small
// clean map and reads the global tables afterwards, the other runs on the default battle, where
// refusals are found in the text log and prompts are answered by a queued script of keys. The
// tests write the fields a rule looks at straight into the shared tables before calling it. Steps
// inside a test often build on what the previous step left there, so their order matters.
class DeployRulesTest : public deployfix::DeployStateTest {};

TEST_F(DeployRulesTest, TheZoneFollowsMissionEdgeAndCampaignLine) {
    // The fixture's map is only 20 columns wide, so the size is raised by hand; the expected
    // columns below hold for a width of 160.
    gMaxX = 160;
    gMaxY = 200;
    struct Z {
        int mission, edge, x;
        bool in;
    };
    // An attacker with edge 0 deploys in 0..47, a defender in 0..79; edge 1 mirrors it.
    for (Z z : {Z{0, 0, 47, true}, Z{0, 0, 48, false}, Z{1, 0, 47, true}, Z{3, 0, 79, true},
                Z{3, 0, 80, false}, Z{2, 0, 79, true}, Z{0, 1, 112, false}, Z{0, 1, 113, true},
                Z{3, 1, 80, false}, Z{3, 1, 81, true}}) {
        gScenario.mission[0] = static_cast<uint8_t>(z.mission);
        gScenario.mapEdge[0] = static_cast<uint8_t>(z.edge);
        EXPECT_EQ(insideDeploymentZone(0, static_cast<int16_t>(z.x)), z.in)
            << "mission " << z.mission << " edge " << z.edge << " column " << z.x;
    }
    // The loop ends on edge 1, so edge 0 is put back before the line is read; mission 3 then gives
    // 80 as the computed line.
    gScenario.mission[0] = 3;
    gScenario.mapEdge[0] = 0;
    gCampNum = 3;
    gScenario.deployLine[0] = 30;
    EXPECT_EQ(deploymentLine(0), 30);
    gScenario.deployLine[0] = 0; // no line of its own: the computed one
    EXPECT_EQ(deploymentLine(0), 80);
    gCampNum = 0;
    gEditorMode = 1;
    // Column 150 lies far beyond the computed line of 80, so only the editor mode lets it pass.
    EXPECT_TRUE(insideDeploymentZone(0, 150));
}

TEST_F(DeployRulesTest, PromptAnswersAreKeptInTheirLimits) {
    gMaxX = 160;
    EXPECT_EQ(gameLengthFromAnswer(0), 1);
    EXPECT_EQ(gameLengthFromAnswer(500), 90);
    EXPECT_EQ(gameLengthFromAnswer(25), 25);
    // A negative answer comes out as -1 and is not raised to the lowest length of 1, so it stays
    // distinct from an answer of 0, which becomes 1.
    EXPECT_EQ(gameLengthFromAnswer(-9999), -1);
    EXPECT_EQ(visibilityFromAnswer(120), 90);
    EXPECT_EQ(visibilityFromAnswer(0), 0);
    EXPECT_EQ(visibilityFromAnswer(-1), -1);
    // The designer's '!' line is kept where the build menu keeps its line; 0 stays 0, which leaves
    // the computed line in force.
    EXPECT_EQ(clampedDeployLine(0), 0);
    EXPECT_EQ(clampedDeployLine(2), 5);
    // The upper limit follows the map width: five columns short of 160 gives 155, just as the
    // lower limit is 5.
    EXPECT_EQ(clampedDeployLine(400), 155);
    EXPECT_EQ(clampedDeployLine(60), 60);
}

TEST_F(DeployRulesTest, MapViewMineClearingTakesEveryMineLayerAlong) {
    gMine[hexIndex(4, 4)] = gMineDetect[hexIndex(4, 4)] = 1;
    gLoc[6000].frame = 1427;
    gLoc[6000].turretDirection = 20;
    placeMapObject(6000, 4, 4);
    gWire[hexIndex(5, 4)] = 1;
    gLoc[6001].frame = 1491;
    gLoc[6001].turretDirection = 1004;
    placeMapObject(6001, 5, 4);
    // A mine lives in the mine grid, the detection grid and a map object, and all three must go
    // together; the wire on the next hex shows that other obstacles are spared.
    clearAllMines();
    EXPECT_EQ(gMine[hexIndex(4, 4)], 0);
    EXPECT_EQ(gMineDetect[hexIndex(4, 4)], 0);
    EXPECT_EQ(gLoc[6000].x, -1);
    EXPECT_EQ(gLoc[6001].x, 5); // wire stays
    EXPECT_EQ(gWire[hexIndex(5, 4)], 1);
}

TEST_F(DeployRulesTest, UnloadAllTakesOnlyLoadedCarriersOnTheMap) {
    const int16_t apc = unit(0, kApc, 6, 6), rider = unit(0, kInfantry);
    const int16_t parked = unit(0, kApc), rider2 = unit(0, kInfantry);
    const int16_t enemy = unit(1, kApc, 12, 6), rider3 = unit(1, kInfantry);
    // A loaded carrier needs both links, from carrier to passenger and back, and the checks below
    // read the passenger's side.
    for (auto [c, p] : {std::pair{apc, rider}, std::pair{parked, rider2}, std::pair{enemy, rider3}}) {
        gUnit[c].isVehicle = 1;
        gUnit[c].nextPassenger = p;
        gUnit[p].carriedBy = c;
    }
    unloadAllTransports(0);
    EXPECT_EQ(gUnit[rider].carriedBy, -1);
    EXPECT_EQ(gLoc[rider].x, 6);
    EXPECT_EQ(gUnit[rider2].carriedBy, parked); // its carrier is off the map
    // This carrier is loaded and on the map, so only its side keeps the passenger aboard.
    EXPECT_EQ(gUnit[rider3].carriedBy, enemy);
}

// Messages need the screen: the default battle's shell.
class DeployMessagesTest : public ordersfix::OrdersPhaseTest {};

TEST_F(DeployMessagesTest, AuxiliaryStatusStepsAndRefuses) {
    const int16_t first = firstUnitOfSide(0);
    ASSERT_EQ(first, units.tank);
    gUnit[first].auxStatus = 1;
    cycleAuxiliaryStatus(first);
    // An ordinary step would lead from 1 to 2, so the 0 shows that the refusal resets the status.
    EXPECT_EQ(gUnit[first].auxStatus, 0);
    EXPECT_TRUE(
        logged("The HQ unit will NOT form part of the auxiliary troops for the User Campaign scenario - "
               "ignored"));
    gUnit[units.squad].auxStatus = 2;
    cycleAuxiliaryStatus(units.squad);
    // Here an ordinary step from 2 would also give 0, so the message is what proves the refusal.
    EXPECT_EQ(gUnit[units.squad].auxStatus, 0);
    EXPECT_TRUE(
        logged("Auxiliary status is only valid for the Human player in User Campaign scenarios - ignored"));
    const int16_t s = units.section; // (4, 8), carrying the tank for the chain
    gUnit[s].nextPassenger = units.t72;
    cycleAuxiliaryStatus(s);
    // The status runs 0, 1, 2 and back to 0, and the passenger takes its carrier's value. Only at
    // 2 is the unit's own hex stored as its arrival point, and the return to 0 clears it.
    EXPECT_EQ(gUnit[s].auxStatus, 1);
    EXPECT_EQ(gUnit[units.t72].auxStatus, 1);
    EXPECT_EQ(gUnit[s].arrivalX, 0);
    cycleAuxiliaryStatus(s);
    EXPECT_EQ(gUnit[s].auxStatus, 2);
    EXPECT_EQ(gUnit[s].arrivalX, 4);
    EXPECT_EQ(gUnit[s].arrivalY, 8);
    cycleAuxiliaryStatus(s);
    EXPECT_EQ(gUnit[s].auxStatus, 0);
    EXPECT_EQ(gUnit[s].arrivalY, 0);
    gUnit[s].nextPassenger = -1;
    for (int16_t n : {1, 2, 3, 4, 5, 6, 7})
        EXPECT_NE(std::string(auxiliaryRefusalText(n)), "") << n;
    EXPECT_EQ(std::string(auxiliaryRefusalText(0)), auxiliaryRefusalText(7));
}

TEST_F(DeployMessagesTest, HqUnitsAndSupportUnitsKeepTheirFormations) {
    gForm[3].inUse = 1;
    gForm[3].side = 0;
    gForm[3].leadUnit = units.tank;
    gUnit[units.tank].formation = gUnit[units.section].formation = 3;
    assignUnitToNewHq(units.tank);
    EXPECT_TRUE(logged("Platoon HQ units may not"));
    EXPECT_TRUE(logged("be assigned to other formations!"));
    gForm[3].commandLevel = 2;
    assignUnitToNewHq(units.tank);
    EXPECT_TRUE(logged("A Batallion HQ unit may not"));
    // The section does not lead formation 3, so the HQ refusal cannot apply to it; the formation's
    // purchase counter brings the other one.
    gForm[3].purchaseCounter = 2;
    assignUnitToNewHq(units.section);
    EXPECT_TRUE(logged("Support units may not"));
    EXPECT_TRUE(logged("be assigned new HQs"));
    EXPECT_EQ(gUnit[units.section].formation, 3);
}

TEST_F(DeployMessagesTest, ReinforcementPromptsKeepTheirLimits) {
    const int16_t u = units.section;
    driver->queue({"idle 5", "text 75", "key ENTER", "idle 5", "text 5", "key ENTER", "idle 5"});
    ASSERT_EQ(driver->run([u] { editReinforcementData(u); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gUnit[u].reinforceTurn, 50);
    // A typed turn of 75 is cut to 50, but a chance of 5 becomes 100 and not some lowest value; 40
    // is kept in the next run.
    EXPECT_EQ(gUnit[u].arrivalChance, 100);
    EXPECT_EQ(gUnit[u].arrivalX, 4);
    EXPECT_EQ(gUnit[u].arrivalY, 8);
    driver->queue({"idle 5", "text 3", "key ENTER", "idle 5", "text 40", "key ENTER", "idle 5"});
    ASSERT_EQ(driver->run([u] { editReinforcementData(u); }), SysScreenDriver::Outcome::Returned);
    EXPECT_EQ(gUnit[u].reinforceTurn, 3);
    EXPECT_EQ(gUnit[u].arrivalChance, 40);
    driver->queue({"idle 5", "key ESC", "idle 5"}); // a cancelled turn clears the data
    ASSERT_EQ(driver->run([u] { editReinforcementData(u); }), SysScreenDriver::Outcome::Returned);
    // The run before left 3 and 40 here, so the zeros show that cancelling at the turn prompt
    // wipes old data.
    EXPECT_EQ(gUnit[u].reinforceTurn, 0);
    EXPECT_EQ(gUnit[u].arrivalChance, 0);
    EXPECT_EQ(gUnit[u].arrivalX, 0);
}

} // namespace
