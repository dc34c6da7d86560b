// The refit, repairs and rebuild points between two campaign battles.
#include <gtest/gtest.h>

#include "campaign/rebuild.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// One call of rebuildPointsAfterBattle and its result. A result runs from -2 to 2, and node
// selects the rule: 0 is a free campaign with clamping, a negative value is an exact award, a
// positive one is a cap.
struct PointsCase {
    const char* what;
    int32_t money, force;
    int16_t difficulty, result;
    int32_t fought;
    int16_t special;
    int32_t node;
    int32_t expected;
};

// With node 0 the old money, the earnings and a flat 500 are summed and then held to 1000-10000: 0
// + 180 + 500 = 680 becomes 1000, and 9900 + 180 + 500 = 10580 becomes 10000. A positive node
// drops both the 500 and that floor, so 180 stays 180, while 5300 x 3 / 10 = 1590 is cut to the
// cap of 700. The two huge rows would overflow 32-bit arithmetic if the sums were not kept in
// range.
TEST(RebuildPoints, EarnedByResultDifficultyBattlesAndNode) {
    // A core of 3000: B = (3000 + 600) / 2 = 1800, so B x m / 10 is 180 per result step.
    const PointsCase cases[] = {
        {"a decisive defeat pays as a draw", 2000, 3000, 0, -2, 1, 0, 0, 2000 + 180 + 500},
        {"a draw", 2000, 3000, 0, 0, 1, 0, 0, 2680},
        {"a marginal victory doubles", 2000, 3000, 0, 1, 1, 0, 0, 2000 + 360 + 500},
        {"a decisive victory triples", 2000, 3000, 0, 2, 1, 0, 0, 2000 + 540 + 500},
        {"Easiest is 1.3: B 2340", 2000, 3000, -3, 0, 1, 0, 0, 2000 + 234 + 500},
        {"Hardest is 0.8: B 1440", 2000, 3000, 3, 0, 1, 0, 0, 2000 + 144 + 500},
        // 6-battle 340, 12-battle 1020, 24-battle 1080 stack at 0 and 24.
        {"battle 0 earns every bonus", 0, 3000, 0, 0, 0, 0, 0, 180 + 340 + 1020 + 1080 + 500},
        {"battle 24 too", 0, 3000, 0, 0, 24, 0, 0, 180 + 340 + 1020 + 1080 + 500},
        {"battle 12 at Hard: two bonuses with their extras", 0, 3000, 1, 0, 12, 0, 0,
         180 + (340 + 50) + (1020 + 100) + 500},
        {"battle 6: the 6-battle bonus at least 50", 2000, 0, 0, 0, 6, 0, 0, 2000 + 30 + 50 + 500},
        {"after a special battle", 2000, 3000, 0, 0, 1, 1, 0, 2000 + 180 + 450 + 250 + 500},
        {"held to 1000 at the bottom", 0, 3000, 0, 0, 1, 0, 0, 1000},
        {"and 10000 at the top", 9900, 3000, 0, 0, 1, 0, 0, 10000},
        {"a node of -700 gives exactly 700, unclamped", 0, 3000, 0, 0, 1, 0, -700, 700},
        {"a node of +700 caps what is earned", 0, 10000, 0, 2, 1, 0, 700, 700},
        {"a node cap above what is earned changes nothing", 0, 3000, 0, 0, 1, 0, 700, 180},
        {"a node with a special battle", 0, 3000, 0, 0, 1, 1, 5000, 180 + 450 + 100},
        {"a huge core stays in range", 0, 2000000000, -3, 2, 0, 1, 0, 10000},
        {"a huge node stays in range", 2147483000, 3000, 0, 0, 1, 0, -2147483647, 2147483647},
    };
    // The whole table runs even after a mismatch, and the row's text names the one that failed.
    for (const PointsCase& c : cases)
        EXPECT_EQ(
            rebuildPointsAfterBattle(c.money, c.force, c.difficulty, c.result, c.fought, c.special, c.node),
            c.expected)
            << c.what;
}

