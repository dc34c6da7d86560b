/*
 * Runs the map edit screen: a loop in run that draws on request, polls the minimap and buttons,
 * and then takes raw keys and map clicks. Button ids go through act to the selection, palette or
 * column handler; the handlers change fields and globals, and setting rebuild_ makes the next pass
 * draw the result. A click stores an undo point before it touches the map, and a finished edit
 * asks for a new minimap. The small functions at the top hold the auto-save timing, the command
 * filter, the quick save and the height limits, apart from the screen object.
 */
#include "mapeditor/map_screen.h"

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/panels.h"
#include "frontend/location.h"
#include "mapeditor/messages.h"
#include "mapeditor/palette.h"
#include "mapeditor/selection.h"
#include "mapeditor/undo.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapgen/line_draw.h"
#include "mapgen/line_pieces.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/water.h"
#include "mapscreens/map_edit_screen.h"
#include "mapscreens/screen_common.h"
#include "mapscreens/terrain_tools.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/textpages.h"
#include "platform/win/clock.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/prefs.h"
#include "state/state.h"
#include "state/titles.h"
#include "terrain/terrain.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Set by the first copy or cut, after which draw offers the Paste button. Being global, it
// outlives one visit to the edit screen.
uint8_t gEditorPasteShown = 0;

// Turns an idle pass into a quick save once the interval is over. A command above 1 goes first and
// leaves lastSave alone, so the save waits for a pass without one. The unsigned difference stays
// right when the clock wraps: now 5 after 0xFFFFFFFB gives 10.
int takeAutoSave(int command, uint32_t now, uint32_t* lastSave) {
    if (command > 1) return command;
    if (static_cast<uint32_t>(now - *lastSave) < kAutoSaveIntervalMs) return command;
    *lastSave = now;
    return kQuickSaveCommand;
}

// While a scroll key is held, a command above 1 becomes 0, which run neither acts on nor takes as
// the -1 that lets rawKeys in. Escape passes, so the screen can be left during a scroll.
int routeEditorCommand(int command, bool scrollPending) {
    if (command == kEscId || command <= 1 || !scrollPending) return command;
    return 0;
}

bool quickSaveMap() {
    // The map goes first, through a temporary file; its title follows only once the map is there,
    // so a failed save never leaves a title without its map.
    if (!writeSaveFile(kSaveMap, 999, 0, gMapChunkList)) return false;
    std::memset(gMapTitle, 0, sizeof gMapTitle);
    std::snprintf(gMapTitle, sizeof gMapTitle, "AUTO-SAVE MAP %d", 999);
    return writeMapTitle(999);
}

// The limits are applied to the 32-bit number before it is narrowed: 400 gives 150 and 65540 gives
// 150 too, where narrowing first would give 4.
int16_t clampHeightCode(int32_t typed) {
    // -3 water up to level 15 hills: the codes the tools lay and the display shades.
    return static_cast<int16_t>(typed < -3 ? -3 : typed > 150 ? 150 : typed);
}

