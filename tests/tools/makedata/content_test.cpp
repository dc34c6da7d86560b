// What the built files hold: the palette's fixed entries, the fonts' glyphs, the frames' sizes.
#include "tests/support/paths.h"
#include "tools/makedata/palette.h"

#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#include "platform/win/profile.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    const Entry fixed[] = {{0, 0, 0, 0},        {1, 23, 23, 23},   {6, 139, 139, 139}, {11, 255, 255, 255},
                           {12, 75, 75, 151},   {13, 43, 207, 51}, {14, 255, 220, 0},  {15, 210, 0, 0},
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

namespace {

// Every font the game loads draws every printable character, and its cells fit the screens'
// fixed line steps.
TEST(MakedataFonts, EveryFontHasThePrintableCharacters) {
    const char* names[] = {"font1",   "font2",   "spfont4", "spfont6", "spfont1", "spfont7",
                           "spfont8", "tqfont1", "tqfont4", "tqfont6", "tqfont7", "tqfont8"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string data = readGameFile(std::string("game data/fonts/") + name + ".dat");
        GfxFont font{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
        ASSERT_TRUE(gfxValidateFont(font));
        EXPECT_GE(gfxFontLineHeight(font), 8); // the small text font: 8-pixel lines of the data sheet
        EXPECT_LE(gfxFontLineHeight(font), 16);
        EXPECT_EQ(gfxFontBackground(font), 255);
        for (int ch = 32; ch <= 126; ++ch)
            EXPECT_GT(gfxCharWidth(font, ch), 0) << "character " << ch;
        // Fixed-width tables are laid out in cells as wide as "W": 60 of them must fit beside
        // the 180-pixel label column of the small text font.
        if (std::string(name) == "font1") {
            EXPECT_LE(180 + 60 * gfxCharWidth(font, 'W'), 640 + 60);
        }
    }
}

// Every glyph of a font is drawn at one stroke weight. A letter's stem width is the most common
// length of the runs of ink that stand exactly above one another for three rows (the vertical
// strokes); the letters measured all have straight vertical stems.
TEST(MakedataFonts, EveryLetterOfAFontHasOneStrokeWeight) {
    const char* names[] = {"font1", "font2", "spfont4", "spfont6", "spfont1", "spfont7", "spfont8"};
    const std::string letters = "BDEFHIJKLPRTUbdhiklmnpqru";
    auto rd32 = [](const std::string& d, size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string data = readGameFile(std::string("game data/fonts/") + name + ".dat");
        GfxFont font{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
        ASSERT_TRUE(gfxValidateFont(font));
        const int lineHeight = gfxFontLineHeight(font), background = gfxFontBackground(font);
        std::map<int, std::string> byWidth; // stem width -> letters
        for (char ch : letters) {
            const uint32_t offset = rd32(data, 16 + 8 * static_cast<size_t>(static_cast<uint8_t>(ch)));
            const int w = gfxCharWidth(font, static_cast<uint8_t>(ch));
            auto ink = [&](int x, int y) {
                return x < w &&
                       static_cast<uint8_t>(data[offset + static_cast<size_t>(y * w + x)]) != background;
            };
            std::vector<std::set<std::pair<int, int>>> runs(static_cast<size_t>(lineHeight));
            for (int y = 0; y < lineHeight; ++y)
                for (int x = 0, start = -1; x <= w; ++x) {
                    if (ink(x, y) && start < 0) start = x;
                    if (!ink(x, y) && start >= 0) {
                        runs[static_cast<size_t>(y)].insert({start, x - start});
                        start = -1;
                    }
                }
            std::map<int, int> stems;
            for (int y = 1; y + 1 < lineHeight; ++y)
                for (const auto& run : runs[static_cast<size_t>(y)])
                    if (runs[static_cast<size_t>(y - 1)].count(run) &&
                        runs[static_cast<size_t>(y + 1)].count(run))
                        ++stems[run.second];
            int best = 0, most = 0;
            for (const auto& [width, n] : stems)
                if (n > most) {
                    most = n;
                    best = width;
                }
            if (best > 0) byWidth[best] += ch;
        }
        std::string seen;
        for (const auto& [width, which] : byWidth)
            seen += std::to_string(width) + ": " + which + "  ";
        EXPECT_EQ(byWidth.size(), 1u) << seen;
        size_t measured = 0;
        for (const auto& [width, which] : byWidth)
            measured += which.size();
        EXPECT_GE(measured, letters.size() - 4) << seen; // nearly every letter shows a stem
    }
}

// The sound list names a file for every effect number, and each named file is there.
TEST(MakedataSounds, EveryEffectNumberHasAFile) {
    std::string ini;
    ASSERT_TRUE(winResolvePath(testGameDir(), "game data/sounds/SOUNDS.INI", &ini));
    for (int n = 0; n < 256; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "sound%3.3d", n);
        std::string file = winGetProfileString("soundeffects", key, "NONEFOUND", ini);
        ASSERT_NE(file, "NONEFOUND") << key;
        std::string real;
        EXPECT_TRUE(winResolvePath(testGameDir(), "game data/sounds/" + file, &real)) << key << " " << file;
    }
    EXPECT_NE(winGetProfileString("soundtracks", "track01", "", ini), "");
}

// The settings files carry the values the game takes when a key is missing.
TEST(MakedataSettings, DefaultsMatchTheGame) {
    std::string ini, prefs;
    ASSERT_TRUE(winResolvePath(testGameDir(), "game data/ZIDEDAVI.INI", &ini));
    EXPECT_EQ(winGetPrivateProfileInt("graphics", "BattleSoundsLevel", 0, ini), -600);
    EXPECT_EQ(winGetPrivateProfileInt("screen", "ScreenWidth", 0, ini), 640);
    EXPECT_EQ(winGetPrivateProfileInt("game", "TQTPlayer1", 0, ini), 11);
    ASSERT_TRUE(winResolvePath(testGameDir(), "game data/Game Preferences.ini", &prefs));
    EXPECT_EQ(winGetPrivateProfileKeys("PREFERENCES", prefs).size(), 42u);
    EXPECT_EQ(winGetPrivateProfileInt("PREFERENCES", "PREF_POINT0", 0, prefs), 10000);
    EXPECT_EQ(winGetPrivateProfileInt("PREFERENCES", "PREF_AIR1", 0, prefs), -1);
    std::string rurod;
    ASSERT_TRUE(winResolvePath(testGameDir(), "gelvorn/RUROD.ini", &rurod));
    EXPECT_EQ(winGetPrivateProfileInt("Gelvorn", "TransparentColour", 0, rurod), 240);
    // The nation names in nation order, the unused numbers after them.
    const std::pair<const char*, const char*> names[] = {{"obat1", "Egypt"},
                                                         {"obat7", "Great Britain"},
                                                         {"obat11", "Soviet Union/Russia"},
                                                         {"obat12", "USA"},
                                                         {"obat43", "Red"},
                                                         {"obat44", "West Germany"},
                                                         {"obat45", "Argentina"},
                                                         {"obat80", "United Nations"},
                                                         {"obat92", "Paraguay"},
                                                         {"obat93", "Unused"},
                                                         {"obat99", "Unused"}};
    for (const auto& [key, name] : names)
        EXPECT_EQ(winGetProfileString("NationNames", key, "", rurod), name) << key;
    // The editor names the classes as the game does.
    const std::pair<const char*, const char*> classes[] = {
        {"UnitClass0", "Fortifications"},     {"UnitClass1", "Infantry"},
        {"UnitClass85", "Light Comandos"},    {"UnitClass126", "Gun APC"},
        {"UnitClass216", "No Unit - ERROR!"}, {"UnitClass255", "Mortar"}};
    for (const auto& [key, name] : classes)
        EXPECT_EQ(winGetProfileString("UnitClassNames", key, "", rurod), name) << key;
}

// Buttons the screens place on fixed grids keep within their cells.
TEST(MakedataShapes, ButtonFramesFitTheirGrids) {
    struct Case {
        const char* file;
        int frame, maxW, maxH;
    };
    const Case cases[] = {
        {"newbut.shp", 300, 32, 30},   {"newbut.shp", 850, 32, 30}, {"menubut1.shp", 20, 65, 22},
        {"menubut1.shp", 40, 200, 17}, {"zevopen.shp", 0, 132, 32}, {"zevopen.shp", 20, 120, 14},
        {"battle.shp", 8, 135, 30},    {"battle.shp", 0, 640, 480}, {"pref.shp", 1, 71, 29},
        {"actmenu.shp", 0, 534, 42},   {"Icon0095.shp", 43, 40, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " frame " + std::to_string(c.frame));
        std::string data = readGameFile(std::string("game data/graphics/") + c.file);
        GfxShape shape{reinterpret_cast<const uint8_t*>(data.data()), data.size()};
        int w = 0, h = 0;
        ASSERT_TRUE(gfxFrameDims(shape, c.frame, &w, &h));
        EXPECT_LE(w, c.maxW);
        EXPECT_LE(h, c.maxH);
    }
}

} // namespace
