/*
 * Keeps the editor's selected rectangle and carries out copy, cut, paste, terrain clearing and
 * damage removal. Anchor and corner are taken from the cursor, and the commands that act on the
 * rectangle return at once unless complete is set. Hex data sits in parallel arrays under
 * hexIndex, while objects are gLoc records matched by x and y and taken off the map by setting x
 * to -1. clearHexTerrain and removeHexDamage work on one hex and leave the rebuilding of edges,
 * border and footprints to the bulk commands.
 */
#include "mapeditor/selection.h"

#include "battleui/map_queries.h"
#include "mapeditor/messages.h"
#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/line_pieces.h"
#include "mapgen/water.h"
#include "mapview/edges.h"
#include "mapview/mapview.h"
#include "shell/layout.h"
#include "shell/text.h"
#include "shell/buttons.h"
#include "state/helpers.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <memory>

EditorSelection gSelection;

namespace {
// Static for the program's life, like the map arrays it mirrors.
PasteBuffer sPasteBuffer;

bool onMap(int x, int y) {
    return x >= 0 && x < gMaxX && y >= 0 && y < gMaxY;
}

// Bounded by the array size, not by gMaxX and gMaxY as onMap is: the test guards the write, not
// the playing area.
void markHex(int x, int y) {
    if (x >= 0 && x < tqz::kMapCols && y >= 0 && y < tqz::kMapRows) gBlock[hexIndex(x, y)].overlay = 1;
}

// Anchor to the top left and corner to the bottom right of the rectangle.
void normaliseSelection() {
    // Anchor 7, 2 with corner 3, 9 becomes anchor 3, 2 and corner 7, 9. The loops that follow
    // count upwards from the anchor, so an unsorted rectangle would give them no passes.
    EditorSelection& s = gSelection;
    const int16_t x0 = std::min(s.anchorX, s.cornerX), x1 = std::max(s.anchorX, s.cornerX);
    const int16_t y0 = std::min(s.anchorY, s.cornerY), y1 = std::max(s.anchorY, s.cornerY);
    s.anchorX = x0;
    s.anchorY = y0;
    s.cornerX = x1;
    s.cornerY = y1;
}

void groundHex(int i) {
    gTerrain[i] = pickTerrainPicture(gGroundSet);
    gTerId[i] = static_cast<uint16_t>(gGroundSet);
    gRiver[i] = gRoad[i] = gPaved[i] = gField[i] = gSmoke[i] = -1;
    gBlock[i] = BlockRec{};
}

void takeHex(PasteHex& h, int i) {
    h.terrain = gTerrain[i];
    h.river = gRiver[i];
    h.road = gRoad[i];
    h.paved = gPaved[i];
    h.field = gField[i];
    h.terId = static_cast<int16_t>(gTerId[i]);
    h.smoke = gSmoke[i];
    h.block = gBlock[i];
    h.edge = gEdge[i];
}

void putHex(const PasteHex& h, int i) {
    gTerrain[i] = h.terrain;
    gRiver[i] = h.river;
    gRoad[i] = h.road;
    gPaved[i] = h.paved;
    gField[i] = h.field;
    gTerId[i] = static_cast<uint16_t>(h.terId);
    gSmoke[i] = h.smoke;
    gBlock[i] = h.block;
    gEdge[i] = h.edge;
}
} // namespace

PasteBuffer& gPasteBuffer = sPasteBuffer;

void clearSelection() {
    EditorSelection& s = gSelection;
    s.anchorX = s.anchorY = s.cornerX = s.cornerY = -1;
    clearHexOverlay();
    s.active = 0;
    s.complete = 0;
}

void setSelectionAnchor() {
    EditorSelection& s = gSelection;
    s.anchorX = gCursorX;
    s.anchorY = gCursorY;
    s.cornerX = s.cornerY = -1;
    clearHexOverlay();
    markHex(s.anchorX, s.anchorY);
    s.active = 1;
    s.complete = 0;
}

void setSelectionCorner() {
    EditorSelection& s = gSelection;
    s.complete = 0;
    if (s.anchorX < 0 || s.anchorY < 0 || !s.active) return;
    s.cornerX = gCursorX;
    s.cornerY = gCursorY;
    clearHexOverlay();
    markHex(s.anchorX, s.anchorY);
    markHex(s.cornerX, s.cornerY);
    // A corner on the anchor marks that one hex but leaves complete at 0, so copying and the
    // clearing commands ignore it.
    if (s.cornerX == s.anchorX && s.cornerY == s.anchorY) return;
    const int x0 = std::min(s.anchorX, s.cornerX), x1 = std::max(s.anchorX, s.cornerX);
    const int y0 = std::min(s.anchorY, s.cornerY), y1 = std::max(s.anchorY, s.cornerY);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            markHex(x, y);
    s.active = 1;
    s.complete = 1;
}

