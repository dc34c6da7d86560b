#include "saveui/save_screens.h"

#include <cstdio>
#include <cstring>

#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/container.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/titles.h"

SaveUiHooks gSaveUiHooks = {};
int16_t gEmailSlot = 0;

namespace {

constexpr int kRows = 25;
constexpr int kIdPrevious = 100;
constexpr int kIdNext = 101;
constexpr int kIdFirstRow = 2;
constexpr int kPictureRows = 93;
// Faces of "BATTLE.SHP": frame 0 is a whole-screen backdrop, so the rows and the page buttons
// have their own frames.
constexpr int kRowFrame = 258;
constexpr int kPageFrame = 253;

ButtonListRec sList; // the screens' one button list

void origin(int32_t* x, int32_t* y) {
    getScreenOrigin(x, y);
}

void drawPictureStrip() {
    int row[3];
    pictureStripRow(randomBelow(kPictureRows), row);
    int32_t ox, oy;
    origin(&ox, &oy);
    const int ys[3] = {130, 225, 320};
    for (int i = 0; i < 3; ++i)
        showUnitPhoto(row[i], static_cast<int>(ox) + 80, static_cast<int>(oy) + ys[i]);
}

// A title without the generated mark, for showing.
void shownTitle(const char* title, const char* empty, char* out, size_t cap) {
    std::snprintf(out, cap, "%s", title[0] ? title : empty);
    size_t n = std::strlen(out);
    if (n && out[n - 1] == kGeneratedTitleMark) out[n - 1] = 0;
}

struct ListStyle {
    const char* heading;
    int headingX;
    int exitX, nextX;
    int lastFirst; // NEXT is offered while first is below it
    bool tiled;    // the scenario screens lie on the tiled background
    bool mapLabels;
    int rowY0;
    int rowIdBase;
};

void drawListFrame(const ListStyle& s) {
    setActiveButtonList(nullptr);
    loadInterfaceShapeFile("BATTLE.SHP");
    showInterfaceShape("BIGLCD.SHP");
    gCurrentPane = kPaneScreen;
    openButtonList(&sList, 0, 0, -1, "");
    setActiveButtonList(&sList);
    printAtInColour(s.headingX, 45, &gTextColours[2], "%s", s.heading);
}

// The rows, 14 pixels apart, are plain text buttons: a shape button of frame 0 takes the frame's
// size, and in the default battle shapes that is a whole-screen backdrop, so the first row would
// cover every other and each save would go to slot 0.
void addRow(const ListStyle& s, int r, int slot, const char* label) {
    const int y = s.rowY0 + 14 * r;
    printTextAt(300, y, "%3.3d", slot);
    addShapeButton(&sList, s.rowIdBase + r, 333, y, gInterfaceShape, kRowFrame, "%s", label);
}

void addPageButtons(const ListStyle& s, int first) {
    if (first > 0)
        addShapeButton(&sList, kIdPrevious, 333, 423, gInterfaceShape, kPageFrame, "%s",
                       s.mapLabels ? "Previous" : "PREVIOUS");
    if (first < s.lastFirst)
        addShapeButton(&sList, kIdNext, s.nextX, 423, gInterfaceShape, kPageFrame, "%s",
                       s.mapLabels ? "Next" : "NEXT");
    addShapeButton(&sList, kEscId, s.exitX, 423, gInterfaceShape, kPageFrame, "%s",
                   s.mapLabels ? "Exit" : "EXIT");
}

// Reads a slot's title into the family's buffer and gives the label to show.
using TitleFn = void (*)(int slot, char* label, size_t cap);

// One page of rows from `first`, each labelled by `title`, and the page buttons.
void addRowPage(const ListStyle& s, int first, TitleFn title) {
    for (int r = 0; r < kRows; ++r) {
        char label[kTitleSize];
        title(first + r, label, sizeof label);
        addRow(s, r, first + r, label);
    }
    addPageButtons(s, first);
}

// The frame shared by the save screens and the map load screen. onRow returns true to leave.
template <typename OnRow> void runSlotList(const ListStyle& s, TitleFn title, OnRow onRow, int firstMax) {
    int32_t ox, oy;
    setPanelPanes(&ox, &oy);
    if (s.tiled) drawTiledBackground(0);
    drawPictureStrip();
    int first = 0;
    bool redraw = true;
    for (;;) {
        shellServiceMessages();
        if (shellQuitRequested()) break;
        if (redraw) {
            drawListFrame(s);
            addRowPage(s, first, title);
            redraw = false;
        }
        updateScreen();
        const int id = pollButtons(true);
        if (id == kEscId) break;
        if (id == kIdPrevious || id == kIdNext) {
            first += id == kIdNext ? kRows : -kRows;
            if (first < 0) first = 0;
            if (first > firstMax) first = firstMax;
            drawPictureStrip();
            redraw = true;
        } else if (id >= s.rowIdBase && id < s.rowIdBase + kRows) {
            if (onRow(first + id - s.rowIdBase)) break;
            redraw = true;
        }
    }
    closeButtonList(&sList);
    setActiveButtonList(nullptr);
    if (s.tiled) drawTiledBackground(0);
}

// Lets the player edit a title in a pop-up; false when it ends empty. Without a free pane the
// buffer is taken as it is.
bool editTitle(char* buffer, int32_t ox, int32_t oy, const char* prompt) {
    gCurrentPane = kPaneScreen;
    // The prompt shares its line with the first slot number at x 300: the condensed small font
    // ends it well before that.
    {
        ScopedFont narrow(kFont2);
        printTextAt(73, 70, "%s", prompt);
    }
    const int pane = openPopupPane(ox + 50, oy + 90, ox + 270, oy + 120);
    if (pane >= 0) {
        gfxFillPane(paneFor(pane), 12);
        gCurrentPane = pane;
        inputText(pane, buffer, false, 32, 4, 8, nullptr);
        closePopupPane(pane);
        gCurrentPane = kPaneScreen;
    }
    return buffer[0] != 0;
}

void saveTitleLabel(int slot, char* label, size_t cap, bool email) {
    readSaveTitle(slot, email);
    shownTitle(gSaveTitle, "-- Empty --", label, cap);
}

const ListStyle kGameList = {"SAVE GAME LIST", 396, 95, 470, 975, false, false, 70, kIdFirstRow};
const ListStyle kEmailList = {"PBEM GAME LIST", 396, 95, 470, 225, false, false, 70, kIdFirstRow};
const ListStyle kMapSaveList = {"SAVE MAP LIST", 400, 95, 470, 975, false, false, 70, kIdFirstRow};
const ListStyle kMapLoadList = {"LOAD MAP LIST ", 400, 110, 470, 975, false, true, 70, kIdFirstRow};
const ListStyle kScenarioSave = {"SCENARIO SAVE LIST", 380, 470, 196, 975, true, false, 70, kIdFirstRow};
const ListStyle kTournamentSave = {
    "TOURNAMENT SCENARIO SAVE LIST", 320, 470, 196, 975, true, false, 70, kIdFirstRow};

void mapLabel(int slot, char* label, size_t cap) {
    readMapTitle(slot);
    shownTitle(gMapTitle, "-- Empty --", label, cap);
}
void scenarioLabel(int slot, char* label, size_t cap) {
    readScenarioTitle(slot);
    shownTitle(gScenarioTitle, "-- Empty --", label, cap);
}
void tournamentLabel(int slot, char* label, size_t cap) {
    readTournamentTitle(slot);
    shownTitle(gTournamentTitle, "-- Empty --", label, cap);
}

bool loadWithBox(int kind, int slot) {
    int32_t list[kSaveChunkSlots];
    chunkListForKind(kind, list);
    clearLastStateMessage();
    forgetOobRefusals(); // a scenario's order-of-battle files are read again and named if refused
    const bool ok = readSaveFile(kind, slot, 0, list);
    if (ok) {
        if (gSaveHooks.assignSideIconSets) gSaveHooks.assignSideIconSets();
    } else if (!lastStateMessage()[0]) {
        // The reader named the file and the reason when it could; the bare notice is for the rest.
        showLoadFailedBox();
    }
    return ok;
}

} // namespace

