// Frame draws from kept decodings against the draws they replaced (gfx_draw_oracle.cpp): generated
// pictures and raw code streams, every mode, mirror, scale and turn, clipped anywhere, and frames
// whose bytes change in place between draws.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "tests/platform/gfx/gfx_draw_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

class GfxKept : public ::testing::Test {
  protected:
    static constexpr int W = 96, H = 80;
    std::mt19937 rng{4711};
    int a = 0, b = 0; // the oracle draws on a, the library on b

    void SetUp() override {
        gfxReset();
        a = gfxCreateSurface(W, H);
        b = gfxCreateSurface(W, H);
    }
    void TearDown() override { gfxReset(); }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A picture with transparent holes and edges, encoded with origin u, v.
    std::vector<uint8_t> picture(int w, int h, int u, int v) {
        std::vector<uint8_t> p(static_cast<size_t>(w) * h);
        const int cx = pick(0, w), cy = pick(0, h), r = pick(1, w + h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool in = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
                p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(in && pick(0, 9) ? pick(1, 255) : 0);
            }
        return gfxEncodeImage(p.data(), w, h, w, 0, u, v);
    }
    // A frame header and codes drawn at random: skips, runs, literals cut short by the end of the
    // file, odd start rows and columns.
    std::vector<uint8_t> rawFrame(int w, int h) {
        std::vector<uint8_t> f(24);
        auto put16 = [&](size_t at, int v) {
            f[at] = static_cast<uint8_t>(v);
            f[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        auto put32 = [&](size_t at, int v) {
            put16(at, v & 0xFFFF);
            put16(at + 2, (v >> 16) & 0xFFFF);
        };
        put16(0, h);
        put16(2, w);
        put16(4, pick(-10, w + 10));
        put16(6, pick(-10, h + 10));
        put32(8, pick(0, 9) ? 0 : pick(-3, w + 3));
        put32(12, pick(0, 9) ? 0 : pick(-3, h + 3));
        put32(16, pick(0, w));
        put32(20, pick(0, 9) ? h - 1 : pick(-3, h + 3));
        const int n = pick(1, 400);
        for (int i = 0; i < n; ++i) {
            const int kind = pick(0, 9);
            f.push_back(static_cast<uint8_t>(kind == 0 ? 0 : (kind == 1 ? 1 : pick(2, 255))));
        }
        return f;
    }
    void randomSurfaces() {
        uint8_t* pa = gfxSurfacePixels(a);
        for (int i = 0; i < W * H; ++i)
            pa[i] = static_cast<uint8_t>(pick(0, 255));
        std::memcpy(gfxSurfacePixels(b), pa, W * H);
    }
    void randomTables() {
        uint8_t t[256], r[256];
        for (int i = 0; i < 256; ++i) {
            t[i] = static_cast<uint8_t>(pick(0, 255));
            r[i] = static_cast<uint8_t>(pick(0, 255));
        }
        gfxSetTranslation(t);
        gfxSetRemapTable(r);
    }
    int32_t randomScale() {
        static const int32_t kScales[] = {65536, 65536,  65536,  -65536, 32768,
                                          98304, 131072, -40000, 70001,  1000};
        return kScales[pick(0, 9)];
    }
    int32_t randomAngle() {
        const int k = pick(0, 9);
        if (k < 3) return 0;
        if (k == 3) return 900 * pick(-4, 8);
        return pick(-3600, 7200);
    }
    // Draws with both and compares every pixel of the surfaces.
    void drawBoth(GfxShape s, int frame, int x, int y, int32_t sx, int32_t sy, int32_t angle,
                  GfxDrawMode mode, const GfxPane& pane, int caseNo) {
        GfxPane pa = pane, pb = pane;
        pa.surface = a;
        pb.surface = b;
        const bool want = oracleDrawFrameEx(&pa, s, frame, x, y, sx, sy, angle, mode);
        const bool got = gfxDrawFrameEx(&pb, s, frame, x, y, sx, sy, angle, mode);
        ASSERT_EQ(got, want) << "case " << caseNo;
        ASSERT_EQ(std::memcmp(gfxSurfacePixels(a), gfxSurfacePixels(b), W * H), 0) << "case " << caseNo;
    }
    GfxPane randomPane() {
        GfxPane p{0, pick(-5, 40), pick(-5, 40), 0, 0};
        p.x1 = p.x0 + pick(-2, 90);
        p.y1 = p.y0 + pick(-2, 70);
        return p;
    }
};

TEST_F(GfxKept, DrawsMatchOnGeneratedFramesModesAndClips) {
    int caseNo = 0;
    for (int set = 0; set < 60; ++set) {
        std::vector<std::vector<uint8_t>> frames;
        for (int k = 0; k < 6; ++k) {
            const int w = pick(1, 40), h = pick(1, 40);
            frames.push_back(k < 4 ? picture(w, h, pick(-5, w + 5), pick(-5, h + 5)) : rawFrame(w, h));
        }
        if (set % 10 == 0) frames.push_back(picture(300, 240, 150, 120)); // too large to keep
        const std::vector<uint8_t> file = gfxWriteShapeFile(frames);
        const GfxShape s{file.data(), file.size()};
        randomSurfaces();
        for (int d = 0; d < 120; ++d) {
            if (d % 40 == 0) randomTables();
            if (pick(0, 19) == 0) gfxSetClipLimits(pick(20, W + 5), pick(20, H + 5));
            const GfxPane pane = randomPane();
            const auto mode = static_cast<GfxDrawMode>(pick(0, 3));
            const int frame = pick(0, static_cast<int>(frames.size()) - 1);
            // The same spot and transform again and again: the kept plans are used, clipped or not.
            drawBoth(s, frame, pick(-50, 140), pick(-50, 120), randomScale(),
                     randomScale() < 0 ? -65536 : 65536, randomAngle(), mode, pane, ++caseNo);
        }
        gfxSetClipLimits(-1, -1);
    }
}

// A draw writes nothing farther from its hot spot than gfxFrameDrawReach says, at any scale, mirror
// and turn: the map draws again only inside such boxes, so a pixel beyond one would stay stale.
TEST_F(GfxKept, NoDrawWritesBeyondItsReach) {
    const int big = gfxCreateSurface(400, 400);
    const GfxPane pane{big, 0, 0, 399, 399};
    const int32_t scales[] = {65536, -65536, 98304, -98304, 40000, -150000, 200000, 70000};
    int far = 0; // draws that wrote near their reach
    for (int round = 0; round < 1500; ++round) {
        const int w = pick(1, 40), h = pick(1, 40);
        const std::vector<uint8_t> file =
            gfxWriteShapeFile({picture(w, h, pick(-20, w + 20), pick(-20, h + 20))});
        const GfxShape shape{file.data(), file.size()};
        const int32_t sx = scales[pick(0, 7)], sy = pick(0, 1) ? 65536 : std::abs(scales[pick(0, 7)]);
        const int angle = pick(0, 2) ? 0 : pick(0, 1) ? pick(0, 3) * 900 : pick(0, 3599);
        const int64_t reach = gfxFrameDrawReach(shape, 0, sx, sy);
        ASSERT_GE(reach, 0);
        gfxFillPane(&pane, 0);
        const int hx = 200, hy = 200;
        gfxDrawFrameEx(&pane, shape, 0, hx, hy, sx, sy, angle, GFX_DRAW_PLAIN);
        int64_t most = -1;
        const uint8_t* px = gfxSurfacePixels(big);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x)
                if (px[y * 400 + x] != 0)
                    most = std::max<int64_t>(most, std::max(std::abs(x - hx), std::abs(y - hy)));
        ASSERT_LE(most, reach) << "round " << round << ": " << w << "x" << h << " scale " << sx << "," << sy
                               << " turn " << angle;
        if (most >= reach * 3 / 4) ++far;
    }
    EXPECT_GT(far, 100) << "the reach is close enough to be tested";
    EXPECT_EQ(gfxFrameDrawReach(GfxShape{}, 0, 65536, 65536), -1);
}

TEST_F(GfxKept, AFrameChangedInPlaceDrawsAsItIsNow) {
    std::vector<std::vector<uint8_t>> frames = {picture(20, 16, 10, 8), picture(20, 16, 10, 8)};
    std::vector<uint8_t> file = gfxWriteShapeFile(frames);
    const GfxShape s{file.data(), file.size()};
    const GfxPane whole{0, 0, 0, W - 1, H - 1};
    const size_t second = gfxFrameOffset(s, 1);
    ASSERT_GT(second, 0u);
    int caseNo = 0;
    for (int round = 0; round < 200; ++round) {
        randomSurfaces();
        drawBoth(s, 1, 40, 40, 65536, 65536, 0, GFX_DRAW_PLAIN, whole, ++caseNo);
        drawBoth(s, 1, 40, 40, 65536, 65536, 450, GFX_DRAW_PLAIN, whole, ++caseNo);
        // Another picture of the same size over the same bytes, or only the hot spot moved.
        if (round % 3 == 0) {
            file[second + 4 + 2 * pick(0, 1)] = static_cast<uint8_t>(pick(0, 30));
        } else {
            const std::vector<uint8_t> other = round % 3 == 1 ? picture(20, 16, 10, 8) : rawFrame(20, 16);
            std::memcpy(file.data() + second, other.data(), std::min(other.size(), file.size() - second));
        }
        drawBoth(s, 1, 40, 40, 65536, 65536, 0, GFX_DRAW_PLAIN, whole, ++caseNo);
        drawBoth(s, 1, 40, 40, 65536, 65536, 450, GFX_DRAW_TRANSLATED, whole, ++caseNo);
        drawBoth(s, 1, 41, 39, -65536, 65536, 450, GFX_DRAW_SHADOW, whole, ++caseNo);
    }
}

// A pane kept and put back, an overlay of plain and translated draws told apart over 0 and 255, and
// shadows that spare the overlay give what drawing gives, on the wide and the plain loops; a changed
// geometry writes nothing.
TEST_F(GfxKept, KeptPanesAndOverlaysGiveWhatTheDrawsGive) {
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 0; k < 5; ++k)
        frames.push_back(picture(pick(1, 70), pick(1, 40), pick(-5, 20), pick(-5, 20)));
    const std::vector<uint8_t> file = gfxWriteShapeFile(frames);
    const GfxShape s{file.data(), file.size()};
    frames.push_back(picture(300, 240, 150, 120)); // too large to keep
    const std::vector<uint8_t> bigFile = gfxWriteShapeFile(frames);
    const GfxShape big{bigFile.data(), bigFile.size()};
    for (int round = 0; round < 120; ++round) {
        gfxAllowWideDraws(round % 2 == 0);
        randomTables();
        gfxSetClipLimits(pick(0, 3) == 0 ? pick(20, W + 5) : -1, pick(0, 3) == 0 ? pick(20, H + 5) : -1);
        const GfxPane pane = randomPane();
        GfxPane pa = pane, pb = pane;
        pa.surface = a;
        pb.surface = b;
        struct Draw {
            int kind, frame, x, y, x1, y1, colour;
        };
        std::vector<Draw> draws;
        for (int d = pick(0, 12); d > 0; --d)
            draws.push_back(Draw{pick(0, 2), pick(0, 4), pick(-40, 130), pick(-40, 110), pick(-40, 130),
                                 pick(-40, 110), pick(0, 255)});
        auto drawAll = [&](const GfxPane* p) {
            for (const Draw& d : draws)
                if (d.kind == 0)
                    gfxDrawFrame(p, s, d.frame, d.x, d.y);
                else if (d.kind == 1)
                    gfxDrawFrameTranslated(p, s, d.frame, d.x, d.y);
                else
                    gfxLine(p, d.x, d.y, d.x1, d.y1, d.colour);
        };
        GfxKeptPane over0, over255, under;
        gfxFillPane(&pb, 0);
        drawAll(&pb);
        ASSERT_TRUE(gfxKeepPane(&pb, &over0));
        gfxFillPane(&pb, 255);
        drawAll(&pb);
        ASSERT_TRUE(gfxKeepPane(&pb, &over255));
        GfxPaneOverlay overlay;
        ASSERT_TRUE(gfxOverlayFromPair(over0, over255, &overlay));
        randomSurfaces();
        ASSERT_TRUE(gfxKeepPane(&pb, &under));
        drawAll(&pa);
        ASSERT_TRUE(gfxDrawOverlay(&pb, overlay));
        ASSERT_EQ(std::memcmp(gfxSurfacePixels(a), gfxSurfacePixels(b), W * H), 0) << "round " << round;
        // Put back what lay under the draws; elsewhere the surface is as it was.
        ASSERT_TRUE(gfxRestorePane(&pb, under));
        ASSERT_TRUE(gfxKeepPane(&pb, &over0));
        EXPECT_EQ(over0.pix, under.pix);
        // Shadows drawn over the overlay under its guard, against shadows drawn first and the
        // overlay then: every path a shadow takes (kept, mirrored, planned, sampled, too large).
        randomSurfaces();
        ASSERT_TRUE(gfxDrawOverlay(&pb, overlay));
        ASSERT_TRUE(gfxSetShadowGuard(&pb, &overlay));
        for (int d = pick(1, 8); d > 0; --d) {
            const int frame = pick(0, 5);
            const int x = pick(-60, 150), y = pick(-60, 130);
            const int32_t sx = randomScale(), sy = pick(0, 3) ? 65536 : randomScale(), angle = randomAngle();
            oracleDrawFrameEx(&pa, big, frame, x, y, sx, sy, angle, GFX_DRAW_SHADOW);
            gfxDrawFrameEx(&pb, big, frame, x, y, sx, sy, angle, GFX_DRAW_SHADOW);
        }
        ASSERT_TRUE(gfxSetShadowGuard(&pb, nullptr));
        ASSERT_TRUE(gfxDrawOverlay(&pa, overlay));
        ASSERT_EQ(std::memcmp(gfxSurfacePixels(a), gfxSurfacePixels(b), W * H), 0)
            << "guarded, round " << round;
        // Another geometry: nothing written.
        GfxPane moved = pb;
        moved.x0 += 1;
        std::vector<uint8_t> was(gfxSurfacePixels(b), gfxSurfacePixels(b) + W * H);
        EXPECT_FALSE(gfxRestorePane(&moved, over255));
        EXPECT_FALSE(gfxDrawOverlay(&moved, overlay));
        EXPECT_FALSE(gfxSetShadowGuard(&moved, &overlay));
        EXPECT_EQ(std::memcmp(was.data(), gfxSurfacePixels(b), W * H), 0);
    }
    gfxAllowWideDraws(true);
    gfxSetClipLimits(-1, -1);
}

} // namespace

