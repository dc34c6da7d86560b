/*
 * Owns the two tables of function pointers through which the movement rules reach other code, with
 * defaults that do nothing, give a neutral answer or do a small version of the job on the global
 * state. A static object at load time fills every entry, so rules can call through the tables
 * without a null check. Other code may then replace single entries, and resetMoveHooks drops those
 * replacements. Messages are formatted into one shared buffer, logged, and then handed to the
 * table's message and pause entries.
 */
#include "rules/hooks_move.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "rules/damage.h"
#include "rules/destroy.h"
#include "rules/losses.h"
#include "rules/morale.h"
#include "rules/path.h"
#include "rules/spotting.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/state.h"

namespace {
char sLastMessage[256];
std::string sMessageLog;

void noBombard(int16_t, int16_t, int16_t, uint8_t) {}

// Fills the record in place and makes the unit its own leader. The nation is stored first because
// bindUnitType takes it from the record. When no type can be bound, the unit gets no equipment but
// stays in use, and the result is still true.
bool defaultCreateUnit(int16_t unit, int16_t oobIndex, int16_t side, int16_t) {
    if (unit < 0 || unit >= tqz::kMaxUnits || side < 0 || side > 1) return false;
    UnitRec& u = gUnit[unit];
    u.side = static_cast<uint8_t>(side);
    u.oobNation = gScenario.nation[side];
    u.oobIndex = static_cast<uint16_t>(oobIndex);
    u.inUse = 1;
    u.leader = unit;
    if (bindUnitType(unit, u.oobNation, oobIndex) >= 0) equipUnitFromType(unit, 1, 1);
    countUnits(-1);
    return true;
}

int16_t noSide() {
    return 0;
}
bool noEditor() {
    return false;
}
void noUnit(int16_t) {}
void noXY(int16_t, int16_t) {}
void noVoid() {}
void noBusy(bool) {}
void placeDirect(int16_t unit, int16_t x, int16_t y) {
    placeMapObject(unit, x, y);
}
void clearOverlay() {
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].overlay = 0;
}
int16_t unitAtHex(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return -1;
    return firstUnitOnHex(x, y);
}
void errorLine(int16_t, const char* text) {
    moveMessage(true, "%s", text);
}
int16_t noFrame(int16_t) {
    return 0;
}
void noAnimation(int16_t, int16_t, int16_t) {}
// Leaves both outputs unwritten, so a caller may read them only after a true result.
bool noPick(int16_t*, int16_t*) {
    return false;
}
bool noMiniMap() {
    return false;
}
void markDamaged(int16_t x, int16_t y, int16_t) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return;
    pathTerrainChanged();
    gBlock[hexIndex(x, y)].terrainFlags |= kTerHole;
}
void addSmoke(int16_t x, int16_t y, int16_t amount) {
    if (x < 0 || y < 0 || x >= gMaxX || y >= gMaxY) return;
    BlockRec& b = gBlock[hexIndex(x, y)];
    // Exactly 100 passes this test, so full smoke can still be lowered by a negative amount.
    if (b.smoke > 100) return; // burning hexes keep their marker
    // The sum is an int so that it can't wrap in the byte before clamping: 90 + 20 gives 110 and
    // is stored as 100, 30 - 50 gives -20 and is stored as 0.
    int v = b.smoke + amount;
    b.smoke = static_cast<uint8_t>(v > 100 ? 100 : (v < 0 ? 0 : v));
}
void shellSound(int16_t n) {
    playSoundEffect(n);
}
void paneMessage(const char* text) {
    clearMessagePane();
    printAtInColour(8, 4, &gTextColours[2], "%s", text);
    updateScreen();
}
void shellPause() {
    pauseAfterMessage();
}
} // namespace

MoveHooks gMoveHooks;
MoveRuleCalls gMoveRules;

void resetMoveHooks() {
    // Entries are matched by position, and several share a signature, so two swapped names here
    // would still compile.
    gMoveRules = MoveRuleCalls{destroyUnit,           placeEffectMarker,  addSuppression,
                               spreadLossSuppression, updateUnitSpotting, applySoftTargetHit};
    // This sets every pointer to null first; a hook added to the struct needs its own line below,
    // or calling it would crash.
    gMoveHooks = MoveHooks{};
    gMoveHooks.askComputerBombardOnHex = noBombard;
    gMoveHooks.createUnitFromOob = defaultCreateUnit;
    gMoveHooks.activeSide = noSide;
    gMoveHooks.editorMode = noEditor;
    gMoveHooks.centreMapOnUnit = noUnit;
    gMoveHooks.centreMapView = noXY;
    gMoveHooks.setCursorHex = noXY;
    gMoveHooks.keepCursorHexInView = noVoid;
    gMoveHooks.placeUnitAndWait = placeDirect;
    gMoveHooks.setBusyCursor = noBusy;
    gMoveHooks.wipeHexOverlay = clearOverlay;
    gMoveHooks.findUnitAtHex = unitAtHex;
    gMoveHooks.showAuxiliaryRefusal = noUnit;
    gMoveHooks.showUnitErrorLine = errorLine;
    gMoveHooks.nationPictureFrame = noFrame;
    gMoveHooks.playAnimation = noAnimation;
    gMoveHooks.redrawMap = noVoid;
    gMoveHooks.pickHexUnderMouse = noPick;
    gMoveHooks.handleMiniMapClick = noMiniMap;
    gMoveHooks.scrollMap = noVoid;
    gMoveHooks.drawMap = noVoid;
    gMoveHooks.damageTerrain = markDamaged;
    gMoveHooks.addSmokeToHex = addSmoke;
    gMoveHooks.playSound = shellSound;
    gMoveHooks.message = paneMessage;
    gMoveHooks.pause = shellPause;
}

namespace {
// The table is usable before anyone resets it.
struct InitMoveHooks {
    InitMoveHooks() { resetMoveHooks(); }
} sInitMoveHooks;
} // namespace

void moveMessage(bool pause, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(sLastMessage, sizeof(sLastMessage), fmt, ap);
    va_end(ap);
    sMessageLog += sLastMessage;
    sMessageLog += '\n';
    // Cuts the log back to its newest 32768 characters: at 65600 the first 32832 go. The oldest
    // line left may therefore start in the middle.
    if (sMessageLog.size() > 65536) sMessageLog.erase(0, sMessageLog.size() - 32768);
    gMoveHooks.message(sLastMessage);
    if (pause) gMoveHooks.pause();
}

// The text must not be the pointer from lastMoveMessage, since source and destination would then
// overlap.
void logMoveMessage(const char* text) {
    std::snprintf(sLastMessage, sizeof(sLastMessage), "%s", text);
    sMessageLog += sLastMessage;
    sMessageLog += '\n';
}

const char* lastMoveMessage() {
    return sLastMessage;
}
// The pointer holds only until the log next changes.
const char* moveMessageLog() {
    return sMessageLog.c_str();
}
void clearMoveMessageLog() {
    sMessageLog.clear();
    sLastMessage[0] = 0;
}
