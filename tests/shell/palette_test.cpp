/*
 * Checks colour cycling: ranges of palette entries that rotate one place per tick, the file that
 * redefines them and the return to the loaded palette. gLoadedPalette is the unrotated source,
 * gfxPalette() the one on show, and gPaletteCycles holds each range's first, last, length and
 * position. cyclePalette moves colours only between startPaletteCycling and stopPaletteCycling.
 * The start-up test runs the whole game start instead of the fixture, since it checks the order in
 * which the ranges are filled.
 */
#include "platform/gfx/gfx.h"
#include "shell/datafile.h"
#include "shell/palcycle.h"
#include "tests/support/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Palette : ::testing::Test {
    void SetUp() override {
        gfxReset();
        // A grey ramp gives entry i the value i, so a shown value names the loaded entry it came
        // from.
        for (int i = 0; i < 256; ++i)
            gLoadedPalette[i * 3] = gLoadedPalette[i * 3 + 1] = gLoadedPalette[i * 3 + 2] =
                static_cast<uint8_t>(i);
        resetPaletteCycles();
        restorePalette();
    }
    void TearDown() override { stopPaletteCycling(); }
    int shown(int i) { return gfxPalette()[i * 3]; }
};

TEST_F(Palette, RangeRotatesOnePlacePerTick) {
    // Range 0 covers 240 to 243. After one tick each colour sits one entry higher and the last
    // wraps round to 240.
    gPaletteCycles[0].position = 1;
    startPaletteCycling();
    cyclePalette();
    EXPECT_EQ(shown(241), 240);
    EXPECT_EQ(shown(242), 241);
    EXPECT_EQ(shown(243), 242);
    EXPECT_EQ(shown(240), 243);
    EXPECT_EQ(gPaletteCycles[0].position, 2);
    // Position goes 2, 3, 0, 1: it wraps at the length, 4.
    for (int t = 0; t < 3; ++t)
        cyclePalette(); // back to 1 after the range's length
    EXPECT_EQ(gPaletteCycles[0].position, 1);
    EXPECT_EQ(shown(0), 0); // outside every range
}

TEST_F(Palette, StoppingRestoresTheLoadedPalette) {
    startPaletteCycling();
    cyclePalette();
    cyclePalette();
    stopPaletteCycling();
    EXPECT_EQ(std::memcmp(gfxPalette(), gLoadedPalette, 768), 0);
    // Stopping without a tick in between must leave the palette equal too.
    startPaletteCycling();
    stopPaletteCycling();
    EXPECT_EQ(std::memcmp(gfxPalette(), gLoadedPalette, 768), 0);
    cyclePalette(); // off: nothing moves
    EXPECT_EQ(std::memcmp(gfxPalette(), gLoadedPalette, 768), 0);
}

TEST_F(Palette, CycleFileSetsItsLinesAndIgnoresBadRanges) {
    // The fields are first, last, length and position, and line n sets range n - 1.
    parseCycleText("10 13 4 0\n20 29 10 3\n30 31 2 1\n");
    EXPECT_EQ(gPaletteCycles[0].first, 10);
    EXPECT_EQ(gPaletteCycles[1].position, 3);
    EXPECT_EQ(gPaletteCycles[2].last, 31);
    EXPECT_EQ(gPaletteCycles[3].first, 112); // built-in
    EXPECT_EQ(gPaletteCycles[8].first, 232);
    resetPaletteCycles();
    // Refused in turn: an end above 255, a length of 0, a negative start, a line without numbers,
    // and a length of 5 for the two entries 60 and 61.
    parseCycleText("250 300 51 0\n5 9 0 0\n-4 2 7 0\nfoo\n60 61 5 0\n");
    EXPECT_EQ(gPaletteCycles[0].first, 240);
    EXPECT_EQ(gPaletteCycles[1].first, 244);
    EXPECT_EQ(gPaletteCycles[2].first, 250);
    EXPECT_EQ(gPaletteCycles[4].first, 224);
}

// Start-up loads the nine built-in ranges before the cycling file, so a short file (or none)
// leaves every range it does not set animating.
TEST(PaletteStartUp, BuiltInRangesStandForRangesTheFileDoesNotSet) {
    for (bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        std::string folder = shellfix::makeGameFolder("cycles");
        if (withFile) shellfix::writeText(folder + "/game data/cycle.dat", "10 13 4 1\n");
        std::memset(gPaletteCycles, 0, sizeof gPaletteCycles); // as a fresh program has them
        shellfix::startGame(folder);
        const int16_t builtIn[9][3] = {{240, 243, 4}, {244, 249, 6}, {250, 255, 6},
                                       {112, 116, 5}, {224, 228, 5}, {117, 119, 3},
                                       {229, 231, 3}, {120, 127, 8}, {232, 239, 8}};
        for (int i = 0; i < 9; ++i) {
            const bool fromFile = withFile && i == 0;
            EXPECT_EQ(gPaletteCycles[i].first, fromFile ? 10 : builtIn[i][0]) << i;
            EXPECT_EQ(gPaletteCycles[i].last, fromFile ? 13 : builtIn[i][1]) << i;
            EXPECT_EQ(gPaletteCycles[i].length, fromFile ? 4 : builtIn[i][2]) << i;
            EXPECT_EQ(gPaletteCycles[i].position, fromFile ? 1 : 0) << i;
        }
        shellfix::stopShell();
    }
}

TEST_F(Palette, DamagedCycleFileKeepsTheBuiltInRangesAndSaysSo) {
    const std::string good = "10 13 4 0\n20 29 10 3\n30 31 2 1\n";
    const std::vector<shellfix::DamagedFile> damaged =
        shellfix::damagedVersions(std::vector<uint8_t>(good.begin(), good.end()));
    const std::string folder = shellfix::makeGameFolder("cycle");
    // readCycleFile takes no path and looks in the game folder set here.
    setGameFolder(folder.c_str());
    struct Case {
        std::vector<uint8_t> file;
        int firstOfRange0, firstOfRange1;
        const char* said;
    } cases[] = {
        {damaged[0].bytes, 10, 244, "game data\\cycle.dat line 2: not four numbers ignored"},
        {damaged[1].bytes, 240, 244, "game data\\cycle.dat line 1: not four numbers ignored"},
        {damaged[2].bytes, 240, 244, "game data\\cycle.dat "}, // not text, or lines of no numbers
        {{'#', '!', 'x', '\n', '9', '9', ' ', '9', ' ', '5', ' ', '0', '\n'},
         240,
         244,
         "game data\\cycle.dat line 2: 99-9 of length 5 is not a range of the palette ignored"},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case's good lines set, so the built-in values below are this
        // reading's own result.
        resetPaletteCycles();
        shellfix::writeFile(folder + "/game data/cycle.dat", c.file);
        testing::internal::CaptureStderr();
        readCycleFile();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(gPaletteCycles[0].first, c.firstOfRange0) << said;
        EXPECT_EQ(gPaletteCycles[1].first, c.firstOfRange1) << said;
        EXPECT_EQ(gPaletteCycles[2].first, 250) << said; // built-in
    }
}

} // namespace
