/*
 * Lets each idle off-map battery of one side answer an enemy battery that fired this turn.
 * counterBatteryFire scales the battery's experience by a rating of nation and era, searches the
 * unit table for a target, spends rounds for damage, turns damage into hits and then works the
 * hits off one at a time. Each hit can cost men, loss points or, through heavyHit, whole weapons,
 * until the hits run out or the target is destroyed. Target records are changed directly, while
 * suppression, rounds spent and destruction go through gIndirectRules.
 */
#include "rules/counterbattery.h"

#include <algorithm>

#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/morale.h"
#include "state/random.h"

using namespace indirect;

namespace {
constexpr int16_t kCommonRow[8] = {1, 1, 2, 2, 2, 2, 2, 2};
constexpr int16_t kLateRow[8] = {1, 1, 2, 2, 2, 5, 5, 5};

struct RatingTable {
    int16_t v[100][8];
};
// Fills all nations with a default row first, the late one from nation 91 on, and then overwrites
// five nations; the overrides must stay after the fill. Columns are the eras of counterBatteryEra.
// The one 0 in the table is nation 14 in era 0.
constexpr RatingTable makeRatings() {
    RatingTable t{};
    for (int n = 0; n < 100; ++n)
        for (int e = 0; e < 8; ++e)
            t.v[n][e] = n >= 91 ? kLateRow[e] : kCommonRow[e];
    constexpr int16_t n12[8] = {2, 3, 3, 4, 4, 5, 6, 6};
    constexpr int16_t n11[8] = {1, 2, 2, 3, 3, 4, 5, 6};
    constexpr int16_t n14[8] = {0, 1, 1, 2, 2, 3, 4, 4};
    for (int e = 0; e < 8; ++e) {
        t.v[12][e] = n12[e];
        t.v[11][e] = n11[e];
        t.v[14][e] = n14[e];
        t.v[8][e] = 1;
        t.v[22][e] = 1;
    }
    return t;
}
constexpr RatingTable kRatings = makeRatings();

bool isCounterBatteryClass(int c) {
    return c == 10 || c == 155 || c == 156 || c == 31;
}

// The limit is the cost of the unit's type while that slot is valid and in use, otherwise the
// unit's own cost.
int16_t damageLimit(const UnitRec& t) {
    if (t.unitTypeSlot >= 0 && t.unitTypeSlot < tqz::kUnitTypeSlots && gUnitType[t.unitTypeSlot].inUse)
        return gUnitType[t.unitTypeSlot].cost;
    return t.cost;
}

// Losses are capped at the men present, as the 8-bit count would otherwise wrap round; the tally
// stops at 255 for the same reason.
void loseMen(UnitRec& t, int n) {
    n = std::min<int>(n, t.men);
    t.men = static_cast<uint8_t>(t.men - n);
    t.casualtyTally = static_cast<uint8_t>(std::min(255, t.casualtyTally + n));
}

// Weapons of the battery put out of action.
void heavyHit(int16_t T) {
    UnitRec& t = gUnit[T];
    const int16_t sup = randomBelow(16);
    gIndirectRules.addSuppression(T, sup);
    const int16_t r = randomBelow(200);
    // Half of the draws only add loss points and suppression and leave the weapons working.
    if (r < 100) {
        const int16_t d = randomBelow(15);
        t.lossPoints = static_cast<int16_t>(t.lossPoints + d + 2);
        const int16_t s2 = randomBelow(6);
        gIndirectRules.addSuppression(T, s2);
        return;
    }
    const int16_t k6 = randomBelow(6);
    // One draw value in six knocks out two weapons, the others one. Slot 2 goes before slot 0, and
    // a slot without rounds is passed over without counting, so fewer weapons than k may be lost.
    const int k = k6 == 1 ? 2 : 1;
    int done = 0;
    for (int slot : {2, 0}) {
        if (done >= k) break;
        if (t.rounds[slot][0] == 0 && t.rounds[slot][1] == 0) continue;
        t.rounds[slot][0] = t.rounds[slot][1] = 0;
        const int16_t d = randomBelow(12);
        t.lossPoints = static_cast<int16_t>(t.lossPoints + d + 30);
        t.weaponOff[slot] = 1;
        const int16_t m = randomBelow(4);
        loseMen(t, m + 4);
        ++done;
    }
}
} // namespace

