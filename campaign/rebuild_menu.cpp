// The "SELECT UNIT TO REBUILD" screen between two campaign battles.
#include <algorithm>
#include <vector>

#include "battleui/battle_state.h"
#include "battleui/prefs_screen.h"
#include "battleui/roster.h"
#include "campaign/core_reset.h"
#include "campaign/rebuild.h"
#include "frontend/change_unit.h"
#include "frontend/encyclopaedia.h"
#include "frontend/purchase_screen.h"
#include "mapview/mapview.h"
#include "platform/gfx/gfx.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/state.h"

namespace {
constexpr uint16_t kCrewIndex = 249;
// Row buttons take ids 1 to 25, clear of the command ids that start at 101. With 12 pixels a row
// from y 80 the last row stands at 368, which leaves 380 and 392 for the two paging buttons.
constexpr int kMaxRows = 25;
constexpr int kButtonX = 88;
constexpr int kRowX = 300, kRowY = 80, kRowStep = 12;

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// run() alternates between draw(), which rebuilds the buttons and the row list, and one button
// command, which changes the state below or the globals and asks for a new draw. Both page fields
// are indices into gRosterLines, not unit numbers or row numbers.
struct RebuildMenu {
    int mode = 0; // 0 Fix, 1 Change, 2 Review
    int pageStart = 0;
    int nextPage = -1;
    int32_t forceValue = 0;
    // The unit behind each drawn row: button id r + 1 stands for rows[r]. It holds good only until
    // the next buildRows().
    std::vector<int16_t> rows;

    // The campaign's own air setting: the player's preferences file keeps the player's.
    void campaignAirPreferences() {
        holdPreferenceForCampaign(PREF_AIR0, -1);
        holdPreferenceForCampaign(PREF_AIR1, -1);
    }

    // gMoney goes in as the points held before and comes out as the new total, so this runs once
    // per visit; a second call would add to points already earned.
    void earnPoints() {
        const int32_t core = sumSideUnitCost(0, 0);
        gMoney = rebuildPointsAfterBattle(gMoney, core, gScenario.campDifficulty, gScenario.battleResult,
                                          gScenario.battlesFought, gSpecialBattle, userNodeBuyPoints());
    }

    // Writes the mark for every unit record, clearing it where the test fails. run() calls it
    // before the first command, so units bought later through expandCore() do not get the mark
    // from this pass.
    void markEstablishedCore() {
        for (UnitRec& u : gUnit)
            u.carriedCore = (u.inUse && u.coreUnit && u.side == 0) ? 1 : 0;
    }

    static bool listed(const UnitRec& u) {
        return u.inUse && u.side == 0 && u.coreUnit && u.oobIndex != kCrewIndex;
    }

    // Fills rows from pageStart on and finds where the next page begins. The roster is built again
    // on each draw, since a repair, a change or a purchase may have altered the units.
    void buildRows() {
        rows.clear();
        nextPage = -1;
        buildSideRoster(0);
        for (int i = std::max(pageStart, 0); i < gRosterLineCount; ++i) {
            const int16_t k = gRosterLines[i].unit;
            if (k < 0 || k >= tqz::kMaxUnits) continue;
            UnitRec& u = gUnit[k];
            // Cleared before the listed() test, so units that get no row lose the flag too.
            u.dugIn = 0;
            if (!listed(u)) continue;
            // Tested before the push, so nextPage is set only when a 26th unit really follows;
            // exactly 25 units give no "Next Unit" button.
            if (int(rows.size()) == kMaxRows) {
                nextPage = i;
                break;
            }
            rows.push_back(k);
        }
    }

    void shapeButton(int id, int y, const char* label, const char* hint) {
        addShapeButton(&gBattleButtons, id, kButtonX, y, gInterfaceShape, 5, "%s", label);
        setButtonHint(id, "%s", hint);
    }

