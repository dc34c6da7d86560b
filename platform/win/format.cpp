#include "platform/win/format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Widths and precisions past this go to vsnprintf.
constexpr int kMaxField = 4096;

// A decimal width or precision; false when it passes kMaxField.
inline bool readField(const char*& p, int& v) {
    v = 0;
    // One unsigned comparison tells a digit.
    for (unsigned d; (d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0') <= 9; ++p) {
        v = v * 10 + static_cast<int>(d);
        if (v > kMaxField) return false;
    }
    return true;
}

inline size_t padOf(int width, size_t len) {
    return static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
}

// The whole format into buf (room bytes before the terminator), counting all the output in count; false
// where vsnprintf must do it. The bytes written before a false are the start of what vsnprintf
// writes, which then writes over them. Everything stays in this one function so that the count
// lives in a register.
bool formatPlain(char* buf, size_t room, size_t& count, const char* p, va_list ap) {
    size_t n = 0;
    const auto put = [&](const char* s, size_t len) {
        if (n < room) std::memcpy(buf + n, s, len < room - n ? len : room - n);
        n += len;
    };
    const auto fill = [&](char c, size_t len) {
        if (n < room && len) std::memset(buf + n, c, len < room - n ? len : room - n);
        n += len;
    };
    for (;;) {
        if (*p != '%') { // most conversions open the format or follow one another
            const char* lit = p;
            p = strchrnul(p, '%'); // the C library's own scan, many bytes a step
            put(lit, static_cast<size_t>(p - lit));
            if (!*p) break;
        }
        ++p;
        bool left = false, zero = false;
        int width = 0, prec = -1;
        char conv;
        if (p[0] == '.' && p[1] == '1' && p[2] == '5' && p[3] == 's') {
            // A unit's or a weapon's name field, which most messages hold: read at a glance. (Each
            // test stops at a terminator, so none reads past the format.)
            prec = 15;
            conv = 's';
            p += 4;
        } else {
            for (;; ++p) {
                if (*p == '-')
                    left = true;
                else if (*p == '0')
                    zero = true;
                else
                    break;
            }
            if (!readField(p, width)) return false;
            if (*p == '.') {
                ++p;
                if (!readField(p, prec)) return false;
            }
            conv = *p++;
        }
        if (conv == 's') {
            if (zero) return false;
            const char* s = va_arg(ap, const char*);
            if (!s) return false; // the C library's "(null)", which a precision cuts its own way
            const size_t len = prec >= 0 ? strnlen(s, static_cast<size_t>(prec)) : std::strlen(s);
            const size_t pad = padOf(width, len);
            if (!left) fill(' ', pad);
            put(s, len);
            if (left) fill(' ', pad);
        } else if (conv == 'd' || conv == 'i' || conv == 'u') {
            // At least prec digits (1 without one; none for a 0 of precision 0), the '0' flag padding
            // between the sign and the digits when no precision is given.
            bool neg = false;
            unsigned v;
            if (conv == 'u') {
                v = va_arg(ap, unsigned);
            } else {
                const int i = va_arg(ap, int);
                neg = i < 0;
                v = neg ? 0u - static_cast<unsigned>(i) : static_cast<unsigned>(i);
            }
            char digits[10]; // an unsigned's digits, written from the end
            char* d = digits + sizeof digits;
            for (; v; v /= 10)
                *--d = static_cast<char>('0' + v % 10);
            const size_t k = static_cast<size_t>(digits + sizeof digits - d);
            const size_t minDigits = prec < 0 ? 1 : static_cast<size_t>(prec);
            const size_t zeros = minDigits > k ? minDigits - k : 0;
            const size_t pad = padOf(width, (neg ? 1 : 0) + zeros + k);
            const bool zeroPad = zero && prec < 0;
            if (!left && !zeroPad) fill(' ', pad);
            if (neg) put("-", 1);
            if (!left && zeroPad) fill('0', pad);
            fill('0', zeros);
            put(d, k);
            if (left) fill(' ', pad);
        } else if (conv == 'c') {
            if (zero || prec >= 0) return false;
            const char c = static_cast<char>(va_arg(ap, int));
            const size_t pad = padOf(width, 1);
            if (!left) fill(' ', pad);
            put(&c, 1);
            if (left) fill(' ', pad);
        } else if (conv == '%') {
            if (left || zero || width || prec >= 0) return false;
            put("%", 1);
        } else {
            return false;
        }
        if (n > INT_MAX) return false;
    }
    count = n;
    return n <= INT_MAX;
}

} // namespace

int formatText(char* buf, size_t size, const char* format, va_list ap) {
    va_list again;
    va_copy(again, ap);
    const size_t room = size ? size - 1 : 0;
    size_t n = 0;
    int r;
    const long textLength = nameFieldThenTextLength(format); // most messages: a name, then text
    const bool nameThenText = textLength >= 0 && size;
    const char* name = nameThenText ? va_arg(ap, const char*) : nullptr; // null: vsnprintf's "(null)"
    if (name) {
        formatNameThenText(buf, size, name, format + 5, static_cast<size_t>(textLength));
        r = static_cast<int>(strnlen(name, 15) + static_cast<size_t>(textLength));
    } else if (!nameThenText && formatPlain(buf, room, n, format, ap)) {
        if (size) buf[n < room ? n : room] = 0;
        r = static_cast<int>(n);
    } else {
        r = std::vsnprintf(buf, size, format, again);
    }
    va_end(again);
    return r;
}

long nameFieldThenTextLength(const char* format) {
    // Five character tests, each stopping at a terminator: every format passes here, most fail at once.
    if (format[0] != '%' || format[1] != '.' || format[2] != '1' || format[3] != '5' || format[4] != 's')
        return -1;
    const char* text = format + 5;
    const char* end = strchrnul(text, '%');
    return *end ? -1 : static_cast<long>(end - text);
}
