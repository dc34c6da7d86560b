/*
 * Checks what start-up loads from a game folder, how missing and damaged files are refused, and
 * the parsers and builders behind it. The start-up tests lay out a fixture folder, call startShell
 * and inspect the global tables it filled; startShell returns 0 or the exit code for the kind of
 * file that failed: 5 palette, 3 fonts, 4 shapes. stopShell follows each start, also a failed one,
 * because the next start uses the same globals. The parser tests need no shell and pass text
 * straight in.
 */
#include "platform/gfx/gfx_files.h"
#include "shell/datafile.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "platform/syslayer/syslayer.h"
#include "shell/text.h"

#include <cstring>
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Resources, StartUpLoadsEverythingFromAFixtureFolder) {
    SysScreenDriver driver;
    std::string folder = shellfix::makeGameFolder("startup");
    // The 03 in the name selects row 3 of gLeaderNames. One line ends in CR LF and one in LF, and
    // neither ending may stay in a name.
    shellfix::writeText(folder + "/game data/names/ldr03.dat", "Smith\r\nJones\n");
    ASSERT_EQ(shellfix::startShell(folder), 0);
    EXPECT_EQ(poolTotalSize(), 40000000);
    EXPECT_NE(gResidentShapes[kShapeActmenu].data, nullptr);
    EXPECT_EQ(gfxFrameCount(gResidentShapes[kShapeMouse]), 10);
    EXPECT_EQ(gLoadedPalette[5 * 3 + 1], 250);
    EXPECT_EQ(gfxFontLineHeight(gFonts[kSpFont8]), 10);
    EXPECT_STREQ(gLeaderNames[3][0], "Smith");
    EXPECT_STREQ(gLeaderNames[3][1], "Jones");
    EXPECT_STREQ(gRankTitles[98][10], "Gen");
    EXPECT_EQ(gRemapTable[16], 128);
    EXPECT_EQ(gRemapTable[128], 128);
    EXPECT_EQ(gPaneDesc[0].y0, 18);
    EXPECT_TRUE(loadInterfaceShapeFile("menubut2.shp"));
    // The same address afterwards shows that a repeated name, in whatever case, keeps the loaded
    // set.
    const uint8_t* before = gInterfaceShape.data;
    EXPECT_TRUE(loadInterfaceShapeFile("MENUBUT2.SHP")); // the current set: nothing read
    EXPECT_EQ(gInterfaceShape.data, before);
    EXPECT_FALSE(loadInterfaceShapeFile("nothere.shp"));
    // The screens' "tq" font names, whatever their case, draw with the fonts of the one table.
    const struct {
        const char* name;
        FontId font;
    } tq[] = {{"tqfont1", kFont1},   {"TQFONT4", kSpFont4}, {"tqfont6", kSpFont6},
              {"tqfont7", kSpFont7}, {"tqfont8", kSpFont8}, {"spfont1", kSpFont1}};
    for (const auto& t : tq) {
        ASSERT_NE(gFonts[t.font].data, nullptr) << t.name;
        // Equal addresses prove that the names share one loaded font rather than a second copy.
        EXPECT_EQ(fontByName(t.name).data, gFonts[t.font].data) << t.name;
    }
    // An unknown name falls back to the default font.
    EXPECT_EQ(fontByName("tqfont9").data, gDefaultFont.data);
    shellfix::stopShell();
}

TEST(Resources, MissingFilesGiveTheirExitCodes) {
    SysScreenDriver driver;
    struct Case {
        shellfix::FolderOptions options;
        int code;
    } cases[] = {
        {{.palette = false}, 5},
        {{.fonts = false}, 3},
        {{.shapes = false}, 4},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The running number gives each case a folder of its own, so no file from an earlier case
        // is found.
        EXPECT_EQ(shellfix::startShell(shellfix::makeGameFolder("missing" + std::to_string(i++), c.options)),
                  c.code);
        shellfix::stopShell();
    }
}

TEST(Resources, DamagedFontsAndShapesAreRefusedLikeMissingOnes) {
    SysScreenDriver driver;
    struct Case {
        const char* file;
        std::vector<uint8_t> good;
        int code;
        const char* named;
    } cases[] = {
        {"fonts/font1.dat", shellfix::makeFont(), 3, "Font font1.dat damaged: "},
        {"fonts/spfont8.dat", shellfix::makeFont(), 3, "Font spfont8.dat damaged: "},
        {"Graphics/mouse.shp", shellfix::makeShape(10, 40, 12), 4,
         "Interface shape Game Data\\Graphics\\mouse.shp damaged: "},
        {"Graphics/actmenu.shp", shellfix::makeShape(10, 40, 12), 4, "Interface shape actmenu.shp damaged: "},
    };
    int i = 0;
    for (const Case& c : cases)
        for (const shellfix::DamagedFile& d : shellfix::damagedVersions(c.good)) {
            // Each damage starts from a complete folder and replaces one file, so the exit code
            // and the message can come only from that file.
            const std::string folder = shellfix::makeGameFolder("damaged" + std::to_string(i++));
            shellfix::writeFile(folder + "/game data/" + c.file, d.bytes);
            // Font and shape messages go to standard output; the cursor messages in the next test
            // go to standard error.
            testing::internal::CaptureStdout();
            EXPECT_EQ(shellfix::startShell(folder), c.code) << c.file << ", " << d.what;
            const std::string said = testing::internal::GetCapturedStdout();
            EXPECT_NE(said.find(c.named), std::string::npos) << c.file << ", " << d.what << ": " << said;
            shellfix::stopShell();
        }
}

