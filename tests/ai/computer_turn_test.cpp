// The computer's turn: when held formations move off, how many manoeuvre cycles run, and which
// enemy a unit picks to fire at.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "ai/computer_turn.h"
#include "ai/movement.h"
#include "battleui/battle_state.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_turn.h"
#include "platform/win/clock.h"
#include "platform/win/clock_test.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

namespace {

class ComputerTurn : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetTurnHooks();
        fresh(5, 3);
        gTurnHooks.serviceTurnHotkeys = [] { ++sSteps; };
    }
    // A new battle on a 40 x 30 map, the computer playing both sides, side 1 on `mission`, turn
    // `turn` of 20, no objectives.
    static void fresh(int turn, int mission) {
        resetGameState();
        resetAiGoals();
        MapBuilder(40, 30);
        gSideControl = 3;
        gScenario.turnLimit = 20;
        gScenario.currentTurn = static_cast<uint8_t>(turn);
        gScenario.mission[1] = static_cast<uint8_t>(mission);
        for (auto& o : gScenario.objectiveOwner)
            o = 222;
        // The goal hexes are set, so the turn draws nothing for them.
        gAiGoal.x[0] = gAiGoal.x[1] = 20;
        gAiGoal.y[0] = gAiGoal.y[1] = 15;
        sSteps = 0;
    }
    // Side 1's turn with the listed raw draws first, then zeros.
    static void turnWith(std::vector<int32_t> script) {
        ListThenZero draws(std::move(script));
        setRandomSource(&draws);
        runComputerTurn(1);
        setRandomSource(nullptr);
    }
    void TearDown() override {
        resetTurnHooks();
        resetAiGoals();
        StateTest::TearDown();
    }
    static FormRec& formation(int16_t f, int16_t side, uint8_t reaction) {
        FormRec& r = gForm[f];
        r.inUse = 1;
        r.side = side;
        r.reactionTurn = reaction;
        r.leadUnit = r.superiorUnit = -1;
        return r;
    }
    // A unit of side 1 in formation f that stays out of every other rule of the turn: no enemy in
    // sight, no weapon, its move spent.
    static int16_t quietUnit(int16_t f, uint8_t cls, int16_t x, int16_t y) {
        const int16_t u = makeUnit(1, cls, x, y);
        UnitRec& r = gUnit[u];
        r.side = 1;
        gLoc[u].owner = 1;
        r.formation = f;
        r.order = -1;
        r.pairedUnit = -1;
        r.nextPassenger = r.carriedBy = -1;
        r.weaponSlot[0] = r.weaponSlot[1] = r.weaponSlot[2] = r.weaponSlot[3] = -1;
        r.moveAllowance = 10;
        r.moveUsed = 10;
        return u;
    }
    static inline int sSteps = 0;
};

// Turn 1 of a defending side: every unreleased formation gets half the turn limit plus one draw
// less another; the byte keeps a negative turn as 253..255. A loaded scenario outside a campaign
// keeps the turns it was made with.
TEST_F(ComputerTurn, OpeningReactionTurnsOfADefender) {
    struct Case {
        int limit, plus, minus, scenario, campaign, mission;
        int expected;
    } cases[] = {
        {20, 3, 1, 0, 0, 3, 12}, {20, 0, 3, 0, 0, 2, 7}, {0, 0, 3, 0, 0, 3, 253}, {1, 0, 2, 0, 0, 3, 254},
        {1, 0, 1, 0, 0, 3, 255}, {20, 3, 1, 1, 0, 3, 0}, {20, 3, 1, 1, 2, 3, 12}, {20, 3, 1, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " mission " << c.mission << " scenario "
                                        << c.scenario << " campaign " << c.campaign);
        fresh(1, c.mission);
        gScenario.turnLimit = static_cast<uint8_t>(c.limit);
        gScenario.scenarioBattle = static_cast<uint8_t>(c.scenario);
        gCampNum = static_cast<uint8_t>(c.campaign);
        formation(3, 1, 0);
        formation(4, 0, 0); // the other side's formation is left alone
        turnWith({c.plus, c.minus});
        EXPECT_EQ(gForm[3].reactionTurn, c.expected);
        EXPECT_EQ(gForm[4].reactionTurn, 0);
        EXPECT_EQ(gFormCon[3], 1) << "the computer takes the formations of the sides it plays";
    }
}

