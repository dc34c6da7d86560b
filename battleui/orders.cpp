/*
 * Runs one side's orders phase from its set-up to the end of the turn. Each pass of run() redraws
 * the screen if asked, polls the buttons, sends a command id to command() or a loose key to
 * rawKey(), then deals with scrolling and map clicks. The handlers share one pass record holding
 * the side, the current unit and the redraw flag, so a change of unit normally comes with a
 * request to redraw. The result is left in globals such as gOrdersDone, gTurnEnded and the
 * scenario's turn and phase.
 */
#include "battleui/orders.h"

#include <cctype>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "battleui/formation_screens.h"
#include "battleui/mission_plan.h"
#include "battleui/roster.h"
#include "battleui/unit_info.h"
#include "battleui/review.h"
#include "battleui/target_menus.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "mapview/panels.h"
#include "mapview/textpages.h"
#include "platform/gfx/gfx.h"
#include "rules/air.h"
#include "rules/destroy.h"
#include "rules/endturn.h"
#include "rules/fire_state.h"
#include "rules/los.h"
#include "rules/morale.h"
#include "rules/move.h"
#include "rules/move_cost.h"
#include "rules/path.h"
#include "rules/reinforce.h"
#include "rules/smoke.h"
#include "rules/spotting.h"
#include "rules/transport.h"
#include "rules/weapon_choice.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

// Set to 1 when the phase is left by ending the turn, ending the game or a cheat result. A quit of
// the whole program breaks the loop without setting it.
uint8_t gOrdersDone = 0;
uint8_t gEndedByPlayer = 0;
// Raised only around the hex picker call for area fire; the smoke order calls the same picker with
// it at 0.
uint8_t gPickFireHex = 0;
// A request for a full redraw from outside the command handlers. It is taken and cleared at the
// top of the next pass, and requests made before the phase starts are dropped.
uint8_t gOrdersRedrawRequested = 0;

namespace {

// Caps the count at the size of the unit array, so loops up to this limit cannot index past its
// end.
int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}

// ---- The command table ----

struct OrdersButton {
    int16_t id;
    char key;           // 0 none
    int8_t row, column; // row 1..11, column 0 left, 1 right; row 0: outside the panel
    // Frame number within gInterfaceShape, so it holds only while the button shape file is the one
    // loaded.
    int16_t frame;
    // A null hint makes createButtons() skip the hint call.
    const char* hint;
};
constexpr int kLeftX = 18, kRightX = 53;
constexpr OrdersButton kOrdersButtons[] = {
    {kCmdPreviousUnit, 'p', 1, 1, 750, "Find the Last Unit\n"},
    {kCmdNextUnit, 'n', 1, 0, 755, "Find the Next Unit\n"},
    {kCmdHelp, '?', 2, 0, 700, "Go to Help Screen"},
    {kCmdNextFormation, 'g', 2, 1, 765, "Find the Next Formation HQ Unit\n"},
    {kCmdLoadMenu, 'l', 3, 0, 770, "Load Unit onto a Vehicle OR Load Vehicle with a Unit\n"},
    {kCmdFireRange, 'y', 3, 1, 775, "Set the Firing Range for the Current Unit\n"},
    {kCmdMissionPlanning, 'b', 4, 0, 780, "Plan a Bombardment, Airborne or AOP spotter Mission\n"},
    {kCmdRally, 'r', 4, 1, 785, "Reduce Suppression of Current Unit\n"},
    {kCmdFire, 'f', 5, 0, 790, "Fire Weapons at Target of Current Unit\n"},
    {kCmdTargetMenu, 't', 5, 1, 795, "Set Direct Fire Target for Current Unit\n"},
    {kCmdFireAtHex, 'z', 6, 0, 800, "Attack a Hex with Direct Fire\n"},
    {kCmdSmokeAtHex, 'x', 6, 1, 805, "Create Smoke in a Hex with Direct Fire\n"},
    {kCmdZoomIn, '+', 7, 0, 810, "Zoom the Map\n"},
    {kCmdZoomOut, '-', 7, 1, 815, "Unzoom the Map\n"},
    {kCmdDarkAndSmoke, 'u', 8, 0, 875, "Clear Dark and Smoke Hexes\n"},
    {kCmdUnitRoster, 'j', 8, 1, 825, "Go to the unit menu"},
    {kCmdUndo, 0, 9, 0, 830, "Undo the last Move\n"},
    {kCmdHqMenu, 'h', 9, 1, 840, "Go to the Headquarters menu\n"},
    {kCmdEncyclopaedia, 'e', 10, 0, 860, "Go to the Weapons Encyclopaedia"},
    {kCmdEndGame, 'x', 10, 1, 835, "End the Game and EXIT"},
    {kCmdSave, 's', 11, 0, 845, "Go to the Save Game Menu\n"},
    {kCmdEndTurn, 'q', 11, 1, 850, "Quit the Orders Phase\n"},
    {kCmdUnloadOrBailOut, '@', 0, 0, 275, nullptr},
};
// In email games these two replace the table's hints, because the same buttons then mean "finish
// later" and "turn complete".
constexpr const char* kEmailEndGameHint =
    "This button is to be used ONLY if you wish to complete your turn later.";
