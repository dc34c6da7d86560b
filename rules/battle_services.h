#pragma once
// Joins the rules to the libraries below them at start-up: the rule tables link the neighbouring
// rules, and the display entries of every rule hook table go to the map display, the message
// pane, the sounds and the turn recorder (with the toolkit's recorder glue), so that a battle
// fought through the rules shows on the map and is recorded. The computer player's and the battle
// screens' entries are theirs to fill.
//
// Call once after the shell has started and initMapLibrary() has run; the programs that fight
// battles (the game, the map editor) and the end-to-end tests call it.
void installBattleServices();
