/*
 * Shows a nation's unit types page by page, with a data sheet for a clicked one. showEncyclopaedia
 * holds the nation, the page bounds and a fixed array of type indices; buildEncyclopaediaList
 * fills the array from the nation's file, then applies gEncyclopaediaSort and
 * gEncyclopaediaDateFilter. The sort screen changes only those two globals, so the list must be
 * rebuilt after it. Names and dates are read from the loaded file whenever they are needed, so
 * that file has to be the one of the nation shown. Entries of -1 mark unused places.
 */
#include "frontend/encyclopaedia.h"

#include <array>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/data_sheet.h"
#include "battleui/panels.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/purchase_screen.h"
#include "frontend/unit_list.h"
#include "mapview/nation.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// 0 is file index order, 1 class, 2 family and then class, 3 first date of service. Sort and
// filter are globals, so a choice lasts from one visit to the next.
int16_t gEncyclopaediaSort = 0;
uint8_t gEncyclopaediaDateFilter = 0;

namespace {
// buildEncyclopaediaList writes all 1000 places, so an array passed to it must be at least this
// long.
constexpr int kListSize = 1000;
// Rows 0..28 stand at y 40 to 432 and take button ids 102 to 130, below EXIT at 199.
constexpr int kPageRows = 29;

// The menu photos run 11211..11485; the three fixed entries are the first two and the last, the
// rest walk through the set three at a time.
constexpr std::array<std::array<int16_t, 3>, 93> makePhotos() {
    std::array<std::array<int16_t, 3>, 93> t{};
    // The modulo keeps every number in the range: row 91 starts at offset 273 and gives 11484,
    // 11485 and then, wrapped, 11211. Rows 0, 1 and 92 are overwritten below.
    for (int i = 0; i < 93; ++i)
        for (int k = 0; k < 3; ++k)
            t[size_t(i)][size_t(k)] = int16_t(11211 + (3 * i + k) % 275);
    t[0] = {1, 11286, 11361};
    t[1] = {11362, 11211, 11287};
    t[92] = {11483, 11484, 11485};
    return t;
}
} // namespace

const std::array<std::array<int16_t, 3>, 93> gEncyclopaediaSortPhotos = makePhotos();

namespace {
// Stable bubble sort on a key of each type.
template <class Less> void bubbleSort(int16_t* list, int count, Less less) {
    // Each pass carries the largest remaining entry to the end, so the next one stops a place
    // earlier, and a pass without a swap ends the sort. Only a strictly smaller right neighbour
    // moves; a "less or equal" test would lose the stable order and swap equal keys again and
    // again.
    for (int pass = 0; pass + 1 < count; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < count - pass; ++i)
            if (less(list[i + 1], list[i])) {
                const int16_t t = list[i];
                list[i] = list[i + 1];
                list[i + 1] = t;
                swapped = true;
            }
        if (!swapped) break;
    }
}
// The mask holds the table index to 0..255.
int familyOf(int16_t t) {
    return gClassFamily[size_t(oob::unitClass(t) & 0xFF)];
}
} // namespace

// Packs the survivors to the front in their old order: {12, 30, 45} with 30 out of service becomes
// {12, 45, -1} and returns 2. Working in place is possible because kept never runs ahead of i.
int filterTypesByDate(int16_t* list, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const int16_t t = list[i];
        if (t < 0) continue;
        if (isAvailableOnBattleDate(int16_t(oob::unitFirstMonth(t)), int16_t(oob::unitFirstYear(t)),
                                    int16_t(oob::unitLastMonth(t)), int16_t(oob::unitLastYear(t))))
            list[kept++] = t;
    }
    for (int i = kept; i < count; ++i)
        list[i] = -1;
    return kept;
}

void sortTypesByClass(int16_t* list, int count) {
    bubbleSort(list, count, [](int16_t a, int16_t b) { return oob::unitClass(a) < oob::unitClass(b); });
}

