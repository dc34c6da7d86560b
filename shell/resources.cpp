/*
 * Fills the memory pool at start-up with fonts, interface shapes and the palette picture, and
 * later reads shapes and photos on demand and makes terrain sets for other zooms.
 * loadGameResources needs its order: the pool, then the block cache that allocates from it, then
 * the shape groups, then the files. GfxShape and GfxFont values are views into pool blocks and own
 * nothing, so freeResourceFiles clears them along with the pool. Terrain goes through cells shared
 * with the block cache; buildTerrainShapeSet fills a cell from a file or by scaling the zoom-4
 * set.
 */
#include "shell/resources.h"

#include "platform/gfx/gfx_files.h"
#include "platform/media/media.h"
#include "platform/win/clock.h"
#include "platform/win/files.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"
#include "shell/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

// The block cache is given these cells by registerShapeGroups, one row per zoom. A null cell means
// the set is not in memory at that zoom.
void* gTerrainCells[kZoomLevels][kTerrainSets];
void* gIconCells[kIconSets];
int32_t gIconGroup = -1;
int32_t gTerrainGroup[kZoomLevels] = {-1, -1, -1, -1, -1, -1};
GfxShape gResidentShapes[kResidentShapeCount];
GfxShape gInterfaceShape;
uint8_t* gScreenBuffer = nullptr;
uint8_t gRemapTable[256];
uint8_t gFlatTable[256];
int16_t gMenuMode = 0;
uint8_t gRecorderAvailable = 1;
// 100 nations of 100 names, at most 15 characters and a terminator; an empty string stands where
// no file gave a name.
char gLeaderNames[100][100][16];
char gRankTitles[99][11][9];

namespace {

char gInterfaceName[64] = "";
void* gInterfaceBlock = nullptr;
void* gResidentBlocks[kResidentShapeCount];
void* gFontBlocks[kFontCount];
void* gTerrainSource = nullptr; // the zoom-4 set of the last build
// Shared by the paths shapeBlockPath returns, so a path lasts only until the next call.
char gBlockPath[260];

// Scale factors in 65536ths: zoom 4 is full size, zoom 5 is 98304 / 65536 = 1.5 times, zoom 0
// about 0.23.
constexpr int32_t kZoomScale[kZoomLevels] = {15000, 30000, 45000, 60000, 65536, 98304};
// Side of the square on which a scaled frame is drawn before it is encoded; it has to hold the
// largest frame at that scale, so the two tables change together.
constexpr int kScratch[kZoomLevels] = {90, 120, 150, 180, 220, 330};
constexpr const char* kRankDefaults[11] = {"Rec", "Pvt", "Cpl", "Sgt", "2Lt", "1Lt",
                                           "Cpt", "Maj", "LtC", "Col", "Gen"};
// The place in this list is the font's index in gFonts, so the order has to agree with kFont1 and
// kSpFont4.
constexpr const char* kFontFiles[kFontCount] = {"font1.dat",   "font2.dat",   "spfont4.dat", "spfont6.dat",
                                                "spfont1.dat", "spfont7.dat", "spfont8.dat"};

int currentZoom() {
    int z = gShellHooks.currentZoom ? gShellHooks.currentZoom() : 4;
    return z >= 0 && z < kZoomLevels ? z : 4;
}

// Splits text into lines without their line ends; calls fn(line, length) for at most maxLines.
template <typename Fn> void forEachLine(const char* text, size_t size, int maxLines, Fn fn) {
    size_t i = 0;
    for (int k = 0; k < maxLines && i < size; ++k) {
        size_t start = i;
        while (i < size && text[i] != '\n')
            ++i;
        size_t len = i - start;
        if (len > 0 && text[start + len - 1] == '\r') --len;
        if (i < size) ++i; // the line end
        fn(k, text + start, len);
    }
}

void* loadForCache(const char* path, void* buffer) {
    (void)buffer;
    return readShapeFile(path);
}

std::set<std::string> sDamagedSaid;

bool readTextFile(const char* rel, std::string* out) {
    std::string path;
    if (!resolveGamePath(rel, &path)) return false;
    return winReadFile(path, out, 1u << 20);
}

} // namespace

