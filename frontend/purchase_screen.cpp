/*
 * Runs two nested screens on which a side spends its points on formations. showPurchaseScreen
 * polls the buttons and passes each id to MainScreen::act, which answers -1 to go on or a final
 * result; a formation row opens showFormationPurchase, where FormationScreen runs the same draw,
 * poll and act cycle until act answers false. Both screens draw on the one list gBattleButtons, so
 * it is closed before another screen runs and opened afresh by the next draw. They also share the
 * loaded order-of-battle file, the budget in gAllowed and gSpent, and gBuyList, which holds the
 * types chosen for the formation being bought.
 */
#include "frontend/purchase_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/data_sheet.h"
#include "battleui/deploy.h"
#include "battleui/hooks.h"
#include "battleui/panels.h"
#include "battleui/review.h"
#include "frontend/nation_picker.h"
#include "frontend/nations.h"
#include "frontend/purchase.h"
#include "frontend/unit_list.h"
#include "mapview/mapview.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "rules/endturn.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

// Non-zero narrows listedFormations: buy page 5 and class 0 drop out, and aircraft formations stay
// only if they have a helicopter. The value 1 also makes showPurchaseScreen set the side's
// gAirControl to 99.
uint8_t gReinforcePurchase;
uint8_t gPurchaseNoExit;

namespace {
// Ties the paging to the button ids: rows 0 to 24 get ids 2 to 26, the range MainScreen::act tests
// for, so the two must change together.
constexpr int kRowsPerPage = 25;

// Maps a class family to the number of a category button, 1001 to 1004 less 1000. Families not
// named here fall to 3, the INFANTRY button.
int categoryOfFamily(int family) {
    switch (family) {
    case kFamilyArmour:
        return 1;
    case kFamilyGun:
    case kFamilyOffMap:
        return 2;
    case kFamilySoftTransport:
        return 4;
    default:
        return 3;
    }
}

// Missions 0 and 1 are Assault and Advance, in the order of kMissions in showMissionData; 2 and 3
// are the defending ones.
bool attacks(int16_t side) {
    return gScenario.mission[side] <= 1;
}

// No campaign battle fought yet: the first purchase of a campaign.
bool campaignFirstPurchase() {
    return gCamp != 0 && gScenario.campaignBattle == 0;
}

// Left edge of the play area. The hint box, unit photos and pop-up panes are placed with this
// offset added, while text and buttons are given positions without it.
int16_t screenX() {
    return gPaneRects[kPaneScreen][0];
}
int16_t screenY() {
    return gPaneRects[kPaneScreen][1];
}

// Starts a screen from an empty list: the old buttons and hints go before the background is shown
// and the list opened again. It therefore has to run before any button of the new picture is
// added.
void openScreenList() {
    setActiveButtonList(&gBattleButtons);
    closeButtonList(&gBattleButtons);
    loadInterfaceShapeFile("batbut.shp");
    gCurrentPane = kPaneScreen;
    showInterfaceShape("BIGLCD2.SHP");
    setHintBox(screenX() + 66, screenY() + 4, screenX() + 572, screenY() + 20);
    clearButtonHints();
    openButtonList(&gBattleButtons, 0, 0, -1, "");
    setActiveButtonList(&gBattleButtons);
}

void closeScreenList() {
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}

// The label and hint go through "%s", so a percent sign in them is printed and not read as a
// format. A null hint sets none.
void textButton(int id, int x, int y, const char* label, const char* hint) {
    addTextButtonAt(id, x, y, &gBattleButtons, "%s", label);
    if (hint) setButtonHint(id, "%s", hint);
}

// Marks the current choice and makes it inactive, since choosing it again would change nothing.
void pressed(int id) {
    setButtonState(&gBattleButtons, id, 2);
    setButtonInactive(&gBattleButtons, id, 1);
    redrawButton(&gBattleButtons, id, 0); // drawn again at once, so that it shows pressed
}

// The list position handling of the unit list rows, shared by both screens.
bool actOnUnitList(int id, int16_t side, UnitListPager& pager) {
    if (pager.act(id, side)) return true;
    // Rows of the unit list carry 5000 plus the unit index, so id 5012 is unit 12. Other ids are
    // left to the caller.
    if (id < 5000 || id >= 5000 + tqz::kMaxUnits) return false;
    const int16_t u = int16_t(id - 5000);
    deleteFormationOfUnit(u);
    // The unit can still be in use after the call, when nothing was deleted; the list position
    // then stays as it was.
    if (!gUnit[u].inUse) pager.afterDelete(u, pager.last);
    // The sign is tested first because start is used as an index into gUnit. A start that is free
    // or belongs to the other side would begin the list at a wrong unit.
    if (pager.start < 0 || !gUnit[pager.start].inUse || gUnit[pager.start].side != side)
        pager.reset(firstUnitOfSide(side));
    return true;
}

// State of the main screen between redraws. draw fills rows and act reads them, so a button id is
// resolved against the list that was on view when it was pressed.
struct MainScreen {
    int16_t side;
    int16_t category = 1;
    int page = 0;
    // Points left when the screen opened; Max Points is offered only while the present figure
    // still equals it.
    uint16_t leftAtEntry = 0;
    // Unit count from which no further formation can be opened; showPurchaseScreen lowers it to
    // 200 when gCamp is 1.
    int limit = 500;
    UnitListPager pager;
    std::vector<int16_t> rows;

