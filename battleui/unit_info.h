#pragma once
// The unit information screen: the full sheet of one unit in play, where the player renames the
// unit and its leader, switches weapons and smoke dischargers on and off, cycles the armour shown
// and moves a helicopter up or down. True when the unit's altitude changed.
#include <cstdint>

bool runUnitInfoScreen(int16_t unit);
