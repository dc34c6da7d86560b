/*
 * Checks how a unit's price is worked out: scaleCostByQuality turns morale, experience and a base
 * cost into an int16_t price, unitCostForSide picks that morale and experience for a side, and the
 * national tables supply them by nation and era. The plain tests pass their values in or read the
 * tables. The fixture test writes the global preferences and scenario first, since the prices of a
 * side depend on them, and each of its later steps builds on what the earlier ones left there.
 */
#include <gtest/gtest.h>

#include "state/costs.h"
#include "state/prefs.h"
#include "tests/support/state/state_fixtures.h"

using namespace statefix;

// One factor comes from experience and one from morale, and the product is rounded away from the
// base cost. {95, 80, 100} is 100 x 1.1 x 1.05 = 115.5 and goes up to 116; {60, 65, 10} is 10 x
// 0.95 x 0.9 = 8.55 and goes down to 8.
TEST(Costs, WorkedResults) {
    struct Case {
        int16_t morale, experience, cost, price;
    } cases[] = {
        {70, 50, 100, 70},
        {95, 80, 100, 116},
        {60, 65, 10, 8},
        {95, 72, 100, 100},
        {60, 72, 100, 90},
        {75, 75, 10, 11},
        {70, 135, 100, 167},
        {40, 100, 50, 43},
        {30, 5, 7, 1},
        // Single precision keeps whole products whole.
        {80, 80, 100, 110},
        {80, 80, 50, 55},
        {80, 50, 90, 63},
        // Whole decimal products stay whole where single precision missed them.
        {80, 92, 100, 120},  // 100 x 1.2
        {95, 57, 1000, 840}, // 1000 x 0.8 x 1.05
        // Edge cases.
        {95, 75, 100, 111},
        {69, 72, 100, 95},
        {70, 72, 0, 0},
        {69, 72, 0, 1},
        {70, 75, 1, 2},
        {95, 135, 18700, 32712},
        {95, 135, 30000, 32767},
    };
    // A base cost of 0 stays 0 at morale 70 and experience 72, where the cost is returned
    // unchanged, but becomes 1 at morale 69.
    for (const Case& c : cases)
        EXPECT_EQ(scaleCostByQuality(c.morale, c.experience, c.cost), c.price)
            << c.morale << " " << c.experience << " " << c.cost;
}

// Every base cost 1..18700 at both edges of every experience and morale band, against the price
// worked in exact fractions: the factors of the price table as ratios of whole numbers, the value
// compared with the base cost by cross-multiplying, and rounded away from it.
TEST(Costs, EveryPriceOfTheGridIsTheExactDecimalProduct) {
    // Both ends lo and hi belong to the band; its factor is num / den.
    struct Band {
        int lo, hi, num, den;
    };
    const Band experience[] = {
        {0, 10, 333, 1000}, {11, 19, 2, 5},     {20, 29, 9, 20},      {30, 39, 1, 2},     {40, 49, 3, 5},
        {50, 54, 7, 10},    {55, 59, 4, 5},     {60, 64, 9, 10},      {65, 69, 19, 20},   {70, 74, 1, 1},
        {75, 79, 21, 20},   {80, 84, 11, 10},   {85, 89, 23, 20},     {90, 94, 6, 5},     {95, 99, 5, 4},
        {100, 104, 13, 10}, {105, 109, 27, 20}, {110, 114, 7, 5},     {115, 119, 29, 20}, {120, 124, 3, 2},
        {125, 129, 31, 20}, {130, 134, 8, 5},   {135, 200, 833, 500},
    };
    const Band morale[] = {
        {0, 40, 333, 500}, {41, 49, 3, 4},   {50, 54, 4, 5}, {55, 59, 17, 20},
        {60, 64, 9, 10},   {65, 69, 19, 20}, {70, 90, 1, 1}, {91, 150, 21, 20},
    };
    auto exact = [](int64_t cost, const Band& e, const Band& m, int mor, int exp) -> int64_t {
        // Average experience cancels the morale bonus too: morale 95 with experience 72 leaves 100
        // at 100, not 105. Morale below 70 still lowers the price.
        if (exp >= 70 && exp <= 74 && mor >= 70) return cost;
        int64_t n = cost * e.num, d = e.den;
        // The floor comes before the morale factor and can change the result: cost 1 at experience
        // 10 and morale 91 is 0.333, raised to 1, then 1.05, which rounds up to 2. Without it the
        // price would be 1.
        if (n < d) n = d = 1; // at least 1.0
        n *= m.num;
        d *= m.den;
        int64_t p = cost;
        // Adding d - 1 makes the whole-number division round up: cost 10 at experience 75 gives
        // (210 + 19) / 20 = 11. A value equal to the cost takes neither branch, so it stays as it
        // is.
        if (n > cost * d)
            p = (n + d - 1) / d;
        else if (n < cost * d)
            p = n / d;
        return p < 1 ? 1 : (p > 32767 ? 32767 : p);
    };
    // The grid has nearly 14 million prices, so mismatches are counted here and not asserted one
    // by one.
    int64_t wrong = 0;
    for (const Band& e : experience)
        for (int exp : {e.lo, e.hi})
            for (const Band& m : morale)
                for (int mor : {m.lo, m.hi})
                    for (int cost = 1; cost <= 18700; ++cost) {
                        const int16_t got = scaleCostByQuality(
                            static_cast<int16_t>(mor), static_cast<int16_t>(exp), static_cast<int16_t>(cost));
                        // The counter moves only on a mismatch, because && stops early otherwise;
                        // the first five are printed and the rest only counted.
                        if (got != exact(cost, e, m, mor, exp) && ++wrong <= 5)
                            ADD_FAILURE() << "morale " << mor << " experience " << exp << " cost " << cost
                                          << ": " << got << ", exactly " << exact(cost, e, m, mor, exp);
                    }
    EXPECT_EQ(wrong, 0);
}

