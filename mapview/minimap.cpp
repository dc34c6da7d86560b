#include "mapview/minimap.h"

#include <cstring>
#include <vector>

#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/sound.h"
#include "shell/text.h"
#include "state/prefs.h"
#include "state/state.h"

int16_t gMiniMapX = 0, gMiniMapY = 0;
int16_t gCurrentFormation = -1;
uint8_t gMiniMapReady = 0;

void initMiniMap() {
    gMiniMapReady = 1;
}

void resetMiniMap() {
    gMiniMapX = gMiniMapY = 0;
    gCurrentFormation = -1;
    gMiniMapReady = 0;
}

void requestMiniMapRefresh() {}

uint8_t miniMapColour(int x, int y) {
    const int i = hexIndex(x, y);
    const uint32_t f = gBlock[i].terrainFlags;
    const int h = gBlock[i].height;
    const int id = gTerId[i];
    const bool even = (x % 2 == 0) && (y % 2 == 0);
    uint8_t c = 24;
    if (f & kTerSwamp) c = 212;
    if (f & kTerHedgerow) c = 59;
    if (f & kTerSlope) c = 34;
    if (f & kTerField) c = (id >= 230 && id <= 245) ? 100 : 96;
    if (f & kTerMud) c = 140;
    if (f & kTerRough) c = 30;
    if (h > 9) c = 25;
    if (f & kTerTallGrass) c = 178;
    static constexpr int kSteps[8] = {19, 29, 39, 49, 59, 69, 79, 89};
    static constexpr uint8_t kHill[8] = {32, 33, 35, 36, 37, 38, 39, 43};
    for (int k = 7; k >= 0; --k)
        if (h > kSteps[k]) {
            c = kHill[k];
            break;
        }
    if (f & (kTerStream | kTerWater)) c = 127;
    if ((f & kTerStream) && h == -1) c = 240;
    if (gScenario.season == 2 && gScenario.month < 3 && id == 431) c = 9;
    if (f & (kTerPavedRoad | kTerStoneBridge)) c = 3;
    if (f & (kTerSecondaryRoad | kTerWoodBridge)) c = 146;
    if (f & kTerVolcanicSand) c = 191;
    if (f & kTerTrench) c = 148;
    if (f & (kTerRailway | kTerTramlines)) c = 1;
    if (f & kTerCityPaving) c = 6;
    if (id == 483) c = 5;
    if (id == 482) c = 35;
    if (id == 450) c = 31;
    if (id == 466) c = 19;
    if (f & (kTerStoneBuilding | kTerWoodBuilding)) c = 4;
    if ((f & kTerClear) && even) c = 78;
    if (f & kTerGrass) c = 31;
    if ((f & 0x2000000u) && even) c = 8;
    if ((f & kTerSnowdrifts) && even) c = 10;
    if ((f & kTerSoftSand) && even) c = 20;
    if (f & kTerImpassable) c = 89;
    if ((f & kTerTrees) && even) c = 210;
    return c;
}

