/*
 * Shows one unit's data and lets the player rename it and its leader, switch weapons and reaction
 * smoke on or off, and change a helicopter's altitude. run draws, polls the buttons, applies the
 * pressed id to the unit's record and draws again from it. The section methods print downwards
 * from the shared text cursor, so their order in draw is the layout, and they add their buttons to
 * the list that draw has opened. The between flag selects the form used between campaign battles,
 * which leaves out some rows and buttons.
 */
#include "battleui/unit_info.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/leader_text.h"
#include "battleui/orders_helpers.h"
#include "battleui/data_sheet.h"
#include "battleui/unit_status.h"
#include "battleui/screen_util.h"
#include "mapview/mapview.h"
#include "mapview/panels.h"
#include "platform/gfx/gfx.h"
#include "rules/fire_state.h"
#include "rules/rule_math.h"
#include "rules/transport.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
using screenutil::font;
using screenutil::ink;
using screenutil::unitLimit;
constexpr int kLeft = 50;
constexpr int kValue = 152;
// Terrain that makes descend refuse the last step to the ground; one of these flags on the hex is
// enough.
constexpr uint32_t kCannotLand = kTerTrees | kTerStream | kTerStoneBuilding | kTerWoodBuilding | kTerWater;

// The classes that climb and descend act on. draw also asks for airUnit before it offers the
// altitude buttons.
bool isHelicopterClass(int cls) {
    return inList(cls, {53, 203, 204, 205, 221, 222});
}
// Label at the margin, value at its column, both on the text cursor's row.
__attribute__((format(printf, 2, 3))) void row(const char* label, const char* format, ...) {
    // Saved first, so that the value goes on the label's row; a newline belongs in the value's
    // format, which is printed last.
    const int y = gTextY;
    printTextAt(kLeft, y, "%s", label);
    char value[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(value, sizeof value, format, args);
    va_end(args);
    printTextAt(kValue, y, "%s", value);
}
// Buttons of this screen: plain text, no bevel, no centring, proportional glyphs.
void plainButtons(bool on) {
    // The whole override is reset before the switch is set, so no earlier setting survives in
    // either direction.
    gButtonStyleOverride = {};
    gButtonStyleOverride.on = on ? 1 : 0;
}
// Guards the index into gLeader at both ends; a unit without a leader holds a value outside this
// range.
bool hasLeader(const UnitRec& r) {
    return r.leader >= 0 && r.leader < tqz::kMaxUnits;
}

// Splits the count into hundreds, tens and ones and draws one badge for each, so 47 kills give
// four badges of frame 4 and seven of frame 5. Tens wrap after three and ones after five, and zero
// draws nothing.
void drawKillBadges(int kills, int y) {
    const GfxShape s = gResidentShapes[kShapeActmenu];
    int w10 = 0, h10 = 0, w5 = 0, h5 = 0;
    gfxFrameDims(s, 10, &w10, &h10);
    gfxFrameDims(s, 5, &w5, &h5);
    const struct {
        int count, frame, perRow, w, h, gap;
    } groups[] = {{kills / 100, 10, 3, w10, h10, 2},
                  {kills / 10 % 10, 4, 3, w10, h10, 2},
                  {kills % 10, 5, 5, w5, h5, 3}};
    for (const auto& g : groups) {
        if (g.count <= 0) continue;
        int x = 372;
        for (int i = 0; i < g.count; ++i) {
            if (i > 0 && i % g.perRow == 0) {
                x = 372;
                // y moves on with each wrapped row, so the next group starts below the last row of
                // this one.
                y += g.h + 1;
            }
            drawShapeFrame(kPaneScreen, s, g.frame, x, y);
            x += g.w + g.gap;
        }
        y += g.h + 2;
    }
}

// One showing of the screen. The members other than unit and between are view state that has to
// outlast a redraw, since draw rebuilds the rest from the record.
struct InfoScreen {
    int16_t unit;
    bool between = false; // the rebuild screen's form between two campaign battles
    // 0 steel, 1 HEAT, 2 reactive; button 51 steps through them.
    int armourView = 0;
    int badge = 6;
    // Set to 1 by climb and descend and returned by run. Renaming and the weapon and smoke
    // switches leave it at 0.
    uint8_t result = 0;

    UnitRec& u() const { return gUnit[unit]; }

    void weapons() {
        const UnitRec& r = u();
        int y = gTextY;
        printTextAt(50, y, "WEAPON");
        printTextAt(180, y, "HE");
        printTextAt(210, y, "AP");
        printTextAt(240, y, "SABOT");
        // In a font wider than the columns allow, a heading keeps a gap after the one before it
        // instead of joining it ("SABOTHEAT").
        printTextAt(gTextX + 4 > 270 ? gTextX + 4 : 270, y, "HEAT");
        // With the cursor at 299 after HEAT this heading starts at 303; with the cursor at 290 it
        // keeps its own column, 300.
        printTextAt(gTextX + 4 > 300 ? gTextX + 4 : 300, y, "Range\n\n");
        for (int i = 0; i < 4; ++i) {
            y = gTextY;
            const WeaponRec* w = slotWeapon(unit, static_cast<int16_t>(i));
            // weaponOff hides the weapon as if the slot were empty, while a cleared weaponReady
            // only shows it as inactive and leaves its button in use.
            if (r.weaponSlot[i] < 0 || r.weaponOff[i] || !w) {
                printTextAt(kLeft, y, "  -\n");
                continue;
            }
            // The id is 10 plus the slot; run subtracts 10 to find the slot again.
            addTextButtonAt(10 + i, kLeft, y, &gBattleButtons, "%.15s", w->name);
            setButtonHint(10 + i,
                          r.weaponReady[i] ? "%.15s active, press to make inactive."
                                           : "%.15s inactive, press to activate.",
                          w->name);
            if (!r.weaponReady[i]) {
                // The button list is rebuilt on each draw, so the inactive look has to be put on
                // again after the button is added.
                setButtonState(&gBattleButtons, 10 + i, 2);
                setButtonInactive(&gBattleButtons, 10 + i, 1);
                redrawButton(&gBattleButtons, 10 + i, 0);
            }
            printTextAt(180, y, "%d", r.rounds[i][0]);
            printTextAt(210, y, "%d", r.rounds[i][1]);
            // Only the first weapon shows sabot and HEAT rounds.
            if (i == 0) {
                printTextAt(245, y, "%d", r.rounds[0][2]);
                printTextAt(275, y, "%d", r.rounds[0][3]);
            }
            // Ranges are stored in steps of 50: a range of 24 shows as 1200 yd with code 0, 1200 m
            // with code 1, and plain 24 with another code.
            const unsigned range = w->range;
            if (gSettings.rangeCode == 0)
                printTextAt(305, y, "%u yd\n", range * 50);
            else if (gSettings.rangeCode == 1)
                printTextAt(305, y, "%u m\n", range * 50);
            else
                printTextAt(305, y, "%u\n", range);
        }
        printAtTextCursor("\n");
    }

    void ratings() {
        const UnitRec& r = u();
        // The smoke line is left out for a unit that has neither a first weapon nor dischargers.
        if (r.weaponSlot[0] >= 0 || r.smokeDischargers != 0) {
            const int y = gTextY;
            row("Smoke Ammo", " %3d", r.smokeRounds);
            if (r.smokeDischargers == 0) {
                printAtTextCursor(" \n");
            } else {
                addTextButtonAt(50, 175, y, &gBattleButtons, ":sd %d\n", r.smokeDischargers);
                setButtonHint(
                    50, r.smokeHold ? "Smoke dischargers off - unit will not fire in reaction to enemy action"
                                    : "Smoke dischargers free - unit may fire in reaction to enemy");
                if (r.smokeHold) {
                    setButtonState(&gBattleButtons, 50, 2);
                    setButtonInactive(&gBattleButtons, 50, 1);
                    redrawButton(&gBattleButtons, 50, 0);
                }
                // Starts from the saved row again, so the cursor ends one row below it wherever
                // the button left it.
                printTextAt(kLeft, y, "\n");
            }
        }
        row("Damage ", " %3d\n\n", r.lossPoints);
        row("Speed ", " %d:%d\n", r.moveAllowance, r.swimSpeed);
        row("Men ", " %3d \n", r.men);
        row("Radio ", " %3d \n", r.radio);
        row("Fire Control", " %3d \n", r.fireControl);
        row("Size ", " %3d\n", r.size);
        row("Cost ", " %3d\n", r.cost);
        row("Vision", " %3d\n", r.vision);
        row("Range Finder", " %3d\n", r.rangeFinder);
        // This row and the next show computed values from the transport rules, not fields read
        // straight from the record.
        row("Carry cost ", " %3d\n", passengerLoad(unit));
        row("Carry capacity ", " %3d\n", carrierCapacity(unit));
        // The ew field has two readings. For these classes, for non-vehicles and for values
        // outside 1..4 it is printed as a number; for other vehicles it stands for a system and
        // its shots, so 2 shows two ARENA shots and 3 shows one VIRSS shot.
        const bool ewClass = inList(r.unitClass, {53,  203, 204, 205, 221, 222, 8,  16,  22,  29,  30, 128,
                                                  181, 44,  47,  50,  60,  61,  62, 214, 215, 223, 253});
        if (between) return;
        if (ewClass || !r.isVehicle || r.ew < 1 || r.ew > 4)
            row("EW ", " %3d\n", r.ew);
        else if (r.ew == 1)
            row("ARENA Shots ", "  1\n");
        else if (r.ew == 2)
            row("ARENA Shots", "  2\n");
        else if (r.ew == 3)
            row("VIRSS Shots", "  1\n");
        else
            row("VIRSS Shots", "  2 \n");
    }

    // Follows the nextPassenger links from unit to unit. The walk ends at a negative or too large
    // index and after 20 units at the latest, so a chain that loops cannot hang the screen.
    // Without passengers the boats are named instead, if the class has a text for them.
    void passengers() {
        const UnitRec& r = u();
        if (r.nextPassenger < 0) {
            const int fam = gClassFamily[r.unitClass];
            if ((fam == kFamilyInfantry || fam == kFamilySupport) && r.riverBoats)
                printTextAt(kLeft, gTextY, "Carrys Inflatable Raft\n");
            else if (r.unitClass == 48 && r.riverBoats)
                printTextAt(kLeft, gTextY, "Carrys a Barge\n");
            return;
        }
        printTextAt(kLeft, gTextY, "Passenger: ");
        int k = 0;
        for (int16_t p = r.nextPassenger; p >= 0 && p < unitLimit() && k < 20;
             p = gUnit[p].nextPassenger, ++k) {
            // Breaks the line before the fourth name and then before every second one: the first
            // line holds three passengers, later lines two.
            if (k > 0) printAtTextCursor("%s", (k - 1) % 2 == 0 && k - 1 > 0 ? "\n" : ", ");
            printAtTextCursor("%s%d> %.15s", formationLetterCode(gUnit[p].formation), gUnit[p].formPlace,
                              gUnit[p].name);
        }
        printAtTextCursor("\n");
    }

    void armour() {
        const UnitRec& r = u();
        if (between) {
            // One fixed view of the armour: there is no hit to read it against between battles.
            if (!gClassArmoured[r.unitClass] && r.unitClass != 0) return;
            printAtTextCursor("\n");
            // The last argument fixes the view at 0, and no button is added to change it.
            drawUnitArmourDiagram(kLeft, gTextY + 4, unit, false, 0);
            return;
        }
        // In battle the class's movement decides whether a diagram is drawn; class 0 is let
        // through in both forms.
        if (gClassMovement[r.unitClass] == 0 && r.unitClass != 0) return;
        printAtTextCursor("\n");
        int y = gTextY + 4;
        static const char* const kNames[3] = {"Steel Armour", "Anti-HEAT Armour", "Reactive Armour"};
        static const char* const kHints[3] = {"Showing Steel Armour - press to show HEAT",
                                              "Showing HEAT Armour - press to show Reactive",
                                              "Showing Reactive Armour - press to show Steel"};
        // The label names the view now shown and the hint names the next one, in the order in
        // which run advances armourView.
        addTextButtonAt(51, 120, y, &gBattleButtons, "%s", kNames[armourView]);
        setButtonHint(51, "%s", kHints[armourView]);
        y += 12;
        drawUnitArmourDiagram(kLeft, y, unit, false, armourView);
    }

    void leaderBlock() {
        const UnitRec& r = u();
        font("spfont6");
        if (hasLeader(r)) {
            const LeaderRec& l = gLeader[r.leader];
            addTextButtonAt(2, 393, 180, &gBattleButtons, "%s %.15s", rankTitleText(l), l.name);
            setButtonHint(2, "Change the leader name.");
        }
        font("font1");
        // The block prints in a column of its own, and its newlines return to gLeftMargin; the old
        // margin is put back at the end.
        const int saved = gLeftMargin;
        gLeftMargin = 393;
        setTextCursor(393, 200);
        auto line = [](const char* label, const char* format, int v) {
            const int y = gTextY;
            printTextAt(393, y, "%s", label);
            printTextAt(495, y, format, v);
        };
        if (hasLeader(r)) {
            const LeaderRec& l = gLeader[r.leader];
            // Both values are widened to int before subtracting, so a penalty above the rating
            // shows as a negative number: 2 less 5 prints -3.
            line("Rally", " %d\n", int(l.rally) - int(l.rallyPenalty));
            line("Experience ", "%3d  \n", r.experience);
            line("Morale ", "%3d  \n", r.morale);
            line("Inf Command", " %d\n", l.infantryCommand);
            line("Art Command", " %d\n", l.artilleryCommand);
            line("Arm Command", " %d\n\n", l.armourCommand);
            printTextAt(373, gTextY, "Kills:\n");
            // The unsigned cast keeps the count from being negative before drawKillBadges splits
            // it into digits.
            drawKillBadges(static_cast<uint16_t>(l.kills), gTextY - fontLineHeight() + 2 + fontLineHeight());
        } else {
            // Its leader record went with the crew: only the unit's own ratings.
            line("Experience ", "%3d  \n", r.experience);
            line("Morale ", "%3d  \n", r.morale);
        }
        gLeftMargin = static_cast<int16_t>(saved);
    }

    // Rebuilds the screen, the hints and the button list from nothing, so a button exists only if
    // its section was drawn this time. The list is opened before the sections, as they add to it.
    void draw() {
        int32_t ox = 0, oy = 0;
        setPanelPanes(&ox, &oy);
        clearActiveButtonLists();
        setActiveButtonList(&gBattleButtons);
        stopPaletteCycling();
        resetMouseState();
        gTextBackground = -1;
        gCurrentPane = kPaneScreen;
        clearButtonHints();
        gStatusHintsOn = 0;
        showInterfaceShape("BIGLCD2.Shp");
        loadInterfaceShapeFile("battle.shp");
        setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
        openButtonList(&gBattleButtons, 110, 330, -1, "");
        const UnitRec& r = u();
        // The unit's data shows in the between form, for a unit of the active side, or in editor
        // mode 1. run makes the same test before it accepts a new name, so the two must stay in
        // step.
        const bool full = between || gLoc[unit].owner == gActiveSide || gEditorMode == 1;
        gLeftMargin = kLeft;
        if (full) {
            plainButtons(true);
            font("spfont6");
            addTextButtonAt(1, 50, 56, &gBattleButtons, "%s%d> %.15s\n", formationLetterCode(r.formation),
                            r.formPlace, r.name);
            setButtonHint(1, "Change the unit name.");
            font("font1");
            ink(14);
            printTextAt(50, 72, "Unit Class: %s\n\n", gUnitClassName[r.unitClass]);
            drawShapeFrame(kPaneScreen, gResidentShapes[kShapeActmenu], badge, 284, 58);
            ink(10);
            printTextAt(50, 82, "%s \n\n", formatUnitStatus(unit, 1));
            static const char* const kLinks[3] = {"  Out of Contact", "  Radio Contact", "  In Contact"};
            // A link value above 2 is shown as 2, which keeps the index inside the three texts.
            printAtTextCursor("CHQ Link     %s\n", kLinks[r.commandLink > 2 ? 2 : r.commandLink]);
            printAtTextCursor("Suppression  %3d\n\n\n", r.suppression);
            weapons();
            ratings();
            passengers();
            armour();
            showFramedUnitPhoto(r.picture, ox + 372, oy + 90, ox + 532, oy + 170);
            leaderBlock();
            // The bevel returns here for the shape buttons that follow.
            plainButtons(false);
        }
        font("spfont1");
        addShapeButton(&gBattleButtons, kEscId, 298, 400, gInterfaceShape, 8, "Continue");
        setButtonHint(kEscId, "Exit this screen.");
        if (!between) {
            addShapeButton(&gBattleButtons, 25, 464, 400, gInterfaceShape, 8, "Information");
            setButtonHint(25, "Show full Encyclopaedia data for the unit");
        }
        if (r.airUnit && isHelicopterClass(r.unitClass)) {
            drawShapeFrame(kPaneScreen, gInterfaceShape, 291, 373, 55);
            addImageButton(&gBattleButtons, 100, 525, 58, gInterfaceShape, 275, 0);
            addImageButton(&gBattleButtons, 200, 525, 70, gInterfaceShape, 280, 0);
            setButtonHint(100, "Increase altitude");
            setButtonHint(200, "Decrease altitude");
            font("spfont4");
            ink(13);
            static const char* const kAlt[3] = {"Landed", "Low altitude", "High altitude"};
            // An altitude outside 0..2 is shown as Landed.
            printCentred(521, 81, 378, 55, "%s", kAlt[r.altitude >= 0 && r.altitude <= 2 ? r.altitude : 0]);
            ink(10);
        }
        font("font1");
        updateScreen();
        font("spfont4");
    }

    // Renames into the field (15 characters); the line starts empty and an ESC leaves it empty, so
    // the name becomes empty too.
    static void rename(char* field, const char* prompt) {
        gfxFillPane(paneFor(kPaneHint), 12);
        gCurrentPane = kPaneHint;
        gTextBackground = -1;
        char buf[120] = {};
        if (!promptText(kPaneHint, buf, prompt, true, 15, 8, 2, nullptr)) buf[0] = 0;
        // All 16 bytes are zeroed before at most 15 are copied, so the name stays terminated.
        std::memset(field, 0, 16);
        std::memcpy(field, buf, std::min<size_t>(std::strlen(buf), 15));
        gCurrentPane = kPaneScreen;
    }

    // Altitude changes cost movement only when this holds. In the between form, in the editor and
    // while the turn number is still 0 they are free.
    bool inPlay() const { return !between && !gEditorMode && gScenario.currentTurn > 0; }

    // Rises one level. In play at least 10 movement points must be left; the first level costs
    // half the allowance and the second 10. With an allowance of 60 and 10 used, the first climb
    // brings the use to 40 and the second to 50.
    void climb() {
        UnitRec& r = u();
        if (!isHelicopterClass(r.unitClass)) return;
        if (!inPlay()) {
            if (r.altitude < 2) ++r.altitude;
        } else if (r.altitude < 2 && int(r.moveAllowance) - int(r.moveUsed) > 9) {
            ++r.altitude;
            r.hexesMoved = addCapped(r.hexesMoved, 1);
            r.moveUsed = addCapped(r.moveUsed, r.altitude == 1 ? r.moveAllowance / 2 : 10);
        }
        setHelicopterAltitude(unit, 0);
        result = 1;
    }

    // Goes down one level. From 2 to 1 costs one point in play; landing from 1 needs suitable
    // ground and ends the unit's movement. On the ground it does nothing, and result stays as it
    // was.
    void descend() {
        UnitRec& r = u();
        if (!isHelicopterClass(r.unitClass)) return;
        if (r.altitude >= 2) {
            r.altitude = 1;
            setHelicopterAltitude(unit, 0);
            if (inPlay()) {
                r.moveUsed = addCapped(r.moveUsed, 1);
                r.hexesMoved = addCapped(r.hexesMoved, 1);
            }
            result = 1;
        } else if (r.altitude == 1) {
            const int16_t x = gLoc[unit].x, y = gLoc[unit].y;
            // Tested before the hex is looked up, since off-map coordinates would index outside
            // gBlock; for such a unit the terrain is not considered.
            const bool onMap = x >= 0 && y >= 0 && x < gMaxX && y < gMaxY;
            if (onMap && (gBlock[hexIndex(x, y)].terrainFlags & kCannotLand)) {
                showErrorLine(unit, "<<<YOU CANNOT LAND HERE>>>");
                // A refused landing leaves the altitude, the movement and result untouched.
                return;
            }
            r.altitude = 0;
            setHelicopterAltitude(unit, 0);
            if (inPlay()) {
                // Only raises the use to the full allowance; a unit already beyond it keeps its
                // higher figure.
                if (r.moveUsed < r.moveAllowance) r.moveUsed = r.moveAllowance;
                r.hexesMoved = addCapped(r.hexesMoved, 1);
            }
            result = 1;
        }
    }

    // The sum is made in int and held at 255, where a byte would wrap: 250 plus 10 gives 255, not
    // 4.
    static uint8_t addCapped(uint8_t v, int add) {
        const int t = v + add;
        return static_cast<uint8_t>(t > 255 ? 255 : t);
    }

    // The type's key is the nation times 1000 plus the file's unit number: nation 12 with key
    // 12034 is unit 34. A slot outside the table gives key 0, which fails the 1..999 test, so no
    // sheet opens.
    void dataSheet() {
        const UnitRec& r = u();
        const int16_t saved = gOobNation;
        if (!loadNationOob(r.oobNation)) return;
        const int16_t slot = r.unitTypeSlot;
        const int32_t key = slot >= 0 && slot < tqz::kUnitTypeSlots ? gUnitType[slot].key : 0;
        const int32_t index = key - int32_t(r.oobNation) * 1000;
        if (index >= 1 && index <= 999) showUnitDataSheet(static_cast<int16_t>(index), r.oobNation);
        // The sheet needed the unit's own nation in the cache; the one loaded before is put back,
        // if there was one.
        if (saved >= 0) loadNationOob(saved);
    }

    uint8_t run() {
        int32_t ox = 0, oy = 0;
        setPanelPanes(&ox, &oy);
        const int side = gUnit[unit].side < 2 ? gUnit[unit].side : 0;
        loadNationOob(gScenario.nation[side]);
        const int e = u().experience;
        // Experience 100 and up gives frame 9, 80 to 99 frame 8, 50 to 79 frame 7 and less frame
        // 6. Worked out once, as nothing on this screen changes experience.
        badge = e >= 100 ? 9 : (e >= 80 ? 8 : (e >= 50 ? 7 : 6));
        bool redraw = true;
        while (!shellQuitRequested()) {
            shellServiceMessages();
            if (redraw) {
                draw();
                redraw = false;
            }
            const int id = pollButtons(true);
            updateStatusLine(15, false);
            // The Continue button carries the same id as ESC, so both leave here.
            if (id == kEscId) break;
            UnitRec& r = u();
            const bool full = between || gLoc[unit].owner == gActiveSide || gEditorMode == 1;
            switch (id) {
            case 1:
                // A unit with oobIndex 249 keeps its name; the screen is redrawn either way.
                if (full && r.oobIndex != 249) rename(r.name, "New Unit Name : ");
                redraw = true;
                break;
            case 2:
                if (full && hasLeader(r)) rename(gLeader[r.leader].name, "New Leader Name : ");
                redraw = true;
                break;
            case 10:
            case 11:
            case 12:
            case 13:
                // The flag is first reduced to 0 or 1 and then turned over, so it holds one of
                // these two whatever it was before.
                r.weaponReady[id - 10] = static_cast<uint8_t>(1 - (r.weaponReady[id - 10] ? 1 : 0));
                redraw = true;
                break;
            case 25:
                if (!between) dataSheet();
                redraw = true;
                break;
            case 50:
                r.smokeHold = r.smokeHold ? 0 : 1;
                redraw = true;
                break;
            case 51:
                // The form between battles has no view to step through, so nothing is redrawn.
                if (between) break;
                armourView = (armourView + 1) % 3;
                redraw = true;
                break;
            case 100:
                climb();
                redraw = true;
                break;
            case 200:
                descend();
                redraw = true;
                break;
            default:
                break;
            }
            presentBackBuffer();
        }
        // Closes the list and puts the text background, ink, font and status hints back for the
        // screen that follows.
        closeButtonList(&gBattleButtons);
        clearActiveButtonLists();
        gTextBackground = 0;
        ink(13);
        font("font1");
        gStatusHintsOn = 1;
        return result;
    }
};
} // namespace

// True only if climb or descend set result, which tells the caller that the unit's altitude was
// dealt with; an index outside the battle's units gives false without opening the screen.
bool runUnitInfoScreen(int16_t unit, bool betweenBattles) {
    if (unit < 0 || unit >= unitLimit()) return false;
    InfoScreen screen{unit, betweenBattles};
    return screen.run() != 0;
}