constexpr const char* kEmailEndTurnHint = "Auto-Save to END YOUR MOVE then send the files to your opponent.";

// Buttons reached only by their keys stand beyond the panel's clip.
constexpr int kHiddenX = 2000, kHiddenY = 2000;

// ---- Small screen steps ----

void offMapRefusal() {
    clearMessagePane();
    printTextAt(16, 8, "Not available if off map! ..");
    updateScreen();
    waitMilliseconds(1000);
}

// A refusal of the message pane followed by a second's wait.
void refuseInPane(const char* text) {
    clearMessagePane();
    printTextAt(16, 8, "%s", text);
    updateScreen();
    waitMilliseconds(1000);
}

// A yes/no question of the message pane; the answering key is consumed.
bool askYes(const char* question, int ink = -1) {
    clearMessagePane();
    if (ink >= 0) setTableInk(0, ink);
    printTextAt(16, 8, "%s", question);
    // Ink 10 is put back whether or not another ink was asked for, so later text in the pane is
    // not coloured by the question.
    setTableInk(0, 10);
    updateScreen();
    waitForKeyOrClick();
    const int key = gLastKey;
    gLastKey = 0;
    // Only y or Y counts as yes; every other key refuses.
    return std::tolower(key & 0xFF) == 'y';
}

// A message that waits for a key or a click (consumed).
void messageAndWait(const char* text) {
    clearMessagePane();
    printTextAt(16, 8, "%s", text);
    updateScreen();
    waitForKeyOrClick();
    gLastKey = 0;
}

void repaintBackground() {
    if (gScreenWidth == 640)
        drawActionMenuFrame(kPaneScreen, 0, false);
    else
        clearPaneRecorded(kPaneScreen, 0);
}

// The enemy's artillery may answer a unit that fired; a shifted hex lands up to two columns aside.
void artilleryReaction(int16_t unit, int16_t side, int16_t chance, bool shift) {
    int16_t x = gLoc[unit].x;
    if (shift) {
        // The shift is the difference of two draws of 0 to 2, so small shifts are likelier: of the
        // nine pairs three give 0, two give +1 and only one gives +2. The row is never shifted.
        const int16_t right = randomBelow(3);
        const int16_t left = randomBelow(3);
        x = static_cast<int16_t>(x + right - left);
    }
    gBattleUiHooks.askComputerBombardOnHex(x, gLoc[unit].y, chance, static_cast<uint8_t>(side));
}

// Picks the chance of an artillery answer in fireAtHex(): for these families 33 after smoke and 15
// after area fire, for the others 10 in both cases.
bool hexOrderFamily(int16_t unit) {
    const int fam = gClassFamily[gUnit[unit].unitClass];
    return fam == kFamilyGun || fam == kFamilyInfantry || fam == kFamilySupport;
}

// The first unit of the side that can still act (Ready to Routed), carriers taking the place of
// the carried; -1 when there is none.
int16_t firstFitUnit(int16_t side) {
    int16_t u = firstUnitOfSide(side);
    // Status values are ordered from fit to lost, so one comparison passes over everything worse
    // than routed.
    while (u >= 0 && gUnit[u].status > kStatusRouted)
        u = nextUnitIndexOfSide(side, u, false);
    if (u >= 0 && gUnit[u].carriedBy >= 0 && isUnitIndex(gUnit[u].carriedBy)) u = gUnit[u].carriedBy;
    return u;
}

// True when at least one of the four weapon slots has shots left and neither the unit's status nor
// its order forbids firing. With 0, 0, 0 and 2 shots in the slots the last one is enough. The
// result is kept in gUnitCanFire at each redraw, and the fire command and the weapon key test that
// copy.
bool computeCanFire(int16_t u) {
    if (!isUnitIndex(u)) return false;
    const UnitRec& r = gUnit[u];
    if (r.status > kStatusPinned) return false;
    if (r.order == 1001 || r.order == 1002 || r.order == 1005 || r.order == 1006 || r.order == 1100)
        return false;
    for (int16_t s = 0; s < 4; ++s)
        if (weaponShotsAvailable(u, s, 0) > 0) return true;
    return false;
}

// The frame doubles as a state: createButtons() gives the replay button its hint only for 905,
// when there is a turn to play back.
int replayFrame(int16_t side) {
    if (!recorderAvailable()) return 910;
    return replayAvailable(side) ? 905 : 900;
}

// ---- The phase ----

class OrdersPhase {
  public:
    explicit OrdersPhase(int16_t side) { pass_.side = side; }
    void run();

  private:
    OrdersPass pass_;
    // True until the first redraw has finished; reinforcements arrive once, during that redraw.
    bool firstPass_ = true;
    bool exit_ = false;
    // Marks a pass where only the map moved, so that run() repaints the two maps instead of the
    // whole screen.
    bool scrolled_ = false;

