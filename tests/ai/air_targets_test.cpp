// The computer's air and support targets.
#include <gtest/gtest.h>

#include "ai/air_targets.h"
#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "shell/layout.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class AirTargets : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        gDeployRowMin[0] = gDeployRowMin[1] = gDeployRowMax[0] = gDeployRowMax[1] = 0;
        gSideControl = 1;
        addWeapon(1, 1, 1, 1, 99);
    }
    static int16_t unitAt(int16_t side, uint8_t cls, int16_t x, int16_t y) {
        const int16_t u = makeUnit(side, cls, x, y, 1);
        gLoc[u].owner = static_cast<uint8_t>(side);
        gUnit[u].rounds[0][0] = 10;
        gUnit[u].movementClass = gClassMovement[cls];
        return u;
    }
    static int16_t offMap(int16_t side, uint8_t cls) {
        const int16_t u = unitAt(side, cls, -1, -1);
        gUnit[u].offMap = 1;
        return u;
    }
};

TEST_F(AirTargets, LineFeatureRowOfAColumn) {
    EXPECT_EQ(pickLineFeatureRow(20), -1);
    MapBuilder(100, 60).flags(20, 33, kTerPavedRoad);
    for (int k = 0; k < 3; ++k) {
        ScopedScript s; // one road: no draw
        EXPECT_EQ(pickLineFeatureRow(20), 33);
    }
    MapBuilder(100, 60)
        .flags(20, 10, kTerWoodBridge)
        .flags(20, 40, kTerSecondaryRoad)
        .flags(20, 58, kTerPavedRoad);
    ScopedScript s;
    s.script.raw({0}); // r1(2) = 1 at row 40; row 58 lies below H-3
    EXPECT_EQ(pickLineFeatureRow(20), 40);
}

// Turn 0, Assault, edge 0 of a 160-column map: smoke at 0.45W + rb(4), columns 72..75.
TEST_F(AirTargets, AssaultSmokeAheadOfTheLine) {
    MapBuilder(160, 60);
    const int16_t hq = unitAt(1, 55, 20, 30);
    gScenario.mission[1] = 0;
    gScenario.mapEdge[1] = 0;
    for (int32_t spread = 0; spread < 4; ++spread) {
        ListThenZero draws({0, spread, 4}); // row, spread, r1(10) = 5: smoke
        setRandomSource(&draws);
        chooseAssaultSupportTarget(hq);
        setRandomSource(nullptr);
        EXPECT_EQ(gUnit[hq].targetX, 72 + spread);
        EXPECT_EQ(gUnit[hq].targetY, 5); // band 5..H-5 set on first use: 0 + 5 - 12, held to 5
    }
    EXPECT_EQ(gDeployRowMin[1], 5);
    EXPECT_EQ(gDeployRowMax[1], 55);
}

TEST_F(AirTargets, NoAssaultSupportForOtherMissionsOrLaterTurns) {
    const int16_t hq = unitAt(1, 55, 20, 30);
    const int16_t mortar = unitAt(1, 5, 30, 30);
    gUnit[mortar].smokeRounds = 5;
    struct Case {
        int mission, turn;
    } cases[] = {{1, 0}, {2, 0}, {3, 4}, {0, 10}};
    for (const Case& c : cases) {
        gScenario.mission[1] = static_cast<uint8_t>(c.mission);
        gScenario.currentTurn = static_cast<uint8_t>(c.turn);
        ScopedScript s; // no draw at all
        chooseAssaultSupportTarget(hq);
        EXPECT_EQ(gUnit[hq].targetX, 0);
        EXPECT_EQ(gUnit[mortar].order, kOrderNone);
    }
}

TEST_F(AirTargets, HumanSideGetsNoAirOrders) {
    gSideControl = 0; // the computer plays side 0 only
    const int16_t bomber = offMap(1, 62);
    const int16_t arty = offMap(1, 10);
    unitAt(0, 1, 50, 30);
    gScenario.recordingSide = 1;
    ScopedScript s;
    assignDeepAirMissions(1);
    assignAirStrikesOnEnemyCentre(1);
    EXPECT_EQ(gUnit[bomber].order, kOrderNone);
    EXPECT_EQ(gUnit[arty].order, kOrderNone);
    EXPECT_EQ(gScenario.recordingSide, -1);
}

