/*
 * Turns a formation of the order-of-battle file into bought units with leaders.
 * chooseFormationUnitTypes loads the nation's file, expands the formation into gBuyList and prices
 * it; purchaseFormation then walks that list, adds to gSpent, opens formation records and calls
 * createUnitFromOob, which gets its leader from createLeader. The two steps share gBuyList and the
 * file buffer, so they must run in that order for the same side and formation.
 * buildTypeAvailability fills separate tables of the types on offer, and prepareUnitsAfterLoad
 * rebuilds map graphics and icons for a loaded battle.
 */
#include "frontend/purchase.h"

#include <cstring>

#include "battleui/battle_state.h"
#include "battleui/hooks.h"
#include "frontend/change_unit.h"
#include "frontend/landing_craft.h"
#include "battleui/build_menu.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapdraw.h"
#include "mapview/mapview.h"
#include "rules/unit_icons.h"
#include "rules/hooks_move.h"
#include "rules/weapon_choice.h"
#include "shell/resources.h"
#include "state/costs.h"
#include "state/formations.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/in_list.h"
#include "state/oob_layout.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

// An entry with type 0 but other fields set is a slot for which no type was found. After the first
// entry, one that is zero in its type, group and formation ends the list.
BuyListEntry gBuyList[kBuyListEntries];
uint8_t gTypeAvailable[1000];
// Indexed by unit class: the type with the lowest weighted cost, 0 where the class has nothing on
// offer.
int16_t gClassBestType[256];
uint8_t gBuyGroupFlag;

namespace oob {
namespace {
int oobByteAt(uint32_t off) {
    return off < kOobFileSize ? gOobBuffer[off] : 0;
}
int s8(uint32_t off) {
    return off < kOobFileSize ? static_cast<int8_t>(gOobBuffer[off]) : 0;
}
// Low byte first: 44 followed by 1 gives 44 + 256 = 300.
int oobWordAt(uint32_t off) {
    return off + 1 < kOobFileSize ? gOobBuffer[off] | (gOobBuffer[off + 1] << 8) : 0;
}
bool okUnit(int u) {
    return u >= 1 && u <= oobl::kMaxUnit;
}
bool okForm(int f) {
    return f >= 1 && f <= oobl::kMaxFormation;
}
// Copies the name so that it can be given a terminator. Four buffers take turns: a returned name
// holds until the fourth call after it, so a caller that keeps it longer must copy it.
const char* name15(uint32_t base, int i) {
    static char buf[4][16];
    static int next = 0;
    char* b = buf[next++ & 3];
    std::memcpy(b, gOobBuffer + oobl::at(base, oobl::kNameLen, i), oobl::kNameLen);
    b[15] = 0;
    return b;
}
} // namespace

int unitClass(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitClass, 1, u)) : 0;
}
int unitCost(int u) {
    return okUnit(u) ? oobWordAt(oobl::at(oobl::kUnitCost, oobl::kWord, u)) : 0;
}
// A bad number gives -1 rather than 0, so it matches no nation.
int unitNation(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitNation, 1, u)) : -1;
}
int unitRadio(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitRadio, 1, u)) : 0;
}
int unitSize(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitSize, 1, u)) : 0;
}
int unitSpeed(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitSpeed, 1, u)) : 0;
}
int unitPicture(int u) {
    return okUnit(u) ? oobWordAt(oobl::at(oobl::kUnitPicture, oobl::kWord, u)) : 0;
}
int unitFirstYear(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitFirstYear, 1, u)) : 0;
}
int unitLastYear(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitLastYear, 1, u)) : 0;
}
int unitFirstMonth(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitFirstMonth, 1, u)) : 0;
}
int unitLastMonth(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitLastMonth, 1, u)) : 0;
}
int unitFirstWeaponClass(int u) {
    if (!okUnit(u)) return 0;
    int w = oobByteAt(oobl::at(oobl::kUnitWeapon, oobl::kUnitWeaponW, u));
    return (w >= 1 && w <= oobl::kMaxWeapon) ? oobByteAt(oobl::at(oobl::kWpnClass, 1, w)) : 0;
}
int unitLiftCapacity(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitLiftCapacity, 1, u)) : 0;
}
int unitLastArmour(int u) {
    return okUnit(u) ? oobByteAt(oobl::at(oobl::kUnitArmour, oobl::kUnitArmourW, u) + oobl::kUnitArmourW - 1)
                     : 0;
}
const char* unitName(int u) {
    return name15(oobl::kUnitName, okUnit(u) ? u : 0);
}
int formCountry(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormCountry, 1, f)) : -1;
}
int formType(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormType, 1, f)) : 0;
}
int formBuyPage(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormBuyPage, 1, f)) : 0;
}
// A slot holds 0 for empty, a unit type number, or kFormationCodeBase plus a formation number. A
// bad formation or slot index reads as empty.
int formSlot(int f, int i) {
    if (!okForm(f) || i < 0 || i >= oobl::kFormationSlots) return 0;
    return oobWordAt(oobl::at(oobl::kFormSlot, oobl::kFormSlotW, f) + 2 * i);
}
int formFromYear(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormFromYear, 1, f)) : 0;
}
int formToYear(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormToYear, 1, f)) : 0;
}
int formFromMonth(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormFromMonth, 1, f)) : 0;
}
int formToMonth(int f) {
    return okForm(f) ? oobByteAt(oobl::at(oobl::kFormToMonth, 1, f)) : 0;
}
int formExpMod(int f) {
    return okForm(f) ? s8(oobl::at(oobl::kFormExpMod, 1, f)) : 0;
}
int formMorMod(int f) {
    return okForm(f) ? s8(oobl::at(oobl::kFormMorMod, 1, f)) : 0;
}
const char* formName(int f) {
    return name15(oobl::kFormName, okForm(f) ? f : 0);
}
bool formAvailable(int f) {
    if (!okForm(f)) return false;
    return isAvailableOnBattleDate(int16_t(formFromMonth(f)), int16_t(formFromYear(f)),
                                   int16_t(formToMonth(f)), int16_t(formToYear(f)));
}
} // namespace oob