    // Returns a reference, so an assignment to unit() changes the current unit in the pass record.
    // The value may be -1 when the side has no unit to act.
    int16_t& unit() { return pass_.unit; }
    bool hasUnit() { return isUnitIndex(pass_.unit); }
    // Call only after hasUnit() has succeeded, as a unit of -1 would index in front of the array.
    UnitRec& cur() { return gUnit[pass_.unit]; }
    // Not a plain test: for an off-map unit it also shows the refusal and waits a second.
    // Conditions therefore put it last, after hasUnit() and the silent checks.
    bool offMap() {
        if (!cur().offMap) return false;
        offMapRefusal();
        return true;
    }
    void enter();
    void redraw();
    void createButtons();
    void command(int id);
    void rawKey(int key);
    void fireCommand();
    void fireAtHex(bool smoke);
    void endTurn();
    void endGame();
    void unloadOrBailOut();
    void replay();
    void roster();
    void infoScreen(int16_t u);
    void stepTo(int16_t u);
    void replaceLostUnit();
    void leave();
};

// Prepares the phase once, before the first pass. The off-map marking comes before the choice of
// the first unit, and the cursor is set before it is clamped and the view centred.
void OrdersPhase::enter() {
    const int16_t side = pass_.side;
    layoutScreen();
    shellSelectCursor(0);
    gFirerObserves = 0;
    gOrdersRedrawRequested = 0;
    clearActiveButtonLists();
    gEndedByPlayer = 0;
    startRecording(side);
    autoSaveOrders();
    gFormationMode = 0;
    gCurrentPane = kPaneScreen;
    setBattleHintBox();
    gActiveSide = side;
    countUnitsPerHex(side);
    // On turn 1 units due later are taken off the map, hidden and lose their entrenchment. A
    // reinforceTurn of 0 leaves a unit in place, while 3 takes it off. The first redraw then
    // brings in whatever is due.
    if (gScenario.currentTurn == 1)
        for (int u = 0; u < unitLimit(); ++u)
            if (gUnit[u].reinforceTurn > 0) {
                gUnit[u].offMap = 1;
                gUnit[u].dugIn = 0;
                gLoc[u].hidden = 1;
            }
    unit() = firstFitUnit(side);
    if (unit() < 0) {
        pass_.noUnits = true;
        // No unit gives a position, so an impossible one is set; clampCursorToMap() below replaces
        // it with the first objective or a hex of the inner area.
        gCursorX = gCursorY = -1;
    } else {
        keepUndoState(unit());
        computeMoveRadius(unit());
        gCurrentFormation = cur().formation;
        gCursorX = gLoc[unit()].x;
        gCursorY = gLoc[unit()].y;
    }
    clampCursorToMap();
    clearPaneRecorded(kPaneScreen, 0);
    centreMapView(gMaxX / 2, gMaxY / 2, false, side);
    showVictoryHexFlags(0, 0);
    runSpotterPlaneFlights(side);
    resetMouseState();
    gRosterUnit = gPickedUnit = unit();
}

// Needs an open button list and the button shapes in gInterfaceShape, and so runs from redraw()
// after both steps.
void OrdersPhase::createButtons() {
    const bool email = isEmailGame();
    for (const OrdersButton& b : kOrdersButtons) {
        const int x = b.row == 0 ? kHiddenX : (b.column ? kRightX : kLeftX);
        // Rows stand 30 pixels apart from 43 down: row 3 lies at 43 + 30 * 2 = 103 and row 11 at
        // 343. The preferences button at 373 continues the same spacing as a twelfth row.
        const int y = b.row == 0 ? kHiddenY : 43 + 30 * (b.row - 1);
        addShapeButtonWithKey(&gBattleButtons, b.id, x, y, gInterfaceShape, b.frame, b.key, "%s", "");
        if (!b.hint) continue;
        const char* hint = b.hint;
        if (email && b.id == kCmdEndGame) hint = kEmailEndGameHint;
        if (email && b.id == kCmdEndTurn) hint = kEmailEndTurnHint;
        setButtonHint(b.id, "%s", hint);
    }
    // Preferences: a text button of the general set, centred in the panel.
    const GfxShape general = gResidentShapes[kShapeMenubut1];
    int w = 0, h = 0;
    gfxFrameDims(general, 20, &w, &h);
    // The frame is centred by halving the space left over: a panel 100 wide and a frame 60 wide
    // put it at x = 20.
    const int panelWidth = gPaneRects[kPaneRight][2] - gPaneRects[kPaneRight][0];
    addShapeButtonWithKey(&gBattleButtons, kCmdPreferences, (panelWidth - w) / 2, 373, general, 20, 'p',
                          "Preferences");
    const int frame = replayFrame(pass_.side);
    addShapeButtonWithKey(&gBattleButtons, kCmdReplay, 70, 24, gInterfaceShape, frame, 'v', "%s", "");
    if (frame == 905) setButtonHint(kCmdReplay, "Playback last player's turn.");
    if (cheatsAllowed()) {
        // The ids are formed by adding 0 to 4 to the first one, so the five cheat result commands
        // must keep consecutive values. Their keys are 1 to 5.
        for (int k = 0; k < 5; ++k)
            addShapeButtonWithKey(&gBattleButtons, kCmdCheatResult1 + k, kHiddenX, kHiddenY, gInterfaceShape,
                                  275, '1' + k, "%s", "");
        addShapeButtonWithKey(&gBattleButtons, kCmdCheatDestroy, kHiddenX, kHiddenY, gInterfaceShape, 275,
                              '6', "%s", "");
        // A second key for the command that the table already ties to @.
        addShapeButtonWithKey(&gBattleButtons, kCmdUnloadOrBailOut, kHiddenX, kHiddenY, gInterfaceShape, 275,
                              '7', "%s", "");
        addShapeButtonWithKey(&gBattleButtons, kCmdCheatReman, kHiddenX, kHiddenY, gInterfaceShape, 275, '8',
                              "%s", "");
    }
}

