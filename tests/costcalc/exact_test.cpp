// The exact arithmetic behind the prices: truncated products, the extended constants, the general
// number format and the parsing of shown values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

#include "costcalc/exact.h"

using namespace costcalc;

// The product has to be cut off before it is rounded to a double. The double nearest 0.3 lies
// slightly below it, so 100 x 0.3 is 29.999... in extended precision and gives 29, while a double
// product would round to 30. Negative results are cut toward zero: -5 x 0.5 = -2.5 gives -2.
TEST(Exact, TruncatedProductsOfDecimalConstants) {
    struct Case {
        int x;
        double c;
        int want;
    } cases[] = {
        {20, 1.15, 22},        {40, 1.15, 45},  {60, 1.15, 68}, {80, 1.15, 91}, {99, 1.15, 113},
        {100, 0.3, 29},        {10, 0.3, 2},    {7, 0.5, 3},    {8, 1.25, 10},  {151, 1.25, 188},
        {7, 2.25, 15},         {5, 1.01, 5},    {10, 1.01, 10}, {3, 1.75, 5},   {30, 0.66666, 19},
        {3000, 0.66666, 1999}, {100, 1.1, 110}, {-5, 0.5, -2},  {-7, 2.5, -17}, {0, 1.15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncMul(c.x, c.c), c.want) << c.x << " x " << c.c;
    // The first argument is added before the cut: 40 + 100 x 0.33 = 73.
    EXPECT_EQ(truncMulAdd(40, 100, 0.33), 73);
    EXPECT_EQ(truncMulAdd(10, 4, 1.25), 15);
}

TEST(Exact, GeneralFormat) {
    EXPECT_EQ(formatGeneral(1.0), "1");
    EXPECT_EQ(formatGeneral(0.0), "0");
    // Fifteen significant digits are kept, enough to show the error of a float widened to double.
    EXPECT_EQ(formatGeneral(static_cast<double>(1.1f)), "1.10000002384186");
    EXPECT_EQ(formatGeneral(static_cast<double>(0.05f)), "0.0500000007450581");
    EXPECT_EQ(formatGeneral(1.0 / 15.0), "0.0666666666666667");
    EXPECT_EQ(formatGeneral(0.04), "0.04");
    EXPECT_EQ(formatGeneral(120.0), "120");
    EXPECT_EQ(formatGeneral(-2.5), "-2.5");
    EXPECT_EQ(formatGeneral(123456789012345.0), "123456789012345");
    // Sixteen digits before the point no longer fit, so the form changes to an exponent without
    // plus sign or padding.
    EXPECT_EQ(formatGeneral(1234567890123456.0), "1.23456789012346E15");
    // The small end of the plain form: one more zero, as in the next check, switches to an
    // exponent.
    EXPECT_EQ(formatGeneral(0.00001), "0.00001");
    EXPECT_EQ(formatGeneral(0.000001), "1E-6");
}

TEST(Exact, ShownValuesParseBackToTheNearestExtended) {
    Ext e;
    ASSERT_TRUE(extParse("0.0666666666666667", &e));
    // Priced as shown: 15 rounds of it come to just over 1, so they cost 2.
    EXPECT_GT(extToDouble(extMul(e, extFromInt(15))), 1.0);
    ASSERT_TRUE(extParse("0.04", &e));
    EXPECT_EQ(extToDouble(extMul(e, extFromInt(25))), 1.0);
    // Blanks around the number are accepted, and so is a missing digit before the point.
    EXPECT_TRUE(extParse(" 1.5E3 ", &e));
    EXPECT_EQ(extToDouble(e), 1500.0);
    EXPECT_TRUE(extParse("-.5", &e));
    EXPECT_EQ(extToDouble(e), -0.5);
    // A failed parse must be reported, not read as a prefix: "1.1.1" is not 1.1, and "1e" lacks
    // its exponent digits.
    for (const char* bad : {"", "abc", "1.1.1", "1e", "--1", "1,5", "0x10"})
        EXPECT_FALSE(extParse(bad, &e)) << bad;
}

TEST(Exact, WeaponConstantsAreTheNearestExtendedValues) {
    // 2500 * K_HE and 1500 * K_AP differ from 1 by less than half a unit in the last place.
    const Ext he = extKHe(), ap = extKAp();
    EXPECT_EQ(extToDouble(he), 0.0004);
    EXPECT_EQ(extToDouble(ap), 1.0 / 1500.0);
    // With a 64-bit mantissa the exponent belongs to the lowest bit. 0.0004 lies between 2^-12 and
    // 2^-11, so the exponent is -12 - 63 = -75; 1/1500 is one power higher, hence -74.
    EXPECT_EQ(he.exp, -75);
    EXPECT_EQ(ap.exp, -74);
    EXPECT_EQ(mulToDouble(100, he), 0.04);
    EXPECT_EQ(mulToDouble(100, ap), 1.0 / 15.0);
}

#if LDBL_MANT_DIG == 64
// Where the compiler's long double is the x87 format, it is an independent check of the rounding.
TEST(Exact, AgreesWithX87ExtendedArithmetic) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> small(-100000, 100000);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        const int x = small(rng);
        const double c = real(rng);
        const long double p = static_cast<long double>(x) * static_cast<long double>(c);
        EXPECT_EQ(extTrunc(extMul(extFromInt(x), extFromDouble(c))), static_cast<int64_t>(p));
        // The remainder runs from -39 to 39, so the two addends often differ widely in exponent
        // and the sum has to align and round them.
        const double d = real(rng) * std::ldexp(1.0, small(rng) % 40);
        const long double s = static_cast<long double>(d) + static_cast<long double>(c);
        EXPECT_EQ(extToDouble(extAdd(extFromDouble(d), extFromDouble(c))), static_cast<double>(s));
        const long double m = static_cast<long double>(d) * static_cast<long double>(c);
        EXPECT_EQ(extToDouble(extMul(extFromDouble(d), extFromDouble(c))), static_cast<double>(m));
        // Going straight from extended to float matters: passing through double could round twice
        // and differ in the last bit.
        EXPECT_EQ(extToFloat(extMul(extFromDouble(d), extFromDouble(c))), static_cast<float>(m));
        char text[64];
        // Seventeen digits identify a double, and small values come out with an exponent, so the
        // parser meets both notations.
        std::snprintf(text, sizeof text, "%.17g", d * 1e-3);
        Ext parsed;
        ASSERT_TRUE(extParse(text, &parsed));
        EXPECT_EQ(extToDouble(extMul(parsed, extFromInt(37))),
                  static_cast<double>(std::strtold(text, nullptr) * 37))
            << text;
    }
}
#endif
