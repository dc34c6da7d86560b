#pragma once
// The family of each unit class, which the rules, the computer player, the screens and the
// order-of-battle editor's icons and checks all read. Header only: the editor's file library links
// no game library.
#include <array>
#include <cstdint>
#include <initializer_list>

enum UnitFamily : uint8_t {
    kFamilyInvalid = 0,
    kFamilyArmour = 1,  // armoured vehicles, fortifications and armed aircraft
    kFamilyCarrier = 2, // armoured carriers
    kFamilyGun = 3,     // guns and heavy weapons
    kFamilyInfantry = 4,
    kFamilySupport = 5, // infantry support teams
    kFamilySoftTransport = 6,
    kFamilyOffMap = 7, // off-map and naval fire support
};

namespace class_tables {

// A run of class numbers, lo..hi inclusive; the per-class tables are written as runs.
struct ClassRange {
    int lo, hi;
};

constexpr void markClasses(std::array<uint8_t, 256>& t, std::initializer_list<ClassRange> rs, uint8_t value) {
    for (const ClassRange& r : rs)
        for (int c = r.lo; c <= r.hi; ++c)
            t[c] = value;
}

constexpr std::array<uint8_t, 256> makeClassFamily() {
    std::array<uint8_t, 256> t{};
    markClasses(t, {{0, 0},     {11, 15},   {17, 19},   {21, 22},   {30, 30},   {35, 39},
                    {44, 44},   {50, 50},   {52, 53},   {57, 57},   {59, 59},   {62, 62},
                    {102, 108}, {128, 132}, {134, 135}, {137, 139}, {159, 159}, {175, 175},
                    {203, 205}, {214, 215}, {221, 223}, {253, 253}},
                1);
    markClasses(t,
                {{23, 25},
                 {32, 34},
                 {41, 41},
                 {47, 47},
                 {120, 127},
                 {133, 133},
                 {136, 136},
                 {217, 217},
                 {219, 220},
                 {237, 239},
                 {245, 245},
                 {251, 251}},
                2);
    markClasses(t,
                {{5, 6},
                 {8, 9},
                 {16, 16},
                 {151, 154},
                 {157, 158},
                 {184, 184},
                 {196, 196},
                 {200, 202},
                 {236, 236},
                 {252, 252},
                 {255, 255}},
                3);
    markClasses(t, {{1, 1},     {3, 3},     {20, 20},   {40, 40},   {45, 45},   {49, 49},
                    {51, 51},   {54, 55},   {58, 58},   {63, 101},  {110, 119}, {140, 150},
                    {160, 164}, {166, 166}, {168, 174}, {178, 179}, {185, 192}, {195, 195},
                    {218, 218}, {224, 235}, {240, 243}, {246, 250}},
                4);
    markClasses(t,
                {{2, 2},
                 {4, 4},
                 {7, 7},
                 {29, 29},
                 {165, 165},
                 {176, 177},
                 {193, 194},
                 {206, 209},
                 {212, 213},
                 {244, 244},
                 {254, 254}},
                5);
    markClasses(t, {{26, 28}, {42, 42}, {48, 48}, {56, 56}, {60, 61}, {109, 109}, {167, 167}, {180, 183}}, 6);
    markClasses(t, {{10, 10}, {31, 31}, {43, 43}, {46, 46}, {155, 156}, {197, 199}, {210, 211}}, 7);
    t[216] = 0;
    return t;
}

} // namespace class_tables

// UnitFamily of each class; class 216 ("No Unit - ERROR!") alone has none (0).
inline constexpr std::array<uint8_t, 256> gClassFamily = class_tables::makeClassFamily();