// Rebuilds the whole screen and its button list, and brings gUnitCanFire up to date for the
// current unit. Handlers only set pass_.redraw, and the work is done at the top of the next pass.
void OrdersPhase::redraw() {
    const int16_t side = pass_.side;
    (void)checkPool();
    resetMouseState();
    layoutScreen();
    // A handler may have left no valid unit, for instance after a destruction, so the search
    // starts again from the side's first unit. noUnits is touched only in this case.
    if (!hasUnit()) {
        unit() = firstFitUnit(side);
        pass_.noUnits = unit() < 0;
    }
    setActiveButtonList(&gBattleButtons);
    gStatusHintsOn = 1;
    // A weapon chosen with the w key holds for that shot only; the redraw that follows forgets it.
    gChosenWeapon = 0;
    if (hasUnit()) updateUnitSpotting(unit(), 3, 0);
    clearButtonHints();
    setBattleHintBox();
    clearPaneRecorded(kPaneScreen, 0);
    redrawMap(true, side);
    startPaletteCycling();
    gCurrentPane = kPaneRight;
    if (gForceBroken[side])
        printTextAt(15, 0, "FORCE BROKEN");
    else if (pass_.noUnits)
        printTextAt(15, 0, "NO UNITS!");
    loadInterfaceShapeFile("batbut.shp");
    // The nation picture and the buttons both come out of gInterfaceShape, so the picture has to
    // be drawn between this load and that of the button file.
    loadInterfaceShapeFile("Icon0095.shp");
    const bool sameNation = gScenario.nation[0] == gScenario.nation[1];
    // When both sides have the same nation, side 1 uses picture number 100 so that the two can be
    // told apart.
    const int16_t nation = sameNation && side == 1 ? 100 : gScenario.nation[side];
    drawShapeFrame(kPaneRight, gInterfaceShape, getNationPictureFrame(nation, 3), 38, 25);
    loadInterfaceShapeFile("newbut.shp");
    openButtonList(&gBattleButtons, 0, 0, -1, "");
    createButtons();
    drawMiniMap(side, true);
    drawUnitSummaryPanel(unit(), 1);
    drawBattleStatusLine();
    updateScreen();
    // Reinforcements arrive only once the screen stands, so the panel, status line and small map
    // are drawn again to show the result.
    if (firstPass_) {
        if (isEmailGame()) showPbemSecurityStatus(false);
        arriveReinforcements(side);
        drawUnitSummaryPanel(unit(), 1);
        drawBattleStatusLine();
        drawMiniMap(side, true);
        if (hasUnit()) centreMapOnUnit(unit());
        firstPass_ = false;
    }
    // Worked out once per redraw rather than at each key. Code that changes the unit or its
    // ammunition must ask for a redraw, or the fire commands would test an old answer.
    gUnitCanFire = computeCanFire(unit()) ? 1 : 0;
    pass_.redraw = false;
}

// Makes u the current unit and shows it.
void OrdersPhase::stepTo(int16_t u) {
    // An invalid index, such as a search that found nothing, leaves the current unit as it was.
    if (!isUnitIndex(u)) return;
    unit() = u;
    // The undo state follows the current unit, so stepping to another one replaces what was kept
    // before.
    keepUndoState(u);
    gCurrentFormation = gUnit[u].formation;
    centreMapOnUnit(u);
    computeMoveRadius(u);
}

void OrdersPhase::infoScreen(int16_t u) {
    // A false return needs no repair of the screen; otherwise the background and map are painted
    // again before spotting is updated.
    if (!runUnitInfoScreen(u)) return;
    repaintBackground();
    redrawMap(true, pass_.side);
    presentBackBuffer();
    updateUnitSpotting(u, 1, 0);
}

// Fires on the unit's present order and target. The enemy's guns get their chance to answer only
// if a shot was really fired, and spotting is updated before that.
void OrdersPhase::fireCommand() {
    if (!hasUnit() || !gUnitCanFire || cur().status >= kStatusRetreating || offMap()) return;
    const int16_t u = unit();
    // The mission state is 0 while the order is carried out and 222 afterwards, even if no shot
    // was fired.
    cur().missionState = 0;
    // Raised for area fire alone and lowered again straight after the shot, so it cannot affect
    // later fire.
    if (cur().order == kOrderAreaFire) gFirerObserves = 1;
    fireUnitOrder(u);
    if (gShotFired) updateUnitSpotting(u, 2, 0);
    gFirerObserves = 0;
    cur().missionState = 222;
    computeMoveRadius(u);
    if (gShotFired) artilleryReaction(u, pass_.side, cur().order < 1001 ? 10 : 15, true);
}

