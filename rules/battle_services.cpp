/*
 * Connects the battle rules, the turn recorder and the shell to the map view, sprites, message
 * pane and settings. Small adapters turn the int16_t flags and short argument lists of the hook
 * tables into the calls the drawing code expects, and installBattleServices stores their addresses
 * in the global tables. It has to run before any code calls through those tables. The adapters
 * keep almost no state of their own: they work on shared globals such as the cursor, the view
 * origin, the displayed side and gImpactSound, read at the moment of the call.
 */
#include "rules/battle_services.h"

#include <cstdio>

#include "mapview/mapdraw.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/nation.h"
#include "mapview/sprites.h"
#include "rules/endturn.h"
#include "rules/fire_msg.h"
#include "rules/fire_state.h"
#include "rules/hooks_fire.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "rules/move.h"
#include "rules/smoke.h"
#include "rules/terrain_damage.h"
#include "rules/transport.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {

// ---- Map view ----
int16_t activeSide() {
    return gActiveSide;
}
int16_t displaySide() {
    return gDisplaySide;
}
void setCursor(int16_t x, int16_t y) {
    gCursorX = x;
    gCursorY = y;
}
void keepCursorInView() {
    keepCursorHexInView();
}
void keepCursorInside() {
    keepCursorHexInsideView();
}
void keepInside(int16_t x, int16_t y) {
    keepHexInsideView(x, y);
}
// For callers with no wish of their own: it presents the map at once, for the side now on display.
// centreWith leaves both choices to the caller.
void centreOn(int16_t x, int16_t y) {
    centreMapView(x, y, true, gDisplaySide);
}
void centreWith(int16_t x, int16_t y, int16_t present, int16_t side) {
    centreMapView(x, y, present != 0, side);
}
void miniMap(int16_t side, int16_t present) {
    drawMiniMap(side, present != 0);
}
void miniMapOfView() {
    drawMiniMap(gDisplaySide, true);
}
void redraw() {
    redrawMap(true, gDisplaySide);
}
// One hex of an animated move: the unit is shown on its new hex before the move delay runs.
void placeAndWait(int16_t unit, int16_t x, int16_t y) {
    placeMapObject(unit, x, y);
    // The cursor is moved before the redraw so that a single redraw shows unit and cursor
    // together. The delay holds up the caller, so a move of five hexes waits five times.
    gCursorX = x;
    gCursorY = y;
    redrawMap(true, gDisplaySide);
    waitMilliseconds(gSettings.unitMoveDelay);
}
void hideCursor(bool hidden) {
    gHideHexCursor = hidden ? 1 : 0;
}
void viewSide(int16_t side) {
    // Other values are ignored, which keeps gDisplaySide at a valid side for all the drawing calls
    // that pass it on.
    if (side == 0 || side == 1) gDisplaySide = static_cast<uint8_t>(side);
}
void unitIcons(int16_t unit) {
    if (isUnitIndex(unit)) setUnitMapIcons(gUnit[unit].side, unit);
}
// findUnitAtHex, by the shared search: the moves ask it at every step.
int16_t unitOnHex(int16_t x, int16_t y) {
    return firstUnitOnMapHex(x, y);
}
bool pickHex(int16_t* x, int16_t* y) {
    // The hex found is handed over in the shared cursor, so a successful pick also moves the
    // cursor. On a miss the caller's x and y stay as they were.
    if (!pickHexUnderMouse()) return false;
    *x = gCursorX;
    *y = gCursorY;
    return true;
}
bool miniMapClick() {
    return handleMiniMapClick(gDisplaySide, true);
}
void scrollView() {
    scrollMapByKeysOrEdge();
}
// Only sets the flag; the layer appears with the next map drawing.
void showSmoke() {
    gShowSmokeLayer = 1;
}
void circle(int16_t x, int16_t y, int16_t radius, int16_t colour) {
    drawHexCircle(x, y, radius, colour);
}
void clearOverlay() {
    // Clears the stored overlay of the whole map but draws nothing, so old marks stay on screen
    // until a redraw.
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].overlay = 0;
}
int16_t badgeFrame(int16_t nation) {
    return getNationPictureFrame(nation, 3);
}

