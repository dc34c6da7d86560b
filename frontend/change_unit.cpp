/*
 * Swaps a unit for another type from its nation's order-of-battle file and charges the price. The
 * menu loop loads the active side's file, has changeCandidates filter and order its types through
 * isChangeCandidate, and draws them as buttons whose ids are offsets into that list. A click hands
 * the matching type to changeUnitType, which rebuilds the unit in its slot and moves gMoney and
 * gSpent. The list is then built again, since the new class and the money left change what fits.
 * gEditorMode replaces the role and price tests with a category filter.
 */
#include "frontend/change_unit.h"

#include <cstdio>
#include <cstring>

#include "battleui/battle_state.h"
#include "frontend/purchase.h"
#include "frontend/unit_list.h"
#include "mapview/mapview.h"
#include "rules/transport.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/costs.h"
#include "state/in_list.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
// roleFits uses this list both ways: a family 1 unit of these classes may also move to families 2,
// 3 and 7, and a unit of family 3 or 7 may become one of them.
const std::initializer_list<int> kSelfPropelled = {18,  19,  21,  22,  30,  38,  39, 52,
                                                   128, 130, 133, 137, 139, 181, 245};
// The link between these classes and family 3: a family 3 unit may become one, and a family 4 or 5
// unit may become family 3 only if it is one.
const std::initializer_list<int> kTeams = {4, 29, 144, 149, 176, 177, 193, 194, 254};
const std::initializer_list<int> kObservers = {57, 63, 229, 243};

// A class outside 0..255 counts as family 0, which none of the family tests accept, instead of
// indexing past the table.
int familyOf(int cls) {
    return cls >= 0 && cls < 256 ? gClassFamily[cls] : 0;
}

// Both ends count: a type in service from 6/43 to 2/44 passes in each of those months and in those
// between. Months matter only in the first and last year.
bool availableNow(int k) {
    const int year = gScenario.year, month = gScenario.month;
    // A first year below 10 is raised to 10, so a type recorded with year 0 is on offer from year
    // 10, and its first month is compared in that year.
    int first = oob::unitFirstYear(k);
    if (first < 10) first = 10;
    const int last = oob::unitLastYear(k);
    if (year < first || year > last) return false;
    if (first == year && month < oob::unitFirstMonth(k)) return false;
    if (last == year && oob::unitLastMonth(k) < month) return false;
    return true;
}

// The role rule outside the editor: what u's class may become; `noNaval` set when k's first weapon
// must not be naval artillery.
bool roleFits(int uc, int kc, bool firstUnit, bool* noNaval) {
    // The tests run from special to general and the first match decides. The class lists must stay
    // ahead of the plain family 1 rule, which would otherwise hold those units to family 1.
    const int uf = familyOf(uc), kf = familyOf(kc);
    *noNaval = false;
    // A side's first unit may take any role; only the naval weapon test is left for the caller.
    if (firstUnit) {
        *noNaval = true;
        return true;
    }
    if (isHelicopterClass(uc)) return isHelicopterClass(kc) || kf == 2;
    if (uf == 1 && inList(uc, kSelfPropelled)) {
        *noNaval = true;
        return kf == 1 || kf == 2 || kf == 3 || kf == 7;
    }
    if (uf == 1 && inList(uc, {11, 32, 108})) return kf == 1 || kf == 2;
    if (uc == 57) {
        *noNaval = true;
        return inList(kc, {63, 229, 243, 57}) || kf == 2 || kf == 3 || kf == 7;
    }
    if (uf == 1) return kf == 1;
    if (uf == 2 || uf == 6) return kf == 2 || kf == 6 || inList(kc, {11, 32, 49, 108, 187, 188});
    if (uf == 3 || uf == 7) {
        *noNaval = true;
        const bool ok =
            kf == 3 || kf == 7 || inList(kc, kSelfPropelled) || inList(kc, kTeams) || inList(kc, kObservers);
        // Family 7 is kept out of kTeams, while family 3 may use the whole set.
        return ok && !(uf == 7 && inList(kc, kTeams));
    }
    if (uf == 4 || uf == 5) {
        *noNaval = true;
        if (kf == 4 || kf == 5) return true;
        if (kc == 57) return inList(uc, {63, 229, 243});
        if (kf == 3) return inList(uc, kTeams);
        return false;
    }
    return false;
}
} // namespace

int16_t changeCategoryOfClass(int cls) {
    switch (familyOf(cls)) {
    case 1:
        return 1;
    case 3:
    case 7:
        return 2;
    case 4:
    case 5:
        return 3;
    default:
        return 4;
    }
}

