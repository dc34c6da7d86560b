/*
 * Exercises the editor's page operations on one small file that is rebuilt for each test. A record
 * is turned into page texts by a Show call, edited as text, and written back by a Save call that
 * clamps numbers and can refuse the page. Copying runs from page texts through an Xfer record into
 * a buffer slot, and pasting runs back the same way, while the bulk copy and paste go between file
 * and buffer directly. Nation names come from a table shared through oobNames(), so it has to be
 * set before captions are compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "oobeditor/lib/oob_buffers.h"
#include "oobeditor/lib/oob_ops.h"
#include "oobeditor/lib/oob_pages.h"
#include "oobeditor/lib/oob_vocab.h"
#include "tests/support/oobeditor/oob_fixtures.h"

namespace {

class OobPages : public ::testing::Test {
  protected:
    // The file is built as nation 5, while unit 6 (T-55) belongs to nation 12. The paste and
    // renumber tests depend on that one foreign unit.
    void SetUp() override {
        oobNames().nation[5] = "Testland";
        oobNames().nation[12] = "Foreignia";
        f = std::make_unique<OobFile>();
        oobfix::makeSmallOob(*f, 5);
    }
    std::unique_ptr<OobFile> f;
};

} // namespace

TEST_F(OobPages, UnitCommitClampsAndRefusesNonNumbersWhole) {
    OobUnit& u = f->units[2];
    // Zero months show as "0", yet the save brings them up to 1, so showing a record and saving it
    // unedited can change it.
    u.firstMonth = u.lastMonth = 0;
    UnitPageTexts t = ShowUnitTexts(u);
    EXPECT_EQ(t.firstMonth, "0");
    t.name = "  Leopard 2  ";
    t.firstYear = "150";
    t.weapon[1] = "300";
    t.cost = "999";
    t.icon = "70000";
    ASSERT_TRUE(SaveUnitTexts(t, u));
    EXPECT_EQ(u.name, "Leopard 2");
    EXPECT_EQ(u.firstMonth, 1);
    EXPECT_EQ(u.lastMonth, 1);
    EXPECT_EQ(u.firstYear, 120);
    EXPECT_EQ(u.weapon[1], 249);
    EXPECT_EQ(u.cost, 999);
    EXPECT_EQ(u.icon, 65535);
    EXPECT_EQ(u.reservedA, 7); // no edit for the reserved bytes

    // The minus in "4-2" survives text cleaning but stands where no number can have it, so the
    // save fails instead of storing 42. The snapshot shows that a refused page leaves the record
    // as it was.
    OobUnit before = u;
    t.speed = "4-2";
    std::string err;
    EXPECT_FALSE(SaveUnitTexts(t, u, &err));
    EXPECT_EQ(err, "'4-2' is not a valid integer value");
    EXPECT_EQ(u, before);
}

TEST_F(OobPages, FormationCommitEraseAndTotals) {
    FormationPageTexts t = ShowFormationTexts(f->formations[4]);
    t.expMod = "-30";
    t.morMod = "40";
    // Slot numbers stop at 1999, which means formation 999. That formation is empty here, so this
    // slot adds nothing to the totals below.
    t.slot[9] = "2500";
    ASSERT_TRUE(SaveFormationTexts(t, f->formations[4]));
    EXPECT_EQ(f->formations[4].expMod, -25);
    EXPECT_EQ(f->formations[4].morMod, 25);
    EXPECT_EQ(f->formations[4].slot[9], 1999);
    EXPECT_EQ(ShowFormationTexts(f->formations[4]).expMod, "-25");

    // Slot 1 unit + formation 2 (three units) + formation 3 twice (four units each).
    EXPECT_EQ(FormationTotal(*f, "8", f->formations[4]), 1 + 3 + 4 + 4);
    // The text replaces slot 1 of the record. A unit number there counts one, but a formation code
    // counts nothing: the total drops from 12 to 11 and does not gain the three units of formation
    // 2.
    EXPECT_EQ(FormationTotal(*f, "1002", f->formations[4]), 3 + 4 + 4);
    // 1000 is the code of formation 0, which totals zero.
    EXPECT_EQ(Totalise(*f, 1000), 0);

    // The erase only yields page texts, and the record changes when they are saved. Years and
    // slots end at 0, but months end at 1, the lowest month a save stores.
    ASSERT_TRUE(SaveFormationTexts(EraseFormationTexts(), f->formations[4]));
    const OobFormation& e = f->formations[4];
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.fromYear, 0);
    EXPECT_EQ(e.fromMonth, 1);
    EXPECT_EQ(e.toMonth, 1);
    EXPECT_EQ(e.slot[0], 0);

    // The result tells whether the type was changed. Formation 3 goes from 5 to 2 with a message,
    // while formation 1 may keep its type and gives false.
    std::string msg;
    f->formations[3].formationType = 5;
    EXPECT_TRUE(ApplyBnHqRule(*f, 3, &msg));
    EXPECT_EQ(f->formations[3].formationType, 2);
    EXPECT_EQ(msg, "Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to Company");
    EXPECT_FALSE(ApplyBnHqRule(*f, 1, &msg));
}

TEST_F(OobPages, BufferSlotLinesAndCaptions) {
    PasteBuffers b;
    EXPECT_EQ(BufferCaption(BufferKind::Weapon, BufferMode::Paste), "Select weapon buffer  to PASTE from");
    EXPECT_EQ(BufferCaption(BufferKind::Unit, BufferMode::Copy), "Select unit buffer to COPY to");
    XferUnit x;
    x.record.name = "Leopard 1";
    x.sourceNation = 5;
    StoreUnitSlot(b, 1, x);
    x.record.name = "ABCDEFGHIJKLMNO";
    x.sourceNation = 12;
    StoreUnitSlot(b, 3, x);
    // Slots are numbered from 1, so slot n is line n - 1, and unused slots still get a line.
    std::vector<std::string> lines = SlotListLines(b, BufferKind::Unit);
    ASSERT_EQ(lines.size(), 999u);
    EXPECT_EQ(lines[0], "001: Leopard 1        [05]  Testland");
    EXPECT_EQ(lines[1], "002: *Unused*         [..]  ...");
    EXPECT_EQ(lines[2], "003: ABCDEFGHIJKLMNO [12]  Foreignia");
    XferUnit back;
    EXPECT_FALSE(LoadUnitSlot(b, 2, back));
    EXPECT_TRUE(LoadUnitSlot(b, 3, back));
    EXPECT_EQ(back.record.name, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(back.sourceNation, 0); // the slot's nation is not copied
}

TEST_F(OobPages, CopyAllAndPasteAll) {
    PasteBuffers b;
    XferWeapon w;
    w.record.name = "Spare";
    StoreWeaponSlot(b, 500, w);
    // The bulk copy also visits empty units: slot 7 is marked unused but still receives source
    // nation 5.
    CopyAllToBuffer(b, BufferKind::Unit, *f);
    CopyAllToBuffer(b, BufferKind::Weapon, *f);
    EXPECT_TRUE(b.unit[2].used);
    EXPECT_FALSE(b.unit[7].used);
    EXPECT_EQ(b.unit[7].sourceNation, 5);
    EXPECT_TRUE(b.wpn[500].used); // beyond the file's weapons

    auto g = std::make_unique<OobFile>();
    oobfix::makeSmallOob(*g, 12);
    g->units[7].name = "Only here";
    // Empty slots are pasted as well, so unit 7, which has a name only in the destination, is
    // blanked.
    PasteAllFromBuffer(b, BufferKind::Unit, *g);
    EXPECT_EQ(g->units[2], f->units[2]);
    EXPECT_EQ(g->units[7].name, "");
    EXPECT_EQ(g->units[6].nation, 12);

    // A buffer that was never filled acts as all empty, and pasting all of it clears the
    // formations.
    PasteBuffers never;
    PasteAllFromBuffer(never, BufferKind::Formation, *g);
    EXPECT_EQ(g->formations[1], OobFormation{});
}

// A copy carries the shown record's own reserved bytes; a single paste keeps the destination's.
TEST_F(OobPages, ReservedBytesFollowTheirRecords) {
    PasteBuffers b;
    // Page texts have no reserved bytes, so the copy takes them from the record passed beside the
    // texts.
    std::optional<XferUnit> x = FillXferBufferUnit(ShowUnitTexts(f->units[2]), f->units[2], 5);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->record.reservedA, 7);
    EXPECT_EQ(x->record.reservedB, 9);
    StoreUnitSlot(b, 10, *x);
    EXPECT_EQ(b.unit[10].record.reservedB, 9);

    // The value 33 marks the destination. The paste passes through page texts, so the save has no
    // reserved bytes to write and 33 stays.
    f->units[3].reservedA = 33;
    XferUnit loaded;
    ASSERT_TRUE(LoadUnitSlot(b, 10, loaded));
    UnitPageTexts page = PasteToUnit(loaded, ShowUnitTexts(f->units[3]), false, false, 5);
    ASSERT_TRUE(SaveUnitTexts(page, f->units[3]));
    EXPECT_EQ(f->units[3].name, "Leopard 1");
    EXPECT_EQ(f->units[3].reservedA, 33);
}

TEST_F(OobPages, PasteOptions) {
    XferUnit x;
    x.record = f->units[6]; // nation 12
    UnitPageTexts shown = ShowUnitTexts(f->units[1]);
    // The fourth argument swaps the pasted nation for the last argument; without it the source's
    // 12 is kept. The third argument, used below, pastes the armour and leaves the other shown
    // texts, such as the name, alone.
    EXPECT_EQ(PasteToUnit(x, shown, false, true, 5).nation, "5");
    EXPECT_EQ(PasteToUnit(x, shown, false, false, 5).nation, "12");
    x.record.armour[0][0] = 99;
    UnitPageTexts armour = PasteToUnit(x, shown, true, false, 5);
    EXPECT_EQ(armour.name, "Rifle Squad");
    EXPECT_EQ(armour.armour[0][0], "99");

    // Copy ranges: months 0..12 and the low bits of wide values.
    UnitPageTexts t = shown;
    // Copying does not clamp as saving does. Month 0 is kept, icon 70000 becomes 70000 - 65536 =
    // 4464 where a save would store 65535, and nation 300 becomes 300 - 256 = 44.
    t.firstMonth = "0";
    t.icon = "70000";
    t.nation = "300";
    std::optional<XferUnit> c = FillXferBufferUnit(t, f->units[1], 5);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->record.firstMonth, 0);
    EXPECT_EQ(c->record.icon, 70000 & 0xffff);
    EXPECT_EQ(c->record.nation, 300 & 0xff);
    EXPECT_EQ(c->sourceNation, 5);
}

TEST_F(OobPages, RenumberReclassifyAndIcons) {
    for (int i = 10; i < 40; ++i) {
        f->units[i].name = "U";
        f->units[i].nation = 12;
    }
    for (int i = 10; i < 18; ++i) {
        f->formations[i].name = "F";
        f->formations[i].country = 12;
    }
    // Units 10 to 39 and the T-55 make 31, and formations 10 to 17 make 8. The second run finds
    // none left with nation 12.
    std::optional<RenumberResult> r = Renumber(*f, "12", "5");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Processed : 31 Units, 8 Formations"); // the fixture's T-55 too
    EXPECT_EQ(f->units[6].nation, 5);
    EXPECT_EQ(Renumber(*f, "12", "5")->text, "Processed : 0 Units, 0 Formations");
    EXPECT_EQ(RenumberHeading(5), "Current Kob : 05 - Testland");

    std::optional<ReclassifyResult> c = Reclassify(*f, "13", "14");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "Reclassified : 2 Units");
    // A lone minus is not a number, so the result is empty and not a count of zero.
    EXPECT_FALSE(Reclassify(*f, "-", "1"));

    ResetAllIcons(*f);
    EXPECT_EQ(f->units[2].winterIcon, 69);
    EXPECT_EQ(f->units[2].desertIcon, 69);
}

TEST_F(OobPages, MoveWritesDestinationBeforeErasingSource) {
    // The move stores the page texts, not the record, at the destination; only the reserved bytes
    // come from the source record.
    UnitPageTexts page = ShowUnitTexts(f->units[2]);
    page.speed = "31"; // an uncommitted edit moves too
    std::vector<OobMessage> msgs;
    ASSERT_EQ(MoveUnit(*f, 2, 17, page, &msgs), MoveResult::Moved);
    EXPECT_EQ(f->units[17].name, "Leopard 1");
    EXPECT_EQ(f->units[17].speed, 31);
    EXPECT_EQ(f->units[17].reservedA, 7);
    // An erased unit is not all zeros: it gets class 216, years 48 to 120 and last month 12.
    const OobUnit& old = f->units[2];
    EXPECT_EQ(old.name, "");
    EXPECT_EQ(old.classId, 216);
    EXPECT_EQ(old.firstYear, 48);
    EXPECT_EQ(old.lastYear, 120);
    EXPECT_EQ(old.lastMonth, 12);
    EXPECT_EQ(old.winterIcon, 70);
    EXPECT_EQ(f->formations[2].slot[0], 2); // references are not changed

    // Moving a record onto itself must do nothing, because the erase that follows the write would
    // destroy it. A negative target such as -2, which PickResult can return, is ignored too.
    EXPECT_EQ(MoveUnit(*f, 17, 17, ShowUnitTexts(f->units[17]), &msgs), MoveResult::Nothing);
    EXPECT_EQ(MoveUnit(*f, 17, -2, ShowUnitTexts(f->units[17]), &msgs), MoveResult::Nothing);

    // A destination the weapon rules refuse: nothing moves, nothing is erased.
    UnitPageTexts glider = ShowUnitTexts(f->units[1]);
    glider.classId = "47";
    OobUnit src = f->units[1], dst = f->units[20];
    msgs.clear();
    EXPECT_EQ(MoveUnit(*f, 1, 20, glider, &msgs), MoveResult::Refused);
    EXPECT_FALSE(msgs.empty());
    EXPECT_EQ(f->units[1], src);
    EXPECT_EQ(f->units[20], dst);

    // A Bn HQ moved off formation 1 is stored as a company.
    msgs.clear();
    FormationPageTexts hq = ShowFormationTexts(f->formations[1]);
    EXPECT_EQ(MoveFormation(*f, 1, 9, hq, &msgs), MoveResult::Refused); // it holds a company
    EXPECT_EQ(msgs.back().text, kFormationNotSavedText);
    EXPECT_EQ(f->formations[1].name, "Bn HQ");
    msgs.clear();
    // Index 1 is slot 2. Replacing company 4 there with platoon 2 removes the reason for the
    // refusal, so the same move now succeeds.
    hq.slot[1] = "1002";
    ASSERT_EQ(MoveFormation(*f, 1, 9, hq, &msgs), MoveResult::Moved);
    EXPECT_EQ(f->formations[9].name, "Bn HQ");
    EXPECT_EQ(f->formations[9].formationType, 2);
    EXPECT_EQ(f->formations[1].name, "");
    ASSERT_EQ(msgs.size(), 1u);

    ASSERT_EQ(MoveWeapon(*f, 3, 200, ShowWeaponTexts(f->weapons[3])), MoveResult::Moved);
    EXPECT_EQ(f->weapons[200].name, "105mm L7");
    EXPECT_EQ(f->weapons[3], OobWeapon{});
}

TEST_F(OobPages, FindNextWrapsAndKeepsHistory) {
    f->units[5].name = "Tiger I";
    f->units[20].name = "Tiger I";
    std::vector<std::string> history{"older"};
    // The search starts after the given record, so 10 leads to 20, and from 20 it wraps round to
    // 5. The text is trimmed and case is ignored, also for the history, where "TIGER" adds no
    // second entry.
    FindResult r = FindNext(*f, OobPage::Units, 10, " tiger ", &history);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.record, 20);
    r = FindNext(*f, OobPage::Units, 20, "TIGER", &history);
    EXPECT_EQ(r.record, 5);
    EXPECT_EQ(history, (std::vector<std::string>{"tiger", "older"}));

    auto g = std::make_unique<OobFile>();
    g->units[1].name = "Tiger";
    // The only match is the starting record itself, which does not count as a next one, so the
    // search fails and stays on record 1. The history may be null.
    r = FindNext(*g, OobPage::Units, 1, "tiger", nullptr);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.record, 1);
    EXPECT_EQ(r.message, "Could not find a unit name containing TIGER");
    EXPECT_FALSE(FindNext(*g, OobPage::Info, 1, "tiger", &history).searched);
    EXPECT_FALSE(FindNext(*g, OobPage::Units, 1, "  ", &history).searched);
}
