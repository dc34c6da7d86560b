/*
 * Runs the set-up of a custom battle as a loop around gScenario and other globals shared with the
 * purchase, deployment, map and save screens. Entering resets that state; after that a pressed
 * button changes it and the screen is built anew from it, buttons included. Button ids tie the two
 * halves together: the drawing code gives them out and the command switch answers them, so a new
 * control needs both. Drawing is not passive, because it chooses the location again and has the
 * map edges assigned from the nations. Leaving writes a backup before the scenario flag is
 * cleared.
 */
#include "frontend/scenario_editor.h"

#include <cstdio>
#include <cstring>

#include "ai/deployment.h"
#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/lineup.h"
#include "battleui/mission_plan.h"
#include "battleui/orders_helpers.h"
#include "battleui/prefs_screen.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_setup.h"
#include "frontend/clear_side.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/screen_frame.h"
#include "frontend/security.h"
#include "frontend/startup.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/location_table.h"
#include "mapscreens/map_edit_screen.h"
#include "mapview/mapdraw.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "rules/unit_icons.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/map_edges.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/titles.h"
#include "terrain/terrain.h"

uint8_t gMapTextOn = 1;

namespace {

// The message in backUpScenario spells this number out, so the two have to change together.
constexpr int kBackupSlot = 999;

// Indexed by the month number itself; the empty entry 0 makes January 1.
constexpr const char* kMonthNames[13] = {"",        "January",  "February", "March",  "April",
                                         "May",     "June",     "July",     "August", "September",
                                         "October", "November", "December"};

// The editor's flags are the set-up screen's, but for the United Nations.
const char* editorHintName(int16_t nation) {
    return nation == 80 ? "United Nations 2" : setupHintName(nation);
}

// Lives for one visit to the screen. The side is 0 or 1, indexes gScenario.nation and is changed
// by buttons 1000 and 1001.
struct EditorState {
    int16_t gridSide = 0; // the player whose nation the grid sets
};

// Label and hint pass through "%s", so a percent sign in them is printed as it is. A hint that
// needs values is set afterwards with a second setButtonHint for the same id.
void shapeButton(int id, int x, int y, const char* label, const char* hint) {
    addShapeButton(&gBattleButtons, id, x, y, gInterfaceShape, 253, "%s", label);
    setButtonHint(id, "%s", hint);
}
void smallButton(int id, int x, int y, const char* label, const char* hint) {
    addTextButtonAt(id, x, y, &gBattleButtons, "%s", label);
    setButtonHint(id, "%s", hint);
}
// The ink stays set after the call, so code that prints next in another colour sets it again, as
// the date line does with 13 after its heading in 14.
void label(int x, int y, int ink, const char* text) {
    setTableInk(0, ink);
    printTextAt(x, y, "%s", text);
}

// The location follows the nations and date at every redraw; the map sides keep their lock.
void recomputeLocation() {
    // The flags are cleared before the choice, so that none stays on from an earlier nation or
    // date if chooseBattleLocation leaves it alone.
    gLocationUrban = 0;
    aridTerrain = savannahTerrain = gLocationWinter = 0;
    chooseBattleLocation();
    assignMapEdgesByNations();
}

// Draws five cells from player 2's assault on the left to player 1's on the right and fills the
// chosen one. Cell k starts at 228 + 34k: cell 2 spans x 296 to 329 and answers as id 172, from
// which runEditorCommand gets choice 2 back by subtracting 170.
void drawMissionControls() {
    const int choice = editorMissionChoice(gScenario.mission[0], gScenario.mission[1]);
    const GfxPane* pane = paneFor(kPaneScreen);
    setTableInk(0, 14);
    printCentred(398, -268, 228, 0, "%s", kMissionChoices[choice].caption);
    const char* const kMarks[5] = {"2A", "2>", "ME", "1>", "1A"};
    for (int k = 0; k < 5; ++k) {
        const int x0 = 228 + 34 * k, x1 = x0 + 33;
        if (pane) {
            gfxLine(pane, x0, 280, x1, 280, 14);
            gfxLine(pane, x0, 310, x1, 310, 14);
            gfxLine(pane, x0, 280, x0, 310, 14);
            gfxLine(pane, x1, 280, x1, 310, 14);
            if (k == choice)
                for (int y = 282; y < 309; ++y)
                    gfxLine(pane, x0 + 2, y, x1 - 2, y, 118);
        }
        setTableInk(0, k == choice ? 15 : 13);
        printTextAt(x0 + 9, 290, "%s", kMarks[k]);
        addClickArea(&gBattleButtons, 170 + k, x0, 280, x1 + 1, 311);
    }
    // The acting nation is named first, so ids 170 and 171 lead with player 2's nation, and 173
    // and 174 with player 1's, in step with the marks on the cells.
    const char* n0 = nationShortName(gScenario.nation[0]);
    const char* n1 = nationShortName(gScenario.nation[1]);
    setButtonHint(170, "%s Assaults %s", n1, n0);
    setButtonHint(171, "%s Advances vs %s", n1, n0);
    setButtonHint(172, "Meeting Engagement between %s and %s", n0, n1);
    setButtonHint(173, "%s Advances vs %s", n0, n1);
    setButtonHint(174, "%s Assaults %s", n0, n1);
}

void drawDateAndVisibility() {
    label(20, 322, 14, "BATTLE DATE");
    setTableInk(0, 13);
    // A month outside 1 to 12 is shown as January, which keeps the index inside the table; the
    // scenario's own value is not changed here.
    const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
    // Years count from 1900: 97 prints as 1997, and 105 leaves 5, which the precision of two
    // digits turns into 2005.
    if (gScenario.year < 100)
        printTextAt(20, 336, "%s 19%d", kMonthNames[month], gScenario.year);
    else
        printTextAt(20, 336, "%s 20%.2d", kMonthNames[month], gScenario.year - 100);
    label(20, 352, 13, "Month");
    smallButton(201, 75, 350, "-", "Previous Month");
    smallButton(202, 95, 350, "+", "Next Month");
    label(20, 368, 13, "Year");
    smallButton(239, 75, 366, "-", "Previous Year");
    smallButton(240, 95, 366, "+", "Next Year");
    label(20, 384, 13, "Decade");
    smallButton(237, 75, 382, "-", "Previous Decade");
    smallButton(238, 95, 382, "+", "Next Decade");
    label(20, 404, 14, "VISIBILITY");
    setTableInk(0, 13);
    printTextAt(20, 420, "%d", gScenario.visibility);
    // The empty hint is replaced at once by one holding the current value. It stays right because
    // a redraw follows every command.
    smallButton(1900, 95, 418, "+", "");
    setButtonHint(1900, "visibility is %d, press to increase", gScenario.visibility);
    smallButton(1901, 75, 418, "-", "");
    setButtonHint(1901, "visibility is %d, press to decrease", gScenario.visibility);
}

// Builds the entire screen from the globals, so commands need only change state and let the loop
// redraw. recomputeLocation has to run before the labels, which read the map edge it may have
// changed.
void drawEditor(const EditorState& e) {
    int32_t ox = 0, oy = 0;
    seedRandomFromClock();
    recomputeLocation();
    openLcdScreen("battle.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    gTextBackground = -1;
    selectFont(gDefaultFont);
    addNationPickerGrid(editorHintName);

    // Both headings are derived from player 1's edge alone, so the two mapEdge values have to stay
    // opposite for player 2's heading to be true.
    const bool rightSide0 = gScenario.mapEdge[0] != 0;
    label(40, 270, 14, rightSide0 ? "PLAYER 1 (RIGHT)" : "PLAYER 1 (LEFT)");
    label(470, 270, 14, rightSide0 ? "PLAYER 2 (LEFT)" : "PLAYER 2 (RIGHT)");
    addImageButton(&gBattleButtons, 1000, 60, 285, gInterfaceShape,
                   getNationPictureFrame(gScenario.nation[0], 1), 0);
    setButtonHint(1000, "Set player 1 nationality (%s)", nationShortName(gScenario.nation[0]));
    addImageButton(&gBattleButtons, 1001, 490, 285, gInterfaceShape,
                   getNationPictureFrame(gScenario.nation[1], 1), 0);
    setButtonHint(1001, "Set player 2 nationality (%s)", nationShortName(gScenario.nation[1]));
    // State 2 marks the nation button of the player whom the flag grid currently sets.
    setButtonState(&gBattleButtons, e.gridSide == 0 ? 1000 : 1001, 2);
    drawMissionControls();
    drawDateAndVisibility();

    struct Labelled {
        int id, x, y; // id 0: a heading
        const char* text;
        const char* hint;
    };
    // The fixed controls, in columns at x 135, 240, 345 and 450. Controls whose label, id or hint
    // depends on the state are added one by one below the loop.
    static constexpr Labelled kColumns[] = {
        {0, 135, 322, "PLAYER 1", ""},
        {1200, 135, 336, "BUY", "Buy Units for Player 1"},
        {1302, 135, 360, "DEPLOY", "Deploy Units for Player 1"},
        {1300, 135, 384, "AUTO", "Auto-Deploy Units for Player 1"},
        {0, 240, 322, "PLAYER 2", ""},
        {1201, 240, 336, "BUY", "Buy Units for Player 2"},
        {1303, 240, 360, "DEPLOY", "Deploy Units for Player 2"},
        {1301, 240, 384, "AUTO", "Auto-Deploy Units for Player 2"},
        {0, 345, 322, "MAP", ""},
        {1400, 345, 336, "RANDOM", "Let the Computer Generate a Random Map"},
        {1401, 345, 360, "CUSTOM", "Load a saved Map"},
        {1402, 345, 384, "EDIT", "Go to the Map Editor and Build a Map"},
        {0, 450, 322, "SCENARIO", ""},
        {1500, 450, 336, "Load", "Load a Scenario File"},
        {1501, 450, 360, "Save", "Save a Scenario File"},
        {0, 135, 410, "TERRAIN TYPE", ""},
        {0, 240, 410, "MAP SIZE", ""},
        {0, 345, 410, "LOCATION", ""},
        {0, 450, 386, "MAP SIDES", ""},
        {197, 240, 450, "PREFERENCES", "Go to the Preference Menu"},
        {198, 450, 450, "EXIT", "Cancel this battle"},
    };
    for (const Labelled& b : kColumns) {
        if (b.id == 0)
            label(b.x, b.y, 14, b.text);
        else
            shapeButton(b.id, b.x, b.y, b.text, b.hint);
    }

    // The id differs by season, yet all three lead to the same editorNextSeason step, which works
    // from gScenario.season and not from the id. A value other than 0 or 2 is shown as summer and
    // is stepped as summer too.
    switch (gScenario.season) {
    case 0:
        shapeButton(1600, 135, 424, "Desert",
                    "Use Desert Terrain for map Builds-- Press once for Winter, Press twice for Summert");
        break;
    case 2:
        shapeButton(1602, 135, 424, "Winter",
                    "Use Winter Terrain for map Builds- Press once for Summer, Press twice for Desert");
        break;
    default:
        shapeButton(1601, 135, 424, "Summer",
                    "Use Summer Terrain for map Builds-- Press once for Desert, Press twice for Winter");
        break;
    }
    addShapeButton(&gBattleButtons, 209, 240, 424, gInterfaceShape, 253, "%dx%d", gMaxY, gMaxX);
    setButtonHint(209, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.", gMaxY,
                  gMaxX);
    shapeButton(199, 345, 424, "NAME", "");
    setButtonHint(199, "Name battle location (= %.30s)\n", gScenario.locationName);
    // The lock decides which second button appears: the tournament save needs fixed sides, the
    // swap needs free ones. runEditorCommand tests the lock again for both.
    if (gMapSidesLocked) {
        shapeButton(1902, 450, 400, "Locked", "Scenario Map Sides are LOCKED - press to allow exchange");
        shapeButton(1906, 450, 424, "Tourney", "Save this scenario as a Tournament Game Scenario");
    } else {
        shapeButton(1902, 450, 400, "Free", "Scenario Map Sides are UNLOCKED - press to LOCK map sides");
        shapeButton(1903, 450, 424, "Swap", "Exchange player map sides for the scenario");
    }
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}

// A unit's map object has the unit's own index in gLoc, and a second range of the same length
// starts at kLocFoxholeBase; both are set together, for slots in use or not. markAsScenario hides
// them for saving, while loading and buying show them again.
void setUnitObjectsHidden(uint8_t hidden) {
    for (int k = 0; k < tqz::kMaxUnits; ++k)
        gLoc[k].hidden = hidden;
    for (int k = tqz::kLocFoxholeBase; k < tqz::kLocFoxholeBase + tqz::kMaxUnits; ++k)
        gLoc[k].hidden = hidden;
}

// Borrows the message pane and gives gCurrentPane back, since later printing depends on it. The
// buffer is presented before the wait, which blocks; otherwise the text would not be seen during
// it.
void showMessagePaneText(const char* text, int32_t ms) {
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneMessage;
    if (const GfxPane* p = paneFor(kPaneMessage)) gfxFillPane(p, 15);
    setTableInk(0, 14);
    printTextAt(4, 2, "%s", text);
    presentBackBuffer();
    gCurrentPane = saved;
    waitMilliseconds(ms);
}

// gMineBuy is zeroed before the purchase screen and added to the side's build points after it, so
// an amount left from an earlier visit is not added twice. The sum is stored whatever the screen
// returns.
void buyForPlayer(int16_t p) {
    gSpent = 0;
    gMineBuy = 0;
    gAllowed = 50000;
    setBattleHintBox();
    // A side without units is given its battalion HQ before the screen opens; a side that already
    // has units gets no second one this way.
    if (firstUnitOfSide(p) == -1) purchaseBattalionHq(p);
    gHomeNation[p] = gScenario.nation[p];
    gCapturedMode = 0;
    // Lining up and showing the units again depend on a true return. The flag has to be cleared
    // here because an earlier scenario save may have left the objects hidden.
    if (showPurchaseScreen(p)) {
        lineUpBothSidesAtEdges(p);
        setUnitObjectsHidden(0);
        gMoney = 100;
    }
    setSideBuildPoints(p, int16_t(sideBuildPoints(p) + gMineBuy));
}

// Both DEPLOY and AUTO end in the player's own deployment phase; AUTO first lets the computer
// place the side, so its result can still be adjusted. A side without units gets a message and
// goes no further.
void deployPlayer(int16_t p, bool computerFirst) {
    if (countUnits(p) < 1) {
        showMessagePaneText("You cannot deploy this player until you buy him some troops!", 1000);
        return;
    }
    assignSideIconSets();
    // Icons are set again for the units of both sides, because the nation or season may have
    // changed since they were bought. The second bound keeps the index inside gUnit whatever the
    // count says.
    for (int16_t u = 0; u < gUnitCount && u < tqz::kMaxUnits; ++u) {
        if (!gUnit[u].inUse) continue;
        setUnitMapIcons(gUnit[u].side, u);
        updateUnitIcon(u);
    }
    if (computerFirst) deployComputerSide(p);
    setBattleHintBox();
    runDeploymentPhase(p);
}

// The location is settled first so that the map is generated for the present nations and date.
// Objectives are cleared after generation, so none from the old map or from the generator itself
// remains.
void makeRandomMap() {
    recomputeLocation();
    gWideRiver = gBeach = 0;
    generateMapForLocation(false);
    clearEditorObjectives();
    // The editor's location choice names nothing: the map edit screen's "Location:" line then
    // shows the place the map was made for, unless the designer has named it.
    nameMapLocation(true);
}

// When the list returns false nothing below runs. The map sides are locked because the redraw that
// follows would otherwise be free to assign them by nation, in place of the loaded ones; the units
// are shown because saving had hidden them.
void loadScenarioIntoEditor() {
    if (!runScenarioList()) return;
    prepareUnitsAfterLoad();
    requestMiniMapRefresh();
    setUnitObjectsHidden(0);
    gMapTextOn = 1;
    gMapSidesLocked = 1;
    resetMapBorder();
    gScenario.scenarioBattle = 1;
}

// Puts the scenario into the form in which it is saved, at turn 0 with its units hidden, so it is
// called just before each scenario or tournament save.
void markAsScenario() {
    setUnitObjectsHidden(1);
    gScenario.currentTurn = 0;
    gScenario.battlePhase = 3;
    gScenario.scenarioBattle = 1;
}

// The old name is wiped before the prompt and the entry starts as an empty buffer, so entering
// nothing leaves the place unnamed and does not bring the old name back.
void nameLocation() {
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    char buffer[sizeof gScenario.locationName] = {};
    gLeftMargin = 1;
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneMessage;
    if (const GfxPane* p = paneFor(kPaneMessage)) gfxFillPane(p, 12);
    // Drops keys pressed earlier, which would otherwise end up in the name.
    flushKeys();
    promptText(kPaneMessage, buffer, "Location Name >", true, 30, 3, 3, nullptr);
    gCurrentPane = saved;
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", buffer);
}

// Overwrites the same slot at each exit. Its title is written only after the save file itself
// succeeded, so a failed save does not get a new title.
void backUpScenario() {
    showStripMessage("Backing up Scenario to Auto-Save Slot no. 999", false);
    gLastKey = 0;
    markAsScenario();
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", "AUTOSAVED SCENARIO");
    std::snprintf(gScenarioTitle, sizeof gScenarioTitle, "%s", "AUTOSAVED SCENARIO");
    if (writeSaveFile(kSaveScenario, kBackupSlot, 0, gDefaultChunkList)) writeScenarioTitle(kBackupSlot);
}

// Globals still hold what the last battle left, so everything the editor depends on is set here
// before the first redraw.
void enterEditor() {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    takePreferredMapSize(true);
    clearActiveButtonLists();
    gMapSidesLocked = 0;
    gPlannedEntryTurn = 1;
    gMapTextOn = 1;
    // Read before the assignments below, so that the editor's own starting values win over any the
    // settings file gives for the same fields.
    readGameIniGame();
    const int16_t wind = randomBelow(6);
    gScenario.windDirection = uint8_t(wind);
    gScenario.mission[0] = gScenario.mission[1] = 1;
    gScenario.visibility = 50;
    gRulesSwitch = 0;
    gCustomMap = 0;
    // Player 1 starts as a human and player 2 as the computer; the buying and deployment flags
    // below follow the same split.
    gPlayerIsComputer[0] = 0;
    gPlayerIsComputer[1] = 1;
    gSideControl = 1;
    gCompBuy[0] = gCompDeploy[0] = 0;
    gCompBuy[1] = gCompDeploy[1] = 1;
    gPurchaseMode = 1;
    gWideRiverRandom = 0;
    gWaterSetting = 0;
    gVisibilityClass = 5;
    gLightLevel = 5;
    // With the old forces gone, the first BUY for a side finds no unit and starts it with a
    // battalion HQ.
    for (int16_t side = 0; side < 2; ++side) {
        removeSideFormations(side);
        removeSideUnits(side);
    }
    gMineBuy2 = 0;
    gScenario.scenarioBattle = 1;
    std::memset(gScenario.objectiveX, 0, sizeof gScenario.objectiveX);
    std::memset(gScenario.objectiveY, 0, sizeof gScenario.objectiveY);
    resetMouseState();
    gGroundSet = 1;
    gScenario.season = 1;
    gScenario.turnLimit = 27;
    gLocationUrban = 0;
    aridTerrain = savannahTerrain = gLocationWinter = gMapWinter = 0;
    chooseBattleLocation();
    assignMapEdgesByNations();
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
    clearMap();
    requestMiniMapRefresh();
    gHomeNation[0] = gScenario.nation[0];
    gHomeNation[1] = gScenario.nation[1];
    gCapturedMode = 0;
    drawTiledBackground(0);
    // The location above was chosen before this clamp; the first redraw chooses it again with the
    // clamped date.
    clampBattleDateToNations(0);
}

// The backup has to come first: the scenario flag, the side lock and the map height are changed
// further down.
void leaveEditor() {
    backUpScenario();
    drawTiledBackground(0);
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    keepSideControlInEmail();
    gMapSidesLocked = 0;
    gScenario.scenarioBattle = 0;
    drawTiledBackground(0);
    gMaxY = 200;
}

// One command of the screen; false when it leaves.
bool runEditorCommand(EditorState& e, int id) {
    // The nation grid is handled ahead of the switch. An id from 2 to 93 that stands for no nation
    // gives a negative number and falls through to the default case, as the lowest case is 170.
    const int16_t nation = pickerNationOfButton(id);
    if (id >= 2 && id <= 93 && nation >= 0) {
        gScenario.nation[e.gridSide] = uint8_t(nation);
        assignSideIconSets();
        return true;
    }
    switch (id) {
    case 1000:
    case 1001:
        e.gridSide = int16_t(id - 1000);
        break;
    case 170:
    case 171:
    case 172:
    case 173:
    case 174:
        chooseBattleMissions(id - 170);
        break;
    case 201:
    case 202:
        // The step wraps within the year: December goes on to January and January back to
        // December, without carrying into gScenario.year.
        if (id == 202)
            gScenario.month = uint8_t(gScenario.month >= 12 ? 1 : gScenario.month + 1);
        else
            gScenario.month = uint8_t(gScenario.month <= 1 ? 12 : gScenario.month - 1);
        // The clamp is told the direction of travel, 1 for forward and 0 for back; the year
        // buttons do the same.
        clampBattleMonthToNations(id == 202 ? 1 : 0);
        break;
    case 237:
    case 238:
    case 239:
    case 240: {
        // In the order of ids 237 to 240: decade back, decade on, year back, year on. Id 240 gives
        // index 3, a step of +1.
        static constexpr int16_t kStep[4] = {-10, 10, -1, 1};
        const int16_t step = kStep[id - 237];
        gScenario.year = uint8_t(editorYearStep(gScenario.year, step));
        clampBattleDateToNations(step > 0 ? 1 : 0);
        break;
    }
    case 1900:
    case 1901:
        gScenario.visibility = uint8_t(editorVisibilityStep(gScenario.visibility, id == 1900 ? 1 : -1));
        break;
    case 1200:
    case 1201:
        buyForPlayer(int16_t(id - 1200));
        // Commands that have run a screen of their own lay the background again before the editor
        // is drawn over it.
        drawTiledBackground(0);
        break;
    case 1302:
    case 1303:
        deployPlayer(int16_t(id - 1302), false);
        drawTiledBackground(0);
        break;
    case 1300:
    case 1301:
        deployPlayer(int16_t(id - 1300), true);
        drawTiledBackground(0);
        break;
    case 1600:
    case 1601:
    case 1602:
        gScenario.season = editorNextSeason(gScenario.season);
        assignSideIconSets();
        break;
    case 1400:
        makeRandomMap();
        break;
    case 1401:
        gMapTextOn = 1;
        gLocationUrban = 0;
        runLoadMapList();
        requestMiniMapRefresh();
        drawTiledBackground(0);
        break;
    case 1402:
        runMapEditScreen();
        requestMiniMapRefresh();
        drawTiledBackground(0);
        break;
    case 197:
    case 209:
        runPreferencesScreen(1, 1);
        // The preferred size is held to the sizes a map can have, as at start-up.
        takePreferredMapSize(true);
        drawTiledBackground(0);
        break;
    case 1500:
        loadScenarioIntoEditor();
        drawTiledBackground(0);
        break;
    case 1501:
        markAsScenario();
        runScenarioSaveList();
        drawTiledBackground(0);
        break;
    case 1902:
        gMapSidesLocked = gMapSidesLocked ? 0 : 1;
        break;
    case 1903:
        if (!gMapSidesLocked) {
            const uint8_t edge = gScenario.mapEdge[0];
            gScenario.mapEdge[0] = gScenario.mapEdge[1];
            gScenario.mapEdge[1] = edge;
            // The swap sets the lock as well, since the redraw that follows assigns edges by
            // nation while the sides are free and could undo it.
            gMapSidesLocked = 1;
        }
        break;
    case 1906:
        if (gMapSidesLocked) {
            // The units are hidden for the save alone and shown again straight after it.
            markAsScenario();
            runTournamentSaveList();
            setUnitObjectsHidden(0);
            drawTiledBackground(0);
        }
        break;
    case 199:
        nameLocation();
        break;
    case 198:
        // Nothing is discarded here: false ends the loop, and leaveEditor then makes the backup.
        return false;
    default:
        break;
    }
    return true;
}

} // namespace

// Wraps to the far end without carrying the remainder over: 118 + 10 = 128 gives 46, and 50 - 10 =
// 40 gives 120. The result fits the 8-bit year field, and the sum is taken wider so that it can be
// tested first.
int16_t editorYearStep(int16_t year, int16_t delta) {
    const int16_t y = int16_t(year + delta);
    if (y < 46) return 120;
    if (y > 120) return 46;
    return y;
}

uint8_t editorNextSeason(uint8_t season) {
    switch (season) {
    case 0:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

int editorMissionChoice(uint8_t mission0, uint8_t mission1) {
    for (int k = 0; k < 5; ++k)
        if (kMissionChoices[k].mission0 == mission0 && kMissionChoices[k].mission1 == mission1) return k;
    return 2;
}

// Only the sign of delta counts: the step is one point whatever its size, and 0 goes down. At 90
// an upward step changes nothing, and a value already above 90 is left there.
int16_t editorVisibilityStep(int16_t visibility, int16_t delta) {
    if (delta > 0) return visibility < 90 ? int16_t(visibility + 1) : visibility;
    return visibility > 1 ? int16_t(visibility - 1) : visibility;
}

void clearEditorObjectives() {
    for (int n = 0; n < 21; ++n) {
        gScenario.objectiveX[n] = 222;
        gScenario.objectiveY[n] = 222;
        gScenario.objectiveValue[n] = 0;
        // Owner 2 is neither side, so tallyBattleScore gives the slot's value to nobody.
        gScenario.objectiveOwner[n] = 2;
        // The flag of objective n is map object kLocFlagBase + n; it is moved with its slot so
        // that no flag stays behind on the new map.
        placeMapObject(tqz::kLocFlagBase + n, 0, 0);
    }
}

void showScenarioEditor() {
    EditorState e;
    enterEditor();
    bool redraw = true, open = true;
    // Draws only after a command but polls and presents on every pass. A quit request ends the
    // loop like EXIT does, so the backup is made then too.
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawEditor(e);
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id != -1) {
            open = runEditorCommand(e, id);
            redraw = true;
        }
        presentBackBuffer();
    }
    leaveEditor();
}
