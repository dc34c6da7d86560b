/*
 * Lets the players set up a single battle: nations, missions, who controls, buys and deploys, map
 * type, visibility, water and date. showBattleSetupScreen sets the defaults and then loops;
 * drawSetupScreen rebuilds the whole screen from the current state, and applySetupCommand turns a
 * button id into a change of that state. Most choices live in globals and gScenario, while the
 * mission choice, the player the flag grid serves and the control bits are locals handed to both.
 * Since nothing is updated in place on the screen, each change must be followed by a redraw. A
 * cancelled battle is reported by gMoveInterrupted set to 1.
 */
#include "frontend/battle_setup.h"

#include <algorithm>

#include "battleui/battle_state.h"
#include "battleui/prefs_screen.h"
#include "frontend/battle_driver.h"
#include "frontend/location.h"
#include "frontend/nation_dates.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/security.h"
#include "frontend/startup.h"
#include "mapgen/location_table.h"
#include "mapview/nation.h"
#include "rules/fire_state.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/pbem.h"
#include "state/random.h"
#include "state/state.h"

// Each row holds the caption, side 0's mission and side 1's mission; mission 0 is the assault. The
// order matters: button ids 170 to 174 index it, the hints and marks in drawSetupScreen run
// parallel to it, and chooseBattleMissions counts on rows 1 to 3 having no assault.
const MissionChoice kMissionChoices[5] = {
    {"PLAYER 2 ASSAULTS PLAYER 1", 3, 0}, {"PLAYER 2 ADVANCES", 2, 1},          {"MEETING ENGAGEMENT", 1, 1},
    {"PLAYER 1 ADVANCES", 1, 2},          {"PLAYER 1 ASSAULTS PLAYER 2", 0, 3},
};
// Indexed by gWaterSetting, 0 to 3; the arrows stop at these ends, so a new name needs their limit
// and the clamp in drawSetupScreen changed too.
const char* const kWaterSettingNames[4] = {"NO MAJOR WATER", "WIDE RIVER (N to S)", "BEACH",
                                           "WIDE RIVER (Random)"};

namespace {
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

} // namespace

const char* setupHintName(int16_t n) {
    return gridHintName(n, "United Nations 3");
}