GfxShape shapeOfBlock(const void* block) {
    // The length is the count asked for at allocation, not the block size with its header, guard
    // and slack, so checks against it stop at the file's last byte. A null block gives an empty
    // view.
    return GfxShape{static_cast<const uint8_t*>(block), static_cast<size_t>(poolDataSize(block))};
}

GfxFont fontOfBlock(const void* block) {
    return GfxFont{static_cast<const uint8_t*>(block), static_cast<size_t>(poolDataSize(block))};
}

// Icon set 7 gives icon0007.shp; terrain set 3 at zoom 2 gives ter03z2.shp. A group that is
// neither gives null.
const char* shapeBlockPath(int32_t group, int32_t k) {
    if (group == gIconGroup && group >= 0) {
        std::snprintf(gBlockPath, sizeof gBlockPath, "Game Data\\Graphics\\icon%4.4d.shp", k);
        return gBlockPath;
    }
    for (int z = 0; z < kZoomLevels; ++z)
        if (group == gTerrainGroup[z] && group >= 0) {
            std::snprintf(gBlockPath, sizeof gBlockPath, "Game Data\\Graphics\\ter%2.2dz%1.1d.shp", k, z);
            return gBlockPath;
        }
    return nullptr;
}

void registerShapeGroups() {
    gIconGroup = registerBlockGroup(kIconSets, -1, gIconCells, 1);
    for (int z = 0; z < kZoomLevels; ++z)
        gTerrainGroup[z] = registerBlockGroup(kTerrainSets, -1, gTerrainCells[z], 1);
}

const char* shapeFileProblem(GfxShape shape) {
    if (gfxShapeForm(shape) == GfxShapeForm::Invalid)
        return "not a shape file, or its frame directory is cut short";
    if (!gfxValidateShape(shape)) return "a frame lies outside the file";
    if (!gfxShapeFramesWhole(shape)) return "a frame is cut short";
    return nullptr;
}

// Returns a pool block that now belongs to the caller, or null. Callers cannot tell missing from
// damaged by the result; only damage puts up a message.
void* readShapeFile(const char* rel) {
    void* block = readWholeFile(rel, nullptr);
    const char* why = nullptr;
    if (!block) {
        // Missing is the callers' own case; an empty file is a damaged one.
        if (dataFileSize(rel) != 0) return nullptr;
        why = "the file is empty";
    } else {
        why = shapeFileProblem(shapeOfBlock(block));
        if (!why) return block;
        poolFree(block);
    }
    // Drawn in part it would show holes or another set's frames; each file is said once.
    if (sDamagedSaid.insert(rel).second) {
        char text[400];
        std::snprintf(text, sizeof text, "Graphics file %s damaged: %s; it is not drawn\n", rel, why);
        showMessageBox(text);
    }
    return nullptr;
}

namespace {
void interfaceShapePath(const char* name, char (&rel)[260]) {
    std::snprintf(rel, sizeof rel, "game data/graphics/%s", name);
}
} // namespace

void* readInterfaceShapeFile(const char* name) {
    if (!name) return nullptr;
    char rel[260];
    interfaceShapePath(name, rel);
    return readShapeFile(rel);
}

bool loadInterfaceShapeFile(const char* name) {
    if (!name) return false;
    // Only one interface file is held at a time, so switching names frees the last one and ends
    // the views copied from gInterfaceShape. After a failed read the block is null, so the same
    // name is tried again next time.
    if (gInterfaceBlock && strcasecmp(gInterfaceName, name) == 0) return true;
    gInterfaceBlock = poolFree(gInterfaceBlock);
    gInterfaceShape = GfxShape{};
    std::snprintf(gInterfaceName, sizeof gInterfaceName, "%s", name);
    gInterfaceBlock = readInterfaceShapeFile(name);
    if (gInterfaceBlock) gInterfaceShape = shapeOfBlock(gInterfaceBlock);
    return gInterfaceBlock != nullptr;
}

void showInterfaceShape(const char* name, int x, int y) {
    void* block = readInterfaceShapeFile(name);
    if (!block) return;
    gfxDrawFrame(paneFor(kPaneScreen), shapeOfBlock(block), 0, x, y);
    poolFree(block);
}

