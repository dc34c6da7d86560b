// The computer's side-wide fire plans.
#include <gtest/gtest.h>

#include "ai/fire_support.h"
#include "rules/fire_state.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {
class FirePlans : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(100, 60);
        gSideControl = 1;
        gScenario.currentTurn = 4;
        addWeapon(1, 1, 1, 1, 30);
        for (int i = 0; i < 21; ++i)
            gScenario.objectiveOwner[i] = 222;
    }
    static int16_t unitAt(int16_t side, uint8_t cls, int16_t x, int16_t y) {
        const int16_t u = makeUnit(side, cls, x, y, 1);
        gLoc[u].owner = static_cast<uint8_t>(side);
        gUnit[u].rounds[0][0] = 10;
        gLoc[u].hidden = 0; // in plain view
        return u;
    }
    // The caller's bombardment choice; bombardHex then sends at most one gun.
    static void bombardFrom(int16_t caller) {
        ListThenZero draws({0, 0});
        setRandomSource(&draws);
        assignBombardment(caller);
        setRandomSource(nullptr);
    }
};

// Own units (whose losses are below their men) more than twice the enemy within 3 hexes of the
// mission hex: called off while the mission is still under 6 sixths away.
TEST_F(FirePlans, BombardmentOnOwnTroopsIsCalledOff) {
    struct Case {
        int own, foes, state;
        bool calledOff;
    } cases[] = {{3, 1, 5, true}, {2, 1, 5, false}, {3, 1, 6, false}, {1, 0, 0, true}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        resetGameState();
        MapBuilder(100, 60);
        gSideControl = 1;
        addWeapon(1, 1, 1, 1, 30);
        const int16_t gun = unitAt(1, 9, 80, 30);
        gUnit[gun].order = kOrderBombard;
        gUnit[gun].targetX = 50;
        gUnit[gun].targetY = 30;
        gUnit[gun].missionState = static_cast<uint8_t>(c.state);
        gUnit[gun].shotsFired = 2;
        for (int k = 0; k < c.own; ++k)
            unitAt(1, 1, 50, 31);
        // The enemy stands on the hex itself, so no better hex pulls the mission away.
        for (int k = 0; k < c.foes; ++k)
            unitAt(0, 1, 50, 30);
        shiftBombardments(1);
        EXPECT_EQ(gUnit[gun].order == kOrderNone, c.calledOff) << c.own << " own, " << c.foes << " foes";
        if (c.calledOff) {
            EXPECT_EQ(gUnit[gun].shotsFired, 0);
        }
    }
}

TEST_F(FirePlans, BombardmentShiftsOntoANearbyEnemy) {
    const int16_t gun = unitAt(1, 9, 80, 30);
    gUnit[gun].order = kOrderBombard;
    gUnit[gun].targetX = 50;
    gUnit[gun].targetY = 30;
    gUnit[gun].missionState = 2;
    const int16_t foe = unitAt(0, 1, 54, 30);
    shiftBombardments(1);
    EXPECT_EQ(gUnit[gun].targetX, gLoc[foe].x);
    EXPECT_EQ(gUnit[gun].missionState, 2 + 4 / 2);
}

TEST_F(FirePlans, GunsBombardTheEnemyNearestAValuableObjective) {
    gScenario.objectiveX[0] = 40;
    gScenario.objectiveY[0] = 30;
    gScenario.objectiveValue[0] = 50;
    gScenario.objectiveOwner[0] = 0;
    unitAt(0, 1, 43, 30);                      // three hexes off
    const int16_t near = unitAt(0, 1, 41, 30); // one hex off: found first, with radius 1
    const int16_t mortar = unitAt(1, 5, 60, 30);
    const int16_t farGun = unitAt(1, 9, 90, 30); // out of reach
    gScenario.currentTurn = 2;
    EXPECT_FALSE(bombardEnemyNearObjectives(1));
    gScenario.currentTurn = 3;
    EXPECT_TRUE(bombardEnemyNearObjectives(1));
    EXPECT_EQ(gUnit[mortar].order, kOrderBombard);
    EXPECT_EQ(gUnit[mortar].targetX, gLoc[near].x);
    EXPECT_EQ(gUnit[farGun].order, kOrderNone);
    EXPECT_TRUE(isNearForeignObjective(44, 30, 1));
    EXPECT_FALSE(isNearForeignObjective(46, 30, 1));
    EXPECT_FALSE(isNearForeignObjective(40, 30, 0));
}

