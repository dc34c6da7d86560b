#pragma once
// Shared look of the interface pictures: button faces for the five toolkit states, LCD panels,
// bezels and backgrounds. Every interface shape file is drawn from these, so the screens match.
#include "tools/makedata/canvas.h"
#include "tools/makedata/text.h"

#include <string>
#include <string_view>

namespace makedata::ui {

// The toolkit's button state values: the index of the frame within a button's five.
enum State { Normal = 0, Hovered = 1, Pressed = 2, HoveredPressed = 3, TextOnly = 4 };

enum class Theme { Olive, Steel, Khaki, Dark };

// A button face of w x h for a state: raised bevel, lit edge when hovered, sunk when pressed,
// flat and dim when it is text only. The label (optional, "/" breaks lines) is drawn in the
// small label font in a colour matching the state.
Canvas button(TextRaster& text, int w, int h, int state, Theme theme, std::string_view label = {},
              Face face = Face::CondensedBold, int size = 8);

// An LCD-style panel: dark green glass with a faint grid, sunk into its surround.
void lcdPanel(Canvas& c, int x, int y, int w, int h);
// A metal bezel with rivets over the whole canvas (the surround of the whole-screen pictures).
void bezel(Canvas& c, Theme theme, uint32_t seed);
// A riveted plate with a sunk title strip; used for panels and boxes.
void plate(Canvas& c, int x, int y, int w, int h, Theme theme, uint32_t seed);
// Engraved caption: dark text with a light edge under it.
void engrave(TextRaster& text, Canvas& c, int x, int y, std::string_view caption, Face face, int size);

// The ramp of a theme (8 entries, dark to light).
uint8_t themeBase(Theme theme);

} // namespace makedata::ui
