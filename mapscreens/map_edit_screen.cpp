/*
 * Runs the map editor as one blocking loop, turning button presses, keys and map clicks into
 * changes of the global map layers. On each pass run() hands a button id to act(), a key to
 * pressKey() or a click to leftClick() or rightClick(). These choose the tool or change the map,
 * then raise the redraw flag in ScreenState or repaint the map themselves. Button ids and tool
 * codes are separate number sets, joined by toolOfMapEditButton() and act(). Season, month and
 * palm trees decide which ids a page offers. A separate menu at the end sets the season.
 */
#include "mapscreens/map_edit_screen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapgen/genstate.h"
#include "mapgen/line_draw.h"
#include "mapgen/line_pieces.h"
#include "mapgen/trench_tool.h"
#include "mapgen/map_passes.h"
#include "mapgen/painters.h"
#include "mapgen/water.h"
#include "mapscreens/screen_common.h"
#include "mapscreens/terrain_tools.h"
#include "mapview/edges.h"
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
#include "state/helpers.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "terrain/terrain.h"

using mapscreens::askKey;
using mapscreens::cancelledEntry;
using mapscreens::kViewSide;

namespace {

constexpr int kHelpTopic = 4;
constexpr int16_t kHelpButton = 333;

bool winter() {
    return gScenario.season == 2;
}
bool summer() {
    return gScenario.season == 1;
}
// Any season value other than 1 and 2 counts as desert, so exactly one of the three tests is true.
// pickSeason() stores 0 for it.
bool desert() {
    return !winter() && !summer();
}
bool palms() {
    return gPalmTrees == 1;
}
int month() {
    return gScenario.month;
}
bool midWinter() {
    return winter() && (month() == 12 || month() <= 2);
}
// Frozen water and streams replace the water and stream buttons.
bool iceMonths() {
    return winter() && !palms() && month() >= 1 && month() <= 2;
}
// Changes pictures, not ids: on page 0 and 1 alike the clear cell takes frame 996 instead of 315,
// and the high grass cell takes 1001 instead of 370.
bool earlyOrLateSummer() {
    return summer() && !palms() && gScenario.climateClass != 3 && (month() <= 3 || month() >= 11);
}

// One slot of the button grid: id is what act() receives on a press, frame picks the picture in
// the interface shape, and key is the shortcut registered with the button.
struct Cell {
    int16_t id, frame;
    char key;
};

// In the cell helpers a different id means a different command or tool, while a different frame
// alone changes just the look. Clear terrain is id 7 on page 0 and 77 on page 1 whatever the
// season.
Cell clearCell(int page) {
    const int16_t frame = winter() ? 946 : desert() ? 420 : earlyOrLateSummer() ? 996 : 315;
    return {static_cast<int16_t>(page == 0 ? 7 : 77), frame, 'c'};
}
// Mid winter is tested before palms, so a mid-winter map with palms still gets id 65.
// registerHints() tests in the same order; the two must agree, or the hint lands on an id that is
// not shown.
Cell swampCell() {
    if (midWinter()) return {65, 961, 'u'};
    if (palms()) return {66, 966, 'u'};
    return {8, 320, 'u'};
}
// Ids 70, 71 and 72 are one tool, 11, under a picture for each season; toolOfMapEditButton() folds
// them together. Id 69 on page 1 is a tool of its own.
Cell roughCell(int page) {
    if (page == 1) return {69, 991, 'r'};
    if (summer()) return {70, 325, 'r'};
    if (winter()) return {72, 986, 'r'};
    return {71, 981, 'r'};
}
Cell fieldCell(int page) {
    if (winter()) return midWinter() ? Cell{63, 956, 'f'} : Cell{64, 185, 'f'};
    if (summer()) return {22, 360, 'f'};
    return page == 0 ? Cell{67, 971, 'f'} : Cell{68, 976, 'f'};
}
Cell groundCell() {
    if (winter()) return {303, 195, 'v'};
    if (desert()) return {57, 936, 'v'};
    return {28, 365, 'v'};
}
Cell grassCell(int page) {
    if (page == 1) return {84, 1066, 'g'};
    if (winter()) return {302, 190, 'g'};
    if (desert()) return {58, 941, 'g'};
    return {19, static_cast<int16_t>(earlyOrLateSummer() ? 1001 : 370), 'g'};
}
// Page 1 holds the beach strip command, id 21, which act() runs at once instead of selecting a
// tool. On page 0 palms are tested before the seasons, so they give id 304 in winter and desert
// too.
Cell fieldsTwoCell(int page) {
    if (page == 1) return {21, 405, 'l'};
    if (palms()) return {304, 880, 'c'};
    if (winter()) return {73, 1006, 'a'};
    if (desert()) return {76, 1021, 'a'};
    return {62, 951, 'a'};
}

// What one visit to the editor remembers; enter() resets it. lineStarted has a flag for each line
// tool, but startX and startY are shared by them, so the stored start belongs to whichever line
// tool was clicked first on a hex most recently.
struct ScreenState {
    MapEditTool tool = kNoTool;
    int page = 0;
    int16_t topLevel = 5;
    int16_t fillRange = 5;
    uint8_t lineStarted[7] = {};
    int16_t startX = 0, startY = 0;
    int16_t lastDirection = -1;
    // Kept so that switching palms off can put back the class that switching them on replaces with
    // 3.
    uint8_t climateAtEntry = 0;
    // Generator settings that outlast one key press: ',' with 500 hands them to the generator
    // screen and reads them back, and '=' generates from them.
    GeneratorLastSettings inputs{};
    bool redraw = true;
    bool quit = false;
    bool textEdited = false;
};

// The position in this table is the index into ScreenState::lineStarted, so the two must keep the
// same length.
constexpr MapEditTool kLineTools[7] = {14, 15, 16, 55, 56, 59, 61};
// Gives the slot in lineStarted, or -1 for a tool that is not laid as a line. leftClick() and
// rightClick() branch on that -1.
int lineIndex(MapEditTool t) {
    for (int i = 0; i < 7; ++i)
        if (kLineTools[i] == t) return i;
    return -1;
}
// Line tools and their laying rail: clicks lay lines, the fill and the right click do not.
bool isRoadOrStreamTool(MapEditTool t) {
    return t == 14 || t == 15 || t == 16;
}

// The direction passed in comes from the previous line, and lineClick() keeps the result for the
// next one. The default branch serves tool 61, so a new line tool needs its own case here and in
// joinForTool().
int16_t drawLineForTool(MapEditTool t, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t d) {
    switch (t) {
    case 14:
        return drawSecondaryRoadLine(x0, y0, x1, y1, d);
    case 15:
        return drawPavedRoadLine(x0, y0, x1, y1, d);
    case 16:
        return drawStreamLine(x0, y0, x1, y1, d);
    case 55:
        return drawHedgerowLine(x0, y0, x1, y1, d);
    case 56:
        return drawTrenchLine(x0, y0, x1, y1, d);
    case 59:
        return drawRailwayLine(x0, y0, x1, y1, d);
    default:
        return drawTramLine(x0, y0, x1, y1, d);
    }
}
// Returns the value for one hex of the line. After a line is drawn, lineClick() writes it into the
// layer that layerForTool() names for the same tool, so the two functions must be kept in step.
int16_t joinForTool(MapEditTool t, int16_t x, int16_t y) {
    switch (t) {
    case 14:
        return joinSecondaryRoadHex(x, y, nullptr);
    case 15:
        return joinPavedRoadHex(x, y, nullptr);
    case 16:
        return joinStreamHex(x, y, nullptr);
    case 55:
        return joinHedgerowHex(x, y, nullptr);
    case 56:
        return trenchPictureFor(x, y); // a lone trench hex keeps a picture
    case 59:
        return joinRailwayHex(x, y, nullptr);
    default:
        return joinTramlineHex(x, y, nullptr);
    }
}
// Streams, hedgerows and trenches share gRiver, so laying one over another writes to the same
// entry of a hex. lineClick() also uses this test to decide whether the derived layers need a
// rebuild.
bool streamFamily(MapEditTool t) {
    return t == 16 || t == 55 || t == 56;
}
// Tool 15 goes to gPaved, 16, 55 and 56 to gRiver, and the remaining line tools 14, 59 and 61 to
// gRoad.
int16_t* layerForTool(MapEditTool t) {
    if (t == 15) return gPaved;
    if (streamFamily(t)) return gRiver;
    return gRoad;
}

// Runs on entry and again after the palm switch. Summer and desert set a base value, 1 or 36,
// before calling their helper; winter has just the one value, 18.
void chooseGroundSetForSeason() {
    if (summer()) {
        gGroundSet = 1;
        chooseSummerGroundSet();
    } else if (winter()) {
        gGroundSet = 18;
    } else {
        gGroundSet = 36;
        chooseDesertGroundSet();
    }
}

// run() calls this on each pass, because some texts follow state that a press can change, such as
// the hill level and the palm switch. An id here must match one in mapEditButtonsImpl() for the
// text to belong to a visible button.
void registerHints(int16_t topLevel) {
    struct Hint {
        int16_t id;
        const char* text;
    };
    static constexpr Hint kFixed[] = {
        {2, "Zoom the Map\n"},
        {3, "Unzoom the Map\n"},
        {7, "Clear All Terrain From Hex - Add Level Terrain [C]\n"},
        {77, "Add clear terrain to hex following the contours of the existing map"},
        {9, "Create a Level 1 Hill in the Hex [H]\n"},
        {10, "Create a Level 2 Hill in the Hex [B]\n"},
        {29, "Create a Level 3 Hill in the Hex\n"},
        {11, "Make a Rough Terrain Hex [R]\n"},
        {13, "Add Trees to Hex [T]\n"},
        {78, "Add Bare Earth to Hex \n"},
        {79, "Add Beach Sand to Hex \n"},
        {80, "Add Brick Cobblestones to Hex \n"},
        {81, "Add Stone Cobblestones to Hex \n"},
        {82, "Add Short Grass to Hex \n"},
        {83, "Add Short Grass to Hex \n"},
        {84, "Add Forest Ground Cover to Hex \n"},
        {85, "Add Red Earth to Hex \n"},
        {16, "Make a Stream - Set Start and End Points [P]\n"},
        {17, "Add a Wooden Building to Hex [H]\n"},
        {18, "Add a Concrete/Stone Building to Hex \n"},
        {21, "Add a Strip of Beach - Make Half of the Map into Ocean\n"},
        {20, "Convert All Streams into Wide Rivers [O]\n"},
        {23, "Add a Section of City-Grid \n"},
        {24, "Set Climate \n"},
        {25, "Add Edges to Terrain Features [E]\n"},
        {27, "Clear the Entire Map and Start Over [N]\n"},
        {28, "Add Green Crops to Hex \n"},
        {30, "Make a Pavement Hex \n"},
        {31, "Add a Special Building to the Hex \n"},
        {36, "Create a Level 4 Hill in the Hex\n"},
        {38, "Cycle Through Top Hill Levels\n"},
        {101, "Make a Beach Hex \n"},
        {102, "Add Light Damage to Hex \n"},
        {103, "Add Heavy Damage to Hex \n"},
        {300, "Go to the next editor button page (n)\n"},
        {301, "Add Orchards in this hex\n"},
        {302, "Add Winter Grass to hex\n"},
        {303, "Add Winter Snowdrifts to hex\n"},
        {304, "Add Paddy Fields to hex \n"},
        {305, "Add Impassable Terrain to hex\n"},
        {306, "Add Muddy Terrain to hex\n"},
        {307, "Add Descriptive Text to hex\n"},
        {308, "Add Hedgerows to hex\n"},
        {309, "Add Trench Line to hex\n"},
        {kHelpButton, "Goto the Help Screen\n"},
        {57, "Add Black Volcanic sand to hex\n"},
        {67, "Add Red sand to hex\n"},
        {68, "Add Grey sand to hex\n"},
        {69, "Add Grey Rough to hex\n"},
        {70, "Add Rough to hex\n"},
        {71, "Add Desert Rough to hex\n"},
        {72, "Add Winter Rough to hex\n"},
        {111, "Fill Area with Current Terrain \n"},
        {112, "Set Terrain Fill Range \n"},
        {26, "Quit the Map Edit Menu [Q]\n"},
    };
    for (const Hint& h : kFixed)
        setButtonHint(h.id, "%s", h.text);
    // With topLevel 5 the text says Level 5, and pressing the button selects tool 5 + 32 = 37.
    setButtonHint(37, "Create a Level %d Hill in the Hex\n", topLevel);
    if (midWinter())
        setButtonHint(65, "%s", "Add Winter Swamp Terrain to hex \n");
    else if (palms())
        setButtonHint(66, "%s", "Make Swamp Terrain in Hex [U]\n");
    else
        setButtonHint(8, "%s", "Make Swamp Terrain in Hex [U]\n");
    if (winter() && !palms() && (month() == 12 || month() <= 2)) {
        setButtonHint(74, "%s", "Add Thick Ice to Hex \n");
        setButtonHint(75, "%s", "Add Frozen Stream to Hex \n");
    } else {
        setButtonHint(12, "%s", "Make a Water Hex [W]\n");
    }
    if (winter()) setButtonHint(73, "%s", "Add Crop Stubble Fields to Hex \n");
    if (desert()) setButtonHint(76, "%s", "Add Red Sand Rough to Hex \n");
    // Makes the same choice as fieldCell(): id 63 in mid winter and 64 in the rest of winter.
    if (winter())
        setButtonHint(midWinter() ? 63 : 64, "%s",
                      midWinter() ? "Add Mid Winter Cultivated Fields to hex\n"
                                  : "Add Light Snow Cultivated Fields to hex\n");
    else if (summer())
        setButtonHint(22, "%s", "Add Wheat Crops to Hex [Y]\n");
    if (summer()) setButtonHint(19, "%s", "Add High Grass to Hex [G]\n");
    if (desert()) setButtonHint(58, "%s", "Add soft sand to Hex [G]\n");
    // The text names what the press will do, which is the opposite of the present state.
    setButtonHint(121, "%s", palms() ? "Toggle Palm Trees Off \n" : "Toggle Palm Trees On \n");
    setButtonHint(310, "%s", "Make a Railway Line - Set Start and End Points [D]");
    setButtonHint(311, "%s", "Make a Tramline - Set Start and End Points [D]");
    setButtonHint(14, "%s", "Make a Secondary Road - Set Start and End Points [D]\n");
    setButtonHint(15, "%s", "Make a Paved Road - Set Start and End Points [P]\n");
    setButtonHint(62, "%s", "Add Tilled Fields to Hex \n");
}

class MapEditScreen {
  public:
    void run();

