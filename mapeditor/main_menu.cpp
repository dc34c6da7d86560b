/*
 * Runs the editor's main menu, where season, date and nations are set before a map is loaded or
 * edited. One loop polls the buttons, hands an id to act, and calls draw again whenever act asked
 * for it; draw builds the buttons, labels and hints afresh from gScenario, so act only changes
 * state. The season, month, year and picture steps are free functions that can be called without
 * the menu. The menu clears the map and chooses a location on entry, and the map screen then works
 * on the same global scenario and map.
 */
#include "mapeditor/main_menu.h"

#include "battleui/battle_state.h"
#include "battleui/prefs_screen.h"
#include "frontend/location.h"
#include "frontend/nation_picker.h"
#include "mapeditor/map_screen.h"
#include "mapeditor/selection.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/random.h"
#include "state/state.h"
#include "terrain/terrain.h"

#include <cstdio>
#include <cstring>

namespace {

const char kMonthNames[12][20] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

// Indexed by season: 0 desert, 1 summer, 2 winter. The climate button's id is 10 plus the same
// index, so this order, act and nextEditorSeason must agree.
constexpr const char* kClimateLabel[3] = {"Desert", "Summer", "Winter"};
constexpr const char* kClimateHint[3] = {
    "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert",
    "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter",
    "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert"};

void climateInks(ButtonRec*) {
    setTableInk(0, 11);
    setTableInk(1, 10);
}

// Row 0 and 1 and the last row's end are the menu's own; the rest walk the three picture runs.
constexpr auto buildPictureTable() {
    struct Table {
        int16_t v[kMenuPictureRows][3];
    } t{};
    t.v[0][0] = 1;
    t.v[0][1] = 11286;
    t.v[0][2] = 11361;
    // Row 1 holds 11362, 11211 and 11287, and row 91, the last one filled here, holds 11452, 11301
    // and 11377.
    for (int r = 1; r < kMenuPictureRows - 1; ++r) {
        t.v[r][0] = static_cast<int16_t>(11361 + r);
        t.v[r][1] = static_cast<int16_t>(11210 + r);
        t.v[r][2] = static_cast<int16_t>(11286 + r);
    }
    t.v[kMenuPictureRows - 1][0] = 11483;
    t.v[kMenuPictureRows - 1][1] = 11484;
    t.v[kMenuPictureRows - 1][2] = 11485;
    return t;
}
constexpr auto kTable = buildPictureTable();

// rebuild_ asks for a new draw and pictures_ for two new random photo rows as well. A month or
// year step sets only rebuild_, so it picks no new photos. Both start true, so the first pass
// draws everything.
class EditorMainMenu {
  public:
    void run();

