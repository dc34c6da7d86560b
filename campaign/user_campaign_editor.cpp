/*
 * Edits a user campaign: a table of nodes, each with a linked scenario, five following nodes and
 * its points, plus the campaign's own settings. editUserCampaign() supplies the prompts, loads the
 * record through open() and then loops: drawEditor() builds the buttons, and choose() turns a
 * pressed id into a change of gUserCampaign or of the view. Picking an empty node switches the
 * screen to the scenario list, and linkScenario() completes the link. Edits stay in memory until
 * SAVE writes the record, but a node's scenario file is written as soon as it is linked.
 */
#include "campaign/user_campaign_editor.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "campaign/slot_page.h"
#include "campaign/user_campaign.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/screen_frame.h"
#include "mapview/nation.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/state.h"
#include "state/titles.h"

namespace {
constexpr const char* kNoName = "A Campaign With No Name";
constexpr int kRows = 25;
// The last full page of nodes: 974 + 24 is node 998. The slot list ends one later, at slot 999.
constexpr int kLastPage = 974;
constexpr int kLastListPage = 975;

const char* const kLinkPrompts[5] = {
    "Node to branch to if decisively beaten : ", "Node to branch to on a marginal loss : ",
    "Node to branch to if a draw : ", "Node to branch to if a marginal victory : ",
    "Node to branch to if a decisive victory: "};
// In the order of nodeNext, results -2..+2. The bases jump from 400 to 700 because ids from 500 to
// 601 belong to the scenario list.
const int kLinkBase[5] = {300, 400, 700, 800, 900};

// Gives the result index of a link button, or -1 for an id outside the five blocks of 100: 712
// gives 2, the draw column.
int linkColumn(int id) {
    for (int k = 0; k < 5; ++k)
        if (id >= kLinkBase[k] && id < kLinkBase[k] + 100) return k;
    return -1;
}

// The node a row id stands for, or -1 past the last node.
int nodeOfRow(int16_t page, int row) {
    // The id blocks are 100 wide but a page has 25 rows, so callers must check for -1 before
    // indexing the record. Page 974 with row 24 gives 998; row 25 would give -1.
    const int n = page + row;
    return n >= 0 && n < kUserNodes ? n : -1;
}
} // namespace

// The pointer may lead into gUserCampaign, so its text changes when the record is renamed, cleared
// or loaded again.
const char* userCampaignDisplayName() {
    return gUserCampaign.campaignName[0] ? gUserCampaign.campaignName : kNoName;
}

void UserCampaignEditor::open(int16_t campaignNumber, uint8_t defaultNation) {
    number = clampUserCampaignNumber(campaignNumber);
    readUserCampaignFile(number);
    // A missing or refused file leaves the record zeroed, so an empty name marks a new campaign.
    // Only then are the default nation and node 0's starting points filled in; a loaded campaign
    // keeps its own values.
    if (gUserCampaign.campaignName[0] == 0) {
        gUserCampaign.playerNation = defaultNation;
        gUserCampaign.nodeBuyPoints[0] = 1000;
        gUserCampaign.nodeSupportPoints[0] = 100;
    }
    gScenario.nation[0] = gUserCampaign.playerNation;
    gScenario.campDifficulty = 0;
    // The value 3 marks a user campaign; campaignScore() tests it before it counts money.
    gCampNum = 3;
    gScenario.userCampaignNumber = uint16_t(number);
    gUsrCampNum = number;
    page = 0;
    // In both selection and linkNode -1 means none. linkNode also picks the layout: below 0 the
    // node table is drawn, otherwise the scenario list.
    selection = -1;
    listPage = 0;
    linkNode = -1;
    leave = false;
}