// The release pass of a defending side holding no objective of value (chance 0 -> 0), or one
// whose objective is held by the enemy (chance 100, halved to 50 by the first draw of 99): a
// formation moves off when its roll is below the chance; past three quarters of the battle a held
// value of 90 or more needs a second roll below max(3, 110 - value); 98 is never released.
TEST_F(ComputerTurn, ReleaseRollsOfHeldFormations) {
    struct Case {
        int reaction, turn;
        bool enemyObjective;
        std::vector<int32_t> draws; // the release-chance draw, then the pass's rolls
        int expected;
    } cases[] = {
        {10, 5, true, {99, 49}, 0},     {10, 5, true, {99, 50}, 10},      {10, 5, false, {99, 0}, 10},
        {95, 10, true, {99, 0}, 0},     {95, 18, true, {99, 0, 14}, 0},   {95, 18, true, {99, 0, 15}, 95},
        {200, 18, true, {99, 0, 2}, 0}, {200, 18, true, {99, 0, 3}, 200}, {98, 5, true, {99, 0}, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reaction " << c.reaction << " turn " << c.turn);
        fresh(c.turn, 3);
        if (c.enemyObjective) {
            gScenario.objectiveValue[0] = 40;
            gScenario.objectiveOwner[0] = 0;
            gScenario.objectiveX[0] = 30;
            gScenario.objectiveY[0] = 15;
        }
        formation(2, 1, static_cast<uint8_t>(c.reaction));
        quietUnit(2, 1, 10, 10);
        turnWith(c.draws);
        EXPECT_EQ(gForm[2].reactionTurn, c.expected);
    }
}

// A 98 formation met by a good roll drops the side's chance to 0 for the rest of the pass, so the
// formation after it stays held; an attacker's recce goes at once, whatever its reaction turn
// (but 98).
TEST_F(ComputerTurn, NeverReleasedFormationAndRecce) {
    gScenario.objectiveValue[0] = 40;
    gScenario.objectiveOwner[0] = 0;
    formation(2, 1, 98);
    formation(3, 1, 10);
    quietUnit(2, 1, 10, 10);
    quietUnit(3, 1, 12, 10);
    turnWith({99, 0, 0});
    EXPECT_EQ(gForm[2].reactionTurn, 98);
    EXPECT_EQ(gForm[3].reactionTurn, 10) << "a roll of 0 is not below a chance of 0";

    gScenario.mission[1] = 0;
    formation(3, 1, 120);
    gUnit[1].unitClass = 58; // Scout
    gUnit[0].unitClass = 58;
    turnWith({99});
    EXPECT_EQ(gForm[3].reactionTurn, 0);
    EXPECT_EQ(gForm[2].reactionTurn, 98);
}

// Cycles 0 to 5 always run; from then on a cycle in which nobody acts is the last, and cycle 9
// ends the turn whatever happens. A tired infantry unit near the enemy rests (and so acts) when
// its second draw is above 3; every cycle takes its step once, the two fire phases twice each.
TEST_F(ComputerTurn, ManoeuvreCycleCount) {
    struct Case {
        int restingCycles; // the first cycles in which the unit rests
        int cycles;
    } cases[] = {{0, 6}, {3, 6}, {6, 7}, {7, 8}, {10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rests in " << c.restingCycles << " cycles");
        fresh(5, 3);
        formation(2, 1, 0);
        const int16_t enemy = makeUnit(0, 1, 20, 10);
        gUnit[enemy].side = 0;
        gLoc[enemy].owner = 0;
        const int16_t u = quietUnit(2, 1, 10, 10);
        gUnit[u].hexesMoved = 6;
        // The release chance; then per cycle rb(6) for the rest test and rb(10) > 3 to rest, else
        // the suppression test rb(4) of a defender on its way to moving.
        std::vector<int32_t> script = {0};
        for (int cycle = 0; cycle < 10; ++cycle) {
            if (cycle < c.restingCycles) {
                script.insert(script.end(), {0, 4});
            } else {
                script.insert(script.end(), {0, 0, 0});
            }
        }
        turnWith(script);
        EXPECT_EQ(sSteps - 4, c.cycles);
    }
}

// A turn past 98 returns after the recorder: nothing is drawn, no formation is taken over.
TEST_F(ComputerTurn, BattleOverDoesNothing) {
    gScenario.currentTurn = 99;
    formation(2, 1, 40);
    quietUnit(2, 1, 10, 10);
    ScopedScript s;
    runComputerTurn(1);
    EXPECT_EQ(s.script.drawsTaken(), 0u);
    EXPECT_EQ(gFormCon[2], 0);
    EXPECT_EQ(gForm[2].reactionTurn, 40);
}

// The set-up marks the recorder's time once its display is up; a turn past 98 stops before that.
TEST_F(ComputerTurn, SetUpMarksTheRecorderTime) {
    winForceVirtualClockForTest(1);
    winAdvanceVirtualClock(1000);
    markRecorderTime();
    const uint32_t before = recorderTimeMark();
    winAdvanceVirtualClock(5000);
    gScenario.currentTurn = 99;
    turnWith({});
    EXPECT_EQ(recorderTimeMark(), before);

    gScenario.currentTurn = 5;
    const uint32_t start = winTimeGetTime();
    turnWith({});
    EXPECT_EQ(recorderTimeMark(), start);
    EXPECT_EQ(start, before + 5000);
    winForceVirtualClockForTest(-1);
}

// An attack helicopter pops up only in cycle 0, without a target, with every enemy beyond 15
// hexes, on a 1 in 6 (the draw after the release chance's).
TEST_F(ComputerTurn, AttackHelicopterPopUp) {
    struct Case {
        int enemyAt;
        std::vector<int32_t> draws;
        bool target;
        int altitude;
    } cases[] = {
        {20, {0, 0}, false, 2}, {20, {0, 1}, false, 0}, {15, {0, 0}, false, 0}, {20, {0, 0}, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.enemyAt << " first draw " << c.draws[1]);
        fresh(5, 3);
        formation(2, 1, 0);
        const int16_t enemy = makeUnit(0, 1, static_cast<int16_t>(10 + c.enemyAt), 10);
        gUnit[enemy].side = 0;
        gLoc[enemy].owner = 0;
        const int16_t heli = quietUnit(2, 203, 10, 10);
        if (c.target) {
            gScenario.visibility = 40; // in clear view, so the close-fire phase keeps the target
            gUnit[heli].order = enemy;
            gLosList[heli * tqz::kMaxUnits + enemy] = 1;
        }
        turnWith(c.draws);
        EXPECT_EQ(gUnit[heli].altitude, c.altitude);
    }
}

// A hidden unit whose best target scores below 30 neither fires nor shows itself in the fire loop
// of the cycles; in the open the same unit fires there. The enemy stands 3 hexes off, out of reach
// of the close-fire searches, and the held formation keeps the unit where it is. Fire actions
// begun while the firer observes are the fire loop's.
TEST_F(ComputerTurn, HiddenUnitKeepsStillForAPoorShot) {
    static int loopShots = 0;
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "in the open");
        fresh(5, 3);
        setDefaultPreferences();
        gPref[PREF_AUTO_RALLY] = 0;
        gScenario.visibility = 40;
        addWeapon(1, 1, 1, 1, 8);
        gWeapon[1].accuracy = 90;
        gWeapon[1].heKill = 10;
        formation(2, 1, 50);
        const int16_t enemy = makeUnit(0, 1, 13, 10);
        gUnit[enemy].side = 0;
        gUnit[enemy].men = 8;
        gUnit[enemy].size = 2;
        gLoc[enemy].owner = 0;
        const int16_t rifle = quietUnit(2, 1, 10, 10);
        UnitRec& r = gUnit[rifle];
        r.weaponSlot[0] = 1;
        r.weaponReady[0] = 1;
        r.rounds[0][0] = 40;
        r.rateOfFire = 4;
        r.moveUsed = 0;
        r.men = 8;
        r.experience = 70;
        gLoc[rifle].hidden = hidden;
        gLosList[rifle * tqz::kMaxUnits + enemy] = 1;
        // The chance draws the leader's skill roll; the turn's draws are all 0 after the first.
        ListThenZero zeros({});
        setRandomSource(&zeros);
        const int16_t score = computeHitChance(rifle, 1, enemy, 3, 0) / 2;
        setRandomSource(nullptr);
        ASSERT_GE(score, 5);
        ASSERT_LT(score, 30);
        loopShots = 0;
        gFireHooks.setRecorderHooks = [](int16_t) { loopShots += gFirerObserves; };
        turnWith({0});
        resetFireHooks();
        EXPECT_EQ(loopShots > 0, !hidden);
        EXPECT_EQ(gLoc[rifle].x, 10);
    }
}

