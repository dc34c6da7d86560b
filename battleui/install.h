#pragma once
// Joins the battle screens to the libraries below them at start-up: the rules' and the game
// state's hook entries that these screens answer (error line, busy cursor, animation keys, redraws,
// the waits' message service) and the status line's map details.
//
// Call once after installBattleServices(); the game program and the end-to-end tests call it.
void installBattleScreens();
