#pragma once
// Shots through the armour path: missiles, active defences, countermeasures and aircraft damage.
#include <cstdint>

void resolveArmourShot(int16_t firer, int16_t slot, int16_t target);
void applyAircraftHit(int16_t target, int16_t weapon, int16_t firer, int16_t slot, int16_t ammo);
void takeEvasiveAction(int16_t unit);
void noteAbandonedShot(int16_t code);