// Gathers one family at a time into a scratch array and sorts each stretch by class, so the result
// runs by family, then class, then the incoming order. Types of a family outside 1..9 are dropped
// and the tail is filled with -1, so the caller has to count again.
void sortTypesByFamily(int16_t* list, int count) {
    int16_t out[kListSize];
    int n = 0;
    for (int family = 1; family <= 9; ++family) {
        const int start = n;
        for (int i = 0; i < count && n < kListSize; ++i)
            if (list[i] >= 0 && familyOf(list[i]) == family) out[n++] = list[i];
        sortTypesByClass(out + start, n - start);
    }
    for (int i = 0; i < count; ++i)
        list[i] = i < n ? out[i] : int16_t(-1);
}

// The month only splits equal years, so 6/43 comes before 1/44. Types with the same date keep
// their incoming order.
void sortTypesByDate(int16_t* list, int count) {
    bubbleSort(list, count, [](int16_t a, int16_t b) {
        const int ya = oob::unitFirstYear(a), yb = oob::unitFirstYear(b);
        if (ya != yb) return ya < yb;
        return oob::unitFirstMonth(a) < oob::unitFirstMonth(b);
    });
}

int buildEncyclopaediaList(int16_t nation, int16_t* list) {
    for (int i = 0; i < kListSize; ++i)
        list[i] = -1;
    // A missing or damaged file lists nothing rather than the nation held before.
    if (!loadNationOob(nation)) return 0;
    int count = 0;
    // A type is listed only if its whole service lies in years 40 to 200; one that starts in 39 is
    // left out even if it serves later.
    for (int k = 1; k <= oobl::kMaxUnit && count < kListSize; ++k)
        if (oob::unitNation(k) == nation && oob::unitFirstYear(k) > 39 && oob::unitLastYear(k) < 201)
            list[count++] = int16_t(k);
    switch (gEncyclopaediaSort) {
    case 1:
        sortTypesByClass(list, count);
        break;
    case 2: {
        sortTypesByFamily(list, count);
        // The family sort may have dropped types, so the count is taken again up to the first -1.
        // The other two sorts keep every entry and need no recount.
        int kept = 0;
        while (kept < count && list[kept] >= 0)
            ++kept;
        count = kept;
        break;
    }
    case 3:
        sortTypesByDate(list, count);
        break;
    default:
        break;
    }
    // Filtering comes last and keeps the order, so it suits any of the sorts.
    if (gEncyclopaediaDateFilter == 1) count = filterTypesByDate(list, count);
    return count;
}

// The last page is filled up backwards instead of being left short. With 70 types the pages are
// 0..29, 29..58 and then 41..70, because 58 + 29 is past the end.
void encyclopaediaNextPage(int count, int16_t* pageStart, int16_t* pageEnd) {
    if (*pageEnd + kPageRows < count) {
        *pageStart = int16_t(*pageStart + kPageRows);
        *pageEnd = int16_t(*pageEnd + kPageRows);
    } else {
        *pageEnd = int16_t(count);
        *pageStart = int16_t(count - kPageRows > 0 ? count - kPageRows : 0);
    }
}

// Goes back a full page while it can, then snaps to the top. From 41..70 it gives 12..41, then
// 0..29. A start above 0 means there are more than 29 types, so the fixed end of 29 stays inside
// the list.
void encyclopaediaPreviousPage(int16_t* pageStart, int16_t* pageEnd) {
    if (*pageStart >= 31) {
        *pageStart = int16_t(*pageStart - kPageRows);
        *pageEnd = int16_t(*pageEnd - kPageRows);
    } else if (*pageStart > 0) {
        *pageStart = 0;
        *pageEnd = kPageRows;
    }
}

