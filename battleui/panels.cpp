/*
 * Draws the unit panels of the battle screens as text at fixed pixel positions: the unit summary
 * and battle figures in the message pane, the boxes over the map and the sheet of a unit type.
 * Live units come from gUnit and gLoc, while a type is decoded from gOobBuffer, which holds one
 * nation's file, so the wanted nation must be loaded before a type is read. The routines pass
 * state along in shared globals (current pane, font, ink, text cursor, left margin), and a row
 * often starts where the last print left the cursor. installBattlePanels hands the local status
 * line, cursor and sound routines to the hook tables of the shell, the map and the rules.
 */
#include "battleui/panels.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/map_queries.h"
#include "battleui/orders_helpers.h"
#include "battleui/data_sheet.h"
#include "battleui/unit_status.h"
#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/panels.h"
#include "state/oob_layout.h"
#include "rules/fire_state.h"
#include "rules/hooks_indirect.h"
#include "rules/hooks_move.h"
#include "rules/los.h"
#include "rules/transport.h"
#include "rules/weapon_choice.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/in_list.h"
#include "state/oob_tables.h"
#include "state/recorder.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

// Tests the index range only, not the unit's status. Links such as carriedBy and nextPassenger are
// negative when there is none, so they go through this test before they index gUnit.
bool isUnit(int16_t unit) {
    return unit >= 0 && unit < tqz::kMaxUnits;
}

// The ink stays set until the next call, which is why drawUnitSummaryPanel puts back 10 on each of
// its exits.
void ink(int n) {
    setTableInk(0, n);
}

void font(const char* name) {
    selectFont(fontByName(name));
}

// Prints at column x of the text cursor's row.
#define PRINT_ROW(x, ...) printTextAt((x), gTextY, __VA_ARGS__)

// Wider than isFixedWingForPanel by 47, 62 and 253. Those three therefore stay in
// drawUnitTypePanel outside the encyclopaedia, and its armour diagram has branches of its own for
// them.
bool isAirClass(int c) {
    return inList(c, {44, 47, 50, 60, 61, 62, 214, 215, 223, 253});
}
bool isAntiAircraftClass(int c) {
    return inList(c, {8, 16, 22, 29, 30, 128, 181});
}
// Types whose weapon rows show a count instead of the HE, AP, sabot and HEAT columns. Outside the
// encyclopaedia only 62 and 253 get that far, as the others have already gone to
// drawAircraftTypePanel.
bool isOrdnanceCarrier(int c) {
    return inList(c, {44, 62, 214, 215, 223, 253});
}
// Decides which types drawUnitTypePanel hands over to drawAircraftTypePanel; in the encyclopaedia
// the list is not consulted.
bool isFixedWingForPanel(int c) {
    return inList(c, {44, 50, 60, 61, 214, 215, 223});
}

// The cast keeps the table index within 0 to 255. Callers compare the result by size (up to
// kMoveWheeled, above kMoveFoot), so the movement classes must keep their numeric order.
int defaultMovement(int unitClass) {
    return gClassMovement[static_cast<uint8_t>(unitClass)];
}

// The result points into gWeapon and is not a copy. An empty or bad slot gives an empty string, so
// callers can print it untested.
const char* weaponNameOfSlot(int16_t slot) {
    if (slot < 0 || slot >= tqz::kWeaponSlots) return "";
    return gWeapon[slot].name;
}

// One weapon row of counts: its name, "x" and the AP count (the HE count when it has no AP),
// and the HE count after it when there is an AP count; `ammoWord` prints it as "ammo n", else "(n)".
void printCountRow(const char* weaponName, int he, int ap, int xName, int xCount, int xHe, bool ammoWord,
                   bool blankAfter) {
    PRINT_ROW(xName, "%.15s ", weaponName);
    // With 12 AP and 40 HE the row reads "x 12" and then "ammo 40" or "(40)"; with no AP and 6 HE
    // it reads "x 6" and ends there.
    PRINT_ROW(xCount, "x %d ", ap != 0 ? ap : he);
    if (ap == 0)
        printAtTextCursor(blankAfter ? "\n " : "\n");
    else if (ammoWord)
        PRINT_ROW(xHe, "ammo %d \n", he);
    else
        PRINT_ROW(xHe, "(%d) \n", he);
}

// ---- One unit type of the loaded order-of-battle file ----
struct OobType {
    // At most 15 characters and a terminator.
    char name[16];
    int unitClass;
    // Weapon numbers of the loaded file, 0 for an empty place. They are not the slots of gWeapon
    // that a live unit holds.
    int weapon[4];
    // Rounds in step with weapon[]: index k belongs to weapon k.
    int he[4], ap[4];
    // One count each for the whole type; the panel prints them on the first weapon's row.
    int sabot, heat;
    int speed, swim, carry, crew, fireControl, size, vision, ew;
    int cost;
    // Years count from 1900, so 95 is 1995 and 103 is 2003.
    int fromMonth, fromYear, toMonth, toYear;
};

// An offset past the end of the file reads as 0, so a short file gives empty fields instead of a
// read outside the buffer.
uint8_t oobAt(uint32_t offset) {
    return offset < kOobFileSize ? gOobBuffer[offset] : 0;
}

