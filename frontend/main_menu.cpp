/*
 * Runs the main menu: it shows one list of saved games, e-mail games, scenarios, tournaments or
 * user campaigns, with a text preview for scenarios and user campaigns, and starts what the player
 * selects. The loop polls a button id, offers it first to the list commands, then to the commands
 * that open screens or battles, and last to the selection step, which asks for a redraw. A redraw
 * also resets the globals of any loaded game before the buttons are built again. MainMenuState
 * carries the list, page, selected row and text offset between these steps. Leaving the loop shows
 * a closing quotation.
 */
#include "frontend/main_menu.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/mission_plan.h"
#include "battleui/orders_helpers.h"
#include "battleui/prefs_screen.h"
#include "frontend/battle_driver.h"
#include "frontend/security.h"
#include "frontend/campaign_hooks.h"
#include "frontend/clear_side.h"
#include "frontend/encyclopaedia.h"
#include "frontend/purchase.h"
#include "frontend/report.h"
#include "frontend/scenario_editor.h"
#include "frontend/screen_frame.h"
#include "frontend/startup.h"
#include "mapgen/generator.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "mapview/textpages.h"
#include "rules/reinforce.h"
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
#include "state/helpers.h"
#include "state/map_edges.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/recorder.h"
#include "state/state.h"

