#pragma once
// The edit screen's tool palette: which button each place shows for the season, month, climate,
// palm-trees flag and page, with its frame, hot key, label and hint.
#include <cstdint>
#include <string>
#include <vector>

struct PaletteState {
    uint8_t season = 1;  // 0 desert, 1 summer, 2 winter
    uint8_t month = 5;   // 1..12
    uint8_t climate = 2; // climate class of the map
    uint8_t palms = 0;
    uint8_t page = 0;
    int16_t topHill = 5; // 5..15
};

struct PaletteButton {
    int16_t x, y, id, frame;
    char key;
    std::string label;
    std::string hint;
};

// The palette below the zoom buttons, in the order the buttons are created.
std::vector<PaletteButton> editorPalette(const PaletteState& s);
