#pragma once
// The one random generator of the game. Rules draw in the order their text states, one named
// temporary per draw. Tests replace the raw source with a scripted one (tests/support/state).
#include <cstdint>

// A source of raw generator values: raw15 gives 0..32767, raw31 gives 0..2^31-1.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual int32_t raw15() = 0;
    virtual int32_t raw31() = 0;
};

// Installs a source (nullptr: the built-in generators). The caller keeps ownership.
void setRandomSource(RandomSource* source);
RandomSource* randomSource();

// Seeds both built-in generators.
void seedRandom(uint32_t seed);
// Seeds from the process clock, unless TQZ_SEED fixes the seed; the screens that reseed call this.
void seedRandomFromClock();

int16_t randomBelow(int16_t n);  // 0..n-1; 0 without drawing when n <= 0
int16_t randomOneTo(int16_t n);  // 1..n; 0 when n is 0
int32_t randomModulo(int32_t n); // a 31-bit value modulo n; 0 when n is 0
