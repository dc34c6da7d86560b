/*
 * Does the cost model's arithmetic, text conversion and truncation in integers. Numbers, text and
 * doubles are turned into Ext values, extMul and extAdd combine them, and extToDouble, extToFloat
 * and extTrunc lead back out. roundTo does the rounding for these paths and restores the
 * normalised significand that extAdd and extTrunc depend on. Decimal text and reciprocals pass
 * through Big first, because their exact intermediates can exceed 128 bits.
 */
#include "costcalc/exact.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace costcalc {
namespace {

using u128 = unsigned __int128;

// The high half is tested first and zero is handled apart, because __builtin_clzll is undefined
// for 0.
int bitLength128(u128 v) {
    const uint64_t hi = static_cast<uint64_t>(v >> 64);
    if (hi) return 128 - __builtin_clzll(hi);
    const uint64_t lo = static_cast<uint64_t>(v);
    return lo ? 64 - __builtin_clzll(lo) : 0;
}

// m * 2^e (plus a nonzero fraction below m's last bit when sticky) rounded to `bits` significant
// bits, nearest with ties to even, returned with a normalised 64-bit significand.
Ext roundTo(bool neg, u128 m, int e, bool sticky, int bits) {
    Ext r;
    if (m == 0) return r; // callers never pass a lone sticky fraction
    r.neg = neg;
    const int n = bitLength128(m);
    if (n > bits) {
        // With bits = 3, m = 23 (10111) gives shift 2, q = 5, rem = 3 and half = 2, so q becomes 6
        // and the value 24. When m already fits, sticky is ignored, so a caller with a lost
        // fraction must supply more than `bits` bits.
        const int shift = n - bits;
        u128 q = m >> shift;
        const u128 rem = m & ((static_cast<u128>(1) << shift) - 1);
        const u128 half = static_cast<u128>(1) << (shift - 1);
        e += shift;
        if (rem > half || (rem == half && (sticky || (q & 1)))) {
            ++q;
            // Rounding up can carry into a new bit: with bits = 3, 31 gives q = 7, then 8, which
            // is halved to 4 with the exponent raised, for a value of 32.
            if (bitLength128(q) > bits) {
                q >>= 1;
                ++e;
            }
        }
        m = q;
    }
    const int len = bitLength128(m);
    r.mant = static_cast<uint64_t>(m << (64 - len));
    r.exp = e - (64 - len);
    return r;
}

// A little unsigned big integer for decimal conversion (32-bit limbs, little-endian).
struct Big {
    std::vector<uint32_t> w;
    bool isZero() const {
        for (uint32_t x : w)
            if (x) return false;
        return true;
    }
    void trim() {
        while (!w.empty() && w.back() == 0)
            w.pop_back();
    }
    // Computes w * m + a in place; a limb product plus carry still fits in 64 bits. An empty w
    // stands for zero and stays empty when a is 0.
    void mulAdd(uint32_t m, uint32_t a) {
        uint64_t carry = a;
        for (uint32_t& x : w) {
            const uint64_t t = static_cast<uint64_t>(x) * m + carry;
            x = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) w.push_back(static_cast<uint32_t>(carry));
    }
    // Long division from the top limb down: the quotient stays in w and the remainder is returned.
    // rem is below d at each step, so a quotient digit fits in 32 bits; d must not be 0.
    uint32_t divSmall(uint32_t d) {
        uint64_t rem = 0;
        for (size_t i = w.size(); i-- > 0;) {
            const uint64_t cur = (rem << 32) | w[i];
            w[i] = static_cast<uint32_t>(cur / d);
            rem = cur % d;
        }
        trim();
        return static_cast<uint32_t>(rem);
    }
    void shl(int bits) {
        const int words = bits / 32, rest = bits % 32;
        // Skipped for whole-limb shifts, since x >> 32 on a 32-bit limb would be undefined.
        if (rest) {
            uint32_t carry = 0;
            for (uint32_t& x : w) {
                const uint32_t next = x >> (32 - rest);
                x = (x << rest) | carry;
                carry = next;
            }
            if (carry) w.push_back(carry);
        }
        w.insert(w.begin(), static_cast<size_t>(words), 0u);
    }
    int bitLength() const {
        for (size_t i = w.size(); i-- > 0;)
            if (w[i]) return static_cast<int>(i) * 32 + 32 - __builtin_clz(w[i]);
        return 0;
    }
    bool bit(int i) const {
        const size_t k = static_cast<size_t>(i / 32);
        return k < w.size() && ((w[k] >> (i % 32)) & 1u);
    }
    // The top 128 bits (or all of them), how far they were shifted, and whether any lower bit is set.
    u128 top128(int* shift, bool* sticky) const {
        const int n = bitLength();
        const int s = n > 128 ? n - 128 : 0;
        u128 v = 0;
        for (int i = n - 1; i >= s; --i)
            v = (v << 1) | (bit(i) ? 1u : 0u);
        bool st = false;
        for (int i = 0; i < s && !st; ++i)
            st = bit(i);
        *shift = s;
        *sticky = st;
        return v;
    }
};

Ext roundBig(bool neg, const Big& b, int e, bool sticky, int bits) {
    int shift = 0;
    bool st = false;
    const u128 top = b.top128(&shift, &st);
    return roundTo(neg, top, e + shift, sticky || st, bits);
}

Ext nearestReciprocal(uint32_t d) {
    // 1/d = 2^-k * (2^k / d); pick k so the quotient has 66 bits or more, round once.
    Big b;
    b.w.push_back(1);
    const int k = 66 + 32;
    b.shl(k);
    const uint32_t rem = b.divSmall(d);
    return roundBig(false, b, -k, rem != 0, 64);
}

} // namespace

