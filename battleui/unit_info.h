#pragma once
// The unit information screen: the full sheet of one unit in play, where the player renames the
// unit and its leader, switches weapons and smoke dischargers on and off, cycles the armour shown
// and moves a helicopter up or down. True when the unit's altitude changed.
#include <cstdint>

// betweenBattles gives the form the campaign's rebuild screen shows: every detail of a unit off the
// map, a fixed armour view, and no link to the encyclopaedia.
bool runUnitInfoScreen(int16_t unit, bool betweenBattles = false);