namespace {

// The colours last worked out and the hexes they were worked out from. The mini-map is drawn far
// more often than the ground changes, so a hex is coloured again only when its terrain flags,
// height or terrain picture differ from those kept (or the winter test of the season changed).
struct ColourCache {
    BlockRec block[tqz::kHexCount];
    uint16_t id[tqz::kHexCount];
    uint8_t row[tqz::kMapRows][tqz::kMapCols]; // the colours row by row, as the surface takes them
    int w = -1, h = -1;
    bool winter = false;
    uint64_t generation = 0; // moves whenever a colour in row may have changed
};

ColourCache& colourCache() {
    static ColourCache c;
    return c;
}

bool winterIce() {
    return gScenario.season == 2 && gScenario.month < 3;
}

// Brings the kept colours of x < w, y < h up to date.
const ColourCache& cachedColours(int w, int h) {
    ColourCache& c = colourCache();
    const bool all = c.w != w || c.h != h || c.winter != winterIce();
    if (all) ++c.generation;
    c.w = w;
    c.h = h;
    c.winter = winterIce();
    const size_t n = h > 0 ? static_cast<size_t>(h) : 0;
    for (int x = 0; x < w; ++x) {
        const int i0 = hexIndex(x, 0);
        // A column's hexes lie together: most draws find every byte of it as kept.
        if (!all && std::memcmp(c.block + i0, gBlock + i0, n * sizeof(BlockRec)) == 0 &&
            std::memcmp(c.id + i0, gTerId + i0, n * sizeof(uint16_t)) == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            const int i = i0 + y;
            const BlockRec& kept = c.block[i];
            if (all || kept.terrainFlags != gBlock[i].terrainFlags || kept.height != gBlock[i].height ||
                c.id[i] != gTerId[i]) {
                c.row[y][x] = miniMapColour(x, y);
                if (!all) ++c.generation;
            }
        }
        std::memcpy(c.block + i0, gBlock + i0, n * sizeof(BlockRec));
        std::memcpy(c.id + i0, gTerId + i0, n * sizeof(uint16_t));
    }
    return c;
}

} // namespace

// The last mini-map drawn: its key and the pane as it left it. Every write below is of a value that
// does not depend on the pixel under it, so when the key is the same and the pane shows what that
// draw left, drawing again would change no pixel.
namespace {
KeptDraw gKeptMiniMap;
bool gMiniMapWasKept = false;
} // namespace

