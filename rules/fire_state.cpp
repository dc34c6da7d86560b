/*
 * Holds the variables through which the steps of one fire action pass state to each other, and the
 * lookups that the fire rules share. An action that runs inside another is meant to be wrapped in
 * saveFireActionState and restoreFireActionState, so that the outer one goes on with its own
 * firer, weapon and counters. The lookups by unit, weapon or hex number answer a number out of
 * range with a neutral value instead of reading outside a table.
 */
#include "rules/fire_state.h"

#include <cstring>

#include "state/unit_classes.h"

int16_t gFiringUnit = -1;
uint8_t gStopFiring = 0;
uint8_t gFireActionCounted = 0;
uint8_t gShotFired = 0;
uint8_t gRoundSpent = 0;
int16_t gShotAmmo = 0;
uint8_t gAirAttackActive = 0;
uint8_t gMissileFlightSpotting = 0;
int16_t gChosenWeapon = 0;
uint8_t gMoveInterrupted = 0;
uint8_t gChanceForDisplay = 0;
int16_t gLastShotRange = 0;
uint8_t gEvading = 0;
uint8_t gMineletMode = 0;
uint8_t gIndirectFireActive = 0;
uint8_t gAmmoUseSuspended = 0;

namespace {
// A carrier's own rounds going up: a large, heavy blast of no particular gun.
WeaponRec makeExplosionRecord() {
    WeaponRec w;
    // The zero fill leaves AP, sabot and HEAT penetration at 0, and because strncpy stops one byte
    // short of the field, the name keeps its terminator.
    std::memset(&w, 0, sizeof(w));
    w.key = -1;
    std::strncpy(w.name, "Ammo Explosion", sizeof(w.name) - 1);
    w.kind = 11;
    w.weaponSize = 9;
    w.warheadSize = 48;
    w.hePen = 24;
    w.heKill = 96;
    w.apKill = 96;
    // weaponKillByte reads these two for sabot and HEAT, so the explosion kills with 96 as HE, AP
    // or sabot and with 48 as HEAT.
    w.apKillCopy = 96;
    w.warheadCopy = 48;
    w.accuracy = 10;
    w.range = 1;
    w.inUse = 1;
    return w;
}
const WeaponRec kExplosion = makeExplosionRecord();
} // namespace

// The flags for air attack, evasion, minelets, indirect fire, suspended ammunition use, shown
// chance and interrupted move are left out: what a nested action does to them outlasts the
// restore.
FireActionState saveFireActionState() {
    FireActionState s;
    s.firingUnit = gFiringUnit;
    s.stopFiring = gStopFiring;
    s.fireActionCounted = gFireActionCounted;
    s.shotFired = gShotFired;
    s.roundSpent = gRoundSpent;
    s.shotAmmo = gShotAmmo;
    s.missileFlightSpotting = gMissileFlightSpotting;
    s.chosenWeapon = gChosenWeapon;
    s.lastShotRange = gLastShotRange;
    s.impactSound = gImpactSound;
    return s;
}

void restoreFireActionState(const FireActionState& s) {
    gFiringUnit = s.firingUnit;
    gStopFiring = s.stopFiring;
    gFireActionCounted = s.fireActionCounted;
    gShotFired = s.shotFired;
    gRoundSpent = s.roundSpent;
    gShotAmmo = s.shotAmmo;
    gMissileFlightSpotting = s.missileFlightSpotting;
    gChosenWeapon = s.chosenWeapon;
    gLastShotRange = s.lastShotRange;
    gImpactSound = s.impactSound;
}

void resetFireActionState() {
    gFiringUnit = -1;
    gStopFiring = gFireActionCounted = gRoundSpent = gShotFired = 0;
    gShotAmmo = 0;
    gAirAttackActive = gMissileFlightSpotting = 0;
    gChosenWeapon = 0;
    gMoveInterrupted = gChanceForDisplay = 0;
    gImpactSound = 0;
    gLastShotRange = 0;
    gEvading = gMineletMode = gIndirectFireActive = gAmmoUseSuspended = 0;
}

const WeaponRec* fireWeapon(int16_t weapon) {
    // Tested before the range check, which would turn 998 into null.
    if (weapon == kAmmoExplosionWeapon) return &kExplosion;
    if (weapon < 0 || weapon >= tqz::kWeaponSlots) return nullptr;
    return &gWeapon[weapon];
}

bool isFixedWingClass(int c) {
    switch (c) {
    case 44:
    case 47:
    case 50:
    case 60:
    case 61:
    case 62:
    case 214:
    case 215:
    case 223:
    case 253:
        return true;
    default:
        return false;
    }
}

bool isAntiAirGunClass(int c) {
    return c == 8 || c == 22 || c == 29 || c == 128 || c == 181;
}

uint32_t hexFlags(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= tqz::kMapCols || y >= tqz::kMapRows) return 0;
    return gBlock[hexIndex(x, y)].terrainFlags;
}

int16_t unitFamily(int16_t u) {
    if (u < 0 || u >= tqz::kMaxUnits) return 0;
    return gClassFamily[gUnit[u].unitClass];
}

// -1 lies off the map, so hexFlags answers 0 for the hex of a bad unit index.
int16_t unitX(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits ? gLoc[u].x : -1;
}
int16_t unitY(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits ? gLoc[u].y : -1;
}
bool unitHidden(int16_t u) {
    return u >= 0 && u < tqz::kMaxUnits && gLoc[u].hidden != 0;
}

int32_t weaponKillByte(const WeaponRec& w, int type) {
    switch (type) {
    case 0:
        return w.heKill;
    case 1:
        return w.apKill;
    case 2:
        return w.apKillCopy;
    case 3:
        return w.warheadCopy;
    default:
        return 0;
    }
}

// Type 3 and every unlisted number end in the HEAT value, whereas weaponKillByte gives 0 for an
// unlisted type.
uint8_t weaponPenByte(const WeaponRec& w, int type) {
    switch (type) {
    case 0:
        return w.hePen;
    case 1:
        return w.apPen;
    case 2:
        return w.sabotPen;
    default:
        return w.heatPen;
    }
}