namespace {

constexpr const char* kVersionText = "1.0";
// A list row's button id is 500 plus its place on the page, so the slot is firstSlot + id - 500:
// with firstSlot 25, id 503 stands for slot 28.
constexpr int kRowFirst = 500, kRowLast = 549;
constexpr int kPrevious = 600, kNext = 601, kBeginning = 700, kMore = 701;
constexpr int kPhaseTournamentStart = 222;
constexpr int kBasicSecurity = 333;

GfxFont titleFont() {
    return fontByName("tqfont4");
}
GfxFont rowFont() {
    return fontByName("tqfont1");
}

// The six live counters: loads, quits and failed checks of both players.
void clearLiveSecurityCounters() {
    for (int p = 0; p < 2; ++p)
        gPbemCounters.loads[p] = gPbemCounters.quits[p] = gPbemCounters.fails[p] = 0;
}

void shapeButtonColours(ButtonRec*) {
    useMenuButtonColours();
}

void backToTiles() {
    drawTiledBackground(0);
}

// A shape button of the menu: frame 0 of the interface shapes, the shape-button colours, no key.
void menuButton(int id, int x, int y, const char* label, const char* hint) {
    addShapeButton(&gBattleButtons, id, x, y, gInterfaceShape, 0, "%s", label);
    setButtonDrawHook(&gBattleButtons, id, shapeButtonColours);
    setButtonHint(id, "%s", hint);
}

void addMenuButtons(const MainMenuState& m) {
    enum Mode { kNormal, kCampaign, kBoth };
    struct MenuButton {
        int id, x, y;
        Mode mode;
        const char* label;
        const char* hint;
    };
    // Entries may share a position when their modes differ, since one of the two modes is drawn at
    // a time: EXIT and CANCEL both stand at 454, 413. An entry marked kBoth needs a place of its
    // own.
    static constexpr MenuButton kButtons[] = {
        {201, 190, 348, kNormal, "SCENARIOS", "Switch to scenarios"},
        {202, 322, 348, kNormal, "CAMPAIGNS", "Switch to campaigns"},
        {801, 322, 348, kCampaign, "GENERATE", "Generate a campaign"},
        {203, 58, 348, kCampaign, "EDIT CAMPAIGN", "Edit the selected User campaign"},
        {998, 454, 348, kBoth, "HELP", "Go to the help screen"},
        {4, 58, 381, kNormal, "BATTLE", "Build and play a battle"},
        {100, 190, 381, kBoth, "PREFERENCES", "Set game preferences"},
        {204, 322, 381, kBoth, "ENCYCLOPAEDIA", "Go to the Encyclopaedia"},
        {6, 454, 381, kNormal, "EDITOR", "Build, Edit and Save Custom Scenarios"},
        {999, 454, 413, kNormal, "EXIT", "Exit the Game and Return to your Desktop"},
        {205, 454, 413, kCampaign, "CANCEL", "Cancel Campaign mode and return to main screen"},
    };
    // The cycling button offers the list that pressing it shows.
    static constexpr MenuButton kCycle[3] = {
        {200, 58, 348, kNormal, "SAVED GAMES", "Switch to saved games"},
        {8, 58, 348, kNormal, "PBEM GAMES", "Switch to PBEM Games"},
        {9, 58, 348, kNormal, "TOURNAMENTS", "Switch to Tournament Scenarios"},
    };
    const Mode mode = m.campaignMode ? kCampaign : kNormal;
    if (mode == kNormal) {
        const int16_t id = menuCycleButton(m.cycleCounter);
        const MenuButton& c = kCycle[id == 8 ? 1 : (id == 9 ? 2 : 0)];
        menuButton(c.id, c.x, c.y, c.label, c.hint);
    }
    for (const MenuButton& b : kButtons)
        if (b.mode == kBoth || b.mode == mode) menuButton(b.id, b.x, b.y, b.label, b.hint);
    menuButton(101, 58, 413, "START",
               m.campaignMode ? "Start the selected User Campaign" : "Start selection");
}

// The slot rows and the text buttons are plain text in the list rows' colours.
void plainRows(bool on) {
    gButtonStyleOverride = {};
    gButtonStyleOverride.on = on ? 1 : 0;
    gButtonStyleOverride.drawHook = on ? menuRowColours : nullptr;
}

void addTextPageButton(int id, int x, const char* label, const char* hint) {
    plainRows(true);
    addTextButtonAt(id, x, 330, &gBattleButtons, "%s", label);
    plainRows(false);
    setButtonHint(id, "%s", hint);
}

void drawPreview(MainMenuState& m, int32_t ox, int32_t oy) {
    // Cleared first so that MORE finds nothing to advance to when no preview is drawn.
    m.nextOffset = -1;
    if (m.selectedRow < 0) return;
    const int slot = m.firstSlot + m.selectedRow - kRowFirst;
    char file[64];
    // Slot 7 reads tqscn007.txt or Ucamp007.txt. The other lists have no text and return with
    // nextOffset still -1.
    if (m.listKind == kMenuScenarios)
        std::snprintf(file, sizeof file, "scenarios\\tqscn%3.3d.txt", slot);
    else if (m.listKind == kMenuUserCampaigns)
        std::snprintf(file, sizeof file, "campaigns/Ucamp%.3d.txt", slot);
    else
        return;
    if (m.textOffset < 0) m.textOffset = 0;
    m.nextOffset = drawTextFilePage(file, ox + 320, oy + 60, ox + 530, oy + 345, false, m.textOffset);
    // A text of one page gets neither button. On a longer one MORE shows while a further page
    // follows, and BEGINNING takes over on the last page, where the offset is above 0.
    if (m.textOffset > 0 && m.nextOffset == kTextPageEnd)
        addTextPageButton(kBeginning, 420, "BEGINNING", "Show text from the start");
    else if (m.nextOffset >= 0 && m.nextOffset < kTextPageEnd)
        addTextPageButton(kMore, 380, "MORE", "Show more text");
}

void rebuildMenu(MainMenuState& m) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    // Has to come before the buttons are added, because it clears the button hints along with the
    // state of any loaded game.
    resetToNoLoadedGame();
    openLcdScreen("zevopen.shp", "BIGLCD2.SHP", 210, 330, &ox, &oy);
    gTextBackground = -1;
    selectFont(titleFont());
    setTableInk(0, 58);
    printTextAt(250, 442, "%s", "WinTQZEV ");
    setTableInk(0, 14);
    printTextAt(250 + textWidth("WinTQZEV "), 442, "%s", kVersionText);
    selectFont(rowFont());
    setTableInk(0, 13);
    addMenuButtons(m);
    plainRows(true);
    runLoadListPanel(&gBattleButtons, m.listKind, m.firstSlot);
    plainRows(false);
    drawPreview(m, ox, oy);
    // The rows were added anew above, so the selected one has to be given its state and inactive
    // flag again.
    if (m.selectedRow >= 0) {
        setButtonState(&gBattleButtons, m.selectedRow, 2);
        setButtonInactive(&gBattleButtons, m.selectedRow, 1);
        redrawButton(&gBattleButtons, m.selectedRow, 1);
    }
    updateScreenForPane(kPaneScreen);
    selectFont(titleFont());
    setTableInk(0, 10);
    m.redraw = 0;
}