// Gives each test one core tank on side 0, tied to unit type 4, with type values chosen so that a
// restored field can be told from its starting value.
class Rebuild : public statefix::StateTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, so the records filled in below are not disturbed by it.
        StateTest::SetUp();
        gun = statefix::addWeapon(3, 7, 3, 1, 20, 5);
        statefix::addUnitType(4, 7, 14, kTankClass, 4);
        UnitTypeRec& t = gUnitType[4];
        t.rounds[0][0] = 20;
        t.rounds[0][1] = 30;
        // A refit copies these two loads into round slots 2 and 3 of the first weapon, after the
        // two counts in rounds[0].
        t.w1SabotRounds = 8;
        t.w1HeatRounds = 0;
        t.cost = 120;
        t.speed = 9;
        t.swimSpeed = 2;
        // The chance in 100 of getting a radio: a roll of 49 gives one, a roll of 60 does not.
        t.radio = 50;
        t.smokeDischargers = 6;
        tank = statefix::makeUnit(0, kTankClass, -1, -1, gun);
        UnitRec& u = gUnit[tank];
        u.unitTypeSlot = 4;
        u.coreUnit = 1;
        // Place 0 is the formation's HQ, so this tank is an ordinary member and makes no smoke
        // draw at a refit.
        u.formPlace = 1;
        // Differs from the type's cost of 120, so a result shows which of the two costs limited
        // it.
        u.cost = 100;
        // Mission 0 for side 0 adds no smoke bonus; the smoke cases overwrite it where they need
        // one.
        gScenario.mission[0] = 0;
        gScenario.mission[1] = 1;
    }
    static constexpr uint8_t kTankClass = 12; // a main battle tank: smoke only for a gun-armed HQ
    int16_t gun = -1, tank = -1;
};

// Both figures are half the damage, but with different limits. For damage 300 the cost shown stops
// at half the unit's own 200, which is 100, while the charge stops at half the type's 120, which
// is 60.
TEST_F(Rebuild, FixCostRoundsUpAndTheChargeDown) {
    struct Case {
        int damage, cost, shown, charged;
    } cases[] = {
        {5, 100, 3, 2},            // odd damage: the charge is one below the cost shown
        {1, 100, 1, 1},            // a charge that comes to 0 is 1 while there is damage
        {0, 100, 0, 0},            // no damage, no charge
        {300, 200, 100, 60},       // damage above the type's 120 counts as 120
        {40000, 60000, 20000, 60}, // unsigned 16-bit tallies
    };
    for (const Case& c : cases) {
        // 40000 and 60000 do not fit a signed 16-bit field and are stored as negative numbers, so
        // the expected 20000 holds only if the code reads them back as unsigned.
        gUnit[tank].lossPoints = static_cast<int16_t>(c.damage);
        gUnit[tank].cost = static_cast<int16_t>(c.cost);
        EXPECT_EQ(rebuildFixCost(tank), c.shown) << c.damage << "/" << c.cost;
        EXPECT_EQ(rebuildRepairCharge(tank), c.charged) << c.damage << "/" << c.cost;
    }
}

TEST_F(Rebuild, RepairChargesTheRoundedDownCostAndRestoresTheUnit) {
    UnitRec& u = gUnit[tank];
    u.lossPoints = 5;
    u.men = 2;
    u.moveAllowance = 0;
    u.status = kStatusPinned;
    u.reservedE4 = 3; // mobility damage
    // Damage 5 is charged at 2, not at the 3 shown: money goes from 10 to 8 and the spent tally
    // from 3 to 5.
    gMoney = 10;
    gSpent = 3;
    repairUnit(tank);
    EXPECT_EQ(u.reservedE4, 0);
    EXPECT_EQ(u.lossPoints, 0);
    EXPECT_EQ(gMoney, 8);
    EXPECT_EQ(gSpent, 5);
    // Crew and movement come back from the unit type, 4 men and speed 9, not from what the unit
    // had before the damage.
    EXPECT_EQ(u.men, 4);
    EXPECT_EQ(u.moveAllowance, 9);
    EXPECT_EQ(u.swimSpeed, 2);
    EXPECT_EQ(u.status, kStatusReady);
}