namespace {
// Builds the screen and its buttons afresh from the list and page bounds, and changes neither. The
// loop in showEncyclopaedia must answer the same ids as are given out here.
void drawEncyclopaedia(int16_t nation, const int16_t* list, int count, int16_t pageStart, int16_t pageEnd,
                       bool showPanel) {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setActiveButtonList(&gBattleButtons);
    closeButtonList(&gBattleButtons);
    gCurrentPane = kPaneScreen;
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    clearButtonHints();
    loadInterfaceShapeFile("battle.shp");
    showInterfaceShape("BIGLCD3.shp");
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);

    selectFont(fontByName("spfont4"));
    setTableInk(0, 14);
    printCentred(640, -24, 0, 0, "ENCYCLOPAEDIA");
    selectFont(gDefaultFont);
    setTableInk(0, 13);
    printCentred(640, -44, 0, 0, "%s", nationShortName(static_cast<int16_t>(nation)));
    // After a failed load the buffer may not belong to this nation, and its comment must not
    // appear under the wrong name.
    if (gOobNation == nation) {
        // The file's comment is not terminated when it fills its 80 bytes.
        char comment[oobl::kCommentLen + 1];
        std::memcpy(comment, gOobBuffer + oobl::kComment, oobl::kCommentLen);
        comment[oobl::kCommentLen] = 0;
        printCentred(640, -458, 0, 0, "%s", comment);
    }
    setTableInk(0, 10);
    for (int row = pageStart; row < pageEnd && row < count; ++row) {
        const int16_t t = list[row];
        if (t < 0) continue;
        // The id is relative to the page, so the click handler adds pageStart back: id 105 on the
        // page starting at 29 is list[32].
        const int id = 102 + (row - pageStart);
        addTextButtonAt(id, 24, 40 + 14 * (row - pageStart), &gBattleButtons, "%.15s", oob::unitName(t));
        if (gSettings.showIdNos)
            setButtonHint(id, "%.15s %d", oob::unitName(t), t);
        else
            setButtonHint(id, "%.15s", oob::unitName(t));
        gButtonPhoto[id] = int16_t(oob::unitPicture(t));
        gButtonUnitType[id] = t;
    }
    addImageButton(&gBattleButtons, 55, 520, 40, gInterfaceShape, getNationPictureFrame(nation, 1), 0);
    setButtonHint(55, "Click here to select a different nation");
    addShapeButton(&gBattleButtons, 199, 510, 440, gInterfaceShape, 8, "EXIT");
    setButtonHint(199, "Exit the Encyclopaedia");
    if (pageEnd < count) {
        addShapeButton(&gBattleButtons, 201, 510, 380, gInterfaceShape, 8, "NEXT");
        setButtonHint(201, "Go to the End of the List");
    }
    if (pageStart > 0) {
        addShapeButton(&gBattleButtons, 202, 510, 350, gInterfaceShape, 8, "PREVIOUS");
        setButtonHint(202, "Go to the Top of the List");
    }
    addShapeButton(&gBattleButtons, 204, 510, 410, gInterfaceShape, 8, "SORT");
    setButtonHint(204, "Sort Unit listing");
    // Only the first type of the list gets the panel, and the caller asks for it just when the
    // list is new.
    if (showPanel && count > 0 && list[0] >= 0) {
        setPaneRect(kPanePicture, gPanelX + ox, gPanelY + oy, gPanelX + ox + 220, gPanelY + oy + 320);
        selectFont(fontByName("font1"));
        setTableInk(0, 11);
        drawUnitTypePanel(list[0], -1, 0);
        selectFont(gDefaultFont);
    }
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}
} // namespace

