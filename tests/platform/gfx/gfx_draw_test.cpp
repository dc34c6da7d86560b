// Surfaces, panes, primitives, clipping, present and palette.
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

class GfxDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        gfxReset();
        surf = gfxCreateSurface(16, 12);
        ASSERT_GT(surf, 0);
        whole = {surf, 0, 0, 15, 11};
    }
    void TearDown() override { gfxReset(); }
    int at(int x, int y) { return gfxSurfacePixels(surf)[y * 16 + x]; }
    // Rows of the surface as text: '.' for 0, else the colour's last digit.
    std::string rows(int y0, int y1, int x0 = 0, int x1 = 15) {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x)
                s += at(x, y) ? char('0' + at(x, y) % 10) : '.';
            s += '\n';
        }
        return s;
    }
    // Both surfaces set to 1 and one random pane on each, at the same place: the oracle's draws go
    // pixel by pixel.
    template <typename Pick>
    std::pair<GfxPane, GfxPane> freshPanes(int oracle, Pick& pick) {
        std::memset(gfxSurfacePixels(surf), 1, 16 * 12);
        std::memset(gfxSurfacePixels(oracle), 1, 16 * 12);
        const int x0 = pick(-4, 12), y0 = pick(-4, 10);
        const GfxPane pane{surf, x0, y0, x0 + pick(0, 12), y0 + pick(0, 10)};
        return {pane, GfxPane{oracle, pane.x0, pane.y0, pane.x1, pane.y1}};
    }
    int surf = 0;
    GfxPane whole{};
};

TEST_F(GfxDraw, SurfacesAndPanesHaveHandles) {
    EXPECT_EQ(gfxCreateSurface(0, 10), 0);
    EXPECT_EQ(gfxCreateSurface(10, -1), 0);
    EXPECT_EQ(gfxCreateSurface(100000, 100000), 0);
    int s2 = gfxCreateSurface(4, 4);
    EXPECT_GT(s2, surf);
    EXPECT_EQ(gfxSurfaceWidth(s2), 4);
    EXPECT_TRUE(gfxDestroySurface(s2));
    EXPECT_FALSE(gfxDestroySurface(s2));
    EXPECT_EQ(gfxSurfacePixels(s2), nullptr);
    EXPECT_EQ(gfxCreatePane(s2, 0, 0, 3, 3), nullptr);

    GfxPane* p = gfxCreatePane(surf, 2, 3, 5, 7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->surface, surf);
    EXPECT_EQ(p->x0, 2);
    EXPECT_EQ(p->y1, 7);
    GfxPane own = *p;
    EXPECT_FALSE(gfxDestroyPane(&own)); // not made by the library
    EXPECT_TRUE(gfxDestroyPane(p));
    EXPECT_TRUE(gfxSurfaceSetup(surf, 0, -1));
    // Calls on a bad pane fail without touching anything.
    GfxPane bad{99, 0, 0, 5, 5};
    EXPECT_FALSE(gfxFillPane(&bad, 3));
    EXPECT_FALSE(gfxFillPane(nullptr, 3));
    EXPECT_EQ(gfxReadPixel(&bad, 0, 0), -1);
}

