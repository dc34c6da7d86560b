// Retreat moves, surrender, dispersal and reactions to fire; close assault and panic.
#include <gtest/gtest.h>

#include "rules/assault.h"
#include "rules/retreat.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;
using statefix::ScopedScript;

namespace {

class RetreatTest : public TurnTest {
  protected:
    // The hooks are set after the base SetUp so that nothing it installs can replace them. Tests
    // steer the range by writing enemyRange instead of placing an enemy at that distance.
    void SetUp() override {
        TurnTest::SetUp();
        gTurnHooks.enemyRangeOf = [](int16_t) -> int16_t { return enemyRange; };
        gTurnRules.moveUnitTowardHex = [](int16_t x, int16_t y, int16_t u, int16_t, int16_t, int16_t,
                                          int16_t) -> int16_t {
            note("move(" + std::to_string(x) + "," + std::to_string(y) + ")");
            placeMapObject(u, x, y);
            return 1;
        };
        enemyRange = 999;
    }
    // The range hook has no captures, so it can read only static storage. A static outlives a
    // test, which is why SetUp puts 999 back.
    static inline int16_t enemyRange = 999;
};

// Two units stand on opposite edge columns. The one with men goes off the map alive; the one with
// none is passed to destroyUnit, with -1 in place of a firer. gRetreatMovesActive must be back at
// 0 once the moves are over.
TEST_F(RetreatTest, BorderUnitsLeaveTheMap) {
    int16_t u = unit(0, kInfantry, 0, 10);
    int16_t dead = unit(0, kInfantry, 39, 10);
    gUnit[dead].men = 0;
    moveRetreatingUnits(0, -1);
    EXPECT_EQ(int(gLoc[u].x), -1);
    EXPECT_EQ(gUnit[u].offMap, 1);
    EXPECT_TRUE(called("destroyUnit(" + std::to_string(dead) + ",-1)"));
    EXPECT_EQ(gRetreatMovesActive, 0);
}

TEST_F(RetreatTest, RoutedUnitsInTheOpenHoldAThirdAsWell) {
    // Morale 60: hold value 30 when Retreating, 10 when Routed. The draw 15 lies between.
    for (uint8_t status : {kStatusRetreating, kStatusRouted}) {
        // Retreating has to be the first pass. The loop itself clears gCalls but not gMessages, so
        // text from a Routed pass could still be there when the Retreating unit is expected to
        // have logged nothing.
        SCOPED_TRACE(int(status));
        resetGameState();
        statefix::MapBuilder m(40, 40);
        gCalls.clear();
        int16_t u = unit(0, kInfantry, 20, 10, 60);
        gUnit[u].status = status;
        gUnit[u].suppression = 40;
        enemyRange = 5;
        ScopedScript s;
        s.script.raw({15});
        // Only a unit that holds goes on to the shedding roll, so the Routed pass is given a
        // single draw.
        if (status == kStatusRetreating) s.script.raw({99}); // holds: the shedding roll fails
        moveRetreatingUnits(0, -1);
        EXPECT_EQ(!gMessages.empty(), status == kStatusRouted) << "only the Routed unit falls back";
    }
}

// enemyRange keeps the 999 from SetUp, which meets the distance condition of 10. A fifth of 30 is
// 6, which leaves 24, and the status does not improve.
TEST_F(RetreatTest, FarFromTheEnemyAHoldingUnitShedsAFifth) {
    int16_t u = unit(0, kInfantry, 20, 10, 60);
    gUnit[u].status = kStatusRetreating;
    gUnit[u].suppression = 30;
    ScopedScript s;
    s.script.raw({0, 0, 0, 299}); // holds, sheds (0 <= t, 999 >= 10), steadiness
    moveRetreatingUnits(0, -1);
    EXPECT_EQ(gUnit[u].suppression, 24);
    EXPECT_EQ(gUnit[u].status, kStatusRetreating);
}

TEST_F(RetreatTest, RetreatNeverStepsBackTheWayItCame) {
    int16_t u = unit(0, kInfantry, 20, 10, 60);
    gUnit[u].status = kStatusRouted;
    gUnit[u].moveAllowance = 10;
    gForceBroken[0] = 1; // never holds
    // The direction hook has no captures and so needs a static counter. It is zeroed in a separate
    // statement because a static keeps its value if the test runs again in the same process.
    static int calls;
    calls = 0;
    // The first answer, 3, leads from 20,10 to 19,10. Each later answer is 0, straight back to
    // 20,10. The second answer is asked for and refused, which ends the retreat after two calls
    // although the allowance is 10.
    gTurnRules.chooseRetreatDirection = [](int16_t) -> int16_t { return calls++ == 0 ? 3 : 0; };
    moveRetreatingUnits(0, -1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(called("move(19,10)"));
    EXPECT_FALSE(called("move(20,10)")) << "direction 0 is excluded after a step in direction 3";
    ASSERT_FALSE(gMessages.empty());
    EXPECT_EQ(gMessages[0], "Unit 0 RETREATING\n");
    gForceBroken[0] = 0;
}

// The retreat stops on the home edge's last playable column, on a narrow map and on the widest.
TEST_F(RetreatTest, RetreatGoalIsTheHomeEdgesLastPlayableColumn) {
    // The goal is one column inside the border: width - 2 for edge 1 (30 gives 28, 160 gives 158)
    // and column 1 for edge 0. Direction 0 raises x and 3 lowers it, so each case walks toward its
    // own home edge.
    struct Case {
        int width, edge, startX;
        int16_t direction;
        int goalX;
    } cases[] = {{30, 1, 22, 0, 28}, {160, 1, 90, 0, 158}, {160, 0, 6, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " edge " << c.edge);
        resetGameState();
        statefix::MapBuilder m(c.width, 40);
        gCalls.clear();
        gMessages.clear();
        gScenario.mapEdge[0] = static_cast<uint8_t>(c.edge);
        // A static initializer would run only once, so the value is assigned separately in each
        // pass for the hook to read.
        static int16_t direction;
        direction = c.direction;
        gTurnRules.chooseRetreatDirection = [](int16_t) -> int16_t { return direction; };
        int16_t u = unit(0, kInfantry, c.startX, 20); // the goal row: half the map height
        gUnit[u].status = kStatusRouted;
        // The longest trip is 68 hexes, from 90 to 158. An allowance of 200 is well above that, so
        // it is the goal that stops the unit.
        gUnit[u].moveAllowance = 200;
        gForceBroken[0] = 1; // never holds
        moveRetreatingUnits(0, -1);
        gForceBroken[0] = 0;
        EXPECT_EQ(int(gLoc[u].x), c.goalX);
        EXPECT_EQ(int(gLoc[u].y), 20);
        EXPECT_EQ(gUnit[u].offMap, 0) << "stopped on the goal instead of leaving the map";
    }
}

// Morale is low, the force is broken and the hook offers a free direction, which is enough to move
// the infantry in the tests above. The missing move therefore comes from the glider class.
TEST_F(RetreatTest, GlidersNeverRetreat) {
    int16_t g = unit(0, kGlider, 20, 10, 10);
    gUnit[g].status = kStatusRouted;
    gForceBroken[0] = 1;
    gTurnRules.chooseRetreatDirection = [](int16_t) -> int16_t { return 3; };
    moveRetreatingUnits(0, -1);
    EXPECT_FALSE(called("move(19,10)"));
    gForceBroken[0] = 0;
}

TEST_F(RetreatTest, BrokenForcesSurrenderMoreReadily) {
    for (int broken : {0, 1}) {
        SCOPED_TRACE(broken);
        resetGameState();
        statefix::MapBuilder m(40, 40);
        // This is set after resetGameState so that the reset cannot undo it.
        gForceBroken[0] = static_cast<uint8_t>(broken);
        int16_t u = unit(0, kInfantry, 20, 10, 90, 90);
        int16_t e = unit(1, kInfantry, 21, 10);
        gUnit[u].status = kStatusRouted;
        // The enemy at 21,10 is one hex away, and the hooked range has to agree with that
        // placement because it does not follow the units by itself.
        enemyRange = 1;
        ScopedScript s;
        // Both passes get the same three draws, so only the broken flag decides. A surrender roll
        // of 10 fails for a sound force and succeeds for a broken one.
        s.script.raw({0, 0, 10}); // doubt (no +10), mood (<= 50), surrender roll 10
        checkSurrenders(0);
        EXPECT_EQ(gUnit[u].status == kStatusDestroyed, broken == 1);
        if (broken) {
            EXPECT_TRUE(called("destroyUnit(0," + std::to_string(e) + ")"));
            EXPECT_EQ(gMessages.back(), "Unit 0 SURRENDERS TO Unit 1!!!");
        }
    }
    gForceBroken[0] = 0;
}

// Two men after 6 losses are eliminated with no enemy near. Three men after 5 losses go only when
// an enemy is on the next hex, and four men stay even then. The return value and men reaching 0
// must agree.
TEST_F(RetreatTest, DisperseOrSurrender) {
    struct Case {
        int men, casualties;
        bool enemyNear;
        bool eliminated;
    } cases[] = {{2, 6, false, true}, {3, 5, false, false}, {3, 5, true, true}, {4, 5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.men << " men " << c.casualties << " lost");
        resetGameState();
        statefix::MapBuilder m(40, 40);
        int16_t u = unit(0, kInfantry, 20, 10, 90);
        gUnit[u].men = static_cast<uint8_t>(c.men);
        gUnit[u].lossPoints = static_cast<int16_t>(c.casualties);
        if (c.enemyNear) unit(1, kInfantry, 21, 10);
        ScopedScript s;
        s.script.raw({0}); // the morale roll passes
        EXPECT_EQ(checkDisperseOrSurrender(u, -1, true), c.eliminated);
        EXPECT_EQ(gUnit[u].men == 0, c.eliminated);
    }
}

TEST_F(RetreatTest, VehiclesTurnTowardTheirFirer) {
    int16_t tank = unit(0, kMediumTank, 10, 10, 70, 100);
    int16_t firer = unit(1, kInfantry, 15, 10);
    // Both bearings start facing directly away. The firer is on the same row at a higher x, which
    // is bearing 0, so hull and turret each have to turn by 180.
    gUnit[tank].hullBearing = gUnit[tank].turretBearing = 180;
    ScopedScript s;
    s.script.raw({0}); // noticed
    reactToIncomingFire(tank, firer);
    EXPECT_EQ(int(gUnit[tank].turretBearing), 0);
    EXPECT_EQ(int(gUnit[tank].hullBearing), 0);
}

class AssaultTest : public TurnTest {};

TEST_F(AssaultTest, SoftVehiclesAreShotAtInstead) {
    int16_t a = unit(0, kInfantry, 10, 10, 90, 90);
    int16_t t = unit(1, kTruck, 11, 10);
    gTurnRules.fireAtTarget = [](int16_t u, int16_t) -> int16_t {
        note("fire(" + std::to_string(u) + ")");
        return 0;
    };
    // The third argument tells closeAssault whether the fire routine called it. With 0 it may hand
    // a soft target over to fireAtTarget; with 1 it must not, or the two could call each other in
    // turn. The log is cleared in between because the first fire entry would otherwise satisfy the
    // second lookup.
    closeAssault(a, t, 0);
    EXPECT_TRUE(called("fire(0)"));
    gCalls.clear();
    closeAssault(a, t, 1);
    EXPECT_FALSE(called("fire(0)")) << "no fall-back fire when the fire routine called";
}

TEST_F(AssaultTest, AircraftCannotBeAssaulted) {
    int16_t a = unit(0, kInfantry, 10, 10, 90, 90);
    // The log is not cleared between classes, so one stray call fails this pass and those after
    // it. The bombard hook logs too, which makes a bombardment in place of the assault show up.
    for (uint8_t cls : {uint8_t(47), uint8_t(53), uint8_t(44)}) {
        int16_t t = unit(1, cls, 11, 10);
        gTurnHooks.askComputerBombardOnHex = [](int16_t, int16_t, int16_t, uint8_t) { note("bombard"); };
        closeAssault(a, t, 0);
        EXPECT_TRUE(gCalls.empty()) << int(cls);
    }
}

TEST_F(AssaultTest, PanicWithNowhereToGoDisperses) {
    // One man with 5 loss points is weak enough to disperse once the morale roll of 0 passes. Men
    // then drops to 0, the same sign of elimination that DisperseOrSurrender checks.
    int16_t u = unit(0, kInfantry, 10, 10, 90);
    gUnit[u].men = 1;
    gUnit[u].lossPoints = 5;
    ScopedScript s;
    s.script.raw({0, 299, 0}); // panic suppression with its steadiness draw, then the morale roll
    retreatInPanic(u, 1, -1);
    EXPECT_EQ(gUnit[u].men, 0);
    EXPECT_EQ(gMessages.back(), "Unit 0 Survivors disperse !!!");
}

} // namespace