Ext extFromInt(int64_t v) {
    const bool neg = v < 0;
    const uint64_t mag = neg ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return roundTo(neg, mag, 0, false, 64);
}

Ext extFromDouble(double d) {
    if (d == 0 || !std::isfinite(d)) return Ext{};
    int e = 0;
    // frexp gives f in [0.5, 1), so f * 2^53 is a whole number holding the full double; 6.0 gives
    // f = 0.75 and e = 3.
    const double f = std::frexp(std::fabs(d), &e);
    const uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));
    return roundTo(d < 0, m, e - 53, false, 64);
}

Ext extMul(const Ext& a, const Ext& b) {
    if (a.isZero() || b.isZero()) return Ext{};
    const u128 p = static_cast<u128>(a.mant) * b.mant;
    return roundTo(a.neg != b.neg, p, a.exp + b.exp, false, 64);
}

Ext extAdd(const Ext& a, const Ext& b) {
    if (a.isZero()) return b;
    if (b.isZero()) return a;
    const Ext& x = a.exp >= b.exp ? a : b;
    const Ext& y = a.exp >= b.exp ? b : a;
    const int d = x.exp - y.exp;
    // Placing the operand with the larger exponent 62 bits up leaves two free bits for a carry and
    // lets y be aligned exactly for exponent gaps up to 62.
    const u128 X = static_cast<u128>(x.mant) << 62;
    const int e = x.exp - 62;
    u128 Y = 0;
    bool sticky = false;
    if (d <= 62) {
        Y = static_cast<u128>(y.mant) << (62 - d);
    } else if (d < 62 + 64) {
        // sh is 1..63 here, and the bits of y that fall off survive only as sticky. From a gap of
        // 126 on, y lies wholly below the last bit.
        const int sh = d - 62;
        Y = y.mant >> sh;
        sticky = (y.mant & ((uint64_t{1} << sh) - 1)) != 0;
    } else {
        sticky = true;
    }
    if (x.neg == y.neg) return roundTo(x.neg, X + Y, e, sticky, 64);
    // Y can exceed X only when the exponents are equal, because both significands have their top
    // bit set. Equal values give s = 0, which roundTo returns as plain zero.
    if (X >= Y) {
        u128 s = X - Y;
        if (sticky) --s; // the lost fraction is subtracted too: value lies in (s, s + 1)
        return roundTo(x.neg, s, e, sticky, 64);
    }
    return roundTo(y.neg, Y - X, e, false, 64); // only when nothing was shifted out
}

double extToDouble(const Ext& a) {
    if (a.isZero()) return 0.0;
    const Ext r = roundTo(a.neg, a.mant, a.exp, false, 53);
    const double v = std::ldexp(static_cast<double>(r.mant >> 11), r.exp + 11);
    return r.neg ? -v : v;
}

float extToFloat(const Ext& a) {
    if (a.isZero()) return 0.0f;
    const Ext r = roundTo(a.neg, a.mant, a.exp, false, 24);
    const double v = std::ldexp(static_cast<double>(r.mant >> 40), r.exp + 40); // exact in double
    return static_cast<float>(r.neg ? -v : v);
}

int64_t extTrunc(const Ext& a) {
    // An exponent of -64 or less means a magnitude below 1; returning here also keeps the shift
    // below under 64.
    if (a.isZero() || a.exp <= -64) return 0;
    uint64_t mag;
    if (a.exp >= 0) {
        mag = UINT64_MAX; // far beyond any price
    } else {
        mag = a.mant >> (-a.exp);
    }
    if (mag > static_cast<uint64_t>(INT64_MAX)) mag = static_cast<uint64_t>(INT64_MAX);
    const int64_t v = static_cast<int64_t>(mag);
    return a.neg ? -v : v;
}

