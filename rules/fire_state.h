#pragma once
// The battle-wide state of one fire action (not saved), the order codes and the fire routine's
// result codes, and small record helpers shared by the fire rules.
#include <cstdint>

#include "mapview/sprites.h" // gImpactSound, which the shot animation owns
#include "state/state.h"

// The order field of a unit (UnitRec::order).
enum MissionCode : int16_t {
    kOrderNone = -1,
    // 0..999: direct fire at that unit
    kOrderBombard = 1001,     // indirect fire at the target hex
    kOrderSmoke = 1002,       // smoke at the target hex by indirect fire
    kOrderDirectSmoke = 1003, // smoke at the target hex by direct fire
    kOrderAreaFire = 1004,    // direct fire at the target hex
    kOrderCluster = 1006,     // cluster or minelet bombardment of the target hex
};

// The result of fireAtTarget. Codes with a slot are the base plus the slot 0..3.
enum FireResult : int16_t {
    kFireNothing = 0,
    kFireHex = 1,
    kFireAimed = 2,
    kFireArmour = 3,
    kFireSmoke = 4,
    kFireOutOfReach = 9,
    kFireNoShotsSlot = 10,
    kFireTeamMoved = 11,
    kFireMinRange = 12,
    kFireArc = 13,
    kFireNotFacing = 14,
    kFireMinelets = 15, // also: a secondary weapon held its fire at long range
    kFireNotReadyAA = 16,
    kFireNoMenSlot = 50,
    kFireAirTooCloseSlot = 60,
    kFireAirRunSlot = 70,
    kFireAirShortSlot = 80,
    kFireOrderGoneSlot = 90,
    kFireNoOrder = 100,
    kFireBadFirer = 101, // also: the fixed-wing target is already shot down
    kFireFriendly = 102,
    kFireBadHex = 103,
    kFireNoHeForSoft = 105,
    kFireAssaulted = 106,
    kFireFortArc = 108,
    kFireBadHexOrder = 109,
    kFireUnseen = 110,
    kFireStopped = 111,
    kFireFlameAtAir = 113,
    kFireFootSmokeSlot = 116,
    kFireNotSteady = 117,
    kFireNoShots = 154,
    kFireNotInUse = 156,
    kFireOutOfRange = 160,
    kFireNoAmmo = 177,
    kFireAttackNoReach = 193,
    kFireNotArrived = 997,
};

// Ammunition columns; kAmmoNone means no type fits.
enum AmmoType : int16_t { kAmmoHE = 0, kAmmoAP = 1, kAmmoSabot = 2, kAmmoHEAT = 3, kAmmoNone = 9 };

// ---- Fire-action bytes ----
extern int16_t gFiringUnit;            // the unit whose fire action is under way, -1 none
extern uint8_t gStopFiring;            // a shot of this action stopped it
extern uint8_t gFireActionCounted;     // the action already counted its first shot
extern uint8_t gShotFired;             // the current fire action fired a shot at a unit
extern uint8_t gRoundSpent;            // the current weapon already spent its round
extern int16_t gShotAmmo;              // ammunition of the shot being resolved
extern uint8_t gAirAttackActive;       // an air attack run is under way
extern uint8_t gMissileFlightSpotting; // the spotting pass of a long missile flight runs
extern int16_t gChosenWeapon;          // 0, or the 1-based slot the caller allows
extern uint8_t gMoveInterrupted;       // a shot was fired: a move in progress stops
extern uint8_t gChanceForDisplay;      // the chance is only shown: no random skill draws
extern int16_t gLastShotRange;         // range of the direct shot under way
extern uint8_t gEvading;               // an evasive move is under way
extern uint8_t gMineletMode;           // a minelet or cluster delivery is resolved
extern uint8_t gIndirectFireActive;    // an indirect fire mission is resolved
// Set by the set-up screens: fire actions spend no rounds while it is set.
extern uint8_t gAmmoUseSuspended;
inline uint8_t& gUnlimitedAmmo = gAmmoUseSuspended;

// What a fire action keeps of its own, put back around a fire action that runs inside another one
// (reaction fire, return fire), together with the firing sound its shot animations use.
struct FireActionState {
    int16_t firingUnit;
    uint8_t stopFiring, fireActionCounted, roundSpent, shotFired;
    int16_t shotAmmo;
    uint8_t missileFlightSpotting;
    int16_t chosenWeapon;
    int16_t lastShotRange;
    int16_t impactSound;
};
FireActionState saveFireActionState();
void restoreFireActionState(const FireActionState& s);
// Puts every fire-action byte back to its start-up value (tests, a new battle).
void resetFireActionState();

// The record of the ammunition explosion of a carrier: its hits on hard targets use this weapon,
// not whatever the battle holds in a gWeapon slot.
constexpr int16_t kAmmoExplosionWeapon = 998;
// The weapon record of a weapon number: a gWeapon slot below 500 or the explosion record; null else.
const WeaponRec* fireWeapon(int16_t weapon);

// Small record helpers.
inline bool isUnitIndex(int32_t u) {
    return u >= 0 && u < gUnitCount && u < tqz::kMaxUnits;
}
// The penetration and kill values a weapon has with ammunition type 0 HE, 1 AP, 2 sabot, 3 HEAT.
uint8_t weaponPenByte(const WeaponRec& w, int type);
int32_t weaponKillByte(const WeaponRec& w, int type);
// x or y 0, or on/after the last column or row. Inline: the per-impact rules test every hex they touch.
inline bool fireOffMapOrBorder(int32_t x, int32_t y) {
    return x <= 0 || y <= 0 || x >= gMaxX - 1 || y >= gMaxY - 1;
}
bool isFixedWingClass(int cls);                // 44, 47, 50, 60, 61, 62, 214, 215, 223, 253
bool isAntiAirGunClass(int cls);               // 8, 22, 29, 128, 181
uint32_t hexFlags(int32_t x, int32_t y);       // 0 off the map
// Inline: every fire action asks these of its firer.
inline bool isArmedAircraftClass(int c) { // 44, 62, 214, 215, 223, 253
    return c == 44 || c == 62 || c == 214 || c == 215 || c == 223 || c == 253;
}
inline bool isAttackAircraftClass(int c) { // 44, 214, 223
    return c == 44 || c == 214 || c == 223;
}
// The armed aircraft that release their load in passing: all but the gunship (215).
inline bool isBomberAircraftClass(int c) { // 44, 62, 214, 223, 253
    return c == 44 || c == 62 || c == 214 || c == 223 || c == 253;
}
int16_t unitFamily(int16_t unit);
// The unit's weapon record in a slot, null when the slot is empty or the index bad. Inline: a fire
// action asks it several times a slot.
inline const WeaponRec* slotWeapon(int16_t u, int16_t slot) {
    if (u < 0 || u >= tqz::kMaxUnits || slot < 0 || slot > 3) return nullptr;
    const int16_t w = gUnit[u].weaponSlot[slot];
    if (w < 0 || w >= tqz::kWeaponSlots) return nullptr;
    return &gWeapon[w];
}
int16_t unitX(int16_t u);
int16_t unitY(int16_t u);
bool unitHidden(int16_t u); // the unit's map object is hidden
