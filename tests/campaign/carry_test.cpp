// Carrying the player's force into a user campaign node: numbering, links, formations, the kept
// campaign values, and the state left whole when the carry cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "campaign/carry.h"
#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/container.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

int16_t unitIn(int16_t side, int16_t form, uint8_t aux = 0) {
    const int16_t u = statefix::makeUnit(side, 12);
    gUnit[u].formation = form;
    gUnit[u].auxStatus = aux;
    gUnit[u].reinforceTurn = 6;
    gUnit[u].arrivalX = 9;
    gUnit[u].arrivalY = 8;
    std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "%s%d-%d", side ? "E" : "S", aux, u);
    return u;
}

int16_t formationOf(int16_t side) {
    const int16_t f = allocateFormation(side);
    gForm[f].inUse = 1;
    gForm[f].side = side;
    return f;
}

void carry(int16_t carrier, int16_t passenger) {
    gUnit[carrier].nextPassenger = passenger;
    gUnit[passenger].carriedBy = carrier;
}

class Carry : public statefix::StateTest {
  protected:
    void SetUp() override {
        statefix::StateTest::SetUp();
        if (!poolExists()) initMemoryPool(40000000);
        folder = statefix::makeEmptyGameFolder("carry");
        setGameFolder(folder.c_str());
    }

    // Node 3 of campaign 7: two plain and two auxiliary side-0 units (the second auxiliary carried
    // by the first), and side 1 with a carrier and its passenger; side 0's map edge 0.
    void writeNode(int node, int sideOneExtra = 0) {
        resetGameState();
        const int16_t f0 = formationOf(0), fa = formationOf(0), f1 = formationOf(1);
        unitIn(0, f0);
        unitIn(0, f0);
        const int16_t a0 = unitIn(0, fa, 1), a1 = unitIn(0, fa, 2);
        carry(a0, a1);
        const int16_t e0 = unitIn(1, f1), e1 = unitIn(1, f1);
        carry(e0, e1);
        for (int k = 0; k < sideOneExtra; ++k)
            unitIn(1, f1);
        gScenario.mapEdge[0] = 0;
        gScenario.mapEdge[1] = 0;
        gScenario.nation[1] = 14;
        gScenario.turnLimit = 17;
        gMoney = 55;
        gMineBuy = 3;
        countUnits(-1);
        ASSERT_TRUE(writeSaveFile(kSaveCampaignNode, 7, node, nullptr)) << lastSaveError();
        resetGameState();
    }

    // The player's force with a gap in its numbering: a carrier with a passenger and a crew, all
    // in one formation, and a unit of another formation first.
    void playerForce() {
        const int16_t first = formationOf(0), shared = formationOf(0);
        p0 = unitIn(0, first);
        const int16_t gap = unitIn(0, first);
        p1 = unitIn(0, shared);
        p2 = unitIn(0, shared);
        p3 = unitIn(0, shared);
        p4 = unitIn(0, shared);
        gUnit[gap].inUse = 0;
        carry(p1, p2);
        gUnit[p3].crewLink = p1;
        gUnit[p1].crewLink = p3;
        for (int16_t u : {p0, p1, p2, p3, p4})
            gUnit[u].coreUnit = 1;
        countUnits(-1);
        gMoney = 1234;
        gMineBuy = 77;
        gCampNum = 3;
        gScenario.campaignTallies[3] = 5;
        gScenario.battlesFought = 2;
        gScenario.userCampaignNode = 3;
        gScenario.battleResult = 1;
        gScenario.nation[0] = 6;
    }

    int16_t sideCount(int side) const {
        int16_t n = 0;
        for (const UnitRec& u : gUnit)
            if (u.inUse && u.side == side) ++n;
        return n;
    }

    std::string folder;
    int16_t p0 = -1, p1 = -1, p2 = -1, p3 = -1, p4 = -1;
};

