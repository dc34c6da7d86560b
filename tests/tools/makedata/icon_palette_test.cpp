// The order-of-battle editor's icon palette against the game palette the data builder writes: the
// editor shows unit icons in the game's colours, and no icon pixel falls on the editor's
// transparent colour.
#include "tests/support/paths.h"
#include "tools/makedata/palette.h"

#include "oobeditor/pictures/oob_pictures.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The rows the editor fixes, with their colours.
struct FixedRow {
    int index, r, g, b;
};
const FixedRow kFixedRows[] = {
    {0, 0, 0, 0},        {1, 23, 23, 23},     {2, 43, 43, 43},    {3, 67, 67, 67},    {4, 91, 91, 91},
    {5, 115, 115, 115},  {6, 139, 139, 139},  {7, 159, 159, 159}, {8, 183, 183, 183}, {9, 207, 207, 207},
    {10, 231, 231, 231}, {11, 255, 255, 255}, {12, 75, 75, 151},  {13, 43, 207, 51},  {14, 255, 220, 0},
    {15, 210, 0, 0},     {240, 239, 171, 35}, {245, 0, 0, 0}};

TEST(IconPalette, EveryEntryOutsideTheFixedRowsIsTheGamePalettes) {
    const std::array<uint8_t, 768>& icon = IconPalette();
    const uint8_t* game = makedata::pal::gamePalette();
    std::set<int> fixed;
    for (const FixedRow& f : kFixedRows) {
        fixed.insert(f.index);
        SCOPED_TRACE(f.index);
        EXPECT_EQ(icon[f.index * 3], f.r);
        EXPECT_EQ(icon[f.index * 3 + 1], f.g);
        EXPECT_EQ(icon[f.index * 3 + 2], f.b);
    }
    for (int i = 0; i < 256; ++i) {
        if (fixed.count(i)) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(icon[i * 3], game[i * 3]);
        EXPECT_EQ(icon[i * 3 + 1], game[i * 3 + 1]);
        EXPECT_EQ(icon[i * 3 + 2], game[i * 3 + 2]);
    }
    // The bitmap palette the editor hands out is the same table, blue first.
    std::array<uint8_t, 1024> quads{};
    IconPaletteToRgbQuads(quads);
    EXPECT_EQ(quads[4 * 100], icon[302]);
    EXPECT_EQ(quads[4 * 100 + 2], icon[300]);
}

// The editor fills what a frame leaves unset with colour 240 and draws it see-through, so an icon
// pixel in 240 would vanish there: every image of every default icon file (vehicles in both paint
// schemes and all seasons, infantry figures), read the editor's way.
TEST(IconPalette, NoDefaultIconPixelIsTheEditorsTransparentColour) {
    std::string graphics;
    ASSERT_TRUE(winResolvePath(testGameDir(), "game data/graphics", &graphics));
    int files = 0, images = 0;
    for (const WinFindData& f : winFindFiles(graphics, "Icon*.shp")) {
        std::string data;
        ASSERT_TRUE(winReadFile(winJoinPath(graphics, f.name), &data));
        ++files;
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        for (int image = 0; image < kMaxShapeImages; ++image) {
            OobBitmap8 b;
            // 255 is the value no frame draws, so an unset pixel cannot pass for 240.
            if (!ReadShpImage(bytes, data.size(), image, 255, &b)) continue;
            ++images;
            int hits = 0;
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    hits += b.at(x, y) == kDefaultTransparentColour;
            EXPECT_EQ(hits, 0) << f.name << " image " << image;
        }
    }
    EXPECT_GE(files, 20);
    EXPECT_GT(images, 300);
}

} // namespace
