#include <gtest/gtest.h>

#include "platform/win/env.h"
#include "state/random.h"
#include "tests/support/state/state_fixtures.h"

using statefix::ScopedScript;
using statefix::StateTest;

class RandomTest : public StateTest {};

TEST_F(RandomTest, MaskIsTheFirstAllOnesValueAboveN) {
    struct Case {
        int16_t n;
        std::initializer_list<int32_t> raws;
        int16_t expected;
        size_t draws;
    };
    const Case cases[] = {
        {3, {0x7FFF, 0x7FFA}, 2, 2},         // mask 7: 7 is redrawn, 2 kept
        {3, {0x0005, 0x0002}, 2, 2},         // 5 & 7 = 5 >= 3 redrawn, 2 kept
        {1, {0x7FFD, 0x0000}, 0, 2},         // mask 3 (not 1): 1 is redrawn
        {100, {0x00E4, 0x0063}, 99, 2},      // mask 127: 100 redrawn, 99 kept
        {16384, {0x4000, 0x3FFF}, 16383, 2}, // no mask in the list: 32767
        {16383, {0x3FFF, 0x3FFE}, 16382, 2}, // mask 16383 is not above n: 32767
    };
    for (const Case& c : cases) {
        ScopedScript s;
        s.script.raw(c.raws);
        EXPECT_EQ(randomBelow(c.n), c.expected) << "n=" << c.n;
        EXPECT_EQ(s.script.drawsTaken(), c.draws) << "n=" << c.n;
    }
}

TEST_F(RandomTest, NoDrawForEmptyRanges) {
    ScopedScript s;
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-3), 0);
    EXPECT_EQ(randomOneTo(0), 0);
    EXPECT_EQ(randomModulo(0), 0);
    EXPECT_EQ(s.script.drawsTaken(), 0u);
}

TEST_F(RandomTest, OneToAndModulo) {
    ScopedScript s;
    s.script.raw({2}).raw31({1000003});
    EXPECT_EQ(randomOneTo(6), 3);
    EXPECT_EQ(randomModulo(1000), 3);
}

TEST_F(RandomTest, SeededGeneratorRepeatsAndStaysInRange) {
    seedRandom(42);
    int16_t first[20];
    for (int16_t& v : first)
        v = randomBelow(1000);
    seedRandom(42);
    for (int16_t v : first)
        EXPECT_EQ(randomBelow(1000), v);
    for (int i = 0; i < 2000; ++i) {
        int16_t v = randomBelow(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
    }
}

TEST_F(RandomTest, SeedFromEnvironmentFixesTheClockSeed) {
    setenv("TQZ_SEED", "1234", 1);
    uint32_t seed = 0;
    // The switches are read once a process; another test may have read them first.
    if (!envSeed(&seed)) GTEST_SKIP() << "environment switches were read before this test";
    seedRandomFromClock();
    int16_t a = randomBelow(30000);
    seedRandomFromClock();
    int16_t b = randomBelow(30000);
    unsetenv("TQZ_SEED");
    EXPECT_EQ(a, b);
}

// The built-in generator's draws below every n, against the 15-bit generator and the mask rule
// worked out step by step.
TEST_F(RandomTest, BuiltinDrawsBelowEveryNFollowTheGenerator) {
    uint32_t state = 977;
    seedRandom(state);
    auto raw = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    };
    for (int32_t n = 1; n <= 32767; ++n) {
        int32_t mask = 1;
        while (mask <= n && mask < 16383)
            mask = mask * 2 + 1;
        if (mask <= n) mask = 32767;
        int32_t want;
        do
            want = raw() & mask;
        while (want >= n);
        ASSERT_EQ(randomBelow(static_cast<int16_t>(n)), want) << "n=" << n;
    }
}
