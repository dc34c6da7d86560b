// The TARGET menu's list and choices and the fire-weapon panel, on the battle of the default data:
// the rifle section on (4, 8) looks at enemy squads placed at known ranges.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "rules/hit.h"
#include "tests/battleui/orders_fixture.h"

namespace {

using namespace ordersfix;

class TargetMenu : public OrdersPhaseTest {
  protected:
    void SetUp() override {
        OrdersPhaseTest::SetUp();
        if (!started) return;
        observer = units.section;
        // The section fights with its rifles alone here, so their reach decides what it can hit.
        for (int slot = 1; slot < 4; ++slot)
            gUnit[observer].weaponSlot[slot] = -1;
        // Made in this order: the one at range 5 has the lowest index, then two at range 3.
        far5 = enemyAt(9, 8);
        nearA = enemyAt(7, 8);
        nearB = enemyAt(4, 5);
        outOfReach = enemyAt(18, 8);
        hidden = enemyAt(4, 11);
        gLoc[hidden].hidden = 1;
        for (int16_t e : {far5, nearA, nearB, outOfReach, hidden, units.squad})
            seen(e) = 1;
        gLoc[units.squad].hidden = 1; // the hill's squad takes no part
    }
    int16_t enemyAt(int x, int y) {
        const int16_t u = battlefix::oobUnit(1, battlefix::kRifleSquad, x, y, 270);
        EXPECT_GE(u, 0);
        return u;
    }
    uint8_t& seen(int16_t target) { return gLosList[observer * tqz::kMaxUnits + target]; }
    void runMenu(int16_t present, std::initializer_list<std::string> keys) {
        park();
        for (const std::string& k : keys)
            key(k);
        EXPECT_EQ(driver->run([this, present] { runTargetMenu(observer, present); }),
                  SysScreenDriver::Outcome::Returned);
    }

    int16_t observer = -1, far5 = -1, nearA = -1, nearB = -1, outOfReach = -1, hidden = -1;
};

TEST_F(TargetMenu, ListIsNearestFirstWithTiesByIndexAndDropsWhatCannotBeHit) {
    ASSERT_LE(gWeapon[gUnit[observer].weaponSlot[0]].range, 13) << "the rifles must not reach column 18";
    buildTargetList(observer);
    EXPECT_EQ(gTargetList[0], nearA);
    EXPECT_EQ(gTargetList[1], nearB);
    EXPECT_EQ(gTargetList[2], far5);
    EXPECT_EQ(gTargetList[3], -1);
    // Seen but out of every weapon's reach: dropped from the seen list as well; a hidden one too.
    EXPECT_EQ(seen(outOfReach), 0);
    EXPECT_EQ(seen(hidden), 0);
    EXPECT_EQ(seen(nearA), 1);
}

TEST_F(TargetMenu, PresentTargetIsShownFirstAndNextAndPreviousWrap) {
    struct Case {
        const char* what;
        int16_t* present;
        std::initializer_list<std::string> keys;
        int16_t* chosen;
    } cases[] = {
        {"the present target first", &nearB, {"t"}, &nearB},
        {"no present target: the nearest", &hidden, {"t"}, &nearA},
        {"next from the last wraps", &far5, {"n", "t"}, &nearA},
        {"previous from the first wraps", &nearA, {"p", "t"}, &far5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gUnit[observer].order = *c.present;
        runMenu(*c.present, c.keys);
        EXPECT_EQ(gUnit[observer].order, *c.chosen);
    }
}

TEST_F(TargetMenu, SettingATargetRaisesTheFireRangeOnlyWhenItFallsShort) {
    UnitRec& u = gUnit[observer];
    u.order = -1;
    u.fireRange = 1;
    u.rangingCount = 4;
    runMenu(-1, {"t"});
    EXPECT_EQ(u.order, nearA);
    EXPECT_EQ(u.fireRange, 4); // range 3, one beyond
    EXPECT_EQ(u.rangingCount, 0);
    u.fireRange = 10;
    runMenu(nearA, {"n", "t"});
    EXPECT_EQ(u.order, nearB);
    EXPECT_EQ(u.fireRange, 10);
    // Leaving with QUIT or ESC changes nothing.
    runMenu(nearB, {"n", "q"});
    runMenu(nearB, {"n", "ESC"});
    EXPECT_EQ(u.order, nearB);
}

TEST_F(TargetMenu, NoTargetsSaysSoAndChangesNothing) {
    for (int16_t e : {far5, nearA, nearB, outOfReach})
        seen(e) = 0;
    gUnit[observer].order = -1;
    park();
    EXPECT_EQ(driver->run([this] { runTargetMenu(observer, -1); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(logged("NO TARGETS "));
    EXPECT_EQ(gUnit[observer].order, -1);
}

TEST_F(TargetMenu, FireWeaponPanelListsTheWeaponsAndTheTarget) {
    UnitRec& u = gUnit[units.tank];
    u.weaponSlot[3] = -1;
    u.rounds[0][0] = 20;
    u.rounds[0][1] = 5;
    u.rounds[0][2] = 6;
    u.rounds[0][3] = 7;
    u.order = units.squad;
    // A weapon name that fills its 16 bytes without an end prints its first 15 characters only.
    WeaponRec& w = gWeapon[u.weaponSlot[0]];
    std::memcpy(w.name, "ABCDEFGHIJKLMNOP", 16);
    showFireWeaponPanel(units.tank);
    EXPECT_TRUE(logged("FIRE ONLY THE SELECTED WEAPON"));
    EXPECT_TRUE(logged("1. ABCDEFGHIJKLMNO "));
    EXPECT_FALSE(logged("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(logged("he:20"));
    EXPECT_TRUE(logged("ap:18")); // the first weapon's AP, sabot and HEAT together
    EXPECT_TRUE(logged("-                  \\n"));
    EXPECT_TRUE(logged("Target: Rifle Squad\\n"));
    const int16_t r = rangeBetweenUnits(units.tank, units.squad);
    char range[32];
    std::snprintf(range, sizeof range, "Range:  %3u hex", static_cast<unsigned>(r));
    EXPECT_TRUE(logged(range));
    EXPECT_EQ(r > 1, logged("es"));
}

} // namespace