  private:
    ScreenState s_;

    void enter();
    void draw();
    void act(int id);
    void pressKey(int16_t key);
    void leftClick();
    void rightClick();
    void lineClick(int li);
    void selectLineTool(MapEditTool t);
    void assaultCheck(bool beach);
    void closeView();
};

// The state is cleared first, because the next lines fill in the inputs and the climate class that
// have to last for the visit. The class is read here, before the palm button can change it.
void MapEditScreen::enter() {
    s_ = ScreenState{};
    s_.inputs = gLastMapInputs;
    s_.climateAtEntry = gScenario.climateClass;
    mapscreens::openEditScreen();
    gGenTreeLevel = 0;
    mapscreens::openMapView();
    chooseGroundSetForSeason();
    gShowMapLabels = 1;
}

// Fills the table for one page from season, month and palms, without drawing or changing any
// global. The order of the entries is the screen layout, and the labels set below rely on it, so
// an entry added in the middle would shift them. kMapEditButtonCount has to match the list: a
// smaller count does not compile, and a larger one leaves slots with id 0 at the end.
void mapEditButtonsImpl(int page, int16_t j, MapEditButton out[kMapEditButtonCount]) {
    const Cell cells[kMapEditButtonCount] = {
        {2, 300, '+'},
        {3, 305, '-'},
        {27, 310, 'x'},
        clearCell(page),
        swampCell(),
        roughCell(page),
        {9, 330, 'h'},
        {10, 335, 'y'},
        {29, 340, 't'},
        {36, 340, 'i'},
        {37, 340, 'p'},
        {38, 340, 't'},
        page == 1     ? Cell{308, 560, 's'}
        : iceMonths() ? Cell{75, 1016, 's'}
                      : Cell{16, 345, 's'},
        page == 1     ? Cell{309, 565, 'w'}
        : iceMonths() ? Cell{74, 1011, 'w'}
                      : Cell{12, 350, 'w'},
        page == 1 ? Cell{82, 1056, 'w'} : Cell{13, static_cast<int16_t>(palms() ? 655 : 355), 'w'},
        fieldCell(page),
        groundCell(),
        grassCell(page),
        page == 1 ? Cell{80, 1046, 'h'} : Cell{17, 375, 'h'},
        page == 1 ? Cell{81, 1051, 'b'} : Cell{18, 380, 'b'},
        page == 1 ? Cell{83, 1061, 'g'} : Cell{31, 385, 'g'},
        page == 1 ? Cell{310, 575, 'd'} : Cell{14, 395, 'd'},
        page == 1 ? Cell{311, 570, 'p'} : Cell{15, 400, 'p'},
        fieldsTwoCell(page),
        page == 1 ? Cell{30, 620, 'p'} : Cell{305, 885, 'p'},
        page == 1 ? Cell{20, 410, 'o'} : Cell{301, 895, 'o'},
        page == 1 ? Cell{101, 420, 'b'} : Cell{307, 675, 'b'},
        page == 1 ? Cell{102, 425, 'b'} : Cell{78, 1036, 'b'},
        page == 1 ? Cell{103, 430, 'b'} : Cell{79, 1041, 'b'},
        page == 1 ? Cell{23, 390, 'c'} : Cell{306, 890, 'c'},
        page == 1 ? Cell{85, 1071, 'j'} : Cell{121, static_cast<int16_t>(palms() ? 660 : 665), 'j'},
        {111, 625, 'f'},
        {112, 630, 'f'},
        {33, 445, 'e'},
        {26, 440, 'q'},
        {300, 850, 'n'},
    };
    // Three columns 32 apart and rows 30 apart: slot 10 lands at x = 4 + 32 = 36 and y = 20 + 90 =
    // 110. Slot 35, the last in the list, is at y = 350, so the Help button that draw() puts at y
    // = 380 takes the next row.
    for (int i = 0; i < kMapEditButtonCount; ++i) {
        MapEditButton& b = out[i];
        b.id = cells[i].id;
        b.frame = cells[i].frame;
        b.key = cells[i].key;
        b.x = static_cast<int16_t>(4 + 32 * (i % 3));
        b.y = static_cast<int16_t>(20 + 30 * (i / 3));
        b.label[0] = 0;
    }
    // Slots 9 to 11 are ids 36, 37 and 38. They use the same picture, 340, as slot 8, so the label
    // is what tells them apart.
    std::snprintf(out[9].label, sizeof out[9].label, "4");
    std::snprintf(out[10].label, sizeof out[10].label, "%d", j);
    std::snprintf(out[11].label, sizeof out[11].label, "+");
}

// Rebuilds the whole screen, including the button list, which is how a change of page, hill level
// or palms becomes visible. The shape file is loaded before the buttons that take their pictures
// from gInterfaceShape are added. The redraw flag is cleared at the end, so the next pass does not
// repeat the work.
void MapEditScreen::draw() {
    layoutScreen();
    applyBuildingFootprints();
    setActiveButtonList(&gBattleButtons);
    loadInterfaceShapeFile("newbut.shp");
    redrawMap(false, kViewSide);
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 4, 1, -1, "    MAP EDIT\n");
    MapEditButton buttons[kMapEditButtonCount];
    mapEditButtonsImpl(s_.page, s_.topLevel, buttons);
    for (const MapEditButton& b : buttons)
        addShapeButtonWithKey(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, b.frame, b.key, "%s",
                              b.label);
    addShapeButtonWithKey(&gBattleButtons, kHelpButton, 25, 380, gResidentShapes[kShapeMenubut1], 20, '?',
                          "%s", "Help");
    setButtonHint(33, "%s", "Save the Current Map to Disk [F]\n");
    drawMiniMap(kViewSide, false);
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    if (s_.tool > kNoTool || s_.textEdited) {
        printTextAt(16, 12, "%s", terrainToolName(s_.tool));
        // These are the tools for which act() sets gBuildingSizeMode, so the size is shown next to
        // the tool name.
        const bool houses = s_.tool == 17 || s_.tool == 18 || (s_.tool >= 31 && s_.tool <= 34);
        if (houses) {
            static const char* const kSizes[3] = {"random size", "single hex", "multiple hex"};
            // A mode outside 0 to 2 falls back to 0, which keeps the index inside kSizes.
            const int m = gBuildingSizeMode >= 0 && gBuildingSizeMode <= 2 ? gBuildingSizeMode : 0;
            printTextAt(320, 12, "%s", kSizes[m]);
        }
    }
    s_.textEdited = false;
    drawBattleStatusLine();
    updateScreen();
    presentBackBuffer();
    s_.redraw = false;
}

