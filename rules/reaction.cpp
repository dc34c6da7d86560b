/*
 * Decides whether one unit answers an enemy with fire or close assault, and carries the answer
 * out. Cheap tests of state, range and sight come first, then rolled tests of nerve and odds, then
 * the choice of weapon and ammunition, and last the shot itself. A refusal returns 0 at once.
 * Random numbers are drawn between the tests, so moving a test changes which rolls later decisions
 * receive.
 */
#include "rules/reaction.h"
#include "rules/rule_math.h"

#include <cstdlib>

#include "rules/assault.h"
#include "rules/fire.h"
#include "rules/fire_state.h"
#include "rules/hit.h"
#include "rules/retreat.h"
#include "rules/shot.h"
#include "rules/weapon_choice.h"
#include "shell/pool.h"
#include "state/helpers.h"
#include "state/random.h"
#include "state/unit_classes.h"

namespace {

bool isAirClass(int c) {
    return inList(c, {44, 50, 61, 62, 214, 215, 223, 253});
}
bool isAaGun(int c) {
    return inList(c, {8, 22, 128, 181});
}
// Holds the whole isAaGun list plus 16, 29 and 30. These classes gain a nerve bonus against
// aircraft, while the narrower list lifts weapon limits.
bool isAirDefence(int c) {
    return inList(c, {8, 16, 22, 29, 30, 128, 181});
}
bool neverReacts(int c) {
    return inList(c, {5, 38, 133, 137, 151, 152, 153, 200, 201, 202, 236, 255});
}
bool isCarrierOrTruck(int c) {
    return inList(c,
                  {15,  23,  24,  25,  26,  27,  28,  33,  34,  39,  52,  56,  104, 105, 106, 108, 120, 121,
                   122, 123, 124, 125, 126, 127, 130, 136, 138, 167, 217, 219, 220, 237, 238, 239, 245, 251});
}

} // namespace