// A filled block leaves what its pixels, written one by one, would leave: clipped at the pane, the
// surface and the clip limits alike.
TEST_F(GfxDraw, AFilledBlockIsItsPixelsWrittenOneByOne) {
    struct Case {
        GfxPane pane;
        int x, y, w, h, clipX, clipY;
    };
    const Case cases[] = {
        {{surf, 2, 2, 9, 8}, 1, 1, 2, 2, -1, -1},    // inside
        {{surf, 2, 2, 9, 8}, -1, -1, 3, 2, -1, -1},  // past the pane's top left
        {{surf, 2, 2, 9, 8}, 6, 5, 5, 9, -1, -1},    // past its bottom right
        {{surf, 12, 9, 20, 20}, 1, 1, 9, 9, -1, -1}, // past the surface
        {{surf, -3, -2, 6, 6}, 0, 0, 5, 4, -1, -1},  // a pane left of and above the surface
        {{surf, 0, 0, 15, 11}, 3, 3, 9, 9, 6, 7},    // cut by the clip limits
        {{surf, 0, 0, 15, 11}, 3, 3, 0, 4, -1, -1},  // no width
        {{surf, 0, 0, 15, 11}, 3, 3, 4, -2, -1, -1}, // no height
        {{surf, 0, 0, 15, 11}, 20, 3, 2, 2, -1, -1}, // wholly outside
    };
    const int oracle = gfxCreateSurface(16, 12);
    ASSERT_GT(oracle, 0);
    for (const Case& k : cases) {
        std::memset(gfxSurfacePixels(surf), 1, 16 * 12);
        std::memset(gfxSurfacePixels(oracle), 1, 16 * 12);
        gfxSetClipLimits(k.clipX, k.clipY);
        GfxPane o = k.pane;
        o.surface = oracle;
        for (int dx = 0; dx < k.w; ++dx)
            for (int dy = 0; dy < k.h; ++dy)
                gfxWritePixel(&o, k.x + dx, k.y + dy, 0x307);
        EXPECT_TRUE(gfxFillRect(&k.pane, k.x, k.y, k.w, k.h, 0x307));
        gfxSetClipLimits(-1, -1);
        EXPECT_EQ(std::memcmp(gfxSurfacePixels(surf), gfxSurfacePixels(oracle), 16 * 12), 0)
            << k.x << "," << k.y << " " << k.w << "x" << k.h << "\n" << rows(0, 11);
    }
    // A list of blocks, some overlapping in other colours, some clipped: drawn in order.
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        const auto [pane, o] = freshPanes(oracle, pick);
        std::vector<GfxBlockWrite> list(static_cast<size_t>(pick(0, 12)));
        if (pick(0, 3) == 0) gfxSetClipLimits(pick(0, 15), pick(0, 11));
        for (GfxBlockWrite& b : list) {
            b = {pick(-3, 14), pick(-3, 12), pick(-1, 3), pick(-1, 3), pick(2, 300)};
            for (int dx = 0; dx < b.w; ++dx)
                for (int dy = 0; dy < b.h; ++dy)
                    gfxWritePixel(&o, b.x + dx, b.y + dy, b.colour);
        }
        EXPECT_TRUE(gfxFillRects(&pane, list.data(), list.size()));
        gfxSetClipLimits(-1, -1);
        ASSERT_EQ(std::memcmp(gfxSurfacePixels(surf), gfxSurfacePixels(oracle), 16 * 12), 0) << "round " << round;
    }
    const GfxPane gone{oracle + 100, 0, 0, 3, 3};
    EXPECT_FALSE(gfxFillRect(&gone, 0, 0, 2, 2, 5));
    EXPECT_FALSE(gfxFillRect(nullptr, 0, 0, 2, 2, 5));
}

TEST_F(GfxDraw, FillAndPixelsClipAtPaneAndSurface) {
    GfxPane sub{surf, 14, 10, 20, 20};          // runs past the surface
    EXPECT_TRUE(gfxFillPane(&sub, 0x40000007)); // low byte is the colour
    EXPECT_EQ(at(14, 10), 7);
    EXPECT_EQ(at(15, 11), 7);
    EXPECT_EQ(at(13, 10), 0);

    GfxPane p{surf, 2, 2, 4, 4};
    EXPECT_TRUE(gfxWritePixel(&p, 0, 0, 5));
    EXPECT_TRUE(gfxWritePixel(&p, 3, 0, 5));  // outside the pane: dropped
    EXPECT_TRUE(gfxWritePixel(&p, -1, 0, 5)); // dropped
    EXPECT_EQ(at(2, 2), 5);
    EXPECT_EQ(at(5, 2), 0);
    EXPECT_EQ(at(1, 2), 0);
    EXPECT_EQ(gfxReadPixel(&p, 0, 0), 5);
    EXPECT_EQ(gfxReadPixel(&p, 3, 0), -1);
    EXPECT_EQ(gfxReadPixel(&sub, 5, 5), -1); // inside the pane but past the surface
}

