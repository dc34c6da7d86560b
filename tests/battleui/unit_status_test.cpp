// The one-line status texts of a unit: base words, suffixes, the reinforcement text and the speed.
#include <string>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "battleui/unit_status.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Checks the texts that two status formatters produce for a unit record, comparing whole strings
// so that wording, punctuation and spacing are all fixed. Tests build units through one helper,
// which starts them able to move but not yet moved, then change a few fields and format again. The
// result also depends on the scenario turn, the editor flag and a shared type record, so the
// fixture sets up the turn and the type beforehand. Formatting can write to the unit as well,
// which makes the order of calls matter.
class UnitStatusText : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        resetBattleScreenState();
        // Turn 3 is late enough to hide the [Aux] and [Fix] markers and still earlier than the
        // arrival turn 7 in the reinforcement test.
        gScenario.currentTurn = 3;
        type = statefix::addUnitType(0, 1, 5, 1);
    }
    void TearDown() override {
        resetBattleScreenState();
        StateTest::TearDown();
    }
    // A unit on the map with the given status; vehicles can drive unless told otherwise.
    int16_t unit(uint8_t status, bool vehicle, uint8_t cls = 1) {
        const int16_t u = statefix::makeUnit(0, cls, 5, 5);
        UnitRec& r = gUnit[u];
        r.status = status;
        r.isVehicle = vehicle;
        r.moveAllowance = 10;
        r.swimSpeed = 0;
        r.carriedBy = -1;
        // Units of one test share this type record, so changing its speed also affects units made
        // earlier.
        r.unitTypeSlot = type;
        r.hexesMoved = 0;
        return u;
    }
    int16_t type = -1;
};

TEST_F(UnitStatusText, BaseWords) {
    struct Case {
        uint8_t status;
        bool vehicle, carried, canMove;
        const char* full;
    } cases[] = {
        {0, false, false, true, "Ready"},       {1, false, false, true, "Pinned"},
        {1, true, false, true, "Buttoned"},     {2, true, false, true, "Retreating"},
        {3, false, false, true, "Routed"},      {4, true, false, true, "Abandoned"},
        {5, true, false, false, "Destroyed"},   {6, true, false, true, "Destroyed-Burning"},
        {0, true, false, false, "Immobilised"}, {1, true, false, false, "Buttoned"}, // pinned first
        {3, true, true, true, "Passenger"},                                          // whatever the status
    };
    // Being carried outranks the status, and the status outranks immobility: status 1 with no
    // allowance still reads "Buttoned", and only status 0 turns into "Immobilised".
    for (const Case& c : cases) {
        const int16_t u = unit(c.status, c.vehicle);
        if (c.carried) gUnit[u].carriedBy = 0;
        if (!c.canMove) gUnit[u].moveAllowance = 0;
        EXPECT_EQ(std::string(formatUnitStatus(u, 1)), c.full) << +c.status << c.vehicle << c.carried;
        EXPECT_EQ(std::string(formatUnitStatusShort(u, 0)), c.full) << +c.status << c.vehicle << c.carried;
    }
}

TEST_F(UnitStatusText, AnImmobileVehicleLosesItsSpeedAndStaticTypesReadReady) {
    const int16_t u = unit(0, true);
    gUnit[u].moveAllowance = 0;
    gUnit[u].hexesMoved = 5;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Immobilised");
    // The formatter itself zeroes hexesMoved when it finds the vehicle immobilised, so asking for
    // the text changes the unit.
    EXPECT_EQ(+gUnit[u].hexesMoved, 0);
    // An Area SAM or Ammo Carrier whose type never moves is only Ready in the full text.
    for (uint8_t cls : {16, 56}) {
        const int16_t s = unit(0, true, cls);
        gUnit[s].moveAllowance = 0;
        gUnit[s].hexesMoved = 2;
        gUnitType[type].speed = 0;
        // This check comes first, while hexesMoved is still 2; a call that answers "Immobilised"
        // may clear it. The exemption needs both the class and a type speed of 0: the short text
        // ignores it, and a type speed of 12 ends it.
        EXPECT_STREQ(formatUnitStatus(s, 1), "Ready, moving at 4 mph") << +cls;
        EXPECT_STREQ(formatUnitStatusShort(s, 1), "Immobilised") << +cls;
        gUnitType[type].speed = 12;
        EXPECT_STREQ(formatUnitStatus(s, 1), "Immobilised") << +cls;
    }
    // A swimmer is not immobile.
    const int16_t boat = unit(0, true);
    gUnit[boat].moveAllowance = 0;
    // Either kind of movement is enough: with no land allowance, a swim speed of 4 still keeps the
    // vehicle "Ready".
    gUnit[boat].swimSpeed = 4;
    EXPECT_STREQ(formatUnitStatus(boat, 1), "Ready");
}

