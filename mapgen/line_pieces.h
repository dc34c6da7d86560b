#pragma once
// Line feature pieces and their joins: the piece vocabulary of streams, hedgerows and trench lines
// (the stream family) and of secondary roads, paved roads, railways and tramlines (the road
// family), the joins that choose a hex's piece from its neighbours' pieces, the junction merge of
// two crossing road pieces, the preparation of a hex for a road piece and the rejoin of every road.
// A piece joins sides of a hex; side s faces the neighbour in hex direction (s + 3) mod 6.
#include <cstdint>

struct LinePiece {
    int16_t number;
    uint8_t sides; // bit s: the piece joins side s
};

inline constexpr int kStreamPieceCount = 23; // 0..14 two sides, 15..22 three
inline constexpr int kRoadPieceCount = 41;
extern const LinePiece kStreamPieces[kStreamPieceCount];
extern const LinePiece kRoadPieces[kRoadPieceCount];

// No side recorded (the out side of a join that used neither the bridge nor the one-connection rule).
inline constexpr int16_t kNoSide = 99;
// Railway and tramline pieces lie in shape set 57, this far above the road pieces.
inline constexpr int16_t kRailSetOffset = 8250;

// Picture codes of stream-family pieces for the current season.
int16_t streamPieceShape(int16_t piece);
int16_t hedgePieceShape(int16_t piece);
// Also inks the text printer's first colour table for the season (14 in winter, else 10).
int16_t trenchPieceShape(int16_t piece);

// Water, swamp, ice, stream rows or a negative height code: road-family joins bridge it.
bool isBridgeHex(int16_t x, int16_t y);

// Joins return the picture for the hex's layer; outSide (may be null) gets kNoSide or the side
// that decided the piece. The stream family never answers "none": without a fit it returns the
// gRiver value of the last neighbour it looked at (the hedgerow join -1 on a wet hex). The road
// family returns -1 without a fit.
int16_t joinStreamHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinHedgerowHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinTrenchHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinSecondaryRoadHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinPavedRoadHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinRailwayHex(int16_t x, int16_t y, int16_t* outSide);
int16_t joinTramlineHex(int16_t x, int16_t y, int16_t* outSide);

// Folds two crossing road pieces of a hex (gPaved/gRoad or gField/gRoad) into one junction piece.
void mergeLineJunction(int16_t x, int16_t y);

// Ready a hex before a piece of the kind is laid: beside another road the kind's flag is added;
// buildings and trees give way to it.
void prepareSecondaryRoadHex(int16_t x, int16_t y);
void preparePavedRoadHex(int16_t x, int16_t y);
void prepareRailwayHex(int16_t x, int16_t y);
void prepareTramlineHex(int16_t x, int16_t y);

// Every paved road, secondary road and railway hex off the border, and its neighbours of the same
// kind, take the piece their neighbours call for (a join without a fit keeps the old piece).
void rejoinLineFeatures();
