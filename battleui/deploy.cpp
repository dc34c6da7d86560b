/*
 * Runs the screen on which a side places its units on the map before play; for a side number above
 * 1 the same screen only shows the map, with no current unit. Its loop draws when a redraw is due,
 * polls for input, and sends button ids to a command switch and other input to key and mouse
 * handling. Handlers request a redraw through a shared flag instead of drawing the whole screen
 * themselves. The current unit and side live in the screen object, while the cursor, active side,
 * picked unit and button list are globals shared with the map and panel code. The free functions
 * ahead of the class hold the rules on zones, number ranges and auxiliary status that the commands
 * apply.
 */
#include "battleui/deploy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/build_menu.h"
#include "battleui/hooks.h"
#include "battleui/lineup.h"
#include "battleui/map_queries.h"
#include "battleui/orders.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "battleui/formation_screens.h"
#include "battleui/mission_plan.h"
#include "battleui/unit_info.h"
#include "battleui/prefs_screen.h"
#include "battleui/target_menus.h"
#include "battleui/unit_editor.h"
#include "mapgen/bridges.h"
#include "mapgen/generator.h"
#include "mapgen/genhooks.h"
#include "mapgen/location_table.h"
#include "mapgen/line_draw.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/panels.h"
#include "mapview/textpages.h"
#include "rules/hooks_move.h"
#include "rules/los.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/reinforce.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "rules/unit_icons.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

// The value 1 gives the map view its map-changing buttons; with any other value that view offers
// just zoom and quit.
uint8_t gViewMapFromPurchase = 0;

namespace {

// Terrain id, as stored in gTerId, of the hexes a left click refuses to units that cannot swim.
constexpr uint16_t kOpenWater = 40;

// Caps gUnitCount at the table size, so a loop up to this limit cannot index past kMaxUnits.
int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}
// A range test only: it does not look at inUse, so loops over units check that themselves. A
// negative number stands for no unit and fails here.
bool validUnit(int16_t u) {
    return u >= 0 && u < unitLimit();
}
// Fixed auxiliary units hold their stored place until the battle starts, except for the editor.
bool fixedBeforeStart(int16_t u) {
    return gUnit[u].auxStatus == 2 && !gEditorMode && gScenario.currentTurn == 0;
}
// A negative number from a prompt means no answer was given; zero is a real answer and has to be
// handled by the caller.
bool cancelled(int32_t answer) {
    return answer < 0;
}
// Does not clear the pane first, so two calls with different y values build a two-line message.
// The message pane stays the current one afterwards.
void messageLine(int x, int y, const char* text) {
    gCurrentPane = kPaneMessage;
    printTextAt(x, y, "%s", text);
    updateScreen();
}

} // namespace

// ---- Small operations ----

bool clickIsOnMap() {
    // The rectangle holds left, top, right and bottom. The right and bottom edges are exclusive,
    // so a pane from 0 to 500 covers x values 0 to 499.
    const int16_t* r = gPaneRects[kPaneMap];
    return gMouseX >= r[0] && gMouseX < r[2] && gMouseY >= r[1] && gMouseY < r[3];
}

const char* auxiliaryRefusalText(int16_t n) {
    switch (n) {
    case 1:
        return "Loading/unloading is not available for 'Fixed Auxiliary' units in deployment";
    case 2:
        return "HQ option is not available for Auxiliary units";
    case 3:
        return "Cannot change deployment position of 'Fixed Auxiliary' units";
    case 4:
        return "Cannot change deployment facing of 'Fixed Auxiliary' units";
    case 5:
        return "The HQ unit will NOT form part of the auxiliary troops for the User Campaign scenario - "
               "ignored";
    case 6:
        return "Auxiliary status is only valid for the Human player in User Campaign scenarios - ignored";
    default:
        return "This option is not available for 'Fixed Auxiliary' units in deployment";
    }
}

// Blocks for one second so that the text can be read, and leaves the message pane current. The
// movement rules reach this function too, through the hook set in installDeploymentScreens.
void showAuxiliaryRefusal(int16_t n) {
    gCurrentPane = kPaneMessage;
    clearPaneRecorded(kPaneMessage, 15);
    printTextAt(3, 3, "%s", auxiliaryRefusalText(n));
    updateScreen();
    waitMilliseconds(1000);
}

// Steps a unit's auxiliary status through 0, 1, 2 and back to 0, and gives the new status to
// everything it carries.
void cycleAuxiliaryStatus(int16_t unit) {
    if (!validUnit(unit)) return;
    UnitRec& r = gUnit[unit];
    // Units of side 1 and the first unit of side 0 may not be auxiliary. They are forced back to
    // 0, whatever they held, and the rest of the function is skipped.
    if (r.side == 1 || unit == firstUnitOfSide(0)) {
        showAuxiliaryRefusal(r.side == 1 ? 6 : 5);
        r.auxStatus = 0;
        return;
    }
    // A status of 2 gives (2 + 1) % 3 = 0. A stored value above 2 is left untouched.
    if (r.auxStatus <= 2) r.auxStatus = static_cast<uint8_t>((r.auxStatus + 1) % 3);
    // Status 2 is the fixed kind, which must remember its hex; the other two drop it. The
    // coordinates are stored as bytes in the same fields that hold a reinforcement's arrival hex.
    if (r.auxStatus == 2) {
        r.arrivalX = static_cast<uint8_t>(gLoc[unit].x);
        r.arrivalY = static_cast<uint8_t>(gLoc[unit].y);
    } else {
        r.arrivalX = r.arrivalY = 0;
    }
    // Follows the passenger chain so that cargo never differs in status from its carrier. The
    // limit of 13 steps ends the walk even if the links form a loop.
    int16_t p = r.nextPassenger;
    for (int n = 0; n < 13 && validUnit(p); ++n) {
        gUnit[p].auxStatus = r.auxStatus;
        p = gUnit[p].nextPassenger;
    }
}

// Makes the unit a reinforcement that arrives at its present hex, or clears that again. The place
// and a chance of 100 are written before the prompts, so a later answer only has to change what
// differs.
void editReinforcementData(int16_t unit) {
    if (!validUnit(unit)) return;
    UnitRec& r = gUnit[unit];
    r.arrivalX = static_cast<uint8_t>(gLoc[unit].x);
    r.arrivalY = static_cast<uint8_t>(gLoc[unit].y);
    r.arrivalChance = 100;
    const int32_t turn = promptNumber(kPaneHint, "Reinforcement turn (Max 50, 0 clears) : ");
    // Zero and a cancelled prompt both land here: all four fields are cleared and the carried
    // units get turn 0, so no half-filled entry remains.
    if (turn < 1) {
        r.reinforceTurn = r.arrivalChance = r.arrivalX = r.arrivalY = 0;
        setCarriedReinforcementTurn(unit, 0);
        return;
    }
    r.reinforceTurn = static_cast<uint8_t>(std::min<int32_t>(turn, 50));
    const int32_t chance = promptNumber(kPaneHint, "Chance of arrival (10..100) : ");
    // An answer outside 10 to 100, a cancelled one included, keeps the chance of 100 set above.
    if (chance >= 10 && chance <= 100) r.arrivalChance = static_cast<uint8_t>(chance);
    setCarriedReinforcementTurn(unit, r.reinforceTurn);
}

