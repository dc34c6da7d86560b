// The main menu's climate and date steps, its date plate and picture rows, and the edit screen's
// automatic save timing.
#include <gtest/gtest.h>

#include "mapeditor/main_menu.h"
#include "mapeditor/map_screen.h"
#include "state/state.h"
#include "tests/support/state/state_fixtures.h"

namespace {

using statefix::StateTest;
using EditorMenu = StateTest;

TEST_F(EditorMenu, ClimateButtonCyclesSummerDesertWinter) {
    uint8_t s = 1;
    const uint8_t expected[] = {0, 2, 1};
    for (uint8_t e : expected) {
        s = nextEditorSeason(s);
        EXPECT_EQ(s, e);
    }
}

TEST_F(EditorMenu, DateStepsWrap) {
    struct Case {
        int month, year, step; // step: 0 month, else the year delta
        int delta;
        int month2, year2;
    } cases[] = {
        {1, 70, 0, -1, 12, 70},  {12, 70, 0, +1, 1, 70},  {6, 46, 1, -1, 6, 120}, {6, 120, 1, +1, 6, 46},
        {6, 50, 1, -10, 6, 120}, {6, 115, 1, +10, 6, 46}, {6, 60, 1, +10, 6, 70}, {6, 99, 1, +1, 6, 100},
    };
    for (const Case& c : cases) {
        gScenario.month = static_cast<uint8_t>(c.month);
        gScenario.year = static_cast<uint8_t>(c.year);
        if (c.step == 0)
            stepEditorMonth(c.delta);
        else
            stepEditorYear(c.delta);
        EXPECT_EQ(gScenario.month, c.month2) << c.month << " " << c.year << " " << c.delta;
        EXPECT_EQ(gScenario.year, c.year2) << c.month << " " << c.year << " " << c.delta;
    }
}

TEST_F(EditorMenu, DatePlate) {
    char out[40];
    formatEditorDate(out, sizeof out, 3, 99);
    EXPECT_STREQ(out, "March 1999");
    formatEditorDate(out, sizeof out, 3, 100);
    EXPECT_STREQ(out, "March 2000");
    formatEditorDate(out, sizeof out, 12, 115);
    EXPECT_STREQ(out, "December 2015");
}

TEST_F(EditorMenu, PictureRowsNeverMatch) {
    EXPECT_EQ(menuPicture(0, 0), 1);
    EXPECT_EQ(menuPicture(1, 0), 11362);
    EXPECT_EQ(menuPicture(kMenuPictureRows - 1, 2), 11485);
    // Raw draws under 93 are taken as they are: 5, then 5 again (drawn anew), then 7.
    statefix::ScopedScript s;
    s.script.raw({5, 5, 7});
    int r1 = -1, r2 = -1;
    drawMenuPictureRows(&r1, &r2);
    EXPECT_EQ(r1, 5);
    EXPECT_EQ(r2, 7);
}

TEST(EditorAutoSave, EveryFiveMinutesOfTheClock) {
    struct Case {
        int command;
        uint32_t now, last;
        int result;
        uint32_t lastAfter;
    } cases[] = {
        {-1, 299999, 0, -1, 0},                        // not yet
        {-1, 300000, 0, 346, 300000},                  // five minutes: QuickSave
        {0, 300000, 0, 346, 300000},                   // a mini-map click is no command either
        {335, 600000, 0, 335, 0},                      // a chosen command goes first
        {346, 200000, 0, 346, 0},                      // a manual QuickSave does not move the time
        {-1, 299000, 0xFFFFFFFFu - 1000, 346, 299000}, // the clock wrapped
        {-1, 100, 0xFFFFFFFFu - 1000, -1, 0xFFFFFFFFu - 1000},
    };
    for (const Case& c : cases) {
        uint32_t last = c.last;
        EXPECT_EQ(takeAutoSave(c.command, c.now, &last), c.result) << c.now;
        EXPECT_EQ(last, c.lastAfter) << c.now;
    }
}

TEST(EditorHeights, TypedHeightsAreHeldToKnownCodes) {
    EXPECT_EQ(clampHeightCode(-3), -3);
    EXPECT_EQ(clampHeightCode(-50), -3);
    EXPECT_EQ(clampHeightCode(40), 40);
    EXPECT_EQ(clampHeightCode(70000), 150);
}

} // namespace
