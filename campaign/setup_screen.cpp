/*
 * Lets the player set up a campaign and stores the result in gScenario. The choices live in three
 * places while the screen is open: a CampaignSetup on the stack, the nations in gCampaignNations
 * and the terrain directly in gScenario.campTerrain. showCampaignSetupScreen() prepares the
 * globals, resets the choices and then loops: drawSetup() builds the buttons, and
 * applyCampaignSetupCommand() turns a button id into a change that calls for a redraw. Each date
 * step ends in a clamp to the window the four nations share. CONTINUE writes the campaign fields;
 * EXIT and a shell quit return false without doing so.
 */
#include "campaign/setup_screen.h"

#include <cstdio>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "campaign/nation_window.h"
#include "frontend/battle_driver.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/screen_frame.h"
#include "frontend/security.h"
#include "mapview/nation.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/random.h"
#include "state/state.h"

// Indexed by player, 0 to 3. resetCampaignSetup() restores these same four, since the array
// outlives a visit to the screen.
int16_t gCampaignNations[4] = {11, 7, 12, 30};

namespace {
constexpr int kIdPreferences = 197, kIdExit = 198, kIdContinue = 199, kIdTerrain = 2000;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The grid's hint of a button id 2..93: the flag grid's spelling, with the campaign's own text for
// the Soviet Union and the United Nations; a few are padded with blanks to 17 characters, as the
// flags have always shown them.
void setGridHint(int id) {
    const int16_t n = pickerNationOfButton(id);
    switch (n) {
    case 1:
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 17:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        setButtonHint(id, "%-17s", gridHintName(n, ""));
        return;
    case 11:
        setButtonHint(id, "%s", "Soviet Union");
        return;
    default:
        setButtonHint(id, "%s", gridHintName(n, "United Nations 5"));
    }
}

// Any value outside 0..4 reads "DEFAULT MAP"; the screen itself uses 999 for that choice.
const char* terrainLabel(int16_t terrain) {
    static const char* const kLabels[5] = {"Plains", "Forest", "Mountains", "Jungle", "Desert"};
    if (terrain >= 0 && terrain <= 4) return kLabels[terrain];
    return "DEFAULT MAP";
}

// The dates the grid filter reads while the screen draws.
const CampaignSetup* sDrawn = nullptr;
// The grid's callback receives only a nation, so the dates reach it through sDrawn; without them
// no nation passes.
bool gridFilter(int16_t nation) {
    return sDrawn && campaignGridShowsNation(nation, *sDrawn);
}

// A year step of the start (or end) date, held inside the common window; on reaching the window's
// end the month goes to that end's month.
void stepYear(int16_t& month, int16_t& year, int16_t by) {
    const DateWindow w = commonDateWindow(gCampaignNations);
    // Only the end the step moves towards is tested here; clampCampaignDates() runs afterwards and
    // looks at both dates together.
    int32_t y = int32_t(year) + by;
    if (by < 0) {
        if (y < w.firstYear) y = w.firstYear;
        year = int16_t(y);
        // The month is replaced even when the step lands exactly on the end year. If the window
        // opens in June 1950, a decade back from September 1955 is held to 1950 and the month
        // becomes June.
        if (year == w.firstYear) month = w.firstMonth;
    } else {
        if (y > w.lastYear) y = w.lastYear;
        year = int16_t(y);
        if (year == w.lastYear) month = w.lastMonth;
    }
}

// Wraps inside the year without moving it: a step on from December 1976 gives January 1976.
void stepMonth(int16_t& month, int16_t by) {
    month = int16_t(month + by);
    if (month < 1) month = 12;
    if (month > 12) month = 1;
}

void drawSetup(const CampaignSetup& setup) {
    gSideControl = 1;
    // The start date goes into gScenario on each redraw, not only on CONTINUE, so it stays there
    // after EXIT as well.
    gScenario.month = uint8_t(setup.startMonth);
    gScenario.year = uint8_t(setup.startYear);
    int32_t ox = 0, oy = 0;
    openLcdScreen("battle.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    addCampaignSetupGrid(setup);
    // The labels stand 62 pixels apart, over their flags: the small font keeps a gap between them.
    addCampaignSetupPlayers(gCampaignNations, 4, setup.selectedPlayer, 50, 62, 271);
    // Must follow addCampaignSetupPlayers(): it sets the state of the chosen player's flag button,
    // which has to exist by then.
    addCampaignSetupButtons(setup.selectedPlayer, 299, 430, 386);
    setTableInk(0, 14);
    printTextAt(320, 312, "START DATE");
    printTextAt(320, 372, "END DATE");
    printTextAt(150, 372, "BATTLES");
    printTextAt(60, 316, "DIFFICULTY LEVEL");
    char text[40];
    setTableInk(0, 242);
    // A long month ("September 2020") would run under the decade arrows at x 418: it goes narrower.
    formatCampaignDate(text, sizeof text, setup.startMonth, setup.startYear);
    printTextWithin(318, 332, 416, text);
    formatCampaignDate(text, sizeof text, setup.endMonth, setup.endYear);
    printTextWithin(318, 392, 416, text);
    printTextAt(180, 392, "%d", setup.battles);
    // The text contains a percent sign, so it is passed as an argument and not as the format.
    printTextAt(60, 332, "%s", campaignDifficultyText(setup.difficulty));
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}

} // namespace

void addCampaignSetupGrid(const CampaignSetup& dates) {
    // The limits are January 1946 and December 2020. When the dates fail this test no flags are
    // added, but the hints below are still set.
    if (nationCoversCampaignDates(1, 46, 12, 120, dates.startMonth, dates.startYear, dates.endMonth,
                                  dates.endYear)) {
        // Points at the caller's object only while the grid is being added, and is cleared at once
        // so that no stale pointer remains.
        sDrawn = &dates;
        addNationFlagGrid(gridFilter, nullptr, 454);
        sDrawn = nullptr;
    }
    for (int id = 2; id <= 93; ++id)
        setGridHint(id);
}

// Puts the player on side 0 and gives side 1, with its buying and deployment, to the computer. The
// assignments follow readGameIniGame(), so they stand whatever it has set.
void enterCampaignSetup() {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    readGameIniGame();
    gCustomMap = 0;
    gRulesSwitch = 0;
    gSideControl = 1;
    gPlayerIsComputer[0] = 0;
    gPlayerIsComputer[1] = 1;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    gPurchaseMode = 1;
}

// The nations and the terrain are not members of CampaignSetup, so assigning a fresh one does not
// reset them; they are set one by one.
void resetCampaignSetup(CampaignSetup& setup) {
    setup = CampaignSetup{};
    gCampaignNations[0] = 11;
    gCampaignNations[1] = 7;
    gCampaignNations[2] = 12;
    gCampaignNations[3] = 30;
    gScenario.campTerrain = 999;
}

// Changes the dates in place, and the order counts: the start is raised to the window's beginning,
// then held to the end date, and then the end date is lowered to the window's end.
void clampCampaignDates(int16_t& sm, int16_t& sy, int16_t& em, int16_t& ey) {
    const DateWindow w = commonDateWindow(gCampaignNations);
    if (sy < w.firstYear) {
        sy = w.firstYear;
        sm = w.firstMonth;
    }
    if (sy == w.firstYear && sm < w.firstMonth) sm = w.firstMonth;
    // The start gives way, not the end: with an end of September 1976, a start stepped to June
    // 1977 becomes September 1976.
    if (sy > ey) {
        sy = ey;
        sm = em;
    }
    if (ey > w.lastYear) {
        ey = w.lastYear;
        em = w.lastMonth;
    }
    if (ey == w.lastYear && em > w.lastMonth) em = w.lastMonth;
    // The tests above compare the start with the window's beginning and the end with its end. When
    // both dates share a year the other pairing matters too: if the window opens in June of that
    // year, an end month of March is raised to 6.
    if (ey == sy) {
        if (sy == w.firstYear) {
            if (sm < w.firstMonth) sm = w.firstMonth;
            if (em < w.firstMonth) em = w.firstMonth;
        } else if (sy == w.lastYear) {
            if (sm > w.lastMonth) sm = w.lastMonth;
            if (em > w.lastMonth) em = w.lastMonth;
        }
    }
}

namespace {
void addCampaignTerrainButton() {
    const int16_t terrain = gScenario.campTerrain;
    addShapeButton(&gBattleButtons, kIdTerrain, 477, 310, gInterfaceShape, 8, "%s", terrainLabel(terrain));
    setButtonHint(kIdTerrain, "Battle location is : %s",
                  terrain == 999 ? "Default Map" : terrainLabel(terrain));
}

// Places the up arrow at y and the down arrow 11 pixels lower. Both ids are passed because their
// order differs: up is the higher id for the dates, but the lower one for battles and difficulty.
void addArrows(int up, int down, int x, int y, const char* upHint, const char* downHint) {
    addShapeButton(&gBattleButtons, up, x, y, gInterfaceShape, 275, "%s", "");
    setButtonHint(up, "%s", upHint);
    addShapeButton(&gBattleButtons, down, x, y + 11, gInterfaceShape, 280, "%s", "");
    setButtonHint(down, "%s", downHint);
}

} // namespace

void addCampaignSetupPlayers(const int16_t* nations, int count, int selectedPlayer, int x0, int dx,
                             int labelY) {
    gTextBackground = -1;
    setTableInk(0, 14);
    printTextAt(470, 285, "CAMPAIGN SET UP");
    // The labels use font1; the caller's font is kept here and put back once they are printed.
    const GfxFont labelFont = gCurrentFont;
    selectFont(fontByName("font1"));
    for (int p = 0; p < count; ++p) {
        setTableInk(0, p == selectedPlayer ? 242 : 14);
        printTextAt(x0 + dx * p, labelY, "PLAYER %d", p + 1);
    }
    selectFont(labelFont);
    for (int p = 0; p < count; ++p) {
        const int16_t n = nations[p];
        // The id 1000 + p is what applyCampaignSetupCommand() turns back into the selected player.
        addImageButton(&gBattleButtons, 1000 + p, x0 + dx * p, labelY + 10, gInterfaceShape,
                       getNationPictureFrame(n, 1), 0);
        setButtonHint(1000 + p, "Set player %d nationality (%s)", p + 1, nationShortName(n));
    }
}

void addCampaignSetupButtons(int selectedPlayer, int endMonthX, int endYearX, int endY) {
    setButtonState(&gBattleButtons, 1000 + selectedPlayer, 2);
    setButtonInactive(&gBattleButtons, 1000 + selectedPlayer, 1);
    addCampaignTerrainButton();
    addShapeButton(&gBattleButtons, kIdPreferences, 477, 345, gInterfaceShape, 8, "PREFERENCES");
    setButtonHint(kIdPreferences, "Go to the Preference Menu");
    addShapeButton(&gBattleButtons, kIdExit, 477, 380, gInterfaceShape, 8, "EXIT");
    setButtonHint(kIdExit, "Cancel this campaign");
    addShapeButton(&gBattleButtons, kIdContinue, 477, 415, gInterfaceShape, 8, "CONTINUE");
    setButtonHint(kIdContinue, "Start this campaign");
    // The ids from here on must match the cases in applyCampaignSetupCommand(), which decides the
    // field and the size of the step from the id alone.
    addArrows(212, 211, 299, 326, "Next Month", "Previous Month");
    addArrows(228, 227, 418, 326, "Next Decade", "Previous Decade");
    addArrows(230, 229, 430, 326, "Next Year", "Previous Year");
    addArrows(202, 201, endMonthX, endY, "Next Month", "Previous Month");
    addArrows(238, 237, 418, endY, "Next Decade", "Previous Decade");
    addArrows(240, 239, endYearX, endY, "Next Year", "Previous Year");
    addArrows(300, 301, 220, 386, "Increase number of battles.", "Decrease number of battles.");
    addArrows(400, 401, 257, 326, "Increase campaign difficulty level", "Decrease campaign difficulty level");
}

// Returns true for each id it knows, even when a value already stands at its limit, so the caller
// then redraws. Only the date cases break out of the switch and reach the clamp.
bool applyCampaignSetupCommand(CampaignSetup& s, int id) {
    const int16_t nation = pickerNationOfButton(id);
    if (nation >= 0) {
        // No clamp follows a new nation: the grid's filter has already tested the nations it
        // offers against the current dates.
        gCampaignNations[s.selectedPlayer] = nation;
        return true;
    }
    switch (id) {
    case 1000:
    case 1001:
    case 1002:
    case 1003:
        s.selectedPlayer = int16_t(id - 1000);
        return true;
    case kIdTerrain: {
        // Cycles 999, 0, 1, 2, 3, 4 and back to 999, so the default map comes between desert and
        // plains.
        int16_t& t = gScenario.campTerrain;
        if (t == 999)
            t = 0;
        else if (++t > 4)
            t = 999;
        return true;
    }
    case 211:
    case 212:
        stepMonth(s.startMonth, id == 212 ? 1 : -1);
        break;
    case 201:
    case 202:
        stepMonth(s.endMonth, id == 202 ? 1 : -1);
        break;
    case 227:
    case 228:
    case 229:
    case 230:
        stepYear(s.startMonth, s.startYear, int16_t(id == 227 ? -10 : id == 228 ? 10 : id == 229 ? -1 : 1));
        break;
    case 237:
    case 238:
    case 239:
    case 240:
        stepYear(s.endMonth, s.endYear, int16_t(id == 237 ? -10 : id == 238 ? 10 : id == 239 ? -1 : 1));
        break;
    case 300:
        if (s.battles < 200) ++s.battles;
        return true;
    case 301:
        if (s.battles > 5) --s.battles;
        return true;
    case 400:
        // The range -3..+3 matches the seven texts of campaignDifficultyText().
        if (s.difficulty < 3) ++s.difficulty;
        return true;
    case 401:
        if (s.difficulty > -3) --s.difficulty;
        return true;
    default:
        return false;
    }
    clampCampaignDates(s.startMonth, s.startYear, s.endMonth, s.endYear);
    return true;
}

int16_t campaignDateStep(int16_t battles, int16_t startMonth, int16_t startYear, int16_t endMonth,
                         int16_t endYear) {
    const int32_t months = (int32_t(endYear) - startYear) * 12 + (int32_t(endMonth) - startMonth);
    // Also keeps a battle count of 0 out of the division below.
    if (months < 1 || battles < 1) return 0;
    // The default April to September 1976 is 5 months, so 10 battles give 500 / 10 = 50, half a
    // month each. January 1946 to December 2020 is 899 months: 5 battles give 17980, while a
    // single battle would give 89900 and is cut to 32767.
    const int32_t step = months * 100 / battles;
    return int16_t(step > 32767 ? 32767 : step);
}

// The start date is written twice, as the campaign's start and as the current month and year. The
// terrain is not copied, because the terrain button already changes it in gScenario.
void writeCampaignFields(const CampaignSetup& s) {
    ScenarioRec& g = gScenario;
    g.campBattleCount = s.battles;
    g.campDifficulty = s.difficulty;
    for (int i = 0; i < 4; ++i)
        g.campNations[i] = gCampaignNations[i];
    g.campStartMonth = s.startMonth;
    g.month = uint8_t(s.startMonth);
    g.campStartYear = s.startYear;
    g.year = uint8_t(s.startYear);
    g.campEndMonth = s.endMonth;
    g.campEndYear = s.endYear;
    g.campDateStep = campaignDateStep(s.battles, s.startMonth, s.startYear, s.endMonth, s.endYear);
    g.campDateAccum = 0;
}

bool campaignGridShowsNation(int16_t nation, const CampaignSetup& s) {
    int16_t fm, fy, lm, ly;
    getNationDateRange(nation, fm, fy, lm, ly);
    return nationCoversCampaignDates(fm, fy, lm, ly, s.startMonth, s.startYear, s.endMonth, s.endYear);
}

const char* campaignDifficultyText(int8_t difficulty) {
    static const char* const kTexts[7] = {
        "Easiest (repair +20%)", "Easier (repair +10%)", "Easy (repair +5%)",    "Normal",
        "Hard (repair -5%)",     "Harder (repair -10%)", "Hardest (repair -20%)"};
    if (difficulty < -3 || difficulty > 3) return "Normal";
    // Adding 3 maps -3..+3 to the indices 0..6; the test above keeps other values out of the
    // table.
    return kTexts[difficulty + 3];
}

void formatCampaignDate(char* out, int size, int16_t month, int16_t year) {
    // A month outside 1..12 leaves the name blank instead of reading past the table.
    const char* name = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
    // Years count from 1900: 76 gives "1976", and 105 gives 105 - 100 = 5, padded to "2005".
    if (year < 100)
        std::snprintf(out, size_t(size), "%s 19%d", name, year);
    else
        std::snprintf(out, size_t(size), "%s 20%.2d", name, year - 100);
}

bool showCampaignSetupScreen() {
    enterCampaignSetup();
    CampaignSetup setup;
    resetCampaignSetup(setup);
    bool redraw = true, answer = false;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawSetup(setup);
            redraw = false;
        }
        // The one seed source: the clock, unless TQZ_SEED fixes it.
        seedRandomFromClock();
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        presentBackBuffer();
        if (id == kIdExit) break;
        if (id == kIdContinue) {
            writeCampaignFields(setup);
            answer = true;
            break;
        }
        if (id == kIdPreferences) {
            closeButtonList(&gBattleButtons);
            // The hook may be unset. The button list is already closed by then, so the redraw is
            // needed in either case.
            if (gBattleUiHooks.runPreferencesScreen) gBattleUiHooks.runPreferencesScreen(0, 0);
            drawTiledBackground(0);
            redraw = true;
        } else if (applyCampaignSetupCommand(setup, id)) {
            redraw = true;
        }
    }
    // Each way out of the loop passes here, EXIT and a shell quit included.
    leaveSideControlChoice();
    return answer;
}
