/*
 * Draws and runs the headquarters menu of a side, the company structure screen opened from it, and
 * the cross-attach screen that moves a platoon to another company. Each screen is a loop that
 * redraws when a flag is set, polls a button id, acts on it and presents the back buffer. The
 * three share gBattleButtons, so a screen that opened another must rebuild its list when that one
 * returns. Subordination runs through units: superiorUnit holds the number of the headquarters'
 * lead unit, and the company is found from that unit's formation. Changes go straight into gForm
 * and gFormCon, so leaving a screen undoes nothing.
 */
#include "battleui/formation_screens.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "battleui/leader_text.h"
#include "battleui/roster.h"
#include "battleui/unit_status.h"
#include "battleui/screen_util.h"
#include "mapview/mapview.h"
#include "mapview/minimap.h"
#include "platform/gfx/gfx.h"
#include "rules/rule_math.h"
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
#include "state/state.h"
#include "state/unit_classes.h"

// At 0 the HQ menu's unit column leaves out the x and s marks, even for units that are not core
// units.
uint8_t gBattleKind = 0;

namespace {
using screenutil::font;
using screenutil::ink;
using screenutil::unitLimit;
using screenutil::validUnit;
// The HQ menu's left side gives each listed formation a row of 20 pixels from y 40, so twenty
// formations end with a row at 19 * 20 + 40 = 420.
constexpr int kMaxColumnFormations = 20;
// Rows are 7 pixels high and each change of formation adds 3. With both limits reached the last
// row stands at 46 * 7 + 19 * 3 + 35 = 414, above the paging buttons at 445.
constexpr int kMaxColumnRows = 47;

bool validForm(int16_t f) {
    return f >= 0 && f < tqz::kMaxForms;
}
// "Rank Name" of a unit's leader; "" when the unit has none.
const char* leaderText(int16_t unit) {
    // One buffer serves every call, so a result must be printed or copied before the next call.
    // The name is cut to 15 characters, and snprintf cuts the whole text if a long rank title
    // would overrun the buffer.
    static char text[32];
    text[0] = 0;
    if (unit < 0 || unit >= tqz::kMaxUnits) return text;
    const int16_t l = gUnit[unit].leader;
    if (l < 0 || l >= tqz::kMaxUnits) return text;
    const LeaderRec& r = gLeader[l];
    std::snprintf(text, sizeof text, "%s %.15s", rankTitleText(r), r.name);
    return text;
}
// Takes a unit number, not a leader number. A formation's commander field is passed here as well,
// so that field also holds the number of the unit the leader sits in.
const LeaderRec* leaderOf(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return nullptr;
    const int16_t l = gUnit[unit].leader;
    return l >= 0 && l < tqz::kMaxUnits ? &gLeader[l] : nullptr;
}
// The mark after a unit's identity: none for a core unit, x for an auxiliary unit, s otherwise.
const char* coreMark(int16_t unit) {
    // An invalid unit gets the empty mark of a core unit, so callers can print the result without
    // a check of their own.
    if (!validUnit(unit) || gUnit[unit].coreUnit) return "";
    return gUnit[unit].auxStatus ? "x" : "s";
}
// Off-map and fixed-wing headquarters take no human orders.
bool notAvailable(int16_t formation) {
    if (!validForm(formation)) return true;
    const int16_t lead = gForm[formation].leadUnit;
    // A valid formation without a valid lead unit counts as available; callers that go on to use
    // the lead unit must check it themselves.
    return validUnit(lead) && inList(gUnit[lead].unitClass, {10, 44, 155, 156, 223});
}
// Buttons are added between a call with true and a call with false. Both calls reset the whole
// override, so no other override setting outlives either of them.
void plainTextButtons(bool on) {
    gButtonStyleOverride = {};
    gButtonStyleOverride.on = on ? 1 : 0;
}
// Marks the list entry that is already selected and makes it inactive. The redraw comes last
// because it has to show the two settings made before it.
void pressed(ButtonListRec* list, int id) {
    setButtonState(list, id, 2);
    setButtonInactive(list, id, 1);
    redrawButton(list, id, 0);
}
} // namespace

// The first matching case wins, so a wreck never shows its losses and an immobile unit shows IM
// instead of them. Losses of 7 give "-7", 12 give "12" and none give "--". Only the loss codes use
// the static buffer, which the next such call overwrites.
const char* unitStatusCode(int16_t unit) {
    static char code[8];
    if (!validUnit(unit)) return "--";
    const UnitRec& r = gUnit[unit];
    if (r.status == kStatusAbandoned) return "AB";
    if (r.status == kStatusDestroyed) return "KO";
    // A move allowance of 0 means immobilised only for a class that can move at all; a class whose
    // own movement is 0 goes on to the loss codes.
    if (r.moveAllowance == 0 && gClassMovement[r.unitClass] != 0) return "IM";
    if (r.lossPoints > 9)
        std::snprintf(code, sizeof code, "%2d", r.lossPoints);
    else if (r.lossPoints >= 1)
        std::snprintf(code, sizeof code, "-%d", r.lossPoints);
    else
        return "--";
    return code;
}

// Prints on the row in gTextY, which the caller has to set first, as drawColumn does.
void printUnitStatusCode(int16_t unit) {
    printTextAt(485, gTextY, "%s", unitStatusCode(unit));
}