// The e-mail security check of a loaded e-mail game: true when the game may start.
bool passesPbemSecurity(int slot) {
    if (!pbemSecurityCheckNeeded()) return true;
    // A differing count or an opponent's reload is shown to the player but still lets the game
    // start; other failures stop it. A result without a message gets the fallback text.
    const int result = checkPbemSecurity(slot);
    if (result == kPbemPassed) return true;
    const char* text = pbemResultMessage(result);
    showStripMessageUntilKeyOrClick(text ? text : "Security - Cause unknown\n");
    return result == kPbemCountsDiffer || result == kPbemOpponentReloaded;
}

void notAvailable() {
    showStripMessage("Campaigns are not available\n", true);
}

void runGeneratedCampaignHook() {
    if (gCampaignHooks.runGeneratedCampaign)
        gCampaignHooks.runGeneratedCampaign();
    else
        notAvailable();
}

void runUserCampaignHook(int16_t number) {
    if (gCampaignHooks.runUserCampaign)
        gCampaignHooks.runUserCampaign(number);
    else
        notAvailable();
}

// A saved or e-mail game just loaded from the slot: hand it to the driver that continues it.
void resumeLoadedGame(int slot) {
    if (gScenario.campaignBattle == 0) {
        gEmailSlot = static_cast<int16_t>(slot);
        // The control screen is needed in one case: a computer side deploys and no password is
        // set. With no password for player 1 and no computer deploying, or with any password at
        // all, control is fixed at 2.
        const bool computerDeploys = gCompDeploy[0] != 0 || gCompDeploy[1] != 0;
        if (!pbemPasswordSet(0) && !computerDeploys)
            gSideControl = 2;
        else if (pbemAnyPassword())
            gSideControl = 2;
        else
            showPlayerControlScreen(-1);
        prepareUnitsAfterLoad();
        setBattleHintBox();
        runBattle();
    } else {
        gSideControl = 1;
        setBattleHintBox();
        showPlayerControlScreen(-1);
        prepareUnitsAfterLoad();
        switch (gCampNum) {
        case 1:
            runGeneratedCampaignHook();
            break;
        case 4:
            if (gCampaignHooks.runLongCampaign)
                gCampaignHooks.runLongCampaign();
            else
                notAvailable();
            break;
        case 3:
            // The menu reset sets gUsrCampNum to 0, so the number is taken back from the loaded
            // scenario before the hook gets it.
            gUsrCampNum = static_cast<int16_t>(gScenario.userCampaignNumber);
            runUserCampaignHook(gUsrCampNum);
            break;
        default:
            break; // other kinds of campaign battle have no driver
        }
    }
    backToTiles();
}

void startScenario(int slot) {
    if (!loadScenarioSlot(slot)) return;
    showPlayerControlScreen(-11);
    gScenario.scenarioBattle = 1;
    prepareUnitsAfterLoad();
    holdReinforcementsOffMap();
    setBattleHintBox();
    runBattle();
    gScenario.scenarioBattle = 0;
    backToTiles();
}

