// Nation pictures: the badges of "Icon0095.shp" and the unit flags of sets 97 and 98 show the
// same flag as the nation buttons, for the frames the nation table gives each nation; the badges
// are centred (they are also the objective flags of the map); the dated pictures show the flag of
// their time.
#include "tests/support/paths.h"
#include "tools/makedata/art_common.h"
#include "tools/makedata/flags.h"

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <gtest/gtest.h>

#include <map>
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

// Every nation 1..92 and the second force have their plain pictures in the table, and each button
// frame (five states from the first) shows the flag of the last row naming it; the default button,
// which unknown nations share, shows the default picture.
TEST(NationFlags, EveryNationHasItsButtonsAndBadge) {
    const std::vector<NationPicture> rows = table();
    std::set<int> plain;
    std::map<int, std::pair<int, int>> buttons;
    for (const NationPicture& p : rows) {
        if (p.variant == 0) plain.insert(p.nation);
        buttons[p.button] = {p.nation, p.variant};
    }
    for (int n = 1; n <= 92; ++n)
        EXPECT_TRUE(plain.count(n)) << "nation " << n;
    EXPECT_TRUE(plain.count(kSecondForce));
    buttons[228] = {0, 0};
    const std::string battle = gameFile("game data/graphics/battle.shp");
    ASSERT_FALSE(battle.empty());
    for (const auto& [frame, shown] : buttons) {
        SCOPED_TRACE("button " + std::to_string(frame));
        GfxImage8 img;
        for (int state = 1; state < 5; ++state)
            EXPECT_TRUE(decode(battle, frame + state, &img));
        ASSERT_TRUE(decode(battle, frame, &img));
        EXPECT_TRUE(shows(img, 6, 5, nationFlag(shown.first, shown.second, 40, 26)));
    }
    // Unknown nations and nation 0 show nation 43's picture, as the table gives them its frames.
    EXPECT_EQ(nationFlag(0, 0, 40, 26).px, nationFlag(43, 0, 40, 26).px);
    EXPECT_EQ(nationFlag(1043, 0, 30, 20).px, nationFlag(43, 0, 30, 20).px);
}

TEST(NationFlags, DesignsAreWellFormed) {
    std::string error;
    EXPECT_TRUE(checkFlagDesigns(&error)) << error;
}

// The badge frames of the dated pictures (and their plain ones) show the flag the nation flew
// then: the share of one colour in a rectangle of the 30 x 20 badge (corners included; the flag
// lies inside a black edge, at 1..28 x 1..18).
TEST(NationFlags, DatedBadgesShowTheFlagOfTheirTime) {
    using namespace makedata::pal;
    struct Case {
        const char* what;
        int frame, x0, y0, x1, y1;
        uint8_t colour;
        int atLeast, atMost; // per cent of the rectangle
    };
    const Case cases[] = {
        {"Soviet flag before 8/1991", 11, 1, 1, 28, 18, kRed, 85, 100},
        {"Russian tricolour: white", 49, 1, 2, 28, 6, kWhite, 100, 100},
        {"Russian tricolour: blue", 49, 1, 8, 28, 12, kBlue, 100, 100},
        {"Russian tricolour: red", 49, 1, 14, 28, 18, kRed, 100, 100},
        {"Afghan kingdom and from 2/2002: black hoist", 95, 2, 1, 8, 18, kBlack, 100, 100},
        {"Afghan kingdom and from 2/2002: green fly", 95, 22, 1, 28, 18, kGreen, 100, 100},
        {"Afghan republic of 1974: green foot", 96, 1, 14, 28, 18, kGreen, 100, 100},
        {"Afghan republic of 1974: black head", 96, 1, 2, 28, 6, kBlack, 70, 100},
        {"Afghan flag of 1978: red", 97, 1, 1, 28, 18, kRed, 80, 100},
        {"Afghan Islamic State of 1992: green head", 100, 1, 2, 28, 6, kGreen, 100, 100},
        {"Afghan Islamic State of 1992: black foot", 100, 1, 14, 28, 18, kBlack, 100, 100},
        {"Afghan flag of 1997: white", 102, 1, 1, 28, 18, kWhite, 70, 100},
        {"Canadian Red Ensign before 2/1965: red fly", 104, 16, 1, 28, 18, kRed, 75, 100},
        {"Canadian Red Ensign before 2/1965: blue in the canton", 104, 1, 1, 15, 10, kBlue, 10, 100},
        {"Maple Leaf: red hoist", 30, 1, 1, 7, 18, kRed, 100, 100},
        {"Maple Leaf: white round the leaf", 30, 8, 1, 21, 18, kWhite, 50, 90},
        {"Romanian arms before 12/1989", 39, 11, 1, 19, 18, kYellow, 50, 95},
        {"Romanian tricolour after", 112, 11, 1, 19, 18, kYellow, 100, 100},
        {"Libyan kingdom before 1977: black middle", 40, 1, 8, 28, 12, kBlack, 70, 100},
        {"Libyan green from 1977", 69, 1, 1, 28, 18, kGreen, 100, 100},
        {"Yugoslav star before 4/1992", 41, 11, 7, 19, 13, kRed, 20, 100},
        {"Rhodesian green and white, 1965-1979", 93, 1, 1, 9, 18, kGreen, 100, 100},
        {"Zimbabwe Rhodesia in 1979: black hoist", 94, 1, 1, 9, 18, kBlack, 70, 100},
        {"South Africa from 1995: black triangle", 76, 1, 8, 5, 11, kBlack, 100, 100},
        {"Sudan before 5/1970: blue head", 116, 1, 2, 28, 6, kBlue, 100, 100},
        {"Sudan after: green triangle", 117, 1, 8, 4, 12, kGreen, 100, 100},
    };
    const std::string badges = gameFile("game data/graphics/Icon0095.shp");
    ASSERT_FALSE(badges.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(c.frame));
        GfxImage8 img;
        ASSERT_TRUE(decode(badges, c.frame, &img));
        ASSERT_EQ(img.width, 30);
        ASSERT_EQ(img.height, 20);
        int hit = 0, all = 0;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x, ++all)
                hit += img.pixels[size_t(y * img.width + x)] == c.colour;
        EXPECT_GE(hit * 100, c.atLeast * all) << hit << " of " << all;
        EXPECT_LE(hit * 100, c.atMost * all) << hit << " of " << all;
    }
}

// The second force's badge and the neutral objective flag look like no nation's badge and unlike
// each other.
TEST(NationFlags, SecondForceAndNeutralFlagsStandApart) {
    const std::string badges = gameFile("game data/graphics/Icon0095.shp");
    ASSERT_FALSE(badges.empty());
    GfxImage8 second, neutral, img;
    ASSERT_TRUE(decode(badges, 105, &second));
    ASSERT_TRUE(decode(badges, kNeutralBadge, &neutral));
    EXPECT_NE(second.pixels, neutral.pixels);
    for (const NationPicture& p : table()) {
        if (p.nation == kSecondForce) continue;
        SCOPED_TRACE("nation " + std::to_string(p.nation) + " badge " + std::to_string(p.badge));
        ASSERT_TRUE(decode(badges, p.badge, &img));
        EXPECT_NE(img.pixels, second.pixels);
        EXPECT_NE(img.pixels, neutral.pixels);
    }
}

} // namespace
