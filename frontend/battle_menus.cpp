/*
 * Runs the two menus a human side meets, one before its orders and one before its deployment. Each
 * is a loop: a redraw flag rebuilds the screen and its buttons after something has covered them,
 * pollMenu gives one button id per pass, and a switch acts on it. A password on either side
 * narrows the choices, and a side that has one must answer before the menu is drawn. A player who
 * leaves the game is reported through gScenario.currentTurn, not through a return value. The
 * photographs and the yes/no question can be used by other screens too.
 */
#include "frontend/battle_menus.h"

#include <cctype>
#include <cstring>

#include "ai/deployment.h"
#include "battleui/battle_state.h"
#include "battleui/deploy.h"
#include "battleui/orders.h"
#include "frontend/encyclopaedia.h"
#include "frontend/nations.h"
#include "frontend/purchase_screen.h"
#include "frontend/screen_frame.h"
#include "mapview/mapview.h"
#include "mapview/nation.h"
#include "saveui/pbem_screens.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

void drawMenuPhotos(int x, int x2) {
    const int16_t first = randomBelow(93);
    int16_t second = first;
    // Draws again until the rows differ, so the two columns cannot show the same three units. This
    // ends only because the table has more than one row to draw from.
    while (second == first)
        second = randomBelow(93);
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    const int16_t rows[2] = {first, second};
    const int xs[2] = {x, x2};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i)
            showUnitPhoto(gEncyclopaediaSortPhotos[size_t(rows[r])][size_t(i)], int(ox) + xs[r],
                          int(oy) + 95 + 100 * i);
}

bool askMenuYes(const char* question) {
    clearMessagePane();
    // The pane is put back after the question, so the caller goes on drawing where it was.
    const int32_t saved = gCurrentPane;
    gCurrentPane = kPaneMessage;
    printTextAt(16, 8, "%s", question);
    gCurrentPane = saved;
    updateScreen();
    waitForKeyOrClick();
    const int key = gLastKey;
    // The key is used up here, or the menu's next poll could take the answer for a command.
    gLastKey = 0;
    // The mask keeps the argument within 0..255, as tolower is undefined for other values apart
    // from EOF.
    return std::tolower(key & 0xFF) == 'y';
}

namespace {
// One password on either side is enough, so a side without one has its menu narrowed as well.
bool anyPassword() {
    return pbemPasswordSet(0) || pbemPasswordSet(1);
}

// The standard menu screen of the battle; nationY is where the shared-nation picture goes. The
// hint strip goes back where it stood when the menu opened: the map screens it opens set their own.
void drawMenuScreen(int16_t side, int nationY, bool passwordShown, const LayoutRect& hints) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setHintBox(hints.x0, hints.y0, hints.x1, hints.y1);
    stopPaletteCycling();
    clearActiveButtonLists();
    drawTiledBackground(0);
    showMenuBackdrop(240, 90);
    // The menus' labels are in the small font however the screen before left the fonts: the map
    // screens end in the default font, and the menu must look the same each time it is drawn.
    selectFont(fontByName("font1"));
    printCentred(439, 70, 200, 60, "%s Player", nationShortName(gScenario.nation[side & 1]));
    if (loadInterfaceShapeFile("Icon0095.shp")) {
        // When both sides play the same nation, side 1 gets the picture for code 100 in place of
        // its own, so the two menus can be told apart. Only that picture uses nationY; the others
        // stand at y 85.
        const bool same = side == 1 && gScenario.nation[0] == gScenario.nation[1];
        const int frame = getNationPictureFrame(same ? 100 : gScenario.nation[side & 1], 3);
        drawShapeFrame(kPaneScreen, gInterfaceShape, frame, same ? 320 : 317, same ? nationY : 85);
    }
    loadInterfaceShapeFile("BATTLE.SHP"); // the buttons' set again, whether the pictures loaded or not
    drawMenuPhotos(50, 430);
    if (passwordShown) printTextAt(270, 400, "PASSWORD: %s", shownPassword(side & 1));
    resetTextColours();
}

// The side's password, asked up to three times when it is set; false after three wrong answers.
bool passwordAccepted(int16_t side, bool* shown) {
    // With no password set, shown stays false and the menu prints no password line.
    if (!pbemPasswordSet(side & 1)) return true;
    for (int attempt = 0; attempt < 3; ++attempt) {
        clearActiveButtonLists();
        if (askPlayerPassword(side)) {
            *shown = true;
            return true;
        }
        // A closed window ends the asking at once instead of putting up the remaining prompts; the
        // result is false, as after three wrong answers.
        if (shellQuitRequested()) break;
    }
    return false;
}

// Needs drawMenuScreen to have run first: it puts back the shape set from which frame 8 is drawn
// as the button.
void addMenuButton(int id, int y, const char* label, const char* hint) {
    addShapeButton(&gBattleButtons, id, 250, y, gInterfaceShape, 8, "%s", label);
    setButtonHint(id, "%s", hint);
}

void leaveMenu() {
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}

// A closed window and a confirmed EXIT GAME both end here, so the caller finds the same state
// after either.
void playerLeavesGame() {
    gScenario.currentTurn = 99;
    gBattleAbandoned = 1;
    gSpecialBattle = 0;
}

// One pass of a menu. It returns whatever id pollButtons gives, and an id without a case falls to
// the switch's default and changes nothing.
int pollMenu() {
    shellServiceMessages();
    stopPaletteCycling();
    updateScreen();
    const int id = pollButtons(true);
    updateStatusLine(0, false);
    presentBackBuffer();
    return id;
}
// EXIT GAME: not abandoned; on a yes the player leaves the game (true).
bool playerEndsGame(const char* question) {
    gBattleAbandoned = 0;
    if (!askMenuYes(question)) return false;
    playerLeavesGame();
    return true;
}
} // namespace