// An advancing side's tank waits out cycles 0 to 3 and sets off in cycle 4; an armoured car sets
// off in cycle 0. Each step of a unit begins with the hot keys (two close-fire steps, then one per
// cycle), so the step of the first one-hex move tells the cycle.
TEST_F(ComputerTurn, ArmourStartsInCycleFour) {
    static int firstMoveStep = -1;
    for (uint8_t cls : {uint8_t{13}, uint8_t{11}}) {
        SCOPED_TRACE(testing::Message() << "class " << int(cls));
        fresh(10, 1); // past an attacker's opening wait for its objective
        gScenario.objectiveX[0] = 34;
        gScenario.objectiveY[0] = 10;
        gScenario.objectiveValue[0] = 40;
        gScenario.objectiveOwner[0] = 0;
        formation(2, 1, 0);
        const int16_t u = quietUnit(2, cls, 10, 10);
        gUnit[u].moveUsed = 0;
        gUnit[u].moveAllowance = 40;
        gUnit[u].movementClass = gClassMovement[cls];
        gUnit[u].isVehicle = 1;
        firstMoveStep = -1;
        const auto saved = gComputerMoveStep;
        gComputerMoveStep = [](int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) -> int16_t {
            if (firstMoveStep < 0) firstMoveStep = sSteps;
            return 0;
        };
        turnWith({0});
        gComputerMoveStep = saved;
        EXPECT_EQ(firstMoveStep - 3, cls == 13 ? 4 : 0);
    }
}

