/*
 * Prepares units for the next campaign battle and works out what repairs cost and what points the
 * player receives. refitUnit restocks a unit from its type record and clears its per-battle state,
 * while repairUnit makes good its losses and charges gMoney the price from rebuildRepairCharge.
 * Units are addressed by their index in gUnit; a bad index, or a unit without a valid type, is
 * left alone by both. rebuildPointsAfterBattle is pure arithmetic on its arguments and changes no
 * global.
 */
#include "campaign/rebuild.h"

#include <algorithm>
#include <cstring>

#include "battleui/panels.h"
#include "battleui/unit_info.h"
#include "frontend/purchase.h"
#include "rules/morale.h"
#include "rules/rule_math.h"
#include "rules/transport.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/state.h"
#include "state/unit_classes.h"

namespace {
constexpr uint8_t kDelay = 2, kDefend = 3;

bool validUnit(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits;
}
const UnitTypeRec* unitTypeOf(const UnitRec& u) {
    if (u.unitTypeSlot < 0 || u.unitTypeSlot >= tqz::kUnitTypeSlots) return nullptr;
    return &gUnitType[u.unitTypeSlot];
}
// A weapon index outside the table gives null, which slotDrawsSmoke treats as having no heavy
// warhead.
const WeaponRec* weaponIn(const UnitRec& u, int slot) {
    const int16_t w = u.weaponSlot[slot];
    return w >= 0 && w < tqz::kWeaponSlots ? &gWeapon[w] : nullptr;
}

// Either entry of the mission pair is enough, and defend is tested first: a pair of delay and
// defend gives 6, not 3 or 9.
int missionBonus() {
    const uint8_t* m = gScenario.mission;
    if (m[0] == kDefend || m[1] == kDefend) return 6;
    if (m[0] == kDelay || m[1] == kDelay) return 3;
    return 0;
}

// Does this weapon slot entitle the unit to smoke rounds?
bool slotDrawsSmoke(const UnitRec& u, const WeaponRec* w) {
    const int c = u.unitClass;
    if (inList(c, {5,   9,   10,  21,  43,  130, 133, 137, 151, 152, 153, 154,
                   155, 156, 184, 196, 200, 201, 202, 236, 245, 252, 255}))
        return true;
    if (c == 31 || c == 38 || gClassFamily[c] == kFamilyInfantry) return true;
    // From here on the weapon decides. The first list needs a warhead above 3, and the second also
    // needs formPlace 0.
    const bool heavyWarhead = w && w->warheadSize > 3;
    if (inList(c, {15, 18, 39, 104, 106, 139})) return heavyWarhead;
    if (inList(c, {11,  12,  13,  14,  19,  32,  35,  36,  37,  46,  52,  57, 59,
                   102, 103, 105, 108, 125, 126, 127, 131, 132, 134, 135, 159}))
        return heavyWarhead && u.formPlace == 0;
    return false;
}

int smokeDraw(const UnitRec& u, int bonus) {
    const int c = u.unitClass;
    if (inList(c, {5,   9,   10,  21,  31,  38,  43,  130, 133, 137, 151, 152, 153,
                   154, 155, 184, 196, 200, 201, 202, 210, 211, 236, 245, 252, 255})) {
        // The draws are stored one by one to fix their order. Inside a single sum C++ could
        // evaluate them in a different order, and the same random sequence could then give another
        // total. The result is 5..11 plus the bonus.
        const int16_t a = randomOneTo(3);
        const int16_t b = randomOneTo(3);
        const int16_t d = randomBelow(3);
        return a + b + d + bonus + 3;
    }
    if (gClassFamily[c] == kFamilyInfantry) {
        int n;
        if (u.formPlace != 0) {
            const int16_t a = randomOneTo(2);
            n = a + 1;
        } else {
            const int16_t a = randomOneTo(3);
            n = a + 2;
        }
        // Infantry gains a single round from a mission bonus, whether it is 3 or 6.
        if (bonus > 0) n += 1;
        if ((c >= 83 && c <= 88) || (c >= 96 && c <= 101) || c == 111 || c == 141 || c == 145 || c == 229 ||
            (c >= 246 && c <= 250)) {
            const int16_t a = randomBelow(3);
            n += a + 1;
        }
        // This list is independent of the one above. Classes 141, 145 and 250 are in both and so
        // gain two draws of 1..3 each.
        if (inList(c, {20, 140, 141, 145, 170, 171, 173, 174, 195, 250})) {
            const int16_t a = randomBelow(3);
            n += a + 1;
        }
        return n;
    }
    const int16_t a = randomOneTo(3);
    const int16_t b = randomOneTo(3);
    return a + b + bonus;
}

uint16_t damageTally(const UnitRec& u) {
    return static_cast<uint16_t>(u.lossPoints);
}
uint16_t pointCost(const UnitRec& u) {
    return static_cast<uint16_t>(u.cost);
}
// Limits the value while it is still 64 bits wide, so a sum too large for 32 bits stops at the
// limit instead of wrapping.
int32_t clampTo(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}
} // namespace

