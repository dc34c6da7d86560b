/*
 * Moves the map's terrain arrays between the live globals and stored slots. pushUndoPoint fills
 * the slot at writePos and sets both positions just past it; stepUndo and stepRedo move only
 * readPos, to the next used slot, and copy that slot over the live map. A step does not store the
 * live map first, so a state that must stay reachable has to be pushed before stepping.
 */
#include "mapeditor/undo.h"

#include <cstring>

#include "battleui/map_queries.h"
#include "mapeditor/messages.h"
#include "mapgen/generator.h"

UndoRing gUndoRing;
UndoSlot gUserSnapshot;

void clearUndoFlags() {
    for (UndoSlot& s : gUndoRing.slot)
        s.used = 0;
    gUserSnapshot.used = 0;
}

namespace {

void copyMapInto(UndoSlot& s) {
    s.width = static_cast<int16_t>(gMaxX);
    s.height = static_cast<int16_t>(gMaxY);
    MapCopy& c = s.copy;
    // The length comes from the slot's member, whose type is taken from the global, so both sides
    // agree in size.
    std::memcpy(c.terrain, gTerrain, sizeof c.terrain);
    std::memcpy(c.river, gRiver, sizeof c.river);
    std::memcpy(c.road, gRoad, sizeof c.road);
    std::memcpy(c.paved, gPaved, sizeof c.paved);
    std::memcpy(c.field, gField, sizeof c.field);
    std::memcpy(c.edge, gEdge, sizeof c.edge);
    std::memcpy(c.terId, gTerId, sizeof c.terId);
    std::memcpy(c.block, gBlock, sizeof c.block);
    std::memcpy(c.loc, gLoc, sizeof c.loc);
}

// The copy goes back whatever map is loaded now; a copy of another size brings its size along.
void copyMapBack(const UndoSlot& s) {
    const MapCopy& c = s.copy;
    std::memcpy(gTerrain, c.terrain, sizeof c.terrain);
    std::memcpy(gRiver, c.river, sizeof c.river);
    std::memcpy(gRoad, c.road, sizeof c.road);
    std::memcpy(gPaved, c.paved, sizeof c.paved);
    std::memcpy(gField, c.field, sizeof c.field);
    std::memcpy(gEdge, c.edge, sizeof c.edge);
    std::memcpy(gTerId, c.terId, sizeof c.terId);
    std::memcpy(gBlock, c.block, sizeof c.block);
    std::memcpy(gLoc, c.loc, sizeof c.loc);
    // The border is rebuilt only for a changed size, and only after gMaxX and gMaxY hold the new
    // one.
    if (s.width != gMaxX || s.height != gMaxY) {
        gMaxX = s.width;
        gMaxY = s.height;
        resetMapBorder();
    }
}

bool anyUsed() {
    for (const UndoSlot& s : gUndoRing.slot)
        if (s.used) return true;
    return false;
}

void restoreSlot(int k, const char* format) {
    editorMessage(500, format, k + 1);
    copyMapBack(gUndoRing.slot[k]);
    clearHexOverlay();
}

} // namespace

void pushUndoPoint() {
    UndoRing& r = gUndoRing;
    UndoSlot& s = r.slot[r.writePos];
    s.used = 1;
    copyMapInto(s);
    // Slot 11 is followed by slot 0, so a full ring overwrites its oldest copy.
    r.writePos = static_cast<int16_t>(r.writePos + 1 >= kUndoSlots ? 0 : r.writePos + 1);
    // A push into slot 3 leaves both positions at 4, and the next undo lands on 3.
    r.readPos = r.writePos;
}

void stepUndo() {
    if (!anyUsed()) return;
    UndoRing& r = gUndoRing;
    // This ends only because anyUsed found a slot.
    do {
        r.readPos = static_cast<int16_t>(r.readPos <= 0 ? kUndoSlots - 1 : r.readPos - 1);
    } while (!r.slot[r.readPos].used);
    restoreSlot(r.readPos, "At Undo point %d\n");
}

void stepRedo() {
    if (!anyUsed()) return;
    UndoRing& r = gUndoRing;
    do {
        r.readPos = static_cast<int16_t>(r.readPos >= kUndoSlots - 1 ? 0 : r.readPos + 1);
    } while (!r.slot[r.readPos].used);
    restoreSlot(r.readPos, "Advance to Redo point %d\n");
}

void saveUserSnapshot() {
    editorMessage(500, "Saving User Snapshot of Map\n");
    gUserSnapshot.used = 1;
    copyMapInto(gUserSnapshot);
}

void restoreUserSnapshot() {
    if (!gUserSnapshot.used) return;
    editorMessage(500, "Restoring User Snapshot of Map\n");
    copyMapBack(gUserSnapshot);
    clearHexOverlay();
}