void OrdersPhase::fireAtHex(bool smoke) {
    if (!hasUnit() || offMap()) return;
    const int16_t u = unit();
    UnitRec& r = cur();
    if (r.status >= kStatusRetreating) return;
    if (smoke) {
        // Smoke depends on the first weapon slot; with no shots there the picker is not even
        // opened.
        if (weaponShotsAvailable(u, 0, 0) == 0) return;
        // Leaving the picker returns 2000, which this test catches along with any range of 99 or
        // more. The old order then stays in place.
        if (runMissionPlanning(u, 0) >= 99) return;
        r.order = kOrderDirectSmoke;
        r.missionState = 0;
        fireUnitOrder(u);
        if (gShotFired) updateUnitSpotting(u, 2, 0);
        r.missionState = 222;
        if (gShotFired) artilleryReaction(u, pass_.side, hexOrderFamily(u) ? 33 : 10, false);
        return;
    }
    markVisibleArea(u);
    centreMapOnUnit(u);
    gPickFireHex = 1;
    const int16_t range = runMissionPlanning(u, 0);
    gPickFireHex = 0;
    // Range 0 is the unit's own hex and 2000 means the picker was left. Either way the order is
    // dropped.
    if (range == 0 || range > 98) {
        r.order = kOrderNone;
        r.missionState = 6;
        // One past the map's size can never match a real hex, so the target reads as unset: a
        // gMaxX of 60 gives 61.
        r.targetX = static_cast<uint8_t>(gMaxX + 1);
        r.targetY = static_cast<uint8_t>(gMaxY + 1);
        return;
    }
    r.order = kOrderAreaFire;
    r.missionState = 0;
    gFirerObserves = 1;
    fireUnitOrder(u);
    gFirerObserves = 0;
    if (gShotFired) updateUnitSpotting(u, 2, 0);
    r.missionState = 222;
    if (gShotFired) artilleryReaction(u, pass_.side, hexOrderFamily(u) ? 15 : 10, true);
}

void OrdersPhase::endTurn() {
    drawActionMenuFrame(kPaneMessage, 0, false);
    const bool yes = askYes("Do you want to end your turn now? Y/N");
    clearMessagePane();
    updateScreen();
    if (!yes) return;
    // Must precede the save below, so that the saved game already stands at the opponent's phase:
    // 4 after side 0 and 3 after side 1.
    if (isEmailGame()) gScenario.battlePhase = pass_.side == 0 ? 4 : 3;
    autoSaveOrders();
    gTurnEnded = 1;
    gOrdersDone = 1;
    exit_ = true;
}

void OrdersPhase::endGame() {
    const bool email = isEmailGame();
    if (!askYes(email ? "SAVE this turn now and finish it later? Y/N "
                      : "Do you really want to end the game  Y/N ",
                11))
        return;
    if (email) {
        setTableInk(0, 14);
        printTextAt(16, 8,
                    "REMEMBER! - this is NOT YET a finished PBEM turn so DO NOT send it to your PBEM "
                    "Opponent");
        printTextAt(16, 17,
                    "UNTIL you have come back and COMPLETED it with the end turn button (BLUE > triangle)");
        updateScreen();
        waitMilliseconds(2000);
        setTableInk(0, 11);
        printTextAt(16, 27, "(press any key to continue..)");
        setTableInk(0, 10);
        updateScreen();
        waitForKeyOrClick();
        gLastKey = 0;
        // The reverse of the values in endTurn(): side 0 stores 3 and side 1 stores 4, so the game
        // resumes with the same side.
        gScenario.battlePhase = pass_.side == 0 ? 3 : 4;
    } else {
        // Turn 99 ends an ordinary game, and gEndedByPlayer records that the player chose it. An
        // email game leaves both alone, since it is only put aside.
        gScenario.currentTurn = 99;
        gEndedByPlayer = 1;
    }
    // Tells this exit apart from endTurn(), which also sets gOrdersDone but leaves gTurnEnded at
    // 1.
    gTurnEnded = 0;
    gOrdersDone = 1;
    exit_ = true;
}

void OrdersPhase::unloadOrBailOut() {
    if (!hasUnit()) return;
    if (cur().offMap) {
        refuseInPane("Not available if off map!");
        return;
    }
    // Unloading is tried before any question is put. The two refusals are shown for a second and
    // end the command, with the crew still aboard.
    const int16_t r = unloadPassengers(unit(), 0, 0, 0, 0);
    if (r == kUnloadDeepWater) {
        showErrorLine(unit(), "<<< %.15s CAN'T UNLOAD HERE>>>", cur().name);
        waitMilliseconds(1000);
    } else if (r == kUnloadHelicopterHere) {
        showErrorLine(unit(), "<<<YOU CANNOT UNLOAD HERE>>>");
        waitMilliseconds(1000);
    } else if (askYes("Really bail out the crew (Y/N) ? ..")) {
        bailOutCrew(unit(), 1, 0);
    }
}