TEST_F(Carry, TheForceComesFirstThenTheAuxiliariesThenSideOneWithEveryLinkRenumbered) {
    writeNode(3);
    playerForce();
    ASSERT_EQ(carryCoreForce(7, 3, 0), 1);

    // The carried force 0..4 in its old order, the auxiliaries 5 and 6, side 1 at 7 and 8.
    for (int u = 0; u < 7; ++u)
        EXPECT_EQ(gUnit[u].side, 0) << u;
    EXPECT_EQ(gUnit[5].auxStatus, 1);
    EXPECT_EQ(gUnit[6].auxStatus, 2);
    EXPECT_EQ(gUnit[7].side, 1);
    EXPECT_EQ(gUnit[8].side, 1);
    EXPECT_FALSE(gUnit[9].inUse);
    EXPECT_EQ(gUnitCount, 9);
    // The player's links in the new numbering: old p1 (2) is now 1, p2 is 2, p3 is 3.
    EXPECT_EQ(gUnit[1].nextPassenger, 2);
    EXPECT_EQ(gUnit[2].carriedBy, 1);
    EXPECT_EQ(gUnit[1].crewLink, 3);
    EXPECT_EQ(gUnit[3].crewLink, 1);
    // The node's links in their own numbering: auxiliaries 2 -> 5, 3 -> 6; side 1 4 -> 7, 5 -> 8.
    EXPECT_EQ(gUnit[5].nextPassenger, 6);
    EXPECT_EQ(gUnit[6].carriedBy, 5);
    EXPECT_EQ(gUnit[7].nextPassenger, 8);
    EXPECT_EQ(gUnit[8].carriedBy, 7);
    for (int u = 0; u < 9; ++u)
        EXPECT_EQ(gLeader[u].leaderUnit, u);
    // Formations in the order their first unit is met; the shared one copied once.
    EXPECT_EQ(gUnit[0].formation, 0);
    for (int u = 1; u <= 4; ++u)
        EXPECT_EQ(gUnit[u].formation, 1) << u;
    EXPECT_EQ(gUnit[5].formation, 2);
    EXPECT_EQ(gUnit[7].formation, 3);
    EXPECT_EQ(gFormCon[1], 0);
    EXPECT_EQ(gFormCon[3], 1);
    // The campaign's values survive the node's; the node's own come with it.
    EXPECT_EQ(gMoney, 1234);
    EXPECT_EQ(gMineBuy, 77);
    EXPECT_EQ(gScenario.campaignTallies[3], 5);
    EXPECT_EQ(gScenario.battlesFought, 2);
    EXPECT_EQ(gScenario.userCampaignNode, 3);
    EXPECT_EQ(gScenario.battleResult, 1);
    EXPECT_EQ(gScenario.nation[0], 6);
    EXPECT_EQ(gScenario.nation[1], 14);
    EXPECT_EQ(gScenario.turnLimit, 17);
    EXPECT_EQ(gScenario.mapEdge[1], 1);
    EXPECT_EQ(gScenario.userCampaignNumber, 7); // the node file holds 0

    // The second carry brings the auxiliaries along as part of side 0, not a second time.
    gSecondCarry = 1;
    ASSERT_EQ(carryCoreForce(7, 3, 0), 1);
    gSecondCarry = 0;
    EXPECT_EQ(sideCount(0), 7);
    EXPECT_EQ(sideCount(1), 2);
    EXPECT_EQ(gUnit[5].nextPassenger, 6);
}

TEST_F(Carry, AFixedCoreIsTheNodesOwnSideZeroWithoutItsAuxiliaries) {
    writeNode(0);
    gCampNum = 3;
    ASSERT_EQ(carryCoreForce(7, 0, 1), 1);
    EXPECT_EQ(sideCount(0), 2);
    for (int u = 0; u < 2; ++u) {
        EXPECT_EQ(gUnit[u].auxStatus, 0);
        EXPECT_EQ(gUnit[u].coreUnit, 1);
        EXPECT_EQ(gUnit[u].reinforceTurn, 0);
        EXPECT_EQ(gUnit[u].arrivalX, 0);
        EXPECT_EQ(gUnit[u].arrivalY, 0);
    }
    EXPECT_EQ(gUnit[2].side, 1);
    EXPECT_EQ(gUnit[2].nextPassenger, 3);
}

TEST_F(Carry, WhenTheCarryCannotBeMadeTheGameIsAsItWas) {
    struct Case {
        const char* what;
        int node;    // node file written (-1 none)
        int sideOne; // extra side-1 units in it
        bool noPool;
    } const cases[] = {
        {"missing node file", -1, 0, false},
        {"past 1000 units", 3, 498, false},
        {"no scratch blocks", 3, 0, true},
    };
    for (const Case& c : cases) {
        if (c.node >= 0)
            writeNode(c.node, c.sideOne);
        else
            resetGameState();
        playerForce();
        if (c.sideOne) // fill side 0 to its 500
            while (countUnits(0) < 500)
                unitIn(0, gUnit[p0].formation);
        countUnits(-1);
        auto unitsBefore = std::make_unique<UnitRec[]>(tqz::kMaxUnits);
        std::memcpy(unitsBefore.get(), gUnit, sizeof gUnit);
        FormRec formsBefore[tqz::kMaxForms];
        std::memcpy(formsBefore, gForm, sizeof gForm);
        const ScenarioRec scenarioBefore = gScenario;
        const LocRec locBefore = gLoc[3];
        if (c.noPool) releaseMemoryPool();
        EXPECT_EQ(carryCoreForce(7, 3, 0), 0) << c.what;
        if (c.noPool) initMemoryPool(40000000);
        EXPECT_EQ(std::memcmp(unitsBefore.get(), gUnit, sizeof gUnit), 0) << c.what;
        EXPECT_EQ(std::memcmp(formsBefore, gForm, sizeof gForm), 0) << c.what;
        EXPECT_EQ(std::memcmp(&scenarioBefore, &gScenario, sizeof gScenario), 0) << c.what;
        EXPECT_EQ(std::memcmp(&locBefore, &gLoc[3], sizeof locBefore), 0) << c.what;
        EXPECT_EQ(gMoney, 1234) << c.what;
        EXPECT_EQ(gMineBuy, 77) << c.what;
    }
}

} // namespace