// Years count from 1900. Era 12 takes in year 120 and is the last of the 13 columns, 0 to 12, that
// the national tables are read with below.
TEST(Costs, BattleEra) {
    EXPECT_EQ(battleEra(38), 0);
    EXPECT_EQ(battleEra(39), 1);
    EXPECT_EQ(battleEra(44), 6);
    EXPECT_EQ(battleEra(46), 7);
    EXPECT_EQ(battleEra(59), 8);
    EXPECT_EQ(battleEra(85), 11);
    EXPECT_EQ(battleEra(120), 12);
}

class CostsTest : public StateTest {};

TEST_F(CostsTest, UnitCostForSide) {
    // With this preference at 0 the experience is the side's own troop quality setting: 50 gives
    // the factor 0.7, 72 leaves the cost alone.
    gPref[PREF_COUNTRY_EXP] = 0;
    gPref[PREF_TROOP_QUAL0] = 50;
    gPref[PREF_TROOP_QUAL1] = 72;
    EXPECT_EQ(unitCostForSide(100, 0, 0, 0), 70);
    EXPECT_EQ(unitCostForSide(100, 1, 0, 0), 100);
    EXPECT_EQ(unitCostForSide(100, 1, -5, 0), 95); // morale 65
    // scaleCostByQuality gives 0 for cost 0 at morale 70 and experience 72, yet the price for a
    // side is 1.
    EXPECT_EQ(unitCostForSide(0, 1, 0, 0), 1);
    EXPECT_EQ(baseExperienceForSide(1), 72);

    // From here the nation and the era of the scenario year decide, and the troop quality settings
    // above no longer count.
    gPref[PREF_COUNTRY_EXP] = 1;
    gScenario.year = 85;      // era 11
    gScenario.nation[0] = 4;  // experience 80, morale 75
    gScenario.nation[1] = 64; // experience 55, morale 60
    EXPECT_EQ(baseExperienceForSide(0), 80);
    EXPECT_EQ(unitCostForSide(100, 0, 0, 0), 110);
    EXPECT_EQ(unitCostForSide(100, 1, 0, 0), 72); // 80 x 0.9
    // Captured equipment is priced with the home nation's values.
    gHomeNation[1] = 4;
    gCapturedMode = 1;
    EXPECT_EQ(unitCostForSide(100, 1, 0, 0), 110);
    // Captured mode changes the price but not the side's own base experience, which stays that of
    // nation 64.
    EXPECT_EQ(baseExperienceForSide(1), 55);
}

TEST(Costs, NationalTables) {
    // The rows the purchase and pricing rules are known by, eras 7..12.
    struct Row {
        int nation;
        // Index 0 is era 7, hence the e - 7 below.
        int exp[6], mor[6];
    };
    const Row rows[] = {
        {0, {65, 65, 70, 75, 75, 75}, {65, 70, 70, 70, 70, 70}},
        {4, {60, 70, 75, 80, 80, 80}, {55, 75, 75, 75, 75, 75}},
        {11, {65, 65, 65, 65, 65, 60}, {70, 70, 70, 70, 65, 60}},
        {12, {60, 60, 65, 70, 75, 80}, {65, 60, 60, 65, 70, 75}},
        {15, {75, 80, 80, 80, 80, 80}, {75, 75, 75, 75, 75, 75}},
        {64, {50, 55, 55, 55, 55, 55}, {60, 60, 60, 60, 60, 60}},
        {86, {80, 80, 80, 80, 80, 80}, {80, 80, 80, 80, 80, 80}},
        {90, {55, 50, 50, 50, 50, 50}, {60, 60, 55, 55, 55, 60}},
        {93, {65, 65, 70, 75, 75, 75}, {60, 70, 70, 70, 70, 70}},
        {99, {65, 65, 70, 75, 75, 75}, {60, 70, 70, 70, 70, 70}},
    };
    for (const Row& r : rows)
        for (int e = 7; e < 13; ++e) {
            SCOPED_TRACE(testing::Message() << "nation " << r.nation << " era " << e);
            EXPECT_EQ(gNationalExperience[r.nation][e], r.exp[e - 7]);
            EXPECT_EQ(gNationalMorale[r.nation][e], r.mor[e - 7]);
        }
    // Nations from 44 on have no morale, 0, before era 7.
    for (int n = 44; n < 100; ++n)
        for (int e = 0; e < 7; ++e)
            EXPECT_EQ(gNationalMorale[n][e], 0) << n;
    for (int e = 0; e < 13; ++e)
        EXPECT_EQ(gNationalExperience[0][e], gNationalExperience[44][e]);
    // Experience 50 to 80 and morale 55 to 80 keep the factors within 0.7 to 1.1 and 0.85 to 1.
    // Nations 93 and 99 are checked by their rows above only.
    for (int n = 0; n < 93; ++n)
        for (int e = 7; e < 13; ++e) {
            EXPECT_GE(gNationalExperience[n][e], 50);
            EXPECT_LE(gNationalExperience[n][e], 80);
            EXPECT_GE(gNationalMorale[n][e], 55);
            EXPECT_LE(gNationalMorale[n][e], 80);
        }
}
