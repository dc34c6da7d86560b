#pragma once
// Palette cycling: ranges of palette entries rotate once a second while a map is shown.
#include <cstdint>

struct CycleRangeRec {
    int16_t first, last, length, position;
};

inline constexpr int kCycleRanges = 9;
extern CycleRangeRec gPaletteCycles[kCycleRanges];
extern uint8_t gLoadedPalette[768]; // the palette picture's colours; never changed by cycling

void resetPaletteCycles(); // the built-in ranges
void readCycleFile();
// Parses the cycling file's text into the ranges (lines that do not give a valid range are skipped).
void parseCycleText(const char* text);
bool startPaletteTimer();
void stopPaletteTimer();
bool startPaletteCycling(); // returns the previous state
void stopPaletteCycling();
bool paletteCyclingOn();
void cyclePalette();
void restorePalette();
