// The unit and leader editor on the default battle: a tank renamed, re-armed from the weapon pick
// list, its armour and cost clamped; Clone's reach; the pick list's filters; the leader editor.
// Screenshots go to <build>/shots/editor-*.png.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "battleui/unit_editor.h"
#include "state/oob_layout.h"
#include "rules/fire_state.h"
#include "state/oob_tables.h"
#include "tests/battleui/screens_fixture.h"

namespace {

// The first three rows hold the class at 20 and change one number at a time: kind 3 with warhead
// 10 is accepted, and turning either the kind or the warhead to 0 is enough for a refusal. The
// later rows keep kind and warhead together and vary the class.
TEST(WeaponPickList, WhichWeaponsAClassMayBeGiven) {
    struct Case {
        int kind, warhead, cls;
        bool shown;
    } cases[] = {
        {3, 10, 20, true},    // a gun on a tank
        {0, 10, 20, false},   // an empty entry
        {3, 0, 20, false},    // no warhead
        {10, 50, 20, false},  // naval artillery: only the off-map artillery classes
        {10, 50, 155, true},  //
        {5, 20, 10, false},   // off-map artillery takes nothing of kinds 1..5
        {6, 20, 156, true},   //
        {15, 10, 210, true},  // minelets: only the two minelet classes
        {15, 10, 155, false}, //
        {15, 10, 20, false},  //
    };
    for (const Case& c : cases)
        EXPECT_EQ(weaponFitsClass(c.kind, c.warhead, c.cls), c.shown)
            << "kind " << c.kind << " warhead " << c.warhead << " class " << c.cls;
}

TEST(UnitEditorRules, EraBlocksAndArmourCopies) {
    // The range is 0 to 20, both ends included: 25 comes down to 20, -3 comes up to 0, and 7
    // passes unchanged.
    EXPECT_EQ(clampEraBlocks(25), 20);
    EXPECT_EQ(clampEraBlocks(-3), 0);
    EXPECT_EQ(clampEraBlocks(7), 7);
    resetGameState();
    gUnit[1].armour[2][1] = 80;
    gUnit[1].reactiveArmour[4] = 6;
    // The destination comes first and the source second. The call must carry both the armour table
    // and the separate reactive armour array, so one marked value in each is checked.
    copyUnitArmour(2, 1);
    EXPECT_EQ(gUnit[2].armour[2][1], 80);
    EXPECT_EQ(gUnit[2].reactiveArmour[4], 6);
    copyUnitArmour(1, 1); // the same unit: nothing happens
    EXPECT_EQ(gUnit[1].armour[2][1], 80);
}

// Units 0 to 4 share a type slot at first, then 3 and 4 are each made to differ from the source in
// one respect. Units 1 and 2 must take the edited data, while 3 and 4 show that side and type are
// both needed for a match.
TEST(UnitEditorRules, CloneReachesEveryOtherUnitOfTheTypeAndSideOnly) {
    resetGameState();
    gUnitCount = 5;
    for (int u = 0; u < 5; ++u) {
        gUnit[u].inUse = 1;
        gUnit[u].unitTypeSlot = 3;
        // Each unit gets its own experience, 40 to 44, so that a value copied from unit 0 would
        // show up as 40 on units 1 and 2.
        gUnit[u].experience = static_cast<uint8_t>(40 + u);
        std::snprintf(gUnit[u].name, sizeof gUnit[u].name, "Unit %d", u);
    }
    gUnit[3].side = 1;         // the other side
    gUnit[4].unitTypeSlot = 7; // another type
    UnitRec& s = gUnit[0];
    std::snprintf(s.name, sizeof s.name, "Cromwell VII");
    s.armour[0][1] = 64;
    s.cost = 210;
    s.weaponSlot[0] = 9;
    // The source weapon is deliberately not ready. The copies are expected to hold 1, which
    // therefore cannot come from copying this field.
    s.weaponReady[0] = 0;
    s.men = 5;
    updateAllUnitsOfType(0);
    for (int u : {1, 2}) {
        EXPECT_STREQ(gUnit[u].name, "Cromwell VII");
        EXPECT_EQ(gUnit[u].armour[0][1], 64);
        EXPECT_EQ(gUnit[u].cost, 210);
        EXPECT_EQ(gUnit[u].weaponSlot[0], 9);
        EXPECT_EQ(gUnit[u].weaponReady[0], 1) << "every weapon made ready";
        EXPECT_EQ(gUnit[u].men, 5);
        EXPECT_EQ(gUnit[u].customArmour, 1);
        EXPECT_EQ(gUnit[u].experience, 40 + u) << "experience stays the unit's own";
    }
    for (int u : {3, 4}) {
        EXPECT_EQ(std::string(gUnit[u].name), "Unit " + std::to_string(u));
        EXPECT_EQ(gUnit[u].customArmour, 0);
    }
    EXPECT_EQ(s.customArmour, 0) << "the source is not touched by Clone itself";
}

// Drives the editor through queued key and idle commands. The helpers only append to the driver's
// queue, so commands run in the order they were added and their effect on a record is checked in a
// later step or after play returns.
class UnitEditorScreen : public screensfix::ScreensTest {
  protected:
    // Clears a prompt's line and types the answer.
    void answer(const std::string& text) {
        driver->queue("idle 5");
        // The prompt opens with the present value on its line. Without the sixteen backspaces the
        // answer would be added to the old text instead of replacing it.
        for (int i = 0; i < 16; ++i)
            driver->queue({"key BACKSPACE", "idle 2"});
        type(text);
        driver->queue({"key ENTER", "idle 5"});
    }
    // One key at a time, as a player types.
    void type(const std::string& text) {
        // A blank goes out under the key name SPACE, any other character as itself: "Hill Warrior"
        // starts with "key H" and "key i". The short idle after each key keeps the presses apart.
        for (char c : text)
            driver->queue({c == ' ' ? std::string("key SPACE") : "key " + std::string(1, c), "idle 2"});
    }
    // ENTER with nothing typed accepts the value the prompt offers, which steps past a prompt
    // without changing its number.
    void keep() { driver->queue({"idle 5", "key ENTER", "idle 5"}); }
    // The first weapon of the cached file a tank may carry that is not the one it has.
    static int otherGun(int notThis) {
        // Entries are counted from 1. The search reads gOobBuffer, so a nation's order of battle
        // must be loaded before the call; it gives -1 when no other weapon fits class 20, which
        // the callers rule out with ASSERT_GT.
        for (int w = 1; w <= oobl::kMaxWeapon; ++w)
            if (w != notThis &&
                weaponFitsClass(gOobBuffer[oobl::kWpnClass + w], gOobBuffer[oobl::kWpnWarhead + w], 20))
                return w;
        return -1;
    }
};

TEST_F(UnitEditorScreen, TankRenamedReArmedAndItsArmourAndCostClamped) {
    gEditorMode = 1;
    const int16_t tank = units.tank;
    UnitRec& r = gUnit[tank];
    const std::string oldName = r.name;
    ASSERT_TRUE(loadNationOob(gScenario.nation[0]));
    const int gun = otherGun(r.oobWeaponIndex[0]);
    ASSERT_GT(gun, 0);
    char gunName[16] = {};
    // Only 15 bytes are copied into a zeroed array of 16, so the name ends properly even if the
    // file's entry fills its whole field.
    std::memcpy(gunName, gOobBuffer + oobl::kWpnName + oobl::kNameLen * gun, 15);
    bool pickListFrom100 = false;
    ASSERT_TRUE(play([&] { runUnitEditor(tank); },
                     {
                         [&] {
                             shot("editor-unit.png");
                             press(2);
                             driver->queue("idle 10");
                             type("xyz");
                             driver->queue({"key ESC", "idle 5"});
                         },
                         [&] {
                             EXPECT_EQ(std::string(r.name), oldName) << "ESC keeps the old name";
                             press(2);
                             answer("Hill Warrior");
                         },
                         [&] {
                             // Button 3 edits weapon slot 0; the tests below use 4 for slot 1 and
                             // 5 for slot 2. An answer below zero moves the pick list instead of
                             // choosing a weapon: after -2 the heading names a list that starts at
                             // 100.
                             press(3);
                             answer("-2");
                         },
                         [&] {
                             pickListFrom100 = logged("Showing up to 120 weapons starting at 100");
                             answer("-1");
                         },
                         [&] {
                             shot("editor-weapon-list.png");
                             // The answers must follow the order of the prompts: weapon number,
                             // HE, AP, smoke, dischargers, sabot, HEAT. Leaving out one keep()
                             // would push each later number into the wrong prompt, for example the
                             // 6 for sabot into the dischargers.
                             answer(std::to_string(gun));
                             answer("24"); // HE
                             answer("12"); // AP
                             keep();       // smoke ammo
                             keep();       // dischargers
                             answer("6");  // sabot
                             keep();       // HEAT
                         },
                         [&] {
                             press(11);
                             // The value is stored in a byte: 300 - 256 = 44. This one answer
                             // fills the first three armour values of row 0, the 70 goes to the
                             // fourth, and the 25 becomes the reactive armour, limited to 20.
                             answer("300"); // the low byte: 44
                             answer("70");
                             answer("25"); // 20 blocks at most
                         },
                         [&] {
                             press(20);
                             // The cost has a ceiling of 999, so 1500 is stored as 999 and not cut
                             // to a low byte as the armour is.
                             answer("1500");
                         },
                         [&] {
                             shot("editor-unit-changed.png");
                             press(24);
                         },
                     },
                     60000));
    EXPECT_TRUE(pickListFrom100);
    EXPECT_STREQ(r.name, "Hill Warrior");
    EXPECT_EQ(r.oobWeaponIndex[0], gun);
    ASSERT_GE(r.weaponSlot[0], 0);
    // weaponSlot points into the battle's own weapon table while oobWeaponIndex is the entry in
    // the nation's file. Comparing names proves that the two refer to the same gun.
    EXPECT_STREQ(gWeapon[r.weaponSlot[0]].name, gunName);
    EXPECT_EQ(r.weaponReady[0], 1);
    EXPECT_EQ(r.rounds[0][0], 24);
    EXPECT_EQ(r.rounds[0][1], 12);
    EXPECT_EQ(r.rounds[0][2], 6);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(r.armour[0][v], 44);
    EXPECT_EQ(r.armour[0][3], 70);
    EXPECT_EQ(r.reactiveArmour[0], 20);
    EXPECT_EQ(r.cost, 999);
    EXPECT_EQ(r.customArmour, 1);
    EXPECT_TRUE(logged("Hill Warrior "));
    EXPECT_TRUE(logged("       EDIT UNIT DATA"));
}

TEST_F(UnitEditorScreen, ZeroRemovesAWeaponAndTheLeaderEditorKeepsRanksInRange) {
    gEditorMode = 1;
    const int16_t tank = units.tank;
    UnitRec& r = gUnit[tank];
    // The tank's own index doubles as its leader's index, so the editor opened from this unit
    // works on gLeader[tank], the record prepared here.
    r.leader = tank;
    LeaderRec& l = gLeader[tank];
    std::snprintf(l.name, sizeof l.name, "Hartley");
    l.rankNation = 7;
    l.rank = 3;
    const uint8_t rank = l.rank;
    ASSERT_TRUE(play([&] { runUnitEditor(tank); },
                     {
                         [&] {
                             press(4);
                             answer("0");
                         },
                         [&] { press(21); },
                         [&] {
                             shot("editor-leader.png");
                             press(3);
                             answer("14"); // no such rank: kept
                         },
                         [&] {
                             press(4);
                             answer("300");
                         },
                         [&] {
                             press(2);
                             // ESC acts differently here than at the unit's name prompt: there the
                             // old name survives, here the leader ends up with an empty one.
                             // Button 25 then leaves the leader editor, and 24 the unit editor
                             // beneath it.
                             driver->queue({"idle 10", "key ESC", "idle 5"});
                         },
                         [&] { press(25); },
                         [&] { press(24); },
                     },
                     60000));
    // A slot index of -1 marks an empty slot. The ready flag has to drop with it, so that no
    // weapon counts as ready where there is none.
    EXPECT_EQ(r.weaponSlot[1], -1);
    EXPECT_EQ(r.weaponReady[1], 0);
    EXPECT_EQ(l.rank, rank);
    EXPECT_EQ(l.rally, 44) << "the low byte of 300";
    EXPECT_EQ(std::string(l.name), "") << "ESC empties the line and so the leader's name";
    EXPECT_TRUE(logged("      EDIT LEADER DATA"));
}

TEST_F(UnitEditorScreen, AWeaponTheBattleCannotHoldLeavesTheSlotNotReady) {
    gEditorMode = 1;
    const int16_t tank = units.tank;
    UnitRec& r = gUnit[tank];
    ASSERT_TRUE(loadNationOob(gScenario.nation[0]));
    const int gun = otherGun(r.oobWeaponIndex[2]);
    ASSERT_GT(gun, 0);
    // Every slot of the battle's weapon table holds another weapon.
    for (int s = 0; s < tqz::kWeaponSlots; ++s)
        if (!gWeapon[s].inUse) {
            // Only the free slots are filled, so weapons the battle already uses stay intact. Each
            // filler gets a key of its own, from 99000 upwards.
            gWeapon[s].inUse = 1;
            gWeapon[s].key = 99000 + s;
        }
    ASSERT_TRUE(play([&] { runUnitEditor(tank); },
                     {
                         [&] {
                             press(5);
                             answer(std::to_string(gun));
                             answer("10");
                             answer("5");
                         },
                         [&] { press(24); },
                     },
                     40000));
    EXPECT_EQ(r.weaponSlot[2], -1);
    EXPECT_EQ(r.weaponReady[2], 0) << "nothing to fire";
    // The choice from the file is kept even though the battle has no record for it, so
    // oobWeaponIndex and weaponSlot disagree here: the first holds the gun, the second -1.
    EXPECT_EQ(r.oobWeaponIndex[2], gun);
    EXPECT_EQ(r.rounds[2][0], 10) << "the ammunition prompts still follow";
}

} // namespace
