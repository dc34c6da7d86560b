/*
 * Works out where the panes lie, creates the surfaces they draw on and copies the finished picture
 * to the front. layoutScreen has to run before createSurfaces, which takes its sizes and
 * rectangles; setDisplayMode does both in that order. Each pane has a stored rectangle, a plain
 * descriptor and, once a back surface exists, a created pane, and paneFor picks between the last
 * two. Rectangles passed around here exclude their right and bottom edges, while GfxPane includes
 * them, which is why 1 is taken off at each crossing.
 */
#include "shell/layout.h"

#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hooks.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "shell/pool.h"
#include "shell/sysglue.h"

int32_t gScreenWidth = 640, gScreenHeight = 480;
int32_t gPlayAreaX = 0, gPlayAreaY = 0;
int32_t gRequestedWidth = 640, gRequestedHeight = 480;
int32_t gFullScreenWidth = 0, gFullScreenHeight = 0, gFrameWidth = 0;
uint8_t gFullScreenMode = 0;
LayoutRect gLayout[7];
int16_t gPaneRects[kPaneCount][4];
GfxPane gPaneDesc[kPaneCount];
GfxPane* gPanes[kPaneCount];
int gBackSurface = 0, gFrontSurface = 0, gScratchSurface = 0;
GfxPane* gBackPane = nullptr;
GfxPane* gFrontPane = nullptr;
GfxPane* gScratchPane = nullptr;
int32_t gCurrentPane = 0;

namespace {

// The pane each layout entry belongs to; only the last differs from its index, since entry 6 goes
// to pane 7.
constexpr int kLayoutPane[7] = {0, 1, 2, 3, 4, 5, 7};

void storeRect(int n, int x0, int y0, int x1, int y1) {
    gPaneRects[n][0] = static_cast<int16_t>(x0);
    gPaneRects[n][1] = static_cast<int16_t>(y0);
    gPaneRects[n][2] = static_cast<int16_t>(x1);
    gPaneRects[n][3] = static_cast<int16_t>(y1);
    gPaneDesc[n] = GfxPane{gBackSurface, x0, y0, x1 - 1, y1 - 1};
}

// Takes the pointer by reference to null it, so a second call does nothing and the slot reads as
// free.
void destroyPane(GfxPane*& p) {
    if (p) gfxDestroyPane(p);
    p = nullptr;
}

GfxPane* makePane(int surface, const LayoutRect& r) {
    return surface ? gfxCreatePane(surface, r.x0, r.y0, r.x1 - 1, r.y1 - 1) : nullptr;
}

} // namespace

// The values a and c widen and heighten the 640 by 480 arrangement. The right strip keeps its 106
// pixels and moves: with a at 160 it spans 694 to 800.
void computeLayoutTable(int32_t a, int32_t c, LayoutRect out[7]) {
    out[0] = {0, 18, a + 534, c + 438};
    out[1] = {a + 534, 0, a + 640, c + 480};
    out[2] = {a + 300, 18, a + 532, c + 438};
    out[3] = {0, c + 438, a + 534, c + 480};
    out[4] = {1, 2, a + 534, 16};
    out[5] = {0, 0, a + 640, c + 480};
    out[6] = {a + 538, c + 399, a + 638, c + 479};
}

// Shrinks a window that would fill the desktop and takes the same amount off the play area. Width
// 1024 on a 1024 desktop with a frame of 4 becomes 1016, and playX drops by 8. Only the width
// allows for the frame.
void fitWindowedSize(int32_t* width, int32_t* height, int32_t* playX, int32_t* playY, int32_t fullW,
                     int32_t fullH, int32_t frame) {
    if (*width >= fullW) {
        int32_t w = fullW - 2 * frame;
        *playX += w - *width;
        *width = w;
    }
    if (*height >= fullH) {
        *playY += fullH - *height;
        *height = fullH;
    }
}

void layoutScreen() {
    gScreenWidth = gRequestedWidth;
    gScreenHeight = gRequestedHeight;
    shellSetScreenSizes(&gScreenWidth, &gScreenHeight, &gPlayAreaX, &gPlayAreaY);
    if (!gFullScreenMode && gFullScreenWidth > 0 && gFullScreenHeight > 0)
        fitWindowedSize(&gScreenWidth, &gScreenHeight, &gPlayAreaX, &gPlayAreaY, gFullScreenWidth,
                        gFullScreenHeight, gFrameWidth);
    computeLayoutTable(gPlayAreaX, gPlayAreaY, gLayout);
    // Stores all seven rectangles, pane 0 included. The calls after it also renew the created
    // panes, except pane 0, which createSurfaces makes again.
    for (int i = 0; i < 7; ++i) {
        const LayoutRect& r = gLayout[i];
        storeRect(kLayoutPane[i], r.x0, r.y0, r.x1, r.y1);
    }
    for (int i : {5, 4, 3, 2, 1})
        setPaneRect(i, gLayout[i].x0, gLayout[i].y0, gLayout[i].x1, gLayout[i].y1);
    setPaneRect(kPaneMiniMap, gLayout[6].x0, gLayout[6].y0, gLayout[6].x1, gLayout[6].y1);
}