TEST_F(AirTargets, DeepAirMissionsAimDeepOnTheEnemySide) {
    const int16_t bomber = offMap(1, 62);
    const int16_t fb = offMap(1, 44);
    gScenario.mapEdge[1] = 1;
    {
        // Fighter-bombers stay home (rb(99) = 80); delay r1(3) = 2; the bomber's hex.
        ListThenZero draws({80, 1, 4, 5});
        setRandomSource(&draws);
        assignDeepAirMissions(1);
        setRandomSource(nullptr);
    }
    EXPECT_EQ(gUnit[bomber].order, kOrderBombard);
    EXPECT_EQ(gUnit[bomber].targetX, 15 + 10 - 4); // 0.15W + s - rb(2s), s = 10
    EXPECT_EQ(gUnit[bomber].targetY, 30 + 10 - 5);
    EXPECT_EQ(gUnit[bomber].missionState, 3); // delay + 1 for a bomber
    EXPECT_EQ(gUnit[bomber].spotterUnit, 0);
    EXPECT_EQ(gUnit[fb].order, kOrderNone);

    gUnit[bomber].order = kOrderNone;
    {
        // Admitted (81), no second chance (0): chance 45; rb(100) = 44 takes it.
        ListThenZero draws({81, 0, 0, 0, 0, 0 /* bomber's coin */, 44, 0, 0, 1});
        setRandomSource(&draws);
        assignDeepAirMissions(1);
        setRandomSource(nullptr);
    }
    EXPECT_EQ(gUnit[fb].order, kOrderBombard);
    EXPECT_EQ(gUnit[fb].missionState, 1 + 1); // delay 1, plus rb(2) = 1
}

TEST_F(AirTargets, StrikesAroundTheEnemyCentre) {
    gForm[21].inUse = 1;
    gForm[21].side = 1;
    gForm[21].leadUnit = unitAt(1, 55, 80, 30);
    unitAt(0, 1, 40, 30);
    unitAt(0, 1, 44, 34); // centre (42, 32)
    const int16_t arty = offMap(1, 10);
    const int16_t fb = offMap(1, 44);
    gScenario.mapEdge[1] = 1;
    // The spotter's formation is the only one: the rotation comes back to it.
    // Per unit in order (spotter HQ, two enemies skipped, arty, fb): a hex, then the class test.
    ListThenZero draws({10, 10, 0, 0, /* HQ: no mission */
                        10, 10, 0, 0, /* arty */
                        10, 10, 0, 0, 26 /* fighter-bomber: 26 misses the 26 in 99 */});
    setRandomSource(&draws);
    assignAirStrikesOnEnemyCentre(1);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[arty].order, kOrderBombard);
    EXPECT_EQ(gUnit[arty].targetX, 42); // mx + s - rb(2s) = 42 + 10 - 10
    EXPECT_EQ(gUnit[arty].targetY, 32); // my + 10 - rb(20)
    EXPECT_EQ(gUnit[arty].spotterUnit, gForm[21].leadUnit);
    EXPECT_EQ(gUnit[fb].order, kOrderNone);
}

// The action pane is cleared first: with the action-menu frame on a 640-pixel screen, filled with
// colour 0 on any other.
TEST_F(AirTargets, StrikePlanClearsTheActionPaneForTheScreenWidth) {
    static int frames, fills;
    const IndirectHooks saved = gIndirectHooks;
    gIndirectHooks.drawActionMenuFrame = [](int16_t frame) { frames += frame == 5; };
    gIndirectHooks.clearScreenPane = [] { ++fills; };
    const int32_t width = gScreenWidth;
    for (int32_t w : {640, 800, 1024}) {
        frames = fills = 0;
        gScreenWidth = w;
        ScopedScript s; // no spotter formation: the plan ends before any draw
        assignAirStrikesOnEnemyCentre(1);
        EXPECT_EQ(frames, w == 640 ? 1 : 0) << w;
        EXPECT_EQ(fills, w == 640 ? 0 : 1) << w;
    }
    gScreenWidth = width;
    gIndirectHooks = saved;
}

// A map too small for any acceptable hex stops the plan instead of drawing for ever.
TEST_F(AirTargets, StrikePlanGivesUpOnATinyMap) {
    MapBuilder(8, 12);
    gForm[21].inUse = 1;
    gForm[21].side = 1;
    gForm[21].leadUnit = unitAt(1, 55, 3, 3);
    unitAt(0, 1, 5, 5);
    const int16_t arty = offMap(1, 10);
    assignAirStrikesOnEnemyCentre(1);
    EXPECT_EQ(gUnit[arty].order, kOrderNone);
}
} // namespace

namespace {
// From turn 5 the bombardment goes s = 6 further with an extra r1(s) off a beach, toward the enemy.
TEST_F(AirTargets, AssaultBombardmentFurtherAhead) {
    const int16_t hq = unitAt(1, 55, 80, 30);
    gScenario.mission[1] = 0;
    gScenario.mapEdge[1] = 1;
    gScenario.currentTurn = 6;
    gDeployRowMin[1] = 20;
    gDeployRowMax[1] = 40;
    // row rb(32) = 12 -> 20; spread rb(4) = 1: x = 55 - 7 = 48; r1(10) = 3, then 9 (> 7): bombard;
    // x -= rb(6) 2 + 6 + 6 + r1(6) 4 = 18 -> 30; bombardHex: all guns.
    ListThenZero draws({12, 1, 2, 8, 2, 3, 90});
    setRandomSource(&draws);
    chooseAssaultSupportTarget(hq);
    setRandomSource(nullptr);
    EXPECT_EQ(gUnit[hq].targetX, 30);
    EXPECT_EQ(gUnit[hq].targetY, 20);
}
} // namespace