const int16_t (&gCounterBatteryRating)[100][8] = kRatings.v;

// Era boundaries are inclusive at the top: 40 gives 1, 45 gives 4, 75 gives 5 and 90 gives 7. The
// result is always a valid column of the rating table.
int16_t counterBatteryEra(int16_t y) {
    if (y < 39) return 0;
    if (y <= 40) return 1;
    if (y == 41) return 2;
    if (y <= 43) return 3;
    if (y <= 69) return 4;
    if (y <= 79) return 5;
    if (y <= 89) return 6;
    return 7;
}

void counterBatteryFire(int16_t side) {
    if (side < 0 || side > 1) return;
    const int nation = gScenario.nation[side] < 100 ? gScenario.nation[side] : 0;
    const int16_t rating = gCounterBatteryRating[nation][counterBatteryEra(gScenario.year)];
    for (int16_t B = 0; B < gUnitCount && B < tqz::kMaxUnits; ++B) {
        UnitRec& b = gUnit[B];
        if (!b.offMap || !b.inUse || gLoc[B].owner != side || !isCounterBatteryClass(b.unitClass)) continue;
        // More than 3 rounds are required because a volley spends four.
        if (b.rounds[0][0] <= 3 || b.experience <= 64 || b.order != kOrderNone || b.status != kStatusReady)
            continue;
        // A rating of 0 leaves the nation without counter-battery fire in this era.
        if (rating == 0) continue;
        // Experience 80 with rating 4 gives 80, halved to 40 before turn 15. A target that has
        // fired 3 shots adds 30, so it is found on a draw below 70 out of 2000.
        int32_t v = (b.experience - 60) * rating;
        if (gScenario.currentTurn < 15) v = v / 2;
        if (gScenario.currentTurn > 30) v = v * 12 / 10;
        if (b.experience < 70) v = v * 8 / 10;
        if (b.experience > 90) v += randomOneTo(6);
        if (b.experience > 110) v += randomOneTo(8);

        const WeaponRec* w = slotWeapon(B, 0);
        if (!w) continue;
        int16_t T = -1;
        for (int16_t j = 0; j < gUnitCount && j < tqz::kMaxUnits; ++j) {
            const UnitRec& t = gUnit[j];
            if (!t.inUse || !t.offMapUnit || t.airUnit || gLoc[j].owner == side) continue;
            if (t.shotsThisTurn[0] == 0 || t.status >= 2) continue;
            // The find roll comes before the range test: an out-of-range battery still takes one.
            const int16_t r = randomBelow(2000);
            if (r >= v + 10 * t.shotsThisTurn[0]) continue;
            const WeaponRec* tw = slotWeapon(j, 0);
            // Compares the ranges of the two weapons, not the distance between the batteries: a
            // target that outranges this battery cannot be answered.
            if (!tw || tw->range > w->range) continue;
            // The first battery that passes is taken, so lower unit numbers are tried first.
            T = j;
            break;
        }
        if (T < 0) continue;

        int32_t damage = 0;
        for (int16_t s = 0; s < 4; ++s) {
            const WeaponRec* sw = slotWeapon(B, s);
            if (!sw) continue;
            // Rounds of index 1 are preferred when there are four of them, and do the full heKill
            // without a roll. Four rounds of index 0 must first pass a roll against experience and
            // then do at most a third: with heKill 30, up to 10 against 30.
            if (b.rounds[s][1] < 4 && b.rounds[s][0] > 3) {
                gIndirectRules.countShotsFired(B, s, 1, 0);
                for (int i = 0; i < 4; ++i)
                    gIndirectRules.spendRound(B, s, 0);
                const int16_t r = randomBelow(120);
                if (r <= b.experience) damage += randomOneTo(static_cast<int16_t>(sw->heKill / 3));
            } else if (b.rounds[s][1] >= 4) {
                gIndirectRules.countShotsFired(B, s, 1, 0);
                for (int i = 0; i < 4; ++i)
                    gIndirectRules.spendRound(B, s, 1);
                damage += sw->heKill;
            }
        }
        // The rounds stay spent even when the volley does no damage.
        if (damage <= 0) continue;
        int32_t hits = 0;
        // Each point of damage can give two hits, one on a fixed chance and one that grows with
        // the firing battery's experience.
        for (int32_t i = 0; i < damage; ++i) {
            const int16_t a = randomBelow(10);
            if (a == 1) ++hits;
            const int16_t c = randomBelow(200);
            if (c <= b.experience) ++hits;
        }
        if (b.unitClass == 31) hits += randomOneTo(20);

        UnitRec& t = gUnit[T];
        gIndirectHooks.clearMessagePane();
        indirectPrint(14, 4, 14, "%s Counter Battery Fire",
                      gIndirectHooks.nationName(static_cast<int16_t>(nation)));
        indirectPrint(14, 14, 14, "%.15s firing ", b.name);
        gIndirectHooks.pause();
        gIndirectHooks.wait(1000);
        gIndirectHooks.updateScreen();
        if (hits >= 2)
            indirectPrint(14, 24, 14, "%.15s takes %u hits", t.name, static_cast<unsigned>(hits));
        else if (hits == 1)
            indirectPrint(14, 24, 14, "%.15s takes 1 hit", t.name);
        gIndirectHooks.updateScreen();
        gIndirectHooks.wait(2000);
        gIndirectHooks.pause();
        if (hits <= 0) continue;

        gIndirectRules.addSuppression(T, static_cast<int16_t>(std::min<int32_t>(3 * hits, 99)));
        gIndirectRules.addSuppression(T, 8);
        t.order = kOrderNone;
        t.shotsFired = 0;
        t.firedFlag = 0;
        // With its shots cleared, the target no longer passes the test for having fired, so later
        // batteries in this same call will not pick it again.
        for (uint8_t& n : t.shotsThisTurn)
            n = 0;
        t.rangingCount = 0;

        // Each pass uses up one hit; the guard ends the loop after 1000 passes, and hits left over
        // then are dropped.
        for (int guard = 0; hits > 0 && t.men > 0 && guard < 1000; ++guard) {
            bool heavy = false;
            const int16_t r1 = randomBelow(200);
            if (r1 > 150) {
                bool lose = true;
                // Below ten men a second, harder roll is needed for a loss, so a small crew holds
                // out longer.
                if (t.men < 10) {
                    const int16_t r = randomBelow(200);
                    lose = r > 175;
                }
                if (lose) loseMen(t, 1);
                const int16_t d = randomBelow(15);
                t.lossPoints = static_cast<int16_t>(t.lossPoints + d + 6);
                const int16_t s = randomOneTo(8);
                gIndirectRules.addSuppression(T, s);
                const int16_t h1 = randomBelow(100);
                if (h1 > 50) {
                    const int16_t h2 = randomBelow(200);
                    // Weapons can be lost only once the target has gathered 50 loss points or
                    // more.
                    heavy = h2 < b.experience && t.lossPoints > 49;
                }
            }
            const int16_t s = randomBelow(6);
            gIndirectRules.addSuppression(T, s);
            --hits;
            if (heavy) {
                heavyHit(T);
            } else {
                const int16_t r3 = randomBelow(6);
                if (r3 == 4) {
                    const int16_t d = randomBelow(15);
                    t.lossPoints = static_cast<int16_t>(t.lossPoints + d + 5);
                    const int16_t s3 = randomBelow(16);
                    gIndirectRules.addSuppression(T, s3);
                }
            }
            const int16_t limit = damageLimit(t);
            // Reaching the limit takes all remaining men, which leads straight into the
            // destruction below.
            if (t.lossPoints >= limit) {
                t.lossPoints = limit;
                loseMen(t, t.men);
            }
            if (t.men == 0 && t.inUse) {
                hits = 0;
                gIndirectRules.destroyUnit(T, 1, B);
                gIndirectHooks.clearMessagePane();
                indirectPrint(14, 4, 14, ">>>> BATTERY DESTROYED !!");
                gIndirectHooks.updateScreen();
                gIndirectHooks.wait(3000);
                gIndirectHooks.pause();
            }
        }
    }
}