void OrdersPhase::replay() {
    clearMessagePane();
    printTextAt(16, 8, "Replay last player's Turn? (Y/N)");
    updateScreen();
    waitForKeyOrClick();
    const int key = std::tolower(gLastKey & 0xFF);
    gLastKey = 0;
    clearMessagePane();
    // Only n declines here, so any other key starts the replay. That is the opposite of askYes(),
    // where only y agrees.
    if (key == 'n') return;
    if (replayAvailable(pass_.side)) replayLastTurn(pass_.side);
}

void OrdersPhase::roster() {
    // A carried unit cannot be the current one, so a pick of a passenger becomes its outermost
    // carrier. A cancelled pick or a lost unit keeps the current unit.
    const int16_t picked = outermostCarrier(runUnitRoster(pass_.side, 1));
    if (!isUnitIndex(picked) || gUnit[picked].status >= kStatusAbandoned) return;
    keepUndoState(picked);
    unit() = picked;
    const bool onMap = gLoc[picked].x >= 0 && gLoc[picked].x < gMaxX;
    if (onMap) computeMoveRadius(picked);
    centreMapOnUnit(picked);
    // An off-map unit has no hex to show and no move radius; its information screen opens instead.
    if (!onMap) {
        repaintBackground();
        redrawMap(true, pass_.side);
        presentBackBuffer();
        if (runUnitInfoScreen(picked)) updateUnitSpotting(picked, 1, 0);
    }
}

void OrdersPhase::command(int id) {
    const int16_t side = pass_.side;
    // A redraw is assumed for each command, including those that break off early; only an unknown
    // id takes it back in the default case.
    pass_.redraw = true;
    switch (id) {
    case kCmdHelp:
        // The redraw after the help screen starts the cycling again.
        stopPaletteCycling();
        showHelpScreen(kHelpGame);
        break;
    case kCmdNextFormation:
        if (hasUnit()) stepTo(nextFormationHeadUnit(unit()));
        break;
    case kCmdNextUnit:
    case kCmdPreviousUnit:
        clearHexOverlay();
        if (id == kCmdNextUnit)
            stepTo(nextUnitOfSide(unit(), side, 0));
        else if (hasUnit())
            stepTo(previousUnitOfSide(unit()));
        break;
    case kCmdHqMenu:
        if (!hasUnit()) break;
        gCurrentFormation = runHqMenu(cur().formation);
        layoutScreen();
        // The menu leaves its pick in gRosterUnit; a negative value keeps the unit that was
        // current before.
        unit() = outermostCarrier(gRosterUnit >= 0 ? gRosterUnit : unit());
        if (!hasUnit()) unit() = firstFitUnit(side);
        if (hasUnit()) {
            keepUndoState(unit());
            computeMoveRadius(unit());
            centreMapOnUnit(unit());
        }
        break;
    case kCmdMissionPlanning:
        // With no usable unit of this side the side's first unit stands in, and the check below
        // decides whether it may plan missions.
        if (!hasUnit() || gRosterUnit < 0 || cur().side != side) unit() = firstUnitOfSide(side);
        if (!hasUnit()) break;
        if (!canPlanFireMissions(unit())) {
            clearMessagePane();
            printTextAt(16, 16, "%.15s can't assign artillery", cur().name);
            updateScreen();
            pauseAfterMessage();
            break;
        }
        runMissionPlanning(unit(), 1);
        centreMapOnUnit(unit());
        break;
    case kCmdRally:
        if (hasUnit()) attemptRally(unit(), true);
        break;
    case kCmdLoadMenu: {
        if (!hasUnit() || offMap()) break;
        clearHexOverlay();
        const int16_t r = loadUnloadMenu(unit());
        // The menu may hand back a different unit to go on with; an invalid index keeps the
        // present one.
        if (isUnitIndex(r)) {
            computeMoveRadius(r);
            keepUndoState(r);
            unit() = r;
        }
        refreshUnitFlagMarkers();
        break;
    }
    case kCmdUndo:
        if (!pbemPasswordSet(0))
            undoLastMove();
        else
            messageAndWait("Undo may not be used in email games.  Press a key to continue...");
        break;
    case kCmdTargetMenu:
        if (!hasUnit() || offMap()) break;
        updateUnitSpotting(unit(), 3, 0);
        runTargetMenu(unit(), cur().order);
        break;
    case kCmdFire:
        fireCommand();
        break;
    case kCmdDarkAndSmoke:
        gHideDarkAndSmoke = gHideDarkAndSmoke ? 0 : 1;
        clearHexOverlay();
        break;
    case kCmdZoomIn:
    case kCmdZoomOut:
        // Zoom stays within 0 to 5. At either end the level is kept, but the view is still centred
        // on the cursor.
        if (id == kCmdZoomIn && gZoom < 5) setZoom(gZoom + 1);
        if (id == kCmdZoomOut && gZoom > 0) setZoom(gZoom - 1);
        centreMapView(gCursorX, gCursorY, true, side);
        drawMiniMap(side, true);
        break;
    case kCmdFireAtHex:
    case kCmdSmokeAtHex:
        fireAtHex(id == kCmdSmokeAtHex);
        break;
    case kCmdSave:
        if (!isEmailGame())
            runSaveGameList(false);
        else
            messageAndWait("Email Games are auto-saved.  Press any key to continue game...");
        break;
    case kCmdFireRange:
        if (!hasUnit()) break;
        runFireRangeMenu(unit());
        // In formation mode the new range is copied to each unit in use with the same side and
        // formation, so one choice serves them all.
        if (gFormationMode)
            for (int u = 0; u < unitLimit(); ++u)
                if (gUnit[u].inUse && gUnit[u].side == side && gUnit[u].formation == cur().formation)
                    gUnit[u].fireRange = cur().fireRange;
        break;
    case kCmdEndTurn:
        endTurn();
        break;
    case kCmdPreferences:
        gBattleUiHooks.runPreferencesScreen(0, 0);
        break;
    case kCmdEndGame:
        endGame();
        break;
    case kCmdEncyclopaedia:
        gBattleUiHooks.showEncyclopaedia();
        break;
    case kCmdCheatDestroy:
        if (!cheatsAllowed() || !hasUnit()) break;
        destroyUnit(unit(), 1, -1);
        // The search goes on from the destroyed unit's index. If it finds nothing, the next redraw
        // looks again from the start of the side.
        unit() = nextUnitOfSide(unit(), side, 0);
        if (hasUnit()) gCurrentFormation = cur().formation;
        break;
    case kCmdUnloadOrBailOut:
        unloadOrBailOut();
        break;
    case kCmdCheatReman: {
        if (!cheatsAllowed() || !hasUnit()) break;
        const int16_t r =
            cur().oobIndex == kCrewOobIndex ? remanVehicle(-1, unit(), 0) : remanVehicle(unit(), -1, 0);
        if (r >= 0) unit() = r;
        if (hasUnit()) gCurrentFormation = cur().formation;
        break;
    }
    case kCmdReplay:
        replay();
        break;
    case kCmdUnitRoster:
        roster();
        break;
    default:
        if (id >= kCmdCheatResult1 && id <= kCmdCheatResult5 && cheatsAllowed()) {
            gCheatResult = static_cast<uint8_t>(id - 776);
            gScenario.currentTurn = 99;
            gOrdersDone = 1;
            exit_ = true;
        } else {
            pass_.redraw = false;
        }
        break;
    }
}