void refitUnit(int16_t unit) {
    if (!validUnit(unit)) return;
    UnitRec& u = gUnit[unit];
    const UnitTypeRec* t = unitTypeOf(u);
    if (!t) return;
    const int bonus = missionBonus();
    // The last battle's mobility damage and hits taken do not follow the unit into the next one.
    u.smokeRounds = 0;
    u.reservedE4 = 0;
    u.casualtyTally = 0;
    u.ew = t->ew;
    int smoke = 0;
    for (int s = 0; s < 4; ++s) {
        // A slot without a weapon is skipped whole, so its round counts stay as they are and it
        // earns no smoke.
        if (u.weaponSlot[s] < 0) continue;
        u.weaponOff[s] = 0;
        u.rounds[s][0] = t->rounds[s][0];
        u.rounds[s][1] = t->rounds[s][1];
        u.rounds[s][2] = 0;
        u.rounds[s][3] = 0;
        if (s == 0) {
            if (t->w1HeatRounds > 0) u.rounds[0][3] = t->w1HeatRounds;
            if (t->w1SabotRounds > 0) u.rounds[0][2] = t->w1SabotRounds;
        }
        // The best draw among the slots counts, not their sum: draws of 6 and 9 give 9 rounds.
        if (slotDrawsSmoke(u, weaponIn(u, s))) smoke = std::max(smoke, smokeDraw(u, bonus));
    }
    const int c = u.unitClass;
    // These classes override whatever the weapon slots drew, so the test has to follow the loop.
    if (inList(c, {3, 49, 150, 178, 187, 188}) || (c >= 75 && c <= 80) || (c >= 230 && c <= 233)) {
        smoke = 0;
    } else if (c == 160 || c == 161 || (c >= 189 && c <= 192)) {
        const int16_t a = randomOneTo(2);
        smoke = a;
    }
    u.smokeRounds = static_cast<uint8_t>(std::min(smoke, 255));
    const int16_t radioRoll = randomBelow(100);
    // The roll is 0..99, so a type value of 60 succeeds in 60 of 100 cases. A failed roll leaves
    // the flag unchanged.
    if (radioRoll < t->radio) u.radio = 1;
    const int fam = gClassFamily[c];
    u.smokeDischargers =
        (fam == kFamilyInfantry || fam == kFamilySupport || fam == kFamilyOffMap) ? 0 : t->smokeDischargers;
    addSuppression(unit, -999);
    u.order = -1;
    u.shotsFired = 0;
    u.firedFlag = 0;
    u.hexesMoved = 0;
    std::memset(u.shotsThisTurn, 0, sizeof u.shotsThisTurn);
    u.unloadedThisTurn = 0;
    u.moveChargedToFire = 0;
    u.moveUsed = 0;
    u.nextPassenger = -1;
    u.carriedBy = -1;
}