TEST_F(Rebuild, ARepairThePointsCannotPayChangesNothing) {
    UnitRec& u = gUnit[tank];
    u.lossPoints = 50; // charge 25
    u.men = 2;
    // One point short of the charge. The repair is all or nothing: no part of the damage is
    // mended, and the crew is not topped up either.
    gMoney = 24;
    repairUnit(tank);
    EXPECT_EQ(u.lossPoints, 50);
    EXPECT_EQ(u.men, 2);
    EXPECT_EQ(gMoney, 24);
    EXPECT_EQ(gSpent, 0);
}

// An undamaged unit is charged 0, so a balance of 0 still covers it and the crew and status are
// restored. The side 1 unit has the same missing crew and shows that the side filter works.
TEST_F(Rebuild, FixAllWithNoPointsStillRestoresUndamagedUnitsOfSideZero) {
    const int16_t other = statefix::makeUnit(1, kTankClass, -1, -1, gun);
    gUnit[other].unitTypeSlot = 4;
    gUnit[other].men = 1;
    gUnit[tank].men = 1;
    gUnit[tank].status = kStatusAbandoned;
    gMoney = 0;
    repairSideUnits(0);
    EXPECT_EQ(gUnit[tank].men, 4);
    EXPECT_EQ(gUnit[tank].status, kStatusReady);
    EXPECT_EQ(gUnit[other].men, 1) << "side 1 is not touched";
}

TEST_F(Rebuild, ARebuildThatCannotFindItsOrderOfBattleKeepsTheOldRecord) {
    // No order-of-battle file is loaded: the destroyed unit stays as it was, uncharged.
    UnitRec& u = gUnit[tank];
    u.men = 0;
    u.status = kStatusDestroyed;
    u.lossPoints = 10;
    u.oobIndex = 14;
    // Far more than damage of 10 could cost, so lack of points cannot be what stops the rebuild.
    gMoney = 100;
    repairUnit(tank);
    // The slot must stay occupied: a failed rebuild may not release the old unit or leave it half
    // replaced.
    EXPECT_TRUE(u.inUse);
    EXPECT_EQ(u.men, 0);
    EXPECT_EQ(u.lossPoints, 10);
    EXPECT_EQ(gMoney, 100);
}

// Each field is first given a stale battle value that differs from the one expected, so a field
// the refit skipped would show up.
TEST_F(Rebuild, RefitLoadsTheTypesAmmunitionAndClearsTheBattle) {
    UnitRec& u = gUnit[tank];
    u.weaponOff[0] = 1;
    u.rounds[0][0] = 1;
    u.rounds[0][3] = 9;
    u.smokeRounds = 7;
    u.order = 12;
    u.moveUsed = 30;
    u.shotsThisTurn[0] = 2;
    u.nextPassenger = 5;
    u.carriedBy = 6;
    u.suppression = 40;
    u.reservedE4 = 2;     // mobility damage
    u.casualtyTally = 11; // hits taken in the last battle
    statefix::ScopedScript s;
    // Draws are consumed in this order. 60 is not below the type's radio chance of 50, so the unit
    // ends without a radio; a changed order or an extra draw would shift the values.
    s.script.raw({60, 0}); // the radio roll fails, then the steadiness draw of the suppression
    refitUnit(tank);
    EXPECT_EQ(u.reservedE4, 0);
    EXPECT_EQ(u.casualtyTally, 0);
    // Proves both draws were taken, so the smoke step took none for this tank.
    EXPECT_EQ(s.script.left(), 0u);
    EXPECT_EQ(u.weaponOff[0], 0);
    EXPECT_EQ(u.rounds[0][0], 20);
    EXPECT_EQ(u.rounds[0][1], 30);
    EXPECT_EQ(u.rounds[0][2], 8);
    EXPECT_EQ(u.rounds[0][3], 0) << "no HEAT load: the rounds go";
    EXPECT_EQ(u.smokeRounds, 0) << "a tank that is not its formation's HQ draws no smoke";
    EXPECT_EQ(u.smokeDischargers, 6);
    EXPECT_EQ(u.radio, 0);
    EXPECT_EQ(u.order, -1);
    EXPECT_EQ(u.moveUsed, 0);
    EXPECT_EQ(u.shotsThisTurn[0], 0);
    EXPECT_EQ(u.nextPassenger, -1);
    EXPECT_EQ(u.carriedBy, -1);
    EXPECT_LE(u.suppression, 1);
    EXPECT_EQ(u.status, kStatusReady);
}