void drawMiniMap(int side, bool present) {
    if (!gMiniMapReady) return;
    if (gMiniMapY > gMaxY - kMiniMapRows) gMiniMapY = static_cast<int16_t>(gMaxY - kMiniMapRows);
    if (gMiniMapY < 0) gMiniMapY = 0;
    if (gMiniMapX < 0) gMiniMapX = 0;
    if (gMiniMapX > gMaxX - kMiniMapCols) gMiniMapX = static_cast<int16_t>(gMaxX - kMiniMapCols);
    const GfxPane* mini = paneFor(kPaneMiniMap);
    if (!mini) return;
    static KeptDrawKey key; // one thread draws
    key.n = 0;
    const bool keyed = key.putPane(mini);
    // A map narrower than the window leaves the window's origin left of column 0.
    const int sx = gMiniMapX < 0 ? 0 : gMiniMapX, tx = gMiniMapX < 0 ? -gMiniMapX : 0;
    const bool scratch = gScratchPane && gScratchSurface;
    key.put(scratch);
    if (scratch) {
        // The scratch surface is drawn at every call, as it always was: others may use it between.
        gfxBeginPresent(gScratchSurface, 0);
        gfxFillPane(gScratchPane, 0);
        uint8_t* px = gfxSurfacePixels(gScratchSurface);
        const int pitch = gfxSurfaceWidth(gScratchSurface);
        const int w = gMaxX < tqz::kMapCols ? gMaxX : tqz::kMapCols;
        const int h = gMaxY < tqz::kMapRows ? gMaxY : tqz::kMapRows;
        const bool rows = px && pitch >= tqz::kMapCols && gfxSurfaceHeight(gScratchSurface) >= tqz::kMapRows;
        if (rows) {
            const ColourCache& c = cachedColours(w, h);
            for (int y = 0; y < h && w > 0; ++y)
                std::memcpy(px + y * pitch, c.row[y], static_cast<size_t>(w));
            key.put(c.generation);
        }
        key.putPane(gScratchPane);
        key.put(rows);
        key.put(w);
        key.put(h);
        key.put(sx);
        key.put(tx);
        key.put(gMiniMapY);
        gfxEndPresent(gScratchSurface, 0);
    }
    const bool flags = gPref[PREF_OBJ_FLAGS] == 1;
    key.put(flags);
    if (flags) {
        key.put(gMiniMapX);
        key.put(gMiniMapY);
        key.put(gScenario.objectiveX);
        key.put(gScenario.objectiveY);
    }
    const int vx0 = gViewX - gMiniMapX, vy0 = gViewY - gMiniMapY;
    const int vx1 = gViewX + gViewCols - gMiniMapX, vy1 = gViewY + gViewRows - gMiniMapY;
    key.put(vx0);
    key.put(vy0);
    key.put(vx1);
    key.put(vy1);
    static std::vector<GfxBlockWrite> marks; // kept between draws for its size: at most one mark a unit
    size_t count = 0;
    if (side == 0 || side == 1) {
        int shown = side;
        if (gMapHooks.airDeliveryActive && gMapHooks.airDeliveryActive() && side == gSideControl)
            shown = 1 - side;
        const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
        // Held in locals: the pixel writes are calls the compiler cannot see through, so it would
        // load these globals again for every unit. No write below changes them.
        const int maxX = gMaxX, maxY = gMaxY, originX = gMiniMapX, originY = gMiniMapY;
        const int formation = gCurrentFormation;
        if (marks.size() < static_cast<size_t>(n)) marks.resize(static_cast<size_t>(n));
        for (int u = 0; u < n; ++u) {
            const UnitRec& unit = gUnit[u];
            const LocRec& l = gLoc[u];
            if (!unit.inUse || l.x < 0 || l.y < 0 || l.x >= maxX || l.y >= maxY) continue;
            if (unit.status > kStatusRouted) continue;
            if (l.owner != shown && l.hidden) continue;
            if (l.x < originX || l.y < originY) continue;
            const int mx = l.x - originX, my = l.y - originY;
            if (l.owner == shown) {
                if (unit.formation == formation)
                    marks[count++] = {mx, my, 2, 2, 10};
                else
                    marks[count++] = {mx, my, 1, 1, 14};
            } else {
                marks[count++] = {mx, my, 2, 1, 15};
            }
        }
    }
    key.put(count);
    key.put(marks.data(), count * sizeof(GfxBlockWrite));
    gMiniMapWasKept = keyed && keptDrawStands(gKeptMiniMap, key, *mini);
    if (!gMiniMapWasKept) {
        if (scratch) {
            gfxFillPane(mini, 0);
            gfxCopyPane(gScratchPane, sx, gMiniMapY, mini, tx, 0, -1);
        }
        if (flags)
            for (int i = 0; i < tqz::kObjectives; ++i)
                gfxFillRect(mini, gScenario.objectiveX[i] - gMiniMapX, gScenario.objectiveY[i] - gMiniMapY, 2, 2,
                            13);
        gfxLine(mini, vx0, vy0, vx0, vy1, 15);
        gfxLine(mini, vx0, vy0, vx1, vy0, 15);
        gfxLine(mini, vx1, vy0, vx1, vy1, 15);
        gfxLine(mini, vx0, vy1, vx1, vy1, 15);
        gfxFillRects(mini, marks.data(), count); // in unit order, as a later mark covers an earlier one
        keepDraw(gKeptMiniMap, key, keyed ? mini : nullptr);
    }
    if (present) updateScreenForPane(kPaneMiniMap);
}

bool miniMapDrawWasKept() {
    return gMiniMapWasKept;
}

bool handleMiniMapClick(int side, bool setCursor) {
    if (!gMouseLeft) return false;
    const int16_t* r = gPaneRects[kPaneMiniMap];
    if (gMouseX < r[0] || gMouseY < r[1] || gMouseX >= r[2] || gMouseY >= r[3]) return false;
    const int hx = gMouseX - r[0] + gMiniMapX, hy = gMouseY - r[1] + gMiniMapY;
    playClickSound();
    resetMouseState();
    if (setCursor) {
        gCursorX = static_cast<int16_t>(hx);
        gCursorY = static_cast<int16_t>(hy);
        gLastPick[0] = static_cast<int16_t>(hx);
        gLastPick[1] = static_cast<int16_t>(hy);
        gLastPick[2] = -1;
        gPickedUnit = -1;
    }
    centreMapView(hx, hy, false, side);
    return true;
}