// Handles keys that no button claimed. Leaving by return skips the redraw, while break leads to
// it.
void OrdersPhase::rawKey(int key) {
    key = std::tolower(key & 0xFF);
    const int16_t side = pass_.side;
    if (key == '\r' || key == '\n' || key == ']') {
        gMouseLeft = 1; // the same pass takes it as a left click at the mouse position
        gLastKey = 0;
        return;
    }
    // Cleared before the key is acted on, so a screen or question opened below does not take the
    // same key as its answer.
    gLastKey = 0;
    switch (key) {
    case '1':
        if (isEmailGame()) showPbemSecurityStatus(true);
        break;
    case ' ':
        if (hasUnit()) infoScreen(unit());
        break;
    case '8':
        if (!hasUnit()) return;
        reverseVehicle(unit(), side);
        // Reversing may change the unit's hex, and the radius is measured from there.
        computeMoveRadius(unit());
        break;
    case '\\':
        gPref[PREF_OBJ_FLAGS] = gPref[PREF_OBJ_FLAGS] ? 0 : 1;
        clearMessagePane();
        printTextAt(5, 5,
                    gPref[PREF_OBJ_FLAGS] ? "Victory hex display ENABLED" : "DISABLED Victory hex display");
        updateScreen();
        waitMilliseconds(1000);
        break;
    case 'd':
    case '`':
        if (!hasUnit()) return;
        // The tests run in order and only the first that applies is shown, so an off-map unit
        // never reaches the later messages.
        if (cur().offMap)
            refuseInPane("Not available if off map! ..");
        else if (cur().ddState == 4)
            refuseInPane("Not available to swimming DD tank! ..");
        else if (cur().ddState == 5)
            refuseInPane("Not available to snorkelling tank! ..");
        else if (cur().status > kStatusPinned)
            refuseInPane("Not available if fleeing! ..");
        else
            fireSmokeDischargers(unit());
        break;
    case 'a':
        gFormationMode = gFormationMode ? 0 : 1;
        break;
    case 'm':
        gShowMapLabels = gShowMapLabels ? 0 : 1;
        clearMessagePane();
        printTextAt(5, 5, gShowMapLabels ? "Map text ENABLED" : "Map text OFF");
        updateScreen();
        waitMilliseconds(1000);
        break;
    case 'w': {
        if (!hasUnit() || !gUnitCanFire || cur().status >= kStatusRetreating || offMap()) return;
        const int16_t u = unit();
        showFireWeaponPanel(u);
        waitForKeyOrClick();
        // Turns the digit into a slot number from 1: key 3 gives 3 and fires slot index 2. Other
        // keys give a number outside 1 to 4 and fire nothing.
        const int n = (gLastKey & 0xFF) - '0';
        gLastKey = 0;
        gChosenWeapon = static_cast<int16_t>(n);
        if (n >= 1 && n <= 4 && cur().weaponSlot[n - 1] >= 0) {
            cur().missionState = 0;
            fireUnitOrder(u);
            updateUnitSpotting(u, 2, 0);
            cur().missionState = 222;
        }
        computeMoveRadius(u);
        break;
    }
    default:
        return;
    }
    pass_.redraw = true;
}

