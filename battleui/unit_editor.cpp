/*
 * Lets the user change one unit's record, or one leader's, field by field, directly in the global
 * tables. The Editor loop draws the sheet from the record, polls the buttons and hands the pressed
 * id to act, whose prompts write their answers straight back; there is no working copy, so leaving
 * the screen undoes nothing. runLeaderEditor has a loop of its own on the same screen and button
 * list, and act can start it from inside the unit editor. updateAllUnitsOfType spreads one unit's
 * hardware to its kind. The loops share the current pane, the fixed-width flag and gBattleButtons,
 * so the sheet is set up afresh after a command.
 */
#include "battleui/unit_editor.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/leader_text.h"
#include "battleui/screen_util.h"
#include "mapview/mapdraw.h"
#include "state/oob_layout.h"
#include "platform/gfx/gfx.h"
#include "rules/fire_state.h"
#include "rules/rule_math.h"
#include "rules/unit_icons.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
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
// Keeps the low eight bits, so a number too large for the field wraps instead of being capped: 300
// is stored as 44 and -1 as 255.
uint8_t lowByte(int32_t v) {
    return static_cast<uint8_t>(v & 0xFF);
}
// The pop-up prompt pane, as every prompt of the editors clears it first.
void clearPrompt() {
    gfxFillPane(paneFor(kPaneHint), 12);
}
// Commands such as misc ask several values back to back, so the pane is cleared here before each
// question and the callers need not do it.
int32_t askByte(const char* prompt, int32_t current) {
    clearPrompt();
    return promptByte(kPaneHint, prompt, current);
}
// For values that do not come from the byte prompt; the answer is a full int32_t, and the caller
// has to narrow it with lowByte or a cap.
int32_t askNumber(const char* prompt, int32_t current) {
    clearPrompt();
    return promptNumberWithDefault(kPaneHint, prompt, current);
}
// Copies a typed line into a 16-byte name: 15 characters at most, zero-filled.
void storeName(char* field, const char* text) {
    // Zeroing all 16 bytes before copying at most 15 leaves the last byte as the terminator: a
    // 20-character text keeps its first 15 characters. The text must not lie in the field itself,
    // since it would be wiped before the copy; renameField passes its own buffer.
    std::memset(field, 0, 16);
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), 15));
}
// A line that starts from the name keeps it on ESC; a line that starts empty is empty after an ESC
// and gives an empty name.
bool renameField(char* field, const char* prompt, bool startWithName) {
    clearPrompt();
    char buf[121] = {};
    if (startWithName) std::snprintf(buf, sizeof buf, "%.15s", field);
    if (!promptText(kPaneHint, buf, prompt, !startWithName, 120, 8, 3, nullptr)) {
        // False reports that the name was left alone. Both editors ignore the result and redraw in
        // either case, because the prompt has covered part of the screen.
        if (startWithName) return false;
        // The buffer is emptied by hand, so nothing typed before the ESC can reach the name.
        buf[0] = 0;
    }
    storeName(field, buf);
    return true;
}

// An order-of-battle weapon column of the cached file.
const uint8_t* oobWeaponName(int w) {
    // Names stand one after another, kNameLen bytes each, so weapon w starts w * kNameLen bytes
    // into the column. The pointer looks into the cached buffer and not at a copy, so the right
    // nation must have been loaded first.
    return gOobBuffer + oobl::kWpnName + oobl::kNameLen * static_cast<uint32_t>(w);
}
// One byte per weapon, indexed by the file's weapon number. Together with the warhead byte it
// decides in weaponFitsClass whether the pick list shows the weapon.
int oobWeaponKind(int w) {
    return gOobBuffer[oobl::kWpnClass + w];
}
int oobWeaponWarhead(int w) {
    return gOobBuffer[oobl::kWpnWarhead + w];
}

// The sheet both editors draw on: the panes placed (the play area's origin answered), the battle
// list active, the LCD backdrop, fixed-width text on no background in the large font.
void openEditorSheet(int32_t* ox, int32_t* oy) {
    // Must come first: it fills in the origin from which the corners of the hint box are counted.
    setPanelPanes(ox, oy);
    setActiveButtonList(&gBattleButtons);
    setHintBox(*ox + 66, *oy + 4, *ox + 572, *oy + 20);
    loadInterfaceShapeFile("BATTLE.SHP");
    gCurrentPane = kPaneScreen;
    showInterfaceShape("BIGLCD2.SHP");
    // Fixed-width text keeps the number columns in line. showWeaponPickList and runLeaderEditor
    // switch the flag off when they end, so the sheet has to set it again on each redraw.
    gFixedWidth = 1;
    gTextBackground = -1;
    font("spfont4");
}

