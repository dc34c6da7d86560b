// Formation purchase and unit creation on a small order-of-battle image written into the buffer.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "battleui/battle_state.h"
#include "frontend/change_unit.h"
#include "frontend/landing_craft.h"
#include "rules/transport.h"
#include "frontend/nation_picker.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/unit_list.h"
#include "shell/resources.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {
using namespace oobl;
// unit() and form() stamp this nation on what they write, and SetUp gives it to side 0 as nation
// and home nation. Side 1 is nation 11, so the image holds no types of its own.
constexpr int kNation = 7;

// Stores the low byte of v. There is no bounds check, so off has to lie inside gOobBuffer.
void put8(uint32_t off, int v) {
    gOobBuffer[off] = uint8_t(v);
}
// Low byte first: slot value 1020 is 0x3FC and goes in as FC, then 03. The offset must leave room
// for both bytes.
void put16(uint32_t off, int v) {
    gOobBuffer[off] = uint8_t(v & 0xff);
    gOobBuffer[off + 1] = uint8_t((v >> 8) & 0xff);
}

// An aggregate, so a call can give class and cost alone, as in {30, 1}, and keep the service years
// 46 to 120. Years count from 1900. A call that sets the radio value must spell out both years
// first, as type 31 does.
struct UnitSpec {
    int cls, cost, from = 46, to = 120, radio = 0;
};
// Writes one unit type straight into the image. Calling it again for the same number overwrites
// these fields, which the clamping test uses to change the class of type 50.
void unit(int u, UnitSpec s) {
    char name[16];
    std::snprintf(name, sizeof name, "Type %d", u);
    // The terminating zero is not copied. The name ends because SetUp has zeroed the buffer, and
    // rewriting a type with a shorter name would leave old letters behind.
    std::memcpy(gOobBuffer + at(kUnitName, kNameLen, u), name, std::strlen(name));
    put8(at(kUnitClass, 1, u), s.cls);
    put16(at(kUnitCost, kWord, u), s.cost);
    put8(at(kUnitNation, 1, u), kNation);
    put8(at(kUnitFirstYear, 1, u), s.from);
    put8(at(kUnitLastYear, 1, u), s.to);
    // Months 1 to 12 leave the years alone to decide whether a type is in service.
    put8(at(kUnitFirstMonth, 1, u), 1);
    put8(at(kUnitLastMonth, 1, u), 12);
    put8(at(kUnitRadio, 1, u), s.radio);
    // Crew 4 is what the landing craft test counts on: three rifle units make 12 men, which fits a
    // craft for 13.
    put8(at(kUnitCrew, 1, u), 4);
}
// Writes one formation. A slot below 1000 names a unit type, and 1000 + n names sub-formation n,
// so 1020 stands for formation 20. Slots not given keep what the buffer held, zero after SetUp, so
// writing the same formation again with fewer slots would leave the old tail in place.
void form(int f, int type, std::initializer_list<int> slots, int from = 46, int to = 120) {
    std::memcpy(gOobBuffer + at(kFormName, kNameLen, f), "Formation", 9);
    put8(at(kFormCountry, 1, f), kNation);
    put8(at(kFormType, 1, f), type);
    put8(at(kFormFromYear, 1, f), from);
    put8(at(kFormToYear, 1, f), to);
    put8(at(kFormFromMonth, 1, f), 1);
    put8(at(kFormToMonth, 1, f), 12);
    int i = 0;
    // Slots are two-byte words packed from the first one on, hence the offset 2 * i. A single byte
    // could not hold values such as 1020.
    for (int s : slots)
        put16(at(kFormSlot, kFormSlotW, f) + 2 * i++, s);
}

// The tests share global tables, so this fixture rebuilds the image and the scenario for each
// test. Tests add further types and formations with unit() and form() under numbers that SetUp
// leaves free.
class PurchaseTest : public statefix::StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        // Clearing comes before the unit() and form() calls below, which rely on zeros for the end
        // of a name and for empty slots.
        std::memset(gOobBuffer, 0, sizeof gOobBuffer);
        gOobNation = kNation;
        gScenario.nation[0] = gHomeNation[0] = kNation;
        gScenario.nation[1] = gHomeNation[1] = 11;
        // Year 85 decides what is on offer: types 10 and 11 are in service, while type 12 and
        // formation 50 start in 90.
        gScenario.year = 85;
        gScenario.month = 6;
        // Mission 1 keeps fortifications off side 0's lists; tests that need a defender or an
        // assault change it to 3 or 0.
        gScenario.mission[0] = 1;
        gScenario.mission[1] = 3;
        setDefaultPreferences();
        // The preferences set by hand have to follow setDefaultPreferences, or the defaults would
        // replace them.
        gPref[PREF_COUNTRY_EXP] = 0;
        gPref[PREF_TROOP_QUAL0] = gPref[PREF_TROOP_QUAL1] = 70;
        // Far above the dearest purchase here. Formation 30 costs at most 20 + 6 * 120 = 740, so
        // points do not interfere unless a test lowers the limit.
        gAllowed = 10000;
        gSpent = 0;
        gBuyExpMod = gBuyMoraleMod = 0;
        // Tanks (class 59), carriers (25), riflemen (1), an HQ (55), a fortification (0).
        unit(1, {55, 20});
        // Types 10 and 11 share class 59 and both serve in 1985, so either may be chosen for a
        // tank slot. Tests must accept both.
        unit(10, {59, 100, 60, 120});
        unit(11, {59, 120, 80, 120});
        unit(12, {59, 90, 90, 120}); // not yet in service in 1985
        unit(20, {25, 40});
        unit(30, {1, 10});
        unit(31, {1, 12, 46, 120, 3}); // bought only where a formation lists it
        unit(40, {0, 50});
        form(1, 5, {1, 1000 + 20});
        // Three slots, so each platoon of formation 30 takes three places in the buy list.
        form(20, 1, {10, 10, 10});
        form(21, 0, {30, 30});
        // A platoon with a sub-formation slot, there to show that the slot is ignored at this
        // level.
        form(22, 1, {30, 1000 + 21});
        form(30, 2, {1, 1000 + 20, 1000 + 20});
        form(31, 3, {1, 1000 + 20, 1000 + 21});
        // The listed-only type 31 comes first here and is absent from formation 33, which
        // otherwise has the same shape.
        form(32, 1, {31, 30});
        form(33, 1, {30, 30});
        form(40, 0, {40});
        form(50, 1, {10}, 90, 120); // not yet formed in 1985
    }
    // The image is put back before the base class takes down the rest, the reverse of the order in
    // SetUp.
    void TearDown() override {
        resetOobBuffer();
        StateTest::TearDown();
    }
    // Counts entries that hold a type or a formation over the whole list, so entries left after a
    // gap would be found too.
    int entries() {
        int n = 0;
        for (const BuyListEntry& e : gBuyList)
            if (e.oobUnit || e.oobFormation) ++n;
        return n;
    }
    int bought(int16_t side) { return countUnits(side); }
};