// Applies one button press. The ids must match those given out by drawEditor() and
// showSlotListPage(), and row ids count from the page now shown. Each callback is tested before
// use, and a cancelled number or name prompt leaves its field as it was.
void UserCampaignEditor::choose(int id) {
    UserCampaignRec& r = gUserCampaign;
    int32_t value = 0;
    if (id == 2) {
        if (pickNation) r.playerNation = uint8_t(pickNation(r.playerNation));
        linkNode = -1;
    } else if (id == 3) {
        char name[32] = {};
        if (askName && askName("Input Campaign Name  : ", name, 30)) {
            // Cleared first, so that no letters of a longer old name remain and the field still
            // ends in a zero after 30 letters.
            std::memset(r.campaignName, 0, sizeof r.campaignName);
            std::memcpy(r.campaignName, name, strnlen(name, 30)); // the name field keeps 30 letters
        }
        linkNode = -1;
    } else if (id == 10) {
        // An empty name is saved as the name the screen shows, so the campaign exists in the list.
        if (r.campaignName[0] == 0) std::snprintf(r.campaignName, sizeof r.campaignName, "%s", kNoName);
        // Brought up to date before the write, because the count is part of the saved record.
        r.linkedNodeCount = countLinkedNodes(r);
        if (!writeUserCampaign(number) && notify) notify("Error: Unable to save this campaign");
        linkNode = -1;
    } else if (id == 49) {
        linkNode = -1;
    } else if (id == 50) {
        // A following node of 999 or more ends the campaign, so with this selection a click on a
        // link makes that result the last one.
        selection = 1000;
    } else if (id == 51) {
        // The page stops at 974, so paging is not symmetric at the end: NEXT goes from 950 to 974,
        // and PREVIOUS from there goes to 949.
        page = int16_t(page + kRows > kLastPage ? kLastPage : page + kRows);
    } else if (id == 52) {
        page = int16_t(page - kRows < 0 ? 0 : page - kRows);
    } else if (id == 53) {
        selection = -1;
    } else if (id >= 60 && id <= 63) {
        if (askNumber && askNumber("Enter new victory score : ", &value)) {
            // The record is packed, but these four fields lie at even offsets (36 to 42) of an
            // object aligned to 8, so plain uint16_t pointers can reach them. A field moved to an
            // odd offset could not be handled this way.
            uint16_t* levels[4] = {&r.marginalLossLevel, &r.drawLevel, &r.marginalVictoryLevel,
                                   &r.decisiveVictoryLevel};
            *levels[id - 60] = clampVictoryLevel(value);
        }
    } else if (id == 64) {
        if (askNumber &&
            askNumber("Enter new divisor (1000-> 1 VP added per 1000 buy points left) : ", &value))
            r.buyPointDivisor = clampBuyPointDivisor(value);
    } else if (id == 65) {
        // Any value but 1 counts as OPEN, so the first press on an odd value makes it FIXED.
        r.coreType = r.coreType == 1 ? 0 : 1;
    } else if (id >= 200 && id < 300) {
        const int n = nodeOfRow(page, id - 200);
        if (n < 0) return;
        // A filled node is emptied, an empty one opens the scenario list. Emptying resets the
        // name, the linked flag and the five links to 0; the points, air strikes and battle
        // settings stay, and the node's scenario file is not touched here.
        if (r.nodeName[n][0]) {
            std::memset(r.nodeName[n], 0, sizeof r.nodeName[n]);
            r.nodeLinked[n] = 0;
            std::memset(r.nodeNext[n], 0, sizeof r.nodeNext[n]);
        } else {
            linkNode = int16_t(n);
        }
    } else if (linkColumn(id) >= 0) {
        const int k = linkColumn(id);
        linkNode = -1;
        const int n = nodeOfRow(page, id - kLinkBase[k]);
        if (n < 0) return;
        // A selection replaces the prompt and stays set, so one target can be put into many links.
        // With selection 1000 on page 50, id 712 stores 1000 in nodeNext[62][2].
        if (selection >= 0) {
            r.nodeNext[n][k] = clampNodeLink(selection);
        } else if (askNumber && askNumber(kLinkPrompts[k], &value)) {
            r.nodeNext[n][k] = clampNodeLink(value);
        }
    } else if (id >= 500 && id < 600) {
        // Slot ids count only while a node waits for its scenario. On list page 25, id 503 links
        // slot 28.
        if (linkNode >= 0) linkScenario(int16_t(listPage + id - 500));
    } else if (id == 600) {
        listPage = int16_t(listPage - kRows < 0 ? 0 : listPage - kRows);
    } else if (id == 601) {
        listPage = int16_t(listPage + kRows > kLastListPage ? kLastListPage : listPage + kRows);
    } else if (id >= 1000 && id < 1100) {
        const int n = nodeOfRow(page, id - 1000);
        if (n >= 0) selection = int16_t(n);
    } else if (id >= 1100 && id < 1400) {
        // The three blocks start at multiples of 100, so the remainder is the row: 1207 is row 7
        // of the support column. The block then decides which field is asked for.
        const int n = nodeOfRow(page, id % 100);
        linkNode = -1;
        if (n < 0) return;
        if (id < 1200) {
            // The points are capped at 50000 but may be negative; userCampaignCorePoints() later
            // takes the magnitude of node 0's value.
            if (askNumber && askNumber("Amount of buy points (0-> game default) : ", &value))
                r.nodeBuyPoints[n] = clampNodePoints(value);
        } else if (id < 1300) {
            if (askNumber && askNumber("Amount of support troop buy points (0-> game default) : ", &value))
                r.nodeSupportPoints[n] = clampNodePoints(value);
        } else if (askNumber &&
                   askNumber("Amount of air strikes (-1[=use preferences value] or 0[=none] to 50) : ",
                             &value)) {
            r.nodeAirStrikes[n] = clampNodeAirStrikes(value);
        }
    } else if (id == kEscId) {
        // Leaves without writing the record, so changes since the last SAVE are not in the
        // campaign file.
        leave = true;
    }
}