void pictureStripRow(int row, int out[3]) {
    if (row < 0 || row >= kPictureRows) row = 0;
    for (int i = 0; i < 3; ++i)
        out[i] = 11211 + (row * 3 + i) % 275;
}

namespace {
// The strip pop-up (190, 41)-(450, 55) of the play area, filled with colour 15 and framed in 14,
// with the text centred in the box given; kept open until `wait` returns.
void stripMessage(const char* text, int boxX, int boxY, int boxRight, int boxBottom, void (*wait)()) {
    int32_t ox, oy;
    origin(&ox, &oy);
    const int pane = openPopupPane(ox + 190, oy + 41, ox + 450, oy + 55);
    if (pane < 0) return;
    const GfxPane* p = paneFor(pane);
    gfxFillPane(p, 15);
    const int w = 260, h = 14;
    framePaneEdges(p, w, h, 14);
    const int32_t saved = gCurrentPane;
    gCurrentPane = pane;
    printCentred(boxRight, boxBottom, boxX, boxY, "%s", text);
    presentBackBuffer();
    wait();
    closePopupPane(pane);
    gCurrentPane = saved;
}
} // namespace

void showStripMessage(const char* text, bool untilKey) {
    if (untilKey)
        stripMessage(text, 0, 0, 260, 14, [] { shellWaitOrKey(1000); });
    else
        stripMessage(text, 0, 0, 260, 14, [] { waitMilliseconds(1000); });
}