// Each choice replaces the contents of gBuyList, so the checks after a call see that formation
// alone. The cases go from an empty result up to companies with sub-formations.
TEST_F(PurchaseTest, TypeChoiceFollowsFormationTypesAndDates) {
    // Not formed yet: an empty list at no cost.
    EXPECT_EQ(chooseFormationUnitTypes(50, 0), 0);
    // Formation 50 is dated 90 to 120 and the scenario is in 85, so not even its own entry may
    // appear.
    EXPECT_EQ(entries(), 0);
    // A battalion HQ lists its first slot only.
    chooseFormationUnitTypes(1, 0);
    // Formation 1 has slots {1, 1020}. The reference to formation 20 must not be expanded, so
    // entry 1 stays empty.
    EXPECT_EQ(gBuyList[0].oobUnit, 1);
    EXPECT_EQ(gBuyList[1].oobUnit, 0);
    // A platoon never expands its sub-formation slot.
    chooseFormationUnitTypes(22, 0);
    EXPECT_EQ(gBuyList[0].oobUnit, 30);
    EXPECT_EQ(gBuyList[1].oobUnit, 0);
    // A company takes its platoons, one group each, with one type for every tank of both.
    chooseFormationUnitTypes(30, 0);
    // Slots {1, 1020, 1020} give seven entries: the company's own unit in group 0, three tanks at
    // 1 to 3 as group 1, and three at 4 to 6 as group 2.
    EXPECT_EQ(gBuyList[0].group, 0);
    EXPECT_EQ(gBuyList[0].oobFormation, 30);
    EXPECT_EQ(gBuyList[1].group, 1);
    EXPECT_EQ(gBuyList[1].oobFormation, 20);
    // The formation number stands on the first entry of a group. Entry 2 is inside the first
    // platoon and so holds 0.
    EXPECT_EQ(gBuyList[2].oobFormation, 0);
    EXPECT_EQ(gBuyList[4].group, 2);
    const int16_t tank = gBuyList[1].oobUnit;
    // The pick between the two tanks is not fixed. Type 12 would be wrong, as it enters service in
    // 90.
    EXPECT_TRUE(tank == 10 || tank == 11);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(gBuyList[i].oobUnit, tank) << i;
    // A second-rate company expands sections only.
    chooseFormationUnitTypes(31, 0);
    // Slots are {1, 1020, 1021}. Tank platoon 20 is skipped and section 21 becomes group 1 with
    // two riflemen at entries 1 and 2.
    EXPECT_EQ(gBuyList[0].oobUnit, 1);
    EXPECT_EQ(gBuyList[1].oobUnit, 30);
    EXPECT_EQ(gBuyList[1].group, 1);
    // Entry 3 held a tank from the seven-entry list before, so this also shows that the old tail
    // was cleared.
    EXPECT_EQ(gBuyList[3].oobUnit, 0);
}

// Types 30 and 31 share class 1 and both serve in 1985, so only the radio value 3 keeps 31 from
// standing in for 30. One good pick could be luck, hence twenty runs.
TEST_F(PurchaseTest, ListedOnlyTypesAreNeverSubstitutes) {
    for (int run = 0; run < 20; ++run) {
        chooseFormationUnitTypes(33, 0);
        EXPECT_EQ(gBuyList[0].oobUnit, 30);
        // Where it is listed it is taken, and later slots of its class get it too.
        chooseFormationUnitTypes(32, 0);
        EXPECT_EQ(gBuyList[0].oobUnit, 31);
        // The second slot of formation 32 lists type 30, but the type already taken for class 1
        // wins.
        EXPECT_EQ(gBuyList[1].oobUnit, 31);
    }
}