TEST_F(GfxDraw, LineDrawsBothEndsAndClips) {
    EXPECT_TRUE(gfxLine(&whole, 1, 1, 6, 1, 3));
    EXPECT_EQ(rows(1, 1, 0, 7), ".333333.\n");
    EXPECT_TRUE(gfxLine(&whole, 6, 3, 1, 3, 4)); // reversed direction
    EXPECT_EQ(rows(3, 3, 0, 7), ".444444.\n");
    EXPECT_TRUE(gfxLine(&whole, 2, 5, 2, 5, 9)); // a point
    EXPECT_EQ(at(2, 5), 9);
    // Diagonal: every step one pixel, both ends.
    gfxFillPane(&whole, 0);
    gfxLine(&whole, 0, 0, 3, 3, 1);
    EXPECT_EQ(rows(0, 3, 0, 4), "1....\n.1...\n..1..\n...1.\n");
    // A pane clips the line; far-away end points are clipped without walking them.
    gfxFillPane(&whole, 0);
    GfxPane p{surf, 4, 4, 7, 6};
    gfxLine(&p, -3, 1, 10, 1, 2);
    EXPECT_EQ(rows(5, 5), "....2222........\n");
    gfxLine(&whole, -2000000000, 8, 2000000000, 8, 6);
    EXPECT_EQ(rows(8, 8), "6666666666666666\n");
}

// Rows and columns, inside the clip or across it, are every pixel between their ends written one by one.
TEST_F(GfxDraw, StraightLinesAreTheirPixelsWrittenOneByOne) {
    const int oracle = gfxCreateSurface(16, 12);
    ASSERT_GT(oracle, 0);
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 500; ++round) {
        const auto [pane, o] = freshPanes(oracle, pick);
        const bool row = pick(0, 1) == 1;
        const int a = pick(-6, 20), b = pick(-6, 20), at = pick(-3, 14), colour = pick(2, 255);
        for (int k = std::min(a, b); k <= std::max(a, b); ++k)
            gfxWritePixel(&o, row ? k : at, row ? at : k, colour);
        EXPECT_TRUE(row ? gfxLine(&pane, a, at, b, at, colour) : gfxLine(&pane, at, a, at, b, colour));
        ASSERT_EQ(std::memcmp(gfxSurfacePixels(surf), gfxSurfacePixels(oracle), 16 * 12), 0) << "round " << round;
    }
}

TEST_F(GfxDraw, ClipLimitsHoldEveryDraw) {
    gfxSetClipLimits(9, 7);
    gfxFillPane(&whole, 1);
    EXPECT_EQ(at(9, 7), 1);
    EXPECT_EQ(at(10, 7), 0);
    EXPECT_EQ(at(9, 8), 0);
    gfxSetClipLimits(-1, -1);
    gfxFillPane(&whole, 2);
    EXPECT_EQ(at(15, 11), 2);
}

TEST_F(GfxDraw, EllipseOutline) {
    gfxEllipse(&whole, 5, 5, 3, 2, 1);
    // Extreme points drawn, centre untouched, symmetric.
    EXPECT_EQ(at(8, 5), 1);
    EXPECT_EQ(at(2, 5), 1);
    EXPECT_EQ(at(5, 3), 1);
    EXPECT_EQ(at(5, 7), 1);
    EXPECT_EQ(at(5, 5), 0);
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x) {
            ASSERT_EQ(at(x, y), at(10 - x, y)) << x << "," << y;
            ASSERT_EQ(at(x, y), at(x, 10 - y)) << x << "," << y;
        }
    // The outline is closed and 8-connected.
    EXPECT_EQ(rows(3, 7, 2, 8), "..111..\n.1...1.\n1.....1\n.1...1.\n..111..\n");
    gfxFillPane(&whole, 0);
    gfxEllipse(&whole, 3, 3, 0, 0, 4);
    EXPECT_EQ(at(3, 3), 4);
    gfxEllipse(&whole, 3, 3, -1, 2, 4); // negative radius: nothing
    EXPECT_EQ(at(3, 1), 0);
    // Clipped at the pane.
    gfxFillPane(&whole, 0);
    GfxPane p{surf, 0, 0, 5, 11};
    gfxEllipse(&p, 5, 5, 4, 4, 7);
    EXPECT_EQ(at(1, 5), 7);
    EXPECT_EQ(at(9, 5), 0);
}