namespace {

void drawPictureInPane6(int picture, int x0, int y0, int x1, int y1) {
    setPaneRect(kPanePicture, x0, y0, x1, y1);
    char rel[260];
    std::snprintf(rel, sizeof rel, "game data/pictures/pm%5.5d.lbm", picture);
    void* block = readWholeFile(rel, nullptr);
    if (!block) return;
    gfxDrawPicture(paneFor(kPanePicture), static_cast<const uint8_t*>(block),
                   static_cast<size_t>(poolDataSize(block)));
    poolFree(block);
}

} // namespace

void showUnitPhoto(int picture, int x, int y) {
    drawPictureInPane6(picture, x, y, x + 160, y + 80);
}
void showHoverUnitPhoto(int picture) {
    showUnitPhoto(picture, gPhotoX, gPhotoY);
}

void showUnitPhotoPanel(int picture, int x, int y) {
    if (picture <= 0) return;
    drawPictureInPane6(picture, x, y, x + 180, y + 100);
}

void showFramedUnitPhoto(int picture, int x0, int y0, int x1, int y1) {
    if (picture < 1) return;
    int32_t ox, oy;
    getScreenOrigin(&ox, &oy);
    // A negative x0 asks for the standard place, 160 x 80 at (300, 160) from the screen origin;
    // the other three coordinates are then ignored.
    if (x0 < 0) {
        x0 = ox + 300;
        y0 = oy + 160;
        x1 = ox + 460;
        y1 = oy + 240;
    }
    drawPictureInPane6(picture, x0, y0, x1, y1);
    // The frame is drawn in the screen pane, as its coordinates are the screen's, and after the
    // picture so that it lies on top. A picture that could not be read still gets its frame.
    const GfxPane* p5 = paneFor(kPaneScreen);
    gfxLine(p5, x0, y0, x1, y0, 14);
    gfxLine(p5, x1, y0, x1, y1, 14);
    gfxLine(p5, x1, y1, x0, y1, 14);
    gfxLine(p5, x0, y1, x0, y0, 14);
}

int pickCampaignPicture(int) {
    return gShellHooks.randomBelow ? gShellHooks.randomBelow(73) : 0;
}

void parseLeaderNames(int nation, const char* text, size_t size) {
    if (nation < 0 || nation >= 100 || !text) return;
    forEachLine(text, size, 100, [&](int k, const char* line, size_t len) {
        if (len == 0) return;
        if (len > 28) len = 28;
        size_t n = len < 15 ? len : 15;
        std::memset(gLeaderNames[nation][k], 0, 16);
        std::memcpy(gLeaderNames[nation][k], line, n);
    });
}

void parseRankTitles(int nation, const char* text, size_t size) {
    if (nation < 0 || nation >= 99 || !text) return;
    forEachLine(text, size, 11, [&](int k, const char* line, size_t len) {
        if (len == 0) return;
        // Eight characters at most, so "Oberstleutnant" is stored as "Oberstle"; t[8] stays zero,
        // which the search below relies on to find an end.
        char t[9] = {};
        for (size_t i = 0; i < 8 && i < len; ++i)
            t[i] = line[i];
        // A character outside the printable range ends the title.
        for (int i = 0; i < 9; ++i)
            if (static_cast<unsigned char>(t[i]) < 32 || static_cast<unsigned char>(t[i]) > 122) t[i] = 0;
        for (int i = 0; i < 9; ++i)
            if (t[i] == 0) {
                std::memset(t + i, 0, static_cast<size_t>(9 - i));
                break;
            }
        std::memcpy(gRankTitles[nation][k], t, 9);
    });
}

void readLeaderNames() {
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    for (int n = 0; n < 100; ++n) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data\\names\\ldr%2.2d.dat", n);
        std::string text;
        if (readTextFile(rel, &text)) parseLeaderNames(n, text.data(), text.size());
    }
}

void readRankTitles() {
    std::memset(gRankTitles, 0, sizeof gRankTitles);
    // Defaults go in first because a rank file may be absent, short or have blank lines, and
    // parseRankTitles overwrites just the titles it is given.
    for (int n = 0; n < 99; ++n)
        for (int k = 0; k < 11; ++k)
            std::snprintf(gRankTitles[n][k], 9, "%s", kRankDefaults[k]);
    for (int n = 0; n < 99; ++n) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data\\ranks\\rnk%2.2d.dat", n);
        std::string text;
        if (readTextFile(rel, &text)) parseRankTitles(n, text.data(), text.size());
    }
}

