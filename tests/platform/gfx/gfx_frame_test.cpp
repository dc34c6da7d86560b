// Shape frames: encoder, directory forms, plain, translated, shadow, mirrored, scaled and rotated
// draws, and refusal of corrupt shapes.
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

// A picture from text rows: '.' transparent (0), digits are colours, letters a.. are 10...
std::vector<uint8_t> pic(const std::vector<std::string>& rows) {
    std::vector<uint8_t> p;
    for (const auto& r : rows)
        for (char c : r)
            p.push_back(c == '.' ? 0 : (c >= 'a' ? 10 + (c - 'a') : c - '0'));
    return p;
}

class GfxFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        gfxReset();
        surf = gfxCreateSurface(W, H);
        whole = {surf, 0, 0, W - 1, H - 1};
    }
    void TearDown() override { gfxReset(); }
    int at(int x, int y) { return gfxSurfacePixels(surf)[y * W + x]; }
    std::string rows(int x0, int y0, int x1, int y1) {
        std::string s;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                int c = at(x, y);
                s += c == 0 ? '.' : c < 10 ? char('0' + c) : char('a' + c - 10);
            }
            s += '\n';
        }
        return s;
    }
    GfxShape shapeOf(const std::vector<std::vector<uint8_t>>& frames,
                     GfxShapeForm form = GfxShapeForm::OffsetFirst) {
        files.push_back(gfxWriteShapeFile(frames, form));
        return GfxShape{files.back().data(), files.back().size()};
    }
    static constexpr int W = 24, H = 20;
    int surf = 0;
    GfxPane whole{};
    std::list<std::vector<uint8_t>> files; // every shape made by a test stays alive
};

const std::vector<std::string> kArrow = {
    "..1111....", ".222222...", "3456789ab.",
    ".........7", // a row with a long transparent run before one pixel
    "..........", // empty row inside the box
    "cccccccccc",
};

TEST_F(GfxFrame, EncodeThenDrawRoundTrip) {
    auto img = pic(kArrow);
    auto enc = gfxEncodeImage(img.data(), 10, 6, 10, 0, 0, 0);
    ASSERT_FALSE(enc.empty());
    GfxShape s = shapeOf({enc});
    EXPECT_EQ(gfxFrameCount(s), 1);
    EXPECT_EQ(gfxFrameSize(s, 0), (10 << 16) | 6);
    gfxFillPane(&whole, 0);
    EXPECT_TRUE(gfxDrawFrame(&whole, s, 0, 2, 3));
    std::string want;
    for (auto& r : kArrow)
        want += r + "\n";
    EXPECT_EQ(rows(2, 3, 11, 8), want);
    // Transparent pixels leave the target as it was.
    gfxFillPane(&whole, 5);
    gfxDrawFrame(&whole, s, 0, 0, 0);
    EXPECT_EQ(at(0, 0), 5);
    EXPECT_EQ(at(2, 0), 1);
    EXPECT_EQ(at(9, 4), 5);
    // Decoding to an image gives the same pixels with the transparent index.
    GfxImage8 out;
    ASSERT_EQ(gfxDecodeFrame(s, 0, 0, &out), GfxDecodeResult::Ok);
    EXPECT_EQ(out.width, 10);
    EXPECT_EQ(out.height, 6);
    EXPECT_EQ(out.pixels, img);
}