void selectWholeMap() {
    gSelection.anchorX = gSelection.anchorY = 0;
    // setSelectionCorner takes the corner from the cursor, so the cursor itself moves to the last
    // hex and stays there; with gMaxX at 100 that is column 99.
    gCursorX = static_cast<int16_t>(gMaxX - 1);
    gCursorY = static_cast<int16_t>(gMaxY - 1);
    setSelectionCorner();
}

void resetPasteBuffer() {
    PasteBuffer& b = gPasteBuffer;
    for (PasteHex& h : b.hex) {
        h.terrain = pickTerrainPicture(gGroundSet);
        h.terId = gGroundSet;
        h.river = h.road = h.paved = h.field = h.smoke = -1;
        h.block = BlockRec{};
    }
    b.columns = b.rows = -1;
    b.oddColumn = b.oddRow = 0;
    b.full = 0;
}

bool copySelection(uint8_t cut) {
    if (!gSelection.complete) return false;
    resetPasteBuffer();
    normaliseSelection();
    const EditorSelection& s = gSelection;
    PasteBuffer& b = gPasteBuffer;
    for (int x = s.anchorX, i = 0; x <= s.cornerX; ++x, ++i)
        for (int y = s.anchorY, j = 0; y <= s.cornerY; ++y, ++j) {
            // The buffer uses the map's own indexing with the rectangle moved to 0, 0: for anchor
            // 10, 20 and corner 14, 22, hex 12, 21 lands at 2, 1 and the size comes to 5 by 3. The
            // hex is taken before a cut clears it, otherwise bare ground would be stored.
            takeHex(b.hex[hexIndex(i, j)], hexIndex(x, y));
            if (cut) clearHexTerrain(static_cast<int16_t>(x), static_cast<int16_t>(y));
        }
    b.columns = static_cast<int16_t>(s.cornerX - s.anchorX + 1);
    b.rows = static_cast<int16_t>(s.cornerY - s.anchorY + 1);
    b.full = 1;
    buildEdgeOverlays();
    resetMapBorder();
    applyBuildingFootprints();
    b.oddColumn = s.anchorX & 1;
    b.oddRow = s.anchorY & 1;
    editorMessage(2000, "%s",
                  b.oddRow ? "Y hex was ODD - can only paste to an ODD Y hex\n"
                           : "Y hex was EVEN - can only paste to an EVEN Y hex\n");
    return true;
}

void pasteSelection(int16_t x, int16_t y) {
    const PasteBuffer& b = gPasteBuffer;
    if (!b.full) return;
    // Rows must stay odd or even as they were copied: a block from row 5 aimed at row 8 goes to
    // row 9. A row pushed past the bottom this way is dropped by the onMap test below.
    if ((y & 1) != b.oddRow) {
        editorMessage(2000, "Y hex was out of synch - Target Y incremented\n");
        ++y;
    }
    for (int i = 0; i < b.columns; ++i)
        for (int j = 0; j < b.rows; ++j) {
            const int tx = x + i, ty = y + j;
            if (onMap(tx, ty)) putHex(b.hex[hexIndex(i, j)], hexIndex(tx, ty));
            // Removable objects standing on the target go too. Because this follows putHex,
            // finding one also clears the smoke and the damage flag just pasted.
            removeHexDamage(static_cast<int16_t>(tx), static_cast<int16_t>(ty));
        }
    buildEdgeOverlays();
    resetMapBorder();
    applyBuildingFootprints();
    rejoinLineFeatures();
}

void clearHexTerrain(int16_t x, int16_t y) {
    if (!onMap(x, y)) return;
    groundHex(hexIndex(x, y));
    removeHexDamage(x, y);
}

