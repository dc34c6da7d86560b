// The computer purchase entry, the force value of a side, and the no-units pop-up.
#include <gtest/gtest.h>

#include "frontend/nations.h"
#include "frontend/purchase_helpers.h"
#include "frontend/purchase_screen.h"
#include "mapview/mapview.h"
#include "rules/endturn.h"
#include "shell/layout.h"
#include "state/costs.h"
#include "state/state.h"
#include "tests/support/rules/battle_fixtures.h"
#include "tests/support/state/state_fixtures.h"

namespace {

class PurchaseHelpers : public statefix::StateTest {
  protected:
    // Takes recordBuy out again, so that no later test buys through it.
    void TearDown() override {
        resetBuyComputerForce();
        StateTest::TearDown();
    }
};

// The defaults are values that a proper call does not record, so a field that was never written
// shows up in the checks.
struct Call {
    int count = 0;
    int16_t side = -1, nation = -1;
    int16_t activeSide = -1;
    uint8_t broken = 9;
};
Call gCall;

// Copies the globals at the moment of the call. Looking at them only after runComputerPurchase
// could not tell whether they were set before the buying or after it.
void recordBuy(int16_t side, int16_t nation) {
    ++gCall.count;
    gCall.side = side;
    gCall.nation = nation;
    gCall.activeSide = gActiveSide;
    gCall.broken = gForceBroken[side];
}

TEST_F(PurchaseHelpers, TheComputerBuysForTheSideWithItsNation) {
    for (int16_t side : {0, 1}) {
        gCall = Call{};
        gBuyComputerForce = recordBuy;
        gScenario.nation[0] = 7;
        gScenario.nation[1] = 11;
        gForceBroken[0] = gForceBroken[1] = 1;
        // Starts on the wrong side, so the switch has to come from runComputerPurchase: for side 0
        // the active side goes from 1 to 0.
        gActiveSide = static_cast<int16_t>(1 - side);
        runComputerPurchase(side);
        EXPECT_EQ(gCall.count, 1);
        EXPECT_EQ(gCall.side, side);
        EXPECT_EQ(gCall.nation, side == 0 ? 7 : 11);
        EXPECT_EQ(gCall.activeSide, side) << "the buying side is current while it buys";
        EXPECT_EQ(gCall.broken, 0) << "a fresh force is unbroken";
        EXPECT_EQ(gActiveSide, side);
        EXPECT_EQ(gForceBroken[1 - side], 1) << "the other side keeps its flag";
    }
}

TEST_F(PurchaseHelpers, WithoutTheComputerPlayerNothingIsBought) {
    resetBuyComputerForce();
    gForceBroken[1] = 1;
    // With no buyer installed the side is still made current and its broken flag cleared; only the
    // buying falls away.
    runComputerPurchase(1);
    EXPECT_EQ(gActiveSide, 1);
    EXPECT_EQ(gForceBroken[1], 0);
    EXPECT_EQ(sumSideUnitCost(1, 0), 0);
    gCall = Call{};
    gBuyComputerForce = recordBuy;
    // Sides are 0 and 1, so 2 has no nation or force flag of its own, and the buyer must not be
    // called for it.
    runComputerPurchase(2); // no such side: nothing to buy for
    EXPECT_EQ(gCall.count, 0);
}

TEST_F(PurchaseHelpers, ForceValueCountsTheSidesUnitsInUse) {
    EXPECT_EQ(sumSideUnitCost(0, 0), 0) << "no unit in use";
    const int16_t a = statefix::makeUnit(0, 100);
    const int16_t b = statefix::makeUnit(1, 100);
    const int16_t c = statefix::makeUnit(0, 100);
    const int16_t gone = statefix::makeUnit(0, 100);
    gUnit[a].cost = 120;
    gUnit[b].cost = 500;
    gUnit[c].cost = 35;
    gUnit[gone].cost = 900;
    // The record keeps its side and its cost of 900, so only the inUse test keeps it out of the
    // sum.
    gUnit[gone].inUse = 0; // left behind by a deleted unit
    struct Case {
        int16_t side, flag;
        int32_t want;
    };
    // Side 0 comes to 120 + 35 = 155 with either flag, and a side that does not exist sums to 0.
    for (const Case& k : {Case{0, 0, 155}, Case{0, 1, 155}, Case{1, 0, 500}, Case{2, 0, 0}})
        EXPECT_EQ(sumSideUnitCost(k.side, k.flag), k.want) << "side " << k.side << " flag " << k.flag;
}

// Prices are unsigned 16-bit: a full side of dear units sums past 16 bits without wrapping, and
// records above the unit count still count.
TEST_F(PurchaseHelpers, ForceValueIsA32BitSumOfEveryRecord) {
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        gUnit[u].inUse = 1;
        gUnit[u].side = 1;
        // Stored as a signed 16-bit value, 40000 becomes -25536, so the sum must read it back as
        // unsigned.
        gUnit[u].cost = static_cast<int16_t>(uint16_t{40000});
    }
    // A sum that stopped at the unit count would give 10 * 40000 = 400000 instead of 40000000.
    gUnitCount = 10;
    EXPECT_EQ(sumSideUnitCost(1, 0), 40000000);
    EXPECT_EQ(sumSideUnitCost(0, 0), 0);
}