// Draws the panel of one formation from the top down, each part starting at the gTextY the one
// before left. Returns -1 when the list of commands is complete, otherwise the formation it
// stopped at, which the caller hands back as commandsStart to go on from there. An invalid
// formation draws nothing and also returns -1.
int16_t drawFormationInfo(int16_t formation, int16_t commandsStart) {
    if (!validForm(formation)) return -1;
    const FormRec& f = gForm[formation];
    const char* code = formationLetterCode(formation);
    char letters[16];
    // The code is copied because the unit rows still print it after other calls have been made, so
    // it must not depend on the returned pointer staying unchanged.
    std::snprintf(letters, sizeof letters, "%s", code);
    gCurrentPane = kPaneScreen;
    // The margin is shared by all text output. It is set to the panel's x for the lines that
    // follow a newline and put back before the return.
    const int16_t savedMargin = gLeftMargin;
    gLeftMargin = 275;
    font("spfont4");
    ink(14);
    const bool hq = f.commandLevel == 1 || f.commandLevel == 3;
    const char* kind =
        f.commandLevel == 1 ? "Company HQ" : (f.commandLevel == 3 ? "Battle Group HQ" : "Platoon");
    // The unit column's level letters stand at x 455 from y 35: a heading that would reach them is
    // narrowed.
    char heading[64];
    // The newline at the end moves the text cursor down for the name line, which is printed at the
    // cursor and not at a fixed y.
    std::snprintf(heading, sizeof heading, "FORMATION %s (%s)\n", letters, kind);
    printTextWithin(275, 36, 453, heading);
    ink(11);
    printAtTextCursor("%.15s\n", f.name);
    ink(13);
    printAtTextCursor("%s Controlled\n\n", gFormCon[formation] ? "Computer" : "Human");
    font("font1");
    if (f.reactionTurn != 0) {
        ink(118);
        printAtTextCursor("Reaction Turn: %d\n\n", f.reactionTurn);
    }
    // Three cases follow: a negative commander is a dead leader, a unit with a leader record gets
    // the full table, and a unit without one prints nothing here.
    const LeaderRec* l = f.commander >= 0 ? leaderOf(f.commander) : nullptr;
    if (f.commander < 0) {
        ink(15);
        printAtTextCursor("<<Leader Dead!>>");
    } else if (l) {
        ink(242);
        printAtTextCursor("Leader   %s\n\n", leaderText(f.commander));
        ink(67);
        static const char* const kLinks[3] = {"None", "Radio", "Contact"};
        // Only the last decimal digit selects the link text, so a linkState of 12 reads "Contact".
        // The clamp below keeps digits above 2, and negative values, inside the three texts.
        const int link = f.linkState % 10;
        // Label and value share the y read before either is printed. The newline in the value's
        // format then moves gTextY to the next row, so each format passed in has to end with one.
        auto row = [](const char* label, const char* format, int v) {
            const int y = gTextY;
            printTextAt(275, y, "%s", label);
            printTextAt(368, y, format, v);
        };
        const int y = gTextY;
        printTextAt(275, y, "CHQ Link");
        printTextAt(368, y, "%s\n", kLinks[link < 0 ? 0 : (link > 2 ? 2 : link)]);
        row("Rally", "%3d\n", int(l->rally) - int(l->rallyPenalty));
        row("Infantry", "%3d\n", l->infantryCommand);
        row("Artillery", "%3d\n", l->artilleryCommand);
        row("Armour", "%3d\n", l->armourCommand);
    }
    ink(11);
    printTextAt(368, gTextY, "\n\n");
    ink(15);
    printTextAt(275, gTextY, "UNITS\n\n");
    ink(13);
    // Units are found by scanning the whole unit table for the formation number, so they appear in
    // order of unit number and not of formPlace.
    for (int16_t u = 0; u < unitLimit(); ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.formation != formation) continue;
        const int y = gTextY;
        printTextAt(266, y, "%s%d>  ", letters, r.formPlace);
        printTextAt(290, y, "%-15.15s ", r.name);
        printTextAt(380, y, "%s \n", formatUnitStatusShort(u, 1));
    }
    printTextAt(272, gTextY, "\n");
    ink(40);
    int16_t cut = -1;
    if (hq) {
        printTextAt(275, gTextY, "Commands:\n");
        const int16_t lead = f.leadUnit < 0 ? 0 : f.leadUnit;
        // A subordinate is a formation of the same side whose superiorUnit is this headquarters'
        // lead unit. Levels 2 and above are left out, so platoons and company headquarters are
        // listed.
        for (int16_t g = commandsStart < 0 ? 0 : commandsStart; g < tqz::kMaxForms; ++g) {
            const FormRec& c = gForm[g];
            if (!c.inUse || c.side != f.side || c.superiorUnit != lead || c.commandLevel >= 2) continue;
            // Near the bottom of the panel this formation is still printed, followed by the note
            // that there are more. Its number is returned, so the next part of the list begins
            // with the same formation again.
            if (gTextY > 316) {
                printTextAt(275, gTextY, "%s - %s \n", formationLetterCode(g), c.name);
                printTextAt(275, gTextY, "(+ more not listed)\n");
                cut = g;
                break;
            }
            printTextAt(275, gTextY, "%s - %.15s\n", formationLetterCode(g), c.name);
        }
    } else {
        // The link upwards takes two steps: superiorUnit gives the headquarters unit, and that
        // unit's formation gives the company. If either number is invalid the part is left out.
        const int16_t sup = f.superiorUnit;
        if (validUnit(sup) && validForm(gUnit[sup].formation)) {
            const int16_t company = gUnit[sup].formation;
            const FormRec& c = gForm[company];
            char cl[16];
            std::snprintf(cl, sizeof cl, "%s", formationLetterCode(company));
            printTextAt(275, gTextY, "Commanded by %s Company\n", cl);
            printTextAt(275, gTextY, "%.15s\n", c.name);
            if (c.commander < 0) {
                ink(15);
                printTextAt(275, gTextY, "<<LEADER IS DEAD!>>\n");
            } else {
                printTextAt(275, gTextY, "%s%d %.15s \n", cl, gUnit[sup].formPlace, gUnit[sup].name);
                printTextAt(275, gTextY, "%s\n", leaderText(c.commander));
            }
        }
    }
    gLeftMargin = savedMargin;
    return cut;
}