// ---- Shots and impacts ----
void shot(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t impact, int16_t weapon) {
    animateShot(x0, y0, x1, y1, exact != 0, impact, weapon);
}
// A shot from one unit at another with its firing sound; -1 shows no impact picture.
void unitShot(int16_t shape, int16_t from, int16_t to, int16_t sound) {
    if (!isUnitIndex(from) || !isUnitIndex(to)) return;
    // Must be set before the animation starts, because shotEvent takes the sound from this global
    // and not from an argument.
    gImpactSound = sound;
    if (from == 0 && to == 0) // the unit-index form cannot name unit 0 twice
        animateShot(gLoc[0].x, gLoc[0].y, gLoc[0].x, gLoc[0].y, true, shape, -1);
    else
        animateShot(-from, -to, 0, 0, true, shape, -1);
}
// The centre of a hex in map-pane pixels.
void hexCentre(int16_t x, int16_t y, int* px, int* py) {
    // Subtracting the view origin turns a map column into a view column: column 30 with gViewX at
    // 22 is column 8 of the pane. The result is out of date as soon as the map scrolls, so centre
    // the view before asking.
    hexToViewCentre(x - gViewX, y - gViewY, px, py);
}
void impactOnHex(int16_t x, int16_t y, int16_t code, int16_t n, int16_t spread) {
    int px = 0, py = 0;
    hexCentre(x, y, &px, &py);
    animateImpact(px, py, code, n, spread, false);
}
void pictureOnHex(int16_t shape, int16_t x, int16_t y) {
    int px = 0, py = 0;
    hexCentre(x, y, &px, &py);
    animateImpact(px, py, shape, 1, 0, true);
}
void stopSprites() {
    stopAllSprites();
}
// Holds the caller until no animation is active. The clock is reset and the animation resumed
// before the loop, which has no other way out.
void runSprites() {
    resetAnimationClock();
    resumeAnimation();
    while (animationActive())
        runSpriteAnimation();
}

// ---- Message pane, panes, sounds ----
void paneMessage(const char* text) {
    clearMessagePane();
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    printAtInColour(8, 4, &gTextColours[2], "%s", text);
    updateScreen();
}
void messagePause() {
    pauseAfterMessage();
}
void soundRecorded(int16_t n) {
    fireSound(n);
}
void updatePane(int16_t pane) {
    updateScreenForPane(pane);
}
void screenPane(int colour) {
    clearPaneRecorded(kPaneScreen, colour);
}
void relayout() {
    layoutScreen();
}
void poolCheck() {
    (void)checkPool();
}

// ---- Turn recorder ----
void recorderHooks(int16_t on) {
    setRecorderHooks(on != 0);
}
// Map objects keep the full 32-bit value, while the other kinds are narrowed to 16 bits. An
// unknown kind is dropped without a report.
void recordEvent(int16_t kind, int32_t object) {
    switch (kind) {
    case kRecUnit:
        recordUnit(static_cast<int16_t>(object));
        break;
    case kRecMapObject:
        recordMapObject(object);
        break;
    case kRecLeader:
        recordLeader(static_cast<int16_t>(object));
        break;
    case kRecLookAt:
        recordLookAt(static_cast<int16_t>(object));
        break;
    case kRecSound:
        recordSound(static_cast<int16_t>(object));
        break;
    default:
        break;
    }
}
// False during a replay, so that shots being played back are not recorded a second time.
bool recorderOn() {
    return !gReplayRunning && isAnyStreamRecording();
}
void viewOrigin() {
    recordViewOrigin(gViewX, gViewY);
}
void shotEvent(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t exact, int16_t impact,
               int16_t weapon) {
    recordShot(x0, y0, x1, y1, static_cast<uint8_t>(exact), impact, weapon, gImpactSound);
}
void replayShot(int x0, int y0, int x1, int y1, int exact, int impact, int weapon) {
    animateShot(x0, y0, x1, y1, exact != 0, impact, weapon);
}
void replayCentre(int x, int y) {
    centreMapView(x, y, true, gDisplaySide);
}
bool airDelivery() {
    return gAirDeliveryActive != 0;
}

// ---- Start-up tables ----
const char* rankTitle(int16_t nation, int16_t rank) {
    // The buffer is shared by all calls, so a title is good only until the next one; copy it if
    // two are needed together. The table entries may fill their whole width without a terminator,
    // which is why the length is limited and the buffer has one byte more.
    static char title[sizeof gRankTitles[0][0] + 1];
    if (nation < 0 || nation >= 99 || rank < 0 || rank >= 11) return "";
    std::snprintf(title, sizeof title, "%.*s", static_cast<int>(sizeof gRankTitles[0][0]),
                  gRankTitles[nation][rank]);
    return title;
}

// ---- Shell ----
int16_t prefValue(int index) {
    if (index < 0 || index >= tqz::kPrefCount) return 0;
    return gPref[index];
}
void mapSize(int* w, int* h) {
    *w = gMaxX;
    *h = gMaxY;
}
int gameRandom(int n) {
    if (n <= 0) return 0;
    // Larger limits are cut to fit int16_t, so a call with 40000 acts like one with 32767. The
    // numbers come from the same randomBelow that the combat rules use.
    return randomBelow(static_cast<int16_t>(n > 32767 ? 32767 : n));
}
int currentTurn() {
    return gScenario.currentTurn;
}
int sideBadge(int side) {
    if (side != 0 && side != 1) return -1;
    // Side 1 of a battle between two forces of one nation wears the second force's badge.
    const bool sameNation = gScenario.nation[0] == gScenario.nation[1];
    // With nations 5 and 5, side 0 asks for picture 5 and side 1 for 100. With 12 and 5, each side
    // asks for its own.
    const int16_t nation = side == 1 && sameNation ? int16_t(100) : int16_t(gScenario.nation[side]);
    return getNationPictureFrame(nation, 3);
}

} // namespace

