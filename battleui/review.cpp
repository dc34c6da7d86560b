/*
 * Provides an auto-save into slot 0, the removal of a side's lost units, a search for the next
 * unit in use, a pager for formation texts and a map viewer. The viewer keeps a current unit and a
 * viewing side, and turns button ids, keys and map clicks into changes of those or of the global
 * map state. Its actions raise a redraw flag, and the next pass of the loop rebuilds the screen
 * and its button list. Both screen loops service messages, redraw if asked, poll for input and
 * then present.
 */
#include "battleui/review.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "battleui/battle_state.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "mapview/textpages.h"
#include "rules/fire_state.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/orders.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "battleui/unit_info.h"
#include "rules/los.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/titles.h"

namespace {
// Keeps loops inside gUnit even if gUnitCount is larger than the array.
int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}
} // namespace

// ---- Auto-save ----

bool autoSaveOrders() {
    // An e-mail game is not auto-saved; the false result here means that nothing was written.
    if (isEmailGame()) return false;
    int32_t list[kSaveChunkSlots];
    // The extra chunks are added to a local copy, so the default list stays unchanged for other
    // saves.
    std::memcpy(list, gDefaultChunkList, sizeof list);
    for (int32_t id : {48, 49, 50})
        addChunkToList(id, list);
    // Skipped when the title cannot be written. The game goes first and its title only after it:
    // a game that failed to be written (a full disk) leaves no title offering it.
    if (!saveTitleWritable(0, false)) return false;
    if (!writeSaveFile(kSaveGame, 0, 0, list)) return false;
    // A full title buffer like every other title file, written through a temporary file, so slot 0
    // is never left with a title cut short. The player's own title stays as it was for the next save.
    char kept[sizeof gSaveTitle];
    std::memcpy(kept, gSaveTitle, sizeof kept);
    std::memset(gSaveTitle, 0, sizeof gSaveTitle);
    std::snprintf(gSaveTitle, sizeof gSaveTitle, "%s", kAutoSaveTitle);
    // The result is kept until the player's title has been restored, so the title comes back after
    // a failed write as well.
    const bool titled = writeSaveTitle(0, false);
    std::memcpy(gSaveTitle, kept, sizeof kept);
    return titled;
}

// ---- Campaign clean-up ----

void clearLostUnitsOfSide(int16_t side) {
    // Takes units out of play without freeing their records: inUse stays set, while position,
    // transport links, orders and targets are reset.
    for (int16_t u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& r = gUnit[u];
        if (!r.inUse || r.side != side) continue;
        // A unit of class 54 is cleared whatever its status; others are cleared only when their
        // status is beyond kStatusAbandoned.
        if (r.unitClass != 54 && r.status <= kStatusAbandoned) continue;
        // Runs while gLoc still holds the unit's hex; the coordinates become -1 only afterwards.
        removeMapObject(u);
        gLoc[u].x = gLoc[u].y = -1;
        r.offMap = 1;
        r.nextPassenger = r.carriedBy = r.order = -1;
        r.targetX = r.targetY = r.reinforceTurn = r.dugIn = r.suppression = 0;
        // A class 54 unit can arrive here with a low status and is made ready again. A status
        // above kStatusRouted is kept.
        if (r.status <= kStatusRouted) r.status = kStatusReady;
    }
}

// ---- Unit records ----

int16_t findUnitInUse(int16_t unit, bool wrap) {
    // Searches after `unit` and, with wrap, goes on from 0 up to and including `unit`, so a lone
    // unit finds itself. With five units of which 1 and 3 are in use, starting at 3 tests 4, then
    // 0, then 1 and returns 1; without wrap the answer is -1.
    const int n = unitLimit();
    if (n <= 0) return -1;
    // A negative unit starts the search at index 0; one past the end is treated as the last unit.
    const int start = unit < 0 ? -1 : (unit >= n ? n - 1 : unit);
    for (int i = start + 1; i < n; ++i)
        if (gUnit[i].inUse) return static_cast<int16_t>(i);
    if (!wrap) return -1;
    for (int i = 0; i <= start; ++i)
        if (gUnit[i].inUse) return static_cast<int16_t>(i);
    return -1;
}

// ---- Formation text ----

