/*
 * Lets the player choose a unit's target, set its fire range and see its weapons. buildTargetList
 * fills the shared gTargetList with enemies the unit has marked as seen, nearest first and -1 in
 * unused places; runTargetMenu steps through that list and stores the choice in the unit record
 * through setTarget. runFireRangeMenu writes fireRange directly and can spread it over the
 * formation. Both menus run their own polling loop on gBattleButtons and close that list on the
 * way out, while showFireWeaponPanel only draws and leaves reading the key to its caller.
 */
#include "battleui/target_menus.h"

#include <cctype>

#include "battleui/battle_state.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/panels.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "platform/gfx/gfx.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/los.h"
#include "rules/spotting.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/state.h"

int16_t gTargetList[kTargetListSize];

namespace {
// Sort key of a unit that is no candidate, or has already been placed in the list. Real ranges
// must stay below it.
constexpr int16_t kNoKey = 999;

int unitLimit() {
    return gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
}
// gLosList is a square table laid out by observer: observer 2 and target 5 meet at 2 * kMaxUnits +
// 5. It returns a reference so that buildTargetList can clear a mark as well as read it.
uint8_t& seenMark(int16_t observer, int16_t target) {
    return gLosList[observer * tqz::kMaxUnits + target];
}
// gChanceForDisplay is raised only around the call and must be put back to 0 before returning,
// since it is a global that outlives this function. The chance is for weapon slot 0 alone, and a
// negative result shows as 0.
int16_t shownChance(int16_t unit, int16_t target, int16_t range) {
    gChanceForDisplay = 1;
    int16_t chance = computeHitChance(unit, gUnit[unit].weaponSlot[0], target, range, 0);
    gChanceForDisplay = 0;
    return chance < 0 ? 0 : chance;
}
// Zoom runs from 0 to 5; a step outside leaves the view untouched. The map is centred on the
// cursor, which drawTargetMenu has put on the shown target.
void zoomBy(int step) {
    const int z = gZoom + step;
    if (z < 0 || z > 5) return;
    setZoom(z);
    centreMapView(gCursorX, gCursorY, true, gActiveSide);
}
} // namespace

// Works in two passes: the first gives each unit a key, its range or kNoKey, and the second picks
// the smallest key again and again. A unit index out of range returns before the list is cleared,
// so the former contents remain.
void buildTargetList(int16_t unit) {
    if (unit < 0 || unit >= unitLimit()) return;
    // Sides are numbered 0 and 1, so 1 - owner is the other one.
    const int16_t enemy = static_cast<int16_t>(1 - gLoc[unit].owner);
    for (int16_t& t : gTargetList)
        t = -1;
    // Has to come before the scan, which reads the same seen marks.
    pruneSeenList(unit);
    static int16_t key[tqz::kMaxUnits];
    const int n = unitLimit();
    for (int16_t u = 0; u < n; ++u) {
        key[u] = kNoKey;
        const UnitRec& t = gUnit[u];
        if (!t.inUse || t.side != enemy || t.status > kStatusRouted || gLoc[u].hidden || !seenMark(unit, u))
            continue;
        int16_t k = lineOfSightRange(unit, u, effectiveVision(unit));
        // A target that cannot be hit is handled like one out of sight: it takes the no-candidate
        // key and loses its seen mark just below. Building the list therefore changes gLosList
        // too, not only gTargetList.
        if (bestHitChance(unit, u) == 0) k = kNoKey;
        if (k > 998) {
            seenMark(unit, u) = 0;
            continue;
        }
        key[u] = k;
    }
    for (int place = 0; place < kTargetListSize; ++place) {
        int16_t best = -1;
        // The strict comparison leaves ties to the lower unit index: units 4, 9 and 12 at ranges
        // 7, 3 and 3 are listed as 9, 12, 4.
        for (int16_t u = 0; u < n; ++u)
            if (key[u] < kNoKey && (best < 0 || key[u] < key[best])) best = u;
        if (best < 0) break;
        gTargetList[place] = best;
        // Takes the unit out of the running; otherwise the same one would fill all the remaining
        // places.
        key[best] = kNoKey;
    }
}