TEST_F(GfxFrame, EncoderSplitsLongRunsAndKeepsTheBox) {
    std::vector<uint8_t> img(300 * 3, 0);
    for (int x = 0; x < 300; ++x)
        img[x] = 7; // run longer than 127
    for (int x = 0; x < 300; ++x)
        img[600 + x] = uint8_t(x % 250 + 1); // literal longer than 127
    img[300 + 299] = 3;                      // transparent run over 255
    auto enc = gfxEncodeImage(img.data(), 300, 3, 300, 0, 5, -4);
    GfxShape s = shapeOf({enc});
    GfxImage8 out;
    ASSERT_EQ(gfxDecodeFrame(s, 0, 0, &out), GfxDecodeResult::Ok);
    EXPECT_EQ(out.pixels, img);
    EXPECT_EQ(out.originX, 5);
    EXPECT_EQ(out.originY, -4);
    EXPECT_EQ(gfxFrameOrigin(s, 0), (5 << 16) | 0xFFFC);
    // An all-transparent image is a valid frame that draws nothing.
    std::vector<uint8_t> blank(16, 0);
    auto e2 = gfxEncodeImage(blank.data(), 4, 4, 4, 0, 0, 0);
    GfxShape s2 = shapeOf({e2});
    gfxFillPane(&whole, 2);
    EXPECT_TRUE(gfxDrawFrame(&whole, s2, 0, 0, 0));
    EXPECT_EQ(rows(0, 0, 5, 3), "222222\n222222\n222222\n222222\n");
}

TEST_F(GfxFrame, OriginIsTheHotSpotAndDrawsClip) {
    auto img = pic({"123", "456"});
    GfxShape s = shapeOf({gfxEncodeImage(img.data(), 3, 2, 3, 0, 1, 1)});
    gfxDrawFrame(&whole, s, 0, 5, 5); // pixel (1, 1) lands on (5, 5)
    EXPECT_EQ(rows(4, 4, 6, 5), "123\n456\n");
    // Clipped at a pane's edges, in pane coordinates.
    gfxFillPane(&whole, 0);
    GfxPane p{surf, 10, 10, 11, 10};
    gfxDrawFrame(&p, s, 0, 1, 1); // frame top-left at pane (0, 0)
    EXPECT_EQ(rows(9, 9, 13, 11), ".....\n.12..\n.....\n");
    // Clipped at the surface edges.
    gfxFillPane(&whole, 0);
    gfxDrawFrame(&whole, s, 0, 0, 0);
    EXPECT_EQ(rows(0, 0, 2, 1), "56.\n...\n");
    gfxDrawFrame(&whole, s, 0, W - 1, H - 1);
    EXPECT_EQ(at(W - 2, H - 2), 1);
    EXPECT_EQ(at(W - 1, H - 2), 2);
}

TEST_F(GfxFrame, TranslatedRemappedAndShadowDraws) {
    auto img = pic({"12", ".3"});
    GfxShape s = shapeOf({gfxEncodeImage(img.data(), 2, 2, 2, 0, 0, 0)});
    uint8_t t[256];
    for (int i = 0; i < 256; ++i)
        t[i] = uint8_t(i + 100);
    gfxSetTranslation(t);
    gfxFillPane(&whole, 5);
    gfxDrawFrameTranslated(&whole, s, 0, 0, 0);
    EXPECT_EQ(at(0, 0), 101);
    EXPECT_EQ(at(1, 1), 103);
    EXPECT_EQ(at(0, 1), 5);
    gfxDrawFrame(&whole, s, 0, 0, 0); // plain ignores the table
    EXPECT_EQ(at(0, 0), 1);
    // Shadow maps what lies under the opaque pixels.
    gfxFillPane(&whole, 5);
    gfxDrawFrameShadow(&whole, s, 0, 0, 0);
    EXPECT_EQ(at(0, 0), 105);
    EXPECT_EQ(at(1, 1), 105);
    EXPECT_EQ(at(0, 1), 5);
    // Remap through its own table.
    uint8_t r[256];
    for (int i = 0; i < 256; ++i)
        r[i] = uint8_t(i < 16 || i > 127 ? i : i + 112);
    gfxSetRemapTable(r);
    auto img2 = pic({"1"});
    img2[0] = 20;
    GfxShape s2 = shapeOf({gfxEncodeImage(img2.data(), 1, 1, 1, 0, 0, 0)});
    gfxDrawFrameEx(&whole, s2, 0, 3, 3, 65536, 65536, 0, GFX_DRAW_REMAP);
    EXPECT_EQ(at(3, 3), 132);
}