namespace {
// State of one run of the HQ menu. cur is the selected formation and the value returned;
// columnStart and commandsStart are the formations at which the unit column and the command list
// begin. The rest is worked out again by draw.
struct HqMenu {
    int16_t cur;
    int16_t side = 0;
    int16_t columnStart = 0;
    int16_t cutFormation = -1;
    int16_t commandsStart = -1;
    bool columnCut = false;

    // Lists the side's units from formation columnStart on and records in shown which formations
    // got a row. Paging goes by formation number, so the roster must hold its units grouped by
    // ascending formation; otherwise a page could skip units.
    void drawColumn(bool shown[tqz::kMaxForms]) {
        std::memset(shown, 0, tqz::kMaxForms);
        int rows = 0, gaps = 0, count = 0;
        int16_t last = -1;
        columnCut = false;
        for (int16_t i = 0; i < gRosterLineCount; ++i) {
            const int16_t u = gRosterLines[i].unit;
            if (!validUnit(u)) continue;
            const UnitRec& r = gUnit[u];
            if (!r.inUse || r.side != gActiveSide || r.formation < columnStart) continue;
            if (r.formation != last) {
                // A new formation needs room both in the count of formations and in the rows. The
                // twenty-first formation is cut here even if there are rows left, and becomes the
                // start of the next page.
                if (count + 1 > kMaxColumnFormations || rows >= kMaxColumnRows) {
                    columnCut = true;
                    cutFormation = r.formation;
                    break;
                }
                if (last >= 0) gaps += 3;
                ++count;
                last = r.formation;
            } else if (rows >= kMaxColumnRows) {
                // The page is full in the middle of a formation. The next page starts at that
                // formation's number, so the units of it already shown are listed there again.
                columnCut = true;
                cutFormation = r.formation;
                break;
            }
            shown[r.formation] = true;
            // gaps sets the formations apart: if the first one has two units, the first unit of
            // the second stands at 2 * 7 + 3 + 35 = 52.
            const int y = rows * 7 + gaps + 35;
            const FormRec& f = gForm[r.formation];
            if (f.leadUnit == u) {
                static const char* const kLetters[4] = {"P", "C", "B", "H"};
                static const int kInks[4] = {118, 14, 243, 15};
                // A level above 3 is shown as a platoon, which keeps the index inside the two
                // tables of four.
                const int lvl = f.commandLevel <= 3 ? f.commandLevel : 0;
                ink(kInks[lvl]);
                printTextAt(455, y, "%s", kLetters[lvl]);
            } else {
                ink(11);
                printTextAt(475, y, "-");
            }
            ink(10);
            // printUnitStatusCode takes its row from gTextY, and the letter or dash printed before
            // may have changed it.
            gTextY = static_cast<int16_t>(y);
            printUnitStatusCode(u);
            const char* code = formationLetterCode(r.formation);
            if (r.coreUnit || gBattleKind == 0)
                addTextButtonAt(5000 + u, 505, y, &gBattleButtons, "%s> %.15s\n", code, r.name);
            else
                addTextButtonAt(5000 + u, 505, y, &gBattleButtons, "%s%s> %.15s\n", code,
                                r.auxStatus ? "x" : "s", r.name);
            ++rows;
        }
        // The first button goes back to the very first formation, not one page back, as act sets
        // columnStart to 0.
        if (columnStart > 0) addTextButtonAt(8000, 540, 445, &gBattleButtons, "Previous\n");
        if (columnCut) addTextButtonAt(8001, 488, 445, &gBattleButtons, "Next\n");
        setButtonHint(8000, "Start with the first unit.");
        setButtonHint(8001, "Start with the next formation.");
    }

