#include "mapview/mapdraw.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <type_traits>
#include <vector>

#include "mapview/maphooks.h"
#include "mapview/mapview.h"
#include "mapview/sprites.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "state/prefs.h"
#include "state/state.h"
#include "state/unit_classes.h"
#include "terrain/terrain.h"

IconShapeRec gIconSprites[kIconShapeCount];
uint8_t gShowMapLabels = 1;
uint8_t gShowSmokeLayer = 0;
uint8_t gHideDarkAndSmoke = 0;
uint8_t gDrawCircles = 0;
int16_t gEditedLabelSlot = -1;
int16_t gRememberedLabelSlot = -1;

namespace {
// A hex marked unseen is drawn dark unless the player asked to see dark and smoke hexes clear.
bool shownDark(int i) {
    return gBlock[i].overlay != 0 && !gHideDarkAndSmoke;
}
} // namespace

namespace {

// Sets that could not be had during the current redraw are not asked for again in it.
bool sMemoOn = false;
std::bitset<kTerrainSets> sTerrainMissing;
std::bitset<kIconSets> sSpriteMissing;
// The shapes of the sets' blocks during the current redraw (its number in `redraw`), while the set
// still holds the same block: thousands of draws ask for the same few sets.
struct ShapeMemo {
    uint32_t redraw = 0;
    const void* block = nullptr;
    GfxShape shape;
};
uint32_t sRedrawNo = 0;
std::vector<ShapeMemo> sTerrainMemo, sSpriteMemo;

GfxShape memoShape(std::vector<ShapeMemo>& memo, size_t set, const void* block) {
    if (!sMemoOn) return shapeOfBlock(block);
    ShapeMemo& m = memo[set];
    if (m.redraw != sRedrawNo || m.block != block) m = ShapeMemo{sRedrawNo, block, shapeOfBlock(block)};
    return m.shape;
}

constexpr int kShadowDx[6] = {0, 0, -1, -2, -2, -3};
constexpr int kShadowDy[6] = {1, 2, 4, 7, 8, 12};
constexpr int kUnitShadowDx[6] = {0, 0, 0, -1, -1, -2};
constexpr int kUnitShadowDy[6] = {0, 0, 1, 2, 2, 3};
constexpr int kDirFrameOffset[6] = {1, 2, 2, 1, 0, 0};
constexpr int kDirMirror[6] = {1, 1, -1, -1, -1, 1};

const GfxPane* mapPane() {
    return paneFor(gMapPane);
}

// The fixed rows of the icon table; every other icon's hull is 2n and its turret 2n + 1.
void fillIconSprites() {
    for (int i = 0; i < kIconShapeCount; ++i)
        gIconSprites[i] = {static_cast<int16_t>(2 * i), static_cast<int16_t>(2 * i + 1)};
    gIconSprites[4] = {8, -1};
    gIconSprites[23] = {700, -1};
    gIconSprites[54] = {1700, -1};
    gIconSprites[69] = {100, 101};
}

bool cellInDrawnRange(int cx, int cy) {
    return cx >= -1 && cx <= gViewCols + 1 && cy >= -1 && cy <= gViewRows + 1;
}

bool locOnMap(const LocRec& l) {
    return l.x >= 0 && l.y >= 0 && l.x < gMaxX && l.y < gMaxY;
}

bool visibleTo(const LocRec& l, int side) {
    return l.owner == side || !l.hidden;
}

int defaultMoveClass(int unit) {
    return gClassMovement[gUnit[unit].unitClass];
}

// ---- The kept terrain layers ------------------------------------------------------------------
// The terrain below the units (ground, edges, rivers, roads and their shadows) and the terrain drawn
// over the unit shadows (trees, roads in trees, buildings, the hex grid) read only the drawn cells'
// terrain, the view, the two colour tables, the grid preference and the terrain pictures. A redraw
// keeps both layers and the next one puts them back when none of these differs.

// What the terrain layers read of one drawn cell (no padding, so a whole array compares at once).
struct CellInputs {
    int32_t i;
    uint32_t flags;
    int16_t px, py, terrain, river, road, paved, field, edge[6];
    uint16_t terId;
    uint8_t dark, edgeCount;
    uint8_t zero[2]; // always 0: fills the record to its alignment
};
static_assert(std::has_unique_object_representations_v<CellInputs>);

// A terrain set the layers asked for: whether it could be had and the shape it was.
struct UsedSet {
    int set;
    bool had;
    GfxShape shape;
};
// Bytes of a used set that a drawn frame read (gfxFrameReadRanges), kept in TerrainLayers::bytes.
struct UsedBytes {
    size_t set; // index into TerrainLayers::sets
    size_t offset, length;
};

struct TerrainLayers {
    bool valid = false;
    int zoom = 0, viewX = 0, viewY = 0, cols = 0, rows = 0, hexSide = 0;
    uint8_t hideDark = 0;
    uint8_t shadowTab[256] = {}, darkTab[256] = {};
    std::vector<CellInputs> cells;
    std::vector<UsedSet> sets;
    std::vector<UsedBytes> read;
    std::vector<uint8_t> bytes;
    // guarded: `kept` is the pane after both layers, and the unit shadows spare what the upper one
    // wrote; otherwise it is the pane after the lower one, and the upper one is put after them.
    bool guarded = false;
    GfxKeptPane kept;
    GfxPaneOverlay over; // what the layers above the unit shadows write
};
TerrainLayers sLayers;
bool sLayersOn = true;
bool sLastKept = false;           // the last redraw put kept layers back
bool sRecording = false;          // the layers' draws note the sets and frames they use
std::vector<int32_t> sSetSlot;    // per set: index + 1 into sLayers.sets while recording, 0 none
std::vector<uint8_t> sFrameNoted; // per set and frame while recording
std::vector<int32_t> sFramesNoted;
std::vector<CellInputs> sCellsNow;

// terrainShapeSet, noting the set when the layers are being recorded.
bool layerShapeSet(int set, GfxShape* out) {
    const bool had = terrainShapeSet(set, out);
    if (sRecording && set >= 0 && set < kTerrainSets && sSetSlot[static_cast<size_t>(set)] == 0) {
        sLayers.sets.push_back(UsedSet{set, had, had ? *out : GfxShape{}});
        sSetSlot[static_cast<size_t>(set)] = static_cast<int32_t>(sLayers.sets.size());
    }
    return had;
}

// Notes the bytes a draw of frame `frame` of `set` reads, once a recording.
void noteLayerFrame(int set, GfxShape shape, int frame) {
    if (!sRecording) return;
    const size_t k = static_cast<size_t>(set) * kPicturesPerSet + static_cast<size_t>(frame);
    if (sFrameNoted[k]) return;
    sFrameNoted[k] = 1;
    sFramesNoted.push_back(static_cast<int32_t>(k));
    size_t ranges[3][2];
    const int n = gfxFrameReadRanges(shape, frame, ranges);
    const size_t slot = static_cast<size_t>(sSetSlot[static_cast<size_t>(set)] - 1);
    for (int r = 0; r < n; ++r) {
        sLayers.read.push_back(UsedBytes{slot, ranges[r][0], ranges[r][1]});
        sLayers.bytes.insert(sLayers.bytes.end(), shape.data + ranges[r][0],
                             shape.data + ranges[r][0] + ranges[r][1]);
    }
}

// Draws terrain picture code v at a cell's top-left pixel; false when it cannot be drawn.
bool drawTerrainPicture(int v, int px, int py, bool dark) {
    if (v < 0) return false;
    GfxShape shape;
    if (!layerShapeSet(v / kPicturesPerSet, &shape)) return false;
    const int frame = v % kPicturesPerSet;
    if (frame >= gfxFrameCount(shape)) return false;
    noteLayerFrame(v / kPicturesPerSet, shape, frame);
    if (dark)
        gfxDrawFrameTranslated(mapPane(), shape, frame, px, py);
    else
        gfxDrawFrame(mapPane(), shape, frame, px, py);
    return true;
}

template <typename F> void forEachDrawnCell(F f) {
    for (int cx = -1; cx <= gViewCols + 1; ++cx)
        for (int cy = -1; cy <= gViewRows + 1; ++cy) {
            int hx = 0, hy = 0, px = 0, py = 0;
            if (!viewCellInfo(cx, cy, &hx, &hy, &px, &py)) continue;
            f(hexIndex(hx, hy), px, py);
        }
}

void drawLocSprites(int k, int place, int count) {
    const LocRec& l = gLoc[k];
    const int cx = l.x - gViewX, cy = l.y - gViewY;
    drawObjectSprite(cx, cy, l.frame, l.hullDirection, place, count);
    drawObjectSprite(cx, cy, l.frame2, l.turretDirection, place, count);
}

// ---- The shown picture ------------------------------------------------------------------------
// A redraw over kept layers first lists the draws it would make over them (sprites, the overlay, the
// cursor). When the list, the kept layers and the bytes of every listed frame are those of the last
// redraw that drew its whole list, and nothing has been written to the pane since (gfxStampPane), the
// pane already shows what the draws would give, and nothing is drawn. Otherwise the kept layers are
// put back and the list drawn. A draw that cannot be listed (a label, the smoke) draws the list
// first and goes on plainly.

// One listed draw (no padding, so a whole list compares at once).
struct ListedDraw {
    const uint8_t* data; // the frame's shape (null: the kept overlay)
    size_t size;
    int32_t frame, x, y, scaleX, scaleY, angle, mode;
    uint8_t shadowTable; // the translation was the shadow table (else the dark one)
    uint8_t guarded;     // under the shadow guard
    uint8_t zero[2];     // always 0: fills the record to its alignment
};
static_assert(std::has_unique_object_representations_v<ListedDraw>);

// Bytes of a listed frame that its draw reads (gfxFrameReadRanges), kept in sShownBytes.
struct ListedBytes {
    const uint8_t* data;
    size_t offset, length;
};

bool sListing = false;              // draws go to sList, not to the pane
const GfxPane* sListPane = nullptr; // the pane they are for
bool sListShadowTable = false;      // the table selected now while listing
bool sListGuarded = false;          // the shadow guard is set now while listing
std::vector<ListedDraw> sList;
// What the pane showed after the last redraw that drew its whole list: its draws, the bytes of their
// frames, the layers under them (their recording number), the pane and its stamp (0: nothing shown).
std::vector<ListedDraw> sShownList;
std::vector<ListedBytes> sShownRead;
std::vector<uint8_t> sShownBytes;
uint64_t sLayersNo = 0, sShownLayersNo = 0;
const GfxPane* sShownPane = nullptr;
uint64_t sShownStamp = 0;
bool sLastShown = false; // the last redraw drew nothing: the pane showed its list

void selectTable(const uint8_t* table) {
    gfxSetTranslation(table);
    sListShadowTable = table == mapShadowTable();
}

void setShadowGuard(const GfxPane* pane, const GfxPaneOverlay* over) {
    gfxSetShadowGuard(pane, over);
    sListGuarded = over != nullptr;
}

// Draws the listed draws over the kept layers and stops listing; the tables and the guard are left
// as the listing left them.
void drawList() {
    if (!sListing) return;
    sListing = false;
    const GfxPane* pane = sListPane;
    const bool shadowTable = sListShadowTable, guarded = sListGuarded;
    gfxRestorePane(pane, sLayers.kept); // cannot fail: keptLayersHold found the pane as it was kept
    bool tableNow = shadowTable, guardNow = guarded;
    for (const ListedDraw& d : sList) {
        if (d.shadowTable != tableNow)
            selectTable((tableNow = d.shadowTable) ? mapShadowTable() : mapDarkTable());
        if (d.guarded != guardNow) setShadowGuard(pane, (guardNow = d.guarded) ? &sLayers.over : nullptr);
        if (!d.data)
            gfxDrawOverlay(pane, sLayers.over);
        else
            gfxDrawFrameEx(pane, GfxShape{d.data, d.size}, d.frame, d.x, d.y, d.scaleX, d.scaleY, d.angle,
                           static_cast<GfxDrawMode>(d.mode));
    }
    if (tableNow != shadowTable) selectTable(shadowTable ? mapShadowTable() : mapDarkTable());
    if (guardNow != guarded) setShadowGuard(pane, guarded ? &sLayers.over : nullptr);
}

// A frame draw of the map's sprites and cursor: listed while listing.
void frameDraw(GfxShape shape, int frame, int x, int y, int32_t scaleX, int32_t scaleY, int32_t angle,
               GfxDrawMode mode) {
    const GfxPane* pane = mapPane();
    if (sListing && pane != sListPane) drawList();
    if (!sListing) {
        gfxDrawFrameEx(pane, shape, frame, x, y, scaleX, scaleY, angle, mode);
        return;
    }
    sList.push_back(ListedDraw{shape.data,
                               shape.size,
                               frame,
                               x,
                               y,
                               scaleX,
                               scaleY,
                               angle,
                               mode,
                               static_cast<uint8_t>(sListShadowTable),
                               static_cast<uint8_t>(sListGuarded),
                               {0, 0}});
}

// The bytes the listed frames read, each frame once.
void readListedBytes(const std::vector<ListedDraw>& list, std::vector<ListedBytes>& read,
                     std::vector<uint8_t>& bytes) {
    read.clear();
    bytes.clear();
    // Most draws repeat one of a few frames: a small table of those seen skips the repeats.
    constexpr size_t kSeen = 1024;
    static std::vector<std::pair<const uint8_t*, int32_t>> seen(kSeen);
    std::fill(seen.begin(), seen.end(), std::pair<const uint8_t*, int32_t>{nullptr, -1});
    for (const ListedDraw& d : list) {
        if (!d.data) continue;
        const uint64_t h = (reinterpret_cast<uintptr_t>(d.data) ^ (uint64_t(uint32_t(d.frame)) << 40)) *
                           0x9E3779B97F4A7C15ull;
        auto& slot = seen[static_cast<size_t>(h >> 54)];
        if (slot.first == d.data && slot.second == d.frame) continue;
        slot = {d.data, d.frame};
        size_t ranges[3][2];
        const int n = gfxFrameReadRanges(GfxShape{d.data, d.size}, d.frame, ranges);
        for (int r = 0; r < n; ++r) {
            read.push_back(ListedBytes{d.data, ranges[r][0], ranges[r][1]});
            bytes.insert(bytes.end(), d.data + ranges[r][0], d.data + ranges[r][0] + ranges[r][1]);
        }
    }
}

bool shownBytesHold() {
    const uint8_t* b = sShownBytes.data();
    for (const ListedBytes& r : sShownRead) {
        if (r.length != 0 && std::memcmp(r.data + r.offset, b, r.length) != 0) return false;
        b += r.length;
    }
    return true;
}

bool sameDraw(const ListedDraw& a, const ListedDraw& b) {
    return std::memcmp(&a, &b, sizeof(ListedDraw)) == 0;
}

// A box, in surface coordinates, that holds every pixel a listed frame draw may write, clipped to the
// pane's clip (empty when it writes nothing there).
// Reaches found during one drawListChanges (the frames' bytes do not change within it): thousands of
// draws share a few frames and scales. slot.data null: empty.
struct ReachMemo {
    const uint8_t* data;
    size_t size;
    int32_t frame, scaleX, scaleY;
    int64_t reach;
};
std::vector<ReachMemo> sReachMemo(256);

GfxRect drawBox(const ListedDraw& d, const GfxPaneGeometry& g) {
    const uint64_t h = (reinterpret_cast<uintptr_t>(d.data) ^ uint64_t(uint32_t(d.frame)) << 40 ^
                        uint64_t(uint32_t(d.scaleX)) << 8 ^ uint64_t(uint32_t(d.scaleY)) << 24) *
                       0x9E3779B97F4A7C15ull;
    ReachMemo& m = sReachMemo[static_cast<size_t>(h >> 56)];
    if (m.data != d.data || m.size != d.size || m.frame != d.frame || m.scaleX != d.scaleX ||
        m.scaleY != d.scaleY)
        m = ReachMemo{d.data,   d.size,
                      d.frame,  d.scaleX,
                      d.scaleY, gfxFrameDrawReach(GfxShape{d.data, d.size}, d.frame, d.scaleX, d.scaleY)};
    const int64_t r = m.reach;
    if (r < 0) return GfxRect{};
    const int64_t hx = g.ox + d.x, hy = g.oy + d.y;
    const int64_t x0 = std::max<int64_t>(hx - r, g.cx0), x1 = std::min<int64_t>(hx + r, g.cx1);
    const int64_t y0 = std::max<int64_t>(hy - r, g.cy0), y1 = std::min<int64_t>(hy + r, g.cy1);
    if (x0 > x1 || y0 > y1) return GfxRect{};
    return GfxRect{int(x0), int(y0), int(x1), int(y1)};
}

bool meets(const GfxRect& a, const GfxRect& b) {
    return !a.empty() && !b.empty() && a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// When the pane shows the last drawn list over the kept layers, draws again only where the new list
// differs from it: the kept layers go back in the boxes of the draws that differ (those of the old
// list and of the new, between their common start and end), and every draw that reaches a box is
// drawn clipped to it. Elsewhere the same draws as before reach each pixel, in the same order. False
// (nothing drawn) when that cannot be done or would not pay.
bool drawListChanges() {
    const GfxPane* pane = sListPane;
    GfxPaneGeometry g;
    if (!(sShownStamp != 0 && sShownPane == pane && sShownLayersNo == sLayersNo &&
          gfxPaneUnchangedSince(pane, sShownStamp) && shownBytesHold() && gfxPaneGeometryOf(pane, &g)))
        return false;
    const std::vector<ListedDraw>&a = sShownList, &b = sList;
    std::fill(sReachMemo.begin(), sReachMemo.end(), ReachMemo{});
    for (const std::vector<ListedDraw>* l : {&a, &b})
        for (const ListedDraw& d : *l)
            if (!d.data) return false; // the overlay writes the whole pane
    // The draws that differ: of lists of one length, those at the same place that differ (a draw
    // the same as before reaches the same pixels at the same place in the order); else all between
    // the common start and the common end.
    size_t pre = 0, suf = 0;
    while (pre < a.size() && pre < b.size() && sameDraw(a[pre], b[pre]))
        ++pre;
    while (suf < a.size() - pre && suf < b.size() - pre &&
           sameDraw(a[a.size() - 1 - suf], b[b.size() - 1 - suf]))
        ++suf;
    constexpr size_t kMaxBoxes = 32;
    static std::vector<GfxRect> damage;
    damage.clear();
    int64_t area = 0;
    for (const std::vector<ListedDraw>* l : {&a, &b})
        for (size_t k = pre; k + suf < l->size(); ++k) {
            if (a.size() == b.size() && sameDraw(a[k], b[k])) continue;
            const GfxRect r = drawBox((*l)[k], g);
            if (r.empty()) continue;
            if (damage.size() == kMaxBoxes) return false;
            damage.push_back(r);
            area += int64_t(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
        }
    if (area * 4 > int64_t(g.cx1 - g.cx0 + 1) * (g.cy1 - g.cy0 + 1)) return false;
    sListing = false;
    const bool shadowTable = sListShadowTable, guarded = sListGuarded;
    bool tableNow = shadowTable, guardNow = guarded;
    static std::vector<GfxRect> boxes;
    boxes.resize(b.size());
    for (size_t k = 0; k < b.size(); ++k)
        boxes[k] = drawBox(b[k], g);
    for (const GfxRect& r : damage) {
        gfxRestorePaneRect(pane, sLayers.kept, r);
        // The same draws through a pane of just this box: the same hot spots on the surface.
        const GfxPane clip{pane->surface, r.x0, r.y0, r.x1, r.y1};
        for (size_t k = 0; k < b.size(); ++k) {
            if (!meets(boxes[k], r)) continue;
            const ListedDraw& d = b[k];
            if (d.shadowTable != tableNow)
                selectTable((tableNow = d.shadowTable) ? mapShadowTable() : mapDarkTable());
            if (d.guarded != guardNow) setShadowGuard(pane, (guardNow = d.guarded) ? &sLayers.over : nullptr);
            gfxDrawFrameEx(&clip, GfxShape{d.data, d.size}, d.frame, int(g.ox + d.x - r.x0),
                           int(g.oy + d.y - r.y0), d.scaleX, d.scaleY, d.angle,
                           static_cast<GfxDrawMode>(d.mode));
        }
    }
    if (tableNow != shadowTable) selectTable(shadowTable ? mapShadowTable() : mapDarkTable());
    if (guardNow != guarded) setShadowGuard(pane, guarded ? &sLayers.over : nullptr);
    return true;
}

// Ends the listing of a redraw: nothing to draw when the pane shows the list already, else draws it
// (only where it changed, when it can).
void endListing() {
    if (!sListing) return;
    const GfxPane* pane = sListPane;
    if (sShownStamp != 0 && sShownPane == pane && sShownLayersNo == sLayersNo &&
        gfxPaneUnchangedSince(pane, sShownStamp) && sList.size() == sShownList.size() &&
        (sList.empty() || // an empty list has no data to compare
         std::memcmp(sList.data(), sShownList.data(), sList.size() * sizeof(ListedDraw)) == 0) &&
        shownBytesHold()) {
        sListing = false;
        sLastShown = true;
        return;
    }
    if (!drawListChanges()) drawList();
    std::swap(sShownList, sList);
    readListedBytes(sShownList, sShownRead, sShownBytes);
    sShownLayersNo = sLayersNo;
    sShownPane = pane;
    sShownStamp = gfxStampPane(pane);
}

} // namespace

const uint8_t* mapShadowTable() {
    return gFlatTable;
}
const uint8_t* mapDarkTable() {
    return gRemapTable;
}

bool terrainShapeSet(int set, GfxShape* out) {
    if (set < 0 || set >= kTerrainSets) return false;
    const int z = (gZoom >= 0 && gZoom < kZoomLevels) ? gZoom : 4;
    if (!gTerrainCells[z][set]) {
        if (sMemoOn && sTerrainMissing[static_cast<size_t>(set)]) return false;
        drawList(); // making the set may drop a cached block that a listed draw reads
        if (!buildTerrainShapeSet(set) || !gTerrainCells[z][set]) {
            if (sMemoOn) sTerrainMissing[static_cast<size_t>(set)] = true;
            return false;
        }
    }
    *out = memoShape(sTerrainMemo, static_cast<size_t>(set), gTerrainCells[z][set]);
    return out->data != nullptr;
}

bool spriteShapeSet(int set, GfxShape* out) {
    if (set < 0 || set >= kIconSets) return false;
    if (!gIconCells[set]) {
        if (sMemoOn && sSpriteMissing[static_cast<size_t>(set)]) return false;
        drawList(); // loading the set may drop a cached block that a listed draw reads
        if (gIconGroup < 0 || !loadCachedBlock(gIconGroup, set) || !gIconCells[set]) {
            if (sMemoOn) sSpriteMissing[static_cast<size_t>(set)] = true;
            return false;
        }
    }
    *out = memoShape(sSpriteMemo, static_cast<size_t>(set), gIconCells[set]);
    return out->data != nullptr;
}

void spriteAnchor(int px, int py, int place, int count, int* x, int* y) {
    const int W = hexColumnStep();
    if (place < 0) place = 0;
    if (count < 1) count = 1;
    *x = px + (W + 1) / 2;
    *y = py + (W + 1) * (place + 1) / (count + 1);
}

void drawObjectSprite(int cx, int cy, int code, int direction, int place, int count) {
    if (!cellInDrawnRange(cx, cy) || code < 0) return;
    int hx = 0, hy = 0, px = 0, py = 0;
    if (!viewCellInfo(cx, cy, &hx, &hy, &px, &py)) return;
    GfxShape shape;
    if (!spriteShapeSet(code / 100, &shape)) return;
    int frame = code % 100;
    if (frame >= gfxFrameCount(shape)) return;
    int mirror = 1;
    if (direction >= 0 && direction <= 5) {
        frame += kDirFrameOffset[direction];
        mirror = kDirMirror[direction];
    }
    int x = 0, y = 0;
    spriteAnchor(px, py, place, count, &x, &y);
    frameDraw(shape, frame, x, y, mirror * gSpriteScale, gSpriteScale, 0, GFX_DRAW_PLAIN);
}

namespace {
void drawUnitSpriteMode(int cx, int cy, int code, int facing, int place, int count, int dx, int dy,
                        GfxDrawMode mode) {
    if (!cellInDrawnRange(cx, cy) || code < 0) return;
    int hx = 0, hy = 0, px = 0, py = 0;
    if (!viewCellInfo(cx, cy, &hx, &hy, &px, &py)) return;
    const int c = code + 1;
    GfxShape shape;
    if (!spriteShapeSet(c / 100, &shape)) return;
    const int frame = c % 100;
    if (frame >= gfxFrameCount(shape)) return;
    int32_t sx = gSpriteScale;
    if (facing > 90 && facing < 270) {
        sx = -sx;
        facing += 180;
    }
    int x = 0, y = 0;
    spriteAnchor(px, py, place, count, &x, &y);
    frameDraw(shape, frame, x + dx, y + dy, sx, gSpriteScale, facing * 10, mode);
}
} // namespace

void drawUnitSprite(int cx, int cy, int code, int facing, int place, int count) {
    drawUnitSpriteMode(cx, cy, code, facing, place, count, 0, 0, GFX_DRAW_PLAIN);
}

void drawUnitSpriteShadow(int cx, int cy, int code, int facing, int place, int count, int dx, int dy) {
    drawUnitSpriteMode(cx, cy, code, facing, place, count, dx, dy, GFX_DRAW_SHADOW);
}

void drawPictureLayer(const int16_t* layer, uint32_t mask) {
    forEachDrawnCell([&](int i, int px, int py) {
        if (mask != kAllHexes && (gBlock[i].terrainFlags & mask) == 0) return;
        drawTerrainPicture(layer[i], px, py, shownDark(i));
    });
}

void drawLayerShadows(const int16_t* layer, uint32_t mask) {
    const int z = (gZoom >= 0 && gZoom < kZoomCount) ? gZoom : 4;
    forEachDrawnCell([&](int i, int px, int py) {
        if ((gBlock[i].terrainFlags & mask) == 0) return;
        const int v = layer[i];
        if (v < 0) return;
        GfxShape shape;
        if (!layerShapeSet(v / kPicturesPerSet, &shape)) return;
        const int frame = v % kPicturesPerSet;
        if (frame >= gfxFrameCount(shape)) return;
        noteLayerFrame(v / kPicturesPerSet, shape, frame);
        gfxDrawFrameEx(mapPane(), shape, frame, px + kShadowDx[z], py + kShadowDy[z], 65536, 65536, 0,
                       GFX_DRAW_SHADOW);
    });
}

void drawEdgeOverlays() {
    // Level by level, each in the order of the drawn cells: one walk over the view sorts the cells
    // that have overlays into their levels.
    struct Cell {
        int i, px, py;
    };
    static std::vector<Cell> cells;
    static std::vector<uint8_t> levels;
    cells.clear();
    levels.clear();
    int perLevel[17] = {};
    forEachDrawnCell([&](int i, int px, int py) {
        const int id = gTerId[i];
        if (id >= kTerrainTypeCount || gEdge[i].count == 0) return;
        const int level = gTerrainTypes[static_cast<size_t>(id)].level;
        if (level < 0 || level > 15) return;
        cells.push_back(Cell{i, px, py});
        levels.push_back(static_cast<uint8_t>(level));
        ++perLevel[level + 1];
    });
    for (int p = 1; p <= 16; ++p)
        perLevel[p] += perLevel[p - 1];
    static std::vector<Cell> sorted;
    sorted.resize(cells.size());
    for (size_t c = 0; c < cells.size(); ++c)
        sorted[static_cast<size_t>(perLevel[levels[c]]++)] = cells[c];
    for (const Cell& c : sorted) {
        const EdgeRec& e = gEdge[c.i];
        const int n = e.count > 6 ? 6 : e.count;
        for (int k = 0; k < n; ++k) {
            if (e.code[k] < 0) continue;
            if (!drawTerrainPicture(e.code[k], c.px, c.py, shownDark(c.i))) break;
        }
    }
}

void drawHexOutline(int px, int py, int colour) {
    const int z = (gZoom >= 0 && gZoom < kZoomCount) ? gZoom : 4;
    const uint8_t* o = kHexOutline[z];
    for (int e = 0; e < 6; ++e)
        gfxLine(mapPane(), px + o[e * 4], py + o[e * 4 + 1], px + o[e * 4 + 2], py + o[e * 4 + 3], colour);
}

void drawHexGrid() {
    if (gPref[PREF_HEX_SIDE] != 1 || gZoom <= 0) return;
    forEachDrawnCell([&](int, int px, int py) { drawHexOutline(px, py, 0); });
}

void drawMapObjects(int side) {
    const bool editor = gMapHooks.editorMode && gMapHooks.editorMode();
    for (int k = tqz::kLocObstacleBase; k < tqz::kMaxLoc; ++k) {
        const LocRec& l = gLoc[k];
        if (!locOnMap(l) || (!editor && !visibleTo(l, side))) continue;
        drawLocSprites(k, 0, 1);
    }
    for (int k = tqz::kLocDragonBase; k < tqz::kLocMissionBase; ++k) {
        const LocRec& l = gLoc[k];
        if (locOnMap(l) && visibleTo(l, side)) drawLocSprites(k, 0, 1);
    }
    if (gPref[PREF_OBJ_FLAGS] == 1)
        for (int k = tqz::kLocFlagBase; k < tqz::kLocDragonBase; ++k) {
            const LocRec& l = gLoc[k];
            if (locOnMap(l) && visibleTo(l, side)) drawLocSprites(k, 0, 1);
        }
}

void drawGroundUnitsAndMarkers(int side) {
    const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    for (int u = 0; u < n; ++u) {
        const LocRec& l = gLoc[u];
        if (!locOnMap(l) || !visibleTo(l, side) || defaultMoveClass(u) >= kMoveAircraft) continue;
        const int cx = l.x - gViewX, cy = l.y - gViewY;
        drawUnitSprite(cx, cy, l.frame, gUnit[u].hullBearing, l.stackPlace, l.stackCount);
        drawUnitSprite(cx, cy, l.frame2, gUnit[u].turretBearing, l.stackPlace, l.stackCount);
    }
    for (int u = 0; u < n; ++u) {
        const LocRec& l = gLoc[tqz::kLocEffectBase + u];
        if (locOnMap(l)) drawLocSprites(tqz::kLocEffectBase + u, gLoc[u].stackPlace, gLoc[u].stackCount);
    }
    for (int k = tqz::kLocMissionBase; k < tqz::kLocNationBase; ++k) {
        const LocRec& l = gLoc[k];
        if (locOnMap(l) && visibleTo(l, side))
            drawObjectSprite(l.x - gViewX, l.y - gViewY, l.frame, l.hullDirection, 0, 1);
    }
    if (side == 0 || side == 1)
        for (int i = 0; i < tqz::kPriTargets; ++i) {
            const PriorityTargetRec& p = gPri[side][i];
            if (p.active && p.shown) drawObjectSprite(p.x - gViewX, p.y - gViewY, 1805 + i, 0, 0, 1);
        }
    if (gPref[PREF_ID_TAG] == 1)
        for (int u = 0; u < tqz::kMaxUnits; ++u) {
            const LocRec& l = gLoc[tqz::kLocNationBase + u];
            if (!locOnMap(l) || !visibleTo(l, side) || gUnit[u].status > kStatusRouted) continue;
            drawObjectSprite(l.x - gViewX, l.y - gViewY, l.frame, l.hullDirection, 0, 1);
        }
}

void drawAircraft(int side) {
    const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    for (int u = 0; u < n; ++u) {
        const LocRec& l = gLoc[u];
        if (!locOnMap(l) || !visibleTo(l, side) || defaultMoveClass(u) != kMoveAircraft) continue;
        const int cx = l.x - gViewX, cy = l.y - gViewY;
        drawUnitSprite(cx, cy, l.frame, gUnit[u].hullBearing, 0, 1);
        drawUnitSprite(cx, cy, l.frame2, gUnit[u].turretBearing, 0, 1);
    }
}

void drawUnitShadows(int side) {
    const int z = (gZoom >= 0 && gZoom < kZoomCount) ? gZoom : 4;
    selectTable(mapShadowTable());
    const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    for (int u = 0; u < n; ++u) {
        const LocRec& l = gLoc[u];
        if (!locOnMap(l) || !visibleTo(l, side) || defaultMoveClass(u) > kMoveAmphibious) continue;
        const int cx = l.x - gViewX, cy = l.y - gViewY;
        drawUnitSpriteShadow(cx, cy, l.frame, gUnit[u].hullBearing, l.stackPlace, l.stackCount,
                             kUnitShadowDx[z], kUnitShadowDy[z]);
        drawUnitSpriteShadow(cx, cy, l.frame2, gUnit[u].turretBearing, l.stackPlace, l.stackCount,
                             kUnitShadowDx[z], kUnitShadowDy[z]);
    }
    selectTable(mapDarkTable());
}

void drawAircraftShadows(int side) {
    selectTable(mapShadowTable());
    const int n = gUnitCount < tqz::kMaxUnits ? gUnitCount : tqz::kMaxUnits;
    for (int u = 0; u < n; ++u) {
        const LocRec& l = gLoc[u];
        if (!locOnMap(l) || !visibleTo(l, side) || defaultMoveClass(u) != kMoveAircraft) continue;
        if (l.elevation <= 0 || gUnit[u].status >= kStatusDestroyed) continue;
        const int dx = gZoom * (-l.elevation) / 20 - 1;
        const int dy = (l.elevation - gBlock[hexIndex(l.x, l.y)].height) * gZoom / 8 + 1;
        const int cx = l.x - gViewX, cy = l.y - gViewY;
        drawUnitSpriteShadow(cx, cy, l.frame, gUnit[u].hullBearing, 0, 1, dx, dy);
        drawUnitSpriteShadow(cx, cy, l.frame2, gUnit[u].turretBearing, 0, 1, dx, dy);
    }
    selectTable(mapDarkTable());
}

void drawMapLabels() {
    if (!gShowMapLabels) return;
    const int32_t savedPane = gCurrentPane;
    const int16_t savedBg = gTextBackground;
    const GfxFont savedFont = gCurrentFont;
    const uint8_t savedInk = gTextColours[0].c[9];
    setTableInk(0, gScenario.season == 2 ? 14 : 10);
    gTextBackground = -1;
    if (gFonts[kSpFont1].data) selectFont(gFonts[kSpFont1]);
    gCurrentPane = gMapPane;
    const int half = (hexColumnStep() + 1) / 2;
    for (int x = gViewX < 0 ? 0 : gViewX; x < gMaxX; ++x)
        for (int y = gViewY < 0 ? 0 : gViewY; y < gMaxY; ++y) {
            const int label = gBlock[hexIndex(x, y)].label;
            if (label <= 0 || label >= tqz::kMapTextCount) continue;
            int px = 0, py = 0;
            hexToViewPixel(x - gViewX, y - gViewY, &px, &py);
            px += half;
            py += half;
            char text[tqz::kMapTextLen + 1];
            for (int i = 0; i < tqz::kMapTextLen; ++i)
                text[i] = gMapText[label][i];
            text[tqz::kMapTextLen] = 0;
            drawList(); // a label is drawn plainly, over what is listed before it
            printCentred(px, py, px, py, "%s", text);
        }
    setTableInk(0, savedInk);
    gTextBackground = savedBg;
    if (savedFont.data) selectFont(savedFont);
    gCurrentPane = savedPane;
}

void drawHexCursor() {
    if (gHideHexCursor) return;
    const int cx = gCursorX - gViewX, cy = gCursorY - gViewY;
    if (!cellInDrawnRange(cx, cy)) return;
    GfxShape shape;
    if (gCursorShape < 0 || !terrainShapeSet(gCursorShape / kPicturesPerSet, &shape)) return;
    const int frame = gCursorShape % kPicturesPerSet;
    int px = 0, py = 0;
    hexToViewCentre(cx, cy, &px, &py);
    frameDraw(shape, frame, px, py, 65536, 65536, 0, GFX_DRAW_PLAIN);
}

namespace {

// The inputs of the drawn cells now, in the order of the drawn cells.
void readCellInputs(std::vector<CellInputs>& out) {
    out.clear();
    forEachDrawnCell([&](int i, int px, int py) {
        CellInputs c{};
        c.i = i;
        c.flags = gBlock[i].terrainFlags;
        c.px = static_cast<int16_t>(px);
        c.py = static_cast<int16_t>(py);
        c.terrain = gTerrain[i];
        c.river = gRiver[i];
        c.road = gRoad[i];
        c.paved = gPaved[i];
        c.field = gField[i];
        for (int k = 0; k < 6; ++k)
            c.edge[k] = gEdge[i].code[k];
        c.terId = gTerId[i];
        c.dark = shownDark(i) ? 1 : 0;
        c.edgeCount = gEdge[i].count;
        out.push_back(c);
    });
}

bool sameCells(const std::vector<CellInputs>& a, const std::vector<CellInputs>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CellInputs)) == 0;
}

// The view, the grid preference and the colour tables the layers were drawn with.
bool sameSettings(const TerrainLayers& l) {
    return l.zoom == gZoom && l.viewX == gViewX && l.viewY == gViewY && l.cols == gViewCols &&
           l.rows == gViewRows && l.hexSide == gPref[PREF_HEX_SIDE] && l.hideDark == gHideDarkAndSmoke &&
           l.guarded == gfxShadowGuardIsCheap() && std::memcmp(l.shadowTab, mapShadowTable(), 256) == 0 &&
           std::memcmp(l.darkTab, mapDarkTable(), 256) == 0;
}

void takeSettings(TerrainLayers& l) {
    l.zoom = gZoom;
    l.viewX = gViewX;
    l.viewY = gViewY;
    l.cols = gViewCols;
    l.rows = gViewRows;
    l.hexSide = gPref[PREF_HEX_SIDE];
    l.hideDark = gHideDarkAndSmoke;
    l.guarded = gfxShadowGuardIsCheap();
    std::memcpy(l.shadowTab, mapShadowTable(), 256);
    std::memcpy(l.darkTab, mapDarkTable(), 256);
}

// Whether the kept layers are what drawing them now would give. Asks for each used set as the draws
// would (a set dropped from the cache is loaded again, one that was missing is tried again).
bool keptLayersHold(const GfxPane* pane) {
    const TerrainLayers& l = sLayers;
    GfxPaneGeometry g;
    if (!l.valid || !sameSettings(l) || !gfxPaneGeometryOf(pane, &g) || !(g == l.kept.at) ||
        !sameCells(sCellsNow, l.cells))
        return false;
    for (const UsedSet& u : l.sets) {
        GfxShape now;
        const bool had = terrainShapeSet(u.set, &now);
        if (had != u.had || (had && (now.data != u.shape.data || now.size != u.shape.size))) return false;
    }
    const uint8_t* b = l.bytes.data();
    for (const UsedBytes& r : l.read) {
        if (std::memcmp(l.sets[r.set].shape.data + r.offset, b, r.length) != 0) return false;
        b += r.length;
    }
    return true;
}

// Below the units: the fill, the ground, edges, rivers, roads and buildings with their shadows.
void drawLayersBelowUnits(const GfxPane* pane) {
    gfxFillPane(pane, 0);
    selectTable(mapDarkTable());
    drawPictureLayer(gTerrain, kAllHexes);
    drawEdgeOverlays();
    drawPictureLayer(gRiver, kAllHexes);
    selectTable(mapShadowTable());
    drawLayerShadows(gPaved, 0xE08);
    drawLayerShadows(gRoad, 0xD08);
    selectTable(mapDarkTable());
    drawPictureLayer(gRoad, kTerSlope | kTerStream | kTerSecondaryRoad | kTerWoodBridge | kTerSwamp |
                                kTerWater | kTerRailway | kTerTramlines);
    drawPictureLayer(gPaved, 0xE8A);
    selectTable(mapShadowTable());
    drawLayerShadows(gField, kTerTrees);
    drawLayerShadows(gPaved, kTerStoneBuilding | kTerWoodBuilding);
    selectTable(mapDarkTable());
}

// Over the unit shadows: trees, roads in trees, buildings and the grid. Plain and translated draws
// only, so what they write does not depend on what lies under it.
void drawLayersOverShadows() {
    drawPictureLayer(gField, kAllHexes);
    drawPictureLayer(gRoad, kTerTrees);
    drawPictureLayer(gPaved, kAllHexes);
    drawHexGrid();
}

// Draws both layers once more, noting what they read, and keeps them; the pane is left as kept (false:
// nothing kept, and the pane is to be drawn again).
void recordLayers(const GfxPane* pane) {
    TerrainLayers& l = sLayers;
    l.valid = false;
    ++sLayersNo;
    l.sets.clear();
    l.read.clear();
    l.bytes.clear();
    takeSettings(l);
    l.cells = sCellsNow;
    sSetSlot.assign(kTerrainSets, 0);
    if (sFrameNoted.empty()) sFrameNoted.assign(static_cast<size_t>(kTerrainSets) * kPicturesPerSet, 0);
    sRecording = true;
    drawLayersBelowUnits(pane);
    static GfxKeptPane below, over0, over255;
    const bool kept = gfxKeepPane(pane, &below);
    gfxFillPane(pane, 0);
    drawLayersOverShadows();
    gfxKeepPane(pane, &over0);
    gfxFillPane(pane, 255);
    drawLayersOverShadows();
    gfxKeepPane(pane, &over255);
    sRecording = false;
    for (int32_t k : sFramesNoted)
        sFrameNoted[static_cast<size_t>(k)] = 0;
    sFramesNoted.clear();
    const bool made = gfxOverlayFromPair(over0, over255, &l.over);
    l.valid = kept && made && gfxRestorePane(pane, below);
    if (l.valid && l.guarded)
        l.valid = gfxDrawOverlay(pane, l.over) && gfxKeepPane(pane, &l.kept);
    else if (l.valid)
        std::swap(l.kept, below);
}

} // namespace