// The category counts only in the editor; in a campaign the unit's own class decides, through
// roleFits.
bool isChangeCandidate(int k, int16_t u, int16_t category) {
    if (k < 1 || k > oobl::kMaxUnit || u < 0 || u >= tqz::kMaxUnits) return false;
    const int16_t side = gUnit[u].side;
    const int kc = oob::unitClass(k), uc = gUnit[u].unitClass;
    // Classes 41 and 42 skip the nation test, but outside the editor both are refused further
    // down, and in the editor kAir refuses 42. In effect only 41 gains from this, and only in the
    // editor.
    if (kc != 41 && kc != 42 && oob::unitNation(k) != gScenario.nation[side & 1]) return false;
    if (!availableNow(k)) return false;
    // The one place where the price is held against gMoney: changeUnitType charges without asking,
    // so callers must take k from this filter. A price equal to the money left is still allowed.
    if (!gEditorMode && unitCostForSide(int16_t(oob::unitCost(k)), side, 0, 0) > gMoney) return false;
    const std::initializer_list<int> kAir = {44, 47, 50, 60, 62, 214, 215, 223, 253, 42, 54};
    if (gEditorMode) {
        if (inList(kc, kAir) || inList(uc, kAir)) return false;
        const int16_t cat = changeCategoryOfClass(kc);
        switch (category) {
        case 4:
            return cat == 4 || kc == 0;
        case 1:
            return cat == 1 && kc != 0 && kc != 44 && kc != 223;
        case 2:
            return cat == 2 && kc != 0;
        case 3:
            // The infantry category also offers armour to one unit, the first of side 0.
            return cat == 3 || (cat == 1 && side == 0 && u == firstUnitOfSide(0));
        default:
            return false;
        }
    }
    if (inList(kc, {0, 41, 42, 43, 44, 46, 47, 48, 50, 54, 55, 60, 61, 62, 214, 215, 223, 253})) return false;
    bool noNaval = false;
    if (!roleFits(uc, kc, u == firstUnitOfSide(side), &noNaval)) return false;
    // Weapon class 10 is the naval artillery that noNaval keeps out.
    return !(noNaval && oob::unitFirstWeaponClass(k) == 10);
}

std::vector<int16_t> changeCandidates(int16_t u, int16_t category) {
    std::vector<int16_t> out;
    // The outer loop over classes gives the order without a sort. The cap of 998 keeps the menu's
    // button ids, 2 + index, at 999 or less, clear of 1000 for "More units".
    for (int cls = gEditorMode ? 0 : 1; cls < 256; ++cls)
        for (int k = 1; k <= oobl::kMaxUnit && out.size() < 998; ++k)
            if (oob::unitClass(k) == cls && isChangeCandidate(k, u, category)) out.push_back(int16_t(k));
    return out;
}

void changeUnitType(int16_t u, int16_t k) {
    if (u < 0 || u >= tqz::kMaxUnits || !gUnit[u].inUse) return;
    UnitRec& r = gUnit[u];
    const int16_t side = r.side;
    // Read before the rebuild and written back after it, so both carry over whatever
    // createUnitFromOob sets.
    const uint8_t experience = r.experience, morale = r.morale;
    r.lossPoints = 0;
    // Must run before the rebuild, as it tests the old type's vehicleOrGun and crew link. The link
    // has to point both ways; a crew slot that no longer names u is left alone.
    const int16_t crew = r.crewLink;
    if (crew >= 0 && crew < tqz::kMaxUnits && gUnit[crew].crewLink == u && r.vehicleOrGun)
        remanVehicle(u, crew, 999);
    // Cleared first, so that nothing of the old type stays in a slot the new type does not fill.
    for (int i = 0; i < 4; ++i) {
        r.weaponSlot[i] = -1;
        r.spareWeaponSlot[i] = -1;
        r.weaponNation[i] = 0;
        r.oobWeaponIndex[i] = 0;
    }
    createUnitFromOob(u, k, side, r.men == 0 ? 1 : 0);
    const int16_t cost = unitCostForSide(int16_t(oob::unitCost(k)), side, 0, 0);
    // Added in 32 bits and held at 65535: 65000 spent plus 900 gives 65535, where 16 bits would
    // wrap to 364.
    const uint32_t spent = uint32_t(gSpent) + uint32_t(cost);
    gSpent = uint16_t(spent > 65535 ? 65535 : spent);
    gMoney -= cost;
    // Each change outside the editor costs a twentieth, rounded down: 70 becomes 6650 / 100 = 66,
    // and a second change makes it 62.
    r.experience = gEditorMode ? experience : uint8_t(experience * 95 / 100);
    r.morale = morale;
    r.cost = cost;
}