// One armour command: the facings it writes, numbered 0 to 8, and its three prompts. The side
// commands name two facings so that both get the same values; command 12, for example, writes
// facings 1 and 2.
struct Aspects {
    int first, second; // aspects written; second -1 when only one
    const char* steel;
    const char* heat;
    const char* era;
};
// Commands 11..17.
constexpr Aspects kArmourCommands[7] = {
    {0, -1, "Armour - Front Hull : ", "Armour - Front Hull (HEAT) :\t", "ERA blocks - Hull Front:"},
    {1, 2, "Armour - Side Hull : ", "Armour - Side Hull (HEAT) : ", "ERA blocks - Hull Side:"},
    {3, -1, "Armour - Rear Hull : ", "Armour - Rear Hull (HEAT) : ", "ERA blocks - Hull Rear:"},
    {4, -1, "Armour - Front Turret : ", "Armour - Front Turret (HEAT) :\t", "ERA blocks - Turret Front:"},
    {5, 6, "Armour - Side Turret : ", "Armour - Side Turret (HEAT) : ", "ERA blocks - Turret Side:"},
    {7, -1, "Armour - Rear Turret : ", "Armour - Rear Turret (HEAT) : ", "ERA blocks - Turret Rear:"},
    {8, -1, "Armour - Top : ", "Armour - Top (HEAT) : ", "ERA blocks - Top:"},
};

// One session of the unit editor. Only the unit's number comes from outside; run derives the other
// members before the first draw, and the record is reached through u(), so an edit shows as soon
// as the sheet is drawn again.
struct Editor {
    int16_t unit;
    int16_t side = 0;
    int16_t formation = -1;
    // Stays -1 while the formation has no usable leader; command 22 then does nothing.
    int16_t formLeader = -1;

    // A reference into the global table, not a copy: what is written through it is in effect at
    // once.
    UnitRec& u() const { return gUnit[unit]; }