// Draws count from 0, so a 1-3 range is the draw plus 1: {2, 0} gives 3 + 1 = 4. The mission bonus
// depends on the kind of unit: mission 2 adds 3 to a smoke class but 1 to infantry. Class 3 still
// uses up its draw although it ends with 0, which keeps later draws in step.
TEST_F(Rebuild, SmokeDrawsByClassPlaceAndMission) {
    struct Case {
        const char* what;
        uint8_t cls, place, warhead, mission0;
        std::initializer_list<int32_t> draws; // smoke draws only; the radio roll and steadiness follow
        int smoke;
    } cases[] = {
        {"an HQ tank with a big gun: 1-3 + 1-3", kTankClass, 0, 5, 0, {2, 0}, 3 + 1},
        {"its bonus while someone defends", kTankClass, 0, 5, 3, {0, 0}, 1 + 1 + 6},
        {"an HQ tank with a small gun draws none", kTankClass, 0, 3, 0, {}, 0},
        {"a smoke class: 1-3 + 1-3 + 0-2 + bonus + 3", 5, 1, 1, 2, {1, 1, 2}, 2 + 2 + 2 + 3 + 3},
        {"infantry, not the HQ: 1-2 + 1 + 1 for a delay", 1, 1, 1, 2, {1}, 2 + 1 + 1},
        {"infantry HQ: 1-3 + 2", 1, 0, 1, 0, {2}, 3 + 2},
        {"class 141 gets both additions", 141, 1, 1, 0, {0, 2, 1}, 1 + 1 + 3 + 2},
        {"class 3 never carries smoke, whatever it drew", 3, 0, 5, 0, {0}, 0},
        {"class 160: 1-2 whatever it drew", 160, 1, 1, 0, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        // The same tank serves all cases, so class, place, warhead and mission are set anew each
        // time; the smoke count left by the previous case is replaced by the refit.
        UnitRec& u = gUnit[tank];
        u.unitClass = c.cls;
        u.formPlace = c.place;
        gWeapon[gun].warheadSize = c.warhead;
        gScenario.mission[0] = c.mission0;
        statefix::ScopedScript s;
        s.script.raw(c.draws);
        // The radio roll and the steadiness draw follow the smoke draws. Without them the script
        // would run short before the refit ends.
        s.script.raw({99, 0});
        refitUnit(tank);
        EXPECT_EQ(u.smokeRounds, c.smoke) << c.what;
        EXPECT_EQ(s.script.left(), 0u) << c.what;
    }
    // The infantry rows mean what they say only if the class table puts 1 and 141 in that family.
    ASSERT_EQ(gClassFamily[1], kFamilyInfantry);
    ASSERT_EQ(gClassFamily[141], kFamilyInfantry);
}

TEST_F(Rebuild, ARefitNeverTakesARadioAway) {
    UnitRec& u = gUnit[tank];
    // The roll can add a radio but a failed one leaves the old value: 99 fails against 50 and
    // keeps 1 or 0 as it was, while 49 turns 0 into 1.
    struct Case {
        int had, roll, has;
    } cases[] = {{1, 99, 1}, {0, 99, 0}, {0, 49, 1}};
    for (const Case& c : cases) {
        u.radio = static_cast<uint8_t>(c.had);
        statefix::ScopedScript s;
        s.script.raw({c.roll, 0});
        refitUnit(tank);
        EXPECT_EQ(u.radio, c.has) << c.had << " " << c.roll;
    }
}

TEST_F(Rebuild, RefitCoreUnitsTouchesOnlySideZerosCore) {
    // On side 0 like the tank, but not marked as a core unit, so the core flag alone decides which
    // of the two is refitted.
    const int16_t support = statefix::makeUnit(0, kTankClass, -1, -1, gun);
    gUnit[support].unitTypeSlot = 4;
    gUnit[support].order = 3;
    gUnit[tank].order = 3;
    gUnit[tank].dugIn = 1;
    refitCoreUnits();
    EXPECT_EQ(gUnit[tank].order, -1);
    EXPECT_EQ(gUnit[tank].dugIn, 0);
    EXPECT_EQ(gUnit[support].order, 3);
}

} // namespace