    // Adds the order buttons of each formation that drawColumn put in the column, so drawColumn
    // must have filled shown before. Each button's id is a thousand for the command plus the
    // formation number: 2007 hands formation 7 to the computer, 3007 gives it back.
    void drawFormationRows(const bool shown[tqz::kMaxForms]) {
        int row = 0;
        for (int16_t f = 0; f < tqz::kMaxForms; ++f) {
            const FormRec& r = gForm[f];
            if (!r.inUse || r.side != gActiveSide || r.leadUnit < 0 || !shown[f]) continue;
            const int16_t lead = r.leadUnit;
            // A formation whose lead unit is abandoned or destroyed gets no row and so no order
            // buttons, though its units still stand in the column.
            if (!validUnit(lead) || !gUnit[lead].inUse || gUnit[lead].status >= kStatusAbandoned) continue;
            const int y = row * 20 + 40;
            // The buttons are added even when the headquarters takes no orders; only the hint
            // changes here, and act does the refusing.
            const bool na = notAvailable(f);
            addShapeButtonWithKey(&gBattleButtons, 1000 + f, 35, y, gInterfaceShape, 510, 'w', "%s", "");
            setButtonHint(1000 + f, na ? "not available" : "Set Movement Way-Points");
            // One of two buttons stands at this place, according to who controls the formation
            // now, and pressing it switches to the other. That is why act has to ask for a redraw.
            if (gFormCon[f]) {
                addShapeButtonWithKey(&gBattleButtons, 3000 + f, 57, y, gInterfaceShape, 520, 'c', "%s", "");
                setButtonHint(3000 + f, na ? "not available" : "Toggle to Human Control\n");
            } else {
                addShapeButtonWithKey(&gBattleButtons, 2000 + f, 57, y, gInterfaceShape, 515, 'h', "%s", "");
                setButtonHint(2000 + f, na ? "not available" : "Toggle to Computer Control\n");
            }
            const char* code = formationLetterCode(f);
            switch (r.commandLevel) {
            case 0:
                ink(118);
                printTextAt(80, y + 6, "%s>", code);
                break;
            case 1:
                ink(14);
                printTextAt(80, y + 6, "%s>     Company HQ", code);
                break;
            case 2:
                ink(243);
                printTextAt(80, y + 6, "%s>     Batallion HQ", code);
                break;
            case 3:
                ink(15);
                printTextAt(80, y + 6, "%s>     Battle Group HQ", code);
                break;
            default:
                ink(11);
                printTextAt(80, y + 6, "%s>", code);
                break;
            }
            ink(10);
            addShapeButton(&gBattleButtons, 4000 + f, 96, y + 3, gResidentShapes[kShapeMenubut1], 40, " %s",
                           leaderText(lead));
            ++row;
        }
    }

    // Builds the whole screen and its button list anew. The roster comes before the column, and
    // the column before the formation rows, since each uses what the one before produced.
    void draw() {
        setActiveButtonList(&gBattleButtons);
        stopPaletteCycling();
        int32_t ox = 0, oy = 0;
        getScreenOrigin(&ox, &oy);
        setPaneRect(kPaneScreen, ox, oy, ox + 640, oy + 480);
        gCurrentPane = kPaneScreen;
        showInterfaceShape("BIGLCD2.SHP");
        gTextBackground = -1;
        loadInterfaceShapeFile("newbut.shp");
        openButtonList(&gBattleButtons, 210, 25, -1, "");
        // Tested before gCurrentFormation is overwritten: a newly selected formation starts its
        // command list from the top, while a redraw of the same one goes on where the list was
        // cut.
        if (cur != gCurrentFormation) commandsStart = -1;
        gCurrentFormation = cur;
        const int16_t lead = validForm(cur) ? gForm[cur].leadUnit : -1;
        // The side comes from the owner recorded for the lead unit; without a valid lead unit it
        // is 0.
        side = validUnit(lead) && gLoc[lead].owner == 1 ? 1 : 0;
        buildSideRoster(side);
        setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
        gLeftMargin = 468;
        font("font1");
        plainTextButtons(true);
        static bool shown[tqz::kMaxForms];
        drawColumn(shown);
        plainTextButtons(false);
        resetTextColours();
        ink(11);
        // The map cursor follows the selection, so it stays on the lead unit of the last formation
        // drawn once the menu is left.
        if (validUnit(lead)) {
            gCursorX = gLoc[lead].x;
            gCursorY = gLoc[lead].y;
        }
        // The result is the start for the next redraw. After a complete list it is -1, which
        // begins at the first formation again.
        commandsStart = drawFormationInfo(cur, commandsStart);
        const GfxShape m1 = gResidentShapes[kShapeMenubut1];
        font("spfont1");
        ink(10);
        if (gEditorMode) {
            addShapeButton(&gBattleButtons, 8, 299, 390, m1, 5, "REACTION");
            addShapeButton(&gBattleButtons, 9, 299, 360, m1, 5, "FIX CMD");
            setButtonHint(8, "Set the AI defenders Reaction Turn\n");
            setButtonHint(9, "fix cmd level ID (old scenarios)");
        }
        // The force value is shown only before the first turn.
        if (gScenario.currentTurn == 0) {
            ink(13);
            printTextAt(299, 445, "FORCE VALUE %d", static_cast<int>(sumSideUnitCost(gActiveSide, 0)));
            ink(10);
        }
        font("font1");
        addShapeButton(&gBattleButtons, 10, 268, 340, m1, 40, "Show Company Details");
        setButtonHint(10, "Show this company's organisational detail");
        font("spfont1");
        addShapeButton(&gBattleButtons, 7, 299, 420, m1, 5, "EXIT");
        font("font1");
        drawFormationRows(shown);
        updateScreen();
    }

