/*
 * Edits the scenario's victory objectives in place, one current objective at a time, with no
 * separate save or undo step. The loop in run takes a button first, then a key, then scrolling,
 * and after that looks for a picked hex, which place turns into the objective's new position.
 * Buttons and keys share the value and owner functions at the end, which check the index
 * themselves. The cursor's hex is remembered along the way so that the overlay mark left on the
 * old hex can be removed when the objective moves.
 */
#include "mapscreens/objective_editor.h"

#include <cctype>

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapgen/genstate.h"
#include "mapscreens/screen_common.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {

// Sizes every loop over the scenario's objective arrays; valid indices are 0..20.
constexpr int kObjectives = 21;

struct Button {
    int16_t id, x, y, frame;
    char key;
    const char* hint;
};
// The ids are the cases of act, so the two must change together. Buttons stand three to a row, 32
// pixels apart across and 30 down.
constexpr Button kButtons[] = {
    {7, 4, 20, 200, 'n', "Move Cursor to the Next Victory Objective [n]\n"},
    {8, 36, 20, 210, 'p', "Move Cursor to the Previous Victory Objective [p]\n"},
    {9, 68, 20, 285, 'o', "Move Cursor to Victory Objective Location [o]\n"},
    {13, 4, 50, 650, 'v', "Change Victory Objective Control [v]\n"},
    {11, 36, 50, 640, 'a', "Add to Victory Objective Point Value [a]\n"},
    {12, 68, 50, 645, 's',
     "Subtract from Victory Objective Point Value [s]. <50 point V hexes will be ignored by the AI\n"},
    {2, 4, 80, 300, '+', "Zoom the Map [+]\n"},
    {3, 36, 80, 305, '-', "Unzoom the Map [-]\n"},
    {14, 68, 80, 310, 'c', "Clear all objectives and/or set all objective values"},
    {10, 4, 110, 440, 'q', "Return to the Scenario Edit Menu [q]\n"},
};

void setOverlay(int x, int y, uint8_t v) {
    // Coordinates off the map are ignored, so they never become an index into gBlock.
    if (onMapHex(x, y)) gBlock[hexIndex(x, y)].overlay = v;
}

class ObjectiveEditor {
  public:
    void run();

  private:
    int k_ = 0;
    // The hex whose overlay place clears. Cursor moves by key or scrolling must update it, or the
    // clearing would hit a hex the cursor has already left.
    int16_t rememberedX_ = 0, rememberedY_ = 0;
    bool redraw_ = true;
    bool quit_ = false;

    void draw();
    void act(int id);
    bool key(int16_t key, bool* click);
    void place();
    void reset();
    void centreOnObjective() {
        centreMapView(gScenario.objectiveX[k_], gScenario.objectiveY[k_], false, gActiveSide);
    }
    void flagsOn() {
        gPref[PREF_OBJ_FLAGS] = 0;
        showVictoryHexFlags(0, 1);
        redrawMap(true, gActiveSide);
    }
};

void ObjectiveEditor::draw() {
    setActiveButtonList(&gBattleButtons);
    loadInterfaceShapeFile("newbut.shp");
    gfxFillPane(paneFor(kPaneScreen), 0);
    redrawMap(false, gActiveSide);
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 4, 6, -1, "SET OBJ\n");
    for (const Button& b : kButtons)
        addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, b.frame, b.key, "%s", "");
    drawMiniMap(gActiveSide, false);
    drawBattleStatusLine();
    gCurrentPane = kPaneMessage;
    printTextAt(160, 2, "Objective %d", k_);
    printTextAt(160, 12, "%s", "MOVE CURSOR TO NEW OBJECTIVE");
    printTextAt(160, 22, "Objective Value: %d ", gScenario.objectiveValue[k_]);
    for (const Button& b : kButtons)
        setButtonHint(b.id, "%s", b.hint);
    updateScreen();
    presentBackBuffer();
    redraw_ = false;
}

