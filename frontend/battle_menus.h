#pragma once
// The two menus between the battle driver and the screens a human side plays on: the turn-start
// menu before the orders phase and the deploy menu before the deployment screen.
#include <cstdint>

// 1 normally; 0 after three wrong passwords. currentTurn above 98 means the player left the game.
uint8_t showTurnStartMenu(uint8_t side);
// The caller tests currentTurn above 98 for a player who left the game.
void showDeployMenu(int16_t side);

// The six photographs of the battle menus: three from a random row down the left at x, and three
// from a second, different row down the right at x2.
void drawMenuPhotos(int x, int x2);
// The yes/no question in the message pane: true on 'y' in either case.
bool askMenuYes(const char* question);