// Choosing a line tool forgets a line it had begun. Without clearing its flag, the next click
// would draw from startX and startY, which another line tool may have moved since.
void MapEditScreen::selectLineTool(MapEditTool t) {
    s_.tool = t;
    const int li = lineIndex(t);
    if (li >= 0) s_.lineStarted[li] = 0;
    s_.lastDirection = -1;
}

// Carries out one button press. Ids that merely select a tool are settled by
// toolOfMapEditButton(); the switch holds those that ask a question, change the map or keep extra
// state. An id found in neither place does nothing.
void MapEditScreen::act(int id) {
    const int16_t plain = toolOfMapEditButton(static_cast<int16_t>(id));
    if (plain >= 0) {
        s_.tool = plain;
        s_.redraw = true;
        return;
    }
    switch (id) {
    case 74:
    case 75:
        // Only the frozen months show these two.
        if (!iceMonths()) return;
        if (id == 74) {
            s_.tool = 74;
        } else {
            // Button 75 starts the same line tool as button 16.
            selectLineTool(16);
        }
        s_.redraw = true;
        return;
    case 14:
    case 15:
    case 16:
        selectLineTool(static_cast<MapEditTool>(id));
        s_.redraw = true;
        return;
    case 308:
    case 309:
    case 310:
    case 311: {
        static constexpr MapEditTool kTo[4] = {55, 56, 59, 61};
        // The tool codes have gaps, hence the table: button 309 gives 56, but 310 gives 59 and 311
        // gives 61.
        selectLineTool(kTo[id - 308]);
        s_.redraw = true;
        return;
    }
    case 17:
    case 18:
        // Each press flips between multiple hex (2) and single hex (1). From random size (0) the
        // first press goes to 2.
        gBuildingSizeMode = gBuildingSizeMode == 2 ? 1 : 2;
        s_.tool = static_cast<MapEditTool>(id);
        // Choosing a house button also releases a style locked with the ';' key.
        gHouseStyleLock = -1;
        s_.redraw = true;
        return;
    case 31:
        // The kind steps before it is used: from 0 a press gives kind 1 and tool 32, and from 3 it
        // wraps to kind 0 and tool 31.
        gSpecialBuildingKind = static_cast<int16_t>(gSpecialBuildingKind >= 3 ? 0 : gSpecialBuildingKind + 1);
        gBuildingSizeMode = 2;
        s_.tool = static_cast<MapEditTool>(31 + gSpecialBuildingKind);
        gHouseStyleLock = -1;
        s_.redraw = true;
        return;
    case 30:
        s_.tool = 30;
        gPavingId = 47;
        s_.redraw = true;
        return;
    case 37:
        // Levels 5 to 15 become tools 37 to 47. Tool 48 already belongs to button 301, so a level
        // of 16 would collide with it.
        s_.tool = static_cast<MapEditTool>(s_.topLevel + 32);
        s_.redraw = true;
        return;
    case 38:
        // One press both steps the level and selects its tool: level 5 goes to 6 and tool 38,
        // level 15 back to 5 and tool 37.
        s_.topLevel = static_cast<int16_t>(s_.topLevel >= 15 ? 5 : s_.topLevel + 1);
        s_.tool = static_cast<MapEditTool>(s_.topLevel + 32);
        s_.redraw = true;
        return;
    case 2:
    case 3:
        mapscreens::stepZoom(id == 2);
        centreMapView(gCursorX, gCursorY, false, kViewSide);
        return;
    case 27:
        if (askKey("Erase the Map  Y/N ") == 'y') {
            mapscreens::eraseMap();
        }
        s_.redraw = true;
        return;
    case 20:
        if (askKey("Are you sure you wish to convert all streams to rivers? Y/N") == 'y') {
            gCurrentPane = kPaneMessage;
            clearMessagePane();
            printTextAt(2, 12, "%s", "How wide do you want to make it? ( range is 0 - 9 ):   ");
            const int16_t key = askKey(
                "NOTE: Rivers will be twice as wide as the number entered. Entering 0 will convert the "
                "stream to swampland.",
                2, 22, false);
            // The digit is passed on one higher: '0' gives 1, '3' gives 4 and '9' gives 10. Any
            // other key gives 2, the same as '1'.
            const int16_t code = key >= '0' && key <= '9' ? static_cast<int16_t>(key - '0' + 1) : 2;
            widenStreamsToRivers(code);
            buildEdgeOverlays();
            keepCursorHexInsideView();
            requestMiniMapRefresh();
            clearMessagePane();
        }
        s_.redraw = true;
        return;
    case 21: {
        const int16_t key = askKey("Make a beach on the Left or the Right? L/R");
        if (key == 'l' || key == 'r') {
            addBeachStrip(key == 'l' ? 0 : 1);
            keepCursorHexInsideView();
            requestMiniMapRefresh();
        }
        s_.redraw = true;
        return;
    }
    case 23: {
        // The grid is placed with random building sizes, mode 0, and the mode in force before is
        // put back afterwards.
        const int16_t kept = gBuildingSizeMode;
        gBuildingSizeMode = 0;
        int32_t size = promptNumber(kPaneMessage, "Enter how large a city grid you want to place: ");
        // A cancelled entry, zero or a negative number gives size 1 and anything over 99 gives 99,
        // so the cast to int16_t below cannot lose digits.
        if (cancelledEntry(size) || size < 1) size = 1;
        if (size > 99) size = 99;
        placeCityGrid(gCursorX, gCursorY, static_cast<int16_t>(size));
        gBuildingSizeMode = kept;
        buildShorelines();
        buildEdgeOverlays();
        keepCursorHexInsideView();
        requestMiniMapRefresh();
        s_.tool = 0;
        s_.redraw = true;
        return;
    }
    case 111:
        if (isRoadOrStreamTool(s_.tool)) return;
        fillAreaWithTool(gCursorX, gCursorY, s_.tool, s_.fillRange);
        buildShorelines();
        buildEdgeOverlays();
        centreMapView(gCursorX, gCursorY, false, kViewSide);
        requestMiniMapRefresh();
        s_.redraw = true;
        return;
    case 112: {
        // A cancelled entry keeps the range: a stored cancel value would reach every inner hex.
        const int32_t v = promptNumber(kPaneMessage, "New Fill Range: ");
        if (!cancelledEntry(v)) s_.fillRange = static_cast<int16_t>(v);
        s_.redraw = true;
        return;
    }
    case 121:
        gPalmTrees = palms() ? 0 : 1;
        // gPalmTrees has already changed, so palms() reads the new state here: on gives class 3,
        // off gives back the class found on entry. The ground set is chosen after both values are
        // in place.
        gScenario.climateClass = palms() ? 3 : s_.climateAtEntry;
        chooseGroundSetForSeason();
        s_.redraw = true;
        return;
    case 33:
        // Palette cycling stops while the other screen is up and starts again after the back
        // buffer has been cleared. The Help button keeps the same order.
        stopPaletteCycling();
        runSaveMapList();
        clearBackBuffer(0);
        requestMiniMapRefresh();
        keepCursorHexInsideView();
        startPaletteCycling();
        s_.redraw = true;
        return;
    case 26:
        // Only 'y' ends the visit; after any other answer the redraw removes the question.
        if (askKey("Really exit (have you saved your edits?) Y/N ") == 'y')
            s_.quit = true;
        else
            s_.redraw = true;
        return;
    case 300:
        s_.page = 1 - s_.page;
        s_.redraw = true;
        return;
    case kHelpButton:
        stopPaletteCycling();
        showHelpScreen(kHelpTopic);
        clearBackBuffer(0);
        startPaletteCycling();
        s_.redraw = true;
        return;
    default:
        return;
    }
}