// Three separate questions: positions, values, owners. Answering no to the first skips just the
// clearing, and the other two still follow.
void ObjectiveEditor::reset() {
    if (mapscreens::askKey("Clear all Victory hexes (Y/N)?") == 'y') {
        for (int i = 0; i < kObjectives; ++i) {
            // Cleared objectives all share hex 2,2 and so stay on the map, while their flag
            // objects go to 0,0.
            gScenario.objectiveX[i] = 2;
            gScenario.objectiveY[i] = 2;
            placeMapObject(tqz::kLocFlagBase + i, 0, 0);
        }
        gCursorX = gCursorY = 2;
        clearHexOverlay();
        centreMapView(2, 2, false, gActiveSide);
    }
    // A cancelled entry, taken unsigned, is above both limits: nothing changes.
    const int32_t value =
        promptNumber(kPaneMessage, "Enter a value for ALL Victory Hexes (0..250) (> 250 leaves unaltered) ");
    // An entry of 250 is stored for all objectives and still fits the byte; 251 changes nothing.
    if (static_cast<uint16_t>(value) < 251)
        for (int i = 0; i < kObjectives; ++i)
            gScenario.objectiveValue[i] = static_cast<uint8_t>(static_cast<uint16_t>(value));
    clearMessagePane();
    centreMapView(2, 2, false, gActiveSide);
    const int32_t owner = promptNumber(
        kPaneMessage, "Enter 0 to set all to Player 1, 1 for P2, 2 as neutral, 3 to leave as is ");
    // Owners are 0, 1 or 2, so 3 and above leave them alone.
    if (static_cast<uint16_t>(owner) < 3)
        for (int i = 0; i < kObjectives; ++i)
            gScenario.objectiveOwner[i] = static_cast<uint8_t>(static_cast<uint16_t>(owner));
    clearMessagePane();
    centreMapView(2, 2, false, gActiveSide);
    showVictoryHexFlags(0, 0);
    redraw_ = true;
}

// Cases that break fall through to a redraw. Quitting and unknown ids return early, since nothing
// on the screen has changed.
void ObjectiveEditor::act(int id) {
    switch (id) {
    case 7:
    case 8:
        // The step wraps at both ends: next from 20 gives 0, and previous from 0 gives 20.
        k_ = id == 7 ? (k_ >= kObjectives - 1 ? 0 : k_ + 1) : (k_ <= 0 ? kObjectives - 1 : k_ - 1);
        centreOnObjective();
        break;
    case 9:
        gCursorX = gScenario.objectiveX[k_];
        gCursorY = gScenario.objectiveY[k_];
        // The clamp works on the cursor alone. An unplaced objective keeps its 222 while the
        // cursor stops at the map's edge.
        clampHexToMap(&gCursorX, &gCursorY);
        rememberedX_ = gCursorX;
        rememberedY_ = gCursorY;
        centreOnObjective();
        break;
    case 13:
        cycleObjectiveOwner(k_);
        flagsOn();
        break;
    case 11:
        raiseObjectiveValue(k_, 5);
        break;
    case 12:
        lowerObjectiveValue(k_, 5);
        break;
    case 2:
    case 3:
        mapscreens::stepZoom(id == 2);
        centreMapView(gCursorX, gCursorY, false, gActiveSide);
        break;
    case 14:
        reset();
        break;
    case 10:
        quit_ = true;
        return;
    default:
        return;
    }
    redraw_ = true;
}

// Handles keys that no button took. Enter moves nothing itself: it sets click, and run then places
// the objective at the cursor as if the hex had been clicked.
bool ObjectiveEditor::key(int16_t key, bool* click) {
    if (const int d = mapscreens::cursorStepDirection(key); d >= 0) {
        stepCursorHex(d, 1, true, false);
        rememberedX_ = gCursorX;
        rememberedY_ = gCursorY;
        return true;
    }
    switch (key) {
    case '2':
    case '8':
        // The six hex directions use the other digits around 5, so 2 and 8 change the row directly
        // and need their own limits, 0 and gMaxY - 1.
        if (key == '2' && gCursorY < gMaxY - 1) ++gCursorY;
        if (key == '8' && gCursorY > 0) --gCursorY;
        keepCursorHexInsideView();
        redrawMap(true, gActiveSide);
        rememberedX_ = gCursorX;
        rememberedY_ = gCursorY;
        return true;
    case '\r':
    case '\n':
        *click = true;
        return true;
    // The buttons normally claim these three; with the hot keys held back they take bigger steps.
    case 'a':
        raiseObjectiveValue(k_, 10);
        redraw_ = true;
        return true;
    case 's':
        lowerObjectiveValue(k_, 10);
        redraw_ = true;
        return true;
    case 'c':
        cycleObjectiveOwner(k_);
        flagsOn();
        redraw_ = true;
        return true;
    default:
        return false;
    }
}

