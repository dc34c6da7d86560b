// The turn recorder and the container joined to the toolkit: what the fire and surrender rules
// draw on the panel panes is recorded, and playback draws, clears and sounds through the shell.
#include <cstring>

#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/recorder.h"

namespace {

void onTextDrawn(const GfxPane* pane, int x, int y, const TextColourTable* table, const char* text) {
    const int n = panelOfPane(pane);
    if (n <= 0 || n > 9 || !table) return;
    recordPaneText(static_cast<int16_t>(n), static_cast<int16_t>(x), static_cast<int16_t>(y), table->c[9],
                   text);
}

void onFrameDrawn(int pane) {
    recordScreenUpdate(static_cast<int16_t>(pane));
}

void installDrawHooks(bool on) {
    setTextDrawHook(on ? onTextDrawn : nullptr);
    setFrameHook(on ? onFrameDrawn : nullptr);
}

void drawPaneText(int pane, int x, int y, int ink, const char* text) {
    TextColourTable t = gTextColours[0];
    t.c[9] = static_cast<uint8_t>(ink);
    drawText(paneFor(pane), x, y, &t, text);
}

void clearPane(int pane, int colour) {
    gfxFillPane(paneFor(pane), colour);
}

void playSound(int effect) {
    playSoundEffect(effect);
}

// The container's refusal: pane 1 cleared, the message, a key or a click.
void refuseSave(const char* message) {
    gfxFillPane(paneFor(kPaneRight), 15);
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneRight;
    printTextAt(16, 8, "%s", message);
    gCurrentPane = saved;
    presentBackBuffer();
    waitForKeyOrClick();
    flushKeys();
}

} // namespace

void installSaveUi() {
    installRecorderStateHooks();
    gRecorderHooks.installDrawHooks = installDrawHooks;
    gRecorderHooks.drawPaneText = drawPaneText;
    gRecorderHooks.clearPane = clearPane;
    gRecorderHooks.playSoundEffect = playSound;
    gShellHooks.clearRecordedPane = clearPaneRecorded;
    gShellHooks.setRecorderAvailable = setRecorderAvailable;
    setRecorderAvailable(gRecorderAvailable != 0);
    gSaveHooks.refuseSave = refuseSave;
}
