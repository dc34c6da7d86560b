// The message log of the fire missions: past 64 KiB it keeps its last 32 KiB, however long it runs.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "rules/hooks_indirect.h"

namespace {

// Message k: its number in five digits, then dots to the 255 bytes a message keeps; with its
// newline, 256 bytes.
std::string message(int k) {
    char head[8];
    std::snprintf(head, sizeof head, "%05d", k);
    return head + std::string(250, '.') + "\n";
}

std::string messages(int from, int to) {
    std::string s;
    for (int k = from; k < to; ++k)
        s += message(k);
    return s;
}

TEST(IndirectMessageLog, KeepsItsLast32KiBOnceItPasses64KiB) {
    resetIndirectHooks();
    gIndirectHooks.printAt = [](int16_t, int16_t, int16_t, const char*) {};
    clearIndirectMessageLog();
    const std::string dots(300, '.'); // more than a message keeps
    int sent = 0;
    const auto sendUpTo = [&](int n) {
        for (; sent < n; ++sent)
            indirectPrint(0, 0, 14, "%05d%s", sent, dots.c_str());
    };
    // 256 messages fill 64 KiB exactly; the 257th passes it, and the log keeps the last 128 (32 KiB).
    // It then grows by 129 messages before each cut: cuts after messages 257, 386, 515, ... 4901.
    struct Step {
        int sent, first;
    };
    for (const Step s : {Step{256, 0}, Step{257, 129}, Step{385, 129}, Step{386, 258}, Step{5000, 4773}}) {
        sendUpTo(s.sent);
        EXPECT_EQ(indirectMessageLog(), messages(s.first, s.sent)) << "after " << s.sent << " messages";
    }
    clearIndirectMessageLog();
    EXPECT_EQ(indirectMessageLog(), "");
    indirectPrint(0, 0, 14, "one");
    EXPECT_EQ(indirectMessageLog(), "one\n");
    resetIndirectHooks();
}

} // namespace