void showStripMessageUntilKeyOrClick(const char* text) {
    stripMessage(text, 1, 1, 260, 12, waitForKeyOrClick);
}

void showLoadFailedBox() {
    showStripMessage("Save game failed to load !!!\n", true);
}

bool loadSavedGameSlot(int slot, bool isEmail) {
    return loadWithBox(isEmail ? kSaveEmail : kSaveGame, slot);
}
bool loadScenarioSlot(int slot) {
    return loadWithBox(kSaveScenario, slot);
}
bool loadTournamentSlot(int slot) {
    return loadWithBox(kSaveTournament, slot);
}

bool runSaveGameList(bool isEmail) {
    bool saved = false;
    const ListStyle& style = isEmail ? kEmailList : kGameList;
    TitleFn title = isEmail ? [](int slot, char* l, size_t c) { saveTitleLabel(slot, l, c, true); }
                            : [](int slot, char* l, size_t c) { saveTitleLabel(slot, l, c, false); };
    auto onRow = [isEmail, &saved](int slot) {
        int32_t ox, oy;
        origin(&ox, &oy);
        readSaveTitle(slot, isEmail);
        // A generated title is made afresh; one the player typed is kept.
        if (isGeneratedTitle(gSaveTitle)) makeDefaultSaveTitle(gSaveTitle, sizeof gSaveTitle);
        gSaveTitle[34] = 0;
        if (!editTitle(gSaveTitle, ox, oy, "INPUT A NAME FOR YOUR SAVE FILE\n")) return false;
        // Words typed after the offered title make it the player's: its mark becomes the blank
        // between the two, so it neither joins them in the lists nor lingers inside the title.
        for (size_t i = 0, n = std::strlen(gSaveTitle); i + 1 < n; ++i)
            if (gSaveTitle[i] == kGeneratedTitleMark) gSaveTitle[i] = ' ';
        gEmailSlot = static_cast<int16_t>(slot);
        int32_t list[kSaveChunkSlots];
        const int kind = isEmail ? kSaveEmail : kSaveGame;
        chunkListForKind(kind, list);
        if (isEmail && gSaveUiHooks.updatePbemLedger) gSaveUiHooks.updatePbemLedger(slot, 0, 0, 0);
        if (!writeSaveFile(kind, slot, 0, list)) return false;
        writeSaveTitle(slot, isEmail);
        saved = true;
        return true;
    };
    runSlotList(style, title, onRow, style.lastFirst);
    return saved;
}

namespace {
// The player names the slot's file and it is written; false when the naming is given up or the
// write fails (the title file is then left as it was).
bool editTitleAndWrite(char* title, const char* prompt, int kind, int slot, const int32_t* list) {
    int32_t ox, oy;
    origin(&ox, &oy);
    return editTitle(title, ox, oy, prompt) && writeSaveFile(kind, slot, 0, list);
}
} // namespace

