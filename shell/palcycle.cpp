#include "shell/palcycle.h"

#include "platform/gfx/gfx.h"
#include "shell/datafile.h"
#include "shell/sysglue.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

CycleRangeRec gPaletteCycles[kCycleRanges];
uint8_t gLoadedPalette[768];

namespace {

constexpr CycleRangeRec kBuiltIn[kCycleRanges] = {
    {240, 243, 4, 0}, {244, 249, 6, 0}, {250, 255, 6, 0}, {112, 116, 5, 0}, {224, 228, 5, 0},
    {117, 119, 3, 0}, {229, 231, 3, 0}, {120, 127, 8, 0}, {232, 239, 8, 0},
};
bool gCyclingOn = false;
bool gGuard = false;
bool gTimerSet = false;
constexpr uint32_t kPaletteTimerId = 1;

void paletteTick(uint32_t) {
    if (gCyclingOn) cyclePalette();
}

// A range is used only when it lies inside the palette and its length fits it, so every entry the
// rotation writes stays inside the range.
bool validRange(int first, int last, int length) {
    return first >= 0 && first <= 255 && last >= first && last <= 255 && length > 0 &&
           length <= last - first + 1;
}

} // namespace

void resetPaletteCycles() {
    std::memcpy(gPaletteCycles, kBuiltIn, sizeof gPaletteCycles);
}

void parseCycleText(const char* text) {
    if (!text) return;
    const char* p = text;
    for (int i = 0; i < kCycleRanges && *p; ++i) {
        const char* end = std::strchr(p, '\n');
        std::string line(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        p = end ? end + 1 : p + line.size();
        int a, b, c, d;
        if (std::sscanf(line.c_str(), "%d %d %d %d", &a, &b, &c, &d) == 4 && validRange(a, b, c))
            gPaletteCycles[i] =
                CycleRangeRec{static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c),
                              static_cast<int16_t>(d >= 0 && d < c ? d : 0)};
    }
}

void readCycleFile() {
    std::string path;
    if (!resolveGamePath("game data\\cycle.dat", &path)) return;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    char buf[4096];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    parseCycleText(buf);
}

bool startPaletteTimer() {
    if (gTimerSet) return true;
    gTimerSet = shellSetTimer(kPaletteTimerId, 1000, paletteTick);
    return gTimerSet;
}

void stopPaletteTimer() {
    if (!gTimerSet) return;
    shellKillTimer(kPaletteTimerId);
    gTimerSet = false;
}

bool startPaletteCycling() {
    bool was = gCyclingOn;
    gCyclingOn = true;
    return was;
}

void stopPaletteCycling() {
    if (!gCyclingOn) return;
    gCyclingOn = false;
    restorePalette();
}

bool paletteCyclingOn() {
    return gCyclingOn;
}

void cyclePalette() {
    if (gGuard) return;
    gGuard = true;
    if (gCyclingOn) {
        for (CycleRangeRec& r : gPaletteCycles) {
            if (!validRange(r.first, r.last, r.length)) continue;
            if (r.position < 0 || r.position >= r.length) r.position = 0;
            for (int c = r.first; c <= r.last; ++c) {
                int t = r.position + c;
                if (t > r.last) t -= r.length;
                gfxSetPaletteEntry(t, &gLoadedPalette[c * 3], 0);
            }
            if (++r.position >= r.length) r.position = 0;
        }
    }
    gGuard = false;
}

void restorePalette() {
    gfxSetPalette(gLoadedPalette);
}