void showFormationText(int16_t nation, int16_t formation) {
    // Pages through a text file whose page lengths are known only once drawn. The start of each
    // page left behind is pushed on `pages`, which lets PREVIOUS go back without measuring the
    // text again.
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    char file[64];
    // The precision pads both numbers with zeros to three digits: nation 7 and formation 12 give
    // ft007012.txt.
    std::snprintf(file, sizeof file, "game data/text/ft%-.3d%-.3d.txt", nation, formation);
    std::vector<int32_t> pages(1000, 0);
    int index = 0;
    int32_t start = 0, next = 0;
    ButtonListRec list;
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            redraw = false;
            int32_t ox = 0, oy = 0;
            setPanelPanes(&ox, &oy);
            setActiveButtonList(&list);
            showInterfaceShape("BIGLCD2.SHP");
            loadInterfaceShapeFile("battle.shp");
            clearButtonHints();
            setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
            gCurrentPane = kPaneScreen;
            openButtonList(&list, ox + 110, oy + 330, -1, "");
            setTableInk(0, 10);
            if (start < 0) start = index = 0;
            // Drawing the page also yields where the next one starts. A negative result or one
            // from kTextPageEnd upwards means there is no further page.
            next = drawTextFilePage(file, ox + 40, oy + 40, ox + 430, oy + 430, false, start);
            if (start > 0) {
                addTextButtonAt(700, ox + 450, oy + 110, &list, "BEGINNING");
                setButtonHint(700, "Show text from the start");
                addTextButtonAt(702, ox + 450, oy + 145, &list, "PREVIOUS");
                setButtonHint(702, "Go back to the last page of text");
            }
            // The stack of page starts is full after 1000 pages: no further MORE.
            if (next >= 0 && next < kTextPageEnd && index < 999) {
                addTextButtonAt(701, ox + 450, oy + 75, &list, "MORE");
                setButtonHint(701, "Show more text");
            }
            addTextButtonAt(999, ox + 450, oy + 40, &list, "EXIT");
            setButtonHint(999, "Exit the formation information screen");
            updateScreenForPane(kPaneScreen);
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        switch (id) {
        case 700:
            start = index = 0;
            redraw = true;
            break;
        case 701:
            // Repeats the test made for showing the button, so the last write goes to entry 998
            // and index stops at 999, inside the 1000 entries.
            if (next < 0 || next >= kTextPageEnd || index >= 999) break;
            // With a first page at 0 and the next at 900, MORE stores 0 in entry 0 and moves to
            // 900; PREVIOUS then lowers index to 0 and reads 0 back.
            pages[static_cast<size_t>(index)] = start;
            ++index;
            start = next;
            redraw = true;
            break;
        case 702:
            if (index > 0) --index;
            start = pages[static_cast<size_t>(index)];
            redraw = true;
            break;
        case 999:
        case kEscId:
            open = false;
            break;
        default:
            break;
        }
        presentBackBuffer();
    }
    // The list is a local variable, so it is closed and the active lists are cleared before it
    // goes out of scope.
    closeButtonList(&list);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
}

// ---- The REVIEW screen ----

namespace {

// Each id here needs a case in MapReview::act, which otherwise ignores the press. Entry 215 has no
// hint of its own because draw() words it from the current hex side setting.
constexpr PanelButton kReviewButtons[] = {
    {9, '+', 36, 235, 300, "Zoom In"},
    {10, '-', 68, 235, 305, "Zoom Out"},
    {21, 'q', 68, 305, 440, "exit viewing the map"},
    {4, 'c', 4, 270, 310, "Clear Dark and Smoke Hexes\n"},
    {199, '?', 4, 340, 700, "Goto the Help Screen"},
    {215, 0, 4, 305, 550, nullptr},
    {3, 'v', 4, 235, 290, "Show Area Visable to Current Unit\n"},
    {7, 'n', 4, 55, 200, "Go to the Next Unit\n"},
    {11, 'p', 36, 55, 210, "Go to the Previous Unit\n"},
    {6, 'f', 68, 55, 455, "Find the Current Unit on the Map\n"},
    {401, 0, 68, 270, 635, "Go to the Weapons Encyclopaedia"},
};

// One visit to the map viewer: draw() shows the state, act() handles buttons, afterMapClick()
// handles the map, and run() ties them together.
class MapReview {
  public:
    void run();

  private:
    // The current unit, or -1 when there is none, so it is tested with isUnitIndex before most
    // uses.
    int16_t unit_ = -1;
    int16_t side_ = 0;
    bool redraw_ = true;
    bool exit_ = false;

