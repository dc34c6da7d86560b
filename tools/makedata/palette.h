#pragma once
// The game palette (written as "palette.lbm") and the names of its entries. Every picture the
// builder draws uses these indices, so that the game's fixed colour numbers (text inks, mini-map
// colours, the shading and remap banks, the cycling ranges) mean the same everywhere.
//
// Layout (data/palette.md has the longer table):
//     0          black                  1..11   grey ramp 23..255 (11 = white)
//     12..15     blue, green, yellow, red (the text and marker colours)
//     16..127    the light bank: terrain, uniforms, interface ramps
//         112..116 fire (cycles)   117..119 signal lights (cycle)   120..127 water (cycles)
//     128..239   the dark bank: entry i + 112 is a darker copy of entry i (16..127). The remap
//                table (i -> i + 112) and the area shading use it; 224..239 cycle with their twins.
//     240..255   effect colours: 240..243 flame, 244..249 blinking marker, 250..255 smoke;
//                255 is also the transparent value of every shape frame, so no picture uses it.
#include <cstdint>
#include <string>

namespace makedata::pal {

// ---- System colours 0..15 -------------------------------------------------------------------
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kGrey1 = 1; // darkest grey of the ramp (23)
inline constexpr uint8_t kGrey2 = 2;
inline constexpr uint8_t kGrey3 = 3;
inline constexpr uint8_t kGrey4 = 4;
inline constexpr uint8_t kGrey5 = 5;
inline constexpr uint8_t kGrey6 = 6;
inline constexpr uint8_t kGrey7 = 7;
inline constexpr uint8_t kGrey8 = 8;
inline constexpr uint8_t kGrey9 = 9;   // also the ink value of font glyphs
inline constexpr uint8_t kGrey10 = 10; // default text ink (light grey)
inline constexpr uint8_t kWhite = 11;  // button text ink
inline constexpr uint8_t kBlue = 12;   // (75, 75, 151): pane fills
inline constexpr uint8_t kGreen = 13;  // (43, 207, 51): pressed buttons, objectives
inline constexpr uint8_t kYellow = 14; // (255, 220, 0): hovered buttons, messages
inline constexpr uint8_t kRed = 15;    // (210, 0, 0): text-only buttons, view outline

// ---- Light bank 16..127 (ramps run dark to light) ------------------------------------------
inline constexpr uint8_t kSand = 16;    // 16..23 sand and dust
inline constexpr uint8_t kGrass = 24;   // 24..31 grassland; 24 is the plain ground colour
inline constexpr uint8_t kHeight = 32;  // 32..47 relief, low to high (34 slope)
inline constexpr uint8_t kFoliage = 48; // 48..63 dark greens: woods, hedges
inline constexpr uint8_t kKhaki = 64;   // 64..71 khaki
inline constexpr uint8_t kOlive = 72;   // 72..79 olive drab (interface panels)
inline constexpr uint8_t kEarth = 80;   // 80..87 earth browns (83 is the unit shadow colour)
inline constexpr uint8_t kRock = 88;    // 88..95 rock and concrete greys
inline constexpr uint8_t kField = 96;   // 96..103 crops and fields
inline constexpr uint8_t kSteel = 104;  // 104..111 steel blue-grey (interface, vehicles)
inline constexpr uint8_t kFire = 112;   // 112..116 fire, dark red to yellow (cycles)
inline constexpr uint8_t kSignal = 117; // 117..119 signal light, cyan (cycles; 118 is a text ink)
inline constexpr uint8_t kWater = 120;  // 120..127 water, deep to light (cycles)
inline constexpr int kRampLength = 8;   // sand, grass, khaki, olive, earth, rock, field, steel
inline constexpr uint8_t kShadow = 83;  // every pixel under a unit shadow

// ---- Dark bank 128..239 --------------------------------------------------------------------
inline constexpr int kDarkOffset = 112;
inline constexpr uint8_t dark(uint8_t light) {
    return (light >= 16 && light <= 127) ? static_cast<uint8_t>(light + kDarkOffset) : light;
}

// ---- Effect colours 240..255 ---------------------------------------------------------------
inline constexpr uint8_t kFlame = 240; // 240..243 (240 is (239, 171, 35))
inline constexpr uint8_t kBlink = 244; // 244..249 (245 black)
inline constexpr uint8_t kSmoke = 250; // 250..254
inline constexpr uint8_t kTransparent = 255;

// The 256 colours as red, green, blue bytes.
const uint8_t* gamePalette();

// Nearest entry to a colour among first..last (inclusive) by squared distance, passing over the
// entries skipFirst..skipLast when given; 255 is never returned, so the result is always drawable.
uint8_t nearest(int r, int g, int b, int first = 0, int last = 254, int skipFirst = -1, int skipLast = -1);

// The order-of-battle editor's copy of these colours as C++ source (oobeditor/pictures/oob_game_palette.h),
// so the editor shows unit icons as the game does without linking the data builder. Written with
// "makedata --icon-palette <file>" whenever the colours above change.
std::string iconPaletteSource();

} // namespace makedata::pal
