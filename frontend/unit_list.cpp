/*
 * Draws one page of a side's units, keeps track of the pages, and deletes a whole formation with
 * its refund. showUnitList returns the last unit it listed; the caller stores that in the pager's
 * last, and the pager starts the following page from it. The buttons carry ids that the callers
 * get back from polling: 5000 plus the unit index for a row, 6000 to 6002 for paging, which the
 * pager's act handles. After a deletion the pager looks for a start that still fits the shortened
 * list.
 */
#include "frontend/unit_list.h"

#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "battleui/prefs_screen.h"
#include "frontend/purchase.h"
#include "mapview/mapview.h"
#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/state.h"

uint8_t gPurchaseScreenActive;
uint8_t gFormationBuyOpen;
uint8_t gChangeUnitMenuOpen;

namespace {
bool validUnit(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits;
}

// The rows are plain text on the panel: a bevelled button is taller than the row step and hides the
// row below, and the preset is a draw hook so that hover redraws keep the list's colours.
void unitListRowColours(ButtonRec*) {
    useUnitListColours();
}

} // namespace

int16_t showUnitList(uint8_t drawBackground, int16_t firstUnit, uint8_t clickable, uint8_t paging,
                     int16_t selectedUnit) {
    const int16_t side = gActiveSide;
    if (drawBackground == 1)
        showInterfaceShape(gChangeUnitMenuOpen && !gFormationBuyOpen ? "BIGLCD4.SHP" : "BIGLCD2.SHP");
    const GfxFont saved = gCurrentFont;
    selectFont(fontByName("spfont4"));
    setTableInk(0, 118);
    printTextAt(474, 35, "UNIT LIST  Cost %u\n", unsigned(gSpent));
    // Our list font is 11 pixels high: every line takes its full height.
    const GfxFont listFont = fontByName("font1");
    selectFont(listFont);
    setTableInk(0, 13);
    const bool selectMode = selectedUnit >= 0;
    const int16_t first = firstUnitOfSide(side);
    int y = 48;
    int16_t u = firstUnit;
    int16_t lastListed = -1;
    int16_t previousFormation = -32768;
    bool stoppedFull = false;
    int guard = 0;
    // Ends at the first unit that is free or of another side; the guard bounds the walk even if
    // the unit links never came back to the start.
    while (validUnit(u) && gUnit[u].inUse && gUnit[u].side == side && guard++ < tqz::kMaxUnits) {
        const UnitRec& r = gUnit[u];
        // Three extra pixels set off each formation, the first row included.
        if (lastListed < 0 || r.formation != previousFormation) y += 3;
        previousFormation = r.formation;
        char label[8];
        std::snprintf(label, sizeof label, "%s%s", formationLetterCode(r.formation),
                      (gCamp != 0 && r.carriedCore) ? "c" : "");
        char line[40];
        // A unit that is not core gets "s>" instead of ">", but only when gCampNum is set. Names
        // are cut to 15 characters.
        if (r.coreUnit || gCampNum == 0)
            std::snprintf(line, sizeof line, "%s>  %.15s", label, r.name);
        else
            std::snprintf(line, sizeof line, "%ss> %.15s", label, r.name);
        // In delete mode the rows of formation 0 stay plain text, matching deleteFormationOfUnit,
        // which refuses that formation.
        if (clickable && (selectMode || r.formation != 0)) {
            useUnitListColours();
            // The style override is global, so it is put back after the row or later buttons would
            // take on the list's look.
            const ButtonStyleOverride savedStyle = gButtonStyleOverride;
            gButtonStyleOverride = ButtonStyleOverride{};
            gButtonStyleOverride.on = 1;
            gButtonStyleOverride.fixedWidth = 1;
            // The chosen unit keeps its pressed bevel so that it still stands out.
            gButtonStyleOverride.bevel = (selectMode && u == selectedUnit) ? 1 : 0;
            gButtonStyleOverride.drawHook = unitListRowColours;
            addTextButtonAt(5000 + u, 478, y, &gBattleButtons, "%s", line);
            gButtonStyleOverride = savedStyle;
            if (selectMode && u == selectedUnit) {
                // The chosen row is shown pressed and made inactive, as selecting it again would
                // change nothing.
                setButtonState(&gBattleButtons, 5000 + u, 2);
                setButtonInactive(&gBattleButtons, 5000 + u, 1);
            }
            if (!selectMode)
                setButtonHint(5000 + u, "Delete formation %s", label);
            else if (!gChangeUnitMenuOpen)
                setButtonHint(5000 + u, "Select this unit %s", label);
            resetTextColours();
            y += fontLineHeight();
        } else {
            setTableInk(0, 13);
            printTextAt(478, y, "%s\n", line);
            y += fontLineHeight();
        }
        lastListed = u;
        // The test comes after the row is drawn, so the row that fills the page is still listed.
        // With rows 11 pixels high, a page of a single formation starts at 51 and stops after 35
        // rows, at 436.
        if (y > 430) {
            stoppedFull = true;
            break;
        }
        const int16_t next = nextUnitOfSide(u, side, 1);
        // Coming back to the same unit or to the side's first one means the end of the list; going
        // on would list units twice.
        if (next == u || next == first) break;
        u = next;
    }
    if (paging) {
        const bool prev = firstUnit != first;
        const bool next = stoppedFull && lastListed != first;
        if (prev) {
            addTextButtonAt(6000, 550, 440, &gBattleButtons, "Previous");
            setButtonHint(6000, "Previous units");
        }
        if (next) {
            addTextButtonAt(6001, 460, 440, &gBattleButtons, "Next");
            // The last page offers the way back to the first unit in the place where Next would
            // stand.
            setButtonHint(6001, "Next units");
        } else if (prev) {
            addTextButtonAt(6002, 460, 440, &gBattleButtons, "First Unit");
            setButtonHint(6002, "Go to first unit");
        }
    }
    resetTextColours();
    selectFont(saved);
    setTableInk(0, 10);
    return lastListed;
}