void startTournament(int slot) {
    if (!loadTournamentSlot(slot)) return;
    gScenario.scenarioBattle = 1;
    // Both sides are set to human, and the same choice is written to gEmail as well as to the live
    // globals; a change to one set needs the other.
    gPlayerIsComputer[0] = gPlayerIsComputer[1] = 0;
    gPresetForces = 1;
    gScenario.battlePhase = kPhaseTournamentStart;
    gEmail.sideControl = 2;
    gEmail.playerIsComputer[0] = gEmail.playerIsComputer[1] = 0;
    gEmail.controlChosen = 1;
    gSideControl = 2;
    gScenario.tournamentMarker[0] = gScenario.tournamentMarker[1] = 9788;
    countUnits(-1);
    prepareUnitsAfterLoad();
    holdReinforcementsOffMap();
    // Player 1 must protect the game: the tournament goes to player 2 by e-mail, so the security
    // menu comes back until a password is set (a closed window ends it).
    do {
        showSecurityMenu(0);
    } while (!pbemPasswordSet(0) && !shellQuitRequested());
    // Reached without a password only when the window was closed, in which case no battle is
    // started.
    if (!pbemPasswordSet(0)) return;
    gEmailSlot = static_cast<int16_t>(slot);
    updatePbemLedger(slot, 0, 0, 0);
    runSaveGameList(true);
    setBattleHintBox();
    runBattle();
    gScenario.scenarioBattle = 0;
    backToTiles();
}

void startSelection(MainMenuState& m) {
    const int slot = m.firstSlot + m.selectedRow - kRowFirst;
    gMusicWanted = 1;
    switch (m.listKind) {
    case kMenuSavedGames:
        if (loadSavedGameSlot(slot, false)) resumeLoadedGame(slot);
        break;
    case kMenuEmailGames:
        if (loadSavedGameSlot(slot, true)) {
            gEmailSlot = static_cast<int16_t>(slot);
            // A refused check leaves the game loaded but not started; the redraw that follows
            // START resets it.
            if (passesPbemSecurity(slot)) resumeLoadedGame(slot);
        }
        break;
    case kMenuScenarios:
        startScenario(slot);
        break;
    case kMenuUserCampaigns:
        gScenario.campaignBattle = 0;
        gScenario.battlePhase = 0;
        runUserCampaignHook(static_cast<int16_t>(slot));
        gCamp = 0;
        backToTiles();
        break;
    case kMenuTournaments:
        startTournament(slot);
        break;
    default:
        break;
    }
    gMusicWanted = 0;
}

// The commands that open another screen or driver; false for the menu's own commands.
bool dispatchCommand(MainMenuState& m, int id) {
    switch (id) {
    case 4:
        gMusicWanted = 1;
        clearLiveSecurityCounters();
        gScenario.battlePhase = 0;
        setBattleHintBox();
        runBattle();
        backToTiles();
        gMusicWanted = 0;
        return true;
    case 6:
        gEditorMode = 1;
        setBattleHintBox();
        showScenarioEditor();
        backToTiles();
        gEditorMode = 0;
        return true;
    case 100:
        runPreferencesScreen(1, 1);
        takePreferredMapSize(true); // held to the sizes a map can have, as at start-up
        backToTiles();
        return true;
    case 204:
        showEncyclopaedia();
        // Loads the first side's nation again, so the tables match the scenario whatever nation
        // was looked up last.
        loadNationOob(gScenario.nation[0]);
        backToTiles();
        return true;
    case 998:
        showHelpScreen(kHelpMain);
        backToTiles();
        return true;
    case 801:
        gMusicWanted = 1;
        gCamp = 1;
        gCampNum = 1;
        gScenario.battlePhase = 0;
        gScenario.campaignBattle = 0;
        readPreferencesFile();
        runGeneratedCampaignHook();
        backToTiles();
        stopMusic();
        gMusicWanted = 0;
        return true;
    case 203:
        if (m.selectedRow >= 0) {
            const int slot = m.firstSlot + m.selectedRow - kRowFirst;
            if (gCampaignHooks.editUserCampaign)
                gCampaignHooks.editUserCampaign(static_cast<int16_t>(slot));
            else
                notAvailable();
            backToTiles();
        }
        return true;
    case 101:
        if (m.selectedRow >= 0) startSelection(m);
        return true;
    case 802:
        // Reachable only by its id: the menu has no button for it.
        if (gCampaignHooks.showPbemCampaignMenu)
            gCampaignHooks.showPbemCampaignMenu();
        else
            notAvailable();
        backToTiles();
        return true;
    default:
        return false;
    }
}

} // namespace