    // The file is loaded first because the availability table is built from it. Needed whenever
    // the side's nation changes.
    void reload() {
        loadNationOob(gScenario.nation[side]);
        buildTypeAvailability(side);
        pager.reset(firstUnitOfSide(side));
    }

    // Paints the whole screen anew and rebuilds its buttons from the present state. Conditions
    // decided here, such as the points left, thus follow each command without separate updates.
    void draw() {
        gPurchaseScreenActive = 1;
        openScreenList();
        gActiveSide = side;
        // The answer is kept as the end of the shown page, which actOnUnitList passes on when a
        // unit is deleted.
        pager.last = showUnitList(1, pager.start, 1, 1, -1);
        selectFont(fontByName("font1"));
        setTableInk(0, 14);
        // Signed arithmetic lets overspending show as a negative number: 100 allowed and 120 spent
        // give -20, which also fails the test for the mines button.
        const int left = int(gAllowed) - int(gSpent);
        if (gCamp < 2)
            printTextAt(20, 26, " %s  POINTS %d     \n", nationShortName(gScenario.nation[side]), left);
        else
            printTextAt(20, 26, " %s  SUPPORT POINTS %d    \n", nationShortName(gScenario.nation[side]),
                        left);
        setTableInk(0, 13);
        printTextAt(20, 40, "FORCE VALUE %d", int(sumSideUnitCost(side, 0)));
        printTextAt(200, 40, "Base Experience %d", int(baseExperienceForSide(side)));
        printTextAt(20, 80, "SELECT FORMATION");

        textButton(1001, 20, 58, "ARMOUR", "Select Armoured Units");
        textButton(1002, 95, 58, "ARTILLERY", "Select Gun and Artillery Units");
        textButton(1003, 190, 58, "INFANTRY", "Select Infantry Type Units");
        textButton(1004, 280, 58, "MISC", "Select Miscellaneous Units");
        pressed(1000 + category);
        if (!gPurchaseNoExit)
            textButton(9999, 20, 452, "EXIT",
                       "Exit back to opening menu. CAUTION!! This cancels any purchasing!");
        if (gCamp != 1) textButton(7000, 75, 452, "ALLIES", "Choose units from a different nation");
        textButton(999, 140, 452, "DONE", "End Unit Selection and begin your deployment");
        // Offered to a Defend side that can still pay the 10 points; act repeats the same test
        // before it charges.
        if (gScenario.mission[side] == 3 && gCamp != 1 && left >= 10)
            textButton(2001, 20, 436, "Mines/DT/Trenches/BW x5",
                       "Spend 10 to Purchase 5 Mines/Dragon Teeth/Barbed Wire or Trenches");
        if (gCamp != 1) textButton(104, 195, 452, "View map", "Go view the map");
        textButton(102, 265, 452, "Encyclopaedia", "View Weapons Encyclopaedia");
        if (gCamp != 1) textButton(101, 370, 452, "Mission", "Show Mission Data");
        // The difference is cut to 16 bits as leftAtEntry was, so the two compare equal even when
        // it is negative.
        if (gCamp == 0 && side == 0 && uint16_t(left) == leftAtEntry)
            textButton(103, 200, 436, "Max Points", "Set Purchase Points to Maximum");

        setTableInk(0, 13);
        int y = 100;
        // The 200 here is the figure set as limit for gCamp 1. It is approximate because act
        // compares the count before a purchase and not the size of the formation to be added.
        if (gCamp == 1) {
            const int n = countUnits(side);
            if (n < 200)
                printTextAt(250, y, "Max Core Troops ~= %d [%d remain]", 200, 200 - n);
            else
                printTextAt(250, y, "Max Core Troops ~= %d - limit reached", 200);
            y += 14;
        }
        const char* labels[4] = {"Units", "Formations", "Mines/DT/Trench/BW", "Remaining Air Strikes"};
        const int values[4] = {countUnits(side), countFormationsOfSide(side), gMineBuy, gAirControl[side]};
        for (int i = 0; i < 4; ++i) {
            printTextAt(250, y, "%s", labels[i]);
            printTextAt(420, y, "%d", values[i]);
            y += 12;
        }

        rows = listedFormations(side, category);
        const int pages = formationPageCount(rows.size());
        // The page may lie past the end after the list has shrunk. With no rows there are 0 pages,
        // so page becomes 0 as well.
        if (page >= pages) page = 0;
        // The bevelled rows stand one button height apart, so that no row covers the edge of the
        // next; a full page then reaches below y 420, and the page line moves beside the rows.
        const int step = textButtonHeight();
        for (int r = 0; r < kRowsPerPage; ++r) {
            // Index into the whole list: row 3 of page 2 is entry 2 * 25 + 3 = 53.
            const size_t k = size_t(page * kRowsPerPage + r);
            if (k >= rows.size()) break;
            const int16_t f = rows[k];
            const int id = 2 + r;
            const int y = 94 + step * r;
            if (gSettings.showIdNos)
                addTextButtonAt(id, 20, y, &gBattleButtons, "%d - %.15s", f, oob::formName(f));
            else
                addTextButtonAt(id, 20, y, &gBattleButtons, "%.15s", oob::formName(f));
            // The hint and photo come from a type that rowType picks, which need not be the
            // formation's first unit when that one is not available.
            const int16_t t = rowType(f);
            setButtonHint(id, "%.15s", oob::unitName(t));
            gButtonUnitType[id] = t;
            gButtonPhoto[id] = int16_t(oob::unitPicture(t));
        }
        if (rows.size() > kRowsPerPage || page > 0) {
            setTableInk(0, 13);
            printTextAt(250, 390, "Page %d of %d\n", page + 1, pages);
            textButton(8001, 250, 402, "Next Formations Page", nullptr);
            if (pages > 1) textButton(8002, 250, 402 + step, "Previous Formations Page", nullptr);
        }
        resetTextColours();
        updateScreenForPane(kPaneScreen);
    }