void showEncyclopaedia() {
    static int16_t list[kListSize];
    // Kept so that on exit side 0's nation and its file can be put back, whichever nation was
    // browsed.
    const uint8_t atEntry = gScenario.nation[0];
    int16_t nation = atEntry;
    gEncyclopaediaMode = 1;
    gPurchaseScreenActive = 1;
    gHintPhotoOn = 1;
    gHintPanelOn = 1;
    // The type panel draws in play-area coordinates; it sits inside its pane, clear of the list.
    gPanelX = 275;
    gPanelY = 121;
    gTypePanelX = gPanelX;
    gTypePanelY = gPanelY;
    int16_t pageStart = 0, pageEnd = kPageRows;
    int count = 0;
    // Must follow every change of nation, sort or filter. A short list pulls the page end in: 10
    // types give 0..10, and NEXT is then not offered.
    auto rebuild = [&] {
        pageStart = 0;
        pageEnd = kPageRows;
        count = buildEncyclopaediaList(nation, list);
        if (count < pageEnd) pageEnd = int16_t(count);
    };
    rebuild();
    bool redraw = true, panel = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawEncyclopaedia(nation, list, count, pageStart, pageEnd, panel);
            redraw = panel = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == 55) {
            closeButtonList(&gBattleButtons);
            // The hint and purchase flags are off while the picker has the screen and come back on
            // before the list is rebuilt.
            gHintPhotoOn = gHintPanelOn = gPurchaseScreenActive = 0;
            nation = int16_t(pickNation(0));
            gHintPhotoOn = gHintPanelOn = gPurchaseScreenActive = 1;
            rebuild();
            redraw = panel = true;
        } else if (id >= 102 && id <= 198 && id - 102 + pageStart < count) {
            const int16_t t = list[id - 102 + pageStart];
            if (t >= 0) {
                closeButtonList(&gBattleButtons);
                showUnitDataSheet(t, nation);
                // Loads the browsed nation's file again after the data sheet, since the redraw
                // takes its names from whatever file is loaded.
                loadNationOob(nation);
                redraw = true;
            }
        } else if (id == 199) {
            open = false;
        } else if (id == 201 && pageEnd < count) {
            encyclopaediaNextPage(count, &pageStart, &pageEnd);
            redraw = true;
        } else if (id == 202 && pageStart > 0) {
            encyclopaediaPreviousPage(&pageStart, &pageEnd);
            redraw = true;
        } else if (id == 204) {
            closeButtonList(&gBattleButtons);
            gHintPanelOn = 0;
            showEncyclopaediaSortScreen();
            gHintPanelOn = 1;
            rebuild();
            redraw = panel = true;
        }
        presentBackBuffer();
    }
    gScenario.nation[0] = atEntry;
    loadNationOob(atEntry);
    gHintPhotoOn = gHintPanelOn = gPurchaseScreenActive = 0;
    gEncyclopaediaMode = 0;
    // These are fixed positions, not ones saved at entry: a caller that had set others must set
    // them again.
    gTypePanelX = 250;
    gTypePanelY = 180;
    gPanelX = 240;
    gPanelY = 40;
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    closeButtonList(&gBattleButtons);
}