// Run it once at start-up, before a battle or a replay. linkTurnRules and installSaveUi come
// first, so where they fill a field that is also set here, the value set here stays.
void installBattleServices() {
    linkTurnRules();
    // The recorder's toolkit side: drawn texts and pane clears recorded, playback drawing and sounds.
    installSaveUi();

    FireHooks& f = gFireHooks;
    // This table passes map coordinates for a shot, whereas gTurnHooks gets unitShot, which takes
    // two unit indices and a sound. The two are not interchangeable.
    f.animateShot = shot;
    f.setCursorHex = setCursor;
    f.keepCursorHexInView = keepCursorInView;
    f.keepCursorHexInsideView = keepCursorInside;
    f.centreMapView = centreWith;
    f.drawMiniMap = miniMap;
    f.placeUnitAndWait = placeAndWait;
    f.displaySide = displaySide;
    f.activeSide = activeSide;

    MoveHooks& m = gMoveHooks;
    // The side getters are stored as functions and not as values, so a change of side during the
    // turn is seen at once.
    m.activeSide = activeSide;
    m.centreMapView = centreOn;
    m.setCursorHex = setCursor;
    m.keepCursorHexInView = keepCursorInView;
    m.placeUnitAndWait = placeAndWait;
    m.findUnitAtHex = unitOnHex;
    m.nationPictureFrame = badgeFrame;
    m.playAnimation = pictureOnHex;
    m.redrawMap = redraw;
    m.pickHexUnderMouse = pickHex;
    m.handleMiniMapClick = miniMapClick;
    m.scrollMap = scrollView;
    m.drawMap = redraw;
    m.damageTerrain = damageTerrain;
    m.addSmokeToHex = addSmokeToHex;
    m.playSound = soundRecorded;
    m.message = paneMessage;
    m.pause = messagePause;

    IndirectHooks& i = gIndirectHooks;
    i.layoutScreen = relayout;
    i.activeSide = activeSide;
    i.setViewSide = viewSide;
    i.animateShot = shot;
    i.animateImpact = impactOnHex;
    i.stopAllSprites = stopSprites;
    i.runSpritesToEnd = runSprites;
    i.drawHexCircle = circle;
    i.showSmokeLayer = showSmoke;
    i.setCursorHex = setCursor;
    i.keepCursorHexInView = keepCursorInView;
    i.keepHexInsideView = keepInside;
    i.centreMapView = centreWith;
    i.drawMiniMap = miniMap;
    i.updatePane = updatePane;
    i.placeUnitAndWait = placeAndWait;
    i.setHexCursorHidden = hideCursor;
    i.setUnitMapIcons = unitIcons;
    i.playSound = soundRecorded;

    TurnHooks& t = gTurnHooks;
    t.layoutScreen = relayout;
    t.fillScreenPane = screenPane;
    t.clearShotAnimation = stopSprites;
    t.setHexCursorHidden = hideCursor;
    t.setCursorHex = setCursor;
    // Here and in gMoveHooks centring takes only a hex, while the fire and indirect tables use
    // centreWith with its two extra arguments.
    t.centreMapView = centreOn;
    t.keepCursorHexInView = keepCursorInView;
    t.keepHexInsideView = keepInside;
    t.drawMiniMap = miniMapOfView;
    t.animateShot = unitShot;
    t.playSound = soundRecorded;
    t.checkPool = poolCheck;
    t.recordEvent = recordEvent;
    t.setRecorderHooks = recorderHooks;
    t.rankTitle = rankTitle;
    t.message = paneMessage;
    t.pause = messagePause;

    gStateHooks.liftOrLandHelicopter = setHelicopterAltitude;
    gStateHooks.missionsBeingResolved = otherSidesMissionsLanding;

    gRecorderHooks.animateShot = replayShot;
    gRecorderHooks.centreMapView = replayCentre;
    gRecorderHooks.redrawMap = redraw;
    gRecorderHooks.wipeHexOverlay = clearOverlay;
    // Addresses and not copies, so the recorder works with the current sound and view origin. The
    // globals have to outlive the table.
    gRecorderHooks.impactSound = &gImpactSound;
    gRecorderHooks.viewX = &gViewX;
    gRecorderHooks.viewY = &gViewY;

    gMapHooks.recorderOn = recorderOn;
    gMapHooks.recordViewOrigin = viewOrigin;
    gMapHooks.recordShot = shotEvent;
    gMapHooks.airDeliveryActive = airDelivery;

    gShellHooks.prefValue = prefValue;
    gShellHooks.readPreferences = readPreferencesFile;
    // The wrapper gives the hook a call without arguments or result, whatever writePreferencesFile
    // itself returns.
    gShellHooks.writePreferences = [] { writePreferencesFile(); };
    gShellHooks.resetMapObjects = resetMapObjects;
    gShellHooks.mapSize = mapSize;
    gShellHooks.randomBelow = gameRandom;
    gShellHooks.currentTurn = currentTurn;
    gShellHooks.nationBadgeFrame = sideBadge;
}
