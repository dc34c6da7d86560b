#pragma once
// Small helpers shared by the blast, smoke, indirect-fire, air and impact rules.
#include <algorithm>
#include <cstdint>

#include "rules/fire_state.h"
#include "state/state.h"

namespace indirect {

// The hex lies on the map grid (not necessarily inside the border).
inline bool onGrid(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < gMaxX && y < gMaxY && x < tqz::kMapCols && y < tqz::kMapRows;
}
// Moves the hex inside the border ring (1..gMaxX - 2, 1..gMaxY - 2; 1 on a map narrower than 3).
inline void clampInsideBorder(int16_t& x, int16_t& y) {
    x = static_cast<int16_t>(std::clamp<int32_t>(x, 1, std::max<int32_t>(1, gMaxX - 2)));
    y = static_cast<int16_t>(std::clamp<int32_t>(y, 1, std::max<int32_t>(1, gMaxY - 2)));
}
inline BlockRec* blockAt(int32_t x, int32_t y) {
    return onGrid(x, y) ? &gBlock[hexIndex(x, y)] : nullptr;
}
// A unit index that may be read (below gUnitCount and 1000).
inline bool validUnit(int32_t u) {
    return isUnitIndex(u);
}
inline bool unitStandsOn(int16_t u, int16_t x, int16_t y) {
    return gLoc[u].x == x && gLoc[u].y == y && x >= 0;
}
inline bool unitOnMap(int16_t u) {
    return onGrid(gLoc[u].x, gLoc[u].y);
}
// The lowest unit in use standing on the hex, -1 none.
int16_t unitAtHex(int16_t x, int16_t y);
// Whether a unit in use that is not hidden stands on the hex.
bool visibleUnitOnHex(int16_t x, int16_t y);
// The computer plays the side.
bool computerPlays(int16_t side);
// v x percent / 100, truncated toward zero.
inline int32_t pct(int32_t v, int32_t percent) {
    return v * percent / 100;
}
// The weapon's kill value for an ammunition column (HE, AP, sabot, HEAT).
int16_t killForAmmo(const WeaponRec& w, int16_t ammo);
// Prints a message in the message pane: cleared, text in ink 14 at (x, y), screen updated.
void showMessageLine(int16_t x, int16_t y, const char* text);

} // namespace indirect