    // One command; false when the menu ends.
    bool act(int id, bool* redraw) {
        *redraw = true;
        if (id == 7 || id == kEscId) return false;
        // Formation commands. The remainder is the formation number, so kMaxForms may not exceed
        // 1000 or the ranges of the commands would overlap.
        if (id >= 1000 && id < 5000) {
            const int16_t f = static_cast<int16_t>(id % 1000);
            if (!validForm(f)) return true;
            // The formation is selected before the check below, so it is also selected when its
            // headquarters refuses the order. In that case only the name button, 4000 and up,
            // redraws at once.
            cur = f;
            if (notAvailable(f)) {
                *redraw = id >= 4000;
                return true;
            }
            if (id < 2000) {
                // The way-point editor runs to its end inside this call, with the status hints
                // switched on for it and off again for the menu.
                gStatusHintsOn = 1;
                gBattleUiHooks.runWaypointEditor(f);
                gStatusHintsOn = 0;
            } else if (id < 3000) {
                gFormCon[f] = 1;
            } else if (id < 4000) {
                gFormCon[f] = 0;
            } else {
                gRosterUnit = gForm[f].leadUnit;
            }
            return true;
        }
        // Unit buttons are tested before the switch, so 5000 + kMaxUnits must not pass 8000;
        // otherwise the paging buttons would be taken for units.
        if (id >= 5000 && id < 5000 + tqz::kMaxUnits) {
            const int16_t u = static_cast<int16_t>(id - 5000);
            if (!validUnit(u)) return true;
            cur = gUnit[u].formation;
            // Any unit of the column selects its formation, but it becomes the picked unit only if
            // the formation's headquarters takes orders.
            if (!notAvailable(cur)) gRosterUnit = u;
            return true;
        }
        switch (id) {
        case 10:
            // The structure screen uses the same button list and pane, so the menu's state is put
            // away before the call. The redraw asked for at the top of act builds the menu again
            // afterwards.
            gTextBackground = 0;
            gStatusHintsOn = 1;
            gCurrentPane = kPaneScreen;
            resetMouseState();
            clearActiveButtonLists();
            runCompanyStructureScreen(cur, side);
            gStatusHintsOn = 0;
            break;
        case 8:
            if (gEditorMode && validForm(cur)) {
                gfxFillPane(paneFor(kPaneHint), 12);
                const int32_t v = promptNumber(kPaneHint, "Enter Reaction Turn : ");
                // A cancelled entry keeps the turn.
                if (v > -7999) gForm[cur].reactionTurn = static_cast<uint8_t>(v & 0xFF);
            }
            break;
        case 9:
            if (gEditorMode && validForm(cur)) {
                gfxFillPane(paneFor(kPaneHint), 12);
                const int32_t v = promptNumber(kPaneHint, "Enter correct level (0=Plt 1=Co 3=BGHQ) :");
                // Only 1 and 3 are taken over; any other answer stores 0, the platoon level.
                gForm[cur].commandLevel = v == 1 || v == 3 ? static_cast<uint8_t>(v) : 0;
            }
            break;
        case 8000:
            columnStart = 0;
            break;
        case 8001:
            if (columnCut) columnStart = cutFormation;
            break;
        default:
            *redraw = false;
            break;
        }
        return true;
    }

    // Runs until EXIT, Esc or a quit request and returns the selected formation. gRosterUnit
    // starts at -1 and stays so unless a formation name or a unit was picked, so the caller can
    // tell a pick from a plain exit.
    int16_t run() {
        clearActiveButtonLists();
        gStatusHintsOn = 0;
        clearButtonHints();
        gRosterUnit = -1;
        bool redraw = true;
        while (!shellQuitRequested()) {
            shellServiceMessages();
            if (redraw) {
                draw();
                redraw = false;
            }
            setButtonHint(7, "Quit the HQ Menu\n");
            const int id = pollButtons(true);
            updateStatusLine(15, true);
            // Ids of 0 and 1 are not commands of this menu and never reach act.
            if (id > 1 && !act(id, &redraw)) break;
            presentBackBuffer();
        }
        // Put back on every way out of the loop, since draw had changed the text background and
        // the hints were switched off above.
        gTextBackground = 0;
        gStatusHintsOn = 1;
        gCurrentPane = kPaneScreen;
        closeButtonList(&gBattleButtons);
        resetMouseState();
        clearActiveButtonLists();
        return cur;
    }
};
} // namespace

int16_t runHqMenu(int16_t formation) {
    // The cast turns a negative number into a large one, -1 into 65535, so the single comparison
    // rejects both ends of the range. No menu is shown then; the side's first unit is picked and
    // its formation returned, or 0 if there is none.
    const uint16_t f = static_cast<uint16_t>(formation);
    if (f >= tqz::kMaxForms) {
        gRosterUnit = firstUnitOfSide(gActiveSide);
        return validUnit(gRosterUnit) ? gUnit[gRosterUnit].formation : int16_t(0);
    }
    HqMenu menu{static_cast<int16_t>(f)};
    return menu.run();
}