bool removeHexDamage(int16_t x, int16_t y) {
    if (!onMap(x, y)) return false;
    const int i = hexIndex(x, y);
    bool found = false;
    // The scan does not stop at the first match, as several objects can stand on one hex. Only x
    // changes in the record; frame stays, and clearRubbleFlag reads it by index.
    for (int k = kFirstRemovableObject; k < tqz::kMaxLoc; ++k) {
        LocRec& o = gLoc[k];
        if (o.x != x || o.y != y) continue;
        o.x = -1;
        gSmoke[i] = -1;
        gBlock[i].smoke = 0;
        gBlock[i].terrainFlags &= ~kHexDamageFlag;
        clearRubbleFlag(x, y, k);
        found = true;
    }
    return found;
}

void clearRubbleFlag(int16_t x, int16_t y, int32_t object) {
    if (!onMap(x, y) || object < 0 || object >= tqz::kMaxLoc) return;
    BlockRec& b = gBlock[hexIndex(x, y)];
    const int16_t shape = gLoc[object].frame;
    // The object's frame must lie in 1448 to 1464, both ends included, for the flag to go; with
    // 1465 the hex keeps it.
    if (b.terrainFlags != 0 && shape >= 1448 && shape <= 1464) b.terrainFlags &= ~kHexRubbleFlag;
}

void removeSelectionDamage() {
    if (!gSelection.complete) return;
    normaliseSelection();
    const EditorSelection& s = gSelection;
    for (int x = s.anchorX; x <= s.cornerX; ++x)
        for (int y = s.anchorY; y <= s.cornerY; ++y)
            removeHexDamage(static_cast<int16_t>(x), static_cast<int16_t>(y));
    applyBuildingFootprints();
}

void removeMapDamage() {
    // One pass over the objects does what a scan of every object for every hex does; the progress
    // line is drawn for each hex and shown once a column, so the screen keeps up with the work.
    for (int x = 0; x < gMaxX; ++x) {
        for (int y = 0; y < gMaxY; ++y) {
            fillEditorPane(kPaneMessage, 12);
            printTextAt(2, 2, "Checking hex %3.3d,%3.3d", x, y);
        }
        updateScreen();
    }
    for (int k = kFirstRemovableObject; k < tqz::kMaxLoc; ++k) {
        // Copied first, because removeHexDamage sets the record's x to -1. It takes other
        // removable objects on the same hex as well, and the onMap test then skips those when the
        // loop reaches them.
        const int16_t x = gLoc[k].x, y = gLoc[k].y;
        if (onMap(x, y)) removeHexDamage(x, y);
    }
    for (int k = tqz::kMaxUnits; k < tqz::kMaxLoc; ++k) {
        // editorLine updates the screen on each call, so progress is drawn for every tenth record
        // only.
        if (k % 10 == 0)
            editorLine(12, 2, 2, "Checking for surplus trenches %5.5d of %5.5d", k - 1000, 31000);
        gLoc[k].x = -1;
        gLoc[k].stackPlace = 0;
        gLoc[k].stackCount = 1;
    }
    buildEdgeOverlays();
    resetMapBorder();
    applyBuildingFootprints();
    rejoinLineFeatures();
    editorLine(12, 2, 2, "Task completed!");
    waitMilliseconds(2000);
}

void clearSelectionTerrain() {
    if (!gSelection.complete) return;
    normaliseSelection();
    const EditorSelection& s = gSelection;
    for (int x = s.anchorX; x <= s.cornerX; ++x)
        for (int y = s.anchorY; y <= s.cornerY; ++y) {
            if (!onMap(x, y)) continue;
            const int i = hexIndex(x, y);
            // Fields are cleared one by one, where groundHex replaces the whole record: this loop
            // leaves overlay, and with it the selection marks, as it was.
            BlockRec& b = gBlock[i];
            b.terrainFlags = 0;
            b.height = 0;
            b.coverHeight = 0;
            b.smoke = 0;
            gSmoke[i] = gRoad[i] = gRiver[i] = gPaved[i] = gField[i] = -1;
            gTerrain[i] = pickTerrainPicture(gGroundSet);
            gTerId[i] = static_cast<uint16_t>(gGroundSet);
        }
    // One pass over the objects replaces a removeHexDamage scan for each hex; the flags and smoke
    // that call would clear are already reset above.
    for (int k = kFirstRemovableObject; k < tqz::kMaxLoc; ++k) {
        const LocRec& o = gLoc[k];
        if (onMap(o.x, o.y) && o.x >= s.anchorX && o.x <= s.cornerX && o.y >= s.anchorY && o.y <= s.cornerY)
            gLoc[k].x = -1;
    }
    buildEdgeOverlays();
    resetMapBorder();
    applyBuildingFootprints();
}
