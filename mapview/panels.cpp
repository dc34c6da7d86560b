/*
 * Draws the armour diagrams of order-of-battle types and of units, and redraws or recolours parts
 * of panes. The type diagrams decode a file entry with readType, while the unit diagram reads the
 * unit's own record; both convert thickness and slope to one effective number and share the same
 * sprite drawing. Sprites go to the pane gCurrentPane names, so that must be set first. The menu
 * and rectangle functions take a pane number instead and do nothing when it has no pane.
 */
#include "mapview/panels.h"

#include <cmath>

#include "mapview/mapdraw.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {

// Columns of the order-of-battle file read here (offset of entry 0, width per entry).
constexpr int kOobClass = 25080;
constexpr int kOobArmour = 42080; // 14 per entry: steel hull front, side, rear, turret front, side, rear, top
constexpr int kOobSlopes = 63080; // 6 per entry: hull front, side, rear, turret front, side, rear
constexpr int kOobSummerIcon = 88080;
constexpr int kOobWinterIcon = 101080;
constexpr int kOobDesertIcon = 103080;
constexpr int32_t kSmallScale = 40960; // 0.625

// Byte k of an entry: armour byte 3 of entry 2 lies at 42080 + 14 * 2 + 3 = 42111. Positions
// outside the buffer read as 0.
uint8_t oobByte(int column, int width, int row, int k = 0) {
    const int at = column + width * row + k;
    return (at >= 0 && at < kOobFileSize) ? gOobBuffer[at] : 0;
}
// Low byte first; the cast keeps the sign, so bytes 255, 255 give -1.
int16_t oobI16(int column, int row) {
    return static_cast<int16_t>(oobByte(column, 2, row, 0) | (oobByte(column, 2, row, 1) << 8));
}

const GfxPane* currentPane() {
    return paneFor(gCurrentPane);
}

// A unit sprite code as drawn on the map (code + 1 names set and frame); false when it cannot be drawn.
bool drawIconSprite(int code, int x, int y, int32_t scale) {
    if (code < 0) return false;
    // The hundreds of code + 1 name the set and the rest the frame: code 1204 is set 12, frame 5,
    // and code 1199 is set 12, frame 0.
    const int c = code + 1;
    GfxShape shape;
    if (c / 100 >= kIconSets || !spriteShapeSet(c / 100, &shape)) return false;
    if (c % 100 >= gfxFrameCount(shape)) return false;
    gfxDrawFrameEx(currentPane(), shape, c % 100, x, y, scale, scale, 0, GFX_DRAW_PLAIN);
    return true;
}

// Both codes start at -1, which drawIconSprite refuses, so an icon outside the table draws
// nothing.
void iconCodes(int icon, int* hull, int* turret) {
    *hull = *turret = -1;
    if (icon < 0 || icon >= kIconShapeCount) return;
    *hull = gIconSprites[icon].hull;
    *turret = gIconSprites[icon].turret;
}

// A type or unit with no top steel gets its turret numbers in another colour table.
const TextColourTable* turretColour(int topSteel) {
    return topSteel != 0 ? &gTextColours[0] : &gTextColours[3];
}

// Thickness a[k] belongs with slope[k] for k 0..5; a[6], the top, has no slope.
struct TypeArmour {
    int cls, icon;
    int a[7];
    int slope[6];
};

TypeArmour readType(int row) {
    TypeArmour t{};
    // oobByte guards only the ends of the buffer, so a row past 999 could read another column:
    // winter icon 1000 would be at 101080 + 2000 = 103080, the first desert icon. Such rows show
    // entry 0.
    if (row < 0 || row > 999) row = 0;
    t.cls = oobByte(kOobClass, 1, row);
    t.icon = unitIconForSeason(oobI16(kOobSummerIcon, row), oobI16(kOobWinterIcon, row),
                               oobI16(kOobDesertIcon, row));
    for (int k = 0; k < 7; ++k)
        t.a[k] = oobByte(kOobArmour, 14, row, k);
    for (int k = 0; k < 6; ++k)
        t.slope[k] = oobByte(kOobSlopes, 6, row, k);
    return t;
}

int16_t eff(int a, int b) {
    return armourAtSlope(static_cast<int16_t>(a), static_cast<int16_t>(b));
}

} // namespace