namespace {
// The list part shared by the company structure and cross-attach screens.
struct PickList {
    // Formation number at which the current page starts, not a page number.
    int16_t start = 0;
    int16_t lastListed = -1;
    // Once set it stays set, so the paging buttons remain on a short last page and the user can
    // get back to the first.
    bool paged = false;
    // Maps a list button to its formation: button 100 + i stands for ids[i]. The thirty places
    // match the ids 100 to 129 that the cross-attach screen treats as list buttons.
    int16_t ids[30];
    int count = 0;
};

// Prepares the background, the shapes, the hint box and an empty button list for one redraw. It
// must come before any button is added.
void openSheet(ButtonListRec* list) {
    int32_t ox = 0, oy = 0;
    getScreenOrigin(&ox, &oy);
    setPaneRect(kPaneScreen, ox, oy, ox + 640, oy + 480);
    gCurrentPane = kPaneScreen;
    setActiveButtonList(list);
    showInterfaceShape("BIGLCD2.SHP");
    loadInterfaceShapeFile("battle.shp");
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    gTextBackground = -1;
    openButtonList(list, 110, 330, -1, "");
}

// Lists the formations `wanted` accepts from the list's start, from `y`; tries once more from 0
// when none is found. Returns the y below the list.
template <typename Want>
int listFormations(PickList& p, int y, const char* format, const char* hint, Want wanted) {
    // The second pass is for a page start beyond the last match, as after Next Page on the last
    // page: the list then starts over at 0. With start already 0 an empty list is final.
    for (int pass = 0; pass < 2; ++pass) {
        p.count = 0;
        int yy = y;
        for (int16_t f = p.start; f < tqz::kMaxForms && p.count < 30; ++f) {
            if (!wanted(f)) continue;
            gFixedWidth = 1;
            // format must take the letter code and then the name, and hint the letter code alone.
            addShapeButton(&gBattleButtons, 100 + p.count, 35, yy, gResidentShapes[kShapeMenubut1], 10,
                           format, formationLetterCode(f), gForm[f].name);
            gFixedWidth = 0;
            setButtonHint(100 + p.count, hint, formationLetterCode(f));
            p.ids[p.count++] = f;
            p.lastListed = f;
            yy += 15;
            // Ends the page by height. From y 75 the twenty-first row brings yy to 75 + 21 * 15 =
            // 390 and stops the list. paged is set even if no further formation follows.
            if (yy > 375) {
                p.paged = true;
                break;
            }
        }
        if (p.count > 0 || p.start == 0) return yy;
        p.start = 0;
    }
    return y;
}

void closeSheet() {
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
    gCurrentPane = kPaneScreen;
    font("font1");
}

// Places the two buttons below the list, at the y listFormations returned.
void pagingButtons(const PickList& p, int y) {
    if (!p.paged) return;
    font("font1");
    ink(11);
    addTextButtonAt(901, 35, y, &gBattleButtons, "First Page");
    addTextButtonAt(902, 35, y + 15, &gBattleButtons, "Next Page");
    setButtonHint(901, "Move to first page of platoons listing");
    setButtonHint(902, "Move to next page of platoons listing");
    ink(10);
}

void pageAfter(PickList& p, int id) {
    if (id == 901) p.start = 0;
    // The next page starts after the last formation listed, and past the end of the table it wraps
    // to 0. lastListed is a formation number, so formations the filter passed over do not matter.
    if (id == 902) p.start = static_cast<int16_t>(p.lastListed + 1 >= tqz::kMaxForms ? 0 : p.lastListed + 1);
}

// The unit rows of a formation. The company's own rows give the identity ("%s%d>", "%s%dx>" or
// "%s%ds>") and the name in a column of its own; the rows of a selected platoon give both in one
// text ("%s%d > %.15s", "%s%dx> %.15s" or "%s%ds> %.15s").
enum class RowStyle { NameColumn, NameInLine };
// Prints from the current gTextY downwards and leaves gTextY below the last row, which the company
// structure screen uses to place its platoon list. The head unit's identity has an ink of its own.
void unitRows(int16_t formation, int x, int statusX, int leaderX, int16_t headUnit, RowStyle style) {
    for (int16_t u = 0; u < unitLimit(); ++u) {
        const UnitRec& r = gUnit[u];
        if (!r.inUse || r.formation != formation) continue;
        const int y = gTextY;
        ink(u == headUnit ? 11 : 40);
        const char* code = formationLetterCode(formation);
        if (style == RowStyle::NameInLine) {
            // A core unit gets a blank in place of its mark, so the names stay in line with those
            // of marked units.
            const char* mark = coreMark(u);
            printTextAt(x, y, "%s%d%s> %.15s", code, r.formPlace, mark[0] ? mark : " ", r.name);
        } else {
            printTextAt(x, y, "%s%d%s>", code, r.formPlace, coreMark(u));
            printTextAt(x + 30, y, "%-15.15s ", r.name);
        }
        // Abandoned and destroyed units show their status in ink 15 and no leader.
        if (r.status < kStatusAbandoned) {
            ink(r.status != 0 ? 14 : 40);
            printTextAt(statusX, y, "%s", formatUnitStatusShort(u, 0));
            if (leaderOf(u)) printTextAt(leaderX, y, "%s", leaderText(u));
        } else {
            ink(15);
            printTextAt(statusX, y, "%s", formatUnitStatusShort(u, 0));
        }
        // Moves gTextY on by one row; the texts before it have no newline of their own.
        printTextAt(x, y, "\n");
    }
}

// Chooses between three print formats. All three must take the same arguments, the letter code,
// the place and the name, since the caller passes one set for whichever comes back. An invalid
// unit gets the core format.
const char* unitLine(const char* core, const char* aux, const char* other, int16_t unit) {
    if (!validUnit(unit) || gUnit[unit].coreUnit) return core;
    return gUnit[unit].auxStatus ? aux : other;
}
} // namespace

