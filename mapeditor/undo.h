#pragma once
// The map editor's undo ring of twelve map copies and the one user snapshot. A copy holds the nine
// arrays that make up a map's terrain, byte for byte, with the map's size; units, objectives, map
// labels and smoke are not part of it.
#include <cstdint>

#include "state/state.h"

inline constexpr int kUndoSlots = 12;

// Each member has the type and size of the array it copies.
struct MapCopy {
    decltype(gTerrain) terrain;
    decltype(gRiver) river;
    decltype(gRoad) road;
    decltype(gPaved) paved;
    decltype(gField) field;
    decltype(gEdge) edge;
    decltype(gTerId) terId;
    decltype(gBlock) block;
    decltype(gLoc) loc;
};
static_assert(sizeof(MapCopy) == 1888000);

struct UndoSlot {
    MapCopy copy;
    int16_t width = 0, height = 0;
    uint8_t used = 0;
};

struct UndoRing {
    UndoSlot slot[kUndoSlots];
    int16_t writePos = 0; // where the next point goes
    int16_t readPos = 0;  // the slot last restored, or writePos after a store
};

// Static for the life of the program (about 24 MB of copies).
extern UndoRing gUndoRing;
extern UndoSlot gUserSnapshot; // used: a snapshot exists (the Restore button shows)

// Clears the used flags of the ring and the snapshot flag (program start); the positions stay.
void clearUndoFlags();

// Stores the current map into the ring.
void pushUndoPoint();
// Walk the ring backwards and forwards through used slots; nothing happens on an empty ring.
void stepUndo();
void stepRedo();
void saveUserSnapshot();
void restoreUserSnapshot();
