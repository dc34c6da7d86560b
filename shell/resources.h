#pragma once
// Start-up resources (fonts, interface shapes, palette, names and ranks), the interface shape and
// picture helpers, and the builder of the zoomed terrain shape sets.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

inline constexpr int kZoomLevels = 6;
inline constexpr int kTerrainSets = 700;
inline constexpr int kIconSets = 300;

extern void* gTerrainCells[kZoomLevels][kTerrainSets];
extern void* gIconCells[kIconSets];
extern int32_t gIconGroup;
extern int32_t gTerrainGroup[kZoomLevels];

// Resident interface shapes.
enum InterfaceShapeId : int {
    kShapeMouse,
    kShapeMbmuz,
    kShapePzbut,
    kShapeMenubut1,
    kShapeMenubut2,
    kShapeMenubut3,
    kShapeActmenu,
    kResidentShapeCount
};
extern GfxShape gResidentShapes[kResidentShapeCount];
extern GfxShape gInterfaceShape; // the current interface shape set
extern uint8_t* gScreenBuffer;   // width x height bytes
extern uint8_t gRemapTable[256];
extern uint8_t gFlatTable[256];
extern int16_t gMenuMode;
extern uint8_t gRecorderAvailable;
extern char gLeaderNames[100][100][16];
extern char gRankTitles[99][11][9];

// A pool block as a shape or font view.
GfxShape shapeOfBlock(const void* block);
GfxFont fontOfBlock(const void* block);

// Start-up: 0 on success, else the exit code (1 memory, 2 screen buffer, 3 font, 4 interface
// shape, 5 palette, 77 terrain work buffer), after the message the game shows for it.
int loadGameResources();
// As loadGameResources, ending the process on a failure.
void initGameResources();
[[noreturn]] void fatalExit(int code);
void freeResourceFiles();

// A shape file read whole into a pool block and checked as the start-up checks its shapes; a
// damaged one is freed and said (once per file, on the screen and standard error): nullptr.
void* readShapeFile(const char* rel);
// Why a shape file cannot be drawn, or nullptr when every frame can.
const char* shapeFileProblem(GfxShape shape);
void* readInterfaceShapeFile(const char* name); // through readShapeFile
bool loadInterfaceShapeFile(const char* name);
void showInterfaceShape(const char* name, int x = 0, int y = 0); // frame 0 at x, y of pane 5
void showUnitPhoto(int picture, int x, int y);
void showHoverUnitPhoto(int picture);
void showUnitPhotoPanel(int picture, int x, int y);
void showFramedUnitPhoto(int picture, int x0, int y0, int x1, int y1);
int pickCampaignPicture(int ignored);
void registerShapeGroups();
const char* shapeBlockPath(int32_t group, int32_t k);

void readLeaderNames();
void readRankTitles();
// One file's lines into a nation's names or titles (for the tests).
void parseLeaderNames(int nation, const char* text, size_t size);
void parseRankTitles(int nation, const char* text, size_t size);

// Zoomed terrain shape sets. The scale of each zoom level in 16.16 fixed point.
int32_t zoomScale(int zoom);
int zoomScratchSize(int zoom);
// Builds the zoomed set from a full-size source set; every frame costs a 50 ms wait (virtual under
// TQZ_FAST). False when no surface or work buffer can be had.
bool buildZoomedTerrainSet(GfxShape source, int zoom, std::vector<uint8_t>* out);
// The same, written to a file through a temporary file.
bool writeZoomedTerrainSet(GfxShape source, int zoom, const std::string& path);
bool buildTerrainShapeSet(int set);
void buildAllTerrainShapeSets();