// Asks which side assaults when the map is of the given assault type and neither side has mission
// 0, the value stored here for the assaulter. It returns at once if a side already has it. The '$'
// and '^' keys call it even when the map type was left unchanged, so an existing assault map is
// checked as well.
void MapEditScreen::assaultCheck(bool beach) {
    const bool assaultMap = beach ? gBeach == 1 : gWideRiver == 1;
    if (!assaultMap || gScenario.mission[0] == 0 || gScenario.mission[1] == 0) return;
    const char* n0 = pbemNationName(gScenario.nation[0]);
    const char* n1 = pbemNationName(gScenario.nation[1]);
    gCurrentPane = kPaneMessage;
    clearMessagePane();
    printTextAt(5, 5, "%s",
                beach ? "NEITHER side is assigned the assault, and this is a BEACH map!"
                      : "NEITHER side is assigned the assault, and this is a RIVER CROSSING ASSAULT map!");
    char line[200];
    std::snprintf(line, sizeof line, "Please choose a side to assault 0 for %s or 1 for %s [0 or 1]", n0, n1);
    printTextAt(5, 15, "%s", line);
    updateScreen();
    presentBackBuffer();
    // Cleared before the wait so that an earlier digit is not taken as the answer. A mouse click
    // brings no digit and ends in the branch where nobody assaults.
    gLastKey = 0;
    waitForKeyOrClick();
    const int16_t key = gLastKey;
    gLastKey = 0;
    clearMessagePane();
    if (key == '0' || key == '1') {
        // Key '1' stores mission[1] = 0 for the assaulter and mission[0] = 3 for the other side.
        const int a = key - '0';
        gScenario.mission[a] = 0;
        gScenario.mission[1 - a] = 3;
        std::snprintf(line, sizeof line,
                      beach ? "%s will conduct an amphibious assault against %s"
                            : "%s will conduct a river crossing assault against %s",
                      a == 0 ? n0 : n1, a == 0 ? n1 : n0);
        mapscreens::showMessageLine(5, 5, line);
    } else {
        mapscreens::showMessageLine(
            5, 5,
            beach ? "NOBODY will conduct an amphibious assault though this is a BEACH ASSAULT map"
                  : "NOBODY will conduct an assault though this is a RIVER CROSSING ASSAULT map");
        mapscreens::showMessageLine(5, 15, "This MAY cause problems with your scenario design!");
        waitMilliseconds(1000);
    }
    waitMilliseconds(1000);
}

