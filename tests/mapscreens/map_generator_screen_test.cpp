// The MAP GENERATOR screen: its variables from the location's presets, the range each entry is
// brought into, the arid and savannah pair, generating and the winter rows.
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "mapgen/generator.h"
#include "mapgen/location_table.h"
#include "mapscreens/map_generator_screen.h"
#include "platform/gfx/gfx.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "tests/mapscreens/map_screens_fixture.h"

namespace {

// Calls the range function directly, with no screen open. The cases sit at and just past each
// limit, so moving a bound by one shows up, as with hill height, where 14 stays and 16 becomes 15.
TEST(GeneratorValues, EachRowKeepsItsRange) {
    struct Case {
        // The entry is wider than the kept value, so a typed number is brought into range before
        // it has to fit 16 bits.
        int16_t id;
        int32_t entry;
        int16_t kept;
    } cases[] = {
        {8, 1000, 999},  {8, 998, 998},  {8, -5, 0},     // urbanisation 0..999
        {17, -5, -5},    {17, 999, 999}, {18, -50, -50}, // rough and field levels: no lower bound
        {18, 5000, 999}, {12, 16, 15},   {12, 14, 14},    {12, -1, 0},             // hill height 0..15
        {13, 0, 1},      {13, -7, 1},    {13, 1200, 999},                          // hill base 1..999
        {9, 7, 5},       {9, 255, 255},  {9, 300, 255},   {9, -1, 255}, {9, 3, 3}, // road code
        {24, 9, 7},      {24, -2, 7},    {24, 6, 6},                               // terrain modifier 0..7
        {27, 1, 1},      {27, 2, 0},     {28, 0, 0},      {25, 0, 0},   {26, 1001, 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepGeneratorValueInRange(c.id, c.entry), c.kept) << "id " << c.id << " entry " << c.entry;
}

class GeneratorScreen : public mapscreensfix::MapScreensTest {
  protected:
    // Reads the label the player sees, not the variable behind it. A missing button gives a text
    // no value can equal, so the comparison fails with a readable message instead of following a
    // null pointer.
    static std::string shown(int id) {
        const ButtonRec* b = findButton(&gBattleButtons, id);
        return b ? b->label : "(no button)";
    }
    // The precision pads with zeros to three digits, so 45 gives "045"; a longer number is not
    // cut.
    static std::string preset3(int v) {
        char s[16];
        std::snprintf(s, sizeof s, "%3.3d", v);
        return s;
    }
    // Keys and presses are only queued while a step runs, so their effect has to be checked in the
    // following step.
    bool generator(std::vector<std::function<void()>> steps) {
        return play(runMapGeneratorScreen, std::move(steps));
    }
};

TEST_F(GeneratorScreen, EntriesAreKeptInRangeAndAridClearsSavannah) {
    gScenario.location = 30;
    gScenario.season = 1;
    // Savannah starts on and arid off, so entering 1 for arid in row 27 must visibly turn row 28
    // from 001 to 000.
    gLastMapInputs.savannah = 1;
    gLastMapInputs.arid = 0;
    const LocationRec& r = locationRecord(30);
    EXPECT_TRUE(generator({[&] {
                               EXPECT_EQ(shown(8), preset3(r.preset.urbanisation));
                               EXPECT_EQ(shown(10), preset3(r.preset.hillDensity));
                               EXPECT_EQ(shown(9), preset3(r.roadCode));
                               EXPECT_EQ(shown(28), "001");
                               shot("mapgen-screen.png");
                               press(8);
                               typeLine("1000");
                           },
                           [&] {
                               EXPECT_EQ(shown(8), "999");
                               press(27);
                               typeLine("1");
                           },
                           [&] {
                               EXPECT_EQ(shown(27), "001");
                               EXPECT_EQ(shown(28), "000");
                               press(13);
                               escape(); // a cancelled line reads 0: hill base 1
                           },
                           [&] {
                               EXPECT_EQ(shown(13), "001");
                               key("q");
                           }}));
    // Read after the screen has closed: the pair must outlast it in the globals.
    EXPECT_EQ(aridTerrain, 1);
    EXPECT_EQ(savannahTerrain, 0);
    // The next visit starts again from the location's values.
    EXPECT_TRUE(generator({[&] {
        EXPECT_EQ(shown(8), preset3(r.preset.urbanisation));
        escape();
    }}));
}

TEST_F(GeneratorScreen, GenerateMakesANewMapAndWinterHasNoAridRows) {
    gScenario.location = 30;
    gScenario.season = 2;
    // Arid and the road verges start nonzero, so the zeros found later prove that the screen
    // cleared them.
    gLastMapInputs.arid = 1;
    gRoadVerges = 5;
    uint64_t before = mapHash();
    EXPECT_TRUE(generator({[&] {
                               EXPECT_FALSE(shellfix::buttonShown(27));
                               EXPECT_FALSE(shellfix::buttonShown(28));
                               EXPECT_EQ(gRoadVerges, 0);
                               EXPECT_EQ(gSetupUrban, -1);
                               key("g");
                           },
                           [&] {
                               EXPECT_NE(mapHash(), before);
                               EXPECT_EQ(aridTerrain, 0);
                               shot("mapgen-generated-winter.png");
                               escape();
                           }}));
    // Checked again after ESC, since leaving must not bring the arid setting back.
    EXPECT_EQ(aridTerrain, 0);
}

// With the default fonts every label ends before its value at x 82 and every value keeps to its
// own 10-pixel row inside the 106-pixel panel, so each reads and takes its own clicks.
TEST_F(GeneratorScreen, RowsFitThePanel) {
    gScenario.location = 30;
    // Season 1 shows the arid and savannah rows that winter drops, and the label count below
    // includes them.
    gScenario.season = 1;
    EXPECT_TRUE(generator({[&] {
        const GfxPane* pane = paneFor(kPaneRight);
        const uint8_t* px = gfxSurfacePixels(gBackSurface);
        const int w = gfxSurfaceWidth(gBackSurface);
        ASSERT_TRUE(pane && px);
        int labels = 0;
        for (const std::string& line : driver->textLog()) {
            int p = 0, x = 0, y = 0, ink = 0, n = 0;
            // A logged line holds pane, x, y, ink and then the text. %n stores where the text
            // starts and is not counted in the result, so a full match is 4. For "1 2 110 7 Abc" n
            // is 10, and substr(10) gives "Abc".
            if (std::sscanf(line.c_str(), "%d %d %d %d %n", &p, &x, &y, &ink, &n) != 4) continue;
            // Keeps only the row labels, which start at x 2 from y 100 down in the right pane.
            if (p != kPaneRight || x != 2 || y < 100) continue;
            ++labels;
            const ButtonRec* value = nullptr;
            for (const ButtonRec* b = gBattleButtons.first; b; b = b->next)
                if (b->y0 == y && b->x0 == 82) value = b;
            ASSERT_NE(value, nullptr) << line;
            // Button corners are relative to the pane, like the logged positions: a row at y 110
            // must end by 120.
            EXPECT_LE(value->y1, y + 10) << line;
            EXPECT_LE(value->x1, pane->x1 - pane->x0) << line;
            // A one-pixel gap of no label ink before the value column.
            bool gap = true;
            // Scans column 81, just left of the values, over the row's ten lines. The surface
            // covers the whole screen, so the pane's origin is added to each position.
            for (int yy = y; yy < y + 10; ++yy)
                gap = gap && px[(pane->y0 + yy) * w + pane->x0 + 81] != ink;
            EXPECT_TRUE(gap) << line.substr(n);
        }
        // Without this count the test would pass unchecked if the filter matched no line.
        EXPECT_EQ(labels, 21);
        escape();
    }}));
}

} // namespace