    // -1 while the screen goes on, else its result.
    int act(int id) {
        // Counted again from the rows of the last draw, so that the page buttons wrap at the page
        // count the player saw.
        const int pages = formationPageCount(rows.size());
        switch (id) {
        case 9999:
            // Leaving also ends campaign mode; the result 0 is the same as for a quit request.
            gCamp = 0;
            return 0;
        case 999:
            return 1;
        case 1001:
        case 1002:
        case 1003:
        case 1004:
            // Ids 1001 to 1004 give categories 1 to 4. The page goes back to 0 because it counted
            // rows of the former category.
            category = int16_t(id - 1000);
            page = 0;
            return -1;
        case 7000:
            if (gCamp == 1) return -1;
            // The picker may change gScenario.nation[side], so the file, the availability table
            // and the list position are made anew. showPurchaseScreen puts the nation back at its
            // end.
            pickAlliedNation(side);
            page = 0;
            reload();
            return -1;
        case 2001:
            if (gScenario.mission[side] == 3 && gCamp != 1 && int(gAllowed) - int(gSpent) >= 10) {
                gMineBuy = int16_t(gMineBuy + 5);
                gSpent = uint16_t(gSpent + 10);
            }
            return -1;
        case 104:
            if (gCamp == 1) return -1;
            // Cleared while the map is up, since this screen is not the active one then; the next
            // draw sets it again.
            gPurchaseScreenActive = 0;
            gViewMapFromPurchase =
                (side == 0 && gScenario.currentTurn == 0 && gCampNum != 3 && !gEditorMode) ? 1 : 0;
            closeScreenList();
            runDeploymentPhase(2);
            // The deployment phase may leave another side active, so the buying side is set again.
            gActiveSide = side;
            return -1;
        case 102:
            closeScreenList();
            gBattleUiHooks.showEncyclopaedia();
            // The encyclopaedia may have loaded another nation's file, and the oob functions read
            // whichever file is loaded.
            loadNationOob(gScenario.nation[side]);
            gPurchaseScreenActive = 1;
            return -1;
        case 101:
            if (gCamp != 1) showMissionData(side);
            return -1;
        case 103:
            // Raises the allowance itself, to 26000 for a Defend side and 50000 otherwise. After
            // that the points left differ from leftAtEntry, so the button disappears at the next
            // draw.
            if (gCamp == 0 && side == 0) gAllowed = gScenario.mission[0] == 3 ? 26000 : 50000;
            return -1;
        case 8001:
            page = stepFormationPage(page, pages, 1);
            return -1;
        case 8002:
            page = stepFormationPage(page, pages, -1);
            return -1;
        default:
            break;
        }
        // Button 2 is the first row, hence the 2 taken off: id 5 on page 1 is entry 25 + 3 = 28.
        if (id >= 2 && id <= 26) {
            const size_t k = size_t(page * kRowsPerPage + id - 2);
            // Past either limit the press is ignored without a message. The first test guards
            // against a row beyond the end of the list.
            if (k < rows.size() && countFormationsOfSide(side) < 200 && countUnits(side) < limit) {
                closeScreenList();
                showFormationPurchase(side, rows[k]);
                // The formation screen and those opened from it use the same loaded file, and
                // purchases change the side's units, so both the file and the list start are
                // renewed.
                loadNationOob(gScenario.nation[side]);
                pager.reset(firstUnitOfSide(side));
            }
            return -1;
        }
        actOnUnitList(id, side, pager);
        return -1;
    }
};
} // namespace