  private:
    ButtonListRec list_;
    bool rebuild_ = true;
    bool pictures_ = true;
    int rows_[2] = {0, 1};
    void draw();
    bool act(int id);
};

// Closes and reopens the button list on each call, which lets the climate button change its id and
// the nation buttons their pictures.
void EditorMainMenu::draw() {
    drawTiledBackground(0);
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    closeButtonList(&list_);
    loadInterfaceShapeFile("battle.shp");
    const GfxShape battle = gInterfaceShape;
    openButtonList(&list_, 0, 0, -1, "");
    drawShapeFrame(kPaneScreen, battle, 0, 0, 0);
    setTableInk(0, 13);
    gHoveredId = -1;
    gCurrentPane = kPaneScreen;
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    setActiveButtonList(&list_);
    openButtonList(&list_, 124, 378, -1, "");

    setTableInk(0, 14);
    selectFont(gFonts[kSpFont1]);
    printTextAt(240, 50, "TOLM MAP EDITOR V 1.07");

    setTableInk(0, 11);
    selectFont(gFonts[kSpFont4]);
    const GfxShape menubut = gResidentShapes[kShapeMenubut1];
    addShapeButton(&list_, 3, 270, 120, menubut, 5, "Preferences");
    setButtonHint(3, "Enter Game Preferences Screen");
    // A season above 2 shows as summer, so that the label and hint tables are not read past their
    // end.
    const int season = gScenario.season <= 2 ? gScenario.season : 1;
    addShapeButton(&list_, 10 + season, 270, 160, menubut, 5, "%s", kClimateLabel[season]);
    setButtonDrawHook(&list_, 10 + season, climateInks);
    setButtonHint(10 + season, "%s", kClimateHint[season]);
    addShapeButton(&list_, 22, 270, 250, menubut, 5, "Load map");
    setButtonHint(22, "Load an existing map for editing");
    addShapeButton(&list_, 1, 270, 290, menubut, 5, "Edit map");
    setButtonHint(1, "Enter Map Edit Screen");

    setTableInk(0, 13);
    drawShapeFrame(kPaneScreen, battle, 292, 263, 200);
    char date[40];
    formatEditorDate(date, sizeof date, gScenario.month, gScenario.year);
    printCentred(gScenario.year < 100 ? 365 : 368, 223, 263, 205, "%s", date);

    addImageButton(&list_, 202, 252, 202, battle, 275, 0);
    setButtonHint(202, "Next Month");
    addImageButton(&list_, 201, 252, 214, battle, 280, 0);
    setButtonHint(201, "Previous Month");
    addImageButton(&list_, 238, 371, 202, battle, 275, 0);
    setButtonHint(238, "Next Decade");
    addImageButton(&list_, 237, 371, 214, battle, 280, 0);
    setButtonHint(237, "Previous Decade");
    addImageButton(&list_, 240, 383, 202, battle, 275, 0);
    setButtonHint(240, "Next Year");
    addImageButton(&list_, 239, 383, 214, battle, 280, 0);
    setButtonHint(239, "Previous Year");
    addImageButton(&list_, 20, 270, 80, battle, getNationPictureFrame(gScenario.nation[0], 1), 0);
    setButtonHint(20, "Click here to select a different nation for Player 1");
    addImageButton(&list_, 21, 324, 80, battle, getNationPictureFrame(gScenario.nation[1], 1), 0);
    setButtonHint(21, "Click here to select a different nation for Player 2");

    // Done only on request. The first row's three photos go down the left at offsets 95, 195 and
    // 295, the second row's down the right at the same heights.
    if (pictures_) {
        drawMenuPictureRows(&rows_[0], &rows_[1]);
        pictures_ = false;
        for (int k = 0; k < 3; ++k) {
            showUnitPhoto(kTable.v[rows_[0]][k], ox + 50, oy + 95 + 100 * k);
            showUnitPhoto(kTable.v[rows_[1]][k], ox + 430, oy + 95 + 100 * k);
        }
    }
    setTableInk(0, 11);
    selectFont(gFonts[kSpFont4]);
    addShapeButton(&list_, 2, 270, 330, menubut, 5, "EXIT");
    setButtonHint(2, "Quit the Map Editor");
    setTableInk(0, 10);
    updateScreenForPane(kPaneScreen);
    rebuild_ = false;
}

// Picks a nation for a side and the location for the nations again; the status line's unit
// picture and panel stay off on this screen.
void pickSideNation(int16_t side) {
    gHintPhotoOn = 0;
    gHintPanelOn = 0;
    gPanelX = 250;
    gPanelY = 180;
    gPhotoX = 240;
    gPhotoY = 40;
    gScenario.nation[side] = static_cast<uint8_t>(pickNation(side));
    chooseBattleLocation();
}

// Answers false only for EXIT, which ends run's loop. A known button asks for a redraw at the end;
// an unknown id is ignored without one.
bool EditorMainMenu::act(int id) {
    // The menu's panes stand in the play area; the screens it opens place themselves from the
    // origin on the whole-screen panes, so those come back first.
    if (id == 1 || id == 3 || id == 20 || id == 21 || id == 22) layoutScreen();
    switch (id) {
    case 1:
        runEditorMapScreen();
        stopPaletteCycling();
        pictures_ = true;
        break;
    case 2:
        return false;
    case 3:
        runPreferencesScreen(1, 1);
        buildShorelines();
        buildEdgeOverlays();
        resetMapBorder();
        applyBuildingFootprints();
        pictures_ = true;
        break;
    case 10:
    case 11:
    case 12:
        // The new season follows from the id of the button pressed: 11 shows summer, so the call
        // gets 1 and stores 0, desert.
        gScenario.season = nextEditorSeason(static_cast<uint8_t>(id - 10));
        pictures_ = true;
        break;
    case 20:
    case 21:
        pickSideNation(static_cast<int16_t>(id - 20));
        pictures_ = true;
        break;
    case 22:
        gShowMapLabels = 1;
        gLastMapInputs.cityLevel = 0;
        if (runLoadMapList()) {
            requestMiniMapRefresh();
            runEditorMapScreen();
            stopPaletteCycling();
            pictures_ = true;
        }
        break;
    case 201:
    case 202:
        stepEditorMonth(id == 202 ? 1 : -1);
        break;
    case 237:
    case 238:
    case 239:
    case 240: {
        static constexpr int kDelta[4] = {-10, 10, -1, 1};
        stepEditorYear(kDelta[id - 237]);
        break;
    }
    default:
        return true;
    }
    rebuild_ = true;
    return true;
}

// Sets up a fresh scenario before the first draw: summer, the generator's climate switches off, an
// empty map and a newly chosen location. The date and nations are not reset here.
void EditorMainMenu::run() {
    stopPaletteCycling();
    seedRandomFromClock();
    gScenario.season = 1;
    gEditorMode = 1;
    gGroundSet = 1;
    gLastMapInputs.dryFields = 0;
    gLastMapInputs.arid = 0;
    gLastMapInputs.savannah = 0;
    gLastMapInputs.winter = 0;
    aridTerrain = savannahTerrain = 0;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    clearMap();
    requestMiniMapRefresh();
    gLastMapInputs.cityLevel = 0;
    chooseBattleLocation();
    resetPasteBuffer();
    shellServiceMessages();
    bool open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (rebuild_) draw();
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        // No button (a negative id) and Escape are both passed over, so the menu is left by EXIT
        // or a quit of the shell.
        if (id >= 0 && id != kEscId) open = act(id);
        presentBackBuffer();
    }
    closeButtonList(&list_);
    drawTiledBackground(0);
    updateScreen();
}

} // namespace