namespace {

constexpr int kCancelled = -9999; // what the number prompt answers to ESC

struct ColumnButton {
    int16_t id, y;
    int key;
    const char* label;
    const char* hint;
};
constexpr ColumnButton kColumn[] = {
    {333, 380, '?', "Help", "Goto the Help Screen\n"},
    {334, 395, ':', "Snapshot", "Save map to undo buffer  [:]"},
    {337, 410, '@', "Restore", "Restore User Snapshot of the map [@]"},
    {335, 425, '{', "Undo", "Restore map from undo buffer [{]"},
    {336, 440, '}', "Redo", "Restore map from undo buffer (in opposite direction) [}]"},
    {338, 455, 'l', "Load Map", "Load a custom map [L]"},
    {345, 470, 'z', "Select", "Start marking a selection area to cut or copy [Z]"},
    {349, 485, '~', "Paste", "Paste at current X,Y [~]"},
    {350, 500, ' ', "Clr Cursor", "Clear Cursor Placement (Select Only) [SPACE]"},
    {351, 515, '!', "-DAMAGE", "Remove ALL damage from MAP [!]"},
    {354, 530, '\\', "Map Gen", "Go Directly to the Map Generator [\\]"},
    {348, 545, '=', "Rnd Map", "Generate a Random Map using the current Map Loc Code [=]"},
    {347, 560, ',', "Map Loc", "Set Map Location Code, or use Map Generator [,]"},
    {346, 575, '"', "QuickSave", "Quick save to Auto-Save Slot 999 []"},
};
// Shown in place of the palette and the column while a selection is active, so a key can have
// another meaning here: 'z' is Select in the column and ZAP in this list.
constexpr ColumnButton kSelectionList[] = {
    {339, 80, 'a', "Mark", "Reset Anchor hex marker [A]"},
    {340, 100, 's', "Set", "Select opposite corner of selection zone [S]"},
    {341, 120, 'q', "Stop", "Quit Selecting a zone [Q]"},
    {342, 160, 'c', "COPY", "COPY selection to the paste buffer [C]"},
    {343, 180, 'v', "CUT", "CUT selection to the paste buffer [V]"},
    {352, 220, 'z', "ZAP", "Clear ALL Terrain from selection [Z]"},
    {353, 240, 'p', "-DAMAGE", "Clear all DAMAGE from selection [P]"},
    {344, 400, 'q', "ALL", "Select the entire Map [U]"},
};

// Tools that work by a start click and an end click. A tool added here also needs a case in
// lineFeature and a slot in pending_.
bool isLineTool(int tool) {
    return tool == 14 || tool == 15 || tool == 16 || tool == 55 || tool == 56 || tool == 59 || tool == 61;
}
bool isStreamFamily(int tool) {
    return tool == 16 || tool == 55 || tool == 56;
}
bool isBuildingTool(int tool) {
    return tool == 17 || tool == 18 || (tool >= 31 && tool <= 34);
}

using DrawLine = int16_t (*)(int16_t, int16_t, int16_t, int16_t, int16_t);
using JoinHex = int16_t (*)(int16_t, int16_t, int16_t*);
// draw lays a line between two hexes and returns the value to carry on; join gives the piece for
// one hex, which leftClick stores in layer at both ends of a line.
struct LineFeature {
    DrawLine draw;
    JoinHex join;
    int16_t* layer;
};
// Call it only when isLineTool holds: 61 has no case of its own, and another number would get the
// tram functions too.
LineFeature lineFeature(int tool) {
    switch (tool) {
    case 14:
        return {drawSecondaryRoadLine, joinSecondaryRoadHex, gRoad};
    case 15:
        return {drawPavedRoadLine, joinPavedRoadHex, gPaved};
    case 16:
        return {drawStreamLine, joinStreamHex, gRiver};
    case 55:
        return {drawHedgerowLine, joinHedgerowHex, gRiver};
    case 56:
        return {drawTrenchLine, joinTrenchHex, gRiver};
    case 59:
        return {drawRailwayLine, joinRailwayHex, gRoad};
    default:
        return {drawTramLine, joinTramlineHex, gRoad};
    }
}

const char* sizeModeName(int mode) {
    static constexpr const char* kNames[3] = {"random size", "single hex", "multiple hex"};
    return mode >= 0 && mode <= 2 ? kNames[mode] : "";
}

// Summer and desert put in a base number and then call their chooser; winter always uses 18. A
// season outside 0..2 leaves the ground set as it was.
void groundSetBySeason() {
    switch (gScenario.season) {
    case 1:
        gGroundSet = 1;
        chooseSummerGroundSet();
        break;
    case 2:
        gGroundSet = 18;
        break;
    case 0:
        gGroundSet = 36;
        chooseDesertGroundSet();
        break;
    default:
        break;
    }
}

void followUp() {
    applyBuildingFootprints();
    buildShorelines();
    buildEdgeOverlays();
    keepCursorHexInsideView();
    requestMiniMapRefresh();
}

// State of one visit to the edit screen. rebuild_ asks for a full draw on the next pass, panel_
// for one clearing of the right pane in that draw, and quit_ ends the loop.
class EditorMapScreen {
  public:
    void run();

  private:
    ButtonListRec list_;
    int tool_ = kNoTool;
    bool rebuild_ = true, toolLine_ = false, panel_ = false, quit_ = false;
    // topHill_ runs from 5 to 15 and gives tools 37 to 47. sizeMode_ is 1 or 2, and special_ runs
    // from 0 to 3 and gives tools 31 to 34.
    int page_ = 0, topHill_ = 5, sizeMode_ = 1, special_ = 0;
    int16_t fillRange_ = 5;
    uint8_t entryClimate_ = 2;
    bool buildingPlaced_ = false;
    GeneratorLastSettings kept_{};
    uint32_t lastAutoSave_ = 0;
    // Line tools: the start hex, one pending flag per tool, the carried value.
    int16_t startX_ = -1, startY_ = -1;
    // Indexed by tool number, so a line tool has to be below 62; 61 is the highest one now.
    bool pending_[62] = {};
    int16_t carried_ = -1;
    bool keyboardClick_ = false;