// Succeeds only with both the back and the front pane; the scratch surface may be missing without
// failing the call.
bool createSurfaces() {
    releaseSurfaces();
    gBackSurface = gfxCreateSurface(gScreenWidth, gScreenHeight);
    if (!gBackSurface) return false;
    gBackPane = gfxCreatePane(gBackSurface, 0, 0, gScreenWidth - 1, gScreenHeight - 1);
    gfxSurfaceSetup(gBackSurface, 0, -1);
    gfxFillPane(gBackPane, 0x40000000);
    gFrontSurface = gfxCreateSurface(gScreenWidth, gScreenHeight);
    if (!gFrontSurface) return false;
    gFrontPane = gfxCreatePane(gFrontSurface, 0, 0, gScreenWidth - 1, gScreenHeight - 1);
    gScratchSurface = gfxCreateSurface(gScreenWidth, gScreenHeight);
    if (gScratchSurface) gScratchPane = gfxCreatePane(gScratchSurface, 0, 0, 159, 199);
    for (int i = 0; i <= 5; ++i)
        gPanes[i] = makePane(gBackSurface, gLayout[i]);
    // Only a starting rectangle; setPaneRect moves this pane when a picture or panel is to be
    // shown.
    gPanes[kPanePicture] = makePane(gBackSurface, LayoutRect{0, 0, 64, 480});
    gPanes[kPaneMiniMap] = makePane(gBackSurface, gLayout[6]);
    // The descriptors may date from before this surface existed, and paneFor hands them out only
    // if their surface is set.
    for (int n = 0; n < kPaneCount; ++n)
        gPaneDesc[n].surface = gBackSurface;
    return gBackPane && gFrontPane;
}

void releaseSurfaces() {
    // Panes go before the surfaces they were created on, and open popups go with them.
    for (auto& p : gPanes)
        destroyPane(p);
    destroyPane(gScratchPane);
    destroyPane(gBackPane);
    destroyPane(gFrontPane);
    for (int* s : {&gScratchSurface, &gBackSurface, &gFrontSurface}) {
        if (*s) gfxDestroySurface(*s);
        *s = 0;
    }
}

bool setDisplayMode(bool fullScreen) {
    gFullScreenMode = fullScreen ? 1 : 0;
    layoutScreen();
    bool ok = createSurfaces();
    // Carried out even when the surfaces failed; the result reports only the surfaces.
    gfxSetDisplayMode(gScreenWidth, gScreenHeight, 8, fullScreen ? 0 : 1, 1);
    return ok;
}

void setPaneRect(int n, int x0, int y0, int x1, int y1) {
    if (n < 0 || n >= kPaneCount) return;
    storeRect(n, x0, y0, x1, y1);
    // A pane that already has this rectangle stays (the mission panel sets its panes at every draw).
    const GfxPane* p = gPanes[n];
    if (p && gBackSurface && p->surface == gBackSurface && p->x0 == x0 && p->y0 == y0 && p->x1 == x1 - 1 &&
        p->y1 == y1 - 1)
        return;
    destroyPane(gPanes[n]);
    // Before a back surface exists only the rectangle and the descriptor are kept, and
    // createSurfaces makes the main panes later from gLayout.
    if (gBackSurface) gPanes[n] = gfxCreatePane(gBackSurface, x0, y0, x1 - 1, y1 - 1);
}

// A popup slot is free when it has no created pane. Returns the pane number, to be handed back
// through closePopupPane, or -1 when all are taken or creation fails.
int openPopupPane(int x0, int y0, int x1, int y1) {
    for (int n = kFirstPopupPane; n < kPaneCount; ++n) {
        if (gPanes[n]) continue;
        if (!gBackSurface) return -1;
        gPanes[n] = gfxCreatePane(gBackSurface, x0, y0, x1 - 1, y1 - 1);
        if (!gPanes[n]) return -1;
        storeRect(n, x0, y0, x1, y1);
        return n;
    }
    return -1;
}

void closePopupPane(int n) {
    // Refuses the fixed panes, so a wrong number can't destroy one of them.
    if (n < kFirstPopupPane || n >= kPaneCount) return;
    destroyPane(gPanes[n]);
}

// Looks only at the first ten panes; a handle from beyond them gives -1.
int panelOfPane(const GfxPane* handle) {
    if (!handle) return -1;
    for (int n = 0; n < 10; ++n)
        if (gPanes[n] == handle) return n;
    return -1;
}

// The top-left corner of a centred 640 by 480 area: a screen of 800 by 600 gives 80, 60.
void getScreenOrigin(int32_t* x, int32_t* y) {
    *x = (gScreenWidth - 640) / 2;
    *y = (gScreenHeight - 480) / 2;
}