TEST(Resources, DamagedCursorFilesGiveTheSystemCursorAndALogLine) {
    SysScreenDriver driver;
    const std::string folder = shellfix::makeGameFolder("cursors");
    const std::string path = folder + "/game data/hourglass.cur";
    // A good file first: the slot must then hold a cursor that is neither 0 nor the system's wait
    // cursor, or the fallback check below would prove nothing.
    shellfix::writeFile(path, shellfix::makeCursorFile());
    shellLoadCursorFile(2, path.c_str());
    shellSelectCursor(2);
    EXPECT_NE(sysCurrentCursor(), 0);
    EXPECT_NE(sysCurrentCursor(), sysLoadStandardCursor(SYS_IDC_WAIT));
    for (const shellfix::DamagedFile& d : shellfix::damagedVersions(shellfix::makeCursorFile())) {
        shellfix::writeFile(path, d.bytes);
        testing::internal::CaptureStderr();
        shellLoadCursorFile(2, path.c_str());
        const std::string said = testing::internal::GetCapturedStderr();
        shellSelectCursor(2);
        // The slot held the good cursor at first, so this also shows that a failed load replaces
        // the old one.
        EXPECT_EQ(sysCurrentCursor(), sysLoadStandardCursor(SYS_IDC_WAIT)) << d.what;
        EXPECT_NE(said.find("cursor file " + path + " damaged: "), std::string::npos)
            << d.what << ": " << said;
    }
    // A missing file leaves the slot empty and is not reported.
    testing::internal::CaptureStderr();
    shellLoadCursorFile(0, (folder + "/game data/arrow.cur").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    shellSelectCursor(0);
    EXPECT_EQ(sysCurrentCursor(), 0);
}

TEST(Resources, LeaderNamesDropLineEndsAndStopAtAHundred) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "Name" + std::to_string(i) + "\r\n";
    text += "";
    std::memset(gLeaderNames, 0, sizeof gLeaderNames);
    // Of 150 names, 0 to 99 fill the row and the other 50 are dropped.
    parseLeaderNames(4, text.data(), text.size());
    EXPECT_STREQ(gLeaderNames[4][0], "Name0");
    EXPECT_STREQ(gLeaderNames[4][99], "Name99");
    // The first name is cut to 15 characters, the blank line keeps its place as an empty name, and
    // B counts without a line end.
    parseLeaderNames(5, "AVeryLongLeaderNameIndeed\n\nB", 28);
    EXPECT_STREQ(gLeaderNames[5][0], "AVeryLongLeade"
                                     "r");
    EXPECT_STREQ(gLeaderNames[5][1], "");
    EXPECT_STREQ(gLeaderNames[5][2], "B");
}

TEST(Resources, RankTitlesCutAtEightAndAtControlCharacters) {
    // Ten letters are cut to eight, the tab ends the second title after Sg, and the blank line
    // uses up index 2, so Col lands at 3.
    parseRankTitles(2, "Abcdefghij\nSg\tt\n\nCol\n", 22);
    EXPECT_STREQ(gRankTitles[2][0], "Abcdefgh");
    EXPECT_STREQ(gRankTitles[2][1], "Sg");
    EXPECT_STREQ(gRankTitles[2][3], "Col");
}

TEST(Resources, ZoomedTerrainSets) {
    SysScreenDriver driver;
    // A source set without frames gives an 8-byte file.
    std::vector<uint8_t> empty = gfxWriteShapeFile({});
    std::vector<uint8_t> out;
    ASSERT_TRUE(buildZoomedTerrainSet(GfxShape{empty.data(), empty.size()}, 2, &out));
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "01.1");
    EXPECT_EQ(out[4], 0);

    std::vector<uint8_t> src = shellfix::makeShape(3, 40, 20);
    ASSERT_TRUE(buildZoomedTerrainSet(GfxShape{src.data(), src.size()}, 1, &out));
    // zoomed points into out, so out must not be rebuilt while it is read.
    GfxShape zoomed{out.data(), out.size()};
    EXPECT_EQ(gfxShapeForm(zoomed), GfxShapeForm::OffsetSecond);
    ASSERT_EQ(gfxFrameCount(zoomed), 3);
    GfxImage8 img;
    ASSERT_EQ(gfxDecodeFrame(zoomed, 1, 255, &img), GfxDecodeResult::Ok);
    EXPECT_EQ(img.width, 121); // the scratch area of zoom 1, corners (0, 0) and (120, 120)
    EXPECT_EQ(img.pixels[0], 21);
    // Row 5 lies inside the scaled height, 20 x 30000 / 65536 = 9, so only column 30 puts this
    // pixel outside; it reads as the 255 given to gfxDecodeFrame.
    EXPECT_EQ(img.pixels[static_cast<size_t>(5 * 121 + 30)], 255); // beyond 40 x 30000 / 65536 = 18

    // The game builds a missing zoom level from the zoom-4 set and writes it.
    std::string folder = shellfix::makeGameFolder("terrain", {.terrainSource = true});
    ASSERT_EQ(shellfix::startShell(folder), 0);
    // The set is built for the zoom level in force, 0 here, which appears as z0 in the file name.
    gShellHooks.zoomMapTo(0);
    EXPECT_TRUE(buildTerrainShapeSet(0));
    EXPECT_TRUE(std::filesystem::exists(folder + "/game data/Graphics/TER00z0.shp"));
    EXPECT_FALSE(buildTerrainShapeSet(1)); // no source
    shellfix::stopShell();
}

} // namespace
