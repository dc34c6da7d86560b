// The present step's palette-to-texel conversion against the per-pixel table loop it replaced:
// generated frames, palettes, widths that are no multiple of the wide step, padded rows.
#include "platform/syslayer/sys_test.h"
#include "platform/syslayer/syslayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The conversion as it was: one 32-bit texel per index through a 256-entry table.
void oracleConvert(const uint8_t* src, int w, int h, const uint8_t* pal, uint8_t* dst, int pitch) {
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = 0xFF000000u | (static_cast<uint32_t>(pal[i * 3]) << 16) |
                 (static_cast<uint32_t>(pal[i * 3 + 1]) << 8) | static_cast<uint32_t>(pal[i * 3 + 2]);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * static_cast<size_t>(w);
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(pitch));
        for (int x = 0; x < w; ++x)
            d[x] = lut[s[x]];
    }
}

TEST(SysPresent, TexelsMatchTheTableLoopOnGeneratedFrames) {
    std::mt19937 rng(37);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Size {
        int w, h;
    };
    std::vector<Size> sizes = {{1600, 1280}, {640, 480}, {1, 1}, {63, 2}, {64, 1}, {65, 3}, {127, 5}};
    for (int k = 0; k < 200; ++k)
        sizes.push_back({pick(1, 300), pick(1, 40)});
    for (const Size& s : sizes) {
        std::vector<uint8_t> pal(768), frame(static_cast<size_t>(s.w) * s.h);
        for (uint8_t& b : pal)
            b = static_cast<uint8_t>(pick(0, 255));
        for (uint8_t& b : frame)
            b = static_cast<uint8_t>(pick(0, 99) < 50 ? pick(0, 255)
                                                      : pick(120, 136)); // runs of near colours too
        for (const int pad : {0, 4 * pick(1, 20)}) {
            const int pitch = s.w * 4 + pad;
            std::vector<uint8_t> want(static_cast<size_t>(pitch) * s.h, 0x5A), wide(want), plain(want);
            oracleConvert(frame.data(), s.w, s.h, pal.data(), want.data(), pitch);
            sysConvertFrameForTest(frame.data(), s.w, s.h, pal.data(), wide.data(), pitch, false);
            sysConvertFrameForTest(frame.data(), s.w, s.h, pal.data(), plain.data(), pitch, true);
            ASSERT_TRUE(wide == want) << s.w << " x " << s.h << " pitch " << pitch;
            ASSERT_TRUE(plain == want) << s.w << " x " << s.h << " pitch " << pitch;
        }
    }
}

// The kept frame takes only the part the graphics layer names as changed; the frame read back is
// the frame presented.
TEST(SysPresent, AChangedPartCarriesOverOntoTheKeptFrame) {
    std::mt19937 rng(48);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<uint8_t> pal(768);
    for (uint8_t& b : pal)
        b = static_cast<uint8_t>(pick(0, 255));
    auto rgbOf = [&](const std::vector<uint8_t>& f) {
        std::vector<uint8_t> v;
        for (uint8_t c : f)
            v.insert(v.end(), {pal[c * 3], pal[c * 3 + 1], pal[c * 3 + 2]});
        return v;
    };
    auto readBack = [](int wantW, int wantH) {
        int w = 0, h = 0;
        const uint8_t* rgb = sysLastFrameRgb(w, h);
        EXPECT_EQ(w, wantW);
        EXPECT_EQ(h, wantH);
        return rgb ? std::vector<uint8_t>(rgb, rgb + static_cast<size_t>(w) * h * 3) : std::vector<uint8_t>{};
    };
    const int W = 37, H = 23;
    std::vector<uint8_t> frame(W * H);
    for (uint8_t& b : frame)
        b = static_cast<uint8_t>(pick(0, 255));
    sysPresentFrame(frame.data(), W, H, pal.data()); // no previous frame of this size: taken whole
    EXPECT_EQ(readBack(W, H), rgbOf(frame));
    for (int k = 0; k < 200; ++k) {
        GfxRect r{pick(0, W - 1), pick(0, H - 1), 0, 0};
        r.x1 = pick(r.x0 - 1, W - 1);
        r.y1 = pick(r.y0, H - 1);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                frame[static_cast<size_t>(y * W + x)] = static_cast<uint8_t>(pick(0, 255));
        sysPresentFrame(frame.data(), W, H, pal.data(), &r);
        ASSERT_EQ(readBack(W, H), rgbOf(frame)) << "present " << k;
    }
    // A frame of another size is taken whole, whatever the change says.
    std::vector<uint8_t> other(20 * 10, 7);
    const GfxRect none{};
    sysPresentFrame(other.data(), 20, 10, pal.data(), &none);
    EXPECT_EQ(readBack(20, 10), rgbOf(other));
}

} // namespace
