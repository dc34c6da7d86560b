/*
 * Shows the list of long campaigns and resumes one already under way. The choice screen redraws
 * its title for each campaign clicked but ends only by EXIT or a program quit, both answering -1,
 * so the set-up path never reaches a battle. A campaign whose campaignBattle is set bypasses the
 * screen and goes to the loop shared with the generated campaign.
 */
#include "campaign/long_campaign.h"

#include "battleui/battle_state.h"
#include "campaign/generated.h"
#include "frontend/location.h"
#include "mapgen/location_table.h"
#include "mapview/panels.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {
struct LongCampaign {
    // Serves as button id and as choice value. It is not the row index: the second row has id 7,
    // so lookups compare ids.
    int16_t id;
    const char* label;
    const char* hint;
    const char* title;
};
// Top to bottom as the screen lists them.
constexpr LongCampaign kCampaigns[7] = {
    {1, "First Persian Gulf War", "Play the First Persian Gulf War (1980-84)",
     "LONG CAMPAIGN SETUP - First Persian Gulf War (Iran-Iraq)"},
    {7, "Second Persian Gulf War", "Second Persian Gulf War (1991) Mini-Campaign",
     "LONG CAMPAIGN SETUP - Second Persian Gulf War Mini-Campaign (Kuwait 1991)"},
    {2, "USSR in Afghanistan", "Play as USSR in Afghanistan Campaign (1978-84)",
     "LONG CAMPAIGN SETUP - USSR Afghanistan Campaign"},
    {3, "NATO-WARPACT Central Front", "World War 3 'what if' - NATO Central Front",
     "LONG CAMPAIGN SETUP - NATO-WARPACT Central Front Campaign"},
    {4, "Arab-Israeli War 1948", "1st Arab-Israeli War 1948",
     "LONG CAMPAIGN SETUP - Arab-Israeli War 1948 Campaign"},
    {5, "Arab-Israeli War 1967", "2nd Arab-Israeli War 1967",
     "LONG CAMPAIGN SETUP - Arab-Israeli War 1967 Campaign"},
    {6, "Arab-Israeli War 1972", "3rd Arab-Israeli War 1972",
     "LONG CAMPAIGN SETUP - Arab-Israeli War 1972 Campaign"},
};
// Must stay outside 1 to 7, or the screen would take EXIT for a campaign.
constexpr int kIdExit = 198;

void drawChoice(int16_t choice) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setActiveButtonList(&gBattleButtons);
    // Every redraw closes the old list and opens a new one, so buttons do not pile up from one
    // click to the next.
    closeButtonList(&gBattleButtons);
    loadInterfaceShapeFile("battle.shp");
    gCurrentPane = kPaneScreen;
    drawActionMenuFrame(kPaneScreen, 3, false);
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    gTextBackground = -1;
    setTableInk(0, 14);
    printTextAt(36, 50, "%s", longCampaignTitle(choice));
    setTableInk(0, 242);
    // The notice is wider than the glass in the screen font; the condensed small font keeps it in.
    {
        ScopedFont narrow(kFont2);
        printTextAt(36, 70,
                    "(NB - Long Campaigns are NOT IMPLEMENTED in V1 - the list is for demo purposes ONLY!)");
    }
    resetTextColours();
    for (int i = 0; i < 7; ++i) {
        const LongCampaign& c = kCampaigns[i];
        // Rows stand 15 apart, from 100 for the first to 190 for the seventh.
        addTextButtonAt(c.id, 150, 100 + 15 * i, &gBattleButtons, "%s", c.label);
        setButtonHint(c.id, "%s", c.hint);
    }
    addShapeButton(&gBattleButtons, kIdExit, 457, 370, gInterfaceShape, 8, "EXIT");
    setButtonHint(kIdExit, "Cancel this selection");
    updateScreenForPane(kPaneScreen);
}
} // namespace

const char* longCampaignTitle(int16_t choice) {
    // Searches by id and falls through to the default title, so no value of choice can index
    // outside the table.
    for (const LongCampaign& c : kCampaigns)
        if (c.id == choice) return c.title;
    return "LONG CAMPAIGN SETUP - None chosen";
}

int16_t showLongCampaignChoice() {
    // The screen opens with the NATO-WARPACT title, whose id is 3.
    int16_t choice = 3;
    bool redraw = true;
    resetMouseState();
    while (!shellQuitRequested()) {
        shellServiceMessages();
        // Drawn only on entry and after a click; the other passes just poll, refresh the status
        // line and present.
        if (redraw) {
            drawChoice(choice);
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        presentBackBuffer();
        if (id == kIdExit) break;
        if (id >= 1 && id <= 7) {
            choice = int16_t(id);
            redraw = true;
        }
    }
    // Reached by EXIT and by a program quit alike, so the buttons never outlive the screen.
    closeButtonList(&gBattleButtons);
    return -1;
}

bool showLongCampaignSetup() {
    return showLongCampaignChoice() >= 1;
}

void resetBattleMapFlags() {
    // prepareBattle calls this before choosing the missions; called afterwards it would wipe out a
    // wide river they had just set.
    gLocationUrban = 0;
    gBeach = 0;
    gWideRiver = 0;
    gWideRiverRandom = 0;
    clearPlaceName();
}

void runLongCampaign() {
    ScenarioRec& g = gScenario;
    // Zero means no campaign is under way, and only then is the state cleared for a new one.
    if (g.campaignBattle == 0) {
        uint8_t air[2];
        beginNewCampaign(4, air);
        gLocationUrban = 0;
        gWideRiver = 0;
        gBeach = 0;
        clearPlaceName();
        if (!showLongCampaignSetup()) return;
        // No long campaign can be chosen; should one ever be, its air strikes come back here.
        gAirControl[0] = air[0];
        gAirControl[1] = air[1];
        return;
    }
    runCampaignBattles(true);
    releaseCampaignPreferences();
}
