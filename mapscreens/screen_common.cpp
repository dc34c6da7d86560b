/*
 * Steps shared by the map screens: opening and closing the view, polling for input, asking a
 * question, zooming, and clearing or generating the map. They hold no state of their own and work
 * on the global cursor, pane, key and scenario, so callers must expect those to change.
 */
#include "mapscreens/screen_common.h"

#include <cctype>

#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/recorder.h"
#include "state/state.h"
#include "terrain/terrain.h"

namespace mapscreens {

// The last key is cleared before the wait so that an old press cannot answer, and after it so that
// the answer is not taken as a command.
int16_t askKey(const char* question, int x, int y, bool clear) {
    gCurrentPane = kPaneMessage;
    if (clear) clearMessagePane();
    printTextAt(x, y, "%s", question);
    updateScreen();
    presentBackBuffer();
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

// The mini map gets the click first. If it used it, the buttons are not polled and -1 comes back.
int pollMapScreen(int side, bool* miniMap) {
    *miniMap = followMiniMapClick(static_cast<int16_t>(side));
    int id = -1;
    if (*miniMap)
        resetMouseState();
    else
        id = pollButtons(true);
    updateStatusLine(15, true);
    return id;
}

int16_t takeKey() {
    const int16_t key = gLastKey > 0 ? static_cast<int16_t>(std::tolower(gLastKey & 0xFF)) : 0;
    gLastKey = 0;
    return key;
}

// The index in the table is the direction: '6' gives 0 and '9' gives 5.
int cursorStepDirection(int16_t key) {
    static constexpr char kStepKeys[6] = {'6', '3', '1', '4', '7', '9'};
    for (int d = 0; d < 6; ++d)
        if (key == kStepKeys[d]) return d;
    return -1;
}

void openMapView() {
    gDisplaySide = kViewSide;
    gCursorX = 50;
    gCursorY = 40;
    clampHexToMap(&gCursorX, &gCursorY);
    setBattleHintBox();
    clearButtonHints();
    redrawMap(false, kViewSide);
    gStatusHintsOn = 1;
}

void stepZoom(bool in) {
    // Zoom stays within 0..5; a step past either end does nothing.
    if (in && gZoom < 5) setZoom(gZoom + 1);
    if (!in && gZoom > 0) setZoom(gZoom - 1);
}

void closeMapView() {
    clearPaneRecorded(kPaneRight, 0);
    closeBattleMapScreen();
    drawTiledBackground(0);
}

bool isInnerHex(int x, int y) {
    // Leaves out the outermost ring: a width of 100 accepts x from 1 to 98.
    return x > 0 && y > 0 && x < gMaxX - 1 && y < gMaxY - 1;
}

void rebuildDerivedLayers() {
    applyBuildingFootprints();
    buildShorelines();
    buildEdgeOverlays();
}

void openEditScreen() {
    gPalmTrees = gScenario.climateClass == 3 ? 1 : 0;
    gBuildingSizeMode = 1;
    layoutScreen();
    clearBackBuffer(0);
    setZoom(0);
    setZoom(1);
    setZoom(2);
    clearActiveButtonLists();
}

void eraseMap() {
    clearMap();
    gWideRiver = 0;
    gBeach = 0;
    keepCursorHexInsideView();
    gShowMapLabels = 1;
}

void generateMapWithoutObjectives(bool keepGivenName, GeneratorLastSettings& inputs) {
    generateMapForLocation(true);
    nameMapLocation(keepGivenName);
    inputs.dryFields = gLastMapInputs.dryFields;
    inputs.arid = gLastMapInputs.arid;
    inputs.savannah = gLastMapInputs.savannah;
    for (int k = 0; k < tqz::kObjectives; ++k) {
        // 222 marks an objective as not placed. Resetting must follow the generation so that
        // objectives it set do not survive.
        gScenario.objectiveX[k] = 222;
        gScenario.objectiveY[k] = 222;
        gScenario.objectiveValue[k] = 50;
        gScenario.objectiveOwner[k] = 2;
        placeMapObject(tqz::kLocFlagBase + k, 0, 0);
    }
    gShowMapLabels = 1;
}

} // namespace mapscreens
