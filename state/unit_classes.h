#pragma once
// The vocabulary of unit classes: names, families, armoured hulls, default movement classes, the
// class sets the rules test, and the weapon kinds. Constant data; nothing writes it.
#include <array>
#include <cstdint>

#include "state/class_family.h" // UnitFamily, gClassFamily
#include "state/class_names.h"  // gUnitClassName, weaponKindName

enum MovementClass : uint8_t {
    kMoveFoot = 0, // foot and towed
    kMoveWheeled = 1,
    kMoveAllTerrain = 2,
    kMoveTracked = 3,
    kMoveBoat = 4,
    kMoveAssaultBoat = 5,
    kMoveAmphibious = 6,
    kMoveAircraft = 7,
    kMoveInvalid = 8,
};

extern const std::array<uint8_t, 256> gClassArmoured; // 1 = armoured hull (hard target)
extern const std::array<uint8_t, 256> gClassMovement; // default MovementClass

enum ClassSet : uint8_t {
    kSetAircraft,
    kSetHelicopter,
    kSetCarrier,
    kSetOffMapUnit,
    kSetOffMapSupport,
    kSetFootAndAir,
    kSetAlwaysSmoke,
    kSetBigGun,
    kSetTank,
    kSetArtillerySmoke,
    kSetEliteInfantry,
    kSetEngineerInfantry,
    kSetNoSmoke,
    kSetMilitia,
    kSetOffMapArtillery,
    kSetObserver,
    kSetRiverCrossingException,
    kSetSki,
    kSetEngineer,
    kSetAmmoCarrier,
    kSetMotorcycleWagon,
    kSetWireBlocked,
    kSetWireTrained,
    kSetBicyclePack,
    kClassSetCount,
};

bool classInSet(ClassSet set, int cls);
bool isHelicopterClass(int cls);
bool isSkiClass(int cls);
bool isEngineerClass(int cls);
// Mortars of every size, the self-propelled ones included: they fire high, over cover and smoke.
bool isMortarClass(int cls); // 5, 38, 133, 152, 153, 200, 201, 202, 255

bool isGuidedWeaponKind(int kind);     // 12, 13, 16, 17, 20, 21
bool isAntiAirWeaponKind(int kind);    // 4, 12, 19
bool isIncendiaryWeaponKind(int kind); // 8, 9, 18
