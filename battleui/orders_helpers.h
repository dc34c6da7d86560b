#pragma once
// Small routines of the orders phase that other screens and the rules share: the formation move,
// the error line of the message pane, the terrain words of a hex for the status line, and the keys
// that work while moves and fire are animated.
#include <cstdint>

// Hex offsets (dx, dy) that arrange a formation about a hex, by the side's map edge and the unit's
// place in the formation modulo 10.
extern const int8_t kFormationOffset[2][10][2];

// Moves the formation's fit units toward the goal hex, highest unit index first; a unit that the
// rules stop (fired on, blocked) ends the whole move.
void moveFormationToHex(int16_t formation, int16_t x, int16_t y);
// The one-line refusal of the message pane: printed at (16, 12), the message pause, then the unit's
// summary again. The text is bounded to 499 characters.
void showErrorLine(int16_t unit, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends the hex's terrain words at the text cursor of the current pane.
void describeHexTerrain(int16_t x, int16_t y);
// The words alone, for callers that print them elsewhere (bounded to cap).
void hexTerrainWords(int16_t x, int16_t y, char* out, int cap);
// Services the window messages and acts once on a waiting key (zoom, display and sound switches,
// preferences); any other key asks the computer's turn to stop.
void handleTurnHotkeys();

// The battle screens' hint strip above the map: (1, 2)-(534, 16) on the standard screen, as wide as
// the map on larger ones.
void setBattleHintBox();
// A click on the mini-map moves the cursor to its hex; the mini-map and the view follow it. True
// when the click was the mini-map's.
bool followMiniMapClick(int16_t side);
// One poll of a battle map screen: the pressed button (below 2 for none); with no button a click
// on the mini-map moves the view, clears the mouse state and asks for a redraw; then the status line.
int pollBattleMapScreen(int16_t side, bool& redraw);
// The map scrolled by the keys or the mouse at the edge: the mouse state cleared and the view drawn
// again for the side; false when it did not scroll.
bool scrollBattleMap(int16_t side);
// The way out of a battle map screen: no mouse state, no hex overlay, the battle list closed and no
// active lists.
void closeBattleMapScreen();
// A shape button of the battle button list in the right panel (frames of the current interface shape
// set), with its hot key and hint (none when null).
struct PanelButton {
    int16_t id;
    char key;
    int16_t x, y, frame;
    const char* hint;
};
// Adds the button to the battle button list and registers its hint; frame -1 takes the table's.
void addPanelButton(const PanelButton& button, int frame = -1);

// The unit fires at the target of its order (fireAtTarget with each weapon's shots) and gShotFired
// tells whether a shot went off. The result is the fire routine's code.
int16_t fireUnitOrder(int16_t unit);
// The unit's undo state, formation highlight and move radius after it became the current unit.
void takeAsCurrentUnit(int16_t unit);
