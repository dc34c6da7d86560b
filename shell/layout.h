#pragma once
// Screen size, play-area offsets, the panel rectangles, surfaces, panes and the present step.
#include <cstdint>

#include "platform/gfx/gfx.h"

struct LayoutRect {
    int32_t x0, y0, x1, y1; // x1, y1 exclusive
};

enum : int {
    kPaneMap = 0,
    kPaneRight = 1,
    kPaneCentre = 2,
    kPaneMessage = 3,
    kPaneHint = 4,
    kPaneScreen = 5,
    kPanePicture = 6,
    kPaneMiniMap = 7,
    kPaneCount = 30,
    kFirstPopupPane = 10,
};

extern int32_t gScreenWidth, gScreenHeight;
extern int32_t gPlayAreaX, gPlayAreaY;
extern int32_t gRequestedWidth, gRequestedHeight;
extern int32_t gFullScreenWidth, gFullScreenHeight, gFrameWidth; // system metrics
extern uint8_t gFullScreenMode;
extern LayoutRect gLayout[7];
extern int16_t gPaneRects[kPaneCount][4];
extern GfxPane gPaneDesc[kPaneCount];
extern GfxPane* gPanes[kPaneCount];
extern int gBackSurface, gFrontSurface, gScratchSurface;
extern GfxPane* gBackPane;
extern GfxPane* gFrontPane;
extern GfxPane* gScratchPane;
extern int32_t gCurrentPane;

// The seven layout rectangles for play-area offsets a, c.
void computeLayoutTable(int32_t a, int32_t c, LayoutRect out[7]);
// The windowed-mode fit of step 2 of the layout (pure, for the tests).
void fitWindowedSize(int32_t* width, int32_t* height, int32_t* playX, int32_t* playY, int32_t fullW,
                     int32_t fullH, int32_t frame);

void layoutScreen();
bool createSurfaces();
void releaseSurfaces();
bool setDisplayMode(bool fullScreen);
void setPaneRect(int n, int x0, int y0, int x1, int y1);
int openPopupPane(int x0, int y0, int x1, int y1);
void closePopupPane(int n);
int panelOfPane(const GfxPane* handle);
void getScreenOrigin(int32_t* x, int32_t* y);
void setPanelPanes(int32_t* x, int32_t* y);
void drawMissionPanel(int side, int mission);
void presentBackBuffer();
void clearBackBuffer(int colour);
void drawTiledBackground(int colour);
// Fills the descriptor table from gPaneRects with the back surface (start-up).
void fillPaneDescriptors();
// The pane to draw into for a pane number: the library's pane, else the descriptor.
const GfxPane* paneFor(int n);
// A one-pixel frame along the edges of a w x h pane, in one colour.
void framePaneEdges(const GfxPane* pane, int w, int h, int colour);
