#pragma once
// Small pieces the map screens share: the answer to a one-key question, the cancelled number
// entry, the inner-hex test and the derived layers after a terrain change.
#include <cstdint>

namespace mapscreens {

// The side the map screens draw for: every unit and object shown.
inline constexpr int kViewSide = 2;

// The prompt's answer to a cancelled entry. The toolkit has answered both values over time; either
// one means the player backed out.
inline bool cancelledEntry(int32_t v) {
    return v == -7999 || v == -9999;
}

// Clears the message pane, prints the question at (x, y), presents and waits for a key or a click;
// the key in lower case (0 for a click).
int16_t askKey(const char* question, int x = 5, int y = 5);
// Prints a line at (x, y) of the message pane and presents it.
void showMessageLine(int x, int y, const char* text);

// Inside the border ring of the map.
bool isInnerHex(int x, int y);

// After a terrain change: building footprints, shorelines, edge overlays, in that order.
void rebuildDerivedLayers();

} // namespace mapscreens
