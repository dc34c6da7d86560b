// Reinforcements held off the map and their arrival.
#include "tests/rules/move_fixture.h"
#include "rules/reinforce.h"
#include "state/formations.h"

namespace {

class Reinforcements : public MoveRulesTest {
  protected:
    // The unit starts on the map at 3,3 and dug in, so a test can watch holdReinforcementsOffMap
    // move it to x -1 and clear dugIn. arrivalX and arrivalY are where it should later appear.
    int16_t waiting(int side, int cls, int turn, int chance, int x, int y) {
        int16_t u = unit(side, cls, 3, 3);
        gUnit[u].reinforceTurn = static_cast<uint8_t>(turn);
        gUnit[u].arrivalChance = static_cast<uint8_t>(chance);
        gUnit[u].arrivalX = static_cast<uint8_t>(x);
        gUnit[u].arrivalY = static_cast<uint8_t>(y);
        gUnit[u].dugIn = 1;
        return u;
    }
};

// The squad gets no turn of its own: its reinforceTurn of 3 comes from the truck through the
// passenger links, and it goes back to 0 when the truck arrives. The formation's reactionTurn of
// 99 is a marker that the arrival must reset.
TEST_F(Reinforcements, ArriveOnTheirTurnWithTheirPassengers) {
    const int16_t f = allocateFormation(0);
    ASSERT_GE(f, 0);
    gForm[f].reactionTurn = 99;
    int16_t truck = waiting(0, 27, 3, 100, 10, 12);
    int16_t squad = unit(0, 67, -1, -1);
    gUnit[truck].nextPassenger = squad;
    gUnit[squad].carriedBy = truck;
    gUnit[squad].formation = f;
    holdReinforcementsOffMap();
    EXPECT_EQ(+gLoc[truck].x, -1);
    EXPECT_EQ(+gUnit[truck].offMap, 1);
    EXPECT_EQ(+gUnit[truck].dugIn, 0);
    EXPECT_EQ(+gUnit[squad].reinforceTurn, 3);

    gScenario.currentTurn = 2;
    arriveReinforcements(0); // not yet due: no draw
    EXPECT_EQ(+gLoc[truck].x, -1);
    gScenario.currentTurn = 3;
    statefix::ScopedScript rnd;
    // A unit arrives when its draw is below its chance, so 99 still passes against 100.
    rnd.script.raw({99});
    arriveReinforcements(0);
    EXPECT_EQ(+gLoc[truck].x, 10);
    EXPECT_EQ(+gLoc[truck].y, 12);
    EXPECT_EQ(+gLoc[truck].hidden, 1);
    EXPECT_EQ(+gUnit[truck].reinforceTurn, 0);
    EXPECT_EQ(+gUnit[truck].offMap, 0);
    EXPECT_EQ(+gUnit[squad].reinforceTurn, 0);
    EXPECT_EQ(+gForm[f].reactionTurn, 0);
    EXPECT_TRUE(messageLogged("arrives at 10,12"));
}

TEST_F(Reinforcements, ChanceOffMapSupportAndEditor) {
    int16_t late = waiting(0, 67, 1, 10, 5, 5);
    int16_t guns = waiting(0, 10, 1, 100, 5, 5);
    gUnit[guns].offMapUnit = 1;
    holdReinforcementsOffMap();
    gMoveHooks.editorMode = [] { return true; };
    arriveReinforcements(0); // nothing while the editor plays the screens
    EXPECT_EQ(+gUnit[late].reinforceTurn, 1);
    // This drops the editor hook so that arrivals run again. The message hook set next discards
    // its text, so messageLogged does not depend on it.
    resetMoveHooks();
    gMoveHooks.message = [](const char*) {};
    statefix::ScopedScript rnd;
    rnd.script.raw({10, 50}); // 10 is not below 10: waits; the battery's 50 arrives
    arriveReinforcements(0);
    EXPECT_EQ(+gUnit[late].reinforceTurn, 1);
    EXPECT_EQ(+gUnit[guns].reinforceTurn, 0);
    EXPECT_EQ(+gLoc[guns].x, -1); // off-map support never stands on the map
    EXPECT_TRUE(messageLogged("OFF MAP Reinforcement unit"));
    // One value is enough: the guns have arrived and no longer wait, and 9 is below the chance of
    // 10.
    rnd.script.raw({9});
    arriveReinforcements(0);
    EXPECT_EQ(+gLoc[late].x, 5);
}

TEST_F(Reinforcements, LongChainPassesTheTurnToTwelve) {
    int16_t carrier = waiting(0, 41, 4, 100, 5, 5);
    int16_t prev = carrier;
    std::vector<int16_t> chain;
    for (int i = 0; i < 14; ++i) {
        int16_t p = unit(0, 67, -1, -1);
        gUnit[prev].nextPassenger = p;
        gUnit[p].carriedBy = prev;
        chain.push_back(p);
        prev = p;
    }
    setCarriedReinforcementTurn(carrier, 4);
    // The walk stops after twelve passengers: indexes 0 to 11 take turn 4, while 12 and 13 keep 0.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(gUnit[chain[i]].reinforceTurn, i < 12 ? 4 : 0) << i;
    // A cycle in the links does not hang the walk.
    gUnit[chain[13]].nextPassenger = carrier;
    // Nothing is checked after these two calls; returning at all from the closed ring is the
    // result.
    setCarriedReinforcementTurn(carrier, 5);
    releaseReinforcementPassengers(carrier);
}

} // namespace
