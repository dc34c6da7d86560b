#pragma once
// The computer's air and support targets: smoke or a bombardment ahead of an assault, air strikes
// around the enemy's centre, deep air missions, and a road row of a column.
#include <cstdint>

#include "ai/deployment.h" // gDeployRowMin/gDeployRowMax

// A formation of the side in use whose lead unit stands on the map (column and row at least 1).
bool formationLeadOnMap(int16_t formation, int side);
// The next such formation after the given one (after 399 comes 0); -1 after 1000 steps.
int16_t nextCallerFormation(int16_t formation, int side);
// The mean hex of the enemy units in use (other owner than the side) standing on the map, status
// below Destroyed; columnBand keeps only columns 1..W-1. False when there is none.
bool enemyCentre(int16_t side, bool columnBand, int32_t* mx, int32_t* my);

// A row 1..H-3 of the column with a road or a bridge (a random one of them); -1 when none.
int16_t pickLineFeatureRow(int16_t x);
// For an assaulting side in its first ten turns: smoke or a bombardment ahead of its line.
void chooseAssaultSupportTarget(int16_t unit);
// Off-map fire support and strike aircraft bombard around the mean position of the enemy.
void assignAirStrikesOnEnemyCentre(int16_t side);
// Bombers, transports, gliders, spotter planes and some fighter-bombers fly to a point deep on the
// enemy's side of the map.
void assignDeepAirMissions(int16_t side);
