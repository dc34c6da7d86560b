/*
 * Runs two modal screens on which a nation is chosen by clicking its flag. Each loop draws its
 * screen, then polls the buttons until EXIT, CONTINUE or a quit request. A click on a flag writes
 * the nation straight into gScenario.nation and asks for a redraw, so the picture and the hints
 * take their state from there. The flag grid is shared: a cell gives a nation, the nation gives a
 * button id, and a click turns the id back into the nation. Both loops turn off the hint photo and
 * panel and must end through leavePicker, which restores them.
 */
#include "frontend/nation_picker.h"

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "frontend/nation_dates.h"
#include "frontend/nations.h"
#include "frontend/purchase_screen.h"
#include "frontend/screen_frame.h"
#include "mapview/nation.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/state.h"

namespace {
// Closes a picker's buttons and puts back the hint photo and panel switches it turned off.
void leavePicker(uint8_t photo, uint8_t panel) {
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
    gHintPhotoOn = photo;
    gHintPanelOn = panel;
}

constexpr int kRowY[8] = {36, 65, 94, 123, 152, 182, 211, 240};
// The grid, row by row; -1 an empty cell.
constexpr int16_t kGrid[8][12] = {
    {12, 13, 7, 6, 44, 11, 30, 41, 34, 35, 29, 31},  {28, 27, 33, 53, 36, 57, 46, 39, 2, 37, 38, 32},
    {65, 66, 87, 73, 51, 79, 60, 55, 9, 10, 16, 47}, {21, 23, 72, 24, 25, 18, 26, 70, 17, 3, 67, 50},
    {19, 20, 15, 54, 81, 56, 86, 63, 68, 4, 8, 80},  {58, 74, 14, 49, 75, 69, 88, 78, 40, 22, 1, 64},
    {71, 5, 52, 90, 61, 45, 48, 82, 83, 84, 76, 77}, {42, 62, 89, 85, -1, -1, -1, -1, 59, 91, 92, 43},
};
// The allied picker's hints and the player picker's.
const char* alliedHintName(int16_t n) {
    return gridHintName(n, "United Nations 4");
}
const char* playerHintName(int16_t n) {
    return gridHintName(n, "United Nations 7");
}
} // namespace

// The inverse of buttonOfNation; the two must change together. Nation 44 sits on id 2, which moves
// nations 1..43 to ids 3..45 and closes the gap after them: id 45 is nation 43, id 46 is nation
// 45.
int16_t pickerNationOfButton(int id) {
    if (id == 2) return 44;
    if (id >= 3 && id <= 45) return int16_t(id - 2);
    if (id >= 46 && id <= 93) return int16_t(id - 1);
    return -1;
}

// Numbers outside 1..92 are refused before the date lookup, which would give them the full window.
bool pickerNationShown(int16_t nation) {
    if (nation < 1 || nation > 92) return false;
    int16_t fm, fy, lm, ly;
    getNationDateRange(nation, fm, fy, lm, ly);
    return isAvailableOnBattleDate(fm, fy, lm, ly);
}

namespace {
// Expects a nation from 1 to 92, as the filled cells of kGrid hold; there is no error value.
int buttonOfNation(int16_t n) {
    if (n == 44) return 2;
    if (n >= 1 && n <= 43) return n + 2;
    return n + 1;
}
} // namespace

const char* gridHintName(int16_t n, const char* unitedNations) {
    switch (n) {
    case 7:
        return "Great Britain";
    case 12:
        return "USA";
    case 13:
        return "USMC";
    case 19:
        return "North Korea";
    case 20:
        return "South Korea";
    case 22:
        return "Mujadeen";
    case 23:
        return "North Vietnam";
    case 24:
        return "South Vietnam";
    case 57:
        return "Bosnia-Herzogovina";
    case 80:
        return unitedNations;
    default:
        return nationShortName(n);
    }
}

void addNationFlagGrid(bool (*shown)(int16_t nation), const char* (*hint)(int16_t nation), int nation91X) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 12; ++c) {
            const int16_t n = kGrid[r][c];
            // The test for an empty cell comes first, so the filter is not called with -1.
            if (n < 0 || !shown(n)) continue;
            const int id = buttonOfNation(n);
            // Columns are 45 pixels apart, starting at 50. Nation 91 stands in column 9, where the
            // rule would give 50 + 405 = 455.
            const int x = n == 91 ? nation91X : 50 + 45 * c;
            addImageButton(&gBattleButtons, id, x, kRowY[r], gInterfaceShape, getNationPictureFrame(n, 1), 0);
            // The name goes in as the argument of %s, so a percent sign in it is not read as a
            // format.
            if (hint) setButtonHint(id, "%s", hint(n));
        }
}