// With last at -1, next does nothing until the caller has drawn a page and stored its result.
void UnitListPager::reset(int16_t first) {
    start = first;
    last = -1;
    depth = 0;
}

void UnitListPager::next() {
    if (last < 0) return;
    // A full stack forgets its oldest page rather than run past its end.
    if (depth == kDepth) {
        std::memmove(stack, stack + 1, sizeof(stack[0]) * (kDepth - 1));
        --depth;
    }
    stack[depth++] = start;
    // The new page begins with the last unit of the old one, so that row is seen on both pages.
    start = last;
}

void UnitListPager::previous() {
    // With no earlier page on the stack, the start stays where it is.
    if (depth > 0) start = stack[--depth];
}

void UnitListPager::afterDelete(int16_t deletedUnit, int16_t pageLast) {
    // The first page keeps its start; only later pages may have to move.
    if (depth == 0) return;
    const int16_t s = unitListStartAfterDelete(start, pageLast, deletedUnit);
    // A negative answer means that no fitting start was found on this page, so the pager falls
    // back to the page before.
    if (s < 0)
        previous();
    else
        start = s;
}

bool UnitListPager::act(int id, int16_t side) {
    switch (id) {
    case 6000:
        previous();
        return true;
    case 6001:
        next();
        return true;
    case 6002:
        reset(firstUnitOfSide(side));
        return true;
    default:
        return false;
    }
}