    // Rebuilds the whole sheet from the record: the data table on the left, the command buttons on
    // the right, the shape buttons along the bottom. The table flows down from gTextY, so the
    // newlines in the formats make the layout and an extra one shifts the rows below it. The ids
    // given to buttons here must match the cases in act and the indexes in hints.
    void draw() {
        UnitRec& r = u();
        assignSideIconSets();
        setUnitMapIcons(side, unit);
        updateUnitIcon(unit);
        int32_t ox = 0, oy = 0;
        openEditorSheet(&ox, &oy);
        ink(14);
        printTextAt(73, 145, "%s%d> ", formationLetterCode(r.formation), r.formPlace);
        printAtTextCursor("%.15s \n", r.name);
        font("font1");
        gLeftMargin = 75;
        // Prints at the current row and moves down only if the label ends in a newline. A caller
        // that wants a value beside the label therefore saves gTextY first.
        auto row = [](int in, const char* label) {
            ink(in);
            printTextAt(75, gTextY, "%s", label);
        };
        row(10, "Weapon\n\n");
        for (int i = 0; i < 4; ++i) {
            // The row is saved before printing, because the name and the two ammunition counts
            // must share it; only the last of the three prints carries the newline.
            const int y = gTextY;
            // The slot is looked up only when its index is not negative, and a null answer is
            // drawn like an empty slot.
            const WeaponRec* w = r.weaponSlot[i] >= 0 ? slotWeapon(unit, static_cast<int16_t>(i)) : nullptr;
            if (!w) {
                printTextAt(75, y, "  -  \n");
                continue;
            }
            printTextAt(75, y, "%.15s ", w->name);
            printTextAt(200, y, "he %d", r.rounds[i][0]);
            printTextAt(260, y, "ap %d\n", r.rounds[i][1]);
        }
        printAtTextCursor("\n");
        int y = gTextY;
        row(118, "Smoke Ammo");
        // The columns are fixed, so the order of these prints is free except for the last: its
        // newline takes the cursor on to the next row.
        printTextAt(200, y, "SD ");
        printTextAt(210, y, "%3d ", r.smokeDischargers);
        printTextAt(170, y, "%3d\n", r.smokeRounds);
        auto valueLine = [](int in, const char* label, const char* format, int v) {
            ink(in);
            const int yy = gTextY;
            printTextAt(75, yy, "%s", label);
            printTextAt(170, yy, format, v);
        };
        // Sabot and HEAT rounds are columns 2 and 3 of the first weapon; changeWeapon asks for
        // them only when slot 0 is changed.
        valueLine(118, "Sabot Ammo", "%3d\n", r.rounds[0][2]);
        valueLine(118, "HEAT Ammo", "%3d\n\n", r.rounds[0][3]);
        y = gTextY;
        row(242, "Armour Hull   ");
        // Steel comes from column 1 and HEAT from column 3, in brackets, so 12 and 30 print as
        // 12[30]. The hull's front, side and rear are facings 0, 1 and 3; facing 2 is not printed,
        // as changeArmour gives facings 1 and 2 the same values.
        printTextAt(170, y, "%2d[%d] %2d[%d] %2d[%d]\n", r.armour[0][1], r.armour[0][3], r.armour[1][1],
                    r.armour[1][3], r.armour[3][1], r.armour[3][3]);
        y = gTextY;
        row(242, "Armour Turret ");
        // Same layout for the turret, facings 4, 5 and 7, with the top, facing 8, added as a
        // fourth pair.
        printTextAt(170, y, "%2d[%d] %2d[%d] %2d[%d] %d[%d]\n", r.armour[4][1], r.armour[4][3],
                    r.armour[5][1], r.armour[5][3], r.armour[7][1], r.armour[7][3], r.armour[8][1],
                    r.armour[8][3]);
        valueLine(242, "Speed", "%3d\n", r.moveAllowance);
        valueLine(242, "Men ", "%3d\n", r.men);
        valueLine(242, "Radio ", "%3d\n\n", r.radio);
        valueLine(15, "Fire Control ", "%3d\n\n", r.fireControl);
        valueLine(67, "Exp ", "%3d\n", r.experience);
        valueLine(67, "Morale ", "%3d\n", r.morale);
        valueLine(67, "Size ", "%3d\n", r.size);
        valueLine(67, "Cost ", "%3d\n", r.cost);
        y = gTextY;
        row(67, "Class ");
        printTextAt(170, y, "%s\n\n", gUnitClassName[r.unitClass]);

        ink(10);
        font("spfont1");
        // The text buttons below are given no position. They follow the text cursor, so this
        // margin and the newlines in their labels form the column.
        gLeftMargin = 380;
        openButtonList(&gBattleButtons, 380, 40, -1, "       EDIT UNIT DATA\n");
        font("font1");
        // The table is in screen order, not id order: 23 stands between 9 and 10. An entry can be
        // moved freely, but its id must stay the one act handles.
        const struct {
            int id;
            const char* label;
        } texts[] = {{2, " Name\n"},
                     {3, " Weapon 1\n"},
                     {4, " Weapon 2\n"},
                     {5, " Weapon 3\n"},
                     {6, " Weapon 4\n\n"},
                     {7, " Speed\n"},
                     {8, " Size\n"},
                     {9, " Radio\n"},
                     {23, " Fire Control\n"},
                     {10, " Men\n\n"},
                     {11, " Armour - Front Hull\n"},
                     {12, " Armour - Side Hull\n"},
                     {13, " Armour - Rear Hull\n"},
                     {14, " Armour - Front Turret\n"},
                     {15, " Armour - Side Turret\n"},
                     {16, " Armour - Rear Turret\n"},
                     {17, " Armour - Top\n\n"},
                     {18, " Experience\n"},
                     {19, " Morale\n"},
                     {20, " Cost\n\n"},
                     {27, "Miscellaneous"}};
        for (const auto& t : texts)
            addTextButtonWithId(t.id, &gBattleButtons, "%s", t.label);
        showUnitPhoto(r.picture, ox + 115, oy + 55);
        font("spfont1");
        addShapeButton(&gBattleButtons, 21, 190, 395, gInterfaceShape, 8, "Unit Leader");
        addShapeButton(&gBattleButtons, 22, 322, 395, gInterfaceShape, 8, "Formation Leader");
        addShapeButton(&gBattleButtons, 24, 454, 395, gInterfaceShape, 8, "Exit");
        addShapeButton(&gBattleButtons, 30, 58, 395, gInterfaceShape, 8, "Clone");
        font("font1");
        ink(10);
        updateScreenForPane(kPaneScreen);
    }