uint8_t showTurnStartMenu(uint8_t side) {
    side &= 1;
    gDisplaySide = side;
    clearActiveButtonLists();
    startMusic();
    // With gSideControl below 2 the menu appears on the first turn only. From turn 2 on, the side
    // goes straight to its orders, with no menu and no password question.
    if (gSideControl < 2 && gScenario.currentTurn > 1) {
        runOrdersPhase(side);
        stopMusic();
        return 1;
    }
    // A copy, taken before START TURN moves the strip, so that each redraw can put it back.
    const LayoutRect hints = gLayout[4];
    bool redraw = true, first = true, shown = false, done = false;
    while (!done) {
        if (redraw) {
            // The password is asked before the first drawing only; coming back from the map or the
            // save list does not ask again.
            if (first) {
                first = false;
                if (!passwordAccepted(side, &shown)) {
                    clearBackBuffer(0);
                    stopMusic();
                    return 0;
                }
            }
            drawMenuScreen(side, 95, shown, hints);
            addMenuButton(2, 120, "START TURN", "Go to Map - Give Orders to Units\n");
            // In a password game START TURN is the only button. The cases below test for it again,
            // so one of these ids would still do nothing.
            if (!anyPassword()) {
                addMenuButton(3, 160, "SAVE GAME", "Save the Game in Progress\n");
                addMenuButton(4, 200, "QUIT ORDERS", "End the Orders Phase - Go to the Execution Phase\n");
                addMenuButton(5, 240, "EXIT GAME", "Exit the Game and go to the Start Menu\n");
            }
            redraw = false;
        }
        if (shellQuitRequested()) { // a closed window leaves the game
            playerLeavesGame();
            break;
        }
        switch (pollMenu()) {
        case 2:
            setHintBox(1, 2, 534, 16);
            // Runs at every START TURN of a password game, not once a turn, because leaving the
            // map with orders unfinished comes back to this menu.
            if (anyPassword()) {
                restorePbemCounters(gEmailSlot);
                updatePbemLedger(gEmailSlot, side, 1, 0);
                autoSavePbemGame(side, 0);
            }
            runOrdersPhase(side);
            if (gOrdersDone) done = true;
            redraw = true;
            break;
        case 3:
            if (anyPassword()) break;
            runSaveGameList(false);
            redraw = true;
            break;
        case 4:
            // Ends the menu without opening the map, yet returns 1 just as finished orders do.
            if (!anyPassword()) done = true;
            break;
        case 5:
            if (anyPassword()) break;
            if (playerEndsGame("DO YOU REALLY WANT TO END THE GAME?  Y/N "))
                done = true;
            else
                redraw = true;
            break;
        default:
            break;
        }
    }
    leaveMenu();
    clearBackBuffer(0);
    stopMusic();
    return 1;
}

// Deploying does not end this menu: the player may go to the map repeatedly, and QUIT DEPLOY moves
// on. A failed password, EXIT GAME or a closed window also ends it.
void showDeployMenu(int16_t side) {
    side &= 1;
    clearActiveButtonLists();
    gDisplaySide = static_cast<uint8_t>(side);
    clearButtonHints();
    const LayoutRect hints = gLayout[4];
    bool redraw = true, first = true, shown = false, done = false;
    while (!done) {
        if (redraw) {
            if (first) {
                first = false;
                // Three wrong answers: no deployment, as QUIT DEPLOY leaves it.
                if (!passwordAccepted(side, &shown)) break;
            }
            drawMenuScreen(side, 85, shown, hints);
            // Buttons close up when one is left out. Without a password and with gCampNum other
            // than 3 they stand at 120, 160, 200, 240 and 280; with a password and gCampNum 3, at
            // 120, 160 and 200.
            int y = 120;
            if (gCampNum != 3) {
                addMenuButton(2, y, "AUTO DEPLOY", "Your units will be deployed by the computer\n");
                y += 40;
            }
            addMenuButton(3, y, "HUMAN DEPLOY", "Go to Map - Deploy Your Units\n");
            addMenuButton(6, y + 40, "QUIT DEPLOY", "Quit the Deploy Phase - Start the Game\n");
            int next = y + 80;
            if (!anyPassword()) {
                addMenuButton(5, next, "SAVE GAME", "Save the Game in Progress\n");
                next += 40;
            }
            addMenuButton(7, next, "EXIT GAME", "Exit the Game and go to the Start Menu\n");
            addShapeButton(&gBattleButtons, 11, 240, 414, gInterfaceShape, 8, "%s", "Mission");
            setButtonHint(11, "%s", "Show Mission Data");
            redraw = false;
        }
        if (shellQuitRequested()) {
            playerLeavesGame();
            break;
        }
        switch (pollMenu()) {
        case 2:
            if (gCampNum == 3) break;
            // Falls into the next case, so the deployment screen opens after the computer has
            // placed the units.
            deployComputerSide(side);
            [[fallthrough]];
        case 3:
            setHintBox(1, 2, 534, 16);
            runDeploymentPhase(side);
            redraw = true;
            break;
        case 6:
            done = true;
            break;
        case 5:
            if (anyPassword()) break;
            runSaveGameList(false);
            redraw = true;
            break;
        case 11:
            showMissionData(side);
            redraw = true;
            break;
        case 7:
            if (playerEndsGame("DO YOU REALLY WANT TO END THE GAME ? Y/N "))
                done = true;
            else
                redraw = true;
            break;
        default:
            break;
        }
    }
    leaveMenu();
}