bool pbemSecurityCheckNeeded() {
    // Needs a password of either player, and is waived altogether in the basic mode.
    return pbemAnyPassword() && gPBEMMode != kBasicSecurity;
}

void menuRowColours(ButtonRec*) {
    useGeneratorButtonColours(); // the list rows' and text buttons' preset
}

// Maps the counter to the list the cycling button offers next: 0 gives saved games, 1 e-mail games
// and 2 tournaments, and any other value falls back to saved games.
int16_t menuCycleButton(int32_t cycleCounter) {
    switch (cycleCounter) {
    case 1:
        return 8;
    case 2:
        return 9;
    default:
        return 200;
    }
}

// Handles the commands that change which list or page is shown and returns true for them, so
// runMainMenu does not pass them on. It changes m alone; the redraw is requested by
// applyMenuSelection, which must be called afterwards.
bool applyMenuListCommand(MainMenuState& m, int id) {
    auto showList = [&](int16_t kind, uint8_t campaign, bool cycles) {
        m.listKind = kind;
        m.firstSlot = 0;
        m.textOffset = 0;
        m.campaignMode = campaign;
        // SCENARIOS and CAMPAIGNS advance the counter too, not just the cycling button. At 2 the
        // next step wraps to 0, so the button moves from TOURNAMENTS back to SAVED GAMES. CANCEL
        // passes false and leaves the counter where it was.
        if (cycles && ++m.cycleCounter > 2) m.cycleCounter = 0;
    };
    switch (id) {
    case 200:
        showList(kMenuSavedGames, 0, true);
        return true;
    case 201:
        showList(kMenuScenarios, 0, true);
        return true;
    case 202:
        showList(kMenuUserCampaigns, 1, true);
        return true;
    case 8:
        showList(kMenuEmailGames, 0, true);
        return true;
    case 9:
        showList(kMenuTournaments, 0, true);
        return true;
    case 205:
        showList(kMenuSavedGames, 0, false);
        return true;
    case kPrevious:
        // Goes back 25 slots and stops at the first: from 10 the result is -15, which is raised to
        // 0.
        m.firstSlot = static_cast<int16_t>(m.firstSlot - 25);
        if (m.firstSlot < 0) m.firstSlot = 0;
        return true;
    case kNext:
        m.firstSlot = static_cast<int16_t>(m.firstSlot + 25);
        return true;
    case kBeginning:
        m.textOffset = 0;
        return true;
    case kMore:
        // The page layout answers the next page's start; nothing follows past the end.
        if (m.nextOffset >= 0 && m.nextOffset < kTextPageEnd) m.textOffset = m.nextOffset;
        return true;
    default:
        return false;
    }
}

void applyMenuSelection(MainMenuState& m, int id) {
    // Ids from 700 up keep the selection, so BEGINNING and MORE can page through the same preview.
    // START (101) and EDIT CAMPAIGN (203) lose it, which is why this function has to run after
    // dispatchCommand has read the row.
    if (m.selectedRow >= 0 && id != -1 && id < kBeginning) {
        if (findButton(&gBattleButtons, m.selectedRow)) {
            setButtonState(&gBattleButtons, m.selectedRow, 0);
            setButtonInactive(&gBattleButtons, m.selectedRow, 0);
        }
        m.selectedRow = -1;
    }
    if (id >= kRowFirst && id <= kRowLast) {
        m.selectedRow = static_cast<int16_t>(id);
        m.textOffset = 0;
        if (findButton(&gBattleButtons, id)) {
            setButtonState(&gBattleButtons, id, 2);
            setButtonInactive(&gBattleButtons, id, 1);
            redrawButton(&gBattleButtons, id, 1);
        }
        // These two lists have a text preview that must change with the row. In the other lists
        // marking the button is enough, so the full rebuild and its reset are avoided.
        if (m.listKind == kMenuScenarios || m.listKind == kMenuUserCampaigns) m.redraw = 1;
    } else if (id != -1) {
        m.redraw = 1;
    }
}