// A step notes the unit's nearest enemy range and measures it only when it reads it; a step that
// moves the unit before a read must measure it first. A defending rifle unit walks toward the enemy
// (five hexes a step, through the movement hook), and the movement loop reads the range after each
// step, as does a scout heading for its target before the transport pairing reads it.
TEST_F(ComputerTurn, NearestEnemyRangeIsTheOneOfTheStepsStart) {
    struct Case {
        uint8_t cls;
        int mission, turn;
        int16_t enemyX;
        bool target;
    } cases[] = {{1, 3, 10, 36, false}, {11, 1, 2, 28, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << int(c.cls));
        fresh(c.turn, c.mission);
        formation(2, 1, 0);
        const int16_t enemy = makeUnit(0, 1, c.enemyX, 10);
        gUnit[enemy].side = 0;
        gLoc[enemy].owner = 0;
        const int16_t u = quietUnit(2, c.cls, 4, 10);
        gUnit[u].moveUsed = 0;
        gUnit[u].moveAllowance = 40;
        // A weapon with rounds: a unit without one holds by the range before it moves.
        gUnit[u].weaponSlot[0] = addWeapon(1, 1, 1, 1, 20);
        gUnit[u].weaponReady[0] = 1;
        gUnit[u].rounds[0][0] = 20;
        if (c.target) {
            gScenario.visibility = 40; // in clear view, so the close-fire phase keeps the target
            gUnit[u].order = enemy;
            gLosList[u * tqz::kMaxUnits + enemy] = 1;
        }
        const auto saved = gComputerMoveStep;
        gComputerMoveStep = [](int16_t, int16_t, int16_t unit, int16_t, int16_t, int16_t,
                               int16_t) -> int16_t {
            if (gLoc[unit].x >= 30) return 0;
            placeMapObject(unit, static_cast<int16_t>(gLoc[unit].x + 5), gLoc[unit].y);
            ++gUnit[unit].moveUsed;
            return 1;
        };
        gNotedRangeCheck = NotedRangeCheck{};
        gNotedRangeCheck.on = true;
        turnWith({0});
        const NotedRangeCheck check = gNotedRangeCheck;
        gNotedRangeCheck = NotedRangeCheck{};
        gComputerMoveStep = saved;
        EXPECT_GT(gLoc[u].x, 4) << "the unit walks";
        EXPECT_GT(check.read, 0);
        EXPECT_EQ(check.differ, 0) << check.read << " of " << check.noted << " noted ranges read";
    }
}

