// The firing sound a weapon falls back on when its unit names none of its own.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "rules/fire.h"
#include "rules/fire_state.h"
#include "state/random.h"
#include "state/unit_classes.h"
#include "tests/rules/fire_fixture.h"

namespace {

using namespace firefix;

// A scripted stream that counts its draws: two calls given the same start draw the same values.
class CountingRandom : public RandomSource {
  public:
    // Resets the count along with the state, so the reference and the call under test start from
    // the same value and are counted separately.
    void restart(uint32_t seed) {
        state_ = seed;
        draws_ = 0;
    }
    int draws() const { return draws_; }
    // Keeps the top 15 bits of the state, 0 to 32767; raw31 keeps the top 31. Neither result can
    // be negative.
    int32_t raw15() override { return static_cast<int32_t>(next() >> 17); }
    int32_t raw31() override { return static_cast<int32_t>(next() >> 1); }

  private:
    // Both widths draw through here, so a 15-bit and a 31-bit draw each count as one.
    uint32_t next() {
        ++draws_;
        // Unsigned arithmetic wraps modulo 2^32, so the overflow is well defined and the stream
        // repeats exactly for a given start.
        state_ = state_ * 1103515245u + 12345u;
        return state_;
    }
    uint32_t state_ = 0;
    int draws_ = 0;
};

// The list of tests written out on its own: the reference the firing sound must match on every
// input, draws included.
int16_t soundByTheFullList(int16_t unit, int16_t weapon) {
    const WeaponRec* wp = fireWeapon(weapon);
    // Must come before gUnit is indexed: a missing weapon or a unit outside the table gives 0
    // without a draw.
    if (!wp || unit < 0 || unit >= tqz::kMaxUnits) return 0;
    const UnitRec& u = gUnit[unit];
    const int w = wp->warheadSize, k = wp->heKill, r = wp->range, kind = wp->kind;
    const bool air = u.unitClass == 44 || u.unitClass == 214 || u.unitClass == 223;
    const int order = u.order;
    // The first test that holds decides, so the order of the lines is part of the rule. An
    // aircraft with warhead 8 and range 2 gets 23 here and never reaches the 6 for aircraft or the
    // 74 for a bombardment.
    if (w >= 4 && r >= 2 && air) return 23;
    if (w == 2 && kind == 4 && k == 20) return 200;
    if (w == 2 && kind == 4 && k == 16) return 213;
    if ((w == 2 || w == 3) && kind == 4) return 213;
    // Kill 36 would also pass the k > 7 of the next line, so this narrower test has to stand
    // first.
    if (w == 2 && kind == 11 && (k == 36 || wp->hePen == 9)) return 101;
    if (w == 2 && kind == 11 && (wp->hePen == 24 || k > 7)) return 80;
    // Only warheads 2 and 3 are left here for an aircraft at range 2 or more; 4 and up have
    // already returned 23.
    if (w >= 2 && r >= 2 && air) return 6;
    if (w == 1 && r > 1 && air) return 9;
    if (kind == 14 || kind == 15) return 28;
    if (w == 2 && k > 8) return 100;
    // Takes kill 5 to 8, since 9 and up returned 100 above. Warhead 2 with kill 4 or less goes on
    // to the smoke orders and the 28/29 draw further down.
    if (w == 2 && k > 4) return 213;
    // Small rounds answer direct smoke without a draw. Heavier ones fall to the next test, which
    // draws once.
    if (order == kOrderDirectSmoke && w < 2) return 21;
    if (order == kOrderSmoke || order == kOrderDirectSmoke) {
        int16_t d = randomBelow(2);
        return static_cast<int16_t>(28 + d);
    }
    if (w == 1 && gClassFamily[u.unitClass] < 3) {
        // The draw is made before the kill value is looked at, although kills 10, 11, 12, 14 and
        // 15 overwrite its result. Drawing only when needed would change the count and shift the
        // random values that follow.
        int16_t d = randomBelow(99);
        int16_t s = d < 75 ? 209 : 53;
        if (k == 10) s = 210;
        if (k == 11 || k == 12 || k == 14) s = 208;
        if (k == 15) s = 211;
        return s;
    }
    // Must precede the tests for 5, 6 and 7: a bombardment with warhead 6 gives 74, while the same
    // round on another order gives 212.
    if (order == kOrderBombard && w > 5) return 74;
    if (w == 5 && k > 9) return 221;
    if (w == 5 || w == 6) return 212;
    if (w == 7) return 73;
    if (w == 4) return 23;
    if (w == 2 || w == 3) {
        int16_t d = randomBelow(2);
        return static_cast<int16_t>(28 + d);
    }
    // Warhead 0 comes here with any kill value, warhead 1 only with a kill below 3 and a class
    // family of 3 or more. The number of draws depends on the first value: below 33 it is the only
    // one, otherwise a second picks from 61 upward.
    if ((w <= 1 && k < 3) || w == 0) {
        int16_t d = randomBelow(99);
        if (d < 33) return 66;
        int16_t e = randomBelow(5);
        return static_cast<int16_t>(61 + e);
    }
    if (w == 1) {
        if (k >= 14) return 212;
        if (k == 13 || k == 12 || k == 10 || k == 8) return 208;
        if (k == 11) return 209;
        if (k == 9 || k == 7) return 206;
        // Kills 3 to 5 give 52, as lower ones were taken above; 6 is the one value left for 51.
        if (k < 6) return 52;
        return 51;
    }
    // Reached by warheads 8 and up that no earlier test claimed.
    return 74;
}

// Every warhead, kill value that a test names, penetration, range, kind, firer class kind and
// order: the same sound and the same draws as the full list.
TEST_F(FireTest, FallbackSoundMatchesTheFullListOnEveryInput) {
    std::vector<int> classes = {0, 1, 10, 13, 44, 62, 214, 215, 223};
    // The first such class is enough: it opens the warhead 1 ladder, which a family below 3 never
    // reaches.
    for (int c = 0; c < 256; ++c)
        if (gClassFamily[c] >= 3) {
            classes.push_back(c); // a firer whose family is not below 3
            break;
        }
    // Holds the values on both sides of each kill limit, such as 2 and 3 for k < 3 or 8 and 9 for
    // k > 8.
    const int kills[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 36};
    const int pens[] = {0, 9, 24};
    const int ranges[] = {0, 1, 2, 3, 200};
    const int orders[] = {kOrderNone,   5, kOrderBombard, kOrderSmoke, kOrderDirectSmoke, kOrderAreaFire,
                          kOrderCluster};
    const int16_t unit = 3, slot = 7;
    CountingRandom draws;
    setRandomSource(&draws);
    uint32_t seed = 1;
    int differences = 0;
    for (int w = 0; w <= 9; ++w)
        for (int k : kills)
            for (int pen : pens)
                for (int r : ranges)
                    for (int kind = 0; kind <= 21; ++kind)
                        for (int c : classes)
                            for (int order : orders) {
                                WeaponRec& wr = gWeapon[slot];
                                wr.warheadSize = static_cast<uint8_t>(w);
                                wr.heKill = static_cast<uint8_t>(k);
                                wr.hePen = static_cast<uint8_t>(pen);
                                wr.range = static_cast<uint8_t>(r);
                                wr.kind = static_cast<uint8_t>(kind);
                                gUnit[unit].unitClass = static_cast<uint8_t>(c);
                                gUnit[unit].order = static_cast<int16_t>(order);
                                // Gives each input its own start. With ten classes there are 10 x
                                // 18 x 3 x 5 x 22 x 10 x 7 = 4,158,000 inputs.
                                seed += 7919;
                                draws.restart(seed);
                                const int16_t want = soundByTheFullList(unit, slot);
                                // Read before the next restart, which sets the count back to 0.
                                const int wantDraws = draws.draws();
                                draws.restart(seed);
                                const int16_t got = fallbackFiringSound(unit, slot);
                                // The increment runs only after a mismatch, so every difference is
                                // counted but just the first five are printed.
                                if ((got != want || draws.draws() != wantDraws) && ++differences <= 5)
                                    ADD_FAILURE()
                                        << "warhead " << w << " kill " << k << " pen " << pen << " range "
                                        << r << " kind " << kind << " class " << c << " order " << order
                                        << ": " << got << " (" << draws.draws() << " draws), want " << want
                                        << " (" << wantDraws << ")";
                            }
    // The stream is a local object, so it has to be detached before the function ends.
    setRandomSource(nullptr);
    EXPECT_EQ(differences, 0);
}

// The heavy rounds by hand: an aircraft's long-range bomb, minelets, smoke by either order (the
// draw picks 28 or 29), an artillery bombardment, and the plain 6, 7 and larger warheads.
TEST_F(FireTest, HeavyRoundsFallBackOnTheirOwnSounds) {
    struct Case {
        int cls, order, warhead, kind, range, draw15;
        int16_t sound;
    };
    const Case cases[] = {
        {44, kOrderBombard, 8, 2, 2, 0, 23},
        {44, kOrderNone, 6, 2, 1, 0, 212},
        {10, kOrderNone, 9, 14, 3, 0, 28},
        {10, kOrderSmoke, 6, 2, 3, 0, 28},
        {10, kOrderDirectSmoke, 7, 2, 3, 1, 29},
        {10, kOrderBombard, 6, 2, 200, 0, 74},
        {10, kOrderAreaFire, 6, 2, 3, 0, 212},
        {10, kOrderNone, 7, 2, 3, 0, 73},
        {10, 5, 10, 2, 3, 0, 74},
    };
    const int16_t unit = 3, slot = 7;
    for (const Case& c : cases) {
        // Kill and penetration are left unset because no test that warheads 6 and up can reach
        // reads them.
        WeaponRec& wr = gWeapon[slot];
        wr.warheadSize = static_cast<uint8_t>(c.warhead);
        wr.kind = static_cast<uint8_t>(c.kind);
        wr.range = static_cast<uint8_t>(c.range);
        gUnit[unit].unitClass = static_cast<uint8_t>(c.cls);
        gUnit[unit].order = static_cast<int16_t>(c.order);
        ConstantRandom draw(c.draw15);
        setRandomSource(&draw);
        EXPECT_EQ(fallbackFiringSound(unit, slot), c.sound) << c.cls << " " << c.order << " " << c.warhead;
        setRandomSource(nullptr);
    }
}

} // namespace