// Rounds up: 0 rows make 0 pages, 25 make 1 and 26 make 2.
int formationPageCount(size_t rows) {
    return int((rows + kRowsPerPage - 1) / kRowsPerPage);
}

// Steps round the ends: from page 2 of 3 forward to 0, from 0 back to 2. With 0 pages both
// directions answer 0, never -1.
int stepFormationPage(int page, int pages, int direction) {
    if (direction > 0) return page + 1 >= pages ? 0 : page + 1;
    return page - 1 < 0 ? std::max(pages - 1, 0) : page - 1;
}

// The unit by which a formation is classed, normally its first slot. A first unit of class 48 is
// passed over in favour of the second slot, if that holds a plain unit.
int16_t representativeUnit(int16_t f) {
    const int a = oob::formSlot(f, 0);
    if (a >= 1 && a <= oobl::kMaxUnit && oob::unitClass(a) == 48) {
        const int b = oob::formSlot(f, 1);
        if (b >= 1 && b <= oobl::kMaxUnit) return int16_t(b);
    }
    // Slot values from kFormationCodeBase up are formation numbers with that base added. One level
    // is followed: a sub-formation that itself starts with another formation, or with nothing,
    // gives 0.
    if (a >= oobl::kFormationCodeBase) {
        // A formation led by a sub-formation is classed by that sub-formation's first unit.
        const int s = oob::formSlot(a - oobl::kFormationCodeBase, 0);
        return int16_t(s >= 1 && s <= oobl::kMaxUnit ? s : 0);
    }
    return int16_t(a);
}

// Falls back on representativeTypeOfFormation when the first slot is a sub-formation or the unit
// is missing or not available. The test for r <= 0 stands before the table lookup so that an empty
// formation does not reach it.
int16_t rowType(int16_t f) {
    const int16_t r = representativeUnit(f);
    if (oob::formSlot(f, 0) >= oobl::kFormationCodeBase || r <= 0 || !gTypeAvailable[r])
        return representativeTypeOfFormation(f);
    return r;
}

// Filters the formations of the side's nation for one category button and sorts them by family,
// class and number. The order of the tests matters where cls is replaced for page 5, since later
// tests use the replaced value.
std::vector<int16_t> listedFormations(int16_t side, int16_t category) {
    struct Row {
        int family, cls;
        int16_t f;
    };
    std::vector<Row> rows;
    const int nation = gScenario.nation[side];
    const bool noAir = gAirControl[side] == 0;
    for (int16_t f = 1; f <= oobl::kMaxFormation; ++f) {
        if (oob::formCountry(f) != nation) continue;
        const int type = oob::formType(f);
        // Type 4 is listed just for the attacker in a beach battle; types below 4 go on to the
        // further tests.
        if (!(type < 4 || (type == 4 && gBeach && attacks(side)))) continue;
        const int page = oob::formBuyPage(f);
        if (page == 10) continue;
        const int16_t rep = representativeUnit(f);
        int cls = oob::unitClass(rep);
        // Page 5 gets a fixed class whatever its units are: 44 when the side has no air strikes
        // left, else 1. That class then decides the aircraft test and the place in the sorted
        // list.
        if (page == 5) {
            if (gReinforcePurchase) continue;
            cls = noAir ? 44 : 1;
        }
        const bool aircraft = gClassMovement[cls] == kMoveAircraft || formationHasAircraft(f);
        if (aircraft) {
            // Without air strikes left, aircraft formations drop out, except in the editor and,
            // for those with a helicopter, in the first purchase of a campaign.
            if (noAir && !gEditorMode && !(formationHasHelicopter(f) && campaignFirstPurchase())) continue;
            if (gReinforcePurchase && !formationHasHelicopter(f)) continue;
        }
        // The attacker on a beach finds these four classes only in type 4 formations.
        if ((cls == 10 || cls == 155 || cls == 156 || cls == 31) && gBeach && attacks(side) && type != 4)
            continue;
        // Formations classed 0 are kept for a Defend side, and not while reinforcing.
        if (cls == 0 && (gScenario.mission[side] != 3 || gReinforcePurchase)) continue;
        if ((type == 2 || type == 3) && formationHasAirStrikeUnit(f, 0)) continue;
        const int family = gClassFamily[cls];
        // Page 0 means that the formation names no page, so its category follows from the unit
        // family. Any other page is taken as the category itself, with 5 counted as 3.
        if (page == 0) {
            const int cat = cls == 0 ? 4 : categoryOfFamily(family);
            if (cat != category) continue;
            // Classes 44 and 223 are kept out of the first category here, though a formation that
            // names page 1 itself does not come through this test.
            if (category == 1 && (cls == 0 || cls == 44 || cls == 223)) continue;
        } else {
            const int cat = page == 5 ? 3 : page;
            if (cat != category) continue;
        }
        if (!oob::formAvailable(f)) continue;
        // Family 0 is stored as 8, so it sorts behind families 1 to 7 instead of ahead of them.
        rows.push_back({family == 0 ? 8 : family, cls, f});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.family != b.family) return a.family < b.family;
        if (a.cls != b.cls) return a.cls < b.cls;
        return a.f < b.f;
    });
    std::vector<int16_t> out;
    for (const Row& r : rows)
        out.push_back(r.f);
    return out;
}

