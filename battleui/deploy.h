#pragma once
// The deployment screen: a human side places its units before the first turn (one by one or a
// formation about the cursor), turns them, loads them, digs in and builds; the scenario editor runs
// it with its own commands, and the purchase screen's map view runs it for side 2. Also the small
// unit operations the screen is built from.
#include <cstdint>

// 1 while the purchase screen's VIEW MAP runs the map view and lets the map be changed.
extern uint8_t gViewMapFromPurchase;

// Side 0 or 1 deploys; 2 (or more) is the map view. Runs until the quit command.
void runDeploymentPhase(int16_t side);

// The GET NEW HQ UNIT screen: the unit joins the formation of a unit clicked on the map.
void assignUnitToNewHq(int16_t unit);
// Prompts the unit's reinforcement turn and chance of arrival.
void editReinforcementData(int16_t unit);
// Steps the unit's auxiliary status (none, auxiliary, fixed auxiliary) down its passenger chain.
void cycleAuxiliaryStatus(int16_t unit);
// The refusal messages of auxiliary units (1..6; anything else the general one), with a wait.
void showAuxiliaryRefusal(int16_t n);
const char* auxiliaryRefusalText(int16_t n);
// Unloads every loaded carrier of the side that stands on the map.
void unloadAllTransports(int16_t side);

// The column that bounds a side's deployment zone (attacker offset and user-campaign line
// included), and whether the side may place a unit in column x (the editor: anywhere).
int16_t deploymentLine(int16_t side);
bool insideDeploymentZone(int16_t side, int16_t x);
// The deployment line a campaign designer types: 0 keeps the computed line; any other answer is
// kept where the build zone keeps it.
int16_t clampedDeployLine(int32_t answer);
// Game length and visibility as the prompts store them; -1 when the answer changes nothing.
int16_t gameLengthFromAnswer(int32_t answer);
int16_t visibilityFromAnswer(int32_t answer);
// Every mine of the map gone: the mine layer, the known-mine layer and the minefield objects.
void clearAllMines();
// The mouse is over the map pane. The deployment screens leave a click elsewhere that came in after
// the buttons were polled to the next poll, so that the map pick never swallows a button press.
bool clickIsOnMap();
// Fills the rules' hooks this screen answers and the battle screens' own entries for it.
void installDeploymentScreens();