// The battalion HQ is bought first because the company must find it as its superior. Ranks and
// command links are then checked from the top down.
TEST_F(PurchaseTest, CompanyPurchaseRanksAndLinks) {
    purchaseBattalionHq(0);
    const int16_t hq = firstUnitOfSide(0);
    ASSERT_GE(hq, 0);
    EXPECT_EQ(gLeader[gUnit[hq].leader].rank, 8); // the side's first purchase: LtC
    // The command level grows with the size of the formation: 3 for the battalion here, 1 for the
    // company below.
    EXPECT_EQ(gForm[gUnit[hq].formation].commandLevel, 3);

    // The type choice goes before the purchase and for the same formation, since the chosen types
    // lie in the shared gBuyList.
    chooseFormationUnitTypes(30, 0);
    purchaseFormation(0, 30);
    int16_t coy = -1, plt[2] = {-1, -1};
    int p = 0;
    // Roles are told by order and by leadUnit. The first unit in use after the HQ is the company
    // commander, and later units that lead their own formation are platoon leaders. The test p < 2
    // keeps the writes inside plt.
    for (int16_t u = 0; u < gUnitCount; ++u) {
        if (!gUnit[u].inUse || u == hq) continue;
        if (coy < 0) {
            coy = u;
        } else if (gForm[gUnit[u].formation].leadUnit == u && p < 2) {
            plt[p++] = u;
        }
    }
    // These must stop the test on failure, because coy and plt serve as array indexes below and
    // would still be -1.
    ASSERT_GE(coy, 0);
    ASSERT_EQ(p, 2);
    const int coyRank = gLeader[gUnit[coy].leader].rank;
    EXPECT_TRUE(coyRank == 6 || coyRank == 7) << coyRank;
    EXPECT_EQ(gForm[gUnit[coy].formation].commandLevel, 1);
    // superiorUnit holds a unit index, not a formation number, so it is compared with hq itself.
    EXPECT_EQ(gForm[gUnit[coy].formation].superiorUnit, hq);
    for (int16_t l : plt) {
        const int r = gLeader[gUnit[l].leader].rank;
        EXPECT_TRUE(r == 4 || r == 5) << r;
        EXPECT_EQ(gForm[gUnit[l].formation].superiorUnit, coy);
        EXPECT_EQ(gForm[gUnit[l].formation].commander, l);
    }
    // A second-rate company: 1Lt in command, a section leader Sgt.
    chooseFormationUnitTypes(31, 0);
    // The free index is read before the purchase to know where the new units will land: next for
    // the company's own unit, next + 1 for the first man of section 21.
    const int16_t next = allocateUnit(0);
    purchaseFormation(0, 31);
    EXPECT_EQ(gLeader[gUnit[next].leader].rank, 5);
    EXPECT_EQ(gLeader[gUnit[next + 1].leader].rank, 3);
}

TEST_F(PurchaseTest, PointsAreTestedWithoutWrapping) {
    // Formation 21 is two riflemen at 10 points each, and both halves of the test work with that
    // price.
    chooseFormationUnitTypes(21, 0);
    // 65530 + 10 wraps to 4 in 16 bits and would pass; it must not buy.
    gAllowed = 65535;
    gSpent = 65530;
    purchaseFormation(0, 21);
    EXPECT_EQ(bought(0), 0);
    // A refused purchase must leave the points as they were, not just buy nothing.
    EXPECT_EQ(gSpent, 65530);
    EXPECT_EQ(countFormationsOfSide(0), 0); // nothing bought: its formation record stays free
    // Enough for one of the two: the other is skipped, the points are exact.
    gAllowed = 65515;
    // The first unit brings the total to 65510, within 65515. The second would make it 65520 and
    // is refused.
    gSpent = 65500;
    purchaseFormation(0, 21);
    EXPECT_EQ(bought(0), 1);
    EXPECT_EQ(gSpent, 65510);
}

// Each case fills side 0 with a given number of units, tries to buy two riflemen and counts how
// many arrive. The pairs of cases sit on both sides of a limit.
TEST_F(PurchaseTest, UnitLimitsAndAttackRefusals) {
    // The first three fields are copied to gCamp, gBeach and gWideRiver. units is the strength
    // before the purchase.
    struct Case {
        int16_t camp;
        uint8_t beach, wide;
        int units;
        int expectBought;
    } cases[] = {
        {1, 0, 0, 200, 1}, // the core force may reach 201
        {1, 0, 0, 201, 0}, {0, 1, 0, 350, 2},
        {0, 1, 0, 351, 0}, // an amphibious attack with 351 units buys nothing more
        {0, 0, 1, 400, 2}, {0, 0, 1, 401, 0},
    };
    // The limits act differently. With 200 core units one rifleman is bought and the second
    // refused, so that limit is tested per unit. With 350 units on a beach both are bought, giving
    // 352, so the attack limit is tested before the purchase as a whole.
    for (const Case& c : cases) {
        // Units bought in the case before would add to the count, so the table is emptied first.
        std::memset(gUnit, 0, sizeof gUnit);
        for (int i = 0; i < c.units; ++i) {
            gUnit[i].inUse = 1;
            gUnit[i].side = 0;
        }
        countUnits(0);
        gCamp = c.camp;
        gBeach = c.beach;
        gWideRiver = c.wide;
        // Points spent in earlier cases are dropped, which leaves the unit count as the one reason
        // for a refusal.
        gSpent = 0;
        chooseFormationUnitTypes(21, 0);
        purchaseFormation(0, 21);
        // countUnits includes the units placed by hand, so they are subtracted to get those
        // bought.
        EXPECT_EQ(countUnits(0) - c.units, c.expectBought) << c.units << " camp " << c.camp;
    }
}