// Answers 1 for DONE and 0 for EXIT, a quit request or a side other than 0 and 1. The purchases
// themselves are left in the shared state.
int16_t showPurchaseScreen(int16_t side) {
    if (side < 0 || side > 1) return 0;
    stopPaletteCycling();
    forgetOobRefusals(); // a refused file is named on the screen that needs it
    // Saved because ALLIES can change the side's nation while buying.
    const uint8_t nationAtEntry = gScenario.nation[side];
    // With 99 strikes the shortage tests in listedFormations do not apply, which leaves helicopter
    // formations open to a reinforcing side.
    if (gReinforcePurchase == 1) gAirControl[side] = 99;
    MainScreen s;
    s.side = side;
    s.leftAtEntry = uint16_t(int(gAllowed) - int(gSpent));
    gActiveSide = side;
    gForceBroken[0] = gForceBroken[1] = 0;
    s.limit = gCamp == 1 ? 200 : 500;
    s.reload();
    int result = -1;
    // Drawing is done once at the start and after each command, since a command may have closed
    // the button list or shown another screen over this one.
    bool redraw = true;
    while (result < 0 && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            s.draw();
            redraw = false;
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id > 0) {
            result = s.act(id);
            redraw = true;
        }
        presentBackBuffer();
    }
    // The loop can end through a quit request with result still -1, which callers must not see.
    if (result < 0) result = 0;
    gPurchaseScreenActive = 0;
    closeScreenList();
    gScenario.nation[side] = nationAtEntry;
    gCapturedMode = 0;
    return int16_t(result);
}

namespace {

// The formation screen of one formation: the types chosen for its classes, the class page shown and
// the buttons of the type rows.
struct FormationScreen {
    int16_t side;
    int16_t F;
    int16_t nation;
    int16_t cost = 0;
    int16_t shown = 0; // the type whose photo and panel show
    UnitListPager pager;
    // Index of the first class shown, not a page number: pages hold as many classes as fit, so
    // their starts are not evenly spaced.
    int classPage = 0;
    int nextClassPage = -1;          // the first class not shown, -1 when all are
    std::vector<int16_t> buttonType; // type of button 101 + k

    // The file must be loaded before types are chosen, and gBuyList read only after that. The
    // first entry supplies the type shown until the player picks another.
    FormationScreen(int16_t s, int16_t formation) : side(s), F(formation), nation(gScenario.nation[s]) {
        loadNationOob(nation);
        cost = chooseFormationUnitTypes(F, side);
        shown = gBuyList[0].oobUnit;
        pager.reset(firstUnitOfSide(side));
    }

    // Opens a new list, so it has to be the first step of draw; buttons added earlier would be
    // lost.
    void drawBoughtUnits() {
        openScreenList();
        gActiveSide = side;
        pager.last = showUnitList(1, pager.start, 1, 1, -1);
    }

    // The classes of the buy list, in entry order.
    static std::vector<int> listedClasses() {
        // Each class is named once, at its first entry: entries of classes 5, 7, 5 give 5, 7.
        std::vector<int> classes;
        for (const BuyListEntry& e : gBuyList)
            if (e.oobUnit) {
                const int c = oob::unitClass(e.oobUnit);
                if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
            }
        return classes;
    }

    // The cap of 23 guarantees that a class fits on a page of its own: a heading and 23 rows take
    // 24 * 11 = 264 pixels and end at 294, above 428. A class too tall for an empty page would
    // make Next lead back to the same page.
    static std::vector<int16_t> availableTypesOfClass(int c) {
        std::vector<int16_t> types;
        for (int k = 1; k <= oobl::kMaxUnit && types.size() < 23; ++k)
            if (gTypeAvailable[k] && oob::unitClass(k) == c) types.push_back(int16_t(k));
        return types;
    }

