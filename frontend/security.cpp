/*
 * Lets the players choose who is human or computer on each side, and takes the passwords of a game
 * between two humans. Both screens run a loop that redraws only when a flag is set, polls the
 * buttons and ends on Continue or when the shell asks to quit. The choice lives in two bits during
 * the loop and becomes gSideControl; it is then kept in gEmail, where the next visit finds it. A
 * freshly loaded game of two humans at turn 0 goes from the first screen into the second.
 */
#include "frontend/security.h"

#include <algorithm>
#include <cstring>

#include "battleui/battle_state.h"
#include "frontend/battle_driver.h"
#include "frontend/battle_menus.h"
#include "frontend/nations.h"
#include "frontend/screen_frame.h"
#include "mapview/nation.h"
#include "platform/gfx/gfx.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

namespace {
constexpr int16_t kTournamentMarker = 9788;
// Indexed by the two computer bits: bits 2, only player 2 a computer, gives 1, and bits 0, both
// human, gives 2. Each value 0..3 stands here once, so the table can also be searched backwards.
constexpr int16_t kControlOfBits[4] = {2, 0, 1, 3};

// The corners count from the screen origin. When no pane can be opened, nothing is drawn. The
// screen is updated before the pane closes, and the caller's pane is current again afterwards.
void framedPopup(int x0, int y0, int x1, int y1, const char* text) {
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    const int pane = openPopupPane(int(ox) + x0, int(oy) + y0, int(ox) + x1, int(oy) + y1);
    if (pane < 0) return;
    const GfxPane* p = paneFor(pane);
    const int w = x1 - x0, h = y1 - y0;
    gfxFillPane(p, 1);
    framePaneEdges(p, w, h, 8);
    const int32_t saved = gCurrentPane;
    gCurrentPane = pane;
    setTableInk(0, 14);
    printCentred(w, h, 0, 0, "%s", text);
    resetTextColours();
    gCurrentPane = saved;
    updateScreen();
    closePopupPane(pane);
}
} // namespace

int16_t sideControlCode(int bits) {
    // The mask keeps the index inside the four entries, whatever higher bits are set.
    return kControlOfBits[bits & 3];
}

int sideControlBits(int16_t control) {
    for (int bits = 0; bits < 4; ++bits)
        if (kControlOfBits[bits] == control) return bits;
    return 2;
}

// ---- SET PLAYER CONTROL ----

namespace {
// Draws from bits and also stores the matching gSideControl, so the global follows each toggle and
// not just the final choice.
void drawControlScreen(int bits) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setHintBox(int(ox) + 66, int(oy) + 4, int(ox) + 572, int(oy) + 20);
    clearActiveButtonLists();
    gSideControl = sideControlCode(bits);
    showMenuBackdrop(230, 90);
    printTextAt(67, 110, "SET PLAYER CONTROL");
    for (int p = 0; p < 2; ++p) {
        const int y = p == 0 ? 170 : 270;
        // For bits 2, player 1 gets 0 (human) and player 2 gets 1 (computer).
        const bool computer = (bits >> p) & 1;
        const int16_t nation = gScenario.nation[p];
        printTextAt(115, y, "PLAYER %d", p + 1);
        drawShapeFrame(kPaneScreen, gInterfaceShape, computer ? 7 : 6, 130, y + 16);
        const int flag = getNationPictureFrame(nation, 1);
        drawShapeFrame(kPaneScreen, gInterfaceShape, flag, 75, y + 16);
        // The name stands under both pictures, clear of their lower edges.
        int pictureH = 28;
        for (int f : {flag, computer ? 7 : 6}) {
            int w = 0, h = 0;
            if (gfxFrameDims(gInterfaceShape, f, &w, &h)) pictureH = std::max(pictureH, h);
        }
        // With y 170, a picture 28 high puts the name at 218 and one 40 high puts it at 226.
        const int nameTop = std::max(y + 48, y + 16 + pictureH + 2);
        printCentred(200, -nameTop, 60, 0, "%s", nationShortName(nation));
        const int id = p == 0 ? 180 : 182;
        // The loop in showPlayerControlScreen tests for these same ids, so both places must change
        // together.
        addClickArea(&gBattleButtons, id, 130, y + 16, 200, y + 44);
        if (p == 1 && gCamp > 0 && computer)
            setButtonHint(id, "%s", "This Option is NOT AVAILABLE in Campaign Games");
        else
            setButtonHint(id, "%s %s", computer ? "Computer" : "Human", nationShortName(nation));
    }
    drawMenuPhotos(265, 430);
    addShapeButton(&gBattleButtons, 199, 447, 396, gInterfaceShape, 8, "%s", "Continue");
    setButtonHint(199, "%s", "Continue with this Set Up");
    resetTextColours();
}
} // namespace