// Values are spread by up to 9 around the quality plus the modifier: 70 gives 61 to 79 and 120
// gives 111 to 129. With quality 30 and modifier -60 the sum is about -30, which would read as 226
// in an unsigned byte if it were stored before being raised to 0.
TEST_F(PurchaseTest, ExperienceAndMoraleAreClampedBeforeNarrowing) {
    struct Case {
        int quality, expMod, morMod, cls;
        int expLo, expHi, morLo, morHi;
    } cases[] = {
        {30, -60, -60, 1, 0, 0, 0, 0},      // bad troops stay at the bottom
        {120, 0, 0, 1, 111, 129, 95, 95},   // morale capped at 95
        {120, 0, 0, 0, 111, 129, 125, 125}, // a fortification gets 30 more after the cap
        {70, 0, 0, 1, 61, 79, 61, 79},
    };
    for (const Case& c : cases) {
        gPref[PREF_TROOP_QUAL0] = int16_t(c.quality);
        gBuyExpMod = int16_t(c.expMod);
        gBuyMoraleMod = int16_t(c.morMod);
        // The same type number is rewritten on each pass, so class is the only field that changes.
        unit(50, {c.cls, 10});
        const int16_t u = allocateUnit(0);
        // An assertion, since the record at u is read right after it.
        ASSERT_TRUE(createUnitFromOob(u, 50, 0, 1));
        EXPECT_GE(gUnit[u].experience, c.expLo);
        EXPECT_LE(gUnit[u].experience, c.expHi);
        EXPECT_GE(gUnit[u].morale, c.morLo);
        EXPECT_LE(gUnit[u].morale, c.morHi);
        EXPECT_EQ(gUnit[u].unitClass, c.cls);
        // A unit made this way has its leader at its own index, and the leader points back to it.
        EXPECT_EQ(gLeader[u].leaderUnit, u);
        // -1 stands for no partner; 0 would be a real unit index.
        EXPECT_EQ(gUnit[u].pairedUnit, -1);
    }
    // Three bad arguments in turn: a unit index of 1000, a side other than 0 or 1, and unit type
    // 0. A leader index of 1000 is refused below in the same way, with -1 as the result.
    EXPECT_FALSE(createUnitFromOob(1000, 30, 0, 1));
    EXPECT_FALSE(createUnitFromOob(5, 30, 2, 1));
    EXPECT_FALSE(createUnitFromOob(5, 0, 0, 1)); // no such type: no record
    EXPECT_EQ(gUnit[5].inUse, 0);
    EXPECT_EQ(createLeader(0, 0, 2, 1000), -1);
}

TEST_F(PurchaseTest, CapturedUnitsTakeTheHomeNationsFlagAndNames) {
    gCapturedMode = 1;
    // Has to differ from kNation. If both were 7, the checks could not tell the unit's own nation
    // from the home nation.
    gHomeNation[0] = 12;
    std::strcpy(gLeaderNames[12][0], "Home");
    std::memset(gNameUsed, 1, sizeof gNameUsed); // every name used: names repeat, the pick ends
    const int16_t u = allocateUnit(0);
    ASSERT_TRUE(createUnitFromOob(u, 30, 0, 1));
    // Capture changes the flag and the leader's rank nation, while the record keeps the nation its
    // type belongs to.
    EXPECT_EQ(gUnit[u].oobNation, kNation);
    EXPECT_EQ(gUnit[u].flagNation, 12);
    EXPECT_EQ(gLeader[u].rankNation, 12);
    gCapturedMode = 0;
}

// Refusals are tried first on one purchase, then a real deletion is made, and last the lower bound
// of the points is tested on a fresh purchase.
TEST_F(PurchaseTest, DeletionRefundsAndRefusals) {
    purchaseBattalionHq(0);
    chooseFormationUnitTypes(20, 0);
    purchaseFormation(0, 20);
    // The points after both purchases are the mark against which refusals and the refund are
    // measured.
    const uint16_t afterTanks = gSpent;
    const int16_t hq = firstUnitOfSide(0);
    int16_t tank = -1;
    // The last unit outside the HQ's formation is taken. Any tank of the platoon would do, since
    // deletion works on the whole formation of the unit it is given.
    for (int16_t u = 0; u < gUnitCount; ++u)
        if (gUnit[u].inUse && gUnit[u].formation != gUnit[hq].formation) tank = u;
    ASSERT_GE(tank, 0);
    const int16_t f = gUnit[tank].formation;
    // The costs are added up before deletion, while the unit records are still in use. Either tank
    // type may have been picked, so the sum is not a constant.
    int32_t cost = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        if (gUnit[u].inUse && gUnit[u].formation == f) cost += gUnit[u].cost;
    EXPECT_GT(cost, 0);

    // The side's first unit, an auxiliary and a carried-over core formation are refused.
    deleteFormationOfUnit(hq);
    EXPECT_TRUE(gUnit[hq].inUse);
    // Each flag is put back before the next is set, so every refusal has a single cause.
    gUnit[tank].auxStatus = 1;
    deleteFormationOfUnit(tank);
    EXPECT_TRUE(gUnit[tank].inUse);
    gUnit[tank].auxStatus = 0;
    gUnit[tank].carriedCore = 1;
    deleteFormationOfUnit(tank);
    EXPECT_TRUE(gUnit[tank].inUse);
    EXPECT_EQ(gSpent, afterTanks);
    gUnit[tank].carriedCore = 0;

    deleteFormationOfUnit(tank);
    EXPECT_EQ(gSpent, afterTanks - cost);
    for (int16_t u = 0; u < gUnitCount; ++u)
        EXPECT_FALSE(gUnit[u].inUse && gUnit[u].formation == f);
    // With no unit left in it, the formation record becomes free as well.
    EXPECT_EQ(gForm[f].inUse, 0);

    // The points never go below 0.
    chooseFormationUnitTypes(20, 0);
    purchaseFormation(0, 20);
    // The refund is 300 or 360 points. Taking 300 from 5 in 16 unsigned bits would leave 65241
    // instead of 0.
    gSpent = 5;
    // The platoon was the last thing bought, so the highest unit index belongs to it.
    deleteFormationOfUnit(int16_t(gUnitCount - 1));
    EXPECT_EQ(gSpent, 0);
}