TEST_F(GfxFrame, MirroredAndScaledDraws) {
    auto img = pic({"1234", "5..6"});
    GfxShape s = shapeOf({gfxEncodeImage(img.data(), 4, 2, 4, 0, 2, 0)});
    gfxDrawFrameMirrored(&whole, s, 0, 10, 0); // mirrored about the hot spot at x = 10
    EXPECT_EQ(rows(8, 0, 11, 1), "4321\n6..5\n");
    // The general path with the same transform gives the same pixels.
    gfxFillPane(&whole, 0);
    gfxDrawFrameEx(&whole, s, 0, 10, 0, -65536, 65536, 3600, GFX_DRAW_PLAIN);
    EXPECT_EQ(rows(8, 0, 11, 1), "4321\n6..5\n");
    // Double size keeps the hot spot: columns 0..3 become 8 columns starting at 10 - 4.
    gfxFillPane(&whole, 0);
    gfxDrawFrameScaled(&whole, s, 0, 10, 2, 131072, 131072);
    EXPECT_EQ(rows(6, 2, 13, 5), "11223344\n11223344\n55....66\n55....66\n");
    // Half size samples every other pixel.
    gfxFillPane(&whole, 0);
    auto big = pic({"11223344", "11223344", "55667788", "55667788"});
    GfxShape sb = shapeOf({gfxEncodeImage(big.data(), 8, 4, 8, 0, 0, 0)});
    gfxDrawFrameScaled(&whole, sb, 0, 0, 0, 32768, 32768);
    EXPECT_EQ(rows(0, 0, 4, 2), "1234.\n5678.\n.....\n");
    // Scale 0 draws nothing; 1:1 through the scaled call equals the plain draw.
    gfxFillPane(&whole, 0);
    gfxDrawFrameScaled(&whole, s, 0, 5, 5, 0, 65536);
    EXPECT_EQ(at(3, 5), 0);
    gfxDrawFrameScaled(&whole, s, 0, 5, 5, 65536, 65536);
    EXPECT_EQ(rows(3, 5, 6, 6), "1234\n5..6\n");
}

TEST_F(GfxFrame, RotatedDrawsTurnClockwiseAboutTheHotSpot) {
    auto img = pic({"123"});
    GfxShape s = shapeOf({gfxEncodeImage(img.data(), 3, 1, 3, 0, 0, 0)});
    // 90 degrees clockwise on the screen: the row points down from the hot spot.
    gfxDrawFrameEx(&whole, s, 0, 10, 10, 65536, 65536, 900, GFX_DRAW_PLAIN);
    EXPECT_EQ(at(9, 10), 1);
    EXPECT_EQ(at(9, 11), 2);
    EXPECT_EQ(at(9, 12), 3);
    gfxFillPane(&whole, 0);
    gfxDrawFrameEx(&whole, s, 0, 10, 10, 65536, 65536, 1800, GFX_DRAW_PLAIN);
    EXPECT_EQ(rows(7, 9, 9, 9), "321\n");
    // A unit facing left: mirrored and turned a full circle (the map's 180-degree facing).
    gfxFillPane(&whole, 0);
    gfxDrawFrameEx(&whole, s, 0, 10, 10, -65536, 65536, 3600, GFX_DRAW_PLAIN);
    EXPECT_EQ(rows(7, 10, 9, 10), "321\n");
    // Any angle stays inside the pane's clip.
    GfxPane p{surf, 0, 0, 9, 9};
    for (int a = 0; a < 3600; a += 150)
        gfxDrawFrameEx(&p, s, 0, 9, 9, 200000, 200000, a, GFX_DRAW_PLAIN);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (x > 9 || y > 9) {
                ASSERT_EQ(at(x, y) != 0, x >= 7 && x <= 9 && y == 10) << x << "," << y;
            }
}