    // The index is the command id, and ids without a command are null and skipped. The loop calls
    // this on each pass, which also puts the texts back after runLeaderEditor has cleared them and
    // used ids 2 to 7 for its own.
    void hints() {
        static const char* const kHints[31] = {
            nullptr,
            nullptr,
            "Type in New Unit Name\n",
            "Change Weapon #1\n",
            "Change Weapon #2\n",
            "Change Weapon #3\n",
            "Change Weapon #4\n",
            "Change the Unit's Speed\n",
            "Change the Unit's Size (1-6)\n",
            "Set to 1 if Unit has a Radio\n",
            "Change the Number of Men in the Unit\n",
            "Change the Front Hull Armour\n",
            "Change the Side Hull Armour\n",
            "Change the Rear Hull Armour\n",
            "Change the Front Turret Armour\n",
            "Change the Side Turret Armour\n",
            "Change the Rear Turret Armour\n",
            "Change the Top Armour\n",
            "Change the Unit Experience\n",
            "Change the Unit Morale\n",
            "Change the Unit Value\n",
            "Edit Unit Leader Data\n",
            "Edit Formation Leader Data\n",
            "Set the Fire Control Rating for the Main Gun",
            "Exit and Return to the Map\n",
            nullptr,
            nullptr,
            "Edit Misc Data items",
            nullptr,
            nullptr,
            "Update all examples of this unit to these values",
        };
        for (int id = 2; id <= 30; ++id)
            if (kHints[id]) setButtonHint(id, "%s", kHints[id]);
    }

    // Gives slot k, 0 to 3, a weapon from the list of the nation that the scenario sets for the
    // unit's side. The choice is written before the ammunition questions, so the weapon is already
    // changed while they are asked. The nation's file has to be loaded first because the pick list
    // reads the cached copy.
    void changeWeapon(int k) {
        UnitRec& r = u();
        const int16_t nation = gScenario.nation[side];
        loadNationOob(nation);
        int16_t page = 1;
        int32_t n = 0;
        for (;;) {
            showWeaponPickList(r.unitClass, page);
            char prompt[32];
            std::snprintf(prompt, sizeof prompt, "Weapon %d ID : ", k + 1);
            clearPrompt();
            n = promptNumber(kPaneHint, prompt);
            // A small negative answer turns the page instead of choosing: -2 shows the list from
            // weapon 100 and asks again.
            if (n >= -3 && n <= -1) {
                page = static_cast<int16_t>(-n);
                continue;
            }
            break;
        }
        // Only the file's weapons 1..249 can be carried: anything else, like 0 or a cancel, takes
        // the weapon away.
        if (n < 1 || n > oobl::kMaxWeapon) {
            // Only the ready flag and the slot index are reset. The ammunition counts stay in the
            // record, and no further questions are asked.
            r.weaponReady[k] = 0;
            r.weaponSlot[k] = -1;
            return;
        }
        // The battle's table has its own numbering, so the slot found there is stored beside the
        // nation and the file's weapon number, which together still tell where the weapon came
        // from.
        const int16_t slot = bindWeapon(nation, static_cast<int16_t>(n));
        r.weaponSlot[k] = slot;
        r.weaponNation[k] = static_cast<uint8_t>(nation);
        // The range test above keeps n within 1..249, so the low byte holds it whole.
        r.oobWeaponIndex[k] = lowByte(n);
        // A weapon the battle's table has no room for cannot fire.
        r.weaponReady[k] = slot >= 0 ? 1 : 0;
        char prompt[40];
        std::snprintf(prompt, sizeof prompt, "Weapon %d HE Ammo : ", k + 1);
        r.rounds[k][0] = static_cast<uint8_t>(askByte(prompt, r.rounds[k][0]));
        std::snprintf(prompt, sizeof prompt, "Weapon %d AP Ammo : ", k + 1);
        r.rounds[k][1] = static_cast<uint8_t>(askByte(prompt, r.rounds[k][1]));
        // The smoke, sabot and HEAT counts belong to the first weapon; slots 1 to 3 are finished
        // here.
        if (k != 0) return;
        r.smokeRounds = lowByte(askNumber("Smoke Ammo : ", r.smokeRounds));
        r.smokeDischargers = static_cast<uint8_t>(askByte("Smoke Discharger Shots:", r.smokeDischargers));
        r.rounds[0][2] = static_cast<uint8_t>(askByte("Sabot Ammo : ", r.rounds[0][2]));
        r.rounds[0][3] = static_cast<uint8_t>(askByte("HEAT Ammo : ", r.rounds[0][3]));
    }