namespace {

// True for the first and last mission choices only. It decides whether the water setting is
// offered and whether it is kept on leaving.
bool sideAssaults() {
    return gScenario.mission[0] == 0 || gScenario.mission[1] == 0;
}

const char* nationName(int side) {
    return nationShortName(gScenario.nation[side & 1]);
}

const char* humanOrComputer(bool computer) {
    return computer ? "Computer" : "Human";
}

// The hint is a format that must take exactly two strings, the human or computer word first and
// then the nation. "%s Purchase %s" for a computer buyer thus begins "Computer Purchase" and ends
// with the nation's name.
void drawChoiceArea(int id, int x, int y, bool computer, const char* hint, const char* what) {
    drawShapeFrame(kPaneScreen, gInterfaceShape, computer ? 7 : 6, x, y);
    addClickArea(&gBattleButtons, id, x, y, x + 70, y + 28);
    setButtonHint(id, hint, humanOrComputer(computer), what);
}

// Expects choice in 0..4, since it indexes the captions unchecked. In bits, bit 0 is player 1 and
// bit 1 player 2, set for a computer.
void drawSetupScreen(int choice, int gridPlayer, int bits) {
    ScenarioRec& s = gScenario;
    // The screen's own font, the one the main menu hands over: the preferences screen, which this
    // screen opens, leaves the small one selected.
    ScopedFont font(kSpFont4);
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    gSideControl = sideControlCode(bits);
    clearActiveButtonLists();
    // The list is closed and built anew at each draw because its buttons vary: the water arrows
    // exist only while one side assaults.
    closeButtonList(&gBattleButtons);
    gCurrentPane = kPaneScreen;
    loadInterfaceShapeFile("battle.shp");
    showInterfaceShape("BIGLCD2.SHP");
    setHintBox(int(ox) + 66, int(oy) + 4, int(ox) + 572, int(oy) + 20);
    clearButtonHints();
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    addNationPickerGrid(setupHintName);

    setTableInk(0, 14);
    addImageButton(&gBattleButtons, 1000, 233, 310, gInterfaceShape, getNationPictureFrame(s.nation[0], 1),
                   0);
    setButtonHint(1000, "Set player 1 nationality (%s)", nationName(0));
    addImageButton(&gBattleButtons, 1001, 361, 310, gInterfaceShape, getNationPictureFrame(s.nation[1], 1),
                   0);
    setButtonHint(1001, "Set player 2 nationality (%s)", nationName(1));
    // The marker frame over the player whose nation the grid sets.
    const GfxPane* screen = paneFor(kPaneScreen);
    // Follows gridPlayer, which buttons 1000 and 1001 set; a flag clicked in the grid goes to the
    // framed player.
    const int mx = gridPlayer == 0 ? 231 : 359;
    gfxLine(screen, mx, 308, mx + 44, 308, 14);
    gfxLine(screen, mx, 338, mx + 44, 338, 14);
    gfxLine(screen, mx, 308, mx, 338, 14);
    gfxLine(screen, mx + 44, 308, mx + 44, 338, 14);

    // The two players' columns: control, purchase and deployment, each human or computer.
    for (int p = 0; p < 2; ++p) {
        // The ids pair up as 180/182, 380/382 and 480/482 for players 1 and 2, and
        // applySetupCommand has a case for each, so both places must change together.
        const int x = p == 0 ? 40 : 548;
        printTextAt(x, 272, "PLAYER %d", p + 1);
        drawChoiceArea(p == 0 ? 180 : 182, x, 284, (bits >> p) & 1, "%s %s, press to change", nationName(p));
        printTextAt(x, 332, "PURCHASE");
        drawChoiceArea(p == 0 ? 380 : 382, x, 344, gCompBuy[p] != 0, "%s Purchase %s", nationName(p));
        printTextAt(x, 392, "DEPLOY");
        drawChoiceArea(p == 0 ? 480 : 482, x, 404, gCompDeploy[p] != 0, "%s Deploy %s", nationName(p));
    }

    // The mission pairs: the caption over a strip of five segments, the chosen one lit.
    printCentred(403, 282, 233, 272, "%s", kMissionChoices[choice].caption);
    static const char* const kHints[5] = {"%s Assaults %s", "%s Advances vs %s",
                                          "Meeting Engagement between %s and %s", "%s Advances vs %s",
                                          "%s Assaults %s"};
    static const char* const kMarks[5] = {"<<", "<", "<>", ">", ">>"};
    for (int c = 0; c < 5; ++c) {
        // Segments are 34 wide. For the middle one, c = 2, x0 is 301: the fill covers 302 to 333,
        // which leaves a gap between neighbours, while the click area runs from 301 to 334.
        const int x0 = 233 + c * 34;
        for (int y = 286; y < 304; ++y)
            gfxLine(screen, x0 + 1, y, x0 + 32, y, c == choice ? 14 : 8);
        printCentred(x0 + 34, 304, x0, 286, "%s", kMarks[c]);
        addClickArea(&gBattleButtons, 170 + c, x0, 286, x0 + 33, 304);
        // The first two choices have player 2 attacking, so its nation fills the first place in
        // the hint. The meeting engagement names player 1 first.
        const bool player2First = c < 2;
        setButtonHint(170 + c, kHints[c], nationName(player2First ? 1 : 0), nationName(player2First ? 0 : 1));
    }

    if (sideAssaults()) {
        // Keeps the index inside the four names whatever value gWaterSetting holds.
        const int w = std::clamp<int>(gWaterSetting, 0, 3);
        printTextAt(412, 306, "WATER CONDITIONS");
        printTextAt(412, 318, "%s", kWaterSettingNames[w]);
        addShapeButton(&gBattleButtons, 1902, 412, 332, gInterfaceShape, 275, "%s", "");
        setButtonHint(1902, "current setting is %s, press to increment", kWaterSettingNames[w]);
        addShapeButton(&gBattleButtons, 1903, 432, 332, gInterfaceShape, 280, "%s", "");
        setButtonHint(1903, "current setting is %s, press to decrement", kWaterSettingNames[w]);
    }

    printTextAt(140, 350, "MAP TYPE");
    addShapeButton(&gBattleButtons, 151, 140, 362, gInterfaceShape, 253, "%s", "Custom");
    setButtonHint(151, "%s", "Use a Custom Battle Map");
    addShapeButton(&gBattleButtons, 150, 245, 362, gInterfaceShape, 253, "%s", "Random");
    setButtonHint(150, "%s", "Use a Random Generated Battle Map");
    // Relies on the ids standing next to each other: 0 gives 150, Random, and 1 gives 151, Custom.
    // The chosen button is made inactive, since pressing it again would change nothing.
    const int current = 150 + gCustomMap;
    setButtonState(&gBattleButtons, current, 2); // selected: pressed, which a hover leaves alone
    setButtonInactive(&gBattleButtons, current, 1);
    redrawButton(&gBattleButtons, current, 0);

    printTextAt(380, 350, "MAP SIZE");
    // Height comes before width. The button opens the preferences screen, as PREFERENCES does,
    // because the size cannot be changed here.
    addShapeButton(&gBattleButtons, 209, 380, 362, gInterfaceShape, 253, "%dx%d", gMaxY, gMaxX);
    setButtonHint(209, "MAP SIZE = %d High by %d Wide.  Press to change these numbers in Preferences.", gMaxY,
                  gMaxX);

    printTextAt(140, 396, "VISIBILITY");
    printTextAt(140, 410, "%d", s.visibility);
    addShapeButton(&gBattleButtons, 1900, 180, 408, gInterfaceShape, 275, "%s", "");
    setButtonHint(1900, "visibility is %d, press to increase", s.visibility);
    addShapeButton(&gBattleButtons, 1901, 200, 408, gInterfaceShape, 280, "%s", "");
    setButtonHint(1901, "visibility is %d, press to decrease", s.visibility);

    printTextAt(250, 396, "BATTLE DATE");
    // Months count from 1. The clamp comes before the subtraction, so a month of 0 shows as
    // January instead of reading before the table.
    const char* month = kMonthNames[std::clamp<int>(s.month, 1, 12) - 1];
    // Years count from 1900: 99 prints as 1999, and 105 leaves 5, which the two-digit format pads
    // to 2005.
    if (s.year < 100)
        printTextAt(250, 410, "%s 19%d", month, s.year);
    else
        printTextAt(250, 410, "%s 20%.2d", month, s.year - 100);
    // Month, year and decade, each an up and a down arrow.
    static const struct {
        // The ids are the date cases of applySetupCommand. Frame 275 serves the arrows that go
        // forward and 280 those that go back, as with visibility and water.
        int id, x, frame;
        const char* hint;
    } kDate[6] = {{202, 380, 275, "Next Month"},  {201, 396, 280, "Previous Month"},
                  {240, 420, 275, "Next Year"},   {239, 436, 280, "Previous Year"},
                  {238, 460, 275, "Next Decade"}, {237, 476, 280, "Previous Decade"}};
    for (const auto& d : kDate) {
        addShapeButton(&gBattleButtons, d.id, d.x, 408, gInterfaceShape, d.frame, "%s", "");
        setButtonHint(d.id, "%s", d.hint);
    }
    printTextAt(382, 396, "M");
    printTextAt(422, 396, "Y");
    printTextAt(462, 396, "D");

    addShapeButton(&gBattleButtons, 197, 140, 446, gInterfaceShape, 253, "%s", "PREFERENCES");
    setButtonHint(197, "%s", "Go to the Preference Menu");
    addShapeButton(&gBattleButtons, 198, 270, 446, gInterfaceShape, 253, "%s", "EXIT");
    setButtonHint(198, "%s", "Cancel this battle");
    addShapeButton(&gBattleButtons, 199, 400, 446, gInterfaceShape, 253, "%s", "CONTINUE");
    setButtonHint(199, "%s", "Build this battle");
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}
} // namespace