// Puts the shared game state back to that of a program with nothing loaded. rebuildMenu calls it
// on each redraw, so whatever a battle, load or failed start leaves in these globals is gone
// before the next choice; a value that should outlive a menu redraw must not be cleared here.
void resetToNoLoadedGame() {
    gEndGameRequest = 0;
    clearLiveSecurityCounters();
    gPlannedEntryTurn = 1;
    gPlannedBombardTurn = 0;
    gScenario.scenarioBattle = 0;
    gScenario.reserved472 = 0;
    gScenario.campaignBytes473[0] = gScenario.campaignBytes473[1] = 0;
    gMapSidesLocked = 0;
    gCampNum = 0;
    gCamp = 0;
    gScenario.deployLine[0] = gScenario.deployLine[1] = 0;
    clearPbemPassword(0);
    clearPbemPassword(1);
    gPresetForces = 0;
    clearMap();
    removeSideUnits(0);
    removeSideUnits(1);
    if (gCampaignHooks.clearUserCampaign) gCampaignHooks.clearUserCampaign();
    gUsrCampNum = 0;
    gViewX = gViewY = 0;
    freeRecorderStream(0);
    freeRecorderStream(1);
    stopPaletteCycling();
    clearButtonHints();
    // Assigning a fresh object resets the whole e-mail record at once, side control and computer
    // flags included.
    gEmail = PbemPasswords{};
    gScenario.currentTurn = 0;
    // A battle left for the main menu is over once the menu is back: later battles show their
    // reports and a user campaign plays past its first battle.
    gQuitToMainMenu = 0;
    requestMiniMapRefresh();
    std::memset(gNameUsed, 0, sizeof gNameUsed);
}

void runMainMenu() {
    MainMenuState m;
    restorePalette();
    stampLedgerFileTime();
    backToTiles();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    bool leave = false;
    while (!leave && !shellQuitRequested()) {
        shellServiceMessages();
        // The rebuild comes before polling so that the ids read next belong to the buttons on
        // screen.
        if (m.redraw) rebuildMenu(m);
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id != -1) selectFont(titleFont());
        if (id == 999) {
            leave = true;
        } else if (!applyMenuListCommand(m, id)) {
            const bool other = dispatchCommand(m, id);
            (void)other; // any other id (ESC included) only redraws
        }
        applyMenuSelection(m, id);
        presentBackBuffer();
    }
    closeButtonList(&gBattleButtons);
    showExitScreen();
    stopAllSounds();
}

void showExitScreen() {
    // Seeding from the clock lets the quotation vary between runs; the draw picks one of
    // endquote1.txt to endquote100.txt.
    seedRandomFromClock();
    const int16_t q = randomOneTo(100);
    char file[64];
    std::snprintf(file, sizeof file, "game data/text/endquote%d.txt", q);
    // Five passes half a second apart repaint the whole screen with one more dot each time, from
    // none at n = 0 to four at n = 4. With the final wait the screen stays for about 4.5 seconds.
    for (int n = 0; n < 5; ++n) {
        shellServiceMessages();
        backToTiles();
        selectFont(fontByName("tqfont7"));
        setTableInk(0, 13);
        gTextBackground = -1;
        drawTextFilePage(file, 20, 20, gScreenWidth - 120, 400, false, 0);
        // The closing line is placed on the whole screen, not the play area.
        setPaneRect(kPanePicture, 0, 0, gScreenWidth, gScreenHeight);
        // Kept and put back because the next pass draws the quotation in the pane that was current
        // before.
        const int32_t saved = gCurrentPane;
        gCurrentPane = kPanePicture;
        selectFont(fontByName("tqfont8"));
        setTableInk(0, 11);
        printTextAt(20, gScreenHeight - 100, "Closing Down %.*s", n, ".....");
        gCurrentPane = saved;
        presentBackBuffer();
        waitMilliseconds(500);
    }
    waitMilliseconds(2000);
}
