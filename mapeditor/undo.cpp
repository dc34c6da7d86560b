#include "mapeditor/undo.h"

#include "battleui/map_queries.h"
#include "mapeditor/messages.h"
#include "mapgen/generator.h"
#include "state/container.h"
#include "state/state.h"

UndoRing gUndoRing;
UndoSlot gUserSnapshot;

void clearUndoFlags() {
    for (UndoSlot& s : gUndoRing.slot)
        s.used = 0;
    gUserSnapshot.used = 0;
}

bool captureMapState(UndoSlot* out) {
    out->width = static_cast<int16_t>(gMaxX);
    out->height = static_cast<int16_t>(gMaxY);
    // The marks of a selection or a line start are not part of the map: a state holds none, so
    // two states compare equal when only a mark differs.
    static uint8_t overlay[tqz::kHexCount];
    for (int i = 0; i < tqz::kHexCount; ++i) {
        overlay[i] = gBlock[i].overlay;
        gBlock[i].overlay = 0;
    }
    const bool ok = buildSaveImage(kSaveMap, gMapChunkList, &out->image);
    for (int i = 0; i < tqz::kHexCount; ++i)
        gBlock[i].overlay = overlay[i];
    return ok;
}

bool restoreMapState(const UndoSlot& s) {
    const int32_t oldX = gMaxX, oldY = gMaxY;
    if (!loadSaveImage(reinterpret_cast<const uint8_t*>(s.image.data()), s.image.size(), kSaveMap,
                       gMapChunkList, "undo"))
        return false;
    gMaxX = s.width;
    gMaxY = s.height;
    if (gMaxX != oldX || gMaxY != oldY) resetMapBorder();
    clearHexOverlay();
    return true;
}

namespace {

void storeAt(UndoSlot&& s) {
    UndoRing& r = gUndoRing;
    s.used = 1;
    r.slot[r.writePos] = std::move(s);
    r.writePos = static_cast<int16_t>((r.writePos + 1) % kUndoSlots);
    r.readPos = r.writePos;
    r.live = true;
}

bool anyUsed() {
    for (const UndoSlot& s : gUndoRing.slot)
        if (s.used) return true;
    return false;
}

// The newest stored point, -1 when none.
int newestSlot() {
    const int k = (gUndoRing.writePos + kUndoSlots - 1) % kUndoSlots;
    return gUndoRing.slot[k].used ? k : -1;
}

void restoreSlot(int k, const char* format) {
    editorMessage(500, format, k + 1);
    restoreMapState(gUndoRing.slot[k]);
}

} // namespace

void pushUndoPoint() {
    UndoSlot s;
    if (!captureMapState(&s)) return;
    storeAt(std::move(s));
}

bool pushUndoPointIfChanged(const UndoSlot& before) {
    UndoSlot now;
    if (!captureMapState(&now)) return false;
    if (now.image == before.image && now.width == before.width && now.height == before.height) return false;
    UndoSlot copy = before;
    storeAt(std::move(copy));
    return true;
}

void stepUndo() {
    if (!anyUsed()) return;
    UndoRing& r = gUndoRing;
    if (r.live) {
        // The map as it is now is the newest state: keep it (unless the newest point already holds
        // it), so that Redo returns to it.
        UndoSlot now;
        const int newest = newestSlot();
        if (captureMapState(&now) &&
            (newest < 0 || now.image != r.slot[newest].image || now.width != r.slot[newest].width ||
             now.height != r.slot[newest].height)) {
            storeAt(std::move(now));
            r.readPos = static_cast<int16_t>((r.writePos + kUndoSlots - 1) % kUndoSlots);
        }
    }
    r.live = false;
    do {
        r.readPos = static_cast<int16_t>(r.readPos == 0 ? kUndoSlots - 1 : r.readPos - 1);
    } while (!r.slot[r.readPos].used);
    restoreSlot(r.readPos, "At Undo point %d\n");
}

void stepRedo() {
    if (!anyUsed()) return;
    UndoRing& r = gUndoRing;
    r.live = false;
    do {
        r.readPos = static_cast<int16_t>(r.readPos >= kUndoSlots - 1 ? 0 : r.readPos + 1);
    } while (!r.slot[r.readPos].used);
    restoreSlot(r.readPos, "Advance to Redo point %d\n");
}

void saveUserSnapshot() {
    editorMessage(500, "Saving User Snapshot of Map\n");
    UndoSlot s;
    if (!captureMapState(&s)) return;
    s.used = 1;
    gUserSnapshot = std::move(s);
}

void restoreUserSnapshot() {
    if (!gUserSnapshot.used) return;
    editorMessage(500, "Restoring User Snapshot of Map\n");
    restoreMapState(gUserSnapshot);
}
