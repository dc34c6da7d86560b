/*
 * Turns a nation number into its button frame, flag sprite code or badge frame. Two tables give
 * the plain answer, then a list of date windows may replace button and badge together before the
 * requested kind is picked out. Nothing is kept between calls, so the result follows whatever
 * battle date isAvailableOnBattleDate tests at that moment.
 */
#include "mapview/nation.h"

#include "state/helpers.h"

namespace {

// Badge frames of nations 0..92 (0 and unlisted: 43).
constexpr int16_t kBadge[93] = {
    43,  3,  2,  1,  4,  5,   6,  7,  8,  9,   10,  11,  12,  13,  14,  15,  16,  17,  18,
    19,  20, 21, 22, 23, 24,  25, 95, 27, 28,  29,  104, 31,  32,  33,  34,  35,  36,  37,
    38,  39, 40, 41, 42, 43,  0,  44, 45, 113, 47,  48,  114, 50,  51,  53,  54,  55,  56,
    106, 58, 59, 60, 61, 115, 63, 64, 65, 66,  116, 68,  118, 71,  72,  73,  74,  120, 82,
    77,  78, 79, 80, 81, 84,  85, 86, 88, 89,  90,  103, 107, 108, 109, 122, 123,
};
// First button frames of nations 0..92 (0, 43 and unlisted: 228).
constexpr int16_t kButton[93] = {
    228, 18,  23,  28,  33,  38,  43,  48,  53,  58,  63,  68,  73,  78,  83,  88,  93,  98,  103,
    108, 113, 118, 123, 128, 133, 138, 552, 148, 153, 158, 602, 168, 173, 178, 183, 188, 193, 198,
    203, 208, 213, 218, 223, 228, 13,  295, 300, 642, 310, 315, 647, 325, 330, 340, 345, 350, 355,
    607, 365, 370, 375, 380, 652, 390, 395, 400, 405, 657, 415, 667, 597, 435, 440, 445, 677, 460,
    465, 470, 476, 481, 486, 496, 501, 506, 516, 521, 527, 592, 617, 622, 627, 687, 692,
};

// One override: while the battle date lies in the window, both pictures replace the table values.
// The windows listed for nations 26 and 86 follow on without overlapping, so row order matters
// only if an overlapping row is added.
struct DateVariant {
    int16_t nation;
    int16_t fromMonth, fromYear, toMonth, toYear;
    int16_t button, badge;
};
// The first window that holds the battle date wins.
constexpr DateVariant kVariants[] = {
    {11, 8, 91, 12, 120, 320, 49},  {26, 1, 74, 12, 77, 557, 96},   {26, 1, 78, 12, 79, 562, 97},
    {26, 1, 80, 12, 86, 567, 98},   {26, 1, 87, 12, 91, 572, 99},   {26, 1, 92, 12, 94, 577, 100},
    {26, 1, 95, 12, 96, 582, 101},  {26, 1, 97, 1, 102, 587, 102},  {26, 2, 102, 12, 120, 552, 95},
    {30, 2, 65, 12, 120, 163, 30},  {33, 1, 81, 12, 120, 335, 52},  {39, 12, 89, 12, 120, 637, 112},
    {40, 1, 77, 12, 120, 420, 69},  {41, 4, 92, 12, 120, 632, 110}, {52, 1, 95, 12, 120, 455, 76},
    {57, 2, 98, 12, 120, 360, 57},  {67, 5, 70, 12, 120, 662, 117}, {69, 12, 63, 12, 120, 672, 119},
    {74, 5, 50, 12, 120, 682, 121}, {77, 4, 90, 12, 120, 491, 83},  {86, 1, 53, 12, 63, 532, 91},
    {86, 1, 64, 4, 65, 537, 92},    {86, 5, 65, 4, 79, 542, 93},    {86, 5, 79, 12, 79, 547, 94},
};

} // namespace

// For nation 11 the tables give button 68 and badge 11; inside its window these become 320 and 49,
// so kind 2 returns 9749.
int16_t getNationPictureFrame(int16_t nation, int16_t kind) {
    if (kind < 1 || kind > 3) return -1;
    int16_t button = 228, badge = 43;
    if (nation == 100) {
        badge = 105;
    } else if (nation >= 1 && nation <= 92) {
        // The range test keeps the index inside the 93 entries; other numbers keep the defaults
        // 228 and 43.
        button = kButton[nation];
        badge = kBadge[nation];
    }
    // Nation 100 has no row here, so its badge stays 105 on every date.
    for (const DateVariant& v : kVariants) {
        if (v.nation != nation) continue;
        if (isAvailableOnBattleDate(v.fromMonth, v.fromYear, v.toMonth, v.toYear)) {
            button = v.button;
            badge = v.badge;
            break;
        }
    }
    if (kind == 1) return button;
    if (kind == 2) return static_cast<int16_t>(9700 + badge);
    return badge;
}
