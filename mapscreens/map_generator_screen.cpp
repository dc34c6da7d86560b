/*
 * Lets the player set the random generator's variables by hand and build maps from them. One loop
 * drives it: draw when redraw_ is set, poll for a button, and let act carry out its id, which may
 * set redraw_ again. The row table ties each variable to one id, used for its button, its storage
 * and its range check. Some values live in the screen object and are passed as arguments, while
 * others are the generator's own globals and change as soon as a row is edited. The arid and
 * savannah flags are held back and copied to their globals just before generating and again on
 * leaving.
 */
#include "mapscreens/map_generator_screen.h"

#include <cstdio>

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "battleui/prefs_screen.h"
#include "mapgen/generator.h"
#include "mapgen/genstate.h"
#include "mapgen/location_table.h"
#include "mapgen/painters.h"
#include "mapscreens/screen_common.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/textpages.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/recorder.h"
#include "state/state.h"
#include "terrain/terrain.h"

using mapscreens::kViewSide;

namespace {

constexpr int kHelpTopic = 5;
// These two rows have no int16_t behind them: settingFor returns null for their ids, and draw and
// edit then use arid_ and savannah_ directly.
constexpr int16_t kIdArid = 27, kIdSavannah = 28;

// The eight arguments of the generator that the screen keeps for itself.
struct Arguments {
    int16_t urbanisation, hillDensity, treeLevel, streamLevel, maxHillHeight, hillBaseSize, grassLevel,
        roughLevel;
};

// The id is at once the button id, the key for settingFor and the key for
// keepGeneratorValueInRange, so a new row needs an entry in the first switch and, if its range is
// not 0..999, in the second.
struct Row {
    int16_t id;
    const char* label;
    const char* prompt;
    const char* hint;
};
// In the order the screen shows them.
constexpr Row kRows[] = {
    {8, "Urbanisation", "Enter new Urbanisation level : ", "Set Urbanisation Variable"},
    {10, "Hill Density", "Enter new Hill Number : ", "Set Hill Number variable"},
    {12, "Max Hill Height", "Enter new Max Hill Height : ", "Set Maximum Hill Height"},
    {13, "Hill Base Size", "Enter new Hill Base Size : ", "Set Hill base Width"},
    {11, "Streams/Marsh", "Enter new River/Marsh Level : ", "Set Streams/Marsh Level"},
    {14, "Tree Level", "Enter new Tree level : ", "Set Maximum Tree level"},
    {15, "Orchard Level", "Enter new Orchards level : ", "Set Maximum Orchard level"},
    {16, "Grass Level", "Enter new Grassland level : ", "Set Grassland level"},
    {18, "Field Level", "Enter new Fields level : ", "Set Fields level"},
    {17, "Rough Level", "Enter new Rough Terrain level : ", "Set Rough Terrain level"},
    {19, "Mud Level",
     "Enter new MUD level : ", "Set Mud level. This will produce Earth terrain in desert maps"},
    {20, "River Trees", "Enter new River Tree level : ", "Set level of Trees built along rivers"},
    {21, "River Marsh", "Enter new River Marsh level : ", "Set level of Marshes built along rivers"},
    {22, "River Mud", "Enter new River Mud level : ", "Set level of Mud built along rivers"},
    {23, "River Rough", "Enter new River Rough level : ", "Set level of Rough built along rivers"},
    {9, "Road Code", "Enter new Road Code : ", "Set Road Code variable"},
    {24, "Ter Mod Code", "Enter Terrain Mod Code (0..7): ", "Set Terrain Modifier variable"},
    {25, "Lakes", "Enter new Lake number  : ", "Set Lake Modifier variable"},
    {26, "Marsh", "Enter new Marsh number level : ", "Set Marsh Modifier variable"},
    {kIdArid, "Arid", "Set Arid Off(0) or On (1) : ", "Set Arid Terrain Modifier variable"},
    {kIdSavannah, "Savannah", "Set Savannah Off(0) or On (1) : ", "Set Savannah Terrain Modifier variable"},
};

class MapGeneratorScreen {
  public:
    void run();

  private:
    Arguments a_{};
    // An edit that turns one of these on turns the other off, so the player can have neither but
    // not both.
    uint8_t arid_ = 0, savannah_ = 0;
    bool redraw_ = true;
    bool quit_ = false;