// A value other than 0 or 1 leads to summer, so a season out of range comes back into the cycle
// with one press.
uint8_t nextEditorSeason(uint8_t season) {
    switch (season) {
    case 0:
        return 2;
    case 1:
        return 0;
    default:
        return 1;
    }
}

void stepEditorMonth(int delta) {
    // Month 1 less 1 gives 0 and wraps to 12; 12 plus 1 gives 13 and wraps to 1.
    int m = static_cast<uint8_t>(gScenario.month + delta);
    if (m < 1) m = 12;
    if (m > 12) m = 1;
    gScenario.month = static_cast<uint8_t>(m);
}

void stepEditorYear(int delta) {
    // An unsigned byte: the limits are tested on the new value.
    int y = static_cast<uint8_t>(gScenario.year + delta);
    // A step past a limit lands on the opposite one and drops the rest: 115 + 10 is 125 and
    // becomes 46, 50 - 10 is 40 and becomes 120. Each limit is tested only in the direction of the
    // step.
    if (delta < 0 && y < 46) y = 120;
    if (delta > 0 && y > 120) y = 46;
    gScenario.year = static_cast<uint8_t>(y);
}

// Month 5 and year 70 give "May 1970", month 1 and year 105 give "January 2005". A month outside
// 1..12 leaves the name empty, so the text begins with the space. Text longer than cap - 1 is cut.
void formatEditorDate(char* out, int cap, uint8_t month, uint8_t year) {
    const char* name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
    if (year <= 99)
        std::snprintf(out, static_cast<size_t>(cap), "%s 19%d", name, year);
    else
        std::snprintf(out, static_cast<size_t>(cap), "%s 20%.2d", name, year - 100);
}

int16_t menuPicture(int row, int k) {
    if (row < 0 || row >= kMenuPictureRows || k < 0 || k > 2) return 0;
    return kTable.v[row][k];
}

void drawMenuPictureRows(int* r1, int* r2) {
    const int16_t first = randomBelow(kMenuPictureRows);
    *r1 = first;
    int16_t second = randomBelow(kMenuPictureRows);
    // The second draw is repeated until it differs, which needs a table of at least two rows; with
    // one row the loop would not end.
    while (second == first)
        second = randomBelow(kMenuPictureRows);
    *r2 = second;
}

void applyEditorMusicSwitch() {
    stopMusic();
}

void runEditorMainMenu() {
    EditorMainMenu menu;
    menu.run();
}