// Shows a company with its own units on top, its platoons as a list and the selected platoon in
// detail. A platoon passed in is first replaced by the company it belongs to; if that cannot be
// found the function returns without drawing.
void runCompanyStructureScreen(int16_t formation, int16_t side) {
    if (!validForm(formation)) return;
    clearActiveButtonLists();
    gStatusHintsOn = 0;
    resetMouseState();
    stopPaletteCycling();
    int16_t company = formation;
    if (gForm[formation].commandLevel == 0) {
        const int16_t sup = gForm[formation].superiorUnit;
        if (!validUnit(sup)) return;
        company = gUnit[sup].formation;
        if (!validForm(company)) return;
    }
    PickList p;
    // -1 means no choice yet; the next redraw takes the first platoon of the page. Paging uses
    // this to move the selection to the new page.
    int16_t selected = -1;
    bool redraw = true;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        const FormRec& c = gForm[company];
        const int16_t hqUnit = c.leadUnit;
        if (redraw) {
            redraw = false;
            openSheet(&gBattleButtons);
            font("spfont1");
            ink(240);
            const char* code = formationLetterCode(company);
            if (c.commandLevel == 3)
                printTextAt(50, 37, "STRUCTURE OF BATTLE GROUP HQ (%s COMPANY)", code);
            else if (c.commandLevel == 1)
                printTextAt(50, 37, "STRUCTURE OF %s COMPANY", code);
            if (validUnit(hqUnit) && gUnit[hqUnit].coreUnit) printTextAt(400, 37, "CORE");
            font("font1");
            ink(11);
            printTextAt(50, 55, "Company Name : %.15s\n", c.name);
            if (c.commander < 0) {
                ink(15);
                printTextAt(250, 55, "Commander : DEAD!\n");
                ink(11);
            } else {
                printTextAt(250, 55, "Commander : %s\n", leaderText(c.commander));
            }
            if (validUnit(hqUnit))
                printTextAt(
                    460, 55,
                    unitLine("Unit: %s%d %.15s \n", "Unit: %s%dx %.15s \n", "Unit: %s%ds %.15s \n", hqUnit),
                    formationLetterCode(company), gUnit[hqUnit].formPlace, gUnit[hqUnit].name);
            font("spfont1");
            ink(13);
            printTextAt(50, 66, "HQ Platoon\n");
            font("font1");
            gLeftMargin = 50;
            unitRows(company, 50, 180, 280, hqUnit, RowStyle::NameColumn);
            // The list starts below the company's own units, so a larger headquarters leaves fewer
            // rows for platoons on a page.
            const int listY = gTextY + 20;
            plainTextButtons(true);
            const int end =
                listFormations(p, listY, " %s Platoon - %.15s", "Show details of %s platoon", [&](int16_t f) {
                    const FormRec& g = gForm[f];
                    // Only platoons directly under this headquarters' lead unit are listed, so one
                    // that has been cross-attached drops out at the next redraw.
                    return g.inUse && g.side == side && g.superiorUnit == hqUnit && g.commandLevel == 0;
                });
            plainTextButtons(false);
            if (selected < 0 && p.count > 0) selected = p.ids[0];
            font("spfont1");
            addShapeButton(&gBattleButtons, 900, 85, 420, gInterfaceShape, 8, "EXIT");
            setButtonHint(900, "Exit this screen [Esc]");
            pagingButtons(p, end);
            for (int i = 0; i < p.count; ++i)
                if (p.ids[i] == selected) pressed(&gBattleButtons, 100 + i);
            if (selected >= 0) {
                const FormRec& s = gForm[selected];
                // Cross-attaching is open before the first turn and in the editor. The same
                // condition is tested again when the button comes in, and the two have to stay
                // alike.
                if (gScenario.currentTurn == 0 || gEditorMode) {
                    font("font1");
                    addShapeButton(&gBattleButtons, 903, 350, 435, gResidentShapes[kShapeMenubut1], 10,
                                   "Cross-Attach Platoon");
                    setButtonHint(903, "Place this platoon under a different Company Commander");
                }
                font("spfont4");
                ink(118);
                const char* sc = formationLetterCode(selected);
                const bool core = validUnit(s.leadUnit) && gUnit[s.leadUnit].coreUnit;
                printTextAt(270, 157, core ? "%s Platoon - %.15s CORE" : "%s Platoon - %.15s", sc, s.name);
                font("font1");
                if (s.commander < 0) {
                    ink(15);
                    printTextAt(270, 170, "Commander is Dead!");
                } else {
                    ink(14);
                    printTextAt(270, 170, "Commander : %s", leaderText(s.commander));
                }
                if (validUnit(s.leadUnit))
                    printTextAt(450, 170,
                                unitLine("Unit: %s%d %.15s \n\n", "Unit: %s%dx %.15s \n\n",
                                         "Unit: %s%ds %.15s \n\n", s.leadUnit),
                                formationLetterCode(selected), gUnit[s.leadUnit].formPlace,
                                gUnit[s.leadUnit].name);
                gLeftMargin = 270;
                // Starts the unit rows in the detail column, on the row where the heading's two
                // newlines left gTextY.
                setTextCursor(270, gTextY);
                unitRows(selected, 270, 400, 490, s.leadUnit, RowStyle::NameInLine);
            }
            ink(10);
            updateScreenForPane(kPaneScreen);
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == 900 || id == kEscId) break;
        if (id >= 100 && id < 100 + p.count) {
            selected = p.ids[id - 100];
            redraw = true;
        } else if (id == 903 && selected >= 0 && (gScenario.currentTurn == 0 || gEditorMode)) {
            const int16_t r = runCrossAttachScreen(selected, hqUnit, company, side);
            // 1 means the screen was cancelled and the platoon stays selected. Otherwise it may
            // have left this company, so the selection is dropped and the redraw takes the first
            // one listed.
            if (r != 1) selected = -1;
            redraw = true;
        } else if ((id == 901 || id == 902) && p.paged) {
            pageAfter(p, id);
            selected = -1;
            redraw = true;
        }
        presentBackBuffer();
    }
    closeSheet();
}

