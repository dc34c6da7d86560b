#include "platform/win/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

int viaFormatText(char* buf, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = formatText(buf, size, format, ap);
    va_end(ap);
    return r;
}

int viaLibrary(char* buf, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = std::vsnprintf(buf, size, format, ap);
    va_end(ap);
    return r;
}

// Both formatters on buffers of size bytes (filled beforehand, to see every byte each one writes):
// the same return value and the same bytes, the terminator and what lies past it included.
template <typename... A> void expectSame(size_t size, const char* format, A... args) {
    std::vector<char> want(size + 8, '#'), got(size + 8, '#');
    const int r = viaLibrary(size ? want.data() : nullptr, size, format, args...);
    const int g = viaFormatText(size ? got.data() : nullptr, size, format, args...);
    ASSERT_EQ(g, r) << '"' << format << "\" size " << size;
    ASSERT_EQ(std::string(got.begin(), got.end()), std::string(want.begin(), want.end()))
        << '"' << format << "\" size " << size;
}

enum Kind { kString, kInt, kUnsigned };
struct Arg {
    Kind kind;
    const char* s;
    int i;
    unsigned u;
};

// Calls expectSame with the arguments of the list, in their own types.
template <int Depth = 0, typename... A>
void expectSameWith(size_t size, const char* format, const std::vector<Arg>& args, A... a) {
    if constexpr (Depth == 6) { // the generator puts at most 5
        expectSame(size, format, a...);
    } else {
        if (args.size() == Depth) return expectSame(size, format, a...);
        const Arg& x = args[Depth];
        if (x.kind == kString) return expectSameWith<Depth + 1>(size, format, args, a..., x.s);
        if (x.kind == kInt) return expectSameWith<Depth + 1>(size, format, args, a..., x.i);
        return expectSameWith<Depth + 1>(size, format, args, a..., x.u);
    }
}

TEST(FormatText, GivesTheLibrarysBytesAndCountForRandomFormats) {
    std::mt19937 rng(48);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* strings[] = {"", "a", "Rifle Squad", "A very long unit name of a tank platoon", "x\ny", "%d"};
    const int ints[] = {0, 1, -1, 7, -42, 150, 32767, -32768, 999999, INT_MAX, INT_MIN};
    const unsigned unsigneds[] = {0u, 1u, 50u, 7500u, 65535u, 4000000000u, UINT_MAX};
    // Flags, the plain ones and some that go to the library.
    const char* flags[] = {"", "", "", "-", "0", "-0", "0-", "+", " ", "#", "--"};
    const char convs[] = {'s', 's', 'd', 'i', 'u', 'c', '%', 'x', 'h', '*'};
    for (int round = 0; round < 40000; ++round) {
        std::string format;
        std::vector<Arg> args;
        const int parts = pick(5);
        for (int k = 0; k < parts && args.size() < 4; ++k) {
            if (pick(3) == 0) {
                const char* lits[] = {"firing", " at ", "range ", "\n\n", " yards", ":", "", " "};
                format += lits[pick(8)];
                continue;
            }
            format += '%';
            const char c = convs[pick(10)];
            if (c != '%') format += flags[pick(11)]; // C gives %% no flags, width or precision
            if (c != '*' && c != '%') {              // a star stands for the width, and takes no digits
                if (pick(2)) format += std::to_string(pick(3) ? pick(25) : pick(5000));
                if (pick(2)) {
                    format += '.';
                    if (pick(4)) format += std::to_string(pick(3) ? pick(20) : pick(5000));
                }
            }
            format += c;
            if (c == 's') args.push_back({kString, strings[pick(6)], 0, 0});
            if (c == 'd' || c == 'i' || c == 'c') args.push_back({kInt, nullptr, ints[pick(11)], 0});
            if (c == 'c') args.back().i = pick(2) ? 'A' + pick(26) : pick(256) - 128;
            if (c == 'u') args.push_back({kUnsigned, nullptr, 0, unsigneds[pick(7)]});
            if (c == 'x') args.push_back({kUnsigned, nullptr, 0, unsigneds[pick(7)]});
            if (c == 'h') format += 'd', args.push_back({kInt, nullptr, ints[pick(11)], 0});
            if (c == '*')
                format += 'd', args.push_back({kInt, nullptr, pick(30), 0}),
                    args.push_back({kInt, nullptr, ints[pick(11)], 0});
        }
        const size_t sizes[] = {0, 1, 2, 5, 16, 256};
        expectSameWith(sizes[pick(6)], format.c_str(), args);
        if (HasFatalFailure()) return;
    }
}

