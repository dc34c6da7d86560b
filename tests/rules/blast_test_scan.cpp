// The blast's walk over the units: which units it visits, and in what order.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "rules/blast.h"
#include "tests/rules/indirect_fixture.h"

using namespace indfix;
using statefix::addWeapon;
using statefix::ScopedScript;

namespace {

class BlastScanTest : public IndirectTest {};

// The walk against the plain rule, lo <= x <= lo + span in either axis, over places anywhere in the
// 16-bit range (off the map, -1, the extremes) and boxes anywhere inside the map, from and to any unit
// (so every lane of a step and the units after the last whole step).
TEST_F(BlastScanTest, FirstUnitInTheBoxIsThePlainRulesFirst) {
    std::mt19937 gen(48);
    const auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const int16_t extremes[] = {-32768, -32767, -1, 0, 1, 199, 200, 32766, 32767};
    const int n = 40;
    for (int round = 0; round < 4000; ++round) {
        BlastBox b;
        b.loX = static_cast<int16_t>(pick(1, tqz::kMapCols - 1));
        b.loY = static_cast<int16_t>(pick(1, tqz::kMapRows - 1));
        b.spanX = static_cast<int16_t>(pick(0, std::min(12, tqz::kMapCols - 1 - b.loX)));
        b.spanY = static_cast<int16_t>(pick(0, std::min(12, tqz::kMapRows - 1 - b.loY)));
        const auto place = [&](int16_t lo, int16_t span) -> int16_t {
            switch (pick(0, 3)) {
            case 0:
                return extremes[pick(0, 8)];
            case 1:
                return static_cast<int16_t>(pick(-32768, 32767));
            default: // on the box's edges and just beyond them most often
                return static_cast<int16_t>(pick(lo - 2, lo + span + 2));
            }
        };
        for (int i = 0; i < n; ++i) {
            // Mostly out of reach, as in a battle; now and then none at all in reach.
            const bool near = pick(0, round % 3 == 0 ? 1000 : 8) == 0;
            gLoc[i].x = near ? static_cast<int16_t>(b.loX + pick(0, b.spanX)) : place(b.loX, b.spanX);
            gLoc[i].y = near ? static_cast<int16_t>(b.loY + pick(0, b.spanY)) : place(b.loY, b.spanY);
        }
        const int from = pick(0, n), stop = pick(from, n);
        int want = stop;
        for (int i = from; i < stop && want == stop; ++i)
            if (gLoc[i].x >= b.loX && gLoc[i].x <= b.loX + b.spanX && gLoc[i].y >= b.loY &&
                gLoc[i].y <= b.loY + b.spanY)
                want = i;
        ASSERT_EQ(firstUnitInBox(from, stop, b), want)
            << "round " << round << " box " << b.loX << "+" << b.spanX << ", " << b.loY << "+" << b.spanY;
    }
}

// A blast of radius 1 next to the left border ring, over nineteen units: the units in reach are met in
// the order of the list wherever they stand in it, the ring and the places just beyond the radius are
// left, and the target is suppressed off in the map but not on the ring.
TEST_F(BlastScanTest, TheBlastMeetsTheUnitsInReachInListOrder) {
    const int16_t w = addWeapon(2, 1, 2, 2, 20, 6); // warhead 6: radius 1
    gWeapon[w].heKill = 20;
    struct Case {
        int tx, ty;        // the target's place
        const char* calls; // the suppression calls, in order
    } cases[] = {
        {25, 5, "3:5 9:5 10:3 13:5 17:2 "},
        {0, 5, "3:5 9:5 13:5 17:2 "},
    };
    static std::string calls;
    gIndirectRules.suppressReadyUnit = [](int16_t u, int16_t n) {
        calls += std::to_string(u) + ":" + std::to_string(n) + " ";
    };
    // The impact is 1,10 (an even row): 0,10 and 2,10 beside it; 0,9 1,9 0,11 1,11 next to it above
    // and below; 2,9 and 2,11 two off.
    const int16_t firer = unit(0, 10, 30, 30); // 0
    unit(1, 1, 20, 20);                        // 1
    unit(1, 1, 1, 8);                          // 2: two rows up
    unit(1, 1, 1, 9);                          // 3: next to it, soft: 5 and a draw
    unit(1, 1, 1, 12);                         // 4: two rows down
    unit(1, 1, 0, 10);                         // 5: beside it, on the ring
    unit(1, 1, 20, 10);                        // 6: on its row, far off
    unit(1, 1, 2, 9);                          // 7: two off
    unit(1, 1, 3, 10);                         // 8: two off
    unit(1, 1, 2, 10);                         // 9: beside it, soft
    const int16_t target = unit(1, 1, 25, 5);  // 10: r + 2
    unit(1, 1, 0, 9);                          // 11: next to it, on the ring
    unit(1, 1, -1, -1);                        // 12: off the map
    unit(1, 1, 1, 11);                         // 13: next to it, soft
    unit(1, 1, 2, 11);                         // 14: two off
    unit(1, 1, 1, 10);                         // 15: on the impact hex, not area fire
    // 16-18 come after the last whole step of eight.
    unit(1, 1, 39, 10);                      // 16: the far ring
    const int16_t tank = unit(1, 13, 2, 10); // 17: beside it, armour: 2 and a draw
    gUnit[tank].armour[1][1] = 10;
    gUnit[tank].size = 3;
    gUnit[tank].isVehicle = 1;
    unit(1, 1, 1, 20); // 18
    ASSERT_EQ(target, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tx);
        placeMapObject(target, static_cast<int16_t>(c.tx), static_cast<int16_t>(c.ty));
        calls.clear();
        ScopedScript s;
        // The radius roll; then each unit in reach misses (0 is above neither 66 nor 57).
        s.script.raw({0, 0, 0, 0, 0});
        applyBlastToHex(1, 10, target, firer, w, kAmmoHE);
        EXPECT_EQ(s.script.left(), 0u);
        EXPECT_EQ(calls, c.calls);
    }
}

} // namespace
