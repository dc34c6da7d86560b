// Nation pictures: the badges of "Icon0095.shp" and the unit flags of sets 97 and 98 show the
// same flag design as the nation buttons, for the frames the nation table gives each nation; the
// badges are centred (they are also the objective flags of the map).
#include "tests/support/paths.h"
#include "tools/makedata/art_common.h"
#include "tools/makedata/flags.h"

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using namespace makedata;

std::string gameFile(const std::string& rel) {
    std::string data, real;
    if (winResolvePath(testGameDir(), rel, &real)) winReadFile(real, &data);
    return data;
}

bool decode(const std::string& file, int frame, GfxImage8* img) {
    GfxShape s{reinterpret_cast<const uint8_t*>(file.data()), file.size()};
    return gfxDecodeFrame(s, frame, 255, img) == GfxDecodeResult::Ok;
}

std::vector<NationPicture> table() {
    std::string text;
    EXPECT_TRUE(winReadFile(winJoinPath(testSourceDir(), "data/interface/nation_pictures.txt"), &text));
    std::vector<NationPicture> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        NationPicture p{};
        if (ls >> p.nation >> p.button >> p.badge >> p.variant) rows.push_back(p);
    }
    return rows;
}

// The pixels of `img` at (x, y) of the size of `want` equal it.
::testing::AssertionResult shows(const GfxImage8& img, int x, int y, const Canvas& want) {
    for (int r = 0; r < want.height; ++r)
        for (int c = 0; c < want.width; ++c) {
            const int ix = x + c, iy = y + r;
            const uint8_t got =
                ix < img.width && iy < img.height ? img.pixels[size_t(iy * img.width + ix)] : 255;
            if (got != want.get(c, r))
                return ::testing::AssertionFailure()
                       << "pixel " << c << "," << r << " is " << int(got) << ", not " << int(want.get(c, r));
        }
    return ::testing::AssertionSuccess();
}

TEST(NationFlags, BadgesAndUnitFlagsFollowTheNationTable) {
    const std::string badges = gameFile("game data/graphics/Icon0095.shp");
    const std::string flags = gameFile("game data/graphics/Icon0097.shp");
    const std::string flagsHigh = gameFile("game data/graphics/Icon0098.shp");
    ASSERT_FALSE(badges.empty());
    ASSERT_FALSE(flags.empty());
    ASSERT_FALSE(flagsHigh.empty());
    const std::vector<NationPicture> rows = table();
    ASSERT_GT(rows.size(), 90u);
    const auto shown = flagsByBadge(rows, 127);
    for (const NationPicture& p : rows) {
        SCOPED_TRACE("nation " + std::to_string(p.nation) + " badge " + std::to_string(p.badge));
        const auto& [nation, variant] = shown.at(p.badge);
        GfxImage8 img;
        ASSERT_TRUE(decode(badges, p.badge, &img));
        // Centred: drawn at a hex centre, the flag covers it evenly.
        EXPECT_EQ(img.originX, img.width / 2);
        EXPECT_EQ(img.originY, img.height / 2);
        EXPECT_TRUE(shows(img, 0, 0, nationFlag(nation, variant, img.width, img.height)));
        // Sprite 9700 + badge: set 97 frame badge, or set 98 frame badge - 100.
        const bool high = p.badge >= 100;
        ASSERT_TRUE(decode(high ? flagsHigh : flags, high ? p.badge - 100 : p.badge, &img));
        EXPECT_TRUE(shows(img, 28, 2, nationFlag(nation, variant, 11, 8)));
    }
    // The objective nobody holds shows the neutral flag (9524 facing 1 draws frame 26).
    GfxImage8 neutral;
    ASSERT_TRUE(decode(badges, kNeutralBadge, &neutral));
    EXPECT_TRUE(shows(neutral, 0, 0, neutralFlag(neutral.width, neutral.height)));
}

// Every nation of the table, and every dated picture, has a flag of its own.
TEST(NationFlags, NoTwoNationPicturesShareAFlag) {
    std::set<std::vector<uint8_t>> seen;
    std::set<int> drawn;
    for (const NationPicture& p : table()) {
        if (!drawn.insert(p.badge).second) continue; // rows naming the same frames show one picture
        EXPECT_TRUE(seen.insert(nationFlag(p.nation, p.variant, 30, 20).px).second)
            << "nation " << p.nation << " variant " << p.variant;
    }
}

} // namespace