TEST(FormatText, EdgeCases) {
    const char unterminated[15] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'};
    for (size_t size : {0, 1, 4, 16, 256}) {
        // A null string: the library's own text, cut by a precision its own way.
        for (const char* f : {"%s", "%.3s", "%.6s", "%.10s", "%8s", "%-8.2s|", "a %s b"})
            expectSame(size, f, static_cast<const char*>(nullptr));
        // A precision reads no further than it needs (the name fields hold no terminator when full).
        expectSame(size, "%.15s firing", unterminated);
        expectSame(size, "%.0d|%.0u|%5.0d|%-3.0i|", 0, 0u, 0, 0);
        expectSame(size, "%d %i %u %05d %-5d| %05u", INT_MIN, INT_MAX, UINT_MAX, -42, -42, 7u);
        expectSame(size, "%c%c%c", 'a', 0, 'b'); // a NUL inside the output
        expectSame(size, "%%%%|%%", 0);
        expectSame(size, "100%", 0); // a format that ends inside a conversion
        expectSame(size, "%1$s %1$s", "positional");
        expectSame(size, "%5000d|%4097s|%.4097d", 1, "w", 2); // fields past the plain limit
    }
}

} // namespace

namespace {

// The messages of a shot and a bombardment, with names of every length up to past their 15-byte
// field, on every buffer size from none to past the whole text: the cut may fall anywhere, in a
// literal, a name or a number.
TEST(FormatText, GivesTheLibrarysBytesForTheShotMessagesAtEveryCut) {
    const char* const nameFormats[] = {
        "%.15s firing",       " at %.15s",       "%.15s firing BOMBARDMENT\n", "%.15s bombardment >>>>>>",
        "%.15s hit by %.15s", "%s hit by %.15s", "indirect fire\n\n",          "%.15s has no spotter\n"};
    const char* const numberFormats[] = {"range %u yards\n\n", "Hit Chance %d%% * ",
                                         " %d men are CASUALTIES  (%d)   ", "Secondary Explosion at %d,%d!"};
    std::string name;
    for (int len = 0; len <= 20; ++len) {
        const std::string n = name; // a copy, so the field is as long as its text
        for (size_t size = 0; size <= 48; ++size) {
            for (const char* f : nameFormats) {
                expectSame(size, f, n.c_str(), n.c_str());
                if (HasFatalFailure()) return;
            }
        }
        name += static_cast<char>('A' + len);
    }
    const int numbers[] = {0, 7, 50, 999, -3, 32767, INT_MIN};
    for (int v : numbers)
        for (size_t size = 0; size <= 48; ++size)
            for (const char* f : numberFormats) {
                expectSame(size, f, v, v);
                if (HasFatalFailure()) return;
            }
}

// The shortcut for a name and then text: which formats it takes, and the library's bytes for them,
// for names short, empty, full and longer than the field, and for every cut of the buffer.
TEST(FormatText, NameThenTextGivesTheLibrarysBytes) {
    struct Shape {
        const char* format;
        long textLength;
    };
    for (const Shape f : {Shape{"%.15s firing", 7}, Shape{"%.15s", 0}, Shape{"%.15s bombardment >>>>>>\n", 20},
                          Shape{"%.15s %d", -1}, Shape{"%.14s x", -1}, Shape{"%.15d x", -1}, Shape{"at %.15s", -1},
                          Shape{"%.15s 100%%", -1}, Shape{"%.1", -1}, Shape{"", -1}})
        EXPECT_EQ(nameFieldThenTextLength(f.format), f.textLength) << f.format;
    const char full[20] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                           'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}; // no terminator
    const std::string longText = " " + std::string(300, 'y');
    const std::string longFormat = "%.15s" + longText;
    for (const char* name : {"", "Tank", "ABCDEFGHIJKLMNO", full}) {
        for (const char* format : {"%.15s firing", "%.15s", longFormat.c_str()}) {
            const size_t textLength = std::strlen(format) - 5;
            for (size_t size = 1; size <= 320; ++size) {
                std::vector<char> want(size + 8, '#'), got(size + 8, '#');
                viaLibrary(want.data(), size, format, name);
                const size_t n = formatNameThenText(got.data(), size, name, format + 5, textLength);
                ASSERT_EQ(std::string(got.begin(), got.end()), std::string(want.begin(), want.end()))
                    << '"' << format << "\" size " << size;
                ASSERT_EQ(n, std::strlen(want.data()));
            }
        }
    }
}

} // namespace
