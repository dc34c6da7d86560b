#pragma once
// What an impact does to the ground of its hex: fires, collapsing buildings, falling bridges,
// craters and damaged buildings (terrain-damage map objects), scatter of a missed aim point, and
// minelet fields.
#include <cstdint>

// Picture code of the smoke and fire set (set 32).
constexpr int16_t kSmokePictureBase = 32 * 250;
constexpr int16_t kCollapseAnimation = 1500;
constexpr int16_t kTerrainDamageWeaponLarge = 999;  // a large explosion
constexpr int16_t kTerrainDamageWeaponMedium = 888; // a medium explosion

// heavy 1: craters and damage even from small rounds.
void impactShellOnHex(int16_t x, int16_t y, int16_t weapon, int16_t heavy);
// blast 0..99 against the hex's bridges and ground.
void damageTerrain(int16_t x, int16_t y, int16_t blast);
void killFootUnitsInHex(int16_t x, int16_t y, int16_t n);
// Sets the picture of a terrain-damage object from its kind and level.
void setTerrainDamagePicture(int32_t object);
// Picture of kind 0..5 at level 0..5 before the burnt-out variants; -1 for bad values.
int16_t terrainDamagePicture(int16_t kind, int16_t level);
// n random single steps from (x, y), kept on the map.
void scatterHex(int16_t n, int16_t x, int16_t y, int16_t* outX, int16_t* outY);
void layMineletField(int16_t x, int16_t y);
