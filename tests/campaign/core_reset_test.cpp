// The core reset after a campaign battle and the support and computer points before the next.
#include <gtest/gtest.h>

#include "campaign/core_reset.h"
#include "rules/endturn.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

// Checks two steps between campaign battles: clearing a finished battle's leftovers from the
// player's core, and working out the points for the next battle. The first fixture gives units and
// formations leftover battle values, so a single reset shows what is dropped, cleared or kept. The
// second feeds scripted random draws, missions and global battle flags into the point calculations
// and compares exact sums. The flags outlive a call, so they have to be put back before the next
// sum.
class CoreReset : public statefix::StateTest {
  protected:
    int16_t formation(int16_t side, uint8_t mode) {
        const int16_t f = allocateFormation(side);
        gForm[f].inUse = 1;
        gForm[f].side = side;
        gForm[f].purchaseCounter = mode;
        return f;
    }
    // The order, target, suppression and arrival turn are deliberately not at their cleared
    // values, so a field the reset misses shows up in the test.
    int16_t unit(int16_t side, uint8_t cls, bool core, int16_t f) {
        const int16_t u = statefix::makeUnit(side, cls, 3, 4);
        gUnit[u].coreUnit = core ? 1 : 0;
        gUnit[u].formation = f;
        gUnit[u].order = 7;
        gUnit[u].targetX = 5;
        gUnit[u].suppression = 30;
        gUnit[u].reinforceTurn = 4;
        return u;
    }
};

TEST_F(CoreReset, OnlyTheCoreStaysAndItLeavesTheMap) {
    const int16_t coreForm = formation(0, 1), supportForm = formation(0, 2), enemyForm = formation(1, 0);
    const int16_t routed = unit(0, 12, true, coreForm);
    gUnit[routed].status = kStatusRouted;
    const int16_t destroyed = unit(0, 12, true, coreForm);
    gUnit[destroyed].status = kStatusDestroyed;
    const int16_t lostCrew = unit(0, 54, true, coreForm);
    gUnit[lostCrew].oobIndex = 249;
    gUnit[lostCrew].status = kStatusAbandoned;
    // Crew and vehicle point at each other, so dropping one means clearing the other's link, or it
    // would name a freed slot.
    gUnit[lostCrew].crewLink = destroyed;
    gUnit[destroyed].crewLink = lostCrew;
    const int16_t wreck = unit(0, 12, true, coreForm);
    gUnit[wreck].status = kStatusAbandoned;
    const int16_t crew = unit(0, 54, true, coreForm);
    gUnit[crew].oobIndex = 249;
    gUnit[crew].crewLink = wreck;
    gUnit[wreck].crewLink = crew;
    const int16_t support = unit(0, 12, false, supportForm);
    const int16_t enemy = unit(1, 12, false, enemyForm);
    gForceBroken[0] = gForceBroken[1] = 1;
    gPri[1][3].active = 1;
    gLoc[1500].x = 2;
    // Campaign 1 is not a user campaign, so the location entry at 1500 is expected to be cleared
    // too; the next test covers the other case.
    gCampNum = 1;

    resetCoreAfterBattle();

    EXPECT_FALSE(gUnit[support].inUse);
    EXPECT_FALSE(gUnit[enemy].inUse);
    EXPECT_FALSE(gUnit[lostCrew].inUse) << "a lost core crew goes";
    EXPECT_EQ(gUnit[destroyed].crewLink, -1) << "and its vehicle forgets it";
    EXPECT_TRUE(gUnit[crew].inUse) << "a surviving crew waits for its vehicle's repair";
    EXPECT_EQ(gUnit[crew].offMap, 1);
    EXPECT_EQ(gUnit[wreck].crewLink, crew);
    EXPECT_EQ(gUnit[routed].status, kStatusReady);
    EXPECT_EQ(gUnit[destroyed].status, kStatusDestroyed);
    EXPECT_EQ(gUnit[wreck].status, kStatusAbandoned);
    // A destroyed or abandoned vehicle keeps its status but leaves the map and loses its orders
    // just like a fit unit.
    for (int16_t u : {routed, destroyed, wreck, crew}) {
        EXPECT_TRUE(gUnit[u].inUse);
        EXPECT_EQ(gLoc[u].x, -1);
        EXPECT_EQ(gUnit[u].order, -1);
        EXPECT_EQ(gUnit[u].targetX, 0);
        EXPECT_EQ(gUnit[u].suppression, 0);
        EXPECT_EQ(gUnit[u].reinforceTurn, 0);
    }
    EXPECT_TRUE(gForm[coreForm].inUse);
    EXPECT_FALSE(gForm[supportForm].inUse);
    EXPECT_FALSE(gForm[enemyForm].inUse);
    EXPECT_EQ(gForceBroken[0] + gForceBroken[1], 0);
    EXPECT_EQ(gPri[1][3].active, 0);
    EXPECT_EQ(gLoc[1500].x, -1);
}

TEST_F(CoreReset, AUserCampaignKeepsItsMapObjects) {
    gCampNum = 3;
    gLoc[1500].x = 2;
    resetCoreAfterBattle();
    EXPECT_EQ(gLoc[1500].x, 2);
}