bool extLess(const Ext& a, const Ext& b) {
    const Ext d = extAdd(a, Ext{!b.neg, b.mant, b.exp});
    return !d.isZero() && d.neg;
}

// Gathers the digits into one integer and folds the decimal point into e10: "-1.5E3" becomes 15
// with e10 = 3 - 1 = 2. At least one digit is needed before the exponent, and a leftover character
// rejects the text. *out is untouched when the result is false.
bool extParse(std::string_view t, Ext* out) {
    size_t i = 0, n = t.size();
    while (i < n && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    while (n > i && (t[n - 1] == ' ' || t[n - 1] == '\t'))
        --n;
    if (n - i > 400) return false;
    bool neg = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    Big d;
    int digits = 0, fraction = 0;
    bool any = false;
    for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i, any = true) {
        d.mulAdd(10, static_cast<uint32_t>(t[i] - '0'));
        ++digits;
    }
    if (i < n && t[i] == '.') {
        for (++i; i < n && t[i] >= '0' && t[i] <= '9'; ++i, any = true) {
            d.mulAdd(10, static_cast<uint32_t>(t[i] - '0'));
            ++fraction;
        }
    }
    if (!any) return false;
    int e10 = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
        if (i >= n) return false;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (e10 > 10000) return false;
            e10 = e10 * 10 + (t[i] - '0');
        }
        if (eneg) e10 = -e10;
    }
    if (i != n) return false;
    d.trim();
    // Zero is settled before the range check, so "0E9000" is accepted and "-0" loses its sign.
    if (d.isZero()) {
        *out = Ext{};
        return true;
    }
    e10 -= fraction;
    if (e10 > 400 || e10 < -800) return false;
    if (e10 >= 0) {
        for (int k = 0; k < e10; ++k)
            d.mulAdd(10, 0);
        *out = roundBig(neg, d, 0, false, 64);
        return true;
    }
    const int k = -e10;
    // s leaves at least 66 bits in the quotient of d * 2^s by 10^k; 3.322 is just above log2(10).
    // For "0.05", d = 5 and k = 2 give s = 66 + 6 + 2 - 3 = 71, and 5 * 2^71 / 100 has 67 bits.
    int s = 66 + (k * 3322) / 1000 + 2 - d.bitLength();
    if (s < 0) s = 0;
    d.shl(s);
    bool sticky = false;
    int left = k;
    // 10^9 is the largest power of ten that fits in 32 bits, so 10^k is divided out nine digits at
    // a time. A nonzero remainder in one of the steps marks the quotient as inexact.
    while (left > 0) {
        const int step = left >= 9 ? 9 : left;
        uint32_t p = 1;
        for (int j = 0; j < step; ++j)
            p *= 10;
        sticky |= d.divSmall(p) != 0;
        left -= step;
    }
    *out = roundBig(neg, d, -s, sticky, 64);
    (void)digits;
    return true;
}

Ext extKHe() {
    static const Ext k = nearestReciprocal(2500);
    return k;
}

Ext extKAp() {
    static const Ext k = nearestReciprocal(1500);
    return k;
}

// The product is not rounded to double before the cut, so truncMul(10, 0.3) is 2: the double
// nearest 0.3 lies slightly below it and the product stays just under 3.
int32_t truncMul(int32_t x, double c) {
    return static_cast<int32_t>(extTrunc(extMul(extFromInt(x), extFromDouble(c))));
}

int32_t truncMulAdd(int32_t a, int32_t b, double c) {
    return static_cast<int32_t>(extTrunc(extAdd(extFromInt(a), extMul(extFromInt(b), extFromDouble(c)))));
}

double mulToDouble(double v, const Ext& k) {
    return extToDouble(extMul(extFromDouble(v), k));
}

// Takes 15 rounded digits and the decimal exponent x from printf's scientific form, then places
// the point itself. 1234.5 gives digits 12345 and x = 3, hence "1234.5"; 0.05 gives 5 and x = -2,
// hence one zero after "0.". Infinities and NaN show as "0".
std::string formatGeneral(double v) {
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: d.dddddddddddddde[+-]XX
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const int x = *p ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = v < 0 ? "-" : "";
    if (x >= 15 || std::fabs(v) < 0.00001) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(x);
        return out;
    }
    if (x >= 0) {
        const size_t intDigits = static_cast<size_t>(x) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
        return out;
    }
    out += "0." + std::string(static_cast<size_t>(-x - 1), '0') + digits;
    return out;
}

} // namespace costcalc