    // The last matching entry decides. After chooseType the entries of that class agree, so it
    // then makes no difference which one is read.
    static int16_t chosenTypeOfClass(int c) {
        int16_t chosen = 0;
        for (const BuyListEntry& e : gBuyList)
            if (e.oobUnit && oob::unitClass(e.oobUnit) == c) chosen = e.oobUnit;
        return chosen;
    }

    // One type row, its label marked by the kind of type; the chosen type shows pressed.
    void addTypeButton(int16_t t, int y, int16_t chosen) {
        // The id follows from the position in buttonType, so the type must be appended right after
        // the id is taken; act turns the id back into a type by that index.
        const int id = 101 + int(buttonType.size());
        buttonType.push_back(t);
        char pre[16] = "";
        if (gSettings.showIdNos) std::snprintf(pre, sizeof pre, " %d - ", t);
        const int cls = oob::unitClass(t);
        // Guns get one asterisk, or two when their size is above 2. Classes 44 and 223 show their
        // last armour value as s: when it is not 0.
        if (gClassFamily[cls] == kFamilyGun && oob::unitSize(t) > 2)
            addTextButtonAt(id, 20, y, &gBattleButtons, "%s  %.15s**\n", pre, oob::unitName(t));
        else if (gClassFamily[cls] == kFamilyGun)
            addTextButtonAt(id, 20, y, &gBattleButtons, "%s  %.15s*\n", pre, oob::unitName(t));
        else if ((cls == 44 || cls == 223) && oob::unitLastArmour(t) != 0)
            addTextButtonAt(id, 20, y, &gBattleButtons, "%s  %.15s (s:%d)\n", pre, oob::unitName(t),
                            oob::unitLastArmour(t));
        else
            addTextButtonAt(id, 20, y, &gBattleButtons, "%s  %.15s\n", pre, oob::unitName(t));
        gButtonUnitType[id] = t;
        gButtonPhoto[id] = int16_t(oob::unitPicture(t));
        if (t == chosen) pressed(id);
    }

    // The class blocks from the class page on, as many as end above row 428.
    void drawTypeLists() {
        const std::vector<int> classes = listedClasses();
        buttonType.clear();
        selectFont(fontByName("font1"));
        int y = 30;
        nextClassPage = -1;
        for (size_t ci = size_t(classPage); ci < classes.size(); ++ci) {
            const int c = classes[ci];
            const std::vector<int16_t> types = availableTypesOfClass(c);
            const int rowH = 11;
            const int end = y + rowH * (1 + int(types.size()));
            // The class that does not fit starts the next page whole. With ten types each a block
            // takes 121 pixels, so blocks end at 151, 272 and 393, and the fourth would end at
            // 514. The limit of 50 rows keeps the ids within 101 to 150, clear of 333 and 334.
            if (end >= 428 || buttonType.size() + types.size() > 50) {
                nextClassPage = int(ci);
                break;
            }
            setTableInk(0, 14);
            printTextAt(20, y, "%s\n", gUnitClassName[c]);
            y += rowH;
            const int16_t chosen = chosenTypeOfClass(c);
            // The type rows are plain text 11 pixels apart: a bevelled row is 14 pixels
            // tall and would hide the one below. The chosen type shows in the pressed ink.
            const ButtonStyleOverride savedStyle = gButtonStyleOverride;
            // The style is saved around the type rows because the buttons added later in the same
            // draw use the normal one.
            gButtonStyleOverride = ButtonStyleOverride{};
            gButtonStyleOverride.on = 1;
            gButtonStyleOverride.fixedWidth = 1;
            for (int16_t t : types) {
                addTypeButton(t, y, chosen);
                y += rowH;
            }
            gButtonStyleOverride = savedStyle;
        }
    }

    // There is no step back by one page; First returns to class 0. Ids 1000 and 1001 also serve
    // the main screen with other meanings, which is harmless as one screen acts at a time.
    void drawClassPageButtons() {
        if (classPage > 0) textButton(1000, 20, 440, "First", nullptr);
        if (nextClassPage >= 0) textButton(1001, 80, 440, "Next", nullptr);
    }

