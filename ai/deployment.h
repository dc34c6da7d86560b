#pragma once
// The computer deploying a side before the first turn: front column and row band, formation
// placement about the cursor, wire, and the clean-up that keeps units off water, the outer ring and
// the enemy's half; also the obstacle score the computer turn uses.
#include <cstdint>

// Each side's deployment row band (0 = not yet set); read later by the fire-support and air plans.
extern int16_t gDeployRowMin[2];
extern int16_t gDeployRowMax[2];

// The classes whose front formations stand close to a water line (209 with chance 2 in 3: the
// one draw is taken only for that class).
bool deploysCloseToWaterLine(int cls);
// The classes whose formations first shift the previous row (6 with chance 2 in 3 for Delay and
// Defend, drawn only then).
bool keepsPreviousRowGroup(int cls, int16_t mission);
// The column a side's line is drawn on, from its mission, edge and the map's water.
int16_t deployFrontColumn(int16_t side);
// Draws the side's row band for its mission into gDeployRowMin/gDeployRowMax.
void chooseDeployRowBand(int16_t side);
// Lays wire on the hex for gActiveSide (one build point); false on wire, a minefield or no slot.
bool layWireHex(int16_t x, int16_t y);
// Wire on the hex when it is free for placement.
bool layWireIfFree(int16_t x, int16_t y);
// Two or three lines of wire, n hexes in all, just behind the middle column on the side's half.
void layWireLines(int16_t side, int16_t n, int16_t edge);
// A defending gActiveSide's works before it deploys (the wire lines).
void layDefensiveWorks();
// The nearest obstacle between the unit and its objective (a visible one counts half); 999 none.
int16_t nearestObstacleTowardObjective(int16_t unit);
// A transport of the side takes the nearest fit foot unit as its partner (pairedUnit, mutual) and
// boards it when it stands next to it, or before the first turn with more of its formation.
void pairTransportWithPassengers(int16_t transport, int16_t side);
// False when pairTransportWithPassengers would do nothing whatever the rest of the field: no unit
// in use, or one that boards no one.
bool mayPairPassengers(int16_t transport);
// Whether the unit may be deployed on the hex.
bool isDeployHexLegal(int16_t x, int16_t y, int16_t unit);
// Moves a unit out of the top or bottom four rows when a legal hex turns up.
void pullUnitFromEdgeRows(int16_t unit, int16_t step);
// Units standing on water step toward their own edge until dry.
void moveUnitsOffWater(int16_t side);
// The side's first unit to the rear, and no unit on the outer ring or past the limit column.
void enforceDeploymentLimits(int16_t side, int16_t dir);
// Places the formation about the cursor: in its shape, or scattered unit by unit behind the front.
void placeFormationAtCursor(int16_t formation, int16_t edge, int16_t front, int16_t mission, int16_t nation);
// Units on a mined hex step toward their own edge until clear (at most 50 steps).
void moveUnitsOffMines(int16_t side);
// Hexes holding more than two units of the side pass the extra ones to a neighbour.
void unstackSide(int16_t side);
// Places the formation in a rear or flank strip (flag 1: a flank rather than the rear) and sets
// when it may move.
void holdFormationInRearZone(int16_t formation, int16_t flag);
// Puts a boat on the first free open-water hex inside its side's deployment columns and rows.
void placeBoat(int16_t unit);
// A defending gActiveSide posts its first infantry formation forward along the path from
// objective 0 toward the enemy.
void placeForwardOutpost();
// The order-of-battle formation type of the formation (1 Platoon when it has none).
int16_t formationTypeOf(int16_t formation);
// Tanks (not armoured cars or carriers).
bool isTankClass(int16_t unitClass);
// Armoured carriers (family 2).
bool isArmouredCarrierClass(int16_t unitClass);
bool isTankOrCarrierClass(int16_t unitClass);
// An in-use platoon of the side holding at least one tank or armoured carrier.
bool isArmouredPlatoon(int16_t formation, int16_t side);
int16_t countArmouredPlatoons(int16_t side);
// Makes the unit a reinforcement arriving at (x, y) on the turn, always (chance 100).
void setReinforcementArrival(int16_t unit, int16_t x, int16_t y, int16_t turn);
// Makes every unit of an armoured platoon of the side a reinforcement; false when refused.
bool delayFormationArrival(int16_t formation, int16_t x, int16_t y, int16_t turn, int16_t side);
// A computer-played side holds some of its armoured platoons back as reinforcements.
void delayArmouredPlatoons(int16_t side);
// A computer-played side's helicopters and some armoured platoons become reinforcements.
void bringComputerReinforcements(int16_t side);
// Puts every fit unit of the side on the map.
void deployComputerSide(int16_t side);