TEST_F(UnitStatusText, SpeedSuffixRoundsToTheNearestMile) {
    struct Case {
        uint8_t hexes;
        const char* text;
    } cases[] = {{0, "Ready"},
                 {1, "Ready, moving at 2 mph"},
                 {2, "Ready, moving at 4 mph"},
                 {5, "Ready, moving at 9 mph"},
                 {10, "Ready, moving at 19 mph"}};
    // Five hexes give 9 and ten give 19, so the factor is a little under two. Cutting off the
    // fraction could not pass: a factor giving 2 for one hex would then give at least 10 for five.
    for (const Case& c : cases) {
        const int16_t u = unit(0, false);
        gUnit[u].hexesMoved = c.hexes;
        EXPECT_STREQ(formatUnitStatus(u, 1), c.text) << +c.hexes;
        EXPECT_STREQ(formatUnitStatus(u, 0), "Ready") << "the roster shows no speed";
    }
}

TEST_F(UnitStatusText, DugInOnlyForAStandingUnitOnTheMap) {
    const int16_t u = unit(1, false);
    gUnit[u].dugIn = 1;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Pinned,Dug In");
    gUnit[u].status = kStatusDestroyed;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Destroyed");
    // The status goes back to ready before offMap is set, so the missing suffix can only come from
    // being off the map; dugIn stays 1 throughout.
    gUnit[u].status = kStatusReady;
    gUnit[u].offMap = 1;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Ready");
    gUnit[u].offMap = 0;
    gUnit[u].carriedBy = 0;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Passenger");
}

TEST_F(UnitStatusText, AuxiliaryMarkerInTheEditorAndBeforeTheFirstTurnOnly) {
    const int16_t aux = unit(0, false), fix = unit(0, false);
    gUnit[aux].auxStatus = 1;
    gUnit[fix].auxStatus = 2;
    EXPECT_STREQ(formatUnitStatus(aux, 1), "Ready");
    gScenario.currentTurn = 0;
    EXPECT_STREQ(formatUnitStatus(aux, 1), "Ready [Aux]");
    EXPECT_STREQ(formatUnitStatus(fix, 1), "Ready [Fix]");
    // Turn 1 is no longer before the start, so here the editor flag alone brings the marker back.
    gScenario.currentTurn = 1;
    gEditorMode = 1;
    EXPECT_STREQ(formatUnitStatus(fix, 1), "Ready [Fix]");
}

TEST_F(UnitStatusText, ReinforcementTexts) {
    const int16_t u = unit(0, false);
    UnitRec& r = gUnit[u];
    r.reinforceTurn = 7;
    r.arrivalX = 12;
    r.arrivalY = 30;
    r.arrivalChance = 50;
    // Set to show that the reinforcement text takes no "Dug In" suffix, although the speed suffix
    // is still appended, after the text's own trailing space.
    r.dugIn = 1;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Reinforce 7 ");
    r.hexesMoved = 1;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Reinforce 7 , moving at 2 mph");
    r.hexesMoved = 0;
    r.dugIn = 0;
    EXPECT_STREQ(formatUnitStatusShort(u, 1), "Ready,R[07]");
    EXPECT_STREQ(formatUnitStatusShort(u, 0), "Ready");
    EXPECT_STREQ(formatUnitStatusShort(u, 2), "Ready") << "only the flag value 1 asks for the marker";
    // In the editor the base word stays and the arrival details follow it: turn,
    // arrivalX:arrivalY, then the chance.
    gEditorMode = 1;
    EXPECT_STREQ(formatUnitStatus(u, 1), "Ready,Reinforce turn 7 at 12:30 50%");
}

TEST_F(UnitStatusText, OneSharedBufferAndNoUnitGivesAnEmptyText) {
    const int16_t a = unit(0, false), b = unit(1, false);
    const char* first = formatUnitStatus(a, 1);
    const char* second = formatUnitStatusShort(b, 1);
    EXPECT_EQ(first, second);
    // The first pointer now reads as the second unit's text, so a caller that needs two texts at
    // once must copy the first before formatting again.
    EXPECT_STREQ(first, "Pinned");
    EXPECT_STREQ(formatUnitStatus(-1, 1), "");
    EXPECT_STREQ(formatUnitStatusShort(1000, 1), "");
}

} // namespace
