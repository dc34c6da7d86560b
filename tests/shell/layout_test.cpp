/*
 * Checks pane rectangles in two screen sizes, the fitting of a window to the desktop and the
 * supply of pop-up panes. setDisplayMode turns the requested size into gScreenWidth, gScreenHeight
 * and the pane tables, which are globals, so each test that calls it sets the request first and
 * releases the surfaces at the end.
 */
#include "shell/layout.h"
#include "tests/support/platform/syslayer/screen_driver.h"

#include <gtest/gtest.h>

namespace {

void expectRect(int pane, int x0, int y0, int x1, int y1) {
    EXPECT_EQ(gPaneRects[pane][0], x0) << "pane " << pane;
    EXPECT_EQ(gPaneRects[pane][1], y0) << "pane " << pane;
    EXPECT_EQ(gPaneRects[pane][2], x1) << "pane " << pane;
    EXPECT_EQ(gPaneRects[pane][3], y1) << "pane " << pane;
}

TEST(Layout, RectanglesAt640x480And800x600) {
    SysScreenDriver driver;
    gFullScreenMode = 1;
    gRequestedWidth = 640;
    gRequestedHeight = 480;
    setDisplayMode(true);
    expectRect(5, 0, 0, 640, 480);
    expectRect(0, 0, 18, 534, 438);
    expectRect(7, 538, 399, 638, 479);
    expectRect(4, 1, 2, 534, 16);
    EXPECT_EQ(gPaneDesc[3].x1, 533); // inclusive corners in the descriptors
    EXPECT_EQ(gPaneDesc[3].y0, 438);

    // The requested height stays 480; the screen still becomes 600 high because the height follows
    // the width.
    gRequestedWidth = 800;
    setDisplayMode(true);
    EXPECT_EQ(gScreenWidth, 800);
    EXPECT_EQ(gScreenHeight, 600);
    expectRect(5, 0, 0, 800, 600);
    expectRect(1, 694, 0, 800, 600);
    expectRect(7, 698, 519, 798, 599);
    int32_t ox, oy;
    getScreenOrigin(&ox, &oy);
    EXPECT_EQ(ox, 80);
    EXPECT_EQ(oy, 60);
    // Pane 3 is 0, 558, 694, 600 before the shift; adding 80 and 60 gives the rectangle below.
    setPanelPanes(&ox, &oy);
    expectRect(3, 80, 618, 774, 660); // the layout moved by the origin
    releaseSurfaces();
}

TEST(Layout, WindowedWidthFitsTheDesktop) {
    int32_t w = 1600, h = 1280, px = 960, py = 800;
    fitWindowedSize(&w, &h, &px, &py, 1280, 1000, 4);
    // 1280 less a border of 4 on both sides is 1272. The offset drops by the same 328 as the
    // width, so it remains width - 640.
    EXPECT_EQ(w, 1272);
    EXPECT_EQ(px, 960 - 328);
    EXPECT_EQ(h, 1000);
    EXPECT_EQ(py, 800 - 280);
    int32_t w2 = 800, h2 = 600, px2 = 160, py2 = 120;
    fitWindowedSize(&w2, &h2, &px2, &py2, 1280, 1000, 4);
    EXPECT_EQ(w2, 800);
    EXPECT_EQ(px2, 160);
}

TEST(Layout, PopupPanesRunOutAfterTwenty) {
    SysScreenDriver driver;
    gRequestedWidth = 640;
    gRequestedHeight = 480;
    setDisplayMode(true);
    int last = 0;
    for (int i = 0; i < 20; ++i)
        last = openPopupPane(10, 10, 50, 50);
    // Pop-ups take panes 10 to 29.
    EXPECT_EQ(last, 29);
    EXPECT_EQ(openPopupPane(10, 10, 50, 50), -1);
    closePopupPane(9);
    closePopupPane(30);
    EXPECT_EQ(openPopupPane(10, 10, 50, 50), -1); // neither freed a pop-up
    EXPECT_NE(gPanes[7], nullptr);
    closePopupPane(15);
    EXPECT_EQ(openPopupPane(0, 0, 5, 5), 15);
    EXPECT_EQ(panelOfPane(gPanes[3]), 3);
    EXPECT_EQ(panelOfPane(gPanes[15]), -1);
    for (int n = 10; n < 30; ++n)
        closePopupPane(n);
    releaseSurfaces();
}

} // namespace