namespace {
// Draws the choices, the current settings and two columns of photos. It runs again after each sort
// or filter choice, so the photos change with every such click.
void drawSortScreen() {
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    setActiveButtonList(&gBattleButtons);
    closeButtonList(&gBattleButtons);
    gCurrentPane = kPaneScreen;
    loadInterfaceShapeFile("MenuBut1.shp");
    showInterfaceShape("biglcd.shp");
    selectFont(fontByName("spfont4"));
    setTableInk(0, 13);
    printTextAt(228, 40, "Encyclopaedia Sort Selection");
    selectFont(gDefaultFont);
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    struct Btn {
        int id, x, y;
        const char* label;
    };
    // Ids 1..4 are the sort value plus one, and 50 and 51 turn the date filter off and on. The
    // loop in showEncyclopaediaSortScreen relies on these numbers.
    constexpr Btn kButtons[] = {
        {9999, 272, 330, "EXIT"},    {100, 272, 300, "SET DEFAULTS"}, {1, 219, 127, "DEFAULT"},
        {2, 219, 157, "UNIT CLASS"}, {3, 219, 187, "UNIT TYPE"},      {4, 219, 217, "DATE AVAIL"},
        {50, 324, 127, "ALL DATES"}, {51, 324, 157, "CURRENT DATE"},
    };
    for (const Btn& b : kButtons)
        addShapeButton(&gBattleButtons, b.id, b.x, b.y, gInterfaceShape, 5, "%s", b.label);
    setButtonHint(9999, "Quit this screen");
    setButtonHint(100, "Set default values and exit this screen");
    setButtonHint(1, "Use default sort on unit ID number");
    setButtonHint(2, "Sort on Unit Class");
    setButtonHint(3, "Sort on Unit Type (Armour, APC, etc )");
    setButtonHint(4, "Sort on Unit Availability Date");
    setButtonHint(50, "Show units for all dates");
    setButtonHint(51, "Show ONLY units available at this scenario date (%d/%d)", gScenario.month,
                  gScenario.year);
    setTableInk(0, 14);
    printTextAt(244, 113, "Sort Type");
    setTableInk(0, 118);
    printTextAt(345, 113, "Date Filter");
    static const char* const kSortNames[4] = {"DEFAULT SORT", "SORT ON UNIT CLASS", "SORT ON UNIT TYPE",
                                              "SORT ON UNIT AVAILABILITY DATE"};
    setTableInk(0, 14);
    // A sort value out of range is shown as the default, which agrees with buildEncyclopaediaList:
    // it leaves the list in index order for such a value.
    printTextAt(212, 61, "%s",
                kSortNames[gEncyclopaediaSort >= 0 && gEncyclopaediaSort < 4 ? gEncyclopaediaSort : 0]);
    setTableInk(0, 118);
    // The year counts from 1900: 44 prints as 1944, while 105 has 100 taken off and prints as
    // 2005.
    if (!gEncyclopaediaDateFilter)
        printTextAt(212, 71, "SHOW ALL UNITS");
    else if (gScenario.year < 100)
        printTextAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/19%2.2d)", gScenario.month,
                    gScenario.year);
    else
        printTextAt(212, 71, "SHOW ONLY CURRENTLY AVAILABLE UNITS (%d/20%2.2d)", gScenario.month,
                    gScenario.year - 100);
    // 93 is the number of rows in the photo table, so the two must change together.
    const int16_t r = randomBelow(93);
    for (int k = 0; k < 3; ++k)
        showUnitPhoto(gEncyclopaediaSortPhotos[r][k], ox + 50, oy + 95 + 100 * k);
    int16_t r2 = r;
    // Draws again until the row differs from the first, so the left and right columns never use
    // the same row.
    while (r2 == r) {
        const int16_t draw = randomBelow(93);
        r2 = draw;
    }
    for (int k = 0; k < 3; ++k)
        showUnitPhoto(gEncyclopaediaSortPhotos[r2][k], ox + 430, oy + 95 + 100 * k);
    resetTextColours();
    updateScreenForPane(kPaneScreen);
}
} // namespace

// A choice is stored as soon as it is clicked. EXIT therefore keeps it, and there is no way to
// cancel back to the earlier settings.
void showEncyclopaediaSortScreen() {
    stopPaletteCycling();
    closeButtonList(&gBattleButtons);
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawSortScreen();
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id >= 1 && id <= 4) {
            gEncyclopaediaSort = int16_t(id - 1);
            redraw = true;
        } else if (id == 50 || id == 51) {
            gEncyclopaediaDateFilter = id == 51 ? 1 : 0;
            redraw = true;
        } else if (id == 100) {
            gEncyclopaediaSort = 0;
            gEncyclopaediaDateFilter = 0;
            // Setting the defaults closes the screen at once, while a single sort or filter choice
            // redraws it and stays.
            open = false;
        } else if (id == kEscId) { // EXIT, and ESC
            open = false;
        }
        presentBackBuffer();
    }
    updateScreenForPane(kPaneScreen);
    closeButtonList(&gBattleButtons);
}