[[noreturn]] void fatalExit(int code) {
    // Pending output is flushed first so that the reason for the exit appears, and sounds are
    // stopped before the media library is shut down.
    std::fflush(stdout);
    stopAllSounds();
    if (gComReady) mediaShutdown();
    shellSysShutdown();
    std::exit(code);
}

// Returns 0, or the step that failed: 1 pool or block cache, 2 screen buffer, 3 fonts, 4 interface
// shapes, 5 palette. What was loaded by then is mostly left in place, since initGameResources ends
// the program on a nonzero code.
int loadGameResources() {
    // 1-3. Pool and block cache.
    int32_t size = 40000000;
    // Tries 40,000,000 bytes, then 100,000 less each time down to 4,000,000; a pool that already
    // exists is accepted on the first try.
    while (size >= 4000000 && !initMemoryPool(size))
        size -= 100000;
    if (!poolExists()) {
        std::fputs("Not enough memory for game\n", stdout);
        return 1;
    }
    gRecorderAvailable = poolTotalSize() >= 7500000 ? 1 : 0;
    if (!gRecorderAvailable) std::printf("INSUFFICIENT memory to use recorder (<%d)\n", 7500000);
    if (gShellHooks.setRecorderAvailable) gShellHooks.setRecorderAvailable(gRecorderAvailable != 0);
    if (initBlockCache(4550, poolAlloc, poolFree, dataFileSize, shapeBlockPath, loadForCache) < 0) {
        std::fputs("ADH unable to init\n", stdout);
        return 1;
    }
    registerShapeGroups();
    // Set once the cache exists, because from here a request the pool cannot meet makes the hook
    // drop cached blocks before the search is repeated.
    setPoolShortageHook(dropCachedBlockHook);
    // 4.
    gMenuMode = 4;
    enableShiftModifier();
    // 5. Screen-size buffer.
    gScreenBuffer = static_cast<uint8_t*>(poolAlloc(gScreenWidth * gScreenHeight));
    if (!gScreenBuffer) return 2;
    // 6-7. Fonts and colour tables.
    for (int i = 0; i < kFontCount; ++i) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "game data/fonts/%s", kFontFiles[i]);
        gFontBlocks[i] = readWholeFile(rel, nullptr);
        if (!gFontBlocks[i]) {
            std::printf("Font %s not loaded\n", kFontFiles[i]);
            return 3;
        }
        gFonts[i] = fontOfBlock(gFontBlocks[i]);
        // A damaged font would draw as nothing; it is refused like a missing one.
        if (!gfxValidateFont(gFonts[i])) {
            std::printf("Font %s damaged: %s\n", kFontFiles[i],
                        gfxFontLineHeight(gFonts[i]) == 0 ? "not a font file, or its glyph table is cut short"
                                                          : "a glyph lies outside the file");
            return 3;
        }
        if (i == kFont1) initTextColourTables(gfxFontBackground(gFonts[kFont1]));
    }
    gDefaultFont = gFonts[kSpFont4];
    setAfterHookHook(resetTextColours);
    setClickHook(playClickSound);
    selectFont(gDefaultFont);
    // 8. Interface shapes.
    const char* direct[3] = {"Game Data\\Graphics\\mouse.shp", "Game Data\\Graphics\\mbmuz.shp",
                             "Game Data\\Graphics\\pzbut.shp"};
    const char* named[4] = {"menubut1.shp", "menubut2.shp", "menubut3.shp", "actmenu.shp"};
    std::memset(gTerrainCells, 0, sizeof gTerrainCells);
    std::memset(gIconCells, 0, sizeof gIconCells);
    for (int i = 0; i < kResidentShapeCount; ++i) {
        // Read as they are, not through readShapeFile: a damaged one stops the start here, by name.
        const char* shown = i < 3 ? direct[i] : named[i - 3];
        char rel[260];
        if (i >= 3) interfaceShapePath(shown, rel);
        gResidentBlocks[i] = readWholeFile(i < 3 ? shown : rel, nullptr);
        if (!gResidentBlocks[i]) {
            std::printf("Interface shape %s not loaded\n", shown);
            return 4;
        }
        gResidentShapes[i] = shapeOfBlock(gResidentBlocks[i]);
        if (const char* why = shapeFileProblem(gResidentShapes[i])) {
            std::printf("Interface shape %s damaged: %s\n", shown, why);
            return 4;
        }
    }
    // 9. Palette.
    const char* paletteFile = "Game Data/Pictures/Interface/palette.lbm";
    void* pic = readWholeFile(paletteFile, nullptr);
    // A damaged picture (cut short it would give a palette taken in part) is refused by name with
    // its reason, like a missing one.
    const char* why =
        pic ? gfxLbmProblem(static_cast<const uint8_t*>(pic), static_cast<size_t>(poolDataSize(pic)))
            : (dataFileSize(paletteFile) == 0 ? "the file is empty" : nullptr);
    // A missing file leaves why null and is caught by the !pic test below; an empty or damaged one
    // is reported with its reason.
    if (why) {
        poolFree(pic);
        char text[200];
        std::snprintf(text, sizeof text, "palette.lbm damaged: %s\n", why);
        std::fputs(text, stdout);
        shellMessageBox("Fatal Error", text);
        return 5;
    }
    // The colours are decoded into a local array and copied to gLoadedPalette only on success;
    // palette cycling and restorePalette read from there afterwards, so the picture can be freed.
    uint8_t palette[768];
    if (!pic || !(checkPool() && gfxPaletteFromPicture(static_cast<const uint8_t*>(pic),
                                                       static_cast<size_t>(poolDataSize(pic)), palette))) {
        poolFree(pic);
        shellMessageBox("Fatal Error", "palette.lbm not loaded\n");
        return 5;
    }
    std::memcpy(gLoadedPalette, palette, sizeof palette);
    checkPool();
    poolFree(pic);
    // 10. Clip limits and pane descriptors.
    gfxSetClipLimits(gScreenWidth - 1, gScreenHeight - 1);
    fillPaneDescriptors();
    // 11. Remap tables.
    for (int i = 0; i < 256; ++i)
        gRemapTable[i] = static_cast<uint8_t>(i < 16 || i > 127 ? i : i + 112);
    // Indices 16-127 move up by 112, so 16 becomes 128 and 127 becomes 239; 0-15 and 128-255 map
    // to themselves.
    gfxSetRemapTable(gRemapTable);
    std::memset(gFlatTable, 83, sizeof gFlatTable);
    // 12-13.
    setMouseCursor(nullptr, 0);
    if (gShellHooks.readPreferences) gShellHooks.readPreferences();
    if (gShellHooks.writePreferences) gShellHooks.writePreferences();
    restorePalette();
    setMouseCursor(nullptr, 0);
    if (gShellHooks.resetMapObjects) gShellHooks.resetMapObjects();
    // 14-17.
    buildAllTerrainShapeSets();
    readLeaderNames();
    readRankTitles();
    if (gShellHooks.prepareMiniMap) gShellHooks.prepareMiniMap();
    return 0;
}