namespace {

// A pane's stamp holds through reads and through writes beside the pane, and ends with every kind of
// write that reaches it. A write it missed would let the map keep a picture that is no longer shown.
TEST(GfxStamp, EveryWriteOnThePaneEndsItsStampAndNothingElseDoes) {
    gfxReset();
    const int s = gfxCreateSurface(64, 48), other = gfxCreateSurface(64, 48);
    GfxPane* pane = gfxCreatePane(s, 8, 4, 39, 35); // the watched pane
    GfxPane* beside = gfxCreatePane(s, 40, 0, 63, 47);
    GfxPane* elsewhere = gfxCreatePane(other, 0, 0, 63, 47);
    std::vector<uint8_t> pix(6 * 5, 0);
    for (size_t i = 0; i < pix.size(); ++i)
        pix[i] = static_cast<uint8_t>(i % 3 ? 30 + i : 0);
    const std::vector<uint8_t> shapeFile = gfxWriteShapeFile({gfxEncodeImage(pix.data(), 6, 5, 6, 0, 0, 0)});
    const GfxShape shape{shapeFile.data(), shapeFile.size()};
    GfxGlyph glyph{3, std::vector<uint8_t>(3 * 4, kGfxGlyphInk)};
    glyph.pixels[0] = 0;
    const std::vector<uint8_t> fontFile = gfxWriteFont(4, 0, {GfxGlyph{}, glyph});
    const GfxFont font{fontFile.data(), fontFile.size()};
    GfxKeptPane kept;
    ASSERT_TRUE(gfxKeepPane(pane, &kept));

    struct Write {
        const char* what;
        std::function<void(const GfxPane*)> draw;
    };
    const Write writes[] = {
        {"fill", [](const GfxPane* p) { gfxFillPane(p, 5); }},
        {"line", [](const GfxPane* p) { gfxLine(p, -5, 3, 2, 3, 5); }},
        {"pixel", [](const GfxPane* p) { gfxWritePixel(p, 31, 31, 5); }}, // the corner: x1, y1 of the pane
        {"ellipse", [](const GfxPane* p) { gfxEllipse(p, 3, 3, 2, 2, 5); }},
        {"frame", [&](const GfxPane* p) { gfxDrawFrame(p, shape, 0, -3, -2); }},
        {"turned frame",
         [&](const GfxPane* p) { gfxDrawFrameEx(p, shape, 0, 2, 2, 70000, 65536, 450, GFX_DRAW_PLAIN); }},
        {"shadow", [&](const GfxPane* p) { gfxDrawFrameShadow(p, shape, 0, 1, 1); }},
        {"glyph", [&](const GfxPane* p) { gfxDrawGlyph(p, -2, 0, font, 1, nullptr); }},
        {"copy onto it", [&](const GfxPane* p) { gfxCopyPane(elsewhere, 0, 0, p, 0, 0, -1); }},
        {"transparent copy", [&](const GfxPane* p) { gfxCopyPane(elsewhere, 0, 0, p, 2, 2, 0); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        const uint64_t stamp = gfxStampPane(pane);
        ASSERT_NE(stamp, 0u);
        // Reads, and writes beside the pane or on another surface, leave it.
        int scratch = gfxReadPixel(pane, 1, 1);
        (void)scratch;
        GfxPaneGeometry g;
        EXPECT_TRUE(gfxPaneGeometryOf(pane, &g));
        EXPECT_TRUE(gfxKeepPane(pane, &kept));
        gfxCopyPane(pane, 0, 0, elsewhere, 0, 0, -1);
        w.draw(beside);
        w.draw(elsewhere);
        EXPECT_TRUE(gfxPaneUnchangedSince(pane, stamp));
        w.draw(pane);
        EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp));
    }
    // The whole surface copied onto it, the surface's pixels handed out, kept pixels put back.
    uint64_t stamp = gfxStampPane(pane);
    gfxFillPane(elsewhere, 77);
    GfxPane* whole = gfxCreatePane(s, 0, 0, 63, 47);
    gfxCopyPane(elsewhere, 0, 0, whole, 0, 0, -1);
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp)) << "whole copy";
    stamp = gfxStampPane(pane);
    gfxCopyPane(elsewhere, 0, 0, whole, 0, 0, -1); // the same pixels again: nothing written
    EXPECT_TRUE(gfxPaneUnchangedSince(pane, stamp)) << "whole copy of the same pixels";
    stamp = gfxStampPane(pane);
    gfxSurfacePixels(s);
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp)) << "surface pixels";
    stamp = gfxStampPane(pane);
    EXPECT_TRUE(gfxRestorePane(pane, kept));
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp)) << "restore";
    // A newer stamp of the surface ends the older; the pane moved by clip limits; the surface made anew.
    stamp = gfxStampPane(pane);
    const uint64_t newer = gfxStampPane(beside);
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp)) << "newer stamp";
    EXPECT_TRUE(gfxPaneUnchangedSince(beside, newer));
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, newer)) << "another pane's stamp";
    stamp = gfxStampPane(pane);
    gfxSetClipLimits(30, -1);
    EXPECT_FALSE(gfxPaneUnchangedSince(pane, stamp)) << "clip limits";
    gfxSetClipLimits(-1, -1);
    EXPECT_TRUE(gfxPaneUnchangedSince(pane, stamp));
    const GfxPane at = *pane;
    gfxDestroySurface(s);
    EXPECT_FALSE(gfxPaneUnchangedSince(&at, stamp)) << "surface gone";
    ASSERT_EQ(gfxCreateSurface(64, 48), s);
    EXPECT_FALSE(gfxPaneUnchangedSince(&at, stamp)) << "surface made anew";
    EXPECT_FALSE(gfxPaneUnchangedSince(&at, 0));
    gfxReset();
}

} // namespace