// Lets the user choose a new company for the platoon and writes the link. hqUnit is the lead unit
// of the present company. Returns 1 for CANCEL or an invalid platoon, and 0 after an assignment,
// Esc or a quit request.
int16_t runCrossAttachScreen(int16_t platoon, int16_t hqUnit, int16_t company, int16_t side) {
    if (!validForm(platoon)) return 1;
    clearActiveButtonLists();
    gStatusHintsOn = 0;
    resetMouseState();
    stopPaletteCycling();
    PickList p;
    int16_t selected = -1, result = 0;
    // Whether the platoon counts as core is taken from the lead unit of its present company, not
    // from the platoon's own units.
    const bool corePlatoon = validUnit(hqUnit) && gUnit[hqUnit].coreUnit;
    bool redraw = true;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        const FormRec& pl = gForm[platoon];
        if (redraw) {
            redraw = false;
            openSheet(&gBattleButtons);
            font("spfont1");
            ink(240);
            const char* code = formationLetterCode(platoon);
            printTextAt(
                50, 37,
                corePlatoon ? "Cross Attaching Core Platoon %s" : "Cross Attaching Support Platoon %s", code);
            font("font1");
            ink(11);
            printTextAt(50, 55, "Platoon Name : %.15s\n", pl.name);
            if (pl.commander >= 0 && leaderOf(pl.commander))
                printTextAt(250, 55, "Commander : %s\n", leaderText(pl.commander));
            if (validUnit(hqUnit))
                printTextAt(
                    460, 55,
                    unitLine("Unit: %s%d %.15s \n", "Unit: %s%dx %.15s \n", "Unit: %s%ds %.15s \n", hqUnit),
                    formationLetterCode(platoon), gUnit[hqUnit].formPlace, gUnit[hqUnit].name);
            plainTextButtons(true);
            const int end = listFormations(
                p, 75, " %s Co - %.15s", "Place under Command of %s Company HQ", [&](int16_t f) {
                    const FormRec& g = gForm[f];
                    // Candidates are the side's headquarters of level 1 and above, without the
                    // present company. A core platoon may go only under a headquarters whose lead
                    // unit is core, a support platoon under any of them.
                    if (!g.inUse || g.side != side || f == company || g.commandLevel < 1) return false;
                    return !corePlatoon || (validUnit(g.leadUnit) && gUnit[g.leadUnit].coreUnit);
                });
            plainTextButtons(false);
            if (selected < 0 && p.count > 0) selected = p.ids[0];
            font("spfont1");
            addShapeButton(&gBattleButtons, 900, 85, 420, gInterfaceShape, 8, "CANCEL");
            setButtonHint(900, "Exit this screen [Esc]");
            pagingButtons(p, end);
            if (selected >= 0) {
                for (int i = 0; i < p.count; ++i)
                    if (p.ids[i] == selected) pressed(&gBattleButtons, 100 + i);
                font("font1");
                addShapeButton(&gBattleButtons, 903, 350, 435, gResidentShapes[kShapeMenubut1], 10,
                               "Assign to this CHQ");
                setButtonHint(903, "Assign this platoon to this Company");
                const FormRec& s = gForm[selected];
                const bool core = validUnit(s.leadUnit) && gUnit[s.leadUnit].coreUnit;
                font("spfont4");
                ink(118);
                printTextAt(270, 157, core ? "%s Co - %.15s CORE \n" : "%s Co - %.15s \n",
                            formationLetterCode(selected), s.name);
                font("font1");
                ink(14);
                if (s.commander >= 0 && leaderOf(s.commander))
                    printTextAt(270, 170, "Commander : %s\n", leaderText(s.commander));
            }
            ink(10);
            updateScreenForPane(kPaneScreen);
        }
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == kEscId) {
            result = 0;
            break;
        }
        // A list button, or 903 with a company selected, keeps the selection; other commands drop
        // it. After paging, the redraw therefore selects the first company of the new page.
        if (id > 1 && (id < 100 || id > 129)) selected = selected >= 0 && id == 903 ? selected : -1;
        if (id == 900) {
            result = 1;
            break;
        }
        if (id >= 100 && id < 100 + p.count) {
            selected = p.ids[id - 100];
            redraw = true;
        } else if (id == 903 && selected >= 0) {
            // The link is the company's lead unit, not its formation number: under formation 12
            // led by unit 340 the platoon stores 340. This one field makes the move, since the
            // other screens find subordinates by it.
            gForm[platoon].superiorUnit = gForm[selected].leadUnit;
            char pc[16];
            // The platoon's code is copied because the print below calls formationLetterCode again
            // for the company, and the first text must not depend on that second call.
            std::snprintf(pc, sizeof pc, "%s", formationLetterCode(platoon));
            ink(10);
            printTextAt(350, 425, "%s Platoon Assigned To %s Company", pc, formationLetterCode(selected));
            // The message has to be on the screen before the wait begins, as the loop ends here
            // without another redraw.
            updateScreen();
            pauseAfterMessage();
            result = 0;
            break;
        } else if ((id == 901 || id == 902) && p.paged) {
            pageAfter(p, id);
            redraw = true;
        }
        presentBackBuffer();
    }
    closeSheet();
    return result;
}