// Unpacks one type from the loaded file, where every field has a column of its own: at() gets the
// column, the width of an entry and the index. The caller must have passed the index through
// validOobIndex, because the name is copied without the bound check of oobAt.
OobType readOobType(int16_t i) {
    using namespace oobl;
    OobType t{};
    std::memcpy(t.name, gOobBuffer + at(kUnitName, kNameLen, i), kNameLen);
    // A name that fills its column brings no terminator, so the last byte is overwritten with one.
    t.name[15] = 0;
    t.unitClass = oobAt(at(kUnitClass, 1, i));
    for (int k = 0; k < 4; ++k) {
        // The four weapon numbers lie side by side, but the rounds are pairs of HE and AP: weapon
        // 2 has its HE at byte 4 and its AP at byte 5.
        t.weapon[k] = oobAt(at(kUnitWeapon, kUnitWeaponW, i) + k);
        t.he[k] = oobAt(at(kUnitRounds, kUnitRoundsW, i) + 2 * k);
        t.ap[k] = oobAt(at(kUnitRounds, kUnitRoundsW, i) + 2 * k + 1);
    }
    t.sabot = oobAt(at(kUnitSabotRounds, 1, i));
    t.heat = oobAt(at(kUnitHeatRounds, 1, i));
    t.speed = oobAt(at(kUnitSpeed, 1, i));
    t.swim = oobAt(at(kUnitSwimSpeed, 1, i));
    t.carry = oobAt(at(kUnitLiftCapacity, 1, i));
    t.crew = oobAt(at(kUnitCrew, 1, i));
    t.fireControl = oobAt(at(kUnitFireControl, 1, i));
    t.size = oobAt(at(kUnitSize, 1, i));
    t.vision = oobAt(at(kUnitVision, 1, i));
    t.ew = oobAt(at(kUnitEw, 1, i));
    const uint32_t c = at(kUnitCost, kWord, i);
    // The cost is stored low byte first: bytes 0x2C and 0x01 give 300. The cast makes it a signed
    // 16-bit value, so 0x8000 and above come out negative.
    t.cost = static_cast<int16_t>(oobAt(c) | (oobAt(c + 1) << 8));
    t.fromMonth = oobAt(at(kUnitFirstMonth, 1, i));
    t.fromYear = oobAt(at(kUnitFirstYear, 1, i));
    t.toMonth = oobAt(at(kUnitLastMonth, 1, i));
    t.toYear = oobAt(at(kUnitLastYear, 1, i));
    return t;
}

// The weapon's name column of the loaded file, 15 characters at most.
void oobWeaponName(int w, char out[16]) {
    using namespace oobl;
    // Emptied first, so a weapon number outside 1 to kMaxWeapon leaves an empty string and not the
    // name of the row before, as callers reuse one buffer.
    out[0] = 0;
    if (w <= 0 || w > kMaxWeapon) return;
    std::memcpy(out, gOobBuffer + at(kWpnName, kNameLen, w), kNameLen);
    out[15] = 0;
}

// Both ends count as valid, 0 and kMaxUnit itself.
bool validOobIndex(int16_t i) {
    return i >= 0 && i <= oobl::kMaxUnit;
}

// Waits until a key is pressed or a mouse button is down; returns the key and forgets both.
int waitForKeyOrButton() {
    // A request to quit ends the wait too, otherwise the program could not close while a box is
    // open. The messages must be serviced inside the loop, since that is how new keys and clicks
    // arrive.
    while (!gLastKey && !gMouseLeft && !gMouseRight && !shellQuitRequested()) {
        shellServiceMessages();
        presentBackBuffer();
    }
    // Taken before the reset below. A mouse button or a quit request without a key returns 0.
    const int key = gLastKey;
    // Forgets the click that ended the wait, so the next screen does not act on it.
    resetMouseState();
    gLastKey = 0;
    return key;
}

// The pop-ups' box over the map: blackened, edged in colour 14, pane 0 current.
void openMapBox(int x1, int y1) {
    // Leaves the map pane current and the text background at -1; both users of the box set the
    // background back to 0 when they close it.
    clearHexOverlay();
    keepCursorHexInsideView();
    blackenPaneRect(kPaneMap, 3, 3, x1, y1);
    const GfxPane* p = paneFor(kPaneMap);
    gfxLine(p, 3, 3, x1, 3, 14);
    gfxLine(p, x1, 3, x1, y1, 14);
    gfxLine(p, x1, y1, 3, y1, 14);
    gfxLine(p, 3, y1, 3, 3, 14);
    gTextBackground = -1;
    gCurrentPane = kPaneMap;
    // A click made before the box opened must not close it at once.
    resetMouseState();
}

// Null unless the unit is an air unit of a helicopter class with an altitude from 0 to 2, so
// callers must test the result before printing it.
const char* altitudeWord(const UnitRec& r) {
    static const char* const kWord[3] = {"LANDED", "LOW ALTITUDE", "HIGH ALTITUDE"};
    if (!r.airUnit || r.altitude < 0 || r.altitude >= 3 || !isHelicopterClass(r.unitClass)) return nullptr;
    return kWord[r.altitude];
}

// The mark of one weapon in the SHOTS row.
void printShotMark(int16_t unit, int w) {
    const UnitRec& r = gUnit[unit];
    // The order of the tests sets which mark wins: an empty or switched-off weapon shows "-" even
    // under one of the listed orders, and those orders show "X" even when the weapon is not ready.
    // Only a weapon that passes all three shows its number of shots.
    if (r.weaponSlot[w] < 0 || r.weaponOff[w]) {
        printAtTextCursor("-");
    } else if (inList(r.order, {1001, 1002, 1005, 1006, 1100})) {
        printAtTextCursor("X");
    } else if (r.weaponReady[w] == 0) {
        printAtTextCursor("*");
    } else {
        printAtTextCursor("%d", weaponShotsAvailable(unit, static_cast<int16_t>(w), 0));
    }
}