// One platoon is made to hold both a core unit and support units, and deletion is asked for
// through a support unit.
TEST_F(PurchaseTest, SupportDeletionKeepsCoreUnitsAndTheirSlot) {
    purchaseBattalionHq(0);
    chooseFormationUnitTypes(20, 0);
    purchaseFormation(0, 20);
    // The platoon has three tanks, so last and last - 1 are both in it.
    const int16_t last = int16_t(gUnitCount - 1);
    const int16_t f = gUnit[last].formation;
    gUnit[last].coreUnit = 1;
    // Set after the purchases, so that they are not made under campaign mode 2 and just the
    // deletion is.
    gCamp = 2;
    deleteFormationOfUnit(last - 1);
    EXPECT_TRUE(gUnit[last].inUse);
    EXPECT_FALSE(gUnit[last - 1].inUse);
    EXPECT_EQ(gForm[f].inUse, 1); // the core unit still names it
}

// Strikes are counted per formation, not per aircraft: three aircraft take the count from 2 to 1,
// and deleting them brings it back to 2.
TEST_F(PurchaseTest, AirFormationGivesBackOneStrike) {
    unit(60, {44, 30});
    form(60, 1, {60, 60, 60});
    gAirControl[0] = 2;
    purchaseBattalionHq(0);
    chooseFormationUnitTypes(60, 0);
    purchaseFormation(0, 60);
    EXPECT_EQ(gAirControl[0], 1);
    deleteFormationOfUnit(int16_t(gUnitCount - 1));
    EXPECT_EQ(gAirControl[0], 2);
}

// The function returns the unit index at which the list page should start, or -1 when the caller
// should go back one page.
TEST_F(PurchaseTest, ListStartAfterDelete) {
    // Formations 1 (units 0..2), 2 (3..5), 3 (6..8) of side 0.
    for (int16_t u = 0; u < 9; ++u) {
        gUnit[u].inUse = 1;
        gUnit[u].side = 0;
        // Integer division puts three units in each formation: units 3 to 5 give 1 + 1 = 2.
        gUnit[u].formation = int16_t(1 + u / 3);
    }
    countUnits(0);
    // The page starts inside the deleted formation: same place in the formation after it.
    gUnit[3].inUse = gUnit[4].inUse = gUnit[5].inUse = 0;
    // Unit 4 is one place into formation 2. Formation 3 starts at 6, so the same place there is 6
    // + 1 = 7.
    EXPECT_EQ(unitListStartAfterDelete(4, 7, 3), 7);
    // A page of one formation only, or the deleted one alone: back one page.
    EXPECT_EQ(unitListStartAfterDelete(6, 8, 3), -1);
    EXPECT_EQ(unitListStartAfterDelete(3, 5, 3), -1);
    // A page starting in an earlier formation keeps its start.
    EXPECT_EQ(unitListStartAfterDelete(1, 7, 3), 1);
    // The walk runs out of units: back one page.
    gUnit[8].inUse = 0;
    // Unit 5 is two places into its formation, which would lead to unit 8, and that one is no
    // longer in use.
    EXPECT_EQ(unitListStartAfterDelete(5, 7, 3), -1);
}

// next() stores the present start and moves to last; previous() takes the stored start back. The
// test pushes more pages than the stack can hold.
TEST(UnitListPager, StackIsBounded) {
    UnitListPager p;
    p.reset(0);
    for (int i = 1; i <= 30; ++i) {
        // Set by hand in place of a drawn page. The starts pushed over the loop are 0 to 29.
        p.last = int16_t(i);
        p.next();
    }
    EXPECT_EQ(p.depth, UnitListPager::kDepth);
    EXPECT_EQ(p.start, 30);
    p.previous();
    EXPECT_EQ(p.start, 29);
    // More steps than there are stored pages, so the surplus calls must leave start and depth
    // alone. Starts 29 down to 10 survive, which is twenty pages; 0 to 9 were dropped.
    for (int i = 0; i < 40; ++i)
        p.previous();
    EXPECT_EQ(p.depth, 0);
    EXPECT_EQ(p.start, 10); // the oldest pages were forgotten, never overwritten past the end
}

// The cases sit near dates when nations come or go. In June 1975 South Vietnam (24) is gone and
// North Vietnam (23) is shown; in March 1990 Zimbabwe (75) is shown and Rhodesia (86) is not.
TEST_F(PurchaseTest, NationsShownByDate) {
    struct Case {
        int month, year;
        int16_t nation;
        bool shown;
    } cases[] = {
        {6, 75, 24, false}, {6, 75, 72, false}, {6, 75, 56, false},  {6, 75, 23, true},
        {6, 75, 81, true},  {3, 90, 36, true},  {3, 90, 76, true},   {3, 90, 75, true},
        {3, 90, 86, false}, {9, 90, 36, true},  {10, 90, 36, false}, {1, 46, 12, true},
    };
    for (const Case& c : cases) {
        // Both month and year count: East Germany (36) is shown in September 1990 and gone in
        // October.
        gScenario.month = uint8_t(c.month);
        gScenario.year = uint8_t(c.year);
        EXPECT_EQ(pickerNationShown(c.nation), c.shown) << c.nation << " " << c.month << "/" << c.year;
    }
    // Button ids and nation numbers follow different orders, so the mapping cannot be a fixed
    // offset. Ids run from 2 to 93 on this picker, and 94 gives -1.
    EXPECT_EQ(pickerNationOfButton(2), 44);
    EXPECT_EQ(pickerNationOfButton(45), 43);
    EXPECT_EQ(pickerNationOfButton(46), 45);
    EXPECT_EQ(pickerNationOfButton(93), 92);
    EXPECT_EQ(pickerNationOfButton(94), -1);
}