    // Asks for steel, HEAT and reactive blocks, and writes only when it has the three answers.
    // Steel goes to columns 0 to 2 alike and HEAT to column 3. Command 12 answered with 45, 60 and
    // 25 gives facings 1 and 2 the steel 45, the HEAT value 60 and, after the clamp, 20 blocks.
    void changeArmour(const Aspects& a) {
        UnitRec& r = u();
        // For a command with two facings, the present HEAT value offered is that of the second
        // one; steel and blocks are offered from the first.
        const int last = a.second >= 0 ? a.second : a.first;
        const uint8_t steel = lowByte(askNumber(a.steel, r.armour[a.first][2]));
        const uint8_t heat = lowByte(askNumber(a.heat, r.armour[last][3]));
        const uint8_t era = static_cast<uint8_t>(clampEraBlocks(askByte(a.era, r.reactiveArmour[a.first])));
        for (int asp : {a.first, a.second}) {
            // Skips the -1 that stands for "no second facing", which would otherwise index before
            // the table.
            if (asp < 0) continue;
            r.armour[asp][0] = r.armour[asp][1] = r.armour[asp][2] = steel;
            r.armour[asp][3] = heat;
            r.reactiveArmour[asp] = era;
        }
    }

    // Copies the hardware only on y or Y; another key leaves the other units untouched.
    void clone() {
        clearPrompt();
        gCurrentPane = kPaneHint;
        printTextAt(16, 1, "Update all unit hardware to these values Y/N? ");
        // The question must be on the screen before the wait below blocks.
        updateScreen();
        waitForKeyOrClick();
        // The mask keeps the argument within 0..255, which tolower requires, and drops whatever
        // lies above the character.
        const int key = std::tolower(gLastKey & 0xFF);
        // The answer is used up here, so it does not remain as the last key for later readers.
        gLastKey = 0;
        gCurrentPane = kPaneScreen;
        if (key == 'y') updateAllUnitsOfType(unit);
    }

    // Runs through its questions in a fixed order, so reaching a later value means answering those
    // before it; each prompt is handed the present value.
    void misc() {
        UnitRec& r = u();
        r.ew = static_cast<uint8_t>(askByte("EW Rating: ", r.ew));
        r.loadCost = static_cast<uint8_t>(askByte("Cost to Carry: ", r.loadCost));
        r.liftCapacity = static_cast<uint8_t>(askByte("Carry Capacity: ", r.liftCapacity));
        r.lossPoints = static_cast<int16_t>(askByte("Damage Unit this amount: ", r.lossPoints & 0xFF));
        r.apcCarrier = static_cast<uint8_t>(askByte("0=Passengers are riders, else APC: ", r.apcCarrier));
        r.survivability = static_cast<uint8_t>(askByte("Survivability: ", r.survivability));
        // A non-zero answer is stored as 1, so the flag holds only 0 or 1 after this command.
        r.radio = askByte("Radio (0 or 1): ", r.radio) != 0 ? 1 : 0;
    }

    // One command; false on Exit.
    bool act(int id) {
        UnitRec& r = u();
        switch (id) {
        case 2:
            renameField(r.name, "New Name : ", true);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            // Ids 3 to 6 become slots 0 to 3: id 5 changes slot 2, which the prompts call Weapon
            // 3.
            changeWeapon(id - 3);
            break;
        case 7:
            r.moveAllowance = static_cast<uint8_t>(askByte("New Speed : ", r.moveAllowance));
            r.swimSpeed = static_cast<uint8_t>(askByte("New Water Speed: ", r.swimSpeed));
            break;
        case 8:
            r.size = static_cast<uint8_t>(askByte("New Size : ", r.size));
            break;
        case 9:
            r.radio = static_cast<uint8_t>(askByte("Radio 0=NO 1=YES : ", r.radio));
            break;
        case 10:
            r.men = static_cast<uint8_t>(askByte("Number of Men : ", r.men));
            break;
        case 18:
            r.experience = static_cast<uint8_t>(askByte("Unit Experience :", r.experience));
            break;
        case 19:
            r.morale = static_cast<uint8_t>(askByte("Unit Morale : ", r.morale));
            break;
        case 20: {
            const int32_t v = askNumber("Unit Cost : ", r.cost);
            // The comparison is made on the unsigned 16-bit value, so a negative cost is caught as
            // well: 1200 and -1, which reads as 65535, both become 999.
            r.cost = static_cast<uint16_t>(v) > 999 ? int16_t(999) : static_cast<int16_t>(v);
            break;
        }
        case 21:
            // A negative index means the unit has no leader. On return, run redraws, which
            // restores the unit's sheet and buttons.
            if (r.leader >= 0) runLeaderEditor(r.leader);
            break;
        case 22:
            if (formLeader >= 0) runLeaderEditor(formLeader);
            break;
        case 23:
            r.fireControl = static_cast<uint8_t>(askByte("Fire Control Rating : ", r.fireControl));
            r.rangeFinder = static_cast<uint8_t>(askByte("Range Finder Rating: ", r.rangeFinder));
            r.stabiliser = static_cast<uint8_t>(askByte("Stabiliser Rating: ", r.stabiliser));
            r.rateOfFire = static_cast<uint8_t>(askByte("Rate of Fire: ", r.rateOfFire));
            r.vision = static_cast<uint8_t>(askByte("Vision : ", r.vision));
            break;
        case 24:
        case kEscId:
            return false;
        case 27:
            misc();
            break;
        case 30:
            clone();
            break;
        default:
            // Ids 11 to 17 index the table from 0: id 14 takes entry 3, the front turret. An id
            // without a command falls through here and changes nothing.
            if (id >= 11 && id <= 17) changeArmour(kArmourCommands[id - 11]);
            break;
        }
        return true;
    }

