#pragma once
// Small pieces the map screens share: the answer to a one-key question, the cancelled number
// entry, the inner-hex test and the derived layers after a terrain change.
#include <cstdint>

struct GeneratorLastSettings;

namespace mapscreens {

// The side the map screens draw for: every unit and object shown.
inline constexpr int kViewSide = 2;

// The prompt's answer to a cancelled entry. The toolkit has answered both values over time; either
// one means the player backed out.
inline bool cancelledEntry(int32_t v) {
    return v == -7999 || v == -9999;
}

// Clears the message pane (unless the question adds to what it shows), prints the question at
// (x, y), presents and waits for a key or a click; the key in lower case (0 for a click).
int16_t askKey(const char* question, int x = 5, int y = 5, bool clear = true);
// Prints a line at (x, y) of the message pane and presents it.
void showMessageLine(int x, int y, const char* text);

// Inside the border ring of the map.
bool isInnerHex(int x, int y);

// One poll of a map screen's tick: a click on the mini-map moves the view (true in *miniMap, no
// button), otherwise the buttons are polled; then the status line. The pressed id or -1.
int pollMapScreen(int side, bool* miniMap);
// The waiting key in lower case, taken (0 none).
int16_t takeKey();
// The hex direction 0..5 of a cursor key ('6', '3', '1', '4', '7', '9'), -1 for any other key.
int cursorStepDirection(int16_t key);
// The start of the generator screens: the view for every side, the cursor at (50, 40) (on the
// map), the battle screens' hint box, no hints, the map drawn and the hover details on.
void openMapView();

// The zoom buttons: one level in (up to 5) or out (down to 0).
void stepZoom(bool in);
// The end of the generator screens: the panel cleared, no mouse state, no overlays, the lists
// closed and the tiled background drawn.
void closeMapView();

// A new map for the battle's location (its name given as nameMapLocation(keepGivenName) does):
// `inputs` keeps the ground the generator chose, every objective goes off the map at its default
// value with no owner, and the map labels are on.
void generateMapWithoutObjectives(bool keepGivenName, GeneratorLastSettings& inputs);

// The start of the map-editing screens: palm trees for a tropical battle, buildings one hex at a
// time, the screen laid out and cleared, every zoom level's shapes loaded, no button lists.
void openEditScreen();
// "Erase the Map": a bare map with no wide river or beach, the cursor inside the view and the map
// labels on.
void eraseMap();

// After a terrain change: building footprints, shorelines, edge overlays, in that order.
void rebuildDerivedLayers();

} // namespace mapscreens
