/*
 * Rotates colours inside ranges of the palette by rewriting entries from gLoadedPalette, which it
 * reads and leaves alone. resetPaletteCycles fills gPaletteCycles, and parseCycleText may then
 * replace ranges with those of the text. While the timer runs, paletteTick calls cyclePalette if
 * gCyclingOn is set, so timer and cycling are switched separately. gLoadedPalette has to hold the
 * colours before cycling or restorePalette, as both send it to the gfx library.
 */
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
    // The length may be shorter than the range but not longer: 240-243 takes lengths 1 to 4. With
    // 5, subtracting the length in cyclePalette could give 239, below the range.
    return first >= 0 && first <= 255 && last >= first && last <= 255 && length > 0 &&
           length <= last - first + 1;
}

} // namespace

void resetPaletteCycles() {
    std::memcpy(gPaletteCycles, kBuiltIn, sizeof gPaletteCycles);
}

// Line i sets range i. A blank or refused line still uses up its number, so that range keeps what
// it had and later lines stay matched to theirs.
void parseCycleText(const char* text, std::string* problems) {
    if (!text) return;
    const char* p = text;
    for (int i = 0; i < kCycleRanges && *p; ++i) {
        const char* end = std::strchr(p, '\n');
        std::string line(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        p = end ? end + 1 : p + line.size();
        int a, b, c, d;
        const bool numbers = std::sscanf(line.c_str(), "%d %d %d %d", &a, &b, &c, &d) == 4;
        if (numbers && validRange(a, b, c)) {
            // A start position outside 0 to length - 1 becomes 0, so "240 243 4 9" starts at 0.
            gPaletteCycles[i] =
                CycleRangeRec{static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c),
                              static_cast<int16_t>(d >= 0 && d < c ? d : 0)};
            continue;
        }
        if (!problems || line.find_first_not_of(" \t\r") == std::string::npos) continue;
        char buf[96];
        if (numbers)
            std::snprintf(buf, sizeof buf, "line %d: %d-%d of length %d is not a range of the palette", i + 1,
                          a, b, c);
        else
            std::snprintf(buf, sizeof buf, "line %d: not four numbers", i + 1);
        *problems += buf;
        *problems += '\n';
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
    // A damaged file is left out, range by range, and said so: the built-in ranges stay.
    if (std::memchr(buf, 0, n)) {
        std::fputs("game data\\cycle.dat is not a text file; it is ignored\n", stderr);
        return;
    }
    std::string problems;
    parseCycleText(buf, &problems);
    for (size_t at = 0; at < problems.size();) {
        const size_t eol = problems.find('\n', at);
        std::fprintf(stderr, "game data\\cycle.dat %s ignored\n", problems.substr(at, eol - at).c_str());
        at = eol + 1;
    }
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
    // The range positions are kept, so cycling started again goes on from the step it had reached.
    restorePalette();
}

bool paletteCyclingOn() {
    return gCyclingOn;
}

void cyclePalette() {
    // A call that arrives during a rotation returns at once, so no range advances twice in one
    // step.
    if (gGuard) return;
    gGuard = true;
    if (gCyclingOn) {
        for (CycleRangeRec& r : gPaletteCycles) {
            if (!validRange(r.first, r.last, r.length)) continue;
            if (r.position < 0 || r.position >= r.length) r.position = 0;
            for (int c = r.first; c <= r.last; ++c) {
                // At position 1, range 240-243 of length 4 sends colour 240 to entry 241 and
                // colour 243 to 244, which wraps to 240. Position 0 writes the colours unshifted.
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
