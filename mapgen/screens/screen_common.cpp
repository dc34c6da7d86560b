/*
 * Prints single lines in the message pane, reads one-key answers, and rebuilds the layers that
 * depend on terrain. Both text functions select the pane before they print and present.
 */
#include "mapgen/screens/screen_common.h"

#include <cctype>

#include "mapgen/buildings.h"
#include "mapgen/water.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/map/edges.h"
#include "shell/text.h"
#include "state/state.h"

namespace mapscreens {

int16_t askKey(const char* question, int x, int y) {
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    printTextAt(x, y, "%s", question);
    updateScreen();
    presentBackBuffer();
    // Cleared before the wait so an earlier key cannot answer, and after it so this key is not
    // read twice.
    gLastKey = 0;
    waitForKeyOrClick();
    const int16_t key = static_cast<int16_t>(std::tolower(static_cast<unsigned char>(gLastKey & 0xFF)));
    gLastKey = 0;
    return key;
}

void showMessageLine(int x, int y, const char* text) {
    gCurrentPane = kPaneMessage;
    printTextAt(x, y, "%s", text);
    updateScreen();
    presentBackBuffer();
}

bool isInnerHex(int x, int y) {
    // With gMaxX 100, x passes from 1 to 98.
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1;
}

void rebuildDerivedLayers() {
    applyBuildingFootprints();
    buildShorelines();
    buildEdgeOverlays();
}

} // namespace mapscreens