// Unloads each carrier of the side that stands on the map, passing over those whose cargo has to
// stay aboard.
void unloadAllTransports(int16_t side) {
    for (int16_t u = 0; u < unitLimit(); ++u) {
        const UnitRec& r = gUnit[u];
        const LocRec& l = gLoc[u];
        // Only outermost vehicles with passengers qualify, since a carried vehicle is itself
        // cargo. Abandoned or worse, off-map, and not yet arrived vehicles are skipped, and so are
        // fixed auxiliaries, whose loading may not change in deployment.
        if (!r.inUse || r.side != side || r.carriedBy >= 0 || r.isVehicle != 1 ||
            r.status >= kStatusAbandoned || r.offMap != 0 || l.x < 0 || l.y < 0 || l.x >= gMaxX ||
            l.y >= gMaxY || r.nextPassenger < 0 || r.reinforceTurn != 0 || r.auxStatus == 2)
            continue;
        unloadPassengers(u, 0, 0, 0, 0);
    }
}

// Mines are kept twice, as per-hex values in two arrays and as map objects; both must go, or one
// would remain without the other.
void clearAllMines() {
    std::fill(std::begin(gMine), std::end(gMine), 0);
    std::fill(std::begin(gMineDetect), std::end(gMineDetect), 0);
    // Walks only the obstacle slots of gLoc. Frames 1426 to 1429 pick out the objects to remove,
    // so other obstacles in the same slots stay.
    for (int32_t k = tqz::kLocObstacleBase; k < tqz::kLocOtherBase; ++k) {
        LocRec& l = gLoc[k];
        if (l.x < 0 || l.y < 0 || l.frame < 1426 || l.frame > 1429) continue;
        l.turretDirection = 0;
        removeMapObject(k);
    }
}

// Zero passes through unchanged because deploymentLine reads a stored 0 as no line set. Other
// answers are kept 5 columns from either edge: on a map 100 wide, 3 becomes 5 and 99 becomes 95.
// Cancelled answers must be filtered out by the caller, as a negative number would turn into 5.
int16_t clampedDeployLine(int32_t answer) {
    if (answer == 0) return 0;
    // The inner maximum keeps the upper bound from falling below 5 on a very narrow map;
    // std::clamp requires its bounds in order.
    return static_cast<int16_t>(std::clamp<int32_t>(answer, 5, std::max<int32_t>(5, gMaxX - 5)));
}

// Returns -1 for a cancelled prompt, which the caller takes as no change. Otherwise 0 becomes 1
// and 120 becomes 90.
int16_t gameLengthFromAnswer(int32_t answer) {
    if (cancelled(answer)) return -1;
    return static_cast<int16_t>(std::clamp<int32_t>(answer, 1, 90));
}

// Unlike the game length, 0 is accepted here. A result of -1 means the prompt was cancelled and
// the old value stays.
int16_t visibilityFromAnswer(int32_t answer) {
    if (cancelled(answer)) return -1;
    return static_cast<int16_t>(std::min<int32_t>(answer, 90));
}

namespace {
// How far a side's line is pulled back from the middle towards its own edge. It applies to
// missions below 2; the others, and side numbers outside 0 and 1, get 0.
int16_t attackerOffset(int16_t side) {
    if (side < 0 || side > 1 || gScenario.mission[side] >= 2) return 0;
    // Forty percent of half the map width, truncated: a width of 100 gives 0.4 * 50 = 20 columns.
    return static_cast<int16_t>(0.4 * static_cast<double>(gMaxX / 2));
}
} // namespace

// Finds the column that bounds a side's deployment zone, measured from the middle of the map. A
// side number outside 0 and 1 gets the middle itself.
int16_t deploymentLine(int16_t side) {
    if (side < 0 || side > 1) return static_cast<int16_t>(gMaxX / 2);
    const int edge = gScenario.mapEdge[side];
    const int16_t off = attackerOffset(side);
    // Edge 0 is the low-x side. With a width of 100 and an offset of 20 the line is 30 for edge 0
    // and 70 for the other edge, so the offset makes the zone smaller in both cases.
    int32_t line = gMaxX / 2 + (edge == 0 ? -off : off);
    // When gCampNum is 3, a nonzero stored line replaces the computed one entirely, offset
    // included.
    if (gCampNum == 3 && gScenario.deployLine[side] != 0) line = gScenario.deployLine[side];
    return static_cast<int16_t>(line);
}

// The editor may place units anywhere, so it passes before the side is even looked at.
bool insideDeploymentZone(int16_t side, int16_t x) {
    if (gEditorMode) return true;
    if (side < 0 || side > 1) return false;
    const int16_t line = deploymentLine(side);
    // The comparison is strict, so the line's own column belongs to neither side. If both lines
    // fall on column 50, a unit can stand on 49 or 51 but not on 50.
    return gScenario.mapEdge[side] == 0 ? x < line : x > line;
}

// ---- GET NEW HQ UNIT ----