// The old mark has to go before the remembered hex is overwritten, or its position would be lost.
// Picking the same hex again works too: the mark is cleared and then set.
void ObjectiveEditor::place() {
    setOverlay(rememberedX_, rememberedY_, 0);
    gScenario.objectiveX[k_] = static_cast<uint8_t>(gCursorX);
    gScenario.objectiveY[k_] = static_cast<uint8_t>(gCursorY);
    rememberedX_ = gCursorX;
    rememberedY_ = gCursorY;
    setOverlay(gCursorX, gCursorY, 1);
    placeMapObject(tqz::kLocFlagBase + k_, gCursorX, gCursorY);
    gPref[PREF_OBJ_FLAGS] = 1;
    showVictoryHexFlags(0, 0);
    redrawMap(true, gActiveSide);
    redraw_ = true;
}

// Opens on objective 0 and closes the caller's button list first, as draw builds a new one.
void ObjectiveEditor::run() {
    closeButtonList(&gBattleButtons);
    showVictoryHexFlags(0, 0);
    k_ = 0;
    gCursorX = gScenario.objectiveX[0];
    gCursorY = gScenario.objectiveY[0];
    // An objective not placed (222) is off the map: the cursor waits on the nearest map hex.
    clampHexToMap(&gCursorX, &gCursorY);
    rememberedX_ = gCursorX;
    rememberedY_ = gCursorY;
    centreMapView(gCursorX, gCursorY, false, gActiveSide);
    clearButtonHints();
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw_) draw();
        bool miniMap = false;
        const int id = mapscreens::pollMapScreen(gActiveSide, &miniMap);
        if (miniMap) redraw_ = true;
        if (id == kEscId) break;
        bool click = false;
        if (id >= 2) {
            act(id);
            resetMouseState();
            // Leaves at once, so the pass that quits neither looks for a pick nor draws again.
            if (quit_) break;
        } else if (const int16_t k = mapscreens::takeKey()) {
            key(k, &click);
        } else if (!redraw_ && scrollMapByKeysOrEdge()) {
            resetMouseState();
            redrawMap(true, gActiveSide);
            rememberedX_ = gCursorX;
            rememberedY_ = gCursorY;
        }
        // A button press never counts as a pick, and while a redraw is pending picks wait for a
        // later pass. The tests run left to right, so Enter settles it without asking the mouse.
        if (!redraw_ && id < 2) {
            const bool picked =
                click || (clickIsOnMap() && pickHexUnderMouse()) || pickUnitUnderMouse(gActiveSide);
            if (picked) {
                resetMouseState();
                redrawMap(false, gActiveSide);
                place();
            }
        }
        drawMiniMap(gActiveSide, false);
        presentBackBuffer();
    }
    resetMouseState();
    // The marks belong to this screen and would otherwise stay in the map's overlay layer.
    clearHexOverlay();
    closeButtonList(&gBattleButtons);
}

} // namespace

void raiseObjectiveValue(int k, int step) {
    if (k < 0 || k >= kObjectives) return;
    uint8_t& v = gScenario.objectiveValue[k];
    // The check comes before the step: 240 goes to 245 or 250, and 241 or more stays, so the byte
    // cannot wrap with either step.
    if (v < 241) v = static_cast<uint8_t>(v + step);
}

void lowerObjectiveValue(int k, int step) {
    if (k < 0 || k >= kObjectives) return;
    uint8_t& v = gScenario.objectiveValue[k];
    // Ten at a time stops at 50, five at a time at 5.
    const int above = step >= 10 ? 59 : 9;
    // By tens 60 goes to 50 and 59 stays; by fives 10 goes to 5 and 9 stays. Values already below
    // the limit, such as a 0 from the reset, are not raised.
    if (v > above) v = static_cast<uint8_t>(v - step);
}

void cycleObjectiveOwner(int k) {
    if (k < 0 || k >= kObjectives) return;
    uint8_t& o = gScenario.objectiveOwner[k];
    // Goes 0, 1, 2 and back to 0; a stored value above 2 also returns to 0.
    o = static_cast<uint8_t>(o >= 2 ? 0 : o + 1);
}

void runObjectiveEditor() {
    ObjectiveEditor editor;
    editor.run();
}
