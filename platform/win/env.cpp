// Harness switches, read once: the programs ask for them on hot paths.
#include "platform/win/env.h"

#include <cerrno>
#include <cstdlib>

namespace {

struct EnvSwitches {
    bool headless = false;
    bool fast = false;
    std::string input;
    std::string textLog;
    bool hasSeed = false;
    uint32_t seed = 0;
};

// Unset, empty and exactly "0" are off; any other text is on, "00" and "false" included.
bool flagOn(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && !(v[0] == '0' && v[1] == '\0');
}

std::string text(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

EnvSwitches readSwitches() {
    EnvSwitches s;
    s.headless = flagOn("TQZ_HEADLESS");
    s.fast = flagOn("TQZ_FAST");
    s.input = text("TQZ_INPUT");
    s.textLog = text("TQZ_TEXTLOG");
    if (const char* v = std::getenv("TQZ_SEED"); v && *v) {
        char* end = nullptr;
        errno = 0;
        unsigned long long n = std::strtoull(v, &end, 0);
        // Base 0 takes decimal, 0x hex and leading-0 octal, so "010" is 8. The number must use up
        // the whole text and fit 32 bits; strtoull accepts a minus sign and wraps, hence the test
        // for '-'.
        if (errno == 0 && end && *end == '\0' && v[0] != '-' && n <= 0xFFFFFFFFull) {
            s.hasSeed = true;
            s.seed = static_cast<uint32_t>(n);
        }
    }
    return s;
}

const EnvSwitches& switches() {
    // Built on the first call; later changes to the environment are not seen.
    static const EnvSwitches s = readSwitches();
    return s;
}

} // namespace

bool envHeadless() {
    return switches().headless;
}
bool envFast() {
    return switches().fast;
}
std::string envInputScript() {
    return switches().input;
}
std::string envTextLog() {
    return switches().textLog;
}
// Without a valid seed `*seed` stays untouched; null asks only whether there is one.
bool envSeed(uint32_t* seed) {
    if (!switches().hasSeed) return false;
    if (seed) *seed = switches().seed;
    return true;
}