void assignUnitToNewHq(int16_t unit) {
    // Runs its own small map loop in which the player clicks a unit of another formation; the unit
    // then joins that formation. The refusals come first and return before the button list is
    // opened.
    if (!validUnit(unit)) return;
    UnitRec& r = gUnit[unit];
    const int16_t f = r.formation;
    if (f < 0 || f >= tqz::kMaxForms) return;
    const int16_t side = r.side;
    // The summary panel is drawn before the text because the message is printed beside it,
    // starting at x 240.
    if (gForm[f].purchaseCounter >= 2) {
        drawUnitSummaryPanel(unit, 0);
        messageLine(240, 2, "Support units may not");
        messageLine(240, 12, "be assigned new HQs");
        pauseAfterMessage();
        return;
    }
    // A formation's lead unit has to stay, or the formation would be left without its leader. The
    // command level only picks the wording, with the platoon text for levels other than 1 to 3.
    if (gForm[f].leadUnit == unit) {
        const char* first = "Platoon HQ units may not";
        switch (gForm[f].commandLevel) {
        case 1:
            first = "Company HQ units may not";
            break;
        case 2:
            first = "A Batallion HQ unit may not";
            break;
        case 3:
            first = "The Battle group HQ unit may not";
            break;
        default:
            break;
        }
        messageLine(240, 2, first);
        messageLine(240, 12, "be assigned to other formations!");
        waitMilliseconds(2000);
        return;
    }
    // The loop ends on the quit button, on Esc, after an assignment, or when the shell wants to
    // close. The redraw flag starts true so that the first pass draws the map and its buttons.
    bool redraw = true, done = false;
    while (!done && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            redraw = false;
            setActiveButtonList(&gBattleButtons);
            redrawMap(false, gActiveSide);
            drawUnitSummaryPanel(unit, 0);
            messageLine(220, 2, "GET NEW HQ UNIT");
            gCurrentPane = kPaneRight;
            clearPaneRecorded(kPaneRight, 0);
            clearButtonHints();
            openButtonList(&gBattleButtons, 4, 7, -1, "");
            printTextAt(18, 4, "GET NEW HQ");
            addPanelButton({3, '+', 4, 20, 300, "Zoom the Map\n"});
            addPanelButton({4, '-', 36, 20, 305, "Unzoom the Map\n"});
            addPanelButton({2, 'f', 68, 20, 455, "Go to the Current Unit\n"});
            addPanelButton({5, 'q', 36, 50, 440, "Quit and Return to the Deploy Menu\n"});
            drawMiniMap(gActiveSide, false);
            updateScreenForPane(kPaneScreen);
        }
        const int id = pollButtons(true);
        updateStatusLine(15, true);
        switch (id) {
        case 3:
        case 4:
            if (id == 3 && gZoom < 5) setZoom(gZoom + 1);
            if (id == 4 && gZoom > 0) setZoom(gZoom - 1);
            centreMapView(gCursorX, gCursorY, false, gActiveSide);
            redraw = true;
            break;
        case 2:
            centreMapOnUnit(unit);
            redraw = true;
            break;
        case 5:
        case kEscId:
            done = true;
            break;
        default:
            break;
        }
        // Ids from 2 up are button presses. They end the pass here, so the same press is not also
        // read as a click on the map.
        if (done || id >= 2) {
            presentBackBuffer();
            continue;
        }
        // Each test may use up the click, so the order matters: scrolling first, then the mini
        // map, and only then a hex of the main map.
        if (scrollBattleMap(gActiveSide)) {
            // Scrolled: the view is already drawn again.
        } else if (handleMiniMapClick(gActiveSide, true)) {
            centreMapView(gCursorX, gCursorY, false, gActiveSide);
            redraw = true;
        } else if (pickHexUnderMouse()) {
            const int16_t p = gPickedUnit;
            // The target must be another unit, owned by the active side and in a different
            // formation; other clicks are ignored and the loop goes on.
            if (validUnit(p) && p != unit && gLoc[p].owner == gActiveSide && gUnit[p].formation != f) {
                const int16_t g = gUnit[p].formation;
                // The members are counted before the unit changes formation, so it is not counted
                // itself: joining a formation of four units gives it formPlace 4.
                int count = 0;
                for (int16_t u = 0; u < unitLimit(); ++u)
                    if (gUnit[u].inUse && gUnit[u].side == side && gUnit[u].formation == g) ++count;
                r.formPlace = static_cast<uint8_t>(count);
                r.formation = g;
                clearMessagePane();
                messageLine(240, 2, "UNIT ASSIGNED TO ");
                char text[40];
                std::snprintf(text, sizeof text, "FORMATION %s ", formationLetterCode(g));
                messageLine(240, 12, text);
                pauseAfterMessage();
                done = true;
            }
        }
        presentBackBuffer();
    }
    // Zooming and the mini map may have moved the cursor, so it goes back to the unit before the
    // caller draws its own screen again.
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    closeButtonList(&gBattleButtons);
}

// ---- The screen ----

namespace {

// In each entry the first value is the id that runCommand switches on, the second is the hot key,
// and the next two are the position. An id added here needs a case there, or pressing the button
// does nothing.
constexpr PanelButton kDeployButtons[] = {
    {2, 'a', 4, 20, 615, "Deploy Entire Formation\n"},
    {8, 'g', 36, 20, 205, "Go to the Next Formation\n"},
    {19, 'h', 68, 20, 275, "Go to the Roster\n"},
    {7, 'n', 4, 55, 200, "Go to the Next Unit\n"},
    {11, 'p', 36, 55, 210, "Go to the Previous Unit\n"},
    {6, 'f', 68, 55, 455, "Find the Current Unit on the Map\n"},
    {17, 'b', 4, 90, 230, "Pre-plan a Bombardment, Airborne or AOP spotter Mission\n"},
    {5, 'l', 36, 90, 220, "Load Unit onto Vehicle\n"},
    {20, 'w', 68, 90, 280, "Assign Current Unit to a New HQ\n"},
};
// Added in editor mode only. The positions fill the gap between the two general tables, so a moved
// button must be checked against all three.
constexpr PanelButton kEditorButtons[] = {
    {13, 'z', 4, 125, 460, "Edit Victory Objectives\n"},
    {23, 'r', 36, 125, 465, "Change the Current Unit to a Different Type\n"},
    {24, 'd', 68, 125, 470, "Modify the Current Unit's Data\n"},
    {198, '#', 4, 160, 540, "Set reinforcement data for this unit [# key]"},
    {200, '9', 36, 160, 680, "Set Auxiliary Status for this unit (User Campaign) [9 key]"},
    {203, '.', 68, 160, 545, "Change Game Length ( 90 turns max )"},
    {999, '1', 68, 340, 1076, "Select human or computer side [1 key]"},
};
constexpr PanelButton kDeployButtons2[] = {
    {14, 'o', 4, 200, 285, "Make V hexes visible/invisible\n"},
    {16, 'e', 36, 200, 295, "Entrench All Units\n"},
    {15, 'x', 68, 200, 450, "Build Minefields, Trenches, Barbed Wire and Dragon's Teeth\n"},
    {3, 'v', 4, 235, 290, "Show Area Visable to Current Unit\n"},
    {9, '+', 36, 235, 300, "Zoom the Map\n"},
    {10, '-', 68, 235, 305, "Unzoom the Map\n"},
    {4, 'c', 4, 270, 310, "Clear Dark Hexes\n"},
};
// Used instead of the deployment tables when the map may be changed. Ids such as 13, 14 and 203
// are the same commands at other positions. Entry 202 has no hint text because its hint contains
// the current location number and is set after the table is added.
constexpr PanelButton kMapChangeButtons[] = {
    {207, ')', 36, 350, 1026, "Go to the Random Map Generator [)]"},
    {208, 'c', 68, 350, 1031, "Load a Custom Map [c]"},
    {206, '/', 4, 20, 260, "Redraw a new Default Map for the current opponents [/]"},
    {202, '=', 36, 20, 725, nullptr},
    {201, ',', 68, 20, 720, "Change Map ID [,]"},
    {204, '_', 4, 55, 730, "Redraw V-Hexes ONLY [_]"},
    {205, '?', 36, 55, 700, "Goto the HELP screen [?]"},
    {203, '.', 68, 55, 545, "Change Game Length ( 90 turns max ) [.]"},
    {209, '^', 68, 125, 290, "Change Visibility for this game [^]"},
    {33, 'e', 4, 350, 445, "Save the Map [e]"},
    {13, 'z', 4, 125, 460, "Edit Victory Objectives\n"},
    {14, 'o', 36, 125, 285, "Make V hexes visible/invisible\n"},
};

// One run of the screen. Commands and clicks change the members below, and the loop in run()
// reacts to redraw_ and quit_ on its next test.
class Deployment {
  public:
    explicit Deployment(int16_t side) : side_(side), mapView_(side > 1) {}
    void run();