    void enter();
    void draw();
    void act(int id);
    bool actColumn(int id);
    bool actSelection(int id);
    bool actPalette(int id);
    void rawKeys();
    void mapClicks();
    void leftClick();
    void rightClick();
    void chooseLineTool(int tool);
    void mapLocation(int32_t answer);
    void randomMap();
    void mapGenerator();
    void quickSave();
};

// The auto-save clock starts here, so the first quick save comes a full interval later. The undo
// point goes in last, so the first one holds the map as it stands before the user edits.
void EditorMapScreen::enter() {
    lastAutoSave_ = winTimeGetTime();
    kept_ = gLastMapInputs;
    clearSelection();
    entryClimate_ = gScenario.climateClass;
    sizeMode_ = 1;
    mapscreens::openEditScreen();
    gCursorX = 50;
    gCursorY = 40;
    setHintBox(gLayout[4].x0, gLayout[4].y0, gLayout[4].x1, gLayout[4].y1);
    clearButtonHints();
    redrawMap(false, 0);
    groundSetBySeason();
    gShowMapLabels = 1;
    pushUndoPoint();
    shellServiceMessages();
}

void EditorMapScreen::draw() {
    layoutScreen();
    applyBuildingFootprints();
    setActiveButtonList(&list_);
    setHintBox(gLayout[4].x0, gLayout[4].y0, gLayout[4].x1, gLayout[4].y1);
    loadInterfaceShapeFile("newbut.shp");
    const GfxShape newbut = gInterfaceShape;
    gCurrentPane = kPaneRight;
    // Entering or leaving selection mode swaps the set of buttons; the pane is cleared once so
    // that none of the old ones stay visible.
    if (panel_) {
        fillEditorPane(kPaneRight, 0);
        panel_ = false;
    }
    redrawMap(false, 0);
    setHintBox(gLayout[4].x0, gLayout[4].y0, gLayout[4].x1, gLayout[4].y1);
    gHoveredId = -1;
    gCurrentPane = kPaneRight;
    setTableInk(0, 10);
    clearButtonHints();
    selectFont(gFonts[kSpFont4]);
    closeButtonList(&list_);
    setActiveButtonList(&list_);
    openButtonList(&list_, 4, 1, -1, "    MAP EDIT\n");
    setTableInk(0, 13);
    addShapeButtonWithKey(&list_, 2, 4, 20, newbut, 300, '+', "%s", "");
    addShapeButtonWithKey(&list_, 3, 36, 20, newbut, 305, '-', "%s", "");
    setButtonHint(2, "Zoom the Map\n");
    setButtonHint(3, "Unzoom the Map\n");
    const GfxShape menubut = gResidentShapes[kShapeMenubut1];
    if (!gSelection.active) {
        PaletteState ps;
        ps.season = gScenario.season;
        ps.month = gScenario.month;
        ps.climate = gScenario.climateClass;
        ps.palms = gPalmTrees;
        ps.page = static_cast<uint8_t>(page_);
        ps.topHill = static_cast<int16_t>(topHill_);
        const std::vector<PaletteButton> palette = editorPalette(ps);
        for (const PaletteButton& b : palette)
            addShapeButtonWithKey(&list_, b.id, b.x, b.y, newbut, b.frame, b.key, "%s", b.label.c_str());
        for (const PaletteButton& b : palette)
            setButtonHint(b.id, "%s", b.hint.c_str());
        for (const ColumnButton& c : kColumn) {
            if (c.id == 337 && !gUserSnapshot.used) continue;
            if (c.id == 349 && !gEditorPasteShown) continue;
            addShapeButtonWithKey(&list_, c.id, 25, c.y, menubut, 20, c.key, "%s", c.label);
            setButtonHint(c.id, "%s", c.hint);
        }
    } else {
        for (const ColumnButton& c : kSelectionList) {
            // Copy, cut, ZAP and damage removal need a finished area, so they are left out until
            // the selection is complete.
            const bool needsComplete = c.id == 342 || c.id == 343 || c.id == 352 || c.id == 353;
            if (needsComplete && !gSelection.complete) continue;
            addShapeButtonWithKey(&list_, c.id, 25, c.y, menubut, 20, c.key, "%s", c.label);
            setButtonHint(c.id, "%s", c.hint);
        }
    }
    drawMiniMap(0, true);
    if (!gSelection.active) {
        fillEditorPane(kPaneMessage, 0);
        if (tool_ != kNoTool || toolLine_) {
            printTextAt(16, 12, "%s", terrainToolName(static_cast<MapEditTool>(tool_)));
            if (isBuildingTool(tool_)) printTextAt(320, 12, "%s", sizeModeName(sizeMode_));
        }
        drawBattleStatusLine();
    } else {
        fillEditorPane(kPaneMessage, 0);
        updateScreenForPane(kPaneMessage);
        drawBattleStatusLine();
    }
    updateScreenForPane(kPaneScreen);
    rebuild_ = toolLine_ = false;
}

// Picking the tool, even the same one again, drops a start hex that still waits for its end, so
// the next click begins a new line with nothing carried over.
void EditorMapScreen::chooseLineTool(int tool) {
    tool_ = tool;
    pending_[tool] = false;
    carried_ = -1;
}

// Announces the save for a second, then writes; a failure is shown for five seconds and editing
// goes on. The redraw clears the message away.
void EditorMapScreen::quickSave() {
    shellSelectCursor(2);
    editorLine(12, 2, 2, "AUTO Saved Map to save slot 999...");
    waitMilliseconds(1000);
    if (!quickSaveMap()) {
        editorLine(15, 2, 2, " *** AUTO Save to map save slot 999 - FAILED !! *** ");
        waitMilliseconds(5000);
    }
    rebuild_ = true;
    shellSelectCursor(0);
}

// kept_ goes in and the changed settings come back, so the next visit starts from them. Without an
// installed screen the hook is passed over and kept_ comes back unchanged.
void EditorMapScreen::mapGenerator() {
    gGeneratorSettings = kept_;
    if (gBattleUiHooks.runMapGeneratorScreen) gBattleUiHooks.runMapGeneratorScreen();
    kept_ = gGeneratorSettings;
}

void EditorMapScreen::randomMap() {
    pushUndoPoint();
    editorLine(12, 3, 3, "using TQ Tolm map location ID #%d -> %s \n", gScenario.location,
               locationName(gScenario.location));
    gGeneratorSettings = kept_;
    // The editor's location choice names nothing and nobody names a map here, so the new map's
    // location gives the status line its name.
    mapscreens::generateMapWithoutObjectives(false, kept_);
    rebuild_ = true;
    waitMilliseconds(1000);
    fillEditorPane(kPaneMessage, 0);
    updateScreen();
}

// 500 opens the generator and is tested first, since the limit below would turn it into 249. A
// negative answer, ESC's -9999 among them, leaves the map alone. Other numbers are held to 249:
// 300 gives 249.
void EditorMapScreen::mapLocation(int32_t answer) {
    if (answer == 500) {
        mapGenerator();
        rebuild_ = true;
        return;
    }
    if (answer < 0) {
        rebuild_ = true;
        fillEditorPane(kPaneMessage, 0);
        updateScreen();
        return;
    }
    gScenario.location = static_cast<uint16_t>(answer > 249 ? 249 : answer);
    gLastMapInputs.cityLevel = 0;
    editorLine(12, 3, 3, "using TQ Tolm map location ID #%d -> %s \n", gScenario.location,
               locationName(gScenario.location));
    generateMapForLocation(true);
    // The editor's location choice names nothing and nobody names a map here, so the new map's
    // location gives the status line its name.
    nameMapLocation(false);
    gShowMapLabels = 1;
    rebuild_ = true;
    waitMilliseconds(2000);
    fillEditorPane(kPaneMessage, 0);
    updateScreen();
}

// True if the id was handled. Cases that break share the redraw at the end; the random map, the
// map location and the quick save return early because they ask for it themselves.
bool EditorMapScreen::actColumn(int id) {
    switch (id) {
    case 333:
        stopPaletteCycling();
        showHelpScreen(4);
        clearBackBuffer(0);
        startPaletteCycling();
        break;
    case 334:
        saveUserSnapshot();
        break;
    case 337:
        restoreUserSnapshot();
        break;
    case 335:
        stepUndo();
        break;
    case 336:
        stepRedo();
        break;
    case 338:
        stopPaletteCycling();
        if (runLoadMapList()) {
            requestMiniMapRefresh();
            gShowMapLabels = 1;
            gLastMapInputs.cityLevel = 0;
        }
        break;
    case 345:
        tool_ = kNoTool;
        clearSelection();
        // Set after clearSelection, so the clearing cannot switch it off again. From now on act
        // tries actSelection first and draw shows the selection buttons.
        gSelection.active = 1;
        gSelection.complete = 0;
        panel_ = true;
        break;
    case 349: {
        tool_ = kNoTool;
        clearHexOverlay();
        // Marks and centres the target hex so the user sees where the paste will go. The undo
        // point is stored only after Y; another key just removes the mark.
        gBlock[hexIndex(gCursorX, gCursorY)].overlay = 1;
        centreMapView(gCursorX, gCursorY, false, 0);
        const int key = editorQuestion(0, 2, 2, "Paste here? [Y/N]");
        if (key == 'y') {
            pushUndoPoint();
            pasteSelection(gCursorX, gCursorY);
            keepCursorHexInsideView();
            requestMiniMapRefresh();
        }
        fillEditorPane(kPaneMessage, 0);
        clearHexOverlay();
        break;
    }
    case 350:
        tool_ = kNoTool;
        editorMessage(333, "Cleared Mouse Terrain Placement");
        break;
    case 351:
        if (editorQuestion(12, 3, 3, "Remove ALL damage from the Map [Y/N]?\n") == 'y') {
            pushUndoPoint();
            removeMapDamage();
            clearHexOverlay();
            clearSelection();
        }
        break;
    case 354:
        mapGenerator();
        break;
    case 348:
        randomMap();
        return true;
    case 347: {
        char prompt[120];
        std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) or 500 for the Map Generator: ", 249);
        gLastKey = 0;
        pushUndoPoint();
        mapLocation(promptNumber(kPaneMessage, prompt));
        return true;
    }
    case kQuickSaveCommand:
        quickSave();
        return true;
    default:
        return false;
    }
    rebuild_ = true;
    return true;
}