class NoUnitsPopup : public battlefix::DefaultDataBattle {};

TEST_F(NoUnitsPopup, ShownInAFreePaneAndSkippedWhenNoneIsFree) {
    showNoUnitsMessage();
    EXPECT_TRUE(driver->textLogHas("No units are available for this formation at this date!"));
    EXPECT_FALSE(driver->textLogHas("Contact The OOB designer")) << "the message is its one line";
    int opened = 0;
    // Taking every pop-up pane does two jobs: the full count proves that the first message gave
    // its pane back, and the second message then finds none free.
    for (int n = kFirstPopupPane; n < kPaneCount; ++n)
        if (openPopupPane(0, 0, 10, 10) >= 0) ++opened;
    EXPECT_EQ(opened, kPaneCount - kFirstPopupPane);
    // Without this the first message's text would still be in the log and the check below would
    // fail.
    driver->clearTextLog();
    showNoUnitsMessage(); // returns at once
    EXPECT_FALSE(driver->textLogHas("No units are available"));
    // Gives all the panes back, so none stays taken after the test.
    for (int n = kFirstPopupPane; n < kPaneCount; ++n)
        closePopupPane(n);
}

} // namespace

// The side's own nation and mission come first, the enemy's after them; the date as month/year.
TEST_F(NoUnitsPopup, MissionDataNamesTheSideFirst) {
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 4;
    gScenario.mission[0] = 0;
    gScenario.mission[1] = 3;
    gScenario.month = 6;
    gScenario.year = 85;
    // Seen from side 1, nation 4 comes before 12, mission 3 reads as Defend and the enemy's 0 as
    // Assault. Year 85 is written out as 1985.
    showMissionData(1);
    const std::string against = std::string(nationShortName(4)) + " against " + nationShortName(12);
    EXPECT_TRUE(driver->textLogHas(against.c_str())) << against;
    EXPECT_TRUE(driver->textLogHas("Date: 6/1985"));
    EXPECT_TRUE(driver->textLogHas("Mission: Defend"));
    EXPECT_TRUE(driver->textLogHas("Enemy mission: Assault"));
    // The pane is given back: every pop-up pane is free again.
    int opened = 0;
    // Opening every pane is the test for a leak: one still held by showMissionData would leave the
    // count one short.
    for (int n = kFirstPopupPane; n < kPaneCount; ++n)
        if (openPopupPane(0, 0, 10, 10) >= 0) ++opened;
    EXPECT_EQ(opened, kPaneCount - kFirstPopupPane);
    for (int n = kFirstPopupPane; n < kPaneCount; ++n)
        closePopupPane(n);
}