void dropKeptMapLayers() {
    sLayers.valid = false;
    ++sLayersNo;
    sCellsNow.clear();
    sShownStamp = 0;
}

bool mapLayersWereKept() {
    return sLastKept;
}

bool mapRedrawWasShown() {
    return sLastShown;
}

void keepMapLayers(bool on) {
    sLayersOn = on;
    dropKeptMapLayers();
}

void redrawMap(bool present, int side) {
    if (!gScreenOutputOn) return;
    while (animationActive())
        runSpriteAnimation();
    if (gMapHooks.recorderOn && gMapHooks.recorderOn() && gMapHooks.recordViewOrigin)
        gMapHooks.recordViewOrigin();
    const GfxPane* pane = mapPane();
    if (!pane) return;
    sMemoOn = true;
    sTerrainMissing.reset();
    sSpriteMissing.reset();
    if (sTerrainMemo.empty()) {
        sTerrainMemo.resize(kTerrainSets);
        sSpriteMemo.resize(kIconSets);
    }
    if (++sRedrawNo == 0) { // wrapped: no memo may claim the new number
        std::fill(sTerrainMemo.begin(), sTerrainMemo.end(), ShapeMemo{});
        std::fill(sSpriteMemo.begin(), sSpriteMemo.end(), ShapeMemo{});
        sRedrawNo = 1;
    }
    // The layers are kept once a view holds still for two redraws; while it scrolls each redraw
    // draws them plainly.
    bool kept = false;
    if (sLayersOn) {
        static std::vector<CellInputs> last;
        std::swap(last, sCellsNow);
        readCellInputs(sCellsNow);
        if (keptLayersHold(pane)) {
            // The layers go back when the list is drawn (endListing), or not at all when the pane
            // shows the list already. keptLayersHold found the kept pane and the overlay valid and
            // of this pane's geometry, so neither the restore nor the overlay nor the guard fails.
            kept = true;
            sListing = true;
            sListPane = pane;
            sList.clear();
        } else if (sameCells(last, sCellsNow)) {
            recordLayers(pane);
            kept = sLayers.valid;
        }
    }
    if (!sListing) sShownStamp = 0; // what the pane shows is drawn plainly now
    // Guarded, the pane holds both layers already and the unit shadows spare what the upper one
    // wrote: the same pixels as the shadows drawn between the two.
    if (kept) {
        selectTable(mapDarkTable());
        if (sLayers.guarded) setShadowGuard(pane, &sLayers.over);
    }
    if (!kept) drawLayersBelowUnits(pane);
    sLastKept = kept;
    sLastShown = false;
    drawUnitShadows(side);
    if (kept && sLayers.guarded)
        setShadowGuard(pane, nullptr);
    else if (kept && sListing)
        sList.push_back(ListedDraw{nullptr,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<uint8_t>(sListShadowTable),
                                   static_cast<uint8_t>(sListGuarded),
                                   {0, 0}}); // the overlay
    else if (!kept || !gfxDrawOverlay(pane, sLayers.over))
        drawLayersOverShadows();
    drawMapObjects(side);
    drawGroundUnitsAndMarkers(side);
    drawAircraftShadows(side);
    drawAircraft(side);
    drawMapLabels();
    if (gShowSmokeLayer == 1 && !gHideDarkAndSmoke) {
        drawList(); // the smoke is drawn plainly, over the listed draws
        drawPictureLayer(gSmoke, kAllHexes);
    }
    drawHexCursor();
    if (sListing)
        endListing();
    else
        sShownStamp = 0;
    sMemoOn = false;
    if (present) updateScreenForPane(gMapPane);
    startPaletteCycling();
}