    void background();
    void draw();
    void act(int id);
    void afterMapClick(bool left);
    // Keeps side_ and gActiveSide equal. A side other than 1 becomes 0, so an owner of -1 gives
    // side 0.
    void setViewSide(int16_t side) {
        side_ = side == 1 ? 1 : 0;
        gActiveSide = side_;
    }
};

void MapReview::background() {
    if (gScreenWidth == 640)
        drawActionMenuFrame(kPaneScreen, 12, false);
    else
        clearPaneRecorded(kPaneScreen, 0);
}

void MapReview::draw() {
    setActiveButtonList(&gBattleButtons);
    resetMouseState();
    loadInterfaceShapeFile("newbut.shp");
    layoutScreen();
    background();
    startPaletteCycling();
    redrawMap(false, side_);
    setBattleHintBox();
    drawUnitSummaryPanel(unit_, 0);
    drawBattleStatusLine();
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 4, 7, -1, "");
    const GfxFont font = gCurrentFont;
    if (gFonts[kSpFont1].data) selectFont(gFonts[kSpFont1]);
    printTextAt(25, 3, "REVIEW");
    selectFont(font);
    clearButtonHints();
    // Button 215 picks its picture from the hex side setting, 550 or 555; the other buttons pass
    // -1.
    for (const PanelButton& b : kReviewButtons)
        addPanelButton(b, b.id == 215 ? (gPref[PREF_HEX_SIDE] == 1 ? 550 : 555) : -1);
    setButtonHint(215, "%s",
                  gPref[PREF_HEX_SIDE] != 0 ? "Visible Hex Sides are ON - Press to Change"
                                            : "Visible Hex Sides are OFF - Press to Change");
    addShapeButtonWithKey(&gBattleButtons, 197, 25, 380, gResidentShapes[kShapeMenubut1], 20, 'x',
                          "Preferences");
    setButtonHint(197, "Go to the preferences menu");
    drawMiniMap(side_, true);
    updateScreenForPane(kPaneScreen);
    redraw_ = false;
}

void MapReview::act(int id) {
    switch (id) {
    case 9:
    case 10:
        // Zoom stays within 0 to 5. The map is centred on the cursor hex again even when the limit
        // was already reached.
        if (id == 9 && gZoom < 5) setZoom(gZoom + 1);
        if (id == 10 && gZoom > 0) setZoom(gZoom - 1);
        centreMapView(gCursorX, gCursorY, false, side_);
        break;
    case 21:
        exit_ = true;
        gCurrentPane = kPaneRight;
        break;
    case 4:
        gHideDarkAndSmoke = gHideDarkAndSmoke ? 0 : 1;
        clearHexOverlay();
        break;
    case 197:
        // The arguments match those of runPreferencesScreen: 1 keeps the realism items open, and 0
        // leaves out the map size, so the map being viewed keeps its dimensions.
        gBattleUiHooks.runPreferencesScreen(1, 0);
        break;
    case 199:
        stopPaletteCycling();
        showHelpScreen(kHelpDeploy);
        startPaletteCycling();
        break;
    case 215:
        gPref[PREF_HEX_SIDE] = gPref[PREF_HEX_SIDE] ? 0 : 1;
        break;
    case 3:
        if (isUnitIndex(unit_)) markVisibleArea(unit_);
        break;
    case 7: {
        // This search covers units of both sides, so the viewing side and the current formation
        // have to follow the unit found. If none is in use, the current unit stays.
        const int16_t next = findUnitInUse(unit_, true);
        if (next >= 0) unit_ = next;
        if (isUnitIndex(unit_)) {
            setViewSide(gUnit[unit_].side);
            gCurrentFormation = gUnit[unit_].formation;
        }
        clearHexOverlay();
        break;
    }
    case 11:
        if (isUnitIndex(unit_)) {
            unit_ = previousUnitOfSide(unit_);
            setViewSide(gUnit[unit_].side);
            gCurrentFormation = gUnit[unit_].formation;
        }
        clearHexOverlay();
        break;
    case 6:
        if (isUnitIndex(unit_)) {
            centreMapOnUnit(unit_);
            gCurrentFormation = gUnit[unit_].formation;
            clearHexOverlay();
        }
        break;
    case 401:
        gBattleUiHooks.showEncyclopaedia();
        break;
    default:
        // An unknown id returns before the redraw flag is raised.
        return;
    }
    redraw_ = true;
}