void showPlayerControlScreen(int16_t origin) {
    seedRandomFromClock();
    clearButtonHints();
    clearActiveButtonLists();
    resetMouseState();
    drawTiledBackground(0);
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    // The choice when none was kept: player 1 human, player 2 computer. It must agree with the
    // flags set in the else branch below.
    int bits = 2;
    if (gEmail.controlChosen) {
        gSideControl = gEmail.sideControl;
        bits = sideControlBits(gSideControl);
        gPlayerIsComputer[0] = gEmail.playerIsComputer[0];
        gPlayerIsComputer[1] = gEmail.playerIsComputer[1];
    } else {
        gPlayerIsComputer[0] = 0;
        gPlayerIsComputer[1] = 1;
    }
    bool redraw = true;
    for (;;) {
        shellServiceMessages();
        if (shellQuitRequested()) break;
        if (redraw) {
            drawControlScreen(bits);
            redraw = false;
        }
        updateScreen();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        if (id == 199) break;
        if (id == 180) {
            bits ^= 1;
            gPlayerIsComputer[0] = bits & 1;
            redraw = true;
        } else if (id == 182) {
            // In a campaign player 2's setting cannot be toggled; the click only redraws the
            // screen.
            if (gCamp <= 0) {
                bits ^= 2;
                gPlayerIsComputer[1] = (bits >> 1) & 1;
            }
            redraw = true;
        }
        presentBackBuffer();
    }
    // A quit request comes through here as well, so the choice made so far is still applied and
    // kept.
    gSideControl = sideControlCode(bits);
    ScenarioRec& s = gScenario;
    if (gSideControl == 2 && s.currentTurn == 0 && origin == -11) {
        gPresetForces = 1;
        // The phase is set before the security menu opens and stands only if side 0 set a password
        // there; otherwise it becomes side 0's turn.
        s.battlePhase = kPhaseTournamentStart;
        showSecurityMenu(0);
        if (pbemPasswordSet(0)) {
            updatePbemLedger(gEmailSlot, 0, 0, 0);
            runSaveGameList(true);
        } else {
            s.battlePhase = kPhaseSide0Turn;
        }
    } else if (gSideControl == 2 && s.currentTurn == 0) {
        s.battlePhase = kPhaseSide1Buys;
        gPresetForces = 0;
    } else {
        gPresetForces = 0;
    }
    leaveSideControlChoice();
}

// Setting controlChosen makes the next showPlayerControlScreen start from these values instead of
// its defaults.
void keepSideControlInEmail() {
    gEmail.sideControl = gSideControl;
    gEmail.playerIsComputer[0] = gPlayerIsComputer[0];
    gEmail.playerIsComputer[1] = gPlayerIsComputer[1];
    gEmail.controlChosen = 1;
}

void leaveSideControlChoice() {
    closeButtonList(&gBattleButtons);
    keepSideControlInEmail();
    drawTiledBackground(0);
}

// ---- SECURITY MENU ----