    int16_t* settingFor(int16_t id);
    void load();
    void draw();
    void edit(const Row& row);
    void generate();
    void act(int id);
};

// The pointer leads to live storage, not to a copy. Eight rows point into a_, which dies with the
// screen; the other rows with a setting point at generator globals, whose edits outlive it.
int16_t* MapGeneratorScreen::settingFor(int16_t id) {
    switch (id) {
    case 8:
        return &a_.urbanisation;
    case 10:
        return &a_.hillDensity;
    case 12:
        return &a_.maxHillHeight;
    case 13:
        return &a_.hillBaseSize;
    case 11:
        return &a_.streamLevel;
    case 14:
        return &a_.treeLevel;
    case 15:
        return &orchardLevel;
    case 16:
        return &a_.grassLevel;
    case 18:
        return &fieldLevel;
    case 17:
        return &a_.roughLevel;
    case 19:
        return &mudLevel;
    case 20:
        return &riverTrees;
    case 21:
        return &riverMarsh;
    case 22:
        return &riverMud;
    case 23:
        return &riverRough;
    case 9:
        return &roadCode;
    case 24:
        return &terrainModCode;
    case 25:
        return &lakeLevel;
    case 26:
        return &marshLevel;
    default:
        return nullptr;
    }
}

// Runs once per visit and overwrites the generator globals with the location's record, so values
// typed in an earlier visit are gone. The two climate flags come from the last map's inputs
// instead of the record.
void MapGeneratorScreen::load() {
    const LocationRec& r = locationRecord(gScenario.location);
    const MapGeneratorPreset& p = r.preset;
    // The values are matched by position to the members of Arguments, which all have the same
    // type, so a swapped pair would compile and feed the wrong variable.
    a_ = Arguments{p.urbanisation,  p.hillDensity,  p.treeLevel,  p.streamLevel,
                   p.maxHillHeight, p.hillBaseSize, p.grassLevel, p.roughLevel};
    fieldLevel = p.fieldLevel;
    orchardLevel = r.orchardLevel;
    mudLevel = r.mudLevel;
    riverTrees = r.riverTrees;
    riverMarsh = r.riverMarsh;
    riverMud = r.riverMud;
    riverRough = r.riverRough;
    roadCode = r.roadCode;
    terrainModCode = r.terrainModCode;
    lakeLevel = r.lakeLevel;
    marshLevel = r.marshLevel;
    arid_ = gLastMapInputs.arid;
    savannah_ = gLastMapInputs.savannah;
}

// Rebuilds the whole panel, map and button list each time, which is how an edited value gets its
// new text. Clearing redraw_ at the end keeps the loop from doing this on every pass.
void MapGeneratorScreen::draw() {
    layoutScreen();
    clearPaneRecorded(kPaneRight, 0);
    setActiveButtonList(&gBattleButtons);
    loadInterfaceShapeFile("newbut.shp");
    redrawMap(false, kViewSide);
    gCurrentPane = kPaneRight;
    // The title in the small font: the larger ones run past the panel.
    const GfxFont titleSaved = gCurrentFont;
    selectFont(fontByName("font2"));
    openButtonList(&gBattleButtons, 4, 1, -1, " MAP GENERATOR");
    selectFont(titleSaved);
    struct Button {
        int16_t id, x, y, frame;
        char key;
        const char* hint;
    };
    static constexpr Button kButtons[] = {
        {2, 4, 20, 300, '+', "Zoom the Map\n"},
        {3, 36, 20, 305, '-', "Unzoom the Map\n"},
        {5, 68, 20, 440, 'q', "Quit and return to Map Editor [q]\n"},
        {6, 4, 50, 445, 's', "Save Map to Disc [s]\n"},
        {7, 36, 50, 850, 'g', "Generate a Random Map using these variables [g]\n"},
    };
    for (const Button& b : kButtons) {
        addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, b.frame, b.key, "%s", "");
        setButtonHint(b.id, "%s", b.hint);
    }
    addShapeButtonWithKey(&gBattleButtons, 4, 25, 85, gResidentShapes[kShapeMenubut1], 20, '?', "%s", "Help");
    setButtonHint(4, "%s", "Goto the Help Screen [?]\n");
    const bool winterMap = gScenario.season == 2;
    // Winter maps offer neither modifier. Zeroing the flags here, not just hiding the rows, means
    // a value loaded from the last map cannot reach the generator unseen.
    if (winterMap) arid_ = savannah_ = 0;
    useGeneratorButtonColours();
    // The small bold font: a label and its value share the 106-pixel panel in rows 10 pixels apart,
    // and the values are plain so that each row keeps to its own step.
    const GfxFont font = gCurrentFont;
    selectFont(fontByName("font2"));
    const ButtonStyleOverride savedStyle = gButtonStyleOverride;
    // The override starts from its defaults, so nothing set by an earlier screen leaks into the
    // value buttons. The saved style goes back after the last row.
    gButtonStyleOverride = ButtonStyleOverride{};
    gButtonStyleOverride.on = 1;
    // With 21 rows the last one lands at 100 + 20 * 10 = 300. In winter two rows are skipped and
    // the last is at 280.
    int y = 100;
    for (const Row& row : kRows) {
        if (winterMap && (row.id == kIdArid || row.id == kIdSavannah)) continue;
        gCurrentPane = kPaneRight;
        printTextAt(2, y, "%s", row.label);
        const int16_t* v = settingFor(row.id);
        const int shown = v ? *v : row.id == kIdArid ? arid_ : savannah_;
        // The number itself is the button that opens the edit. It is padded to three digits, so 7
        // shows as 007 and the usual limit of 999 just fits.
        addTextButtonAt(row.id, 82, y, &gBattleButtons, "%3.3d", shown);
        setButtonHint(row.id, "%s", row.hint);
        y += 10;
    }
    gButtonStyleOverride = savedStyle;
    selectFont(font);
    drawMiniMap(kViewSide, false);
    drawBattleStatusLine();
    updateScreen();
    presentBackBuffer();
    redraw_ = false;
}

