// The inline forms of a slot's two fire checks answer as the whole tests do.
#include <cstdint>

#include <gtest/gtest.h>

#include "rules/fire_state.h"
#include "rules/weapon_choice.h"
#include "tests/rules/fire_fixture.h"

namespace {

using namespace firefix;

// Firers of every order a unit holds (none, a unit, each hex order), carried or not, with and without
// smoke and rounds of each type, against no target, hexes, ground units, units in the air (a
// helicopter and a fixed-wing aircraft, near and far) and bad indexes, slot by slot.
TEST_F(FireTest, InlineSlotChecksMatchTheWholeTests) {
    const int16_t gun = weapon(1, 2, 20, 3, 30), sam = weapon(2, 12, 120, 1, 40);
    const int16_t firer = unit(0, 10, 10, 10, gun, 20);
    gUnit[firer].weaponSlot[1] = sam;
    gUnit[firer].weaponSlot[2] = -1;
    gUnit[firer].weaponSlot[3] = 900; // a bad record
    const int16_t tank = unit(1, 13, 12, 10, -1, 0);
    gUnit[tank].isVehicle = 1;
    gUnit[tank].armour[1][1] = 10;
    const int16_t squad = unit(1, 1, 13, 10, -1, 0);
    const int16_t heli = unit(1, 30, 14, 12, -1, 0);
    gUnit[heli].airUnit = 1;
    gUnit[heli].altitude = 1;
    const int16_t jet = unit(1, 44, 30, 30, -1, 0);
    gUnit[jet].airUnit = 1;
    const int16_t targets[] = {-1, kOrderBombard, kOrderAreaFire, tank, squad, heli, jet, 999, -7};
    const int16_t orders[] = {kOrderNone,        tank,           kOrderBombard, kOrderSmoke,
                              kOrderDirectSmoke, kOrderAreaFire, kOrderCluster};
    const int16_t units[] = {firer, -1, tqz::kMaxUnits};
    for (int16_t order : orders)
        for (int carried = 0; carried < 2; ++carried)
            for (int smoke = 0; smoke < 2; ++smoke)
                for (int rounds = 0; rounds < 16; ++rounds) {
                    UnitRec& r = gUnit[firer];
                    r.order = order;
                    r.carriedBy = carried ? tank : -1;
                    r.smokeRounds = static_cast<uint8_t>(smoke);
                    for (int s = 0; s < 4; ++s)
                        for (int type = 0; type < 4; ++type)
                            r.rounds[s][type] = static_cast<uint8_t>((rounds >> type) & 1);
                    for (int16_t u : units)
                        for (int16_t t : targets)
                            for (int16_t s = -1; s <= 4; ++s) {
                                SCOPED_TRACE(testing::Message()
                                             << "order " << order << " carried " << carried << " smoke "
                                             << smoke << " rounds " << rounds << " unit " << u << " target "
                                             << t << " slot " << s);
                                ASSERT_EQ(canWeaponEngage(u, t, s), canWeaponEngageFull(u, t, s));
                                ASSERT_EQ(weaponHasAmmoForOrder(u, t, s), weaponHasAmmoForOrderFull(u, t, s));
                            }
                }
    // By hand: a carried firer fires at nothing; a free one may fire at a hex or a tank; a bombardment
    // with HE in its slot has its rounds, without them (and with no target unit) it has none.
    UnitRec& r = gUnit[firer];
    r.order = kOrderBombard;
    r.carriedBy = tank;
    EXPECT_FALSE(canWeaponEngage(firer, -1, 0));
    r.carriedBy = -1;
    EXPECT_TRUE(canWeaponEngage(firer, -1, 0));
    EXPECT_TRUE(canWeaponEngage(firer, tank, 0));
    r.rounds[0][0] = 5;
    EXPECT_TRUE(weaponHasAmmoForOrder(firer, kOrderBombard, 0));
    r.rounds[0][0] = 0;
    EXPECT_FALSE(weaponHasAmmoForOrder(firer, kOrderBombard, 0));
}

} // namespace
