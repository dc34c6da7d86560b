#include "tools/makedata/palette.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace makedata::pal {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
            static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

struct Table {
    std::array<uint8_t, 768> rgb{};

    void set(int i, Rgb c) {
        rgb[i * 3] = static_cast<uint8_t>(c.r);
        rgb[i * 3 + 1] = static_cast<uint8_t>(c.g);
        rgb[i * 3 + 2] = static_cast<uint8_t>(c.b);
    }
    void ramp(int first, int count, Rgb from, Rgb to) {
        for (int k = 0; k < count; ++k)
            set(first + k, mix(from, to, count > 1 ? double(k) / (count - 1) : 0.0));
    }
    Rgb get(int i) const { return {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}; }

    Table() {
        // System colours: the same entries the order-of-battle editor's icon palette fixes.
        static const int greys[12] = {0, 23, 43, 67, 91, 115, 139, 159, 183, 207, 231, 255};
        for (int i = 0; i < 12; ++i)
            set(i, {greys[i], greys[i], greys[i]});
        set(12, {75, 75, 151});
        set(13, {43, 207, 51});
        set(14, {255, 220, 0});
        set(15, {210, 0, 0});

        ramp(kSand, 8, {96, 84, 60}, {232, 214, 168});
        // Grassland: 24 plain ground, 25 higher ground, 28 mud, 30 rough, 31 grass.
        const Rgb grass[8] = {{98, 122, 58}, {110, 126, 62}, {84, 110, 50},  {124, 140, 72},
                              {112, 98, 60}, {136, 150, 84}, {118, 112, 70}, {92, 140, 52}};
        for (int k = 0; k < 8; ++k)
            set(kGrass + k, grass[k]);
        // Relief: green lowland through brown hills to pale summits.
        ramp(32, 5, {112, 132, 66}, {140, 134, 76});
        ramp(36, 5, {140, 134, 76}, {156, 132, 90});
        ramp(40, 5, {156, 132, 90}, {176, 160, 124});
        ramp(44, 4, {176, 160, 124}, {214, 206, 186});
        ramp(kFoliage, 16, {22, 40, 18}, {110, 150, 70});
        ramp(kKhaki, 8, {72, 64, 40}, {214, 200, 150});
        ramp(kOlive, 8, {40, 46, 24}, {150, 158, 104});
        ramp(kEarth, 8, {44, 30, 18}, {176, 140, 96});
        set(kShadow, {36, 38, 30});
        ramp(kRock, 8, {48, 48, 46}, {190, 188, 180});
        const Rgb field[8] = {{150, 160, 70}, {176, 168, 80}, {58, 96, 40},    {128, 140, 60},
                              {120, 140, 84}, {190, 170, 90}, {200, 190, 120}, {140, 110, 60}};
        for (int k = 0; k < 8; ++k)
            set(kField + k, field[k]);
        ramp(kSteel, 8, {40, 46, 54}, {186, 196, 206});
        const Rgb fire[5] = {{120, 20, 0}, {180, 40, 0}, {230, 90, 0}, {255, 150, 20}, {255, 220, 80}};
        for (int k = 0; k < 5; ++k)
            set(kFire + k, fire[k]);
        set(117, {0, 120, 160});
        set(118, {90, 225, 255});
        set(119, {0, 170, 210});
        // Water: close blues, so the cycling shimmers rather than flashes.
        const Rgb water[8] = {{30, 60, 120}, {36, 70, 132}, {44, 82, 144}, {52, 92, 156},
                              {44, 82, 144}, {36, 70, 132}, {40, 76, 138}, {48, 88, 150}};
        for (int k = 0; k < 8; ++k)
            set(kWater + k, water[k]);

        // Dark bank: the same colours at a little over half brightness, slightly cooled, which reads
        // as both "in shadow" and "not seen".
        for (int i = 16; i <= 127; ++i) {
            Rgb c = get(i);
            set(i + kDarkOffset, {c.r * 52 / 100, c.g * 54 / 100, c.b * 60 / 100});
        }

        const Rgb effects[16] = {{239, 171, 35},  {255, 120, 20},  {220, 60, 10},   {255, 210, 90},
                                 {255, 255, 255}, {0, 0, 0},       {255, 60, 60},   {0, 0, 0},
                                 {255, 255, 0},   {0, 0, 0},       {90, 90, 90},    {120, 120, 118},
                                 {150, 150, 146}, {180, 180, 176}, {210, 210, 206}, {236, 236, 232}};
        for (int k = 0; k < 16; ++k)
            set(240 + k, effects[k]);
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

const uint8_t* gamePalette() {
    return table().rgb.data();
}

uint8_t nearest(int r, int g, int b, int first, int last, int skipFirst, int skipLast) {
    if (first < 0) first = 0;
    if (last > 254) last = 254;
    const uint8_t* p = gamePalette();
    int best = first;
    long bestD = -1;
    for (int i = first; i <= last; ++i) {
        if (i >= skipFirst && i <= skipLast) continue;
        long dr = p[i * 3] - r, dg = p[i * 3 + 1] - g, db = p[i * 3 + 2] - b;
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

std::string iconPaletteSource() {
    std::string s =
        "#pragma once\n"
        "// The game palette (\"palette.lbm\" of the default data) as RGB triples, entry by entry.\n"
        "// Generated by the data builder (makedata --icon-palette <this file>): do not edit.\n"
        "#include <cstdint>\n\n"
        "// clang-format off\n"
        "inline constexpr uint8_t kOobGamePalette[768] = {\n";
    const uint8_t* p = gamePalette();
    for (int i = 0; i < 256; ++i) {
        char row[48];
        std::snprintf(row, sizeof row, "    %3d, %3d, %3d, // %d\n", p[i * 3], p[i * 3 + 1], p[i * 3 + 2], i);
        s += row;
    }
    s += "};\n// clang-format on\n";
    return s;
}

} // namespace makedata::pal