void deleteFormationOfUnit(int16_t unit) {
    if (!validUnit(unit)) return;
    const int16_t f = gUnit[unit].formation;
    const int16_t s = gUnit[unit].side;
    if (!gEditorMode && gUnit[unit].auxStatus) {
        showStripMessage("You cannot delete an auxiliary troop formation!", false);
        return;
    }
    // The side's first unit is refused without a message, and so are formation numbers outside the
    // table and formation 0 below.
    if (unit == firstUnitOfSide(s)) return;
    if (f <= 0 || f >= tqz::kMaxForms) return;
    // A single carried core unit protects the whole formation, so all units are checked before any
    // is deleted.
    bool core = false;
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        if (gUnit[i].inUse && gUnit[i].side == s && gUnit[i].formation == f && gUnit[i].carriedCore)
            core = true;
    if (core) {
        showStripMessage("You cannot delete an existing core formation!", false);
        return;
    }
    // The air test reads the formation's own nation; the listed nation's file comes back after.
    const int16_t listed = gOobNation;
    loadNationOob(gUnit[unit].oobNation);
    const bool airRefund = formationHasAirStrikeUnit(gForm[f].oobFormation, 1);
    if (listed >= 0) loadNationOob(listed);
    bool refund = false;
    bool keptCore = false;
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        UnitRec& r = gUnit[i];
        if (!r.inUse || r.side != s || r.formation != f) continue;
        // Core units stay in a campaign with gCamp of 2 or more, and their cost stays in gSpent.
        if (r.coreUnit && gCamp >= 2) {
            keptCore = true;
            continue;
        }
        // However many units qualify, the flag gives back one air control point for the whole
        // formation.
        if (airRefund || (i == gForm[f].leadUnit && isAirStrikeClass(r.unitClass))) refund = true;
        const uint16_t c = uint16_t(r.cost < 0 ? 0 : r.cost);
        // Stops at 0, since the unsigned difference would wrap: 30 spent less a cost of 50 would
        // become 65516. A negative cost counts as 0.
        gSpent = c > gSpent ? 0 : uint16_t(gSpent - c);
        deleteUnit(i);
    }
    if (refund && gAirControl[s] < 255) ++gAirControl[s];
    // Core units left behind in a support purchase still name the slot: it stays theirs.
    if (!keptCore) freeFormationSlot(f);
}

// Finds the unit a page should start with once the formation of deletedUnit is gone, or -1 for
// none. The formation and side are read from that unit's record, so the record must still hold
// them at the call.
int16_t unitListStartAfterDelete(int16_t pageFirst, int16_t pageLast, int16_t deletedUnit) {
    if (!validUnit(pageFirst) || !validUnit(pageLast) || !validUnit(deletedUnit)) return -1;
    const int16_t df = gUnit[deletedUnit].formation;
    const int16_t side = gUnit[deletedUnit].side;
    if ((gUnit[pageFirst].formation == df && gUnit[pageLast].formation == df) ||
        gUnit[pageLast].formation <= gUnit[pageFirst].formation)
        return -1;
    // A page that starts in another formation can keep its start.
    if (pageFirst != deletedUnit && gUnit[pageFirst].formation != df) return pageFirst;
    // Counts the formation's units that lie before this page. Their rows vanish from earlier
    // pages, so the start moves on by as many units. With the formation in units 8..12, all
    // neighbours of one side, and the page at 10, k is 2: the walk passes the formation to 13,
    // then goes two further to 15.
    int k = 0;
    for (int16_t i = 0; i < pageFirst; ++i)
        if (gUnit[i].side == side && gUnit[i].formation == df) ++k;
    int16_t u = deletedUnit;
    while (u >= 0 && gUnit[u].formation == df) {
        const int16_t n = nextUnitIndexOfSide(side, u, false);
        // An index that no longer rises means there is no later unit of the side; this also keeps
        // the loop from running forever.
        if (n <= u) return -1;
        u = n;
    }
    for (int i = 0; i < k && u >= 0; ++i) {
        const int16_t n = nextUnitIndexOfSide(side, u, false);
        if (n <= u) return -1;
        u = n;
    }
    return u;
}

int pollPurchaseScreen() {
    const int id = pollButtons(true);
    updateStatusLine(15, false);
    // A pressed id returns before the frame is presented, while ESC is treated like no button at
    // all.
    if (id > 0 && id != kEscId) return id;
    presentBackBuffer();
    return 0;
}