void initGameResources() {
    int code = loadGameResources();
    if (code != 0) fatalExit(code);
}

void freeResourceFiles() {
    // The guard test passes over a block that is not in use or was overrun; whatever remains goes
    // with the pool itself in releaseMemoryPool.
    if (gResidentBlocks[kShapeMouse] && isPoolBlockIntact(gResidentBlocks[kShapeMouse]))
        gResidentBlocks[kShapeMouse] = poolFree(gResidentBlocks[kShapeMouse]);
    if (gTerrainSource && isPoolBlockIntact(gTerrainSource)) gTerrainSource = poolFree(gTerrainSource);
    if (gScreenBuffer && isPoolBlockIntact(gScreenBuffer))
        gScreenBuffer = static_cast<uint8_t*>(poolFree(gScreenBuffer));
    releaseMemoryPool();
    // Every view into the pool is gone with it.
    for (auto& b : gResidentBlocks)
        b = nullptr;
    for (auto& b : gFontBlocks)
        b = nullptr;
    for (auto& s : gResidentShapes)
        s = GfxShape{};
    for (auto& f : gFonts)
        f = GfxFont{};
    gDefaultFont = gCurrentFont = GfxFont{};
    gInterfaceBlock = nullptr;
    gInterfaceShape = GfxShape{};
    gInterfaceName[0] = 0;
    gTerrainSource = nullptr;
    gScreenBuffer = nullptr;
    std::memset(gTerrainCells, 0, sizeof gTerrainCells);
    std::memset(gIconCells, 0, sizeof gIconCells);
}