class FireTarget : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        MapBuilder(40, 30);
        addWeapon(1, 1, 1, 1, 20);
    }
    static int16_t unit(int16_t side, uint8_t cls, int16_t x, int16_t y, bool vehicle) {
        const int16_t u = makeUnit(side, cls, x, y, 1);
        UnitRec& r = gUnit[u];
        r.side = static_cast<uint8_t>(side);
        gLoc[u].owner = side;
        r.weaponReady[0] = 1;
        r.weaponSlot[1] = r.weaponSlot[2] = r.weaponSlot[3] = -1;
        r.isVehicle = vehicle;
        r.vehicleOrGun = vehicle;
        r.order = -1;
        return u;
    }
    static void see(int16_t u, int16_t t) { gLosList[u * tqz::kMaxUnits + t] = 1; }
};

// Scores by hand: a foot firer scores a gun (vehicleOrGun, not a vehicle) at (10 - range) x 11;
// a gun or vehicle firer scores a foot unit at 8 - range while it is not Routed. Crews beyond 2
// hexes, unseen units, the firer's own side, abandoned units, reinforcements still to come and
// units on the border ring score -1; the best score wins and the lowest index breaks a tie.
TEST_F(FireTarget, ScoresAndTies) {
    const int16_t rifle = unit(0, 1, 10, 10, false);
    const int16_t gunA = unit(1, 6, 13, 10, false);
    gUnit[gunA].vehicleOrGun = 1;
    const int16_t gunB = unit(1, 6, 12, 10, false);
    gUnit[gunB].vehicleOrGun = 1;
    see(rifle, gunA);
    see(rifle, gunB);
    EXPECT_EQ(chooseFireTarget(rifle), 88); // gunB at 2 hexes beats gunA at 3 (77)
    EXPECT_EQ(gUnit[rifle].order, gunB);

    gLoc[gunB].x = 13; // both at 3 hexes: the lower index wins
    EXPECT_EQ(chooseFireTarget(rifle), 77);
    EXPECT_EQ(gUnit[rifle].order, gunA);

    struct Case {
        const char* what;
        void (*change)(int16_t target);
    } excluded[] = {
        {"abandoned", [](int16_t t) { gUnit[t].status = kStatusAbandoned; }},
        {"a reinforcement", [](int16_t t) { gUnit[t].reinforceTurn = 3; }},
        {"off-map support", [](int16_t t) { gUnit[t].offMapUnit = 1; }},
        {"on the border", [](int16_t t) { gLoc[t].y = 0; }},
        {"own side", [](int16_t t) { gUnit[t].side = 0; }},
        {"a crew beyond two hexes", [](int16_t t) { gUnit[t].unitClass = 54; }},
    };
    for (const Case& c : excluded) {
        SCOPED_TRACE(c.what);
        resetGameState();
        MapBuilder(40, 30);
        addWeapon(1, 1, 1, 1, 20);
        const int16_t firer = unit(0, 1, 10, 10, false);
        const int16_t gun = unit(1, 6, 13, 10, false);
        gUnit[gun].vehicleOrGun = 1;
        see(firer, gun);
        c.change(gun);
        EXPECT_EQ(chooseFireTarget(firer), -1);
        EXPECT_EQ(gUnit[firer].order, -1);
    }

    resetGameState();
    MapBuilder(40, 30);
    addWeapon(1, 1, 1, 1, 20);
    const int16_t tank = unit(0, 13, 10, 10, true);
    const int16_t squad = unit(1, 1, 13, 10, false);
    EXPECT_EQ(chooseFireTarget(tank), -1) << "not seen";
    see(tank, squad);
    EXPECT_EQ(chooseFireTarget(tank), 5);
    gUnit[squad].status = kStatusRouted;
    EXPECT_EQ(chooseFireTarget(tank), -1);
    gUnit[squad].status = kStatusReady;
    gUnit[squad].unitClass = 54; // a crew two hexes off counts like any foot unit
    gLoc[squad].x = 12;
    EXPECT_EQ(chooseFireTarget(tank), 6);
}

