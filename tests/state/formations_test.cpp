/*
 * Checks the formation table gForm: handing out and freeing slots, letter codes, walks over one
 * side's formations, and the repair of its links to units and leaders. A unit names its formation,
 * and the formation names units back as commander, leadUnit and superiorUnit, with -1 for none, so
 * the tests break one side of such a link and check that the library mends it. Hooks in
 * gStateHooks are replaced to record which notices and new leaders the library asks for.
 */
#include <string>

#include <gtest/gtest.h>

#include "state/formations.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

class FormationsTest : public StateTest {
  protected:
    // Marks the slot as in use after a successful allocation. A full side gives -1, which is
    // passed on to the caller and must not be used as an index.
    int16_t buy(int16_t side) {
        int16_t f = allocateFormation(side);
        if (f >= 0) gForm[f].inUse = 1;
        return f;
    }
};

// Codes count from 0 like spreadsheet columns: 399 is 15 x 26 + 9, so the first letter is the
// 15th, O, and the second the 10th, J.
TEST_F(FormationsTest, LetterCodes) {
    const std::pair<int16_t, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"},
                                                     {27, "AB"}, {52, "BA"}, {399, "OJ"}};
    for (auto [n, code] : cases) {
        gForm[3].inUse = 1;
        gForm[3].number = n;
        EXPECT_STREQ(formationLetterCode(3), code) << n;
    }
    // A slot not in use and an index outside 0 to 399 both give an empty string, not a null
    // pointer.
    gForm[3].inUse = 0;
    EXPECT_STREQ(formationLetterCode(3), "");
    EXPECT_STREQ(formationLetterCode(-1), "");
    EXPECT_STREQ(formationLetterCode(400), "");
}

TEST_F(FormationsTest, NumbersAreCountedPerSideAndReused) {
    int16_t a0 = buy(0);
    int16_t b0 = buy(0);
    int16_t a1 = buy(1);
    EXPECT_STREQ(formationLetterCode(a0), "A");
    EXPECT_STREQ(formationLetterCode(b0), "B");
    EXPECT_STREQ(formationLetterCode(a1), "A");
    EXPECT_EQ(gForm[a1].commander, -1);
    EXPECT_EQ(gForm[a1].superiorUnit, -1);
    // Freeing B leaves a gap in the slots and in the letters; the next purchase of the side fills
    // both.
    freeFormationSlot(b0);
    EXPECT_EQ(gForm[b0].commander, -1);
    int16_t again = buy(0);
    EXPECT_EQ(again, b0);
    EXPECT_STREQ(formationLetterCode(again), "B");
    EXPECT_EQ(countFormationsOfSide(0), 2);
}

TEST_F(FormationsTest, TwoHundredFormationsASide) {
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(buy(0), 0);
    // The limit is per side: side 0 is refused its 201st formation while side 1 can still get all
    // of its 200.
    EXPECT_EQ(allocateFormation(0), -1);
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(buy(1), 0);
    EXPECT_EQ(allocateFormation(1), -1);
}

TEST_F(FormationsTest, WalksWrap) {
    int16_t a = buy(0);
    int16_t other = buy(1);
    int16_t b = buy(0);
    // The slot between a and b belongs to side 1 and is skipped.
    EXPECT_EQ(nextFormationOfSide(a, 0), b);
    EXPECT_EQ(nextFormationOfSide(b, 0), a);
    EXPECT_EQ(previousFormationOfSide(a, 0), b);
    EXPECT_EQ(previousFormationOfSide(b, 0), a);
    EXPECT_EQ(nextFormationOfSide(other, 1), other);
    // Starting from -1 finds the side's first formation. A side without formations gets its start
    // value back, so a returned index alone does not prove that the side has one.
    EXPECT_EQ(nextFormationOfSide(-1, 0), a);
    EXPECT_EQ(nextFormationOfSide(7, 2), 7); // no formation of the side
}

namespace {
// The hooks are plain function pointers, so their lambdas cannot capture and write to this
// variable instead. The tests share it, and each sets it to 0 first.
int sSheets = 0;
} // namespace

TEST_F(FormationsTest, LostCommanderIsReplacedByTheFirstLivingUnit) {
    sSheets = 0;
    // Adds up the reasons and does not count the calls.
    gStateHooks.announceLeaderChange = [](int16_t, int16_t, int16_t, int16_t reason) { sSheets += reason; };
    gSideControl = 1; // the computer plays side 1
    int16_t f = buy(0);
    int16_t hq = makeUnit(0, 55);
    int16_t dead = makeUnit(0, 1);
    int16_t next = makeUnit(0, 1);
    for (int16_t u : {hq, dead, next}) {
        gUnit[u].formation = f;
        gLeader[u].inUse = 1;
    }
    // This unit was made before next, so a search that ignored the status would pick it.
    gUnit[dead].status = kStatusDestroyed;
    gForm[f].commander = hq;
    gForm[f].leadUnit = hq;
    gUnit[hq].status = kStatusDestroyed;
    replaceLostCommander(hq, 1);
    EXPECT_EQ(gLeader[hq].inUse, 0);
    EXPECT_EQ(gForm[f].commander, next);
    EXPECT_EQ(gForm[f].leadUnit, next);
    EXPECT_EQ(sSheets, 2);

    // Only destroyed units left: the commander stays -1.
    gUnit[next].status = kStatusDestroyed;
    // Without a successor there is no further notice, so the sum stays 2.
    replaceLostCommander(next, 1);
    EXPECT_EQ(gForm[f].commander, -1);
    EXPECT_EQ(sSheets, 2);
}

