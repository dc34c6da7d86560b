#pragma once
// Bounded printf-style formatting for the messages drawn at every shot. The C library's vsnprintf
// costs hundreds of instructions a call even for "%.15s firing"; formatText writes exactly the
// bytes vsnprintf writes and returns what it returns, working out the plain conversions itself
// (literal text, %%, %s, %c, %d, %i and %u, with the flag '-', widths, and precisions; '0' for
// the numbers). Every other format, and a null %s, goes to vsnprintf unchanged.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstring>

int formatText(char* buf, size_t size, const char* format, va_list ap) __attribute__((format(printf, 3, 0)));

// The messages most rules print are "%.15s" (a name) and then text holding no '%'. For such a format
// this gives the length of that text, and -1 for any other. formatText takes such formats this way.
long nameFieldThenTextLength(const char* format);
// What formatText writes into buf (size at least 1) for such a format, text being the format's part
// after "%.15s" and name not null, without reading the format again. Returns the length it wrote.
// Inline: a caller with a literal text has its length at compile time.
inline size_t formatNameThenText(char* buf, size_t size, const char* name, const char* text, size_t textLength) {
    const size_t room = size - 1;
    const size_t n = std::min(strnlen(name, 15), room);
    std::memcpy(buf, name, n);
    const size_t k = std::min(textLength, room - n);
    std::memcpy(buf + n, text, k);
    buf[n + k] = 0;
    return n + k;
}
