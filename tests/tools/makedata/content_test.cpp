// What the built files hold: the palette's fixed entries, the fonts' glyphs, the frames' sizes.
#include "tests/support/paths.h"
#include "tools/makedata/palette.h"

#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string readGameFile(const std::string& rel) {
    std::string data, real;
    if (winResolvePath(testGameDir(), rel, &real)) winReadFile(real, &data);
    return data;
}

TEST(MakedataPalette, FixedEntriesMatchTheIconPalette) {
    std::string lbm = readGameFile("game data/pictures/interface/palette.lbm");
    GfxPicture pic;
    ASSERT_EQ(gfxDecodeLbm(reinterpret_cast<const uint8_t*>(lbm.data()), lbm.size(), &pic), GfxLbmResult::Ok);
    EXPECT_EQ(pic.colourCount, 256);
    struct Entry {
        int index, r, g, b;
    };
    const Entry fixed[] = {{0, 0, 0, 0},        {1, 23, 23, 23},     {6, 139, 139, 139},  {11, 255, 255, 255},
                           {12, 75, 75, 151},   {13, 43, 207, 51},   {14, 255, 220, 0},   {15, 210, 0, 0},
                           {240, 239, 171, 35}, {245, 0, 0, 0}};
    for (const Entry& e : fixed) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(pic.palette[e.index * 3], e.r);
        EXPECT_EQ(pic.palette[e.index * 3 + 1], e.g);
        EXPECT_EQ(pic.palette[e.index * 3 + 2], e.b);
    }
    // The dark bank is darker than its light twin, entry for entry.
    for (int i = 16; i <= 127; ++i) {
        const uint8_t* l = &pic.palette[i * 3];
        const uint8_t* d = &pic.palette[(i + 112) * 3];
        EXPECT_LT(d[0] + d[1] + d[2], l[0] + l[1] + l[2]) << i;
    }
    EXPECT_EQ(std::memcmp(pic.palette, makedata::pal::gamePalette(), 768), 0);
}

} // namespace
