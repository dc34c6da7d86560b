#pragma once
// The four kinds of the road family as the joins, the preparation and the line drawing use them.
#include <cstdint>

enum class RoadKind : uint8_t { Secondary, Paved, Railway, Tramline };

int16_t* roadKindLayer(RoadKind kind);
uint32_t roadKindFlag(RoadKind kind);
uint32_t roadKindBridgeFlags(RoadKind kind);
// Picture of a piece by its own number (the drawing's numbers: paved and tramline pieces 988 on).
int16_t roadKindPicture(RoadKind kind, int16_t number);
int16_t joinRoadHex(RoadKind kind, int16_t x, int16_t y, int16_t* outSide);
void prepareRoadHex(RoadKind kind, int16_t x, int16_t y);