namespace {
constexpr int kNavalArtillery = 10;

bool sideAttacks(int16_t side) {
    return gScenario.mission[side] <= 1;
}

// The purchase code is the units digit of the radio column.
int purchaseCode(int u) {
    return oob::unitRadio(u) % 10;
}

bool isSubFormationCode(int code) {
    return code >= oobl::kFormationCodeBase && code - oobl::kFormationCodeBase <= oobl::kMaxFormation;
}

// The nation whose names, ranks and national values a side's new units take.
int16_t tableNation(int16_t side) {
    return gCapturedMode == 1 ? gHomeNation[side] : gScenario.nation[side];
}

int16_t tableRow(int16_t nation) {
    return nation < 0 ? 0 : (nation > 99 ? 99 : nation);
}

// The date and support rules that take a type out of the choice (its last year becomes 0).
int availableLastYear(int u, int16_t side) {
    // Callers require the battle year to be no later than the result, so 0 shuts the type out.
    const int year = gScenario.year, month = gScenario.month;
    int last = oob::unitLastYear(u);
    int first = oob::unitFirstYear(u);
    if (first < 10) first = 10;
    const int cls = oob::unitClass(u);
    const bool naval = oob::unitFirstWeaponClass(u) == kNavalArtillery;
    // For the attacker on a beach the choice of guns changes: types whose first weapon is of class
    // 10 are open to this side alone, while classes 10, 155 and 156 without such a weapon are
    // closed to it.
    const bool beachAttack = gBeach && sideAttacks(side);
    // The month matters only in the boundary years: a type that ends in 4/75 still passes in 4/75
    // and gives 0 in 5/75.
    if (first == year && month < oob::unitFirstMonth(u))
        last = 0;
    else if (last == year && oob::unitLastMonth(u) < month)
        last = 0;
    else if (naval && !beachAttack)
        last = 0;
    else if (inList(cls, {10, 155, 156}) && !naval && beachAttack)
        last = 0;
    return last;
}

int firstYearOf(int u) {
    int first = oob::unitFirstYear(u);
    return first < 10 ? 10 : first;
}

// Step 4 of the type choice: picks the type for listed unit v into entry n.
void chooseForUnit(int v, int n, int16_t group, int16_t side, int16_t chosen[256], int* best) {
    // v is the unit the formation lists. The loop looks for a type of the same nation and class to
    // fill its place, with v itself among the candidates.
    const int cls = oob::unitClass(v), nation = oob::unitNation(v);
    gBuyList[n].group = group;
    // The whole formation gets one type per class: the first choice is kept in chosen and reused
    // without new draws.
    if (chosen[cls]) {
        gBuyList[n].oobUnit = chosen[cls];
        return;
    }
    for (int u = 1; u <= oobl::kMaxUnit; ++u) {
        if (oob::unitNation(u) != nation || oob::unitClass(u) != cls) continue;
        if (u != v && oob::unitCost(u) > 999) continue;
        int last = availableLastYear(u, side);
        const int first = firstYearOf(u);
        // The weight feeds the draw below, where the lighter type tends to win. The added 4 keeps
        // the weight of a free type above zero even after the division.
        int32_t w = oob::unitCost(u) + 4;
        const int code = purchaseCode(u);
        // The listed unit counts a quarter and code 2 a half, which favours them; code 1 counts
        // tenfold. A type that ends more than four years before the last one chosen counts double:
        // against 90, a last year of 85 doubles and 86 does not.
        if (u == v)
            w /= 4;
        else if (code == 1)
            w *= 10;
        else if (code == 2)
            w /= 2;
        else if (last < *best - 4)
            w *= 2;
        // A code 3 type appears where the formation names it, not as a substitute. Named, it is
        // taken at once, without a date test or a draw; otherwise it is ruled out.
        if (code == 3) {
            if (u == v) {
                gBuyList[n].oobUnit = int16_t(u);
                chosen[cls] = int16_t(u);
                *best = last;
                return;
            }
            last = 0;
        }
        if (cls == 42 || cls == 216) last = 0;
        if (gScenario.year < first) last = 0;
        const int t = gBuyList[n].oobUnit;
        // A later candidate must beat the type held so far, which is weighed with factors of its
        // own: a cost of 36 makes W 40 for a plain type and 13 for the listed unit.
        if (t != 0 && last > 0) {
            int32_t W = oob::unitCost(t) + 4;
            const int tcode = purchaseCode(t);
            if (t == v)
                W /= 3;
            else if (tcode == 1)
                W *= 9;
            else if (tcode == 2)
                W = W * 6 / 10;
            // Both bounds are capped at 32767 because randomBelow is given a 16-bit value. The
            // candidate drops out when its draw is the higher one; on a tie it replaces the
            // holder. With W 40 and w 10 the candidate usually wins.
            const int16_t a = randomBelow(int16_t(W > 32767 ? 32767 : W));
            const int16_t b = randomBelow(int16_t(w > 32767 ? 32767 : w));
            if (a < b) last = 0;
        }
        // If no candidate gets this far, the entry keeps type 0 and purchaseFormation buys nothing
        // for it.
        if (gScenario.year <= last) {
            gBuyList[n].oobUnit = int16_t(u);
            chosen[cls] = int16_t(u);
            *best = last;
        }
    }
}

int16_t clampToInt16(int32_t v) {
    return int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

uint8_t clampToByte(int32_t v, int32_t hi = 255) {
    return uint8_t(v < 0 ? 0 : (v > hi ? hi : v));
}

} // namespace

bool isAircraftClass(int cls) {
    return cls >= 0 && cls < 256 && gClassMovement[cls] == kMoveAircraft;
}

bool isAirStrikeClass(int cls) {
    return inList(cls, {44, 50, 62, 203, 214, 215, 221, 222, 223, 253});
}

bool isNeverCoreClass(int cls) {
    return inList(cls, {0, 41, 42, 43, 44, 46, 47, 50, 60, 61, 62, 214, 215, 223, 253});
}

namespace {
// Runs the test on the units the formation lists, one level down as well when descend is set. An
// empty slot of a sub-formation reaches the test as unit 0, which is why the callers' tests check
// u != 0.
template <class Test> bool formationAny(int16_t f, bool descend, Test test) {
    for (int i = 0; i < oobl::kFormationSlots; ++i) {
        const int code = oob::formSlot(f, i);
        if (code == 0) continue;
        if (isSubFormationCode(code)) {
            if (!descend) continue;
            const int s = code - oobl::kFormationCodeBase;
            for (int j = 0; j < oobl::kFormationSlots; ++j)
                if (test(oob::unitClass(oob::formSlot(s, j)), oob::formSlot(s, j))) return true;
        } else if (code <= oobl::kMaxUnit && test(oob::unitClass(code), code)) {
            return true;
        }
    }
    return false;
}
} // namespace

bool formationHasHelicopter(int16_t f) {
    return formationAny(f, true, [](int cls, int u) { return u != 0 && isHelicopterClass(cls); });
}

bool formationHasAircraft(int16_t f) {
    return formationAny(f, true, [](int cls, int u) { return u != 0 && isAircraftClass(cls); });
}

// With noDescend set a sub-formation slot names no unit and is passed over.
bool formationHasAirStrikeUnit(int16_t f, uint8_t noDescend) {
    return formationAny(f, noDescend == 0, [](int cls, int u) { return u != 0 && isAirStrikeClass(cls); });
}

// Returns the price of the whole list, or 0 when the formation is not available at the battle
// date; by then the previous list is already cleared.
int16_t chooseFormationUnitTypes(int16_t F, int16_t side) {
    if (side < 0 || side > 1) return 0;
    int16_t chosen[256] = {};
    loadNationOob(gScenario.nation[side]);
    std::memset(gBuyList, 0, sizeof gBuyList);
    if (!oob::formAvailable(F)) return 0;
    int n = 0;
    int16_t g = 0;
    int best = 0;
    const int type = oob::formType(F);
    const int slots = type == 5 ? 1 : oobl::kFormationSlots;
    for (int i = 0; i < slots && n < kBuyListEntries; ++i) {
        const int code = oob::formSlot(F, i);
        if (code == 0) continue;
        gBuyList[n].oobFormation = F;
        if (!isSubFormationCode(code)) {
            if (code <= oobl::kMaxUnit) chooseForUnit(code, n, g, side, chosen, &best);
            gBuyList[n].group = g;
            ++n;
            continue;
        }
        const int s = code - oobl::kFormationCodeBase;
        const int st = oob::formType(s);
        // Which formations may nest: type 3 takes type 0, type 2 takes types 0 and 1, types 4 and
        // 5 take any.
        const bool fits = (type == 3 && st == 0) || (type == 2 && st <= 1) || type == 4 || type == 5;
        if (type < 2 || !oob::formAvailable(s) || !fits) {
            // The slot adds nothing: its entry is written over by the next slot.
            gBuyList[n].oobFormation = 0;
            continue;
        }
        // Only the group's first entry carries this number. The later ones leave it 0, because
        // purchaseFormation uses it just when the group changes.
        gBuyList[n].oobFormation = int16_t(s);
        ++g;
        int previous = 0;
        for (int j = 0; j < oobl::kFormationSlots && n < kBuyListEntries; ++j) {
            const int v = oob::formSlot(s, j);
            if (v == 0) break;
            if (v > oobl::kMaxUnit) continue; // sub-formations expand one level only
            // A run of the same listed unit copies the entry before it, even when that entry found
            // no type, so the run stays uniform.
            if (j > 0 && v == previous) {
                gBuyList[n].oobUnit = gBuyList[n - 1].oobUnit;
                gBuyList[n].group = g;
            } else {
                chooseForUnit(v, n, g, side, chosen, &best);
            }
            previous = v;
            ++n;
        }
    }
    // The modifiers are those of F even for units of its sub-formations. purchaseFormation charges
    // by the same rule, so price and bill agree; a change must be made in both.
    int32_t total = 0;
    for (int k = 0; k < kBuyListEntries; ++k)
        if (gBuyList[k].oobUnit)
            total += unitCostForSide(int16_t(oob::unitCost(gBuyList[k].oobUnit)), side,
                                     int16_t(oob::formMorMod(F)), int16_t(oob::formExpMod(F)));
    return clampToInt16(total);
}

// Buys as much of gBuyList as the unit slots, the unit limit and the points allow, so a partly
// bought formation is a normal result.
void purchaseFormation(int16_t side, int16_t F) {
    if (side < 0 || side > 1) return;
    const int c = countUnits(side);
    const bool attacks = sideAttacks(side);
    if (gBeach && c > 350 && attacks) return;
    if (gWideRiver && c > 400 && attacks) return;
    loadNationOob(gScenario.nation[side]);
    const int limit = gCamp == 1 ? 200 : 500;
    bool multi = false;
    for (int i = 0; i < oobl::kFormationSlots; ++i)
        if (isSubFormationCode(oob::formSlot(F, i))) multi = true;
    const bool air = formationHasAirStrikeUnit(F, 0);
    // createUnitFromOob adds these two globals to the experience and morale of each new unit, so
    // they must be set before the loop.
    gBuyExpMod = int16_t(oob::formExpMod(F));
    gBuyMoraleMod = int16_t(oob::formMorMod(F));

    int p = 0;
    int previousGroup = -1;
    int16_t t = -1, f0 = -1, h = -1, groupFirst = -1, groupOob = 0;
    int groupType = 0;
    bool anyBought = false;
    for (int i = 0; i < kBuyListEntries; ++i) {
        // The cleared tail of the list starts no formation of its own.
        const BuyListEntry& e = gBuyList[i];
        if (i > 0 && e.oobUnit == 0 && e.group == 0 && e.oobFormation == 0) break;
        const int16_t u = allocateUnit(side);
        if (u < 0) break;
        if (i == 0) h = u;
        const int before = countUnits(side);
        if (before > limit) break;
        int16_t cost = 0;
        if (e.oobUnit)
            cost = unitCostForSide(int16_t(oob::unitCost(e.oobUnit)), side, int16_t(oob::formMorMod(F)),
                                   int16_t(oob::formExpMod(F)));
        // A change of group number opens a new formation record. Groups start at 0 and
        // previousGroup at -1, so the first entry opens one too.
        if (e.group != previousGroup) {
            t = allocateFormation(side);
            if (t < 0) return;
            previousGroup = e.group;
            gForm[t].reactionTurn = 0;
            gFormCon[t] = 0;
            std::memset(gForm[t].name, 0, sizeof gForm[t].name);
            std::memcpy(gForm[t].name, oob::formName(e.oobFormation), 15);
            for (int w = 0; w < tqz::kWayPoints; ++w)
                gWay[t][w] = WayPoint{-1, -1};
            gForm[t].commandLevel = 0;
            groupOob = e.oobFormation;
            groupType = oob::formType(e.oobFormation);
            groupFirst = u;
            if (i == 0)
                f0 = t;
            else
                multi = true;
        }
        // Tested in 32 bits: the points never wrap past the allowance.
        if (e.oobUnit && uint32_t(gSpent) + uint32_t(cost) <= uint32_t(gAllowed) && before <= limit) {
            // An entry that is too dear is passed over and the loop goes on: with 100 allowed and
            // 80 spent, a cost of 30 is skipped and a later 15 is still bought.
            gSpent = uint16_t(gSpent + cost);
            gUnit[u].formation = t;
            gUnit[u].formPlace = uint8_t(p);
            ++p;
            createUnitFromOob(u, e.oobUnit, side, 1);
            gUnit[u].cost = cost;
            anyBought = true;
            FormRec& fr = gForm[t];
            fr.formExpMod = int8_t(oob::formExpMod(F));
            fr.formMoraleMod = int8_t(oob::formMorMod(F));
            fr.leadUnit = groupFirst;
            fr.oobFormation = groupOob;
            fr.purchaseCounter = uint8_t(gCamp);
            fr.reservedValue1 = 10;
            fr.reservedValue2 = 99;
            fr.linkState = 12;
            fr.inUse = 1;
            const int16_t L = gUnit[u].leader;
            LeaderRec* ld = (L >= 0 && L < tqz::kMaxUnits) ? &gLeader[L] : nullptr;
            // The first unit of a purchase with several groups commands them all, with rank 6, or
            // 7 one time in three, or 5 for a type 3 group. Clearing multi makes the rest of this
            // group report normally; the next group sets it again, and its first unit then answers
            // to h instead of the side's first unit.
            if (i == 0 && multi) {
                int rank = 6;
                if (randomOneTo(3) == 1) rank = 7;
                if (groupType == 3) rank = 5;
                if (ld) {
                    ld->rank = uint8_t(rank);
                    ld->rally = clampToByte(ld->rally + rank);
                }
                fr.commander = h;
                fr.superiorUnit = firstUnitOfSide(side);
                fr.commandLevel = 1;
                multi = false;
            } else if (u == groupFirst) {
                int rank;
                // The first unit of a type 0 group gets rank 3, that of other groups rank 5, or 4
                // one time in four. The rank is also added to rally.
                if (groupType == 0) {
                    rank = 3;
                } else {
                    rank = 5;
                    if (randomOneTo(4) == 1) rank = 4;
                }
                if (ld) {
                    ld->rank = uint8_t(rank);
                    ld->rally = clampToByte(ld->rally + rank);
                }
                fr.commander = u;
                fr.superiorUnit = multi ? h : firstUnitOfSide(side);
            }
        }
    }
    // When the purchase is led by the side's first unit, that leader rises to rank 8 with 10 more
    // rally and the formation to command level 3, over the values the loop gave them.
    if (anyBought && f0 >= 0) {
        const int16_t l = gForm[f0].leadUnit;
        if (l >= 0 && l == firstUnitOfSide(side)) {
            const int16_t L = gUnit[l].leader;
            if (L >= 0 && L < tqz::kMaxUnits) {
                gLeader[L].rank = 8;
                gLeader[L].rally = clampToByte(gLeader[L].rally + 10);
            }
            gForm[f0].commandLevel = 3;
        }
        // A purchase with air strike units uses one point of gAirControl, however many aircraft it
        // brings. The editor spends none, and the count stops at 0.
        if (gAirControl[side] > 0 && !gEditorMode &&
            (air || (l >= 0 && isAirStrikeClass(gUnit[l].unitClass))))
            --gAirControl[side];
    }
    if (!anyBought && t >= 0) freeFormationSlot(t);
}

bool createUnitFromOob(int16_t unit, int16_t k, int16_t side, int16_t withLeader) {
    if (unit < 0 || unit >= tqz::kMaxUnits || side < 0 || side > 1) return false;
    UnitRec& u = gUnit[unit];
    const int16_t T = tableNation(side);
    u.side = uint8_t(side);
    u.oobNation = gScenario.nation[side];
    u.flagNation = uint8_t(T);
    u.oobIndex = uint16_t(k);
    u.customArmour = 0;
    // This call is given the unit number but not k, so the nation and type fields above must be
    // set first.
    if (bindUnitType(unit, -1, -1) < 0) {
        u.inUse = 0;
        return false;
    }
    u.inUse = 1;
    const int era = battleEra(gScenario.year);
    int32_t E, M;
    if (gPref[PREF_COUNTRY_EXP] == 1) {
        E = gNationalExperience[tableRow(T)][era];
        M = gNationalMorale[tableRow(T)][era];
    } else {
        E = M = gPref[PREF_TROOP_QUAL0 + side];
    }
    const int32_t e1 = randomBelow(10);
    const int32_t e2 = randomBelow(10);
    // Two draws below 10 spread the value by -9..9, with the middle most likely: E 70 and a
    // modifier of -5 land in 56..74.
    const int32_t experience = E - e1 + e2 + gBuyExpMod;
    const int32_t m1 = randomBelow(10);
    const int32_t m2 = randomBelow(10);
    const int32_t morale = M - m1 + m2 + gBuyMoraleMod;
    // Clamped before narrowing, so that poor troops never wrap round to the top of the scale.
    u.experience = clampToByte(experience);
    u.morale = clampToByte(morale, 95);
    u.pairedUnit = -1;
    u.status = 0;
    const UnitTypeRec& type = gUnitType[u.unitTypeSlot];
    u.unitClass = type.unitClass;
    u.buyGroup = gBuyGroupFlag;
    u.casualtyTally = 0;
    // Added after the cap of 95, so the morale of class 0 can reach 125.
    if (u.unitClass == 0) u.morale = clampToByte(u.morale + 30);
    equipUnitFromType(unit, 1, 1);
    copyTypeArmourToUnit(unit);
    const int cls = u.unitClass;
    const int family = gClassFamily[cls];
    // The leader's own arm, in the order createLeader uses for its ratings: 0 infantry, 1
    // artillery, 2 armour. The class list below overrides what the family gives.
    int specialty = 2;
    if (family == kFamilyInfantry || family == kFamilySupport)
        specialty = 0;
    else if (family == kFamilyGun || family == kFamilyOffMap)
        specialty = 1;
    if (inList(cls, {63, 229, 243, 57, 50, 46, 43, 38, 21, 130})) specialty = 1;
    if (withLeader) {
        const int16_t L = createLeader(side, int16_t(specialty), 2, unit);
        if (L >= 0) {
            gLeader[L].leaderUnit = unit;
            u.leader = L;
        }
        u.reservedE4 = 0;
        int rank = 2;
        if (gClassMovement[cls] == kMoveAircraft || classInSet(kSetObserver, cls) ||
            family == kFamilyOffMap) {
            rank = 4;
        } else if (specialty == 1) {
            rank = 3;
        } else if (specialty == 2 && !isSoftTarget(unit)) {
            rank = 3;
            if (randomOneTo(2) == 1) rank = 2;
        }
        if (L >= 0) gLeader[L].rank = uint8_t(rank);
    }
    if (gCamp == 1 && !isNeverCoreClass(cls)) u.coreUnit = 1;
    u.dugIn = 0;
    u.status = 0;
    countUnits(side);
    return true;
}

// A leader record has the same index as its unit, so the result is u itself, or -1 for a bad unit
// or side.
int16_t createLeader(int16_t side, int16_t s, int16_t rank, int16_t u) {
    if (u < 0 || u >= tqz::kMaxUnits || side < 0 || side > 1) return -1;
    const int16_t T = tableNation(side);
    const int era = battleEra(gScenario.year);
    pickLeaderName(side, u);
    LeaderRec& L = gLeader[u];
    L.inUse = 1;
    L.rallyPenalty = 0;
    L.rankNation = uint8_t(T);
    L.rank = uint8_t(rank);
    int32_t rally, base[3];
    if (gPref[PREF_COUNTRY_EXP] == 1) {
        const int32_t M = gNationalMorale[tableRow(T)][era];
        const int32_t E = gNationalExperience[tableRow(T)][era];
        const int32_t r1 = randomBelow(int16_t(M));
        const int32_t r2 = randomBelow(6);
        const int32_t r3 = randomBelow(6);
        // Half of the rally is drawn and half is fixed. With M 70 the parts are 2..37 and 37, and
        // the last two draws move the sum by up to 5 either way: 34..79.
        rally = (r1 + 5) / 2 + (M + 5) / 2 + r2 - r3;
        // The leader's own arm gets the full base and the others a quarter: E 70 gives 65 and 16.
        // A specialty above 2 gives the full base to all three.
        for (int k = 0; k < 3; ++k)
            base[k] = (s == k || s > 2) ? E - 5 : (E - 5) / 4;
    } else {
        const int32_t Q = gPref[PREF_TROOP_QUAL0 + side];
        const int32_t r1 = randomBelow(int16_t(Q));
        const int32_t r2 = randomBelow(6);
        const int32_t r3 = randomBelow(6);
        rally = (r1 + 5) / 2 + (Q + 5) / 2 + r2 - r3;
        for (int k = 0; k < 3; ++k)
            base[k] = (s == k || s > 2) ? Q - 10 : (Q - 10) / 4;
    }
    L.rally = clampToByte(rally);
    uint8_t* ratings[3] = {&L.infantryCommand, &L.artilleryCommand, &L.armourCommand};
    for (int k = 0; k < 3; ++k) {
        // The two draws move a rating by -9..19, so a base of 65 ends in 56..84.
        const int32_t a = randomBelow(20);
        const int32_t b = randomBelow(10);
        *ratings[k] = clampToByte(base[k] + a - b);
    }
    L.skillPoints = 0;
    L.kills = 0;
    if (gUnit[u].unitClass == 55) L.artilleryCommand = clampToByte(L.artilleryCommand + randomBelow(12) + 15);
    return u;
}

void pickLeaderName(int16_t side, int16_t leader) {
    if (leader < 0 || leader >= tqz::kMaxUnits || side < 0 || side > 1) return;
    const int T = tableNation(side);
    const bool tracked = T >= 0 && T * 100 + 99 < int(sizeof gNameUsed);
    // Draws until it finds a name the nation has not used. Each retry has 2 chances in 2000 to
    // give up and accept a used name, so the loop can still end when all 100 are taken. Name 34 of
    // nation 12 is marked at 1234.
    int c = randomBelow(100);
    while (tracked && gNameUsed[T * 100 + c]) {
        const int16_t giveUp = randomBelow(2000);
        if (giveUp <= 1) break;
        c = randomBelow(100);
    }
    std::memset(gLeader[leader].name, 0, 15);
    if (T >= 0 && T < 100) std::memcpy(gLeader[leader].name, gLeaderNames[T][c], 15);
    if (tracked) gNameUsed[T * 100 + c] = 1;
}

void resetLeaderNames() {
    std::memset(gNameUsed, 0, sizeof gNameUsed);
}

void buildTypeAvailability(int16_t side) {
    if (side < 0 || side > 1) return;
    loadNationOob(gScenario.nation[side]);
    std::memset(gTypeAvailable, 0, sizeof gTypeAvailable);
    std::memset(gClassBestType, 0, sizeof gClassBestType);
    for (int k = 1; k <= oobl::kMaxUnit; ++k) {
        if (oob::unitNation(k) != gScenario.nation[side] || oob::unitCost(k) > 999) continue;
        const int last = availableLastYear(k, side);
        if (gScenario.year < firstYearOf(k) || gScenario.year > last) continue;
        const int code = purchaseCode(k);
        // Lower is better: a cost of 10 counts 90 with code 1 and 6 with code 2. Code 3 counts
        // 90-fold for the type being tried but plainly for the one already held, so such a type
        // seldom pushes another out. On equal weights the later type wins.
        auto weighted = [](int cost, int code3Factor, int cd) -> int32_t {
            if (cd == 1) return int32_t(cost) * 9;
            if (cd == 2) return int32_t(cost) * 6 / 10;
            if (cd == 3) return int32_t(cost) * code3Factor;
            return cost;
        };
        const int32_t d = weighted(oob::unitCost(k), 90, code);
        gTypeAvailable[k] = 1;
        const int cls = oob::unitClass(k);
        const int b = gClassBestType[cls];
        const int32_t m = b ? weighted(oob::unitCost(b), 1, purchaseCode(b)) : 0;
        if (b == 0 || d <= m) gClassBestType[cls] = int16_t(k);
    }
}

// Reads gClassBestType, so buildTypeAvailability must have run for the side. The class comes from
// the first slot, or from the first slot of the sub-formation found there; 0 when that names no
// unit.
int16_t representativeTypeOfFormation(int16_t F) {
    int a = oob::formSlot(F, 0);
    if (isSubFormationCode(a)) a = oob::formSlot(a - oobl::kFormationCodeBase, 0);
    if (a < 1 || a > oobl::kMaxUnit) return 0;
    return gClassBestType[oob::unitClass(a)];
}

// Formation 1 is the headquarters. Types are chosen first because purchaseFormation reads the list
// that choice fills.
void purchaseBattalionHq(int16_t side) {
    if (side < 0 || side > 1) return;
    chooseFormationUnitTypes(1, side);
    purchaseFormation(side, 1);
}

// Each ten points of strength give the next of four frames: 5 and 15 give 1426, 25 gives 1427, and
// 40 up to 1000 give 1429. From 1001 on a separate frame is used.
int16_t obstacleFrame(int16_t strength) {
    if (strength >= 1001) return 1491;
    int step = strength / 10 - 1;
    step = step < 0 ? 0 : (step > 3 ? 3 : step);
    return int16_t(1426 + step);
}

void prepareUnitsAfterLoad() {
    // The border rows and columns are drawn afresh on every load path, as a generated map has them.
    resetMapBorder();
    buildShorelines();
    buildEdgeOverlays();
    applyBuildingFootprints();
    // Units of these classes are taken off the map; a unit's number also serves as its map object
    // number.
    static constexpr int kFixedWing[] = {44, 62, 214, 215, 223, 253};
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse) continue;
        for (int c : kFixedWing)
            if (u.unitClass == c) removeMapObject(i);
        if (u.unitTypeSlot >= 0 && u.unitTypeSlot < tqz::kUnitTypeSlots) {
            const UnitTypeRec& t = gUnitType[u.unitTypeSlot];
            u.summerIcon = t.summerIcon;
            u.winterIcon = t.winterIcon;
            u.desertIcon = t.desertIcon;
        }
        // Armour is taken from the type only before the first turn and when it was not customised,
        // so a battle under way keeps its saved values.
        if (u.customArmour == 0 && gScenario.currentTurn == 0) copyTypeArmourToUnit(i);
        setUnitMapIcons(u.side, i);
        updateUnitIcon(i);
    }
    for (int k = tqz::kLocNationBase; k < tqz::kLocObstacleBase; ++k) {
        gLoc[k].frame = gLoc[k].frame2 = -1;
        removeMapObject(k);
    }
    // For obstacles turretDirection holds the strength that selects the frame. Those of 1001 or
    // more are also made visible.
    for (int k = tqz::kLocObstacleBase; k < tqz::kLocOtherBase; ++k) {
        LocRec& o = gLoc[k];
        o.frame = obstacleFrame(o.turretDirection);
        if (o.turretDirection >= 1001) o.hidden = 0;
    }
    refreshUnitFlagMarkers();
    clearStaleFoxholeFlags();
}

// Enters this code into the hook tables through which the movement, state and battle screens call
// it. It must run before any of them creates a unit or leader through a hook.
void installFrontEndPurchase() {
    gMoveHooks.createUnitFromOob = createUnitFromOob;
    gStateHooks.createLeaderForUnit = createLeader;
    gBattleUiHooks.openChangeUnitMenu = showChangeUnitMenu;
    gBattleUiHooks.offerLandingCraft = offerLandingCraftPurchase;
}