    // Sets up the session, loops until Exit, ESC or a request to quit the program, then restores
    // the shared display state. side and formLeader must be set before the first draw and command,
    // as draw, changeWeapon and act depend on them.
    void run() {
        int32_t ox = 0, oy = 0;
        setPanelPanes(&ox, &oy);
        stopPaletteCycling();
        UnitRec& r = u();
        // Set on entry, whether or not a value is changed afterwards; updateAllUnitsOfType sets
        // the same flag on the units it writes.
        r.customArmour = 1;
        clearActiveButtonLists();
        gFixedWidth = 1;
        // Owner 1 gives side 1 and another value gives 0, so side is a usable index into the
        // scenario's two nations.
        side = gLoc[unit].owner == 1 ? 1 : 0;
        formation = r.formation;
        // Goes from the formation to its lead unit and on to that unit's leader. Each index is
        // checked before it is used, and a step that fails ends in -1.
        const int16_t lead = formation >= 0 && formation < tqz::kMaxForms ? gForm[formation].leadUnit : -1;
        formLeader = lead >= 0 && lead < tqz::kMaxUnits ? gUnit[lead].leader : -1;
        if (formLeader >= tqz::kMaxUnits) formLeader = -1;
        resetMouseState();
        clearButtonHints();
        gStatusHintsOn = 0;
        bool redraw = true;
        while (!shellQuitRequested()) {
            shellServiceMessages();
            if (redraw) {
                draw();
                redraw = false;
            }
            hints();
            const int id = pollButtons(true);
            updateStatusLine(15, false);
            if (id > 1) {
                if (!act(id)) break;
                // Set even when the command changed nothing, because its prompts, the pick list or
                // the leader editor have drawn over the sheet.
                redraw = true;
            }
            presentBackBuffer();
        }
        // Undoes what the session switched: status hints back on, fixed-width text off, the button
        // list closed and no list left active.
        resetMouseState();
        gStatusHintsOn = 1;
        gFixedWidth = 0;
        closeButtonList(&gBattleButtons);
        clearActiveButtonLists();
    }
};
} // namespace

// Brings a typed count into 0..20: -3 becomes 0 and 25 becomes 20.
int32_t clampEraBlocks(int32_t blocks) {
    return blocks < 0 ? 0 : (blocks > 20 ? 20 : blocks);
}

// Copies both armour tables whole, with every facing and column. An index outside the unit table,
// or a unit copied onto itself, is ignored; memcpy also requires that source and target do not
// overlap.
void copyUnitArmour(int16_t target, int16_t source) {
    if (target == source || target < 0 || source < 0 || target >= tqz::kMaxUnits || source >= tqz::kMaxUnits)
        return;
    std::memcpy(gUnit[target].armour, gUnit[source].armour, sizeof gUnit[target].armour);
    std::memcpy(gUnit[target].reactiveArmour, gUnit[source].reactiveArmour,
                sizeof gUnit[target].reactiveArmour);
}

