#pragma once
// Joins the campaigns to the front end at start-up: the main menu reaches the generated and long
// campaigns and the between-battle steps through the front end's hook table.
//
// Call once after installFrontEndScreens(); the game program and the end-to-end tests call it.
void installCampaigns();