TEST_F(GfxFrame, BothDirectoryFormsAndEmptyFrames) {
    auto a = pic({"1"}), b = pic({"22"});
    auto ea = gfxEncodeImage(a.data(), 1, 1, 1, 0, 0, 0);
    auto eb = gfxEncodeImage(b.data(), 2, 1, 2, 0, 0, 0);
    for (GfxShapeForm form : {GfxShapeForm::OffsetFirst, GfxShapeForm::OffsetSecond}) {
        GfxShape s = shapeOf({ea, {}, eb, {}}, form);
        EXPECT_EQ(gfxShapeForm(s), form);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(files.back().data()), 4),
                  form == GfxShapeForm::OffsetFirst ? "1.10" : "01.1");
        EXPECT_TRUE(gfxValidateShape(s));
        EXPECT_EQ(gfxFrameCount(s), 4);
        EXPECT_EQ(gfxFrameSize(s, 0), (1 << 16) | 1);
        EXPECT_EQ(gfxFrameSize(s, 1), 0); // an empty frame is not the next one
        EXPECT_EQ(gfxFrameSize(s, 2), (2 << 16) | 1);
        EXPECT_EQ(gfxFrameSize(s, 3), 0); // empty at the end of the file
        gfxFillPane(&whole, 0);
        EXPECT_FALSE(gfxDrawFrame(&whole, s, 1, 0, 0));
        EXPECT_TRUE(gfxDrawFrame(&whole, s, 2, 0, 0));
        EXPECT_EQ(rows(0, 0, 2, 0), "22.\n");
        EXPECT_FALSE(gfxDrawFrame(&whole, s, 4, 0, 0));
        EXPECT_FALSE(gfxDrawFrame(&whole, s, -1, 0, 0));
        GfxImage8 img;
        EXPECT_EQ(gfxDecodeFrame(s, 1, 0, &img), GfxDecodeResult::NoFrame);
        EXPECT_EQ(gfxDecodeFrame(s, 9, 0, &img), GfxDecodeResult::NoFrame);
    }
    // A file written by hand in the "01.1" layout: {0, offset} entries.
    std::vector<uint8_t> f = {'0', '1', '.', '1', 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0};
    f.insert(f.end(), ea.begin(), ea.end());
    GfxShape hs{f.data(), f.size()};
    EXPECT_EQ(gfxFrameSize(hs, 0), (1 << 16) | 1);
    // A shape built by the terrain builder's pattern: size pass, then write into the buffer.
    gfxFillPane(&whole, 0);
    gfxWritePixel(&whole, 2, 1, 9);
    GfxPane scratch{surf, 0, 0, 3, 3};
    size_t n = gfxEncodePaneAsFrame(&scratch, 0, 1, 1, nullptr, 0);
    ASSERT_GT(n, 24u);
    std::vector<uint8_t> buf(n);
    EXPECT_EQ(gfxEncodePaneAsFrame(&scratch, 0, 1, 1, buf.data(), n - 1), 0u); // too small
    EXPECT_EQ(gfxEncodePaneAsFrame(&scratch, 0, 1, 1, buf.data(), n), n);
    GfxShape ps = shapeOf({buf}, GfxShapeForm::OffsetSecond);
    gfxFillPane(&whole, 0);
    gfxDrawFrame(&whole, ps, 0, 10, 10);
    EXPECT_EQ(at(11, 10), 9);
}