int16_t triggerReactionFire(int32_t reactor, int32_t target) {
    checkPool();
    // A reaction inside another unit's fire action leaves that action's ammunition as it was.
    struct KeepShotAmmo {
        int16_t ammo = gShotAmmo;
        bool keep = fireActionUnderWay();
        ~KeepShotAmmo() {
            // A destructor covers every return below, including refusals made after gShotAmmo has
            // been overwritten.
            if (keep) gShotAmmo = ammo;
        }
    } keepShotAmmo;
    // The bounds are tested on the full 32-bit values, before they are narrowed and used as
    // indexes.
    if (reactor < 0 || target < 0 || reactor >= gUnitCount || target >= gUnitCount) return 0;
    const int16_t R = static_cast<int16_t>(reactor), T = static_cast<int16_t>(target);
    UnitRec& r = gUnit[R];
    const UnitRec& t = gUnit[T];
    if (!r.inUse || !t.inUse || r.reinforceTurn != 0 || r.carriedBy >= 0 || r.side == t.side ||
        r.ddState == 1)
        return 0;
    if (isAirClass(r.unitClass)) return 0;
    // During an air attack the distance is a fixed 50, so the reactor needs a fireRange of at
    // least 50 and no close-range exception based on d can apply.
    const int32_t d = gAirAttackActive ? 50 : rangeBetweenUnits(R, T);
    const bool aircraftTarget = t.movementClass == kMoveAircraft;
    const bool heliTarget = isHelicopterClass(t.unitClass);
    const bool hidden = gLoc[R].hidden != 0;
    if (d > r.fireRange) return 0;
    // A target beyond both scenario visibility and the unit's own vision is refused, unless it is
    // an aircraft and fireControl is 100 or more.
    if (d > gScenario.visibility && d > r.vision && !(aircraftTarget && r.fireControl >= 100)) return 0;

    int16_t slot = aircraftTarget ? bestAntiAirWeaponSlot(R, T) : longestRangeWeaponSlot(R, T);
    if (slot < 0) return 0;
    const int16_t shots = weaponShotsAvailable(R, slot, 0);
    // Having no shots left does not end the matter at distance 1 or against aircraft; later tests
    // decide there.
    if (shots < 1 && d > 1 && !aircraftTarget) return 0;
    const int rFam = gClassFamily[r.unitClass], tFam = gClassFamily[t.unitClass];
    if (tFam >= 3 && tFam <= 7 && rFam == kFamilyArmour && t.status >= kStatusRetreating) return 0;
    if (!gRetreatMovesActive && d > 4 && t.status >= kStatusRetreating) return 0;
    // The range is measured afresh because d may be the fixed 50. The roll is below 6, so
    // suppression 2 attacks on 3 to 5, and suppression 5 or more never does.
    if ((rFam == kFamilyInfantry || inList(r.unitClass, {2, 142, 146, 244})) &&
        rangeBetweenUnits(R, T) <= 1 && r.status == kStatusReady && !t.airUnit && r.ddState != 1) {
        int16_t nerve = randomBelow(6);
        if (r.suppression < nerve && t.movementClass != kMoveFoot) {
            closeAssault(R, T, 0);
            return 1;
        }
    }
    int16_t weapon = r.weaponSlot[slot];
    if (weapon < 0 || weapon >= tqz::kWeaponSlots) return 1;
    const int32_t c = bestHitChance(R, T);
    if (!isSoftTarget(T) && hidden && d > 1) {
        int16_t s = bestWeaponSlotForTarget(R, static_cast<int16_t>(d), T);
        if (s < 0) return 0;
        int16_t chance = computeHitChance(R, r.weaponSlot[s], T, static_cast<int16_t>(d), s);
        int16_t need = randomBelow(8);
        // The roll moves the bar between 40 and 47: a hidden unit keeps quiet at chance 44 if it
        // rolled 5.
        if (chance < need + 40) return 0;
    }
    if (t.isVehicle && isSoftTarget(T) && t.nextPassenger < 0 && !t.airUnit && hidden) {
        bool fire = heliTarget && d <= 1;
        if (!fire) {
            int16_t a = randomBelow(10);
            // With rolls of 4 and 1, a hidden unit needs a hit chance of 54 and a distance of at
            // most 4.
            if (c >= a + 50) {
                int16_t b = randomBelow(3);
                fire = d <= b + 3;
            }
        }
        if (!fire) return 0;
    }
    // Ground targets always go through the odds tests below. Airborne ones do so only with a hit
    // chance under 10 beyond 3 hexes, and then if far enough or if the reactor is hidden.
    bool sieve = !t.airUnit && !aircraftTarget;
    if (!sieve && c < 10 && d > 3) {
        int32_t m = randomModulo(5);
        sieve = d >= m + 6 || hidden;
    }
    if (sieve) {
        if (c < 1) return 0;
        const bool closeQuarters =
            ((!hidden && d <= 8) || (hidden && d <= 3)) && !t.isVehicle && r.vehicleOrGun == 0;
        if (!closeQuarters) {
            if (r.isVehicle && (tFam == kFamilyInfantry || tFam == kFamilySupport)) {
                int16_t a = randomOneTo(3);
                int16_t b = randomOneTo(3);
                // Rolls of 2 and 3 make this limit 11, so a vehicle facing foot or support troops
                // at 12 must pass a further check, with a lower hit chance demanded of carriers
                // and trucks.
                if (d > a + b + 6) {
                    if (isCarrierOrTruck(r.unitClass)) {
                        int16_t x = randomBelow(8);
                        if (c < x + 8) {
                            int16_t y = randomBelow(5);
                            if (d > y + 15) return 0;
                        }
                    } else {
                        int16_t x = randomBelow(10);
                        if (c < x + 15) {
                            int16_t y = randomBelow(3);
                            if (d > y + 10) return 0;
                        }
                    }
                }
            }
            if ((d > 10 && c < 15) || (d > 20 && c < 10) || (d > 30 && c < 5) ||
                t.status >= kStatusRetreating)
                return 0;
            if (hidden && d > 20 && c < 33) return 0;
            if (hidden && d > 5 && c < 5 && t.airUnit && isAaGun(r.unitClass)) return 0;
        }
    }
    const WeaponRec* wp = &gWeapon[weapon];
    const int rFootOrTeam = rFam == kFamilyInfantry || rFam == kFamilySupport;
    if (d > 1 && rFootOrTeam && hidden && wp->kind == 1 && t.isVehicle) return 0;

    if (aircraftTarget) {
        const int w = wp->warheadSize, k = wp->kind;
        if (!isAaGun(r.unitClass) && k != 12 && shots < 4 && !(heliTarget && d <= 2 && k == 1)) return 0;
        if (t.unitClass == 62 || t.unitClass == 253 || (t.unitClass == 50 && gScenario.year > 70)) {
            if (!isAaGun(r.unitClass) && k != 12) return 0;
            // A small warhead must have range 30 or more and reach the target within half of it:
            // range 40 serves up to distance 20.
            if (w < 2 && (wp->range / 2 < d || wp->range < 30)) return 0;
        }
        if (d < w + 2 && k != 12 && !(heliTarget && (k == 1 || k == 19))) return 0;
        // For kind 12, sabotRange acts as a minimum distance. It is skipped in an air attack,
        // where d is not a measured distance.
        if (k == 12 && !gAirAttackActive && d < wp->sabotRange) return 0;
        // Experience 40, an air defence roll of 3 and a hit chance of 45 give 40 + 8 + 30 = 78,
        // which holds against a roll of 60. Halved to 39 in an air attack, it would fail.
        int32_t v = r.experience;
        if (isAirDefence(r.unitClass)) {
            int16_t a = randomBelow(5);
            v += a + 5;
        }
        if (c > 39) v += 30;
        if (c < 10) {
            int16_t a = randomBelow(5);
            v -= a + 5;
        }
        if (gAirAttackActive) {
            if (r.unitClass == 16 && c > 19)
                v += 5;
            else if (k == 12 && c > 19 && wp->range > 99)
                v += 2;
            else
                v /= 2;
            if (t.unitClass == 214) {
                int16_t a = randomBelow(99);
                if (a > 80) v /= 2;
            }
        }
        int16_t nerve = randomBelow(90);
        if (v < nerve) return 0;
        if (inList(t.unitClass, {44, 60, 61, 62, 214, 223, 253}) && k == 19) return 0;
        if (w < 2 && d > 3 && !isAaGun(r.unitClass) && k != 12 && r.shotsFired != 0) {
            int16_t a = randomBelow(1000);
            if (a > r.experience) return 0;
        }
        if (k != 4 && k != 12 && k != 19 && !isAaGun(r.unitClass)) {
            for (int16_t s = 1; s < 4; ++s) {
                const WeaponRec* o = slotWeapon(R, s);
                if (o && (o->kind == 4 || o->kind == 12 || o->kind == 19)) {
                    // Slot, weapon and wp must change together, since later steps use all three; k
                    // and w still describe the earlier weapon.
                    slot = s;
                    weapon = r.weaponSlot[s];
                    wp = o;
                    break;
                }
            }
        }
        if (!isAirDefence(r.unitClass) && rFam != kFamilyInfantry && r.ddState != 1 && wp->kind != 4 &&
            wp->kind != 12 && wp->kind != 19 && !(heliTarget && d <= 2 && wp->kind == 1))
            return 0;
    }
    const bool groundVehicle = t.movementClass >= 2 && t.movementClass <= 6;
    // The slot picked earlier for reach gives way to the best one against this target, so the
    // range is tested again below.
    if (groundVehicle) {
        int16_t s = bestWeaponSlotForTarget(R, static_cast<int16_t>(d), T);
        if (s < 0) return 0;
        slot = s;
        weapon = r.weaponSlot[s];
        wp = slotWeapon(R, s);
    }
    if (!wp || wp->range < d || (r.ddState == 1 && wp->kind != 1)) return 0;
    if (neverReacts(r.unitClass)) return 0;
    if (r.order == 1001 || r.order == 1002) return 0;
    int16_t ammo;
    if (groundVehicle && slot == 0)
        ammo = chooseAmmoType(R, 0, T, nullptr, -1);
    else
        ammo = (groundVehicle && wp->apPen > 0) ? kAmmoAP : kAmmoHE;
    if (ammo == kAmmoNone) ammo = kAmmoHE;
    gShotAmmo = ammo;
    if (groundVehicle) {
        if (d > 3) {
            int16_t chance = computeHitChance(R, weapon, T, static_cast<int16_t>(d), slot);
            int16_t need = randomBelow(4);
            if (chance < need + 4) return 0;
        }
        const int32_t p = averagePenetration(weapon, static_cast<int16_t>(d), ammo);
        const int16_t toward = directionsTowardHex(nullptr, gLoc[T].x, gLoc[T].y, gLoc[R].x, gLoc[R].y);
        const int diff = std::abs(toward - gLoc[T].hullDirection);
        // Facing 0 is the hull front, 3 the opposite side, and any other difference counts as 1.
        // Hull 1 with the reactor toward 4 gives 3; toward 5 gives 1.
        const int face = toward == gLoc[T].hullDirection ? 0 : (diff == 3 ? 3 : 1);
        if (d > 20) {
            int16_t a = randomBelow(6);
            // Beyond 20 hexes, penetration 8 against armour 12 needs a roll of 4 or 5.
            if (a + p < t.armour[face][1]) return 0;
        }
    }
    // Staying on the same target skips this roll and keeps rangingCount. Switching gets harder
    // with each shot fired, and is impossible from 15 shots on.
    if (r.order != T) {
        int16_t a = randomBelow(15);
        if (a < r.shotsFired) return 0;
        r.rangingCount = 0;
    }
    // fireAtTarget is not passed the target, so order must hold it before the call.
    r.order = T;
    fireAtTarget(R, -1);
    checkPool();
    return 1;
}