void MapEditScreen::pressKey(int16_t key) {
    char line[200];
    switch (key) {
    case '#':
        if (askKey("Clear all map text strings? Y/N", 2, 2) == 'y') {
            // Texts and hex labels are cleared together, so no hex keeps a label for a text that
            // has been wiped.
            std::memset(gMapText, 0, sizeof gMapText);
            for (int i = 0; i < tqz::kHexCount; ++i)
                gBlock[i].label = 0;
        }
        gShowMapLabels = 1;
        s_.redraw = true;
        return;
    case '$':
        if (askKey(gBeach == 1 ? "This is a BEACH LANDING map - change to a normal map (Y/N)?"
                               : "This is a normal map - change to a BEACH LANDING map (Y/N)?") == 'y') {
            // Beach and river crossing exclude each other: switching one on switches the other
            // off, here and under '^'. Switching one off does not bring the other back.
            gBeach = gBeach == 1 ? 0 : 1;
            if (gBeach == 1) gWideRiver = 0;
        }
        assaultCheck(true);
        s_.redraw = true;
        return;
    case '^':
        if (askKey(gWideRiver == 1
                       ? "This is a RIVER CROSSING ASSAULT map - change to a normal map (Y/N)?"
                       : "This is a normal map - change to a RIVER CROSSING ASSAULT map (Y/N)?") == 'y') {
            gWideRiver = gWideRiver == 1 ? 0 : 1;
            if (gWideRiver == 1) gBeach = 0;
        }
        assaultCheck(false);
        s_.redraw = true;
        return;
    case '*': {
        // A cancelled entry leaves the hex's height as it was.
        const int32_t v = promptNumber(kPaneMessage, "Set hex height > ");
        if (!cancelledEntry(v) && onMapHex(gCursorX, gCursorY))
            gBlock[hexIndex(gCursorX, gCursorY)].height = static_cast<int16_t>(v);
        s_.redraw = true;
        return;
    }
    case ',': {
        std::snprintf(line, sizeof line, "Enter map region (0..%d) or 500 for the Map Generator: ", 249);
        const int32_t v = promptNumber(kPaneMessage, line);
        if (v == 500) {
            // The settings are handed over before the generator screen runs and read back after
            // it, so s_.inputs holds what was left there for the next ',' or '='.
            setOneShotInputs(s_.inputs);
            gBattleUiHooks.runMapGeneratorScreen();
            s_.inputs = oneShotInputs();
        } else if (v >= 0) {
            // Entries above 249, apart from 500, end up as 249, so 300 gives region 249. A
            // negative entry changes nothing.
            gScenario.location = static_cast<uint16_t>(v > 249 ? 249 : v);
            gLocationUrban = 0;
            gCurrentPane = kPaneMessage;
            clearMessagePane();
            printTextAt(3, 3, "using TQ Tolm map location ID #%d -> %s \n", gScenario.location,
                        locationName(gScenario.location));
            // The message goes to the screen before the generator starts, so it can be read while
            // the map is being made.
            updateScreen();
            presentBackBuffer();
            generateMapForLocation(true);
            nameMapLocation(true);
            gShowMapLabels = 1;
            waitMilliseconds(2000);
        }
        s_.redraw = true;
        return;
    }
    case '=':
        gCurrentPane = kPaneMessage;
        clearMessagePane();
        printTextAt(5, 5, "using TQ Tolm map location ID #%d -> %s \n", gScenario.location,
                    locationName(gScenario.location));
        updateScreen();
        presentBackBuffer();
        gLocationUrban = 0;
        setOneShotInputs(s_.inputs);
        // A battle not yet named takes the name of the place the map was made for.
        mapscreens::generateMapWithoutObjectives(true, s_.inputs);
        waitMilliseconds(1000);
        s_.redraw = true;
        return;
    case '.':
        // Flips between 0 and 1, which works only while the preference holds one of those two
        // values.
        gPref[PREF_HEX_SIDE] = static_cast<int16_t>(1 - gPref[PREF_HEX_SIDE]);
        centreMapView(gCursorX, gCursorY, false, kViewSide);
        s_.redraw = true;
        return;
    case ';':
        clearMessagePane();
        // Locks gLastHouseStyle if it is 0 or more. With a lock already set, or no style to lock,
        // the key stores -1, which means unlocked. This case does not raise redraw, so its message
        // stays until something else repaints the pane.
        if (gHouseStyleLock == -1 && gLastHouseStyle >= 0) {
            gHouseStyleLock = gLastHouseStyle;
            std::snprintf(line, sizeof line, "Locked house to type %d", gHouseStyleLock);
        } else {
            gHouseStyleLock = -1;
            std::snprintf(line, sizeof line, "Houses UNLOCKED ");
        }
        mapscreens::showMessageLine(5, 5, line);
        waitMilliseconds(333);
        return;
    case '\\':
        gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(gPref[PREF_OBJ_FLAGS] == 1 ? 0 : 1);
        clearMessagePane();
        mapscreens::showMessageLine(5, 5,
                                    gPref[PREF_OBJ_FLAGS] == 1 ? "Victory hex display ENABLED"
                                                               : "DISABLED Victory hex display");
        waitMilliseconds(1000);
        s_.redraw = true;
        return;
    case 'm':
        gShowMapLabels = gShowMapLabels ? 0 : 1;
        clearMessagePane();
        mapscreens::showMessageLine(5, 5, gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        waitMilliseconds(1000);
        s_.redraw = true;
        return;
    default:
        return;
    }
}

// Lays a line with two clicks. The first marks and remembers the hex; the second draws from there
// to the cursor, or lays a single hex if it falls on the same one. Both outcomes of the second
// click clear the flag, so the click after it begins a new line.
void MapEditScreen::lineClick(int li) {
    const MapEditTool t = s_.tool;
    const int16_t x = gCursorX, y = gCursorY;
    if (!s_.lineStarted[li]) {
        s_.lineStarted[li] = 1;
        // Shows the start on the map until the second click clears the mark.
        if (onMapHex(x, y)) gBlock[hexIndex(x, y)].overlay = 1;
        keepCursorHexInsideView();
        s_.startX = x;
        s_.startY = y;
        redrawMap(true, kViewSide);
        return;
    }
    if (x == s_.startX && y == s_.startY) {
        applyTerrainTool(x, y, t);
        if (onMapHex(x, y)) {
            // The stream group stores the joined value in gRiver here. For the other tools
            // mergeLineJunction() runs before the join, and the returned value is dropped.
            if (streamFamily(t)) {
                gRiver[hexIndex(x, y)] = joinForTool(t, x, y);
            } else {
                mergeLineJunction(x, y);
                (void)joinForTool(t, x, y);
            }
            gBlock[hexIndex(x, y)].overlay = 0;
        }
        s_.lineStarted[li] = 0;
        keepCursorHexInsideView();
        requestMiniMapRefresh();
        redrawMap(true, kViewSide);
        return;
    }
    s_.lastDirection = drawLineForTool(t, s_.startX, s_.startY, x, y, s_.lastDirection);
    int16_t* layer = layerForTool(t);
    // Both ends are joined once the line exists: pass 0 takes the clicked hex, pass 1 the start.
    // An end off the map is skipped, because its index must not be used on the layer.
    for (int end = 0; end < 2; ++end) {
        const int16_t hx = end == 0 ? x : s_.startX, hy = end == 0 ? y : s_.startY;
        if (!onMapHex(hx, hy)) continue;
        layer[hexIndex(hx, hy)] = joinForTool(t, hx, hy);
    }
    clearHexOverlay();
    // Only lines written to gRiver lead to a rebuild; roads, railways and tramlines skip it.
    if (streamFamily(t)) mapscreens::rebuildDerivedLayers();
    keepCursorHexInsideView();
    s_.lineStarted[li] = 0;
    s_.startX = x;
    s_.startY = y;
    requestMiniMapRefresh();
    // A direction of -1 drops the tool, so another line needs a fresh choice of tool.
    if (s_.lastDirection == -1) s_.tool = kNoTool;
    redrawMap(true, kViewSide);
}

// Line tools take their own two-click path. Other tools change the cursor hex at once, and the
// derived layers are rebuilt before the map is repainted. The text tool asks for a full draw()
// instead of repainting the map alone.
void MapEditScreen::leftClick() {
    const int li = lineIndex(s_.tool);
    if (li >= 0) {
        lineClick(li);
        return;
    }
    applyTerrainTool(gCursorX, gCursorY, s_.tool);
    mapscreens::rebuildDerivedLayers();
    keepCursorHexInsideView();
    requestMiniMapRefresh();
    if (s_.tool == kMapTextTool) {
        s_.textEdited = true;
        s_.redraw = true;
    } else {
        redrawMap(true, kViewSide);
    }
}

// Applies the tool to the cursor hex and its six neighbours, directions 0 to 5, then rebuilds the
// derived layers once for all seven. Line tools are turned away because a line needs two clicks;
// tool 60 is left out too.
void MapEditScreen::rightClick() {
    if (lineIndex(s_.tool) >= 0 || s_.tool == 60) return;
    const int16_t x = gCursorX, y = gCursorY;
    applyTerrainTool(x, y, s_.tool);
    requestMiniMapRefresh();
    for (int16_t d = 0; d < 6; ++d) {
        int16_t nx = 0, ny = 0;
        stepHex(d, 1, x, y, &nx, &ny);
        applyTerrainTool(nx, ny, s_.tool);
    }
    mapscreens::rebuildDerivedLayers();
    keepCursorHexInsideView();
    redrawMap(true, kViewSide);
}

void MapEditScreen::closeView() {
    mapscreens::closeMapView();
}

// Leaves on a confirmed quit, on the escape id, which asks nothing, or when the shell wants to
// quit. Each way out passes closeView() and puts gDisplaySide back as the caller had it.
void MapEditScreen::run() {
    const uint8_t keptSide = gDisplaySide;
    enter();
    while (!s_.quit && !shellQuitRequested()) {
        shellServiceMessages();
        if (s_.redraw) draw();
        registerHints(s_.topLevel);
        bool miniMap = false;
        const int id = mapscreens::pollMapScreen(kViewSide, &miniMap);
        if (miniMap) s_.redraw = true;
        if (id == kEscId) break;
        bool click = false;
        // Ids below 2 count as no button, and a key is taken only when no button was pressed.
        if (id >= 2) {
            act(id);
            resetMouseState();
        } else if (const int16_t key = mapscreens::takeKey()) {
            // Enter acts as a left click on the current cursor hex, without looking at the mouse.
            if (key == '\r' || key == '\n') {
                click = true;
            } else {
                pressKey(key);
            }
        }
        if (s_.quit) break;
        // Scrolling and map clicks are skipped while a redraw is pending, since the screen no
        // longer shows the present state.
        if (!s_.redraw && id < 2 && !click && scrollMapByKeysOrEdge()) {
            resetMouseState();
            gLastKey = 0;
            redrawMap(true, kViewSide);
        }
        if (!s_.redraw && id < 2) {
            // The mouse path has to pick a hex first, because leftClick() works on gCursorX and
            // gCursorY.
            if (click || (clickIsOnMap() && pickHexUnderMouse())) {
                resetMouseState();
                // A hit from pickUnitUnderMouse() is what starts the seven-hex change in
                // rightClick().
                leftClick();
            } else if (pickUnitUnderMouse(kViewSide)) {
                resetMouseState();
                rightClick();
            }
        }
        drawMiniMap(kViewSide, false);
        presentBackBuffer();
    }
    closeView();
    gDisplaySide = keptSide;
}

} // namespace