// Third row, shots, range, moves, swim moves and suppression of the full summary.
// The columns of the rows keep their places unless the text before them runs into them (the
// command link before the shots, the shots before the range, the moves before the swim moves): a
// figure glued to another
// would read as one number.
constexpr int kTurnColumnX = 450; // the battle's turn, visibility and length, right of the rows

// Keeps at least 4 pixels between two texts. For column 200, a text ending at 180 leaves it at
// 200, while one ending at 210 moves it to 214.
int columnAfter(int x, int previousEnd) {
    return previousEnd + 4 > x ? previousEnd + 4 : x;
}

// Expects the message pane, font and ink already set by drawUnitSummaryPanel; firstRowEnd is where
// the name and command link end. Drawing also changes the game state, as it may cancel the unit's
// order and prunes its list of seen enemies.
void drawOrderRows(int16_t unit, int firstRowEnd) {
    UnitRec& r = gUnit[unit];
    // A target that is gone, out of sight or hidden is dropped here.
    if (r.order >= 0 && r.order <= 999) {
        // An order from 0 to 999 is itself the index of the target unit; other values are order
        // codes.
        const int16_t t = r.order;
        const bool keep = gUnit[t].status < kStatusAbandoned &&
                          lineOfSightRange(unit, t, effectiveVision(unit)) < 100 && gLoc[t].hidden != 1;
        if (!keep) {
            // The ranging count goes with the target, so none of it carries over to the next one.
            r.order = kOrderNone;
            r.rangingCount = 0;
        }
    }
    // Done before the count of seen enemies is taken below.
    pruneSeenList(unit);

    if (r.order == kOrderBombard || r.order == kOrderAreaFire) {
        printTextAt(2, 24, "BOMBARD: %d,%d", r.targetX, r.targetY);
    } else if (r.order == kOrderSmoke || r.order == kOrderDirectSmoke) {
        printTextAt(2, 24, "SMOKE HEX: %d,%d", r.targetX, r.targetY);
    } else if (r.order < 0 || r.order > 999) {
        // Without the hook the row shows 0.
        const int16_t seen = gBattleUiHooks.countSeenEnemies ? gBattleUiHooks.countSeenEnemies(unit) : 0;
        printTextAt(2, 24, "ENEMY SEEN: %d", seen);
    } else {
        printTextAt(2, 24, "TARGET: %.15s", gUnit[r.order].name);
    }

    printTextAt(columnAfter(200, firstRowEnd), 4, "SHOTS: ");
    // All four places are printed, as in "3:*:-:-", so the position tells which weapon a mark
    // belongs to.
    for (int w = 0; w < 4; ++w) {
        if (w > 0) printAtTextCursor(":");
        printShotMark(unit, w);
    }

    const unsigned range = r.fireRange;
    const int rangeX = columnAfter(300, gTextX);
    char rangeText[40];
    // fireRange is in hexes, and a hex counts as 50 yards or 50 metres: 12 hexes show as "600
    // yards", "600 metres" or "12 hexes".
    const unsigned shown = gSettings.rangeCode == 0 || gSettings.rangeCode == 1 ? range * 50 : range;
    const char* word = gSettings.rangeCode == 0 ? " yards" : gSettings.rangeCode == 1 ? " metres" : " hexes";
    std::snprintf(rangeText, sizeof rangeText, "RANGE: %u%s", shown, word);
    // Pushed along by a long link and shots, the range would run into the turn column (whose text
    // starts with its blank); it then takes the condensed small font, and where even that would not
    // end before the column, it goes without its unit word, which the player chose anyway.
    {
        // The small font is selected only for measuring; the scope ends before printTextWithin
        // draws the text with the turn column as its limit. With rangeX at 380, 70 pixels are
        // left.
        ScopedFont narrow(kFont2);
        if (rangeX + textWidth(rangeText) > kTurnColumnX)
            std::snprintf(rangeText, sizeof rangeText, "RANGE: %u", shown);
        // Measures again, now on the text that the first test may have shortened, and drops the
        // label as the last resort.
        if (rangeX + textWidth(rangeText) > kTurnColumnX) std::snprintf(rangeText, sizeof rangeText, "%u", shown);
    }
    printTextWithin(rangeX, 4, kTurnColumnX, rangeText);

    // Foot, towed and wheeled units stop when pinned; other vehicles only when retreating or worse.
    const int limit = defaultMovement(r.unitClass) <= kMoveWheeled ? 1 : 2;
    // These classes keep showing their remaining moves while pinned, so their test must come
    // before the general one on limit.
    const bool motorcycle = inList(r.unitClass, {49, 187, 188});
    if (motorcycle && r.status == kStatusPinned && r.moveUsed <= r.moveAllowance) {
        printTextAt(200, 14, "MOVES: %d :", r.moveAllowance - r.moveUsed);
    } else if (r.moveAllowance < r.moveUsed || r.status >= limit) {
        // A 0 tells that the moves are spent, a dash that the unit's status stops it.
        if (r.status < limit)
            printTextAt(200, 14, "MOVES: %d :", 0);
        else
            printTextAt(200, 14, "MOVES: %s :", "-");
    } else {
        printTextAt(200, 14, "MOVES: %d :", r.moveAllowance - r.moveUsed);
    }

    ink(100);
    // gTextX is the end of the moves text just printed, so this must follow it directly.
    const int swimX = columnAfter(265, gTextX);
    if (r.swimSpeed == 0) {
        if (r.status < limit)
            printTextAt(swimX, 14, "%d", 0);
        else
            printTextAt(swimX, 14, "%s", "-");
    } else if (r.swimSpeed < r.moveUsed || r.status >= limit) {
        printTextAt(swimX, 14, "%d", 0);
    } else {
        // Land and water draw on the same moveUsed: a swim speed of 6 with 4 moves used leaves 2.
        printTextAt(swimX, 14, "%d", r.swimSpeed - r.moveUsed);
    }
    ink(13);

    if (r.suppression != 0) printTextAt(columnAfter(300, gTextX), 14, "SUPPRESSION: %d ", r.suppression);
}