void runSaveMapList() {
    auto onRow = [](int slot) {
        readMapTitle(slot);
        if (!gMapTitle[0]) std::snprintf(gMapTitle, sizeof gMapTitle, "Map %d", slot);
        if (!editTitleAndWrite(gMapTitle, "INPUT A NAME FOR YOUR MAP FILE\n", kSaveMap, slot, gMapChunkList))
            return false;
        writeMapTitle(slot);
        return true;
    };
    runSlotList(kMapSaveList, mapLabel, onRow, 975);
}

void runScenarioSaveList() {
    auto onRow = [](int slot) {
        readScenarioTitle(slot);
        if (!editTitleAndWrite(gScenarioTitle, "INPUT A NAME FOR YOUR SCENARIO\n", kSaveScenario, slot,
                               gDefaultChunkList))
            return false;
        writeScenarioTitle(slot);
        return true;
    };
    runSlotList(kScenarioSave, scenarioLabel, onRow, 975);
}

void runTournamentSaveList() {
    auto onRow = [](int slot) {
        int32_t ox, oy;
        origin(&ox, &oy);
        readTournamentTitle(slot);
        // The reader's placeholder is not a title to keep.
        char empty[64];
        std::snprintf(empty, sizeof empty, "Tournament-%d (empty)", slot);
        if (std::strcmp(gTournamentTitle, empty) == 0) gTournamentTitle[0] = 0;
        if (!editTitle(gTournamentTitle, ox, oy, "INPUT A NAME FOR YOUR SCENARIO\n")) return false;
        if (gSaveUiHooks.setP2InitialPassword && !gSaveUiHooks.setP2InitialPassword()) return false;
        if (!writeSaveFile(kSaveTournament, slot, 0, gDefaultChunkList)) {
            drawTiledBackground(0);
            return false;
        }
        writeTournamentTitle(slot);
        gfxFillPane(paneFor(kPaneHint), 12);
        const int32_t saved = gCurrentPane;
        gCurrentPane = kPaneHint;
        printTextAt(16, 1, "%s", "Tourney Saved OK!");
        gCurrentPane = saved;
        presentBackBuffer();
        waitMilliseconds(2);
        return true;
    };
    runSlotList(kTournamentSave, tournamentLabel, onRow, 975);
}

bool runLoadMapList() {
    bool result = false;
    auto onRow = [&result](int slot) {
        result = readSaveFile(kSaveMap, slot, 0, gMapChunkList);
        return true; // leaves whatever the result
    };
    runSlotList(kMapLoadList, mapLabel, onRow, 975);
    return result;
}

bool runScenarioList() {
    constexpr int kIdBeginning = 700, kIdMore = 701, kIdLoad = 800;
    const ListStyle s = {"SCENARIO LIST", 380, 95, 470, 975, false, false, 60, 500};
    int32_t ox, oy;
    setPanelPanes(&ox, &oy);
    int first = 0, selected = -1;
    int32_t shownFrom = 0, next = -1;
    bool redraw = true, ok = false;
    for (;;) {
        shellServiceMessages();
        if (shellQuitRequested()) break;
        if (redraw) {
            drawListFrame(s);
            addRowPage(s, first, scenarioLabel);
            if (selected >= first && selected < first + kRows)
                setButtonState(&sList, s.rowIdBase + selected - first, 2);
            if (selected >= 0) {
                char file[64];
                std::snprintf(file, sizeof file, "scenarios/tqscn%3.3d.txt", selected);
                next = gSaveUiHooks.drawTextFilePage
                           ? gSaveUiHooks.drawTextFilePage(file, ox + 50, oy + 70, ox + 250, oy + 355, false,
                                                           shownFrom)
                           : -1;
                addShapeButton(&sList, kIdLoad, 210, 423, gInterfaceShape, kPageFrame, "%s", "LOAD");
                if (shownFrom > 0 && next == 999999) {
                    addShapeButton(&sList, kIdBeginning, 50, 360, gInterfaceShape, kPageFrame, "%s",
                                   "BEGINNING");
                    setButtonHint(kIdBeginning, "%s", "Show text from the start");
                }
                if (next >= 0 && next <= 999998) {
                    addShapeButton(&sList, kIdMore, 150, 360, gInterfaceShape, kPageFrame, "%s", "MORE");
                    setButtonHint(kIdMore, "%s", "Show more text");
                }
            }
            redraw = false;
        }
        updateScreen();
        const int id = pollButtons(true);
        if (id == -1 || id == 0) continue;
        if (id == kIdPrevious || id == kIdNext) {
            first += id == kIdNext ? kRows : -kRows;
            if (first < 0) first = 0;
            if (first > 975) first = 975;
            selected = -1;
            redraw = true;
        } else if (id >= 500 && id < 500 + kRows) {
            selected = first + id - 500;
            shownFrom = 0;
            redraw = true;
        } else if (id == kIdMore && next >= 0) {
            shownFrom = next;
            redraw = true;
        } else if (id == kIdBeginning) {
            shownFrom = 0;
            redraw = true;
        } else if (id == kIdLoad || id == kEscId) {
            if (selected < 0) break; // EXIT without a choice
            if (loadWithBox(kSaveScenario, selected)) {
                ok = true;
                break;
            }
            redraw = true;
        }
    }
    closeButtonList(&sList);
    setActiveButtonList(nullptr);
    return ok;
}