namespace {
bool inTournament() {
    return gScenario.tournamentMarker[0] == kTournamentMarker;
}

void drawSecurityMenu(int16_t side) {
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    setMouseCursor(nullptr, 0);
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setHintBox(int(ox) + 66, int(oy) + 4, int(ox) + 572, int(oy) + 20);
    stopPaletteCycling();
    showMenuBackdrop(240, 90);
    printCentred(390, 80, 250, 70, "%s", "SECURITY MENU");
    printCentred(390, 92, 250, 82, "%s Player", nationShortName(gScenario.nation[side]));
    addShapeButton(&gBattleButtons, 2, 270, 288, gInterfaceShape, 8, "%s", "Continue");
    addShapeButton(&gBattleButtons, 4, 270, 178, gInterfaceShape, 8, "%s", "Password");
    const bool basic = gPBEMMode == 333;
    // The mode appears only outside a tournament and once side 0 has a password. Side 0 gets a
    // button to change it, side 1 just reads it.
    if (!inTournament() && pbemPasswordSet(0)) {
        if (side == 0) {
            addShapeButton(&gBattleButtons, 3, 270, 220, gInterfaceShape, 8, "%s",
                           basic ? "Basic Security\n" : "Full Security\n");
            setButtonHint(3, "%s",
                          basic ? "PBEM Security Mode is BASIC - press to change\n"
                                : "PBEM Security Mode is FULL - press to change\n");
        } else {
            printTextAt(260, 220, "%s", basic ? "Basic PBEM Security" : "Full  PBEM Security");
        }
    }
    drawMenuPhotos(50, 430);
    char line[40];
    // The label takes 10 of the 39 usable characters, so a password longer than 29 is cut in this
    // display.
    std::snprintf(line, sizeof line, "PASSWORD: %s", shownPassword(side));
    framedPopup(170, 400, 470, 414, line);
    if (side == 1)
        setButtonHint(2, "%s", "Go to the Deployment Menu\n");
    else
        setButtonHint(2, "%s",
                      "Press Continue then select one of the email save slots IF a SECURE PBEM game\n");
    setButtonHint(4, "%s", "Enter a Security Password (+ENTER) THEN press Continue for a SECURE PBEM game\n");
    resetTextColours();
}
} // namespace

void showSecurityMenu(int16_t side) {
    side &= 1;
    // In a tournament side 1 goes through setP2InitialPassword, and a failure there returns before
    // the menu opens. In the other cases the old password is cleared first, even when the test
    // below then returns because a computer plays.
    if (inTournament() && side == 1) {
        if (!setP2InitialPassword(1)) return;
    } else {
        clearPbemPassword(side);
        gEmail.passwordSet[side] = 0;
    }
    if (gSideControl != 2) return;
    bool redraw = true;
    for (;;) {
        shellServiceMessages();
        // A closed window leaves the menu as Continue does, with whatever password was set.
        if (shellQuitRequested()) break;
        if (redraw) {
            drawSecurityMenu(side);
            redraw = false;
        }
        updateScreen();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        if (id == 2) {
            // Player 2 of an e-mail game cannot leave without a password: the auto-saves of a
            // secure game are written only with it.
            if (side == 1 && pbemPasswordSet(0) && !pbemPasswordSet(1)) {
                framedPopup(220, 200, 420, 216, " A Password is Required! ");
                // The popup gets a second and a half, then the full redraw brings the menu back.
                shellWaitMilliseconds(1500);
                redraw = true;
            } else {
                setHintBox(1, 2, 534, 16);
                break;
            }
        } else if (id == 3 && side == 0) {
            // Switches between 333, shown as basic, and 0, shown as full.
            gPBEMMode = gPBEMMode == 333 ? 0 : 333;
            redraw = true;
        } else if (id == 4) {
            editSidePassword(side, "Enter Password Now");
            redraw = true;
        }
        presentBackBuffer();
    }
    // Reached only through the loop; the early returns above leave the hint box, button lists and
    // mouse state as they were.
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    setHintBox(int(ox) + 66, int(oy) + 9, int(ox) + 454, int(oy) + 24);
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}