    void draw() {
        closeButtonList(&gBattleButtons);
        gCurrentPane = kPaneScreen;
        loadInterfaceShapeFile("batbut.shp");
        showInterfaceShape("BIGLCD2.SHP");
        const int ox = gPaneRects[kPaneScreen][0], oy = gPaneRects[kPaneScreen][1];
        setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
        clearButtonHints();
        openButtonList(&gBattleButtons, 0, 0, -1, "");
        setActiveButtonList(&gBattleButtons);
        // expandCore() takes this value as the points already spent, so it is worked out afresh on
        // each draw rather than once when the screen opens.
        forceValue = sumSideUnitCost(0, 0);
        selectFont(fontByName("font1"));
        const int16_t savedBackground = gTextBackground;
        gTextBackground = -1; // the titles lie on the backdrop
        setTableInk(0, 14);
        printTextAt(kRowX, 36, "SELECT UNIT TO REBUILD     Points: %d\n", int(gMoney));
        setTableInk(0, 13);
        // A month outside 1..12 is shown as January, which keeps the index into kMonths in range.
        const int month = gScenario.month >= 1 && gScenario.month <= 12 ? gScenario.month : 1;
        // Years count from 1900: 76 prints as 1976 and 105 as 2005, the remainder 5 being padded
        // to two digits.
        printTextAt(kRowX, 50, gScenario.year >= 100 ? "Timeline: %s 20%.2d" : "Timeline: %s 19%.2d",
                    kMonths[month - 1], gScenario.year % 100);
        printTextAt(kRowX, 62, "FORCE VALUE %d", int(forceValue));
        gTextBackground = savedBackground;
        buildRows();
        int y = kRowY;
        for (size_t r = 0; r < rows.size(); ++r, y += kRowStep) {
            const int16_t k = rows[r];
            const UnitRec& u = gUnit[k];
            const int id = int(r) + 1;
            addTextButtonAt(id, kRowX, y, &gBattleButtons, "%-s%-d %-15.15s Fix Cost %3d\n",
                            formationLetterCode(u.formation), u.formPlace, u.name, int(rebuildFixCost(k)));
            setButtonHint(id, "%.15s", u.name);
        }
        if (pageStart > 0) {
            addTextButtonAt(301, kRowX, y, &gBattleButtons, " First Unit\n");
            setButtonHint(301, "Go to the first unit");
            y += kRowStep;
        }
        if (nextPage >= 0) {
            addTextButtonAt(300, kRowX, y, &gBattleButtons, " Next Unit\n");
            setButtonHint(300, "Go to the next unit");
        }
        shapeButton(101, 80, "Fix All", "Repair All Damaged Units");
        shapeButton(200, 120, "Fix", "Repair Unit Damage");
        shapeButton(201, 150, "Change", "Change to a Different Type of Unit");
        shapeButton(202, 180, "Review", "Inspect your troops data");
        if (gMoney > 0)
            shapeButton(205, 210, "Expand Core",
                        "Use your repair/upgrade points to purchase more core troops");
        if (gCampNum != 3)
            shapeButton(206, 240, "MAP/Preferences",
                        "Access game preferences. Set your map sizes before proceding further!");
        shapeButton(203, 330, "Encyclopaedia", "View Weapons Encyclopaedia");
        shapeButton(102, 360, "Continue", "Exit the Rebuild Menu");
        // The buttons 200 to 202 stand for modes 0 to 2; run() turns the id back into the mode by
        // subtracting 200.
        setButtonState(&gBattleButtons, 200 + mode, 2);
        setButtonInactive(&gBattleButtons, 200 + mode, 1);
        redrawButton(&gBattleButtons, 200 + mode, 0);
        resetTextColours();
        updateScreenForPane(kPaneScreen);
    }

    // Lends the purchase screen its globals for one visit: gCamp is forced to 1 and put back, and
    // the two purchase switches are set only around the call.
    void expandCore() {
        gReinforcePurchase = 1;
        const int16_t savedCamp = gCamp;
        gCamp = 1;
        gMineBuy = 0;
        // The purchase counts the present core as spent and the rebuild points as free. Both live in
        // 16 bits; the points it cannot hold stay in gMoney, and only what is bought is taken.
        gSpent = static_cast<uint16_t>(std::clamp<int32_t>(forceValue, 0, 65535));
        // With a core of 65000 and 2000 points the sum 67000 is held to 65535, so 535 points can
        // be spent here and the other 1465 stay in gMoney.
        gAllowed =
            static_cast<uint16_t>(std::clamp<int64_t>(int64_t(gSpent) + std::max(gMoney, 0), 0, 65535));
        const uint16_t spentBefore = gSpent;
        gPurchaseNoExit = 1;
        showPurchaseScreen(0);
        gPurchaseNoExit = 0;
        // Only the rise in gSpent is charged: from 3000 to 3100 takes 100 points. A total that
        // ends below its start counts as 0, so nothing is paid back into gMoney.
        gMoney -= std::max<int32_t>(int32_t(gSpent) - spentBefore, 0);
        gCamp = savedCamp;
        gReinforcePurchase = 0;
        setMouseCursor(nullptr, 0); // the arrow
    }

