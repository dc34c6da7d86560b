#pragma once
// Exact arithmetic for the cost model. The prices depend on the last bit of a few products: the
// original figures were formed on the x87 unit in 80-bit extended precision, rounded to double or
// single where a value was stored, and truncated. Ext reproduces that rounding in integers, so the
// results do not depend on what `long double` means on the build machine.
#include <cstdint>
#include <string>
#include <string_view>

namespace costcalc {

// An extended value: sign, 64-bit significand (top bit set, or 0 for zero) and binary exponent;
// the value is mant * 2^exp.
struct Ext {
    bool neg = false;
    uint64_t mant = 0;
    int exp = 0;
    bool isZero() const { return mant == 0; }
};

Ext extFromInt(int64_t v);
Ext extFromDouble(double d); // exact
// Sum and product rounded to 64 significant bits, to nearest with ties to even.
Ext extMul(const Ext& a, const Ext& b);
Ext extAdd(const Ext& a, const Ext& b);
double extToDouble(const Ext& a); // rounded to nearest even
float extToFloat(const Ext& a);   // rounded to nearest even (infinite when out of range)
int64_t extTrunc(const Ext& a);   // toward zero, saturating at the int64 range
bool extLess(const Ext& a, const Ext& b);
// Decimal text ("0.0666666666666667", "-1.5E3", blanks around allowed) to the nearest extended
// value. False for anything that is not a number, or one far outside the range the model needs.
bool extParse(std::string_view text, Ext* out);

// The extended constants nearest 0.0004 and 1/1500.
Ext extKHe();
Ext extKAp();

// trunc(x * c) with c the double nearest the decimal constant and the product in extended precision.
int32_t truncMul(int32_t x, double c);
// trunc(a + b * c), each step in extended precision.
int32_t truncMulAdd(int32_t a, int32_t b, double c);
// v * k formed in extended precision and stored as a double.
double mulToDouble(double v, const Ext& k);

// General number format with 15 significant digits: fixed notation unless the value has more than
// 15 integer digits or is below 0.00001 ("1E-6", "1.5E20"); trailing zeros dropped; 0 shows as "0".
std::string formatGeneral(double v);

} // namespace costcalc