void refitCoreUnits() {
    for (int16_t i = 0; i < tqz::kMaxUnits; ++i) {
        UnitRec& u = gUnit[i];
        if (!u.inUse || !u.coreUnit || u.side != 0) continue;
        refitUnit(i);
        u.dugIn = 0;
    }
}

// Half the damage rounded up, but no more than half the unit's cost rounded up: damage 7 at cost
// 20 gives min(4, 10) = 4. The minimum of 1 matters when the cost is 0.
int32_t rebuildFixCost(int16_t unit) {
    if (!validUnit(unit)) return 0;
    const UnitRec& u = gUnit[unit];
    const int32_t damage = damageTally(u);
    int32_t c = std::min((damage + 1) / 2, (int32_t(pointCost(u)) + 1) / 2);
    if (c == 0 && damage > 0) c = 1;
    return c;
}

// Unlike rebuildFixCost, this first limits damage to the type's cost and rounds down: damage 7 at
// cost 20 gives min(3, 10) = 3. Damage 1 would round to 0, so it is raised to 1.
int32_t rebuildRepairCharge(int16_t unit) {
    if (!validUnit(unit)) return 0;
    const UnitRec& u = gUnit[unit];
    int32_t damage = damageTally(u);
    const UnitTypeRec* t = unitTypeOf(u);
    if (t && damage > uint16_t(t->cost)) damage = uint16_t(t->cost);
    int32_t c = std::min(damage / 2, int32_t(pointCost(u)) / 2);
    if (c == 0 && damage > 0) c = 1;
    return c;
}

void repairUnit(int16_t unit) {
    if (!validUnit(unit)) return;
    UnitRec& u = gUnit[unit];
    const UnitTypeRec* t = unitTypeOf(u);
    if (!t) return;
    if (damageTally(u) > uint16_t(t->cost)) u.lossPoints = t->cost;
    // Worked out before lossPoints is cleared and the record possibly replaced, since the price
    // depends on both. A unit that costs more than the money left is not repaired.
    const int32_t c = rebuildRepairCharge(unit);
    if (c > gMoney) return;
    // The rebuild below draws a new record from the order of battle; when that fails the unit keeps
    // its old record and nothing is charged, rather than vanishing from the core.
    const UnitRec before = u;
    const LeaderRec leaderBefore = gLeader[unit];
    u.lossPoints = 0;
    // The crew is put back only when the link holds in both directions, so a crew now linked to
    // another vehicle is not taken.
    if (u.vehicleOrGun && validUnit(u.crewLink) && gUnit[u.crewLink].crewLink == unit)
        remanVehicle(unit, u.crewLink, 999);
    // Tested after the remanning above, so a new record is drawn only for a unit that still has no
    // men.
    if (u.men == 0) {
        const int side = u.side < 2 ? u.side : 0;
        if (gOobNation != gScenario.nation[side]) loadNationOob(gScenario.nation[side]);
        if (!createUnitFromOob(unit, static_cast<int16_t>(u.oobIndex), static_cast<int16_t>(side), 1)) {
            u = before;
            gLeader[unit] = leaderBefore;
            return;
        }
        // The new record may have a different type slot, so the type is looked up again before its
        // speed and crew are copied.
        t = unitTypeOf(u);
        if (!t) return;
    }
    u.moveAllowance = t->speed;
    u.swimSpeed = t->swimSpeed;
    u.men = t->crew;
    copyTypeArmourToUnit(unit);
    // Payment comes after the last early return, so a failed rebuild costs nothing. gSpent stops
    // at 65535 instead of wrapping.
    gMoney = clampTo(int64_t(gMoney) - c, INT32_MIN, INT32_MAX);
    gSpent = static_cast<uint16_t>(std::min<int32_t>(int32_t(gSpent) + c, 65535));
    u.status = kStatusReady;
    u.reservedE4 = 0; // the mobility damage is repaired too
    addSuppression(unit, -999);
}

