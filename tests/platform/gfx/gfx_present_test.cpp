// The present copies only what changed: the back buffer into the front surface and the front
// surface into the sink's kept frame. A random run of every kind of write, each followed by a
// present, must leave the front surface and the kept frame equal to the back buffer; a write the
// tracking missed would leave a stale pixel there.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int W = 40, H = 30;

// The sink keeps its frame the way the system layer does: only the changed part is copied.
std::vector<uint8_t> gKept;
int gKeptW = 0, gKeptH = 0, gFullCalls = 0, gCopied = 0;
void keepingSink(const uint8_t* pix, int w, int h, const uint8_t*, const GfxRect* changed) {
    if (!changed || w != gKeptW || h != gKeptH) {
        gKept.assign(pix, pix + w * h);
        gKeptW = w;
        gKeptH = h;
        ++gFullCalls;
        return;
    }
    for (int y = changed->y0; y <= changed->y1; ++y)
        for (int x = changed->x0; x <= changed->x1; ++x) {
            gKept[static_cast<size_t>(y * w + x)] = pix[y * w + x];
            ++gCopied;
        }
}

// The surface's pixels read without gfxSurfacePixels (which counts as a write of the whole).
std::vector<uint8_t> pixelsOf(int surface) {
    const int w = gfxSurfaceWidth(surface), h = gfxSurfaceHeight(surface);
    GfxPane all{surface, 0, 0, w - 1, h - 1};
    std::vector<uint8_t> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.push_back(static_cast<uint8_t>(gfxReadPixel(&all, x, y)));
    return v;
}