TEST_F(FormationsTest, DeletingAUnitHandsOverCommandWithoutASheet) {
    sSheets = 0;
    // Counts calls whatever their reason, so even a notice with reason 0 would fail the test.
    gStateHooks.announceLeaderChange = [](int16_t, int16_t, int16_t, int16_t) { ++sSheets; };
    int16_t f = buy(0);
    int16_t hq = makeUnit(0, 55);
    int16_t next = makeUnit(0, 1);
    for (int16_t u : {hq, next}) {
        gUnit[u].formation = f;
        gLeader[u].inUse = 1;
    }
    gForm[f].commander = hq;
    deleteUnit(hq);
    EXPECT_EQ(gForm[f].commander, next);
    EXPECT_EQ(sSheets, 0);
}

TEST_F(FormationsTest, RepairAfterLoad) {
    int16_t a = buy(0);
    int16_t b = buy(0);
    int16_t c = buy(0);
    // The formation in the first slot keeps the letter A; the later duplicates move on to the next
    // free letters, B and C.
    gForm[b].number = gForm[a].number; // a load left two formations A
    gForm[c].number = gForm[a].number; // and a third
    int16_t other = buy(1);
    int16_t u0 = makeUnit(0, 1);
    int16_t u1 = makeUnit(0, 13);
    int16_t u2 = makeUnit(1, 5);
    gUnit[u1].leader = -1; // needs a new leader
    gUnit[u0].formation = a;
    gUnit[u1].formation = a;
    gUnit[u2].formation = other;
    gForm[a].superiorUnit = u2;      // of the other side
    gForm[other].superiorUnit = 999; // not in use
    gForm[a].leadUnit = 500;         // not a member
    static int16_t kinds[3];
    // A static is initialised once per process, so the counts are cleared by hand for repeated
    // runs.
    kinds[0] = kinds[1] = kinds[2] = 0;
    // This replacement only counts the kind asked for and creates nothing. The leader links
    // checked below are therefore set by repairFormationTable itself, which gives a unit the
    // leader record of its own index.
    gStateHooks.createLeaderForUnit = [](int16_t, int16_t kind, int16_t, int16_t) -> int16_t {
        ++kinds[kind];
        return 0;
    };
    repairFormationTable();
    EXPECT_EQ(kinds[2], 1); // a tank commander
    EXPECT_EQ(gUnit[u1].leader, u1);
    EXPECT_EQ(gLeader[u1].leaderUnit, u1);
    EXPECT_STREQ(formationLetterCode(a), "A");
    EXPECT_STREQ(formationLetterCode(b), "B");
    EXPECT_STREQ(formationLetterCode(c), "C");
    // Each bad superior is replaced by a unit of the formation's own side.
    EXPECT_EQ(gForm[a].superiorUnit, u0);
    EXPECT_EQ(gForm[other].superiorUnit, u2);
    EXPECT_EQ(gUnit[u0].formPlace, 0);
    EXPECT_EQ(gUnit[u1].formPlace, 1);
    EXPECT_EQ(gForm[a].leadUnit, u0);
}

TEST_F(FormationsTest, RenumberingPutsTheCommanderOnTheLeadUnit) {
    // The HQ still in the formation: it commands, and the units are numbered in index order.
    const int16_t f = buy(0);
    const int16_t a = makeUnit(0, 1);
    const int16_t hq = makeUnit(0, 55);
    const int16_t c = makeUnit(0, 1);
    for (int16_t u : {a, hq, c})
        gUnit[u].formation = f;
    gForm[f].leadUnit = hq;
    // The commander starts out different from the lead unit, so the test shows which of the two
    // wins.
    gForm[f].commander = c;
    // Any value but 10, so that a kept value can be told from the reset one further down.
    gForm[f].reservedValue1 = 3;
    renumberFormationUnits();
    EXPECT_EQ(gForm[f].commander, hq);
    EXPECT_EQ(gForm[f].leadUnit, hq);
    EXPECT_EQ(gForm[f].reservedValue1, 3);
    EXPECT_EQ(gUnit[a].formPlace, 0);
    EXPECT_EQ(gUnit[hq].formPlace, 1);
    EXPECT_EQ(gUnit[c].formPlace, 2);

    // The HQ gone to another formation: the first unit left leads and commands, command value 10.
    gUnit[hq].formation = buy(0);
    // The lead unit is no longer a member, so it is chosen anew, and the places close up: c moves
    // from 2 to 1.
    renumberFormationUnits();
    EXPECT_EQ(gForm[f].leadUnit, a);
    EXPECT_EQ(gForm[f].commander, a);
    EXPECT_EQ(gForm[f].reservedValue1, 10);
    EXPECT_EQ(gUnit[a].formPlace, 0);
    EXPECT_EQ(gUnit[c].formPlace, 1);
}