// Writes the source's hardware and name into each other unit in use with the same side and type
// slot. The match is on the type slot because the editor does not change it, so a renamed unit
// still finds its kind. Formation, leader, experience, morale and loss points stay each unit's
// own.
void updateAllUnitsOfType(int16_t source) {
    if (source < 0 || source >= unitLimit()) return;
    const UnitRec& s = gUnit[source];
    for (int16_t t = 0; t < unitLimit(); ++t) {
        UnitRec& d = gUnit[t];
        if (t == source || !d.inUse || d.side != s.side || d.unitTypeSlot != s.unitTypeSlot) continue;
        d.customArmour = 1;
        d.swimSpeed = s.swimSpeed;
        // The source's counts are taken as they stand now, so units that have spent ammunition end
        // up with the same rounds as the source.
        std::memcpy(d.rounds, s.rounds, sizeof d.rounds);
        copyUnitArmour(t, source);
        d.liftCapacity = s.liftCapacity;
        d.cost = s.cost;
        d.ew = s.ew;
        d.fireControl = s.fireControl;
        d.loadCost = s.loadCost;
        d.men = s.men;
        d.movementClass = s.movementClass;
        d.radio = s.radio;
        d.riverBoats = s.riverBoats;
        d.rangeFinder = s.rangeFinder;
        d.rateOfFire = s.rateOfFire;
        d.apcCarrier = s.apcCarrier;
        d.size = s.size;
        d.smokeRounds = s.smokeRounds;
        d.smokeDischargers = s.smokeDischargers;
        d.moveAllowance = s.moveAllowance;
        d.stabiliser = s.stabiliser;
        d.survivability = s.survivability;
        d.unitClass = s.unitClass;
        d.vision = s.vision;
        for (int k = 0; k < 4; ++k) {
            d.weaponReady[k] = 1;
            d.weaponNation[k] = s.weaponNation[k];
            d.oobWeaponIndex[k] = s.oobWeaponIndex[k];
            d.spareWeaponSlot[k] = s.spareWeaponSlot[k];
            d.weaponSlot[k] = s.weaponSlot[k];
        }
        std::memcpy(d.name, s.name, sizeof d.name);
        // Done last, when the record already holds its new class and name.
        setUnitMapIcons(d.side, t);
        updateUnitIcon(t);
    }
}

// Kind 0 or warhead 0 is refused for every class. Classes 10, 155 and 156 take only kinds from 6
// up and are the only ones to get kind 10; kind 15 is kept for classes 210 and 211. So class 10 is
// refused kind 5 and gets kind 10, while class 30 gets kind 5 and is refused kind 10.
bool weaponFitsClass(int kind, int warheadSize, int unitClass) {
    const bool offMapArtillery = inList(unitClass, {10, 155, 156});
    if (kind == 0 || warheadSize == 0) return false;
    if (kind == 10 && !offMapArtillery) return false;
    if (offMapArtillery && kind < 6) return false;
    if (kind == 15 && !inList(unitClass, {210, 211})) return false;
    return true;
}

void showWeaponPickList(int16_t unitClass, int16_t page) {
    gFixedWidth = 1;
    gCurrentPane = kPaneScreen;
    gTextBackground = -1;
    showInterfaceShape("BIGLCD2.SHP");
    // A page number other than 1 or 2 starts at 200. Pages can overlap: page 1 stops after 120
    // fitting weapons, not at weapon 99.
    const int start = page == 1 ? 1 : (page == 2 ? 100 : 200);
    ink(10);
    printTextAt(50, 40, "Showing up to 120 weapons starting at %d", start);
    printTextAt(50, 440, "Enter -1,-2 or -3 to change List Start, 0 for no weapon");
    int shown = 0;
    for (int w = start; w <= oobl::kMaxWeapon && shown < 120; ++w) {
        if (!weaponFitsClass(oobWeaponKind(w), oobWeaponWarhead(w), unitClass)) continue;
        // Places count only the weapons shown, in columns of 40: the one with shown at 45 goes to
        // column 1, row 5, that is x 240 and y 110.
        const int column = shown / 40;
        const int x = column == 0 ? 70 : (column == 1 ? 240 : 410);
        const int y = 70 + (shown % 40) * 8;
        char name[16] = {};
        std::memcpy(name, oobWeaponName(w), oobl::kNameLen);
        printTextAt(x, y, "%3d. %.15s ", w, name);
        ++shown;
    }
    // Puts the list on the screen before changeWeapon prompts for a number.
    updateScreen();
    gFixedWidth = 0;
}

