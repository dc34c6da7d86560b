#pragma once
// Who plays each side ("SET PLAYER CONTROL") and the e-mail game passwords ("SECURITY MENU").
#include <cstdint>

// gSideControl for the two computer bits (bit 0 player 1, bit 1 player 2): 2 both human, 0 the
// computer plays side 0, 1 it plays side 1, 3 both computer.
int16_t sideControlCode(int bits);
// The bits of a gSideControl value (2 for a value outside 0..3, the start choice).
int sideControlBits(int16_t control);

// The side control as chosen, kept with the e-mail game's fields (gEmail).
void keepSideControlInEmail();
// The end of a screen that chose the side control: the battle list closed, the control kept in
// gEmail, the tiled background drawn.
void leaveSideControlChoice();

// origin -11 right after a scenario was loaded, -1 otherwise.
void showPlayerControlScreen(int16_t origin);
// A side's password (and, for side 0, the basic or full security mode) in a game of two humans.
void showSecurityMenu(int16_t side);
