// The text page layout over any text: every page of a rectangle that holds a line moves on, the
// pages end, and a page started at any offset (inside, past the end, negative) gives a valid offset.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/shell/fuzz_shell_start.h"
#include "mapview/textpages.h"
#include "shell/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string game = fuzzdir::startShellOnce();
    if (size < 6 || size > 300000) return 0;
    const int w = 1 + (data[0] | (data[1] & 3) << 8) % 640; // 1..640
    const int h = data[2] * 2;                              // 0..510
    const int32_t start = static_cast<int32_t>(data[3] | data[4] << 8 | data[5] << 16) - 1000;
    const uint8_t* text = data + 6;
    const size_t n = size - 6;
    const int x0 = 40, y0 = 30;
    const bool holdsALine = y0 + fontLineHeight() < y0 + h;

    int32_t off = 0;
    for (int page = 0; page < 5000; ++page) {
        const int32_t next =
            drawTextPage(text, static_cast<int32_t>(n), x0, y0, x0 + w - 1, y0 + h, false, off);
        if (next == kTextPageMissing) {
            if (n != 0) std::abort(); // only an empty file reads as missing
            break;
        }
        if (next == kTextPageEnd) break;
        if (next < 0 || static_cast<size_t>(next) > n) std::abort();
        if (!holdsALine) break;
        if (next <= off) std::abort(); // a page that does not move on would page forever
        off = next;
    }
    const int32_t any = drawTextPage(text, static_cast<int32_t>(n), x0, y0, x0 + w - 1, y0 + h, false, start);
    if (any != kTextPageEnd && any != kTextPageMissing && (any < 0 || static_cast<size_t>(any) > n))
        std::abort();
    return 0;
}
