#include "tools/makedata/flags.h"

#include "tools/makedata/art_common.h"
#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace makedata {

using namespace pal;

namespace {

// ---- Flag designs ------------------------------------------------------------------------------
//
// A design is a list of drawing steps separated by ';', painted in order over a flag of 120 x 80
// units (x to the fly, y down; a unit is square at every size the pictures use). Colours are one
// letter (see inks()); a stripe colour may carry a weight, "R*2".
//
//   F c                      the whole flag
//   H c c ...  / V c c ...   horizontal / vertical stripes, top to bottom / hoist to fly
//   R c x0 y0 x1 y1          rectangle
//   P c x y x y x y ...      polygon
//   D c cx cy r              disc            E c cx cy rx ry      ellipse
//   S c cx cy r [n [k]]      star of n points (5), inner radius k * r (0.38), a point upward
//   C c cx cy r ix iy ir     crescent: the disc less the inner disc
//   L c x0 y0 x1 y1 w        band of width w along a segment
//   Q c c x0 y0 x1 y1 nx ny  chequers, the first colour in the top left cell
//   Z c x0 y0 x1 y1 nx ny r  a grid of dots (stars too small to draw)
//   N c [b]                  Nordic cross, with a border of b
//   U x0 y0 x1 y1            the Union flag in the rectangle
//   X [x0 y0 x1 y1]          clip the steps that follow to the rectangle (none: the whole flag)
//
// Pixels take the colour at their centre. So that nothing vanishes on a small flag, a stripe, a
// rectangle or a band thinner than a pixel still draws a line a pixel wide, an emblem (polygon,
// star, disc, ellipse, crescent) keeps at least the pixel under its centre, and stripes more than
// the pixels across them alternate as the flag's own stripes do.
struct Design {
    int nation, variant;
    const char* steps;
};

// The variants are those of the nation picture table: 0 is the plain picture, shown outside every
// dated window; the others follow the windows in the order the game tests them.
const Design kDesigns[] = {
    {1, 0, "H R W K; P A 50 32 60 36 70 32 66 46 60 51 54 46"}, // Egypt
    {2, 0, "H W R"},                                            // Poland
    {3, 0, "H R W K; S G 40 41 11; S G 80 41 11"},              // Syria
    {4, 0,
     "F W; R B 0 7 120 19; R B 0 61 120 73; L B 60 24 46 48 4; L B 46 48 74 48 4; L B 74 48 60 24 4;"
     "L B 60 56 46 32 4; L B 46 32 74 32 4; L B 74 32 60 56 4"}, // Israel
    {5, 0, "F W; D R 60 40 24"},                                 // Japan
    {6, 0, "V B W R"},                                           // France
    {7, 0, "U 0 0 120 80"},                                      // Great Britain
    {8, 0, "H K W G; P R 0 0 54 40 0 80"},                       // PLO
    {9, 0, "H K W G; P R 0 0 60 40 0 80; S W 22 40 7 7"},        // Jordan
    {10, 0, "H G W R; E R 60 40 4 7"},                           // Iran
    // The Soviet Union until August 1991, the Russian Federation after.
    {11, 0, "F R; S Y 22 9 5; C Y 22 26 10 25 23 8; L Y 15 35 28 21 3"},
    {11, 1, "H W B R"},
    {12, 0, "H R W R W R W R W R W R W R; R B 0 0 48 43; Z W 0 0 48 43 4 3 3"},                      // USA
    {13, 0, "F R; P Y 42 30 60 22 78 30 60 35; D Y 60 47 12; L R 49 47 71 47 2; L R 60 36 60 58 2"}, // USMC
    {14, 0, "F R; S Y 20 20 12; S Y 40 8 4; S Y 48 16 4; S Y 48 28 4; S Y 40 36 4"},                 // China
    {15, 0,
     "F B; U 0 0 60 40; S W 30 60 10 7; S W 90 66 6 7; S W 74 38 6 7; S W 90 14 6 7; S W 104 34 6 7;"
     "S W 97 48 4"},                                              // Australia
    {16, 0, "H G W R; P K 0 0 30 27 30 53 0 80"},                 // Gulf States (Kuwait)
    {17, 0, "H R W K; S G 32 41 10; S G 60 41 10; S G 88 41 10"}, // Iraq
    {18, 0, "H O W G; D B 60 40 8; D W 60 40 5"},                 // India
    {19, 0, "H B*4 W R*8 W B*4; D W 40 40 13; S R 40 40 12"},     // North Korea
    {20, 0,
     "F W; X 0 0 120 40; D R 60 40 16; X 0 40 120 80; D B 60 40 16; X; D R 52 40 8; D B 68 40 8;"
     "L K 21 24 31 10 8; L K 89 10 99 24 8; L K 21 56 31 70 8; L K 89 70 99 56 8"}, // South Korea
    {21, 0, "F R; R B 0 0 60 40; S W 30 20 14 12 0.6; D B 30 20 8; D W 30 20 6"},   // Taiwan
    {22, 0, "H G W K; R K 34 37 86 43"},                                            // Mujahideen
    {23, 0, "F R; S Y 60 40 22"},                                                   // North Vietnam
    {24, 0, "F Y; R R 0 25 120 31; R R 0 37 120 43; R R 0 49 120 55"},              // South Vietnam
    {25, 0, "F D; R W 0 0 30 80; C W 76 42 20 83 35 18; S W 87 29 7"},              // Pakistan
    // Afghanistan: the kingdom (and from 2002 the same tricolour again), the republic of 1974, the
    // red flag of 1978, the tricolours of 1980 and 1987, the Islamic State (1992, then with the
    // creed on the green), the white flag of 1997.
    {26, 0, "V K R G; D W 60 42 15; D R 60 42 11; P W 54 48 66 48 66 39 60 33 54 39"},
    {26, 1, "H K R G; P Y 8 10 18 15 28 10 25 21 18 24 11 21"},
    {26, 2, "F R; D Y 18 18 9; D R 18 18 6; S Y 18 6 4"},
    {26, 3, "H K R G; D Y 18 14 9; D B 18 14 5; S R 18 4 4"},
    {26, 4, "H K R G; D Y 18 14 9; D W 18 14 5"},
    {26, 5, "H G W K; D A 60 40 10; D W 60 40 7; R A 57 36 63 44"},
    {26, 6, "H G W K; R W 36 11 84 16; D A 60 40 10; D W 60 40 7; R A 57 36 63 44"},
    {26, 7, "F W; R K 22 28 98 34; R K 34 44 86 50"},
    {26, 8, "V K R G; D W 60 42 15; D R 60 42 11; P W 54 48 66 48 66 39 60 33 54 39"},
    {27, 0, "V K Y R"},    // Belgium
    {28, 0, "H R W B"},    // Netherlands
    {29, 0, "F R; N B W"}, // Norway
    // Canada: the Red Ensign until February 1965, the Maple Leaf after.
    {30, 0, "F R; U 0 0 60 40; P W 84 30 100 30 100 46 92 54 84 46; R R 84 30 100 36; D G 92 45 4"},
    {30, 1,
     "V R W*2 R; P R 60 18 64 27 70 25 68 35 77 31 79 35 72 42 74 46 62 44 62 55 58 55 58 44 46 46"
     " 48 42 41 35 43 31 52 35 50 25 56 27"},
    {31, 0, "H B W B W B W B W B; R B 0 0 44 44; R W 18 0 26 44; R W 0 18 44 26"}, // Greece
    {32, 0, "F R; C W 44 40 20 51 40 16; S W 70 40 9"},                            // Turkey
    // Spain: the eagle of the arms until 1981, the arms of the monarchy after.
    {33, 0,
     "H R Y*2 R; P K 44 28 54 34 60 26 66 34 76 28 72 48 60 56 48 48; P R 55 38 65 38 65 47 60 51 55 47"},
    {33, 1, "H R Y*2 R; R S 25 28 28 52; R S 48 28 51 52; Q R Y 30 28 46 48 2 2; P R 30 48 46 48 38 54"},
    {34, 0, "V G W R"},                                                                    // Italy
    {35, 0, "F R; N W"},                                                                   // Denmark
    {36, 0, "H K R Y; D A 60 40 14; D R 60 40 9; L A 54 46 66 34 3; C A 60 38 6 60 34 5"}, // East Germany
    {37, 0, "H W R; P B 0 0 60 40 0 80"},                                                  // Czechoslovakia
    {38, 0, "H R W G"},                                                                    // Hungary
    // Romania: the arms of the people's republic until December 1989, the plain tricolour after.
    {39, 0, "V B Y R; E G 60 41 9 11; P B 53 40 67 40 60 33; S R 60 28 4"},
    {39, 1, "V B Y R"},
    // Libya: the kingdom's flag until 1977, the plain green after.
    {40, 0, "H R K*2 G; C W 58 40 11 62 40 9; S W 68 40 4"},
    {40, 1, "F G"},
    // Yugoslavia: the red star until April 1992, the tricolour of the federal republic after.
    {41, 0, "H B W R; S Y 60 40 19; S R 60 40 15"},
    {41, 1, "H B W R"},
    {42, 0, "F G"},                                       // Green
    {43, 0, "F R"},                                       // Red
    {44, 0, "H K R Y"},                                   // West Germany
    {45, 0, "H L W L; S Y 60 40 9 16 0.55; D Y 60 40 5"}, // Argentina
    {46, 0, "H R W R"},                                   // Austria
    {47, 0,
     "F W; P N 26 36 44 30 60 28 78 24 96 16 88 28 92 34 76 40 60 44 40 44; L D 44 56 58 50 4; L D 76 56 62 "
     "50 4"},                                                                     // Cyprus
    {48, 0, "F G; P Y 10 40 60 8 110 40 60 72; D B 60 40 17; L W 44 35 76 45 3"}, // Brazil
    {49, 0, "H B W B W B; P R 0 0 52 40 0 80; S W 17 40 9"},                      // Cuba
    {50, 0, "V G W; C R 62 40 17 67 40 14; S R 71 40 7"},                         // Algeria
    {51, 0,
     "H W B R; P W 24 18 52 18 52 48 38 60 24 48; P R 27 21 49 21 49 47 38 56 27 47; R W 36 24 40 48;"
     "R W 31 29 45 32; R W 29 36 47 39; P B 28 45 48 45 48 48 38 55 28 48"}, // Slovakia
    // South Africa: the orange, white and blue flag before the window that opens in 1995, the flag
    // of 1994 in it.
    {52, 0, "H O W B; R R 47 32 55 46; R O 57 32 63 46; R R 65 32 73 46; R G 65 32 69 39"},
    {52, 1,
     "R R 0 0 120 40; R B 0 40 120 80; L W 0 0 56 40 26; L W 0 80 56 40 26; R W 56 27 120 53;"
     "L G 0 0 56 40 16; L G 0 80 56 40 16; R G 56 32 120 48; P Y 0 8 44 40 0 72; P K 0 15 34 40 0 65"},
    {53, 0, "F R; R W 53 16 67 64; R W 36 33 84 47"}, // Switzerland
    {54, 0, "H R W B*2 W R"},                         // Thailand
    {55, 0,
     "F R; E K 60 45 8 14; P K 60 36 82 18 80 36 66 50; P K 60 36 38 18 40 36 54 50; D K 54 25 4;"
     "D K 66 25 4"},                                                         // Albania
    {56, 0, "H R K; C Y 58 40 16 54 44 12; L Y 46 54 72 30 4; S Y 62 36 5"}, // Angola
    // Bosnia and Herzegovina: the lilies until February 1998, the flag with the stars after.
    {57, 0, "F W; P B 42 14 78 14 78 44 60 66 42 44; L W 42 14 78 56 6; D Y 68 27 4; D Y 52 44 4"},
    {57, 1,
     "F B; P Y 36 0 90 0 90 80; S W 28 6 4; S W 36 18 4; S W 44 30 4; S W 52 42 4; S W 60 54 4;"
     "S W 69 66 4; S W 77 78 4"},
    {58, 0,
     "H B R*2 B; R W 38 50 82 55; P W 42 50 48 30 54 50; P W 53 50 60 24 67 50; P W 66 50 72 30 78 50"}, // Cambodia
    {59, 0, "H W R; R B 0 0 40 40; S W 20 20 9"},                                         // Chile
    {60, 0, "H R W B; Q R W 50 24 70 50 4 5; P R 50 50 70 50 60 58"},                     // Croatia
    {61, 0, "V G W G"},                                                                   // Nigeria
    {62, 0, "V B Y R"},                                                                   // Chad
    {63, 0, "H G Y R"},                                                                   // Ethiopia
    {64, 0, "F D; R W 26 22 94 27; R W 34 31 86 35; L W 30 52 86 52 3; R W 84 48 88 57"}, // Saudi Arabia
    {65, 0, "F W; N B"},                                                                  // Finland
    {66, 0, "F B; N Y"},                                                                  // Sweden
    // Sudan: the blue, yellow and green tricolour until May 1970, the pan-Arab flag after.
    {67, 0, "H B Y G"},
    {67, 1, "H R W K; P G 0 0 42 40 0 80"},
    {68, 0, "H R W*2 R; P G 60 24 78 54 42 54; R N 57 54 63 58"}, // Lebanon
    // Kenya: the colony's blue ensign until December 1963, the flag of independence after.
    {69, 0, "F B; U 0 0 60 40; D W 90 40 11; D R 90 40 7"},
    {69, 1,
     "H K*6 W R*6 W G*6; L W 50 14 70 66 2; L W 70 14 50 66 2; E K 60 40 9 20; X 55 0 65 80;"
     "E R 60 40 9 20; X; D W 60 40 2"},
    {70, 0, "F G; R W 0 50 120 55; R R 0 55 120 65; R W 0 65 120 70"}, // Chechnya
    {71, 0, "H R W"},                                                  // Indonesia
    {72, 0, "H R B; S Y 60 40 20"},                                    // Viet Cong
    {73, 0, "V G*2 R*3; D Y 48 40 15; D R 48 40 10; R W 44 34 52 44"}, // Portugal
    // Malaya: a colonial blue ensign until May 1950, the striped flag of the federation after.
    {74, 0, "F B; U 0 0 60 40; D W 90 40 11; S Y 90 40 7"},
    {74, 1, "H R W R W R W R W R W R W R W; R B 0 0 60 46; C Y 24 23 14 29 23 12; S Y 42 23 10 14 0.45"},
    {75, 0, "H G Y R K R Y G; P K 0 0 52 40 0 80; P W 0 3 47 40 0 77; S R 16 40 9; D Y 17 40 3"}, // Zimbabwe
    {76, 0, "H R W K; P B 0 0 44 40 0 80; S R 15 40 8"}, // South Yemen
    // Yemen: the Yemen Arab Republic until April 1990, the united republic after.
    {77, 0, "H R W K; S G 60 40 8"},
    {77, 1, "H R W K"},
    {78, 0,
     "F G; R B 0 40 120 80; P R 0 0 120 40 0 80; D Y 26 40 12; D R 26 40 9; L Y 26 31 26 49 2"}, // Eritrea
    {79, 0, "H B Y"},                                                                            // Ukraine
    {80, 0,
     "F L; D W 60 40 18; D L 60 40 15; D W 60 40 10; L L 50 40 70 40 2; L L 60 30 60 50 2"}, // United Nations
    {81, 0, "H G*5 W K*5 W Y*5; P R 0 0 50 40 0 80; S Y 16 40 9"},                           // Mozambique
    {82, 0, "H Y*2 B R; E A 60 40 8 10; P N 46 31 60 27 74 31 60 34"},                       // Ecuador
    {83, 0, "H B W B; D G 60 40 9; D W 60 40 7; P Y 54 44 66 44 60 34"},                     // El Salvador
    {84, 0, "H B W B; D Y 60 40 9; D W 60 40 7; P B 54 44 66 44 60 34"},                     // Nicaragua
    {85, 0, "V R W R"},                                                                      // Peru
    // Rhodesia: the blue ensign of Southern Rhodesia (before 1953 and in 1980), the ensign of the
    // federation, the sky-blue ensign of 1964, the green and white flag, and Zimbabwe Rhodesia's.
    {86, 0, "F B; U 0 0 60 40; P G 84 28 100 28 100 46 92 54 84 46; R W 84 28 100 34; D R 92 31 2"},
    {86, 1,
     "F B; U 0 0 60 40; P K 84 28 100 28 100 46 92 54 84 46; D Y 92 33 5; L W 86 42 98 42 2; L W 86 48 98 48 "
     "2"},
    {86, 2, "F L; U 0 0 60 40; P G 84 28 100 28 100 46 92 54 84 46; R W 84 28 100 34; D R 92 31 2"},
    {86, 3, "V G W G; P G 52 28 68 28 68 46 60 54 52 46; R W 52 28 68 33; D Y 60 23 3"},
    {86, 4, "H R W*2 G; R K 0 0 34 80; P Y 14 28 22 30 22 52 14 52"},
    {87, 0, "H W G R"},                                                                     // Bulgaria
    {88, 0, "F L; S W 60 40 16"},                                                           // Somalia
    {89, 0, "F G; P B 120 0 120 80 0 80; L Y 0 80 120 0 28; L K 0 80 120 0 18"},            // Tanzania
    {90, 0, "H K Y R K Y R; D W 60 40 14; P S 54 50 58 32 66 30 68 36 62 50; D R 66 30 2"}, // Uganda
    {91, 0, "H W B W B W B W B W; R W 0 0 48 44; S Y 24 22 13 16 0.6; D Y 24 22 7"},        // Uruguay
    {92, 0, "H R W B; D Y 60 40 8; D W 60 40 6; S Y 60 40 4"},                              // Paraguay
    // The second force of a nation: yellow and black quarters, no nation's flag.
    {kSecondForce, 0, "Q Y K 0 0 120 80 2 2"},
};

// The default picture (unknown nations), as the nation picture table gives them nation 43's frames.
constexpr int kDefaultNation = 43;

// A flag colour: a palette entry, or two dithered for a colour the palette lacks.
struct Ink {
    uint8_t a = kBlack, b = kBlack;
};

// The nearest entry that stays put while the palette cycles (so not the fire, signal and water
// ramps, their dark twins and the effect colours).
uint8_t steady(int r, int g, int b) {
    return nearest(r, g, b, 0, 223, kFire, 127);
}

bool inkOf(char letter, Ink* out) {
    auto solid = [&](int r, int g, int b) {
        out->a = out->b = steady(r, g, b);
        return true;
    };
    switch (letter) {
    case 'K':
        return solid(0, 0, 0); // black
    case 'W':
        return solid(255, 255, 255); // white
    case 'R':
        return solid(210, 0, 0); // red
    case 'B':
        return solid(0, 56, 168); // blue
    case 'L':
        return solid(160, 185, 215); // light blue
    case 'G':
        return solid(0, 180, 60); // green
    case 'D':
        return solid(0, 110, 50); // dark green
    case 'Y':
        return solid(255, 220, 0); // yellow
    case 'A':
        return solid(212, 175, 55); // gold
    case 'N':
        return solid(180, 110, 50); // copper, brown
    case 'S':
        return solid(160, 160, 160); // grey
    case 'O':
        return solid(255, 153, 51); // orange, saffron
    default:
        return false;
    }
}

enum class Kind { Stripes, Rect, Poly, Ellipse, Crescent, Band, Chequer, Dots };

struct Clip {
    double x0 = 0, y0 = 0, x1 = 120, y1 = 80;
};

struct Step {
    Kind kind = Kind::Rect;
    Ink ink, ink2;
    std::vector<double> v; // the numbers of the kind (polygon: x, y pairs; stripes: the edges)
    std::vector<Ink> inks; // stripes: one a stripe
    bool across = false;   // stripes: horizontal ones
    Clip clip;
    bool keep = false;     // drawn at least a pixel wide (emblems: their centre pixel)
    double cx = 0, cy = 0; // the centre of an emblem
};

bool inPolygon(const std::vector<double>& v, double x, double y) {
    bool in = false;
    const size_t n = v.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

bool inEllipse(double cx, double cy, double rx, double ry, double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The ink of a point of the step, or nullptr when the step does not cover it.
const Ink* cover(const Step& s, double x, double y) {
    if (x < s.clip.x0 || x >= s.clip.x1 || y < s.clip.y0 || y >= s.clip.y1) return nullptr;
    const std::vector<double>& v = s.v;
    switch (s.kind) {
    case Kind::Stripes:
        return nullptr; // drawn by rows or columns, see nationFlag()
    case Kind::Rect:
        return x >= v[0] && x < v[2] && y >= v[1] && y < v[3] ? &s.ink : nullptr;
    case Kind::Poly:
        return inPolygon(v, x, y) ? &s.ink : nullptr;
    case Kind::Ellipse:
        return inEllipse(v[0], v[1], v[2], v[3], x, y) ? &s.ink : nullptr;
    case Kind::Crescent:
        return inEllipse(v[0], v[1], v[2], v[2], x, y) && !inEllipse(v[3], v[4], v[5], v[5], x, y) ? &s.ink
                                                                                                   : nullptr;
    case Kind::Band: {
        const double dx = v[2] - v[0], dy = v[3] - v[1];
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((x - v[0]) * dx + (y - v[1]) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (v[0] + t * dx), ey = y - (v[1] + t * dy);
        return ex * ex + ey * ey <= v[4] * v[4] / 4 ? &s.ink : nullptr;
    }
    case Kind::Chequer: {
        if (x < v[0] || x >= v[2] || y < v[1] || y >= v[3]) return nullptr;
        const int i = int((x - v[0]) * v[4] / (v[2] - v[0])), j = int((y - v[1]) * v[5] / (v[3] - v[1]));
        return (i + j) % 2 == 0 ? &s.ink : &s.ink2;
    }
    case Kind::Dots: {
        if (x < v[0] || x >= v[2] || y < v[1] || y >= v[3]) return nullptr;
        const double sx = (v[2] - v[0]) / v[4], sy = (v[3] - v[1]) / v[5];
        const double ix = std::floor((x - v[0]) / sx), iy = std::floor((y - v[1]) / sy);
        return inEllipse(v[0] + (ix + 0.5) * sx, v[1] + (iy + 0.5) * sy, v[6], v[6], x, y) ? &s.ink : nullptr;
    }
    }
    return nullptr;
}

// Parses a design into steps; false with the fault in *error.
bool parseDesign(const std::string& text, std::vector<Step>* out, std::string* error) {
    Clip clip;
    std::istringstream all(text);
    std::string part;
    auto fail = [&](const std::string& why) {
        *error = "\"" + part + "\": " + why;
        return false;
    };
    while (std::getline(all, part, ';')) {
        std::istringstream in(part);
        std::vector<std::string> tok;
        for (std::string t; in >> t;)
            tok.push_back(t);
        if (tok.empty()) continue;
        const std::string op = tok[0];
        // The numbers from token `first` on, exactly `count` of them (-1: any number).
        auto numbers = [&](size_t first, int count, std::vector<double>* v) {
            if (count >= 0 && tok.size() != first + size_t(count)) return false;
            for (size_t i = first; i < tok.size(); ++i) {
                char* end = nullptr;
                const double d = std::strtod(tok[i].c_str(), &end);
                if (end == tok[i].c_str() || *end != '\0') return false;
                v->push_back(d);
            }
            return true;
        };
        auto rect = [&](const Ink& ink, double x0, double y0, double x1, double y1) {
            Step s;
            s.kind = Kind::Rect;
            s.ink = ink;
            s.v = {x0, y0, x1, y1};
            s.clip = clip;
            s.keep = true;
            out->push_back(s);
        };
        auto band = [&](const Ink& ink, double x0, double y0, double x1, double y1, double w) {
            Step s;
            s.kind = Kind::Band;
            s.ink = ink;
            s.v = {x0, y0, x1, y1, w};
            s.clip = clip;
            s.keep = true;
            out->push_back(s);
        };
        if (op == "U") {
            std::vector<double> v;
            if (!numbers(1, 4, &v)) return fail("U takes a rectangle");
            Ink blue, white, red;
            inkOf('B', &blue);
            inkOf('W', &white);
            inkOf('R', &red);
            const Clip saved = clip;
            clip = {std::max(v[0], saved.x0), std::max(v[1], saved.y0), std::min(v[2], saved.x1),
                    std::min(v[3], saved.y1)};
            const double h = v[3] - v[1], cx = (v[0] + v[2]) / 2, cy = (v[1] + v[3]) / 2;
            rect(blue, v[0], v[1], v[2], v[3]);
            band(white, v[0], v[1], v[2], v[3], h * 0.2);
            band(white, v[0], v[3], v[2], v[1], h * 0.2);
            band(red, v[0], v[1], v[2], v[3], h * 0.09);
            band(red, v[0], v[3], v[2], v[1], h * 0.09);
            // On a small flag the thin red diagonals would outweigh the blue: they may go.
            out->rbegin()[0].keep = out->rbegin()[1].keep = false;
            rect(white, cx - h / 6, v[1], cx + h / 6, v[3]);
            rect(white, v[0], cy - h / 6, v[2], cy + h / 6);
            rect(red, cx - h * 0.1, v[1], cx + h * 0.1, v[3]);
            rect(red, v[0], cy - h * 0.1, v[2], cy + h * 0.1);
            clip = saved;
            continue;
        }
        if (op == "X") {
            std::vector<double> v;
            if (tok.size() == 1) {
                clip = Clip{};
            } else if (numbers(1, 4, &v)) {
                clip = {v[0], v[1], v[2], v[3]};
            } else {
                return fail("X takes a rectangle or nothing");
            }
            continue;
        }
        if (tok.size() < 2) return fail("no colour");
        if (op == "H" || op == "V") {
            Step st;
            st.kind = Kind::Stripes;
            st.across = op == "H";
            st.clip = clip;
            std::vector<int> weights;
            int total = 0;
            for (size_t i = 1; i < tok.size(); ++i) {
                const std::string& t = tok[i];
                Ink ink;
                if (!inkOf(t[0], &ink)) return fail("bad colour " + t);
                int weight = 1;
                if (t.size() > 1) {
                    if (t.size() < 3 || t[1] != '*' || !std::isdigit(static_cast<unsigned char>(t[2])))
                        return fail("bad stripe " + t);
                    weight = std::atoi(t.c_str() + 2);
                    if (weight < 1) return fail("bad stripe " + t);
                }
                total += weight;
                weights.push_back(weight);
                st.inks.push_back(ink);
            }
            const double length = st.across ? 80.0 : 120.0;
            int at = 0;
            st.v.push_back(0);
            for (int wgt : weights) {
                at += wgt;
                st.v.push_back(at * length / total);
            }
            out->push_back(st);
            continue;
        }
        Ink ink;
        if (tok[1].size() != 1 || !inkOf(tok[1][0], &ink)) return fail("bad colour " + tok[1]);
        std::vector<double> v;
        Step s;
        s.ink = ink;
        s.clip = clip;
        if (op == "F") {
            if (tok.size() != 2) return fail("F takes a colour");
            rect(ink, 0, 0, 120, 80);
        } else if (op == "R") {
            if (!numbers(2, 4, &v) || v[2] <= v[0] || v[3] <= v[1]) return fail("R takes a rectangle");
            rect(ink, v[0], v[1], v[2], v[3]);
        } else if (op == "L") {
            if (!numbers(2, 5, &v) || v[4] <= 0) return fail("L takes a segment and a width");
            band(ink, v[0], v[1], v[2], v[3], v[4]);
        } else if (op == "N") {
            Ink border;
            const bool bordered = tok.size() == 3;
            if (tok.size() > 3 || (bordered && (tok[2].size() != 1 || !inkOf(tok[2][0], &border))))
                return fail("N takes one or two colours");
            if (bordered) {
                rect(border, 30, 0, 50, 80);
                rect(border, 0, 30, 120, 50);
                rect(ink, 35, 0, 45, 80);
                rect(ink, 0, 35, 120, 45);
            } else {
                rect(ink, 34, 0, 46, 80);
                rect(ink, 0, 34, 120, 46);
            }
        } else if (op == "P") {
            if (!numbers(2, -1, &v) || v.size() < 6 || v.size() % 2)
                return fail("P takes three points or more");
            s.kind = Kind::Poly;
            s.v = v;
            s.keep = true;
            for (size_t i = 0; i < v.size(); i += 2) {
                s.cx += v[i] * 2 / double(v.size());
                s.cy += v[i + 1] * 2 / double(v.size());
            }
            out->push_back(s);
        } else if (op == "S") {
            if (!numbers(2, -1, &v) || v.size() < 3 || v.size() > 5 || v[2] <= 0)
                return fail("S takes cx cy r [n [k]]");
            const int points = v.size() > 3 ? int(v[3]) : 5;
            const double k = v.size() > 4 ? v[4] : 0.38;
            if (points < 3 || k <= 0 || k >= 1) return fail("bad star");
            s.kind = Kind::Poly;
            s.keep = true;
            s.cx = v[0];
            s.cy = v[1];
            for (int i = 0; i < 2 * points; ++i) {
                const double a = 3.14159265358979323846 * i / points, r = i % 2 ? v[2] * k : v[2];
                s.v.push_back(v[0] + r * std::sin(a));
                s.v.push_back(v[1] - r * std::cos(a));
            }
            out->push_back(s);
        } else if (op == "D" || op == "E") {
            if (!numbers(2, op == "D" ? 3 : 4, &v)) return fail(op + " takes a centre and radii");
            if (op == "D") v.push_back(v[2]);
            if (v[2] <= 0 || v[3] <= 0) return fail("bad radius");
            s.kind = Kind::Ellipse;
            s.v = v;
            s.keep = true;
            s.cx = v[0];
            s.cy = v[1];
            out->push_back(s);
        } else if (op == "C") {
            if (!numbers(2, 6, &v) || v[2] <= 0 || v[5] <= 0) return fail("C takes two discs");
            s.kind = Kind::Crescent;
            s.v = v;
            s.keep = true;
            // The thickest part of the crescent lies away from the inner disc.
            const double dx = v[0] - v[3], dy = v[1] - v[4], d = std::max(1e-9, std::hypot(dx, dy));
            const double depth = (v[2] + (d - v[5])) / 2;
            s.cx = v[0] + dx / d * (v[2] - depth / 2);
            s.cy = v[1] + dy / d * (v[2] - depth / 2);
            out->push_back(s);
        } else if (op == "Q") {
            if (tok.size() < 3 || tok[2].size() != 1 || !inkOf(tok[2][0], &s.ink2) || !numbers(3, 6, &v) ||
                v[2] <= v[0] || v[3] <= v[1] || v[4] < 1 || v[5] < 1)
                return fail("Q takes two colours, a rectangle and the cells");
            s.kind = Kind::Chequer;
            s.v = v;
            out->push_back(s);
        } else if (op == "Z") {
            if (!numbers(2, 7, &v) || v[2] <= v[0] || v[3] <= v[1] || v[4] < 1 || v[5] < 1 || v[6] <= 0)
                return fail("Z takes a rectangle, the dots and a radius");
            s.kind = Kind::Dots;
            s.v = v;
            out->push_back(s);
        } else {
            return fail("unknown step " + op);
        }
    }
    if (out->empty()) {
        *error = "empty design";
        return false;
    }
    return true;
}

const char* designOf(int nation, int variant) {
    const char* plain = nullptr;
    for (const Design& d : kDesigns) {
        if (d.nation != nation) continue;
        if (d.variant == variant) return d.steps;
        if (d.variant == 0) plain = d.steps;
    }
    if (plain) return plain;
    for (const Design& d : kDesigns)
        if (d.nation == kDefaultNation && d.variant == 0) return d.steps;
    return "F R";
}

} // namespace

Canvas nationFlag(int nation, int variant, int w, int h) {
    Canvas c(w, h, kBlack);
    std::vector<Step> steps;
    std::string error;
    if (!parseDesign(designOf(nation, variant), &steps, &error)) return c; // checkFlagDesigns tells
    const int iw = w - 2, ih = h - 2;
    if (iw <= 0 || ih <= 0) return c;
    const double sx = 120.0 / iw, sy = 80.0 / ih;
    auto paint = [&](const Step& s, int x, int y, const Ink& ink) {
        const double u = (x + 0.5) * sx, v = (y + 0.5) * sy;
        if (u < s.clip.x0 || u >= s.clip.x1 || v < s.clip.y0 || v >= s.clip.y1) return;
        c.set(x + 1, y + 1, ((x + y) & 1) ? ink.b : ink.a);
    };
    // The pixels whose centres lie in a..b on an axis of n pixels of `step` units, or, when the
    // span is thinner than that, the pixel that holds its middle.
    auto span = [](double a, double b, double step, int n, int* first, int* last) {
        *first = std::max(0, int(std::ceil(a / step - 0.5)));
        *last = std::min(n - 1, int(std::ceil(b / step - 0.5)) - 1);
        if (*first > *last) *first = *last = std::clamp(int((a + b) / 2 / step), 0, n - 1);
    };
    for (const Step& s : steps) {
        if (s.kind == Kind::Stripes) {
            const int n = int(s.inks.size()), pixels = s.across ? ih : iw;
            auto line = [&](int i, const Ink& ink) {
                for (int k = 0; k < (s.across ? iw : ih); ++k)
                    paint(s, s.across ? k : i, s.across ? i : k, ink);
            };
            if (n <= pixels) {
                for (int k = 0; k < n; ++k) {
                    int first, last;
                    span(s.v[size_t(k)], s.v[size_t(k) + 1], s.across ? sy : sx, pixels, &first, &last);
                    for (int i = first; i <= last; ++i)
                        line(i, s.inks[size_t(k)]);
                }
            } else {
                // More stripes than pixels: every pixel line takes a stripe of its own parity near
                // its place, so alternating stripes stay alternating.
                for (int i = 0; i < pixels; ++i) {
                    const double at = pixels > 1 ? double(i) * (n - 1) / (pixels - 1) : 0.0;
                    int k = int(std::lround(at));
                    if ((k - i) % 2 != 0) k = at > k ? k + 1 : k - 1;
                    line(i, s.inks[size_t(std::clamp(k, 0, n - 1))]);
                }
            }
            continue;
        }
        bool any = false;
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x)
                if (const Ink* ink = cover(s, (x + 0.5) * sx, (y + 0.5) * sy)) {
                    paint(s, x, y, *ink);
                    any = true;
                }
        if (any || !s.keep) continue;
        if (s.kind == Kind::Rect) {
            const double x0 = std::max(s.v[0], s.clip.x0), x1 = std::min(s.v[2], s.clip.x1);
            const double y0 = std::max(s.v[1], s.clip.y0), y1 = std::min(s.v[3], s.clip.y1);
            if (x0 >= x1 || y0 >= y1) continue;
            int fx, lx, fy, ly;
            span(x0, x1, sx, iw, &fx, &lx);
            span(y0, y1, sy, ih, &fy, &ly);
            Step unclipped = s;
            unclipped.clip = Clip{};
            for (int y = fy; y <= ly; ++y)
                for (int x = fx; x <= lx; ++x)
                    paint(unclipped, x, y, s.ink);
        } else if (s.kind == Kind::Band) {
            // A line one pixel wide along the middle of the band.
            const double len = std::hypot((s.v[2] - s.v[0]) / sx, (s.v[3] - s.v[1]) / sy);
            const int n = std::max(1, int(std::ceil(len * 2)));
            for (int k = 0; k <= n; ++k) {
                const double u = s.v[0] + (s.v[2] - s.v[0]) * k / n, v = s.v[1] + (s.v[3] - s.v[1]) * k / n;
                if (u < s.clip.x0 || u >= s.clip.x1 || v < s.clip.y0 || v >= s.clip.y1) continue;
                const int x = std::clamp(int(u / sx), 0, iw - 1), y = std::clamp(int(v / sy), 0, ih - 1);
                c.set(x + 1, y + 1, ((x + y) & 1) ? s.ink.b : s.ink.a);
            }
        } else if (s.cx >= s.clip.x0 && s.cx < s.clip.x1 && s.cy >= s.clip.y0 && s.cy < s.clip.y1) {
            const int x = std::clamp(int(s.cx / sx), 0, iw - 1), y = std::clamp(int(s.cy / sy), 0, ih - 1);
            c.set(x + 1, y + 1, ((x + y) & 1) ? s.ink.b : s.ink.a);
        }
    }
    return c;
}

Canvas neutralFlag(int w, int h) {
    // White with a grey band: nobody's colours.
    Canvas c(w, h, kWhite);
    c.rect(0, h / 2 - h / 8, w, std::max(1, h / 4), kGrey6);
    c.box(0, 0, w, h, kBlack);
    return c;
}

bool checkFlagDesigns(std::string* error) {
    for (const Design& d : kDesigns) {
        std::vector<Step> steps;
        std::string why;
        if (!parseDesign(d.steps, &steps, &why)) {
            *error =
                "nation " + std::to_string(d.nation) + " variant " + std::to_string(d.variant) + ": " + why;
            return false;
        }
    }
    return true;
}

bool readNationPictures(const Ctx& ctx, std::vector<NationPicture>* out) {
    std::string text;
    if (!ctx.readSource("interface/nation_pictures.txt", &text)) return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        NationPicture p{};
        if (!(ls >> p.nation >> p.button >> p.badge >> p.variant) || p.badge < 0 || p.button < 0) {
            ctx.error("interface/nation_pictures.txt: bad line \"" + line + "\"");
            return false;
        }
        out->push_back(p);
    }
    return true;
}

std::map<int, std::pair<int, int>> flagsByBadge(const std::vector<NationPicture>& table, int last) {
    std::map<int, std::pair<int, int>> out;
    // The last row naming a frame wins, as it does for the nation buttons.
    for (const NationPicture& p : table)
        if (p.badge <= last) out[p.badge] = {p.nation, p.variant};
    for (int f = 0; f <= last; ++f)
        if (!out.count(f)) out[f] = {1000 + f, 0};
    return out;
}

namespace {

// With TQZ_ART_SHEETS set: "flags.png", every row of the nation picture table ("nation.variant")
// with its flag at button, badge and unit flag size, side by side.
bool buildFlagSheet(const Ctx& ctx) {
    if (art::sheetFolder().empty()) return true;
    std::vector<NationPicture> table;
    if (!readNationPictures(ctx, &table)) return false;
    std::vector<art::Pic> pics;
    std::vector<std::string> names;
    for (const NationPicture& p : table) {
        art::Pic pic;
        pic.c = Canvas(40 + 3 + 30 + 3 + 11, 26);
        pic.c.blit(nationFlag(p.nation, p.variant, 40, 26), 0, 0);
        pic.c.blit(nationFlag(p.nation, p.variant, 30, 20), 43, 0);
        pic.c.blit(nationFlag(p.nation, p.variant, 11, 8), 76, 0);
        pics.push_back(std::move(pic));
        names.push_back(std::to_string(p.nation) + "." + std::to_string(p.variant));
    }
    std::vector<std::pair<std::string, const art::Pic*>> items;
    for (size_t i = 0; i < pics.size(); ++i)
        items.push_back({names[i], &pics[i]});
    art::writeSheet("flags", items, 2, 1400);
    return true;
}
MAKEDATA_BUILDER("flag-sheet", buildFlagSheet);

} // namespace

} // namespace makedata
