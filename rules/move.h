#pragma once
// One step of a unit toward a goal hex with everything that can happen on the way, the undo of the
// last move, objectives taken by moving, swimming tanks and drowning on deep water.
#include <cstdint>

extern int16_t gUndoUnit;   // the unit whose last move can still be undone, -1 none
extern int16_t gBogDivisor; // divides the stuck risk: 70 until start-up sets 60
extern uint8_t gUnitMoving; // 1 while moveUnitTowardHex runs

// 1 when the unit moved one hex, else 0. tries x 3 starts the try counter; spot 1 runs the mover's
// spotting afterwards; insist 1 moves a unit marked reacted; reversing 1 moves without turning.
int16_t moveUnitTowardHex(int16_t goalX, int16_t goalY, int16_t unit, int16_t tries, int16_t spot,
                          int16_t insist, int16_t reversing);
void reverseVehicle(int16_t unit, int16_t side);
void keepUndoState(int16_t unit);
void undoLastMove();
void captureObjectiveAtUnit(int16_t unit);
void placeObjectiveFlag(int16_t k);
void updateSwimmingTanks();
void sinkUnitsInDeepWater();