  private:
    // Not constant: in the editor, picking a unit of the other side moves the whole screen over to
    // that side.
    int16_t side_;
    bool mapView_;
    // Index into gUnit, or -1 for none. The screen prefers the outermost carrier over a passenger,
    // because a carried unit cannot be placed by itself.
    int16_t unit_ = -1;
    bool redraw_ = true;
    bool quit_ = false;
    // While set, the open-water refusal in leftClick does not apply.
    bool beachLanding_ = false;
    // Worked out again on each left click: true if the clicked hex is empty and has a bridge,
    // which lets a unit stand on what is otherwise water.
    bool bridgeHex_ = false;
    // The location name belonging to the map on screen, kept so that rebuilding the same location
    // can put it back.
    char keptLocationName[30] = {};
    // The generator's location settings as the map on screen was made with them, and as they were
    // at entry (a new map ID starts again from the entry's ground flags).
    GeneratorLastSettings genCopy_{};
    GeneratorLastSettings genAtEntry_{};

    // False throughout the map view, which is how the unit commands become harmless there without
    // checks of their own for that mode.
    bool hasUnit() const { return !mapView_ && validUnit(unit_); }
    // Does no range check; call it only after hasUnit() or validUnit(unit_) has passed.
    UnitRec& cur() { return gUnit[unit_]; }
    int16_t edge() const { return side_ <= 1 ? gScenario.mapEdge[side_] : 0; }
    void enter();
    void markLine();
    void draw();
    void addButtons();
    void addMapViewButtons();
    void act(int id);
    bool runCommand(int id);
    // The commands; each returns whether the screen is redrawn.
    bool deployEntireFormation();
    bool findCurrentUnit();
    bool stepCurrentUnit(int id);
    bool goToRoster();
    bool planMission();
    bool loadOntoVehicle();
    bool assignToNewHq();
    bool changeGameLength();
    bool changeVisibility();
    bool selectPlayerControl();
    bool zoom(int id);
    bool showEncyclopaedia();
    bool toggleHexSides();
    bool setFireRange();
    bool showHelp();
    bool runMapGenerator();
    bool loadCustomMap();
    bool redrawObjectiveHexes();
    bool newDefaultMap();
    bool redrawCurrentLocation();
    bool changeMapId();
    bool saveMap();
    void rawKey();
    void leftClick();
    void rightClick();
    // Changes the current unit and keeps gCurrentFormation in step. An invalid number is stored as
    // well, but then the formation stays as it was.
    void follow(int16_t u) {
        unit_ = u;
        if (validUnit(unit_)) gCurrentFormation = gUnit[unit_].formation;
    }
    // Replaces a passenger by the vehicle at the top of its carrier chain. Without this a loaded
    // unit would become current, and clicks on the map could not move it.
    void toCarrier() {
        if (validUnit(unit_) && gUnit[unit_].carriedBy >= 0) {
            const int16_t top = topCarrier(unit_);
            if (validUnit(top)) unit_ = top;
        }
    }
    // Holds the screen for one second and does not ask for a redraw; a caller that needs one sets
    // redraw_ itself.
    void paneMessage(const char* text) {
        clearMessagePane();
        printTextAt(5, 5, "%s", text);
        updateScreen();
        waitMilliseconds(1000);
    }
    void save();
    void loadOrUnloadAll();
    void changeUnitType();
};

void Deployment::enter() {
    gDeploymentScreenActive = 1;
    layoutScreen();
    // Both copies start equal. Later map changes update genCopy_, while genAtEntry_ stays as it
    // was at entry.
    genCopy_ = genAtEntry_ = gGeneratorSettings;
    std::memcpy(keptLocationName, gScenario.locationName, sizeof keptLocationName);
    countUnitsPerHex(side_ <= 1 ? side_ : 0);
    refreshUnitFlagMarkers();
    shellSelectCursor(0);
    clearActiveButtonLists();
    clearButtonHints();
    // Guarded because mission has entries for sides 0 and 1 only, and the map view has a higher
    // side number.
    if (!mapView_) beachLanding_ = gBeach == 1 && gScenario.mission[side_] < 2;
    // Opening the map view removes all mines from the map, not just from the display.
    if (mapView_) clearAllMines();
    gActiveSide = side_ <= 1 ? side_ : 0;
    gDisplaySide = static_cast<uint8_t>(gActiveSide);
    showVictoryHexFlags(0, 0);
    if (!mapView_) {
        unit_ = firstUnitOfSide(side_);
        // A unit whose status is beyond retreating is no use as the first choice, so the search
        // goes on from it. The same call also covers an unsuccessful first search.
        if (unit_ < 0 || gUnit[unit_].status > kStatusRetreating) unit_ = nextUnitOfSide(unit_, side_, 0);
        toCarrier();
        if (validUnit(unit_)) {
            gCursorX = gLoc[unit_].x;
            gCursorY = gLoc[unit_].y;
            gCurrentFormation = gUnit[unit_].formation;
        }
    } else {
        gCursorX = static_cast<int16_t>(gMaxX / 2);
        gCursorY = static_cast<int16_t>(gMaxY / 2);
    }
    // The stored position of a unit can lie outside the map, so the cursor is brought back inside
    // before the view is centred on it.
    clampCursorToMap();
    clearPaneRecorded(kPaneMap, 0);
    centreMapView(gCursorX, gCursorY, false, gActiveSide);
    resetMouseState();
}

// Marks a whole column of hexes as overlay, which the next map drawing shows. The map view marks
// the middle column, deployment marks the side's own line, and the editor marks none because it
// has no zone limit.
void Deployment::markLine() {
    int32_t line = gMaxX / 2;
    if (!mapView_) {
        if (gEditorMode) return;
        line = deploymentLine(side_);
    }
    // A stored deployment line could be wider than this map, and hexIndex must not be given a
    // column that does not exist.
    if (line < 0 || line >= gMaxX) return;
    for (int y = 0; y < gMaxY; ++y)
        gBlock[hexIndex(line, y)].overlay = 1;
}

void Deployment::addButtons() {
    for (const PanelButton& b : kDeployButtons)
        addPanelButton(b);
    if (gEditorMode)
        for (const PanelButton& b : kEditorButtons)
            addPanelButton(b);
    for (const PanelButton& b : kDeployButtons2)
        addPanelButton(b);
    if (!gEditorMode) addPanelButton({22, 's', 36, 270, 435, "Go to the Save Game Menu\n"});
    addPanelButton({401, 0, 68, 270, 635, "Go to the Weapons Encyclopaedia"});
    // Both the hint and the number after the entry follow the preference. The button therefore
    // only shows the new state once toggling has led to a full redraw.
    addPanelButton({215, 0, 4, 305, 550,
                    gPref[PREF_HEX_SIDE] ? "Visible Hex Sides are ON - Press to Change"
                                         : "Visible Hex Sides are OFF - Press to Change"},
                   gPref[PREF_HEX_SIDE] ? 550 : 555);
    addPanelButton({810, 'd', 36, 305, 470,
                    gEditorMode ? "Load (or Unload) all units to/from closest vehicle(s)"
                                : "Load all units into closest vehicle(s)"});
    addPanelButton({21, 'q', 68, 305, 440, "Quit the Deployment Menu\n"});
    addShapeButtonWithKey(&gBattleButtons, 197, 25, 380, gResidentShapes[kShapeMenubut1], 20, 'p',
                          "Preferences");
    setButtonHint(197, "Go to the preferences menu");
    addPanelButton({25, 'y', 36, 340, 245, "Set the Firing Range for the Current Unit\n"});
    addPanelButton({199, '?', 4, 340, 700, "Goto the Help Screen"});
    // The points are shown for missions above 1 and only while some are left, so 0 prints nothing.
    const uint16_t pts = static_cast<uint16_t>(sideBuildPoints(side_));
    if (pts > 0 && gScenario.mission[side_] > 1) printTextAt(28, 365, "Build %u", static_cast<unsigned>(pts));
}

// Zoom and quit are offered in both variants; the map-changing buttons appear only when the view
// was opened with that right.
void Deployment::addMapViewButtons() {
    const bool change = gViewMapFromPurchase == 1;
    if (change) {
        // draw() has already opened a list, so it is closed and opened anew with its own title
        // before the larger set of buttons goes in.
        closeButtonList(&gBattleButtons);
        setActiveButtonList(&gBattleButtons);
        openButtonList(&gBattleButtons, 4, 7, -1, "    VIEW MAP");
        for (const PanelButton& b : kMapChangeButtons)
            addPanelButton(b);
        // Has to follow the loop that adds button 202, whose table entry carries no hint.
        setButtonHint(202, "Redraw Map for the current Battle Location ( %d ) [=]", gScenario.location);
    }
    // The positions shift with the variant, because the map-changing table takes up the places
    // these buttons have in the plain view.
    addPanelButton({9, '+', static_cast<int16_t>(change ? 4 : 36), static_cast<int16_t>(change ? 90 : 235),
                    300, "Zoom In [+]"});
    addPanelButton({10, '-', static_cast<int16_t>(change ? 36 : 68), static_cast<int16_t>(change ? 90 : 235),
                    305, "Zoom Out [-]"});
    addPanelButton({21, 'q', 68, static_cast<int16_t>(change ? 90 : 305), 440,
                    change ? "exit viewing/changing the map" : "exit viewing the map"});
}

// Builds the screen from nothing: layout, map, panels and button list. Since the list is opened
// again each time, buttons depending on the mode or a preference are right after any redraw.
void Deployment::draw() {
    layoutScreen();
    setActiveButtonList(&gBattleButtons);
    resetMouseState();
    loadInterfaceShapeFile("newbut.shp");
    if (gScreenWidth == 640) drawActionMenuFrame(kPaneScreen, 5, false);
    startPaletteCycling();
    clearPaneRecorded(kPaneRight, 0);
    // Must come before redrawMap, which is what makes the marked column visible.
    markLine();
    redrawMap(false, gActiveSide);
    setBattleHintBox();
    drawUnitSummaryPanel(hasUnit() ? unit_ : -1, 0);
    drawBattleStatusLine();
    gCurrentPane = kPaneRight;
    clearButtonHints();
    openButtonList(&gBattleButtons, 4, 7, -1, "");
    {
        // The title uses another font if that one is loaded. The old font is put back at once, so
        // the text printed afterwards is not affected.
        const GfxFont font = gCurrentFont;
        if (gFonts[kSpFont1].data) selectFont(gFonts[kSpFont1]);
        printTextAt(25, 3, "DEPLOY");
        selectFont(font);
    }
    if (mapView_)
        addMapViewButtons();
    else
        addButtons();
    drawMiniMap(gActiveSide, false);
    gLastPick[0] = gLastPick[1] = gLastPick[2] = -1;
    redraw_ = false;
    updateScreenForPane(kPaneScreen);
}

// Picks one of three ways to save: the scenario list in the editor, the fixed slot of an email
// game without asking, or the normal save list.
void Deployment::save() {
    if (gEditorMode) {
        // The units are marked hidden only for the time of the save, so the scenario file holds
        // them hidden while the editor goes on showing them.
        for (int k = 0; k < tqz::kMaxUnits; ++k)
            gLoc[k].hidden = 1;
        entrenchSide(0);
        entrenchSide(1);
        // Runs after both sides were entrenched, so whatever that put into these slots is marked
        // as well.
        for (int k = tqz::kLocFoxholeBase; k < tqz::kLocMissionBase; ++k)
            gLoc[k].hidden = 1;
        runScenarioSaveList();
        // Undoes both markings whether or not something was saved. An early return added before
        // this point would leave units hidden in the editor.
        for (int k = 0; k < tqz::kMaxUnits; ++k)
            gLoc[k].hidden = 0;
        for (int k = tqz::kLocFoxholeBase; k < tqz::kLocMissionBase; ++k)
            gLoc[k].hidden = 0;
        return;
    }
    if (isEmailGame()) {
        char text[64];
        clearMessagePane();
        std::snprintf(text, sizeof text, "Saving PBEM Game to slot %d ...\n", static_cast<int>(gEmailSlot));
        printTextAt(5, 5, "%s", text);
        updateScreen();
        autoSavePbemGame(side_, 0);
        std::snprintf(text, sizeof text, "PBEM Game saved to slot %d\n", static_cast<int>(gEmailSlot));
        printTextAt(5, 15, "%s", text);
        updateScreen();
        waitMilliseconds(2000);
        return;
    }
    runSaveGameList(false);
}

// Asks once in the hint pane and then handles the whole side in one go: U unloads, Esc leaves
// things as they are.
void Deployment::loadOrUnloadAll() {
    gCurrentPane = kPaneHint;
    clearPaneRecorded(kPaneHint, 0);
    printTextAt(2, 2, "%s", "[L]oad all or [U]nload all? L/U      Press Esc to cancel");
    updateScreen();
    waitForKeyOrClick();
    const int key = std::tolower(gLastKey & 0xFF);
    const bool esc = gLastKey == 27;
    // The key is used up here; otherwise rawKey could act on it in a later pass of the loop.
    gLastKey = 0;
    if (key == 'u') {
        clearPaneRecorded(kPaneHint, 0);
        printTextAt(2, 2, "%s", "Unloading all transports, please wait...");
        updateScreen();
        unloadAllTransports(side_);
    } else if (!esc) {
        loadSideIntoTransports(side_, 0, 0);
        // Loading may have put the current unit into a vehicle, so the choice climbs to the
        // carrier. Ten steps are the limit, which also stops a circular chain.
        for (int n = 0; n < 10 && validUnit(unit_) && validUnit(cur().carriedBy); ++n)
            unit_ = cur().carriedBy;
    }
    clearPaneRecorded(kPaneHint, 0);
}

void Deployment::changeUnitType() {
    // The menu may overwrite the record with the values of the new type. Experience and morale are
    // saved around it so that the unit keeps its own, and the owner is remembered for choosing the
    // new icons.
    const uint8_t exp = cur().experience, morale = cur().morale;
    const int16_t owner = gLoc[unit_].owner;
    gBattleUiHooks.openChangeUnitMenu(unit_);
    setUnitMapIcons(owner, unit_);
    updateUnitIcon(unit_);
    cur().experience = exp;
    cur().morale = morale;
}

// The result of runCommand decides about the redraw. A command may have changed the current unit,
// so the current formation is brought up to date before the screen is drawn.
void Deployment::act(int id) {
    if (!runCommand(id)) return;
    if (!mapView_ && validUnit(unit_)) gCurrentFormation = gUnit[unit_].formation;
    redraw_ = true;
}

// One command of the button table; false when it did nothing or ended the screen (no redraw).
bool Deployment::runCommand(int id) {
    // Unit commands without a current unit do nothing. Some of them still return true, which costs
    // a redraw but changes no data.
    switch (id) {
    case 2:
        return deployEntireFormation();
    case 6:
        return findCurrentUnit();
    case 7:
    case 11:
    case 8:
        return stepCurrentUnit(id);
    case 19:
        return goToRoster();
    case 17:
        return planMission();
    case 5:
        return loadOntoVehicle();
    case 20:
        return assignToNewHq();
    case 13:
        gBattleUiHooks.openObjectiveEditor();
        return true;
    case 23:
        if (hasUnit()) changeUnitType();
        return true;
    case 24:
        if (hasUnit()) runUnitEditor(unit_);
        return true;
    case 198:
        if (hasUnit()) editReinforcementData(unit_);
        return true;
    case 200:
        if (hasUnit()) cycleAuxiliaryStatus(unit_);
        return true;
    case 203:
        return changeGameLength();
    case 209:
        return changeVisibility();
    case 999:
        return selectPlayerControl();
    case 14:
        showVictoryHexFlags(1, 1);
        return true;
    case 16:
        if (!mapView_) entrenchSide(side_);
        return true;
    case 15:
        if (!mapView_) runBuildMenu();
        return true;
    case 3:
        if (hasUnit()) markVisibleArea(unit_);
        return true;
    case 9:
    case 10:
        return zoom(id);
    case 4:
        clearHexOverlay();
        return true;
    case 22:
        save();
        return true;
    case 401:
        return showEncyclopaedia();
    case 215:
        return toggleHexSides();
    case 810:
        if (!mapView_) loadOrUnloadAll();
        return true;
    case 21:
        // Returns false so that act() does not ask for a drawing of a screen that is about to
        // close.
        quit_ = true;
        return false;
    case 197:
        gBattleUiHooks.runPreferencesScreen(1, 0);
        return true;
    case 25:
        return setFireRange();
    case 199:
    case 205:
        return showHelp();
    case 207:
        return runMapGenerator();
    case 208:
        return loadCustomMap();
    case 204:
        return redrawObjectiveHexes();
    case 206:
        return newDefaultMap();
    case 202:
        return redrawCurrentLocation();
    case 201:
        return changeMapId();
    case 33:
        return saveMap();
    default:
        return false;
    }
}

// Outside the editor the cursor's column must lie within the side's zone. Only the cursor is
// tested here, not the hexes the single units end up on.
bool Deployment::deployEntireFormation() {
    if (!hasUnit() || (!gEditorMode && !insideDeploymentZone(side_, gCursorX))) return false;
    gCurrentFormation = cur().formation;
    deployFormationAroundCursor(cur().formation);
    return true;
}

bool Deployment::findCurrentUnit() {
    if (mapView_) return false;
    // A search for the next unit can leave no valid unit, so the first unit of the side serves as
    // a fresh start.
    if (!validUnit(unit_)) unit_ = firstUnitOfSide(side_);
    centreMapOnUnit(unit_);
    clearHexOverlay();
    return true;
}

// Next unit (7), previous unit (11) or the head of the next formation (8).
bool Deployment::stepCurrentUnit(int id) {
    if (!hasUnit()) return false;
    // follow() takes the result as it is, so unit_ can become invalid here; later commands then
    // stop at hasUnit().
    follow(id == 7 ? nextUnitOfSide(unit_, side_, 0)
                   : (id == 11 ? previousUnitOfSide(unit_) : nextFormationHeadUnit(unit_)));
    clearHexOverlay();
    return true;
}

bool Deployment::goToRoster() {
    if (mapView_) return false;
    if (!validUnit(unit_)) unit_ = firstUnitOfSide(side_);
    if (!validUnit(unit_)) return false;
    // The roster belongs to side_, so a current unit of the other side is replaced before its
    // formation is used to open the menu.
    if (cur().side != side_) unit_ = firstUnitOfSide(side_);
    gRosterUnit = unit_;
    runHqMenu(cur().formation);
    toCarrier();
    centreMapOnUnit(unit_);
    return true;
}

bool Deployment::planMission() {
    if (!hasUnit()) return false;
    runMissionPlanning(unit_, 1);
    return true;
}

bool Deployment::loadOntoVehicle() {
    if (!hasUnit()) return false;
    if (fixedBeforeStart(unit_)) {
        showAuxiliaryRefusal(1);
        return true;
    }
    // The menu returns the unit to continue with. Its outermost carrier is preferred, and an
    // invalid result leaves the current unit unchanged.
    const int16_t u = loadUnloadMenu(unit_);
    if (validUnit(u)) {
        const int16_t top = topCarrier(u);
        unit_ = validUnit(top) ? top : u;
    }
    refreshUnitFlagMarkers();
    return true;
}

bool Deployment::assignToNewHq() {
    if (!hasUnit()) return false;
    // Any auxiliary status refuses here, 1 as well as 2, whereas loading refuses only fixed units
    // before the battle starts.
    if (cur().auxStatus != 0) {
        showAuxiliaryRefusal(2);
        return true;
    }
    assignUnitToNewHq(unit_);
    // The change of formation affects the places in both the old and the new one, so they are
    // numbered again afterwards.
    renumberFormationUnits();
    return true;
}

bool Deployment::changeGameLength() {
    const int16_t n = gameLengthFromAnswer(promptNumber(kPaneHint, "Enter Game Length "));
    if (n >= 0) gScenario.turnLimit = static_cast<uint8_t>(n);
    return true;
}

bool Deployment::changeVisibility() {
    const int16_t n = visibilityFromAnswer(promptNumber(kPaneHint, "Set Visibility [0..90] : "));
    if (n >= 0) gScenario.visibility = static_cast<uint8_t>(n);
    return true;
}

bool Deployment::selectPlayerControl() {
    // Palette cycling is paused while another full screen is shown and resumes after it. The help
    // screen below is wrapped in the same way.
    stopPaletteCycling();
    gBattleUiHooks.showPlayerControlScreen(-1);
    startPaletteCycling();
    return true;
}

// Zoom in (9) or out (10), centred on the cursor.
bool Deployment::zoom(int id) {
    if (id == 9 && gZoom < 5) setZoom(gZoom + 1);
    if (id == 10 && gZoom > 0) setZoom(gZoom - 1);
    centreMapView(gCursorX, gCursorY, false, gActiveSide);
    return true;
}

bool Deployment::showEncyclopaedia() {
    gBattleUiHooks.showEncyclopaedia();
    layoutScreen();
    return true;
}

bool Deployment::toggleHexSides() {
    gPref[PREF_HEX_SIDE] = static_cast<int16_t>(1 - gPref[PREF_HEX_SIDE]);
    return true;
}

bool Deployment::setFireRange() {
    if (!hasUnit()) return false;
    runFireRangeMenu(unit_);
    // In formation mode 1 the range just set is copied to each unit in use of the same side and
    // formation, so one menu sets them all.
    if (gFormationMode == 1)
        for (int16_t u = 0; u < unitLimit(); ++u)
            if (gUnit[u].inUse && gUnit[u].side == side_ && gUnit[u].formation == cur().formation)
                gUnit[u].fireRange = cur().fireRange;
    return true;
}

bool Deployment::showHelp() {
    stopPaletteCycling();
    showHelpScreen(kHelpDeploy);
    startPaletteCycling();
    return true;
}

bool Deployment::runMapGenerator() {
    // The generator screen starts from the recorded settings, its runs from the one-shot inputs.
    gGeneratorSettings = genCopy_;
    setOneShotInputs(genCopy_);
    gBattleUiHooks.runMapGeneratorScreen();
    // The generator screen may have produced a different map. Its settings and name are copied, so
    // that a later rebuild of the current location starts from this map and not from the earlier
    // one.
    genCopy_ = gGeneratorSettings;
    std::memcpy(keptLocationName, gScenario.locationName, sizeof keptLocationName);
    return true;
}

bool Deployment::loadCustomMap() {
    runLoadMapList();
    requestMiniMapRefresh();
    return redrawObjectiveHexes();
}

bool Deployment::redrawObjectiveHexes() {
    gBattleUiHooks.placeObjectiveHexes();
    showVictoryHexFlags(0, 0);
    return true;
}

bool Deployment::newDefaultMap() {
    gBattleUiHooks.pickBattleLocation();
    // Taken between picking the location and generating, so the copy holds exactly the inputs this
    // map is made from.
    genCopy_ = oneShotInputs();
    std::memcpy(keptLocationName, gScenario.locationName, sizeof keptLocationName);
    gBattleUiHooks.generateMapForLocation(1);
    showVictoryHexFlags(0, 0);
    return true;
}

bool Deployment::redrawCurrentLocation() {
    clearMessagePane();
    printTextAt(5, 5, "Rebuild location ID %d -> %.29s\n", gScenario.location, keptLocationName);
    updateScreen();
    // Puts back the settings the current map was made with, so the rebuild does not depend on what
    // other commands left in the inputs.
    setOneShotInputs(genCopy_);
    if (keptLocationName[0]) std::memcpy(gScenario.locationName, keptLocationName, sizeof keptLocationName);
    // The value -1 means that no width was chosen. It remains unless the wide river setting is on.
    gRiverWidth = -1;
    if (gWideRiver == 1) {
        waitMilliseconds(1000);
        const int32_t w = promptNumber(kPaneHint, " How wide should the river be? (0-9 (x2)) ");
        // A cancelled prompt is negative and becomes 0; an answer of 15 becomes 9.
        gRiverWidth = static_cast<int16_t>(std::clamp<int32_t>(w, 0, 9));
    }
    gBattleUiHooks.generateMapForLocation(1);
    showVictoryHexFlags(0, 0);
    clearMessagePane();
    return true;
}

bool Deployment::changeMapId() {
    char prompt[48];
    std::snprintf(prompt, sizeof prompt, "Enter map region (0..%d) : ", 249);
    const int32_t answer = promptNumber(kPaneHint, prompt);
    // Zero and a cancelled prompt leave both location and map as they are. Larger answers are
    // limited to 249 below.
    if (answer < 1) {
        clearMessagePane();
        return true;
    }
    gScenario.location = static_cast<uint16_t>(std::min<int32_t>(answer, 249));
    clearMessagePane();
    const char* name = locationName(gScenario.location);
    printTextAt(5, 5, "using TQ Tolm map location ID %d -> %s \n", gScenario.location, name);
    updateScreen();
    // A new region must not inherit the settings of the last map. All fields start at zero, then
    // the two ground flags are taken from the entry copy.
    GeneratorLastSettings fresh{};
    fresh.dryFields = genAtEntry_.dryFields;
    fresh.arid = genAtEntry_.arid;
    fresh.roadVerges = -1;
    setOneShotInputs(fresh);
    gBattleUiHooks.generateMapForLocation(1);
    // Read back after the run, so the copy holds the settings as recorded by it and not just the
    // sparse inputs above.
    genCopy_ = gGeneratorSettings;
    // Written after generating, so this name is the one that stays. A name too long for the field
    // is cut off, still with its terminator.
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "%s", name);
    std::memcpy(keptLocationName, gScenario.locationName, sizeof keptLocationName);
    showVictoryHexFlags(0, 0);
    waitMilliseconds(2000);
    clearMessagePane();
    return true;
}