    // The preferences screen starts from the player's file and writes it back, so the campaign's
    // own -1 air strikes never reach the file; they are put back for the campaign afterwards.
    void preferences() {
        runPreferencesScreen(1, 1);
        campaignAirPreferences();
    }

    void leave() {
        const int limit = std::min<int>(gUnitCount, tqz::kMaxUnits);
        for (int16_t i = 0; i < limit; ++i) {
            UnitRec& u = gUnit[i];
            if (!u.inUse || u.side != 0 || !u.coreUnit) continue;
            // The slot is an index into gUnitType; a unit whose slot is out of range keeps the
            // speeds it has.
            if (u.unitTypeSlot >= 0 && u.unitTypeSlot < tqz::kUnitTypeSlots) {
                u.moveAllowance = gUnitType[u.unitTypeSlot].speed;
                u.swimSpeed = gUnitType[u.unitTypeSlot].swimSpeed;
            }
        }
        // Core units of side 0 whose status is kStatusAbandoned or higher get the position -1, -1.
        // inUse is not asked here, unlike in the loops before and after.
        for (int16_t i = 0; i < limit; ++i) {
            const UnitRec& u = gUnit[i];
            if (u.side == 0 && u.coreUnit && u.status >= kStatusAbandoned) gLoc[i].x = gLoc[i].y = -1;
        }
        gfxFillPane(paneFor(kPaneMap), 0);
        closeButtonList(&gBattleButtons);
        resetMouseState();
        clearActiveButtonLists();
        selectFont(fontByName("font1"));
        for (int16_t i = 0; i < limit; ++i)
            if (gUnit[i].inUse && gUnit[i].side == 0 && gUnit[i].coreUnit) refitUnit(i);
    }

    void chooseRow(int16_t k) {
        // In Fix mode a click on a unit without loss points never reaches repairUnit(); the screen
        // is just drawn again.
        if (mode == 0) {
            if (gUnit[k].lossPoints != 0) repairUnit(k);
        } else if (mode == 1) {
            showChangeUnitMenu(k);
        } else {
            showRebuildUnitData(k);
        }
    }

    void run() {
        clearActiveButtonLists();
        clearButtonHints();
        gSpent = 0;
        campaignAirPreferences();
        int32_t ox = 0, oy = 0;
        setPanelPanes(&ox, &oy);
        stopPaletteCycling();
        setMouseCursor(nullptr, 0); // the arrow
        // Must come before the first draw(), which prints gMoney and offers "Expand Core" only
        // when it is above 0.
        earnPoints();
        resetMouseState();
        markEstablishedCore();
        mode = 0;
        pageStart = 0;
        bool redraw = true;
        while (!shellQuitRequested()) {
            shellServiceMessages();
            if (redraw) {
                draw();
                redraw = false;
            }
            const int id = pollButtons(true);
            updateStatusLine(0, false);
            // Id 9999 is treated like no button at all: the frame is shown and the screen is not
            // rebuilt.
            if (id <= 0 || id == 9999) {
                presentBackBuffer();
                continue;
            }
            redraw = true;
            // The upper bound is the row count of the last draw, so an id beyond a short page
            // picks no unit.
            if (id >= 1 && id <= int(rows.size())) {
                chooseRow(rows[size_t(id - 1)]);
            } else if (id == 101) {
                repairSideUnits(0);
            } else if (id >= 200 && id <= 202) {
                mode = id - 200;
            } else if (id == 203) {
                showEncyclopaedia();
                // Side 0's order of battle is loaded again after the encyclopaedia, because
                // repairUnit() rebuilds destroyed units from its entries.
                loadNationOob(gScenario.nation[0]);
            } else if (id == 205) {
                expandCore();
            } else if (id == 206) {
                preferences();
            } else if (id == 300) {
                if (nextPage >= 0) pageStart = nextPage;
            } else if (id == 301) {
                pageStart = 0;
            } else if (id == 102) {
                break;
            }
        }
        // Reached on Continue and on a shell quit alike, so the core is refitted either way.
        leave();
    }
};
} // namespace

void runRebuildMenu() {
    RebuildMenu menu;
    menu.run();
}