TEST_F(FirePlans, MortarSmokeOnOddEarlyTurns) {
    const int16_t mortar = unitAt(1, 5, 60, 30);
    gUnit[mortar].smokeRounds = 4;
    gScenario.currentTurn = 4;
    {
        ScopedScript s; // even turn: no draw
        planMortarSmokeScreens(1);
    }
    EXPECT_EQ(gUnit[mortar].order, kOrderNone);
    gScenario.currentTurn = 3;
    ScopedScript s;
    s.script.raw({60, 8, 2, 5, 1, 10}); // keen, column 8 + 50 - 2, row 30 + 5 - 1, the mid-map hex
    planMortarSmokeScreens(1);
    EXPECT_EQ(gUnit[mortar].order, kOrderSmoke);
    EXPECT_EQ(gUnit[mortar].targetX, 56);
    EXPECT_EQ(gUnit[mortar].targetY, 34);
    EXPECT_EQ(gUnit[mortar].spotterUnit, mortar);
}
} // namespace

namespace {
TEST_F(FirePlans, BombardmentPicksTheKeyTarget) {
    const int16_t caller = unitAt(1, 55, 80, 30);
    const int16_t gun = unitAt(1, 9, 90, 30); // 40 hexes from the targets: out of close range
    gUnit[gun].formation = -1;
    const int16_t squad = unitAt(0, 1, 50, 20);
    const int16_t hq = unitAt(0, 55, 50, 40);
    for (int16_t u : {squad, hq})
        gUnit[u].movementClass = 0;
    bombardFrom(caller);
    EXPECT_EQ(gUnit[hq].bombardMarks, 2); // chosen; no gun may answer without a formation
    EXPECT_EQ(gUnit[squad].bombardMarks, 0);
    EXPECT_EQ(gUnit[caller].targetX, 50);
    EXPECT_EQ(gUnit[caller].targetY, 40);
}

// Of two foot targets the caller bombards the one the rules prefer (marks 2 and its hex):
// - a hidden unit counts only as fire support that fired this turn, so the firing mortar wins over
//   the firing infantry whose score is six times higher;
// - the class factors multiply one after another, so a single man of a Para Inf-AT (a key class and
//   an infantry class, x 25 x 6) outscores an HQ of five men (x 25 only).
TEST_F(FirePlans, PreferredFootTarget) {
    struct Target {
        uint8_t cls, men;
        bool hiddenFiring, support;
    };
    struct Case {
        const char* what;
        Target chosen, other;
    } cases[] = {
        {"hidden firing mortar", {5, 4, true, true}, {1, 4, true, false}},
        {"key infantry class", {142, 1, false, false}, {55, 5, false, false}},
    };
    for (const Case& c : cases) {
        SetUp(); // a fresh battle for each case
        const int16_t caller = unitAt(1, 55, 80, 30);
        auto place = [](const Target& t, int16_t y) {
            const int16_t u = unitAt(0, t.cls, 50, y);
            gUnit[u].men = t.men;
            gUnit[u].movementClass = 0;
            gUnit[u].offMapSupport = t.support; // as the class gives it; the unit stands on the map
            if (t.hiddenFiring) {
                gUnit[u].shotsFired = 1;
                gLoc[u].hidden = 1;
            }
            return u;
        };
        const int16_t chosen = place(c.chosen, 20), other = place(c.other, 40);
        bombardFrom(caller);
        EXPECT_EQ(gUnit[chosen].bombardMarks, 2) << c.what;
        EXPECT_EQ(gUnit[other].bombardMarks, 0) << c.what;
        EXPECT_EQ(gUnit[caller].targetX, 50) << c.what;
        EXPECT_EQ(gUnit[caller].targetY, 20) << c.what;
    }
}

TEST_F(FirePlans, WithoutTargetBombardmentIsRare) {
    const int16_t caller = unitAt(1, 55, 80, 30);
    gScenario.mission[1] = 0;
    gScenario.currentTurn = 1;
    {
        ScopedScript s; // an attacker on turn 1: no draw
        assignBombardment(caller);
    }
    gScenario.currentTurn = 4;
    ScopedScript s;
    s.script.raw({5}); // rb(32) is not 1
    assignBombardment(caller);
    EXPECT_EQ(gUnit[caller].targetX, 0);
    EXPECT_EQ(s.script.left(), 0u);
}
} // namespace