// `left` tells the two kinds of click apart: true after a hex pick, which may select a new unit,
// and false after pickUnitUnderMouse, which opens the information screen if the current unit
// stands on the cursor hex.
void MapReview::afterMapClick(bool left) {
    countUnitsPerHex(side_);
    const int16_t all = countAllUnitsAtHex(gCursorX, gCursorY);
    // Drops a pick left over from an earlier click when the hex is empty or no hex was picked.
    if (all == 0 || !left) gPickedUnit = -1;
    bool keepMouse = false;
    if (left && isUnitIndex(gPickedUnit) && gPickedUnit != unit_) {
        unit_ = gPickedUnit;
        setViewSide(gLoc[unit_].owner);
        gCurrentFormation = gUnit[unit_].formation;
        // After selecting another unit the mouse state is kept; in the other cases it is reset.
        keepMouse = true;
    } else if (!left && isUnitIndex(unit_) && gLoc[unit_].x == gCursorX && gLoc[unit_].y == gCursorY) {
        setViewSide(gLoc[unit_].owner);
        runUnitInfoScreen(unit_);
    }
    redraw_ = true;
    if (!keepMouse) resetMouseState();
}

void MapReview::run() {
    // Remembered so that the caller's scroller setting can be put back on leaving.
    const uint8_t scroller = gMapScrollerActive;
    gMapScrollerActive = 1; // the arrow keys scroll the map
    seedRandomFromClock();
    countUnitsPerHex(0);
    refreshUnitFlagMarkers();
    shellSelectCursor(0);
    clearActiveButtonLists();
    clearButtonHints();
    showVictoryHexFlags(0, 0);
    gEditorMode = 0;
    // Reveals the units and two further runs of 1000 gLoc entries, 2221 to 3220 and 5221 to 6220.
    // The marks are not restored on leaving.
    for (int k = 0; k < tqz::kMaxUnits; ++k)
        gLoc[k].hidden = 0;
    for (int k = 2221; k <= 3220; ++k)
        gLoc[k].hidden = 0;
    for (int k = 5221; k <= 6220; ++k)
        gLoc[k].hidden = 0;
    unit_ = firstUnitOfSide(0);
    // Looks for a better starting unit when side 0 has none or its first one has a status beyond
    // kStatusRetreating.
    if (unit_ < 0 || gUnit[unit_].status > kStatusRetreating) unit_ = nextUnitOfSide(unit_, 0, 0);
    // A carried unit gives way to its carrier, and the view then opens on the carrier's hex.
    if (isUnitIndex(unit_) && gUnit[unit_].carriedBy >= 0 && isUnitIndex(gUnit[unit_].carriedBy))
        unit_ = gUnit[unit_].carriedBy;
    if (isUnitIndex(unit_)) {
        gCursorX = gLoc[unit_].x;
        gCursorY = gLoc[unit_].y;
    }
    // The unit's coordinates can be -1, as clearLostUnitsOfSide leaves them, so the cursor is
    // brought onto the map before the view is centred on it.
    clampCursorToMap();
    layoutScreen();
    background();
    centreMapView(gCursorX, gCursorY, false, side_);

    while (!exit_ && !shellQuitRequested()) {
        shellServiceMessages();
        // Set again on each pass, before drawing and polling, so values left behind by a screen
        // opened from here do not last.
        gActiveSide = side_;
        gDeploymentScreenActive = 0;
        gStatusHintsOn = 1;
        if (redraw_) draw();
        const int id = pollBattleMapScreen(side_, redraw_);
        if (id >= 2 && id != kEscId) {
            act(id);
            resetMouseState();
        }
        if (exit_) break;
        // Ids below 2 are not panel buttons, so the key and the mouse are tried on the map
        // instead.
        if (id < 2) {
            bool clicked = false, left = false;
            if (gLastKey == ' ') {
                // Clearing the key makes one press of the space bar open the information screen
                // once.
                gLastKey = 0;
                if (isUnitIndex(unit_)) {
                    setViewSide(gUnit[unit_].side);
                    runUnitInfoScreen(unit_);
                }
                redraw_ = true;
            }
            if (!redraw_) {
                // Scrolling comes first, and a pass that scrolls does not also pick a hex. The
                // unit pick below is tried only if no hex was picked.
                if (!scrollBattleMap(side_) && pickHexUnderMouse()) clicked = left = true;
            }
            if (!redraw_ && !clicked && pickUnitUnderMouse(side_)) clicked = true;
            if (clicked) afterMapClick(left);
        }
        presentBackBuffer();
    }
    closeBattleMapScreen();
    stopPaletteCycling();
    gMapScrollerActive = scroller;
}

} // namespace

void runMapReview() {
    // A new object for each visit, so the current unit and side start afresh.
    MapReview review;
    review.run();
}
