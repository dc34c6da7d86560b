// A firer's facing is judged, slot by slot, from the hex it stands on when that slot fires.
#include <gtest/gtest.h>

#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "state/helpers.h"
#include "state/random.h"
#include "tests/rules/fire_fixture.h"

namespace {

using namespace firefix;

int16_t sMover = -1; // the firer the first shot shown moves, once

// A turretless squad faces its target and fires two rifles at it. When the first shot moves the
// squad to a hex due south of the target, the target stands 90 degrees off its hull: the second rifle
// may not fire (more than 45 degrees off), and the action ends on that refusal. A squad left where
// it aimed fires both.
TEST_F(FireTest, EachSlotJudgesTheFacingFromWhereTheFirerStands) {
    for (bool moves : {false, true}) {
        freshBattle();
        const int16_t rifle = weapon(1, 1, 10, 1, 30);
        const int16_t a = unit(0, 80, 10, 10, rifle, 20);
        const int16_t b = unit(1, 80, 14, 10, -1, 0);
        UnitRec& r = gUnit[a];
        r.weaponSlot[1] = rifle;
        r.weaponReady[1] = 1;
        r.rounds[1][0] = 20;
        r.rateOfFire = 4;
        r.order = b;
        r.hullBearing = bearingBetweenHexes(10, 10, 14, 10);
        ASSERT_GT(angleBetween(r.hullBearing, bearingBetweenHexes(14, 16, 14, 10)), 45);
        sMover = moves ? a : -1;
        gFireHooks.animateShot = [](int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact,
                                    int16_t code, int16_t w) {
            recordShot(x0, y0, x1, y1, exact, code, w);
            if (sMover >= 0) placeMapObject(sMover, 14, 16);
            sMover = -1;
        };
        ConstantRandom zero(0);
        setRandomSource(&zero);
        const int16_t result = fireAtTarget(a, -1);
        setRandomSource(nullptr);
        EXPECT_EQ(result, moves ? kFireNotFacing : kFireAimed) << moves;
    }
}

} // namespace
