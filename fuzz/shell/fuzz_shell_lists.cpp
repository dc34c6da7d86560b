// The shell's small list files: the palette cycling ranges, leader names and rank titles. Any text
// gives ranges that stay inside the palette while they cycle, and names and titles that end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/gfx.h"
#include "shell/palcycle.h"
#include "shell/resources.h"

namespace {

void cycleText(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size); // ends at the first zero
    resetPaletteCycles();
    parseCycleText(text.c_str());
    for (const CycleRangeRec& r : gPaletteCycles) {
        if (r.first == 0 && r.last == 0 && r.length == 0) continue;
        if (r.first < 0 || r.last > 255 || r.first > r.last) std::abort();
    }
    startPaletteCycling();
    for (int i = 0; i < 3; ++i)
        cyclePalette();
    stopPaletteCycling();
}

void nameLists(uint8_t nation, const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    parseLeaderNames(nation, text, size);
    parseRankTitles(nation, text, size);
    if (nation < 100)
        for (const char* name : gLeaderNames[nation])
            if (name[15] != 0) std::abort();
    if (nation < 99)
        for (const char* title : gRankTitles[nation])
            if (title[8] != 0) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        gfxReset();
        return true;
    }();
    (void)ready;
    if (size < 2 || size > 65536) return 0;
    if (data[0] & 1)
        nameLists(data[1], data + 2, size - 2);
    else
        cycleText(data + 1, size - 1);
    return 0;
}
