#pragma once
// Close assault of infantry and anti-tank teams, and the flight of a panicking unit.
#include <cstdint>

// fromFire is non-zero when the fire routine called it (then no fall-back fire is made).
void closeAssault(int16_t attacker, int16_t target, int16_t fromFire);
// The unit takes losses in shots and suppression and flees one hex away from enemy.
void retreatInPanic(int16_t unit, int16_t mode, int16_t enemy);

// Classes that may assault, and targets that cannot be assaulted.
bool canCloseAssaultClass(int cls);
bool isUnassaultableClass(int cls);