int32_t zoomScale(int zoom) {
    return zoom >= 0 && zoom < kZoomLevels ? kZoomScale[zoom] : 65536;
}
int zoomScratchSize(int zoom) {
    return zoom >= 0 && zoom < kZoomLevels ? kScratch[zoom] : 220;
}

// Draws each frame scaled on a scratch square and encodes the square as a new frame. The first
// pass only measures, the second writes into buffers of those sizes, and a pool shortage in either
// one ends the build with false.
bool buildZoomedTerrainSet(GfxShape source, int zoom, std::vector<uint8_t>* out) {
    if (!out) return false;
    const int32_t s = zoomScale(zoom);
    const int w = zoomScratchSize(zoom);
    // The scratch area lies on the back buffer when there is one, else on a surface of its own.
    int surface = gBackSurface;
    int own = 0;
    // The pane's last column and row are included, so a square of side w needs w + 1 pixels each
    // way.
    if (!surface || gfxSurfaceWidth(surface) < w + 1 || gfxSurfaceHeight(surface) < w + 1)
        surface = own = gfxCreateSurface(w + 1, w + 1);
    if (!surface) return false;
    GfxPane scratch{surface, 0, 0, w, w};
    const bool onScreen = own == 0;
    if (onScreen) {
        gCurrentPane = kPaneMessage;
        gfxFillPane(paneFor(kPaneMessage), 0);
        presentBackBuffer();
        setTextCursor(0, 0);
    }
    int n = gfxFrameCount(source);
    std::vector<std::vector<uint8_t>> frames(static_cast<size_t>(n));
    bool ok = true;
    for (int pass = 0; pass < 2 && ok; ++pass) {
        for (int i = 0; i < n; ++i) {
            // 255 marks empty pixels for the encoder below; without this fill the previous frame
            // would be encoded along with this one.
            gfxFillPane(&scratch, 255);
            int u = 0, v = 0, fw = 0, fh = 0;
            gfxFrameOriginXY(source, i, &u, &v);
            gfxFrameDims(source, i, &fw, &fh);
            // The product is formed in 64 bits so that it cannot overflow. At zoom 0 an origin of
            // 100 becomes 100 * 15000 / 65536 = 22, and the same pair is used to draw and to
            // encode.
            int su = static_cast<int>(static_cast<int64_t>(u) * s / 65536);
            int sv = static_cast<int>(static_cast<int64_t>(v) * s / 65536);
            // The work buffer of the unscaled frame; the library scales without it, but the pool
            // must still be able to give it, as the build's memory check.
            void* work = fw > 0 && fh > 0 ? poolAlloc(fw * fh) : nullptr;
            if (fw > 0 && fh > 0 && poolExists() && !work) {
                std::fputs("\nCan't create shape tranbuf\n", stdout);
                ok = false;
                break;
            }
            gfxDrawFrameScaled(&scratch, source, i, su, sv, s, s);
            if (pass == 0) {
                size_t need = gfxEncodePaneAsFrame(&scratch, 255, su, sv, nullptr, 0);
                frames[static_cast<size_t>(i)].resize(need);
            } else if (!frames[static_cast<size_t>(i)].empty()) {
                auto& f = frames[static_cast<size_t>(i)];
                // A frame whose size differs from the first pass is emptied; it keeps its
                // directory entry but has no data.
                if (gfxEncodePaneAsFrame(&scratch, 255, su, sv, f.data(), f.size()) != f.size()) f.clear();
            }
            poolFree(work);
            if (onScreen && i % 16 == 0) {
                printAtTextCursor("%s", pass == 0 ? ">" : ".");
                presentBackBuffer();
            }
            if (onScreen) presentBackBuffer();
            winSleep(50);
        }
    }
    if (own) gfxDestroySurface(own);
    if (!ok) return false;
    // "01.1", the count, then {0, offset} per frame and the frames' data.
    size_t total = 8 + 8 * static_cast<size_t>(n);
    for (auto& f : frames)
        total += f.size();
    out->assign(total, 0);
    std::memcpy(out->data(), "01.1", 4);
    auto put32 = [&](size_t at, uint32_t val) {
        for (int b = 0; b < 4; ++b)
            (*out)[at + static_cast<size_t>(b)] = static_cast<uint8_t>(val >> (8 * b));
    };
    put32(4, static_cast<uint32_t>(n));
    // Data starts after the directory. Two frames of 100 and 60 bytes get offsets 8 + 16 = 24 and
    // 124, and the file is 184 bytes long.
    size_t offset = 8 + 8 * static_cast<size_t>(n);
    for (int i = 0; i < n; ++i) {
        put32(8 + 8 * static_cast<size_t>(i), 0);
        put32(12 + 8 * static_cast<size_t>(i), static_cast<uint32_t>(offset));
        auto& f = frames[static_cast<size_t>(i)];
        if (!f.empty()) std::memcpy(out->data() + offset, f.data(), f.size());
        offset += f.size();
    }
    if (onScreen) gfxFillPane(&scratch, 0);
    return true;
}

