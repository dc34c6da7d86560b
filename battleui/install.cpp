#include "battleui/install.h"

#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/hooks.h"
#include "battleui/orders.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapgen/generator.h"
#include "mapgen/objectives.h"
#include "mapview/panels.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/hooks_turn.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/sysglue.h"
#include "state/hooks.h"

#include <unistd.h>

namespace {

void errorLine(int16_t unit, const char* text) {
    showErrorLine(unit, "%s", text);
}
// The hourglass while a long rule runs, the arrow again afterwards.
void busyCursor(bool busy) {
    shellSelectCursor(busy ? 2 : 0);
}
// The rules changed units under the orders screen: its next pass rebuilds the panel.
void ordersRedraw() {
    gOrdersRedrawRequested = 1;
}
// The rules paint a frame of the screen-frame picture behind their own screens.
void actionMenuFrame(int16_t frame) {
    drawActionMenuFrame(kPaneScreen, frame, false);
}

// The waits of the game state service the window messages like every screen loop.
void hoverOnly() {
    pollButtons(false);
}
void clearKeyAndClicks() {
    flushKeys();
    gMouseLeft = gMouseRight = 0;
}
bool keyOrClickSinceClear() {
    return gLastKey != 0 || gMouseLeft || gMouseRight || shellQuitRequested();
}
void dropWaitKey() {
    gLastKey = 0;
    resetMouseState();
}
// The system's computer name (the main menu asks for it and drops it).
void computerName(char* buf, uint32_t size) {
    if (!buf || !size) return;
    if (gethostname(buf, size) != 0) buf[0] = 0;
    buf[size - 1] = 0;
}
// A pool shortage gives back the least recently used cached block.
bool dropBlock() {
    int attempts = 0;
    return dropCachedBlockHook(&attempts);
}
// The deployment's new map: the generator on the battle's location, the view centred again.
void newMapForLocation(int16_t recentre) {
    generateMapForLocation(recentre != 0);
}

} // namespace

void installBattleScreens() {
    installBattlePanels();
    installDeploymentScreens();
    gBattleUiHooks.generateMapForLocation = newMapForLocation;
    gBattleUiHooks.placeObjectiveHexes = placeObjectiveHexes;

    gMoveHooks.showUnitErrorLine = errorLine;
    gMoveHooks.setBusyCursor = busyCursor;

    gTurnHooks.serviceTurnHotkeys = handleTurnHotkeys;
    gTurnHooks.requestOrdersRedraw = ordersRedraw;
    gTurnHooks.setBusyCursor = busyCursor;

    gIndirectHooks.serviceTurnHotkeys = handleTurnHotkeys;
    gIndirectHooks.drawActionMenuFrame = actionMenuFrame;

    gStateHooks.serviceMessages = shellServiceMessages;
    gStateHooks.pollButtons = hoverOnly;
    gStateHooks.presentBackBuffer = presentBackBuffer;
    gStateHooks.clearInput = clearKeyAndClicks;
    gStateHooks.inputArrived = keyOrClickSinceClear;
    gStateHooks.consumeKey = dropWaitKey;
    // File errors of the state library reach the player (and standard error).
    gStateHooks.showMessage = showMessageBox;
    gStateHooks.queryComputerName = computerName;
    gStateHooks.dropCachedBlock = dropBlock;
}
