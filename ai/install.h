#pragma once
// Joins the computer player to the libraries below it at start-up: the rules' and the battle
// screens' hook entries it answers (its artillery's answer to an enemy that shows itself, the
// seen-enemy count and nearest-enemy range, the aircraft's entry and exit directions).
//
// Call once after installBattleScreens(); the game program and the end-to-end tests call it.
void installComputerPlayer();
