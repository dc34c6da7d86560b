#pragma once
// Palette cycling: ranges of palette entries rotate once a second while a map is shown.
#include <cstdint>
#include <string>

struct CycleRangeRec {
    int16_t first, last, length, position;
};

inline constexpr int kCycleRanges = 9;
extern CycleRangeRec gPaletteCycles[kCycleRanges];
extern uint8_t gLoadedPalette[768]; // the palette picture's colours; never changed by cycling

void resetPaletteCycles(); // the built-in ranges
void readCycleFile();
// Parses the cycling file's text into the ranges. Lines that do not give a valid range are skipped;
// each non-blank one is described, one line each, in *problems when it is given.
void parseCycleText(const char* text, std::string* problems = nullptr);
bool startPaletteTimer();
void stopPaletteTimer();
bool startPaletteCycling(); // returns the previous state
void stopPaletteCycling();
bool paletteCyclingOn();
void cyclePalette();
void restorePalette();
