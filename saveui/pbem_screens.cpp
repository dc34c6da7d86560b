/*
 * Runs the password screens of a play-by-e-mail game, shows its security counters and writes its
 * e-mail save. Typed text goes through inputMaskedText, which echoes asterisks, into a TypedText
 * buffer that is wiped when it leaves scope. setP2InitialPassword loops over a button screen,
 * drawing, polling and calling askPassword or editSidePassword until the work is done or aborted.
 * installPbemUi must run before the save screens can reach it through gSaveUiHooks. The prompts
 * switch gCurrentPane and put it back before they return.
 */
#include "saveui/pbem_screens.h"

#include <sodium.h>

#include <cctype>
#include <cstring>

#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

// confirmAbort clears this before it asks and sets it to 1 on 'y', so a refused abort leaves no
// request standing.
uint8_t gEndGameRequest = 0;

namespace {

constexpr int kPhotoRows = 93;
constexpr int16_t kTournamentMarker = 9788;
// The set password is shown as a fixed run of asterisks: its length is not kept anywhere.
constexpr const char* kShownPassword = "********";

ButtonListRec sList;

// Wipes a typed password however the screen is left.
struct TypedText {
    // One byte beyond kPbemPasswordMax for the terminator. The size has to match the maxLength
    // given to inputMaskedText, which zeroes that many bytes.
    char text[kPbemPasswordMax + 1] = {};
    ~TypedText() { sodium_memzero(text, sizeof text); }
};

void origin(int32_t* x, int32_t* y) {
    getScreenOrigin(x, y);
}

// Centred in the box (x0, y0)-(x1, y1) of the current pane.
void centredText(const TextColourTable* ink, int x0, int y0, int x1, int y1, const char* text) {
    // The sum of the edges less the text width, halved: in a box from 1 to 260 a text 100 wide
    // starts at (261 - 100) / 2 = 80.
    const int x = (x0 + x1 - textWidth(text)) / 2;
    const int y = (y0 + y1 - fontLineHeight()) / 2;
    printAtInColour(x, y, ink, "%s", text);
}

// The framed pop-up of the password prompts; -1 when no pop-up pane is free.
int openPromptBox(const char* format, const char* nation) {
    int32_t ox, oy;
    origin(&ox, &oy);
    const int pane = openPopupPane(ox + 190, oy + 41, ox + 450, oy + 55);
    if (pane < 0) return -1;
    selectFont(gDefaultFont);
    const GfxPane* p = paneFor(pane);
    gfxFillPane(p, 15);
    framePaneEdges(p, 260, 14, 14);
    char line[120];
    std::snprintf(line, sizeof line, format, nation);
    // The new pane is left current, so a caller saves gCurrentPane beforehand, and afterwards
    // closes the pane and puts the old value back. On -1 nothing was drawn and there is nothing to
    // close.
    gCurrentPane = pane;
    centredText(&gTextColours[0], 1, 1, 260, 12, line);
    return pane;
}

void promptHintBox(int colour) {
    int32_t ox, oy;
    origin(&ox, &oy);
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    gfxFillPane(paneFor(kPaneHint), colour);
    updateScreen();
}

const char* sideNation(int side) {
    return pbemNationName(gScenario.nation[side & 1]);
}

// askPlayerPassword with the way the entry ended: cancelled is set when it ended with ESC.
uint8_t askPassword(int side, bool* cancelled) {
    side &= 1;
    const int32_t savedPane = gCurrentPane;
    const int pane = openPromptBox("%s player enter your password", sideNation(side));
    promptHintBox(0);
    TypedText typed;
    *cancelled = inputMaskedText(kPaneHint, typed.text, kPbemPasswordMax + 1, 3, 3, 0) == 0;
    const bool right = pbemPasswordMatches(side, typed.text);
    // The pop-up serves the message alone: without a pane the answer is still returned, just
    // without the two seconds of notice.
    if (!right && pane >= 0) {
        gfxFillPane(paneFor(pane), 15);
        gCurrentPane = pane;
        printTextAt(3, 1, "%s player wrong password", sideNation(side));
        updateScreen();
        shellWaitMilliseconds(2000);
    }
    if (pane >= 0) closePopupPane(pane);
    gCurrentPane = savedPane;
    return right ? 1 : 0;
}

void drawPhotos() {
    const int16_t first = randomBelow(kPhotoRows);
    const int16_t step = randomBelow(kPhotoRows - 1);
    // The way from first is 1 to 92 rows round a ring of 93, so it cannot end where it began:
    // first 90 and step 5 give 96 % 93 = 3.
    const int second = (first + 1 + step) % kPhotoRows; // never the first row again
    int32_t ox, oy;
    origin(&ox, &oy);
    const int rows[2] = {first, second};
    const int xs[2] = {50, 430};
    for (int r = 0; r < 2; ++r) {
        int photo[3];
        pictureStripRow(rows[r], photo);
        for (int i = 0; i < 3; ++i)
            showUnitPhoto(photo[i], static_cast<int>(ox) + xs[r], static_cast<int>(oy) + 95 + 100 * i);
    }
}

void drawP2Screen(int mode, bool entryOpen) {
    int32_t ox, oy;
    setPanelPanes(&ox, &oy);
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    stopPaletteCycling();
    clearActiveButtonLists();
    loadInterfaceShapeFile("BATTLE.SHP");
    showInterfaceShape("BIGLCD2.Shp");
    gCurrentPane = kPaneScreen;
    openButtonList(&sList, 240, 90, -1, "");
    setActiveButtonList(&sList);
    selectFont(fontByName("tqfont1"));
    if (mode == 0)
        centredText(&gTextColours[0], 230, 70, 390, 80, "SETTING P2 INITIAL PASSWORD");
    else
        centredText(&gTextColours[0], 250, 70, 390, 80, "PLAYER 2 INITIAL PASSWORD");
    char line[80];
    std::snprintf(line, sizeof line, "%s Player", sideNation(1));
    centredText(&gTextColours[0], 250, 82, 390, 92, line);
    if (entryOpen) {
        // 2 and 4 are the ids that setP2InitialPassword compares with the result of pollButtons,
        // and the hints below use them too, so they have to change together.
        addShapeButton(&sList, 2, 270, 288, gInterfaceShape, 253, "%s", "Continue");
        addShapeButton(&sList, 4, 270, 178, gInterfaceShape, 253, "%s", "Password");
        const int pane = openPopupPane(ox + 170, oy + 400, ox + 470, oy + 414);
        if (pane >= 0) {
            const GfxPane* p = paneFor(pane);
            gfxFillPane(p, 1);
            framePaneEdges(p, 300, 14, 8);
            std::snprintf(line, sizeof line, "PASSWORD: %s", shownPassword(1));
            gCurrentPane = pane;
            centredText(&gTextColours[4], 1, 1, 299, 12, line);
            closePopupPane(pane);
            gCurrentPane = kPaneScreen;
        }
    }
    drawPhotos();
    setButtonHint(2, "%s", "continue to next stage");
    setButtonHint(4, "%s", "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
}

// "Abort setting password ? [Y/N]": true on 'y'.
bool confirmAbort() {
    gEndGameRequest = 0;
    gfxFillPane(paneFor(kPaneHint), 12);
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneHint;
    printTextAt(16, 1, "%s", "Abort setting password ? [Y/N]");
    gCurrentPane = saved;
    updateScreen();
    waitForKeyOrClick();
    // std::tolower takes byte values or EOF, so a key outside 1..255 is turned into 0 first and
    // counts as a no.
    const int key = std::tolower(gLastKey > 0 && gLastKey < 256 ? gLastKey : 0);
    flushKeys();
    if (key != 'y') return false;
    gEndGameRequest = 1;
    return true;
}

bool tournamentSaveHook() {
    return setP2InitialPassword(0) != 0;
}

} // namespace

void installPbemUi() {
    installPbemSecurity();
    gSaveUiHooks.updatePbemLedger = updatePbemLedger;
    gSaveUiHooks.setP2InitialPassword = tournamentSaveHook;
}

int inputMaskedText(int pane, char* buffer, int maxLength, int x, int y, int background) {
    if (!buffer || maxLength < 1) return 0;
    // stars holds 120 bytes with its terminator, so at most 119 characters are taken: a maxLength
    // of 200 gives 119, one of 16 gives 15.
    const size_t limit = static_cast<size_t>(maxLength - 1 < 119 ? maxLength - 1 : 119);
    sodium_memzero(buffer, static_cast<size_t>(maxLength));
    size_t len = 0;
    char stars[120] = {};
    const int32_t saved = gCurrentPane;
    gCurrentPane = pane;
    int result = 0;
    bool changed = true;
    auto show = [&] {
        gfxFillPane(paneFor(pane), background);
        std::memset(stars, 0, sizeof stars);
        std::memset(stars, '*', len);
        printTextAt(x, y, "%s", stars);
    };
    for (;;) {
        if (changed) show();
        updateScreen();
        shellServiceMessages();
        bool erased = false;
        const int key = takeTypedKeys(buffer, &len, limit, &erased, &changed);
        if (key == 13) {
            if (changed) show(); // the stars of what was entered, when the ENTER came with it
            result = 1;
            break;
        }
        if (key == 27) break;
        presentBackBuffer();
        if (shellQuitRequested()) break;
    }
    // ESC and a quit request both end with 0, and the partly typed text is then wiped from the
    // caller's buffer as well.
    if (result == 0) sodium_memzero(buffer, static_cast<size_t>(maxLength));
    gCurrentPane = saved;
    return result;
}

bool editSidePassword(int side, const char* prompt) {
    side &= 1;
    const int32_t savedPane = gCurrentPane;
    const int pane = openPromptBox("%s", prompt ? prompt : "");
    promptHintBox(12);
    TypedText typed;
    bool ok = true;
    // Cancelling and pressing ENTER on an empty line both clear the side's password. ok turns
    // false just when setPbemPassword fails, so true does not prove that a password now exists.
    if (inputMaskedText(kPaneHint, typed.text, kPbemPasswordMax + 1, 3, 3, 12) && typed.text[0])
        ok = setPbemPassword(side, typed.text);
    else
        clearPbemPassword(side);
    gEmail.passwordSet[side] = 1;
    if (pane >= 0) closePopupPane(pane);
    gCurrentPane = savedPane;
    return ok;
}

const char* shownPassword(int side) {
    return pbemPasswordSet(side) ? kShownPassword : "";
}

uint8_t askPlayerPassword(int16_t side) {
    bool cancelled = false;
    return askPassword(side, &cancelled);
}

// Mode 1 asks for the password of side 1 and removes it once it has been entered correctly; mode 0
// clears the old one and lets a new one be typed. An abort or a quit request returns 0 in either
// mode.
uint8_t setP2InitialPassword(int16_t mode) {
    gSideControl = 2;
    bool entryOpen;
    if (mode == 1) {
        // New markers at once, so that this screen is not asked for again.
        const int16_t m0 = randomBelow(127);
        const int16_t m1 = randomBelow(200);
        gScenario.tournamentMarker[0] = m0;
        gScenario.tournamentMarker[1] = m1;
        entryOpen = false;
    } else {
        clearPbemPassword(1);
        gEmail.passwordSet[1] = 0;
        gScenario.tournamentMarker[0] = kTournamentMarker;
        gScenario.tournamentMarker[1] = kTournamentMarker;
        entryOpen = true;
    }
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    shellSelectCursor(0);
    int32_t ox, oy;
    setPanelPanes(&ox, &oy);

    bool aborted = false;
    bool redraw = true;
    for (;;) {
        shellServiceMessages();
        if (shellQuitRequested()) {
            aborted = true;
            break;
        }
        if (redraw) {
            drawP2Screen(mode, entryOpen);
            redraw = false;
        }
        updateScreen();
        int id = pollButtons(true);
        // While entry is closed each pass goes to the password question, whatever pollButtons
        // returned. The ESC test below therefore matters for the open screen; here ESC is handled
        // through askPassword's cancelled flag.
        if (!entryOpen) id = 3;
        if (id == kEscId) id = 5;
        if (id == 2) {
            // Continue has no effect until side 1 has a password, so the entry screen cannot be
            // left without one except by aborting or quitting.
            if (!pbemPasswordSet(1)) continue;
            setHintBox(ox + 1, oy + 2, ox + 534, oy + 16);
            break;
        }
        if (id == 3) {
            // Asked until right; ESC offers the way out.
            bool cancelled = false;
            if (askPassword(1, &cancelled)) {
                // The password has served its purpose and is removed; passwordSet back at 0 is
                // what makes the last line return 1 in mode 1.
                clearPbemPassword(1);
                gEmail.passwordSet[1] = 0;
                entryOpen = true;
                break;
            }
            if (shellQuitRequested()) {
                aborted = true;
                break;
            }
            if (cancelled && confirmAbort()) {
                aborted = true;
                break;
            }
            // After a cancelled entry and a refused abort the whole screen is drawn again. After a
            // wrong password it stays as it is and the question comes straight back.
            redraw = cancelled;
            continue;
        }
        if (id == 4) {
            if (gEmail.passwordSet[1] == 0)
                editSidePassword(1, "Enter Tournament P2 Password Now");
            else
                gEmail.passwordSet[1] = 1;
            redraw = true;
            continue;
        }
        if (id == 5) {
            if (confirmAbort()) {
                aborted = true;
                break;
            }
            redraw = true;
        }
    }
    // Success and abort both pass through here, so the button list is closed and the mouse state
    // reset before either return.
    setHintBox(ox + 66, oy + 9, ox + 454, oy + 24);
    drawShapeFrame(kPaneScreen, gResidentShapes[kShapeActmenu], 3, 0, 0);
    closeButtonList(&sList);
    resetMouseState();
    clearActiveButtonLists();
    if (aborted) return 0;
    return mode == 0 ? (gEmail.passwordSet[1] == 1 ? 1 : 0) : (gEmail.passwordSet[1] == 0 ? 1 : 0);
}

void showPbemSecurityStatus(bool waitForKey) {
    if (!pbemAnyPassword()) return;
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneMessage;
    gfxFillPane(paneFor(kPaneMessage), 0);
    if (gPBEMMode == 333) {
        printTextAt(5, 5, "%s", "Basic PBEM Security Mode");
    } else {
        const PbemCounters& c = gPbemCounters;
        printTextAt(5, 5, "Player 1 (%s): Loads: %3.3d, Quits: %3.3d Fails: %3.3d", sideNation(0), c.loads[0],
                    c.quits[0], c.fails[0]);
        printTextAt(5, 25, "Player 2 (%s): : Loads: %3.3d, Quits: %3.3d Fails: %3.3d", sideNation(1),
                    c.loads[1], c.quits[1], c.fails[1]);
    }
    if (waitForKey) {
        printTextAt(320, 15, "%s", "Press any key to continue game...");
        updateScreen();
        waitForKeyOrClick();
        flushKeys();
    } else {
        updateScreen();
        shellWaitMilliseconds(2000);
    }
    gCurrentPane = saved;
}

void autoSavePbemGame(int16_t side, uint8_t force) {
    // Without force the game is saved just when side 1 has a password. The ledger update comes
    // before the write, and both use gEmailSlot, so they concern the same slot.
    if (!force && !pbemPasswordSet(1)) return;
    int32_t list[kSaveChunkSlots];
    pbemEmailChunkList(list);
    updatePbemLedger(gEmailSlot, side, 0, 0);
    writeSaveFile(kSaveEmail, gEmailSlot, 0, list);
}