    // The formation's name, cost and modifiers, then one line per entry; answers the row below it.
    int drawFormationText() {
        selectFont(fontByName("spfont4"));
        setTableInk(0, 14);
        if (gSettings.showIdNos)
            printTextAt(200, 30, "[%d] %.15s\n", F, oob::formName(F));
        else
            printTextAt(200, 30, "%.15s\n", oob::formName(F));
        selectFont(fontByName("font1"));
        setTableInk(0, 13);
        printTextAt(200, 44, "Cost: %u   Points Remaining: %u\n", unsigned(uint16_t(cost)),
                    unsigned(uint16_t(gAllowed - gSpent)));
        printTextAt(200, 55, "Morale Mod: %d Experience Mod: %d\n\n", oob::formMorMod(F), oob::formExpMod(F));
        int ty = 72;
        for (const BuyListEntry& e : gBuyList) {
            if (!e.oobUnit) continue;
            // Lines start at 72 and stand 11 apart, so 33 entries fit, the last at 424; further
            // ones are replaced by a single note at 435.
            if (ty > 429) {
                printTextAt(200, ty, "--- More (not listed) ---\n");
                ty += 11;
                break;
            }
            // Odd and even groups get different inks, which shows where one formation of the
            // purchase ends and the next begins.
            setTableInk(0, (e.group & 1) ? 14 : 13);
            printTextAt(200, ty, "%s", gUnitClassName[oob::unitClass(e.oobUnit)]);
            printTextAt(340, ty, "%.15s\n", oob::unitName(e.oobUnit));
            ty += 11;
        }
        return ty;
    }

    // The photo and type panel of the shown type where the text leaves room, and the buttons.
    void drawShownTypeAndButtons(int ty) {
        // The type panel runs 226 pixels from its top to the lower figures of its armour
        // diagram, so it starts no lower than 224 to end above the button row at 452; its type
        // name stands 13 below its top. The photo (80 tall) goes above the panel where the
        // list leaves room for it, else beside the panel's heading, right of the list.
        constexpr int kPanelTop = 452 - 2 - 226, kPhotoHeight = 80;
        // kPanelTop is 224, so the photo goes above while ty is at most 154, that is up to 7
        // entries (72 + 77 = 149). With 8 or 9 entries it moves to the right, and from 10 on, at
        // 182, it is left out.
        const bool photoAbove = ty + 1 + kPhotoHeight <= kPanelTop + 11;
        const int photoX = photoAbove ? 200 : 430;
        const int photoY = photoAbove ? std::min(160, kPanelTop + 11 - kPhotoHeight) : 176;
        if (ty < 175) showUnitPhoto(oob::unitPicture(shown), screenX() + photoX, screenY() + photoY);
        // Up to 15 entries leave room for the panel. The modifiers and the panel position are
        // passed through globals, so they must be set before the call; showFormationPurchase puts
        // the position back.
        if (ty < 240) {
            gBuyMoraleMod = int16_t(oob::formMorMod(F));
            gBuyExpMod = int16_t(oob::formExpMod(F));
            gTypePanelX = 196;
            gTypePanelY = int16_t(kPanelTop);
            drawUnitTypePanel(shown, side, 1);
        }
        // The buttons come last, so that they stay whole over anything drawn beneath them.
        textButton(2, 200, 452, "BUY", nullptr);
        textButton(4, 245, 452, "EXIT", nullptr);
        // The file is opened merely to learn whether it exists, and closed at once. The numbers
        // are padded to three digits: nation 7 and formation 12 give ft007012.txt.
        if (std::FILE* fp = openDataFile("game data/text/ft%-.3d%-.3d.txt", nation, F)) {
            std::fclose(fp);
            textButton(333, 290, 452, "Information", nullptr);
        }
        textButton(334, 380, 452, "Unit Data", nullptr);
    }

    // False when not a single type is available: the screen then ends without buying.
    bool draw() {
        drawBoughtUnits();
        drawTypeLists();
        // An empty first page means that no listed class has an available type; its message
        // replaces the screen.
        if (buttonType.empty() && classPage == 0) {
            showNoUnitsMessage();
            return false;
        }
        drawClassPageButtons();
        const int ty = drawFormationText();
        drawShownTypeAndButtons(ty);
        resetTextColours();
        updateScreenForPane(kPaneScreen);
        return true;
    }

    // Buys the formation; true while the screen stays for another purchase of the same choice.
    bool buy() {
        purchaseFormation(side, F);
        int last = -1;
        // Finds the last entry in use, as entries with oobUnit 0 may lie between or after the
        // others.
        for (int k = 0; k < kBuyListEntries; ++k)
            if (gBuyList[k].oobUnit) last = k;
        const bool airLast = last >= 0 && isAircraftClass(oob::unitClass(gBuyList[last].oobUnit));
        // The screen closes when no further formation can be allocated, or when the last entry is
        // an aircraft and the side's air strikes are used up outside the editor.
        const bool open =
            !(allocateFormation(side) < 0 || (airLast && gAirControl[side] == 0 && !gEditorMode));
        pager.reset(firstUnitOfSide(side));
        return open;
    }