// Units are served in index order while money lasts. One that is too dear is passed over, and a
// cheaper one further on can still be repaired.
void repairSideUnits(int16_t side) {
    for (int16_t i = 0; i < gUnitCount && i < tqz::kMaxUnits; ++i)
        if (gUnit[i].inUse && gUnit[i].side == side) repairUnit(i);
}

int32_t rebuildPointsAfterBattle(int32_t money, int32_t forceValue, int16_t difficulty, int16_t lastResult,
                                 int32_t battlesFought, int16_t specialBattle, int32_t nodeBuyPoints) {
    // Worked at 64 bits and held to gMoney's range at the end, so no core value can wrap it.
    const int64_t F = forceValue;
    // With a force value of 1400 this is 1000. Difficulty -3 makes it 1300, and a lastResult of 2
    // multiplies it by 3, so the basic award Bm / 10 is 390.
    int64_t B = (F + 600) / 2;
    static constexpr int kFactor[7] = {13, 12, 11, 10, 10, 9, 8}; // tenths, by difficulty -3..+3
    if (difficulty >= -3 && difficulty <= 3 && difficulty != 0) B = B * kFactor[difficulty + 3] / 10;
    const int64_t m = lastResult >= 0 ? lastResult + 1 : 1;
    const int64_t Bm = B * m;
    int64_t total = money;
    if (nodeBuyPoints != 0) {
        int64_t x = Bm / 10;
        if (specialBattle > 0) x += Bm / 4 + 100;
        const int64_t L = nodeBuyPoints;
        const int64_t absL = L < 0 ? -L : L;
        // A positive node value caps the award and a negative one replaces it by its size. With an
        // award of 300, node values of 200, 500 and -500 give 200, 300 and 500. This branch
        // returns without the 1000..10000 limit below.
        if (absL < x || L < 0) x = absL;
        return clampTo(total + x, INT32_MIN, INT32_MAX);
    }
    total += Bm / 10;
    if (specialBattle > 0) total += Bm / 4 + 250;
    const int64_t n = battlesFought;
    // The three milestones add up, since a multiple of 24 is also one of 12 and 6. At force 1400
    // and difficulty 0, battle 24 adds 180 + 540 + 600 = 1320. A count of 0 meets all three as
    // well.
    if (n % 6 == 0) {
        static constexpr int kExtra[7] = {100, 80, 60, 0, 50, 40, 30};
        const int64_t y = std::max<int64_t>((F + 400) / 10, 50);
        total += y + (difficulty >= -3 && difficulty <= 3 ? kExtra[difficulty + 3] : 0);
    }
    if (n % 12 == 0) {
        static constexpr int kExtra[7] = {200, 160, 120, 0, 100, 80, 60};
        const int64_t y = std::max<int64_t>((F + 400) * 3 / 10, 100);
        total += y + (difficulty >= -3 && difficulty <= 3 ? kExtra[difficulty + 3] : 0);
    }
    if (n % 24 == 0) total += std::max<int64_t>((F + 600) * 3 / 10, 100);
    total += 500;
    // The money carried over is part of the total, so the limits apply to the whole new balance
    // and not just to the award.
    return clampTo(total, 1000, 10000);
}

// Returns 1 only when runUnitInfoScreen reports a nonzero result; a bad index and the classes
// shown in the stats panel give 0.
uint8_t showRebuildUnitData(int16_t unit) {
    if (!validUnit(unit)) return 0;
    // Aircraft have no sheet of their own between battles: their stats panel says all.
    if (inList(gUnit[unit].unitClass, {44, 62, 214, 215, 223, 253})) {
        drawUnitStatsPanel(unit);
        return 0;
    }
    return runUnitInfoScreen(unit, true) ? 1 : 0;
}