TEST_F(GfxFrame, CorruptShapesAreRefused) {
    auto a = pic({"12", "34"});
    auto enc = gfxEncodeImage(a.data(), 2, 2, 2, 0, 0, 0);
    auto good = gfxWriteShapeFile({enc, enc});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int frames;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0});
    cases.push_back({"bad tag", good, 0});
    cases.back().bytes[0] = 'X';
    cases.push_back({"count past the directory", good, 0});
    cases.back().bytes[6] = 1;
    cases.push_back({"negative count", good, 0});
    cases.back().bytes[7] = 0x80;
    cases.push_back({"directory cut", std::vector<uint8_t>(good.begin(), good.begin() + 12), 0});
    cases.push_back({"offset past the end", good, 2});
    cases.back().bytes[8] = 0xFF;
    cases.back().bytes[9] = 0xFF;
    cases.push_back({"header cut", std::vector<uint8_t>(good.begin(), good.end() - enc.size() + 10), 2});
    for (const Case& c : cases) {
        GfxShape s{c.bytes.data(), c.bytes.size()};
        EXPECT_EQ(gfxFrameCount(s), c.frames) << c.what;
        gfxFillPane(&whole, 0);
        gfxDrawFrame(&whole, s, 0, 5, 5);
        gfxDrawFrame(&whole, s, 1, 5, 5);
        gfxDrawFrameEx(&whole, s, 1, 5, 5, 90000, 90000, 450, GFX_DRAW_PLAIN);
        if (c.frames == 0) {
            EXPECT_EQ(gfxShapeForm(s), GfxShapeForm::Invalid) << c.what;
        }
    }
    // Codes that run off the end or write past the frame's box stay inside it.
    std::vector<uint8_t> wild = enc;
    wild.resize(24);
    wild.insert(wild.end(), {254, 9, 1, 200, 255, 1, 2}); // long run, skip, literal cut short
    GfxShape ws = shapeOf({wild});
    gfxFillPane(&whole, 0);
    gfxDrawFrame(&whole, ws, 0, 0, 0);
    EXPECT_EQ(rows(0, 0, 3, 2), "99..\n....\n....\n");
    GfxImage8 img;
    EXPECT_EQ(gfxDecodeFrame(ws, 0, 0, &img), GfxDecodeResult::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{9, 9, 0, 0}));
}

} // namespace

namespace {

// A frame written by hand: header fields, then codes.
std::vector<uint8_t> rawFrame(int w, int h, int x0, int y0, int y1, std::vector<uint8_t> codes) {
    std::vector<uint8_t> f(24, 0);
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    };
    f[0] = uint8_t(h);
    f[2] = uint8_t(w);
    put32(8, x0);
    put32(12, y0);
    put32(16, w - 1);
    put32(20, y1);
    f.insert(f.end(), codes.begin(), codes.end());
    return f;
}

TEST(GfxFrameRules, DecoderRowRules) {
    // Rows: a negative first row starts at row 0 and decodes y1 - y0 + 1 rows.
    std::vector<uint8_t> codes;
    for (int r = 0; r < 16; ++r)
        codes.insert(codes.end(), {2, uint8_t(r + 1), 0});
    auto f = gfxWriteShapeFile({rawFrame(1, 20, 0, -2, 10, codes)});
    GfxImage8 img;
    ASSERT_EQ(gfxDecodeFrame({f.data(), f.size()}, 0, 0, &img), GfxDecodeResult::Ok);
    EXPECT_EQ(img.pixels[12], 13);
    EXPECT_EQ(img.pixels[13], 0);
    // A literal longer than its row fills the row and the byte after the run goes on decoding;
    // the very last byte is not a code.
    f = gfxWriteShapeFile({rawFrame(3, 2, 1, 0, 1, {7, 4, 5, 6, 0, 2, 8, 2})});
    ASSERT_EQ(gfxDecodeFrame({f.data(), f.size()}, 0, 0, &img), GfxDecodeResult::Ok);
    EXPECT_EQ(img.pixels, (std::vector<uint8_t>{0, 4, 5, 0, 8, 0}));
    // The draw follows the same rules.
    gfxReset();
    int s = gfxCreateSurface(4, 3);
    GfxPane p{s, 0, 0, 3, 2};
    gfxDrawFrame(&p, {f.data(), f.size()}, 0, 0, 0);
    const uint8_t* px = gfxSurfacePixels(s);
    EXPECT_EQ(std::vector<uint8_t>(px, px + 8), (std::vector<uint8_t>{0, 4, 5, 0, 0, 8, 0, 0}));
    gfxReset();
}

} // namespace