// The path straight through a sloped plate, thickness / cos(slope), worked out as a hypotenuse and
// rounded to nearest. 100 at 60 degrees gives 200, and the sign of the slope makes no difference.
int16_t armourAtSlope(int16_t thickness, int16_t slope) {
    const float t = std::tan(static_cast<float>(std::abs(slope)) * 3.14159f / 180.0f);
    const float a = static_cast<float>(thickness);
    return static_cast<int16_t>(std::sqrt(a * a + (a * t) * (a * t)) + 0.5f);
}

// The hull is the lower half and the turret the upper, both with the front at the right and the
// side value printed above and below. Aircraft show just two numbers on one line. The numbers are
// printed before the sprites, so they appear even when no sprite can be drawn.
void drawTypeArmourDiagram(int x, int y, int row) {
    const TypeArmour t = readType(row);
    if (gEncyclopaediaMode) printTextAt(x + 42, y + 150, "Icon %d    ", t.icon);
    const bool air = gClassMovement[static_cast<size_t>(t.cls)] == kMoveAircraft;
    if (air) {
        printTextAt(x + 115, y + 87, "( %d )", eff(t.a[1], t.slope[0]));
        printTextAt(x + 100, y + 87, "%d", eff(t.a[0], t.slope[0]));
    } else {
        printTextAt(x + 85, y + 87, "%d", eff(t.a[0], t.slope[0]));
        printTextAt(x + 41, y + 70, "%d", eff(t.a[1], t.slope[1]));
        printTextAt(x + 41, y + 104, "%d", eff(t.a[1], t.slope[1]));
        printTextAt(x + 0, y + 87, "%d", eff(t.a[2], t.slope[2]));
        const TextColourTable* tc = turretColour(t.a[6]);
        printAtInColour(x + 85, y + 17, tc, "%d", eff(t.a[3], t.slope[3]));
        printAtInColour(x + 41, y + 0, tc, "%d", eff(t.a[4], t.slope[4]));
        printAtInColour(x + 41, y + 34, tc, "%d", eff(t.a[4], t.slope[4]));
        printAtInColour(x + 0, y + 17, tc, "%d", eff(t.a[5], t.slope[5]));
    }
    int hull = -1, turret = -1;
    iconCodes(t.icon, &hull, &turret);
    const int32_t scale = (air && !gEncyclopaediaMode) ? kSmallScale : 65536;
    if (!drawIconSprite(hull, x + 45, y + 91, scale)) return;
    // Without a turret sprite, a ground type repeats its hull in the turret's place, reduced
    // outside the encyclopaedia; an aircraft is drawn once.
    if (turret >= 0)
        drawIconSprite(turret, x + 45, y + 21, scale);
    else if (!air)
        drawIconSprite(hull, x + 45, y + 21, gEncyclopaediaMode ? 65536 : kSmallScale);
}

// The same numbers with hull at the left and turret at the right. Aircraft get no special case
// here, and a hull standing in for a missing turret is always reduced.
void drawTypeArmourDiagramCompact(int x, int y, int row) {
    const TypeArmour t = readType(row);
    if (gEncyclopaediaMode) printTextAt(x + 80, y + 50, "Icon %d    ", t.icon);
    printTextAt(x + 75, y + 12, "%d", eff(t.a[0], t.slope[0]));
    printTextAt(x + 41, y - 5, "%d", eff(t.a[1], t.slope[1]));
    printTextAt(x + 41, y + 39, "%d", eff(t.a[1], t.slope[1]));
    printTextAt(x + 0, y + 17, "%d", eff(t.a[2], t.slope[2]));
    const TextColourTable* tc = turretColour(t.a[6]);
    printAtInColour(x + 195, y + 12, tc, "%d", eff(t.a[3], t.slope[3]));
    printAtInColour(x + 154, y - 5, tc, "%d", eff(t.a[4], t.slope[4]));
    printAtInColour(x + 154, y + 39, tc, "%d", eff(t.a[4], t.slope[4]));
    printAtInColour(x + 120, y + 18, tc, "%d", eff(t.a[5], t.slope[5]));
    int hull = -1, turret = -1;
    iconCodes(t.icon, &hull, &turret);
    if (!drawIconSprite(hull, x + 45, y + 21, 65536)) return;
    if (turret >= 0)
        drawIconSprite(turret, x + 155, y + 21, 65536);
    else
        drawIconSprite(hull, x + 155, y + 21, kSmallScale);
}