// Links a scenario slot to the waiting node in a fixed order: load it, write it as the node's
// file, then copy its settings into the record. Either failure returns before the record changes
// and leaves linkNode set, so the list stays open for another choice. The campaign record itself
// still needs SAVE.
void UserCampaignEditor::linkScenario(int16_t slot) {
    UserCampaignRec& r = gUserCampaign;
    const int n = linkNode;
    if (n < 0 || n >= kUserNodes) return;
    if (!readSaveFile(kSaveScenario, slot, 0, nullptr)) {
        if (notify) notify("Error: Unable to load this scenario file");
        return;
    }
    readScenarioTitle(slot);
    // Set after the load and before the write, so that the node's file belongs to this campaign
    // whatever number the loaded scenario held.
    gScenario.userCampaignNumber = uint16_t(number);
    if (!writeSaveFile(kSaveCampaignNode, number, n, nullptr)) {
        if (notify) notify("Error: Unable to save this campaign link");
        return;
    }
    // These copies describe the battle as it was when linked; a later change to the scenario slot
    // does not reach the node until it is linked again.
    const ScenarioRec& g = gScenario;
    r.nodeOpponent[n] = g.nation[1];
    r.nodeTurnLimit[n] = g.turnLimit;
    r.nodeMissions[n][0] = g.mission[0];
    r.nodeMissions[n][1] = g.mission[1];
    r.nodeWideRiver[n] = gWideRiver;
    r.nodeBeach[n] = gBeach;
    r.nodeVisibility[n] = g.visibility;
    r.nodeMonth[n] = g.month;
    r.nodeYear[n] = g.year;
    r.nodeDeployLine[n][0] = g.deployLine[0];
    r.nodeDeployLine[n][1] = g.deployLine[1];
    r.nodeLinked[n] = 1;
    std::memset(r.nodeName[n], 0, sizeof r.nodeName[n]);
    // At most 31 letters and the closing zero fill the 32-byte field. choose() and drawEditor()
    // tell a filled node from an empty one by this name, not by nodeLinked.
    std::snprintf(r.nodeName[n], sizeof r.nodeName[n], "%.31s", gScenarioTitle);
    char message[64];
    // Campaign 7 and node 12 are reported as C007s012.dat.
    std::snprintf(message, sizeof message, "Scenario saved as : C%.3ds%.3d.dat", number, n);
    if (notify) notify(message);
    linkNode = -1;
}