void drawLineToTarget(int16_t unit, int16_t target) {
    if (!isUnitIndex(unit) || !isUnitIndex(target)) return;
    drawHexLine(gLoc[unit].x, gLoc[unit].y, gLoc[target].x, gLoc[target].y);
    gCurrentPane = kPaneMap;
    updateScreen();
}

namespace {
// Giving the unit the shown target; a target beyond the fire range raises it to one past it.
void setTarget(int16_t unit, int16_t target) {
    UnitRec& u = gUnit[unit];
    const int16_t r = rangeBetweenUnits(unit, target);
    // The range is only ever raised, never lowered. With a fire range of 8, a target at 12 makes
    // it 13, while one at 8 leaves it alone. The cap at 255 keeps the sum from wrapping in the
    // byte field.
    if (r > u.fireRange) u.fireRange = static_cast<uint8_t>(r + 1 > 255 ? 255 : r + 1);
    // Choosing the present target again keeps its rangingCount; only a change of target starts the
    // count from 0.
    if (u.order != target) {
        u.rangingCount = 0;
        u.order = target;
    }
}

// The first number of each row is the button id and must match a case in runTargetMenu's switch.
constexpr PanelButton kTargetButtons[] = {
    {3, 'n', 4, 30, 200, "Go to the Next Target on List\n"},
    {2, 'p', 36, 30, 210, "Go to the Previous Target on List\n"},
    {4, 't', 68, 30, 235, "Select this Unit as a Target\n"},
    {6, '+', 4, 60, 300, "Zoom the Map\n"},
    {7, '-', 36, 60, 305, "Unzoom the Map\n"},
    {8, 'f', 68, 60, 240, "Select this Unit as a Target and Fire\n"},
    {9, 'q', 36, 90, 440, "Exit without Setting Target\n"},
};

void drawTargetMenu(int16_t unit, int16_t target) {
    layoutScreen();
    setActiveButtonList(&gBattleButtons);
    loadInterfaceShapeFile("newbut.shp");
    // Moving the cursor to the target first makes the centring here, and any later zoomBy, work on
    // the target's hex.
    gCursorX = gLoc[target].x;
    gCursorY = gLoc[target].y;
    centreMapView(gCursorX, gCursorY, true, gActiveSide);
    drawLineToTarget(unit, target);
    drawUnitSummaryPanel(target, 0);
    const int16_t r = rangeBetweenUnits(target, unit);
    const int16_t chance = shownChance(unit, target, r);
    gCurrentPane = kPaneMessage;
    printTextAt(320, 4, "Range to Target ");
    // One hex counts as 50 in yards and in metres alike, so a range of 12 reads 600 in either, or
    // 12 in hexes.
    if (gSettings.rangeCode == 0)
        printTextAt(320, 14, "%u yards", static_cast<unsigned>(r * 50));
    else if (gSettings.rangeCode == 1)
        printTextAt(320, 14, "%u metres", static_cast<unsigned>(r * 50));
    else
        printTextAt(320, 14, "%u hexes", static_cast<unsigned>(r));
    printTextAt(320, 24, "Accuracy %d%%", chance);
    gCurrentPane = kPaneRight;
    openButtonList(&gBattleButtons, 4, 5, -1, "   TARGET   \n");
    for (const PanelButton& b : kTargetButtons)
        addPanelButton(b);
    drawMiniMap(gActiveSide, true);
    updateScreen();
}
} // namespace

