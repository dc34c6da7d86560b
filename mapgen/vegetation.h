#pragma once
// Trees along the generator's lines.
#include <cstdint>

// The tree kind (a terrain id of the tree rows) of the season for tree lines and roadside trees.
int16_t treeKindAroundLines();
// A tree of the kind on a hex: picture in gField, cover 8, building value 30 or 40, trees flag.
void placeTree(int16_t x, int16_t y, int16_t kind);
// The same, thin (building value 30) with chance 1 in thinOdds, else 40.
void placeTreeWithOdds(int16_t x, int16_t y, int16_t kind, int16_t thinOdds);
// Each free neighbour strictly inside the map gets a tree with chance gGenTreeLevel in 11.
void plantTreesAround(int16_t x, int16_t y);
