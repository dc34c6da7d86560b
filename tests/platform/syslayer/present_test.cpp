// The present step's palette-to-texel conversion against the per-pixel table loop it replaced:
// generated frames, palettes, widths that are no multiple of the wide step, padded rows.
#include "platform/syslayer/sys_test.h"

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

} // namespace
