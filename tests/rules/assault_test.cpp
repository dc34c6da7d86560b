// Close assault: the attack value and the bounds of the success chance, read back through the
// outcome of the final draw on either side of the chance.
#include <algorithm>

#include <gtest/gtest.h>

#include "rules/assault.h"
#include "tests/rules/spotting_fixture.h"

using namespace turnfix;
using statefix::ListThenZero;
using statefix::ScopedScript;

namespace {

struct AssaultCase {
    const char* what;
    int heatPen;    // 0: the squad carries no anti-armour weapon
    int sideArmour; // hull side HEAT armour of the tank
    int men;
    int experience;
    int hexesMoved;
    bool sameHex;
    bool hidden;
    int keenDraw; // above the experience halves the attack
    int chance;   // the expected success chance in percent
};

// Attack value A = men x 0.75 (no losses yet), then the weapon's HEAT pen + men - side when that is
// at least A, times experience, x 1.5 unmoved or in the same hex, and so on down to C = A / 70.
const AssaultCase kCases[] = {
    {"weapon value times experience", 40, 10, 4, 70, 0, false, false, 0, 51},
    {"capped at 90 - 3 x side", 60, 20, 4, 70, 0, false, false, 0, 30},
    {"never below 5", 20, 10, 4, 70, 3, false, false, 99, 5},
    {"side above 28 leaves the floor only", 200, 30, 4, 70, 0, false, false, 0, 5},
    {"same hex, unmoved: x 1.5 only once", 12, 10, 4, 70, 0, true, false, 0, 9},
    {"hidden in the same hex: x 1.5 and x 2", 12, 10, 4, 70, 0, true, true, 0, 18},
    {"a hidden attacker has at least 17", 20, 10, 4, 70, 3, false, true, 99, 17},
    {"no anti-armour weapon: x 0.66 twice", 0, 10, 50, 90, 0, false, false, 0, 30},
};

class AssaultValueTest : public TurnTest, public ::testing::WithParamInterface<AssaultCase> {
  protected:
    // Outcome of one assault whose last draw is r: 'D'estroyed, 'I'mmobilised or 'F'ailed.
    char assaultWithFinalDraw(const AssaultCase& c, int r) {
        TurnTest::TearDown();
        TurnTest::SetUp();
        const int16_t a = unit(0, kInfantry, 10, 10, 70, c.experience);
        const int16_t t = unit(1, kMediumTank, c.sameHex ? 10 : 11, 10);
        UnitRec& au = gUnit[a];
        au.men = static_cast<uint8_t>(c.men);
        au.lossPoints = 0;
        au.hexesMoved = static_cast<uint8_t>(c.hexesMoved);
        for (int k = 0; k < 4; ++k)
            au.weaponSlot[k] = -1;
        if (c.heatPen > 0) {
            au.weaponSlot[1] = statefix::addWeapon(7, 0, 7, 2, 1, 3);
            gWeapon[7].heatPen = static_cast<uint8_t>(c.heatPen);
            au.rounds[1][3] = 2;
        }
        gLoc[a].hidden = c.hidden ? 1 : 0;
        UnitRec& tu = gUnit[t];
        tu.armour[1][1] = 8; // hull side AP: a real armoured vehicle
        tu.armour[1][3] = static_cast<uint8_t>(c.sideArmour);
        tu.armour[3][1] = tu.armour[7][1] = 5; // no gap in the rear armour
        tu.armour[8][1] = 5;                   // a closed top
        ScopedScript s;
        if (c.heatPen == 0) s.script.raw({0}); // the squad's will holds without a weapon
        // nerve, keenness, shock on the target and its steadiness, the attacker's steadiness, r,
        // then what the outcome draws.
        s.script.raw({0, c.keenDraw, 0, 0, 0, r, 0, 0, 0, 0, 0});
        closeAssault(a, t, 0);
        if (tu.status == kStatusDestroyed) return 'D';
        if (tu.moveAllowance == 0) return 'I';
        EXPECT_EQ(gMessages.back(), "Assault Fails\n");
        return 'F';
    }
};

TEST_P(AssaultValueTest, SuccessChanceFollowsTheAttackValue) {
    const AssaultCase& c = GetParam();
    EXPECT_EQ(assaultWithFinalDraw(c, c.chance - 1), 'D');
    EXPECT_EQ(assaultWithFinalDraw(c, c.chance), 'I') << "twice the chance immobilises";
    if (2 * c.chance < 100) {
        EXPECT_EQ(assaultWithFinalDraw(c, 2 * c.chance - 1), 'I');
        EXPECT_EQ(assaultWithFinalDraw(c, 2 * c.chance), 'F');
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssaultValueTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AssaultCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// The defender thrown out of an assaulted carrier beats the assault off when a draw below the
// attacker's men + the defender's casualties + 30 (4 + 60 + 30 = 94) is below its 5 men. A raw draw
// of 40 is taken (94 and above would be drawn again) and fails; a draw of 4 beats it off.
TEST_F(TurnTest, AssaultedCarrierDefenderBeatsOffByItsOwnCasualties) {
    struct Case {
        int32_t fight;
        bool aborted;
    } cases[] = {{40, false}, {4, true}};
    static int16_t defender = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fight);
        TurnTest::TearDown();
        TurnTest::SetUp();
        const int16_t a = unit(0, kInfantry, 10, 10);
        const int16_t t = unit(1, kMediumTank, 11, 10);
        defender = unit(1, kInfantry, 12, 10);
        gUnit[defender].men = 5;
        gUnit[defender].lossPoints = 60;
        gUnit[defender].status = kStatusPinned; // no shock on landing: no draws of its own
        UnitRec& tu = gUnit[t];
        tu.nextPassenger = defender;
        tu.armour[1][1] = 8;
        tu.armour[3][1] = tu.armour[7][1] = tu.armour[8][1] = 5;
        gTurnRules.unloadPassengers = [](int16_t, int16_t, int16_t, int16_t, int16_t) { return defender; };
        // the will without a weapon, nerve, the assault sound, then the beat-off roll; 0 after it
        ListThenZero draws({0, 0, 0, c.fight});
        setRandomSource(&draws);
        closeAssault(a, t, 0);
        setRandomSource(nullptr);
        const bool aborted =
            std::find(gMessages.begin(), gMessages.end(), "INFANTRY ASSAULT ABORTED") != gMessages.end();
        EXPECT_EQ(aborted, c.aborted);
    }
}

} // namespace