// Here the sprites come first, and a failed one ends the drawing before any number is printed.
// Kind 2 shows reactive armour, kind 1 column 3 of the armour table, any other kind column 1.
void drawUnitArmourDiagram(int x, int y, int unit, bool useMapSprites, int kind) {
    if (unit < 0 || unit >= tqz::kMaxUnits) return;
    const UnitRec& u = gUnit[unit];
    int hull = -1, turret = -1;
    if (useMapSprites) {
        hull = gLoc[unit].frame;
        turret = gLoc[unit].frame2;
    } else {
        iconCodes(unitIconForSeason(u.summerIcon, u.winterIcon, u.desertIcon), &hull, &turret);
    }
    const bool air = gClassMovement[u.unitClass] == kMoveAircraft;
    const int32_t scale = air ? kSmallScale : 65536;
    if (!drawIconSprite(hull, x + 45, y + 24, scale)) return;
    if (turret >= 0) {
        if (!drawIconSprite(turret, x + 155, y + 24, scale)) return;
    } else if (!drawIconSprite(hull, x + 155, y + 24, kSmallScale)) {
        return;
    }
    // Aspect -> slope of its facing; places of the numbers.
    static constexpr int kSlopeOf[8] = {0, 1, 1, 2, 3, 4, 4, 5};
    static constexpr int kPlace[8][2] = {{85, 20},  {41, 39},  {41, 0},  {0, 20},
                                         {195, 20}, {154, 39}, {154, 0}, {125, 20}};
    // The colour follows column 1 of the top armour whichever kind is shown.
    const TextColourTable* tc = turretColour(u.armour[8][1]);
    for (int a = 0; a < 8; ++a) {
        const TextColourTable* c = a >= 4 ? tc : &gTextColours[0];
        // Eight aspects share six slopes because left and right sides have one between them:
        // aspects 5 and 6 both use slope 4, the turret side.
        const int slope = u.armourSlope[kSlopeOf[a]];
        const int px = x + kPlace[a][0], py = y + kPlace[a][1];
        if (kind == 2) {
            const int v = u.reactiveArmour[a];
            // Values above 10 mark the advanced era and carry 10 extra: 14 at slope 0 prints as "A
            // 4", while 10 prints plainly.
            if (v <= 10)
                printAtInColour(px, py, c, "%d", eff(v, slope));
            else
                printAtInColour(px, py, c, "A %d", eff(v - 10, slope));
        } else {
            printAtInColour(px, py, c, "%d", eff(u.armour[a][kind == 1 ? 3 : 1], slope));
        }
    }
    if (kind == 2) {
        const int v = u.reactiveArmour[8];
        if (v <= 10)
            printAtInColour(x + 174, y + 49, tc, "Top %d", v);
        else
            printAtInColour(x + 174, y + 49, tc, "Top A %d", v - 10);
        printTextAt(x + 0, y + 49, "A = ADVANCED ERA");
    } else {
        printAtInColour(x + 174, y + 49, tc, "Top %d", u.armour[8][kind == 1 ? 3 : 1]);
    }
}

void drawActionMenuFrame(int pane, int n, bool present) {
    const GfxPane* p = paneFor(pane);
    if (!p) return;
    gfxDrawFrame(p, gResidentShapes[kShapeActmenu], n, 0, 0);
    if (present) updateScreenForPane(pane);
}

namespace {
// Both corners are included, so 0, 0 to 9, 9 covers 100 pixels; a reversed rectangle covers none.
template <typename F> void forPaneRect(int pane, int x0, int y0, int x1, int y1, F f) {
    const GfxPane* p = paneFor(pane);
    if (!p) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int c = gfxReadPixel(p, x, y);
            // A negative reading is no colour, and shading would turn -1 into 127.
            if (c < 0) continue;
            const int n = f(c);
            if (n != c) gfxWritePixel(p, x, y, n);
        }
}
} // namespace

void blackenPaneRect(int pane, int x0, int y0, int x1, int y1) {
    forPaneRect(pane, x0, y0, x1, y1, [](int) { return 0; });
}

// Moves colours 0..15 to 128..143, 16..127 to 128..239 and 240..255 to 176..191. Every result lies
// in 128..239, which is left alone, so shading a rectangle twice equals shading it once.
void shadePaneRect(int pane, int x0, int y0, int x1, int y1) {
    forPaneRect(pane, x0, y0, x1, y1, [](int c) {
        if (c < 16) return c + 128;
        if (c < 128) return c + 112;
        if (c >= 240) return c - 64;
        return c;
    });
}

void refreshFullPane() {
    updateScreenForPane(kPaneScreen);
}