// ---- The status line's entries of the shell ----

int16_t hexHeight(int hx, int hy) {
    // A hex off the map gives height 0 and never reaches gBlock.
    if (hx < 0 || hy < 0 || hx >= tqz::kMapCols || hy >= tqz::kMapRows) return 0;
    return gBlock[hexIndex(hx, hy)].height;
}

// Prints at the text cursor, so the pane and position are the caller's to set; the terrain words
// follow the height on the same row.
void statusHexDetails(int hx, int hy) {
    printAtTextCursor("Height %d  ", hexHeight(hx, hy));
    describeHexTerrain(static_cast<int16_t>(hx), static_cast<int16_t>(hy));
}

void statusUnitDetails(int unit) {
    if (!isUnit(static_cast<int16_t>(unit))) return;
    const UnitRec& r = gUnit[unit];
    // Formation and place are shown only for the active side or in the editor, so the status line
    // does not give away how the enemy is organised.
    if (r.side == gActiveSide || gEditorMode == 1)
        printTextAt(4, gTextY, "%s%d>  ", formationLetterCode(r.formation), r.formPlace);
    const char* status = formatUnitStatus(static_cast<int16_t>(unit), 1);
    printTextAt(35, gTextY, "%-15.15s  %s", r.name, status);
    // A long name and status push the height along rather than run under it.
    printTextAt(columnAfter(280, gTextX), gTextY, "Height %d  ", hexHeight(gLoc[unit].x, gLoc[unit].y));
    describeHexTerrain(gLoc[unit].x, gLoc[unit].y);
    gAirAttackActive = 0;
}

// Gunsight over an enemy the current unit sees and may hit while it may still fire; the arrow
// everywhere else.
int statusCursor(int hx, int hy, int unit) {
    (void)hx;
    (void)hy;
    const int16_t firer = gCurrentUnit;
    // Result 0 is the arrow and 1 the gunsight. A negative unit means there is none under the
    // mouse.
    if (unit < 0 || !isUnit(firer) || !isUnit(static_cast<int16_t>(unit))) return 0;
    if (gLoc[unit].owner == gActiveSide || !gUnitCanFire) return 0;
    const int16_t target = static_cast<int16_t>(unit);
    // 999 or more stands for no line of sight.
    if (lineOfSightRange(firer, target, effectiveVision(firer)) >= 999) return 0;
    if (gUnit[target].status > kStatusRouted) return 0;
    // The flag is global, so the earlier value is kept and put back; a caller that is already
    // computing for display stays in that mode.
    const uint8_t shown = gChanceForDisplay;
    gChanceForDisplay = 1; // only shown: no skill draws
    const int16_t chance = bestHitChance(firer, target);
    gChanceForDisplay = shown;
    return chance > 0 ? 1 : 0;
}

// Passing the active side makes the panel show the price for that side and not the cost in the
// file.
void statusTypePanel(int slot) {
    drawUnitTypePanel(static_cast<int16_t>(slot), gActiveSide, gHintPanelInk);
}

// Off while a modal sheet shows, and while the computer's turn or a rule sequence runs.
bool statusShowsMap() {
    return gStatusHintsOn != 0 && gActionUnderWay == 0;
}

// What the unit sounds need, taken from the outermost carrier of a carried unit.
bool soundInfo(int unit, UnitSoundInfo* out) {
    // On false the caller's structure is left untouched.
    if (!isUnit(static_cast<int16_t>(unit))) return false;
    int16_t u = static_cast<int16_t>(unit);
    if (gUnit[u].carriedBy >= 0) {
        // If the chain of carriers gives no valid unit, the carried unit's own data is used.
        const int16_t top = topCarrier(u);
        if (isUnit(top)) u = top;
    }
    const UnitRec& r = gUnit[u];
    out->soundNumber = r.unitSound;
    out->unitClass = r.unitClass;
    out->movementClass = r.movementClass;
    out->movementAllowance = r.moveAllowance;
    out->size = r.size;
    return true;
}

// The scenario editor runs the battle screens: the map display and the rules show and move every unit.
bool editorRunning() {
    return gEditorMode == 1;
}

void moveHookCentre(int16_t unit) {
    centreMapOnUnit(unit);
}
void moveHookClearOverlay() {
    clearHexOverlay();
}

} // namespace

const char* movementClassName(int movementClass) {
    // The order of the names must follow the numeric values of the movement classes, 0 to 7;
    // anything else gives an empty string.
    static const char* const kName[8] = {"Foot",  "Wheel", "AT-Wheel", "Track",
                                         "Barge", "Boat",  "Amphib",   "Air"};
    return movementClass >= 0 && movementClass < 8 ? kName[movementClass] : "";
}