TEST_F(PurchaseTest, FormationListByCategoryAndMission) {
    buildTypeAvailability(0);
    // The list is taken by const reference so that the result of listedFormations can be passed in
    // directly.
    auto has = [](const std::vector<int16_t>& v, int f) {
        return std::find(v.begin(), v.end(), f) != v.end();
    };
    // Tanks under ARMOUR, riflemen under INFANTRY; the battalion HQ page and the late one nowhere.
    std::vector<int16_t> armour = listedFormations(0, 1), infantry = listedFormations(0, 3);
    EXPECT_TRUE(has(armour, 20));
    EXPECT_FALSE(has(armour, 50));
    EXPECT_TRUE(has(infantry, 21));
    EXPECT_FALSE(has(infantry, 1));
    // A fortification only for a defender, under MISC.
    EXPECT_FALSE(has(listedFormations(0, 4), 40));
    // Nothing but the mission changes between the two checks, so the defender's role alone brings
    // formation 40 in.
    gScenario.mission[0] = 3;
    EXPECT_TRUE(has(listedFormations(0, 4), 40));
    // The role does not override the category: the fortification stays out of the armour list.
    EXPECT_FALSE(has(listedFormations(0, 1), 40));
    // Aircraft vanish with no strikes left.
    unit(60, {44, 30});
    form(60, 1, {60});
    // form() leaves this byte at 0. It is set to 4 here, the category the aircraft are looked for
    // in.
    put8(at(kFormBuyPage, 1, 60), 4);
    gAirControl[0] = 1;
    EXPECT_TRUE(has(listedFormations(0, 4), 60));
    gAirControl[0] = 0;
    EXPECT_FALSE(has(listedFormations(0, 4), 60));
}

// Candidates are first tested by role with ample money, then by price, and last a change is
// carried out to see what it keeps and costs.
TEST_F(PurchaseTest, ChangeCandidatesByRole) {
    // Above every price in the image, so the table below depends on role and date alone.
    gMoney = 100000;
    unit(70, {11, 30});  // armoured car
    unit(71, {57, 30});  // observer vehicle
    unit(72, {63, 10});  // observer team
    unit(73, {154, 40}); // towed gun
    unit(74, {53, 60});  // helicopter
    // EXPECT is used because the ASSERT macros return without a value, which a lambda returning an
    // index cannot do.
    auto make = [](int k) {
        const int16_t u = allocateUnit(0);
        EXPECT_TRUE(createUnitFromOob(u, int16_t(k), 0, 1));
        return u;
    };
    const int16_t hq = make(1), car = make(70), tank = make(10), fo = make(71);
    // u is the unit to be changed and k the type offered. The first case offers the car its own
    // type, which counts as a candidate.
    struct Case {
        int16_t u;
        int k;
        bool ok;
    } cases[] = {
        {car, 70, true},  {car, 20, true},   {car, 10, true},  // an armoured car: cars, carriers, family 1
        {tank, 11, true}, {tank, 20, false}, {tank, 70, true}, // a tank: family 1 only
        {fo, 72, true},   {fo, 73, true},    {fo, 30, false},  // an observer vehicle: observers and guns
        {hq, 30, true},   {hq, 10, true},    {hq, 40, false},  // the HQ: any but the excluded classes
        {hq, 74, true},   {tank, 12, false},                   // 12 is not in service in 1985
    };
    for (const Case& c : cases)
        EXPECT_EQ(isChangeCandidate(c.k, c.u, 1), c.ok) << c.u << " -> " << c.k;
    // Money: a dearer type is not offered outside the editor.
    gMoney = 50;
    EXPECT_FALSE(isChangeCandidate(11, tank, 1));

    // A change keeps the place and morale, takes 5 % of the experience and pays.
    gMoney = 1000;
    gUnit[tank].experience = 79;
    gUnit[tank].morale = 66;
    // Units made with createUnitFromOob have not been through a purchase, so a formation is given
    // by hand to show that the change keeps it.
    const int16_t formation = gUnit[tank].formation = 3;
    changeUnitType(tank, 11);
    EXPECT_EQ(gUnit[tank].oobIndex, 11);
    EXPECT_EQ(gUnit[tank].experience, 75); // 79 * 95 / 100
    EXPECT_EQ(gUnit[tank].morale, 66);
    EXPECT_EQ(gUnit[tank].formation, formation);
    EXPECT_EQ(gUnit[tank].cost, 120);
    // 1000 - 120: the new type is paid in full, with no credit for the old tank.
    EXPECT_EQ(gMoney, 880);
}

// Two craft types and four passengers are set up, then the offer is tried without an assault,
// without a beach, and with both.
TEST_F(PurchaseTest, LandingCraftForAnAmphibiousAssault) {
    unit(80, {34, 5});
    put8(at(kUnitLiftCapacity, 1, 80), 13); // small craft: 13 men on foot
    unit(81, {41, 5});
    put8(at(kUnitLiftCapacity, 1, 81), 248); // large craft: 48, vehicles too
    // Written before the tank is created, because the created record must come out as a vehicle.
    // That is asserted below before anything depends on it.
    put8(at(kUnitMoveClass, 1, 10), 3);      // the tank is tracked
    // The formation is set by hand, since these units do not come from a purchase. The riflemen
    // share formation 2 and the tank is alone in 3.
    auto make = [](int k, int16_t formation) {
        const int16_t u = allocateUnit(0);
        EXPECT_TRUE(createUnitFromOob(u, int16_t(k), 0, 1));
        gUnit[u].formation = formation;
        return u;
    };
    const int16_t a = make(30, 2), b = make(30, 2), c = make(30, 2), tank = make(10, 3);
    ASSERT_TRUE(gUnit[tank].isVehicle);
    ASSERT_FALSE(gUnit[a].isVehicle);

    // Not an assault, or no beach: nothing happens.
    gBeach = 1;
    // Each half of the condition fails once: a beach with mission 1 here, then mission 0 with no
    // beach.
    gScenario.mission[0] = 1;
    offerLandingCraftPurchase(0);
    EXPECT_EQ(countUnits(0), 4);
    gBeach = 0;
    gScenario.mission[0] = 0;
    offerLandingCraftPurchase(0);
    EXPECT_EQ(countUnits(0), 4);

    gBeach = 1;
    // Mission 0 still stands from the step above, so now both conditions hold.
    offerLandingCraftPurchase(0);
    // One small craft takes the three riflemen (12 men), the tank gets a large one.
    EXPECT_EQ(countUnits(0), 6);
    const int16_t small = topCarrier(a);
    // The result is used as an index next, so a missing carrier must end the test here.
    ASSERT_GE(small, 0);
    EXPECT_EQ(gUnit[small].unitClass, 34);
    EXPECT_EQ(topCarrier(b), small);
    EXPECT_EQ(topCarrier(c), small);
    // The bought craft joins its passengers' formation, and it does not become part of the core
    // force.
    EXPECT_EQ(gUnit[small].formation, 2);
    EXPECT_EQ(gUnit[small].coreUnit, 0);
    ASSERT_GE(topCarrier(tank), 0);
    EXPECT_EQ(gUnit[topCarrier(tank)].unitClass, 41);
    // The rule goes by unit class: a helicopter (53) needs no craft, a tank (59) does.
    EXPECT_TRUE(needsNoLandingCraft(135));
    EXPECT_TRUE(needsNoLandingCraft(53));
    EXPECT_FALSE(needsNoLandingCraft(59));
}