// Moves the panes by the origin, which the caller also receives. gLayout itself stays unshifted,
// so repeated calls don't add up, and drawMissionPanel puts the panes back.
void setPanelPanes(int32_t* x, int32_t* y) {
    getScreenOrigin(x, y);
    for (int i : {5, 4, 3, 2, 1})
        setPaneRect(i, gLayout[i].x0 + *x, gLayout[i].y0 + *y, gLayout[i].x1 + *x, gLayout[i].y1 + *y);
    setPaneRect(kPaneMiniMap, gLayout[6].x0 + *x, gLayout[6].y0 + *y, gLayout[6].x1 + *x, gLayout[6].y1 + *y);
}

void presentBackBuffer() {
    if (!gfxBeginPresent(gFrontSurface, 1)) return;
    if (!gfxCopyPane(gBackPane, 0, 0, gFrontPane, 0, 0, -1)) return;
    gfxEndPresent(gFrontSurface, 1);
}

void clearBackBuffer(int colour) {
    gfxFillPane(gBackPane, colour);
}

void drawTiledBackground(int colour) {
    gfxFillPane(gBackPane, colour);
    void* file = readShapeFile("game data/graphics/Background.shp");
    // Without the file the plain fill stands as the background.
    if (!file) return;
    GfxShape shape{static_cast<const uint8_t*>(file), static_cast<size_t>(poolDataSize(file))};
    int w = 0, h = 0;
    // The sizes are the loops' steps, so a zero would keep them from ending.
    if (gfxFrameDims(shape, 0, &w, &h) && w > 0 && h > 0) {
        for (int y = 0; y <= gScreenHeight; y += h)
            for (int x = 0; x < gScreenWidth; x += w)
                gfxDrawFrame(gBackPane, shape, 0, x, y);
    }
    poolFree(file);
}

void fillPaneDescriptors() {
    for (int n = 0; n < kPaneCount; ++n)
        gPaneDesc[n] = GfxPane{gBackSurface, gPaneRects[n][0], gPaneRects[n][1], gPaneRects[n][2] - 1,
                               gPaneRects[n][3] - 1};
}

// Prefers the created pane and falls back on the descriptor; null for a number out of range or
// when no surface is set.
const GfxPane* paneFor(int n) {
    if (n < 0 || n >= kPaneCount) return nullptr;
    if (gPanes[n]) return gPanes[n];
    return gPaneDesc[n].surface ? &gPaneDesc[n] : nullptr;
}

void framePaneEdges(const GfxPane* pane, int w, int h, int colour) {
    gfxLine(pane, 0, 0, w - 1, 0, colour);
    gfxLine(pane, 0, h - 1, w - 1, h - 1, colour);
    gfxLine(pane, 0, 0, 0, h - 1, colour);
    gfxLine(pane, w - 1, 0, w - 1, h - 1, colour);
}

// Draws the mission, the turn and the nation's badge in the right pane, after setting the panes to
// the unshifted layout. It leaves that pane current and the text background at -1; a mission
// outside 0 to 3 prints as an empty text.
void drawMissionPanel(int side, int mission) {
    for (int i : {5, 4, 3, 2, 1})
        setPaneRect(i, gLayout[i].x0, gLayout[i].y0, gLayout[i].x1, gLayout[i].y1);
    setPaneRect(kPaneMiniMap, gLayout[6].x0, gLayout[6].y0, gLayout[6].x1, gLayout[6].y1);
    static constexpr const char* kMissions[4] = {"Assault", "Advance", "Delay", "Defend"};
    gTextBackground = -1;
    gCurrentPane = kPaneRight;
    setTableInk(0, 10);
    selectFont(fontByName("spfont1"));
    {
        // Drawn at every tenth unit of a computer turn, mostly as it already stands.
        static KeptTexts panelTexts;
        KeptTextsScope keep(panelTexts);
        printTextAt(25, 58, "MISSION\n");
        printTextAt(25, 70, "%s", mission >= 0 && mission < 4 ? kMissions[mission] : "");
        printTextAt(25, 90, "Turn %2d", gShellHooks.currentTurn ? gShellHooks.currentTurn() : 0);
    }
    if (loadInterfaceShapeFile("Icon0095.shp")) {
        // Without the hook frame 0 is drawn.
        int frame = gShellHooks.nationBadgeFrame ? gShellHooks.nationBadgeFrame(side) : 0;
        // The badge's top-left goes at (38, 25); its frames carry a centred origin for the map.
        int u = 0, v = 0;
        gfxFrameOriginXY(gInterfaceShape, frame, &u, &v);
        drawShapeFrame(kPaneRight, gInterfaceShape, frame, 38 + u, 25 + v);
        updateScreen();
    }
    // The panel's own font must not carry over into whatever prints next.
    selectFont(gDefaultFont);
}