// Draws the turn, visibility and length at the right of the message pane; in the editor the
// location name replaces the turn. It neither clears the pane nor updates the screen, and it
// leaves the message pane current.
void drawBattleStatusLine() {
    font("spfont4");
    ink(13);
    gCurrentPane = kPaneMessage;
    if (gEditorMode == 1)
        printTextAt(2, 24, "Location: %.30s", gScenario.locationName);
    else
        printTextAt(kTurnColumnX, 4, " Turn %d ", gScenario.currentTurn);
    printTextAt(kTurnColumnX, 14, " Visibility %d ", gScenario.visibility);
    printTextAt(kTurnColumnX, 24, " Length %d ", gScenario.turnLimit);
    ink(10);
}

// Prints in stages and stops at the first that applies: nothing for a bad index, name and status
// for an enemy in sight, the carrier for a carried unit, no orders on turn 0, and otherwise the
// full rows of drawOrderRows. With present at 0 the screen is not updated, so the caller must do
// it.
void drawUnitSummaryPanel(int16_t unit, uint8_t present) {
    gTextBackground = -1;
    gCurrentPane = kPaneMessage;
    // Cleared before any test, so a bad index or a hidden enemy leaves an empty pane and not the
    // last unit's text.
    gfxFillPane(paneFor(kPaneMessage), 0);
    font("spfont4");
    ink(13);
    resetMouseState();
    if (!isUnit(unit)) {
        ink(10);
        return;
    }
    UnitRec& r = gUnit[unit];
    if (r.side != gActiveSide && gEditorMode != 1) {
        if (!gLoc[unit].hidden) {
            printTextAt(2, 4, "%.15s\n", r.name);
            printTextAt(2, 14, "%s\n", formatUnitStatus(unit, 1));
            if (present) updateScreen();
        }
        ink(10);
        return;
    }

    printTextAt(2, 4, "%s", formationLetterCode(r.formation));
    if (gFormationMode)
        printAtTextCursor("-ALL> ");
    else
        printAtTextCursor("%d>  ", r.formPlace);
    printAtTextCursor("%.15s ", r.name);
    int firstRowEnd = gTextX;
    if (gEditorMode != 1) {
        font("spfont4");
        // Anything above 2 counts as 2, the last entry of the two tables below.
        const int link = r.commandLink > 2 ? 2 : r.commandLink;
        static const char* const kLink[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
        static const int kInk[3] = {15, 14, 11};
        ink(kInk[link]);
        // A full-length name pushes the link along rather than run into it.
        const int linkX = columnAfter(116, firstRowEnd);
        printTextAt(linkX, 4, "%s\n", kLink[link]);
        // The link was printed with a newline, so its end is worked out from its width and not
        // read from the cursor. A name ending at 130 puts the link at 134; if that is 80 wide the
        // row ends at 214, and SHOTS moves from 200 to 218.
        if (linkX + textWidth(kLink[link]) > firstRowEnd) firstRowEnd = linkX + textWidth(kLink[link]);
        ink(13);
    }
    printTextAt(2, 14, "%s  ", formatUnitStatus(unit, 1));

    if (r.carriedBy >= 0) {
        // The outermost carrier; a chain longer than the unit table is broken, not followed.
        int16_t c = r.carriedBy;
        for (int n = 0; n < tqz::kMaxUnits && isUnit(c) && gUnit[c].carriedBy >= 0; ++n)
            c = gUnit[c].carriedBy;
        // A carried unit gets this row in place of orders, shots and moves.
        if (isUnit(c)) printTextAt(2, 24, "CARRIED BY: %.15s ", gUnit[c].name);
        if (present) updateScreenForPane(kPaneMessage);
        ink(10);
        return;
    }

    if (r.nextPassenger >= 0 || r.airUnit) {
        const char* alt = altitudeWord(r);
        if (isUnit(r.nextPassenger)) {
            // The altitude follows the passenger's name at the cursor, and takes the column itself
            // when there is no passenger.
            printTextAt(200, 24, "PASSENGER: %.15s ", gUnit[r.nextPassenger].name);
            if (alt) printAtTextCursor(", %s", alt);
        } else if (alt) {
            printTextAt(200, 24, "%s", alt);
        }
    }

    // On turn 0 drawOrderRows is not called, so neither shots nor moves show and no target is
    // dropped.
    if (gScenario.currentTurn == 0) {
        if (present) updateScreenForPane(kPaneMessage);
        ink(10);
        return;
    }
    drawOrderRows(unit, firstRowEnd);
    if (present) updateScreen();
    ink(10);
}

// Draws the box and holds the program until a key or button. A hidden unit leaves the box empty
// outside the editor, but the wait still follows.
void showBriefUnitInfo(int16_t unit) {
    openMapBox(260, 400);
    if (isUnit(unit) && (!gLoc[unit].hidden || gEditorMode == 1)) {
        const UnitRec& r = gUnit[unit];
        // The photo reaches down to the name's row: drawn first, so the name stays readable.
        showUnitPhotoPanel(r.picture, 40, 30);
        gCurrentPane = kPaneMap;
        // Makes the newlines below return to column 8, inside the box's edge.
        gLeftMargin = 8;
        printTextAt(8, 100, "%.15s \n", r.name);
        printTextAt(8, 108, "%s \n\n", formatUnitStatus(unit, 1));
        printTextAt(8, gTextY, "WEAPON\n\n");
        for (int w = 0; w < 4; ++w) {
            if (r.weaponSlot[w] < 0)
                printAtTextCursor("  -                  \n");
            else
                printAtTextCursor("%.15s \n", weaponNameOfSlot(r.weaponSlot[w]));
        }
        printAtTextCursor("\n\n");
        // Taken from the table by unit class, not from the unit's own movementClass.
        const int mc = defaultMovement(r.unitClass);
        const struct {
            const char* label;
            int value;
        } rows[4] = {{"Speed ", r.moveAllowance}, {"Men ", r.men}, {"Size ", r.size}, {"Cost ", r.cost}};
        for (const auto& row : rows) {
            printAtTextCursor("%s", row.label);
            // The label was printed without a newline, so gTextY is still its row and the value
            // lands beside it.
            PRINT_ROW(90, " %3d \n", row.value);
        }
        printAtTextCursor("Class ");
        PRINT_ROW(90, " %s \n\n", movementClassName(mc));
        if (isUnit(r.nextPassenger)) {
            printAtTextCursor("Passenger ");
            PRINT_ROW(90, " %.15s  \n\n", gUnit[r.nextPassenger].name);
        }
        // Foot units have no armour diagram; class 0 gets one whatever its movement.
        if (mc != kMoveFoot || r.unitClass == 0) {
            printAtTextCursor("\n");
            drawUnitArmourDiagram(8, gTextY, unit, false, 0);
        }
        ink(14);
        printTextAt(12, gTextY, "\nPress I for more info\n");
        ink(10);
        updateScreen();
    }
    const int key = waitForKeyOrButton();
    if (isUnit(unit) && (key == 'i' || key == 'I')) {
        const UnitRec& r = gUnit[unit];
        // The buffer holds one nation at a time. The data sheet needs the unit's own nation, so
        // the one loaded before is remembered and put back afterwards; a negative number means
        // there is nothing to put back.
        const int16_t remembered = gOobNation;
        loadNationOob(r.oobNation);
        int16_t index = 0;
        // A type's key is its nation times 1000 plus its index in the file: key 12045 of nation 12
        // gives 45. Without a valid type slot the index stays 0.
        if (r.unitTypeSlot >= 0 && r.unitTypeSlot < tqz::kUnitTypeSlots)
            index = static_cast<int16_t>(gUnitType[r.unitTypeSlot].key - r.oobNation * 1000);
        showUnitDataSheet(index, r.oobNation);
        if (remembered >= 0) loadNationOob(remembered);
    }
    gTextBackground = 0;
    keepCursorHexInsideView();
}

// Needs the type's nation already in gOobBuffer, and returns without drawing on a bad index. Most
// of the sheet hangs from gTypePanelX and gTypePanelY, with small shifts for the encyclopaedia. A
// negative side shows the cost as the file has it.
void drawUnitTypePanel(int16_t oobIndex, int16_t side, int16_t headerInk) {
    if (!validOobIndex(oobIndex)) return;
    const OobType t = readOobType(oobIndex);
    const bool enc = gEncyclopaediaMode != 0;
    if (!enc && isFixedWingForPanel(t.unitClass)) {
        drawAircraftTypePanel(oobIndex);
        return;
    }
    const int X = gTypePanelX, Y = gTypePanelY;

    font("spfont1");
    ink(118);
    printTextAt(enc ? X + 10 : X + 2, enc ? Y + 1 : Y + 13, "%.15s     \n", t.name);
    font("spfont4");
    ink(14);
    printTextAt(enc ? X + 10 : X + 2, enc ? Y + 13 : Y + 25, "%s     \n", gUnitClassName[t.unitClass]);
    font("font1");
    printTextAt(enc ? X + 10 : X + 2, enc ? Y + 25 : Y + 40, "WEAPONS                   AMMO\n\n");
    // headerInk matters only in the encyclopaedia, where 0 gives ink 13 and anything else 10;
    // elsewhere it is fixed at 241.
    ink(enc ? (headerInk == 0 ? 13 : 10) : 241);
    printTextAt(enc ? X + 10 : X + 8, enc ? Y + 35 : Y + 50, "                    HE   AP  SABOT HEAT\n\n");
    ink(10);

    char name[16];
    for (int k = 0; k < 4; ++k) {
        const int w = t.weapon[k];
        // These types show one count per weapon, with the HE count in brackets after it when there
        // is an AP count.
        if (isOrdnanceCarrier(t.unitClass)) {
            if (w == 0) {
                PRINT_ROW(X + 20, "  -   \n");
                continue;
            }
            oobWeaponName(w, name);
            printCountRow(name, t.he[k], t.ap[k], X + 10, X + 130, X + 150, false, true);
        } else {
            if (w == 0) {
                PRINT_ROW(X + 10, "  -  \n");
                continue;
            }
            oobWeaponName(w, name);
            PRINT_ROW(X + 10, "%.15s ", name);
            PRINT_ROW(X + 105, " %d ", t.he[k]);
            PRINT_ROW(X + 130, " %d", t.ap[k]);
            // Sabot and HEAT are kept once per type, so they go on the first weapon's row; the
            // other rows need their newline from the branch below.
            if (k == 0) {
                PRINT_ROW(X + 162, " %d", t.sabot);
                PRINT_ROW(X + 192, " %d \n", t.heat);
            } else {
                printAtTextCursor("\n");
            }
        }
    }

    printAtTextCursor("\n");
    if (t.swim == 0) {
        PRINT_ROW(X + 10, "Speed");
        PRINT_ROW(X + 120, " %3d\n", t.speed);
    } else {
        PRINT_ROW(X + 10, "Speed");
        // Starts at the same x as "Speed"; the leading blanks carry the text past that word. The
        // swim speed is set off from the land speed in the same way.
        PRINT_ROW(X + 10, "      : Amphibious");
        PRINT_ROW(X + 120, "  %d:  ", t.speed);
        PRINT_ROW(X + 120, "     %d\n", t.swim);
    }
    const struct {
        const char* label;
        int value;
    } rows[4] = {
        {"Carry capacity", t.carry}, {"Men ", t.crew}, {"Fire Control ", t.fireControl}, {"Size ", t.size}};
    for (const auto& row : rows) {
        PRINT_ROW(X + 10, "%s", row.label);
        PRINT_ROW(X + 120, " %3d \n", row.value);
    }
    PRINT_ROW(X + 10, "Vision");
    PRINT_ROW(X + 120, " %3d", t.vision);
    // The vision row is still open here. Outside the encyclopaedia the EW value or the protection
    // system ends it, inside it a bare newline does.
    if (!enc) {
        const int c = t.unitClass;
        const bool plainEw = isHelicopterClass(c) || isAntiAircraftClass(c) || isAirClass(c) ||
                             defaultMovement(c) == kMoveFoot;
        // On other vehicles the byte names an active protection system.
        static const char* const kAps[5] = {nullptr, "ARENA Shots 1\n", "ARENA Shots 2\n", "VIRSS Shots 1\n",
                                            "VIRSS Shots 2\n"};
        // Values outside 1 to 4 have no entry in the table and are printed as an EW number.
        if (!plainEw && t.ew >= 1 && t.ew <= 4) {
            ink(14);
            PRINT_ROW(X + 150, "%s", kAps[t.ew]);
            ink(10);
        } else {
            PRINT_ROW(X + 150, "EW%3d\n", t.ew);
        }
    } else {
        printAtTextCursor("\n");
    }
    // The encyclopaedia passes 0 for the morale and experience settings, so its price does not
    // move with the player's purchase choices.
    const int cost = side < 0 ? t.cost
                              : unitCostForSide(static_cast<int16_t>(t.cost), side, enc ? 0 : gBuyMoraleMod,
                                                enc ? 0 : gBuyExpMod);
    PRINT_ROW(X + 10, "Cost ");
    PRINT_ROW(X + 120, " %3d \n\n", cost);

    // A month of 0 at either end means there is no period to print.
    if (enc && t.fromMonth != 0 && t.toMonth != 0) {
        static const char* const kMonth[13] = {"",     "Jan", "Feb",  "March", "April", "May", "June",
                                               "July", "Aug", "Sept", "Oct",   "Nov",   "Dec"};
        const char* m0 = t.fromMonth <= 12 ? kMonth[t.fromMonth] : "";
        const char* m1 = t.toMonth <= 12 ? kMonth[t.toMonth] : "";
        // A first year of 0 is shown as 1910; the last year has no such replacement.
        const int y0 = t.fromYear == 0 ? 10 : t.fromYear, y1 = t.toYear;
        ink(242);
        // Either year may lie before or after 2000, hence four formats: 85 and 104 print as 1985
        // and 2004. From 100 on, 100 is taken off and two digits are forced, so 104 gives "04".
        if (y0 < 100 && y1 < 100)
            PRINT_ROW(X + 10, "Available %s 19%d to %s 19%d", m0, y0, m1, y1);
        else if (y0 < 100)
            PRINT_ROW(X + 10, "Available %s 19%d to %s 20%.2d", m0, y0, m1, y1 - 100);
        else if (y1 < 100)
            PRINT_ROW(X + 10, "Available %s 20%.2d to %s 19%d", m0, y0 - 100, m1, y1);
        else
            PRINT_ROW(X + 10, "Available %s 20%.2d to %s 20%.2d", m0, y0 - 100, m1, y1 - 100);
        ink(10);
    }

    const int c = t.unitClass;
    if (defaultMovement(c) > kMoveFoot || c == 0) {
        ink(14);
        // Diagrams placed at gTextY follow the length of the text above. Those with a plain number
        // for y stand at a fixed height and do not move with gTypePanelY.
        if (enc) {
            if (isAirClass(c))
                drawTypeArmourDiagram(X + 40, 180, oobIndex);
            else if (isHelicopterClass(c))
                drawTypeArmourDiagram(X + 40, 225, oobIndex);
            else
                drawTypeArmourDiagramCompact(X + 7, gTextY + 20, oobIndex);
        } else {
            if (c == 47)
                drawTypeArmourDiagramCompact(X + 40, 100, oobIndex);
            else if (c == 62 || c == 253)
                drawTypeArmourDiagram(X + 40, 320, oobIndex);
            else if (isHelicopterClass(c))
                drawTypeArmourDiagramCompact(X + 15, gTextY, oobIndex);
            else
                drawTypeArmourDiagramCompact(X, gTextY + 5, oobIndex);
        }
        ink(10);
    }
}

// Checks the index itself, as it can also be called directly. The cost is the file's figure,
// without the pricing by side that drawUnitTypePanel applies.
void drawAircraftTypePanel(int16_t oobIndex) {
    if (!validOobIndex(oobIndex)) return;
    const OobType t = readOobType(oobIndex);
    const int X = gTypePanelX, Y = gTypePanelY;
    font("spfont1");
    ink(118);
    printTextAt(X + 10, Y + 18, "%.15s     \n", t.name);
    font("spfont4");
    ink(14);
    printTextAt(X + 10, Y + 29, "%s     \n", gUnitClassName[t.unitClass]);
    font("font1");
    ink(10);
    printTextAt(X + 10, Y + 40, "WEAPONS\n\n");
    char name[16];
    for (int k = 0; k < 4; ++k) {
        const int w = t.weapon[k];
        if (w == 0) {
            PRINT_ROW(X + 20, "  -                  \n");
            continue;
        }
        oobWeaponName(w, name);
        // With 4 AP and 100 HE the row reads "x 4" and "ammo 100".
        printCountRow(name, t.he[k], t.ap[k], X + 10, X + 130, X + 164, true, false);
    }
    printAtTextCursor("\n");
    // The format sits in the row so that the cost can end with an extra empty line.
    const struct {
        const char* label;
        const char* format;
        int value;
    } rows[4] = {{"Speed ", " %3d \n", t.speed},
                 {"Fire Control ", " %3d \n", t.fireControl},
                 {"Size ", " %3d \n", t.size},
                 {"Cost ", " %3d \n\n", t.cost}};
    for (const auto& row : rows) {
        PRINT_ROW(X + 10, "%s", row.label);
        PRINT_ROW(X + 120, row.format, row.value);
    }
    PRINT_ROW(X + 10, "Vision");
    PRINT_ROW(X + 120, " %3d", t.vision);
    PRINT_ROW(X + 150, "EW%3d\n", t.ew);
    // Stands at a fixed height of 330, whatever the length of the text or the value of
    // gTypePanelY.
    drawTypeArmourDiagram(X + 20, 330, oobIndex);
}

// Box with the live figures of one unit, held until a key or click. A unit of the other side
// leaves it empty outside the editor, yet the wait still happens.
void drawUnitStatsPanel(int16_t unit) {
    openMapBox(260, 300);
    // Loaded for the armour diagram below, which looks up the unit's oobIndex in this file. The
    // nation stays loaded after the panel closes. The mask keeps the index at 0 or 1.
    if (isUnit(unit)) loadNationOob(gScenario.nation[gUnit[unit].side & 1]);
    if (isUnit(unit) && (gUnit[unit].side == gActiveSide || gEditorMode == 1)) {
        const UnitRec& r = gUnit[unit];
        printTextAt(8, 8, "%s%d>  ", formationLetterCode(r.formation), r.formPlace);
        gLeftMargin = 8;
        printAtTextCursor("%.15s\n\n", r.name);
        printTextAt(8, gTextY, "WEAPON\n\n");
        for (int w = 0; w < 4; ++w) {
            if (r.weaponSlot[w] < 0) {
                printAtTextCursor("  -                  \n");
                continue;
            }
            // gTextX is read before the row prints, when the last newline has left it at the
            // margin. Of the rounds, index 0 is HE and 1 is AP.
            printCountRow(weaponNameOfSlot(r.weaponSlot[w]), r.rounds[w][0], r.rounds[w][1], gTextX, 130, 190,
                          true, false);
        }
        printAtTextCursor("\n");
        // No leader record is read for a lost leader: it shows no kills.
        const int kills = (r.leader >= 0 && r.leader < tqz::kMaxUnits) ? gLeader[r.leader].kills : 0;
        const struct {
            const char* label;
            const char* format;
            int value;
        } rows[10] = {{"Experience ", " %3d  \n", r.experience},
                      {"Morale ", " %3d \n\n", r.morale},
                      {"Kills ", " %3d\n", kills},
                      {"Damage ", " %3d\n", r.lossPoints},
                      {"Suppression ", " %3d\n\n", r.suppression},
                      {"Durability ", " %2d \n", r.armour[0][0]},
                      {"Armour ", " %2d \n\n", r.armour[1][0]},
                      {"Size ", " %3d \n", r.size},
                      {"Cost ", " %3d \n", r.cost},
                      {nullptr, nullptr, 0}};
        for (const auto& row : rows) {
            // The row with the null label ends the table, so its null format is never printed.
            if (!row.label) break;
            printAtTextCursor("%s", row.label);
            // The formats are the fixed ones of this table, never text from a file.
            PRINT_ROW(90, row.format, row.value);
        }
        printAtTextCursor("Class ");
        PRINT_ROW(90, "%s ( %s )\n\n", movementClassName(defaultMovement(r.unitClass)),
                  gUnitClassName[r.unitClass]);
        shadePaneRect(kPaneScreen, 290, 150, 470, 250);
        showFramedUnitPhoto(r.picture, -1, 0, 0, 0);
        drawTypeArmourDiagram(120, 55, static_cast<int16_t>(r.oobIndex));
        updateScreen();
    }
    waitForKeyOrClick();
    gTextBackground = 0;
}

// Must run before the shell and the rules use these hooks. It only stores function pointers, so a
// second call changes nothing.
void installBattlePanels() {
    gShellHooks.printHexDetails = statusHexDetails;
    gShellHooks.printUnitDetails = statusUnitDetails;
    gShellHooks.cursorForHex = statusCursor;
    gShellHooks.drawUnitTypePanel = statusTypePanel;
    gShellHooks.mapShownInStatusLine = statusShowsMap;
    gShellHooks.unitSoundInfo = soundInfo;
    gMoveHooks.centreMapOnUnit = moveHookCentre;
    gMoveHooks.wipeHexOverlay = moveHookClearOverlay;
    gRecorderHooks.wipeHexOverlay = clearHexOverlay;
    // Map, movement and indirect fire ask through tables of their own, so a different editor test
    // has to be set in all three.
    gMapHooks.editorMode = editorRunning;
    gMoveHooks.editorMode = editorRunning;
    gIndirectHooks.editorMode = editorRunning;
}