// An index outside the units in the battle returns before the screen or a record is touched.
void runUnitEditor(int16_t unit) {
    if (unit < 0 || unit >= unitLimit()) return;
    Editor e{unit};
    e.run();
}

void runLeaderEditor(int16_t leader) {
    // Leader records go with the units: an index outside them has nothing to edit.
    if (leader < 0 || leader >= tqz::kMaxUnits) return;
    LeaderRec& l = gLeader[leader];
    // The caller may be the unit editor, so its buttons and hints are dropped before this screen
    // adds its own under the same ids. That loop sets them again when it resumes.
    clearActiveButtonLists();
    resetMouseState();
    clearButtonHints();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    bool redraw = true;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            openEditorSheet(&ox, &oy);
            ink(240);
            printTextAt(60, 90, "%s %.15s\n\n", rankTitleText(l), l.name);
            font("font1");
            ink(118);
            const struct {
                const char* label;
                int v;
            } rows[] = {{"Rally", l.rally},
                        {"Infantry Command", l.infantryCommand},
                        {"Artillery Command", l.artilleryCommand},
                        {"Armour Command", l.armourCommand}};
            for (const auto& row : rows) {
                // Saved so that the value lands on its label's row; only the value's format ends
                // the line.
                const int y = gTextY;
                printTextAt(60, y, "%s", row.label);
                printTextAt(180, y, "%3d\n", row.v);
            }
            ink(11);
            font("spfont1");
            gLeftMargin = 328;
            openButtonList(&gBattleButtons, 328, 68, -1, "      EDIT LEADER DATA\n\n");
            font("font1");
            addTextButtonWithId(2, &gBattleButtons, " Name\n");
            addTextButtonWithId(3, &gBattleButtons, " Rank\n");
            addTextButtonWithId(4, &gBattleButtons, " Rally Rating\n");
            addTextButtonWithId(5, &gBattleButtons, " Infantry Command Rating\n");
            addTextButtonWithId(6, &gBattleButtons, " Artillery Command Rating\n");
            addTextButtonWithId(7, &gBattleButtons, " Armour Command Rating\n");
            addShapeButton(&gBattleButtons, 25, 75, 395, gInterfaceShape, 253, "Exit");
            ink(10);
            updateScreen();
            redraw = false;
        }
        setButtonHint(2, "Type in New Leader Name\n");
        setButtonHint(3, "Change Leader's Rank\n");
        setButtonHint(4, "Change Leader's Rally Rating\n");
        setButtonHint(5, "Change Leader's Infantry Command Rating\n");
        setButtonHint(6, "Change Leader's Artillery Command Rating\n");
        setButtonHint(7, "Change Leader's Armour Command Rating\n");
        setButtonHint(25, "Exit the Leader Editor\n");
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        if (id == 25 || id == kEscId) break;
        // A cancelled number leaves the rating as it was; the rank must name a title (0..10).
        auto ask = [](const char* prompt, uint8_t& field) {
            clearPrompt();
            const int32_t v = promptNumber(kPaneHint, prompt);
            // Only the low byte of an accepted number is kept, so 300 is stored as 44.
            if (v > -7999) field = lowByte(v);
        };
        switch (id) {
        case 2:
            // The line starts empty, so an ESC here clears the leader's name; the unit editor
            // starts from the old name and keeps it.
            renameField(l.name, "New Name >", false);
            break;
        case 3: {
            clearPrompt();
            const int32_t v = promptNumber(kPaneHint, "Enter Rank # ");
            // A cancel gives a negative number and fails this test too, so the rank stays as it
            // was.
            if (v >= 0 && v <= 10) l.rank = static_cast<uint8_t>(v);
            break;
        }
        case 4:
            ask("Enter Rally # ", l.rally);
            break;
        case 5:
            ask("Enter Infantry Command # ", l.infantryCommand);
            break;
        case 6:
            ask("Enter Artillery Command # ", l.artilleryCommand);
            break;
        case 7:
            ask("Enter Armour Command # ", l.armourCommand);
            break;
        default:
            break;
        }
        if (id > 1) redraw = true;
        presentBackBuffer();
    }
    // Clears the map pane and resets the text state. When the unit editor was the caller, its
    // redraw reopens the sheet and turns fixed-width text and the bare background on again.
    gfxFillPane(paneFor(kPaneMap), 0);
    gTextBackground = 0;
    resetMouseState();
    closeButtonList(&gBattleButtons);
    gFixedWidth = 0;
    clearActiveButtonLists();
}
