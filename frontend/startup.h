#pragma once
// The game's start-up initialisation of the game state: resources loaded, the battle set-up at its
// start values, the e-mail ledger and report files prepared, the settings file's game section and
// the palette cycling ranges read. Installed as the shell's start-up hook.
#include <cstdint>

void initGameState();

// The settings file's nations and date become the battle's; a nation outside 0..99 keeps the one
// the battle had (the nation tables hold 100 rows).
void applyBattleDefaults(uint8_t nation0, uint8_t nation1, uint8_t month, uint8_t year);

// gMaxX (and with the flag gMaxY) from the preferred map size; a width outside 20..160 becomes
// 160, a height outside 20..200 becomes 200.
void takePreferredMapSize(bool height);