// Shows one target at a time, starting at presentTarget if it is listed and at the nearest one if
// not. With no targets it shows a message for a while and returns without opening the menu.
// However the menu is left, cursor and map go back to the unit itself.
void runTargetMenu(int16_t unit, int16_t presentTarget) {
    if (!isUnitIndex(unit)) return;
    layoutScreen();
    gChanceForDisplay = 1;
    buildTargetList(unit);
    gChanceForDisplay = 0;
    if (gTargetList[0] < 0) {
        clearMessagePane();
        printTextAt(16, 12, "NO TARGETS ");
        centreMapView(gLoc[unit].x, gLoc[unit].y, true, gActiveSide);
        updateScreen();
        waitMilliseconds(1000);
        pauseAfterMessage();
        return;
    }
    int count = 0;
    // Both tests are needed: a completely filled list has no -1 to stop at.
    while (count < kTargetListSize && gTargetList[count] >= 0)
        ++count;
    int pos = 0;
    for (int i = 0; i < count; ++i)
        if (gTargetList[i] == presentTarget) pos = i;
    closeButtonList(&gBattleButtons);
    clearBackBuffer(0);
    clearButtonHints();

    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            drawTargetMenu(unit, gTargetList[pos]);
            redraw = false;
        }
        for (const PanelButton& b : kTargetButtons)
            setButtonHint(b.id, "%s", b.hint);
        const int id = pollButtons(true);
        updateStatusLine(15, true);
        const int16_t target = gTargetList[pos];
        switch (id) {
        case 3:
            // Stepping past the last target lands on a -1, which the next line turns into 0. With
            // three targets, pos 2 becomes 3, reads -1 and wraps to the first. The bound keeps the
            // read at pos + 1 inside the array.
            if (pos < kTargetListSize - 1 && gTargetList[pos + 1] != gTargetList[pos]) ++pos;
            if (gTargetList[pos] < 0) pos = 0;
            redraw = true;
            break;
        case 2:
            // Wraps from the first target to the last; count is at least 1 here because an empty
            // list has already returned.
            pos = pos > 0 ? pos - 1 : count - 1;
            redraw = true;
            break;
        case 4:
            setTarget(unit, target);
            open = false;
            break;
        case 6:
        case 7:
            zoomBy(id == 6 ? 1 : -1);
            redraw = true;
            break;
        case 8:
            // Without a shot in slot 0, or with a status of kStatusRetreating or above, the button
            // does nothing and the menu stays open.
            if (weaponShotsAvailable(unit, 0, 0) != 0 && gUnit[unit].status < kStatusRetreating) {
                // fireUnitOrder is given only the unit, so the target has to be in its record
                // before the call.
                setTarget(unit, target);
                fireUnitOrder(unit);
                if (gShotFired) updateUnitSpotting(unit, 2, 0);
                keepCursorHexInView();
                open = false;
            }
            break;
        case 9:
        case kEscId:
            open = false;
            break;
        default:
            // No menu button was pressed, so a unit picked on the map is looked up in the list.
            // One that is not listed changes nothing, which keeps the choice to targets
            // buildTargetList accepted.
            if (id < 2 && pickHexUnderMouse() && gPickedUnit >= 0)
                for (int i = 0; i < count; ++i)
                    if (gTargetList[i] == gPickedUnit) {
                        pos = i;
                        redraw = true;
                    }
            break;
        }
        presentBackBuffer();
    }
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    gCursorX = gLoc[unit].x;
    gCursorY = gLoc[unit].y;
    centreMapView(gCursorX, gCursorY, true, gActiveSide);
}