TEST(GfxPresentChanges, FrontAndKeptFrameFollowEveryKindOfWrite) {
    gfxReset();
    gfxSetPresentSink(keepingSink);
    gKeptW = gKeptH = gFullCalls = gCopied = 0;
    int back = gfxCreateSurface(W, H), front = gfxCreateSurface(W, H), other = gfxCreateSurface(W, H);
    GfxPane backAll{back, 0, 0, W - 1, H - 1}, frontAll{front, 0, 0, W - 1, H - 1};
    GfxPane otherAll{other, 0, 0, W - 1, H - 1};

    std::vector<GfxGlyph> glyphs(2);
    glyphs[1].width = 3;
    glyphs[1].pixels = {0, 5, 0, 6, 0, 7, 8, 8, 8, 0, 9, 0};
    const std::vector<uint8_t> fontFile = gfxWriteFont(4, 0, glyphs);
    const GfxFont font{fontFile.data(), fontFile.size()};
    uint8_t inks[256];
    for (int i = 0; i < 256; ++i)
        inks[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint8_t img[6] = {1, 2, 0, 3, 4, 5};
    const std::vector<uint8_t> shapeFile = gfxWriteShapeFile({gfxEncodeImage(img, 3, 2, 3, 0, 1, 1)});
    const GfxShape shape{shapeFile.data(), shapeFile.size()};
    uint8_t big[7 * 5];
    for (int i = 0; i < 7 * 5; ++i)
        big[i] = static_cast<uint8_t>(i % 4 ? 20 + i : 0);
    const std::vector<uint8_t> bigFile = gfxWriteShapeFile({gfxEncodeImage(big, 7, 5, 7, 0, 3, 2)});
    const GfxShape bigShape{bigFile.data(), bigFile.size()};

    std::mt19937 rng(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto present = [&]() {
        ASSERT_TRUE(gfxBeginPresent(front, 1));
        ASSERT_TRUE(gfxCopyPane(&backAll, 0, 0, &frontAll, 0, 0, -1));
        ASSERT_TRUE(gfxEndPresent(front, 1));
    };
    present();
    for (int step = 0; step < 3000; ++step) {
        // A pane somewhere on the back buffer, partly off it at times.
        const int x0 = pick(-5, W - 1), y0 = pick(-5, H - 1);
        GfxPane pane{back, x0, y0, x0 + pick(0, 12), y0 + pick(0, 12)};
        const int c = pick(1, 255);
        switch (pick(0, 13)) {
        case 0: gfxFillPane(&pane, c); break;
        case 1: gfxWritePixel(&pane, pick(-2, 14), pick(-2, 14), c); break;
        case 2: gfxLine(&pane, pick(-20, 20), pick(-20, 20), pick(-20, 20), pick(-20, 20), c); break;
        case 3: gfxEllipse(&pane, pick(0, 12), pick(0, 12), pick(0, 6), pick(0, 6), c); break;
        case 4: // a glyph notes only its own box, which may stick out of the pane and the surface
            gfxDrawGlyph(&pane, pick(-4, 14), pick(-5, 14), font, 1, pick(0, 1) ? inks : nullptr);
            break;
        case 5: // a frame notes only the box it writes: plain, mirrored, scaled or turned
        case 6: {
            const GfxDrawMode mode = step % 2 ? GFX_DRAW_PLAIN : GFX_DRAW_SHADOW;
            const int32_t scales[] = {65536, -65536, 98304, -40000, 150000};
            const int32_t sx = scales[pick(0, 4)], sy = pick(0, 2) ? 65536 : scales[pick(2, 4)];
            const int angle = pick(0, 1) ? 0 : pick(0, 3) * 900 + (pick(0, 1) ? 0 : pick(1, 899));
            gfxDrawFrameEx(&pane, pick(0, 1) ? shape : bigShape, 0, pick(-6, 16), pick(-6, 16), sx, sy, angle,
                           mode);
            break;
        }
        case 7: { // a block from elsewhere on the back buffer, or from another surface
            gfxFillPane(&otherAll, c);
            GfxPane from{pick(0, 1) ? back : other, pick(0, W - 1), pick(0, H - 1), W - 1, H - 1};
            gfxCopyPane(&from, 0, 0, &pane, pick(-3, 5), pick(-3, 5), pick(0, 1) ? -1 : c);
            break;
        }
        case 8: gfxSurfacePixels(back)[pick(0, W * H - 1)] = static_cast<uint8_t>(c); break;
        case 9: // the front surface written behind the present's back
            if (pick(0, 3) == 0) {
                GfxPane f{front, x0, y0, x0 + 3, y0 + 3};
                gfxFillPane(&f, c);
            }
            break;
        case 10: // the back buffer copied whole elsewhere in between
            if (pick(0, 3) == 0) gfxCopyPane(&backAll, 0, 0, &otherAll, 0, 0, -1);
            break;
        case 11: // a clip limit cuts the present's copy short
            if (pick(0, 5) == 0) {
                gfxSetClipLimits(pick(0, W), pick(0, H));
                present();
                gfxSetClipLimits(-1, -1);
            }
            break;
        case 12: // the same frame once more, as after a palette change
            if (pick(0, 3) == 0) gfxRepresent();
            break;
        case 13: gfxFillRect(&pane, pick(-3, 14), pick(-3, 14), pick(-1, 6), pick(-1, 6), c); break;
        default: break; // a present of nothing new
        }
        if (pick(0, 2) == 0) continue; // several writes between two presents
        present();
        const std::vector<uint8_t> want = pixelsOf(back);
        ASSERT_EQ(pixelsOf(front), want) << "step " << step;
        ASSERT_EQ(gKept, want) << "step " << step;
    }
    // The copies were mostly partial: the whole frame went only now and then.
    EXPECT_LT(gFullCalls, 10);
    EXPECT_LT(gCopied, 3000 * W * H / 4);

    // A new front surface (a display change) or a new sink starts from a whole frame again.
    gfxDestroySurface(front);
    front = gfxCreateSurface(W, H);
    frontAll.surface = front;
    const int fullBefore = gFullCalls;
    present();
    EXPECT_EQ(gFullCalls, fullBefore + 1);
    EXPECT_EQ(pixelsOf(front), pixelsOf(back));
    gfxSetPresentSink(keepingSink);
    present();
    EXPECT_EQ(gFullCalls, fullBefore + 2);
    EXPECT_EQ(gKept, pixelsOf(back));
    gfxSetPresentSink(nullptr);
    gfxReset();
}

// A kept pane put back again copies only the blocks written since it last went back. After a random
// run of every kind of write, the pane must equal the kept pixels and the rest of the surface what it
// was; a write the blocks missed would leave a stale pixel in the pane.
TEST(GfxPresentChanges, AKeptPanePutBackIsWholeAfterEveryKindOfWrite) {
    gfxReset();
    gfxSetPresentSink(keepingSink);
    constexpr int SW = 300, SH = 70;
    const int back = gfxCreateSurface(SW, SH), other = gfxCreateSurface(SW, SH);
    GfxPane all{back, 0, 0, SW - 1, SH - 1}, otherAll{other, 0, 0, SW - 1, SH - 1};
    GfxPane kept{back, 21, 5, 270, 61}; // the kept pane: blocks cut by its edges
    std::vector<GfxGlyph> glyphs(2);
    glyphs[1].width = 3;
    glyphs[1].pixels = {0, 5, 0, 6, 0, 7, 8, 8, 8, 0, 9, 0};
    const std::vector<uint8_t> fontFile = gfxWriteFont(4, 0, glyphs);
    const GfxFont font{fontFile.data(), fontFile.size()};
    uint8_t img[9 * 7];
    for (int i = 0; i < 9 * 7; ++i)
        img[i] = static_cast<uint8_t>(i % 5 ? 10 + i : 0);
    const std::vector<uint8_t> shapeFile = gfxWriteShapeFile({gfxEncodeImage(img, 9, 7, 9, 0, 4, 3)});
    const GfxShape shape{shapeFile.data(), shapeFile.size()};
    std::mt19937 rng(4848);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int y = 0; y < SH; ++y)
        for (int x = 0; x < SW; ++x)
            gfxWritePixel(&all, x, y, (x * 7 + y * 13) & 0xFF);
    GfxKeptPane copy, second;
    ASSERT_TRUE(gfxKeepPane(&kept, &copy));
    gfxFillPane(&kept, 3);
    ASSERT_TRUE(gfxKeepPane(&kept, &second));
    int restores = 0;
    for (int step = 0; step < 4000; ++step) {
        const int x0 = pick(-10, SW - 1), y0 = pick(-10, SH - 1);
        GfxPane pane{back, x0, y0, x0 + pick(0, 90), y0 + pick(0, 20)};
        const int c = pick(0, 255);
        switch (pick(0, 11)) {
        case 0:
            gfxFillPane(&pane, c);
            break;
        case 1:
            gfxWritePixel(&pane, pick(-2, 30), pick(-2, 30), c);
            break;
        case 2:
            gfxLine(&pane, pick(-20, 90), pick(-20, 30), pick(-20, 90), pick(-20, 30), c);
            break;
        case 3:
            gfxEllipse(&pane, pick(0, 40), pick(0, 20), pick(0, 30), pick(0, 9), c);
            break;
        case 4:
            gfxDrawGlyph(&pane, pick(-4, 90), pick(-5, 20), font, 1, nullptr);
            break;
        case 5:
            gfxDrawFrameEx(&pane, shape, 0, pick(-6, 90), pick(-6, 20), pick(0, 1) ? 65536 : -98304, 65536,
                           pick(0, 1) ? 0 : pick(0, 3599), pick(0, 1) ? GFX_DRAW_PLAIN : GFX_DRAW_SHADOW);
            break;
        case 6: {
            GfxPane from{pick(0, 1) ? back : other, pick(0, SW - 1), pick(0, SH - 1), SW - 1, SH - 1};
            gfxCopyPane(&from, 0, 0, &pane, pick(-3, 5), pick(-3, 5), pick(0, 1) ? -1 : c);
            break;
        }
        case 7:
            if (pick(0, 9) == 0) gfxSurfacePixels(back)[pick(0, SW * SH - 1)] = static_cast<uint8_t>(c);
            break;
        case 8: // a whole surface copied onto this one
            if (pick(0, 9) == 0) {
                gfxFillPane(&otherAll, c);
                gfxCopyPane(&otherAll, 0, 0, &all, 0, 0, -1);
            }
            break;
        case 9: // the pane kept again, with what it shows now, in one of the two copies
            if (pick(0, 19) == 0) {
                ASSERT_TRUE(gfxKeepPane(&kept, pick(0, 1) ? &copy : &second));
            }
            break;
        case 10: {
            const GfxBlockWrite list[2] = {{pick(-3, 90), pick(-3, 30), pick(0, 70), pick(0, 12), c},
                                           {pick(-3, 90), pick(-3, 30), pick(0, 3), pick(0, 3), c ^ 1}};
            gfxFillRects(&pane, list, pick(1, 2));
            break;
        }
        default:
            break;
        }
        if (pick(0, 3) != 0) continue;
        const GfxKeptPane& from = pick(0, 3) ? copy : second; // now and then the other copy
        std::vector<uint8_t> want = pixelsOf(back);
        for (int y = kept.y0; y <= kept.y1; ++y)
            for (int x = kept.x0; x <= kept.x1; ++x)
                want[static_cast<size_t>(y) * SW + x] =
                    from.pix[static_cast<size_t>(y - kept.y0) * (kept.x1 - kept.x0 + 1) + (x - kept.x0)];
        ASSERT_TRUE(gfxRestorePane(&kept, from));
        ++restores;
        ASSERT_EQ(pixelsOf(back), want) << "step " << step;
    }
    EXPECT_GT(restores, 500);
    // After one pixel written, putting the pane back writes only the block that holds it.
    ASSERT_TRUE(gfxRestorePane(&kept, copy));
    ASSERT_TRUE(gfxEndPresent(back, 1));
    gfxWritePixel(&all, 140, 30, 1);
    ASSERT_TRUE(gfxEndPresent(back, 1));
    gCopied = 0;
    ASSERT_TRUE(gfxRestorePane(&kept, copy));
    ASSERT_TRUE(gfxEndPresent(back, 1));
    EXPECT_LE(gCopied, 8 * 64);
    EXPECT_EQ(gKept, pixelsOf(back));
    gfxSetPresentSink(nullptr);
    gfxReset();
}

// gfxWritePixel clips on its own (it notes just the one pixel): a line of one point is clipped by
// the pane's clip as every other draw is.
TEST(GfxPresentChanges, AWrittenPixelIsClippedAsALineOfOnePoint) {
    gfxReset();
    const int a = gfxCreateSurface(W, H), b = gfxCreateSurface(W, H);
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 20000; ++k) {
        const bool limits = pick(0, 3) == 0;
        if (limits) gfxSetClipLimits(pick(-1, W + 2), pick(-1, H + 2));
        const int x0 = pick(-8, W + 2), y0 = pick(-8, H + 2);
        const int x1 = x0 + pick(-2, 15), y1 = y0 + pick(-2, 15);
        const int x = pick(-10, 20), y = pick(-10, 20), c = pick(0, 255);
        GfxPane pa{a, x0, y0, x1, y1}, pb{b, x0, y0, x1, y1};
        gfxWritePixel(&pa, x, y, c);
        gfxLine(&pb, x, y, x, y, c);
        if (limits) gfxSetClipLimits(-1, -1);
    }
    EXPECT_EQ(pixelsOf(a), pixelsOf(b));
    gfxReset();
}

} // namespace