namespace {

// The flag buttons of every nation shown at the battle date; with `postwarOnly`, none outside the
// years the player picker's flags cover.
void addNationGrid(bool postwarOnly, const char* (*hint)(int16_t), int nation91X) {
    // One test of the battle date decides on the whole grid: outside 1/46 to 12/120 no flag is
    // added.
    if (postwarOnly && !isAvailableOnBattleDate(1, 46, 12, 120)) return;
    addNationFlagGrid(pickerNationShown, hint, nation91X);
}

// Rebuilds the whole screen from gScenario.nation and gCapturedMode, so a click needs to change
// just these and set redraw.
void drawPicker(int16_t side) {
    int32_t ox = 0, oy = 0;
    openLcdScreen("battle.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    addNationGrid(false, alliedHintName, 455);
    const int16_t picked = gScenario.nation[side];
    // Id 1000 lies outside the flag ids and the commands of the loop, so a click on the picked
    // nation's own flag changes nothing.
    addImageButton(&gBattleButtons, 1000, 297, 325, gInterfaceShape, getNationPictureFrame(picked, 1), 0);
    setButtonHint(1000, "Player %d nationality is %s", side + 1,
                  nationShortName(static_cast<int16_t>(picked)));
    setTableInk(0, 14);
    if (gCapturedMode == 1)
        printTextAt(284, 308, "CAPTURED");
    else
        printTextAt(296, 308, "ALLIED");
    const bool captured = gCapturedMode == 1;
    addShapeButton(&gBattleButtons, 200, 50, 390, gInterfaceShape, 8, "%s",
                   captured ? "SET ALLIED" : "SET CAPTURED");
    if (captured)
        setButtonHint(200, "Set %s units to allied status", nationShortName(static_cast<int16_t>(picked)));
    else
        setButtonHint(200, "Use %s units as captured items", nationShortName(static_cast<int16_t>(picked)));
    addShapeButton(&gBattleButtons, 197, 185, 390, gInterfaceShape, 8, "PREFERENCES");
    setButtonHint(197, "Go to the Preference Menu");
    addShapeButton(&gBattleButtons, 198, 320, 390, gInterfaceShape, 8, "EXIT");
    setButtonHint(198, "Cancel this selection");
    addShapeButton(&gBattleButtons, 199, 455, 390, gInterfaceShape, 8, "CONTINUE");
    if (captured)
        setButtonHint(199, "Pick %s as captured units and return to purchase menu",
                      nationShortName(static_cast<int16_t>(picked)));
    else
        setButtonHint(199, "Pick %s as an ally and return to purchase menu",
                      nationShortName(static_cast<int16_t>(picked)));
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}
} // namespace

// A side other than 0 or 1 returns 0 and touches nothing. A quit request ends the loop without
// passing the EXIT branch, so the last nation clicked stands.
int16_t pickAlliedNation(int16_t side) {
    if (side < 0 || side > 1) return 0;
    const uint8_t atEntry = gScenario.nation[side];
    const uint8_t photo = gHintPhotoOn, panel = gHintPanelOn;
    gHintPhotoOn = gHintPanelOn = 0;
    resetMouseState();
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawPicker(side);
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        const int16_t n = pickerNationOfButton(id);
        // The flag ids 2..93 do not overlap the commands 197..200, so a click matches one branch
        // at most.
        if (n >= 0) {
            gScenario.nation[side] = uint8_t(n);
            redraw = true;
        } else if (id == 200) {
            gCapturedMode = gCapturedMode == 1 ? 0 : 1;
            redraw = true;
        } else if (id == 197) {
            // The picker's buttons are closed before the preferences screen runs; the redraw
            // brings them back afterwards.
            closeButtonList(&gBattleButtons);
            gBattleUiHooks.runPreferencesScreen(0, 0);
            redraw = true;
        } else if (id == 198) {
            gScenario.nation[side] = atEntry;
            open = false;
        } else if (id == 199) {
            open = false;
        }
        presentBackBuffer();
    }
    leavePicker(photo, panel);
    return gScenario.nation[side];
}

namespace {
void drawPlayerPicker(int16_t p) {
    int32_t ox = 0, oy = 0;
    openLcdScreen("BATTLE.SHP", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    updateStatusLine(15, false);
    // In this grid nation 91 stands a pixel left of its column.
    addNationGrid(true, playerHintName, 454);
    const int16_t picked = gScenario.nation[p];
    addImageButton(&gBattleButtons, 1000, 299, 350, gInterfaceShape, getNationPictureFrame(picked, 1), 0);
    setButtonHint(1000, "Player %d nationality is %s", p + 1, nationShortName(static_cast<int16_t>(picked)));
    setTableInk(0, 14);
    printCentred(300 + 340, -330, 300, 0, "PLAYER NATIONALITY");
    addShapeButton(&gBattleButtons, 198, 457, 360, gInterfaceShape, 8, "EXIT");
    setButtonHint(198, "Cancel this selection");
    addShapeButton(&gBattleButtons, 199, 457, 405, gInterfaceShape, 8, "CONTINUE");
    setButtonHint(199, "Pick natonality %s", nationShortName(static_cast<int16_t>(picked)));
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}
} // namespace

// Works like pickAlliedNation, but without a captured status or a way to the preferences, and it
// drops the active button lists before it starts.
uint16_t pickNation(int16_t p) {
    if (p < 0 || p > 1) return 0;
    clearActiveButtonLists();
    const uint8_t photo = gHintPhotoOn, panel = gHintPanelOn;
    gHintPhotoOn = gHintPanelOn = 0;
    const uint8_t atEntry = gScenario.nation[p];
    resetMouseState();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawPlayerPicker(p);
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        const int16_t n = pickerNationOfButton(id);
        if (n >= 0) {
            gScenario.nation[p] = uint8_t(n);
            redraw = true;
        } else if (id == 198) {
            // EXIT undoes all clicks since the screen opened, not just the last one.
            gScenario.nation[p] = atEntry;
            open = false;
        } else if (id == 199) {
            open = false;
        }
        presentBackBuffer();
    }
    leavePicker(photo, panel);
    return gScenario.nation[p];
}

// The grid with nation 91 in its regular column; each nation's own window is the one date test
// applied.
void addNationPickerGrid(const char* (*hint)(int16_t)) {
    addNationGrid(false, hint, 455);
}