// The flag hints of the allied picker, by nation, and of the player picker, by button id, as those
// screens spell them.
TEST(NationGridHints, EachPickerSpellsTheNationsAsItsFlagsDo) {
    // number is a nation in the first table and a button id in the second, so the same number can
    // mean different nations in the two.
    struct Hint {
        int number;
        const char* text;
    };
    const Hint allied[] = {{12, "USA"},          {13, "USMC"},
                           {7, "Great Britain"}, {6, "France"},
                           {44, "West Germany"}, {11, "Russia"},
                           {30, "Canada"},       {41, "Yugoslavia"},
                           {34, "Italy"},        {35, "Denmark"},
                           {29, "Norway"},       {31, "Greece"},
                           {28, "Netherlands"},  {27, "Belgium"},
                           {33, "Spain"},        {53, "Switzerland"},
                           {36, "East Germany"}, {57, "Bosnia-Herzogovina"},
                           {46, "Austria"},      {39, "Romania"},
                           {2, "Poland"},        {37, "Czechoslovakia"},
                           {38, "Hungary"},      {32, "Turkey"},
                           {65, "Finland"},      {66, "Sweden"},
                           {87, "Bulgaria"},     {73, "Portugal"},
                           {51, "Slovakia"},     {79, "Ukraine"},
                           {60, "Croatia"},      {55, "Albania"},
                           {9, "Jordan"},        {10, "Iran"},
                           {16, "Gulf States"},  {47, "Cyprus"},
                           {21, "Taiwan"},       {23, "North Vietnam"},
                           {72, "Viet Cong"},    {24, "South Vietnam"},
                           {25, "Pakistan"},     {18, "India"},
                           {26, "Afghanistan"},  {70, "Chechnya"},
                           {17, "Iraq"},         {3, "Syria"},
                           {67, "Sudan"},        {50, "Algeria"},
                           {19, "North Korea"},  {20, "South Korea"},
                           {15, "Australia"},    {54, "Thailand"},
                           {81, "Mozambique"},   {56, "Angola"},
                           {86, "Rhodesia"},     {63, "Ethiopia"},
                           {68, "Lebanon"},      {4, "Israel"},
                           {8, "PLO"},           {80, "United Nations 4"},
                           {58, "Cambodia"},     {74, "Malaysia"},
                           {14, "China"},        {49, "Cuba"},
                           {75, "Zimbabwe"},     {69, "Kenya"},
                           {88, "Somalia"},      {78, "Eritrea"},
                           {40, "Libya"},        {22, "Mujadeen"},
                           {1, "Egypt"},         {64, "Saudi Arabia"},
                           {71, "Indonesia"},    {5, "Japan"},
                           {52, "South Africa"}, {90, "Uganda"},
                           {61, "Nigeria"},      {45, "Argentina"},
                           {48, "Brazil"},       {82, "Ecuador"},
                           {83, "El Salvador"},  {84, "Nicaragua"},
                           {76, "South Yemen"},  {77, "Yemen"},
                           {42, "Green"},        {62, "Chad"},
                           {89, "Tanzania"},     {85, "Peru"},
                           {59, "Chile"},        {91, "Uruguay"},
                           {92, "Paraguay"},     {43, "Red"}};
    // The second argument is the text for the United Nations entry, which differs between the
    // pickers: 4 here, 7 for the player.
    for (const Hint& h : allied)
        EXPECT_STREQ(gridHintName(int16_t(h.number), "United Nations 4"), h.text) << h.number;
    const Hint player[] = {{2, "West Germany"},
                           {3, "Egypt"},
                           {4, "Poland"},
                           {5, "Syria"},
                           {6, "Israel"},
                           {7, "Japan"},
                           {8, "France"},
                           {9, "Great Britain"},
                           {10, "PLO"},
                           {11, "Jordan"},
                           {12, "Iran"},
                           {13, "Russia"},
                           {14, "USA"},
                           {15, "USMC"},
                           {16, "China"},
                           {17, "Australia"},
                           {18, "Gulf States"},
                           {19, "Iraq"},
                           {20, "India"},
                           {21, "North Korea"},
                           {22, "South Korea"},
                           {23, "Taiwan"},
                           {24, "Mujadeen"},
                           {25, "North Vietnam"},
                           {26, "South Vietnam"},
                           {27, "Pakistan"},
                           {28, "Afghanistan"},
                           {29, "Belgium"},
                           {30, "Netherlands"},
                           {31, "Norway"},
                           {32, "Canada"},
                           {33, "Greece"},
                           {34, "Turkey"},
                           {35, "Spain"},
                           {36, "Italy"},
                           {37, "Denmark"},
                           {38, "East Germany"},
                           {39, "Czechoslovakia"},
                           {40, "Hungary"},
                           {41, "Romania"},
                           {42, "Libya"},
                           {43, "Yugoslavia"},
                           {44, "Green"},
                           {45, "Red"},
                           {46, "Argentina"},
                           {47, "Austria"},
                           {48, "Cyprus"},
                           {49, "Brazil"},
                           {50, "Cuba"},
                           {51, "Algeria"},
                           {52, "Slovakia"},
                           {53, "South Africa"},
                           {54, "Switzerland"},
                           {55, "Thailand"},
                           {56, "Albania"},
                           {57, "Angola"},
                           {58, "Bosnia-Herzogovina"},
                           {59, "Cambodia"},
                           {60, "Chile"},
                           {61, "Croatia"},
                           {62, "Nigeria"},
                           {63, "Chad"},
                           {64, "Ethiopia"},
                           {65, "Saudi Arabia"},
                           {66, "Finland"},
                           {67, "Sweden"},
                           {68, "Sudan"},
                           {69, "Lebanon"},
                           {70, "Kenya"},
                           {71, "Chechnya"},
                           {72, "Indonesia"},
                           {73, "Viet Cong"},
                           {74, "Portugal"},
                           {75, "Malaysia"},
                           {76, "Zimbabwe"},
                           {77, "South Yemen"},
                           {78, "Yemen"},
                           {79, "Eritrea"},
                           {80, "Ukraine"},
                           {81, "United Nations 7"},
                           {82, "Mozambique"},
                           {83, "Ecuador"},
                           {84, "El Salvador"},
                           {85, "Nicaragua"},
                           {86, "Peru"},
                           {87, "Rhodesia"},
                           {88, "Bulgaria"},
                           {89, "Somalia"},
                           {90, "Tanzania"},
                           {91, "Uganda"},
                           {92, "Uruguay"},
                           {93, "Paraguay"}};
    // The button id goes through pickerNationOfButton first, so the mapping and the names are
    // checked together. Button 14 gives nation 12, which is USA in the table above.
    for (const Hint& h : player)
        EXPECT_STREQ(gridHintName(pickerNationOfButton(h.number), "United Nations 7"), h.text) << h.number;
}

