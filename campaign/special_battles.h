#pragma once
// Special battles of the harder campaign difficulties: a hold against an enemy advance (kind 1) or
// an attack at once on a delaying enemy (kind 2), and the notice screen that also announces the
// loss of the player's command unit (kind 99).
#include <cstdint>

// Set when the campaign's mission step itself picked a special battle: the notice is shown before
// the battle's first turn.
extern uint8_t gSpecialBattleNotice;

// Rolls for a special battle between two battles; 1 when one follows (the missions are then set).
uint8_t rollSpecialBattle();
// The "SPECIAL BATTLE" notice for kind 1..9 or 99: the id of the button pressed (1 or 2, 9999 for
// ESC). Any other kind shows nothing, clears gSpecialBattleNotice and gSpecialBattle and answers 1.
int16_t showSpecialBattle(int16_t kind);