bool Deployment::saveMap() {
    runSaveMapList();
    clearPaneRecorded(kPaneHint, 2);
    keepCursorHexInsideView();
    return true;
}

// Handles the keys that have no button. Each handled case clears gLastKey, so one press is not
// acted on twice; other keys are left in place.
void Deployment::rawKey() {
    const int key = std::tolower(gLastKey & 0xFF);
    if (key == 0) return;
    switch (key) {
    case ' ':
        gLastKey = 0;
        if (hasUnit()) runUnitInfoScreen(unit_);
        redraw_ = true;
        break;
    // Editor only. The line is stored for side 0 and takes effect in deploymentLine when gCampNum
    // is 3. An answer of 0 removes it again, and a cancelled prompt changes nothing.
    case '!': {
        gLastKey = 0;
        if (!gEditorMode) break;
        char prompt[100];
        std::snprintf(prompt, sizeof prompt, "Deployment line for player 1 (%s) in linked campaign > ",
                      pbemNationName(gScenario.nation[0]));
        const int32_t answer = promptNumber(kPaneHint, prompt);
        if (!cancelled(answer)) gScenario.deployLine[0] = clampedDeployLine(answer);
        redraw_ = true;
        break;
    }
    // Lets the computer deploy the side that owns the current unit, which in the editor need not
    // be the side the screen began with.
    case '=': {
        gLastKey = 0;
        if (!validUnit(unit_)) break;
        const int16_t owner = gLoc[unit_].owner;
        if (owner >= 0) gBattleUiHooks.deployForComputer(owner);
        redraw_ = true;
        break;
    }
    case '\\':
        gLastKey = 0;
        gPref[PREF_OBJ_FLAGS] = static_cast<int16_t>(1 - gPref[PREF_OBJ_FLAGS]);
        paneMessage(gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        break;
    case '`':
        gLastKey = 0;
        if (!gEditorMode) break;
        removeAllBridges();
        redraw_ = true;
        break;
    case 'm':
        gLastKey = 0;
        gShowMapLabels = gShowMapLabels ? 0 : 1;
        paneMessage(gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        redraw_ = true;
        break;
    default:
        break;
    }
}

// On the unit's own hex this opens its information screen; on any other hex it turns the unit to
// face there.
void Deployment::rightClick() {
    if (!hasUnit()) return;
    const LocRec& l = gLoc[unit_];
    if (l.x == gCursorX && l.y == gCursorY) {
        runUnitInfoScreen(unit_);
        redraw_ = true;
        return;
    }
    if (fixedBeforeStart(unit_)) {
        showAuxiliaryRefusal(4);
        return;
    }
    // The facing is kept twice, as a hex direction in gLoc and as a bearing in gUnit. Both are set
    // from the same target so that they agree.
    const int16_t d = hexDirectionToward(l.x, l.y, gCursorX, gCursorY);
    gLoc[unit_].hullDirection = d;
    // Class family 4 keeps its turretDirection when the hull is turned.
    if (gClassFamily[cur().unitClass] != 4) gLoc[unit_].turretDirection = d;
    const int16_t bearing = bearingBetweenHexes(l.x, l.y, gCursorX, gCursorY);
    cur().hullBearing = cur().turretBearing = bearing;
    // The map is drawn here directly instead of through redraw_, and the visible area is marked
    // afterwards for the new facing.
    redrawMap(false, gActiveSide);
    markVisibleArea(unit_);
}

// One click either picks another unit or places the current one. Picking is tried first; after
// that, each refusal returns before the unit is moved.
void Deployment::leftClick() {
    countUnitsPerHex(gActiveSide);
    const int16_t n = countAllUnitsAtHex(gCursorX, gCursorY);
    bridgeHex_ = false;
    // On an empty hex an earlier pick must not count, or the click would select that unit again
    // instead of placing the current one.
    if (n == 0) {
        gPickedUnit = -1;
        const uint32_t flags = gBlock[hexIndex(gCursorX, gCursorY)].terrainFlags;
        bridgeHex_ = (flags & (kTerWoodBridge | kTerStoneBridge)) != 0;
    }
    const int16_t p = gPickedUnit;
    // Outside the editor only units of the own side can be picked. The current unit is excluded,
    // so clicking it goes on to the placement checks.
    if (validUnit(p) && p != unit_ && (gUnit[p].side == side_ || gEditorMode)) {
        unit_ = p;
        keepUndoState(p);
        if (gLoc[p].owner == side_ || gEditorMode) {
            // Makes the screen follow the owner of the picked unit, but only for owners 0 and 1,
            // since side_ is used as an index.
            if (gLoc[p].owner >= 0 && gLoc[p].owner <= 1) side_ = gLoc[p].owner;
            gActiveSide = side_;
            redraw_ = true;
        }
        gCurrentFormation = gUnit[p].formation;
        return;
    }
    if (!hasUnit()) {
        redrawMap(true, gActiveSide);
        return;
    }
    const int i = hexIndex(gCursorX, gCursorY);
    const uint8_t move = gClassMovement[cur().unitClass];
    // Movement classes 4 to 7 count as able to enter water, and so does any unit with a swim
    // speed.
    const bool swims = (move >= 4 && move <= 7) || cur().swimSpeed != 0;
    const bool border = gCursorX <= 0 || gCursorY <= 0 || gCursorX >= gMaxX - 1 || gCursorY >= gMaxY - 1;
    // Open water is refused unless there is a bridge, a beach landing, a hex on the outer border,
    // or a unit that swims.
    if (gTerId[i] == kOpenWater && !bridgeHex_ && !beachLanding_ && !border && !swims) {
        updateSwimmingTanks();
        redrawMap(true, gActiveSide);
        return;
    }
    const bool shift = isShiftHeld();
    // An occupied hex takes another unit only with Shift held, so that units are not stacked by
    // mistake.
    if (n != 0 && !shift) {
        redrawMap(true, gActiveSide);
        return;
    }
    if (fixedBeforeStart(unit_)) {
        showAuxiliaryRefusal(3);
        return;
    }
    // A passenger's position belongs to its carrier, so it has to be unloaded before it can be
    // placed.
    if (cur().carriedBy >= 0) return;
    // Only movement class 0 may be placed in a building hex.
    if (move > 0 && (gBlock[i].terrainFlags & (kTerStoneBuilding | kTerWoodBuilding))) return;
    // The last gate: the column must be in the zone, and the unit must be on the map and not
    // abandoned or worse.
    if ((insideDeploymentZone(side_, gCursorX) || gEditorMode) && cur().offMapUnit == 0 &&
        cur().status < kStatusAbandoned) {
        placeMapObject(unit_, gCursorX, gCursorY);
        updateSwimmingTanks();
        // Without Shift the next unit becomes current, so a series of clicks places the side unit
        // by unit. With Shift the same unit stays current and can be moved again.
        if (!shift) {
            follow(nextUnitOfSide(unit_, side_, 0));
            toCarrier();
            if (validUnit(unit_)) gCurrentFormation = cur().formation;
        }
        redraw_ = true;
    }
}

// The loop ends only through the quit command or when the shell closes. enter() has to come first,
// as it chooses the unit and the view that draw() relies on.
void Deployment::run() {
    enter();
    while (!quit_ && !shellQuitRequested()) {
        shellServiceMessages();
        // Set again on each pass because a click in the editor may have changed side_. The map
        // view counts as side 0 here.
        gActiveSide = side_ <= 1 ? side_ : 0;
        gStatusHintsOn = 1;
        if (redraw_) draw();
        const int id = pollBattleMapScreen(gActiveSide, redraw_);
        // Esc is not passed on as a command, so it does not leave the screen. After a command the
        // mouse state is reset, so the press on the button is not taken for a map click as well.
        if (id >= 2 && id != kEscId) {
            act(id);
            resetMouseState();
        }
        if (quit_) break;
        if (id < 2) {
            rawKey();
            // If the key asked for a redraw, the mouse is left for the next pass, when the screen
            // matches the new state. Scrolling comes before the left click, and the left click
            // before the right one.
            if (!redraw_) {
                if (scrollBattleMap(gActiveSide)) {
                    // Scrolled: the view is already drawn again.
                } else if (clickIsOnMap() && pickHexUnderMouse()) {
                    leftClick();
                } else if (pickUnitUnderMouse(gActiveSide)) {
                    rightClick();
                }
            }
        }
        presentBackBuffer();
    }
    // Counterpart of enter(): the active flag is lowered once the screen has been closed.
    closeBattleMapScreen();
    gDeploymentScreenActive = 0;
}

} // namespace

void runDeploymentPhase(int16_t side) {
    // A negative side would be used as an index, as only numbers above 1 switch to the map view.
    if (side < 0) return;
    Deployment screen(side);
    screen.run();
}

// ---- Start-up ----

namespace {
// True for mode 1 only, while the rest of this code treats any nonzero gEditorMode as the editor.
bool editorRunningForGenerator() {
    return gEditorMode == 1;
}
int16_t activeSide() {
    return gActiveSide;
}
} // namespace

// Connects the movement rules, the battle screens and the map generator with the functions here.
// It has to run before any of them calls one of these four hooks.
void installDeploymentScreens() {
    gMoveHooks.showAuxiliaryRefusal = showAuxiliaryRefusal;
    gBattleUiHooks.runPreferencesScreen = runPreferencesScreen;
    gMapGenHooks.editorMode = editorRunningForGenerator;
    gMapGenHooks.currentSide = activeSide;
}