// Draws a random visibility weighted towards the lower and middle values, with a small chance of a
// clear day. The sum of three draws starts it, up to four bonuses may follow, and a low result may
// be replaced outright. Draws of 4, 11 and 6 give 31; one bonus of 8 makes it 39.
uint8_t drawSetupVisibility() {
    // Each draw has its own statement because C++ leaves the order of calls within one sum open;
    // this way the same seed gives the same result.
    const int16_t a = randomBelow(10);
    const int16_t b = randomBelow(20);
    const int16_t c = randomBelow(10);
    int v = a + b + c + 10;
    for (int i = 0; i < 2; ++i) {
        const int16_t chance = randomOneTo(5);
        // Passes for 3, 4 and 5, three chances in five; the second pair of tries has one in two.
        if (chance > 2) {
            const int16_t add = randomOneTo(10);
            v += add;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int16_t chance = randomOneTo(2);
        if (chance == 1) {
            const int16_t add = randomOneTo(10);
            v += add;
        }
    }
    // One low result in six is thrown away for a high one: x = 10 and y = 9 give 89.
    if (v < 55) {
        const int16_t chance = randomOneTo(6);
        if (chance == 1) {
            const int16_t x = randomOneTo(10);
            const int16_t y = randomBelow(10);
            v = x + y + 70;
        }
    }
    return static_cast<uint8_t>(v);
}

void chooseBattleMissions(int choice) {
    gScenario.mission[0] = kMissionChoices[choice].mission0;
    gScenario.mission[1] = kMissionChoices[choice].mission1;
    // The middle three choices have no assault, so the water goes back to none. Changing from one
    // assault to the other keeps the setting.
    if (choice >= 1 && choice <= 3) gWaterSetting = 0;
}

// Applies one button id to the set-up. It draws nothing: the caller redraws afterwards. The
// pointers are the screen's own locals, which the next draw reads.
void applySetupCommand(int id, int* choice, int* gridPlayer, int* bits) {
    ScenarioRec& s = gScenario;
    // Flag buttons are sorted out before the switch; a negative result means the id is not one of
    // them.
    const int16_t gridNation = pickerNationOfButton(id);
    if (gridNation >= 0) {
        // A nation whose flag is not shown at this date cannot be picked.
        if (pickerNationShown(gridNation)) s.nation[*gridPlayer & 1] = static_cast<uint8_t>(gridNation);
        return;
    }
    switch (id) {
    case 1000:
    case 1001:
        *gridPlayer = id - 1000;
        break;
    case 170:
    case 171:
    case 172:
    case 173:
    case 174:
        *choice = id - 170;
        chooseBattleMissions(*choice);
        break;
    // The bits and gPlayerIsComputer hold the same fact and must change together. From the default
    // bits of 2, this button gives 3, both sides computer.
    case 180:
        *bits ^= 1;
        gPlayerIsComputer[0] = *bits & 1;
        break;
    case 182:
        *bits ^= 2;
        gPlayerIsComputer[1] = (*bits >> 1) & 1;
        break;
    case 380:
        gCompBuy[0] ^= 1;
        break;
    case 382:
        gCompBuy[1] ^= 1;
        break;
    case 480:
        gCompDeploy[0] ^= 1;
        break;
    case 482:
        gCompDeploy[1] ^= 1;
        break;
    case 150:
        gCustomMap = 0;
        break;
    case 151:
        gCustomMap = 1;
        break;
    case 1900:
        // The sum is an int, so it is held to 99 before it is narrowed to the field. Visibility
        // stops at 1 and 99 and does not wrap.
        s.visibility = static_cast<uint8_t>(std::min(s.visibility + 1, 99));
        break;
    case 1901:
        s.visibility = static_cast<uint8_t>(std::max(s.visibility - 1, 1));
        break;
    case 1902:
        gWaterSetting = static_cast<int16_t>(std::min(gWaterSetting + 1, 3));
        break;
    case 1903:
        gWaterSetting = static_cast<int16_t>(std::max(gWaterSetting - 1, 0));
        break;
    case 201:
        // The month wraps within the same year: back from January gives December of that year. The
        // clamp is then told the direction of the step, 0 for back and 1 for forward.
        s.month = static_cast<uint8_t>(s.month <= 1 ? 12 : s.month - 1);
        clampBattleMonthToNations(0);
        break;
    case 202:
        s.month = static_cast<uint8_t>(s.month >= 12 ? 1 : s.month + 1);
        clampBattleMonthToNations(1);
        break;
    case 237:
    case 238:
    case 239:
    case 240: {
        const int step = (id == 237 || id == 238) ? 10 : 1;
        const bool up = id == 238 || id == 240;
        // Holds the year to 1946..2020. A decade up from 115 would be 125 and becomes 120; working
        // in int keeps a step from wrapping in the 8-bit field.
        s.year = static_cast<uint8_t>(std::clamp(int(s.year) + (up ? step : -step), 46, 120));
        clampBattleDateToNations(up ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

// Starts from fixed defaults each time, so choices from an earlier set-up do not carry over; the
// nations and the date come from gScenario as it stands. It returns when the player continues,
// cancels or closes the window.
void showBattleSetupScreen() {
    ScenarioRec& s = gScenario;
    takePreferredMapSize(true); // held to 20..160 x 20..200 as at start-up
    clearActiveButtonLists();
    s.visibility = drawSetupVisibility();
    readGameIniGame();
    // Missions 1 and 1 are the meeting engagement, row 2 of the table. The choice is not worked
    // out from the missions, so the two defaults must agree.
    s.mission[0] = s.mission[1] = 1;
    int choice = 2;
    gRulesSwitch = 0;
    gCustomMap = 0;
    gPlayerIsComputer[0] = 0;
    gPlayerIsComputer[1] = 1;
    // Player 2 is the computer, matching the two gPlayerIsComputer values just set.
    int bits = 2;
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    gPurchaseMode = 1;
    gWideRiverRandom = 0;
    gWaterSetting = 0;
    gLightLevel = 5;
    gSetupUrban = -1;
    gUrbanDensity = 0;
    int gridPlayer = 0;
    resetMouseState();
    // The date is made to suit the nations before the first draw, as the date decides which flags
    // the grid lets a player pick.
    clampBattleDateToNations(0);
    drawTiledBackground(0);

    bool redraw = true;
    for (;;) {
        // Seeded anew on each pass, so the random numbers drawn after this screen depend on when
        // the player leaves it.
        seedRandomFromClock();
        shellServiceMessages();
        if (shellQuitRequested()) { // a closed window cancels the battle as EXIT does
            gMoveInterrupted = 1;
            break;
        }
        if (redraw) {
            drawSetupScreen(choice, gridPlayer, bits);
            redraw = false;
        }
        updateScreen();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        if (id == 198) {
            gMoveInterrupted = 1;
            break;
        }
        if (id == 199) break;
        // Both buttons open the preferences screen, which covers this one; the background has to
        // be tiled again before the redraw.
        if (id == 197 || id == 209) {
            runPreferencesScreen(1, 1);
            drawTiledBackground(0);
            redraw = true;
        } else if (id > 0 && id != kEscId) {
            // Escape is ignored, so it cannot cancel the battle by accident. Other ids cause a
            // redraw even when no case matches them.
            applySetupCommand(id, &choice, &gridPlayer, &bits);
            redraw = true;
        }
        presentBackBuffer();
    }
    // Set again here because a window closed just after a click leaves the loop before the redraw
    // that would have set it. From here on the steps run after a cancel too.
    gSideControl = sideControlCode(bits);
    if (!sideAssaults()) gWaterSetting = 0;
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    keepSideControlInEmail();
    // Copied after the loop, since the flags can be changed until the last click.
    gHomeNation[0] = s.nation[0];
    gHomeNation[1] = s.nation[1];
    gCapturedMode = 0;
}
