/*
 * Works out what one impact does to the units on its hex. hitUnitsInHex walks the unit table and
 * splits the targets in two: soft ground units get a kill value and a chance that go to
 * applySoftTargetHit, while the rest pass through a chain of rolls that can end in
 * resolveArmourHit. The code here computes numbers only; changes to a target go through
 * gIndirectRules. Rolls are drawn as the code goes along, so adding, removing or reordering one
 * shifts the outcome of those after it.
 */
#include "rules/impact.h"

#include <algorithm>

#include "rules/hooks_indirect.h"
#include "rules/indirect_util.h"
#include "rules/morale.h"
#include "rules/weapon_choice.h"
#include "state/prefs.h"
#include "state/random.h"

using namespace indirect;

namespace {
bool isHeavyFirerClass(int c) {
    return c == 62 || c == 253 || c == 137 || c == 151 || c == 236 || c == 245;
}
// Overlaps the heavy set but has 43 in place of 62 and 253. Class 43 earns the heavy bonus in
// hitUnitsInHex only when kill is above 10.
bool isRocketArtilleryClass(int c) {
    return c == 43 || c == 137 || c == 151 || c == 236 || c == 245;
}
bool isIncendiary(int k) {
    return k == 8 || k == 9 || k == 18;
}
constexpr uint32_t kAnyCover = kTerHole | kTerTrees | kTerField | kTerStoneBuilding | kTerRough |
                               kTerImpassable | kTerTrench | kTerHedgerow | kTerWoodBuilding;
// A subset of kAnyCover, so heavy cover takes both reductions, one after the other.
constexpr uint32_t kHeavyCover = kTerTrees | kTerStoneBuilding | kTerTrench | kTerImpassable | kTerRough;

// An air unit qualifies only at elevation 0 or below. The caller runs this test twice in one hit,
// and it reads the unit afresh, so it reflects whatever the first unloading left behind.
bool canThrowOutPassengers(int16_t v, uint32_t flags) {
    const UnitRec& u = gUnit[v];
    const bool onGround = !u.airUnit || gLoc[v].elevation <= 0;
    return u.nextPassenger >= 0 && !(flags & kTerWater) && !u.apcCarrier && onGround;
}
} // namespace