// The frame goes up by one for every ten points from 20 to 40: 29 gives 1427, 30 gives 1428. Below
// 20, negative values included, it stays 1426; from 40 to 1000 it is 1429; above 1000 it jumps to
// 1491.
TEST(ObstacleFrames, ByStrength) {
    const int16_t cases[][2] = {{0, 1426},    {9, 1426},    {10, 1426}, {19, 1426}, {20, 1427},
                                {29, 1427},   {30, 1428},   {39, 1428}, {40, 1429}, {999, 1429},
                                {1000, 1429}, {1001, 1491}, {-5, 1426}};
    for (const auto& c : cases)
        EXPECT_EQ(obstacleFrame(c[0]), c[1]) << c[0];
}

TEST_F(PurchaseTest, ALoadRedrawsTheMapBorder) {
    // A map loaded with roads running over its border rows: the border is drawn afresh, the
    // inside stays as saved.
    gMaxX = 20;
    // The map size puts the last row and column at 19, which is where the border checks below
    // look.
    gMaxY = 20;
    for (int x = 0; x < 20; ++x)
        for (int y : {0, 10, 19})
            gRoad[hexIndex(x, y)] = 7;
    // The border redraw is part of this step, which runs once the saved map is in place.
    prepareUnitsAfterLoad();
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(gRoad[hexIndex(x, 0)], -1) << x;
        EXPECT_EQ(gRoad[hexIndex(x, 19)], -1) << x;
    }
    // Row 10 crosses the inside of the map, so it loses its road at the two side columns and keeps
    // it in between.
    EXPECT_EQ(gRoad[hexIndex(0, 10)], -1);
    EXPECT_EQ(gRoad[hexIndex(19, 10)], -1);
    EXPECT_EQ(gRoad[hexIndex(5, 10)], 7);
}

TEST_F(PurchaseTest, FormationPages) {
    // 26 listed formations of one category make two pages.
    for (int f = 100; f < 126; ++f)
        form(f, 1, {30});
    buildTypeAvailability(0);
    const std::vector<int16_t> rows = listedFormations(0, 3);
    // The six are 21, 22, 32 and 33, led by riflemen, and the companies 30 and 31, led by an HQ.
    // Formation 1, a battalion HQ, is left out.
    EXPECT_EQ(rows.size(), 26u + 6u); // and the fixture's six led by riflemen or an HQ
    // A page holds 25 rows, so 25 is the last count that fits on one page, and 32 rows need two.
    EXPECT_EQ(formationPageCount(25), 1);
    EXPECT_EQ(formationPageCount(26), 2);
    EXPECT_EQ(formationPageCount(rows.size()), 2);
    // Next on the last page returns to the first; Previous before the first goes to the last.
    EXPECT_EQ(stepFormationPage(0, 2, 1), 1);
    // Pages count from 0 and the arguments are page, number of pages and step: 1 + 1 passes the
    // last page and wraps to 0.
    EXPECT_EQ(stepFormationPage(1, 2, 1), 0);
    EXPECT_EQ(stepFormationPage(0, 2, -1), 1);
    // With a single page the step wraps onto the same page.
    EXPECT_EQ(stepFormationPage(0, 1, 1), 0);
}

} // namespace
