#pragma once
// Water the line features and the painters need: the shoreline pass, stream mouths and the bank
// terrain scattered beside a stream.
#include <cstdint>

// The wide-river picture of a stream piece picture (frozen in the winter months 12, 1 and 2).
int16_t streamMouthPicture(int16_t picture);
// Paints bank terrain id on the neighbours of a stream hex, each with chance gGenStreamLevel in 20.
void scatterBankTerrain(int16_t x, int16_t y, int16_t id, int16_t swampId, int16_t roughId);
// After any change of water: water-coded hexes become plain water (keeping their bridges), their
// dry neighbours banks, streams running into them river mouths; building and stream hexes get their
// cover values.
void buildShorelines();
// One hex of the shoreline and finishing passes: a dry stream hex becomes a ford, stream, water and
// ice hexes lose the slope flag, building hexes get their cover (15 wooden, 20 stone) and a
// building value of at least 100.
void settleStreamAndBuildingHex(int hexIndex);