void hitUnitsInHex(int16_t F, int16_t /*slot*/, int16_t x, int16_t y, int16_t kill, int16_t W,
                   int16_t warhead, int16_t kind, uint8_t noSight, int16_t firerClass, int16_t col) {
    const WeaponRec* wp = fireWeapon(W);
    // This must come before the terrain look-up below, which indexes gBlock by this hex. An
    // invalid firer, by contrast, is accepted: it counts as having no order and earns no
    // experience.
    if (!wp || !onGrid(x, y)) return;
    const bool firer = validUnit(F);
    const int16_t order = firer ? gUnit[F].order : static_cast<int16_t>(kOrderNone);
    const bool firerHidden = firer && gLoc[F].hidden;
    const bool firerOffMap = firer && gUnit[F].offMap;
    const bool firerAirReady = firer && gUnit[F].airUnit && gUnit[F].status == kStatusReady;
    // The clamp keeps a negative setting from turning the chances negative.
    const int32_t arty = std::max<int32_t>(gPref[PREF_ARTY_EFFECT], 0); // percent; 100 is normal
    const bool areaOrder = order == kOrderAreaFire;
    const int pen = col == 1 ? wp->apPen : wp->hePen;
    const uint32_t flags = gBlock[hexIndex(x, y)].terrainFlags;

    for (int16_t v = 0; v < gUnitCount; ++v) {
        UnitRec& u = gUnit[v];
        if (!u.inUse || u.status >= kStatusAbandoned || !unitStandsOn(v, x, y)) continue;

        // The split goes by the airUnit flag, not by elevation, so an air unit on the ground also
        // takes the second path. This branch ends in continue, so no unit gets both treatments.
        if (isSoftTarget(v) && !u.airUnit) {
            if (firerHidden || (firerOffMap && u.status == kStatusReady)) {
                if (areaOrder && noSight) {
                    const int16_t r = randomOneTo(3);
                    if (r == 1) gIndirectRules.suppressReadyUnit(v, 1);
                } else {
                    gIndirectRules.suppressReadyUnit(v, 1);
                }
            }
            // u is a reference, so this and the later status tests see any change the suppression
            // calls above have made.
            if (u.status == kStatusRetreating) {
                const int16_t r = randomBelow(99);
                if (r > 66) {
                    const int16_t n = randomBelow(2);
                    gIndirectRules.addSuppression(v, static_cast<int16_t>(n + 1));
                }
            }
            if (u.status == kStatusReady) {
                if (u.dugIn) {
                    gIndirectRules.suppressReadyUnit(v, 1);
                } else {
                    const int16_t a = randomBelow(3);
                    const int16_t b = randomBelow(u.hexesMoved);
                    gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(a + b + 2));
                }
            }
            const int16_t m = randomBelow(99);
            if (u.morale < m) gIndirectRules.addSuppression(v, 1);
            gLastShotRange = 99;

            int32_t chance;
            int32_t k = kill;
            // Used for soft targets that are not vehicles. The vehicle formula has its own test,
            // which takes class 56 into account but not gMineletMode.
            const bool bonus = gMineletMode || isHeavyFirerClass(firerClass) ||
                               (firerClass == 43 && kill > 10) || isIncendiary(kind);
            if (u.isVehicle) {
                // With size 3, kill 10, warhead 6 and arty 100 this is 9 + 10 + 15 + 3 = 37; arty
                // 200 gives 74.
                int32_t val = (u.size * 3 + 10 + kill * 3 / 2 + warhead / 2) * arty / 100;
                if (u.unitClass == 56 || isHeavyFirerClass(firerClass) || (firerClass == 43 && kill > 10) ||
                    isIncendiary(kind))
                    val += 15;
                if (u.dugIn) val = pct(val, 70);
                if (areaOrder) {
                    val = pct(val, 80);
                    if (noSight) val /= 2;
                }
                const int16_t r = randomBelow(250);
                // A roll under val replaces the chance with 200; otherwise val itself is passed on
                // for applySoftTargetHit to use.
                chance = r < val ? 200 : val;
            } else {
                // The additions stack. Class 137 with kill 12, warhead 6 and kind 8 against a
                // moving unit gives 12 + 10 + 6 + 15 + 15 = 58. Because k also enters val below, a
                // bonus raises the chance as well as the kill value.
                if (bonus) {
                    k += 10;
                    if (isRocketArtilleryClass(firerClass)) {
                        k += warhead;
                        if (u.hexesMoved > 0) k += 15;
                    }
                    if (isIncendiary(kind)) k += 15;
                }
                // With arty 100, size 2, k 20, one hex moved and warhead 6 this is 4 + 20 + 20 + 3
                // + 20 = 67, then 72 if the unit is not dug in.
                int32_t val = arty * (u.size * 2 + k + u.hexesMoved * 20 + warhead / 2 + 20) / 100;
                if (!u.dugIn) val += 5;
                if (u.status == kStatusRetreating) val += u.dugIn ? 3 : 6;
                if (u.status == kStatusRouted) val += u.dugIn ? 5 : 15;
                const int16_t r = randomBelow(100);
                // A larger warhead makes this stronger result likelier. It comes before the dug-in
                // and cover reductions, so those still cut the tripled chance, while the movement
                // added to k further down is not multiplied.
                if (r < warhead) {
                    val *= 3;
                    k = k * 3 / 2;
                }
                if (u.dugIn) val /= 2;
                k += u.hexesMoved * 2;
                if (flags & kAnyCover) val = pct(val, u.hexesMoved > 0 ? 90 : 60);
                if (flags & kHeavyCover) val = pct(val, 90);
                if (areaOrder) {
                    val = pct(val, 80);
                    if (noSight) {
                        val /= 2;
                        k /= 2;
                    }
                }
                chance = std::max<int32_t>(val, 1);
            }
            // Both values are capped before the cast, since a large arty percentage could push
            // them past what int16_t holds.
            gIndirectRules.applySoftTargetHit(v, static_cast<int16_t>(std::min<int32_t>(k, 32767)), warhead,
                                              static_cast<int16_t>(std::min<int32_t>(chance, 32767)), F);
            if (firer) gIndirectRules.awardHitExperience(F);
            continue;
        }

        // Armoured targets and anything in the air.
        if (u.status == kStatusReady) {
            // Suppression comes before the hit roll, so a ready unit suffers it even when the
            // impact then misses.
            const int16_t r = randomOneTo(3);
            gIndirectRules.suppressReadyUnit(v, r);
        }
        int32_t t = warhead < 4 ? 75 : 100;
        if (gMineletMode || kind == 9 || kind == 14 || kind == 18 || order == kOrderCluster) t = 100;
        if (areaOrder) {
            t = pct(t, 80);
            if (noSight) t /= 2;
        }
        // Integer arithmetic rounds down: a base of 75 becomes 49, and 100 becomes 66. At arty 50
        // that 49 then ends as 24.
        if (u.dugIn) t = (gMineletMode || kind == 18) ? pct(t, 75) : t * 666 / 1000;
        const bool aloft = u.airUnit && gLoc[v].elevation > 0;
        if (aloft) t = pct(t, 25);
        if (u.hexesMoved >= 11)
            t = pct(t, 40);
        else if (u.hexesMoved >= 6)
            t = pct(t, 60);
        else if (u.hexesMoved >= 1)
            t = pct(t, 80);
        t = std::max<int32_t>(arty * t / 100, 1);

        const int16_t hitRoll = randomOneTo(100);
        if (hitRoll < t) {
            // Up to three doses follow, the second needing warhead above 4 and the third pen above
            // 1. Status is read again before each, so they stop once the unit is no longer ready.
            if (u.status == kStatusReady) {
                const int16_t r = randomOneTo(3);
                gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(r + 3));
            }
            if (warhead > 4 && u.status == kStatusReady) {
                const int16_t r = randomOneTo(3);
                gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(r + 3));
            }
            if (pen > 1 && u.status == kStatusReady) {
                const int16_t r = randomOneTo(3);
                gIndirectRules.suppressReadyUnit(v, r);
            }
            // Size 4 and warhead 8 give 26. Minelets or kind 18 against a grounded vehicle give 35
            // instead, or 50 when a ready air unit fires at a target that is not hidden. The cap
            // of 60 follows.
            int h = u.size * 2 + warhead + 10;
            if ((gMineletMode || kind == 18) && u.isVehicle && !aloft)
                h = u.size * 3 + warhead + ((firerAirReady && !gLoc[v].hidden) ? 30 : 15);
            h = std::min(h, 60);
            const int passengerHit = col == 1 ? warhead : wp->heKill;
            const int16_t hr = randomBelow(100);
            if (hr < h) {
                if (canThrowOutPassengers(v, flags)) {
                    const int16_t r = randomBelow(100);
                    // Warhead 10 gives a threshold of 30. This early unloading can happen even if
                    // a dug-in unit then escapes the strike; the one further down needs no roll
                    // but does need the strike.
                    if (r < warhead / 2 + 25)
                        gIndirectRules.unloadPassengers(v, 0, static_cast<int16_t>(passengerHit * 5),
                                                        static_cast<int16_t>(warhead * 5), F);
                }
                bool struck = !u.dugIn;
                if (!struck) {
                    const int16_t r = randomBelow(100);
                    struck = r < 61;
                }
                if (struck) {
                    gLastShotRange = 99;
                    if (pen != 0 || u.status == kStatusReady) {
                        const int16_t r = randomOneTo(static_cast<int16_t>(pen + 1));
                        gIndirectRules.addSuppression(v, r);
                    }
                    // The roll's bound grows with warhead and pen: 10 and 5 make it 120. Morale
                    // counts for at most 90, so even the steadiest unit can fail.
                    const int16_t mr = randomBelow(static_cast<int16_t>(warhead + pen * 2 + 100));
                    if (std::min<int>(u.morale, 90) < mr && u.status == kStatusReady)
                        gIndirectRules.suppressReadyUnit(v, 6);
                    if (canThrowOutPassengers(v, flags))
                        gIndirectRules.unloadPassengers(v, 0, static_cast<int16_t>(passengerHit * 5),
                                                        static_cast<int16_t>(warhead * 5), F);
                    const int16_t a =
                        (gMineletMode || kind == 9 || kind == 14 || kind == 18 || order == kOrderCluster)
                            ? 50
                            : 33;
                    gIndirectRules.resolveArmourHit(v, W, 99, col, F, a);
                } else if (u.status == kStatusReady) {
                    const int16_t r = randomBelow(3);
                    gIndirectRules.suppressReadyUnit(v, static_cast<int16_t>(r + 1));
                }
            }
        } else if (u.airUnit && u.suppression > 9) {
            const int16_t r = randomBelow(25);
            if (r > 22) {
                const int16_t n = randomBelow(3);
                gIndirectRules.addSuppression(v, n);
                gIndirectRules.takeEvasiveAction(v);
            }
        }
    }
}
