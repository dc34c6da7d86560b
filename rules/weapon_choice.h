#pragma once
// Which weapon slot may fire at what, with which ammunition, how many shots are left this turn and
// what firing costs.
#include <cstdint>

#include "rules/fire_state.h"

bool isSoftTarget(int16_t unit);
// The whole tests of the two below, whose inline forms answer the common cases at once: every fire
// action asks both of each slot.
bool canWeaponEngageFull(int16_t unit, int16_t target, int16_t slot);
bool weaponHasAmmoForOrderFull(int16_t unit, int16_t target, int16_t slot);
// Only a target in the air can be out of a weapon's reach here; a carried unit fires at nothing.
inline bool canWeaponEngage(int16_t unit, int16_t target, int16_t slot) {
    if (unit >= 0 && unit < tqz::kMaxUnits && (!isUnitIndex(target) || !gUnit[target].airUnit))
        return gUnit[unit].carriedBy < 0;
    return canWeaponEngageFull(unit, target, slot);
}
// A bombardment or area fire with HE in the slot has its rounds.
inline bool weaponHasAmmoForOrder(int16_t unit, int16_t target, int16_t slot) {
    if (unit >= 0 && unit < tqz::kMaxUnits && slot >= 0 && slot <= 3) {
        const UnitRec& r = gUnit[unit];
        if ((r.order == kOrderBombard || r.order == kOrderAreaFire) && r.rounds[slot][0]) return true;
    }
    return weaponHasAmmoForOrderFull(unit, target, slot);
}
// Ammunition 0..3 or 9 (none fits). location -1: the location and slope of a drawn hit aspect.
int16_t chooseAmmoType(int16_t firer, int16_t slot, int16_t target, bool* goodChance = nullptr,
                       int16_t location = -1);
int16_t bestWeaponForTarget(int16_t unit, int16_t range, int16_t target);     // gWeapon index, -1
int16_t bestWeaponSlotForTarget(int16_t unit, int16_t range, int16_t target); // slot, -1
int16_t longestRangeWeaponSlot(int16_t unit, int16_t target);
int16_t bestAntiAirWeaponSlot(int16_t unit, int16_t target);
int16_t bestHitChance(int16_t firer, int16_t target);
int16_t weaponShotsAvailable(int16_t unit, int16_t slot, uint8_t ignoreMovement);
// A slot of 4 or more, or negative, counts the shots on all four slots and ignores counts.
void countShotsFired(int16_t unit, int16_t slot, uint8_t shots, uint8_t counts);
void chargeMoveForFiring(int16_t unit, int16_t slot);
int16_t roundsLeft(int16_t unit, int16_t slot, int16_t type); // type < 0: all four types
void spendRound(int16_t unit, int16_t slot, int16_t type);
// Range to a target unit, or to the hex (-target, -y) when target is negative; 999 when no weapon
// reaches it or the line is blocked.
int16_t areaFireRange(int16_t unit, int16_t target, int16_t y);
int16_t shotsPerTurn(int16_t unit);
int16_t turnAndPopSmoke(int16_t unit, int16_t attacker);
void turnToFaceUnit(int16_t unit, int16_t other);

// The armour location and slope index of a hit by level (0 hull, 1 turret, 2 top) and aspect 0..4.
int16_t hitLocationIndex(int16_t level, int16_t aspect);
int16_t hitSlopeIndex(int16_t level, int16_t aspect);