int16_t unitIconForSeason(int16_t summer, int16_t winter, int16_t desert) {
    if (gScenario.season == 2 && gScenario.climateClass != 3) return winter;
    if (gScenario.season == 0) return desert;
    return summer;
}

void setUnitMapIcons(int side, int unit) {
    if (unit < 0 || unit >= gUnitCount || unit >= tqz::kMaxUnits || (side != 0 && side != 1)) return;
    LocRec& l = gLoc[unit];
    l.owner = static_cast<int16_t>(side);
    const UnitRec& u = gUnit[unit];
    const int icon = unitIconForSeason(u.summerIcon, u.winterIcon, u.desertIcon);
    if (icon < 0 || icon >= kIconShapeCount) {
        l.frame = l.frame2 = -1;
        return;
    }
    l.frame = gIconSprites[icon].hull;
    l.frame2 = gIconSprites[icon].turret;
}

void drawHexCircle(int x, int y, int radius, int colour) {
    if (!gDrawCircles) return;
    int px = 0, py = 0;
    hexToViewCentre(x - gViewX, y - gViewY, &px, &py);
    const int W = hexColumnStep();
    const int r = (radius > 0 ? radius : 0) * W + W / 2;
    gfxEllipse(mapPane(), px, py, r, r, colour);
}

void drawHexLine(int x0, int y0, int x1, int y1) {
    drawHexLineInColour(x0, y0, x1, y1, 15);
}

void drawHexLineInColour(int x0, int y0, int x1, int y1, int colour) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    hexToViewCentre(x0 - gViewX, y0 - gViewY, &ax, &ay);
    hexToViewCentre(x1 - gViewX, y1 - gViewY, &bx, &by);
    gfxLine(mapPane(), ax, ay, bx, by, colour);
}

void keepMapTextSelection() {
    if (gEditedLabelSlot != -1) gRememberedLabelSlot = gEditedLabelSlot;
}

void editorScreenHook() {}
void seasonMenuHook() {}

void resetMapDrawing() {
    fillIconSprites();
    gShowMapLabels = 1;
    gShowSmokeLayer = 0;
    gHideDarkAndSmoke = 0;
    gDrawCircles = 0;
    gEditedLabelSlot = gRememberedLabelSlot = -1;
    sMemoOn = false;
    sListing = false;
    dropKeptMapLayers();
}

namespace {
// The icon table is data of the program: filled before any library start-up code runs.
struct IconTableInit {
    IconTableInit() { fillIconSprites(); }
} sIconTableInit;
} // namespace