// Gives outside callers the same table that draw() uses, with no editor open. The result follows
// the season, month and palms at the time of the call.
void mapEditButtons(int page, int16_t topLevel, MapEditButton out[kMapEditButtonCount]) {
    mapEditButtonsImpl(page, topLevel, out);
}

// Translates a button id into the tool it selects, or -1 when a press needs more than that. The
// numbers can differ: button 101 selects tool 21, while button 21 is the beach strip command. Ids
// such as 14, 17, 37 and 74 must stay -1, so that act() can reset a line, change the size mode,
// work out the level or test the month.
int16_t toolOfMapEditButton(int16_t id) {
    switch (id) {
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 19:
    case 22:
    case 28:
    case 29:
    case 36:
    case 57:
    case 58:
        return id;
    case 70:
    case 71:
    case 72:
        return 11;
    case 101:
        return 21;
    case 102:
        return 23;
    case 103:
        return 24;
    default:
        break;
    }
    if ((id >= 62 && id <= 69) || id == 73 || (id >= 76 && id <= 85)) return id;
    // Buttons 301 to 307 become tools 48 to 54; for example 304 gives 304 - 301 + 48 = 51.
    if (id >= 301 && id <= 307) return static_cast<int16_t>(id - 301 + 48);
    return -1;
}