// Asks for a number, brings it into the row's range and stores it. There is no way to keep the old
// value once the prompt is open: a cancel stores what 0 becomes for that row, which is 1 for Hill
// Base Size.
void MapGeneratorScreen::edit(const Row& row) {
    gfxFillPane(paneFor(kPaneHint), 12);
    gCurrentPane = kPaneHint;
    char buf[24] = {};
    // A cancelled line reads as an empty one: 0.
    if (!promptText(kPaneHint, buf, row.prompt, false, 20, 8, 4, nullptr)) buf[0] = 0;
    const int16_t v = keepGeneratorValueInRange(row.id, parseInteger(buf));
    if (row.id == kIdArid) {
        arid_ = static_cast<uint8_t>(v);
        // Switching one off leaves the other as it was; only switching on has to clear its
        // opposite.
        if (arid_ == 1) savannah_ = 0;
    } else if (row.id == kIdSavannah) {
        savannah_ = static_cast<uint8_t>(v);
        if (savannah_ == 1) arid_ = 0;
    } else if (int16_t* p = settingFor(row.id)) {
        *p = v;
    }
    redraw_ = true;
}

// The message is presented before the work starts, because nothing else is drawn until the
// generator returns.
void MapGeneratorScreen::generate() {
    gfxFillPane(paneFor(kPaneMessage), 12);
    gCurrentPane = kPaneMessage;
    printTextAt(3, 3, "%s", "Generating map\n");
    updateScreen();
    presentBackBuffer();
    // The generator call has no parameters for these two, so the globals must be set before it.
    aridTerrain = arid_;
    savannahTerrain = savannah_;
    // The arguments follow the generator's own order, streams first, which is not the order of the
    // members in Arguments.
    generateRandomMap(a_.streamLevel, a_.hillDensity, a_.urbanisation, a_.treeLevel, a_.maxHillHeight,
                      a_.hillBaseSize, a_.grassLevel, a_.roughLevel);
    centreMapView(gCursorX, gCursorY, false, kViewSide);
    gShowMapLabels = 1;
    clearMessagePane();
    redraw_ = true;
}