bool EditorMapScreen::actSelection(int id) {
    if (id >= 339 && id <= 344) tool_ = kNoTool;
    switch (id) {
    case 339:
        clearSelection();
        setSelectionAnchor();
        break;
    case 340:
        setSelectionCorner();
        break;
    case 341:
        clearSelection();
        setSelectionCorner();
        panel_ = true;
        break;
    case 342:
    case 343:
        copySelection(id == 343 ? 1 : 0);
        clearSelection();
        gEditorPasteShown = 1;
        panel_ = true;
        break;
    case 344:
        selectWholeMap();
        break;
    case 352:
    case 353: {
        const char* q = id == 352 ? "CLEAR All terrain from the selection [Y/N]?\n"
                                  : "Remove ALL damage from the Selection [Y/N]?\n";
        if (editorQuestion(12, 3, 3, q) == 'y') {
            pushUndoPoint();
            if (id == 352)
                clearSelectionTerrain();
            else
                removeSelectionDamage();
            clearHexOverlay();
            clearSelection();
            panel_ = true;
            rebuild_ = true;
        }
        return true;
    }
    default:
        return false;
    }
    rebuild_ = true;
    return true;
}

bool EditorMapScreen::actPalette(int id) {
    // The buttons that only choose a tool are the game's map edit screen's.
    const int16_t plainTool = toolOfMapEditButton(static_cast<int16_t>(id));
    if (plainTool >= 0) {
        tool_ = plainTool;
        rebuild_ = true;
        return true;
    }
    switch (id) {
    case 2:
        if (gZoom < 5) setZoom(gZoom + 1);
        centreMapView(gCursorX, gCursorY, false, 0);
        return true;
    case 3:
        if (gZoom > 0) setZoom(gZoom - 1);
        centreMapView(gCursorX, gCursorY, false, 0);
        return true;
    case 74:
    case 75:
        // Both buttons work only in winter, without palm trees and in January or February; 75 then
        // picks the stream tool, 16.
        if (gScenario.season == 2 && !gPalmTrees && gScenario.month < 3) {
            if (id == 74)
                tool_ = 74;
            else
                chooseLineTool(16);
        }
        break;
    case 14:
    case 15:
    case 16:
        chooseLineTool(id);
        break;
    case 308:
    case 309:
    case 310:
    case 311: {
        static constexpr int kTools[4] = {55, 56, 59, 61};
        chooseLineTool(kTools[id - 308]);
        break;
    }
    case 17:
    case 18:
        // Each press of either building button flips the size: it starts at 1, single hex, so the
        // first press gives 2, multiple hex. A locked house style is released as well.
        sizeMode_ = sizeMode_ == 1 ? 2 : 1;
        gBuildingSizeMode = static_cast<int16_t>(sizeMode_);
        tool_ = id;
        gHouseStyleLock = -1;
        break;
    case 31:
        // The first press gives kind 1 and tool 32, the fourth comes round to kind 0 and tool 31.
        special_ = (special_ + 1) % 4;
        gSpecialBuildingKind = static_cast<int16_t>(special_);
        sizeMode_ = 2;
        gBuildingSizeMode = 2;
        tool_ = 31 + special_;
        gHouseStyleLock = -1;
        break;
    case 30:
        tool_ = 30;
        gPavingId = 47;
        break;
    case 37:
        tool_ = topHill_ + 32;
        break;
    case 38:
        // Raises the hill tool by a level, and after 15 starts at 5 again: 15 gives 5 and tool 37.
        topHill_ = topHill_ + 1 > 15 ? 5 : topHill_ + 1;
        tool_ = topHill_ + 32;
        break;
    case 27:
        gHoveredId = -1;
        if (editorQuestion(0, 2, 2, "Erase the Map  Y/N ") == 'y') {
            pushUndoPoint();
            mapscreens::eraseMap();
        }
        fillEditorPane(kPaneMessage, 0);
        updateScreen();
        break;
    case 20:
        if (editorQuestion(0, 2, 2, "Are you sure you wish to convert all streams to rivers? Y/N") == 'y') {
            printTextAt(2, 12, "How wide do you want to make it? ( range is 0 - 9 ):   ");
            printTextAt(2, 22,
                        "NOTE: Rivers will be twice as wide as the number entered. Entering 0 will "
                        "convert the stream to swampland.");
            updateScreen();
            // Cleared before the wait so the Y is not taken for the width, and after it so the
            // digit is not read as a command.
            gLastKey = 0;
            waitForKeyOrClick();
            const int key = gLastKey & 0xFF;
            gLastKey = 0;
            pushUndoPoint();
            // Key '0' gives 1, '9' gives 10, and a click or another key gives 2, the same as '1'.
            widenStreamsToRivers(static_cast<int16_t>(key >= '0' && key <= '9' ? key - '0' + 1 : 2));
            buildEdgeOverlays();
            keepCursorHexInsideView();
            requestMiniMapRefresh();
            fillEditorPane(kPaneMessage, 0);
            updateScreen();
        }
        break;
    case 21: {
        const int key = editorQuestion(0, 2, 2, "Make a beach on the Left or the Right? L/R");
        if (key == 'l' || key == 'r') {
            pushUndoPoint();
            addBeachStrip(key == 'l' ? 0 : 1);
            keepCursorHexInsideView();
            requestMiniMapRefresh();
        }
        fillEditorPane(kPaneMessage, 0);
        updateScreen();
        break;
    }
    case 23: {
        // The grid is laid in size mode 0, random size. The user's mode is put back at the end, or
        // the next building click would use 0.
        const int16_t mode = gBuildingSizeMode;
        gBuildingSizeMode = 0;
        int32_t half = promptNumber(kPaneHint, "Enter how large a city grid you want to place: ");
        half = half < 1 ? 1 : half > 99 ? 99 : half;
        pushUndoPoint();
        placeCityGrid(gCursorX, gCursorY, static_cast<int16_t>(half));
        gBuildingSizeMode = mode;
        buildShorelines();
        buildEdgeOverlays();
        keepCursorHexInsideView();
        requestMiniMapRefresh();
        tool_ = kNoTool;
        break;
    }
    case 111:
        // A negative range would reach every hex of the map: only a range above 0 fills.
        if (tool_ != 14 && tool_ != 15 && tool_ != 16 && fillRange_ > 0) {
            pushUndoPoint();
            fillAreaWithTool(gCursorX, gCursorY, static_cast<MapEditTool>(tool_), fillRange_);
            buildShorelines();
            buildEdgeOverlays();
            centreMapView(gCursorX, gCursorY, false, 0);
            requestMiniMapRefresh();
        }
        break;
    case 112: {
        const int32_t r = promptNumber(kPaneMessage, "New Fill Range: ");
        // ESC keeps the old range. A range of 0 or less is stored, but the fill command then lays
        // nothing.
        if (r != kCancelled) fillRange_ = static_cast<int16_t>(r);
        break;
    }
    case 121:
        gPalmTrees = gPalmTrees ? 0 : 1;
        // Palm trees go with climate class 3; switching them off restores the class found on
        // entry, and the ground set is chosen again.
        gScenario.climateClass = gPalmTrees ? 3 : entryClimate_;
        groundSetBySeason();
        break;
    case 300:
        page_ = 1 - page_;
        break;
    case 33:
        runSaveMapList();
        keepCursorHexInsideView();
        break;
    case 26:
        quit_ = true;
        break;
    default:
        return false;
    }
    rebuild_ = true;
    return true;
}