TEST_F(GfxDraw, CopyPaneWithOffsetsTransparencyAndOverlap) {
    int s2 = gfxCreateSurface(8, 8);
    GfxPane src{s2, 0, 0, 7, 7};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            gfxWritePixel(&src, x, y, y * 8 + x);
    // Window from (2, 3) to the pane's end, placed at (1, 1) of a small pane.
    GfxPane dst{surf, 4, 4, 8, 6};
    EXPECT_TRUE(gfxCopyPane(&src, 2, 3, &dst, 1, 1, -1));
    EXPECT_EQ(at(5, 5), 3 * 8 + 2);
    EXPECT_EQ(at(8, 6), 4 * 8 + 5);
    EXPECT_EQ(at(9, 5), 0); // past the target pane
    EXPECT_EQ(at(4, 4), 0); // before the placement
    // Transparent colour is not copied.
    gfxFillPane(&whole, 1);
    gfxCopyPane(&src, 0, 0, &whole, 0, 0, 9);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_EQ(at(2, 1), 10);
    // Overlapping copy on one surface moves the block intact.
    gfxFillPane(&src, 0);
    for (int x = 0; x < 4; ++x)
        gfxWritePixel(&src, x, 0, 1 + x);
    for (int x = 0; x < 4; ++x)
        gfxWritePixel(&src, x, 1, 5 + x);
    GfxPane blk{s2, 0, 0, 3, 1};
    GfxPane moved{s2, 1, 1, 7, 7};
    gfxCopyPane(&blk, 0, 0, &moved, 0, 0, -1);
    EXPECT_EQ(gfxReadPixel(&src, 1, 1), 1);
    EXPECT_EQ(gfxReadPixel(&src, 4, 2), 8);
}

std::vector<uint8_t> gFrame;
uint8_t gPal[768];
int gPresents = 0;
void sink(const uint8_t* pix, int w, int h, const uint8_t* pal, const GfxRect*) {
    gFrame.assign(pix, pix + w * h);
    std::memcpy(gPal, pal, 768);
    ++gPresents;
}
int gModeW = 0;
bool modeSink(int w, int, bool) {
    gModeW = w;
    return w != 1234;
}

TEST_F(GfxDraw, PresentHandsFrontSurfaceAndPaletteToSink) {
    // Headless: no sink, the calls succeed.
    EXPECT_TRUE(gfxBeginPresent(surf, 1));
    EXPECT_TRUE(gfxEndPresent(surf, 1));
    EXPECT_TRUE(gfxSetDisplayMode(640, 480, 8, 1, 1));
    EXPECT_FALSE(gfxSetDisplayMode(640, 480, 16, 1, 1));

    gfxSetPresentSink(sink);
    gfxSetDisplayModeSink(modeSink);
    gPresents = 0;
    int back = gfxCreateSurface(16, 12);
    GfxPane backPane{back, 0, 0, 15, 11};
    gfxFillPane(&backPane, 4);
    const uint8_t red[3] = {255, 0, 0};
    EXPECT_TRUE(gfxSetPaletteEntry(4, red, 0));
    EXPECT_FALSE(gfxSetPaletteEntry(256, red, 0));
    gfxBeginPresent(surf, 1);
    gfxCopyPane(&backPane, 0, 0, &whole, 0, 0, -1);
    gfxEndPresent(surf, 1);
    EXPECT_EQ(gPresents, 1);
    ASSERT_EQ(gFrame.size(), 16u * 12u);
    EXPECT_EQ(gFrame[0], 4);
    EXPECT_EQ(gPal[12], 255);
    EXPECT_EQ(gfxPalette()[12], 255);
    // A composition bracket (show 0) presents nothing; a palette change shows on a re-present.
    gfxEndPresent(back, 0);
    EXPECT_EQ(gPresents, 1);
    const uint8_t green[3] = {0, 200, 0};
    gfxSetPaletteEntry(4, green, 0);
    EXPECT_TRUE(gfxRepresent());
    EXPECT_EQ(gPresents, 2);
    EXPECT_EQ(gPal[13], 200);
    EXPECT_TRUE(gfxSetDisplayMode(800, 600, 8, 0, 1));
    EXPECT_EQ(gModeW, 800);
    EXPECT_FALSE(gfxSetDisplayMode(1234, 600, 8, 0, 1));
    gfxSetPresentSink(nullptr);
    gfxSetDisplayModeSink(nullptr);
}

} // namespace