    // Every entry of the type's class gets the type, and the cost is summed again.
    void chooseType(int16_t t) {
        // The class is read once from the new type. Replacing a type by another of the same class
        // keeps the class blocks, and so the page starts, as they were.
        const int c = oob::unitClass(t);
        int32_t total = 0;
        for (BuyListEntry& e : gBuyList) {
            if (!e.oobUnit) continue;
            if (oob::unitClass(e.oobUnit) == c) e.oobUnit = t;
            total += unitCostForSide(int16_t(oob::unitCost(e.oobUnit)), side, int16_t(oob::formMorMod(F)),
                                     int16_t(oob::formExpMod(F)));
        }
        // Held at the 16-bit maximum: a sum of 40000 becomes 32767 instead of turning negative.
        cost = int16_t(total > 32767 ? 32767 : total);
        shown = t;
    }

    // False when the command ends the screen.
    bool act(int id) {
        // BUY may leave the screen open, as buy decides; EXIT closes it without buying. The other
        // commands answer true and are followed by a redraw.
        if (id == 2) return buy();
        if (id == 4) return false;
        if (id >= 101 && id < 101 + int(buttonType.size())) {
            chooseType(buttonType[size_t(id - 101)]);
        } else if (id == 1000) {
            classPage = 0;
        } else if (id == 1001) {
            // Zero cannot be a next page, because the first class fits on page 0.
            if (nextClassPage > 0) classPage = nextClassPage;
        } else if (id == 333) {
            closeScreenList();
            showFormationText(nation, F);
        } else if (id == 334) {
            closeScreenList();
            showUnitDataSheet(shown, nation);
            // The data sheet may leave another file loaded, while the next draw reads names and
            // classes of this nation.
            loadNationOob(nation);
        } else if (actOnUnitList(id, side, pager)) {
            loadNationOob(nation);
        }
        return true;
    }
};

} // namespace

// Runs the formation screen for one formation of side 0 or 1; any other side is ignored. The flags
// set at the start are needed while it runs, and gFormationBuyOpen is cleared on every way out of
// the loop.
void showFormationPurchase(int16_t side, int16_t F) {
    if (side < 0 || side > 1) return;
    FormationScreen s(side, F);
    gFormationBuyOpen = 1;
    gPurchaseScreenActive = 1;
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            redraw = false;
            // Leaves the loop and not the function, so the panel position, flag and button list
            // are still put in order below.
            if (!s.draw()) break;
        }
        const int id = pollPurchaseScreen();
        if (id == 0) continue;
        redraw = true;
        open = s.act(id);
        presentBackBuffer();
    }
    // Back to the type panel position of the battle screens.
    gTypePanelX = 250;
    gTypePanelY = 180;
    gFormationBuyOpen = 0;
    closeScreenList();
}

namespace {
// A notice in a pop-up pane at (x0, y0)-(x1, y1) of the play area, ink 11 on grey, shown until a key
// or ms milliseconds; `print` writes its lines. Nothing shows when no pane is free.
template <typename Print> void showPopupNotice(int x0, int y0, int x1, int y1, int32_t ms, Print print) {
    // Positions are given relative to the play area. The current pane is switched so that the text
    // of print lands in the pop-up, and is restored after the pane is closed.
    const int ox = screenX(), oy = screenY();
    const int pane = openPopupPane(ox + x0, oy + y0, ox + x1, oy + y1);
    if (pane < 0) return;
    gfxFillPane(gPanes[pane], 12);
    const int32_t saved = gCurrentPane;
    gCurrentPane = pane;
    setTableInk(0, 11);
    print();
    presentBackBuffer();
    waitOrKey(ms);
    closePopupPane(pane);
    resetTextColours();
    gCurrentPane = saved;
}
} // namespace

void showNoUnitsMessage() {
    showPopupNotice(200, 200, 500, 230, 2000,
                    [] { printTextAt(8, 8, "No units are available for this formation at this date!"); });
}

void showMissionData(int16_t side) {
    // Indexed by mission number. The & 3 at the lookups keeps the index inside the four names, so
    // 5 would read as 1, Advance.
    static const char* const kMissions[4] = {"Assault", "Advance", "Delay", "Defend"};
    showPopupNotice(150, 150, 490, 230, 3000, [side] {
        // Gives the opposing side for 0 and 1 only; callers must pass one of these, since both
        // values index gScenario.
        const int other = 1 - side;
        printTextAt(8, 8, "%s against %s", nationShortName(gScenario.nation[side]),
                    nationShortName(gScenario.nation[other]));
        // The year is stored as a count from 1900, so 44 prints as 1944.
        printTextAt(8, 22, "Date: %d/%d", gScenario.month, 1900 + gScenario.year);
        printTextAt(8, 36, "Mission: %s", kMissions[gScenario.mission[side] & 3]);
        printTextAt(8, 50, "Enemy mission: %s", kMissions[gScenario.mission[other] & 3]);
    });
}