bool writeZoomedTerrainSet(GfxShape source, int zoom, const std::string& path) {
    std::vector<uint8_t> data;
    if (!buildZoomedTerrainSet(source, zoom, &data)) return false;
    return winWriteFileAtomic(path,
                              std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Gives the set at the current zoom by the cheapest way open: already in memory, read from its
// file, or scaled from the zoom-4 set. True can also mean that the map was sent back to zoom 4 for
// lack of memory.
bool buildTerrainShapeSet(int set) {
    if (set < 0 || set >= kTerrainSets) return false;
    int z = currentZoom();
    if (gTerrainCells[z][set]) return true;
    if (gTerrainGroup[z] >= 0 && loadCachedBlock(gTerrainGroup[z], set)) return true;
    if (gTerrainGroup[4] < 0 || !loadCachedBlock(gTerrainGroup[4], set)) return false;
    int srcSlot = gTerrainGroup[4] + set, dstSlot = gTerrainGroup[z] + set;
    // Building allocates from the pool, which may drop cached blocks when short. The locks keep
    // the zoom-4 source, still being read, and the cell about to be filled.
    lockCachedBlock(srcSlot);
    lockCachedBlock(dstSlot);
    std::vector<uint8_t> data;
    bool built = buildZoomedTerrainSet(shapeOfBlock(gTerrainCells[4][set]), z, &data);
    void* block = built ? poolAlloc(static_cast<int32_t>(data.size())) : nullptr;
    if (!block) {
        unlockCachedBlock(srcSlot);
        unlockCachedBlock(dstSlot);
        // A failed build ends the program. If only the final block could not be had, the map goes
        // to zoom 4, whose set was loaded above.
        if (!built) fatalExit(77);
        if (gShellHooks.zoomMapTo) gShellHooks.zoomMapTo(4);
        return true;
    }
    std::memcpy(block, data.data(), data.size());
    gTerrainCells[z][set] = block;
    char rel[64];
    std::snprintf(rel, sizeof rel, "Game Data\\Graphics\\TER%2.2dz%d.shp", set, z);
    // Saved under the name shapeBlockPath gives for this set, apart from letter case. The result
    // is not checked: a failed write leaves the set in memory usable.
    std::string path;
    if (resolveNewGamePath(rel, &path))
        winWriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    unlockCachedBlock(srcSlot);
    unlockCachedBlock(dstSlot);
    return true;
}

void buildAllTerrainShapeSets() {
    if (!gSettings.buildAllTer) return;
    // Zoom 4 is left out as the source of the others. The map is moved to each zoom first because
    // buildTerrainShapeSet works on the current zoom, not on an argument.
    for (int z : {0, 1, 2, 3, 5}) {
        if (gShellHooks.zoomMapTo) gShellHooks.zoomMapTo(z);
        for (int set = 0; set < kTerrainSets; ++set)
            buildTerrainShapeSet(set);
    }
    if (gShellHooks.zoomMapTo) gShellHooks.zoomMapTo(5);
}