namespace {
// The fire-range menu's text buttons 2..18.
void addRangeButtons(bool formation) {
    // Ids 2 to 11 stand for ranges 0 to 9, always range + 2. rangeKeyId, rangeHints and the id
    // tests in runFireRangeMenu rely on this numbering and must change together with it.
    addTextButtonWithId(2, &gBattleButtons, "  0\n");
    addTextButtonWithId(3, &gBattleButtons, "  1\n");
    for (int r = 2; r <= 9; ++r)
        addTextButtonWithId(r + 2, &gBattleButtons, "  %d\n", r);
    addTextButtonWithId(12, &gBattleButtons, "Q.1/4\n");
    addTextButtonWithId(13, &gBattleButtons, "H.1/2\n");
    addTextButtonWithId(14, &gBattleButtons, "T.3/4\n");
    addTextButtonWithId(15, &gBattleButtons, "M.Max\n");
    addTextButtonWithId(16, &gBattleButtons, "RANGE\n");
    addTextButtonWithId(17, &gBattleButtons, formation ? "FORM \n" : "UNIT \n");
    addTextButtonWithId(18, &gBattleButtons, "QUIT \n");
}
void rangeHints(bool formation) {
    setTableInk(0, 11);
    setButtonHint(2, "Set Max Fire Range to Zero\n");
    setButtonHint(3, "Set Max Fire Range to 1 hex\n");
    for (int r = 2; r <= 9; ++r)
        setButtonHint(r + 2, "Set Max Fire Range to %d hexes\n", r);
    // The percent sign is doubled because the hint is a printf format.
    setButtonHint(12, "Set Max Fire Range to 25%% of Maximum Range\n");
    setButtonHint(13, "Set Max Fire Range to 50%% of Maximum Range\n");
    setButtonHint(14, "Set Max Fire Range to 75%% of Maximum Range\n");
    setButtonHint(15, "Set Max Fire Range to Maximum Range\n");
    setButtonHint(16, "Choose a specific range (E)");
    setButtonHint(17, formation ? "Range will apply to all units in this formation, press to change (A)"
                                : "Range will apply to this unit only, press to change (A)");
    setButtonHint(18, "Exit without changes (ESC or X)");
    setTableInk(0, 10);
}
// The id a key of the fire-range menu stands for, -1 none.
int rangeKeyId(int key) {
    // Digits map onto the same ids as the buttons: '7' gives 9, which is read back as range 7.
    // Letters are expected in lower case, which the caller sees to.
    if (key >= '0' && key <= '9') return key - '0' + 2;
    switch (key) {
    case 'q':
        return 12;
    case 'h':
        return 13;
    case 't':
        return 14;
    case 'm':
        return 15;
    case 'e':
        return 16;
    case 'a':
        return 17;
    case 'x':
        return 18;
    default:
        return -1;
    }
}
// Holds the value within 0 to 255, as a plain cast would wrap: 260 would become 4.
uint8_t rangeByte(int r) {
    return static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}
} // namespace

// A choice goes straight into the unit's own fireRange. In formation mode the other units in use
// of the same side and formation receive it after the loop, not while the menu is open.
void runFireRangeMenu(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    UnitRec& u = gUnit[unit];
    gfxFillPane(paneFor(kPaneRight), 0);
    redrawMap(true, gActiveSide);
    closeBattleMapScreen();
    clearButtonHints();
    const int16_t side = gActiveSide;
    // A local copy: the FORM/UNIT button flips it for this menu only and leaves gFormationMode as
    // it was.
    bool formation = gFormationMode != 0;
    // A floor for the fractions below: the scan only raises it, so a unit with no usable weapon
    // still counts as reaching 2.
    int maxRange = 2;
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        for (int s = 0; s < 4; ++s) {
            const WeaponRec* w = slotWeapon(unit, static_cast<int16_t>(s));
            if (u.weaponSlot[s] < 0 || !w || w->range <= maxRange) continue;
            // Only a weapon that has rounds left and is not switched off counts towards the
            // maximum.
            if (roundsLeft(unit, static_cast<int16_t>(s), -1) > 0 && u.weaponOff[s] == 0) maxRange = w->range;
        }
        if (redraw) {
            gfxFillPane(paneFor(kPaneRight), 0);
            redrawMap(true, gActiveSide);
            clearButtonHints();
            setActiveButtonList(&gBattleButtons);
            drawUnitSummaryPanel(unit, 0);
            gCurrentPane = kPaneRight;
            // The buttons flow down from the title: they start each line at its x, whatever
            // margin the screen shown before left behind.
            const int16_t savedMargin = gLeftMargin;
            gLeftMargin = 20;
            openButtonList(&gBattleButtons, 20, 30, -1, "   RANGE\n");
            addRangeButtons(formation);
            gLeftMargin = savedMargin;
            drawMiniMap(gActiveSide, true);
            rangeHints(formation);
            updateScreen();
            redraw = false;
        }
        int id = pollButtons(true);
        updateStatusLine(15, true);
        // Keys are looked at only when no button was reported. Clearing gLastKey keeps one key
        // press from acting again on the next pass.
        if (id == -1 && gLastKey) {
            id = rangeKeyId(std::tolower(gLastKey & 0xFF));
            gLastKey = 0;
        }
        if (id == kEscId) id = 18;
        // Nothing chosen: the frame is still presented before going round again, and the unit
        // stays unchanged.
        if (id < 2 || id > 18) {
            presentBackBuffer();
            continue;
        }
        // Switching between formation and unit is the one choice that keeps the menu open.
        open = id == 17;
        if (id >= 2 && id <= 11) u.fireRange = static_cast<uint8_t>(id - 2);
        // Whole-number division rounds down: a maximum of 30 gives 7 for a quarter, 15 for a half
        // and 22 for three quarters. The last multiplies first, since 3 / 4 alone would be 0.
        if (id == 12) u.fireRange = rangeByte(maxRange / 4);
        if (id == 13) u.fireRange = rangeByte(maxRange / 2);
        if (id == 14) u.fireRange = rangeByte(maxRange * 3 / 4);
        if (id == 15) u.fireRange = rangeByte(maxRange);
        if (id == 16) {
            const int32_t r = promptNumber(kPaneHint, "Enter a max range: ");
            u.fireRange = r < 0 ? 0 : (r > 255 ? 200 : static_cast<uint8_t>(r));
        }
        if (id == 17) {
            formation = !formation;
            redraw = true;
        }
        presentBackBuffer();
    }
    if (formation)
        for (int i = 0; i < unitLimit(); ++i)
            if (gUnit[i].inUse && gUnit[i].side == side && gUnit[i].formation == u.formation)
                gUnit[i].fireRange = u.fireRange;
    gfxFillPane(paneFor(kPaneHint), 15);
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearHexOverlay();
}

