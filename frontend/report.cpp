/*
 * Draws the end-of-battle report and a brief mission card, both from the shared scenario record.
 * The report turns the two battle scores into a result from -2 to 2, stores it in gScenario, then
 * shows losses and scores until the player continues. The closing text is picked from that stored
 * result, so the result has to be written first. Printing depends on shared text state (pane,
 * font, ink, background), which each drawing step sets before it prints. The mission card runs
 * separately: it paints one small pane and holds it for three seconds.
 */
#include "frontend/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/roster.h"
#include "battleui/review.h"
#include "frontend/nations.h"
#include "mapview/textpages.h"
#include "platform/gfx/gfx.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/state.h"

// At 1, showBattleReport returns before it computes a result or draws anything, unless gCheatMode
// is set.
uint8_t gQuitToMainMenu = 0;

// Contrast ratio of two palette entries as WCAG defines it: 1 for equal luminance, 21 for black
// against white. The argument order does not matter, since the lighter one is always divided by
// the darker.
double inkContrast(int a, int b) {
    auto luminance = [](int index) {
        const uint8_t* rgb = gfxPalette() + 3 * (index & 0xFF);
        static constexpr double kWeight[3] = {0.2126, 0.7152, 0.0722};
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            const double c = rgb[k] / 255.0;
            // Palette bytes are gamma-encoded, so each channel is made linear before weighting;
            // the small linear branch covers values near black.
            sum += kWeight[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

constexpr uint8_t kMissionAssault = 0, kMissionAdvance = 1;
// The player commands are the side number plus one, because showBattleReport passes id - 1 to the
// roster.
constexpr int kCmdPlayer1 = 1, kCmdPlayer2 = 2, kCmdViewMap = 3;

// The shape buttons' colours: 11 at rest and hovered, 14 pressed, then 15 and 13.
struct ShapeButtonColours {
    TextColourTable* saved[5];
    // Swaps the shared button style for as long as the object lives; the destructor puts the saved
    // pointers back, so the object must outlive every draw of the buttons.
    ShapeButtonColours() {
        std::memcpy(saved, gButtonStyle, sizeof saved);
        gButtonStyle[0] = &gTextColours[1];
        gButtonStyle[1] = &gTextColours[1];
        gButtonStyle[2] = &gTextColours[2];
        gButtonStyle[3] = &gTextColours[3];
        gButtonStyle[4] = &gTextColours[4];
    }
    ~ShapeButtonColours() { std::memcpy(gButtonStyle, saved, sizeof saved); }
};

// Leaves the ink in table slot 0, so a later plain printTextAt inherits it unless it sets its own.
// The text goes through "%s", so a percent sign in it is printed as it stands.
void printInk(int x, int y, int ink, const char* text) {
    setTableInk(0, ink);
    printTextAt(x, y, "%s", text);
}

// A label in its own ink; where that ink does not stand out from the glass behind it (Men 16 and
// AFVs 179 of the default palette), it stands on a light grey backing instead.
void printReadableLabel(int x, int y, int ink, const char* text) {
    const int16_t saved = gTextBackground;
    // Samples the glass just left of the label, before the text is drawn; a negative reading
    // counts as unknown and adds no backing.
    const int behind = gfxReadPixel(paneFor(gCurrentPane), x - 3, y + 3);
    // With luminances 0.20 and 0.05 the ratio is 0.25 / 0.10 = 2.5, below 3, so the label gets the
    // backing.
    if (behind >= 0 && inkContrast(ink, behind) < 3.0) gTextBackground = 8;
    printInk(x, y, ink, text);
    gTextBackground = saved;
}

// Drawn on the whole-screen pane, which starts at the play area.
void drawReport() {
    const ScenarioRec& s = gScenario;
    const GfxFont title = fontByName("tqfont1");
    const GfxFont body = gFonts[kFont1].data ? gFonts[kFont1] : gDefaultFont;
    gCurrentPane = kPaneScreen;
    gTextBackground = -1;
    selectFont(title);
    printInk(230, 60, 242, "BATTLE REPORT");
    selectFont(body);
    setTableInk(0, 13);
    printTextAt(199, 85, "   %-15.15s   %-15.15s", nationShortName(s.nation[0]),
                nationShortName(s.nation[1]));
    printInk(199, 95, 14, "  Player 1 Losses   Player 2 Losses");
    printInk(199, 105, 13, "  battle : total    battle : total");
    struct Row {
        int y;
        const char* label;
        int ink;
        int group; // 0: men
    };
    static constexpr Row kRows[7] = {{120, "Men", 16, 0},           {130, "Artillery", 27, 3},
                                     {140, "Soft Vehicles", 17, 6}, {150, "APCs", 67, 2},
                                     {160, "AFVs", 179, 1},         {170, "Air Transports/Helos", 40, 9},
                                     {180, "Aircraft", 118, 8}};
    for (const Row& r : kRows) {
        printReadableLabel(70, r.y, r.ink, r.label);
        // Filled in printing order: battle and total for side 0, then battle and total for side 1.
        int v[4];
        if (r.group == 0) {
            v[0] = s.menLostBattle[0];
            v[1] = s.menLostTotal[0];
            v[2] = s.menLostBattle[1];
            v[3] = s.menLostTotal[1];
        } else {
            v[0] = s.lossesBattle[0][r.group];
            v[1] = s.lossesTotal[0][r.group];
            v[2] = s.lossesBattle[1][r.group];
            v[3] = s.lossesTotal[1][r.group];
        }
        // The figures stand in the ink of the "battle : total" heading over them: some row inks
        // (Men 16, AFVs 179) are too dim on the glass for figures.
        setTableInk(0, 13);
        printTextAt(220, r.y, "%5d : %5d     %5d : %5d", v[0], v[1], v[2], v[3]);
    }
    printInk(70, 250, 14, "SCORE");
    setTableInk(0, 10);
    printTextAt(70, 260, "%-20s %6u ", nationShortName(s.nation[0]), static_cast<unsigned>(s.battleScore[0]));
    printTextAt(70, 270, "%-20s %6u ", nationShortName(s.nation[1]), static_cast<unsigned>(s.battleScore[1]));
    resetTextColours();
}

// The ids given here are the ones showBattleReport compares with the result of pollButtons, so the
// two must stay in step.
void addReportButtons() {
    struct Button {
        int id, x;
        const char *label, *hint;
    };
    static constexpr Button kButtons[4] = {
        {kEscId, 48, "Continue", "Exit this screen."},
        {kCmdPlayer1, 183, "Player 1", "View player one's units."},
        {kCmdPlayer2, 318, "Player 2", "View player two's units."},
        {kCmdViewMap, 453, "View Map", "Review the end of battle positions of both players"},
    };
    const GfxFont saved = gCurrentFont;
    selectFont(fontByName("tqfont1"));
    for (const Button& b : kButtons) {
        addShapeButton(&gBattleButtons, b.id, b.x, 400, gInterfaceShape, 8, "%s", b.label);
        setButtonHint(b.id, "%s", b.hint);
    }
    selectFont(saved.data ? saved : gDefaultFont);
}

// The panes as the start-up layout places them: the text viewers add the play area's origin to
// the whole-screen pane themselves, so they must not find it already moved there.
void restoreLayoutPanes() {
    for (int i : {5, 4, 3, 2, 1})
        setPaneRect(i, gLayout[i].x0, gLayout[i].y0, gLayout[i].x1, gLayout[i].y1);
    setPaneRect(kPaneMiniMap, gLayout[6].x0, gLayout[6].y0, gLayout[6].x1, gLayout[6].y1);
}

void showResultText() {
    restoreLayoutPanes();
    const ScenarioRec& s = gScenario;
    if (gCampNum == 0 || gCampNum == 1) {
        showScenarioText(battleResultTextNumber());
        return;
    }
    const int16_t r = s.battleResult;
    // Results -2 to 0 share variant 1, 1 gives variant 2 and 2 gives variant 3.
    const int variant = r <= 0 ? 1 : (r == 1 ? 2 : 3);
    showCampaignText(gCampNum, s.location + 1, variant, "Go on", false);
}

} // namespace

// Grades the scores from side 0's view: 2 or -2 for about eightfold, 1 or -1 for more than double,
// otherwise 0. The eightfold tests come before the double ones, which they would also satisfy.
// Thus 300 to 100 gives 1, and 200 to 100 gives 0.
int16_t battleResultForScores(uint32_t score0, uint32_t score1) {
    // Products in 64 bits: eight times a 32-bit score does not fit in 32.
    const uint64_t s0 = score0, s1 = score1;
    // Exactly eightfold counts here but not for side 1: 800 to 100 gives 2, while 100 to 800 gives
    // only -1. Two zero scores also meet this test.
    if (8 * s1 <= s0) return 2;
    if (2 * s1 < s0) return 1;
    if (8 * s0 < s1) return -2;
    if (2 * s0 < s1) return -1;
    return 0;
}

// Maps the stored result to text 1001 to 1005, with 1003 for a draw. The sign is flipped when
// gSideControl is 0, or when it is 2 or 3 outside a camp game and battlePhase is 9; a result of 2
// then gives 1001 instead of 1005.
int battleResultTextNumber() {
    const ScenarioRec& s = gScenario;
    const int i = s.battlePhase == 9 ? 1 : 0;
    const int16_t r0 = s.battleResult;
    int16_t result = r0;
    if ((gSideControl == 2 || gSideControl == 3) && gCamp == 0)
        result = i == 1 ? static_cast<int16_t>(-r0) : r0;
    else if (gSideControl == 0)
        result = static_cast<int16_t>(-r0);
    return 1003 + result;
}

// The year counts from 1900: 91 prints as 1991 and 103 as 2003. Text longer than cap is cut and
// still terminated.
void formatBriefingDate(char* out, size_t cap, int month, int year) {
    if (year >= 100)
        std::snprintf(out, cap, "Date: %d/20%.2d\n", month, year - 100);
    else
        std::snprintf(out, cap, "Date: %d/19%.2d\n", month, year);
}

// Beach takes precedence over river, and both over equal missions. On a beach or wide river a side
// that does not attack gets an empty string, which the briefing leaves unprinted.
const char* briefingMissionText(int16_t side) {
    static constexpr const char* kMission[4] = {"Assault", "Advance", "Delay", "Defend"};
    const ScenarioRec& s = gScenario;
    const uint8_t m = s.mission[side ? 1 : 0];
    const bool attacks = m == kMissionAssault || m == kMissionAdvance;
    if (gBeach) return attacks ? "Amphibious Landing" : "";
    if (gWideRiver) return attacks ? "River Crossing" : "";
    if (s.mission[0] == s.mission[1]) return "Meeting Engagement";
    return m < 4 ? kMission[m] : "";
}

void showBattleReport() {
    if (gQuitToMainMenu == 1 && !gCheatMode) return;
    clearActiveButtonLists();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    stopPaletteCycling();
    resetMouseState();

    ScenarioRec& s = gScenario;
    // Must be stored before showResultText, which reads it back from gScenario.
    s.battleResult = battleResultForScores(s.battleScore[0], s.battleScore[1]);

    ShapeButtonColours colours;
    bool redraw = true;
    while (!shellQuitRequested()) {
        if (redraw) {
            // A full redraw happens on entry and after the roster or map review, since those
            // screens replace the picture and the button list.
            redraw = false;
            setPanelPanes(&ox, &oy);
            clearButtonHints();
            setActiveButtonList(&gBattleButtons);
            showInterfaceShape("biglcd2.shp");
            loadInterfaceShapeFile("battle.shp");
            setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
            gCurrentPane = kPaneScreen;
            openButtonList(&gBattleButtons, 110, 330, -1, "");
            drawReport();
            addReportButtons();
            setActiveButtonList(&gBattleButtons);
            presentBackBuffer();
        }
        shellServiceMessages();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        if (id == kCmdPlayer1 || id == kCmdPlayer2) {
            closeButtonList(&gBattleButtons);
            // Command 1 opens side 0 and command 2 side 1.
            runUnitRoster(static_cast<int16_t>(id - 1), 0);
            redraw = true;
        } else if (id == kCmdViewMap) {
            closeButtonList(&gBattleButtons);
            runMapReview();
            redraw = true;
        } else if (id == kEscId) {
            break;
        } else {
            presentBackBuffer();
        }
    }
    closeButtonList(&gBattleButtons);
    // Reached by Continue and by a shell quit request alike, as both only end the loop.
    showResultText();
    drawTiledBackground(0);
    closeButtonList(&gBattleButtons);
}

void showBattleBriefing(int16_t side) {
    closeButtonList(&gBattleButtons);
    resetMouseState();
    const ScenarioRec& s = gScenario;
    const int16_t me = side ? 1 : 0;
    char place[31];
    // Copies a fixed 30 bytes and adds the terminator itself, so a name that fills the field still
    // ends properly.
    std::memcpy(place, s.locationName, 30);
    place[30] = 0;

    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    // The pane is offset from the screen origin, while the printing and frame lines below use
    // coordinates inside it; the frame's 260 and 80 follow from this size.
    setPaneRect(kPanePicture, ox + 200, oy + 200, ox + 461, oy + 281);
    gfxFillPane(paneFor(kPanePicture), 1);
    gCurrentPane = kPanePicture;
    gHoveredId = -1;
    const GfxFont saved = gCurrentFont;
    selectFont(fontByName("tqfont4"));
    gTextBackground = -1;
    setTableInk(0, 13);
    printTextAt(16, 16, "%s vs %s\n", nationShortName(s.nation[me]), nationShortName(s.nation[1 - me]));
    char date[32];
    formatBriefingDate(date, sizeof date, s.month, s.year);
    printTextAt(16, 26, "%s", date);
    printTextAt(16, 46, "Battle Location: %d", s.location);
    // The name keeps its column unless the number runs into it; glued on, both would be unreadable.
    const int nameX = gTextX + 4 > 120 ? gTextX + 4 : 120;
    // If the number ends at 118 the name starts at 122; if it ends at 100 the name stays at 120.
    printTextAt(nameX, 46, "%s ", place);
    printTextAt(16, 56, "Mission:");
    const char* mission = briefingMissionText(me);
    if (*mission) printTextAt(120, 56, "%s", mission);
    const GfxPane* p = paneFor(kPanePicture);
    gfxLine(p, 0, 0, 260, 0, 8);
    gfxLine(p, 0, 80, 260, 80, 8);
    gfxLine(p, 0, 0, 0, 80, 8);
    gfxLine(p, 260, 0, 260, 80, 8);
    resetTextColours();
    selectFont(saved.data ? saved : gDefaultFont);
    updateScreen();
    // Blocks for the whole three seconds; no buttons are polled meanwhile.
    waitMilliseconds(3000);
    resetMouseState();
}
