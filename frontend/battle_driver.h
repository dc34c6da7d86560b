#pragma once
// The battle driver: runs one battle from its set-up to its end, phase by phase, saving at each
// hand-over so a battle can be left and resumed.

// Runs the battle held in the game state from the phase it stands at until it ends or the
// players leave it.
void runBattle();