// While a selection is active its handler has the first try. Ids it does not know, such as zoom 2
// and 3, go on to the palette and then the column.
void EditorMapScreen::act(int id) {
    if (gSelection.active && actSelection(id)) return;
    if (actPalette(id)) return;
    actColumn(id);
}

// Handles the keys that have no button, and only in a pass without a command and with no redraw
// due. Each handled key is cleared from gLastKey first, so it does not run twice and is not taken
// as the answer to the question that follows.
void EditorMapScreen::rawKeys() {
    const int key = std::tolower(gLastKey & 0xFF);
    if (key == 0) return;
    switch (key) {
    case '\r':
        gLastKey = 0;
        keyboardClick_ = true;
        break;
    case '#':
        gLastKey = 0;
        if (editorQuestion(0, 2, 2, "Clear all map text strings? Y/N") == 'y') {
            pushUndoPoint();
            std::memset(gMapText, 0, sizeof gMapText);
            for (BlockRec& b : gBlock)
                b.label = 0;
        }
        gShowMapLabels = 1;
        rebuild_ = true;
        break;
    case '*': {
        gLastKey = 0;
        const int32_t typed = promptNumber(kPaneMessage, "Set hex height > ");
        // A cancelled entry stores nothing.
        if (typed != kCancelled) {
            pushUndoPoint();
            gBlock[hexIndex(gCursorX, gCursorY)].height = clampHeightCode(typed);
        }
        fillEditorPane(kPaneMessage, 0);
        updateScreen();
        rebuild_ = true;
        break;
    }
    case '.':
        gLastKey = 0;
        gPref[PREF_HEX_SIDE] = gPref[PREF_HEX_SIDE] ? 0 : 1;
        centreMapView(gCursorX, gCursorY, false, 0);
        rebuild_ = true;
        break;
    case '/':
        gLastKey = 0;
        gPref[PREF_OBJ_FLAGS] = gPref[PREF_OBJ_FLAGS] ? 0 : 1;
        editorLine(0, 5, 5, "%s",
                   gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        waitMilliseconds(1000);
        rebuild_ = true;
        break;
    case ';':
        gLastKey = 0;
        // Locks the last house style only if none is locked and a building was laid in this visit;
        // in the other cases it unlocks, so pressing twice returns to free styles.
        if (gHouseStyleLock < 0 && buildingPlaced_) {
            gHouseStyleLock = gLastHouseStyle;
            editorLine(12, 5, 5, "Locked house to type %d", gHouseStyleLock);
        } else {
            gHouseStyleLock = -1;
            editorLine(12, 5, 5, "Houses UNLOCKED ");
        }
        waitMilliseconds(333);
        rebuild_ = true;
        break;
    case 'm':
        gLastKey = 0;
        gShowMapLabels = gShowMapLabels ? 0 : 1;
        editorLine(0, 5, 5, "%s", gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        waitMilliseconds(1000);
        rebuild_ = true;
        break;
    default:
        break;
    }
}

// Uses the tool on the cursor hex. An ordinary tool acts at once and followUp rebuilds the rest. A
// line tool waits for two clicks: the first keeps the start, the second draws to the new hex, or
// lays a single piece if it is the same hex.
void EditorMapScreen::leftClick() {
    const int16_t x = gCursorX, y = gCursorY;
    // Every click stores a point first, also one that changes nothing (no tool, or a line's start).
    pushUndoPoint();
    resetMouseState();
    if (!isLineTool(tool_)) {
        applyTerrainTool(x, y, static_cast<MapEditTool>(tool_));
        if (isBuildingTool(tool_)) buildingPlaced_ = true;
        if (tool_ == kMapTextTool) rebuild_ = true;
        followUp();
        return;
    }
    if (!pending_[tool_]) {
        startX_ = x;
        startY_ = y;
        gBlock[hexIndex(x, y)].overlay = 1;
        keepCursorHexInsideView();
        pending_[tool_] = true;
        return;
    }
    const LineFeature f = lineFeature(tool_);
    if (x == startX_ && y == startY_) {
        applyTerrainTool(x, y, static_cast<MapEditTool>(tool_));
        if (isStreamFamily(tool_)) {
            gRiver[hexIndex(x, y)] = f.join(x, y, &carried_);
        } else {
            mergeLineJunction(x, y);
            f.join(x, y, &carried_);
        }
        gBlock[hexIndex(x, y)].overlay = 0;
        pending_[tool_] = false;
        requestMiniMapRefresh();
        keepCursorHexInsideView();
    } else {
        // The line goes in first and its two ends are joined afterwards, so that the end pieces
        // are fitted to the finished line. Each call hands carried_ on to the next.
        carried_ = f.draw(startX_, startY_, x, y, carried_);
        f.layer[hexIndex(x, y)] = f.join(x, y, &carried_);
        f.layer[hexIndex(startX_, startY_)] = f.join(startX_, startY_, &carried_);
        clearHexOverlay();
        if (isStreamFamily(tool_)) {
            applyBuildingFootprints();
            buildShorelines();
            buildEdgeOverlays();
        }
        keepCursorHexInsideView();
        startX_ = x;
        startY_ = y;
        // The next click sets a new start. carried_ is kept for that line and goes back to -1 when
        // a line tool is chosen again.
        pending_[tool_] = false;
        requestMiniMapRefresh();
    }
}

// Lays the tool on the cursor hex and its six neighbours after a single undo point, so one step
// back removes all seven. Line tools and tool 60 are turned away with only the click cleared.
void EditorMapScreen::rightClick() {
    if (isLineTool(tool_) || tool_ == 60) {
        resetMouseState();
        return;
    }
    pushUndoPoint();
    resetMouseState();
    const int16_t x = gCursorX, y = gCursorY;
    applyTerrainTool(x, y, static_cast<MapEditTool>(tool_));
    requestMiniMapRefresh();
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx = 0, ny = 0;
        stepHex(d, 1, x, y, &nx, &ny);
        applyTerrainTool(nx, ny, static_cast<MapEditTool>(tool_));
    }
    if (isBuildingTool(tool_)) buildingPlaced_ = true;
    applyBuildingFootprints();
    buildShorelines();
    buildEdgeOverlays();
    keepCursorHexInsideView();
}

// Takes at most one click per pass. Enter comes first and works on the cursor hex without asking
// where the mouse is; then the left click, then the right.
void EditorMapScreen::mapClicks() {
    if (keyboardClick_) {
        keyboardClick_ = false;
        leftClick();
        return;
    }
    if (pickHexUnderMouse()) {
        leftClick();
        return;
    }
    if (pickUnitUnderMouse(-1)) rightClick();
}

void EditorMapScreen::run() {
    // Saved here and put back at the end, so the caller finds the flag as it left it.
    const uint8_t scroller = gMapScrollerActive;
    gMapScrollerActive = 1;
    enter();
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        if (rebuild_ || toolLine_) draw();
        const auto scrolling = [] {
            return gScrollKeys[0] || gScrollKeys[1] || gScrollKeys[2] || gScrollKeys[3];
        };
        int command = -1;
        // A minimap click takes the whole pass: the buttons are not polled, 0 keeps rawKeys out,
        // and rebuild_ keeps mapClicks from using the same click on the map.
        if (handleMiniMapClick(0, true)) {
            keyboardClick_ = false;
            rebuild_ = true;
            drawMiniMap(0, true);
            updateScreenForPane(kPaneRight);
            updateScreenForPane(kPaneMap);
            command = 0;
        } else {
            command = pollButtons(true);
        }
        selectFont(gFonts[kSpFont4]);
        setTableInk(0, 10);
        updateStatusLine(15, false);
        command = takeAutoSave(command, winTimeGetTime(), &lastAutoSave_);
        command = routeEditorCommand(command, scrolling());
        if (command == kEscId)
            quit_ = true;
        else if (command > 1)
            act(command);
        // Left before the map is looked at, so the click or key that ends the visit cannot edit a
        // hex.
        if (quit_) break;
        // Scrolling is tried only when no redraw is due. A step clears gLastKey, so that the same
        // key is not read again as a raw key, and asks for a draw, which also skips mapClicks.
        if (!rebuild_ && scrollMapByKeysOrEdge()) {
            rebuild_ = true;
            command = -1;
            gLastKey = 0;
        } else if (command == -1 && !rebuild_) {
            rawKeys();
        }
        if (!rebuild_) mapClicks();
        drawMiniMap(0, true);
        presentBackBuffer();
    }
    // Clears selection, marks, mouse state and button lists, so that the main menu starts without
    // leftovers of this screen.
    clearSelection();
    fillEditorPane(kPaneRight, 0);
    gHoveredId = -1;
    resetMouseState();
    clearHexOverlay();
    closeButtonList(&list_);
    clearActiveButtonLists();
    drawTiledBackground(0);
    gMapScrollerActive = scroller;
}

} // namespace

void runEditorMapScreen() {
    // A new object for each visit, so tool, page, hill height and fill range start from their
    // defaults again.
    EditorMapScreen screen;
    screen.run();
}