class BattlePoints : public statefix::StateTest {
  protected:
    int32_t support(uint8_t m0, uint8_t m1, std::initializer_list<int32_t> draws, int32_t core = 3000) {
        gScenario.mission[0] = m0;
        gScenario.mission[1] = m1;
        statefix::ScopedScript s;
        s.script.raw(draws);
        const int32_t p = campaignSupportPoints(core, 1, 1);
        // Requires the calculation to use up the whole script, so a change in how many random
        // draws it makes fails here even if the sum is right.
        EXPECT_EQ(s.script.left(), 0u);
        return p;
    }
    // Static so that its address fits the plain function pointer in gUserNodePoints; a test
    // chooses the answer through sNode.
    static int32_t nodeSupport() { return sNode; }
    static inline int32_t sNode = 0;
    static constexpr uint8_t kAssault = 0, kAdvance = 1, kDelay = 2, kDefend = 3;
};

TEST_F(BattlePoints, SupportPointsFollowTheCoreTheTalliesAndTheMissions) {
    // A core of 3000 with one decisive and one marginal victory: 300 + 2 + 1 = 303.
    EXPECT_EQ(support(kAssault, kDefend, {500, 100}), 303 * 25 / 10 + 3500 + 100)
        << "757, +3000 and the draw";
    EXPECT_EQ(support(kDefend, kAssault, {0}), 500) << "121 raised to M / 3";
    // The draw of 10 is already inside the 313 when the minimum applies, so the result is 750 and
    // not 760. In the next case the 10 comes on top of the minimum: 1500 + 10.
    EXPECT_EQ(support(kAdvance, kAdvance, {10}), 750) << "a meeting: 313 with no factor, at least M / 2";
    gSpecialBattle = 2;
    EXPECT_EQ(support(kAdvance, kDelay, {10}), 1510) << "151 x 2, raised to M against a delay";
    gSpecialBattle = 0;
    gBeach = 1;
    EXPECT_EQ(support(kAdvance, kDefend, {0}), 606 + 3000) << "a beach landing";
    gBeach = 0;
    gWideRiver = 1;
    EXPECT_EQ(support(kAdvance, kAssault, {0}), 606 + 1500) << "a river crossing";
    gWideRiver = 0;
    gScenario.campDifficulty = -2;
    EXPECT_EQ(support(kAdvance, kDefend, {0}), 2000 + 200) << "M is 2000, and 200 more";
    gScenario.campDifficulty = 0;
    // The limit applies to core and support together. A core of 24990 gives 2499 + 3 = 2502, of
    // which 4 tenths is 1000, for a total of 25990. By the same sum 25500 gives 1021, and 26521 is
    // over the limit.
    EXPECT_EQ(support(kDefend, kAssault, {0}, 25500), 0) << "a defender above 26000 gets nothing";
    EXPECT_EQ(support(kDefend, kAssault, {0}, 24990), 1000) << "24990 + 1000 is not above";
}

TEST_F(BattlePoints, AUserCampaignNodeCapsOrSetsTheSupport) {
    gCampNum = 3;
    gUserNodePoints.supportPoints = &nodeSupport;
    struct Case {
        int32_t node, expected;
    } cases[] = {{-500, 500}, {500, 500}, {300, 300}, {0, 500}, {-4000, 4000}};
    // Without a node the sum is 500. A positive node value only caps it, so 300 lowers it; a
    // negative one replaces it with its absolute value, so -4000 gives 4000; zero leaves it alone.
    for (const Case& c : cases) {
        sNode = c.node;
        EXPECT_EQ(support(kDefend, kAssault, {0}), c.expected) << c.node;
    }
    gCampNum = 1;
    sNode = -4000;
    EXPECT_EQ(support(kDefend, kAssault, {0}), 500) << "outside a user campaign the node is not read";
    // The hook is global, so it is emptied to keep later tests from reading sNode through it.
    gUserNodePoints = {};
}

TEST_F(BattlePoints, ComputerPointsFromSideZerosWholeForce) {
    struct Case {
        uint8_t m0, m1;
        uint8_t beach, river;
        int32_t force, expected;
    } cases[] = {
        {kAdvance, kAdvance, 0, 0, 3000, 3000},      // a meeting: exactly side 0's force
        {kAssault, kDefend, 0, 0, 3000, 1200 + 50},  // 4 tenths, +50 for a defence
        {kDefend, kAssault, 1, 0, 3000, 8100 + 100}, // 27 tenths, +100 from a beach
        {kDelay, kAdvance, 0, 1, 3000, 6000 + 50},   // +50 over a wide river
        {kAdvance, kDelay, 0, 0, 100, 150},          // at least 150
        {kDefend, kAssault, 0, 0, 30000, 81000},     // beyond 16 bits: the caller holds it
    };
    // Both missions and both terrain flags are written on each pass, so no row inherits a bonus
    // from the one before. The 150 minimum shows in the row with a force of 100.
    for (const Case& c : cases) {
        gScenario.mission[0] = c.m0;
        gScenario.mission[1] = c.m1;
        gBeach = c.beach;
        gWideRiver = c.river;
        EXPECT_EQ(campaignComputerPoints(c.force), c.expected) << int(c.m0) << "/" << int(c.m1);
    }
}

} // namespace
