/*
 * Draws a full-screen data sheet for one unit type and holds it until a key, a click or a quit
 * request. The numbers are read from gOobBuffer, where each property is a column indexed by unit
 * or weapon number. Rows are printed from the top down along the text cursor gTextY, and those
 * that may reach far right go through printRow, which pushes gBoxTop down. The description is
 * therefore drawn last, in the space that is left. showUnitDataSheet wraps the drawing and sets
 * the hint and fixed-width switches back afterwards.
 */
#include "battleui/data_sheet.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "battleui/screen_util.h"
#include "mapview/textpages.h"
#include "state/oob_layout.h"
#include "platform/gfx/gfx.h"
#include "rules/rule_math.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/helpers.h"
#include "state/oob_tables.h"
#include "state/unit_classes.h"

namespace {
using screenutil::font;
using screenutil::ink;

// Columns of the cached order-of-battle file.
struct Oob {
    int i;
    // A column holds width bytes per unit, and k picks one of them: with width 4, unit 5 and k 2
    // the byte is at base + 22. Nothing checks the index here, so i must already be in range.
    uint8_t u8(uint32_t base, uint32_t width = 1, int k = 0) const {
        return gOobBuffer[base + width * static_cast<uint32_t>(i) + static_cast<uint32_t>(k)];
    }
    // Two-byte columns are stored low byte first and put together by hand, so the address need not
    // be aligned.
    int16_t u16(uint32_t base) const {
        const uint8_t* p = gOobBuffer + base + 2u * static_cast<uint32_t>(i);
        return static_cast<int16_t>(p[0] | (p[1] << 8));
    }
};
uint8_t wpn(uint32_t base, int w, uint32_t width = 1, int k = 0) {
    return gOobBuffer[base + width * static_cast<uint32_t>(w) + static_cast<uint32_t>(k)];
}
// out needs room for 16 characters: the last is forced to zero, which cuts the name to 15 even if
// the stored field has no terminator.
void name15(char* out, uint32_t base, int index) {
    std::memcpy(out, gOobBuffer + base + oobl::kNameLen * static_cast<uint32_t>(index), oobl::kNameLen);
    out[15] = 0;
}

// The description text's box: its left edge, and its top as the sheet places it. The armour table,
// the smoke line and an amphibious speed reach past that edge below the top, so the box starts
// under the last row that does (gBoxTop), not over it.
constexpr int kBoxLeft = 220, kBoxTop = 250;
int gBoxTop = kBoxTop;

// Prints text at (x, y) and notes when its visible part (trailing blanks and line breaks aside)
// reaches into the description's columns.
void printRow(int x, int y, const char* text) {
    printTextAt(x, y, "%s", text);
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\n'))
        --n;
    const std::string shown(text, n);
    // Text 50 wide at x 180 ends at 230, past 220, so the box must start below this row; text
    // ending exactly at 220 does not count. The max keeps a row higher up from pulling the box
    // back.
    if (n > 0 && x + textWidth(shown.c_str()) > kBoxLeft) gBoxTop = std::max(gBoxTop, y + fontLineHeight());
}

// Label at x 50, value at x 180 on the text cursor's row.
__attribute__((format(printf, 2, 3))) void line(const char* label, const char* format, ...) {
    // The row is read once, before the label is printed, so the value lands beside it wherever the
    // text cursor goes.
    const int y = gTextY;
    printRow(50, y, label);
    char value[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(value, sizeof value, format, args);
    va_end(args);
    printRow(180, y, value);
}
} // namespace

// Gives an empty string, not null, for a kind without a note; the sheet tests its first character
// to choose the spacing.
const char* weaponKindNote(int kind) {
    switch (kind) {
    case 13:
        return "ATGM";
    case 20:
        return "TA-ATGM";
    case 21:
        return "DC-ATGM";
    case 12:
        return "SAM";
    case 16:
        return "ARM";
    case 17:
        return "PGM";
    case 15:
        return "MINELETS";
    case 14:
        return "BOMBLETS";
    case 4:
        return "AAA";
    case 19:
        return "AUTOCANNON";
    default:
        return "";
    }
}

// Values above 10 mark advanced blocks and are shown less 10 after an A: 15 prints as A5, while 7
// and 10 print as they are. out must have room for at least one character.
void formatEraBlocks(char* out, size_t size, const uint8_t* values, int count) {
    size_t n = 0;
    out[0] = 0;
    n += static_cast<size_t>(std::snprintf(out, size, " "));
    // snprintf returns the length it wanted, so n can pass size when the text is cut. The test
    // stops the loop before size - n would wrap to a huge number.
    for (int k = 0; k < count && n < size; ++k) {
        const int v = values[k];
        const char mark = v > 10 ? 'A' : ' ';
        n += static_cast<size_t>(std::snprintf(out + n, size - n, "%c%-2d ", mark, v > 10 ? v - 10 : v));
    }
    if (n < size) std::snprintf(out + n, size - n, "\n");
}

void drawUnitDataSheet(int16_t oobIndex, int16_t nation) {
    if (oobIndex < 1 || oobIndex > oobl::kMaxUnit) return;
    const Oob u{oobIndex};
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    clearActiveButtonLists();
    // Fixed width keeps the columns in line. It and the switched-off hints stay in force after
    // this function, so a caller that draws the sheet itself has to set them back.
    gFixedWidth = 1;
    // The value left by the last sheet would push this description down for no reason.
    gBoxTop = kBoxTop;
    resetMouseState();
    clearButtonHints();
    gStatusHintsOn = 0;
    gCurrentPane = kPaneScreen;
    showInterfaceShape("biglcd.shp");
    gTextBackground = -1;
    font("font1");
    ink(243);
    printTextAt(35, 445, "(Click on this screen or press any key to exit)\n");
    char name[16];
    name15(name, oobl::kUnitName, oobIndex);
    font("spfont1");
    ink(118);
    printTextAt(50, 50, "%.15s \n", name);
    font("font1");
    ink(14);
    const int cls = u.u8(oobl::kUnitClass);
    gLeftMargin = 50;
    printTextAt(50, gTextY, "%s\n\n", gUnitClassName[cls]);

    ink(10);
    printTextAt(50, gTextY, "Weapon\n");
    ink(14);
    printTextAt(180, gTextY, " ACC      KILL    PEN     HEAT    APCR    RANGE   WARHEAD \n");
    ink(10);
    int weapons[4];
    for (int k = 0; k < 4; ++k) {
        const int w = u.u8(oobl::kUnitWeapon, oobl::kUnitWeaponW, k);
        // A weapon number beyond the table is treated like an empty slot, here and in the
        // ammunition list below, so it never indexes the weapon columns.
        weapons[k] = w <= oobl::kMaxWeapon ? w : 0;
        const int y = gTextY;
        if (weapons[k] == 0) {
            printTextAt(50, y, "  -  \n");
            continue;
        }
        name15(name, oobl::kWpnName, w);
        printTextAt(50, y, "%.15s ", name);
        printTextAt(184, y, "%3d ", wpn(oobl::kWpnAccuracy, w));
        printTextAt(240, y, "%3d:%-3d ", wpn(oobl::kWpnKill, w, 2, 0), wpn(oobl::kWpnKill, w, 2, 1));
        const int hePen = wpn(oobl::kWpnPen, w, 2, 0), apPen = wpn(oobl::kWpnPen, w, 2, 1);
        // A second penetration value of 222 or more is printed as 0.
        if (apPen >= 222)
            printTextAt(292, y, "%3d:0 ", hePen);
        else
            printTextAt(292, y, "%3d:%-3d ", hePen, apPen);
        printTextAt(368, y, "%2d ", wpn(oobl::kWpnHeatPen, w));
        printTextAt(428, y, "%2d ", wpn(oobl::kWpnSabotPen, w));
        printTextAt(468, y, "%3d:%-3d ", wpn(oobl::kWpnRange, w), wpn(oobl::kWpnSabotRange, w));
        printTextAt(540, y, "%3d \n", wpn(oobl::kWpnWarhead, w));
    }

    const bool strike = inList(cls, {44, 62, 214, 215, 223, 253});
    printAtTextCursor("\n");
    ink(10);
    printTextAt(50, gTextY, "Ammo loadout:\n\n");
    ink(14);
    printTextAt(50, gTextY,
                strike ? "Weapon            HE  #Guns\n" : "Weapon            HE   AP  SABOT HEAT   NOTES\n");
    ink(10);
    for (int k = 0; k < 4; ++k) {
        const int w = weapons[k];
        const int y = gTextY;
        if (w == 0) {
            printTextAt(50, y, "  -  \n");
            continue;
        }
        name15(name, oobl::kWpnName, w);
        // The rounds are stored in pairs, HE then AP: the third weapon (k = 2) uses entries 4 and
        // 5.
        const int he = u.u8(oobl::kUnitRounds, oobl::kUnitRoundsW, 2 * k);
        const int ap = u.u8(oobl::kUnitRounds, oobl::kUnitRoundsW, 2 * k + 1);
        const char* note = weaponKindNote(wpn(oobl::kWpnClass, w));
        // The unit has a single sabot count and a single HEAT count, so they appear in the first
        // weapon's row only.
        if (k == 0 && cls != 44) {
            printTextAt(50, y, "%-15.15s  %3d  %3d  %3d   %3d", name, he, ap, u.u8(oobl::kUnitSabotRounds),
                        u.u8(oobl::kUnitHeatRounds));
            printAtTextCursor(note[0] ? "    %s\n" : " \n", note);
        } else {
            printTextAt(50, y, "%-15.15s  %3d  %3d", name, he, ap);
            printAtTextCursor(note[0] ? "               %s\n" : "\n", note);
        }
    }

    printAtTextCursor("\n");
    const int move = gClassMovement[cls];
    // Aircraft use the first two armour entries as durability and armour, so the table of facings
    // is not drawn for them.
    if (move == kMoveAircraft) {
        line("Durability", " %2d \n", u.u8(oobl::kUnitArmour, oobl::kUnitArmourW, 0));
        line("Armour", " %2d \n\n", u.u8(oobl::kUnitArmour, oobl::kUnitArmourW, 1));
    } else if ((move >= 2 && move <= 6) || cls == 0) {
        ink(14);
        printTextAt(224, gTextY, "F   S   R   T \n\n");
        ink(10);
        // The 14 entries run in four blocks: 0 to 2 hull steel, 3 to 6 turret steel, 7 to 9 hull
        // HEAT, 10 to 13 turret HEAT. The hull has no value under T, so its blocks are one
        // shorter.
        auto armour = [&](int k) { return u.u8(oobl::kUnitArmour, oobl::kUnitArmourW, k); };
        auto row = [&](const char* label, int x, const char* text) {
            const int y = gTextY;
            printRow(50, y, label);
            printRow(x, y, text);
        };
        char text[64];
        std::snprintf(text, sizeof text, " %3d %3d %3d \n", armour(0), armour(1), armour(2));
        row("Armour Hull (Steel)", 204, text);
        std::snprintf(text, sizeof text, " %3d %3d %3d %3d \n\n", armour(3), armour(4), armour(5), armour(6));
        row("Armour Turret (Steel)", 204, text);
        std::snprintf(text, sizeof text, " %3d %3d %3d \n", armour(7), armour(8), armour(9));
        row("Armour Hull (HEAT)", 204, text);
        std::snprintf(text, sizeof text, " %3d %3d %3d %3d \n\n", armour(10), armour(11), armour(12),
                      armour(13));
        row("Armour Turret (HEAT)", 204, text);
        uint8_t era[7];
        for (int k = 0; k < 7; ++k)
            era[k] = u.u8(oobl::kUnitEra, oobl::kUnitEraW, k);
        // The ERA column follows the same order without the split by steel and HEAT: three hull
        // values, then four turret values.
        formatEraBlocks(text, sizeof text, era, 3);
        row("Armour Hull (ERA)", 210, text);
        formatEraBlocks(text, sizeof text, era + 3, 4);
        row("Armour Turret (ERA)", 210, text);
        printRow(50, gTextY, " (A=ADVANCED ERA)\n\n");
    }
    const int smoke = u.u8(oobl::kUnitSmokeDischargers);
    if (smoke != 0) {
        char text[48];
        std::snprintf(text, sizeof text, "Smoke Discharger shots %d \n\n", smoke);
        printRow(50, gTextY, text);
    }
    if (move != kMoveAircraft) line("Survivability ", "%3d\n\n", u.u8(oobl::kUnitSurvivability));
    const int swim = u.u8(oobl::kUnitSwimSpeed);
    if (swim != 0) {
        // The row is built from overlapping prints in two colours. The leading blanks of the
        // second print step over the first: eight for the label, four for the land speed, so
        // speeds 20 and 3 read as 20:3.
        const int y = gTextY;
        printTextAt(50, y, "Speed :         ");
        ink(118);
        printTextAt(50, y, "        Amphibious");
        ink(10);
        printTextAt(180, y, "%3d:  ", u.u8(oobl::kUnitSpeed));
        ink(118);
        char text[16];
        std::snprintf(text, sizeof text, "    %d\n", swim);
        printRow(180, y, text);
        ink(10);
    } else {
        line("Speed", "%3d\n", u.u8(oobl::kUnitSpeed));
    }
    line("Men ", "%3d\n\n", u.u8(oobl::kUnitCrew));
    line("Rate of Fire ", "%3d\n", u.u8(oobl::kUnitRateOfFire));
    const int ew = u.u8(oobl::kUnitEw);
    const bool airOrDefence = inList(cls, {8,   16,  22,  29,  30,  44,  47,  50,  53,  60,  61, 62,
                                           128, 181, 203, 204, 205, 214, 215, 221, 222, 223, 253});
    if (airOrDefence) {
        line("EW", "%3d\n", ew);
    } else if (move != 0) {
        // For other vehicles the EW number doubles as a code: 1 and 2 are one or two ARENA shots,
        // 3 and 4 one or two VIRSS shots. Any other value is printed as plain EW.
        ink(14);
        if (ew == 1 || ew == 2)
            line("ARENA Shots", ew == 1 ? "  1\n" : "  2\n");
        else if (ew == 3 || ew == 4)
            line("VIRSS Shots", ew == 3 ? "  1\n" : "  2\n");
        ink(10);
        if (ew < 1 || ew > 4) line("EW", "%3d\n", ew);
    } else {
        line("EW ", "%3d\n", ew);
    }
    line("Vision ", "%3d\n", u.u8(oobl::kUnitVision));
    if (move > 0 && cls != 44 && cls != 223) line("Stabiliser ", "%3d\n", u.u8(oobl::kUnitStabiliser));
    line("Fire Control ", "%3d\n", u.u8(oobl::kUnitFireControl));
    line("Range Finder", "%3d\n", u.u8(oobl::kUnitRangeFinder));
    if (!strike) {
        line("Lift Capacity ", "%3d\n", u.u8(oobl::kUnitLiftCapacity));
        line("Load Cost ", "%3d\n", u.u8(oobl::kUnitLoadCost));
    }
    line("Size ", "%3d\n", u.u8(oobl::kUnitSize));
    line("Cost (at exp=70)", "%3d\n", u.u16(oobl::kUnitCost));
    printAtTextCursor("\n");
    ink(13);
    updateScreenForPane(kPaneScreen);
    showUnitPhoto(u.u16(oobl::kUnitPicture), ox + 430, oy + 140);
    char path[64];
    // Both numbers are padded with zeros to three digits: nation 7 and unit 45 give et007045.txt.
    std::snprintf(path, sizeof path, "game data/text/et%-.3d%-.3d.txt", nation, oobIndex);
    // This has to follow the last printRow, since only then is gBoxTop final.
    drawTextFilePage(path, ox + kBoxLeft, oy + gBoxTop, ox + 590, oy + 450, false, 0);
    ink(10);
    updateScreen();
}

void showUnitDataSheet(int16_t oobIndex, int16_t nation) {
    // No type to show (a unit made without one): nothing to wait for either.
    if (oobIndex < 1 || oobIndex > oobl::kMaxUnit) return;
    // Clears an earlier press, such as the click that opened the sheet, which would otherwise
    // close it at once.
    gMouseWasPressed = 0;
    stopPaletteCycling();
    bool first = true;
    while (!shellQuitRequested()) {
        shellServiceMessages();
        // The sheet is drawn once; later turns of the loop only present it and wait 50 ms,
        // checking for input about 20 times a second.
        if (first) {
            drawUnitDataSheet(oobIndex, nation);
            first = false;
        }
        if (gLastKey != 0 || gMouseWasPressed > 0) break;
        presentBackBuffer();
        waitMilliseconds(50);
    }
    // These steps also run after a quit request, so the switches do not stay set for the next
    // screen.
    resetMouseState();
    playClickSound();
    gStatusHintsOn = 1;
    gFixedWidth = 0;
    clearActiveButtonLists();
}
