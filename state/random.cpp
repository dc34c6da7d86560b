#include "state/random.h"

#include <bit>
#include <chrono>

#include "platform/win/env.h"

namespace {
// The 15-bit linear congruential generator of the C library family, and a 31-bit one beside it.
class BuiltinSource final : public RandomSource {
  public:
    int32_t raw15() override {
        state15_ = step15(state15_);
        return static_cast<int32_t>((state15_ >> 16) & 0x7FFF);
    }
    int32_t raw31() override {
        state31_ = state31_ * 1103515245u + 12345u;
        uint32_t hi = (state31_ >> 1) & 0x7FFFFFFF;
        return static_cast<int32_t>(hi);
    }
    // randomBelow's rejection loop on this generator, its state kept in a register.
    int16_t drawBelow(int16_t n, int32_t mask) {
        uint32_t state = state15_;
        int32_t draw;
        do {
            state = step15(state);
            draw = static_cast<int32_t>(state >> 16) & mask;
        } while (draw >= n);
        state15_ = state;
        return static_cast<int16_t>(draw);
    }
    void seed(uint32_t s) {
        state15_ = s;
        state31_ = s ^ 0x5DEECE66u;
    }

  private:
    static uint32_t step15(uint32_t s) { return s * 214013u + 2531011u; }
    uint32_t state15_ = 1;
    uint32_t state31_ = 1 ^ 0x5DEECE66u;
};

BuiltinSource sBuiltin;
RandomSource* sSource = &sBuiltin;
} // namespace

void setRandomSource(RandomSource* source) {
    sSource = source ? source : &sBuiltin;
}
RandomSource* randomSource() {
    return sSource;
}

void seedRandom(uint32_t seed) {
    sBuiltin.seed(seed);
}

void seedRandomFromClock() {
    uint32_t seed = 0;
    if (envSeed(&seed)) {
        sBuiltin.seed(seed);
        return;
    }
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    sBuiltin.seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

namespace {
// The rejection loop on any source; apart from randomBelow, so that its fast path keeps no
// registers for a virtual call.
[[gnu::noinline]] int16_t drawBelowFrom(RandomSource& source, int16_t n, int32_t mask) {
    for (;;) {
        const int32_t draw = source.raw15() & mask;
        if (draw < n) return static_cast<int16_t>(draw);
    }
}
} // namespace

// Draws below n by rejection under the least mask of ones above n (2^k - 1 > n, at most 16383;
// 32767 for larger n). The rules draw hundreds of thousands of times a battle, so the mask comes
// from the bit width and the built-in generator steps in a register.
int16_t randomBelow(int16_t n) {
    if (n <= 0) return 0;
    // For n from 16383 the width of n + 1 is 15 (the mask 32767), or 16 for n = 32767, which the
    // 15 bits of a draw cut back to 32767.
    const int32_t mask = ((int32_t(1) << std::bit_width(static_cast<uint32_t>(n) + 1u)) - 1) & 0x7FFF;
    if (sSource != &sBuiltin) [[unlikely]]
        return drawBelowFrom(*sSource, n, mask);
    return sBuiltin.drawBelow(n, mask);
}

int16_t randomOneTo(int16_t n) {
    if (n == 0) return 0;
    int16_t draw = randomBelow(n);
    return static_cast<int16_t>(draw + 1);
}

int32_t randomModulo(int32_t n) {
    if (n == 0) return 0;
    int32_t draw = sSource->raw31();
    return draw % n;
}