namespace {
bool screenAskNumber(const char* prompt, int32_t* value) {
    char buf[40] = {};
    gCurrentPane = kPaneHint;
    // On a cancelled prompt the caller's value is left alone, so choose() stores nothing.
    if (!promptText(kPaneHint, buf, prompt, true, 30, 8, 4, nullptr)) return false;
    *value = parseInteger(buf);
    return true;
}

// The caller's buffer must hold maxLength + 1 bytes; choose() passes 32 for a limit of 30.
bool screenAskName(const char* prompt, char* out, int maxLength) {
    char buf[40] = {};
    gCurrentPane = kPaneHint;
    if (!promptText(kPaneHint, buf, prompt, true, maxLength, 8, 4, nullptr)) return false;
    std::snprintf(out, size_t(maxLength) + 1, "%s", buf);
    return true;
}

// The picker is given only index 0, so the current nation goes in through gScenario.nation[0].
// This pickNation is the front end's function, while in choose() the same name is the editor's
// callback.
int16_t screenPickNation(int16_t current) {
    gScenario.nation[0] = uint8_t(current);
    return int16_t(pickNation(0));
}

void screenNotify(const char* message) {
    showUserCampaignPopup(message, false);
}

// The format must take exactly one int. The hint goes through "%s", so a percent sign in it would
// be shown as it is.
void addRowButton(int id, int x, int y, const char* hint, const char* format, int value) {
    addTextButtonAt(id, x, y, &gBattleButtons, format, value);
    setButtonHint(id, "%s", hint);
}

// Draws the whole screen anew from the editor's state and the record. The editor is const here,
// but the record is not: an empty campaign name and the count of linked nodes are filled in on the
// way.
void drawEditor(const UserCampaignEditor& e) {
    UserCampaignRec& r = gUserCampaign;
    int32_t ox = 0, oy = 0;
    openLcdScreen("battle.shp", "BIGLCD2.SHP", 110, 330, &ox, &oy);
    gTextBackground = -1;
    addImageButton(&gBattleButtons, 2, 560, 40, gInterfaceShape, getNationPictureFrame(r.playerNation, 1), 0);
    setButtonHint(2, "Pick a nation for this campaign, currently %s", nationShortName(r.playerNation));
    if (r.campaignName[0] == 0) std::snprintf(r.campaignName, sizeof r.campaignName, "%s", kNoName);
    setTableInk(0, 14);
    printTextAt(178, 35, "Linked Scenario Array for Campaign #%.4d", e.number);
    // The screen takes the small list font, so that a full scenario name ends before the links.
    const GfxFont savedFont = gCurrentFont;
    if (gFonts[kFont1].data) selectFont(gFonts[kFont1]);
    // The two layouts offer different buttons, so while the scenario list is open there is no
    // SAVE, EXIT or paging of nodes.
    if (e.linkNode < 0) {
        addTextButtonAt(3, 55, 55, &gBattleButtons, "%.31s", r.campaignName);
        setButtonHint(3, "%s", "Name the campaign");
        addShapeButton(&gBattleButtons, 10, 510, 380, gInterfaceShape, 8, "SAVE");
        setButtonHint(10, "%s", "Save the campaign data");
        addShapeButton(&gBattleButtons, kEscId, 510, 410, gInterfaceShape, 8, "EXIT");
        setButtonHint(kEscId, "%s", "Exit the campaign editor");
        setTableInk(0, 14);
        printTextAt(335, 380, "Victory Conditions:");
        printTextAt(220, 380, "Campaign Type:");
        // The order must follow ids 60..64 in choose(): the four levels, then the divisor.
        const uint16_t levels[5] = {r.marginalLossLevel, r.drawLevel, r.marginalVictoryLevel,
                                    r.decisiveVictoryLevel, r.buyPointDivisor};
        const char* const labels[5] = {"ML Level", "== Level", "MV Level", "DV Level", "BPR Div"};
        const char* const hints[5] = {"Change the score to achieve a MARGINAL LOSS for the campaign",
                                      "Change the score to achieve a DRAW for the campaign",
                                      "Change the score to achieve a MARGINAL VICTORY for the campaign",
                                      "Change the score to achieve a DECISIVE VICTORY for the campaign",
                                      "Change the VP allocated for remaining buy points (0=ignore)"};
        const int ys[5] = {390, 400, 410, 420, 435};
        for (int k = 0; k < 5; ++k) {
            printTextAt(335, ys[k], "%s", labels[k]);
            addRowButton(60 + k, 390, ys[k], hints[k], "%.4d", levels[k]);
        }
        addTextButtonAt(65, 225, 400, &gBattleButtons, "%s", r.coreType == 1 ? "FIXED Core" : "OPEN Core");
        setButtonHint(65, "%s", "Change the Campaign to a 'Fixed Core' or 'Open Core' Campaign");
        setTableInk(0, 14);
        const char* const heads[9] = {"Node                Scenario Name",
                                      " DL",
                                      " ML",
                                      "<-==+>",
                                      " MV",
                                      " DV",
                                      "Build",
                                      "Support",
                                      "Flights"};
        // These positions must agree with the x values of the row buttons below; the five link
        // columns start at 315 and stand 30 apart.
        const int headX[9] = {55, 315, 345, 375, 405, 435, 475, 515, 560};
        for (int k = 0; k < 9; ++k)
            printTextAt(headX[k], 73, "%s", heads[k]);
        for (int i = 0; i < kRows; ++i) {
            const int n = e.page + i;
            if (n >= kUserNodes) break;
            const int y = 90 + 10 * i;
            addRowButton(1000 + i, 55, y, "Select this number, then click on a scenario link to change it",
                         "%.3d", n);
            addTextButtonAt(200 + i, 80, y, &gBattleButtons, "%.31s",
                            r.nodeName[n][0] ? r.nodeName[n] : "-------------- No Scenario --------------");
            setButtonHint(200 + i, "%s",
                          "Link a scenario to this spot in the campaign. Press again to delete link.");
            const char* const linkHints[5] = {"Change the scenario link for decisive loss result",
                                              "Change the scenario link for marginal loss result",
                                              "Change the scenario link for a draw result",
                                              "Change the scenario link for a marginal victory result",
                                              "Change the scenario link for a decisive victory result"};
            // Row 4 of the marginal victory column gets id 804 at x 405.
            for (int k = 0; k < 5; ++k)
                addRowButton(kLinkBase[k] + i, 315 + 30 * k, y, linkHints[k], "%.4d", r.nodeNext[n][k]);
            addRowButton(1100 + i, 475, y, "Select this to change buy points for this scenario node", "%.5d",
                         int(r.nodeBuyPoints[n]));
            addRowButton(1200 + i, 515, y,
                         "Select this to change battle support points for this scenario node", "%.5d",
                         int(r.nodeSupportPoints[n]));
            addRowButton(1300 + i, 560, y,
                         "Select this to change the air strike number for this scenario node", "%.2d",
                         r.nodeAirStrikes[n]);
        }
        addTextButtonAt(50, 45, 360, &gBattleButtons, "%s", "1000 -> End Campaign");
        setButtonHint(50, "%s",
                      "Select this number, then click on a scenario link to end the campaign at that point");
        addTextButtonAt(51, 255, 360, &gBattleButtons, "%s", "NEXT");
        setButtonHint(51, "%s", "-> To next page of scenario nodes");
        // PREVIOUS is left out on the first page, while NEXT is drawn on the last one too, where
        // choose() holds the page at 974.
        if (e.page > 0) {
            addTextButtonAt(52, 285, 360, &gBattleButtons, "%s", "PREVIOUS");
            setButtonHint(52, "%s", "<- To previous page of scenario nodes");
        }
        if (e.selection >= 0) {
            addTextButtonAt(53, 45, 370, &gBattleButtons, "Clear Selection (%d)", e.selection);
            setButtonHint(53, "%s", "Clear selection ");
        }
    } else {
        addTextButtonAt(49, 50, 400, &gBattleButtons, "%s", "CANCEL scenario selection");
        setButtonHint(49, "%s", "<- To previous page of scenario nodes");
        // The list must start at the same listPage that choose() adds to the row, or a click would
        // link another slot than the one shown.
        showSlotListPage(1, e.listPage);
        // Only the waiting node keeps its row, at the place it has in the table, so the player
        // sees which node is being filled.
        const int row = e.linkNode - e.page;
        if (row >= 0 && row < kRows) {
            addTextButtonAt(200 + row, 80, 90 + 10 * row, &gBattleButtons, "%.31s",
                            "-------------- No Scenario --------------");
            setButtonState(&gBattleButtons, 200 + row, 2);
            setButtonInactive(&gBattleButtons, 200 + row, 1);
        }
    }
    // Puts back the font used before the small one; if that had no data, the default font is
    // selected instead.
    selectFont(savedFont.data ? savedFont : gDefaultFont);
    r.linkedNodeCount = countLinkedNodes(r);
    presentBackBuffer();
}
} // namespace

void editUserCampaign(int16_t number) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    readGameIniGame();
    UserCampaignEditor e;
    // The callbacks let UserCampaignEditor change the record without knowing the screen; these
    // versions ask in the hint pane and report in a pop-up that closes by itself.
    e.askNumber = screenAskNumber;
    e.askName = screenAskName;
    e.pickNation = screenPickNation;
    e.notify = screenNotify;
    // The nation is passed by value as the default for a new campaign, because open() then
    // overwrites gScenario.nation[0].
    e.open(number, gScenario.nation[0]);
    const int16_t savedBackground = gTextBackground;
    bool redraw = true;
    while (!e.leave) {
        // A request to quit leaves at once, without saving or asking.
        if (shellQuitRequested()) break;
        if (redraw) drawEditor(e);
        redraw = false;
        shellServiceMessages();
        const int id = pollButtons(true);
        updateStatusLine(0, false);
        if (id > 0) {
            e.choose(id);
            // The buttons depend on the page, the selection and the record, so the screen is
            // rebuilt after a press, but not on idle passes.
            redraw = true;
        }
        updateScreen();
    }
    // drawEditor() sets the text background to -1 on each draw, so the value from before the loop
    // is put back here.
    gTextBackground = savedBackground;
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}
