#pragma once
// The edit screen's rectangle selection, the paste buffer and the clearing and damage removal of
// hexes. They work on the terrain arrays and the map objects, never on units.
#include <cstdint>

#include "state/state.h"

struct EditorSelection {
    int16_t anchorX = -1, anchorY = -1;
    int16_t cornerX = -1, cornerY = -1;
    uint8_t active = 0;   // selection mode: the screen shows the selection list
    uint8_t complete = 0; // anchor and corner differ and the rectangle is marked
};
extern EditorSelection gSelection;

// One hex of the paste buffer.
struct PasteHex {
    int16_t terrain, river, road, paved, field, terId, smoke;
    BlockRec block;
    EdgeRec edge;
};
struct PasteBuffer {
    PasteHex hex[tqz::kHexCount];
    int16_t columns = -1, rows = -1;
    uint8_t oddColumn = 0, oddRow = 0;
    uint8_t full = 0;
};
extern PasteBuffer& gPasteBuffer;

// Hex state flags a damage removal clears.
inline constexpr uint32_t kHexDamageFlag = 0x2000;
inline constexpr uint32_t kHexRubbleFlag = 0x1000;
// Map objects from here on are taken off a cleaned hex.
inline constexpr int kFirstRemovableObject = 1201;

void clearSelection();
void setSelectionAnchor();
void setSelectionCorner();
void selectWholeMap();

void resetPasteBuffer();
bool copySelection(uint8_t cut);
void pasteSelection(int16_t x, int16_t y);

void clearHexTerrain(int16_t x, int16_t y);
bool removeHexDamage(int16_t x, int16_t y);
void clearRubbleFlag(int16_t x, int16_t y, int32_t object);
void removeSelectionDamage();
void removeMapDamage();
void clearSelectionTerrain();
