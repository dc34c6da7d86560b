#pragma once
// One movement decision of a computer unit and the helpers it uses: the side's goal hex for its
// transport helicopters, the landing-barge choice of river crossings and the straight-row test.
#include <cstdint>

#include "ai/queries.h" // nearestVisibleEnemyRange sits with the other enemy queries

// The goal hex of each side for its loaded transport helicopters; below 1 = not chosen yet.
struct AiGoal {
    int16_t x[2], y[2];
};
extern AiGoal gAiGoal;
// Both goal hexes unset (-1), as at start-up.
void resetAiGoals();

// One movement decision of a computer unit, carried out at once; 1 when the unit moved.
int16_t moveComputerUnit(int16_t unit);
// True when the unit can go straight along its row to its nearest objective.
bool isRowClearToObjective(int16_t unit);
// The landing barge the unit heads for (0 none); may board the unit at once (riverBoats 2).
int16_t chooseLandingBarge(int16_t unit);
// A transport helicopter flies toward its side's goal hex and lands its passengers there, or
// home when empty.
void flyTransportToGoal(int16_t unit);
// A 53 Helicopter or 204 Light Helicopter with an anti-tank or strong HE weapon.
bool isArmedHelicopter(int16_t unit);
// Chooses the side's goal hex (gAiGoalX/Y) for its transport helicopters.
void chooseGoalHex(int16_t side);
// How well a hex suits a helicopter landing, from its terrain.
int16_t landingZoneValue(int16_t x, int16_t y);

// Shared by the computer's movement, carriers and scouts.
// The one-hex move the computer's decisions make (moveUnitTowardHex; tests watch it in its place).
extern int16_t (*gComputerMoveStep)(int16_t goalX, int16_t goalY, int16_t unit, int16_t tries, int16_t spot,
                                    int16_t insist, int16_t reversing);
// The most hexes one "as long as it moves" run takes; movement points end every run long before.
constexpr int16_t kMaxMovesPerCall = 400;
// A column given for a 100-column map, scaled to this map's width.
int32_t scaledGoalColumn(int32_t column100);
// Keeps a goal hex inside the playable map (off the border ring).
void clampGoalIntoMap(int16_t& x, int16_t& y);
// moveUnitTowardHex(x, y, unit, 1, 1, insist, 0) while it moves; the hexes moved.
int16_t moveUnitWhileItMoves(int16_t x, int16_t y, int16_t unit, int16_t insist);
// Centres the view on the unit, shows the text in the message pane at (px, py) and pauses.
void announceComputerAction(int16_t unit, int16_t px, int16_t py, const char* text);
