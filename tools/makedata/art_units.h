#pragma once
// The unit pictures of the default data: the kinds of unit the icon files hold, their icon
// numbers and their photo numbers.
//
// Icon numbers follow the game's icon table (hull shape 2n, turret shape 2n + 1, except the
// fixed rows 4, 23, 54 and 69): the summer look of kind k is icon k, its winter look icon k + 100
// and its desert look icon k + 200, so every kind's pictures lie in the files "Icon0000.shp" to
// "Icon0005.shp" (and "Icon0007.shp" and "Icon0017.shp" for the fixed rows 23 and 54). Icon 69
// shares the pictures of icon 50 by the table.
//
// Paint schemes: scheme s (0..kSchemeCount - 1) adds s * kSchemeIconStep to every icon number, so
// the eastern scheme (1) paints kind k as icons 1000 + k (summer), 1100 + k (winter) and 1200 + k
// (desert) in the files "Icon0020.shp" to "Icon0025.shp". Only scheme 0 has fixed rows; the other
// schemes follow the plain rule throughout. Scheme 0 is the olive, blue-grey and khaki of the
// western armies; scheme 1 a deep green, warm white and brown with a red star on each vehicle, so
// the two sides of a battle differ at a glance.
//
// Photos: "Pm%.5d.lbm" number k + 1 shows kind k (1..51 and 55); 56..60 infantry squads of the five
// infantry figure sets, 61 a machine-gun team, 62 an anti-tank team, 63 cavalry, 64 a mortar team
// and 65 a command group. The menu screens' photos 11211..11485 show the same subjects in other
// scenes and compositions.
#include "tools/makedata/art_common.h"

namespace makedata::art {

struct UnitKind {
    int icon;         // summer icon number (= the kind's index)
    const char* name; // what the picture shows
};
// Every kind with pictures (icons 0..50 and 54).
const std::vector<UnitKind>& unitKinds();

inline constexpr int kWinterIconOffset = 100;
inline constexpr int kSchemeIconStep = 1000;
inline constexpr int kSchemeCount = 2;
inline constexpr int kEasternScheme = 1;
inline constexpr int kDesertIconOffset = 200;
inline constexpr int kFirstInfantryPhoto = 56; // 56..65 as listed above
inline constexpr int kLastPhoto = 65;
inline constexpr int kFirstMenuPhoto = 11211;
inline constexpr int kMenuPhotoCount = 275; // 11211..11485

// The hull (turret false) or turret picture of an icon number; an empty canvas when it has none.
Pic unitIcon(int icon, bool turret);
// Whether the default art draws an icon number (a kind's summer, winter or desert look in one of
// the schemes). Inline, so the order-of-battle checks need none of the drawing code.
inline bool unitIconExists(int icon) {
    if (icon < 0 || icon / kSchemeIconStep >= kSchemeCount) return false;
    const int rest = icon % kSchemeIconStep, kind = rest % 100;
    return rest < kDesertIconOffset + 100 && (kind <= 50 || kind == 54);
}

} // namespace makedata::art