// Against a vehicle an empty weapon slot scores 0: an unarmed unit still takes a seen vehicle as
// its target, which a unit without any counting slot never does against a foot unit.
TEST_F(FireTarget, EmptySlotsAgainstVehicles) {
    const int16_t jeep = unit(0, 26, 10, 10, true);
    gUnit[jeep].weaponSlot[0] = -1;
    const int16_t truck = unit(1, 27, 14, 10, true);
    see(jeep, truck);
    EXPECT_EQ(chooseFireTarget(jeep), 0);
    EXPECT_EQ(gUnit[jeep].order, truck);
    gUnit[jeep].vehicleOrGun = 0;
    gUnit[truck].isVehicle = 0;
    gUnit[truck].vehicleOrGun = 0;
    EXPECT_EQ(chooseFireTarget(jeep), -1) << "no slot with HE rounds";
}

// The target search steps over eight unseen units at a time; it must still score every unit the
// row marks. Random layouts of foot firers among guns (scored (10 - range) x 11, no draws), with
// enemies out of the fight and marks in the row past the last unit, against the plain search.
TEST_F(FireTarget, TheBestOfEverySeenUnitWhateverTheRowsGaps) {
    std::mt19937 rng(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int layout = 0; layout < 400; ++layout) {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        resetGameState();
        MapBuilder(40, 30);
        addWeapon(1, 1, 1, 1, 20);
        const int count = pick(1, 90);
        const int density = pick(0, 3); // from an empty row to one marked a unit in two
        for (int i = 0; i < count; ++i) {
            const int16_t u =
                unit(static_cast<int16_t>(pick(0, 1)), pick(0, 5) == 0 ? 54 : 6,
                     static_cast<int16_t>(pick(1, 38)), static_cast<int16_t>(pick(0, 29)), false);
            UnitRec& r = gUnit[u];
            r.vehicleOrGun = 1;
            r.status = static_cast<uint8_t>(pick(0, 9) == 0 ? kStatusAbandoned : kStatusReady);
            r.offMapUnit = static_cast<uint8_t>(pick(0, 15) == 0);
            r.reinforceTurn = static_cast<uint8_t>(pick(0, 15) == 0 ? 2 : 0);
        }
        const int16_t firer = static_cast<int16_t>(pick(0, count - 1));
        gUnit[firer].vehicleOrGun = 0; // a foot firer: guns score by range alone
        for (int b = 0; b < count + 16 && b < tqz::kMaxUnits; ++b)
            if (density > 0 && pick(0, 2 * (4 - density)) == 0) see(firer, static_cast<int16_t>(b));
        int16_t want = -1, wantScore = -1;
        for (int16_t b = 0; b < gUnitCount; ++b) {
            const UnitRec& e = gUnit[b];
            if (!gLosList[firer * tqz::kMaxUnits + b] || !e.inUse || e.side == gUnit[firer].side ||
                e.status >= kStatusAbandoned || e.offMapUnit || e.reinforceTurn != 0 ||
                fireOffMapOrBorder(gLoc[b].x, gLoc[b].y))
                continue;
            const int16_t h = rangeBetweenUnits(firer, b);
            const int score = e.unitClass == 54 && h > 2 ? -1 : (10 - h) * 11;
            if (score > wantScore) {
                wantScore = static_cast<int16_t>(score);
                want = b;
            }
        }
        const UnitRec& f = gUnit[firer];
        const bool off =
            f.offMapUnit || f.reinforceTurn != 0 || fireOffMapOrBorder(gLoc[firer].x, gLoc[firer].y);
        ASSERT_EQ(chooseFireTarget(firer), off ? -1 : wantScore);
        ASSERT_EQ(gUnit[firer].order, off ? -1 : want);
    }
}

} // namespace