void showFireWeaponPanel(int16_t unit) {
    if (!isUnitIndex(unit)) return;
    const UnitRec& u = gUnit[unit];
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    setPaneRect(kPanePicture, ox + 180, oy + 290, ox + 482, oy + 422);
    gfxFillPane(paneFor(kPanePicture), 1);
    gCurrentPane = kPanePicture;
    setTableInk(0, 13);
    printTextAt(12, 6, "FIRE ONLY THE SELECTED WEAPON");
    printTextAt(12, 16, "select a weapon to fire (1-4)\n");
    int y = gTextY + 9;
    for (int s = 0; s < 4; ++s) {
        const WeaponRec* w = slotWeapon(unit, static_cast<int16_t>(s));
        if (u.weaponSlot[s] < 0 || !w) {
            printTextAt(8, y, "-                  \n");
        } else {
            const uint8_t* r = u.rounds[s];
            // Slot 0 adds up three round counts where the other slots show one. Rounds of 20, 10,
            // 5 and 2 read he:20 ap:17 in slot 0, but he:20 ap:10 in any other.
            const int ap = s == 0 ? r[1] + r[2] + r[3] : r[1];
            printTextAt(8, y, "%d. %.15s ", s + 1, w->name);
            printTextAt(150, y, "he:%d", r[0]);
            printTextAt(200, y, "ap:%d", ap);
            printTextAt(250, y, "rg:%d\n", w->range);
        }
        // Both branches end their text with a newline, so gTextY already stands at the next row.
        y = gTextY;
    }
    // order doubles as the target's unit index. The check comes before gUnit is indexed, so a
    // negative or too large value just leaves out the target lines.
    if (u.order >= 0 && u.order < tqz::kMaxUnits) {
        y += 9;
        printTextAt(8, y, "Target: %.15s\n", gUnit[u.order].name);
        const int16_t r = rangeBetweenUnits(unit, u.order);
        printTextAt(8, gTextY, "Range:  %3u hex", static_cast<unsigned>(r));
        if (r > 1) printAtTextCursor("es");
    }
    const GfxPane* p = paneFor(kPanePicture);
    gfxLine(p, 0, 0, 300, 0, 8);
    gfxLine(p, 300, 0, 300, 130, 8);
    gfxLine(p, 300, 130, 0, 130, 8);
    gfxLine(p, 0, 130, 0, 0, 8);
    setTableInk(0, 10);
    updateScreen();
}