void showChangeUnitMenu(int16_t unit) {
    if (unit < 0 || unit >= tqz::kMaxUnits || !gUnit[unit].inUse) return;
    int16_t u = unit;
    gActiveSide = gUnit[u].side;
    int16_t category = changeCategoryOfClass(gUnit[u].unitClass);
    int pageStart = 0;
    UnitListPager pager;
    pager.reset(firstUnitOfSide(gActiveSide));
    gPurchaseScreenActive = 1;
    gChangeUnitMenuOpen = 1;
    std::vector<int16_t> rows;
    bool redraw = true, open = true;
    while (open && !shellQuitRequested()) {
        shellServiceMessages();
        if (redraw) {
            redraw = false;
            loadNationOob(gScenario.nation[gActiveSide]);
            rows = changeCandidates(u, category);
            setActiveButtonList(&gBattleButtons);
            closeButtonList(&gBattleButtons);
            gCurrentPane = kPaneScreen;
            loadInterfaceShapeFile("batbut.shp");
            showInterfaceShape("BIGLCD4.SHP");
            const int ox = gPaneRects[kPaneScreen][0], oy = gPaneRects[kPaneScreen][1];
            setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
            clearButtonHints();
            openButtonList(&gBattleButtons, 0, 0, -1, "");
            setActiveButtonList(&gBattleButtons);
            pager.last = showUnitList(1, pager.start, 1, 1, u);
            selectFont(fontByName("font1"));
            setTableInk(0, 14);
            printTextAt(20, 30, "CHANGE UNIT MENU");
            setTableInk(0, 13);
            if (!gEditorMode) printTextAt(20, 44, "Spend: %d\n", int(gMoney));
            printTextAt(20, 58, "   SELECT UNIT TYPE");
            selectFont(fontByName("font1"));
            int y = 76;
            for (int i = pageStart; i < int(rows.size()) && i < pageStart + 20; ++i) {
                const int16_t k = rows[size_t(i)];
                // The id counts from the start of the whole list, not of the page: the first row
                // of the second page is i = 20, id 22, and the click handler takes 2 off to reach
                // rows[20].
                const int id = 2 + i;
                const int cls = oob::unitClass(k);
                // Family 3 types with speed 0 are starred: two stars for a size above 2, one for
                // the rest.
                const bool gun = familyOf(cls) == 3 && oob::unitSpeed(k) == 0;
                if (gun && oob::unitSize(k) > 2)
                    addTextButtonAt(id, 20, y, &gBattleButtons, "  %.15s**\n", oob::unitName(k));
                else if (gun)
                    addTextButtonAt(id, 20, y, &gBattleButtons, "  %.15s*\n", oob::unitName(k));
                else
                    addTextButtonAt(id, 20, y, &gBattleButtons, "  %.15s\n", oob::unitName(k));
                setButtonHint(id, "%.15s", oob::unitName(k));
                if (id <= 1000) {
                    gButtonUnitType[id] = k;
                    gButtonPhoto[id] = int16_t(oob::unitPicture(k));
                }
                y += 12;
            }
            if (int(rows.size()) > pageStart + 20) {
                addTextButtonAt(1000, 20, 330, &gBattleButtons, "  More units\n");
                setButtonHint(1000, "Show more unit types");
            }
            if (pageStart > 0) {
                addTextButtonAt(1001, 120, 330, &gBattleButtons, "  Previous\n");
                setButtonHint(1001, "Show previous unit types");
            }
            if (gEditorMode) {
                const char* labels[4] = {"Armour", "Artillery", "Infantry", "Misc"};
                const char* hints[4] = {"Select Armoured Units", "Select Gun and Artillery Units",
                                        "Select Infantry Type Units", "Select Miscellaneous Units"};
                for (int i = 0; i < 4; ++i) {
                    addTextButtonAt(2001 + i, 20 + 80 * i, 400, &gBattleButtons, "%s", labels[i]);
                    setButtonHint(2001 + i, "%s", hints[i]);
                }
            }
            addTextButtonAt(2099, 20, 452, &gBattleButtons, "Exit");
            setButtonHint(2099, "Exit Change unit screen");
            resetTextColours();
            updateScreenForPane(kPaneScreen);
        }
        const int id = pollPurchaseScreen();
        // Without a click nothing is rebuilt. Any other id forces a full redraw with a fresh list.
        if (id == 0) continue;
        redraw = true;
        if (id >= 2 && id - 2 < int(rows.size()) && id < 1000) {
            changeUnitType(u, rows[size_t(id - 2)]);
        } else if (id == 1000) {
            pageStart += 20;
        } else if (id == 1001) {
            pageStart = 0;
        } else if (id >= 2001 && id <= 2004 && gEditorMode) {
            // Ids 2001..2004 give categories 1..4, so the labels must stay in that order.
            category = int16_t(id - 2000);
            pageStart = 0;
        } else if (id == 2099) {
            open = false;
        } else if (id >= 5000 && id < 5000 + tqz::kMaxUnits) {
            // Ids from 5000 carry a unit index. The category follows the newly picked unit, or the
            // editor would go on listing types for the previous one.
            u = int16_t(id - 5000);
            category = changeCategoryOfClass(gUnit[u].unitClass);
            pageStart = 0;
        } else {
            pager.act(id, gActiveSide);
        }
        presentBackBuffer();
    }
    // Reached on Exit and on a shell quit alike, so neither flag outlives the menu.
    gPurchaseScreenActive = 0;
    gChangeUnitMenuOpen = 0;
    closeButtonList(&gBattleButtons);
    resetMouseState();
    clearActiveButtonLists();
}