void runLoadListPanel(ButtonListRec* list, int listKind, int first) {
    constexpr int kRowX = 125, kPreviewLeft = 320;
    static const char* const kHeadings[5] = {"LOAD GAME LIST", "SCENARIO LIST", "CAMPAIGN LIST",
                                             "PBEM GAME LIST", "TOURNAMENT SCENARIO LIST"};
    if (!list || listKind < 0 || listKind > 4) return;
    printTextAt(listKind == 1 ? 160 : 155, 50, "%s", kHeadings[listKind]);
    for (int r = 0; r < kRows; ++r) {
        const int slot = first + r;
        char label[kTitleSize];
        switch (listKind) {
        case 0:
            readSaveTitle(slot, false);
            shownTitle(gSaveTitle, "-- Empty Save Game --", label, sizeof label);
            break;
        case 1:
            readScenarioTitle(slot);
            shownTitle(gScenarioTitle, "-- Empty Scenario --", label, sizeof label);
            break;
        case 2: {
            char name[kTitleSize];
            readUserCampaignName(slot, name, sizeof name);
            shownTitle(name, " ---- Empty campaign ----", label, sizeof label);
            break;
        }
        case 3:
            readSaveTitle(slot, true);
            shownTitle(gSaveTitle, "-- Empty PBEM Game --", label, sizeof label);
            break;
        default:
            readTournamentTitle(slot);
            shownTitle(gTournamentTitle, "", label, sizeof label);
            break;
        }
        // Scenario and campaign rows share the menu with the text preview at x 320; a longer
        // title is cut so that it ends before the preview (which opens with the whole title).
        if (listKind == 1 || listKind == 2)
            for (size_t n = std::strlen(label); n > 0 && textButtonWidth(label) > kPreviewLeft - 4 - kRowX;)
                label[--n] = 0;
        const int y = 66 + 10 * r;
        printTextAt(90, y, "%3.3d", slot);
        if (label[0]) {
            addTextButtonAt(500 + r, kRowX, y, list, "%s", label);
            // The rows stand 10 pixels apart; a taller font must not let a row take the clicks
            // meant for the one below it.
            if (ButtonRec* b = findButton(list, 500 + r); b && b->y1 > y + 10)
                b->y1 = static_cast<int16_t>(y + 10);
            if (gSaveUiHooks.rowDrawHook) setButtonDrawHook(list, 500 + r, gSaveUiHooks.rowDrawHook);
        }
    }
    if (first > 0) {
        addTextButtonAt(600, 175, 330, list, "%s", "PREVIOUS");
        setButtonHint(600, "%s", "Show previous part of list");
    }
    if (first < (listKind == 3 ? 225 : 975)) {
        addTextButtonAt(601, 125, 330, list, "%s", "NEXT");
        setButtonHint(601, "%s", "Show next part of list");
    }
}