// Ids 2 to 7 are the tool buttons; other ids are looked up in the row table, and one that matches
// no row does nothing.
void MapGeneratorScreen::act(int id) {
    switch (id) {
    case 2:
    case 3:
        mapscreens::stepZoom(id == 2);
        centreMapView(gCursorX, gCursorY, false, kViewSide);
        redraw_ = true;
        return;
    case 5:
        quit_ = true;
        return;
    case 6:
        // Palette cycling is halted while another screen is up and must be started again before
        // returning; the help case follows the same pattern.
        stopPaletteCycling();
        runSaveMapList();
        startPaletteCycling();
        gfxFillPane(paneFor(kPaneHint), 0);
        clearMessagePane();
        redraw_ = true;
        return;
    case 7:
        generate();
        return;
    case 4:
        stopPaletteCycling();
        showHelpScreen(kHelpTopic);
        clearBackBuffer(0);
        startPaletteCycling();
        redraw_ = true;
        return;
    default:
        for (const Row& row : kRows)
            if (row.id == id) edit(row);
        return;
    }
}

// The loop ends on the quit button, on Esc or when the shell wants to close, and all three pass
// through the same closing steps. The display side is kept first because openMapView replaces it.
void MapGeneratorScreen::run() {
    const uint8_t keptSide = gDisplaySide;
    clearPaneRecorded(kPaneRight, 0);
    clearMessagePane();
    clearActiveButtonLists();
    mapscreens::openMapView();
    load();
    gLocationUrban = 0;
    gSetupUrban = -1;
    gClimateOverride = 0;
    gRoadVerges = 0;
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw_) draw();
        bool miniMap = false;
        const int id = mapscreens::pollMapScreen(kViewSide, &miniMap);
        // A mini map click changes just the map, so the panel is not rebuilt.
        if (miniMap) redrawMap(false, kViewSide);
        if (id == kEscId) break;
        // The screen's buttons start at 2. Lower ids, including the -1 for no press, leave the
        // pass free for scrolling.
        if (id < 2) {
            gLastKey = 0;
            if (scrollMapByKeysOrEdge()) {
                resetMouseState();
                redrawMap(false, kViewSide);
            }
        } else {
            act(id);
            resetMouseState();
        }
        drawMiniMap(kViewSide, false);
        presentBackBuffer();
    }
    mapscreens::closeMapView();
    resetTextColours();
    // Flags changed since the last generation, or without any, still reach the globals here.
    aridTerrain = arid_;
    savannahTerrain = savannah_;
    gDisplaySide = keptSide;
}

} // namespace

int16_t keepGeneratorValueInRange(int16_t id, int32_t entry) {
    // The line editor's number fits 16 bits as the screen stores it.
    const int16_t v = static_cast<int16_t>(entry < -32768 ? -32768 : entry > 32767 ? 32767 : entry);
    // Entries are pulled to the nearest allowed value and never refused. Each id has its own
    // limits; the default is 0..999.
    switch (id) {
    case 9: {
        // Read as unsigned, a negative entry becomes a large number. So 0..5 stay, 6..254 become
        // 5, and 255 or more, like -1 (65535), becomes 255.
        uint16_t u = static_cast<uint16_t>(v);
        if (u > 254) u = 255;
        if (u != 255 && u > 5) u = 5;
        return static_cast<int16_t>(u);
    }
    case 24: {
        // The unsigned reading sends negative entries to the top as well: 3 stays 3, while 9 and
        // -1 both give 7.
        const uint16_t u = static_cast<uint16_t>(v);
        return static_cast<int16_t>(u > 6 ? 7 : u);
    }
    case kIdArid:
    case kIdSavannah:
        // Just an exact 1 means on; 2 or -1 counts as off.
        return v == 1 ? 1 : 0;
    case 12:
        return static_cast<int16_t>(v > 14 ? 15 : v < 0 ? 0 : v);
    case 13:
        // The lower limit is 1 here, so an entry of 0 is stored as 1.
        return static_cast<int16_t>(v < 1 ? 1 : v > 998 ? 999 : v);
    case 17:
    case 18:
        // These two have an upper limit only: 1200 becomes 999, but -5 stays -5.
        return static_cast<int16_t>(v > 998 ? 999 : v);
    default:
        return static_cast<int16_t>(v < 0 ? 0 : v > 998 ? 999 : v);
    }
}

void runMapGeneratorScreen() {
    MapGeneratorScreen screen;
    screen.run();
}
