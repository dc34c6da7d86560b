/*
 * Runs the e-mail campaign screens: a paged slot list, an information screen for one slot and a
 * two-player set-up. showPbemCampaignMenu loads the registry and loops, drawing when something
 * changed and polling for a button id, which either opens another screen or goes to
 * PbemMenuState::choose. Drawing a page copies its slots into gPbemPageRows, and the information
 * screen reads that buffer, so a row must be drawn before it is shown in detail. The set-up keeps
 * its choices in a local PbemSetup and writes the campaign fields only on CONTINUE.
 */
#include "campaign/pbem_menu.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/prefs_screen.h"
#include "campaign/setup_screen.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/screen_frame.h"
#include "frontend/security.h"
#include "mapview/nation.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/state.h"
#include "state/titles.h"

int32_t gPbemPage = 0;
PbemCampaignSlotRec gPbemPageRows[30];

namespace {
constexpr int kRowsPerPage = 30;
// PREFERENCES, EXIT and CONTINUE are handled in the loop of setUpPbemCampaign, while the terrain
// id is passed on to PbemSetup::choose.
constexpr int kIdPreferences = 197, kIdExit = 198, kIdContinue = 199, kIdTerrain = 2000;

// Sets ink table entries 0 to 5 in argument order. Later setTableInk(0, ...) calls replace entry 0
// alone, so the other five stay as the last call here left them.
void setInks(int a, int b, int c, int d, int e, int f) {
    const int inks[6] = {a, b, c, d, e, f};
    for (int t = 0; t < 6; ++t)
        setTableInk(t, inks[t]);
}
void shapeButtonColours(ButtonRec*) {
    setInks(11, 11, 14, 15, 13, 118);
}
void listRowColours(ButtonRec*) {
    setInks(13, 13, 14, 15, 11, 118);
}
// Gives the public colour function the ButtonRec* signature a draw hook needs; the button itself
// does not affect the colours.
void rowHighlightColours(ButtonRec*) {
    usePbemRowHighlightColours();
}
void menuButtonColours(ButtonRec*) {
    useMenuButtonColours();
}

// Label and hint go through "%s", so a percent sign in either is shown as text and not taken as a
// format.
void addMenuShapeButton(int id, int x, int y, const char* label, const char* hint) {
    addShapeButton(&gBattleButtons, id, x, y, gInterfaceShape, 0, "%s", label);
    setButtonDrawHook(&gBattleButtons, id, shapeButtonColours);
    setButtonHint(id, "%s", hint);
}

// The backdrop, shape set, hint box and list every screen of the menu opens with.
void openMenuScreen() {
    int32_t ox = 0, oy = 0;
    clearActiveButtonLists();
    openLcdScreen("zevopen.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    gTextBackground = -1;
}

// One turn of a screen's loop. A quit request comes back as kEscId before the buttons are read,
// which ends the list and the information screen by their normal way out. The set-up ignores a
// plain ESC, so it asks shellQuitRequested again to tell the two apart.
int pollOnce() {
    shellServiceMessages();
    if (shellQuitRequested()) return kEscId;
    const int id = pollButtons(true);
    updateStatusLine(0, false);
    updateScreen();
    return id;
}

// Passing a limit jumps to the opposite limit instead of carrying the remainder over: 50 - 10
// gives 40 and becomes 120, and 115 + 10 gives 125 and becomes 46. The result therefore stays
// within 46..120.
void stepYear(int16_t& year, int by) {
    int y = year + by;
    if (y < 46) y = 120;
    if (y > 120) y = 46;
    year = int16_t(y);
}
} // namespace

void usePbemRowHighlightColours() {
    setInks(11, 11, 14, 11, 11, 14);
}

void PbemMenuState::choose(int id) {
    // Row buttons carry ids 500..529 on every page, so the page has to be added to find the slot:
    // id 507 on page 2 is row 7 and slot 2 * 30 + 7 = 67.
    if (id >= 500 && id < 500 + kRowsPerPage) {
        selectedRowId = int16_t(id);
        selectedSlot = int16_t(gPbemPage * kRowsPerPage + id - 500);
        selectedRow = int16_t(id - 500);
    } else if (id == 600 || id == 601) {
        gPbemPage += id == 600 ? -1 : 1;
        if (gPbemPage < 0) gPbemPage = 0;
        if (gPbemPage > 2) gPbemPage = 2;
        // A row number means something only for the page it was chosen on. Kept over a page turn,
        // it would point at a different slot's copy in gPbemPageRows.
        selectedRowId = selectedSlot = selectedRow = -1;
    } else if (id == kEscId) {
        leave = true;
    }
}

bool PbemSetup::choose(int id) {
    // The nation picker is asked first, and a negative answer means the id is not one of its
    // buttons. A picked nation goes to the selected player, which the ids 1000 and 1001 set to 0
    // or 1, so this function leaves nations[2] and nations[3] alone.
    const int16_t nation = pickerNationOfButton(id);
    if (nation >= 0) {
        nations[selectedPlayer] = nation;
        return true;
    }
    switch (id) {
    case 1000:
    case 1001:
        selectedPlayer = int16_t(id - 1000);
        return true;
    case 211:
        // Months wrap within the year and leave the year untouched: one step back from 1 gives 12
        // of the same year.
        startMonth = int16_t(startMonth - 1 < 1 ? 12 : startMonth - 1);
        return true;
    case 212:
        startMonth = int16_t(startMonth + 1 > 12 ? 1 : startMonth + 1);
        return true;
    case 201:
        endMonth = int16_t(endMonth - 1 < 1 ? 12 : endMonth - 1);
        // Stepping the end month down cannot put the end before the start within one year: with
        // both dates at 5/74 the step gives 4, which is raised to 5 again.
        if (startYear == endYear && endMonth < startMonth) endMonth = startMonth;
        return true;
    case 202:
        endMonth = int16_t(endMonth + 1 > 12 ? 1 : endMonth + 1);
        return true;
    case 227:
        stepYear(startYear, -10);
        return true;
    case 228:
        stepYear(startYear, 10);
        return true;
    case 229:
        stepYear(startYear, -1);
        return true;
    case 230:
        stepYear(startYear, 1);
        return true;
    case 237:
        stepYear(endYear, -10);
        return true;
    case 238:
        stepYear(endYear, 10);
        return true;
    case 239:
        stepYear(endYear, -1);
        return true;
    case 240:
        stepYear(endYear, 1);
        return true;
    case 300:
    case 301:
    case 400:
    case 401:
    case kIdTerrain: {
        // The battles, difficulty and terrain buttons work as on the generated set-up.
        CampaignSetup s;
        // Only battles and difficulty travel through the temporary setup and back. Anything else
        // the shared command changes in it is dropped, so a new shared field would need copying
        // here as well.
        s.battles = battles;
        s.difficulty = difficulty;
        applyCampaignSetupCommand(s, id);
        battles = s.battles;
        difficulty = s.difficulty;
        return true;
    }
    default:
        return false;
    }
}

void drawPbemSlotRow(int32_t slot, int32_t row, uint8_t selected) {
    if (row < 0 || row >= kRowsPerPage) return;
    // The copy is what the information screen later reads for this row. The row check above keeps
    // the index inside the 30 entries.
    copyPbemSlot(&gPbemPageRows[row], slot);
    const int y = 70 + 10 * row;
    setTableInk(0, 13);
    printTextAt(50, y, "%2.2d", slot + 1);
    // The title arrives in the shared gSaveTitle, which the next row's call overwrites, so each
    // title has to be put on its button before the next one is read.
    readPbemCampaignTitle(int16_t(slot));
    addTextButtonAt(500 + row, 74, y, &gBattleButtons, "%.60s", gSaveTitle);
    setButtonDrawHook(&gBattleButtons, 500 + row, selected ? rowHighlightColours : listRowColours);
}

void drawPbemSlotPage(int16_t selectedSlot) {
    // The style override is global. It is switched on for the rows and page buttons here and reset
    // at the end, so that buttons added afterwards do not inherit it.
    gButtonStyleOverride = ButtonStyleOverride{};
    gButtonStyleOverride.on = 1;
    selectFont(fontByName("tqfont4"));
    const int first = gPbemPage * kRowsPerPage;
    // Page 0 covers slots 0..29 and page 2 covers 60..89. The cap keeps the last page inside the
    // table should the slot count stop being a multiple of 30.
    const int end = first + kRowsPerPage > kPbemCampaignSlots ? kPbemCampaignSlots : first + kRowsPerPage;
    for (int s = first; s < end; ++s)
        drawPbemSlotRow(s, s - first, s == selectedSlot ? 1 : 0);
    // PREVIOUS is missing on the first page and NEXT on the last, where first is 60. Both tests
    // rest on 90 slots at 30 a page, as does the limit of 2 in PbemMenuState::choose.
    if (first > 0) {
        addTextButtonAt(600, 50, 395, &gBattleButtons, "%s", "PREVIOUS");
        setButtonDrawHook(&gBattleButtons, 600, menuButtonColours);
        setButtonHint(600, "%s", "Goto previous page");
    }
    if (first < 60) {
        addTextButtonAt(601, 190, 395, &gBattleButtons, "%s", "NEXT");
        setButtonDrawHook(&gBattleButtons, 601, menuButtonColours);
        setButtonHint(601, "%s", "goto next page");
    }
    gButtonStyleOverride = ButtonStyleOverride{};
}

void showPbemSlotInfo(int32_t slot, int32_t row) {
    if (row < 0 || row >= kRowsPerPage) return;
    clearActiveButtonLists();
    clearButtonHints();
    resetMouseState();
    drawTiledBackground(0);
    // The details come from the page buffer and not from the registry, so the row must belong to
    // the page last drawn.
    const PbemCampaignSlotRec& r = gPbemPageRows[row];
    int id = 0;
    bool first = true;
    // The screen is drawn once, on the first pass; later passes only poll. The loop ends on
    // kEscId, which pollOnce also returns for a quit request.
    while (id != kEscId) {
        if (first) {
            first = false;
            openMenuScreen();
            selectFont(fontByName("tqfont1"));
            setTableInk(0, 14);
            printTextAt(52, 50, "%s", "PBEM Campaign Info");
            setTableInk(0, 15);
            addMenuShapeButton(kEscId, 450, 418, "EXIT", "Exit the PBEM Campaign Menu");
            selectFont(fontByName("tqfont4"));
            setTableInk(0, 118);
            printTextAt(52, 70, "Info for game slot number %d\n", slot);
            // Position, label and value are listed together so that one loop draws them. The
            // second comment line has an empty label because it continues the first.
            struct Line {
                int y;
                const char* label;
                const char* value;
            } const lines[] = {{90, "Game: ", r.gameText},
                               {100, "Player 1: ", r.player1},
                               {110, "Player 2: ", r.player2},
                               {130, "Comments: ", r.comment1},
                               {140, "", r.comment2},
                               {160, "Status: ", r.state == 0 ? "EMPTY GAME" : "UNKNOWN STATE - ERROR!"}};
            for (const Line& l : lines) {
                setTableInk(0, 240);
                printTextAt(52, l.y, "%s", l.label);
                setTableInk(0, 10);
                // Every text of the slot stays within its field, whatever the file held.
                printTextAt(100, l.y, "%.40s", l.value);
            }
            presentBackBuffer();
        }
        id = pollOnce();
    }
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
}

namespace {
void drawSetup(const PbemSetup& s) {
    int32_t ox = 0, oy = 0;
    openLcdScreen("battle.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    // Both casts keep the value, since the set-up's buttons hold months to 1..12 and years to
    // 46..120.
    gScenario.month = uint8_t(s.startMonth);
    gScenario.year = uint8_t(s.startYear);
    // The grid is shared with the generated set-up and takes a CampaignSetup, so the dates are
    // copied into a temporary one whose other fields keep their defaults.
    CampaignSetup dates;
    dates.startMonth = s.startMonth;
    dates.startYear = s.startYear;
    dates.endMonth = s.endMonth;
    dates.endYear = s.endYear;
    addCampaignSetupGrid(dates);
    // Two players 50 pixels apart: in the small font the labels keep a gap between them.
    addCampaignSetupPlayers(s.nations, 2, s.selectedPlayer, 40, 50, 310);
    addCampaignSetupButtons(s.selectedPlayer, 284, 444, 384);
    setTableInk(0, 14);
    printTextAt(320, 312, "START DATE");
    printTextAt(320, 372, "END DATE");
    printTextAt(150, 372, "BATTLES");
    printTextAt(60, 290, "DIFFICULTY LEVEL");
    char text[40];
    setTableInk(0, 242);
    formatCampaignDate(text, sizeof text, s.startMonth, s.startYear);
    printTextAt(320, 330, "%s", text);
    formatCampaignDate(text, sizeof text, s.endMonth, s.endYear);
    printTextAt(320, 390, "%s", text);
    printTextAt(160, 390, "%d", s.battles);
    printTextAt(160, 330, "%s", campaignDifficultyText(s.difficulty));
    presentBackBuffer();
}
} // namespace

// Returns 1 when the player confirms with CONTINUE and 0 when the screen is left by EXIT or a
// closed window. In the second case writeCampaignFields is not called.
uint8_t setUpPbemCampaign(int32_t slot, int32_t row) {
    (void)slot;
    (void)row;
    enterCampaignSetup();
    PbemSetup s;
    gScenario.campTerrain = 999;
    uint8_t answer = 0;
    bool redraw = true;
    for (;;) {
        if (redraw) drawSetup(s);
        redraw = false;
        const int id = pollOnce();
        // Only EXIT leaves: ESC does nothing here (a closed window counts as EXIT).
        if (id == kIdExit || (id == kEscId && shellQuitRequested())) break;
        if (id == kIdContinue) {
            // The campaign fields as the generated set-up writes them, from this screen's nations.
            int16_t shared[4];
            // The nations are not among the fields passed to writeCampaignFields, so this screen's
            // four are lent to gCampaignNations for the call. The previous values are saved first
            // and put back only after it, which leaves the generated set-up's own choice
            // unchanged.
            std::memcpy(shared, gCampaignNations, sizeof shared);
            std::memcpy(gCampaignNations, s.nations, sizeof shared);
            CampaignSetup fields;
            fields.startMonth = s.startMonth;
            fields.startYear = s.startYear;
            fields.endMonth = s.endMonth;
            fields.endYear = s.endYear;
            fields.battles = s.battles;
            fields.difficulty = s.difficulty;
            writeCampaignFields(fields);
            std::memcpy(gCampaignNations, shared, sizeof shared);
            answer = 1;
            break;
        }
        if (id == kIdPreferences) {
            runPreferencesScreen(0, 0);
            redraw = true;
        } else if (id > 0 && s.choose(id)) {
            // An id that choose does not know returns false and causes no redraw, so idle polls do
            // not rebuild the whole screen.
            redraw = true;
        }
    }
    leaveSideControlChoice();
    clearActiveButtonLists();
    return answer;
}

void showPbemCampaignMenu() {
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    resetMouseState();
    gCamp = 1;
    gCampNum = 5;
    gScenario.battlePhase = 0;
    gScenario.campaignBattle = 0;
    drawTiledBackground(0);
    loadPbemRegistry();
    fillPbemSlotPlaceholders();
    PbemMenuState m;
    bool redraw = true;
    while (!m.leave) {
        if (redraw) {
            openMenuScreen();
            selectFont(fontByName("tqfont1"));
            setTableInk(0, 14);
            printTextAt(50, 50, "%s", "PBEM Campaigns");
            setTableInk(0, 15);
            addMenuShapeButton(103, 450, 55, "NEW CAMPAIGN", "Generate a new PBEM Campaign");
            addMenuShapeButton(kEscId, 450, 418, "EXIT", "Exit the PBEM Campaign Menu");
            // INFORMATION is offered only while a row is selected. A page turn clears the
            // selection, so the button disappears with it.
            if (m.selectedRow < 0)
                printTextAt(50, 430, "%s", "No item selected");
            else
                addMenuShapeButton(102, 188, 418, "INFORMATION", "get Information about this PBEM Campaign");
            drawPbemSlotPage(m.selectedSlot);
            presentBackBuffer();
            redraw = false;
        }
        selectFont(fontByName("tqfont4"));
        const int id = pollOnce();
        if (id == 102) {
            // The page was drawn before this poll, so gPbemPageRows already holds the selected
            // row's copy.
            if (m.selectedRow >= 0) showPbemSlotInfo(m.selectedSlot, m.selectedRow);
            redraw = true;
        } else if (id == 103) {
            setUpPbemCampaign(m.selectedSlot, m.selectedRow);
            redraw = true;
        } else if (id > 0) {
            m.choose(id);
            // A row or page choice changes what is shown and asks for a redraw. ESC sets leave, so
            // the loop ends and a redraw would be wasted.
            redraw = redraw || id != kEscId;
        }
    }
    savePbemRegistry();
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
}
