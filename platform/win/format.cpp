#include "platform/win/format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Widths and precisions past this go to vsnprintf.
constexpr int kMaxField = 4096;

// The bytes that fit before the terminator, and the count of all the output.
struct Out {
    char* buf;
    size_t room;
    size_t n = 0;
    void put(const char* s, size_t len) {
        if (n < room && len) std::memcpy(buf + n, s, std::min(len, room - n));
        n += len;
    }
    void fill(char c, size_t len) {
        if (n < room && len) std::memset(buf + n, c, std::min(len, room - n));
        n += len;
    }
};

// A decimal width or precision; false when it passes kMaxField.
bool readField(const char*& p, int& v) {
    v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > kMaxField) return false;
    }
    return true;
}

size_t padOf(int width, size_t len) {
    return static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
}

void padded(Out& out, const char* s, size_t len, int width, bool left) {
    const size_t pad = padOf(width, len);
    if (!left) out.fill(' ', pad);
    out.put(s, len);
    if (left) out.fill(' ', pad);
}

// %d, %i and %u: at least prec digits (1 without one; none for a 0 of precision 0), the '0' flag
// padding between the sign and the digits when no precision is given.
void integer(Out& out, bool neg, unsigned v, int width, int prec, bool left, bool zero) {
    char rev[10]; // the digits of an unsigned, lowest first
    size_t k = 0;
    for (; v; v /= 10)
        rev[k++] = static_cast<char>('0' + v % 10);
    char digits[10];
    for (size_t i = 0; i < k; ++i)
        digits[i] = rev[k - 1 - i];
    const size_t minDigits = prec < 0 ? 1 : static_cast<size_t>(prec);
    const size_t zeros = minDigits > k ? minDigits - k : 0;
    const size_t pad = padOf(width, (neg ? 1 : 0) + zeros + k);
    if (!left && !(zero && prec < 0)) out.fill(' ', pad);
    if (neg) out.put("-", 1);
    if (!left && zero && prec < 0) out.fill('0', pad);
    out.fill('0', zeros);
    out.put(digits, k);
    if (left) out.fill(' ', pad);
}

// The whole format, or false where vsnprintf must do it. The bytes written before a false are
// the start of what vsnprintf writes, which then writes over them.
bool formatPlain(Out& out, const char* p, va_list ap) {
    for (;;) {
        const char* lit = p;
        p = strchrnul(p, '%'); // the C library's own scan, many bytes a step
        out.put(lit, static_cast<size_t>(p - lit));
        if (!*p) return out.n <= INT_MAX;
        ++p;
        bool left = false, zero = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '0')
                zero = true;
            else
                break;
        }
        int width = 0, prec = -1;
        if (!readField(p, width)) return false;
        if (*p == '.') {
            ++p;
            if (!readField(p, prec)) return false;
        }
        switch (*p++) {
        case '%':
            if (left || zero || width || prec >= 0) return false;
            out.put("%", 1);
            break;
        case 's': {
            if (zero) return false;
            const char* s = va_arg(ap, const char*);
            if (!s) return false; // the C library's "(null)", which a precision cuts its own way
            padded(out, s, prec >= 0 ? strnlen(s, static_cast<size_t>(prec)) : std::strlen(s), width, left);
            break;
        }
        case 'c': {
            if (zero || prec >= 0) return false;
            const char c = static_cast<char>(va_arg(ap, int));
            padded(out, &c, 1, width, left);
            break;
        }
        case 'd':
        case 'i': {
            const int v = va_arg(ap, int);
            const unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
            integer(out, v < 0, magnitude, width, prec, left, zero);
            break;
        }
        case 'u':
            integer(out, false, va_arg(ap, unsigned), width, prec, left, zero);
            break;
        default:
            return false;
        }
        if (out.n > INT_MAX) return false;
    }
}

} // namespace

int formatText(char* buf, size_t size, const char* format, va_list ap) {
    va_list again;
    va_copy(again, ap);
    Out out{buf, size ? size - 1 : 0};
    int r;
    if (formatPlain(out, format, ap)) {
        if (size) buf[std::min(out.n, size - 1)] = 0;
        r = static_cast<int>(out.n);
    } else {
        r = std::vsnprintf(buf, size, format, again);
    }
    va_end(again);
    return r;
}