// Each visit builds a new MapEditScreen, so tool, page, hill level and fill range start over.
void runMapEditScreen() {
    MapEditScreen screen;
    screen.run();
}

// Shows three buttons and waits for one of them. If the shell quits first, the season stays as it
// was and seasonChangedHook() is not called, but the button list is still closed.
void pickSeason() {
    resetMouseState();
    gCurrentPane = kPaneRight;
    setActiveButtonList(&gBattleButtons);
    // The three seasons stand in a column under the title, whatever margin was left behind.
    const int16_t savedMargin = gLeftMargin;
    gLeftMargin = 10;
    openButtonList(&gBattleButtons, 10, 28, -1, "SEASON\n");
    addTextButtonWithId(2, &gBattleButtons, "%s", "Summer\n");
    addTextButtonWithId(3, &gBattleButtons, "%s", "Winter\n");
    addTextButtonWithId(4, &gBattleButtons, "%s", "Desert\n");
    gLeftMargin = savedMargin;
    seasonMenuHook();
    editorScreenHook();
    updateScreen();
    int id = -1;
    // No way out but a season: the caller needs one.
    while (!shellQuitRequested()) {
        shellServiceMessages();
        id = pollButtons(true);
        presentBackBuffer();
        if (id >= 2 && id <= 4) break;
    }
    if (id >= 2 && id <= 4) {
        // Ids and season codes run in different orders: Summer (2) stores 1, Winter (3) stores 2
        // and Desert (4) stores 0, the values that summer(), winter() and desert() go by.
        gScenario.season = static_cast<uint8_t>(id == 2 ? 1 : id == 3 ? 2 : 0);
        seasonChangedHook(gScenario.season);
    }
    resetMouseState();
    closeButtonList(&gBattleButtons);
}
