#pragma once
// The map editor's undo ring of twelve map states and the one user snapshot. A state is the map
// as a map file holds it (the save container's map chunk list), kept in memory, so a restored
// state brings back everything a saved map would, its size included.
#include <cstdint>
#include <string>

inline constexpr int kUndoSlots = 12;

struct UndoSlot {
    std::string image; // the map chunks as a save image
    int16_t width = 0, height = 0;
    uint8_t used = 0;
};

struct UndoRing {
    UndoSlot slot[kUndoSlots];
    int16_t writePos = 0; // where the next point goes
    int16_t readPos = 0;  // the slot last restored, or writePos after a store
    bool live = false;    // no Undo or Redo since the last store: the map on screen is the newest
};

extern UndoRing gUndoRing;
extern UndoSlot gUserSnapshot; // used: a snapshot exists (the Restore button shows)

// Clears the used flags of the ring and the snapshot flag (program start); the positions stay.
void clearUndoFlags();

// The current map as a state, and a state put back (false when the image did not load; the map is
// then unchanged). A restore of another size resets the map border.
bool captureMapState(UndoSlot* out);
bool restoreMapState(const UndoSlot& s);

// Stores the current map into the ring.
void pushUndoPoint();
// Stores a state taken before a change, when the map differs from it now; true when stored.
bool pushUndoPointIfChanged(const UndoSlot& before);
// Walk the ring backwards and forwards through used slots; nothing happens on an empty ring.
// The first Undo after a change keeps the map as it is first, so Redo comes back to it.
void stepUndo();
void stepRedo();
void saveUserSnapshot();
void restoreUserSnapshot();