// The rules destroyed or abandoned the current unit: the side's next fit unit takes its place.
void OrdersPhase::replaceLostUnit() {
    clearHexOverlay();
    // The search starts from the lost unit, and its find still needs a status check because it may
    // be unfit itself.
    const int16_t next = nextUnitOfSide(unit(), pass_.side, 0);
    if (!isUnitIndex(next) || gUnit[next].status > kStatusRouted) {
        // Nothing fit is left: the screen says so instead of stepping every pass.
        unit() = -1;
        // Together with the unit of -1 it keeps run() from calling here again on each pass.
        pass_.noUnits = true;
    } else {
        unit() = next;
        keepUndoState(next);
        gCurrentFormation = gUnit[next].formation;
        drawUnitSummaryPanel(next, 1);
        centreMapOnUnit(next);
        computeMoveRadius(next);
        centreMapView(gCursorX, gCursorY, true, pass_.side);
    }
    pass_.redraw = true;
    // Without this a scroll in the same pass would cancel the full redraw just requested, since
    // run() clears the redraw flag after a scroll.
    scrolled_ = false;
}

void OrdersPhase::leave() {
    resetMouseState();
    clearHexOverlay();
    // Leaves the last current unit selected for the roster and the other screens that read it.
    gRosterUnit = unit();
    closeButtonList(&gBattleButtons);
    clearActiveButtonLists();
}

void OrdersPhase::run() {
    // The arrow keys scroll this screen's map: their counters wait for the scroller after the poll.
    const uint8_t scroller = gMapScrollerActive;
    // The former value is saved above and put back at the end, so the caller's scrolling mode
    // survives the phase.
    gMapScrollerActive = 1;
    enter();
    while (!exit_) {
        shellServiceMessages();
        if (shellQuitRequested()) break;
        if (gOrdersRedrawRequested) {
            gOrdersRedrawRequested = 0;
            pass_.redraw = true;
        }
        // Comes before the poll, so the first pass already has its buttons and a changed unit has
        // a fresh gUnitCanFire.
        if (pass_.redraw) redraw();
        const int id = pollButtons(true);
        gCurrentUnit = unit();
        updateStatusLine(15, true);
        // An id of -1 means no button answered, which leaves the key to rawKey(). Escape and ids
        // below 2 do nothing here.
        if (id == -1 && gLastKey)
            rawKey(gLastKey);
        else if (id >= 2 && id != kEscId)
            command(id);
        // Once the phase is over, no scroll or click of the same pass may still act on the units.
        if (exit_) break;
        if (!pass_.redraw && scrollMapByKeysOrEdge()) {
            resetMouseState();
            scrolled_ = true;
            // Setting the flag keeps the click handler below from running in a pass that scrolled.
            // The scrolled_ block then clears it and repaints only the maps.
            pass_.redraw = true;
        }
        if (!pass_.redraw && handleOrdersMapClicks(pass_)) pass_.redraw = true;
        // Passengers are exempt, because their carrier takes their place as the current unit.
        if (hasUnit() && cur().status > kStatusRouted && cur().carriedBy < 0 && !pass_.noUnits)
            replaceLostUnit();
        if (scrolled_) {
            scrolled_ = false;
            pass_.redraw = false;
            drawMiniMap(pass_.side, true);
            redrawMap(true, pass_.side);
        }
        presentBackBuffer();
    }
    leave();
    gMapScrollerActive = scroller;
}

} // namespace

bool isEmailGame() {
    return pbemAnyPassword();
}

void clampCursorToMap() {
    // The outermost hexes are kept clear: with a gMaxX of 60 the cursor's column must lie in 1 to
    // 58.
    const int16_t hi = static_cast<int16_t>(gMaxX - 2), lo = 1;
    const int16_t rowHi = static_cast<int16_t>(gMaxY - 2);
    auto inside = [&](int x, int y) { return x >= lo && x <= hi && y >= lo && y <= rowHi; };
    // A cursor already inside is left alone, so calling this again changes nothing.
    if (inside(gCursorX, gCursorY)) return;
    gCursorX = gScenario.objectiveX[0];
    gCursorY = gScenario.objectiveY[0];
    if (inside(gCursorX, gCursorY)) return;
    // Objective 0 unused (or off the map): the nearest hex of the inner area.
    gCursorX = static_cast<int16_t>(gCursorX < lo ? lo : (gCursorX > hi ? hi : gCursorX));
    gCursorY = static_cast<int16_t>(gCursorY < lo ? lo : (gCursorY > rowHi ? rowHi : gCursorY));
    // A map fewer than three hexes across has no inner area, so the bounds cross and the cursor
    // falls back to 0.
    if (hi < lo) gCursorX = 0;
    if (rowHi < lo) gCursorY = 0;
}

void runOrdersPhase(int16_t side) {
    // Any value other than 1 is taken as side 0, which keeps the later indexing by side within two
    // entries.
    OrdersPhase phase(side == 1 ? 1 : 0);
    phase.run();
}
