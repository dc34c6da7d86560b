#pragma once
// Joins the front end to the libraries below it at start-up: the notices the rules and the game
// state show between campaign battles, the nation names of the titles, and the purchase hooks
// (unit and leader creation, the change unit menu, landing craft), and the map screens.
//
// Call once after installBattleScreens(); the game program and the end-to-end tests call it.
void installFrontEndScreens();
